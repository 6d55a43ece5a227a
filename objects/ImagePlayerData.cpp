/*
 * Turns a written frame list into a sequence of indexes into the frame records. AddAnimation
 * chooses between numbers and ids, ParseAnimation splits the list into single items, repeats and
 * ranges, and a listener resolves each item and appends it. Items that name no record are passed
 * over. Records must be added before the list, because adding one empties the sequence and items
 * are looked up while the list is read.
 */
#include "objects/ImagePlayerData.h"

#include "platform/KLog.h"
#include "platform/MireString.h"

#include <algorithm>
#include <climits>
#include <cwctype>

namespace Mire {

namespace {

// Stands for a literal minus inside an id ("%-" in the list).
constexpr wchar_t kMinusMarker = L'@';
// Items one list may give: more than ten minutes of frames at 100 a second, far beyond any real
// animation (the resource lists' frame lists stop at the same count), and a stop for lists such as
// "0^2000000000" that would otherwise run out of memory or time.
constexpr long long kMaxItems = 65536;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The digits from position on as a number; false when there are none or they exceed INT_MAX.
bool ReadDigits(const std::wstring &text, size_t &position, long long &value) {
    const size_t start = position;
    value = 0;
    while (position < text.size() && IsDigit(text[position])) {
        value = value * 10 + (text[position] - L'0');
        // Checked after each digit, so value can't overflow however long the run of digits is.
        if (value > INT_MAX) return false;
        ++position;
    }
    return position > start;
}

} // namespace

void ImagePlayerData::AddFrame(const ImagePlayerFrame &frame) {
    // Cleared ahead of the duplicate test, so a frame that is then ignored empties the sequence
    // too.
    sequence.clear();
    if (idMap.count(frame.imageId)) return;
    idMap[frame.imageId] = int(frames.size());
    frames.push_back(frame);
}

void ImagePlayerData::AddAnimation(const std::wstring &list) {
    // A list of digits, blanks and the signs , ^ - is read as indexes, even if ids of that form
    // exist. An empty list also goes this way and just clears the sequence.
    if (list.find_first_not_of(L"0123456789 \t,^-") == std::wstring::npos)
        AddAnimationByIndex(list);
    else
        AddAnimationById(list);
}

void ImagePlayerData::AddAnimationByIndex(const std::wstring &list) {
    AddAnimationByIndexListener listener(*this);
    ParseAnimation(list, listener, false);
}

void ImagePlayerData::AddAnimationById(const std::wstring &list) {
    AddAnimationByIdListener listener(*this);
    ParseAnimation(list, listener, true);
}

int ImagePlayerData::FindFrameById(const std::wstring &id) const {
    const auto found = idMap.find(id);
    return found == idMap.end() ? -1 : found->second;
}

int ImagePlayerData::ParseNumber(const std::wstring &text) {
    size_t position = 0;
    long long value = 0;
    // The whole text must be digits: "3a" and "" give -1, which the index listener drops.
    if (!ReadDigits(text, position, value) || position != text.size()) return -1;
    return int(value);
}

void ImagePlayerData::AddAnimationByIndexListener::OnItem(const std::wstring &item) {
    const int index = ParseNumber(item);
    if (index >= 0 && index < int(data.frames.size())) data.sequence.push_back(index);
}

void ImagePlayerData::AddAnimationByIdListener::OnItem(const std::wstring &item) {
    std::wstring id = item;
    // Undoes the marker ParseAnimation put in for "%-", now that the item can no longer be split
    // at a minus.
    for (wchar_t &c : id)
        if (c == kMinusMarker) c = L'-';
    const int index = data.FindFrameById(id);
    if (index >= 0) data.sequence.push_back(index);
}

// Needs a token containing '^', which ParseAnimation checks. Further '^' signs are ignored:
// "walk^^3" gives "walk" and 3. The item is taken whole, so a range in front of '^' is not
// expanded.
bool ImagePlayerData::SplitRepeat(const std::wstring &token, std::wstring &item, long long &count) {
    const size_t caret = token.find(L'^');
    item = token.substr(0, caret);
    std::wstring times;
    for (wchar_t c : token.substr(caret + 1))
        if (c != L'^') times.push_back(c);
    size_t position = 0;
    if (item.empty() || times.empty() || !ReadDigits(times, position, count) || position != times.size())
        return false;
    return true;
}

std::vector<std::wstring> ImagePlayerData::SplitRange(const std::wstring &token) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : token) {
        // A minus separates only after at least one character; otherwise it starts the next part.
        // "0-3-1" gives "0", "3", "1", while "1--3" gives "1" and "-3".
        if (c == L'-' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

bool ImagePlayerData::ParsePairTemplate(const std::wstring &a, const std::wstring &b, bool idMode,
                                        std::wstring &prefix, std::wstring &suffix, long long &first,
                                        long long &second) {
    if (!idMode) {
        size_t pa = 0, pb = 0;
        prefix.clear();
        suffix.clear();
        return ReadDigits(a, pa, first) && ReadDigits(b, pb, second);
    }
    // The ids must differ in one number alone. "run1.png" and "run4.png" give the prefix "run",
    // the numbers 1 and 4 and the suffix ".png". For "run10" and "run12" the shared digit joins
    // the prefix: "run1" with 0 and 2.
    size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common])
        ++common;
    size_t pa = common, pb = common;
    if (!ReadDigits(a, pa, first) || !ReadDigits(b, pb, second) || first == second) return false;
    if (a.compare(pa, std::wstring::npos, b, pb, std::wstring::npos) != 0) return false;
    prefix = a.substr(0, common);
    suffix = a.substr(pa);
    return true;
}

bool ImagePlayerData::ParseRangeWaypoints(const std::vector<std::wstring> &parts, bool idMode,
                                          std::wstring &prefix, std::wstring &suffix,
                                          std::vector<long long> &waypoints) {
    waypoints.clear();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::wstring pairPrefix, pairSuffix;
        long long first = 0, second = 0;
        if (!ParsePairTemplate(parts[i], parts[i + 1], idMode, pairPrefix, pairSuffix, first, second))
            return false;
        if (i == 0) {
            prefix = pairPrefix;
            suffix = pairSuffix;
            // The first number is taken from the first pair alone; each pair then adds its second,
            // so "0-3-1" gives 0, 3, 1.
            waypoints.push_back(first);
        } else if (pairPrefix != prefix || pairSuffix != suffix) {
            // All pairs must share one prefix and suffix, because the caller rebuilds each id of
            // the range from them.
            return false;
        }
        waypoints.push_back(second);
    }
    return true;
}

// Walks from waypoint to waypoint with both ends included. Each leg starts one past the previous
// waypoint, so turning points are not doubled: 0, 3, 1 gives 0 1 2 3 2 1, and 3, 3 gives a single
// 3. Returns false as soon as hand refuses a number.
bool ImagePlayerData::ExpandWaypoints(const std::vector<long long> &waypoints, long long low, long long high,
                                      const std::function<bool(long long)> &hand) {
    if (waypoints.empty()) return true;
    if (waypoints[0] >= low && waypoints[0] <= high && !hand(waypoints[0])) return false;
    for (size_t i = 1; i < waypoints.size(); ++i) {
        const long long from = waypoints[i - 1], to = waypoints[i];
        // Numbers outside [low, high] are passed over without a step each.
        if (to > from) {
            for (long long n = std::max(from + 1, low); n <= std::min(to, high); ++n)
                if (!hand(n)) return false;
        } else {
            for (long long n = std::min(from - 1, high); n >= std::max(to, low); --n)
                if (!hand(n)) return false;
        }
    }
    return true;
}

void ImagePlayerData::ParseAnimation(const std::wstring &list, AddAnimationListener &listener, bool idMode) {
    sequence.clear();
    std::wstring text;
    for (size_t i = 0; i < list.size(); ++i) {
        // The marker keeps an escaped minus from splitting a range: "a%-b1" becomes "a@b1" until
        // the id listener turns it back. Blanks are removed everywhere, inside ids as well.
        if (list[i] == L'%' && i + 1 < list.size() && list[i + 1] == L'-') {
            text.push_back(kMinusMarker);
            ++i;
        } else if (list[i] != L' ' && list[i] != L'\t') {
            text.push_back(list[i]);
        }
    }
    long long items = 0;
    bool cut = false;
    const auto hand = [&](const std::wstring &item) {
        // Counts the items handed over, including those the listener then drops, so a list of
        // unknown names is bounded too. A refusal ends the repeat or range in progress, and cut
        // ends the outer loop.
        if (items >= kMaxItems) {
            cut = true;
            return false;
        }
        ++items;
        listener.OnItem(item);
        return true;
    };
    // In index mode a number names a frame only below the number of frame records: a range reaching
    // beyond them (0-2000000000) is walked over the frames that exist.
    const long long highest = idMode ? LLONG_MAX : (long long)frames.size() - 1;
    size_t start = 0;
    while (start <= text.size() && !cut) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos) comma = text.size();
        const std::wstring token = text.substr(start, comma - start);
        // After the last token this is one past the text's size, which ends the loop.
        start = comma + 1;
        if (token.empty()) continue;
        if (token.find(L'^') != std::wstring::npos) {
            std::wstring item;
            long long count = 0;
            // A malformed repeat such as "5^" is skipped by itself; the tokens after it are still
            // read.
            if (SplitRepeat(token, item, count))
                for (long long i = 0; i < count && hand(item); ++i) {
                }
            continue;
        }
        const std::vector<std::wstring> parts = SplitRange(token);
        if (parts.size() < 2) {
            hand(token);
            continue;
        }
        std::wstring prefix, suffix;
        std::vector<long long> waypoints;
        // A range whose ends don't match gives nothing, not even its end frames.
        if (!ParseRangeWaypoints(parts, idMode, prefix, suffix, waypoints)) continue;
        ExpandWaypoints(waypoints, 0, highest,
                        [&](long long n) { return hand(prefix + std::to_wstring(n) + suffix); });
    }
    if (cut)
        KLog::write("ImagePlayerData: frame list \"%s\" gives more than %lld frames; the rest is dropped",
                    NarrowString(list.substr(0, 64)).c_str(), kMaxItems);
}

} // namespace Mire
