#include "framework/MireProfile.h"

#include "framework/MireProperties.h"
#include "framework/MireSaveNotice.h"
#include "framework/MireXmlWriter.h"
#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
#include "platform/MireBuffer.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

namespace Mire {

namespace {

constexpr int kBestTimeUserId = 1000;
constexpr int kLastSaveSlot = 4;
// Stands in for a missing "zCRC32" during the damage check: any number but the CRC's initial value.
constexpr int kMissingChecksum = 0;

// The first UTF-16 unit of a character: what orders it among units.
uint32_t LeadUnit(wchar_t c) {
    const uint32_t u = uint32_t(c);
    return u >= 0x10000 && u <= 0x10FFFF ? 0xD800 + ((u - 0x10000) >> 10) : u;
}

// A character beyond Unicode counts as U+FFFD, which is what the file receives for it.
void AppendUnits(std::vector<uint16_t> &units, const std::wstring &text) {
    for (wchar_t wc : text) {
        const uint32_t c = uint32_t(wc);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(uint16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(uint16_t(c > 0x10FFFF ? kReplacementChar : c));
        }
    }
}

bool IsSpaceC(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Base-10 integer the way the C library reads one in any locale: leading white space, a sign,
// digits up to the first other character, clamped to 32 bits; no digits give 0.
int ReadDecimalInt(const std::wstring &text) {
    size_t i = 0;
    while (i < text.size() && IsSpaceC(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > int64_t(1) << 32) value = int64_t(1) << 32; // far enough to clamp either way
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int(value);
}

// A decimal number with '.' as the point whatever the locale, read as far as it goes; 0 without one.
double ReadDecimalDouble(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && IsSpaceC(wchar_t(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    const char *begin = text.data() + i, *end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large becomes infinity, too small zero, as the C library reads them.
        const std::string number(begin, result.ptr);
        const size_t e = number.find_first_of("eE");
        value = (e != std::string::npos && number.find('-', e) != std::string::npos)
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

// The stored double narrowed to single precision, as the file keeps it.
float NarrowToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return float(value);
}

// Truncation toward zero to 32 bits; NaN and values out of range give the processor's
// "indefinite" integer 0x80000000, which stored check values were computed with.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// The six decimals of single precision the file keeps of a Float.
constexpr int kFloatDecimals = 6;

// A Float as the file holds it: narrowed, written with six decimals and read back. The check value
// is computed from this, so a file checks the same before it is written and after it is read.
double AsWritten(double value) {
    return ReadDecimalDouble(FormatFixed(NarrowToFloat(value), kFloatDecimals));
}

std::string Utf8(const std::wstring &path) {
    return Host::WideToUtf8(path);
}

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

void RememberWritten(const std::wstring &path) {
    WrittenFile &written = LastWritten();
    written.path = path;
    written.bytes.clear();
    if (!path.empty() && !Host::ReadWholeFile(Utf8(path), written.bytes)) written.path.clear();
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

using FileMoves = std::vector<std::pair<std::wstring, std::wstring>>;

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

// The text as a file can hold it: a zero unit would end the file for the reader, and a character
// beyond Unicode has no UTF-16 form; both become U+FFFD. Keys and values are kept in this form, so
// that what is in memory, what the file holds and what the check value counts are the same.
std::wstring Storable(const std::wstring &text) {
    const auto unstorable = [](wchar_t c) { return c == 0 || uint32_t(c) > 0x10FFFF; };
    if (std::none_of(text.begin(), text.end(), unstorable)) return text;
    std::wstring stored = text;
    std::replace_if(stored.begin(), stored.end(), unstorable, wchar_t(kReplacementChar));
    return stored;
}

void ChecksumUnits(const Profile::Values &values, std::vector<uint16_t> &units, bool floatsAsWritten) {
    units.clear();
    for (const auto &[key, value] : values.integers) {
        if (key == L"zCRC32") continue;
        AppendUnits(units, key);
        units.push_back(uint16_t(uint32_t(value) & 0xFFFF));
    }
    for (const auto &[key, value] : values.bools) {
        AppendUnits(units, key);
        units.push_back(value ? 1 : 0);
    }
    for (const auto &[key, value] : values.strings) {
        AppendUnits(units, key);
        AppendUnits(units, value);
    }
    for (const auto &[key, value] : values.floats) {
        AppendUnits(units, key);
        const double checked = floatsAsWritten ? AsWritten(value) : value;
        units.push_back(uint16_t(uint32_t(TruncateToInt32(checked)) & 0xFFFF));
    }
}

// Whether the values match their "zCRC32" (a missing one never does; the CRC's initial value always
// does).
bool IsIntact(const Profile::Values &values) {
    const auto found = values.integers.find(L"zCRC32");
    const int stored = found == values.integers.end() ? kMissingChecksum : found->second;
    if (stored == int32_t(kCrc32Initial)) return true;
    std::vector<uint16_t> units;
    ChecksumUnits(values, units, true);
    if (stored == int32_t(Profile::ChecksumOf(units, 0xFFFFFFFFu))) return true;
    // Files saved before the check took Floats as written were checked with the values in memory;
    // read back, those are the values the file holds.
    if (values.floats.empty()) return false;
    ChecksumUnits(values, units, false);
    return stored == int32_t(Profile::ChecksumOf(units, 0xFFFFFFFFu));
}

// How the log names what stands at a player file's path in its place.
const char *KindName(Host::EntryKind kind) {
    switch (kind) {
    case Host::EntryKind::Folder:
        return "a folder";
    case Host::EntryKind::Link:
        return "a link";
    default:
        return "a special file";
    }
}

} // namespace

bool Utf16KeyLess::operator()(const std::wstring &a, const std::wstring &b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const uint32_t la = LeadUnit(a[i]), lb = LeadUnit(b[i]);
        if (la != lb) return la < lb;
        return uint32_t(a[i]) < uint32_t(b[i]); // same lead unit: the trailing unit decides
    }
    return a.size() < b.size();
}

// ---- the profile

Profile *Profile::GetInstance() {
    static Profile instance;
    return &instance;
}

Profile::Profile() = default;
Profile::~Profile() = default;

std::wstring Profile::PathFor(int id, int slot, bool backup) const {
    const std::wstring folder = GetAppDataFolder();
    if (!backup && id == kBestTimeUserId) return folder + L"BestTime.xml";
    const std::wstring users = folder + (backup ? L"users/bcp/" : L"users/");
    if (slot <= 0) return users + FormatString(L"User_%i.xml", id);
    return users + FormatString(L"User_%i_Slot_%i.xml", id, slot);
}

void Profile::GetFilePath(std::wstring &path, int id) {
    path = PathFor(id, saveSlot, false);
}

void Profile::GetBackupPath(std::wstring &path, int id) {
    path = PathFor(id, saveSlot, true);
}

void Profile::SetUserId(int id) {
    if (id != userId) slotsLeft.clear();
    userId = id;
}

std::wstring Profile::GetUserName() {
    return userName;
}

void Profile::Clear() {
    values = Values();
    if (saveSlot <= 0) values.strings[L"UserName"] = userName;
}

void Profile::SetInteger(const std::wstring &key, int value) {
    values.integers[Storable(key)] = value;
}

int Profile::GetInteger(const std::wstring &key, int defaultValue) {
    const auto it = values.integers.find(Storable(key));
    return it == values.integers.end() ? defaultValue : it->second;
}

void Profile::SetBool(const std::wstring &key, bool value) {
    values.bools[Storable(key)] = value;
}

bool Profile::GetBool(const std::wstring &key, bool defaultValue) {
    const auto it = values.bools.find(Storable(key));
    return it == values.bools.end() ? defaultValue : it->second;
}

void Profile::SetFloat(const std::wstring &key, double value) {
    values.floats[Storable(key)] = value;
}

double Profile::GetFloat(const std::wstring &key, double defaultValue) {
    const auto it = values.floats.find(Storable(key));
    return it == values.floats.end() ? defaultValue : it->second;
}

void Profile::SetString(const std::wstring &key, const std::wstring &value) {
    values.strings[Storable(key)] = Storable(value);
}

std::wstring Profile::GetString(const std::wstring &key, const std::wstring &defaultValue) {
    const auto it = values.strings.find(Storable(key));
    return it == values.strings.end() ? defaultValue : it->second;
}

bool Profile::SaveToFile(const std::wstring &path) {
    XMLWriter writer;
    writer.OpenFile(path);
    writer.StartElement(L"Profile");
    for (const auto &[key, value] : values.integers) {
        writer.StartElement(L"Integer");
        writer.WriteAttribute(L"id", key);
        writer.WriteAttributeInt(L"value", value);
        writer.StopElement();
    }
    for (const auto &[key, value] : values.floats) {
        writer.StartElement(L"Float");
        writer.WriteAttribute(L"id", key);
        writer.WriteAttributeFloat(L"value", NarrowToFloat(value), kFloatDecimals);
        writer.StopElement();
    }
    for (const auto &[key, value] : values.strings) {
        writer.StartElement(L"String");
        writer.WriteAttribute(L"id", key);
        writer.WriteAttribute(L"value", value);
        writer.StopElement();
    }
    for (const auto &[key, value] : values.bools) {
        writer.StartElement(L"Bool");
        writer.WriteAttribute(L"id", key);
        writer.WriteAttributeInt(L"value", value ? 1 : 0);
        writer.StopElement();
    }
    writer.StopElement();
    // The front end tells the player the game is saved only on true: report the real write.
    return writer.CloseFile();
}

bool Profile::ElementHasAttribute(const XMLElement *element, const std::wstring &name) {
    return XMLElement::HasAttribute(element, name);
}

void Profile::ReadEntry(XMLParser *parser) {
    ReadEntries(parser, values);
}

void Profile::ReadEntries(XMLParser *parser, Values &into) {
    XMLElement element;
    while (parser->NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START) continue;
        const std::wstring &kind = element.value;
        if (kind != L"Integer" && kind != L"Float" && kind != L"String" && kind != L"Bool") continue;
        if (!ElementHasAttribute(&element, L"id") || !ElementHasAttribute(&element, L"value")) continue;
        const std::wstring key = element.attributes[L"id"];
        const std::wstring &text = element.attributes[L"value"];
        // emplace keeps an existing entry: the first of two equal keys wins.
        if (kind == L"Integer") {
            into.integers.emplace(key, ReadDecimalInt(text));
        } else if (kind == L"Float") {
            into.floats.emplace(key, ReadDecimalDouble(NarrowString(text)));
        } else if (kind == L"String") {
            into.strings.emplace(key, text);
        } else {
            const bool value =
                text == L"true" || text == L"TRUE" || text == L"1" || text == L"yes" || text == L"YES";
            into.bools.emplace(key, value);
        }
    }
}

bool Profile::ReadFile(const std::wstring &path, Values &into, std::vector<uint8_t> *bytesRead) {
    into = Values();
    // Read as the parser reads a file.
    Buffer file;
    std::vector<uint8_t> bytes;
    if (file.ReadFile(path)) bytes = std::move(file.data);
    CheckedFile &checked = LastChecked();
    if (!checked.path.empty() && checked.path == path && checked.bytes == bytes) {
        into = std::move(checked.values);
        checked = CheckedFile();
        if (bytesRead) *bytesRead = std::move(bytes);
        return true;
    }
    XMLParser parser;
    const bool opened = bytesRead ? parser.OpenBytes(bytes, path) : parser.OpenBytes(std::move(bytes), path);
    if (!opened || parser.HasFailed()) return false;
    ReadEntries(&parser, into);
    if (bytesRead) *bytesRead = std::move(bytes);
    return true;
}

bool Profile::LoadFromFile(const std::wstring &path) {
    return ReadFile(path, values);
}

void Profile::ComputeChecksum(std::vector<uint16_t> &units) {
    ChecksumUnits(values, units, true);
}

uint32_t Profile::ChecksumOf(const std::vector<uint16_t> &units, uint32_t emptyValue) {
    if (units.empty()) return emptyValue;
    std::vector<unsigned char> bytes;
    bytes.reserve(units.size() * 2);
    for (uint16_t unit : units) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return ComputeCrc32(bytes.size(), bytes.data());
}

void Profile::StoreChecksum() {
    std::vector<uint16_t> units;
    ComputeChecksum(units);
    SetInteger(L"zCRC32", int32_t(ChecksumOf(units, kCrc32Initial)));
}

bool Profile::HasValidChecksum() {
    return IsIntact(values);
}

bool Profile::FileIsIntact(const std::wstring &path) {
    Values read;
    std::vector<uint8_t> bytes;
    if (Host::EntryKindAt(Utf8(path)) != Host::EntryKind::File || !ReadFile(path, read, &bytes) ||
        !IsIntact(read))
        return false;
    LastChecked() = CheckedFile{path, std::move(bytes), std::move(read)};
    return true;
}

bool Profile::BackupFile() {
    std::wstring file, backup;
    GetFilePath(file, userId);
    GetBackupPath(backup, userId);
    std::vector<uint8_t> bytes;
    if (!Host::ReadWholeFile(Utf8(file), bytes)) return false;
    // The backup may be all that is left of the game: a damaged file (a restore that a full disk
    // refused) never replaces one that passes its check. The file as this process last wrote it
    // passes it without being parsed again.
    if (Host::FileExists(Utf8(backup)) && !IsAsWritten(file, bytes) && !FileIsIntact(file) &&
        FileIsIntact(backup)) {
        KLog::write("Mire::Profile::BackupFile :Warning: \"%s\" is damaged; its backup is kept.",
                    Utf8(file).c_str());
        return false;
    }
    CreateDirectoryPath(GetFileDir(backup, true));
    // Replaced whole by a rename like the file itself, and waited for as the file is: a power cut while
    // the file is written must find the backup on the disk.
    return Host::WriteWholeFileAtomic(Utf8(backup), bytes.data(), bytes.size(), false, true);
}

bool Profile::Save() {
    if (userId == -1) return false;
    BackupFile();
    StoreChecksum();
    std::wstring path;
    GetFilePath(path, userId);
    CreateDirectoryPath(GetFileDir(path, true));
    const bool saved = SaveToFile(path);
    RememberWritten(saved ? path : std::wstring());
    if (!saved)
        KLog::write("Mire::Profile::Save :Error: Failed to write profile \"%s\".", Utf8(path).c_str());
    ReportSaveResult(SaveKind::Profile, saved, path);
    return saved;
}

bool Profile::LoadIntactBackup(const std::wstring &path) {
    std::wstring backup;
    GetBackupPath(backup, userId);
    Values read;
    if (!Host::FileExists(Utf8(backup)) || !ReadFile(backup, read) || !IsIntact(read)) return false;
    values = std::move(read);
    KLog::write("Mire::Profile::LoadUser :Warning: \"%s\" is damaged; the game goes on from its backup.",
                Utf8(path).c_str());
    return true;
}

bool Profile::LoadUser(int id, bool resetSlot) {
    // Another player, or the player chosen again: what was left of the slots is not that player's now.
    if (resetSlot || id != userId) slotsLeft.clear();
    userId = id;
    if (resetSlot) saveSlot = 0;
    if (id == -1) return false;
    std::wstring path;
    GetFilePath(path, id);
    // A file with a backup is never missing by intent: deleting and moving take the backups along.
    const Host::EntryKind kind = Host::EntryKindAt(Utf8(path));
    bool loaded = FileExists(Utf8(path).c_str()) && LoadFromFile(path);
    if (!loaded || !HasValidChecksum()) {
        if (LoadIntactBackup(path)) {
            loaded = true;
            // Something in the file's place would refuse every save: it goes, and the next save writes the
            // file again.
            if (std::wstring folder; kind != Host::EntryKind::None && kind != Host::EntryKind::File) {
                if (SetAsideEntries({{path, false}}, folder))
                    KLog::write("Mire::Profile::LoadUser :Error: \"%s\" is %s, not a player file; it was moved to "
                                "\"%s\".",
                                Utf8(path).c_str(), KindName(kind), Utf8(folder).c_str());
                else
                    KLog::write("Mire::Profile::LoadUser :Error: \"%s\" is %s, not a player file, and it couldn't "
                                "be moved aside.",
                                Utf8(path).c_str(), KindName(kind));
            }
        } else if (kind != Host::EntryKind::None && saveSlot > 0 && id != kBestTimeUserId) {
            // What a damaged slot file still reads is not the game it held: signed by the next save it
            // would pass for a sound one. It is set aside instead, and the slot starts empty.
            SetAsideDamagedSlot(path);
            values = Values();
            return false;
        }
    }
    if (!loaded) return false;
    if (saveSlot <= 0) userName = GetString(L"UserName", L"ErrorUserName");
    return true;
}

void Profile::SetAsideDamagedSlot(const std::wstring &path) {
    std::wstring folder;
    const bool setAside = SetAsideFiles(userId, saveSlot, saveSlot, folder);
    std::string text =
        "The saved game in '" + Utf8(path) + "' is damaged, and its backup could not restore it. ";
    if (setAside) {
        KLog::write(
            "Mire::Profile::LoadUser :Error: \"%s\" and its backup are damaged; they were moved to \"%s\".",
            Utf8(path).c_str(), Utf8(folder).c_str());
        text +=
            "It was moved to '" + Utf8(folder) + "'; this part of the game starts again from its beginning.";
    } else {
        KLog::write("Mire::Profile::LoadUser :Error: \"%s\" and its backup are damaged, and they couldn't be "
                    "moved aside.",
                    Utf8(path).c_str());
        text += "This part of the game starts again from its beginning.";
    }
    KMiscTools::showMessageBox("Damaged Save", text.c_str());
}

void Profile::KeepLeftSlot() {
    if (userId != -1 && userId != kBestTimeUserId) slotsLeft[saveSlot] = values;
}

bool Profile::ResumeLeftSlot(bool &saved) {
    const auto left = slotsLeft.find(saveSlot);
    if (left == slotsLeft.end() || userId == -1 || userId == kBestTimeUserId) return false;
    if (!WriteBackLeftSlot(saveSlot, left->second, saved)) return false;
    values = left->second;
    if (saveSlot <= 0) userName = GetString(L"UserName", L"ErrorUserName");
    return true;
}

void Profile::WriteBackLeftSlots() {
    if (userId == -1 || userId == kBestTimeUserId) return;
    for (const auto &[slot, kept] : slotsLeft)
        if (bool saved = false; slot != saveSlot) WriteBackLeftSlot(slot, kept, saved);
}

bool Profile::WriteBackLeftSlot(int slot, const Values &kept, bool &saved) {
    const std::wstring file = PathFor(userId, slot, false), backup = PathFor(userId, slot, true);
    // An intact backup is what the load goes on from, as after any damage.
    if (FileIsIntact(file) || FileIsIntact(backup)) return false;
    const bool fileThere = Host::EntryKindAt(Utf8(file)) != Host::EntryKind::None,
               backupThere = Host::EntryKindAt(Utf8(backup)) != Host::EntryKind::None;
    const std::string named = Utf8(file);
    // What stood there, as the log tells it.
    std::string pair;
    if (fileThere && backupThere)
        pair = "\"" + named + "\" and its backup are damaged";
    else if (fileThere)
        pair = "\"" + named + "\" is damaged and its backup is missing";
    else if (backupThere)
        pair = "\"" + named + "\" is missing and its backup \"" + Utf8(backup) + "\" is damaged";
    else
        pair = "\"" + named + "\" and its backup are missing";
    const char *const goesOn = "the game goes on from what it saved there when it left the slot.";
    std::wstring folder;
    if (!fileThere && !backupThere) {
        KLog::write("Mire::SwitchSaveSlot :Error: %s; %s", pair.c_str(), goesOn);
    } else if (!SetAsideFiles(userId, slot, slot, folder)) {
        // The move that failed is logged with its paths; nothing is said to be where it isn't.
        KLog::write("Mire::SwitchSaveSlot :Error: %s, and %s couldn't be moved aside; %s", pair.c_str(),
                    fileThere && backupThere ? "they" : "it", goesOn);
    } else {
        KLog::write("Mire::SwitchSaveSlot :Error: %s; %s moved to \"%s\", and %s", pair.c_str(),
                    fileThere && backupThere ? "they were" : "it was", Utf8(folder).c_str(), goesOn);
    }
    // Written as the slot's own save writes it, the slot current for the while.
    const int current = saveSlot;
    Values held = std::exchange(values, kept);
    saveSlot = slot;
    saved = Save();
    saveSlot = current;
    values = std::move(held);
    return true;
}

bool Profile::CreateUser(int id, const std::wstring &name) {
    slotsLeft.clear();
    userId = id;
    saveSlot = 0;
    Clear();
    userName = name;
    SetString(L"UserName", name);
    return Save();
}

bool Profile::DeleteUserFiles(int id) {
    saveSlot = 0;
    // A player whose main file stays stays in the list: it keeps the rest of its files too.
    if (!Host::DeleteFile(Utf8(PathFor(id, 0, false)))) return false;
    // Backups go with their files: a backup left behind would be restored into whoever takes the
    // number next.
    for (int slot = 0; slot <= kLastSaveSlot; ++slot) {
        Host::DeleteFile(Utf8(PathFor(id, slot, true)));
        if (slot > 0) Host::DeleteFile(Utf8(PathFor(id, slot, false)));
    }
    return true;
}

bool Profile::MoveUserFiles(int fromId, int toId) {
    saveSlot = 0;
    // The main file first: without it nothing moves.
    FileMoves moves;
    std::vector<std::wstring> stale;
    for (int slot = 0; slot <= kLastSaveSlot; ++slot) {
        for (const bool backup : {false, true}) {
            const std::wstring from = PathFor(fromId, slot, backup), to = PathFor(toId, slot, backup);
            if (Host::FileExists(Utf8(from)))
                moves.emplace_back(from, to);
            else if (slot == 0 && !backup)
                return false;
            else
                stale.push_back(to);
        }
    }
    if (!MoveTogether(moves)) return false;
    // Whatever the target number still holds belonged to another player.
    for (const std::wstring &path : stale)
        Host::DeleteFile(Utf8(path));
    return true;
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

bool Profile::SetAsideEntries(const std::vector<std::pair<std::wstring, bool>> &entries, std::wstring &folder) {
    folder = SetAsideFolder();
    FileMoves moves;
    // Whatever stands there: a rename moves a folder, a FIFO (never opened) or a link (not followed) too.
    for (const auto &[from, backup] : entries)
        if (Host::EntryKindAt(Utf8(from)) != Host::EntryKind::None)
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

// ---- game variables

namespace {

std::wstring &Scope() {
    static std::wstring scope;
    return scope;
}

std::wstring SceneName(const std::wstring &name) {
    return Scope() + L"_" + name;
}

} // namespace

const std::wstring &GetSceneVarScope() {
    return Scope();
}

void SetSceneVarScope(const std::wstring &scope) {
    Scope() = scope;
}

void SetSceneVarScope(const std::string &scope) {
    Scope() = WidenString(scope);
}

void SetSceneVarInt(const std::wstring &name, int value) {
    Profile::GetInstance()->SetInteger(SceneName(name), value);
}

int GetSceneVarInt(const std::wstring &name, int defaultValue) {
    return Profile::GetInstance()->GetInteger(SceneName(name), defaultValue);
}

void SetSceneVarBool(const std::wstring &name, bool value) {
    Profile::GetInstance()->SetBool(SceneName(name), value);
}

bool GetSceneVarBool(const std::wstring &name, bool defaultValue) {
    return Profile::GetInstance()->GetBool(SceneName(name), defaultValue);
}

void SetSceneVarFloat(const std::wstring &name, float value) {
    Profile::GetInstance()->SetFloat(SceneName(name), value);
}

float GetSceneVarFloat(const std::wstring &name, float defaultValue) {
    return NarrowToFloat(Profile::GetInstance()->GetFloat(SceneName(name), defaultValue));
}

void SetGameVarInt(const std::wstring &name, int value) {
    Profile::GetInstance()->SetInteger(name, value);
}

int GetGameVarInt(const std::wstring &name, int defaultValue) {
    return Profile::GetInstance()->GetInteger(name, defaultValue);
}

void SetGameVarString(const std::wstring &name, const std::wstring &value) {
    Profile::GetInstance()->SetString(name, value);
}

std::wstring GetGameVarString(const std::wstring &name, const std::wstring &defaultValue) {
    return Profile::GetInstance()->GetString(name, defaultValue);
}

void SetGameVarFloat(const std::wstring &name, float value) {
    Profile::GetInstance()->SetFloat(name, value);
}

float GetGameVarFloat(const std::wstring &name, float defaultValue) {
    return NarrowToFloat(Profile::GetInstance()->GetFloat(name, defaultValue));
}

void SetGameVarBool(const std::wstring &name, bool value) {
    Profile::GetInstance()->SetBool(name, value);
}

bool GetGameVarBool(const std::wstring &name) {
    return Profile::GetInstance()->GetBool(name, false);
}

void SetProfileInt(const std::wstring &name, int value) {
    Profile::GetInstance()->SetInteger(name, value);
}

int GetProfileInt(const std::wstring &name) {
    return Profile::GetInstance()->GetInteger(name, 0);
}

namespace {

int InRangeOr(int value, int defaultValue, int lowest, int highest) {
    return value >= lowest && value <= highest ? value : defaultValue;
}

} // namespace

int GetSceneVarIntIn(const std::wstring &name, int defaultValue, int lowest, int highest) {
    return InRangeOr(GetSceneVarInt(name, defaultValue), defaultValue, lowest, highest);
}

int GetGameVarIntIn(const std::wstring &name, int defaultValue, int lowest, int highest) {
    return InRangeOr(GetGameVarInt(name, defaultValue), defaultValue, lowest, highest);
}

// ---- the player list

int gCurrentUserId = -1;

namespace {

MireProperties *&SettingsSlot() {
    static MireProperties *settings = nullptr;
    return settings;
}

MireProperties &Settings() {
    static MireProperties ownStore;
    MireProperties *settings = SettingsSlot();
    return settings ? *settings : ownStore;
}

void SetLastUserId(int id) {
    Settings().SetInteger(L"LastUserId", id);
}

bool MainFileExists(int id) {
    std::wstring path;
    GetUserFilePath(path, id);
    return FileExists(Utf8(path).c_str());
}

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

// Takes a player out of the list: removeFiles takes its files away, the later players move down one
// number, and the player that takes its number (or the one before it, when it was the last) becomes
// current.
bool RemovePlayer(int id, const std::function<bool(int)> &removeFiles) {
    Profile *profile = Profile::GetInstance();
    const int count = CountUserProfiles();
    if (!removeFiles(id)) return false;
    if (id >= count - 1) {
        gCurrentUserId = id - 1;
        SetLastUserId(id - 1);
        return profile->LoadUser(id - 1, true);
    }
    const bool moved = CloseUserNumberGap(
        id, count, [profile](int from, int to) { return profile->MoveUserFiles(from, to); });
    const bool loaded = profile->LoadUser(id, true);
    return moved && loaded;
}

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
    std::wstring folder;
    bool setAside = false;
    gCurrentUserId = id;
    RemovePlayer(
        id, [&](int player) { return setAside = Profile::GetInstance()->SetAsideUserFiles(player, folder); });
    if (setAside)
        KLog::write(
            "%s :Error: player file %d and its backup are damaged; the player's files were moved to \"%s\".",
            caller, id, Utf8(folder).c_str());
    else
        KLog::write("%s :Error: player file %d and its backup are damaged, and its files couldn't be moved "
                    "aside; the player stays.",
                    caller, id);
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
        any = Host::FileExists(Utf8(file)) || Host::FileExists(Utf8(backup));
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

// A save ended by the process's end leaves its temporary file, and a restore its staged copy; at
// start-up nothing writes them any more.
void RemoveLeftoversOfInterruptedSaves() {
    for (const bool backups : {false, true}) {
        const std::string folder = Utf8(UsersFolder(backups));
        Host::RemoveInterruptedWrites(folder);
        std::vector<Host::FolderEntry> entries;
        if (!Host::ListFolder(folder, entries)) continue;
        const std::string staged = ".restore";
        for (const Host::FolderEntry &entry : entries)
            if (!entry.isFolder && entry.name.size() > staged.size() &&
                entry.name.compare(entry.name.size() - staged.size(), staged.size(), staged) == 0)
                Host::DeleteFile(folder + entry.name);
    }
}

// Anything standing at a player file's name that is no regular file (a folder, a link, a FIFO, a device)
// holds no game, and a restore or a save can't put a file in its place: it is moved aside, into one folder
// below users/removed/, so that the check sees a file or nothing at every path. Nothing is opened. Main
// files and their backups, or save-slot files and theirs. The result: the save slots whose own file (not
// its backup) stood so and was moved, as player and slot.
std::set<std::pair<int, int>> SetAsideWhatIsNoFile(bool saveSlots) {
    std::set<std::pair<int, int>> slots;
    std::vector<std::pair<std::wstring, bool>> entries;
    std::vector<std::pair<int, int>> numbered;
    std::vector<Host::EntryKind> kinds;
    for (const bool backups : {false, true}) {
        std::vector<Host::FolderEntry> listed;
        if (!Host::ListFolder(Utf8(UsersFolder(backups)), listed)) continue;
        for (const Host::FolderEntry &entry : listed) {
            int id = 0, slot = 0;
            if (!UserNumberOf(entry.name, id, &slot) || (slot > 0) != saveSlots) continue;
            const std::wstring path = UsersFolder(backups) + WidenString(entry.name);
            const Host::EntryKind kind = Host::EntryKindAt(Utf8(path));
            if (kind == Host::EntryKind::File || kind == Host::EntryKind::None) continue;
            entries.emplace_back(path, backups);
            numbered.emplace_back(backups ? -1 : id, slot);
            kinds.push_back(kind);
        }
    }
    if (entries.empty()) return slots;
    std::wstring folder;
    const bool moved = Profile::GetInstance()->SetAsideEntries(entries, folder);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (moved) {
            KLog::write("Mire::CheckUserProfiles :Error: \"%s\" is %s, not a player file; it was moved to \"%s\".",
                        Utf8(entries[i].first).c_str(), KindName(kinds[i]),
                        Utf8(folder + (entries[i].second ? L"bcp/" : L"")).c_str());
            if (numbered[i].first >= 0 && numbered[i].second > 0) slots.insert(numbered[i]);
        } else {
            KLog::write("Mire::CheckUserProfiles :Error: \"%s\" is %s, not a player file, and it couldn't be "
                        "moved aside.",
                        Utf8(entries[i].first).c_str(), KindName(kinds[i]));
        }
    }
    return slots;
}

// A main file that is gone comes back from its backup when that passes its check: copied, or, when
// the copy can't be written (a full disk), moved into place, which needs no space.
bool RestoreMissingMainFile(int id) {
    Profile *profile = Profile::GetInstance();
    const std::string file = Utf8(profile->PathFor(id, 0, false));
    const std::wstring backup = profile->PathFor(id, 0, true);
    if (!profile->FileIsIntact(backup)) return false;
    if (!Host::CopyFile(Utf8(backup), file, false) && !Host::MoveFile(Utf8(backup), file)) return false;
    KLog::write("Mire::CheckUserProfiles :Warning: player file %d was missing; it was restored from its backup.",
                id);
    return true;
}

// Makes every player whose files exist a player of the list again. A missing main file comes back
// from an intact backup; what is left of a number that has neither is set aside; then the players
// move down over the numbers that hold nothing, so that nobody stays hidden behind a gap, and
// "LastUserId" follows its player. True when files had to be set aside.
bool CloseGapsInTheList() {
    const std::set<int> numbers = NumbersWithFiles();
    if (numbers.empty()) return false;
    Profile *profile = Profile::GetInstance();
    bool setAside = false;
    for (int id : numbers) {
        if (MainFileExists(id) || RestoreMissingMainFile(id)) continue;
        std::wstring folder;
        if (!profile->SetAsideUserFiles(id, folder)) {
            // Moving later players down over these files would overwrite them.
            KLog::write("Mire::CheckUserProfiles :Error: the files of player number %d, which has no player "
                        "file, couldn't be moved aside; the players after it stay where they are.",
                        id);
            return setAside;
        }
        if (folder.empty()) continue; // nothing stood under the number any more
        KLog::write("Mire::CheckUserProfiles :Error: player file %d and its backup are missing; the files left "
                    "under its number were moved to \"%s\".",
                    id, Utf8(folder).c_str());
        setAside = true;
    }
    const int last = Settings().GetInteger(L"LastUserId", -1);
    int target = 0;
    for (int id = 0; id <= *numbers.rbegin(); ++id) {
        if (!MainFileExists(id)) continue;
        if (id != target) {
            if (!profile->MoveUserFiles(id, target)) break;
            KLog::write("Mire::CheckUserProfiles :Warning: player %d is player %d now, closing a gap in the list.",
                        id, target);
            if (last == id) SetLastUserId(target);
        }
        ++target;
    }
    return setAside;
}

} // namespace

void SetUserListSettings(MireProperties *settings) {
    SettingsSlot() = settings;
}

int CountUserProfiles() {
    int count = 0;
    while (MainFileExists(count))
        ++count;
    return count;
}

int LastSavedUserId() {
    Profile *profile = Profile::GetInstance();
    const int count = CountUserProfiles();
    int last = -1;
    int64_t newest = 0;
    for (int id = 0; id < count; ++id) {
        for (int slot = 0; slot <= kLastSaveSlot; ++slot) {
            Host::FileStatus status;
            if (!Host::GetFileStatus(Utf8(profile->PathFor(id, slot, false)), status)) continue;
            if (last == -1 || status.modifiedNanoseconds >= newest) {
                newest = status.modifiedNanoseconds;
                last = id;
            }
        }
    }
    return last;
}

void GetUserFilePath(std::wstring &path, int id) {
    Profile *profile = Profile::GetInstance();
    const int slot = profile->GetSaveSlot();
    profile->SetSaveSlot(0);
    profile->GetFilePath(path, id);
    profile->SetSaveSlot(slot);
}

bool ReadProfileString(const std::wstring &path, const std::wstring &key, std::wstring &value) {
    XMLParser parser;
    if (!parser.OpenFile(path) || parser.HasFailed()) return false;
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START || element.value != L"String") continue;
        if (!XMLElement::HasAttribute(&element, L"id") || !XMLElement::HasAttribute(&element, L"value"))
            continue;
        if (element.attributes[L"id"] != key) continue;
        value = element.attributes[L"value"];
        return true;
    }
    return false;
}

bool ReadUserNameFromFile(const std::wstring &path, std::wstring &name) {
    return ReadProfileString(path, L"UserName", name);
}

void ListUserNames(std::vector<std::wstring> &names) {
    names.clear();
    const int count = CountUserProfiles();
    for (int id = 0; id < count; ++id) {
        std::wstring path, name = L"ErrorUserName";
        GetUserFilePath(path, id);
        ReadUserNameFromFile(path, name);
        names.push_back(name);
    }
}

std::wstring GetCurrentUserName() {
    return Profile::GetInstance()->GetUserName();
}

bool AddUserProfile(const std::wstring &name) {
    Profile *profile = Profile::GetInstance();
    profile->Save();
    profile->WriteBackLeftSlots();
    const int id = CountUserProfiles();
    if (SetAsideStaleFiles(id) && profile->CreateUser(id, name) && profile->Save()) {
        gCurrentUserId = id;
        SetLastUserId(id);
        return true;
    }
    // The profile must not go on as a player that has no file: the next save would create it
    // and carry on the game under the wrong player. Go back to the current one.
    if (!profile->LoadUser(gCurrentUserId, true)) {
        profile->SetUserId(-1);
        profile->Clear();
    }
    return false;
}

bool SwitchUser(int id, bool *damaged) {
    if (damaged) *damaged = false;
    if (id == gCurrentUserId) return true;
    if (!MainFileExists(id)) return false;
    Profile *profile = Profile::GetInstance();
    profile->Save();
    profile->WriteBackLeftSlots();
    if (IsBeyondRepair(id)) {
        // Damaged while the game ran (the start-up check saw it sound): what the file still reads is
        // not the player's game, and the next save would sign it. It goes as at start-up, and the
        // player that was current stays, under its number after the renumbering.
        if (damaged) *damaged = true;
        const int current = gCurrentUserId;
        if (!SetAsideDamagedPlayer(id, "Mire::SwitchUser")) {
            // Nothing moved and nothing was loaded: the current player is still the one in memory.
            gCurrentUserId = current;
            return false;
        }
        gCurrentUserId = current > id ? current - 1 : current;
        SetLastUserId(gCurrentUserId);
        if (!profile->LoadUser(gCurrentUserId, true)) profile->Clear();
        return false;
    }
    gCurrentUserId = id;
    const bool loaded = profile->LoadUser(id, true);
    SetLastUserId(id);
    return loaded;
}

bool SelectLastUser() {
    int last = Settings().GetInteger(L"LastUserId", -1);
    const int count = CountUserProfiles();
    if (last >= count) last = count - 1;
    if (last == -1) {
        if (count == 0) return false;
        last = count - 1;
    }
    return SwitchUser(last);
}

bool CloseUserNumberGap(int deletedId, int count, const std::function<bool(int from, int to)> &move) {
    bool allMoved = true;
    std::set<int> stayed; // players whose move failed keep their numbers
    int target = deletedId;
    for (int id = deletedId + 1; id < count; ++id) {
        if (move(id, target)) {
            ++target;
            while (stayed.count(target))
                ++target;
        } else {
            KMiscTools::showMessageBox("Error", "MoveUserId");
            KLog::write("Mire::DeleteCurrentUser :Error: player %d could not be moved to %d.", id, target);
            stayed.insert(id);
            allMoved = false;
        }
    }
    return allMoved;
}

bool DeleteCurrentUser() {
    return RemovePlayer(gCurrentUserId, [](int id) { return Profile::GetInstance()->DeleteUserFiles(id); });
}

bool SwitchSaveSlot(int slot) {
    Profile *profile = Profile::GetInstance();
    profile->Save();
    profile->KeepLeftSlot();
    profile->SetSaveSlot(std::clamp(slot, 0, kLastSaveSlot));
    bool loaded = false;
    if (bool saved = false; profile->ResumeLeftSlot(saved)) {
        loaded = saved;
    } else if (profile->LoadUser(profile->GetUserId(), false)) {
        loaded = true;
    } else {
        profile->Clear();
        loaded = profile->Save();
    }
    profile->WriteBackLeftSlots();
    return loaded;
}

void ResetCurrentProfile() {
    const std::wstring kept = GetKqfUserId();
    Profile::GetInstance()->Clear();
    SetKqfUserId(kept);
    Profile::GetInstance()->Save();
}

void SetKqfUserId(const std::wstring &id) {
    Profile::GetInstance()->SetString(L"KQF_UserId", id);
}

std::wstring GetKqfUserId() {
    return Profile::GetInstance()->GetString(L"KQF_UserId", L"ERROR_ID");
}

namespace {

// The main files' part of the start-up check: players whose main file stays damaged leave the list.
bool CheckPlayerFiles(ProfileLoss &loss) {
    RemoveLeftoversOfInterruptedSaves();
    SetAsideWhatIsNoFile(false);
    loss.missing = CloseGapsInTheList();
    const int count = CountUserProfiles();
    if (count == 0) return loss.missing;
    Profile *profile = Profile::GetInstance();
    const std::vector<int> damaged = DamagedPlayers(count);
    profile->Clear();
    if (damaged.empty()) return loss.missing;
    // A restore that can't be written (a full disk) changes nothing: such a player stays as it is
    // and is looked at again at the next start, never taken for one beyond repair.
    std::set<int> unrestored;
    for (int id : damaged) {
        KLog::write(
            "Mire::CheckUserProfiles :Warning: player file %d is damaged; restoring it from its backup.", id);
        profile->SetUserId(id);
        if (!profile->RestoreFromBackup()) unrestored.insert(id);
    }
    profile->SetUserId(-1);
    const std::vector<int> lost = DamagedPlayers(count, unrestored);
    profile->Clear();
    if (lost.empty()) return loss.missing;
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
    return loss.missing || loss.damaged;
}

// The save slots of the listed players, checked as their main files are: a damaged slot file is
// restored from an intact backup silently, and one that its backup can't restore is set aside with
// it. A slot whose file stood as something else (a folder) counts as damaged. The player stays, and the
// slot starts empty when it is next played. True when a slot was set aside or lost. The profile in
// memory is left as it was.
bool CheckSaveSlotFiles() {
    Profile *profile = Profile::GetInstance();
    const int current = profile->GetUserId(), currentSlot = profile->GetSaveSlot(),
              count = CountUserProfiles();
    const std::set<std::pair<int, int>> noFile = SetAsideWhatIsNoFile(true);
    bool setAside = false;
    for (int id = 0; id < count; ++id) {
        std::vector<int> damaged;
        for (int slot = 1; slot <= kLastSaveSlot; ++slot) {
            const std::wstring file = profile->PathFor(id, slot, false);
            if ((Host::FileExists(Utf8(file)) && !profile->FileIsIntact(file)) || noFile.count({id, slot}))
                damaged.push_back(slot);
        }
        if (damaged.empty()) continue;
        for (int slot : damaged)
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
            std::wstring folder;
            if (!profile->SetAsideFiles(id, slot, slot, folder)) {
                KLog::write("Mire::CheckUserProfiles :Error: save slot %d of player %d and its backup are "
                            "damaged, and they couldn't be moved aside.",
                            slot, id);
                continue;
            }
            if (folder.empty())
                KLog::write("Mire::CheckUserProfiles :Error: save slot %d of player %d is damaged, and it has "
                            "no backup to restore it.",
                            slot, id);
            else
                KLog::write("Mire::CheckUserProfiles :Error: save slot %d of player %d and its backup are "
                            "damaged; they were moved to \"%s\".",
                            slot, id, Utf8(folder).c_str());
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
    const bool playersRemoved = CheckPlayerFiles(found);
    if (CheckSaveSlotFiles()) found.damaged = true;
    if (loss) *loss = found;
    return playersRemoved || found.damaged;
}

} // namespace Mire
