// What the player profiles' store (MireProfile.cpp) and the safety of their files
// (MireProfileSafety.cpp) share. Internal to the framework: the rest of the game uses MireProfile.h.
#pragma once

#include "framework/MireProfile.h"
#include "host/HostUtf8.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Mire {

class MireProperties;

namespace ProfileFiles {

constexpr int kBestTimeUserId = 1000;
constexpr int kLastSaveSlot = 4;

inline std::string Utf8(const std::wstring &path) {
    return Host::WideToUtf8(path);
}

// ---- from the store (MireProfile.cpp)

// Whether the values match their "zCRC32" (a missing one never does; the CRC's initial value always
// does).
bool IsIntact(const Profile::Values &values);
// The settings that keep "LastUserId".
MireProperties &Settings();
void SetLastUserId(int id);
bool MainFileExists(int id);
// Takes a player out of the list: removeFiles takes its files away, the later players move down one
// number, and the player that takes its number (or the one before it, when it was the last) becomes
// current.
bool RemovePlayer(int id, const std::function<bool(int)> &removeFiles);

// ---- from the files' safety (MireProfileSafety.cpp)

// What stands at a player file's path, as every check, load, backup, restore and setting aside reads it:
// nothing; a player file (a regular file, or a link that leads to one, read as that file); or what is no
// player file and is never opened (a folder, a FIFO, a socket or device, a link that leads nowhere, to
// itself, or to any of those). A save replaces whatever entry stands there by its file, so the file a
// link led to is never written.
enum class PathHolds { Nothing, PlayerFile, NoPlayerFile };
struct PlayerPath {
    PathHolds holds = PathHolds::Nothing;
    // What stands there, as the log names it where it sets the entry aside ("a folder"); empty for the rest.
    const char *kind = "";
};
PlayerPath ReadPlayerPath(const std::wstring &path);
inline bool HoldsPlayerFile(const std::wstring &path) {
    return ReadPlayerPath(path).holds == PathHolds::PlayerFile;
}
inline bool HoldsAnything(const std::wstring &path) {
    return ReadPlayerPath(path).holds != PathHolds::Nothing;
}

// Reads a player file whole, or nothing of it when it is larger than any the game writes
// (kLargestAppDataFileBytes): such a file is damaged. False as for a file that can't be read.
bool ReadPlayerBytes(const std::wstring &path, std::vector<uint8_t> &bytes);

// A save writes its file by a rename, which replaces any entry but a folder: a folder at a player file's
// path (backup: at its backup's) is moved aside, as the start-up check moves it, so that the save goes on.
// Logged; nothing is done for anything else there.
void SetAsideFolderAt(const std::wstring &path, bool backup);

// The file the profile has just written (empty after a failed write): while it holds exactly these
// bytes it passes its check without being parsed again.
void RememberWritten(const std::wstring &path);
// What the last check that found the file intact parsed of it, taken once while the file still holds the
// same bytes; false otherwise.
bool TakeChecked(const std::wstring &path, const std::vector<uint8_t> &bytes, Profile::Values &into);
using FileMoves = std::vector<std::pair<std::wstring, std::wstring>>;
// Moves every file over its target, all or none: when one move fails, those already made are moved
// back, so a player's files are never split between two places.
bool MoveTogether(const FileMoves &moves);
// Whether the player's main file and its backup both fail their check.
bool IsBeyondRepair(int id);
// Takes a player whose files are damaged beyond repair out of the list, its files set aside; logged
// under the caller's name. False when they couldn't be moved aside: the player stays.
bool SetAsideDamagedPlayer(int id, const char *caller);
// Sets aside the files left under a number that has no main file, before a new player takes it.
bool SetAsideStaleFiles(int id);

} // namespace ProfileFiles

} // namespace Mire
