/*
 * Turns a scene or close-up file into object records through one shared read loop. The loader
 * opens the file by path and reports a failure in a message box; the check takes the bytes into
 * memory first and compares the records it got with the node count. Since both go through the same
 * loop, the check's answer speaks for the loader.
 */
#include "scenes/XmlSceneFile.h"

#include "framework/BTLParser.h"
#include "host/HostFiles.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

namespace Mire {

namespace {

// The reader of the check: it keeps its complaints to itself, the loader shows them.
class QuietSceneReader : public BTLParser {
protected:
    void ShowMessage(const char *, const std::string &) override {}
};

} // namespace

std::string SceneFilePath(const std::string &sceneId, const std::string &closeUpId) {
    if (closeUpId.empty()) return "Res/Scenes/" + sceneId + "/scene_base.btl";
    return "Res/Scenes/" + sceneId + "/closeups/" + closeUpId + "/scene_base.btl";
}

void ReadSceneRecords(BTLParser &parser, std::vector<SceneObjectRecord> &records) {
    parser.SetAlphabet(SceneObjectKeyTable());
    for (;;) {
        SceneObjectRecord record;
        if (!parser.ReadNextNode(record)) break;
        records.push_back(std::move(record));
    }
}

void ReadSceneFile(const std::string &sceneId, const std::string &closeUpId,
                   std::vector<SceneObjectRecord> &records) {
    records.clear();
    BTLParser parser;
    if (!parser.OpenFile(SceneFilePath(sceneId, closeUpId).c_str())) {
        KMiscTools::showMessageBox("Error",
                                   FormatString("can't open \"%s\" scene file", sceneId.c_str()).c_str());
        return;
    }
    ReadSceneRecords(parser, records);
    parser.CloseFile();
}

bool SceneFileReadsWhole(const std::string &sceneId) {
    std::vector<uint8_t> bytes;
    // Fewer than four bytes can't hold the node count, so the reader is never given them.
    if (!Host::ReadWholeFile(SceneFilePath(sceneId, std::string()), bytes) || bytes.size() < 4) return false;
    QuietSceneReader reader;
    reader.OpenData(std::move(bytes));
    std::vector<SceneObjectRecord> records;
    ReadSceneRecords(reader, records);
    reader.ParseFile();
    // With a count of 10 and a seventh node that breaks, the loop stops at six records and 6 == 10
    // is false.
    return static_cast<int>(records.size()) == reader.GetNodesCount();
}

} // namespace Mire
