/*
 * Works out where the program keeps its own data and where the user's folders are, as wide paths
 * to which a file name can be appended. A single shared Identity holds the path parts and two
 * cached results, with no lock around it. The names have to be set before the first successful
 * GetAppDataFolder, because the setters leave the cached path as it is until ForgetAppDataFolder
 * clears it.
 */
#include "platform/MireAppData.h"

#include "host/HostFiles.h"
#include "host/HostUserFolders.h"
#include "host/HostUtf8.h"

namespace Mire {

namespace {

struct Identity {
    std::wstring company = L"Quibworks";
    std::wstring appFolder = L"EmptyProject";
    std::wstring subFolder = L"0.1";
    std::wstring folderCache;
    std::wstring fontsCache;
};

Identity &TheIdentity() {
    static Identity *identity = new Identity(); // never destroyed: used by static destructors too
    return *identity;
}

std::wstring WithSeparator(const std::string &folder) {
    // An unknown folder stays empty; with a separator added it would turn into "/", the root of
    // the file system.
    if (folder.empty()) return {};
    std::wstring wide = Host::Utf8ToWide(folder);
    if (wide.back() != L'/') wide.push_back(L'/');
    return wide;
}

} // namespace

void SetAppFolderName(const std::wstring &name) {
    TheIdentity().appFolder = name;
}

std::wstring GetAppFolderName() {
    return TheIdentity().appFolder;
}

void SetAppSubFolderName(const std::wstring &name) {
    TheIdentity().subFolder = name;
}

std::wstring GetAppDataFolder() {
    Identity &id = TheIdentity();
    if (!id.folderCache.empty()) return id.folderCache;
    const std::string base = Host::DataHomeFolder();
    if (base.empty()) return {};
    // With appFolder "Game" and subFolder "2" the path ends in "/Game/2/".
    const std::wstring folder =
        Host::Utf8ToWide(base) + L"/" + id.company + L"/" + id.appFolder + L"/" + id.subFolder + L"/";
    id.folderCache = folder;
    Host::MakePrivateFolder(Host::WideToUtf8(folder));
    GrantEveryoneFullAccess(folder);
    return folder;
}

void ForgetAppDataFolder() {
    TheIdentity().folderCache.clear();
}

std::wstring GetDesktopFolder() {
    return WithSeparator(Host::UserFolderPath(Host::UserFolder::Desktop));
}

std::wstring GetMyPicturesFolder() {
    return WithSeparator(Host::UserFolderPath(Host::UserFolder::Pictures));
}

std::wstring GetMyMusicFolder() {
    return WithSeparator(Host::UserFolderPath(Host::UserFolder::Music));
}

std::wstring GetSystemFontsFolder() {
    Identity &id = TheIdentity();
    // An empty answer doesn't count as cached: while no font folder is found, each call looks
    // again.
    if (id.fontsCache.empty()) id.fontsCache = WithSeparator(Host::FontsFolder());
    return id.fontsCache;
}

void CreateDirectoryPath(const std::wstring &path) {
    if (!path.empty()) Host::MakeFolders(Host::WideToUtf8(path));
}

bool GrantEveryoneFullAccess(const std::wstring &) {
    return false;
}

bool FileExists(const char *path) {
    return path && (Host::FileExists(path) || Host::FolderExists(path));
}

} // namespace Mire
