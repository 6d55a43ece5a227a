// Mire::XMLWriter: writes an indented XML document element by element and saves it to disk whole
// when it is closed. Player profiles and property files are saved through it; the XML reader reads
// everything it writes. One writer per document, owned by the caller, on the caller's thread.
#pragma once

#include "platform/MireBuffer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mire {

// A number in fixed notation with the given decimals and '.' as the point, whatever the locale:
// the text "%.<decimals>f" gives in the C locale.
std::string FormatFixed(double value, int decimals);

class XMLWriter {
public:
    // Output is UTF-8 with a byte-order mark, one tab per nesting level, a line feed after each line.
    XMLWriter();
    // Closes the document (writes the file) when that has not been done.
    virtual ~XMLWriter();

    // Remembers the target; nothing reaches the disk before CloseFile.
    bool OpenFile(const std::wstring &path);

    // Every operation below returns false at once after a failure. Names that are not plain ASCII
    // letters, digits and '_' are written all the same, preceded by a warning comment.
    bool StartElement(const std::wstring &name);
    // The value is entity-escaped; element text (WriteElementValue) is written as given.
    bool WriteAttribute(const std::wstring &name, const std::wstring &value);
    bool WriteAttributeInt(const std::wstring &name, int value);
    bool WriteAttributeFloat(const std::wstring &name, float value, int decimals);
    bool WriteAttributePoint(const std::wstring &name, float x, float y, int decimals);
    // "r g b", with " a" appended only when alpha is below 255.
    bool WriteAttributeColor(const std::wstring &name, int red, int green, int blue, int alpha);
    // The bare name, without "=" or value.
    bool WriteAttributeFlag(const std::wstring &name);
    // The text as the content of the innermost element, which it closes.
    bool WriteElementValue(const std::wstring &text);
    bool StopElement();
    // Closes the open elements and writes the file (replacing it whole; the old file survives a
    // failed write). True when already closed.
    bool CloseFile();

    bool HasFailed() const { return hasFailed; }
    std::wstring GetErrorText() const { return errorText; }

private:
    void Write(std::wstring_view text);
    void WriteTabs(size_t count);
    void WriteNumber(long long value);
    bool Fail(const std::wstring &text);
    void QueueWarning(const std::wstring &text);
    void WriteWarnings();
    // Opens an attribute: false (and nothing written) outside an open start tag.
    bool StartAttribute(const std::wstring &name);
    void Flush();

    unsigned char staging[256];
    int stagingCount = 0;
    Buffer output;
    std::wstring fileName;
    std::wstring errorText;
    bool hasFailed = false;
    bool startTagOpen = false;
    bool closed = false;
    // The names of the open elements are elements[0, depth): the strings beyond are kept for their room.
    std::vector<std::wstring> elements;
    size_t depth = 0;
    std::vector<std::wstring> warnings;
    std::wstring escaped; // room for an attribute value as it is escaped
};

} // namespace Mire
