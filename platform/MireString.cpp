/*
 * Turns text from one form into another for narrow and wide strings: case, numbers, paths, printf
 * output, XML entities and clipboard text. Functions that exist in both widths hand their work to
 * templates in the unnamed namespace, so one body defines the rule for both. Formatting is the
 * longest path: FormatImpl reads the format directive by directive, sends numbers to the C
 * formatter through FormatOne, and passes text through ConvertTo and AppendPadded. WidenString and
 * NarrowString bridge the widths there. Escaping and unescaping share one entity table, so a
 * change to it affects both directions.
 */
#include "platform/MireString.h"

#include "host/HostClipboard.h"
#include "host/HostUtf8.h"
#include "platform/KTextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iterator>

namespace Mire {

namespace {

// Shifts the characters in from..to by delta and copies the rest. For upper case delta is 'A' -
// 'a' = -32, so 'a' (97) becomes 'A' (65). A byte of 0x80 or more falls outside both ASCII ranges
// whether char is signed or not, so multi-byte sequences pass through unchanged.
template <typename S> S MapAscii(const S &text, char from, char to, int delta) {
    S out(text);
    for (auto &c : out)
        if (c >= from && c <= to) c = typename S::value_type(c + delta);
    return out;
}

// Reads left to right and gives up at the first character outside the grammar, with result still 0
// from the first line. "0x1F" takes '0' as a digit, switches to base 16 at the 'x', then computes
// 1 * 16 + 15 = 31. Spaces and a leading '+' fail.
template <typename S> bool ParseIntImpl(const S &text, int &result) {
    result = 0;
    if (text.empty()) return false;
    // Unsigned accumulation: the value wraps modulo 2^32 without undefined behaviour.
    uint32_t value = 0;
    uint32_t base = 10;
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A signed char of 0x80 or more would sign-extend to a huge value, so a narrow character
        // is masked back to its byte; a wide one keeps its full value, so a high code point cannot
        // alias a digit.
        const uint32_t c = uint32_t(text[i]) & (sizeof(text[i]) == 1 ? 0xFFu : 0xFFFFFFFFu);
        if (i == 0 && c == '-') {
            negative = true;
            continue;
        }
        // The prefix letter counts at index 1 while the value is still 0, so either '0' or '-' may
        // stand before it. "-x10" gives -16, while "-0x10" fails because its 'x' is at index 2,
        // and "5x" fails because the value is already 5.
        if (i == 1 && value == 0 && (c == 'x' || c == 'X')) {
            base = 16;
            continue;
        }
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * base + digit;
    }
    // Negating in unsigned arithmetic wraps instead of overflowing: "-2147483648" accumulates
    // 0x80000000, and 0 minus that is 0x80000000 again, the lowest int.
    if (negative) value = 0u - value;
    result = int32_t(value);
    return true;
}

// Both separators count on every platform; npos means the path has none.
template <typename S> size_t LastSeparator(const S &path) {
    return path.find_last_of(S{'\\', '/'});
}

// The directory is cut off before the dot is looked for, so a dot in a directory name has no
// effect: "v1.2/readme" keeps "readme". Just the last extension goes, so "a.tar.gz" becomes
// "a.tar", and ".cfg" becomes empty. A path ending in a separator has an empty name.
template <typename S> S FileNameImpl(const S &path, bool withoutExtension) {
    const size_t sep = LastSeparator(path);
    S name = sep == S::npos ? path : path.substr(sep + 1);
    if (withoutExtension) {
        const size_t dot = name.rfind('.');
        if (dot != S::npos) name.resize(dot);
    }
    return name;
}

// Works on the file name rather than the path, so "v1.2/readme" has no extension instead of
// "2/readme". "file." gives an empty extension, the same as a name without a dot.
template <typename S> S FileExtensionImpl(const S &path) {
    const S name = FileNameImpl(path, false);
    const size_t dot = name.rfind('.');
    return dot == S::npos ? S() : name.substr(dot + 1);
}

// Takes off one separator at most: "a//" becomes "a/", and "/" becomes empty.
template <typename S> S RemoveTrailingSlashImpl(const S &path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path.substr(0, path.size() - 1);
    return path;
}

// The entities both ways. The escape writes "&nbsp;" only for a space that follows a space.
struct XmlEntity {
    wchar_t character;
    const wchar_t *name;
};
// The space is listed for XmlUnescape's sake; AppendXmlEscaped handles spaces before it consults
// its match, since a single space must stay plain. Names are matched exactly, case included.
constexpr XmlEntity kXmlEntities[] = {
    {L'<', L"lt"},    {L'&', L"amp"}, {L'>', L"gt"},   {L'"', L"quot"},
    {L'\'', L"apos"}, {L'\n', L"cr"}, {L' ', L"nbsp"},
};

// ---- printf formatting ------------------------------------------------------------------------

// The largest buffer the formatter grows to (160 doubled up to 1,310,720), keeping its terminator.
constexpr size_t kMaxFormatLength = 1310720 - 1;

// Going through unsigned char keeps a byte of 0x80 or more from sign-extending when Char is wide.
template <typename Char> void AppendAscii(std::basic_string<Char> &out, const std::string &text) {
    for (unsigned char c : text)
        out.push_back(Char(c));
}

// Text arguments reach the output through the system's own conversions, never the C library's.
void ConvertTo(std::string &out, const std::string &text) {
    out = text;
}
// One character above U+00FF empties the whole argument here, not just that character;
// AppendPadded then still fills the field with spaces.
void ConvertTo(std::string &out, const std::wstring &text) {
    out = NarrowString(text);
}
void ConvertTo(std::wstring &out, const std::string &text) {
    out = WidenString(text);
}
void ConvertTo(std::wstring &out, const std::wstring &text) {
    out = text;
}

// One parsed "%..." directive. Width and precision of -1 mean "not given", which differs from 0:
// "%.0f" and "%f" print differently. When both wideArg and narrowArg are set, the wide one wins,
// because the conversions test it last.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    std::string length;     // normalised for the C formatter: "", "hh", "h", "l", "ll", "L", "j", "z", "t"
    bool wideArg = false;   // 'l' or 'w': the argument is wide whatever the format's width
    bool narrowArg = false; // 'h': the argument is narrow
    bool leftAlign() const { return flags.find('-') != std::string::npos; }
};

template <typename Char>
void AppendPadded(std::basic_string<Char> &out, const std::basic_string<Char> &text,
                  const Directive &directive) {
    // The width is measured after conversion, in characters of the output string. Width 5 with
    // "ab" gives three spaces, before or after the text. Text is padded with spaces even when the
    // '0' flag is present.
    const size_t width = directive.width > 0 ? size_t(directive.width) : 0;
    const size_t pad = text.size() < width ? width - text.size() : 0;
    if (!directive.leftAlign()) out.append(pad, Char(' '));
    out += text;
    if (directive.leftAlign()) out.append(pad, Char(' '));
}

// Formats one value with a directive that makeFormat has already resolved, so exactly one argument
// of the matching type must follow. Output up to 127 characters fits the stack buffer; longer
// output is measured by the first pass and written by a second. A formatter error gives an empty
// string.
std::string FormatOne(const char *makeFormat, ...) {
    va_list args;
    va_start(args, makeFormat);
    char small[128];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, makeFormat, copy);
    va_end(copy);
    std::string out;
    if (n >= 0 && size_t(n) < sizeof small) {
        out.assign(small, size_t(n));
    } else if (n > 0) {
        // vsnprintf writes a terminator as well, so the string is one character longer during the
        // call and is trimmed afterwards.
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), makeFormat, args);
        out.resize(size_t(n));
    }
    va_end(args);
    return out;
}

// An integer argument of the type the length modifier names.
template <typename Plain, typename Long, typename LongLong, typename Max, typename Size>
std::string FormatInteger(const char *cformat, const std::string &length, va_list &args) {
    // The list comes in by reference so that the caller's position moves on past the argument. The
    // type read must match the modifier that also went into cformat, or this argument and those
    // after it would be misread.
    if (length == "ll") return FormatOne(cformat, va_arg(args, LongLong));
    if (length == "l") return FormatOne(cformat, va_arg(args, Long));
    if (length == "j") return FormatOne(cformat, va_arg(args, Max));
    if (length == "z" || length == "t") return FormatOne(cformat, va_arg(args, Size));
    // "h" and "hh" land here too: variadic calls promote short and char to int, and the C
    // formatter narrows the value again.
    return FormatOne(cformat, va_arg(args, Plain));
}

// One engine for both widths, so that %s means the same everywhere and no conversion goes through
// the C library's locale. Numbers are formatted by the narrow C formatter, which never sees text.
template <typename Char> std::basic_string<Char> FormatImpl(const Char *format, va_list argsIn) {
    using Str = std::basic_string<Char>;
    constexpr bool kWideFormat = sizeof(Char) != 1;
    Str out;
    if (!format) return out;
    va_list args;
    // Reading from a copy leaves the caller's list where it was. It also gives a true local
    // va_list, which FormatInteger can take by reference; where va_list is an array type, a
    // parameter has decayed to a pointer and could not bind.
    va_copy(args, argsIn);
    const Char *p = format;
    // The limit is tested between steps, so the last one may overshoot it; the resize after the
    // loop makes the final cut.
    while (*p && out.size() <= kMaxFormatLength) {
        if (*p != Char('%')) {
            out.push_back(*p++);
            continue;
        }
        // Kept so that an unfinished or unknown directive can be copied to the output as written.
        const Char *start = p++;
        if (*p == Char('%')) {
            out.push_back(Char('%'));
            ++p;
            continue;
        }
        Directive directive;
        // Leading zeros are taken as flags before the width is read: "%08x" has the flag '0' and
        // the width 8.
        while (*p == Char('-') || *p == Char('+') || *p == Char(' ') || *p == Char('#') || *p == Char('0') ||
               *p == Char('\''))
            directive.flags.push_back(char(*p++));
        if (*p == Char('*')) {
            ++p;
            directive.width = va_arg(args, int);
            // As in printf, a negative '*' width means left alignment in a field of its absolute
            // size: -6 gives "%-6d". INT32_MIN has no positive counterpart in int, so it becomes
            // 0.
            if (directive.width < 0) {
                directive.flags.push_back('-');
                directive.width = directive.width == INT32_MIN ? 0 : -directive.width;
            }
        } else {
            // The bound keeps the multiplication inside int: the largest width that may still grow
            // is 99,999,999, which gives at most 999,999,999. A digit left over after that is
            // taken as the conversion letter, and the directive is copied out as text.
            while (*p >= Char('0') && *p <= Char('9') && directive.width < 100000000)
                directive.width = (directive.width < 0 ? 0 : directive.width * 10) + int(*p++ - Char('0'));
        }
        if (*p == Char('.')) {
            ++p;
            // A '.' with no digits means precision 0, while a negative '*' precision counts as not
            // given.
            directive.precision = 0;
            if (*p == Char('*')) {
                ++p;
                directive.precision = va_arg(args, int);
                if (directive.precision < 0) directive.precision = -1;
            } else {
                while (*p >= Char('0') && *p <= Char('9') && directive.precision < 100000000)
                    directive.precision = directive.precision * 10 + int(*p++ - Char('0'));
            }
        }
        // Length modifiers, including the Windows-style ones data and callers may carry.
        for (;;) {
            // The modifiers do two jobs: length selects the integer type, while wideArg and
            // narrowArg select the text type. 'w' affects text alone, so it leaves length as it
            // is.
            if (*p == Char('h')) {
                directive.length += 'h';
                directive.narrowArg = true;
                ++p;
            } else if (*p == Char('l')) {
                directive.length += 'l';
                directive.wideArg = true;
                ++p;
            } else if (*p == Char('w')) {
                directive.wideArg = true;
                ++p;
            } else if (*p == Char('L') || *p == Char('q')) {
                directive.length = *p == Char('L') ? "L" : "ll";
                ++p;
            } else if (*p == Char('j') || *p == Char('z') || *p == Char('t')) {
                directive.length = std::string(1, char(*p++));
            } else if (p[0] == Char('I') && p[1] == Char('6') && p[2] == Char('4')) {
                directive.length = "ll";
                p += 3;
            } else if (p[0] == Char('I') && p[1] == Char('3') && p[2] == Char('2')) {
                directive.length = "";
                p += 3;
            } else if (*p == Char('I')) {
                directive.length = "t";
                ++p;
            } else {
                break;
            }
        }
        if (directive.length.size() > 2) directive.length = directive.length.substr(0, 2);
        const Char conv = *p;
        // The format ended inside a directive, as in "50%": what was written is kept, and p stays
        // on the terminator.
        if (!conv) {
            out.append(start, p);
            break;
        }
        ++p;
        // A numeric conversion goes to the C formatter with the width and precision resolved.
        std::string cformat;
        // Rebuilds the directive in narrow characters with '*' replaced by numbers: "%-*d" with 6
        // becomes "%-6d". The returned pointer refers to cformat and holds until the next call.
        auto makeFormat = [&](char c) {
            cformat = "%" + directive.flags;
            if (directive.width >= 0) cformat += std::to_string(directive.width);
            if (directive.precision >= 0) cformat += "." + std::to_string(directive.precision);
            cformat += directive.length + c;
            return cformat.c_str();
        };
        const std::string &len = directive.length;
        switch (conv) {
        case 'd':
        case 'i':
            AppendAscii(out,
                        FormatInteger<int, long, long long, intmax_t, ptrdiff_t>(makeFormat('d'), len, args));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendAscii(out, FormatInteger<unsigned, unsigned long, unsigned long long, uintmax_t, size_t>(
                                 makeFormat(char(conv)), len, args));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            // len is a reference to directive.length, so this test has to come before the next
            // line overwrites it. Other modifiers are dropped: "%lf" reads a double just as "%f"
            // does.
            const bool isLong = len == "L";
            directive.length = isLong ? "L" : "";
            const char *s = makeFormat(char(conv));
            AppendAscii(out, isLong ? FormatOne(s, va_arg(args, long double))
                                    : FormatOne(s, va_arg(args, double)));
            break;
        }
        case 'p':
            directive.length.clear();
            AppendAscii(out, FormatOne(makeFormat('p'), va_arg(args, void *)));
            break;
        // The pointer is still taken from the list, so the arguments after it stay in step.
        case 'n':
            // Never write through a pointer taken from the arguments.
            (void)va_arg(args, void *);
            break;
        case 'c':
        case 'C': {
            // The format's own width unless the modifier or the capital letter asks for the other.
            bool wide = kWideFormat;
            // Later tests override earlier ones: the capital letter flips the default, 'h' forces
            // narrow, and 'l' or 'w' forces wide. So "%hs" in a wide format reads a char string,
            // and "%ls" reads a wide one in either format.
            if (conv == 'C') wide = !kWideFormat;
            if (directive.narrowArg) wide = false;
            if (directive.wideArg) wide = true;
            Str text;
            if (wide)
                ConvertTo(text, std::wstring(1, wchar_t(va_arg(args, wint_t))));
            else
                ConvertTo(text, std::string(1, char(va_arg(args, int))));
            AppendPadded(out, text, directive);
            break;
        }
        case 's':
        case 'S': {
            bool wide = kWideFormat;
            if (conv == 'S') wide = !kWideFormat;
            if (directive.narrowArg) wide = false;
            if (directive.wideArg) wide = true;
            Str text;
            if (wide) {
                // The argument is read up to its terminator before the precision shortens it, so
                // it must be zero-terminated even with a precision given. The cut counts the
                // argument's own characters and applies to the null text too: "%.3s" prints "(nu".
                const wchar_t *s = va_arg(args, const wchar_t *);
                std::wstring w = s ? std::wstring(s) : std::wstring(L"(null)");
                if (directive.precision >= 0 && w.size() > size_t(directive.precision))
                    w.resize(size_t(directive.precision));
                ConvertTo(text, w);
            } else {
                const char *s = va_arg(args, const char *);
                std::string n = s ? std::string(s) : std::string("(null)");
                if (directive.precision >= 0 && n.size() > size_t(directive.precision))
                    n.resize(size_t(directive.precision));
                ConvertTo(text, n);
            }
            AppendPadded(out, text, directive);
            break;
        }
        // No value is taken from the list for an unknown letter; only a '*' before it has used one
        // up.
        default:
            // Not a conversion: keep the text as written.
            out.append(start, p);
            break;
        }
    }
    va_end(args);
    if (out.size() > kMaxFormatLength) out.resize(kMaxFormatLength);
    return out;
}

} // namespace

std::string ToUpper(const std::string &text) {
    return MapAscii(text, 'a', 'z', 'A' - 'a');
}
std::wstring ToUpper(const std::wstring &text) {
    return MapAscii(text, 'a', 'z', 'A' - 'a');
}
std::wstring ToLower(const std::wstring &text) {
    return MapAscii(text, 'A', 'Z', 'a' - 'A');
}
std::wstring ToLowerAscii(const std::wstring &text) {
    return ToLower(text);
}

// The step through unsigned char matters: byte 0xE9 must become U+00E9, and a signed char would
// sign-extend it. The length stays the same, zero bytes included.
std::wstring WidenString(const std::string &text) {
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = wchar_t(static_cast<unsigned char>(text[i]));
    return out;
}

std::string NarrowString(const std::wstring &text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = uint32_t(text[i]);
        // The result is dropped as a whole rather than cut short, so a caller sees the same empty
        // string for an empty text and for one that does not fit.
        if (c > 0xFF) return std::string();
        out[i] = char(static_cast<unsigned char>(c));
    }
    return out;
}

std::u16string WideToUtf16(const std::wstring &text) {
    // A code point needs at most two UTF-16 units, so twice the length is enough room; count then
    // gives the length really used. U+1F600 becomes the two units D83D DE00.
    std::u16string out(text.size() * 2, u'\0');
    long count = 0;
    for (const wchar_t c : text)
        KTextCodec::encodeChar(count, uint32_t(c), K_TEXT_UTF16, out.data());
    out.resize(size_t(count));
    return out;
}

std::wstring Utf16ToWide(const std::u16string &text) {
    std::wstring out;
    out.reserve(text.size());
    long index = 0;
    while (size_t(index) < text.size()) {
        // The codec stops at a zero unit; a string may hold one in the middle.
        if (text[size_t(index)] == u'\0') {
            out += L'\0';
            ++index;
            continue;
        }
        // decodeChar moves index past what it read, one unit or a surrogate pair, and the loop
        // relies on that to end.
        out += wchar_t(KTextCodec::decodeChar(K_TEXT_UTF16, text.c_str(), index, true));
    }
    return out;
}

bool IsWhitespace(wchar_t ch) {
    const uint32_t c = uint32_t(ch);
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0) return true;
    // Settles the rest of the first 256 characters, so U+0085 does not count as whitespace.
    if (c <= 0xFF) return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// end is one past the last kept character. For a text of nothing but whitespace begin meets end,
// and the result is empty.
std::wstring Trim(const std::wstring &text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhitespace(text[begin]))
        ++begin;
    while (end > begin && IsWhitespace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool ParseInt(const std::string &text, int &result) {
    return ParseIntImpl(text, result);
}
bool ParseInt(const std::wstring &text, int &result) {
    return ParseIntImpl(text, result);
}

// Digits before the point multiply the value up; those after it are added with a shrinking scale.
// "-12.5" goes 1, 12, then 12 + 5 * 0.1 = 12.5, and the sign is applied last. A second '.' fails,
// and result then stays 0.
bool ParseDouble(const std::wstring &text, double &result) {
    result = 0;
    if (text.empty()) return false;
    double value = 0;
    double scale = 0.1;
    bool negative = false;
    bool fraction = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (i == 0 && c == L'-') {
            negative = true;
        } else if (c == L'.' && !fraction) {
            fraction = true;
        } else if (c >= L'0' && c <= L'9') {
            if (fraction) {
                value += double(c - L'0') * scale;
                scale /= 10;
            } else {
                value = value * 10 + double(c - L'0');
            }
        } else {
            return false;
        }
    }
    result = negative ? -value : value;
    return true;
}

// Turning commas into points first means the two share the single allowed point: "1,5" is 1.5, but
// "1,234.5" has two and fails with result 0.
bool ParseFloat(const std::wstring &text, float &result) {
    std::wstring dotted(text);
    for (auto &c : dotted)
        if (c == L',') c = L'.';
    double value = 0;
    const bool ok = ParseDouble(dotted, value);
    result = float(value);
    return ok;
}

std::string GetFileName(const std::string &path, bool withoutExtension) {
    return FileNameImpl(path, withoutExtension);
}
std::wstring GetFileName(const std::wstring &path, bool withoutExtension) {
    return FileNameImpl(path, withoutExtension);
}
std::string GetFileExtension(const std::string &path) {
    return FileExtensionImpl(path);
}
std::wstring GetFileExtension(const std::wstring &path) {
    return FileExtensionImpl(path);
}

// "/b" gives an empty string without keepSeparator, the same as a path with no separator, and "/"
// with it.
std::wstring GetFileDir(const std::wstring &path, bool keepSeparator) {
    const size_t sep = LastSeparator(path);
    if (sep == std::wstring::npos) return std::wstring();
    return path.substr(0, keepSeparator ? sep + 1 : sep);
}

std::string RemoveTrailingSlash(const std::string &path) {
    return RemoveTrailingSlashImpl(path);
}
std::wstring RemoveTrailingSlash(const std::wstring &path) {
    return RemoveTrailingSlashImpl(path);
}

// The caller's list is not advanced, and ending it stays the caller's job.
std::string VFormatString(const char *format, va_list args) {
    return FormatImpl(format, args);
}
std::wstring VFormatString(const wchar_t *format, va_list args) {
    return FormatImpl(format, args);
}

std::string FormatString(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatImpl(format, args);
    va_end(args);
    return out;
}

std::wstring FormatString(const wchar_t *format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring out = FormatImpl(format, args);
    va_end(args);
    return out;
}

std::wstring XmlEscape(const std::wstring &text) {
    std::wstring out;
    out.reserve(text.size());
    AppendXmlEscaped(out, text);
    return out;
}

void AppendXmlEscaped(std::wstring &out, std::wstring_view text) {
    // Tracks the input character, not what was written, so three spaces become " &nbsp;&nbsp;". It
    // starts afresh with each call: a run of spaces split over two calls starts again with a plain
    // space.
    wchar_t previous = 0;
    for (wchar_t c : text) {
        const XmlEntity *entity = std::find_if(std::begin(kXmlEntities), std::end(kXmlEntities),
                                               [c](const XmlEntity &e) { return e.character == c; });
        if (c == L' ') {
            out += previous == L' ' ? L"&nbsp;" : L" ";
        } else if (entity != std::end(kXmlEntities)) {
            out += L'&';
            out += entity->name;
            out += L';';
        } else {
            out.push_back(c);
        }
        previous = c;
    }
}

// For "a&lt;b" the '&' is at 1 and the ';' at 4, so the name is the two characters "lt", and
// reading resumes at 'b'. Decoded characters are not scanned again: "&amp;lt;" gives "&lt;", not
// '<'.
std::wstring XmlUnescape(const std::wstring &text) {
    std::wstring out;
    out.reserve(text.size());
    size_t nextSemicolon = 0; // cached, so a text full of '&' and no ';' stays linear
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out.push_back(text[i]);
            continue;
        }
        // Searches again once the cached ';' lies behind; npos is final, since no later position
        // can find one either.
        if (nextSemicolon != std::wstring::npos && nextSemicolon <= i) nextSemicolon = text.find(L';', i + 1);
        if (nextSemicolon == std::wstring::npos) {
            out.push_back(L'&');
            continue;
        }
        const std::wstring name = text.substr(i + 1, nextSemicolon - i - 1);
        const XmlEntity *entity = std::find_if(std::begin(kXmlEntities), std::end(kXmlEntities),
                                               [&name](const XmlEntity &e) { return name == e.name; });
        out.push_back(entity != std::end(kXmlEntities) ? entity->character : L'&');
        i = nextSemicolon;
    }
    return out;
}

bool StringNotEqual(const std::wstring &a, const wchar_t *b) {
    return a != (b ? b : L"");
}

void CopyTextToClipboard(const std::wstring &text, KWindow *) {
    Host::SetClipboardText(Host::WideToUtf8(text));
}

std::wstring GetTextFromClipboard(KWindow *) {
    std::string utf8;
    // A failed read gives the same empty string as an empty clipboard.
    if (!Host::GetClipboardText(utf8)) return std::wstring();
    return Host::Utf8ToWide(utf8);
}

} // namespace Mire
