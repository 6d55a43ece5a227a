/*
 * Checks the string helpers by fixed input and expected output, with most of the inputs at the
 * borders of what each helper accepts. The number parsers run through tables whose rows also fix
 * the output value after a refusal, so callers may count on 0 there. Case change, narrowing and
 * formatting are tried with characters outside ASCII. Relay turns a variadic call into an argument
 * list for the formatter that takes one. The tests share no data, so their order does not matter.
 */
#include "platform/MireString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MireString, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(Mire::ToUpper(std::string("abz\xE9Q1")), "ABZ\xE9Q1");
    EXPECT_EQ(Mire::ToUpper(std::wstring(L"abc\u00E9\u0436")), L"ABC\u00E9\u0436");
    EXPECT_EQ(Mire::ToLower(std::wstring(L"ABZ\u00C9\u0416x")), L"abz\u00C9\u0416x");
    EXPECT_EQ(Mire::ToLowerAscii(std::wstring(L"Misc/Click\u00C9")), L"misc/click\u00C9");
}

TEST(MireString, NarrowingIsLatin1AndAllOrNothing) {
    EXPECT_EQ(Mire::WidenString("a\xE9\xFF"), std::wstring(L"a\u00E9\u00FF"));
    EXPECT_EQ(Mire::NarrowString(L"caf\u00E9"), "caf\xE9");
    // U+00FF is the last character that fits in one byte, so it must still narrow.
    EXPECT_EQ(Mire::NarrowString(L"\u00FF"), "\xFF");
    EXPECT_EQ(Mire::NarrowString(L"abc\u0436def"), ""); // a Cyrillic letter empties the text
    EXPECT_EQ(Mire::NarrowString(L"\U0001F600"), "");
    // Every byte survives a round trip.
    std::string all;
    // Starts at 1, so the zero byte is not covered. Where char is signed, char(0xE9) is -23, and a
    // widening that kept the sign would give a wrong character instead of U+00E9.
    for (int i = 1; i < 256; ++i)
        all.push_back(char(i));
    EXPECT_EQ(Mire::NarrowString(Mire::WidenString(all)), all);
}

TEST(MireString, TrimUsesTheSystemsWhitespace) {
    // The no-break, ideographic and em spaces go from the ends, while the space between x and y
    // stays.
    EXPECT_EQ(Mire::Trim(L" \t\r\n\v\f\u00A0x y\u3000\u2003 "), L"x y");
    EXPECT_EQ(Mire::Trim(L"\u0085x\u200B"), L"\u0085x\u200B"); // NEL and zero-width space are no spaces
    EXPECT_EQ(Mire::Trim(L"   "), L"");
    EXPECT_TRUE(Mire::IsWhitespace(L'\u1680'));
    EXPECT_FALSE(Mire::IsWhitespace(L'\u00A1'));
}

// In the rows that fail, value is still checked: it is the 0 the parser must leave behind.
struct IntCase {
    const char *text;
    bool ok;
    int value;
};

TEST(MireString, ParseIntGrammar) {
    // Values wrap at 32 bits: 4294967295 is 2^32 - 1 and becomes -1. An 'x' counts only as the
    // second character and while the value is still 0, so "0x1F" and "-x1F" pass, "1x2" fails on
    // its value, and "-0x1F" and "00x1" fail because their 'x' comes third.
    const IntCase cases[] = {
        {"0", true, 0},
        {"123", true, 123},
        {"-12", true, -12},
        {"0x1F", true, 31},
        {"0X10", true, 16},
        {"0xff", true, 255},
        {"0xFFFFFFFF", true, -1}, // colours in data rely on the wrap
        {"0x80000000", true, INT32_MIN},
        {"4294967295", true, -1},
        {"2147483648", true, INT32_MIN},
        {"-x1F", true, -31}, // 'x' as the second character
        {"-", true, 0},      // a lone minus sign
        {"0x", true, 0},
        {"-0x1F", false, 0}, // minus before a hexadecimal number
        {"1x2", false, 0},   // 'x' once the value is not 0
        {"x1", false, 0},
        {"00x1", false, 0},
        {"12a", false, 0},
        {"1F", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+1", false, 0},
        {"1-", false, 0},
        {"", false, 0},
    };
    for (const auto &c : cases) {
        // No row expects 99, so a parser that leaves the output untouched is caught.
        int value = 99;
        EXPECT_EQ(Mire::ParseInt(std::string(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // Set again, or the result of the narrow overload could hide a wide one that writes
        // nothing.
        value = 99;
        EXPECT_EQ(Mire::ParseInt(Mire::WidenString(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int value = 5;
    EXPECT_FALSE(Mire::ParseInt(std::wstring(L"1\u0661"), value)); // other scripts' digits are no digits
    // The '1' before the foreign digit was valid, yet neither it nor the old 5 may remain.
    EXPECT_EQ(value, 0);
}

struct DoubleCase {
    const wchar_t *text;
    bool ok;
    double value;
};

TEST(MireString, ParseDoubleGrammar) {
    // At most one point, a minus only in front, and no exponent, comma, plus or space. A lone "."
    // or "-" counts as 0.
    const DoubleCase cases[] = {
        {L"-1.25", true, -1.25}, {L"3", true, 3},      {L"12.", true, 12},      {L".", true, 0},
        {L".5", true, 0.5},      {L"-", true, 0},      {L"0.125", true, 0.125}, {L"1e3", false, 0},
        {L"+1", false, 0},       {L"1.2.3", false, 0}, {L"1,5", false, 0},      {L" 1", false, 0},
        {L"1-", false, 0},       {L"", false, 0},      {L"0x10", false, 0},
    };
    for (const auto &c : cases) {
        double value = 99;
        EXPECT_EQ(Mire::ParseDouble(c.text, value), c.ok) << Mire::NarrowString(c.text);
        EXPECT_DOUBLE_EQ(value, c.value) << Mire::NarrowString(c.text);
    }
    float f = 9;
    // ParseFloat takes a comma as the decimal sign, which ParseDouble refuses, but still only one
    // of them.
    EXPECT_TRUE(Mire::ParseFloat(L"0,5", f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_TRUE(Mire::ParseFloat(L"-2.75", f));
    EXPECT_FLOAT_EQ(f, -2.75f);
    EXPECT_FALSE(Mire::ParseFloat(L"1,2,3", f));
    EXPECT_EQ(f, 0.0f);
}

TEST(MireString, PathSplitting) {
    EXPECT_EQ(Mire::GetFileName(std::string("res/img\\a.b.png")), "a.b.png");
    // Only the last extension goes: "a.b.png" leaves "a.b".
    EXPECT_EQ(Mire::GetFileName(std::string("res/img\\a.b.png"), true), "a.b");
    EXPECT_EQ(Mire::GetFileName(std::wstring(L"a.b.png"), true), L"a.b");
    EXPECT_EQ(Mire::GetFileName(std::wstring(L"dir.x/name"), true), L"name"); // a dot in the folder
    EXPECT_EQ(Mire::GetFileName(std::wstring(L"dir/")), L"");
    EXPECT_EQ(Mire::GetFileExtension(std::string("res/a.b.PNG")), "PNG");
    EXPECT_EQ(Mire::GetFileExtension(std::wstring(L"res.d/name")), L"");
    EXPECT_EQ(Mire::GetFileExtension(std::wstring(L"name.")), L"");
    EXPECT_EQ(Mire::GetFileDir(L"res\\img/a.png"), L"res\\img");
    // The flag keeps the separator that was found last, whichever of the two kinds it is.
    EXPECT_EQ(Mire::GetFileDir(L"res\\img/a.png", true), L"res\\img/");
    EXPECT_EQ(Mire::GetFileDir(L"a.png"), L"");
    // One call removes one slash, not the whole run.
    EXPECT_EQ(Mire::RemoveTrailingSlash(std::string("a/b//")), "a/b/");
    EXPECT_EQ(Mire::RemoveTrailingSlash(std::wstring(L"a\\")), L"a");
    EXPECT_EQ(Mire::RemoveTrailingSlash(std::wstring(L"a")), L"a");
}

TEST(MireString, FormatNarrow) {
    EXPECT_EQ(Mire::FormatString("%d|%5.2f|%-4s|%x|%c|%%", -12, 3.14159, "ab", 255u, 'z'),
              "-12| 3.14|ab  |ff|z|%");
    EXPECT_EQ(Mire::FormatString("%ls and %S", L"caf\u00E9", L"x"), "caf\xE9 and x");
    EXPECT_EQ(Mire::FormatString("[%ls]", L"\u0436"), "[]"); // wide text narrows by the system's rule
    // Each '*' takes its width from the arguments ahead of the value: 4 then 7 gives "   7", and 3
    // then 8 gives "8  ".
    EXPECT_EQ(Mire::FormatString("%.3s|%*d|%-*d|", "abcdef", 4, 7, 3, 8), "abc|   7|8  |");
    EXPECT_EQ(Mire::FormatString("%lld %zu %lu", -5000000000LL, size_t(3), 4ul), "-5000000000 3 4");
}

TEST(MireString, FormatWideTakesWideStringsForPercentS) {
    EXPECT_EQ(Mire::FormatString(L"%s=%d", L"\u0436\U0001F600", 5), L"\u0436\U0001F600=5");
    // In a wide format %hs and %S take narrow text, which widens byte by byte, while %s and %ls
    // take wide text.
    EXPECT_EQ(Mire::FormatString(L"%hs|%S|%ls", "caf\xE9", "b", L"c"), L"caf\u00E9|b|c");
    // Where char is signed, int('\xE9') arrives as -23 and must still print as U+00E9.
    EXPECT_EQ(Mire::FormatString(L"%c%lc%hc%C", wint_t(L'\u4E2D'), wint_t(L'x'), int('y'), int('\xE9')),
              L"\u4E2Dxy\u00E9");
    // Width and precision count characters, not bytes: two letters in a width of 6 get four
    // spaces, and one letter kept by .1 gets five.
    EXPECT_EQ(Mire::FormatString(L"%-6s|%6.1s|", L"\u00E9\u00E9", L"\u4E2D\u6587"),
              L"\u00E9\u00E9    |     \u4E2D|");
    // As a double, 1.005 lies just below its decimal value, hence 1.00 and not 1.01.
    EXPECT_EQ(Mire::FormatString(L"%.2f %g %e", 1.005, 0.5, 1234.5), L"1.00 0.5 1.234500e+03");
    EXPECT_EQ(Mire::FormatString(L"%08.3f|%+d|%#x|%I64d", -1.5, 3, 255u, 7LL), L"-001.500|+3|0xff|7");
}

TEST(MireString, FormatHasNoLengthLimitBelowTheCap) {
    const std::string longText(2000, 'q');
    EXPECT_EQ(Mire::FormatString("<%s>", longText.c_str()), "<" + longText + ">");
    const std::wstring longWide(5000, L'\u00E9');
    EXPECT_EQ(Mire::FormatString(L"%s%s", longWide.c_str(), longWide.c_str()), longWide + longWide);
    const std::string huge(1400000, 'h');
    // Text past the cap is cut off: 1,400,000 characters come back as 1,310,719.
    EXPECT_EQ(Mire::FormatString("%s", huge.c_str()).size(), 1310719u);
}

std::string Relay(const char *format, ...) {
    va_list args;
    va_start(args, format);
    // The same list twice: the formatter copies it before use.
    const std::string first = Mire::VFormatString(format, args);
    // Reading a va_list uses it up, so without the copy this call would take its arguments from
    // the wrong place.
    const std::string second = Mire::VFormatString(format, args);
    va_end(args);
    return first == second ? first : "list consumed: " + second;
}

TEST(MireString, VFormatTakesAnArgumentList) {
    EXPECT_EQ(Relay("%s-%d", "n", 4), "n-4");
    EXPECT_EQ(Relay("%s", static_cast<const char *>(nullptr)), "(null)");
    EXPECT_EQ(Relay("tail %"), "tail %");
    int count = 77;
    // A working %n would store 2 here, the characters written so far.
    EXPECT_EQ(Relay("ab%n|", &count), "ab|"); // %n never writes through an argument
    EXPECT_EQ(count, 77);
}

TEST(MireString, XmlEscapeTable) {
    EXPECT_EQ(Mire::XmlEscape(L"  <"), L" &nbsp;&lt;");
    // The first space of a run stays plain and each further one becomes &nbsp;, so three spaces
    // give one plain and two entities.
    EXPECT_EQ(Mire::XmlEscape(L"a   b"), L"a &nbsp;&nbsp;b");
    EXPECT_EQ(Mire::XmlEscape(L"<a href=\"x\">'&'\n</a>"),
              L"&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&cr;&lt;/a&gt;");
    EXPECT_EQ(Mire::XmlEscape(L"\u00E9\t\U0001F600"), L"\u00E9\t\U0001F600");
}

TEST(MireString, Utf16ConversionBothWays) {
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00. The row with a zero character passes its length, as the literal alone
    // would end there.
    struct Case {
        std::wstring wide;
        std::u16string utf16;
    } cases[] = {
        {L"", u""},
        {L"Caf\u00E9 \u4E2D", u"Caf\u00E9 \u4E2D"},
        {L"\U0001F600!", {0xD83D, 0xDE00, u'!'}},
        {L"\U0010FFFF", {0xDBFF, 0xDFFF}},
        {std::wstring(L"a\0b", 3), std::u16string(u"a\0b", 3)},
        // Lone surrogates pass through unchanged.
        {std::wstring{wchar_t(0xD800), L'x'}, {0xD800, u'x'}},
        {std::wstring{L'x', wchar_t(0xDC01)}, {u'x', 0xDC01}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Mire::WideToUtf16(c.wide), c.utf16) << c.wide.size();
        EXPECT_EQ(Mire::Utf16ToWide(c.utf16), c.wide) << c.utf16.size();
    }
    // Reversed pair: two lone surrogates, not one character.
    EXPECT_EQ(Mire::Utf16ToWide({0xDE00, 0xD83D}), (std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)}));
    // One past the last Unicode character, so no surrogate pair can hold it.
    EXPECT_EQ(Mire::WideToUtf16(std::wstring{wchar_t(0x110000)}), u"?");
}

TEST(MireString, StringNotEqual) {
    EXPECT_FALSE(Mire::StringNotEqual(L"abc", L"abc"));
    EXPECT_TRUE(Mire::StringNotEqual(L"abc", L"abd"));
    EXPECT_TRUE(Mire::StringNotEqual(L"abc", L"ab"));
    // A null pointer compares equal to empty text.
    EXPECT_FALSE(Mire::StringNotEqual(L"", nullptr));
}

TEST(MireClipboard, CarriesFullUnicodeBothWays) {
    const std::wstring text = L"Caf\u00E9 \u0436 \u4E2D\u6587 \U0001F600";
    Mire::CopyTextToClipboard(text, nullptr);
    EXPECT_EQ(Mire::GetTextFromClipboard(nullptr), text);
    // The second text is shorter, so a remainder of the first would show.
    Mire::CopyTextToClipboard(L"plain", nullptr);
    EXPECT_EQ(Mire::GetTextFromClipboard(nullptr), L"plain");
}

} // namespace
