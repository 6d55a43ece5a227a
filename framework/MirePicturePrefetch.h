// Mire::PicturePrefetch: decodes the pictures of a coming scene on a thread of its own while the scene
// being left fades out, so that the frame that builds the new scene finds them decoded instead of
// decoding them itself. It serves them as the picture store the graphics ask before they decode: a
// picture goes once to a load of exactly the bytes it was decoded from; every other question goes on to
// the store that was installed before it. Started and finished on the main thread.
#pragma once

#include "platform/KPictureStore.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Mire {

class PicturePrefetch final : public KPictureStore {
public:
    PicturePrefetch() = default;
    // Stops the thread and gives the store in use back to the one it stood in front of.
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
    void Run(const std::vector<std::string> &paths, const std::vector<std::string> &extensions);

    std::thread worker;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::map<std::string, Decoded> ready; // by path; guarded by mutex
    KPictureStore *inner = nullptr;       // the store installed before this one
};

} // namespace Mire
