// The resource container interface: a source of data files (an archive, or the file system) asked
// by KResource in registration order, and the open stream it hands out. Containers registered with
// KResource are owned by it; a stream is owned by whoever opened it.
#pragma once

#include "platform/KObjectListable.h"

#include <cstdint>
#include <vector>

// K result codes, shared by the whole K layer.
enum : int {
    K_RES_OK = 0,
    K_RES_NOTSUPPORTED = 1000, // no stream is open, or the container does not support the operation
    K_RES_IOERROR = 1002,      // read, seek or position error
    K_RES_NOTFOUND = 1003,     // file not found
};

// Seek origins of streams.
enum : int { K_SEEK_SET = 0, K_SEEK_CUR = 1, K_SEEK_END = 2 };

struct KResourceFileInfo {
    bool isFolder = false;
    bool reserved = false;    // always false
    int64_t modifiedTime = 0; // seconds since 1970
    uint32_t size = 0;        // bytes
};

// An open stream over one file.
class KResourceFile : public KObjectListable {
public:
    ~KResourceFile() override = default; // closes the stream
    virtual int seek(int origin, long offset) = 0;
    virtual int tell(long &position) = 0;
    virtual int read(void *buffer, unsigned long size) = 0; // K_RES_OK only when all size bytes came
};

class KResourceArchive : public KObjectListable {
public:
    ~KResourceArchive() override = default;
    virtual int openArchive(const char *archivePath, const char *basePath, unsigned long flags) = 0;
    virtual bool closeArchive(const char *archivePath, const char *basePath, unsigned long flags) = 0;
    virtual bool getFileInfo(const char *path, KResourceFileInfo *info) = 0;
    virtual KResourceFile *openFile(const char *path) = 0; // a new stream, or null
    virtual bool loadWholeFile(const char *path, std::vector<unsigned char> &bytes) = 0;
    virtual bool loadWholeFileW(const wchar_t *path, std::vector<unsigned char> &bytes) = 0;
};
