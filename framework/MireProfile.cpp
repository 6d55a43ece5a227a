#include "framework/MireProfile.h"

#include "framework/MireProfileSafety.h"
#include "framework/MireProperties.h"
#include "framework/MireSaveNotice.h"
#include "framework/MireXmlWriter.h"
#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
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

using namespace ProfileFiles;

namespace {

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

} // namespace

bool ProfileFiles::IsIntact(const Profile::Values &values) {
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
    std::vector<uint8_t> bytes;
    ReadPlayerBytes(path, bytes);
    if (TakeChecked(path, bytes, into)) {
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

bool Profile::Save() {
    if (userId == -1) return false;
    std::wstring path, backup;
    GetFilePath(path, userId);
    GetBackupPath(backup, userId);
    SetAsideFolderAt(path, false);
    SetAsideFolderAt(backup, true);
    BackupFile();
    StoreChecksum();
    CreateDirectoryPath(GetFileDir(path, true));
    const bool saved = SaveToFile(path);
    RememberWritten(saved ? path : std::wstring());
    if (!saved)
        KLog::write("Mire::Profile::Save :Error: Failed to write profile \"%s\".", Utf8(path).c_str());
    ReportSaveResult(SaveKind::Profile, saved, path);
    return saved;
}

bool Profile::LoadUser(int id, bool resetSlot) {
    // Another player, or the player chosen again: what was left of the slots is not that player's now.
    if (resetSlot || id != userId) slotsLeft.clear();
    userId = id;
    if (resetSlot) saveSlot = 0;
    if (id == -1) return false;
    std::wstring path;
    GetFilePath(path, id);
    if (!LoadFileOrItsBackup(path)) return false;
    if (saveSlot <= 0) userName = GetString(L"UserName", L"ErrorUserName");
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
            if (HoldsPlayerFile(from))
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

} // namespace

MireProperties &ProfileFiles::Settings() {
    static MireProperties ownStore;
    MireProperties *settings = SettingsSlot();
    return settings ? *settings : ownStore;
}

void ProfileFiles::SetLastUserId(int id) {
    Settings().SetInteger(L"LastUserId", id);
}

bool ProfileFiles::MainFileExists(int id) {
    std::wstring path;
    GetUserFilePath(path, id);
    return HoldsPlayerFile(path);
}

bool ProfileFiles::RemovePlayer(int id, const std::function<bool(int)> &removeFiles) {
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
    std::vector<uint8_t> bytes;
    XMLParser parser;
    if (!ReadPlayerBytes(path, bytes) || !parser.OpenBytes(std::move(bytes), path) || parser.HasFailed())
        return false;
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
    profile->KeepLeftSlot(profile->Save());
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

} // namespace Mire
