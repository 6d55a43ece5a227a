#include "framework/MireStringTable.h"

#include "tests/framework/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring WriteTable(const std::string &body) {
    const std::string path = MireTest::MakeTempDir("strings") + "/strings.xml";
    EXPECT_TRUE(MireTest::WriteFileBytes(path, body));
    return std::wstring(path.begin(), path.end());
}

const char kEnglish[] = "\xEF\xBB\xBF<Stringlist lang=\"en\">\n"
                        "  <Text id=\"TT_OK\">OK</Text>\n"
                        "  <Text id=\"TT_MULTI\">first\n    second&cr;third</Text>\n"
                        "  <Text id=\"TT_EMPTY\"></Text>\n"
                        "  <Text id=\"TT_OK\">Again</Text>\n"
                        "</Stringlist>\n";

TEST(MireStringTable, LookupsAndMissingIdentifiers) {
    MireTest::LogCapture log;
    Mire::StringTable table(WriteTable(kEnglish), L"en");
    EXPECT_EQ(log.Count(MireTest::BoxLine("String Manager Error", "string doubling:TT_OK")), 1u);
    EXPECT_EQ(Mire::GetLocalizedString(table, L"TT_OK"), L"OK"); // the first text stays
    EXPECT_EQ(Mire::GetLocalizedString(table, L"TT_MULTI"), L"first second\nthird");
    EXPECT_TRUE(table.HasString(L"TT_MULTI"));
    EXPECT_FALSE(table.HasString(L"TT_EMPTY"));

    // A text drawn every frame must not raise a box nor write a log line every frame: each once.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Mire::GetLocalizedString(table, L"tt_ok"), L"");
    Mire::GetLocalizedString(table, L"TT_EMPTY");
    EXPECT_EQ(log.Count(MireTest::BoxLine("tt_ok", "no string!!!")), 1u);
    EXPECT_EQ(log.Count(MireTest::BoxLine("TT_EMPTY", "no string!!!")), 1u);
    EXPECT_EQ(log.Count("Mire::GetLocalizedString :Error: no string for \"tt_ok\"."), 1u);
    EXPECT_EQ(log.Count("Mire::GetLocalizedString :Error: no string for \"TT_EMPTY\"."), 1u);
}

TEST(MireStringTable, Languages) {
    Mire::StringTable given(WriteTable("<Stringlist lang=\"fr\"><Text id=\"A\">a</Text></Stringlist>"),
                            L"en");
    EXPECT_EQ(given.GetLanguage(), L"en");
    EXPECT_EQ(given.GetFileLanguage(), L"fr");

    Mire::StringTable fromFile(WriteTable("<Stringlist lang=\"jap\"><Text id=\"A\">a</Text></Stringlist>"),
                               L"");
    EXPECT_EQ(fromFile.GetLanguage(), L"jap");
    // A second file adds its texts; the language chosen first stays.
    EXPECT_TRUE(
        fromFile.Load(WriteTable("<Stringlist lang=\"ko-kr\"><Text id=\"B\">b</Text></Stringlist>"), false));
    EXPECT_EQ(fromFile.GetLanguage(), L"jap");
    EXPECT_EQ(fromFile.GetFileLanguage(), L"ko-kr");
    EXPECT_EQ(Mire::GetLocalizedString(fromFile, L"B"), L"b");
}

// A table nesting its elements far deeper than any file of the game is damaged: loading stops at the
// refused element (at once, with a line in the log) and keeps the texts read before it.
TEST(MireStringTable, ATableNestedTooDeeplyKeepsTheTextsBeforeIt) {
    std::string body = "<Stringlist lang=\"en\">\n<Text id=\"TT_OK\">OK</Text>\n";
    for (int i = 0; i < 200000; ++i)
        body += "<Text>";
    const std::wstring path = WriteTable(body);
    MireTest::LogCapture log;
    Mire::StringTable table(path, L"en");
    EXPECT_EQ(
        log.Count("Mire::XMLParser::NextElement : ERROR : elements nested deeper than 256 levels on line 3 "
                  "of '" +
                  std::string(path.begin(), path.end()) + "'; the file is damaged."),
        1u);
    EXPECT_EQ(Mire::GetLocalizedString(table, L"TT_OK"), L"OK");
}

TEST(MireStringTable, MissingFileGivesAnEmptyTable) {
    MireTest::LogCapture log;
    const std::wstring missing = WriteTable("") + L".missing";
    Mire::StringTable table(missing, L"en");
    EXPECT_FALSE(table.Load(missing, true));
    EXPECT_EQ(table.GetPath(), missing);
    EXPECT_EQ(Mire::GetLocalizedString(table, L"TT_OK"), L"");
    EXPECT_TRUE(log.Has(MireTest::BoxLine("TT_OK", "no string!!!")));
}

} // namespace
