// Mire::XMLParser: the system's own pull reader of XML files. A file is read whole, decoded by its
// byte-order mark and handed out one element at a time (start tag with attributes, end tag, text,
// processing instruction), each with the path of the elements around it. Its dialect is narrower
// than XML and fixed: the system's data files rely on it. A parser belongs to one thread.
#pragma once

#include "platform/MireString.h" // XmlUnescape, which decodes names and values

#include <map>
#include <string>
#include <vector>

namespace Mire {

// The record NextElement fills; the caller owns it and may reuse it for a whole document.
class XMLElement {
public:
    enum Type {
        TYPE_NONE = 0,
        TYPE_START = 1,       // also the start half of a self-closing tag
        TYPE_END = 2,         // also the end half of a self-closing tag
        TYPE_TEXT = 3,        // character data between tags
        TYPE_INSTRUCTION = 4, // <? ... ?>
        TYPE_COMMENT = 5,     // internal to the reader, never returned
    };

    int type = TYPE_NONE;
    // Open elements joined by "/": the parent's path for a start element, the path including the
    // element for an end element, the enclosing element's path for text.
    std::wstring section;
    std::wstring value;       // tag name, text, or the instruction's target
    std::wstring instruction; // what follows an instruction's target, leading whitespace included
    std::map<std::wstring, std::wstring> attributes; // entity-decoded, case-sensitive names

    void Clear();

    // All of these accept a null element (false, or the default).
    static bool HasAttribute(const XMLElement *element, const std::wstring &name);
    static std::wstring GetAttribute(const XMLElement *element, const std::wstring &name,
                                     const std::wstring &defaultValue = std::wstring());
    // The default when absent, empty or not a number (ParseInt / ParseDouble grammar).
    static int GetAttributeInt(const XMLElement *element, const std::wstring &name, int defaultValue = 0);
    static float GetAttributeFloat(const XMLElement *element, const std::wstring &name,
                                   float defaultValue = 0);
};

class XMLParser {
public:
    // The deepest nesting of elements a file may have. No file of the game nests more than a handful of
    // levels; a far deeper one is damaged or hostile (200,000 nested elements took seconds to read, each
    // element carrying the path of all around it), so the reader refuses it as a damaged file. The same
    // bound holds for every other XML reader of the game.
    static constexpr int kMostDepth = 256;
    // The longest path of nested element names ("Stringlist/Text"), in characters. Every element read
    // carries its path, so a few very long names around many elements would take minutes to read; the
    // game's paths are a few dozen characters long. A longer one is refused as a damaged file too (room
    // enough for names of 16 characters at the deepest nesting).
    static constexpr size_t kMostPathLength = 4096;

    XMLParser() = default;
    virtual ~XMLParser();

    // Loads and decodes the file; false with an error when it is missing, unreadable or empty, and
    // false without one when it holds no character (a lone byte-order mark). A narrow path is
    // widened byte by byte.
    bool OpenFile(const std::wstring &path);
    bool OpenFile(const std::string &path);
    // The same for a file's bytes that the caller read: path names it in reports.
    bool OpenBytes(std::vector<unsigned char> bytes, const std::wstring &path);

    // Reads the next element into the record: false at the clean end of the text or after an error.
    // A start tag nested deeper than kMostDepth fails with "Elements Nested Too Deeply", one whose path
    // would grow longer than kMostPathLength with "Element Path Too Long"; both are logged.
    bool NextElement(XMLElement *element);

    bool HasFailed() const { return hasFailed; }
    int GetCurrentLineNum() const { return lineNum; }
    // Carries no line number or file name: callers compose their own report.
    std::wstring GetErrorText() const { return errorText; }
    std::wstring GetFileName() const { return fileName; }

private:
    bool Fail(const std::wstring &text);

    std::wstring fileName;
    std::wstring errorText;
    int lineNum = 0;
    bool hasFailed = false;
    std::wstring buffer; // the decoded text reversed: the next character is the last one
    std::wstring section;
    int depth = 0; // elements open in section
};

} // namespace Mire
