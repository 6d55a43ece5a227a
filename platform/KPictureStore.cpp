/*
 * Holds the pointer to the installed picture store and implements one that keeps decoded pictures
 * in memory. A picture is filed under its file's disk identity and a digest of its bytes: entries_
 * finds it by that key, and recent_ orders the same keys by use. Both containers and the byte
 * total change together under mutex_, while keys are made before the lock, so file queries and
 * hashing don't hold up other threads.
 */
#include "platform/KPictureStore.h"

#include "host/HostFiles.h"
#include "platform/KImage.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

namespace {

std::atomic<KPictureStore *> gStore{nullptr};

// Mixes eight bytes at a time, then the tail singly: 19 bytes make two words and three single
// steps. memcpy reads the word because data need not be aligned.
uint64_t Digest(const unsigned char *data, size_t size) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    for (; i < size; ++i)
        h = (h ^ data[i]) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

class MemoryStore final : public KPictureStore {
public:
    explicit MemoryStore(size_t mostBytes) : mostBytes_(mostBytes) {}

    std::shared_ptr<const KImage> find(const char *path, const unsigned char *data, size_t size) override {
        Key key;
        if (!keyOf(path, data, size, key)) return nullptr;
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        // Splicing moves the list node without invalidating iterators, so the entry's place stays
        // right.
        recent_.splice(recent_.begin(), recent_, it->second.place);
        return it->second.picture;
    }

    void keep(const char *path, const unsigned char *data, size_t size,
              const std::shared_ptr<const KImage> &picture) override {
        Key key;
        if (!picture || !picture->pixels || !keyOf(path, data, size, key)) return;
        const size_t bytes = size_t(picture->width) * size_t(picture->height) * 4;
        // A picture larger than the whole budget would make the loop below empty the list and then
        // call back() on it.
        if (bytes > mostBytes_) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (entries_.count(key)) return;
        // With a budget of 100 and 90 bytes held, 20 more drop the oldest pictures until at most
        // 80 remain. A load still holding a dropped picture keeps it alive through its shared_ptr.
        while (bytes_ + bytes > mostBytes_) {
            const auto oldest = entries_.find(recent_.back());
            bytes_ -= oldest->second.bytes;
            entries_.erase(oldest);
            recent_.pop_back();
        }
        recent_.push_front(key);
        entries_.emplace(key, Entry{picture, bytes, recent_.begin()});
        bytes_ += bytes;
    }

private:
    // Device, inode, size, modification time in nanoseconds, digest of the bytes.
    using Key = std::tuple<uint64_t, uint64_t, uint64_t, int64_t, uint64_t>;
    struct Entry {
        std::shared_ptr<const KImage> picture;
        size_t bytes;
        std::list<Key>::iterator place;
    };

    static bool keyOf(const char *path, const unsigned char *data, size_t size, Key &key) {
        // The file as the reads find it (names match without regard to case); bytes that are not the
        // file's as it stands now are no key to it.
        Host::FileStatus file;
        if (!path || !data || !Host::GetFileStatus(path, file) || !file.isFile || uint64_t(file.size) != size)
            return false;
        key = Key{file.device, file.inode, uint64_t(file.size), file.modifiedNanoseconds, Digest(data, size)};
        return true;
    }

    const size_t mostBytes_;
    std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::list<Key> recent_; // most recently used first
    size_t bytes_ = 0;
};

} // namespace

void KPictureStore::install(KPictureStore *store) {
    gStore.store(store);
}

KPictureStore *KPictureStore::installed() {
    return gStore.load();
}

void KPictureStore::installInMemory(size_t mostBytes) {
    // Constructed once: a later call installs the same store again and its mostBytes is ignored.
    static MemoryStore store(mostBytes);
    install(&store);
}
