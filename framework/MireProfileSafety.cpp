// The safety of the player files: what keeps a player's game when its files are damaged, cut short,
// removed or replaced by something else while the game is away or running.
//  - Every save backs the file up first, and a damaged file never replaces a backup that passes its check.
//  - A load that finds its file damaged goes on from an intact backup; a save-slot file damaged beyond its
//    backup is set aside, and its slot starts empty.
//  - What the current player left of each save slot in this run is kept; a slot whose file and backup are
//    both damaged while the player is elsewhere is written back from it whenever the game leaves the
//    player or switches slots.
//  - Files are never deleted for being damaged: they are set aside below "users/removed/<n>/".
//  - At start-up the damage check removes what interrupted saves left, moves aside what is no player file,
//    lists again the players behind a gap, restores damaged files from their backups, and takes out of the
//    list the players still damaged; the main menu tells the player.
#include "framework/MireProfileSafety.h"

#include "framework/MireProperties.h"
#include "framework/MireSaveNotice.h"
#include "host/HostFiles.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace Mire {

using namespace ProfileFiles;

namespace {

// The file the profile last saved and its bytes right after the write: while the file still holds
// exactly these bytes it passes its check without being parsed again.
struct WrittenFile {
    std::wstring path;
    std::vector<uint8_t> bytes;
};

WrittenFile &LastWritten() {
    static WrittenFile written;
    return written;
}

bool IsAsWritten(const std::wstring &path, const std::vector<uint8_t> &bytes) {
    const WrittenFile &written = LastWritten();
    return !written.path.empty() && path == written.path && bytes == written.bytes;
}

// The file a check found intact last, with its bytes and what they hold. A start checks the players'
// files and then loads the current one: the load takes what the check parsed, once, while the file
// still holds the same bytes.
struct CheckedFile {
    std::wstring path;
    std::vector<uint8_t> bytes;
    Profile::Values values;
};

CheckedFile &LastChecked() {
    static CheckedFile checked;
    return checked;
}

// Moves the entries (each a path and whether it is a backup, which goes below "bcp/") aside into one new
// folder, all or none, and logs under the caller's name what each was ("a folder", one of kinds) and
// what it is not ("a player file"), with where it went. True when they were moved.
bool SetAsideAndTell(const std::vector<std::pair<std::wstring, bool>> &entries,
                     const std::vector<const char *> &kinds, const char *caller, const char *isNot) {
    std::wstring folder;
    const bool setAside = Profile::GetInstance()->SetAsideEntries(entries, folder);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string named = Utf8(entries[i].first);
        if (setAside)
            KLog::write("%s :Error: \"%s\" is %s, not %s; it was moved to \"%s\".", caller, named.c_str(),
                        kinds[i], isNot, Utf8(folder + (entries[i].second ? L"bcp/" : L"")).c_str());
        else
            KLog::write("%s :Error: \"%s\" is %s, not %s, and it couldn't be moved aside.", caller,
                        named.c_str(), kinds[i], isNot);
    }
    return setAside;
}

// A player file that fails its check, and its backup, as the log tells them: the subject ("player file 2",
// or a path in quotes) is damaged where it stood and missing where it didn't, and so is its backup, named
// after the subject when backupNamed is given.
std::string DamagedPair(const std::string &subject, bool fileThere, bool backupThere,
                        const std::string &backupNamed = std::string()) {
    const std::string backup = backupNamed.empty() ? "its backup" : "its backup \"" + backupNamed + "\"";
    if (fileThere && backupThere) return subject + " and its backup are damaged";
    if (fileThere) return subject + " is damaged and its backup is missing";
    if (backupThere) return subject + " is missing and " + backup + " is damaged";
    return subject + " and its backup are missing";
}

} // namespace

namespace ProfileFiles {

PlayerPath ReadPlayerPath(const std::wstring &path) {
    const std::string at = Utf8(path);
    switch (Host::EntryKindAt(at)) {
    case Host::EntryKind::None:
        return {PathHolds::Nothing};
    case Host::EntryKind::File:
        return {PathHolds::PlayerFile};
    case Host::EntryKind::Folder:
        return {PathHolds::NoPlayerFile, "a folder"};
    case Host::EntryKind::Other:
        return {PathHolds::NoPlayerFile, "a special file"};
    case Host::EntryKind::Link:
        break;
    }
    // Followed to its end without opening anything: a FIFO at the end would hold an open for ever.
    Host::FileStatus led;
    if (!Host::GetFileStatus(at, led)) return {PathHolds::NoPlayerFile, "a link that leads nowhere"};
    if (led.isFile) return {PathHolds::PlayerFile};
    return {PathHolds::NoPlayerFile, led.isFolder ? "a link to a folder" : "a link to a special file"};
}

bool ReadPlayerBytes(const std::wstring &path, std::vector<uint8_t> &bytes) {
    return Host::ReadWholeFile(Utf8(path), bytes, kLargestAppDataFileBytes);
}

void RememberWritten(const std::wstring &path) {
    WrittenFile &written = LastWritten();
    written.path = path;
    written.bytes.clear();
    if (!path.empty() && !ReadPlayerBytes(path, written.bytes)) written.path.clear();
}

bool TakeChecked(const std::wstring &path, const std::vector<uint8_t> &bytes, Profile::Values &into) {
    CheckedFile &checked = LastChecked();
    if (checked.path.empty() || checked.path != path || checked.bytes != bytes) return false;
    into = std::move(checked.values);
    checked = CheckedFile();
    return true;
}

void SetAsideFolderAt(const std::wstring &path, bool backup) {
    if (Host::EntryKindAt(Utf8(path)) == Host::EntryKind::Folder)
        SetAsideAndTell({{path, backup}}, {"a folder"}, "Mire::Profile::Save", "a player file");
}

// Moves every file over its target, all or none: when one move fails, those already made are moved
// back, so a player's files are never split between two places.
bool MoveTogether(const FileMoves &moves) {
    for (size_t i = 0; i < moves.size(); ++i) {
        CreateDirectoryPath(GetFileDir(moves[i].second, true));
        if (Host::MoveFile(Utf8(moves[i].first), Utf8(moves[i].second))) continue;
        KLog::write("Mire::Profile :Error: couldn't move \"%s\" to \"%s\".", Utf8(moves[i].first).c_str(),
                    Utf8(moves[i].second).c_str());
        while (i-- > 0)
            if (!Host::MoveFile(Utf8(moves[i].second), Utf8(moves[i].first)))
                KLog::write("Mire::Profile :Error: couldn't move \"%s\" back to \"%s\".",
                            Utf8(moves[i].second).c_str(), Utf8(moves[i].first).c_str());
        return false;
    }
    return true;
}

} // namespace ProfileFiles

// ---- the profile's files

bool Profile::FileIsIntact(const std::wstring &path) {
    Values read;
    std::vector<uint8_t> bytes;
    if (!HoldsPlayerFile(path) || !ReadFile(path, read, &bytes) || !IsIntact(read)) return false;
    LastChecked() = CheckedFile{path, std::move(bytes), std::move(read)};
    return true;
}

bool Profile::BackupFile() {
    std::wstring file, backup;
    GetFilePath(file, userId);
    GetBackupPath(backup, userId);
    std::vector<uint8_t> bytes;
    if (!HoldsPlayerFile(file) || !ReadPlayerBytes(file, bytes)) return false;
    // The backup may be all that is left of the game: a damaged file (a restore that a full disk
    // refused) never replaces one that passes its check. The file as this process last wrote it
    // passes it without being parsed again.
    if (HoldsPlayerFile(backup) && !IsAsWritten(file, bytes) && !FileIsIntact(file) && FileIsIntact(backup)) {
        KLog::write("Mire::Profile::BackupFile :Warning: \"%s\" is damaged; its backup is kept.",
                    Utf8(file).c_str());
        return false;
    }
    CreateDirectoryPath(GetFileDir(backup, true));
    // Replaced whole by a rename like the file itself, and waited for as the file is: a power cut while
    // the file is written must find the backup on the disk.
    return Host::WriteWholeFileAtomic(Utf8(backup), bytes.data(), bytes.size(), false, true);
}

bool Profile::LoadIntactBackup(const std::wstring &path) {
    std::wstring backup;
    GetBackupPath(backup, userId);
    Values read;
    if (!HoldsPlayerFile(backup) || !ReadFile(backup, read) || !IsIntact(read)) return false;
    values = std::move(read);
    KLog::write("Mire::Profile::LoadUser :Warning: \"%s\" is damaged; the game goes on from its backup.",
                Utf8(path).c_str());
    return true;
}

bool Profile::LoadFileOrItsBackup(const std::wstring &path) {
    // A file with a backup is never missing by intent: deleting and moving take the backups along.
    const PlayerPath at = ReadPlayerPath(path);
    bool loaded = at.holds == PathHolds::PlayerFile && LoadFromFile(path);
    if (!loaded || !HasValidChecksum()) {
        if (LoadIntactBackup(path)) {
            loaded = true;
            // Something in the file's place would refuse every save: it goes, and the next save writes the
            // file again.
            if (at.holds == PathHolds::NoPlayerFile)
                SetAsideAndTell({{path, false}}, {at.kind}, "Mire::Profile::LoadUser", "a player file");
        } else if (at.holds != PathHolds::Nothing && saveSlot > 0 && userId != kBestTimeUserId) {
            // What a damaged slot file still reads is not the game it held: signed by the next save it
            // would pass for a sound one. It is set aside instead, and the slot starts empty.
            SetAsideDamagedSlot(path);
            values = Values();
            return false;
        }
    }
    return loaded;
}

void Profile::SetAsideDamagedSlot(const std::wstring &path) {
    std::wstring backup;
    GetBackupPath(backup, userId);
    const bool backupThere = HoldsAnything(backup);
    const std::string pair = DamagedPair("\"" + Utf8(path) + "\"", true, backupThere);
    std::wstring folder;
    const bool setAside = SetAsideFiles(userId, saveSlot, saveSlot, folder);
    std::string text =
        "The saved game in '" + Utf8(path) + "' is damaged, and " +
        (backupThere ? "its backup could not restore it. " : "it has no backup to restore it. ");
    if (setAside) {
        KLog::write("Mire::Profile::LoadUser :Error: %s; %s moved to \"%s\".", pair.c_str(),
                    backupThere ? "they were" : "it was", Utf8(folder).c_str());
        text +=
            "It was moved to '" + Utf8(folder) + "'; this part of the game starts again from its beginning.";
    } else {
        KLog::write("Mire::Profile::LoadUser :Error: %s, and %s couldn't be moved aside.", pair.c_str(),
                    backupThere ? "they" : "it");
        text += "This part of the game starts again from its beginning.";
    }
    KMiscTools::showMessageBox("Damaged Save", text.c_str());
}

void Profile::KeepLeftSlot(bool written) {
    if (userId != -1 && userId != kBestTimeUserId) slotsLeft[saveSlot] = LeftSlot{values, written};
}

bool Profile::ResumeLeftSlot(bool &saved) {
    const auto left = slotsLeft.find(saveSlot);
    if (left == slotsLeft.end() || userId == -1 || userId == kBestTimeUserId) return false;
    if (!WriteBackLeftSlot(saveSlot, left->second, saved)) return false;
    values = left->second.values;
    if (saveSlot <= 0) userName = GetString(L"UserName", L"ErrorUserName");
    return true;
}

void Profile::WriteBackLeftSlots() {
    if (userId == -1 || userId == kBestTimeUserId) return;
    for (auto &[slot, left] : slotsLeft)
        if (bool saved = false; slot != saveSlot) WriteBackLeftSlot(slot, left, saved);
}

bool Profile::WriteBackLeftSlot(int slot, LeftSlot &left, bool &saved) {
    const std::wstring file = PathFor(userId, slot, false), backup = PathFor(userId, slot, true);
    // An intact backup is what the load goes on from, as after any damage; but where the save that left
    // the slot failed, the files hold an older game than the one kept.
    const bool damaged = !FileIsIntact(file) && !FileIsIntact(backup);
    if (!damaged && left.written) return false;
    // Written as the slot's own save writes it, the slot current for the while.
    const int current = saveSlot;
    Values held = std::exchange(values, left.values);
    saveSlot = slot;
    if (damaged)
        saved = WriteBackDamagedSlot(file, backup);
    else
        saved = Save();
    left.written = saved;
    saveSlot = current;
    values = std::move(held);
    return true;
}

bool Profile::WriteBackDamagedSlot(const std::wstring &file, const std::wstring &backup) {
    const bool fileThere = HoldsAnything(file), backupThere = HoldsAnything(backup);
    const std::string named = Utf8(file);
    // What stood there, as the log tells it.
    const std::string pair = DamagedPair("\"" + named + "\"", fileThere, backupThere, Utf8(backup));
    // The story is written whole (and waited for) beside its file before the damaged pair is moved aside,
    // and put in the file's place after: at every moment the pair or the whole story stands on the disk,
    // and a game ended in between leaves the story where the next start takes it for the file.
    StoreChecksum();
    const std::wstring staged = file + L".restore";
    if (!SaveToFile(staged)) {
        KLog::write(
            "Mire::SwitchSaveSlot :Error: %s, and the game couldn't write what it saved there when it "
            "left the slot; %s as %s, and the game tries again at its next save.",
            pair.c_str(), fileThere && backupThere ? "they stay" : "it stays",
            fileThere && backupThere ? "they were" : "it was");
        RememberWritten(std::wstring());
        ReportSaveResult(SaveKind::Profile, false, file);
        return false;
    }
    const char *const goesOn = "the game goes on from what it saved there when it left the slot.";
    std::wstring folder;
    if (!fileThere && !backupThere) {
        KLog::write("Mire::SwitchSaveSlot :Error: %s; %s", pair.c_str(), goesOn);
    } else if (!SetAsideFiles(userId, saveSlot, saveSlot, folder)) {
        // The move that failed is logged with its paths; nothing is said to be where it isn't.
        KLog::write("Mire::SwitchSaveSlot :Error: %s, and %s couldn't be moved aside; %s", pair.c_str(),
                    fileThere && backupThere ? "they" : "it", goesOn);
    } else {
        KLog::write("Mire::SwitchSaveSlot :Error: %s; %s moved to \"%s\", and %s", pair.c_str(),
                    fileThere && backupThere ? "they were" : "it was", Utf8(folder).c_str(), goesOn);
    }
    const bool placed = Host::MoveFile(Utf8(staged), named);
    if (!placed)
        KLog::write("Mire::SwitchSaveSlot :Error: couldn't move \"%s\" to \"%s\"; the next start takes it "
                    "for the file.",
                    Utf8(staged).c_str(), named.c_str());
    RememberWritten(placed ? file : std::wstring());
    ReportSaveResult(SaveKind::Profile, placed, file);
    // Backed up at once: the pair was set aside, and a file alone is one damage away from losing the story
    // again.
    if (placed) BackupFile();
    return placed;
}

std::wstring Profile::SetAsideFolder() const {
    const std::wstring base = GetAppDataFolder() + L"users/removed/";
    for (int n = 1;; ++n) {
        const std::wstring folder = base + FormatString(L"%i", n);
        if (!Host::FolderExists(Utf8(folder)) && !Host::FileExists(Utf8(folder))) return folder + L"/";
    }
}

bool Profile::SetAsideUserFiles(int id, std::wstring &folder) {
    saveSlot = 0;
    return SetAsideFiles(id, 0, kLastSaveSlot, folder);
}

bool Profile::SetAsideFiles(int id, int firstSlot, int lastSlot, std::wstring &folder) {
    std::vector<std::pair<std::wstring, bool>> entries;
    for (int slot = firstSlot; slot <= lastSlot; ++slot)
        for (const bool backup : {false, true})
            entries.emplace_back(PathFor(id, slot, backup), backup);
    return SetAsideEntries(entries, folder);
}

bool Profile::SetAsideEntries(const std::vector<std::pair<std::wstring, bool>> &entries,
                              std::wstring &folder) {
    folder = SetAsideFolder();
    FileMoves moves;
    // Whatever stands there: a rename moves a folder, a FIFO (never opened) or a link (not followed) too.
    for (const auto &[from, backup] : entries)
        if (HoldsAnything(from))
            moves.emplace_back(from, folder + (backup ? L"bcp/" : L"") + GetFileName(from));
    if (moves.empty()) folder.clear();
    if (MoveTogether(moves)) return true;
    Host::DeleteFolder(Utf8(folder + L"bcp"));
    Host::DeleteFolder(Utf8(folder));
    return false;
}

bool Profile::RestoreFromBackup() {
    saveSlot = 0;
    // Only damaged files are restored, from intact backups, and all of them or none: each copy is
    // staged beside its file first and renamed over it once every copy has been written.
    FileMoves staged;
    bool written = true;
    for (int slot = 0; slot <= kLastSaveSlot && written; ++slot) {
        const std::wstring file = PathFor(userId, slot, false), backup = PathFor(userId, slot, true);
        if (FileIsIntact(file) || !FileIsIntact(backup)) continue;
        const std::wstring copy = file + L".restore";
        written = Host::CopyFile(Utf8(backup), Utf8(copy), true);
        if (written) staged.emplace_back(copy, file);
    }
    // A rename within one folder, of a file just written there, doesn't fail for want of space.
    for (const auto &[copy, file] : staged) {
        if (written && Host::MoveFile(Utf8(copy), Utf8(file))) continue;
        written = false;
        Host::DeleteFile(Utf8(copy));
    }
    if (written) return true;
    KLog::write("Mire::Profile::RestoreFromBackup :Error: couldn't restore the files of player %d; they stay "
                "as they are.",
                userId);
    return false;
}

// ---- the player list's files

namespace {

// Whether the player's main file is damaged: unreadable, or a check value that matches neither the
// content nor the CRC's initial value (which stands for "not checked"). The file itself is judged,
// not what loading the player would fall back to.
bool IsDamaged(int id) {
    Profile *profile = Profile::GetInstance();
    return !profile->FileIsIntact(profile->PathFor(id, 0, false));
}

std::vector<int> DamagedPlayers(int count, const std::set<int> &skipped = {}) {
    std::vector<int> damaged;
    for (int id = 0; id < count; ++id)
        if (!skipped.count(id) && IsDamaged(id)) damaged.push_back(id);
    Profile::GetInstance()->SetUserId(-1);
    return damaged;
}

} // namespace

namespace ProfileFiles {

// Whether the player's main file and its backup both fail their check: nothing of the player can be
// played that a save would not sign as sound.
bool IsBeyondRepair(int id) {
    Profile *profile = Profile::GetInstance();
    return !profile->FileIsIntact(profile->PathFor(id, 0, false)) &&
           !profile->FileIsIntact(profile->PathFor(id, 0, true));
}

// Takes a player whose files are damaged beyond repair out of the list, its files kept in a folder of
// their own (Profile::SetAsideUserFiles); the player that takes its number becomes current. Logged under
// the caller's name. False when the files couldn't be moved aside: the player stays.
bool SetAsideDamagedPlayer(int id, const char *caller) {
    Profile *profile = Profile::GetInstance();
    const std::string pair =
        DamagedPair("player file " + std::to_string(id), HoldsAnything(profile->PathFor(id, 0, false)),
                    HoldsAnything(profile->PathFor(id, 0, true)));
    std::wstring folder;
    bool setAside = false;
    gCurrentUserId = id;
    RemovePlayer(id, [&](int player) { return setAside = profile->SetAsideUserFiles(player, folder); });
    if (setAside)
        KLog::write("%s :Error: %s; the player's files were moved to \"%s\".", caller, pair.c_str(),
                    Utf8(folder).c_str());
    else
        KLog::write("%s :Error: %s, and its files couldn't be moved aside; the player stays.", caller,
                    pair.c_str());
    return setAside;
}

// Files of a number that has no main file belong to no player; a new player of that number must
// not start with them. They are set aside, not deleted: they may be all that is left of a game.
bool SetAsideStaleFiles(int id) {
    Profile *profile = Profile::GetInstance();
    const int slot = profile->GetSaveSlot();
    bool any = false;
    for (int s = 0; s <= kLastSaveSlot && !any; ++s) {
        profile->SetSaveSlot(s);
        std::wstring file, backup;
        profile->GetFilePath(file, id);
        profile->GetBackupPath(backup, id);
        any = HoldsAnything(file) || HoldsAnything(backup);
    }
    profile->SetSaveSlot(slot);
    if (!any) return true;
    std::wstring folder;
    if (!profile->SetAsideUserFiles(id, folder)) return false;
    profile->SetSaveSlot(slot);
    KLog::write("Mire::AddUserProfile :Warning: files left under player number %d were moved to \"%s\".", id,
                Utf8(folder).c_str());
    return true;
}

} // namespace ProfileFiles

namespace {

// The player number of a file name below users/ or users/bcp/ ("User_<n>.xml" or
// "User_<n>_Slot_<s>.xml"), with its save slot when asked (0 the main file); false for other names and
// for the best-time file's number.
bool UserNumberOf(const std::string &name, int &id, int *slot = nullptr) {
    const std::string prefix = "User_";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    size_t end = prefix.size();
    while (end < name.size() && name[end] >= '0' && name[end] <= '9')
        ++end;
    const size_t digits = end - prefix.size();
    // As "%i" writes them: no leading zero, and below the best-time number.
    if (digits == 0 || digits > 4 || (digits > 1 && name[prefix.size()] == '0')) return false;
    id = std::stoi(name.substr(prefix.size(), digits));
    if (id >= kBestTimeUserId) return false;
    const std::string rest = name.substr(end);
    const bool main = rest == ".xml";
    if (slot) *slot = main ? 0 : rest[6] - '0';
    return main || (rest.size() == 11 && rest.compare(0, 6, "_Slot_") == 0 && rest[6] >= '1' &&
                    rest[6] <= '0' + kLastSaveSlot && rest.compare(7, 4, ".xml") == 0);
}

std::wstring UsersFolder(bool backups) {
    return GetAppDataFolder() + (backups ? L"users/bcp/" : L"users/");
}

// Every player number that has a file, or a backup, below users/.
std::set<int> NumbersWithFiles() {
    std::set<int> numbers;
    for (const bool backups : {false, true}) {
        std::vector<Host::FolderEntry> entries;
        if (!Host::ListFolder(Utf8(UsersFolder(backups)), entries)) continue;
        for (const Host::FolderEntry &entry : entries) {
            int id = 0;
            if (!entry.isFolder && UserNumberOf(entry.name, id)) numbers.insert(id);
        }
    }
    return numbers;
}

// The name of the file that a leftover of an interrupted save (its temporary file) or restore or write-back
// (its staged copy, "<name>.restore", itself written through a temporary file of its own) was to replace;
// empty for other names. Read back through every stage: the temporary of a staged copy is a leftover of
// the player file the copy was for, and may hold the only whole story.
std::string LeftoverTarget(const std::string &name) {
    std::string target = Host::InterruptedWriteTarget(name);
    if (target.empty()) target = name;
    const std::string staged = ".restore";
    if (target.size() > staged.size() &&
        target.compare(target.size() - staged.size(), staged.size(), staged) == 0)
        target.resize(target.size() - staged.size());
    return target == name ? std::string() : target;
}

// What a leftover's name holds when it is no regular file, as the log names it; null for a regular file or
// nothing. Nothing is followed: what a link leads to is never looked at.
const char *NoLeftoverKind(Host::EntryKind kind) {
    switch (kind) {
    case Host::EntryKind::Link:
        return "a link";
    case Host::EntryKind::Folder:
        return "a folder";
    case Host::EntryKind::Other:
        return "a special file";
    default:
        return nullptr;
    }
}

// The newest of a file's leftovers that passes the player file check, and puts it in the file's place:
// whatever stands at the path is set aside first. A leftover that can't stand there this start stays as
// it is, for the next start to try again. The result: the leftover chosen, empty for none.
std::wstring TakeTheNewestIntactLeftover(const std::wstring &path,
                                         std::vector<std::pair<int64_t, std::wstring>> &leftovers) {
    Profile *profile = Profile::GetInstance();
    std::sort(leftovers.begin(), leftovers.end(), std::greater<>());
    const auto intact = std::find_if(leftovers.begin(), leftovers.end(), [&](const auto &leftover) {
        return profile->FileIsIntact(leftover.second);
    });
    if (intact == leftovers.end()) return std::wstring();
    const std::wstring &leftover = intact->second;
    const std::string said = "\"" + Utf8(path) + "\" and its backup are missing or damaged; \"" +
                             Utf8(leftover) + "\", left whole by an interrupted save, ";
    const PlayerPath at = ReadPlayerPath(path);
    std::wstring folder;
    if (at.holds != PathHolds::Nothing && !profile->SetAsideEntries({{path, false}}, folder)) {
        KLog::write("Mire::CheckUserProfiles :Error: %sstays for the next start: what stands in its place "
                    "couldn't be moved aside.",
                    said.c_str());
        return leftover;
    }
    if (!Host::MoveFile(Utf8(leftover), Utf8(path))) {
        KLog::write("Mire::CheckUserProfiles :Error: %sstays for the next start: it couldn't be moved to its "
                    "place.",
                    said.c_str());
        return leftover;
    }
    std::string stood;
    if (!folder.empty())
        stood = std::string(", and what stood there (") +
                (at.holds == PathHolds::PlayerFile ? "a damaged file" : at.kind) + ") was moved to \"" +
                Utf8(folder) + "\"";
    KLog::write("Mire::CheckUserProfiles :Warning: %stakes its place%s.", said.c_str(), stood.c_str());
    return leftover;
}

// A save ended by the process's end leaves its temporary file, and a restore or a write-back its staged copy;
// at start-up nothing writes them any more. Only a regular file at such a name is a leftover of the game's:
// a link, folder or special file there is set aside as what it is, unopened. A leftover may hold the only
// sound copy of a game (a write-back ended before its rename leaves the whole story there): where a file
// fails the player file check together with its backup, its newest intact leftover takes its place. Every
// other leftover is removed, unread where its file or backup passes.
void TakeBackInterruptedSaves() {
    Profile *profile = Profile::GetInstance();
    // The leftovers of each player file (player and save slot), with when each was written.
    std::map<std::pair<int, int>, std::vector<std::pair<int64_t, std::wstring>>> ofFile;
    std::vector<std::wstring> removed;
    std::vector<std::pair<std::wstring, bool>> notOurs;
    std::vector<const char *> kinds;
    for (const bool backups : {false, true}) {
        std::vector<Host::FolderEntry> entries;
        if (!Host::ListFolder(Utf8(UsersFolder(backups)), entries)) continue;
        for (const Host::FolderEntry &entry : entries) {
            const std::string target = LeftoverTarget(entry.name);
            if (target.empty()) continue;
            const std::wstring path = UsersFolder(backups) + WidenString(entry.name);
            if (const char *kind = NoLeftoverKind(Host::EntryKindAt(Utf8(path)))) {
                notOurs.emplace_back(path, backups);
                kinds.push_back(kind);
                continue;
            }
            int id = 0, slot = 0;
            Host::FileStatus status;
            if (UserNumberOf(target, id, &slot) && Host::GetFileStatus(Utf8(path), status))
                ofFile[{id, slot}].emplace_back(status.modifiedNanoseconds, path);
            else
                removed.push_back(path);
        }
    }
    if (!notOurs.empty())
        SetAsideAndTell(notOurs, kinds, "Mire::CheckUserProfiles", "a leftover of the game's");
    for (auto &[file, leftovers] : ofFile) {
        const auto [id, slot] = file;
        const std::wstring path = profile->PathFor(id, slot, false);
        std::wstring kept;
        if (!profile->FileIsIntact(path) && !profile->FileIsIntact(profile->PathFor(id, slot, true)))
            kept = TakeTheNewestIntactLeftover(path, leftovers);
        for (const auto &leftover : leftovers)
            if (leftover.second != kept) removed.push_back(leftover.second);
    }
    for (const std::wstring &leftover : removed)
        Host::DeleteFile(Utf8(leftover));
}

// An entry the start-up check moved aside for being no player file: whose file it stood at (the player's
// number and save slot, 0 the main file) and whether that was the backup's path.
struct SetAsideEntry {
    int id = 0, slot = 0;
    bool backup = false;
    auto operator<=>(const SetAsideEntry &) const = default;
};

// Whatever stands at a player file's name that is no player file (ReadPlayerPath) holds no game, and a
// restore or a save can't put a file in its place: it is moved aside, into one folder below users/removed/,
// so that the check sees a player file or nothing at every path. Nothing is opened. Main files and their
// backups, or save-slot files and theirs. The result: what was moved.
std::set<SetAsideEntry> SetAsideWhatIsNoFile(bool saveSlots) {
    std::vector<std::pair<std::wstring, bool>> entries;
    std::vector<SetAsideEntry> numbered;
    std::vector<const char *> kinds;
    for (const bool backups : {false, true}) {
        std::vector<Host::FolderEntry> listed;
        if (!Host::ListFolder(Utf8(UsersFolder(backups)), listed)) continue;
        for (const Host::FolderEntry &entry : listed) {
            int id = 0, slot = 0;
            if (!UserNumberOf(entry.name, id, &slot) || (slot > 0) != saveSlots) continue;
            const std::wstring path = UsersFolder(backups) + WidenString(entry.name);
            const PlayerPath at = ReadPlayerPath(path);
            if (at.holds != PathHolds::NoPlayerFile) continue;
            entries.emplace_back(path, backups);
            numbered.push_back({id, slot, backups});
            kinds.push_back(at.kind);
        }
    }
    std::set<SetAsideEntry> moved;
    if (!entries.empty() && SetAsideAndTell(entries, kinds, "Mire::CheckUserProfiles", "a player file"))
        moved.insert(numbered.begin(), numbered.end());
    return moved;
}

// A main file that is gone comes back from its backup when that passes its check: copied, or, when
// the copy can't be written (a full disk), moved into place, which needs no space.
bool RestoreMissingMainFile(int id) {
    Profile *profile = Profile::GetInstance();
    const std::string file = Utf8(profile->PathFor(id, 0, false));
    const std::wstring backup = profile->PathFor(id, 0, true);
    if (!profile->FileIsIntact(backup)) return false;
    if (!Host::CopyFile(Utf8(backup), file, false) && !Host::MoveFile(Utf8(backup), file)) return false;
    KLog::write(
        "Mire::CheckUserProfiles :Warning: player file %d was missing; it was restored from its backup.", id);
    return true;
}

// Makes every player whose files exist a player of the list again. A missing main file comes back
// from an intact backup; what is left of a number that has neither is set aside; then the players
// move down over the numbers that hold nothing, so that nobody stays hidden behind a gap, and
// "LastUserId" follows its player. A player whose main file or backup stood as no player file (swept)
// and that has no file to play now has left the list too: it counts as damaged, whatever is left of it.
void CloseGapsInTheList(const std::set<int> &swept, ProfileLoss &loss) {
    std::set<int> numbers = NumbersWithFiles();
    numbers.insert(swept.begin(), swept.end());
    if (numbers.empty()) return;
    Profile *profile = Profile::GetInstance();
    for (int id : numbers) {
        if (MainFileExists(id) || RestoreMissingMainFile(id)) continue;
        // A backup that stands but can't restore the file is damaged: the player's files were not all gone.
        const bool backupStood = HoldsAnything(profile->PathFor(id, 0, true));
        std::wstring folder;
        if (!profile->SetAsideUserFiles(id, folder)) {
            // Moving later players down over these files would overwrite them.
            KLog::write("Mire::CheckUserProfiles :Error: the files of player number %d, which has no player "
                        "file, couldn't be moved aside; the players after it stay where they are.",
                        id);
            return;
        }
        if (swept.count(id)) {
            loss.damaged = true;
            if (folder.empty())
                KLog::write(
                    "Mire::CheckUserProfiles :Error: player %d has neither a player file nor a backup "
                    "that restores it; it left the list.",
                    id);
            else
                KLog::write(
                    "Mire::CheckUserProfiles :Error: player %d has neither a player file nor a backup "
                    "that restores it; it left the list, and the files left under its number were moved "
                    "to \"%s\".",
                    id, Utf8(folder).c_str());
            continue;
        }
        if (folder.empty()) continue; // nothing stood under the number any more
        KLog::write("Mire::CheckUserProfiles :Error: player file %d %s; the files left under its number were "
                    "moved to \"%s\".",
                    id, backupStood ? "is missing and its backup is damaged" : "and its backup are missing",
                    Utf8(folder).c_str());
        (backupStood ? loss.damaged : loss.missing) = true;
    }
    const int last = Settings().GetInteger(L"LastUserId", -1);
    int target = 0;
    for (int id = 0; id <= *numbers.rbegin(); ++id) {
        if (!MainFileExists(id)) continue;
        if (id != target) {
            if (!profile->MoveUserFiles(id, target)) break;
            KLog::write(
                "Mire::CheckUserProfiles :Warning: player %d is player %d now, closing a gap in the list.",
                id, target);
            if (last == id) SetLastUserId(target);
        }
        ++target;
    }
}

// The main files' part of the start-up check: players whose main file stays damaged leave the list.
void CheckPlayerFiles(ProfileLoss &loss) {
    TakeBackInterruptedSaves();
    std::set<int> swept;
    for (const SetAsideEntry &entry : SetAsideWhatIsNoFile(false))
        swept.insert(entry.id);
    CloseGapsInTheList(swept, loss);
    const int count = CountUserProfiles();
    if (count == 0) return;
    Profile *profile = Profile::GetInstance();
    const std::vector<int> damaged = DamagedPlayers(count);
    profile->Clear();
    if (damaged.empty()) return;
    // A restore that can't be written (a full disk) changes nothing: such a player stays as it is
    // and is looked at again at the next start, never taken for one beyond repair.
    std::set<int> unrestored;
    for (int id : damaged) {
        if (profile->FileIsIntact(profile->PathFor(id, 0, true)))
            KLog::write(
                "Mire::CheckUserProfiles :Warning: player file %d is damaged; restoring it from its backup.",
                id);
        profile->SetUserId(id);
        if (!profile->RestoreFromBackup()) unrestored.insert(id);
    }
    profile->SetUserId(-1);
    const std::vector<int> lost = DamagedPlayers(count, unrestored);
    profile->Clear();
    if (lost.empty()) return;
    // From the highest number down, so each renumbering leaves the numbers still to remove in place.
    // The player leaves the list, but its files are kept in a folder of their own.
    for (auto it = lost.rbegin(); it != lost.rend(); ++it) {
        const int id = *it;
        if (SetAsideDamagedPlayer(id, "Mire::CheckUserProfiles"))
            loss.damaged = true;
        else
            gCurrentUserId = -1;
    }
    SetLastUserId(CountUserProfiles() - 1);
}

// The save slots of the listed players, checked as their main files are: a damaged slot file is
// restored from an intact backup silently, and one that its backup can't restore is set aside with
// it. A slot whose file stood as no player file counts as damaged, as does a missing one whose backup
// did. The player stays, and the slot starts empty when it is next played. True when a slot was set
// aside or lost. The profile in memory is left as it was.
bool CheckSaveSlotFiles() {
    Profile *profile = Profile::GetInstance();
    const int current = profile->GetUserId(), currentSlot = profile->GetSaveSlot(),
              count = CountUserProfiles();
    const std::set<SetAsideEntry> swept = SetAsideWhatIsNoFile(true);
    bool setAside = false;
    for (int id = 0; id < count; ++id) {
        std::vector<int> damaged;
        for (int slot = 1; slot <= kLastSaveSlot; ++slot) {
            const std::wstring file = profile->PathFor(id, slot, false);
            const bool held = HoldsPlayerFile(file);
            if ((held && !profile->FileIsIntact(file)) || swept.count({id, slot, false}) ||
                (!held && swept.count({id, slot, true})))
                damaged.push_back(slot);
        }
        if (damaged.empty()) continue;
        for (int slot : damaged)
            if (profile->FileIsIntact(profile->PathFor(id, slot, true)))
                KLog::write(
                    "Mire::CheckUserProfiles :Warning: save slot %d of player %d is damaged; restoring it "
                    "from its backup.",
                    slot, id);
        profile->SetUserId(id);
        profile->RestoreFromBackup();
        for (int slot : damaged) {
            // Restored, or waiting for a start with room on the disk to be.
            if (profile->FileIsIntact(profile->PathFor(id, slot, false)) ||
                profile->FileIsIntact(profile->PathFor(id, slot, true)))
                continue;
            // What stood no player file at the slot's path is damaged, though it was moved aside above.
            const bool fileThere =
                HoldsAnything(profile->PathFor(id, slot, false)) || swept.count({id, slot, false});
            const bool backupThere = HoldsAnything(profile->PathFor(id, slot, true)),
                       both = fileThere && backupThere;
            const std::string pair =
                DamagedPair("save slot " + std::to_string(slot) + " of player " + std::to_string(id),
                            fileThere, backupThere);
            std::wstring folder;
            if (!profile->SetAsideFiles(id, slot, slot, folder)) {
                KLog::write("Mire::CheckUserProfiles :Error: %s, and %s couldn't be moved aside.",
                            pair.c_str(), both ? "they" : "it");
                continue;
            }
            if (folder.empty())
                KLog::write(
                    "Mire::CheckUserProfiles :Error: save slot %d of player %d is %s, and it has no backup "
                    "to restore it.",
                    slot, id, swept.count({id, slot, false}) ? "damaged" : "missing");
            else
                KLog::write("Mire::CheckUserProfiles :Error: %s; %s moved to \"%s\".", pair.c_str(),
                            both ? "they were" : "it was", Utf8(folder).c_str());
            setAside = true;
        }
    }
    profile->SetUserId(current);
    profile->SetSaveSlot(currentSlot);
    return setAside;
}

} // namespace

bool CheckUserProfiles(ProfileLoss *loss) {
    ProfileLoss found;
    CheckPlayerFiles(found);
    if (CheckSaveSlotFiles()) found.damaged = true;
    if (loss) *loss = found;
    return found.missing || found.damaged;
}

} // namespace Mire
