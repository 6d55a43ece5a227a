/*
 * Reads and decodes a list of picture files on a worker thread and hands each result to the first
 * load that brings the same path and bytes. Start queues one batch under the mutex, Work takes it,
 * Run fills the ready map, and find empties it from the loading side. Finish and Drop wait on the
 * idle condition, so the batch state and the inner store change only while the worker rests.
 */
#include "framework/MirePicturePrefetch.h"

#include "platform/KImage.h"
#include "platform/KList.h"
#include "platform/KResource.h"
#include "platform/KResourceArchive.h"

#include <cstring>

namespace Mire {

PicturePrefetch::~PicturePrefetch() {
    // Leaves the worker waiting with no batch, so the quit flag is all it still has to see before
    // the join.
    Drop();
    {
        std::lock_guard<std::mutex> guard(mutex);
        quit = true;
    }
    wake.notify_one();
    if (worker.joinable()) worker.join();
    if (KPictureStore::installed() == this) KPictureStore::install(inner);
}

void PicturePrefetch::Start(std::vector<std::string> paths, std::vector<std::string> extensions) {
    Drop();
    // In front of whatever store is in use now (a test kit installs its own at every start).
    if (KPictureStore *current = KPictureStore::installed(); current != this) {
        inner = current;
        KPictureStore::install(this);
    }
    // Containers registered with KResource are read through one file each, which the main thread may be
    // reading too (a stream): their pictures are decoded where they are loaded.
    if (paths.empty() || KList<KResourceArchive>::instance().count > 0) return;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Drop left this flag set; the worker is idle here, so clearing it cannot revive an old
        // batch.
        stop = false;
        pending = Batch{std::move(paths), std::move(extensions)};
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    wake.notify_one();
}

void PicturePrefetch::Finish() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return !pending && !busy; });
}

void PicturePrefetch::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit || pending; });
        if (quit) return;
        const Batch batch = std::move(*pending);
        // A moved-from optional still holds a value, so without the reset the same batch would run
        // again. Setting busy under the same lock keeps Finish from seeing a gap between the two.
        pending.reset();
        busy = true;
        lock.unlock();
        Run(batch);
        lock.lock();
        busy = false;
        idle.notify_all();
    }
}

void PicturePrefetch::Drop() {
    // Set before the wait, so Finish lasts at most for the file in hand; a batch not yet taken
    // ends at its first check.
    stop = true;
    Finish();
    std::lock_guard<std::mutex> guard(mutex);
    ready.clear();
}

void PicturePrefetch::Run(const Batch &batch) {
    const std::vector<std::string> &extensions = batch.extensions;
    for (const std::string &given : batch.paths) {
        if (stop) return;
        // The file as a picture's own load finds it.
        std::string path = given;
        std::vector<unsigned char> bytes;
        bool found = KResource::loadWholeFile(path.c_str(), bytes);
        for (size_t i = 0; !found && i < extensions.size(); ++i) {
            path = given + extensions[i];
            found = KResource::loadWholeFile(path.c_str(), bytes);
        }
        if (!found) continue;
        // The inner store is asked first, which spares a decode when it already holds the picture.
        // This call runs on the worker thread without the mutex.
        std::shared_ptr<const KImage> picture =
            inner ? inner->find(path.c_str(), bytes.data(), bytes.size()) : nullptr;
        if (!picture) {
            auto image = std::make_shared<KImage>();
            if (!KImage::decodeFromMemory(KImage::getFormatFromName(path.c_str()), bytes.data(), bytes.size(),
                                          image.get()))
                continue;
            if (inner) inner->keep(path.c_str(), bytes.data(), bytes.size(), image);
            picture = std::move(image);
        }
        std::lock_guard<std::mutex> guard(mutex);
        // The key is the name that was read: "a/b" found with ".png" is stored as "a/b.png", and a
        // load must ask for that.
        ready[path] = {std::move(bytes), std::move(picture)};
    }
}

std::shared_ptr<const KImage> PicturePrefetch::find(const char *path, const unsigned char *data,
                                                    size_t size) {
    if (path && data) {
        std::lock_guard<std::mutex> guard(mutex);
        if (auto it = ready.find(path); it != ready.end()) {
            Decoded decoded = std::move(it->second);
            // The entry goes even when the bytes differ, since a stale picture would never match
            // later.
            ready.erase(it);
            // A file written again since it was read here is decoded again.
            if (decoded.bytes.size() == size && std::memcmp(decoded.bytes.data(), data, size) == 0)
                return decoded.picture;
        }
    }
    return inner ? inner->find(path, data, size) : nullptr;
}

void PicturePrefetch::keep(const char *path, const unsigned char *data, size_t size,
                           const std::shared_ptr<const KImage> &picture) {
    if (inner) inner->keep(path, data, size, picture);
}

} // namespace Mire
