// The file-system resource container: files relative to the working directory, found without regard
// to letter case and with either separator. The one instance is made by the platform start-up.
#pragma once

#include "platform/KResourceArchive.h"

#include <memory>

namespace Host {
class FileReader;
}

class KResourceFileDirect : public KResourceFile {
public:
    explicit KResourceFileDirect(std::unique_ptr<Host::FileReader> file);
    ~KResourceFileDirect() override;
    int seek(int origin, long offset) override;
    int tell(long &position) override;
    int read(void *buffer, unsigned long size) override;

private:
    std::unique_ptr<Host::FileReader> file; // null when none
};

class KResourceArchiveDirect : public KResourceArchive {
public:
    int openArchive(const char *archivePath, const char *basePath, unsigned long flags) override;
    bool closeArchive(const char *archivePath, const char *basePath, unsigned long flags) override;
    bool getFileInfo(const char *path, KResourceFileInfo *info) override;
    KResourceFile *openFile(const char *path) override;
    bool loadWholeFile(const char *path, std::vector<unsigned char> &bytes) override;
    bool loadWholeFileW(const wchar_t *path, std::vector<unsigned char> &bytes) override;
};
