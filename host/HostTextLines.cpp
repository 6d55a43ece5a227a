#include "host/HostTextLines.h"

#include "host/HostUtf8.h"

namespace Host {

namespace {

// The blocks whose characters a font draws about twice as wide as a Latin letter: Hangul, CJK
// ideographs, kana and their punctuation, full-width forms, emoji.
bool IsWide(wchar_t c) {
    const auto in = [c](unsigned first, unsigned last) {
        return unsigned(c) >= first && unsigned(c) <= last;
    };
    return in(0x1100, 0x115F) || in(0x2E80, 0x303E) || in(0x3041, 0x33FF) || in(0x3400, 0x4DBF) ||
           in(0x4E00, 0x9FFF) || in(0xA000, 0xA4CF) || in(0xAC00, 0xD7A3) || in(0xF900, 0xFAFF) ||
           in(0xFE30, 0xFE4F) || in(0xFF00, 0xFF60) || in(0xFFE0, 0xFFE6) || in(0x1F300, 0x1F64F) ||
           in(0x1F900, 0x1F9FF) || in(0x20000, 0x3FFFD);
}

size_t Columns(wchar_t c) {
    return IsWide(c) ? 2 : 1;
}

size_t Columns(const std::wstring &text, size_t from, size_t to) {
    size_t columns = 0;
    for (size_t i = from; i < to; ++i)
        columns += Columns(text[i]);
    return columns;
}

// One line of the text, without newlines, broken; appended to out.
void BreakLine(const std::wstring &line, size_t columns, std::wstring &out) {
    size_t start = 0;
    while (Columns(line, start, line.size()) > columns) {
        // The characters from start that fit; there is at least one more, as the rest doesn't fit.
        size_t fit = start, used = 0;
        while (used + Columns(line[fit]) <= columns)
            used += Columns(line[fit++]);
        size_t cut = 0;
        bool atSpace = false;
        for (size_t i = fit; i > start && !cut; --i)
            if (line[i] == L' ') cut = i, atSpace = true;
        for (size_t i = fit; i > start + 1 && !cut; --i)
            if (line[i - 1] == L'/' || line[i - 1] == L'\\') cut = i;
        if (!cut) cut = fit;
        out.append(line, start, cut - start);
        out += L'\n';
        start = atSpace ? cut + 1 : cut;
    }
    out.append(line, start, line.size() - start);
}

} // namespace

size_t TextColumns(const std::string &text) {
    const std::wstring wide = Utf8ToWide(text);
    return Columns(wide, 0, wide.size());
}

std::string BreakIntoLines(const std::string &text, size_t columns) {
    if (columns < 2) columns = 2; // a wide character must fit a line
    // Decoded, a character is one element (a stray byte too, and it encodes back as that byte).
    const std::wstring wide = Utf8ToWide(text);
    std::wstring out;
    for (size_t start = 0;;) {
        const size_t end = wide.find(L'\n', start);
        BreakLine(wide.substr(start, end - start), columns, out);
        if (end == std::wstring::npos) break;
        out += L'\n';
        start = end + 1;
    }
    return WideToUtf8(out);
}

} // namespace Host
