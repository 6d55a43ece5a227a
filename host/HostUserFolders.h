// The user's folders (XDG): the base of per-user application data, the desktop, pictures and music
// folders, and the folder of the fonts the distribution ships. Any thread may call; UTF-8 paths.
#pragma once

#include <string>

namespace Host {

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (HOME from the environment,
// else the password database). No trailing separator; empty when no home folder is known.
std::string DataHomeFolder();

enum class UserFolder { Desktop, Pictures, Music };

// The folder from $XDG_<NAME>_DIR, else ~/.config/user-dirs.dirs (under $XDG_CONFIG_HOME), else
// ~/Desktop, ~/Pictures, ~/Music. Ends with '/'; empty when the folder doesn't exist.
std::string UserFolderPath(UserFolder folder);

// The same folder, created (mode 0700, with its missing parents) when it does not exist yet; empty when
// no folder can be named or it cannot be made.
std::string MakeUserFolder(UserFolder folder);

// A folder of TrueType fonts shipped by the distribution, ending with '/'; empty when none.
std::string FontsFolder();

// Creates the folder and its missing parents with mode 0700 and makes the folder itself 0700, so
// that no other user can read or change what the program keeps there.
bool MakePrivateFolder(const std::string &path);

} // namespace Host
