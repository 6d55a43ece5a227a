/*
 * Builds an XML document in memory and writes it out in one go at the end. Text passes through
 * Write into a small staging array, which Flush empties into the output buffer; CloseFile hands
 * that buffer to the disk. A start tag stays open until a child, a text or the end of the element
 * shows how to finish it, so attributes must come straight after StartElement. The first failure
 * makes the element and attribute calls refuse further work.
 */
#include "framework/MireXmlWriter.h"

#include "platform/KTextEncoding.h"
#include "platform/MireString.h"

#include <charconv>
#include <cstdint>

namespace Mire {

namespace {

// An empty name passes, since there is no character to reject.
bool IsValidName(const std::wstring &name) {
    for (wchar_t c : name) {
        const bool valid =
            (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || c == L'_' || (c >= L'a' && c <= L'z');
        if (!valid) return false;
    }
    return true;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // to_chars never consults the locale, unlike printf's "%f".
    char text[512];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // The room suffices for any finite double with up to 201 decimals: a sign, 309 digits and the
    // point take 311 of the 512. A longer text gives an empty string.
    if (result.ec != std::errc()) return std::string();
    return std::string(text, result.ptr);
}

XMLWriter::XMLWriter() {
    // Placed in staging directly so that these bytes come ahead of anything Write adds.
    staging[0] = 0xEF;
    staging[1] = 0xBB;
    staging[2] = 0xBF;
    stagingCount = 3;
}

XMLWriter::~XMLWriter() {
    CloseFile();
}

bool XMLWriter::OpenFile(const std::wstring &path) {
    fileName = path;
    hasFailed = false;
    return true;
}

void XMLWriter::Flush() {
    output.WriteBytes(staging, size_t(stagingCount));
    stagingCount = 0;
}

// Every UTF-16 unit is encoded on its own, so a character beyond U+FFFF becomes two three-byte
// sequences: the reader expects that form. A zero unit would end the text for the reader, and a
// character beyond Unicode has no form: both are written as U+FFFD.
void XMLWriter::Write(std::wstring_view text) {
    auto put = [this](uint32_t unit) {
        // Flushes at 252 bytes, so the longest UTF-8 sequence always fits in what is left.
        if (stagingCount + 4 >= int(sizeof staging)) Flush();
        long count = stagingCount;
        KTextCodec::encodeChar(count, unit, K_TEXT_UTF8, staging);
        stagingCount = int(count);
    };
    for (wchar_t wc : text) {
        const uint32_t c = uint32_t(wc);
        // Taken only where wchar_t is wider than 16 bits; elsewhere the text already holds the two
        // halves. U+1F600 becomes 0xD83D and 0xDE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c == 0 || c > 0x10FFFF ? 0xFFFD : c);
        }
    }
}

void XMLWriter::WriteTabs(size_t count) {
    for (size_t i = 0; i < count; ++i)
        Write(L"\t");
}

void XMLWriter::WriteNumber(long long value) {
    // The longest value, the lowest 64-bit number, takes 20 characters.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    wchar_t wide[24];
    size_t length = 0;
    for (const char *c = digits; c != result.ptr; ++c)
        wide[length++] = wchar_t(*c);
    Write(std::wstring_view(wide, length));
}

// Returns false so that callers can report and return in one statement. The failed state lasts
// until OpenFile is called.
bool XMLWriter::Fail(const std::wstring &text) {
    hasFailed = true;
    errorText = text;
    return false;
}

// Held back because a comment may not stand inside a start tag; WriteWarnings runs where no tag is
// open.
void XMLWriter::QueueWarning(const std::wstring &text) {
    warnings.push_back(L"WARNING: " + text);
}

void XMLWriter::WriteWarnings() {
    while (!warnings.empty()) {
        Write(L"<!--  ");
        Write(warnings.back());
        Write(L" -->\n");
        warnings.pop_back();
    }
}

bool XMLWriter::StartElement(const std::wstring &name) {
    if (hasFailed) return false;
    // The parent's start tag can be finished now that it is known to have content.
    if (startTagOpen) Write(L">\n");
    if (!IsValidName(name)) QueueWarning(name + L" is an Invalid Node Name.");
    WriteWarnings();
    if (depth == elements.size())
        elements.push_back(name);
    else
        elements[depth].assign(name);
    // Indents by the old depth and then raises it, so the root gets no tab and its child gets one.
    WriteTabs(depth++);
    Write(L"<");
    Write(name);
    startTagOpen = true;
    return true;
}

bool XMLWriter::StartAttribute(const std::wstring &name) {
    if (hasFailed) return false;
    if (!startTagOpen) {
        // A child has already been written inside this element, so its start tag is finished.
        if (depth > 0) return Fail(L"Attributes Section already closed for " + elements[depth - 1]);
        return Fail(L"No Element Nodes Open for Writing Attributes.");
    }
    if (!IsValidName(name)) QueueWarning(name + L" is an invalid Attribute Name.");
    Write(L" ");
    Write(name);
    return true;
}

bool XMLWriter::WriteAttribute(const std::wstring &name, const std::wstring &value) {
    if (!StartAttribute(name)) return false;
    escaped.clear();
    AppendXmlEscaped(escaped, value);
    Write(L"=\"");
    Write(escaped);
    Write(L"\"");
    return true;
}

bool XMLWriter::WriteAttributeFlag(const std::wstring &name) {
    return StartAttribute(name);
}

bool XMLWriter::WriteAttributeInt(const std::wstring &name, int value) {
    // Digits and a sign need no escaping.
    if (!StartAttribute(name)) return false;
    Write(L"=\"");
    WriteNumber(value);
    Write(L"\"");
    return true;
}

bool XMLWriter::WriteAttributeFloat(const std::wstring &name, float value, int decimals) {
    return WriteAttribute(name, WidenString(FormatFixed(value, decimals)));
}

bool XMLWriter::WriteAttributePoint(const std::wstring &name, float x, float y, int decimals) {
    // With two decimals, 1.5 and 2 give "1.50 2.00".
    return WriteAttribute(name, WidenString(FormatFixed(x, decimals) + " " + FormatFixed(y, decimals)));
}

bool XMLWriter::WriteAttributeColor(const std::wstring &name, int red, int green, int blue, int alpha) {
    std::wstring text = FormatString(L"%d %d %d", red, green, blue);
    // An opaque 255, 128, 0 gives "255 128 0"; with alpha 128 it gives "255 128 0 128".
    if (alpha < 255) text += FormatString(L" %d", alpha);
    return WriteAttribute(name, text);
}

bool XMLWriter::WriteElementValue(const std::wstring &text) {
    if (hasFailed) return false;
    // Without an open element there is nothing to close: the same mismatch StopElement reports.
    if (depth == 0) return Fail(L"Stop Element Calls do not match StartElement Calls.");
    if (startTagOpen) {
        // No line feed here: indentation or a line break would become part of the element's text.
        Write(L">");
        startTagOpen = false;
    }
    --depth;
    Write(text);
    Write(L"</");
    // Lowering depth leaves the name in its slot, so it can still be read for the end tag.
    Write(elements[depth]);
    Write(L">\n");
    return true;
}

bool XMLWriter::StopElement() {
    if (hasFailed) return false;
    if (depth == 0) return Fail(L"Stop Element Calls do not match StartElement Calls.");
    --depth;
    // The tag is still open only if nothing was written inside, so the short form will do.
    // Otherwise the end tag goes on its own line at the element's own indentation.
    if (startTagOpen) {
        Write(L" />\n");
    } else {
        WriteTabs(depth);
        Write(L"</");
        Write(elements[depth]);
        Write(L">\n");
    }
    startTagOpen = false;
    WriteWarnings();
    return true;
}

bool XMLWriter::CloseFile() {
    if (closed) return true;
    // Set before the work, so the destructor does not try again after an explicit close, even one
    // that failed.
    closed = true;
    // StopElement lowers depth each time; after a failure it returns false, which ends the loop.
    while (depth > 0 && StopElement()) {
    }
    Flush();
    if (fileName.empty()) return Fail(L"File not Open");
    if (!output.WriteFile(fileName)) return Fail(L"Could not write File '" + fileName + L"'");
    return true;
}

} // namespace Mire
