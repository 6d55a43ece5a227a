// Fuzz target for the binary node reader: streams every node through a key table of every type code
// (the scene reader's way), then indexes the file and looks up texts and pairs (the atlas reader's way).
#include "framework/BTLParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class QuietParser : public BTLParser {
protected:
    void ShowMessage(const char *, const std::string &) override {}
};

struct Record {
    bool flag = false;
    int32_t number = 0;
    float real = 0.0f;
    std::string text;
    Mire::Vec2 pair;
    int32_t colour[4] = {};
};

// Keys 0..59 carry the type code key % 6, as many as the scene file uses; the rest are unknown.
BTLKeyTable<Record> Keys() {
    BTLKeyTable<Record> keys;
    for (int key = 0; key < 60; key += 6) {
        const auto k = static_cast<uint8_t>(key);
        keys.Add(k, &Record::flag)
            .Add(static_cast<uint8_t>(k + 1), &Record::number)
            .Add(static_cast<uint8_t>(k + 2), &Record::real)
            .Add(static_cast<uint8_t>(k + 3), &Record::text)
            .Add(static_cast<uint8_t>(k + 4), &Record::pair)
            .Add(static_cast<uint8_t>(k + 5), &Record::colour);
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QuietParser parser;
    parser.SetAlphabet(Keys());
    if (!parser.OpenData(std::vector<uint8_t>(data, data + size))) return 0;
    for (;;) {
        Record record;
        if (!parser.ReadNextNode(record)) break;
    }
    parser.ParseFile();
    const int nodes = parser.GetNodesCount();
    for (int node = 0; node < nodes; ++node)
        for (uint8_t key = 0; key < 6; ++key) {
            parser.GetAtributeS(node, key, "UNKNOWN_ID");
            parser.GetAtributeSV2(node, key, Mire::Vec2{10, 10});
        }
    // The lookups past the last node give the default rather than reading out of bounds.
    parser.GetAtributeS(nodes, 0, "");
    parser.CloseFile();
    return 0;
}
