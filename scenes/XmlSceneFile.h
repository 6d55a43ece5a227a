// Reading scene files ("Res/Scenes/<id>/scene_base.btl", close-ups below "closeups/<id>/") into
// scene-object records, in file order. Used by XmlScene::LoadScene and the close-up builder.
#pragma once

#include <string>
#include <vector>

class BTLParser;

namespace Mire {

struct SceneObjectRecord;

// The path of a scene's file, or of a close-up's when closeUpId is not empty.
std::string SceneFilePath(const std::string &sceneId, const std::string &closeUpId);

// Reads every node of an opened reader into records: each starts from the defaults, and a node that
// fails part-way ends the reading without being added. The reader is given the scene key table.
void ReadSceneRecords(BTLParser &parser, std::vector<SceneObjectRecord> &records);

// Opens the file of the scene (or close-up) and reads its records. A file that can't be opened shows
// the reader's box and then "can't open \"<scene id>\" scene file", and gives no records.
void ReadSceneFile(const std::string &sceneId, const std::string &closeUpId,
                   std::vector<SceneObjectRecord> &records);

// Whether the scene's file reads as the loader reads it, without a word: it opens (a folder in its place
// doesn't), holds at least its node count (a file cut off before it holds nothing at all), and every node
// in it is a whole record (damaged bytes stop the reading at an attribute of the wrong type or end inside
// a node, and the scene would be built from what came before).
bool SceneFileReadsWhole(const std::string &sceneId);

} // namespace Mire
