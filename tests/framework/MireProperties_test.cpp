/*
 * Checks with GoogleTest that a store of integers, booleans, doubles, strings and string vectors
 * survives a trip through its XML and binary file forms, and that damaged input gives the expected
 * errors. A test fills a store or writes raw bytes to a temporary file, runs a writer or parser
 * built on a pointer to a store, and then compares bytes, values or log lines. The path's
 * extension alone selects the form, for writing and reading alike. A parser adds to the store it
 * points at, so what the store held before the call matters. Tests that look at the log create
 * their capture before the calls that write to it.
 */
#include "framework/MireProperties.h"

#include "tests/framework/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Widens one char at a time with no decoding, so it is right for ASCII only. Paths, file names and
// expected messages passed through it must stay ASCII.
std::wstring Wide(const std::string &text) {
    return std::wstring(text.begin(), text.end());
}

// Asks for a directory on every call, so a test calls this once per file and keeps the path for
// both the write and the read.
std::string TempFile(const char *name) {
    return MireTest::MakeTempDir("props") + "/" + name;
}

// Uses EXPECT rather than ASSERT, so one run reports every kind of value that differs. Doubles are
// compared exactly, with no tolerance.
void ExpectSameStore(const Mire::MireProperties &a, const Mire::MireProperties &b) {
    EXPECT_EQ(a.Integers(), b.Integers());
    EXPECT_EQ(a.Booleans(), b.Booleans());
    EXPECT_EQ(a.Doubles(), b.Doubles());
    EXPECT_EQ(a.Strings(), b.Strings());
    EXPECT_EQ(a.StringVectors(), b.StringVectors());
}

// Keys are set out of order, SfxVolume before MusicVolume, so the byte comparison also proves that
// the writer's output follows key order and not insertion order. Gamma is 1.5 because six decimals
// hold it exactly, which lets the XML form pass an exact comparison.
Mire::MireProperties SettingsStore() {
    Mire::MireProperties store;
    store.SetInteger(L"SfxVolume", -5);
    store.SetInteger(L"MusicVolume", 80);
    store.SetBoolean(L"Muted", false);
    store.SetBoolean(L"IsWindowed", true);
    store.SetDouble(L"Gamma", 1.5);
    // Covers the characters that need escaping and a run of two spaces. The first space is written
    // as it is and the second as &nbsp;, so the run is still two spaces when read back.
    store.SetString(L"Title", L"a<b & \"c\"  d");
    store.SetString(L"Language", L"en");
    store.SetStringVector(L"Recent", {L"one", L"t<wo"});
    // An empty vector has to come back as a key with no elements, not as a missing key. In XML it
    // is a self-closing element.
    store.SetStringVector(L"Empty", {});
    return store;
}

// Built by hand from the format's byte rules: blocks Integer, Boolean, Double, String, vectors,
// each in key order, one tab per level, values escaped.
const char kSettingsXml[] = "\xEF\xBB\xBF<Properties>\n"
                            "\t<Integer id=\"MusicVolume\">80</Integer>\n"
                            "\t<Integer id=\"SfxVolume\">-5</Integer>\n"
                            "\t<Boolean id=\"IsWindowed\">true</Boolean>\n"
                            "\t<Boolean id=\"Muted\">false</Boolean>\n"
                            "\t<Double id=\"Gamma\">1.500000</Double>\n"
                            "\t<String id=\"Language\">en</String>\n"
                            "\t<String id=\"Title\">a&lt;b &amp; &quot;c&quot; &nbsp;d</String>\n"
                            "\t<StringVector id=\"Empty\" />\n"
                            "\t<StringVector id=\"Recent\">\n"
                            "\t\t<String>one</String>\n"
                            "\t\t<String>t&lt;wo</String>\n"
                            "\t</StringVector>\n"
                            "</Properties>\n";

TEST(MireProperties, XmlFileIsByteExactAndReadsBack) {
    const std::string path = TempFile("settings.xml");
    const Mire::MireProperties store = SettingsStore();
    Mire::MirePropertiesWriter writer(&store);
    ASSERT_TRUE(writer.WritePropertiesFile(Wide(path)));
    // Compares the whole file, byte order mark and final newline included, so any change to the
    // layout has to be made in kSettingsXml as well.
    EXPECT_EQ(MireTest::ReadFileBytes(path), kSettingsXml);

    Mire::MireProperties read;
    Mire::MirePropertiesParser parser(&read);
    EXPECT_TRUE(parser.ParsePropertiesFile(Wide(path)));
    ExpectSameStore(read, store);
}

TEST(MireProperties, BinaryFormRoundTripsAndIsChosenByExtension) {
    Mire::MireProperties store = SettingsStore();
    // XML writes six decimals, as in 1.500000, so this value would come back from it as 0.1.
    store.SetDouble(L"Precise", 0.1 + 1e-12); // the binary form keeps every bit
    store.SetString(L"Wide", L"\u4E2D\U0001F600");
    // Binary strings carry entities too, so text with ampersands, quotes and double spaces must be
    // escaped and unescaped exactly once.
    store.SetStringVector(L"Escapes", {L"a&b", L"\"q\"", L"x  y"});
    // A name with an unrelated extension and a name with none both select the binary form.
    for (const char *name : {"settings.dat", "settings"}) {
        SCOPED_TRACE(name);
        const std::string path = TempFile(name);
        Mire::MirePropertiesWriter writer(&store);
        ASSERT_TRUE(writer.WritePropertiesFile(Wide(path)));
        EXPECT_EQ(MireTest::ReadFileBytes(path).substr(0, 4), "skbp");
        Mire::MireProperties read;
        Mire::MirePropertiesParser parser(&read);
        EXPECT_TRUE(parser.ParsePropertiesFile(Wide(path)));
        ExpectSameStore(read, store);
    }
    // "XML" in capitals is still the XML form.
    const std::string upper = TempFile("settings.XML");
    Mire::MirePropertiesWriter writer(&store);
    ASSERT_TRUE(writer.WritePropertiesFile(Wide(upper)));
    // Only the first four bytes are checked, the byte order mark and the opening bracket. The
    // store is not read back and compared here because Precise does not survive six decimals.
    EXPECT_EQ(MireTest::ReadFileBytes(upper).substr(0, 4), "\xEF\xBB\xBF<");
}

// Four bytes, lowest first: 9 becomes 09 00 00 00. The cast to unsigned keeps the shift well
// defined for negative values, so -5 gives FB FF FF FF.
std::string Int32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
    return s;
}

// A two-byte length, low byte first, followed by the text: "a" becomes 01 00 61. The high byte is
// fixed at zero, so the text must be shorter than 256 bytes.
std::string Str(const std::string &ascii) {
    return std::string(1, char(ascii.size())) + std::string(1, '\0') + ascii;
}

// After the marker, each block is a type, an entry count and the entries. Here type 1 holds one
// boolean, type 4 holds one vector of two strings, and type 0 announces three strings but supplies
// one. Running out of data there still counts as success, and the entry already read is kept.
TEST(MireProperties, BinaryReaderSkipsStrayTypesAndStopsAtTheEnd) {
    // A stray type 9 costs its four bytes; the file then ends in the middle of a String block.
    const std::string bytes = "skbp" + Int32(9) + Int32(1) + Int32(1) + Str("a") + "\x07" + Int32(4) +
                              Int32(1) + Str("v") + Int32(2) + Str("x&amp;y") + Str("z") + Int32(0) +
                              Int32(3) + Str("s") + Str("t&lt;u");
    const std::string path = TempFile("stray.bin");
    ASSERT_TRUE(MireTest::WriteFileBytes(path, bytes));
    Mire::MireProperties read;
    Mire::MirePropertiesParser parser(&read);
    EXPECT_TRUE(parser.ParsePropertiesFile(Wide(path)));
    // The value byte is 7, so any nonzero byte has to read as true, not just 1.
    EXPECT_EQ(read.Booleans(), (std::map<std::wstring, bool>{{L"a", true}}));
    // Lengths count the escaped bytes: "x&amp;y" is stored with length 7 and becomes three
    // characters once unescaped.
    EXPECT_EQ(read.GetStringVector(L"v"), (std::vector<std::wstring>{L"x&y", L"z"}));
    EXPECT_EQ(read.Strings(), (std::map<std::wstring, std::wstring>{{L"s", L"t<u"}}));
}

TEST(MireProperties, BinaryReaderRefusals) {
    MireTest::LogCapture log;
    const std::string dir = MireTest::MakeTempDir("props");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/bad.bin", "skbX" + Int32(2)));
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/short.bin", "sk"));
    Mire::MireProperties read;
    // Set beforehand so the last check can show that refused files leave the store's contents
    // alone.
    read.SetInteger(L"kept", 1);
    for (const char *name : {"bad.bin", "short.bin"}) {
        Mire::MirePropertiesParser parser(&read);
        EXPECT_FALSE(parser.ParsePropertiesFile(Wide(dir + "/" + name)));
        EXPECT_TRUE(
            log.Has("Mire::MirePropertiesParser::ParsePropertiesFileBinary :Error: Failed to Parse Binary "
                    "Properties File \"" +
                    dir + "/" + name + "\" with Bad Header."));
    }
    // Taken after the two refusals have logged, so the comparison below sees only what the missing
    // file adds.
    const size_t lines = log.Lines().size();
    Mire::MirePropertiesParser parser(&read);
    EXPECT_FALSE(parser.ParsePropertiesFile(Wide(dir + "/missing.bin")));
    EXPECT_EQ(log.Lines().size(), lines); // a missing binary file is not logged
    EXPECT_EQ(read.Integers().size(), 1u);
}

TEST(MireProperties, XmlReaderAcceptsBothVectorNamesAndAllValueSpellings) {
    const std::string path = TempFile("mixed.xml");
    ASSERT_TRUE(MireTest::WriteFileBytes(
        path, "<Properties>\n"
              "<StringArray id=\"old\"><String>a</String><String></String></StringArray>\n"
              "<StringVector id=\"new\"><String>b &amp; c</String></StringVector>\n"
              "<Boolean id=\"b1\">yes</Boolean><Boolean id=\"b2\">On</Boolean>\n"
              "<Boolean id=\"b3\">TRUE</Boolean><Boolean id=\"b4\">1</Boolean>\n"
              "<Boolean id=\"b5\">no</Boolean><Boolean id=\"b6\">oFF</Boolean>\n"
              "<Boolean id=\"b7\">False</Boolean><Boolean id=\"b8\">0</Boolean>\n"
              "<Integer id=\"hex\">0x1F</Integer><Integer id=\"neg\">-7</Integer>\n"
              "<Double id=\"d\">-2.25</Double>\n"
              "<String>no id</String>\n"
              "</Properties>\n"
              "<Properties><Integer id=\"second\">2</Integer></Properties>\n"));
    Mire::MireProperties read;
    Mire::MirePropertiesParser parser(&read);
    EXPECT_TRUE(parser.ParsePropertiesFile(Wide(path)));
    EXPECT_EQ(read.GetStringVector(L"old"), (std::vector<std::wstring>{L"a", L""}));
    EXPECT_EQ(read.GetStringVector(L"new"), (std::vector<std::wstring>{L"b & c"}));
    // Each lookup passes the opposite of the expected value as its default, so a key that was
    // never stored fails the check instead of passing by luck.
    for (const wchar_t *key : {L"b1", L"b2", L"b3", L"b4"})
        EXPECT_TRUE(read.GetBoolean(key, false)) << key;
    for (const wchar_t *key : {L"b5", L"b6", L"b7", L"b8"})
        EXPECT_FALSE(read.GetBoolean(key, true)) << key;
    // Hexadecimal is accepted for integers: 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(read.GetInteger(L"hex"), 31);
    EXPECT_EQ(read.GetInteger(L"neg"), -7);
    EXPECT_EQ(read.GetDouble(L"d"), -2.25);
    EXPECT_EQ(read.GetString(L""), L"no id");
    // The file has two Properties elements at the top level, and the entries of both end up in the
    // same store.
    EXPECT_EQ(read.GetInteger(L"second"), 2);
}

TEST(MireProperties, XmlParseErrorsNameTheLineAndFile) {
    struct Case {
        const char *body;
        std::string error;
    };
    const Case cases[] = {
        {"<Properties>\n<Boolean id=\"b\">maybe</Boolean>\n</Properties>",
         "Invalid Boolean Value: 'MAYBE' on Line 2"},
        {"<Properties>\n\n<Integer id=\"i\">12a</Integer>\n</Properties>",
         "Invalid Integer Value: '12a' on Line 3"},
        {"<Properties>\n<Double id=\"d\">1e5</Double>\n</Properties>",
         "Invalid Double Value: '1e5' on Line 2"},
        {"<Properties>\n<Colour id=\"c\">1</Colour>\n</Properties>", "Invalid Section 'Colour' on Line 2"},
        {"<Other/>", "Invalid Section 'Other' on Line 1"},
        {"stray text<Properties/>", "Element Not Expected 'stray text' on Line 1"},
        {"<Properties>\n<String id=\"s\"><b>x</b></String>\n</Properties>",
         "Unexpected Section: 'b' on Line 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        MireTest::LogCapture log;
        const std::string path = TempFile("broken.xml");
        ASSERT_TRUE(MireTest::WriteFileBytes(path, c.body));
        Mire::MireProperties read;
        Mire::MirePropertiesParser parser(&read);
        EXPECT_FALSE(parser.ParsePropertiesFile(Wide(path)));
        // The trailing space is part of the message, both in the error text and in the log.
        const std::string text = c.error + " in File '" + path + "' ";
        EXPECT_EQ(parser.GetErrorText(), Wide(text));
        EXPECT_TRUE(log.Has("Mire::MirePropertiesParser::Fail :Error: " + text));
    }
}

// Each entry is read on its own: one that can't be read fails the parse, with the first failure
// logged, and costs nothing but itself.
TEST(MireProperties, AnEntryThatCantBeReadCostsOnlyItself) {
    const std::string path = TempFile("settings.xml");
    // Five pieces cannot be read: loud, maybe, the Colour element with its children, 1,5 and the
    // stray text. Good entries are placed between and after them, one in a second Properties
    // element, to show that reading carries on.
    ASSERT_TRUE(MireTest::WriteFileBytes(path, "<Properties>\n"
                                               "<Integer id=\"MusicVolume\">loud</Integer>\n"
                                               "<Integer id=\"SfxVolume\">30</Integer>\n"
                                               "<Boolean id=\"Muted\">maybe</Boolean>\n"
                                               "<Colour id=\"c\"><Red>1</Red><Green/></Colour>\n"
                                               "<Double id=\"Gamma\">1,5</Double>\n"
                                               "stray\n"
                                               "<String id=\"Language\">fr</String>\n"
                                               "<Boolean id=\"IsWindowed\">no</Boolean>\n"
                                               "</Properties>\n"
                                               "<Properties><Integer id=\"LastUserId\">1</Integer></Properties>\n"));
    MireTest::LogCapture log;
    Mire::MireProperties read;
    Mire::MirePropertiesParser parser(&read);
    EXPECT_FALSE(parser.ParsePropertiesFile(Wide(path)));
    // MusicVolume is absent rather than stored as 0, so a caller's own default still applies to
    // it.
    EXPECT_EQ(read.Integers(), (std::map<std::wstring, int>{{L"LastUserId", 1}, {L"SfxVolume", 30}}));
    EXPECT_EQ(read.Booleans(), (std::map<std::wstring, bool>{{L"IsWindowed", false}}));
    EXPECT_TRUE(read.Doubles().empty());
    EXPECT_EQ(read.Strings(), (std::map<std::wstring, std::wstring>{{L"Language", L"fr"}}));
    const std::string error = "Invalid Integer Value: 'loud' on Line 2 in File '" + path + "' ";
    EXPECT_EQ(parser.GetErrorText(), Wide(error));
    size_t failures = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test, and each match adds 1.
    for (const std::string &line : log.Lines())
        failures += line.rfind("Mire::MirePropertiesParser::Fail :Error: ", 0) == 0;
    EXPECT_EQ(failures, 1u);
    EXPECT_TRUE(log.Has("Mire::MirePropertiesParser::Fail :Error: " + error));
}

// A zero character would end the file for the reader: it is written as U+FFFD, and what follows it
// is read back.
TEST(MireProperties, AZeroCharacterDoesNotCutTheFileShort) {
    const std::string path = TempFile("settings.xml");
    Mire::MireProperties store;
    // The explicit length of 3 is needed: without it the string would end at the zero and hold
    // only x.
    store.SetString(L"A", std::wstring(L"x\0y", 3));
    // B sorts after A and is therefore written after it, so it would be lost if the file ended at
    // the zero character.
    store.SetString(L"B", L"after");
    Mire::MirePropertiesWriter writer(&store);
    ASSERT_TRUE(writer.WritePropertiesFile(Wide(path)));
    Mire::MireProperties read;
    Mire::MirePropertiesParser parser(&read);
    EXPECT_TRUE(parser.ParsePropertiesFile(Wide(path)));
    EXPECT_EQ(read.Strings(), (std::map<std::wstring, std::wstring>{{L"A", L"x\uFFFDy"}, {L"B", L"after"}}));
}

TEST(MireProperties, SyntaxErrorKeepsEarlierEntries) {
    const std::string path = TempFile("syntax.xml");
    ASSERT_TRUE(MireTest::WriteFileBytes(path, "<Properties>\n<Integer id=\"a\">1</Integer>\n\n\n\n\n"
                                               "<Integer id=\"b\" <>2</Integer>\n</Properties>\n"));
    Mire::MireProperties read;
    Mire::MirePropertiesParser parser(&read);
    EXPECT_FALSE(parser.ParsePropertiesFile(Wide(path)));
    // Only the line and file part is matched, which leaves the wording of the syntax message free
    // to change.
    EXPECT_EQ(parser.GetErrorText().find(L" on Line 7 in File '" + Wide(path) + L"' ") != std::wstring::npos,
              true)
        << std::string(parser.GetErrorText().begin(), parser.GetErrorText().end());
    EXPECT_EQ(read.GetInteger(L"a", 0), 1);
}

TEST(MireProperties, WarningsAndFailedWritesAreLogged) {
    MireTest::LogCapture log;
    const std::string dir = MireTest::MakeTempDir("props");
    Mire::MireProperties store;
    EXPECT_EQ(store.GetInteger(L"Missing"), 0);
    EXPECT_EQ(store.GetString(L"Missing"), L"");
    EXPECT_TRUE(store.GetStringVector(L"Missing").empty());
    Mire::MirePropertiesParser parser(&store);
    // A missing XML file logs a warning, whereas a missing binary file fails silently.
    EXPECT_FALSE(parser.ParsePropertiesFile(Wide(dir + "/none.xml")));
    EXPECT_TRUE(log.Has(
        "Mire::MireProperties::GetInteger :Warning: Missing Integer Variable not found. {Default = 0;}"));
    EXPECT_TRUE(log.Has(
        "Mire::MireProperties::GetString :Warning: Missing String Variable not found. {Default = ;}"));
    EXPECT_TRUE(log.Has(
        "Mire::MireProperties::GetStringVector :Warning: Missing String Vector not found. Default = {}"));
    EXPECT_TRUE(
        log.Has("Mire::MirePropertiesParser::ParsePropertiesFile :Warning: Properties File not found: \"" +
                dir + "/none.xml\"."));

    // A regular file stands where the paths below need a directory, so neither file can be created
    // and both forms reach the write failure.
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/plain", "x"));
    store.SetInteger(L"a", 1);
    for (const char *name : {"/plain/settings.xml", "/plain/settings.dat"}) {
        Mire::MirePropertiesWriter writer(&store);
        EXPECT_FALSE(writer.WritePropertiesFile(Wide(dir + name)));
        EXPECT_TRUE(writer.HasFailed());
        EXPECT_TRUE(
            log.Has("Mire::MirePropertiesWriter::Fail :Error: Could not write File '" + dir + name + "'"));
    }
    // A writer built without a store has nothing to write, so it fails with its own message even
    // though the directory is usable.
    Mire::MirePropertiesWriter nowhere;
    EXPECT_FALSE(nowhere.WritePropertiesFile(Wide(dir + "/x.xml")));
    EXPECT_TRUE(
        log.Has("Mire::MirePropertiesWriter::Fail :Error: Error: Cannot write NULL Properties Pointer."));
}

TEST(MireProperties, LaterFilesOverrideEarlierOnes) {
    const std::string dir = MireTest::MakeTempDir("props");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/a.xml", "<Properties><Integer id=\"v\">1</Integer>"
                                                         "<Integer id=\"only\">5</Integer></Properties>"));
    ASSERT_TRUE(
        MireTest::WriteFileBytes(dir + "/b.xml", "<Properties><Integer id=\"v\">2</Integer></Properties>"));
    Mire::MireProperties store;
    // Two parsers share one store, and the order of the parse calls decides which value wins: v
    // goes from 1 to 2. The second parse does not clear the store, so the key only keeps its 5.
    Mire::MirePropertiesParser first(&store), second(&store);
    EXPECT_TRUE(first.ParsePropertiesFile(Wide(dir + "/a.xml")));
    EXPECT_TRUE(second.ParsePropertiesFile(Wide(dir + "/b.xml")));
    EXPECT_EQ(store.GetInteger(L"v"), 2);
    EXPECT_EQ(store.GetInteger(L"only"), 5);
}

} // namespace
