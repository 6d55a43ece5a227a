// Mire::PicturePrefetch: decodes the pictures of a coming scene on a thread of its own while the scene
// being left fades out, so that the frame that builds the new scene finds them decoded instead of
// decoding them itself. It serves them as the picture store the graphics ask before they decode: a
// picture goes once to a load of exactly the bytes it was decoded from; every other question goes on to
// the store that was installed before it. Started and finished on the main thread; the thread is made for
// the first batch and waits for the next one, so a change of scene starts no thread.
#pragma once

#include "platform/KPictureStore.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Mire {

class PicturePrefetch final : public KPictureStore {
public:
    PicturePrefetch() = default;
    // Stops the batch, ends the thread and gives the store in use back to the one it stood in front of.
    ~PicturePrefetch() override;
    PicturePrefetch(const PicturePrefetch &) = delete;
    PicturePrefetch &operator=(const PicturePrefetch &) = delete;

    // Forgets the pictures of an earlier batch and starts decoding the files of these paths (each as
    // given, or else with the first of the extensions that reads), in that order. Nothing is decoded
    // ahead while containers are registered with KResource.
    void Start(std::vector<std::string> paths, std::vector<std::string> extensions);
    // Waits until the batch is decoded.
    void Finish();
    // Stops the batch and forgets every picture no load took.
    void Drop();

    std::shared_ptr<const KImage> find(const char *path, const unsigned char *data, size_t size) override;
    void keep(const char *path, const unsigned char *data, size_t size,
              const std::shared_ptr<const KImage> &picture) override;

private:
    struct Decoded {
        std::vector<unsigned char> bytes;
        std::shared_ptr<const KImage> picture;
    };
    struct Batch {
        std::vector<std::string> paths;
        std::vector<std::string> extensions;
    };
    void Work(); // the thread: one batch after another until `quit`
    void Run(const Batch &batch);

    std::thread worker;
    std::atomic<bool> stop{false}; // the batch being decoded is given up
    std::mutex mutex;
    std::condition_variable wake;         // a batch is pending, or the thread is to end
    std::condition_variable idle;         // the thread finished a batch
    std::optional<Batch> pending;         // guarded by mutex
    bool busy = false;                    // guarded by mutex: the thread is decoding a batch
    bool quit = false;                    // guarded by mutex
    std::map<std::string, Decoded> ready; // by path; guarded by mutex
    KPictureStore *inner = nullptr;       // the store installed before this one
};

} // namespace Mire
