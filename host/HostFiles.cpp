/*
 * Carries out the host's file work with POSIX calls, on paths that ResolvePath has turned into
 * real names; only GetFileStatusAsNamed skips that step. The helpers in the unnamed namespace
 * expect a resolved path and don't resolve it again. Whole files pass through ReadWholeFile and
 * WriteWholeFileAtomic, CopyFile joins the two, and MoveFile falls back on CopyFile between
 * devices. Moves and deletions end by dropping the resolver's cached listings. A FileReader keeps
 * its own descriptor, position and buffer, so readers share nothing with each other.
 */
#include "host/HostFiles.h"

#include "host/HostPathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Host {

namespace {

// Works on the text alone: "a.txt" gives ".", "/a" gives "/", "/x/y" gives "/x". "." and "/" are
// their own parents, which ends the recursion in MakeResolvedFolders.
std::string ParentFolder(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take only part of the bytes, so the loop goes on from where it stopped; a signal
// before the first byte (EINTR) is no failure. Size 0 succeeds without a call.
bool WriteAll(int fd, const uint8_t *data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

DiskSyncObserver gSyncObserver = nullptr;

// Waits until the open file's data has reached the disk.
bool SyncToDisk(int fd, const std::string &path) {
    if (::fsync(fd) != 0) return false;
    if (gSyncObserver) gSyncObserver(path);
    return true;
}

// Failures are dropped here: the caller's file is already renamed into place and its result no
// longer depends on this.
void SyncFolder(const std::string &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    SyncToDisk(fd, folder);
    ::close(fd);
}

bool IsFolder(const std::string &resolved) {
    struct stat st {};
    return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens a regular file for reading; -1 for anything else. The open itself must not wait: a FIFO's open
// blocks until a writer comes, so it is opened without waiting, looked at, and only a regular file is
// kept (and put back to ordinary blocking reads). st receives the file's status.
int OpenRegularForReading(const std::string &resolved, struct stat &st) {
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    // The checks look at the open descriptor, not the path, so type and size belong to the very
    // file that will be read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Makes the parents first, from the top down. The mode is still cut by the process's umask.
bool MakeResolvedFolders(const std::string &path, unsigned mode) {
    if (IsFolder(path)) return true;
    const std::string parent = ParentFolder(path);
    if (parent != path && !IsFolder(parent) && !MakeResolvedFolders(parent, mode)) return false;
    // EEXIST is accepted because another thread or process may have made the folder since the
    // check above; the last line then tells a folder from a file of that name.
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    return IsFolder(path);
}

} // namespace

// An empty file gives true with no bytes, so callers must tell it from a failure by the result,
// not by the vector.
bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes, int64_t maxBytes) {
    bytes.clear();
    struct stat st {};
    const int fd = OpenRegularForReading(ResolvePath(path), st);
    if (fd < 0) return false;
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 before the expected size means the file was shortened while being read;
        // that counts as a failure, so a partial file is never handed out.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteWholeFileAtomic(const std::string &givenPath, const void *data, size_t size, bool makeFolders,
                          bool waitForDisk) {
    // Resolving first makes "save.dat" replace an existing "Save.dat" instead of creating a second
    // file beside it.
    const std::string path = ResolvePath(givenPath);
    const std::string folder = ParentFolder(path);
    if (makeFolders && !MakeResolvedFolders(folder, 0755)) return false;
    // The temporary file stands in the target's folder because rename can't cross file systems.
    // mkstemp writes the final six characters into this string, which the rename and the unlink
    // below then use.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates 0600; give the file the usual mode for new files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file. The observer is told the target's path, not the temporary one.
    bool ok =
        WriteAll(fd, static_cast<const uint8_t *>(data), size) && (!waitForDisk || SyncToDisk(fd, path));
    // close stands first so that it runs even after a failed write; its own error counts too,
    // since some file systems report a failed write only there.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        // The new name lives in the folder: until the folder reaches the disk too, a power cut may
        // bring back the old name, or none. The file is in place either way, so the result stands.
        if (waitForDisk) SyncFolder(folder);
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

void SetDiskSyncObserver(DiskSyncObserver observer) {
    gSyncObserver = observer;
}

void RemoveInterruptedWrites(const std::string &folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return;
    const std::string separator = folder.empty() || folder.back() == '/' ? "" : "/";
    for (const FolderEntry &entry : entries)
        if (!entry.isFolder && !InterruptedWriteTarget(entry.name).empty())
            DeleteFile(folder + separator + entry.name);
}

// For "save.dat.tmp-a1B2c3" (19 characters) the suffix is 5 + 6 = 11, the mark is compared at 19 -
// 11 = 8, and "save.dat" is returned. A name of just 11 characters has no target and gives empty.
std::string InterruptedWriteTarget(const std::string &name) {
    // The names WriteWholeFileAtomic's mkstemp makes: the target's name, ".tmp-" and six characters.
    const std::string mark = ".tmp-";
    const size_t suffix = mark.size() + 6;
    if (name.size() <= suffix || name.compare(name.size() - suffix, mark.size(), mark) != 0)
        return std::string();
    return name.substr(0, name.size() - suffix);
}

void IgnoreFileSizeSignal() {
    struct sigaction current {};
    // Only the default action is replaced. With the signal ignored, write fails with EFBIG and
    // WriteAll returns false.
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// stat follows links, so a link to a regular file counts and a dangling one doesn't.
bool FileExists(const std::string &path) {
    struct stat st {};
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string &path) {
    return IsFolder(ResolvePath(path));
}

int64_t FileSize(const std::string &path) {
    struct stat st {};
    if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool GetFileStatus(const std::string &path, FileStatus &status) {
    return GetFileStatusAsNamed(ResolvePath(path), status);
}

// status is filled only on success; on failure the caller's values stay as they were.
bool GetFileStatusAsNamed(const std::string &path, FileStatus &status) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    status.isFolder = S_ISDIR(st.st_mode);
    status.isFile = S_ISREG(st.st_mode);
    status.modifiedTime = static_cast<int64_t>(st.st_mtime);
    status.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    status.size = static_cast<int64_t>(st.st_size);
    status.changedNanoseconds = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    status.device = static_cast<uint64_t>(st.st_dev);
    status.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

// A dangling link is still found: ResolvePath can't stat it, but takes its name from the folder's
// listing.
EntryKind EntryKindAt(const std::string &path) {
    struct stat st {};
    if (::lstat(ResolvePath(path).c_str(), &st) != 0) return EntryKind::None;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

bool MakeFolders(const std::string &path, unsigned mode) {
    if (path.empty()) return false;
    return MakeResolvedFolders(ResolvePath(path), mode);
}

// Holds the whole file in memory. The copy gets the usual mode for new files, not the source's,
// and the target's folder must already exist.
bool CopyFile(const std::string &from, const std::string &to, bool overwrite) {
    if (!overwrite && ::access(ResolvePath(to).c_str(), F_OK) == 0) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(from, bytes)) return false;
    return WriteWholeFileAtomic(to, bytes.data(), bytes.size(), false);
}

// An existing target is replaced. Between devices the source is deleted only once the copy is in
// place, so false can also mean that both files exist.
bool MoveFile(const std::string &from, const std::string &to) {
    const std::string source = ResolvePath(from);
    const bool moved = ::rename(source.c_str(), ResolvePath(to).c_str()) == 0 ||
                       (errno == EXDEV && CopyFile(source, to, true) && ::unlink(source.c_str()) == 0);
    ForgetCachedListings();
    return moved;
}

bool DeleteFile(const std::string &path) {
    const bool deleted = ::unlink(ResolvePath(path).c_str()) == 0;
    // The resolver returns a name found in a cached listing without looking at the folder again,
    // so a removed entry would go on matching until the listings are dropped.
    ForgetCachedListings();
    return deleted;
}

bool DeleteFolder(const std::string &path) {
    const bool deleted = ::rmdir(ResolvePath(path).c_str()) == 0;
    ForgetCachedListings();
    return deleted;
}

// Empties and writes the file in place, without a temporary file, so readers see it grow. Missing
// folders are not created.
int OpenForWriting(const std::string &path) {
    const int fd = ::open(ResolvePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? kNoFile : fd;
}

bool WriteRaw(int handle, const void *data, size_t size) {
    return handle >= 0 && WriteAll(handle, static_cast<const uint8_t *>(data), size);
}

void CloseRaw(int handle) {
    if (handle >= 0) ::close(handle);
}

FileReader::~FileReader() {
    close();
}

bool FileReader::open(const std::string &path) {
    close();
    struct stat st {};
    handle = OpenRegularForReading(ResolvePath(path), st);
    return handle >= 0;
}

// Position and buffer are reset with the handle, or the next file opened would be served bytes of
// this one.
void FileReader::close() {
    if (handle >= 0) ::close(handle);
    handle = kNoFile;
    position = 0;
    buffer.clear();
    bufferStart = 0;
}

// Only moves position; the buffer stays and serves the next read if the new position falls inside
// it. With origin 2, a 100-byte file and offset -10 give 90. Past the end is allowed, and read
// then returns 0; a refused seek changes nothing.
bool FileReader::seek(int64_t offset, int origin) {
    if (handle < 0 || origin < 0 || origin > 2) return false;
    int64_t to = offset;
    if (origin == 1) {
        to = position + offset;
    } else if (origin == 2) {
        struct stat st {};
        if (::fstat(handle, &st) != 0) return false;
        to = static_cast<int64_t>(st.st_size) + offset;
    }
    if (to < 0) return false;
    position = to;
    return true;
}

int64_t FileReader::tell() const {
    return handle < 0 ? -1 : position;
}

// pread takes the place explicitly, so the descriptor's own offset is never used and position
// alone says where the reader is. The end of the file and an error both show as a short count.
size_t FileReader::readAt(int64_t at, uint8_t *to, size_t size) const {
    size_t done = 0;
    while (handle >= 0 && done < size) {
        const ssize_t n = ::pread(handle, to + done, size - done, static_cast<off_t>(at) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

// Each round copies what the buffer has at position, then refills it or reads directly. With bytes
// 0 to 65535 buffered and position 65530, a read of 10 copies 6, refills from 65536 and copies 4
// more.
size_t FileReader::read(void *out, size_t size) {
    auto *to = static_cast<uint8_t *>(out);
    size_t done = 0;
    while (handle >= 0 && done < size) {
        // Negative after a seek to before the buffer; that counts as a miss, like a position past
        // its end.
        const int64_t inBuffer = position - bufferStart;
        if (inBuffer >= 0 && inBuffer < static_cast<int64_t>(buffer.size())) {
            const size_t n = std::min(size - done, buffer.size() - static_cast<size_t>(inBuffer));
            std::memcpy(to + done, buffer.data() + inBuffer, n);
            done += n;
            position += static_cast<int64_t>(n);
            continue;
        }
        // A remainder of at least a full buffer goes straight to the caller's memory. readAt
        // already repeats until it is full or the file ends, so there is nothing left to loop for;
        // the buffer still matches bufferStart.
        if (size - done >= kBufferBytes) {
            const size_t n = readAt(position, to + done, size - done);
            done += n;
            position += static_cast<int64_t>(n);
            break;
        }
        buffer.resize(kBufferBytes);
        // Shrinks the buffer to the bytes really read, so its size marks where valid data ends;
        // empty means the end of the file or an error.
        buffer.resize(readAt(position, buffer.data(), kBufferBytes));
        bufferStart = position;
        if (buffer.empty()) break;
    }
    return done;
}

bool ListFolder(const std::string &givenPath, std::vector<FolderEntry> &entries) {
    entries.clear();
    const std::string path = ResolvePath(givenPath);
    DIR *dir = ::opendir(path.c_str());
    if (!dir) return false;
    while (const dirent *e = ::readdir(dir)) {
        FolderEntry entry;
        entry.name = e->d_name;
        // d_type spares a stat for each entry. Only links and file systems that don't report the
        // type need one, and a link to a folder then counts as a folder.
        if (e->d_type == DT_DIR) {
            entry.isFolder = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            entry.isFolder = IsFolder(path + "/" + entry.name);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return true;
}

} // namespace Host
