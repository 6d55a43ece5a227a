/*
 * Finds data files by asking a chain of containers and keeps one open stream per object.
 * Whole-file loads and openStream pass their request as a callable to Lookup, which tries the
 * registered containers with a path relative to the data path, then the file system with the path
 * as given. Wide paths skip that chain. The stream methods forward to the open stream and return
 * its result code.
 */
#include "platform/KResource.h"

#include "platform/KList.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KResourceArchiveDirect.h"

#include <cstring>
#include <string>

bool KResource::trace = false;

namespace {

KList<KResourceArchive> &Archives() {
    return KList<KResourceArchive>::instance();
}
// Initialised at compile time, so code running during static initialisation already sees a valid
// null.
constinit KResourceArchiveDirect *gFileSystem = nullptr;

// Runs the platform start-up on first use and makes the container itself if that left none. After
// releaseArchives the next lookup comes through here again.
KResourceArchiveDirect *FileSystem() {
    if (!gFileSystem) KMiscTools::initSystem();
    if (!gFileSystem) KResource::createFileSystemArchive();
    return gFileSystem;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The path as containers see it: without the data path and its separator, with '/' separators.
// Paths are never cut: a cut path could name another file.
std::string ArchivePath(const char *path) {
    // With the data path "data", "Data\maps\a.bin" becomes "maps/a.bin". Letter case is ignored
    // for A to Z only, and a path that doesn't begin with the data path keeps its full length.
    const char *data = KMiscTools::dataPath();
    const size_t dataLength = std::strlen(data);
    size_t start = 0;
    if (dataLength > 0 && std::strlen(path) >= dataLength) {
        bool same = true;
        for (size_t i = 0; i < dataLength && same; ++i)
            same = Lower(path[i]) == Lower(data[i]);
        if (same) {
            start = dataLength;
            if (path[start] == '/' || path[start] == ':' || path[start] == '\\') ++start;
        }
    }
    std::string relative = path + start;
    for (char &c : relative)
        if (c == '\\') c = '/';
    return relative;
}

// Asks the registered containers, oldest first, then the file system, until one answers.
template <class Ask> bool Lookup(const char *path, Ask ask) {
    // With no container registered the relative path isn't needed, so the string is not built.
    if (Archives().count > 0) {
        const std::string relative = ArchivePath(path);
        for (KResourceArchive *archive = Archives().oldest; archive;
             archive = KList<KResourceArchive>::next(archive)) {
            if (ask(archive, relative.c_str())) {
                if (KResource::trace) KLog::write("Resource: opened '%s' (archive)", path);
                return true;
            }
        }
    }
    if (ask(FileSystem(), path)) {
        if (KResource::trace) KLog::write("Resource: opened '%s' (filesystem)", path);
        return true;
    }
    if (KResource::trace) KLog::write("Resource: failed to open '%s'", path);
    return false;
}

} // namespace

KResource::~KResource() {
    delete stream;
}

bool KResource::loadWholeFile(const char *path, std::vector<unsigned char> &bytes) {
    // Cleared before the path is checked, so a null path doesn't leave an earlier file's bytes
    // behind.
    bytes.clear();
    if (!path) return false;
    return Lookup(path,
                  [&](KResourceArchive *archive, const char *p) { return archive->loadWholeFile(p, bytes); });
}

bool KResource::loadWholeFileW(const wchar_t *path, std::vector<unsigned char> &bytes) {
    bytes.clear();
    return path && FileSystem()->loadWholeFileW(path, bytes);
}

int KResource::openStream(const char *path) {
    if (!path) return K_RES_NOTFOUND;
    KResourceFile *found = nullptr;
    // The callable stores the stream as it answers; a container returning null passes the question
    // on to the next.
    if (!Lookup(path,
                [&](KResourceArchive *archive, const char *p) { return (found = archive->openFile(p)); }))
        return K_RES_NOTFOUND;
    // The old stream is closed only once the new one is open, so a failed call leaves the current
    // stream usable.
    delete stream;
    stream = found;
    return K_RES_OK;
}

int KResource::seekStream(int origin, long offset) {
    return stream ? stream->seek(origin, offset) : K_RES_NOTSUPPORTED;
}

int KResource::tellStream(long &position) {
    return stream ? stream->tell(position) : K_RES_NOTSUPPORTED;
}

int KResource::readStream(void *buffer, unsigned long size) {
    return stream ? stream->read(buffer, size) : K_RES_NOTSUPPORTED;
}

void KResource::registerArchive(KResourceArchive *archive) {
    if (archive) Archives().add(archive);
}

void KResource::releaseArchives() {
    // Unlinked before it is deleted, because the links are part of the container itself; the next
    // one then becomes the oldest.
    while (KResourceArchive *archive = Archives().oldest) {
        Archives().remove(archive);
        delete archive;
    }
    delete gFileSystem;
    // Null again, so a later lookup makes a new container instead of using the deleted one.
    gFileSystem = nullptr;
}

void KResource::createFileSystemArchive() {
    if (!gFileSystem) gFileSystem = new KResourceArchiveDirect();
}
