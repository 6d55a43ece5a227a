// Access to the game's data files: whole files into memory and one open stream per object. Asks
// the registered containers first (none in this game) and then the file system, where relative
// paths are relative to the working directory. Main thread, except each object's own stream.
#pragma once

#include "platform/KObjectBase.h"
#include "platform/KResourceArchive.h"

#include <vector>

class KResource : public KObjectBase {
public:
    KResource() = default;
    ~KResource() override; // closes the open stream
    KResource(const KResource &) = delete;
    KResource &operator=(const KResource &) = delete;

    // The whole file; false when no container has it or it can't be read completely.
    static bool loadWholeFile(const char *path, std::vector<unsigned char> &bytes);
    // The same for a wide path, from the file system only.
    static bool loadWholeFileW(const wchar_t *path, std::vector<unsigned char> &bytes);

    int openStream(const char *path);                 // K_RES_OK or K_RES_NOTFOUND
    int seekStream(int origin, long offset);          // K_RES_NOTSUPPORTED without a stream
    int tellStream(long &position);                   // K_RES_NOTSUPPORTED without a stream
    int readStream(void *buffer, unsigned long size); // K_RES_NOTSUPPORTED without a stream

    // Containers asked before the file system, oldest first; KResource owns them from here on.
    static void registerArchive(KResourceArchive *archive);
    // Unregisters and deletes every container, oldest first, then the file-system container.
    static void releaseArchives();
    // Makes the file-system container (platform start-up); does nothing when it exists.
    static void createFileSystemArchive();

    // Logs every lookup ("Resource: opened '%s' (filesystem)" ...). Off; nothing turns it on.
    static bool trace;

private:
    KResourceFile *stream = nullptr;
};
