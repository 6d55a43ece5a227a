/*
 * Drives Mire::XMLWriter through small documents and compares the file with bytes spelled out by
 * hand, which pins down indentation, escaping and closing tags. The document cases open the path
 * of a Target, issue start, attribute, value and stop calls, and read the bytes back once
 * CloseFile or the destructor has run. Elements still open by then are closed by the writer. Later
 * cases cover errors, which stay set and refuse further calls, and the number formatting.
 */
#include "framework/MireXmlWriter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Wide() and Bytes() name the same file. Widening char by char suits an ASCII path, where one byte
// is one character.
struct Target {
    std::string path = MireTest::MakeTempDir("xmlwriter") + "/out.xml";
    std::wstring Wide() const { return std::wstring(path.begin(), path.end()); }
    std::string Bytes() const { return MireTest::ReadFileBytes(path); }
};

TEST(MireXmlWriter, IntegerEntryBytes) {
    Target target;
    Mire::XMLWriter writer;
    ASSERT_TRUE(writer.OpenFile(target.Wide()));
    EXPECT_TRUE(writer.StartElement(L"Properties"));
    EXPECT_TRUE(writer.StartElement(L"Integer"));
    EXPECT_TRUE(writer.WriteAttribute(L"id", L"x"));
    // Writing the value also ends Integer, on the same line, so the one StopElement that follows
    // closes Properties.
    EXPECT_TRUE(writer.WriteElementValue(L"85"));
    EXPECT_TRUE(writer.StopElement());
    EXPECT_TRUE(writer.CloseFile());
    EXPECT_EQ(target.Bytes(), kBom + "<Properties>\n\t<Integer id=\"x\">85</Integer>\n</Properties>\n");
    EXPECT_TRUE(writer.CloseFile()); // already closed
}

// Object is stopped, but Empty and Scene are left open for the destructor to close. The inner
// block makes it run before the bytes are read.
TEST(MireXmlWriter, AttributesAndSelfClosingElements) {
    Target target;
    {
        Mire::XMLWriter writer; // the destructor writes the file
        writer.OpenFile(target.Wide());
        writer.StartElement(L"Scene");
        writer.StartElement(L"Object");
        writer.WriteAttributeInt(L"n", -12);
        writer.WriteAttributeFloat(L"f", 0.1f, 2);
        writer.WriteAttributePoint(L"pos", 1.5f, -2.25f, 3);
        // An alpha of 255 is left out, giving "10 20 30"; the 128 of the next call is written as a
        // fourth number.
        writer.WriteAttributeColor(L"c", 10, 20, 30, 255);
        writer.WriteAttributeColor(L"d", 10, 20, 30, 128);
        writer.WriteAttributeFlag(L"visible");
        writer.WriteAttribute(L"text", L"<a & 'b' \"c\">");
        writer.StopElement();
        writer.StartElement(L"Empty");
    }
    EXPECT_EQ(target.Bytes(),
              kBom + "<Scene>\n\t<Object n=\"-12\" f=\"0.10\" pos=\"1.500 -2.250\" c=\"10 20 30\" "
                     "d=\"10 20 30 128\" visible text=\"&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;\" />\n"
                     "\t<Empty />\n</Scene>\n");
}

// A rejected name is still written as given, and CloseFile still returns true. The element's
// warning stands before its line, the attributes' warnings after it and in reverse order: c d
// comes out before a.b.
TEST(MireXmlWriter, InvalidNamesBecomeComments) {
    Target target;
    Mire::XMLWriter writer;
    writer.OpenFile(target.Wide());
    writer.StartElement(L"root");
    writer.StartElement(L"bad-name");
    writer.WriteAttribute(L"a.b", L"1");
    writer.WriteAttribute(L"c d", L"2");
    writer.StopElement();
    writer.StartElement(L"ok");
    EXPECT_TRUE(writer.CloseFile());
    EXPECT_EQ(target.Bytes(), kBom + "<root>\n"
                                     "<!--  WARNING: bad-name is an Invalid Node Name. -->\n"
                                     "\t<bad-name a.b=\"1\" c d=\"2\" />\n"
                                     "<!--  WARNING: c d is an invalid Attribute Name. -->\n"
                                     "<!--  WARNING: a.b is an invalid Attribute Name. -->\n"
                                     "\t<ok />\n</root>\n");
}

TEST(MireXmlWriter, CharactersBeyondTheBasicPlaneAreTwoThreeByteSequences) {
    Target target;
    Mire::XMLWriter writer;
    writer.OpenFile(target.Wide());
    writer.StartElement(L"t");
    // U+1F600 is the surrogate pair D83D DE00, and the halves are encoded apart: ED A0 BD, then ED
    // B8 80. Standard UTF-8 would have the four bytes F0 9F 98 80.
    writer.WriteElementValue(L"\u00E9\U0001F600");
    writer.CloseFile();
    EXPECT_EQ(target.Bytes(), kBom + "<t>\xC3\xA9\xED\xA0\xBD\xED\xB8\x80</t>\n");
}

TEST(MireXmlWriter, LongDocumentsCrossTheStagingArea) {
    Target target;
    Mire::XMLWriter writer;
    writer.OpenFile(target.Wide());
    writer.StartElement(L"t");
    // The 3000 bytes are compared whole, so a character cut or lost where a buffer fills would
    // show.
    const std::wstring text(1000, L'\u4E2D'); // three bytes each
    writer.WriteElementValue(text);
    writer.CloseFile();
    std::string expected = kBom + "<t>";
    for (int i = 0; i < 1000; ++i)
        expected += "\xE4\xB8\xAD";
    EXPECT_EQ(target.Bytes(), expected + "</t>\n");
}

struct ErrorCase {
    const char *what;
    // A plain function pointer, so the lambdas in the table can't capture anything and get the
    // writer as their argument.
    void (*calls)(Mire::XMLWriter &);
    const wchar_t *error;
};

TEST(MireXmlWriter, ErrorsStopTheWriterButTheFileIsWritten) {
    const ErrorCase cases[] = {
        {"stop after the root closed",
         [](Mire::XMLWriter &w) {
             w.StartElement(L"r");
             w.StopElement();
             w.StopElement();
         },
         L"Stop Element Calls do not match StartElement Calls."},
        {"element value with no open element",
         [](Mire::XMLWriter &w) {
             w.StartElement(L"r");
             w.WriteElementValue(L"x");
             // The first value already ended r, so this one fails with the error of a surplus
             // stop.
             w.WriteElementValue(L"y");
         },
         L"Stop Element Calls do not match StartElement Calls."},
        {"attribute after the start tag closed",
         [](Mire::XMLWriter &w) {
             w.StartElement(L"r");
             w.StartElement(L"c");
             w.StopElement();
             // Starting c closed the start tag of r. With c stopped, r is current again but can't
             // take attributes any more, so the error names r.
             w.WriteAttribute(L"a", L"1");
         },
         L"Attributes Section already closed for r"},
        {"attribute with no element", [](Mire::XMLWriter &w) { w.WriteAttributeInt(L"a", 1); },
         L"No Element Nodes Open for Writing Attributes."},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        Target target;
        Mire::XMLWriter writer;
        writer.OpenFile(target.Wide());
        c.calls(writer);
        EXPECT_TRUE(writer.HasFailed());
        EXPECT_EQ(writer.GetErrorText(), c.error);
        // The error sticks: later calls are refused, yet CloseFile succeeds and the file begins
        // with the byte-order mark.
        EXPECT_FALSE(writer.StartElement(L"later"));
        EXPECT_FALSE(writer.WriteAttribute(L"a", L"b"));
        EXPECT_FALSE(writer.StopElement());
        EXPECT_TRUE(writer.CloseFile());
        EXPECT_EQ(target.Bytes().substr(0, 3), kBom);
    }
}

TEST(MireXmlWriter, CloseWithoutFileOrWritableFolderFails) {
    Mire::XMLWriter unopened;
    unopened.StartElement(L"r");
    EXPECT_FALSE(unopened.CloseFile());
    EXPECT_EQ(unopened.GetErrorText(), L"File not Open");

    // A folder that is a regular file can't hold the document, even for root.
    const std::string dir = MireTest::MakeTempDir("xmlwriter");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/plain", "x"));
    const std::string path = dir + "/plain/out.xml";
    Mire::XMLWriter writer;
    writer.OpenFile(std::wstring(path.begin(), path.end()));
    writer.StartElement(L"r");
    EXPECT_FALSE(writer.CloseFile());
    EXPECT_EQ(writer.GetErrorText(),
              L"Could not write File '" + std::wstring(path.begin(), path.end()) + L"'");
}

TEST(MireXmlWriter, FixedNumbersIgnoreTheLocale) {
    EXPECT_EQ(Mire::FormatFixed(0.1, 6), "0.100000");
    // -2.5 lies halfway and goes to the even neighbour, -2, not away from zero to -3.
    EXPECT_EQ(Mire::FormatFixed(-2.5, 0), "-2");
    EXPECT_EQ(Mire::FormatFixed(1e-7, 6), "0.000000");
    // The fraction .125 is exact in binary, so this is a true tie too, and the even .12 wins over
    // .13.
    EXPECT_EQ(Mire::FormatFixed(123456789.125, 2), "123456789.12");
}

} // namespace
