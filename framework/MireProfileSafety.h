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
