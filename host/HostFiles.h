// Files and folders on the host file system. Paths are UTF-8 narrow strings as the caller gives them;
// relative paths are relative to the working directory. Every function may be called from any thread.
// Failures are returned as false or empty, never thrown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

// Reads the whole file into bytes. False when the file can't be opened or read completely.
bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes);

// Replaces the file with the bytes: writes a temporary file in the same folder, checks every write,
// flushes it to disk and renames it over the target. The target is untouched on any failure.
// Creates the missing folders of the path first when makeFolders is true.
bool WriteWholeFileAtomic(const std::string &path, const void *data, size_t size, bool makeFolders = true);

bool FileExists(const std::string &path);   // a regular file
bool FolderExists(const std::string &path); // a folder
int64_t FileSize(const std::string &path);  // bytes, or -1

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

// Unbuffered output for the log: each write reaches the file at once. WriteRaw and CloseRaw are
// async-signal-safe, so a crash report can use them from a signal handler. Handles are descriptors.
constexpr int kNoFile = -1;
constexpr int kStandardError = 2;
int OpenForWriting(const std::string &path); // creates or empties the file; kNoFile on failure
bool WriteRaw(int handle, const void *data, size_t size);
void CloseRaw(int handle);

} // namespace Host
