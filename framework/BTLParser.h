// Reader of binary node files (.btl): scene files, scene animations and texture atlases. A file is a
// 32-bit node count followed by nodes of keyed, typed attributes, each node ended by the byte 255.
// Each loader owns one reader for the one file it reads; main thread only.
#pragma once

#include "platform/MireMatrix.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// Type codes of attribute values. Codes above 5 carry no value bytes.
enum : uint8_t {
    BTL_TYPE_FLAG = 0,  // no value: its presence means true
    BTL_TYPE_INT = 1,   // signed 32-bit little-endian
    BTL_TYPE_FLOAT = 2, // 32-bit IEEE float, little-endian
    BTL_TYPE_TEXT = 3,  // bytes up to and including a 0 byte
    BTL_TYPE_PAIR = 4,  // two floats, x then y
    BTL_TYPE_BYTES = 5, // four bytes, delivered as four integers 0..255 in file order
};
constexpr uint8_t BTL_NODE_END = 255;

// One decoded attribute, handed to the store of its key. Only the part that matches the type is set;
// the text points into the reader's data and lives only for the call.
struct BTLValue {
    uint8_t type = 0;
    int32_t integer = 0;
    float real = 0.0f;
    std::string_view text;
    Mire::Vec2 pair;
    int32_t bytes[4] = {0, 0, 0, 0};
};

// How a record member of type T receives a value: the type code the key must carry and the store.
// Give it a specialisation next to a record's own member types (a colour of four integers, a point).
template <class T> struct BTLField;
template <> struct BTLField<bool> {
    static constexpr uint8_t type = BTL_TYPE_FLAG;
    static void Store(bool &member, const BTLValue &) { member = true; }
};
template <> struct BTLField<int32_t> {
    static constexpr uint8_t type = BTL_TYPE_INT;
    static void Store(int32_t &member, const BTLValue &value) { member = value.integer; }
};
template <> struct BTLField<float> {
    static constexpr uint8_t type = BTL_TYPE_FLOAT;
    static void Store(float &member, const BTLValue &value) { member = value.real; }
};
template <> struct BTLField<std::string> {
    static constexpr uint8_t type = BTL_TYPE_TEXT;
    static void Store(std::string &member, const BTLValue &value) { member.assign(value.text); }
};
template <> struct BTLField<Mire::Vec2> {
    static constexpr uint8_t type = BTL_TYPE_PAIR;
    static void Store(Mire::Vec2 &member, const BTLValue &value) { member = value.pair; }
};
template <> struct BTLField<float[2]> {
    static constexpr uint8_t type = BTL_TYPE_PAIR;
    static void Store(float (&member)[2], const BTLValue &value) {
        member[0] = value.pair.x;
        member[1] = value.pair.y;
    }
};
template <> struct BTLField<int32_t[4]> {
    static constexpr uint8_t type = BTL_TYPE_BYTES;
    static void Store(int32_t (&member)[4], const BTLValue &value) {
        for (int i = 0; i < 4; ++i)
            member[i] = value.bytes[i];
    }
};

// The key table (alphabet) of a reader: for each key byte, the type code its attributes must carry
// and the store into the caller's record. Built with BTLKeyTable<Record>, which ties it to one record
// type; the reader refuses records of any other type.
class BTLAlphabet {
public:
    using Store = std::function<void(void *record, const BTLValue &value)>;
    struct Entry {
        uint8_t type = 0;
        Store store;
    };

    const std::type_info *RecordType() const { return mRecordType; }
    const Entry *Find(uint8_t key) const;

protected:
    const std::type_info *mRecordType = nullptr;
    std::map<uint8_t, Entry> mEntries;
};

template <class Record> class BTLKeyTable : public BTLAlphabet {
public:
    BTLKeyTable() { mRecordType = &typeid(Record); }

    // Binds a key to a member; the type code follows from the member's type (see BTLField).
    template <class M> BTLKeyTable &Add(uint8_t key, M Record::*member) {
        return Add(key, BTLField<M>::type, [member](Record &record, const BTLValue &value) {
            BTLField<M>::Store(record.*member, value);
        });
    }

    // Binds a key to any store, for values that go into nested members or need converting.
    BTLKeyTable &Add(uint8_t key, uint8_t type, std::function<void(Record &, const BTLValue &)> store) {
        // 255 ends a node, so it can never arrive as a key.
        if (key == BTL_NODE_END) return *this;
        mEntries[key] = Entry{type, [store = std::move(store)](void *record, const BTLValue &value) {
                                  store(*static_cast<Record *>(record), value);
                              }};
        return *this;
    }
};

class BTLParser {
public:
    BTLParser();
    virtual ~BTLParser();
    BTLParser(const BTLParser &) = delete;
    BTLParser &operator=(const BTLParser &) = delete;

    // Replaces the key table. It belongs to the reader and survives OpenFile and CloseFile.
    void SetAlphabet(const BTLAlphabet &alphabet);

    // Reads the whole file into memory; the path is taken as given, relative to the working directory.
    bool OpenFile(const char *path);
    // Opens bytes already in memory as if they were a file's content (tests and tools).
    bool OpenData(std::vector<uint8_t> bytes);
    void CloseFile();

    // Reads the next node into the record: true when a whole node was read, false at the end of the
    // data and on errors. Members whose keys the node lacks keep what the record held.
    template <class Record> bool ReadNextNode(Record &record) { return ReadNode(typeid(Record), &record); }

    // Indexes every node; the streaming position is not moved. A second call rebuilds the index.
    void ParseFile();
    int GetNodesCount();
    std::string GetAtributeS(int node, uint8_t key, const std::string &defaultValue);
    Mire::Vec2 GetAtributeSV2(int node, uint8_t key, const Mire::Vec2 &defaultValue);

protected:
    // Every message of the reader goes through here to the error box.
    virtual void ShowMessage(const char *caption, const std::string &text);

private:
    struct IndexEntry {
        uint8_t key;
        size_t typePos; // position of the attribute's type byte
    };
    struct IndexNode {
        size_t first;
        size_t count;
    };

    bool ReadNode(const std::type_info &recordType, void *record);
    bool ValueEnd(size_t valuePos, uint8_t type, size_t &end) const;
    void DecodeValue(size_t valuePos, uint8_t type, BTLValue &value) const;
    const IndexEntry *FindIndexed(const char *caption, int node, uint8_t key, uint8_t type);

    std::vector<uint8_t> mData;
    size_t mPos = 0;
    bool mOpen = false;
    bool mIndexed = false;
    BTLAlphabet mAlphabet;
    bool mUnknownKeyShown[256] = {};
    std::vector<IndexEntry> mIndexEntries;
    std::vector<IndexNode> mIndexNodes;
};
