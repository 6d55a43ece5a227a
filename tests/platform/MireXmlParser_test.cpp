/*
 * Writes small documents to temporary files, reads them back through the parser and compares the
 * outcome with lists of strings. Parse opens one document with a parser of its own, and ReadAll
 * pulls elements until NextElement returns false, turning each into one line and adding a last
 * line if the parser failed. The tests for bounds and for opening keep one parser over several
 * files instead, so state left from an earlier file would show. The accessor and unescape tests at
 * the end need no file.
 */
#include "platform/MireXmlParser.h"

#include "platform/KTextEncoding.h"
#include "platform/MireString.h"
#include "tests/platform/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns each byte into one character, to compare paths with the wide text the parser returns.
std::wstring Wide(const std::string &path) {
    return Mire::WidenString(path);
}

// One line per element: kind, name or text, attributes, section; an error ends the list with its
// text and line number.
std::vector<std::wstring> ReadAll(Mire::XMLParser &parser) {
    std::vector<std::wstring> out;
    Mire::XMLElement e;
    // NextElement returns false both at the end of the document and on an error; only HasFailed,
    // asked after the loop, tells them apart.
    while (parser.NextElement(&e)) {
        std::wstring line;
        switch (e.type) {
        case Mire::XMLElement::TYPE_START:
            line = L"S:" + e.value;
            if (!e.attributes.empty()) {
                line += L"{";
                // The order is that of the container, not of the document: <a b='1 2'/> lists 2'/
                // before b.
                for (const auto &[name, value] : e.attributes)
                    line += name + L"=" + value + L";";
                line += L"}";
            }
            break;
        case Mire::XMLElement::TYPE_END:
            line = L"E:" + e.value;
            break;
        case Mire::XMLElement::TYPE_TEXT:
            line = L"T:" + e.value;
            break;
        case Mire::XMLElement::TYPE_INSTRUCTION:
            line = L"I:" + e.value + L"|" + e.instruction;
            break;
        default:
            // No fixture expects this mark, so an element of another type fails the comparison.
            line = L"?";
        }
        // The section is the path of open elements. A start tag shows only its parents, while an
        // end tag includes itself: S:item@root, but E:item@root/item.
        out.push_back(line + L"@" + e.section);
    }
    if (parser.HasFailed())
        out.push_back(L"!" + parser.GetErrorText() + L"#" + std::to_wstring(parser.GetCurrentLineNum()));
    return out;
}

std::vector<std::wstring> Parse(const std::string &bytes) {
    const std::string path = MireTest::MakeTempDir("xml") + "/doc.xml";
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(MireTest::WriteFileBytes(path, bytes));
    Mire::XMLParser parser;
    // A file that does not open gives a line no fixture lists, so the test fails with a readable
    // reason.
    if (!parser.OpenFile(path)) return {L"(not opened)"};
    return ReadAll(parser);
}

using Elements = std::vector<std::wstring>;

// The elements are written in the notation of ReadAll.
struct Fixture {
    const char *name;
    std::string xml;
    Elements elements;
};

// Where the slash stands decides whether a tag closes itself. After the element name or a
// double-quoted value it does, even as the last character inside the quotes. After a bare name or
// value it becomes part of that word: <a b/> has an attribute named "b/" and stays open, so the
// <c/> after it lies inside a. Single quotes do not group, so b='1 2' splits at the space.
TEST(MireXmlParser, ReadsTheDialect) {
    // An entity runs from '&' to the next ';', and an unknown one becomes a plain '&': in "a & b;
    // c" the part "& b;" is read as one, which leaves "a & c". With no ';' after it the text
    // stays, as in "&more". A <!-- without whitespace behind it starts an element named after all
    // that follows, so the next end tag does not match.
    const Fixture fixtures[] = {
        {"document",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root a=\"1\" b='x'>\n  <item name=\"one\"/>\n"
         "  text   here \n</root>\n",
         {L"I:xml| version=\"1.0\" encoding=\"utf-8\"@", L"S:root{a=1;b='x';}@", L"S:item{name=one;}@root",
          L"E:item@root/item", L"T:text here@root", L"E:root@root"}},
        {"bare instruction", "<?xml?><a/>", {L"I:xml|@", L"S:a@", L"E:a@a"}},
        {"self-closing", "<a/>", {L"S:a@", L"E:a@a"}},
        {"self-closing after a space", "<a />", {L"S:a@", L"E:a@a"}},
        {"slash after a quoted value", "<a b=\"1\"/>", {L"S:a{b=1;}@", L"E:a@a"}},
        {"slash inside the quotes", "<a b=\"1/\">", {L"S:a{b=1;}@", L"E:a@a"}},
        {"bare name before the slash stays open", "<a b/><c/>", {L"S:a{b/=;}@", L"S:c@a", L"E:c@a/c"}},
        {"attributes need whitespace between them", "<a b=\"1\"c=\"2\"/>", {L"S:a{b=1c=2;}@", L"E:a@a"}},
        {"spaces around '=', empty and bare values", "<a b = \"1\" c=\"\" d/>", {L"S:a{b=1;c=;d/=;}@"}},
        {"repeated attribute keeps the later value", "<a b=\"1\" b=\"2\"/>", {L"S:a{b=2;}@", L"E:a@a"}},
        {"whitespace inside quotes is kept", "<a b=\" x  y \"/>", {L"S:a{b= x  y ;}@", L"E:a@a"}},
        {"entities in attributes",
         "<a t=\"&lt;&amp;&quot;&apos;&nbsp;&cr;&bogus;&#65;\"/>",
         {L"S:a{t=<&\"' \n&&;}@", L"E:a@a"}},
        {"text collapses whitespace, no-break space included",
         "<a>  x \t\n y\xA0z  </a>",
         {L"S:a@", L"T:x y z@a", L"E:a@a"}},
        {"quotes in text keep what is inside",
         "<a>say \"a  <b>\" ok</a>",
         {L"S:a@", L"T:say \"a  <b>\" ok@a", L"E:a@a"}},
        {"entities in text",
         "<a>x &amp; y &gt; &lt;z&unknown; q &more</a>",
         {L"S:a@", L"T:x & y > <z& q &more@a", L"E:a@a"}},
        {"an '&' swallows up to the next ';'", "<a>a & b; c</a>", {L"S:a@", L"T:a & c@a", L"E:a@a"}},
        {"comment", "<a><!-- c <b> \"x --><b/></a>", {L"S:a@", L"S:b@a", L"E:b@a/b", L"E:a@a"}},
        {"a comment needs whitespace after <!--",
         "<a><!--x--></a>",
         {L"S:a@", L"S:!--x--@a", L"!End 'a' Doesn't Match Start '!--x--'#1"}},
        {"open elements at the end are not checked", "<a><b>", {L"S:a@", L"S:b@a"}},
        {"document type reads as an open element",
         "<!DOCTYPE x>\n<a/>",
         {L"S:!DOCTYPE{x=;}@", L"S:a@!DOCTYPE", L"E:a@!DOCTYPE/a"}},
        {"single quotes are ordinary", "<a b='1 2'/>", {L"S:a{2'/=;b='1;}@"}},
        {"clean end after trailing whitespace", "<a></a>\n \n", {L"S:a@", L"E:a@a"}},
    };
    for (const auto &f : fixtures)
        EXPECT_EQ(Parse(f.xml), f.elements) << f.name;
}

TEST(MireXmlParser, ReportsEveryErrorWithItsLine) {
    // Elements read before the error are still delivered, and the number after '#' is the line
    // reached when it was found. Text after the root fails even though whitespace there is a clean
    // end.
    const Fixture fixtures[] = {
        {"'<' inside a tag", "<a>\n<b>\n<c<d>", {L"S:a@", L"S:b@a", L"!Unexpected '<'#3"}},
        {"'>' in text", "<a>\n x > y</a>", {L"S:a@", L"!Unexpected '>'#2"}},
        {"'>' between elements", "<a/>>", {L"S:a@", L"E:a@a", L"!Unexpected '>'#1"}},
        {"end tag at top level", "\n\n</a>", {L"!Unexpected End#3"}},
        {"mismatched end tag", "<a>\n<b>\n</a>", {L"S:a@", L"S:b@a", L"!End 'a' Doesn't Match Start 'b'#3"}},
        {"control character", "<a>\n\x01</a>", {L"S:a@", L"!Illegal Character#2"}},
        {"end inside a tag", "<a>\n<b", {L"S:a@", L"!Unexpected End of File#2"}},
        {"text after the root", "<a/>text", {L"S:a@", L"E:a@a", L"!Unexpected End of File#1"}},
        {"end inside an instruction", "<?xml ", {L"!Unexpected End of File#1"}},
    };
    for (const auto &f : fixtures)
        EXPECT_EQ(Parse(f.xml), f.elements) << f.name;
}

// depth elements each in the one before, one a line, the innermost self-closing, all closed again.
std::string Nested(int depth) {
    std::string xml;
    for (int i = 1; i < depth; ++i)
        xml += "<e>\n";
    xml += "<leaf/>";
    for (int i = 1; i < depth; ++i)
        xml += "</e>";
    return xml;
}

// A file nesting its elements deeper than any file of the game is damaged: the start tag past the bound
// fails (with a line in the log), whatever follows; one at the bound reads whole. A parser reopened after
// the refusal counts afresh.
TEST(MireXmlParser, RefusesElementsNestedDeeperThanTheBound) {
    // The log lines expected below spell out 256, so they have to change together with the bound.
    ASSERT_EQ(Mire::XMLParser::kMostDepth, 256);
    const std::string dir = MireTest::MakeTempDir("xml");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/deep.xml", Nested(257)));
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/bound.xml", Nested(256)));
    // As a hostile string table might nest them: 200,000 deep, never closed.
    std::string hostile = "<Stringlist>";
    for (int i = 0; i < 200000; ++i)
        hostile += "<Text>";
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/hostile.xml", hostile));

    Mire::XMLParser parser;
    // The order of the rows matters: bound.xml follows each refused file, so a depth carried over
    // from the one before would make it fail.
    const struct {
        const char *file;
        size_t starts;
        const char *line; // the log's line, or none when the file reads whole
    } cases[] = {
        {"deep.xml", 256,
         "Mire::XMLParser::NextElement : ERROR : elements nested deeper than 256 levels on line 257 of "
         "'{dir}/deep.xml'; the file is damaged."},
        {"bound.xml", 256, nullptr},
        {"hostile.xml", 256,
         "Mire::XMLParser::NextElement : ERROR : elements nested deeper than 256 levels on line 1 of "
         "'{dir}/hostile.xml'; the file is damaged."},
        {"bound.xml", 256, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // A new capture for each row, made before the file opens, so that the messages compared
        // belong to this row alone.
        ImageTest::LogCapture log;
        ASSERT_TRUE(parser.OpenFile(dir + "/" + c.file));
        const Elements read = ReadAll(parser);
        // With a start position of 0, rfind looks only at the beginning of the string, so this
        // counts the lines that start with "S:".
        const size_t starts = size_t(std::count_if(
            read.begin(), read.end(), [](const std::wstring &e) { return e.rfind(L"S:", 0) == 0; }));
        EXPECT_EQ(starts, c.starts);
        if (c.line) {
            std::string line = c.line;
            // The directory is known only at run time, so the five characters of {dir} give way to
            // it here.
            line.replace(line.find("{dir}"), 5, dir);
            EXPECT_EQ(parser.GetErrorText(), L"Elements Nested Too Deeply");
            EXPECT_TRUE(parser.HasFailed());
            EXPECT_EQ(log.Messages(), std::vector<std::string>{line});
        } else {
            EXPECT_FALSE(parser.HasFailed()) << Mire::NarrowString(parser.GetErrorText());
            // The last element read is the end of the outermost e, which shows that all levels
            // were closed again.
            EXPECT_EQ(read.back(), L"E:e@e");
            EXPECT_TRUE(log.Messages().empty());
        }
    }
}

// Every element carries the path of names around it: a path past the bound is refused (a file of a few
// long names around many elements took minutes to read), one at the bound reads.
TEST(MireXmlParser, RefusesAPathOfElementNamesLongerThanTheBound) {
    ASSERT_EQ(Mire::XMLParser::kMostPathLength, 4096u);
    const std::string dir = MireTest::MakeTempDir("xml");
    const std::string outer(3000, 'a');
    auto file = [&](size_t inner) {
        return "<" + outer + ">\n<" + std::string(inner, 'b') + "/>\n</" + outer + ">";
    };
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/bound.xml", file(1095)));
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/long.xml", file(1096)));
    Mire::XMLParser parser;

    ASSERT_TRUE(parser.OpenFile(dir + "/bound.xml"));
    // A start and an end for each of the two elements.
    EXPECT_EQ(ReadAll(parser).size(), 4u);
    EXPECT_FALSE(parser.HasFailed()) << Mire::NarrowString(parser.GetErrorText());

    // Starts only after the good file has been read, so the one message expected belongs to
    // long.xml.
    ImageTest::LogCapture log;
    ASSERT_TRUE(parser.OpenFile(dir + "/long.xml"));
    const std::vector<std::wstring> read = ReadAll(parser);
    ASSERT_EQ(read.size(), 2u); // the outer element, then the error
    EXPECT_EQ(read[0], L"S:" + Wide(outer) + L"@");
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Element Path Too Long");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{
                                  "Mire::XMLParser::NextElement : ERROR : element names nested longer than 4096 "
                                  "characters on line 2 of '" + dir + "/long.xml'; the file is damaged."});
}

TEST(MireXmlParser, OpenFailures) {
    const std::string dir = MireTest::MakeTempDir("xml");
    Mire::XMLParser parser;
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/ok.xml", "<a/>"));
    ASSERT_TRUE(parser.OpenFile(dir + "/ok.xml"));
    // The count is 1 as soon as a file is open and goes back to 0 when the next one fails to open.
    EXPECT_EQ(parser.GetCurrentLineNum(), 1);

    EXPECT_FALSE(parser.OpenFile(dir + "/missing.xml"));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), Wide("Unable to open file " + dir + "/missing.xml"));
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    EXPECT_EQ(parser.GetFileName(), Wide(dir + "/ok.xml")); // the last file that opened

    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/empty.xml", ""));
    EXPECT_FALSE(parser.OpenFile(Wide(dir + "/empty.xml")));
    // An empty file gives the same error as a missing one.
    EXPECT_EQ(parser.GetErrorText(), Wide("Unable to open file " + dir + "/empty.xml"));

    // Nothing but byte-order marks: no element, no error.
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/mark.xml", "\xFF\xFE\xFF\xFE"));
    // False without a failure: a caller has to ask HasFailed to tell a document with no content
    // from one that could not be opened. Unlike the failed opens above, this one does change the
    // file name.
    EXPECT_FALSE(parser.OpenFile(Wide(dir + "/mark.xml")));
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"");
    EXPECT_EQ(parser.GetFileName(), Wide(dir + "/mark.xml"));

    // A reopened parser starts afresh.
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/two.xml", "<x>\n<y/></x>"));
    ASSERT_TRUE(parser.OpenFile(dir + "/two.xml"));
    EXPECT_EQ(ReadAll(parser), (Elements{L"S:x@", L"S:y@x", L"E:y@x/y", L"E:x@x"}));
    // After the end the count stays at the last line reached.
    EXPECT_EQ(parser.GetCurrentLineNum(), 2);
}

std::string Encode(const std::wstring &text, long encoding) {
    // Four bytes are the most one character takes in these encodings, be it UTF-8 or a UTF-16
    // surrogate pair. The rest is cut off below.
    std::string out(text.size() * 4 + 4, '\0');
    long count = 0;
    for (wchar_t c : text)
        KTextCodec::encodeChar(count, uint32_t(c), encoding, out.data());
    // The count is in units of the encoding, so it is multiplied by the unit size to get bytes.
    out.resize(size_t(count * KTextCodec::unitSize(encoding)));
    return out;
}

TEST(MireXmlParser, ReadsEveryEncoding) {
    // The last character lies above U+FFFF, so it takes a surrogate pair in UTF-16 and four bytes
    // in UTF-8.
    const std::wstring doc = L"<t v=\"\u00E9\">\u0416x\U0001F600</t>";
    const Elements expected{L"S:t{v=\u00E9;}@", L"T:\u0416x\U0001F600@t", L"E:t@t"};
    EXPECT_EQ(Parse("\xFF\xFE" + Encode(doc, K_TEXT_UTF16LE)), expected);
    EXPECT_EQ(Parse("\xFE\xFF" + Encode(doc, K_TEXT_UTF16BE)), expected);
    EXPECT_EQ(Parse("\xEF\xBB\xBF" + Encode(doc, K_TEXT_UTF8)), expected);
    // The XML writer stores U+1F600 as two three-byte surrogate halves: one character again.
    EXPECT_EQ(Parse("\xEF\xBB\xBF<t v=\"\xC3\xA9\">\xD0\x96x\xED\xA0\xBD\xED\xB8\x80</t>"), expected);
    // Without a mark the bytes are 8-bit: U+0080..U+00FF, UTF-8 included.
    EXPECT_EQ(Parse("<t v=\"\xE9\">\xC3\xA9</t>"),
              (Elements{L"S:t{v=\u00E9;}@", L"T:\u00C3\u00A9@t", L"E:t@t"}));
    // A mark in the middle of the text is dropped too.
    EXPECT_EQ(Parse("\xEF\xBB\xBF<a>x\xEF\xBB\xBFy</a>"), (Elements{L"S:a@", L"T:xy@a", L"E:a@a"}));
}

TEST(MireXmlParser, AttributeAccessors) {
    Mire::XMLElement e;
    e.attributes = {
        {L"n", L"0xFFFFFFFF"}, {L"bad", L"12px"}, {L"empty", L""}, {L"f", L" 1.5\t"}, {L"c", L"0,5"}};
    EXPECT_TRUE(Mire::XMLElement::HasAttribute(&e, L"n"));
    EXPECT_FALSE(Mire::XMLElement::HasAttribute(&e, L"N"));
    EXPECT_FALSE(Mire::XMLElement::HasAttribute(nullptr, L"n"));
    // The text accessor returns what is stored, number or not; its default is only for a missing
    // attribute or a null element.
    EXPECT_EQ(Mire::XMLElement::GetAttribute(&e, L"bad", L"d"), L"12px");
    EXPECT_EQ(Mire::XMLElement::GetAttribute(&e, L"none", L"d"), L"d");
    EXPECT_EQ(Mire::XMLElement::GetAttribute(nullptr, L"n", L"d"), L"d");
    EXPECT_EQ(Mire::XMLElement::GetAttributeInt(&e, L"n", 7), -1);
    // Text that is no number gives the caller's default, not the 0 that ParseInt leaves.
    EXPECT_EQ(Mire::XMLElement::GetAttributeInt(&e, L"bad", 7), 7);
    EXPECT_EQ(Mire::XMLElement::GetAttributeInt(&e, L"empty", 7), 7);
    EXPECT_EQ(Mire::XMLElement::GetAttributeInt(&e, L"none", 7), 7);
    // The whitespace around the number is ignored.
    EXPECT_FLOAT_EQ(Mire::XMLElement::GetAttributeFloat(&e, L"f", 2), 1.5f);
    EXPECT_FLOAT_EQ(Mire::XMLElement::GetAttributeFloat(&e, L"c", 2), 2); // no decimal comma here
    EXPECT_FLOAT_EQ(Mire::XMLElement::GetAttributeFloat(&e, L"empty", 2), 2);
    EXPECT_FLOAT_EQ(Mire::XMLElement::GetAttributeFloat(nullptr, L"f", 2), 2);
}

TEST(MireXmlParser, UnescapeInvertsEscape) {
    const std::wstring text = L"a  <b> & \"c\" 'd'\n   e\u00E9";
    // The line break and the extra spaces travel as &cr; and &nbsp; and have to come back as they
    // were.
    EXPECT_EQ(Mire::XmlUnescape(Mire::XmlEscape(text)), text);
    // Text is decoded once, so "&amp;amp;" gives "&amp;". Names are case-sensitive and numeric
    // references unknown, so "&Amp;" and "&#38;" both end as the plain '&' of an unknown entity.
    EXPECT_EQ(Mire::XmlUnescape(L"&amp;amp; &Amp; &#38; & no"), L"&amp; & & & no");
    EXPECT_EQ(Mire::XmlUnescape(L"x &a; & y &b"), L"x & & y &b");
}

} // namespace
