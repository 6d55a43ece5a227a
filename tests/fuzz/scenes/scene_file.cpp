// Fuzz target for the scene-file reader: every node of the bytes through the scene key table into
// scene-object records.
#include "framework/BTLParser.h"
#include "objects/SceneObjectRecord.h"
#include "scenes/XmlSceneFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class QuietParser : public BTLParser {
protected:
    void ShowMessage(const char *, const std::string &) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QuietParser parser;
    if (!parser.OpenData(std::vector<uint8_t>(data, data + size))) return 0;
    std::vector<Mire::SceneObjectRecord> records;
    Mire::ReadSceneRecords(parser, records);
    parser.CloseFile();
    return 0;
}
