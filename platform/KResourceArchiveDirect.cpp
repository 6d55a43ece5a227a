/*
 * Adapts the host's file functions to the container and stream interfaces. openFile wraps an
 * opened reader in a stream that owns it, while the whole-file loads go straight to the host
 * without a stream. Host failures are turned into K result codes, null or false.
 */
#include "platform/KResourceArchiveDirect.h"

#include "host/HostFiles.h"
#include "host/HostUtf8.h"

KResourceFileDirect::KResourceFileDirect(std::unique_ptr<Host::FileReader> f) : file(std::move(f)) {}

// Defined here because the header only declares Host::FileReader, and unique_ptr needs the
// complete type to delete it.
KResourceFileDirect::~KResourceFileDirect() = default;

int KResourceFileDirect::seek(int origin, long offset) {
    if (!file || !file->seek(offset, origin)) return K_RES_IOERROR;
    return K_RES_OK;
}

int KResourceFileDirect::tell(long &position) {
    const int64_t at = file ? file->tell() : -1;
    // On failure position keeps the caller's value.
    if (at < 0) return K_RES_IOERROR;
    position = static_cast<long>(at);
    return K_RES_OK;
}

int KResourceFileDirect::read(void *buffer, unsigned long size) {
    // Reading nothing succeeds even without a file or buffer.
    if (size == 0) return K_RES_OK;
    if (!file || !buffer) return K_RES_IOERROR;
    // A short read is an error too: asking for 100 bytes with 60 left gives K_RES_IOERROR.
    return file->read(buffer, size) == size ? K_RES_OK : K_RES_IOERROR;
}

int KResourceArchiveDirect::openArchive(const char *, const char *, unsigned long) {
    return K_RES_NOTSUPPORTED;
}

bool KResourceArchiveDirect::closeArchive(const char *, const char *, unsigned long) {
    // Nothing is ever opened as an archive here, so closing has nothing to do and succeeds.
    return true;
}

bool KResourceArchiveDirect::getFileInfo(const char *path, KResourceFileInfo *info) {
    if (!path || !info) return false;
    Host::FileStatus status;
    if (!Host::GetFileStatus(path, status)) return false;
    info->isFolder = status.isFolder;
    info->reserved = false;
    info->modifiedTime = status.modifiedTime;
    info->size = static_cast<uint32_t>(status.size);
    return true;
}

KResourceFile *KResourceArchiveDirect::openFile(const char *path) {
    if (!path) return nullptr;
    auto file = std::make_unique<Host::FileReader>();
    // A reader that can't open the file is destroyed on return; otherwise the caller owns the new
    // stream.
    if (!file->open(path)) return nullptr;
    return new KResourceFileDirect(std::move(file));
}

bool KResourceArchiveDirect::loadWholeFile(const char *path, std::vector<unsigned char> &bytes) {
    return path && Host::ReadWholeFile(path, bytes);
}

bool KResourceArchiveDirect::loadWholeFileW(const wchar_t *path, std::vector<unsigned char> &bytes) {
    return path && Host::ReadWholeFile(Host::WideToUtf8(path), bytes);
}
