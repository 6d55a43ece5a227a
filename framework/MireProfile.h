// Player profiles: Mire::Profile, the one store of everything a player's game remembers (typed values
// in small XML files with a check value and a backup each, per player and save slot); the game
// variables the scenes read and write through it; and the list of players with the current one.
// The profile is a process-wide singleton used by the main thread only. What keeps the files safe (backups,
// restores, setting aside, the start-up check) is in MireProfileSafety.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Mire {

class MireProperties;
class XMLElement;
class XMLParser;

// Orders keys by their UTF-16 code units, the order of the files and of the check value's input.
struct Utf16KeyLess {
    bool operator()(const std::wstring &a, const std::wstring &b) const;
};

class Profile {
public:
    template <class T> using Map = std::map<std::wstring, T, Utf16KeyLess>;
    // The values of one file.
    struct Values {
        Map<int> integers;
        Map<bool> bools;
        Map<std::wstring> strings;
        Map<double> floats;
    };

    // Created on first use (no player, save slot 0); lives until the process ends, saving nothing.
    static Profile *GetInstance();

    // Backup path of the user's file for the current save slot.
    virtual void GetBackupPath(std::wstring &path, int userId);
    virtual ~Profile();
    // Writes the four maps as XML, replacing the file whole; false when it could not be written.
    virtual bool SaveToFile(const std::wstring &path);
    // Replaces the maps with the file's entries; false (maps empty) when it can't be read. Entries
    // before a syntax error stay and the load counts as done: the check value judges the file.
    virtual bool LoadFromFile(const std::wstring &path);
    virtual void ReadEntry(XMLParser *parser);
    virtual bool ElementHasAttribute(const XMLElement *element, const std::wstring &name);
    // The check value's input: the entries' UTF-16 units, Integers, Bools, Strings, then Floats.
    virtual void ComputeChecksum(std::vector<uint16_t> &units);
    // Makes the id current and loads its file for the save slot (reset to 0 with resetSlot). A file
    // that is missing, unreadable or fails its check while its backup passes is played from the
    // backup (logged); the next save writes the file again. A save-slot file that is damaged with no
    // backup to restore it is set aside with its backup (SetAsideUserFiles' folders) and the player
    // is told; the result is then false with the maps empty, as for a slot without a file.
    virtual bool LoadUser(int userId, bool resetSlot);
    // Refreshes the backup, stores the check value and writes the file. A folder at the file's or the
    // backup's path, which no write can replace, is moved aside first (SetAsideEntries' folders, logged).
    // False without a player or when the file could not be written (logged); the file and backup are then
    // as they were.
    virtual bool Save();
    virtual bool CreateUser(int userId, const std::wstring &name);
    // The main file, save slots 1 to 4 and their backups; the result is the main file's deletion.
    // When the main file can't be deleted, nothing is.
    virtual bool DeleteUserFiles(int userId);
    // Copies the current file over its backup; a file that fails its check never replaces a backup
    // that passes it (false, logged).
    virtual bool BackupFile();
    // Restores the current user's damaged files (unreadable, or failing their check value) from
    // intact backups; intact files are left alone. All copies are written before any file is
    // replaced: false, with nothing changed, when one can't be written (a full disk).
    virtual bool RestoreFromBackup();
    virtual std::wstring GetUserName();
    // Path of the user's file for the current save slot (the best-time file for user 1000).
    virtual void GetFilePath(std::wstring &path, int userId);
    // Renumbers a player: main file, save slots 1 to 4 and their backups, each replacing what the
    // target number held. All or nothing: false, with every file where it was, when the main file
    // is missing or any move fails.
    virtual bool MoveUserFiles(int fromUserId, int toUserId);
    virtual void SetUserId(int userId);
    // Empties the maps; the main file keeps its "UserName".
    virtual void Clear();
    virtual void SetInteger(const std::wstring &key, int value);
    virtual int GetInteger(const std::wstring &key, int defaultValue);
    virtual void SetBool(const std::wstring &key, bool value);
    virtual bool GetBool(const std::wstring &key, bool defaultValue);
    virtual void SetFloat(const std::wstring &key, double value);
    virtual double GetFloat(const std::wstring &key, double defaultValue);
    virtual void SetString(const std::wstring &key, const std::wstring &value);
    virtual std::wstring GetString(const std::wstring &key, const std::wstring &defaultValue);

    // Stores the check value of the maps as the Integer "zCRC32". Floats count as the file holds
    // them (six decimals of single precision), so the value still matches after a reload.
    void StoreChecksum();
    // Whether the loaded maps match their "zCRC32" (a missing one never does; the CRC's initial
    // value always does).
    bool HasValidChecksum();
    // Whether a regular file stands at the path (not a link, whatever it leads to), reads and matches its
    // check value; the maps in memory stay as they are. Anything else there is never opened.
    bool FileIsIntact(const std::wstring &path);
    // Keeps what the current save slot holds in memory, as the game leaves the slot (SwitchSaveSlot)
    // right after saving it, and whether that save was written; forgotten when another player becomes
    // current.
    void KeepLeftSlot(bool written);
    // Coming back to a save slot that was left in this run: when its file and its backup both fail
    // their check (or are gone, or something else stands there: a folder, a FIFO, a link), what they
    // still read is not the game that was left; when the save that left it failed, they hold an older
    // game than the one kept. Either way the game goes on from what was kept, written again: the story is
    // written whole beside its file first, then a damaged pair is moved aside (SetAsideFiles' folders,
    // logged) and the story put in its place. True, with saved telling whether the write succeeded; a
    // write that fails leaves the files as they were and is tried again. False, with nothing done,
    // otherwise.
    bool ResumeLeftSlot(bool &saved);
    // The same for every other save slot the player left in this run, written back from what was kept
    // without making it current: the game calls it whenever it leaves the player (the game closing,
    // another player chosen or made) and at each switch of slot, so that a story damaged while the
    // player was elsewhere is never lost while the game still holds it.
    void WriteBackLeftSlots();
    // Moves the user's files (main file, save slots 1 to 4 and their backups) into a new folder
    // below "users/removed/", named in folder: a player that leaves the list this way keeps its
    // files. All or nothing: false, with every file where it was, when a move fails.
    bool SetAsideUserFiles(int userId, std::wstring &folder);
    // The same for whatever stands at the paths of save slots firstSlot to lastSlot (0 the main file)
    // and their backups: files, and folders, FIFOs or links in their place. folder is empty when
    // nothing stood there.
    bool SetAsideFiles(int userId, int firstSlot, int lastSlot, std::wstring &folder);
    // Moves the entries (each a path and whether it is a backup, which goes below "bcp/") into a new
    // folder below "users/removed/", all or nothing; folder is empty when none of them exists.
    bool SetAsideEntries(const std::vector<std::pair<std::wstring, bool>> &entries, std::wstring &folder);
    // The CRC-32 of the units, each as two bytes low first; empty input gives emptyValue.
    static uint32_t ChecksumOf(const std::vector<uint16_t> &units, uint32_t emptyValue);

    int GetUserId() const { return userId; }
    // 0 the main file, 1 to 4 a save-slot file.
    int GetSaveSlot() const { return saveSlot; }
    void SetSaveSlot(int slot) { saveSlot = slot; }

    const Map<int> &Integers() const { return values.integers; }
    const Map<bool> &Bools() const { return values.bools; }
    const Map<std::wstring> &Strings() const { return values.strings; }
    const Map<double> &Floats() const { return values.floats; }

    // Path of a file of the user: the main file (slot 0 or below), a save-slot file, or their backups.
    std::wstring PathFor(int userId, int slot, bool backup) const;

private:
    Profile();
    std::wstring SetAsideFolder() const;
    // The file's entries; bytesRead, when given, receives the bytes they were read from.
    bool ReadFile(const std::wstring &path, Values &into, std::vector<uint8_t> *bytesRead = nullptr);
    void ReadEntries(XMLParser *parser, Values &into);
    bool LoadIntactBackup(const std::wstring &path);
    // LoadUser's reading of the current file at path: the file when it passes its check, else an intact
    // backup; a damaged save-slot file without one is set aside. False, as for LoadUser, when neither loads.
    bool LoadFileOrItsBackup(const std::wstring &path);
    // The current save slot's damaged file (at path) and its backup leave for a folder of their own;
    // logged, and the player is told.
    void SetAsideDamagedSlot(const std::wstring &path);
    // What the current player left of a save slot in this run.
    struct LeftSlot {
        Values values;
        bool written = false; // whether the save that left the slot was written
    };
    // The slot's file written from what was left of it (ResumeLeftSlot); false, with nothing done, when
    // its file or backup passes the check and the save that left it was written.
    bool WriteBackLeftSlot(int slot, LeftSlot &left, bool &saved);
    // The current slot's file written from the values, its file and backup both failing their check:
    // whatever stands there is moved aside only once the story is written beside them. True when the
    // story stands in the file's place.
    bool WriteBackDamagedSlot(const std::wstring &file, const std::wstring &backup);

    int saveSlot = 0;
    int userId = -1;
    std::wstring userName;
    Values values;
    // The values of each save slot as the current player left it in this run (KeepLeftSlot).
    std::map<int, LeftSlot> slotsLeft;
};

// ---- game variables: scene variables live under "<scope>_<name>", game variables under the name.

const std::wstring &GetSceneVarScope();
void SetSceneVarScope(const std::wstring &scope);
void SetSceneVarScope(const std::string &scope); // each byte becomes the character of that value
void SetSceneVarInt(const std::wstring &name, int value);
int GetSceneVarInt(const std::wstring &name, int defaultValue);
void SetSceneVarBool(const std::wstring &name, bool value);
bool GetSceneVarBool(const std::wstring &name, bool defaultValue);
void SetSceneVarFloat(const std::wstring &name, float value);
float GetSceneVarFloat(const std::wstring &name, float defaultValue);
void SetGameVarInt(const std::wstring &name, int value);
int GetGameVarInt(const std::wstring &name, int defaultValue);
void SetGameVarString(const std::wstring &name, const std::wstring &value);
std::wstring GetGameVarString(const std::wstring &name, const std::wstring &defaultValue);
void SetGameVarFloat(const std::wstring &name, float value);
float GetGameVarFloat(const std::wstring &name, float defaultValue);
void SetGameVarBool(const std::wstring &name, bool value);
bool GetGameVarBool(const std::wstring &name);
void SetProfileInt(const std::wstring &name, int value);
int GetProfileInt(const std::wstring &name);
// A count, state or index a scene keeps: a stored value outside lowest..highest reads as the default,
// as a damaged one does (a hand-edited file can pass its check value, which sees only the low 16 bits
// of each integer), so that no scene counts on from it or indexes with it.
int GetSceneVarIntIn(const std::wstring &name, int defaultValue, int lowest, int highest);
int GetGameVarIntIn(const std::wstring &name, int defaultValue, int lowest, int highest);

// ---- the player list: players are the main files numbered 0, 1, 2, ... without gaps.

// The current player's number; -1 for none.
extern int gCurrentUserId;

// The store that keeps "LastUserId": the application hands its settings here at start-up. Until
// then (and with null) a store of the player list's own keeps it for the run.
void SetUserListSettings(MireProperties *settings);

int CountUserProfiles();
// The player whose files were written last; -1 without players. It stands for "LastUserId" where the
// settings that kept it are damaged.
int LastSavedUserId();
void GetUserFilePath(std::wstring &path, int userId);
bool ReadProfileString(const std::wstring &path, const std::wstring &key, std::wstring &value);
bool ReadUserNameFromFile(const std::wstring &path, std::wstring &name);
// One name per player in number order; "ErrorUserName" for a file without one.
void ListUserNames(std::vector<std::wstring> &names);
std::wstring GetCurrentUserName();
// Files left under the new number by a player whose main file is gone are moved aside first.
bool AddUserProfile(const std::wstring &name);
bool DeleteCurrentUser();
// Makes the player current and loads its main file (the current player saved first). A player whose
// file and backup are both damaged (damaged while the game ran) is not played: it leaves the list as
// the start-up check has such a player leave, its files moved aside, and damaged is set; the player
// that was current stays current, and the result is false.
bool SwitchUser(int userId, bool *damaged = nullptr);
bool SelectLastUser();
// The start-up damage check. Temporary files of interrupted saves are removed; a player whose main
// file is missing gets it back from an intact backup, and players behind a gap in the numbers move
// down, so that every player whose files exist is listed. Damaged files are restored from their
// backups silently; players still damaged leave the list, their files moved aside
// (Profile::SetAsideUserFiles). The save slots of the players listed then are checked the same way: a
// slot still damaged is moved aside with its backup, and its player stays. Anything at a player file's
// path that is no regular file (a folder, a FIFO, a link) is moved aside first, so that it counts as a
// file that is gone. True when players or save slots had to be moved aside; loss, when given, tells
// whether any were missing (a player's file and backup gone) and whether any were damaged.
struct ProfileLoss {
    bool missing = false;
    bool damaged = false;
};
bool CheckUserProfiles(ProfileLoss *loss = nullptr);
// Saves, then loads the current player's file of the slot (at most 4); a slot without a file yet
// starts empty and is saved. A slot the player left in this run whose file and backup were both
// damaged meanwhile goes on from what was saved when it was left (Profile::ResumeLeftSlot).
bool SwitchSaveSlot(int slot);
void ResetCurrentProfile();
void SetKqfUserId(const std::wstring &id);
std::wstring GetKqfUserId();

// Closes the gap a deleted player leaves among count players by moving the later ones down. A
// player whose move fails is reported ("Error" / "MoveUserId") and stays where it is; the players
// after it still move, into free numbers only, so nobody is hidden behind the gap or overwritten.
// True when every move succeeded.
bool CloseUserNumberGap(int deletedId, int count, const std::function<bool(int from, int to)> &move);

} // namespace Mire
