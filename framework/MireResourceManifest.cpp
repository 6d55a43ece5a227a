// The manifest half of Mire::ResourceManager: reading resources.xml files (and scene packages) into
// records and groups, with the grammar of their values and every message of a bad manifest.
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"

#include "host/HostFiles.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include "framework/MireSharedManifest.h"
#include "framework/MireSharedXml.h"
#include "platform/MireXmlParser.h"

#include <algorithm>

#include <charconv>
#include <climits>
#include <cstring>

namespace Mire {

namespace {

// Opens most messages of this half. ReportError writes only texts that contain "ResourceManager"
// to the log, so the prefix also decides whether a message gets there.
const wchar_t kRM[] = L"Mire::ResourceManager::";

// ASCII digits only, so c - L'0' is 0 to 9 and narrowing an accepted character to char loses
// nothing.
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Not owned. While it is null, ParseResourcesFile reads each manifest from its file and records
// nothing.
ManifestShare *gManifestShare = nullptr;

} // namespace

// Stores the bare pointer: the share has to outlive every parse made with it, or be replaced by
// null first.
void SetManifestShare(ManifestShare *share) {
    gManifestShare = share;
}

ManifestShare *GetManifestShare() {
    return gManifestShare;
}

// A manifest's parse while it is recorded for the share: the records it made, in order, and the message
// boxes shown before it (a parse that showed one is not repeated silently from the share).
struct ResourceManager::Recording {
    // Filled while the manifest is read and handed over to the share at the end, if the parse
    // turns out fit to keep.
    std::shared_ptr<ParsedManifest> parsed = std::make_shared<ParsedManifest>();
    // Pointers to records that this manager's maps own. They are noted before their attributes are
    // fully read, so the copies are made only after the whole parse. The flag tells whether the
    // record also went into its group's list; atlas cells don't.
    std::vector<std::pair<const BaseRes *, bool>> made;
    unsigned boxesBefore = KMiscTools::messageBoxesShown();
};

// The state outside the file that a parse depends on. The default path and the prefix belong to it
// because they carry over from one manifest to the next.
ManifestState ResourceManager::ParseState() const {
    return {defaultPath, idPrefix, packageGroup, languageText, languageGroupText, gBinaryAtlases};
}

void ResourceManager::NoteParsed(const BaseRes *record, bool listed) {
    if (recording) recording->made.emplace_back(record, listed);
}

// Other files the parse draws on, such as atlases and collision masks, noted before they are
// opened and whether or not the reading succeeds.
void ResourceManager::NoteRead(const std::wstring &path) {
    if (recording) recording->parsed->alsoRead.push_back(path);
}

// Works in two halves: first the checks, which change nothing, then the copying, which has no way
// to fail half done. On false the caller goes on to parse the file itself.
bool ResourceManager::ApplyParsedManifest(const ParsedManifest &parsed) {
    if (!(parsed.before == ParseState())) return false;
    // All records are checked before the first is added, so a clash on the last one still leaves
    // maps and groups as they were.
    for (const auto &record : parsed.records)
        if (maps[record->type].count(record->id)) return false;
    // A section without records still creates its group, as reading the file does; otherwise
    // HasGroup would answer differently for a shared parse.
    for (const std::wstring &section : parsed.sections)
        groups[section];
    // A manifest's records mostly fall in one group: the list of the record before serves while the group
    // stays the same.
    const std::wstring *listGroup = nullptr;
    // Stays valid while further groups are added, since std::map never moves its elements.
    ResList *list = nullptr;
    for (size_t i = 0; i < parsed.records.size(); ++i) {
        std::unique_ptr<BaseRes> copy = parsed.records[i]->CopyUnloaded();
        // CopyUnloaded leaves the owner unset; the new owner must be entered before the record is
        // used, because shared items are released through it.
        copy->manager = this;
        if (parsed.listed[i]) {
            const std::wstring &group = parsed.records[i]->resGroup;
            if (!listGroup || *listGroup != group) {
                list = &groups[group];
                listGroup = &group;
            }
            list->push_back(copy.get());
        }
        // Each picture, sound, music, font or movie record's parse clears the mark first.
        if (copy->type <= ResType_Movie) alreadyDefined = false;
        std::unique_ptr<BaseRes> &slot = maps[copy->type][copy->id];
        slot = std::move(copy);
    }
    // Leaves the defaults as the end of the file would have left them, since the next manifest
    // starts from them.
    defaultPath = parsed.defaultPath;
    idPrefix = parsed.idPrefix;
    // With several sections the last one stays current. A manifest without sections leaves the
    // current group alone.
    if (!parsed.sections.empty()) {
        currentGroup = parsed.sections.back();
        currentList = &groups[currentGroup];
    }
    return true;
}

int ResourceManager::ReadInt(const std::wstring &text, size_t pos, bool *overflow, bool allowSign) {
    while (pos < text.size() && IsWhitespace(text[pos]))
        ++pos;
    bool negative = false;
    if (allowSign && pos < text.size() && (text[pos] == L'-' || text[pos] == L'+')) {
        negative = text[pos] == L'-';
        ++pos;
    }
    int64_t value = 0;
    bool over = false;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        value = value * 10 + (text[pos] - L'0');
        // Clamping after each digit keeps the 64-bit value from overflowing on any length of text.
        // The limit is one above INT_MAX so that "-2147483648" comes through exactly, without the
        // overflow mark, while "-2147483649" is clamped to the same value and marked.
        if (value > int64_t(INT_MAX) + 1) {
            over = true;
            value = int64_t(INT_MAX) + 1;
        }
    }
    if (negative) value = -value;
    // Only a positive number can still be too large here: "2147483648" passed the clamp above
    // unmarked and becomes 2147483647 with the mark set.
    if (value > INT_MAX) {
        over = true;
        value = INT_MAX;
    }
    if (overflow) *overflow = over;
    return static_cast<int>(value);
}

// Copies the part that forms a number into 8-bit text and lets std::from_chars convert it, which
// keeps the result independent of the locale's decimal sign.
bool ResourceManager::ReadDecimal(const std::wstring &text, size_t pos, double &result) {
    while (pos < text.size() && IsWhitespace(text[pos]))
        ++pos;
    std::string number;
    if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+')) {
        // A plus sign is skipped but not copied, because std::from_chars doesn't accept one.
        if (text[pos] == L'-') number += '-';
        ++pos;
    }
    bool digits = false;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, digits = true)
        number += char(text[pos]);
    if (pos < text.size() && text[pos] == L'.') {
        number += '.';
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, digits = true)
            number += char(text[pos]);
    }
    // A lone sign or a lone point ends here; "5." and ".5" both count as numbers.
    if (!digits) {
        result = 0;
        return false;
    }
    // The exponent counts only when digits follow it: "2e3" is 2000, while "2e" and "2e+" are read
    // as 2, with the rest left unread.
    if (pos + 1 < text.size() && (text[pos] == L'e' || text[pos] == L'E')) {
        size_t p = pos + 1;
        std::string exponent = "e";
        if (text[p] == L'-' || text[p] == L'+') exponent += char(text[p++]);
        if (p < text.size() && IsDigit(text[p])) {
            for (; p < text.size() && IsDigit(text[p]); ++p)
                exponent += char(text[p]);
            number += exponent;
        }
    }
    // std::from_chars leaves its target untouched when the value is out of range, so such a number
    // comes out as 0, with true returned.
    result = 0;
    std::from_chars(number.data(), number.data() + number.size(), result);
    return true;
}

namespace {

// The callers here take no overflow mark: a number too large for 32 bits is silently saturated in
// a manifest.
int LeadingInt(const std::wstring &text, size_t pos = 0, bool *overflow = nullptr, bool allowSign = true) {
    return ResourceManager::ReadInt(text, pos, overflow, allowSign);
}

// An element has a handful of attributes: a walk over them compares in place, where a lookup by key
// would first make a string of the name.
const std::wstring *FindAttr(const XMLElement &e, const wchar_t *name) {
    // The result points into the element itself, so it must not be used after the element is gone
    // or refilled.
    for (const auto &attribute : e.attributes)
        if (attribute.first == name) return &attribute.second;
    return nullptr;
}

// Presence alone counts for the switches of the grammar: nopurge="false" has the same effect as
// nopurge="true".
bool Has(const XMLElement &e, const wchar_t *name) {
    return FindAttr(e, name) != nullptr;
}

// A missing attribute and an empty one look the same here; where the difference matters the
// callers ask Has as well.
std::wstring Attr(const XMLElement &e, const wchar_t *name) {
    const std::wstring *value = FindAttr(e, name);
    return value ? *value : std::wstring();
}

// Only the first text is lowered, so the second must be given in lower case or it can't match.
bool EqualsNoCase(const std::wstring &a, const wchar_t *b) {
    return ToLowerAscii(a) == b;
}

// Values that survive only as 8-bit text; anything above U+00FF empties them.
std::wstring Through8Bit(const std::wstring &value) {
    return WidenString(NarrowString(value));
}

// Gives the attribute names an element may carry and sets the opening of the message for a bad
// one. For an element without a table, such as Animation, it returns null and leaves the message
// untouched. Names match with regard to case.
const std::set<std::wstring> *AllowedAttributes(const std::wstring &element, const wchar_t *&message) {
    static const std::set<std::wstring> setDefaults{L"path", L"idprefix"};
    static const std::set<std::wstring> image{
        L"id",        L"path",       L"nopurge",    L"noalpha",       L"alphaimage",    L"variant",
        L"alphagrid", L"noblend",    L"wrapmode",   L"rows",          L"cols",          L"total",
        L"anim",      L"framedelay", L"begindelay", L"enddelay",      L"perframedelay", L"framemap",
        L"colorize",  L"rotation",   L"mirrorx",    L"mirrory",       L"hue",           L"scalex",
        L"scaley",    L"alias",      L"poly",       L"colisionImage", L"16bit",         L"atlasXml"};
    static const std::set<std::wstring> font{L"id", L"path", L"variant", L"size", L"alias", L"16bit"};
    static const std::set<std::wstring> sound{L"id", L"path", L"volume", L"alias"};
    static const std::set<std::wstring> music{L"id", L"path", L"volume", L"forceload", L"alias"};
    static const std::set<std::wstring> movie{L"id", L"path", L"preload", L"alias"};
    struct Entry {
        const wchar_t *name;
        const std::set<std::wstring> *allowed;
        const wchar_t *message;
    };
    static const Entry entries[] = {
        {L"SetDefaults", &setDefaults, L"Unknown SetDefaults modifier: '"},
        {L"Image", &image, L"Unknown image modifier: '"},
        {L"Font", &font, L"Unknown font modifier: '"},
        {L"Sound", &sound, L"Unknown sound modifier: '"},
        {L"Music", &music, L"Unknown music modifier: '"},
        {L"Movie", &movie, L"Unknown movie modifier: '"},
    };
    for (const Entry &entry : entries)
        if (element == entry.name) {
            message = entry.message;
            return entry.allowed;
        }
    return nullptr;
}

} // namespace

// Splits the text into numbers and markers, then expands them. "0-3" becomes 0, range, 3: the 0 is
// put out, the marker adds 1 and 2, and the 3 follows as a plain number. "5^3" becomes 5, repeat,
// 3: the 5 is put out, the marker adds two more, and the 3 is skipped as a count.
std::vector<int> ResourceManager::ParseFrameList(const std::wstring &text, bool *capped) {
    enum : int64_t { kRange = -1, kRepeat = -2 };
    // Numbers carry no sign here: a '-' always separates, so markers and numbers never mix up.
    std::vector<int64_t> tokens;
    size_t pos = 0;
    for (;;) {
        // An empty piece reads as 0: "1,,2" gives 1, 0, 2, and an empty text gives the single
        // frame 0.
        tokens.push_back(LeadingInt(text, pos, nullptr, false));
        const size_t sep = text.find_first_of(L",-^", pos);
        if (sep == std::wstring::npos) break;
        if (text[sep] == L'-') tokens.push_back(kRange);
        if (text[sep] == L'^') tokens.push_back(kRepeat);
        pos = sep + 1;
    }
    std::vector<int> frames;
    bool full = false;
    // Returns false when the list is full, which stops the loops below at once, so a huge range or
    // count costs no more than the limit. A list of exactly kMaxFrames frames isn't marked as
    // capped; only the attempt to add one more marks it.
    auto out = [&](int64_t frame) {
        if (frames.size() >= kMaxFrames) {
            full = true;
            return false;
        }
        frames.push_back(static_cast<int>(frame));
        return true;
    };
    for (size_t i = 0; i < tokens.size() && !full; ++i) {
        const int64_t token = tokens[i];
        if (token >= 0) {
            out(token);
            continue;
        }
        // Markers always stand between two numbers.
        const int64_t a = tokens[i - 1], b = tokens[i + 1];
        if (token == kRange) {
            // Ranges run in both directions: "2-0" gives 2, 1, 0. Neither end is added by the
            // marker, as both stand in the list as numbers of their own; hence "2-2" gives the
            // frame twice.
            const int64_t step = a < b ? 1 : -1;
            if (a != b)
                for (int64_t f = a + step; f != b && out(f); f += step) {
                }
        } else {
            // Starts at 1 because the frame itself is already out. A count of 0 or 1 therefore
            // adds nothing, and the frame still stands once.
            for (int64_t n = 1; n < b && out(a); ++n) {
            }
            ++i; // the count itself is no frame
        }
    }
    if (capped) *capped = full;
    return frames;
}

// Reads comma-separated numbers and pairs them up as x and y. "10,20,30" gives the one point (10,
// 20) and sets the odd mark; the last number is dropped.
std::vector<std::pair<float, float>> ResourceManager::ParsePolygon(const std::wstring &text, bool *odd) {
    std::vector<std::pair<float, float>> points;
    // One character above U+00FF empties the whole text, which then gives no points and no odd
    // mark.
    const std::wstring narrow = Through8Bit(text);
    std::vector<float> numbers;
    if (!narrow.empty()) {
        size_t pos = 0;
        for (;;) {
            double value = 0;
            // The result is ignored on purpose of position: a piece without digits counts as 0, so
            // the numbers after it keep their places in the pairs.
            ReadDecimal(narrow, pos, value);
            numbers.push_back(static_cast<float>(value));
            const size_t comma = narrow.find(L',', pos);
            if (comma == std::wstring::npos) break;
            pos = comma + 1;
        }
    }
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.emplace_back(numbers[i], numbers[i + 1]);
    if (odd) *odd = numbers.size() % 2 != 0;
    return points;
}

bool ResourceManager::LoadCollisionMask(const std::string &path, std::vector<uint8_t> &mask, int &cols,
                                        int &rows) {
    mask.clear();
    // Cleared before anything can fail, so sizes from an earlier mask never remain beside an empty
    // one.
    cols = rows = 0;
    std::vector<uint8_t> bytes;
    if (path.empty() || !Host::ReadWholeFile(path, bytes) || bytes.size() < 8) return false;
    // Little-endian whatever the machine: the bytes 0, 1, 0, 0 give 256.
    auto le32 = [&](size_t at) {
        return static_cast<int32_t>(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                    uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
    };
    const int32_t n1 = le32(0), n2 = le32(4);
    // Sizes come from the file: a mask that the file can't hold stays empty.
    if (n1 < 0 || n2 < 0 || int64_t(n1) * int64_t(n2) > int64_t(bytes.size() - 8)) return false;
    mask.assign(bytes.begin() + 8, bytes.begin() + 8 + size_t(int64_t(n1) * n2));
    cols = n1;
    rows = n2;
    return true;
}

// Always yields at least one number, since an empty text gives a single 0. Empty pieces are 0 too,
// so "10,,5" gives 10, 0, 5 and positions are kept.
void ResourceManager::ParseIntList(const std::wstring &text, std::vector<int> &list) {
    list.clear();
    size_t pos = 0;
    for (;;) {
        list.push_back(LeadingInt(text, pos));
        const size_t comma = text.find(L',', pos);
        if (comma == std::wstring::npos) break;
        pos = comma + 1;
    }
}

// A value starting with '!' gets neither the default path nor lower case. The language texts go in
// after the lowering and keep their own case: with the default path "images/" and the language
// text "_EN", "Menu($l).png" becomes "images/menu_EN.png". Only the first of each placeholder is
// replaced.
std::wstring ResourceManager::ResolvePath(const std::wstring &value) const {
    std::wstring path = (!value.empty() && value[0] == L'!') ? value : ToLowerAscii(defaultPath + value);
    size_t at = path.find(L"($lg)");
    if (at != std::wstring::npos) path.replace(at, 5, languageGroupText);
    at = path.find(L"($l)");
    if (at != std::wstring::npos) path.replace(at, 4, languageText);
    return path;
}

// Returns false in every case so that a parser can report and fail in one statement. The first
// failure holds until hasFailed is cleared; later ones reach lastReport only, so the follow-up
// messages of an aborted parse don't hide its cause.
bool ResourceManager::ReportError(const std::wstring &message) {
    lastReport = message;
    if (hasFailed) return false;
    hasFailed = true;
    // Decorated at once, because the line and file are known only while the reader is still set.
    errorText = Decorate(message);
    if (errorText.find(L"ResourceManager") != std::wstring::npos)
        KLog::write("%s", NarrowString(errorText).c_str());
    return false;
}

std::wstring ResourceManager::Decorate(const std::wstring &message) const {
    std::wstring text = message;
    if (parser) {
        if (parser->GetCurrentLineNum() > 0)
            text += L" On Line " + std::to_wstring(parser->GetCurrentLineNum());
        if (!parser->GetFileName().empty()) text += L" in File '" + parser->GetFileName() + L"'.";
    }
    return text;
}

bool ResourceManager::ParseResourcesFile(const std::wstring &path) {
    // Each manifest reports its own failures: one left over from an earlier lookup or parse would
    // make a good manifest fail with an unrelated text.
    hasFailed = false;
    errorText.clear();
    // The lowered path serves both to open the file and as the key in the share, so spellings that
    // differ in ASCII case meet in one entry.
    const std::wstring lower = ToLowerAscii(path);
    ManifestShare *share = gManifestShare;
    if (share) {
        // Held by a shared pointer for the whole copying, so the parse stays alive even if the
        // share lets go of it meanwhile.
        const std::shared_ptr<const ParsedManifest> kept = share->Find(lower);
        if (kept && ApplyParsedManifest(*kept)) return true;
    }
    std::unique_ptr<Recording> record;
    if (share) {
        record = std::make_unique<Recording>();
        // The state must be taken before the first element is read, since SetDefaults changes it
        // on the way.
        record->parsed->before = ParseState();
    }
    recording = record.get();
    SharedXmlReader reader;
    // Points at a local object, as recording does. Both are set back to null below, before the
    // function returns, and no path between may leave early.
    parser = &reader;
    bool result = false;
    if (!reader.OpenFile(lower)) {
        ReportError(std::wstring(kRM) + L"ParseResourcesFile : ERROR : Resource file not found: " + lower);
    } else {
        XMLElement scratch;
        bool found = false;
        while (!reader.HasFailed()) {
            const XMLElement *element = reader.Next(scratch);
            if (!element) {
                ReportError(std::wstring(kRM) + L"ParseResourcesFile : ERROR : " + reader.GetErrorText());
                break;
            }
            // Whatever precedes the first start tag is skipped. That tag then decides: it is
            // ResourceManifest or the file is refused, and in either case the loop ends.
            if (element->type != XMLElement::TYPE_START) continue;
            if (element->value == L"ResourceManifest") {
                found = true;
                result = DoParseResources();
            }
            break;
        }
        // After a reader error this report comes second and changes only lastReport; the reader's
        // own message stays the recorded one.
        if (!found)
            ReportError(std::wstring(kRM) + L"ParseResourceFile : ERROR : Expecting ResourceManifest tag.");
    }
    parser = nullptr;
    recording = nullptr;
    const bool parsed = result && !hasFailed;
    // Only a parse without failure and without a message box is kept, so replaying it silently
    // loses nothing the user should have seen.
    if (parsed && record && record->boxesBefore == KMiscTools::messageBoxesShown()) {
        ParsedManifest &kept = *record->parsed;
        for (const auto &[made, listed] : record->made) {
            std::unique_ptr<const BaseRes> copy = made->CopyUnloaded();
            // A record that already holds something loaded can't be copied. The parse still counts
            // as good; it just isn't kept.
            if (!copy) return parsed;
            kept.records.push_back(std::move(copy));
            kept.listed.push_back(listed);
        }
        kept.defaultPath = defaultPath;
        kept.idPrefix = idPrefix;
        share->Keep(lower, std::move(record->parsed));
    }
    return parsed;
}

// Runs through the sections up to the end of the input. The result comes from hasFailed rather
// than from the loop, because a bad atlas is recorded without stopping the reading.
bool ResourceManager::DoParseResources() {
    XMLElement scratch;
    if (!parser->HasFailed()) {
        while (const XMLElement *element = parser->Next(scratch)) {
            if (element->type == XMLElement::TYPE_START) {
                if (element->value != L"Resources") {
                    ReportError(std::wstring(kRM) + L"DoParseResources : ERROR : Invalid Section '" +
                                element->value + L"'.");
                    break;
                }
                // A package puts all its sections into its own group, whatever their ids say; then
                // a missing id is no error either.
                currentGroup = packageGroup.empty() ? Attr(*element, L"id") : packageGroup;
                if (currentGroup.empty()) {
                    ReportError(std::wstring(kRM) + L"DoParseResources : ERROR : No id specified.");
                    break;
                }
                currentList = &groups[currentGroup];
                if (recording) recording->parsed->sections.push_back(currentGroup);
                // The scratch element is refilled in there, so the section's own element must not
                // be used after this call.
                if (!ParseResources(scratch)) break;
            } else if (element->type == XMLElement::TYPE_TEXT) {
                ReportError(std::wstring(kRM) + L"DoParseResources : ERROR : Element Not Expected '" +
                            element->value + L"'.");
                break;
            }
        }
    }
    // Next gives null both at the end of the input and on an error; only this check tells the two
    // apart.
    if (parser->HasFailed())
        ReportError(std::wstring(kRM) + L"DoParseResources : ERROR : " + parser->GetErrorText());
    return !hasFailed;
}

// The elements of the section: the scratch element receives those read from the file.
bool ResourceManager::ParseResources(XMLElement &scratch) {
    while (const XMLElement *read = parser->Next(scratch)) {
        const XMLElement &element = *read;
        // The end tag of each resource is consumed at the bottom of the loop, so an end tag met
        // here closes the section.
        if (element.type == XMLElement::TYPE_END) return true;
        if (element.type == XMLElement::TYPE_TEXT)
            return ReportError(std::wstring(kRM) + L"ParseResources : ERROR : Element Not Expected '" +
                               element.value + L"'.");
        if (element.type != XMLElement::TYPE_START) continue;
        // Checked before the element is parsed, so an unknown attribute leaves no record behind.
        if (!CheckResourceAttributes(element)) return false;
        // Copied, because the name is needed again after the parser has moved on to the next
        // element.
        const std::wstring name = element.value;
        bool ok;
        if (name == L"Image")
            ok = ParseImageResource(element);
        else if (name == L"Sound")
            ok = ParseSoundResource(element);
        else if (name == L"Font")
            ok = ParseFontResource(element);
        else if (name == L"SetDefaults")
            ok = ApplySetDefaults(element);
        else if (name == L"Music")
            ok = ParseMusicResource(element);
        else if (name == L"Movie")
            ok = ParseMovieResource(element);
        else if (name == L"Animation")
            ok = ParseAnimationResource(element);
        else
            return ReportError(std::wstring(kRM) + L"ParseResources : ERROR : Invalid Section '" + name +
                               L"'.");
        if (!ok) return false;
        XMLElement after;
        // A resource element must be empty: text or a nested element before its end tag stops the
        // manifest.
        const XMLElement *next = parser->Next(after);
        if (!next || next->type != XMLElement::TYPE_END) {
            if (name == L"Animation") return ReportError(L"Unexpected element found.");
            return ReportError(std::wstring(kRM) + L"ParseResources : ERROR : Unexpected element found '" +
                               (next ? next->value : after.value) + L"'.");
        }
    }
    // The input ended inside the section: a cut-off manifest is no success.
    if (!parser->HasFailed())
        ReportError(std::wstring(kRM) + L"ParseResources : ERROR : Unexpected end of file.");
    return false;
}

bool ResourceManager::CheckResourceAttributes(const XMLElement &element) {
    const wchar_t *message = nullptr;
    const std::set<std::wstring> *allowed = AllowedAttributes(element.value, message);
    // Elements without a table pass unchecked; an unknown element is refused by name in
    // ParseResources.
    if (!allowed) return true;
    for (const auto &attribute : element.attributes)
        if (!allowed->count(attribute.first))
            return ReportError(std::wstring(kRM) + L"CheckResourceAttributes : ERROR : " + message +
                               attribute.first + L"'.");
    return true;
}

bool ResourceManager::ApplySetDefaults(const XMLElement &element) {
    // The path ends in a slash whether or not it was written with one: "images" and "images/" both
    // give "images/". The prefix gets no slash. Both stay in force for later sections and
    // manifests until set again.
    if (Has(element, L"path")) defaultPath = RemoveTrailingSlash(Through8Bit(Attr(element, L"path"))) + L"/";
    if (Has(element, L"idprefix")) idPrefix = RemoveTrailingSlash(Through8Bit(Attr(element, L"idprefix")));
    return true;
}

// Fills in what the kinds with a path share and enters the record in the current group's list. The
// list keeps a bare pointer, so after true the caller must store the record in the map; after
// false it was listed nowhere and may be dropped.
bool ResourceManager::ParseCommonResource(const XMLElement &element, BaseRes *record, ResMap &map) {
    alreadyDefined = false;
    const std::wstring value = Attr(element, L"path");
    if (value.empty())
        return ReportError(std::wstring(kRM) + L"ParseCommonResource : ERROR : No path specified.");
    record->attributes = std::make_shared<const std::map<std::wstring, std::wstring>>(element.attributes);
    record->fromProgram = value == L"!program";
    record->path = ResolvePath(value);
    // Without an id the file name of the resolved path serves, so the default path and language
    // texts are already settled. The prefix goes in front in both cases.
    record->id = idPrefix + (Has(element, L"id") ? Attr(element, L"id") : GetFileName(record->path, true));
    record->resGroup = currentGroup;
    record->manager = this;
    // Must come before the listing: the caller discards a duplicate, and a list entry for it would
    // be left dangling.
    if (map.count(record->id)) {
        alreadyDefined = true;
        return ReportError(std::wstring(kRM) + L"ParseCommonResource : ERROR : Resource already defined.");
    }
    CurrentList().push_back(record);
    NoteParsed(record, true);
    return true;
}

// Makes a record of the kind, runs the common step and hands it on registered, or discards it.
template <class Res>
static Res *NewRecord(ResourceManager &manager, const XMLElement &element, ResourceManager::ResMap &map) {
    auto record = std::make_unique<Res>();
    if (!manager.ParseCommonResource(element, record.get(), map)) return nullptr;
    // Taken before the move. From here on the record is registered, so a caller that later refuses
    // an attribute leaves it in the map and the group with the values read so far.
    Res *raw = record.get();
    map[raw->id] = std::move(record);
    return raw;
}

bool ResourceManager::ParseImageResource(const XMLElement &e) {
    ImageRes *res = NewRecord<ImageRes>(*this, e, maps[ResType_Image]);
    if (!res) return false;
    const std::wstring err = std::wstring(kRM) + L"ParseImageResource : ERROR : ";
    res->use16Bit = Has(e, L"16bit");
    if (Has(e, L"atlasXml")) {
        // Joined directly to the default path: unlike the picture's own path it is neither lowered
        // nor given the language texts, and so are the mask paths.
        res->atlasPath = defaultPath + Attr(e, L"atlasXml");
        // A bad atlas is recorded, but the image and the rest of the manifest are read on.
        ParseAtlasXml(res->atlasPath, res->id);
    }
    if (!Attr(e, L"colisionImage").empty()) {
        NoteRead(defaultPath + Attr(e, L"colisionImage"));
        LoadCollisionMask(NarrowString(defaultPath + Attr(e, L"colisionImage")), res->collisionMask,
                          res->maskCols, res->maskRows);
    }
    res->purgeBits = !Has(e, L"nopurge");
    res->lookForAlpha = !Has(e, L"noalpha");
    res->noBlend = Has(e, L"noblend");
    if (Has(e, L"wrapmode")) {
        const std::wstring mode = Attr(e, L"wrapmode");
        if (EqualsNoCase(mode, L"repeat"))
            res->wrapMode = 1;
        else if (EqualsNoCase(mode, L"mirror"))
            res->wrapMode = 2;
        else
            return ReportError(err + L"Invalid wrap mode: '" + mode + L"'");
    }
    res->variant = Attr(e, L"variant");
    // A named alpha picture or grid turns off the search for one, even when noalpha is absent.
    if (Has(e, L"alphaimage")) {
        res->alphaImage = Attr(e, L"alphaimage");
        res->lookForAlpha = false;
    }
    if (Has(e, L"alphagrid")) {
        res->alphaGrid = Attr(e, L"alphagrid");
        res->lookForAlpha = false;
    }
    if (Has(e, L"rows")) res->rows = LeadingInt(Attr(e, L"rows"));
    if (Has(e, L"cols")) res->cols = LeadingInt(Attr(e, L"cols"));
    // The product is taken in 64 bits before it is narrowed. With rows 2 and cols 5 there are 10
    // cels, unless total says otherwise.
    res->numCels = Has(e, L"total") ? LeadingInt(Attr(e, L"total")) : int(int64_t(res->rows) * res->cols);
    if (Has(e, L"poly")) {
        bool odd = false;
        res->polygon = ParsePolygon(Attr(e, L"poly"), &odd);
        // A warning only: the image keeps its complete points and the parse goes on.
        if (odd) KMiscTools::showMessageBoxW(L"ee", L"Dizainer Poc!!!Proverb Colisii");
    }
    if (Has(e, L"anim")) {
        static const wchar_t *const kTypes[] = {L"none", L"once", L"pingpong", L"loop"};
        const std::wstring type = Attr(e, L"anim");
        int found = -1;
        // The index in the table is the stored type: none 0, once 1, pingpong 2, loop 3.
        for (int i = 0; i < 4; ++i)
            if (EqualsNoCase(type, kTypes[i])) found = i;
        if (found < 0) return ReportError(err + L"Invalid animation type: '" + type + L"'");
        res->anim.type = found;
    }
    // For type 0 the delay and frame map attributes are allowed but not read.
    if (res->anim.type != 0) {
        AnimInfo &anim = res->anim;
        if (Has(e, L"framedelay")) anim.frameDelay = LeadingInt(Attr(e, L"framedelay"));
        const int beginDelay = Has(e, L"begindelay") ? LeadingInt(Attr(e, L"begindelay")) : 0;
        const int endDelay = Has(e, L"enddelay") ? LeadingInt(Attr(e, L"enddelay")) : 0;
        if (Has(e, L"perframedelay")) ParseIntList(Attr(e, L"perframedelay"), anim.perFrameDelays);
        if (Has(e, L"framemap")) ParseIntList(Attr(e, L"framemap"), anim.frameMap);
        // Comes last, once the delays, the frame map and the number of cels are known.
        anim.Compute(beginDelay, endDelay, res->numCels);
    }
    if (Has(e, L"colorize")) {
        std::vector<int> colour;
        ParseIntList(Attr(e, L"colorize"), colour);
        // Exactly four numbers from 0 to 255: "255,128,0" is refused for its count, "300,0,0,255"
        // for its range. Nothing is copied unless all four pass.
        bool valid = colour.size() == 4;
        for (int c : colour)
            valid = valid && c >= 0 && c <= 255;
        if (!valid) return ReportError(err + L"Colorize color out of range.");
        std::copy(colour.begin(), colour.end(), res->colorize);
    }
    if (Has(e, L"rotation")) {
        const int rotation = LeadingInt(Attr(e, L"rotation"));
        // Even 0 is refused; an upright picture leaves the attribute out.
        if (rotation != 90 && rotation != 180 && rotation != 270)
            return ReportError(err + L"Invalid rotation value.");
        res->rotation = rotation;
    }
    res->mirrorX = Has(e, L"mirrorx");
    res->mirrorY = Has(e, L"mirrory");
    if (Has(e, L"hue")) res->hue = LeadingInt(Attr(e, L"hue"));
    // Kept as text, since ParseScale needs the picture's size to make a factor of it.
    res->scaleX = Attr(e, L"scalex");
    res->scaleY = Attr(e, L"scaley");
    return true;
}

bool ResourceManager::ParseSoundResource(const XMLElement &e) {
    SoundRes *res = NewRecord<SoundRes>(*this, e, maps[ResType_Sound]);
    if (!res) return false;
    if (Has(e, L"volume")) {
        const int volume = LeadingInt(Attr(e, L"volume"));
        // A text without digits reads as 0 and is accepted as such. A refused volume leaves the
        // record registered with the default of 100.
        if (volume < 0 || volume > 100)
            return ReportError(std::wstring(kRM) + L"ParseSoundResource : ERROR : Failed to load sound: " +
                               res->path + L", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME].");
        res->volume = volume;
    }
    return true;
}

bool ResourceManager::ParseMusicResource(const XMLElement &e) {
    MusicRes *res = NewRecord<MusicRes>(*this, e, maps[ResType_Music]);
    if (!res) return false;
    if (Has(e, L"volume")) {
        const int volume = LeadingInt(Attr(e, L"volume"));
        if (volume < 0 || volume > 100)
            return ReportError(std::wstring(kRM) + L"ParseMusicResource : ERROR : Failed to load stream: " +
                               res->path + L", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME]");
        res->volume = volume;
    }
    // Read only after the volume has passed; a refused volume leaves it false.
    res->forceLoad = Has(e, L"forceload");
    return true;
}

bool ResourceManager::ParseFontResource(const XMLElement &e) {
    FontRes *res = NewRecord<FontRes>(*this, e, maps[ResType_Font]);
    if (!res) return false;
    res->use16Bit = Has(e, L"16bit");
    res->variant = Attr(e, L"variant");
    // Taken from the resolved path. It is lowered again for the comparison because a path starting
    // with '!' keeps its case.
    const size_t dot = res->path.rfind(L'.');
    res->trueType = dot != std::wstring::npos && ToLowerAscii(res->path.substr(dot)) == L".ttf";
    if (res->trueType) {
        const std::wstring err = std::wstring(kRM) + L"ParseFontResource : ERROR : ";
        // The size is demanded of .ttf fonts only; for others the attribute is allowed but not
        // read, and size stays 0.
        if (!Has(e, L"size")) return ReportError(err + L"FreeType Font needs modifier 'size'.");
        res->size = LeadingInt(Attr(e, L"size"));
        if (res->size < 1) return ReportError(err + L"Free Type Font modifier 'size' out of range.");
    }
    return true;
}

bool ResourceManager::ParseMovieResource(const XMLElement &e) {
    MovieRes *res = NewRecord<MovieRes>(*this, e, maps[ResType_Movie]);
    if (!res) return false;
    res->preload = Has(e, L"preload");
    return true;
}

bool ResourceManager::ParseAnimationResource(const XMLElement &e) {
    // An animation has no path, so it repeats the registration of ParseCommonResource by itself. A
    // missing id leaves the bare prefix as identifier, which a second such animation would collide
    // with.
    auto record = std::make_unique<AnimationRes>();
    record->attributes = std::make_shared<const std::map<std::wstring, std::wstring>>(e.attributes);
    record->id = idPrefix + Attr(e, L"id");
    record->resGroup = currentGroup;
    record->manager = this;
    ResMap &map = maps[ResType_Animation];
    if (map.count(record->id)) {
        alreadyDefined = true;
        return ReportError(std::wstring(kRM) + L"ParseAnimationResource : ERROR : Resource already defined.");
    }
    AnimationRes *res = record.get();
    map[res->id] = std::move(record);
    CurrentList().push_back(res);
    NoteParsed(res, true);
    if (Attr(e, L"imgname").empty())
        return ReportError(L"ResourceManager::ParseAnimationResource : ERROR :No imgname specified.");
    if (Attr(e, L"frames").empty())
        return ReportError(L"ResourceManager::ParseAnimationResource : ERROR :No frames specified.");
    bool capped = false;
    // Expanded into a local list first, so a refused list leaves the registered record without
    // frames.
    std::vector<int> frames = ParseFrameList(Attr(e, L"frames"), &capped);
    if (capped)
        return ReportError(std::wstring(kRM) + L"ParseAnimationResource : ERROR : Frame list longer than " +
                           std::to_wstring(kMaxFrames) + L" frames.");
    res->imageId = Attr(e, L"imgname");
    res->frames = std::move(frames);
    double fps = 15;
    // Set again on failure, so that a malformed text gives 15 whatever ParseDouble left in the
    // variable.
    if (Has(e, L"fps") && !ParseDouble(Trim(Attr(e, L"fps")), fps)) fps = 15;
    res->fps = static_cast<float>(fps);
    res->looped = Has(e, L"looped");
    res->randomStart = Has(e, L"randomstart");
    return true;
}

// Makes a record for each cell of the atlas, tied to the image by imageId. Cells carry their
// group's name but aren't entered in its list, and their ids get no prefix, so they must be unique
// across all atlases.
bool ResourceManager::ParseAtlasXml(const std::wstring &atlasPath, const std::wstring &imageId) {
    std::vector<AtlasCell> cells;
    // Notes the file that is really read, which differs with the binary setting.
    NoteRead(gBinaryAtlases ? AtlasBinaryPath(atlasPath) : atlasPath);
    AtlasParser(atlasPath, cells, gBinaryAtlases);
    ResMap &map = maps[ResType_AtlasCell];
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        // Cells are taken from last to first. A duplicate stops here: cells registered before it
        // stay, the remaining ones are not added, and the recorded failure makes the whole
        // manifest fail in the end.
        if (map.count(cell->id)) {
            alreadyDefined = true;
            return ReportError(std::wstring(kRM) + L"ParseAtlasXml : ERROR : Resource already defined. [ " +
                               cell->id + L" ]");
        }
        auto record = std::make_unique<AtlasCellRes>();
        record->id = cell->id;
        record->resGroup = currentGroup;
        record->manager = this;
        record->imageId = imageId;
        record->left = cell->left;
        record->top = cell->top;
        record->width = cell->width;
        record->height = cell->height;
        record->polygon = cell->polygon;
        if (!cell->maskPath.empty()) {
            NoteRead(defaultPath + cell->maskPath);
            LoadCollisionMask(NarrowString(defaultPath + cell->maskPath), record->collisionMask,
                              record->maskCols, record->maskRows);
        }
        NoteParsed(record.get(), false);
        map[cell->id] = std::move(record);
    }
    return true;
}

} // namespace Mire
