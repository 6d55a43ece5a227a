#include "scenes/XmlSceneFile.h"

#include "framework/BTLParser.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

namespace Mire {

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

} // namespace Mire
