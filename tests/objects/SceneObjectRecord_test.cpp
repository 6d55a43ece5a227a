// The scene-object record: its defaults and the key table of scene files.
#include "objects/SceneObjectRecord.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Mire::SceneObjectRecord;

// Pins down two things that scene files depend on: the values a freshly built record holds, and
// the numbered table that maps each key to a name and a type code. The first test reads the
// members of an untouched record. The second walks the key numbers from 0 upwards, asks for type
// and name, and feeds the name back to the reverse lookup. The tests share no state, so either can
// run alone. Changing a default or inserting a key in the middle shifts what existing numbers and
// files mean, and shows up here.
TEST(SceneObjectRecord, DefaultsOfEveryField) {
    const SceneObjectRecord r;
    EXPECT_EQ(r.textID, "TEXT_DEFAULT");
    EXPECT_EQ(r.fontID, "FONT_DEFAULT");
    EXPECT_EQ(r.type, "");
    EXPECT_EQ(r.id, "UNKNOWN_ID");
    EXPECT_EQ(r.image, "UNKNOWN");
    EXPECT_EQ(r.pos.x, 0.0f);
    EXPECT_EQ(r.size.y, 0.0f);
    EXPECT_EQ(r.layer, 0);
    EXPECT_EQ(r.poly, "");
    EXPECT_EQ(r.teleportDirection, 2);
    EXPECT_EQ(r.sceneId, "UNKNOWN_SCENE_ID");
    EXPECT_EQ(r.closeUpId, "UNKNOWN_CLOSEUP_ID");
    EXPECT_EQ(r.lmType, "lm2");
    EXPECT_EQ(r.baseAlpha, 250);
    EXPECT_EQ(r.flickedAlpha, 20);
    EXPECT_FLOAT_EQ(r.time, 1.3f);
    EXPECT_FLOAT_EQ(r.tickTime, 0.5f);
    EXPECT_EQ(r.frameType, "square");
    EXPECT_EQ(r.playType, "none");
    EXPECT_EQ(r.minAlpha1, 20.0f);
    EXPECT_EQ(r.maxAlpha1, 250.0f);
    EXPECT_EQ(r.minAlpha2, 20.0f);
    EXPECT_EQ(r.maxAlpha2, 250.0f);
    EXPECT_FLOAT_EQ(r.minTime, 1.3f); // above maxTime, kept as it stands
    EXPECT_FLOAT_EQ(r.maxTime, 0.5f);
    EXPECT_EQ(r.fontSize, 16.0f);
    EXPECT_EQ(r.kerning, 1.0f);
    EXPECT_EQ(r.ySpacing, 1.0f);
    // The array is copied into a vector because comparing it directly would compare addresses, not
    // the four values.
    EXPECT_EQ(std::vector<int32_t>(r.color, r.color + 4), (std::vector<int32_t>{0, 0, 0, 255}));
    EXPECT_EQ(r.textAlign, 1);
    EXPECT_EQ(r.scaling, -1.0f);
    EXPECT_EQ(r.timeJump, 0.0f);
    EXPECT_EQ(r.imageParamXml, "UNKNOWN_IMAGE_PARAM_XML");
    EXPECT_EQ(r.animation, "UNKNOWN_ANIMATION");
    EXPECT_EQ(r.fps, 15);
    EXPECT_EQ(r.rotateCenter.x, 0.0f);
    for (bool flag :
         {r.forcedBlockMouse, r.zoom, r.take, r.goTo, r.hidden, r.noframe, r.transitToSceneActivator,
          r.additiveMode, r.logic, r.locked, r.closeupNoBlockMouse, r.hoIsInContainer, r.isIndoorScene,
          r.playAlways, r.looped, r.changeDefaultPos, r.isInstantMode})
        EXPECT_FALSE(flag);
}

// The key table as the file format has it, typed here independently of the code.
TEST(SceneObjectRecord, KeyTableTypesAndNames) {
    // The position in this list is the key number, so order matters as much as content: "type"
    // must be key 0 and "rotateCenter" key 56. Compared with the members above, code 0 goes with
    // bool flags, 1 with integers, 2 with floats, 3 with strings and 5 with the four-part colour.
    const std::vector<std::pair<const char *, int>> expected = {
        {"type", 3},
        {"id", 3},
        {"image", 3},
        {"pos.x", 2},
        {"pos.y", 2},
        {"size.x", 2},
        {"size.y", 2},
        {"layer", 1},
        {"forcedBlockMouse", 0},
        {"poly", 3},
        {"glintPoint", 4},
        {"zoom", 0},
        {"take", 0},
        {"goto", 0},
        {"hidden", 0},
        {"noframe", 0},
        {"teleportDirection", 1},
        {"sceneId", 3},
        {"closeUpId", 3},
        {"transitToSceneActivator", 0},
        {"additiveMode", 0},
        {"lmType", 3},
        {"baseAlpha", 1},
        {"flickedAlpha", 1},
        {"time", 2},
        {"tickTime", 2},
        {"logic", 0},
        {"locked", 0},
        {"closeupNoBlockMouse", 0},
        {"frameType", 3},
        {"hoIsInContainer", 0},
        {"isIndoorScene", 0},
        {"playAlways", 0},
        {"playType", 3},
        {"looped", 0},
        {"changeDefaultPos", 0},
        {"minAlpha1", 2},
        {"maxAlpha1", 2},
        {"minAlpha2", 2},
        {"maxAlpha2", 2},
        {"minTime", 2},
        {"maxTime", 2},
        {"isInstantMode", 0},
        {"textID", 3},
        {"fontID", 3},
        {"rotateAngle", 2},
        {"fontSize", 2},
        {"kerning", 2},
        {"ySpacing", 2},
        {"color", 5},
        {"textAlign", 1},
        {"scaling", 2},
        {"timeJump", 2},
        {"imageParamXml", 3},
        {"animation", 3},
        {"fps", 1},
        {"rotateCenter", 4},
    };
    // This has to stop the test on a mismatch, since the loop indexes the list by key and would
    // run past its end.
    ASSERT_EQ(expected.size(), size_t(Mire::kSceneObjectKeyCount));
    for (int key = 0; key < Mire::kSceneObjectKeyCount; ++key) {
        // Start values that no entry has, so a lookup that reports success without filling them in
        // is noticed.
        int type = -1;
        const char *name = nullptr;
        ASSERT_TRUE(Mire::SceneObjectKeyInfo(key, type, name));
        EXPECT_STREQ(name, expected[size_t(key)].first) << key;
        EXPECT_EQ(type, expected[size_t(key)].second) << key;
        // The way back must give the same number, so two keys sharing one name would fail for one
        // of them.
        EXPECT_EQ(Mire::SceneObjectKeyByName(name), key);
    }
    int type;
    const char *name;
    // Valid keys are 0 to 56, so 57 is the first number past the end.
    EXPECT_FALSE(Mire::SceneObjectKeyInfo(57, type, name));
    // "pos" is only the beginning of "pos.x" and "pos.y"; names must match whole.
    EXPECT_EQ(Mire::SceneObjectKeyByName("pos"), -1);
}
