/*
 * Keeps settings by key and type in memory and moves them to and from disk as XML or in a binary
 * form, the path's extension choosing which. The parser puts values into a MireProperties through
 * its setters, over whatever is already there; the writer walks the same five maps in a fixed
 * order. The binary form can also be made and read in memory, and since its encoder and reader
 * mirror each other, a change of layout has to be made in both. A failed XML parse still leaves
 * the entries it could read in the store, so the returned false does not mean that nothing
 * changed.
 */
#include "framework/MireProperties.h"

#include "framework/MireXmlWriter.h"
#include "platform/KLog.h"
#include "platform/MireBuffer.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <cstdint>
#include <cstring>

namespace Mire {

namespace {

// Block types of the binary form.
enum : int32_t {
    // These numbers are stored in the files, so an existing one can't change its meaning. They
    // also have to stay contiguous, because the reader accepts a type by testing the range from
    // BLOCK_STRING to BLOCK_STRING_VECTOR.
    BLOCK_STRING = 0,
    BLOCK_BOOLEAN = 1,
    BLOCK_INTEGER = 2,
    BLOCK_DOUBLE = 3,
    BLOCK_STRING_VECTOR = 4,
};

// Must stay four bytes long: the reader compares four and then starts at bit 32.
const unsigned char kBinaryHeader[4] = {'s', 'k', 'b', 'p'};

// The quiet lookup, for callers that bring their own default: a missing key is an ordinary case
// and isn't logged.
template <class Map, class Value>
Value Lookup(const Map &map, const std::wstring &key, const Value &defaultValue) {
    const auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

// The lookup for callers that expect the key to be there. The format must hold exactly one %s,
// which receives the narrowed key.
template <class Map, class Value>
Value LookupOrWarn(const Map &map, const std::wstring &key, const Value &zero, const char *format) {
    const auto it = map.find(key);
    if (it != map.end()) return it->second;
    KLog::write(format, NarrowString(key).c_str());
    return zero;
}

// The case of the extension doesn't matter, so "a.XML" and "a.xml" are both XML. Any other
// extension, or none, selects the binary form, for reading and writing alike.
bool IsXmlPath(const std::wstring &path) {
    return ToLower(GetFileExtension(path)) == L"xml";
}

// Writes the lowest byte first whatever the machine's own order: 258 (0x102) becomes 02 01 00 00.
// The shifts work on the unsigned bits, so a negative value is split cleanly too: -1 becomes four
// bytes of FF.
void WriteInt32(Buffer &buffer, int32_t value) {
    const uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        buffer.WriteByte(static_cast<unsigned char>((bits >> (8 * i)) & 0xFF));
}

// Positions are counted in bits. True means that something is left, not that a whole value is.
bool HasData(const Buffer &buffer) {
    return buffer.readBitPos < buffer.dataBitSize;
}

// The mirror of WriteInt32. The bytes are joined as unsigned because shifting a byte of 0x80 or
// more by 24 would overflow a signed int.
int32_t ReadInt32(Buffer &buffer) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(buffer.ReadByte()) << (8 * i);
    return int32_t(bits);
}

// Copies the value's eight bytes as they lie in memory, so it comes back bit for bit. Unlike
// WriteInt32 this follows the machine's byte order, and ReadDouble relies on the same order.
void WriteDouble(Buffer &buffer, double value) {
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);
    for (unsigned char b : bytes)
        buffer.WriteByte(b);
}

double ReadDouble(Buffer &buffer) {
    unsigned char bytes[8];
    for (unsigned char &b : bytes)
        b = buffer.ReadByte();
    double value;
    std::memcpy(&value, bytes, 8);
    return value;
}

} // namespace

// ---- the store

MireProperties::~MireProperties() = default;

// Each type has its own map, so one key can hold a boolean and an integer at once, and a value is
// found only by the getter of the type it was stored as.
bool MireProperties::GetBoolean(const std::wstring &key, bool defaultValue) const {
    return Lookup(booleans, key, defaultValue);
}

// Without a default argument a missing key is logged and gives false. The getters of the other
// types pair up in the same way, with 0, 0.0 or an empty string.
bool MireProperties::GetBoolean(const std::wstring &key) const {
    return LookupOrWarn(booleans, key, false,
                        "Mire::MireProperties::GetBoolean :Warning: %s Boolean Variable not found. "
                        "{Default = false;}");
}

int MireProperties::GetInteger(const std::wstring &key, int defaultValue) const {
    return Lookup(integers, key, defaultValue);
}

int MireProperties::GetInteger(const std::wstring &key) const {
    return LookupOrWarn(integers, key, 0,
                        "Mire::MireProperties::GetInteger :Warning: %s Integer Variable not found. "
                        "{Default = 0;}");
}

double MireProperties::GetDouble(const std::wstring &key, double defaultValue) const {
    return Lookup(doubles, key, defaultValue);
}

double MireProperties::GetDouble(const std::wstring &key) const {
    return LookupOrWarn(doubles, key, 0.0,
                        "Mire::MireProperties::GetDouble :Warning: %s Double Variable not found. "
                        "{Default = 0.0;}");
}

std::wstring MireProperties::GetString(const std::wstring &key, const std::wstring &defaultValue) const {
    return Lookup(strings, key, defaultValue);
}

std::wstring MireProperties::GetString(const std::wstring &key) const {
    return LookupOrWarn(strings, key, std::wstring(),
                        "Mire::MireProperties::GetString :Warning: %s String Variable not found. "
                        "{Default = ;}");
}

// A missing vector and a stored empty one both come back empty, but only the missing one is
// logged. HasStringVector tells them apart.
MireProperties::StringVector MireProperties::GetStringVector(const std::wstring &key) const {
    return LookupOrWarn(stringVectors, key, StringVector(),
                        "Mire::MireProperties::GetStringVector :Warning: %s String Vector not found. "
                        "Default = {}");
}

// Adds the key or replaces its value, as the other setters do. When a file names a key twice under
// one type, the later entry therefore wins.
void MireProperties::SetBoolean(const std::wstring &key, bool value) {
    booleans[key] = value;
}

void MireProperties::SetInteger(const std::wstring &key, int value) {
    integers[key] = value;
}

void MireProperties::SetDouble(const std::wstring &key, double value) {
    doubles[key] = value;
}

void MireProperties::SetString(const std::wstring &key, const std::wstring &value) {
    strings[key] = value;
}

void MireProperties::SetStringVector(const std::wstring &key, const StringVector &value) {
    stringVectors[key] = value;
}

// Like the other Has methods, asks one type's map only and logs nothing, so it suits keys that may
// well be absent.
bool MireProperties::HasString(const std::wstring &key) const {
    return strings.count(key) != 0;
}

bool MireProperties::HasInteger(const std::wstring &key) const {
    return integers.count(key) != 0;
}

bool MireProperties::HasBoolean(const std::wstring &key) const {
    return booleans.count(key) != 0;
}

bool MireProperties::HasDouble(const std::wstring &key) const {
    return doubles.count(key) != 0;
}

bool MireProperties::HasStringVector(const std::wstring &key) const {
    return stringVectors.count(key) != 0;
}

// The parser doesn't call this. A caller that wants only a file's values in a store already in use
// has to clear it first, or old keys the file lacks remain.
void MireProperties::Clear() {
    booleans.clear();
    integers.clear();
    doubles.clear();
    strings.clear();
    stringVectors.clear();
}

// ---- the parser

MirePropertiesParser::MirePropertiesParser(MireProperties *target) : properties(target) {}

// ParsePropertiesFile sets the pointer to null whenever it deletes the XML parser and returns, so
// nothing is deleted twice here.
MirePropertiesParser::~MirePropertiesParser() {
    delete parser;
}

// Records and logs the first failure only; later ones are dropped, since they often follow from
// the first. The result is false every time, so that a caller can fail and return in one
// statement.
bool MirePropertiesParser::Fail(const std::wstring &text) {
    if (hasFailed) return false;
    hasFailed = true;
    errorText = text;
    // The position comes from the XML parser, which must still exist here. That is why
    // ParsePropertiesFile deletes it only after ParseTopLevel has returned.
    if (parser) {
        if (parser->GetCurrentLineNum() > 0)
            errorText += FormatString(L" on Line %d", parser->GetCurrentLineNum());
        if (!parser->GetFileName().empty()) errorText += L" in File '" + parser->GetFileName() + L"' ";
    }
    KLog::write("Mire::MirePropertiesParser::Fail :Error: %s", NarrowString(errorText).c_str());
    return false;
}

bool MirePropertiesParser::ParsePropertiesFile(const std::wstring &path) {
    if (!IsXmlPath(path)) return ParsePropertiesFileBinary(path);
    delete parser;
    parser = new XMLParser();
    if (!parser->OpenFile(path)) {
        KLog::write(
            "Mire::MirePropertiesParser::ParsePropertiesFile :Warning: Properties File not found: \"%s\".",
            NarrowString(path).c_str());
        // A file that can't be opened gives a warning and false without going through Fail, so no
        // error text is recorded for it.
        delete parser;
        parser = nullptr;
        return false;
    }
    // A null target is no failure: the file is read and checked to its end as usual, and its
    // values are dropped.
    if (!properties)
        KLog::write(
            "Mire::MirePropertiesParser::ParsePropertiesFile :Warning: Attempting to Parse Properties "
            "File \"%s\" with NULL Properties Pointer.",
            NarrowString(path).c_str());
    const bool result = ParseTopLevel();
    delete parser;
    parser = nullptr;
    return result;
}

// Accepts more than one Properties section and reads them all into the same store. Text outside a
// section ends the parse.
bool MirePropertiesParser::ParseTopLevel() {
    XMLElement element;
    while (!parser->HasFailed() && parser->NextElement(&element)) {
        if (element.type == XMLElement::TYPE_START) {
            if (element.value != L"Properties") {
                Fail(L"Invalid Section '" + element.value + L"'");
                break;
            }
            if (!ParseEntries()) break;
        } else if (element.type == XMLElement::TYPE_TEXT) {
            Fail(L"Element Not Expected '" + element.value + L"'");
            break;
        }
    }
    // Takes over an error of the XML parser itself. Fail ignores it when an earlier failure is
    // already recorded.
    if (parser->HasFailed()) Fail(parser->GetErrorText());
    // Judged by hasFailed rather than by how the loop ended, because ParseEntries returns true
    // after a bad value. With <Integer id="a">x</Integer> followed by a good entry, the good one
    // is stored and the result is still false.
    return !hasFailed;
}

// Each entry is read on its own: one that can't be read fails the parse (the first failure is
// logged) but the entries after it are still read, so that one bad value costs only itself.
bool MirePropertiesParser::ParseEntries() {
    XMLElement element;
    while (parser->NextElement(&element)) {
        // The readers below consume the end of their own entry, so an end seen here can only be
        // that of Properties.
        if (element.type == XMLElement::TYPE_END) return true;
        if (element.type == XMLElement::TYPE_TEXT) {
            Fail(L"Element Not Expected '" + element.value + L"'");
            continue;
        }
        if (element.type != XMLElement::TYPE_START) continue;
        // A reference into element, which has to stay unchanged while the entry is handled. The
        // readers below use an XMLElement of their own for that reason.
        const std::wstring &name = element.value;
        const std::wstring key = XMLElement::GetAttribute(&element, L"id");
        if (name == L"String") {
            std::wstring text;
            // False here means broken XML or a section nested in the value. The position is then
            // inside the entry, where the next end would be mistaken for that of Properties, so
            // reading can't go on.
            if (!ReadElementText(text)) return false;
            if (properties) properties->SetString(key, text);
        } else if (name == L"StringArray" || name == L"StringVector") {
            // The writer has always named the element "StringVector"; files that say
            // "StringArray" are read the same way.
            MireProperties::StringVector strings;
            if (!ReadStringArray(strings)) return false;
            if (properties) properties->SetStringVector(key, strings);
        } else if (name == L"Boolean") {
            std::wstring text;
            if (!ReadElementText(text)) return false;
            // Upper case makes the comparison indifferent to case: "On" becomes "ON" and is true.
            // The writer's "true" and "false" are matched this way as well.
            text = ToUpper(text);
            if (text == L"1" || text == L"YES" || text == L"ON" || text == L"TRUE") {
                if (properties) properties->SetBoolean(key, true);
            } else if (text == L"0" || text == L"NO" || text == L"OFF" || text == L"FALSE") {
                if (properties) properties->SetBoolean(key, false);
            } else {
                Fail(L"Invalid Boolean Value: '" + text + L"'");
            }
        } else if (name == L"Integer") {
            std::wstring text;
            if (!ReadElementText(text)) return false;
            int value;
            // The value has no initial content, so it may be used only after ParseInt has
            // succeeded. A key with a bad number keeps what the store held for it before.
            if (!ParseInt(text, value))
                Fail(L"Invalid Integer Value: '" + text + L"'");
            else if (properties)
                properties->SetInteger(key, value);
        } else if (name == L"Double") {
            std::wstring text;
            if (!ReadElementText(text)) return false;
            double value;
            if (!ParseDouble(text, value))
                Fail(L"Invalid Double Value: '" + text + L"'");
            else if (properties)
                properties->SetDouble(key, value);
        } else {
            Fail(L"Invalid Section '" + name + L"'");
            // Passes over the unknown entry with all it contains, so that its end isn't taken for
            // that of Properties and the entries after it are still read.
            if (!SkipElement()) return false;
        }
    }
    return !parser->HasFailed();
}

// Called after the element's start has been read, hence the depth of 1. For <Foo><Bar></Bar></Foo>
// it goes 1, 2, 1, 0. The depth is tested before NextElement, so nothing beyond the closing Foo is
// consumed.
bool MirePropertiesParser::SkipElement() {
    XMLElement element;
    for (int depth = 1; depth > 0 && parser->NextElement(&element);) {
        if (element.type == XMLElement::TYPE_START) ++depth;
        if (element.type == XMLElement::TYPE_END) --depth;
    }
    return !parser->HasFailed();
}

// Reads up to and including the element's end. The text is cleared first, so an element without
// text gives an empty string and not the caller's old value.
bool MirePropertiesParser::ReadElementText(std::wstring &text) {
    text.clear();
    XMLElement element;
    while (parser->NextElement(&element)) {
        if (element.type == XMLElement::TYPE_END) return true;
        if (element.type == XMLElement::TYPE_TEXT) text = element.value;
        if (element.type == XMLElement::TYPE_START)
            return Fail(L"Unexpected Section: '" + element.value + L"'");
    }
    return !parser->HasFailed();
}

// ReadElementText consumes the end of each inner String, so the end met here is the array's own.
// On a failure the caller returns without storing the strings gathered so far.
bool MirePropertiesParser::ReadStringArray(MireProperties::StringVector &strings) {
    strings.clear();
    XMLElement element;
    while (parser->NextElement(&element)) {
        if (element.type == XMLElement::TYPE_END) return true;
        if (element.type == XMLElement::TYPE_TEXT)
            return Fail(L"Element Not Expected '" + element.value + L"'");
        if (element.type != XMLElement::TYPE_START) continue;
        if (element.value != L"String") return Fail(L"Invalid Section '" + element.value + L"'");
        std::wstring text;
        if (!ReadElementText(text)) return false;
        strings.push_back(text);
    }
    return !parser->HasFailed();
}

// Loads the whole file and leaves the decoding to ParsePropertiesBytes. Failures on the binary
// path are told by the return value and don't set hasFailed.
bool MirePropertiesParser::ParsePropertiesFileBinary(const std::wstring &path) {
    if (!properties)
        KLog::write("Mire::MirePropertiesParser::ParsePropertiesFileBinary :Warning: Attempting to Parse "
                    "Properties File \"%s\" with NULL Properties Pointer.",
                    NarrowString(path).c_str());
    Buffer buffer;
    if (!buffer.ReadFile(path)) return false;
    return ParsePropertiesBytes(buffer.data, path);
}

// Decodes bytes that are already in memory; the path serves only the log message. Once the header
// matches the result is true, however little follows it.
bool MirePropertiesParser::ParsePropertiesBytes(const std::vector<unsigned char> &bytes,
                                                const std::wstring &path) {
    Buffer buffer;
    buffer.SetData(bytes.data(), bytes.size());
    // The size is tested first, as memcmp would otherwise read past the end of a shorter input.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kBinaryHeader, 4) != 0) {
        KLog::write("Mire::MirePropertiesParser::ParsePropertiesFileBinary :Error: Failed to Parse Binary "
                    "Properties File \"%s\" with Bad Header.",
                    NarrowString(path).c_str());
        return false;
    }
    // Skips the four header bytes, 4 * 8 bits, which were compared on the bytes directly.
    buffer.readBitPos = 32;
    while (HasData(buffer)) {
        const int32_t type = ReadInt32(buffer);
        if (type < BLOCK_STRING || type > BLOCK_STRING_VECTOR) continue; // a stray type costs its four bytes
        const int32_t count = ReadInt32(buffer);
        // A count of zero or less runs no turn, and the next four bytes are read as a block type
        // again.
        for (int32_t i = 0; i < count; ++i) {
            // Data that ends early is accepted with what it held: a block that announces five
            // entries but ends after two stores those two and returns true.
            if (!HasData(buffer)) return true;
            const std::wstring key = buffer.ReadUTF8String();
            switch (type) {
            case BLOCK_STRING: {
                // Undoes the XmlEscape of EncodeBinary. Only values are escaped; keys are written
                // and read as they are.
                const std::wstring value = XmlUnescape(buffer.ReadUTF8String());
                if (properties) properties->SetString(key, value);
                break;
            }
            case BLOCK_BOOLEAN: {
                const bool value = buffer.ReadByte() != 0;
                if (properties) properties->SetBoolean(key, value);
                break;
            }
            case BLOCK_INTEGER: {
                const int32_t value = ReadInt32(buffer);
                if (properties) properties->SetInteger(key, value);
                break;
            }
            case BLOCK_DOUBLE: {
                const double value = ReadDouble(buffer);
                if (properties) properties->SetDouble(key, value);
                break;
            }
            // Only BLOCK_STRING_VECTOR gets here, because the range check above has already turned
            // away unknown types.
            default: {
                // Vector strings are escaped on write like String values, so they are decoded alike.
                // A hostile count ends with the data rather than filling memory with empty strings.
                const int32_t strings = ReadInt32(buffer);
                MireProperties::StringVector vector;
                for (int32_t j = 0; j < strings && HasData(buffer); ++j)
                    vector.push_back(XmlUnescape(buffer.ReadUTF8String()));
                if (properties) properties->SetStringVector(key, vector);
                break;
            }
            }
        }
    }
    return true;
}

// ---- the writer

MirePropertiesWriter::MirePropertiesWriter(const MireProperties *source) : properties(source) {}

MirePropertiesWriter::~MirePropertiesWriter() = default;

// Keeps the first failure, as the parser's Fail does, but has no position in a file to add.
bool MirePropertiesWriter::Fail(const std::wstring &text) {
    if (hasFailed) return false;
    hasFailed = true;
    errorText = text;
    KLog::write("Mire::MirePropertiesWriter::Fail :Error: %s", NarrowString(text).c_str());
    return false;
}

bool MirePropertiesWriter::WritePropertiesFile(const std::wstring &path) {
    if (!properties) return Fail(L"Error: Cannot write NULL Properties Pointer.");
    if (!IsXmlPath(path)) return WritePropertiesFileBinary(path);
    XMLWriter writer;
    // Returns false without recording an error text here, unlike a failure on closing.
    if (!writer.OpenFile(path)) return false;
    // Writes an entry that holds a single value. There is no StopElement after the value; only the
    // elements that hold others, StringVector and Properties, are closed explicitly.
    auto entry = [&writer](const wchar_t *kind, const std::wstring &key, const std::wstring &value) {
        writer.StartElement(kind);
        writer.WriteAttribute(L"id", key);
        writer.WriteElementValue(value);
    };
    writer.StartElement(L"Properties");
    for (const auto &[key, value] : properties->Integers())
        entry(L"Integer", key, FormatString(L"%d", value));
    for (const auto &[key, value] : properties->Booleans())
        entry(L"Boolean", key, value ? L"true" : L"false");
    // Six decimals are kept, so a third comes back from XML as 0.333333. The binary form keeps the
    // exact value.
    for (const auto &[key, value] : properties->Doubles())
        entry(L"Double", key, WidenString(FormatFixed(value, 6)));
    for (const auto &[key, value] : properties->Strings())
        entry(L"String", key, XmlEscape(value));
    for (const auto &[key, strings] : properties->StringVectors()) {
        writer.StartElement(L"StringVector");
        writer.WriteAttribute(L"id", key);
        for (const std::wstring &text : strings) {
            writer.StartElement(L"String");
            writer.WriteElementValue(XmlEscape(text));
        }
        writer.StopElement();
    }
    writer.StopElement();
    // After opening, this is the one place where the result of writing is checked, so success
    // can't be reported before it.
    if (!writer.CloseFile()) return Fail(writer.GetErrorText());
    return true;
}

// Lays out the header and then one block per type: the type, the number of entries, the entries. A
// type without entries still gets its block with a count of 0, so an empty store takes 4 + 5 * 8 =
// 44 bytes.
std::vector<unsigned char> MirePropertiesWriter::EncodeBinary(const MireProperties &source) {
    Buffer buffer;
    for (unsigned char b : kBinaryHeader)
        buffer.WriteByte(b);
    WriteInt32(buffer, BLOCK_INTEGER);
    WriteInt32(buffer, int32_t(source.Integers().size()));
    for (const auto &[key, value] : source.Integers()) {
        buffer.WriteUTF8String(key);
        WriteInt32(buffer, value);
    }
    WriteInt32(buffer, BLOCK_BOOLEAN);
    WriteInt32(buffer, int32_t(source.Booleans().size()));
    for (const auto &[key, value] : source.Booleans()) {
        buffer.WriteUTF8String(key);
        buffer.WriteByte(value ? 1 : 0);
    }
    WriteInt32(buffer, BLOCK_DOUBLE);
    WriteInt32(buffer, int32_t(source.Doubles().size()));
    for (const auto &[key, value] : source.Doubles()) {
        buffer.WriteUTF8String(key);
        WriteDouble(buffer, value);
    }
    WriteInt32(buffer, BLOCK_STRING);
    WriteInt32(buffer, int32_t(source.Strings().size()));
    for (const auto &[key, value] : source.Strings()) {
        buffer.WriteUTF8String(key);
        buffer.WriteUTF8String(XmlEscape(value));
    }
    WriteInt32(buffer, BLOCK_STRING_VECTOR);
    WriteInt32(buffer, int32_t(source.StringVectors().size()));
    for (const auto &[key, strings] : source.StringVectors()) {
        buffer.WriteUTF8String(key);
        // Each vector carries its own count after its key, since the block's count tells only how
        // many vectors there are. The reader needs it to know where the next key begins.
        WriteInt32(buffer, int32_t(strings.size()));
        for (const std::wstring &text : strings)
            buffer.WriteUTF8String(XmlEscape(text));
    }
    return buffer.data;
}

bool MirePropertiesWriter::WritePropertiesFileBinary(const std::wstring &path) {
    // Checked here too because the next step dereferences the pointer, and this method can be
    // reached without WritePropertiesFile.
    if (!properties) return Fail(L"Error: Cannot write NULL Properties Pointer.");
    Buffer buffer;
    // The bytes are complete before the file is touched, so the file gets exactly what
    // EncodeBinary returns to a caller that keeps them in memory.
    const std::vector<unsigned char> bytes = EncodeBinary(*properties);
    buffer.SetData(bytes.data(), bytes.size());
    if (!buffer.WriteFile(path)) return Fail(L"Could not write File '" + path + L"'");
    return true;
}

} // namespace Mire
