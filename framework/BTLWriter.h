// Builds binary node files (.btl) in memory, byte for byte the format BTLParser reads, and compiles
// the readable text form of the mire-btl tool (documented there and by `mire-btl --help`). Used by
// that tool and by tests that make their fixtures in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BTLWriter {
public:
    // Attributes of the open node. A text ends at its first 0 byte when the file is read.
    void Flag(uint8_t key);
    void Int(uint8_t key, int32_t value);
    void Float(uint8_t key, float value);
    void Text(uint8_t key, std::string_view text);
    void Pair(uint8_t key, float x, float y);
    void Bytes(uint8_t key, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
    // A key and a type code with no value bytes: flags, and the codes above 5 no reader knows.
    void Typed(uint8_t key, uint8_t type);
    void EndNode();

    // Bytes appended as they are, for damaged and hostile files.
    void Raw(const std::vector<uint8_t> &bytes);
    // The count written at offset 0; by default the number of nodes ended with EndNode.
    void SetCount(int32_t count);
    // Keeps only the first `size` bytes of the finished file (the count included).
    void Truncate(size_t size);

    int32_t NodesEnded() const { return mNodes; }
    std::vector<uint8_t> Finish() const;

private:
    void PutU32(uint32_t value);
    void PutF32(float value);

    std::vector<uint8_t> mBody;
    int32_t mNodes = 0;
    bool mHasCount = false;
    int32_t mCount = 0;
    bool mHasTruncate = false;
    size_t mTruncate = 0;
};

// Compiles the text form into the bytes of a file. On a mistake, false and error holds
// "line N: what is wrong".
bool CompileBTLText(std::string_view source, std::vector<uint8_t> &bytes, std::string &error);
