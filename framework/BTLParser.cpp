/*
 * Reads binary data held whole in memory: a 4-byte header, then nodes, each a run of attributes
 * (key byte, type byte, value) closed by an end mark. ReadNode walks forward from mPos and hands
 * each decoded value to the alphabet's store function, which fills the caller's record. ParseFile
 * instead notes where the attributes lie, and the getters then look them up by node number and
 * key. ParseFile leaves mPos alone, so indexing doesn't disturb a walk in progress; both need the
 * data opened first and rely on ValueEnd to stay inside it.
 */
#include "framework/BTLParser.h"

#include "host/HostFiles.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <cstring>
#include <utility>

namespace {

constexpr size_t kHeaderSize = 4;

// Puts the bytes together lowest first, whatever the machine's own order: 01 02 00 00 gives 1 + 2
// * 256 = 513. The casts come before the shifts because a plain byte would widen to a signed int,
// which p[3] << 24 can overflow.
uint32_t ReadU32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

float ReadF32(const uint8_t *p) {
    const uint32_t bits = ReadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

const BTLAlphabet::Entry *BTLAlphabet::Find(uint8_t key) const {
    const auto it = mEntries.find(key);
    return it == mEntries.end() ? nullptr : &it->second;
}

BTLParser::BTLParser() = default;

BTLParser::~BTLParser() = default;

void BTLParser::ShowMessage(const char *caption, const std::string &text) {
    KMiscTools::showMessageBox(caption, text.c_str());
}

void BTLParser::SetAlphabet(const BTLAlphabet &alphabet) {
    mAlphabet = alphabet;
}

bool BTLParser::OpenFile(const char *path) {
    const std::string name = path ? path : "";
    if (mOpen) {
        ShowMessage("BTLParser::OpenFile()", Mire::FormatString("File already opened, %s", name.c_str()));
        return false;
    }
    std::vector<uint8_t> bytes;
    if (name.empty() || !Host::ReadWholeFile(name, bytes)) {
        ShowMessage("BTLParser::OpenFile()", Mire::FormatString("Can't open file, %s", name.c_str()));
        return false;
    }
    return OpenData(std::move(bytes));
}

bool BTLParser::OpenData(std::vector<uint8_t> bytes) {
    if (mOpen) {
        ShowMessage("BTLParser::OpenFile()", "File already opened, ");
        return false;
    }
    // The count at the start is the producing tool's; readers go by the data. A file too short to
    // hold it holds no node.
    mData = std::move(bytes);
    mPos = kHeaderSize;
    mOpen = true;
    mIndexed = false;
    std::memset(mUnknownKeyShown, 0, sizeof mUnknownKeyShown);
    return true;
}

void BTLParser::CloseFile() {
    if (!mOpen) {
        ShowMessage("BTLParser::CloseFile()", "File not opened");
        return;
    }
    mIndexEntries.clear();
    mIndexNodes.clear();
    mData.clear();
    mData.shrink_to_fit();
    mPos = 0;
    mOpen = false;
    mIndexed = false;
}

// The end of a value that starts at valuePos; false when the data ends inside it.
bool BTLParser::ValueEnd(size_t valuePos, uint8_t type, size_t &end) const {
    size_t length = 0;
    switch (type) {
    case BTL_TYPE_INT:
    case BTL_TYPE_FLOAT:
    case BTL_TYPE_BYTES:
        length = 4;
        break;
    case BTL_TYPE_PAIR:
        length = 8;
        break;
    case BTL_TYPE_TEXT: {
        if (valuePos >= mData.size()) return false;
        // For the text "ab" at position 10 the zero is at 12, so end becomes 13, the first byte
        // after the terminator. The search stops at the end of the data, so unterminated text
        // fails.
        const void *zero = std::memchr(mData.data() + valuePos, 0, mData.size() - valuePos);
        if (!zero) return false;
        end = static_cast<size_t>(static_cast<const uint8_t *>(zero) - mData.data()) + 1;
        return true;
    }
    default: // flags and unknown codes carry nothing
        break;
    }
    // The first test keeps the unsigned subtraction from wrapping. With 10 bytes and valuePos 7, 3
    // are left, so a 4-byte value fails; a value of no length passes even at the very end.
    if (mData.size() < valuePos || mData.size() - valuePos < length) return false;
    end = valuePos + length;
    return true;
}

// Decodes a value known to lie wholly inside the data.
void BTLParser::DecodeValue(size_t valuePos, uint8_t type, BTLValue &value) const {
    const uint8_t *p = mData.data() + valuePos;
    value.type = type;
    switch (type) {
    case BTL_TYPE_INT:
        value.integer = static_cast<int32_t>(ReadU32(p));
        break;
    case BTL_TYPE_FLOAT:
        value.real = ReadF32(p);
        break;
    case BTL_TYPE_TEXT:
        // The view ends at the zero that ValueEnd found and points into mData, so whoever keeps
        // the text past CloseFile must copy it.
        value.text = std::string_view(reinterpret_cast<const char *>(p));
        break;
    case BTL_TYPE_PAIR:
        value.pair = Mire::Vec2{ReadF32(p), ReadF32(p + 4)};
        break;
    case BTL_TYPE_BYTES:
        for (int i = 0; i < 4; ++i)
            value.bytes[i] = p[i];
        break;
    default:
        break;
    }
}

// Returns true once the end mark is met, even for a node with no attributes, and false both at the
// end of the data and on an error. Fields whose keys the node lacks are not touched, and after a
// failure part way the record may already be partly filled.
bool BTLParser::ReadNode(const std::type_info &recordType, void *record) {
    if (!mOpen) {
        ShowMessage("BTLParser::ReadNextNode()", "File not opened");
        return false;
    }
    if (mPos >= mData.size()) return false;
    // The store functions write through an untyped pointer, so a record of another type would have
    // its memory overwritten in the wrong places.
    if (mAlphabet.RecordType() && *mAlphabet.RecordType() != recordType) {
        KLog::write("BTLParser::ReadNextNode() ERROR the key table was made for another record type");
        return false;
    }
    const size_t size = mData.size();
    while (mPos < size) {
        const uint8_t key = mData[mPos++];
        if (key == BTL_NODE_END) return true;
        const BTLAlphabet::Entry *entry = mAlphabet.Find(key);
        // One box per unknown key is enough for the whole file.
        if (!entry && !mUnknownKeyShown[key]) {
            mUnknownKeyShown[key] = true;
            ShowMessage("BTLParser::ReadNextNode()", Mire::FormatString("Wrong alphabet, %d", key));
        }
        if (mPos >= size) break;
        const uint8_t type = mData[mPos++];
        size_t end = 0;
        if (!entry) {
            // Skip the attribute whole by its type code so the rest of the node stays in step.
            if (!ValueEnd(mPos, type, end)) break;
            mPos = end;
            continue;
        }
        if (type != entry->type) {
            ShowMessage("BTLParser::ReadNextNode()", Mire::FormatString("Wrong atribute types, %d", key));
            return false;
        }
        if (!ValueEnd(mPos, type, end)) break;
        BTLValue value;
        DecodeValue(mPos, type, value);
        mPos = end;
        entry->store(record, value);
    }
    // The data ended inside the node: it is not a node, and nothing follows it.
    mPos = size;
    return false;
}

void BTLParser::ParseFile() {
    if (!mOpen) {
        ShowMessage("BTLParser::ParseFile()", "File not opened");
        return;
    }
    mIndexed = true;
    mIndexEntries.clear();
    mIndexNodes.clear();
    const size_t size = mData.size();
    size_t pos = kHeaderSize;
    while (pos < size) {
        // The nodes share one flat entry list, and a node keeps only its start and count: nodes of
        // 2 and 3 attributes become {0, 2} and {2, 3}.
        IndexNode node{mIndexEntries.size(), 0};
        while (pos < size) {
            const uint8_t key = mData[pos++];
            if (key == BTL_NODE_END) break;
            if (pos >= size) break;
            const size_t typePos = pos++;
            size_t end = 0;
            // An attribute cut off by the end of the data is left out; the node ends there.
            if (!ValueEnd(pos, mData[typePos], end)) {
                pos = size;
                break;
            }
            mIndexEntries.push_back(IndexEntry{key, typePos});
            ++node.count;
            pos = end;
        }
        // An empty node is pushed too, so node numbers follow the order of the data. So is a node
        // the data cuts short, which ReadNode rejects.
        mIndexNodes.push_back(node);
    }
}

int BTLParser::GetNodesCount() {
    if (!mIndexed) {
        ShowMessage("BTLParser::GetNodesCount()", "File not parsed or not opened");
        return 0;
    }
    return static_cast<int>(mIndexNodes.size());
}

// The attribute `key` of node `node` when it holds a value of the wanted type; null otherwise.
const BTLParser::IndexEntry *BTLParser::FindIndexed(const char *caption, int node, uint8_t key,
                                                    uint8_t type) {
    if (!mIndexed) {
        ShowMessage(caption, "File not parsed or not opened");
        return nullptr;
    }
    if (node < 0 || static_cast<size_t>(node) >= mIndexNodes.size()) return nullptr;
    const IndexNode &n = mIndexNodes[static_cast<size_t>(node)];
    // The later occurrence of a repeated key wins.
    for (size_t i = n.count; i > 0; --i) {
        // With first 2 and count 3 this looks at entries 4, 3 and 2. A wrong type at the last
        // occurrence ends the search without trying earlier ones.
        const IndexEntry &entry = mIndexEntries[n.first + i - 1];
        if (entry.key != key) continue;
        if (mData[entry.typePos] == type) return &entry;
        ShowMessage(caption, "IncorectType");
        return nullptr;
    }
    return nullptr;
}

std::string BTLParser::GetAtributeS(int node, uint8_t key, const std::string &defaultValue) {
    const IndexEntry *entry = FindIndexed("BTLParser::GetAtributeS", node, key, BTL_TYPE_TEXT);
    if (!entry) return defaultValue;
    BTLValue value;
    // The value starts right after its type byte, and ParseFile indexed it only after ValueEnd
    // found it whole, so decoding needs no bounds check here.
    DecodeValue(entry->typePos + 1, BTL_TYPE_TEXT, value);
    return std::string(value.text);
}

Mire::Vec2 BTLParser::GetAtributeSV2(int node, uint8_t key, const Mire::Vec2 &defaultValue) {
    const IndexEntry *entry = FindIndexed("BTLParser::GetAtributeSV2", node, key, BTL_TYPE_PAIR);
    if (!entry) return defaultValue;
    BTLValue value;
    DecodeValue(entry->typePos + 1, BTL_TYPE_PAIR, value);
    return value.pair;
}
