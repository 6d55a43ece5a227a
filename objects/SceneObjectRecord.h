// The description of one object of a scene file: 57 attributes with fixed defaults, addressed in the
// file by key numbers 0..56. The scene-file reader starts every node from a default record; scenes keep
// one copy per object id and hand it to their object factories, which copy what they keep.
#pragma once

#include "platform/MireMatrix.h" // Vec2

#include <cstdint>
#include <string>

class BTLAlphabet;

namespace Mire {

struct SceneObjectRecord {
    std::string textID = "TEXT_DEFAULT";
    std::string fontID = "FONT_DEFAULT";
    std::string type;
    std::string id = "UNKNOWN_ID";
    std::string image = "UNKNOWN";
    Vec2 pos;  // keys 3 (x) and 4 (y)
    Vec2 size; // keys 5 (width) and 6 (height)
    int32_t layer = 0;
    bool forcedBlockMouse = false;
    std::string poly;
    Vec2 glintPoint;
    bool zoom = false;
    bool take = false;
    bool goTo = false; // the file's "goto" attribute (key 13): the walk cursor of a click catcher
    bool hidden = false;
    bool noframe = false;
    int32_t teleportDirection = 2;
    std::string sceneId = "UNKNOWN_SCENE_ID";
    std::string closeUpId = "UNKNOWN_CLOSEUP_ID";
    bool transitToSceneActivator = false;
    bool additiveMode = false;
    std::string lmType = "lm2";
    int32_t baseAlpha = 250;
    int32_t flickedAlpha = 20;
    float time = 1.3f;
    float tickTime = 0.5f;
    bool logic = false;
    bool locked = false;
    bool closeupNoBlockMouse = false;
    std::string frameType = "square";
    bool hoIsInContainer = false;
    bool isIndoorScene = false;
    bool playAlways = false;
    std::string playType = "none";
    bool looped = false;
    bool changeDefaultPos = false;
    float minAlpha1 = 20.0f;
    float maxAlpha1 = 250.0f;
    float minAlpha2 = 20.0f;
    float maxAlpha2 = 250.0f;
    // The two defaults put the minimum above the maximum; records keep them as they stand.
    float minTime = 1.3f;
    float maxTime = 0.5f;
    bool isInstantMode = false;
    float rotateAngle = 0.0f;
    float fontSize = 16.0f;
    float kerning = 1.0f;
    float ySpacing = 1.0f;
    int32_t color[4] = {0, 0, 0, 255}; // red, green, blue, alpha, each 0..255
    int32_t textAlign = 1;             // 0 left, 1 centre, 2 right
    float scaling = -1.0f;             // a particle effect's scale, applied only above -1
    float timeJump = 0.0f;
    std::string imageParamXml = "UNKNOWN_IMAGE_PARAM_XML";
    std::string animation = "UNKNOWN_ANIMATION";
    int32_t fps = 15;
    Vec2 rotateCenter;
};

// Number of attribute keys of a scene file (0..56).
constexpr int kSceneObjectKeyCount = 57;

// The key table of scene files for the binary node reader: each key with its type code and field.
const BTLAlphabet &SceneObjectKeyTable();

// The type code (0 flag, 1 integer, 2 real, 3 text, 4 pair, 5 colour) and name of a key; false for a
// key outside 0..56. The test-data tool writes scene files by these names.
bool SceneObjectKeyInfo(int key, int &type, const char *&name);
// The key of an attribute name (as SceneObjectKeyInfo gives it); -1 when there is none.
int SceneObjectKeyByName(const std::string &name);

} // namespace Mire
