// The identity strings (company key, product key, version) and the per-user folders built from them:
// the private application-data folder that holds the log, the settings and the player profiles,
// and the desktop, pictures, music and fonts folders. Main thread; paths end with a separator.
#pragma once

#include <cstdint>
#include <string>

namespace Mire {

// No file the game keeps in the application-data folder (a player file, its backup, a save slot, the
// settings) comes near this size: one that is larger is damaged, and is never read.
constexpr int64_t kLargestAppDataFileBytes = 4 * 1024 * 1024;

void SetAppFolderName(const std::wstring &name); // second level, the product key
std::wstring GetAppFolderName();
void SetAppSubFolderName(const std::wstring &name); // third level, the version

// $XDG_DATA_HOME (or ~/.local/share), then the company key, the product key and the version,
// ending with '/'. Computed, created (mode 0700) and cached by the first call that finds the user's
// data folder; later identity changes don't move it. Empty, and nothing cached, when the user's data
// folder can't be found.
std::wstring GetAppDataFolder();
// Forgets the cached folder: the next GetAppDataFolder finds it anew from $XDG_DATA_HOME, as a new
// process would (a start after a stop in one process, for instance).
void ForgetAppDataFolder();

// The user's folders ending with '/'; empty when not found. Nothing is cached or created.
std::wstring GetDesktopFolder();
std::wstring GetMyPicturesFolder();
std::wstring GetMyMusicFolder();
// A folder of TrueType fonts of the system, ending with '/'; cached; empty when none.
std::wstring GetSystemFontsFolder();

// Creates every missing folder along the path; failures are not reported.
void CreateDirectoryPath(const std::wstring &path);

// The data folder is private to its user and is never opened to others: changes nothing and
// reports false, "access not changed".
bool GrantEveryoneFullAccess(const std::wstring &path);

// True for an existing file or folder.
bool FileExists(const char *path);

} // namespace Mire
