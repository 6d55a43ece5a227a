#include "framework/MireFileStamp.h"

#include "host/HostFiles.h"
#include "host/HostPathResolver.h"
#include "host/HostUtf8.h"

namespace Mire {

FileStamp FileStamper::Stamp(const std::wstring &path) {
    FileStamp file;
    Host::FileStatus status;
    const std::string narrow = Host::WideToUtf8(path);
    // A name as the game gives it is usually the name on disk; otherwise the resolver finds that.
    bool found = Host::GetFileStatusAsNamed(narrow, status);
    if (!found) {
        const std::string onDiskName = Host::ResolvePath(narrow);
        found = onDiskName != narrow && Host::GetFileStatusAsNamed(onDiskName, status);
    }
    if (!found || !(status.isFile || status.isFolder)) return file;
    file.exists = true;
    file.folder = status.isFolder;
    file.key = {status.device, status.inode};
    file.stamp = {status.size, status.modifiedNanoseconds, status.changedNanoseconds};
    return file;
}

} // namespace Mire
