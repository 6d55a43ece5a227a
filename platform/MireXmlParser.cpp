/*
 * A pull parser that turns a file's bytes into a stream of elements: start tags, end tags, text
 * and instructions. OpenFile and OpenBytes decode the whole text into a reversed buffer, and
 * NextElement takes characters off its end until one element is complete. Between calls the
 * buffer, the path of open elements in section, depth and lineNum carry the state, so an open must
 * come first and calls must run in order. NextElement returns false both at the end and on an
 * error; hasFailed tells them apart.
 */
#include "platform/MireXmlParser.h"

#include "platform/KLog.h"
#include "platform/KTextEncoding.h"
#include "platform/MireBuffer.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Mire {

namespace {

// The length test comes first, because the subtraction would wrap around for a text shorter than
// its tail.
bool EndsWith(const std::wstring &text, const wchar_t *tail) {
    const std::wstring t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

bool IsHighSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The whole text as wide characters, one code point each. The XML writer stores a character beyond
// U+FFFF in UTF-8 as two three-byte surrogate halves: such a pair becomes one character again. The bytes
// get four zero bytes at their end.
std::wstring DecodeText(std::vector<unsigned char> &text) {
    // The 8-bit encoding is the starting value that detectEncoding is given to replace.
    long encoding = K_TEXT_8BIT;
    KTextCodec::detectEncoding(text.data(), long(text.size()), encoding);
    // Counted before the padding is added, so the loop ends at the real text. The padding lets a
    // decode that starts on the last unit read beyond it.
    const long units = long(text.size()) / KTextCodec::unitSize(encoding);
    text.resize(text.size() + 4, 0); // zero units end the text however a sequence is cut
    // A byte below 0x80 is its own character in UTF-8; every byte is in the 8-bit encoding.
    const unsigned char plainBelow = encoding == K_TEXT_UTF8 ? 0x80 : encoding == K_TEXT_8BIT ? 0xFF : 0;
    std::wstring decoded;
    decoded.reserve(size_t(units));
    long index = 0;
    while (index < units) {
        // index counts units, not bytes. For encodings with larger units this byte means nothing,
        // but plainBelow is 0 there and the shortcut is not taken.
        const unsigned char byte = text[size_t(index)];
        // A zero byte is left to the codec so that it ends the text below. The second test lets
        // byte 0xFF through in the 8-bit encoding, where the bound of 0xFF alone would exclude it.
        if (byte != 0 && (byte < plainBelow || plainBelow == 0xFF)) {
            decoded.push_back(wchar_t(byte));
            ++index;
            continue;
        }
        uint32_t c = KTextCodec::decodeChar(encoding, text.data(), index, true);
        // A zero character ends the text, even with more bytes after it.
        if (c == 0) break;
        if (IsHighSurrogate(c) && index < units) {
            // Looks ahead with a separate index, so that a character which is not a low half is
            // left to be read on its own in the next round.
            long after = index;
            const uint32_t low = KTextCodec::decodeChar(encoding, text.data(), after, true);
            if (IsLowSurrogate(low)) {
                // For D83D and DE00: 0x3D shifted left by 10 is 0xF400, with 0x200 added 0xF600,
                // and plus 0x10000 that is U+1F600.
                c = 0x10000 + (((c - 0xD800) << 10) | (low - 0xDC00));
                index = after;
            }
        }
        if (c == 0xFEFF) continue; // byte-order marks never reach the reader
        decoded.push_back(wchar_t(c));
    }
    return decoded;
}

// The text with its entities decoded; most texts have none.
std::wstring Unescaped(std::wstring &&text) {
    if (text.find(L'&') == std::wstring::npos) return std::move(text);
    return XmlUnescape(text);
}

} // namespace

// ---- XMLElement ---------------------------------------------------------------------------------

void XMLElement::Clear() {
    type = TYPE_NONE;
    section.clear();
    value.clear();
    instruction.clear();
    attributes.clear();
}

bool XMLElement::HasAttribute(const XMLElement *element, const std::wstring &name) {
    return element && element->attributes.count(name) != 0;
}

// The default stands in for a missing attribute or a null element; an attribute that is present
// but empty gives the empty string.
std::wstring XMLElement::GetAttribute(const XMLElement *element, const std::wstring &name,
                                      const std::wstring &defaultValue) {
    if (!element) return defaultValue;
    const auto it = element->attributes.find(name);
    return it == element->attributes.end() ? defaultValue : it->second;
}

// Text that ParseInt refuses gives the default, not 0. The value is not trimmed, so " 5" gives the
// default too, unlike in GetAttributeFloat.
int XMLElement::GetAttributeInt(const XMLElement *element, const std::wstring &name, int defaultValue) {
    int value = 0;
    // The order matters: at() throws for a missing name, and HasAttribute keeps it from being
    // reached.
    if (!HasAttribute(element, name) || !ParseInt(element->attributes.at(name), value)) return defaultValue;
    return value;
}

// Surrounding whitespace is allowed, but the decimal point must be '.', since this goes through
// ParseDouble: "1,5" gives the default.
float XMLElement::GetAttributeFloat(const XMLElement *element, const std::wstring &name, float defaultValue) {
    double value = 0;
    if (!HasAttribute(element, name) || !ParseDouble(Trim(element->attributes.at(name)), value))
        return defaultValue;
    return float(value);
}

// ---- XMLParser ----------------------------------------------------------------------------------

XMLParser::~XMLParser() = default;

// Returns false so that callers can record the error and leave in one statement.
bool XMLParser::Fail(const std::wstring &text) {
    errorText = text;
    hasFailed = true;
    return false;
}

bool XMLParser::OpenFile(const std::string &path) {
    return OpenFile(WidenString(path));
}

bool XMLParser::OpenFile(const std::wstring &path) {
    Buffer file;
    // Clearing the data sends a failed read down the same path as an empty file, where OpenBytes
    // reports the error.
    if (!file.ReadFile(path)) file.data.clear();
    return OpenBytes(std::move(file.data), path);
}

// Takes the bytes by value because DecodeText pads them in place. Bytes that decode to no
// characters also give false, but without an error text.
bool XMLParser::OpenBytes(std::vector<unsigned char> bytes, const std::wstring &path) {
    if (bytes.empty()) {
        // Nothing of an earlier file may be read after a failed open.
        buffer.clear();
        section.clear();
        depth = 0;
        lineNum = 0;
        return Fail(L"Unable to open file " + path);
    }
    fileName = path;
    section.clear();
    depth = 0;
    errorText.clear();
    lineNum = 1;
    hasFailed = false;
    // Read from the back.
    buffer = DecodeText(bytes);
    // Reversed, the next character is the last one, so taking it and putting characters back are
    // both cheap at the end of the string. NextElement relies on putting back.
    std::reverse(buffer.begin(), buffer.end());
    return !buffer.empty();
}

// Reads characters until one element is complete, with e.type as the state: none, then text, or
// start, which may turn into end, instruction or comment. e.section is copied before section
// changes, so for "<a><b/>" the start of b reports "a" and its end reports "a/b". Whitespace
// between elements is skipped.
bool XMLParser::NextElement(XMLElement *element) {
    if (!element) return false;
    XMLElement &e = *element;
    for (;;) { // a comment starts the element over
        e.Clear();
        e.section = section;
        // pendingSpace remembers whitespace not yet acted on, and afterEquals separates a name
        // from its value. quoteClosed marks a value as finished even when it is empty; without it,
        // a="" b="1" would run b into the value of a.
        bool inQuotes = false, pendingSpace = false, inAttributes = false, afterEquals = false;
        bool quoteClosed = false;
        // closingAttr names the attribute that stood directly before the '>', where the '/' of a
        // self-closing tag may have ended up.
        std::wstring attrName, attrValue, closingAttr;

        auto storeAttribute = [&]() {
            // A repeated attribute keeps its last value. The strings are cleared afterwards
            // because a moved-from string has no specified content.
            e.attributes.insert_or_assign(Unescaped(std::move(attrName)), Unescaped(std::move(attrValue)));
            attrName.clear();
            attrValue.clear();
        };
        auto finishPending = [&]() {
            storeAttribute();
            closingAttr.clear();
            afterEquals = false;
            pendingSpace = false;
        };
        // Entities are decoded last, once the markup has been split, so "&lt;" in a text cannot be
        // taken for the start of a tag.
        auto finish = [&]() {
            if (!attrName.empty()) storeAttribute();
            e.value = Unescaped(std::move(e.value));
        };

        bool comment = false;
        while (!comment) {
            if (buffer.empty()) {
                // With nothing begun this is the normal end of the text, so no error is recorded.
                // Inside an unfinished element it is an error.
                if (e.type == XMLElement::TYPE_NONE) return false;
                return Fail(L"Unexpected End of File");
            }
            const wchar_t c = buffer.back();
            buffer.pop_back();
            if (c == L'\n') ++lineNum;

            if (e.type == XMLElement::TYPE_COMMENT) {
                e.instruction.push_back(c);
                // Leaving the inner loop restarts the outer one, so the caller gets the element
                // after the comment.
                if (c == L'>' && EndsWith(e.instruction, L"-->")) comment = true;
                continue;
            }
            if (e.type == XMLElement::TYPE_INSTRUCTION) {
                // The name goes to value up to the first whitespace, and everything from there on
                // goes to instruction. <?xml version="1.0"?> gives the value "xml" and an
                // instruction that starts with the space before "version".
                std::wstring &target = e.instruction.empty() && !IsWhitespace(c) ? e.value : e.instruction;
                target.push_back(c);
                if (c == L'>' && EndsWith(target, L"?>")) {
                    target.resize(target.size() - 2);
                    finish();
                    return true;
                }
                continue;
            }

            bool ordinary = false;
            if (c == L'"') {
                inQuotes = !inQuotes;
                if (!inQuotes) quoteClosed = true;
                // Inside a tag the quotes only delimit and are dropped; in text they are kept as
                // characters.
                if (e.type != XMLElement::TYPE_NONE && e.type != XMLElement::TYPE_TEXT) continue;
                ordinary = true;
            } else if (inQuotes) {
                // Between quotes '<', '>' and whitespace lose their meaning and are kept as they
                // are, in text as well as in attribute values.
                ordinary = true;
            } else if (c == L'<') {
                if (e.type == XMLElement::TYPE_TEXT) {
                    // The '<' ends the text but belongs to the next element, so it goes back for
                    // the next call. Whitespace before it is still pending and is dropped with it.
                    buffer.push_back(c);
                    finish();
                    return true;
                }
                if (e.type != XMLElement::TYPE_NONE) return Fail(L"Unexpected '<'");
                e.type = XMLElement::TYPE_START;
                continue;
            } else if (c == L'>') {
                if (e.type == XMLElement::TYPE_START) {
                    quoteClosed = false;
                    bool selfClosing = false;
                    // In <a b="1" /> the space ends b, and the '/' is collected as if it were an
                    // attribute name.
                    if (attrName == L"/") {
                        selfClosing = true;
                        attrName.clear();
                        attrValue.clear();
                    } else if (!attrName.empty()) {
                        // Copied first, because storeAttribute moves attrName away.
                        closingAttr = attrName;
                        storeAttribute();
                    }
                    if (!closingAttr.empty()) {
                        // In <a b="1"/> the '/' was appended to the value, giving "1/", and is
                        // taken off again here. The name is decoded for the search because the map
                        // holds decoded names.
                        const auto it = e.attributes.find(XmlUnescape(closingAttr));
                        if (it != e.attributes.end() && !it->second.empty() && it->second.back() == L'/') {
                            it->second.pop_back();
                            selfClosing = true;
                        }
                    } else if (!e.value.empty() && e.value.back() == L'/') {
                        e.value.pop_back();
                        selfClosing = true;
                    }
                    if (depth == kMostDepth) {
                        KLog::write("Mire::XMLParser::NextElement : ERROR : elements nested deeper than %d "
                                    "levels on line %d of '%s'; the file is damaged.",
                                    kMostDepth, lineNum, NarrowString(fileName).c_str());
                        return Fail(L"Elements Nested Too Deeply");
                    }
                    // The extra 1 stands for the '/' that joins the name to the path. Both limits
                    // are tested before depth and section change.
                    if (section.size() + 1 + e.value.size() > kMostPathLength) {
                        KLog::write("Mire::XMLParser::NextElement : ERROR : element names nested longer than %d "
                                    "characters on line %d of '%s'; the file is damaged.",
                                    int(kMostPathLength), lineNum, NarrowString(fileName).c_str());
                        return Fail(L"Element Path Too Long");
                    }
                    ++depth;
                    if (selfClosing) {
                        // The matching end tag comes next, as if it had been written out.
                        buffer.push_back(L'>');
                        buffer.append(e.value.rbegin(), e.value.rend());
                        buffer.push_back(L'/');
                        buffer.push_back(L'<');
                    }
                    if (!section.empty()) section.push_back(L'/');
                    // section takes the name as written, before finish decodes it; the end tag is
                    // compared in the same raw form.
                    section += e.value;
                    finish();
                    return true;
                }
                if (e.type == XMLElement::TYPE_END) {
                    // The last part of the path is the innermost open element, and the end tag
                    // must name it. With "a/b" open, "</b>" leaves "a", and "</a>" fails.
                    const size_t slash = section.rfind(L'/');
                    if (slash == std::wstring::npos && section.empty()) return Fail(L"Unexpected End");
                    const std::wstring innermost =
                        slash == std::wstring::npos ? section : section.substr(slash + 1);
                    if (innermost != e.value)
                        return Fail(L"End '" + e.value + L"' Doesn't Match Start '" + innermost + L"'");
                    section.resize(slash == std::wstring::npos ? 0 : slash);
                    if (depth > 0) --depth; // a name with a '/' in it leaves the section by halves
                    finish();
                    return true;
                }
                // Outside quotes, a '>' in text must be written as an entity.
                return Fail(L"Unexpected '>'");
            } else if (c == L'/' && e.type == XMLElement::TYPE_START && e.value.empty()) {
                e.type = XMLElement::TYPE_END;
                continue;
            } else if (c == L'?' && e.type == XMLElement::TYPE_START && e.value.empty()) {
                e.type = XMLElement::TYPE_INSTRUCTION;
                continue;
            } else if (IsWhitespace(c)) {
                // A run of whitespace shrinks to one flag. Before the first character of a value
                // it is ignored, which strips the start of a text.
                if (!e.value.empty()) pendingSpace = true;
                // A comment is recognised by the whitespace after "<!--", when the name collected
                // so far is exactly "!--".
                if (e.type == XMLElement::TYPE_START && e.value == L"!--") e.type = XMLElement::TYPE_COMMENT;
                continue;
            } else if (uint32_t(c) <= 0x20) {
                // Reached by control characters that IsWhitespace does not accept, such as U+0001.
                return Fail(L"Illegal Character");
            } else {
                ordinary = true;
            }
            if (!ordinary) continue;

            // An ordinary character.
            if (e.type == XMLElement::TYPE_NONE) e.type = XMLElement::TYPE_TEXT;
            if (e.type == XMLElement::TYPE_TEXT || e.type == XMLElement::TYPE_END) {
                // The space is written once another character follows, so inner runs become one
                // space and trailing ones vanish.
                if (pendingSpace) {
                    e.value.push_back(L' ');
                    pendingSpace = false;
                }
                e.value.push_back(c);
                continue;
            }
            // Inside a start tag: the name, then attributes.
            if (pendingSpace) {
                // The first whitespace after the element name switches to attributes.
                if (!inAttributes) {
                    inAttributes = true;
                    afterEquals = false;
                    pendingSpace = false;
                } else if (!afterEquals) {
                    // Allows a space before the equals sign, as in a = "1"; another character here
                    // means that the earlier name had no value, and it is stored with an empty
                    // one.
                    if (c == L'=')
                        pendingSpace = false;
                    else
                        finishPending(); // a bare name
                } else if (!attrValue.empty() || quoteClosed) {
                    finishPending();
                } else {
                    pendingSpace = false; // whitespace between '=' and the value
                }
            }
            if (!inAttributes) {
                e.value.push_back(c);
            } else if (!afterEquals) {
                // The first '=' ends the name; later ones belong to the value, as in a="x=y".
                if (c == L'=') {
                    afterEquals = true;
                    quoteClosed = false;
                } else {
                    attrName.push_back(c);
                }
            } else {
                attrValue.push_back(c);
            }
        }
    }
}

} // namespace Mire
