// Files and folders on the host file system. Paths are UTF-8; '\' and '/' both separate, and every
// path is resolved without regard to the case of ASCII letters (HostPathResolver.h). Relative paths
// are relative to the working directory. Every function may be called from any thread.
// Failures are returned as false or empty, never thrown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

// Reads the whole file into bytes. False when the file can't be opened or read completely, and at once
// for anything but a regular file (a folder, a FIFO, a device), as for a missing one. With maxBytes (0 or
// more), a file larger than that is refused from its size alone: nothing of it is read or allocated.
bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes, int64_t maxBytes = -1);

// Replaces the file with the bytes: writes a temporary file in the same folder, checks every write,
// flushes it to disk (unless waitForDisk is false), renames it over the target and then flushes the
// folder that holds the new name. The target is untouched on any failure. Without the wait a reader
// still sees the old file or the new one whole; only a crash of the machine right after the write may
// lose the new one.
// Creates the missing folders of the path first when makeFolders is true.
bool WriteWholeFileAtomic(const std::string &path, const void *data, size_t size, bool makeFolders = true,
                          bool waitForDisk = true);

// For tests: called with the path of every file and folder that was waited for until it reached the
// disk, in that order; null stops it. Set it while no other thread writes files.
using DiskSyncObserver = void (*)(const std::string &path);
void SetDiskSyncObserver(DiskSyncObserver observer);

// Deletes the temporary files that WriteWholeFileAtomic leaves in the folder when the process ends
// during a write. Only for a folder no running process writes to (the caller's own, at start-up).
void RemoveInterruptedWrites(const std::string &folder);
// The name of the file that such a temporary file, by its name, was to replace; empty for other names.
std::string InterruptedWriteTarget(const std::string &name);

// A write past the process's file-size limit then fails like one on a full disk, and the caller
// handles it, instead of the signal ending the process. Start-up calls it; a handler that is
// already installed stays.
void IgnoreFileSizeSignal();

bool FileExists(const std::string &path);   // a regular file
bool FolderExists(const std::string &path); // a folder
int64_t FileSize(const std::string &path);  // bytes, or -1

struct FileStatus {
    bool isFolder = false;
    bool isFile = false;             // a regular file
    int64_t modifiedTime = 0;        // seconds since 1970
    int64_t modifiedNanoseconds = 0; // the same moment in nanoseconds, to order files written within a second
    int64_t size = 0;                // bytes
    int64_t changedNanoseconds = 0;  // when the file's status last changed (a rename, a rewrite in place)
    uint64_t device = 0, inode = 0;  // which file it is, whatever name reached it
};
bool GetFileStatus(const std::string &path, FileStatus &status); // false when nothing is there
// The same for the path exactly as written: no other letter case is looked for.
bool GetFileStatusAsNamed(const std::string &path, FileStatus &status);

// What stands at the path itself, a link not followed: nothing, a regular file, a folder, a link, or
// anything else (a FIFO, a socket, a device). Nothing is opened.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind EntryKindAt(const std::string &path);

// Creates the folder and every missing parent. mode applies to the folders created here.
bool MakeFolders(const std::string &path, unsigned mode = 0755);

bool CopyFile(const std::string &from, const std::string &to, bool overwrite = true);
bool MoveFile(const std::string &from, const std::string &to); // rename, or copy and delete across devices
bool DeleteFile(const std::string &path);
bool DeleteFolder(const std::string &path); // an empty folder

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// Lists the folder, "." and ".." included, in the order the file system gives. False when it can't be opened.
bool ListFolder(const std::string &path, std::vector<FolderEntry> &entries);

// A file open for reading, for streamed resources (video, fonts). Small reads are served from a buffer
// of the file's bytes around the position (a font's reader seeks and reads a few bytes at a time), large
// ones go straight to the file. Owned by one reader at a time.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // A regular file; false when it can't be opened, and at once for anything else (a FIFO, a folder).
    bool open(const std::string &path);
    void close();
    bool isOpen() const { return handle >= 0; }
    bool seek(int64_t offset, int origin);  // origin 0 start, 1 current position, 2 end
    int64_t tell() const;                   // -1 when not open or unknown
    size_t read(void *buffer, size_t size); // bytes read; fewer at the end of the file or on error

private:
    static constexpr size_t kBufferBytes = 64 * 1024;
    size_t readAt(int64_t at, uint8_t *to, size_t size) const; // from the file itself

    int handle = -1;
    int64_t position = 0;
    std::vector<uint8_t> buffer; // the file's bytes from bufferStart on
    int64_t bufferStart = 0;
};

// Unbuffered output for the log: each write reaches the file at once. WriteRaw and CloseRaw are
// async-signal-safe, so a crash report can use them from a signal handler. Handles are descriptors.
constexpr int kNoFile = -1;
constexpr int kStandardError = 2;
int OpenForWriting(const std::string &path); // creates or empties the file; kNoFile on failure
bool WriteRaw(int handle, const void *data, size_t size);
void CloseRaw(int handle);

} // namespace Host
