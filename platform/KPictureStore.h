// Where decoded pictures may be kept and found again, so that a file read once more is not decoded once
// more. None is installed by default: every load decodes its file. The program around the engine may
// install one; pictures handed to it are never written again and may be shared by any number of loads.
// Installed and used from any thread: an implementation guards its own state.
#pragma once

#include <cstddef>
#include <memory>

class KImage;

class KPictureStore {
public:
    virtual ~KPictureStore() = default;
    // The picture decoded earlier from exactly these bytes of the file at path; null when none is kept.
    virtual std::shared_ptr<const KImage> find(const char *path, const unsigned char *data, size_t size) = 0;
    // Offers the picture decoded from these bytes of the file at path.
    virtual void keep(const char *path, const unsigned char *data, size_t size,
                      const std::shared_ptr<const KImage> &picture) = 0;

    // The store in use, null for none. The caller keeps an installed store alive while it is installed.
    static void install(KPictureStore *store);
    static KPictureStore *installed();
    // Installs the process's store in memory, made at the first call: pictures up to mostBytes, the least
    // recently used given up first. A file is known by its identity on disk, size and modification time,
    // and its bytes by a digest, so a file written again is decoded again.
    static void installInMemory(size_t mostBytes);
};
