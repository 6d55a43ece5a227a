// The depth of an XML text as TinyXML reads it, learnt without TinyXML: the depth of the document TinyXML
// builds from the same text, also where TinyXML's reading of a declaration, a reference or a UTF-8 lead
// byte makes a tag out of what looks like a value or a value out of what looks like tags, which could
// hide a text's nesting from a plainer count.
#include "framework/TinyXmlNesting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

// Recurses through the tree and counts elements alone: the document, text, comments and
// declarations add no level. For an element a holding an empty b, b gives 1, a gives 2 and the
// document returns 2. Without elements the result is 0.
int DomDepth(const TiXmlNode *node) {
    int deepest = 0;
    for (const TiXmlNode *child = node->FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, DomDepth(child));
    return node->ToElement() ? deepest + 1 : deepest;
}

// The four zero bytes count in the string's length, so a reader that looks a few bytes past a lead
// byte or a broken tag at the end of the text meets zeros inside the string.
std::string Padded(const std::string &text) {
    return text + std::string(4, '\0');
}

// TinyXML's own reading: the depth of the document it builds (elements read before an error included).
int TinyXmlsOwnDepth(const std::string &text, bool *failed = nullptr) {
    TiXmlDocument document;
    // Parse stops at the first zero byte. The padded temporary lives until the end of this
    // statement, long enough for the parse.
    document.Parse(Padded(text).c_str());
    if (failed) *failed = document.Error();
    return DomDepth(&document);
}

std::string Repeat(const std::string &part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// Each row is checked against the counter and against TinyXML itself, so a wrong depth in the
// table would show. In the row where a numeric reference runs to the next ';', the a tag lies
// inside the reference and r alone counts, giving 1. In the row about an error, the end tag of a
// arrives while b is open, so the depth stays at 2 and the nested c elements after it don't count.
TEST(TinyXmlNesting, CountsWhatTinyXmlReadsAsNesting) {
    const struct {
        const char *name;
        // In UTF-8, 0xC3 announces a two-byte character and takes the '<' after it, so the first a
        // tag becomes text and the depth is 2. After a latin1 declaration the same body gives 3.
        std::string text;
        int depth;
    } cases[] = {
        {"plain", "<?xml version=\"1.0\" encoding=\"utf-8\"?><Atlas><Cell id=\"a\"/><g><g/></g></Atlas>", 3},
        {"a quoted version value hides tags from the first '>'",
         "<?xml version=\"> <z q='\"?><a><a><a></a></a></a>", 3},
        {"a declaration inside an element closes nothing", "<a><?xml version=\"></a>\"?><b><b></b></b></a>",
         3},
        {"another declaration value is passed over up to a space",
         "<?xml foo=\"a version='b\" ?><a><a>'</a></a>", 0},
        {"a numeric reference runs to the next ';'", "<r>&#x<a>x;</r>", 1},
        {"a decimal one too", "<r>&#<a><a>#1;</r>", 1},
        {"a reference swallows a quote", "<r q='&#x'x;'><a/></r>", 2},
        {"a UTF-8 lead byte takes a '<' along", "<?xml?><r>\xC3<a><a></a></a></r>", 2},
        {"0xC0 and 0xC1 lead nothing, each '<' after them is read", "<?xml?><r>\xC0<a>\xC1<a></a></a></r>",
         3},
        {"not so in a declared 8-bit text", "<?xml encoding=\"latin1\"?><r>\xC3<a><a></a></a></r>", 3},
        {"nor after a quote in the 8-bit text", "<r q='\xE9'><a><a></a></a></r>", 3},
        {"after a byte-order mark", "\xEF\xBB\xBF<r q='\xC3'><a/>'><a/></r>", 2},
        {"a comment and character data hold no tags", "<r><!--<a>--><![CDATA[<a><a>]]><a/></r>", 2},
        {"a '<' before no name starts nothing", "<r>< a q='>'<a/></r>", 2},
        {"an element named by bytes from 127 up", "<r><\x7F><\xE9></\xE9></\x7F></r>", 3},
        {"an error ends the reading", "<a><b></a><c><c><c></c></c></c>", 2},
        {"nothing at all", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mire::TinyXmlDepth(Padded(c.text), 100), c.depth);
        // TinyXmlsOwnDepth pads its argument itself, so the bare text goes in.
        EXPECT_EQ(TinyXmlsOwnDepth(c.text), c.depth);
    }
}

// Texts of tokens chosen to meet every rule of TinyXML's reading in every order.
TEST(TinyXmlNesting, AgreesWithTinyXmlOnTextsOfEveryKindOfToken) {
    // Besides whole tags the list has fragments that change the meaning of what follows: a lone
    // quote, the start of a declaration or comment, a lead byte for two, three or four bytes. One
    // token is spelled as two adjacent literals because a hex escape takes in the hex digits after
    // it, and the letter a would become part of \xBF.
    const std::vector<std::string> tokens = {"<a>",
                                             "</a>",
                                             "<b>",
                                             "</b>",
                                             "<a/>",
                                             "<a x='1'>",
                                             "<b y=\"2\">",
                                             "<a q='>'>",
                                             "<?xml version=\"",
                                             "<?xml encoding=\"latin1\"?>",
                                             "<?xml?>",
                                             "<?XML version='1.0' encoding='UTF-8'?>",
                                             "'",
                                             "\"",
                                             ">",
                                             "<",
                                             "/",
                                             "&#x",
                                             "x;",
                                             "&#",
                                             "#1;",
                                             ";",
                                             "&amp;",
                                             "&",
                                             "\xC3",
                                             "\xE2",
                                             "\xF0",
                                             "\xEF\xBB\xBF",
                                             "<!--",
                                             "-->",
                                             "<![CDATA[",
                                             "]]>",
                                             "<!DOCTYPE x",
                                             " ",
                                             "\n",
                                             "t",
                                             "=",
                                             "<_c>",
                                             "</_c>",
                                             "<\xC3\xA9>",
                                             "</\xC3\xA9>",
                                             "< a>",
                                             "<?pi ",
                                             "?>",
                                             "version=\"",
                                             "encoding='",
                                             "standalone=",
                                             "<a",
                                             "</a",
                                             "b=",
                                             "<a b=c>",
                                             "\xEF\xBF\xBE",
                                             "<\xEF\xBB\xBF"
                                             "a>",
                                             "\x7F",
                                             "<a\t b = 'x' >",
                                             "</a >",
                                             "</a\n>",
                                             "<a:b.c-d>",
                                             "</a:b.c-d>"};
    // The seed is fixed and the C++ standard defines the output of mt19937. With plain remainders
    // instead of a library distribution the same texts come up on every run, and the i in a
    // failure message identifies the text.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Draws a length of 1 to 40 tokens once, before the loop draws the tokens.
        for (int n = 1 + int(random() % 40); n > 0; --n)
            text += tokens[random() % tokens.size()];
        bool failed = false;
        const int own = TinyXmlsOwnDepth(text, &failed);
        // A token holds at most one '<', so 40 tokens can't open more than 40 elements and the
        // limit of 100 doesn't cut the count short.
        const int counted = Mire::TinyXmlDepth(Padded(text), 100);
        // Where TinyXML fails (an attribute given twice) the count may go on past it, never stop short.
        if (failed)
            ASSERT_GE(counted, own) << i << ": " << text;
        else
            ASSERT_EQ(counted, own) << i << ": " << text;
    }
}

// A depth equal to the limit is still reported as it is; anything deeper gives limit + 1, whatever
// the real depth.
TEST(TinyXmlNesting, StopsCountingPastTheLimit) {
    EXPECT_EQ(Mire::TinyXmlDepth(Padded(Repeat("<g>", 256) + "</g>"), 256), 256);
    // An empty-element tag counts as a level: 255 open elements and this one make exactly 256.
    EXPECT_EQ(Mire::TinyXmlDepth(Padded(Repeat("<g>", 255) + "<g/>" + Repeat("</g>", 255)), 256), 256);
    // Here the same tag is the 257th level, one past the limit.
    EXPECT_EQ(Mire::TinyXmlDepth(Padded(Repeat("<g>", 256) + "<g/>"), 256), 257);
    // Far deeper than TinyXML's recursion could go.
    EXPECT_EQ(Mire::TinyXmlDepth(Padded("<Atlas>" + Repeat("<g>", 200000)), 256), 257);
}

} // namespace
