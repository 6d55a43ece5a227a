// String helpers every layer uses: case changes, narrow/wide conversion, the strict number grammar
// of data files, path splitting, printf-style formatting of any length, XML escaping and the
// clipboard. None of them depends on the C library's locale. They keep no state.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

class KWindow;

namespace Mire {

// Only 'a'..'z' / 'A'..'Z' change; every other character (accented letters included) stays.
std::string ToUpper(const std::string &text);
std::wstring ToUpper(const std::wstring &text);
std::wstring ToLower(const std::wstring &text);
std::wstring ToLowerAscii(const std::wstring &text); // same result as ToLower; for ids and names

// Each byte becomes the code point of the same value (no code page).
std::wstring WidenString(const std::string &text);
// Characters up to U+00FF become the byte of the same value; a text holding any character above
// U+00FF narrows to the empty string. Identifiers and paths rely on this rule.
std::string NarrowString(const std::wstring &text);

// Wide strings hold one code point per character (32-bit wchar_t); the text faces' UTF-16 mode and
// check values defined over 16-bit units need UTF-16. Characters above U+FFFF become surrogate pairs
// and pairs combine again; a lone surrogate passes through as itself either way, and a value above
// U+10FFFF becomes '?' (the text codec's rule), so texts that came from UTF-16 come back unchanged.
std::u16string WideToUtf16(const std::wstring &text);
std::wstring Utf16ToWide(const std::u16string &text);

// U+0009..U+000D, U+0020, U+00A0 and, above U+00FF, the Unicode space characters.
bool IsWhitespace(wchar_t c);
std::wstring Trim(const std::wstring &text);

// Integers: an optional '-' and decimal digits, or "0x"/"-x" and hexadecimal digits; the value
// wraps modulo 2^32, so "0xFFFFFFFF" reads as -1. Anything else fails with result 0.
bool ParseInt(const std::string &text, int &result);
bool ParseInt(const std::wstring &text, int &result);
// Decimals: an optional '-', digits, an optional '.' and digits; no exponent, no '+'.
bool ParseDouble(const std::wstring &text, double &result);
// As ParseDouble, accepting ',' as the decimal point.
bool ParseFloat(const std::wstring &text, float &result);

// The part after the last '\' or '/'; withoutExtension cuts it before its last '.'.
std::string GetFileName(const std::string &path, bool withoutExtension = false);
std::wstring GetFileName(const std::wstring &path, bool withoutExtension = false);
// The text after the last '.' of the file-name part; empty without one.
std::string GetFileExtension(const std::string &path);
std::wstring GetFileExtension(const std::wstring &path);
// The part before the last '\' or '/' (with it when keepSeparator); empty without a separator.
std::wstring GetFileDir(const std::wstring &path, bool keepSeparator = false);
// Without one final '\' or '/'.
std::string RemoveTrailingSlash(const std::string &path);
std::wstring RemoveTrailingSlash(const std::wstring &path);

// printf formatting into a string of any length (cut at 1,310,719 characters). In both forms %s
// takes a string of the format's own width and %S (or %ls in a narrow format, %hs in a wide one)
// the other width; %c and %C likewise. A wide argument in a narrow format is narrowed by
// NarrowString, a narrow one in a wide format widened by WidenString. %n writes nothing.
std::string FormatString(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::wstring FormatString(const wchar_t *format, ...);
std::string VFormatString(const char *format, va_list args);
std::wstring VFormatString(const wchar_t *format, va_list args);

// Escapes '<', '>', '&', '"', the apostrophe and the line feed as entities, and every space that
// follows a space as "&nbsp;", so runs of spaces survive the XML reader. XmlUnescape undoes it.
std::wstring XmlEscape(const std::wstring &text);
// The same, appended to out.
void AppendXmlEscaped(std::wstring &out, std::wstring_view text);
// Decodes exactly those entities ("&nbsp;" to a space). Any other reference, numeric ones included,
// becomes '&' alone and swallows up to its ';'; an '&' with no later ';' stays.
std::wstring XmlUnescape(const std::wstring &text);

// True when the texts differ (a null text is empty).
bool StringNotEqual(const std::wstring &a, const wchar_t *b);

// The system clipboard, carrying full Unicode both ways. The window may be null.
void CopyTextToClipboard(const std::wstring &text, KWindow *window);
std::wstring GetTextFromClipboard(KWindow *window);

} // namespace Mire
