// The pharmacy locker searched as a player does it: the spoon cracks the egg for the spider key, the
// key goes into the casket and is turned three times for the star, the side door, the drawer and the
// lower doors are opened, every name is found and the spider key is handed over; the hint follows the
// tools; a scene left half played comes back from its variables alone.
#include "content/hidden_object/Chapter2_PharmacySecondFloorLockerHO.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter2_PharmacySecondFloorLockerHO_test {

const char kScene[] = "CH2-PharmacySecondFloor-LockerHO";
const char kSpiderKey[] = "inv_CH2-SPIDER-KEY_o";
const char kStar[] = "CH2-PharmacySecondFloor-LockerHO_star_o";
const char kShelfDuck[] = "CH2-PharmacySecondFloor-LockerHO_duck-in-shelf_1";
const char kBinoculars[] = "CH2-PharmacySecondFloor-LockerHO_binoculars-drawer-HALF-CRISPER_o";
const char kDoorsDuck[] = "CH2-PharmacySecondFloor-LockerHO_duck-center-doors-HALF-CRISPER_1";
const char kKeyTurn1[] = "CH2-PharmacySecondFloor-LockerHO_key-1-rotation_z";
const char kKeyTurn2[] = "CH2-PharmacySecondFloor-LockerHO_key-2-rotation_z";
const char kKeyTurn3[] = "CH2-PharmacySecondFloor-LockerHO_key-3-rotation_z";
const char kBoxPatch[] = "CH2-PharmacySecondFloor-LockerHO_close-box-patch_z";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {
    "inv_CH2-SPIDER-KEY_o",
    "CH2-PharmacySecondFloor-LockerHO_binoculars-drawer-HALF-CRISPER_o",
    "CH2-PharmacySecondFloor-LockerHO_star_o",
    "CH2-PharmacySecondFloor-LockerHO_glass-bowl_o",
    "CH2-PharmacySecondFloor-LockerHO_tie_o",
    "CH2-PharmacySecondFloor-LockerHO_chessman_o",
    "CH2-PharmacySecondFloor-LockerHO_pendent_o",
    "CH2-PharmacySecondFloor-LockerHO_banana_o",
    "CH2-PharmacySecondFloor-LockerHO_postcard_o",
    "CH2-PharmacySecondFloor-LockerHO_letter-F_o",
    "CH2-PharmacySecondFloor-LockerHO_heart-6_2",
    "CH2-PharmacySecondFloor-LockerHO_duck-in-chair_1",
    "CH2-PharmacySecondFloor-LockerHO_duck-in-shelf_1",
    "CH2-PharmacySecondFloor-LockerHO_duck-center-doors-HALF-CRISPER_1",
    "CH2-PharmacySecondFloor-LockerHO_blue-light_lm2",
    "CH2-PharmacySecondFloor-LockerHO_red-light_lm",
    "CH2-PharmacySecondFloor-LockerHO_duck-in-chair-patch_z",
    "CH2-PharmacySecondFloor-LockerHO_star-patch_z",
    "CH2-PharmacySecondFloor-LockerHO_spoon_a",
    "CH2-PharmacySecondFloor-LockerHO_spoon_s",
    "CH2-PharmacySecondFloor-LockerHO_key_a",
    "CH2-PharmacySecondFloor-LockerHO_drawer-HALF-CRISPER_f",
    "CH2-PharmacySecondFloor-LockerHO_center-doors-HALF-CRISPER_a",
    "CH2-PharmacySecondFloor-LockerHO_close-lower-right-door_z",
    "CH2-PharmacySecondFloor-LockerHO_close-side-shelves_z",
    "CH2-PharmacySecondFloor-LockerHO_key-1-rotation_z",
    "CH2-PharmacySecondFloor-LockerHO_key-2-rotation_z",
    "CH2-PharmacySecondFloor-LockerHO_key-3-rotation_z",
    "CH2-PharmacySecondFloor-LockerHO_close-box-patch_z",
    "CATHCER_EGG",
    "CATHCER_KEY",
    "CATHCER_ROTATE",
    "CATHCER_LEFT_DOOR_OPEN",
    "CATHCER_CB_BINOC_CLOSE",
    "CATHCER_CB_DOWN_DOOR_CLOSE",
    "LogkaYayco"};

// Found without any tool or door.
const std::vector<std::string> kOpenFinds = {
    "CH2-PharmacySecondFloor-LockerHO_glass-bowl_o",   "CH2-PharmacySecondFloor-LockerHO_tie_o",
    "CH2-PharmacySecondFloor-LockerHO_chessman_o",     "CH2-PharmacySecondFloor-LockerHO_pendent_o",
    "CH2-PharmacySecondFloor-LockerHO_banana_o",       "CH2-PharmacySecondFloor-LockerHO_postcard_o",
    "CH2-PharmacySecondFloor-LockerHO_letter-F_o",     "CH2-PharmacySecondFloor-LockerHO_heart-6_2",
    "CH2-PharmacySecondFloor-LockerHO_duck-in-chair_1"};

const std::vector<int> kLockedColour = {83, 177, 102, 255};
const std::vector<int> kOpenColour = {255, 226, 155, 255};

class PharmacyLocker : public ContentKit::SceneFixture<Mire::Chapter2_PharmacySecondFloorLockerHO> {
protected:
    PharmacyLocker() : SceneFixture(kScene) {}
    void Turn() {
        ASSERT_TRUE(kit.Click("CATHCER_ROTATE"));
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        kit.Step(5);
    }
    void ExpectHint(const std::string &objectId, Mire::BaseGameObj *to, Mire::BaseGameObj *second = nullptr) {
        std::vector<const Mire::BaseGameObj *> further;
        if (second) further.push_back(second);
        EXPECT_TRUE(HintButton::ShowsAt(kit, objectId, to, further));
    }
};

TEST_F(PharmacyLocker, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(PharmacyLocker, PlaysToTheSpiderKeyThroughTheWindow) {
    const std::vector<std::string> panel = {"Spider key", "Binoculars", "Star",    "Glass bowl",
                                            "Tie",        "Chessman",   "Pendant", "Banana",
                                            "Postcard",   "Letter F",   "Heart",   "Duck x3"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;
    EXPECT_GE(kit.SfxPlays("CH2-PharmacySecondFloor/cat_loop"), 1);

    // Nothing locked away can be taken yet; the lines whose members are all locked are green.
    EXPECT_FALSE(Clickable(kSpiderKey));
    EXPECT_FALSE(kit.Click(kSpiderKey));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(kSpiderKey, x, y));
    kit.ClickAt(x, y);
    kit.Step(60);
    EXPECT_EQ(ContentKit::PanelLineOf(kit, kSpiderKey), 0);
    EXPECT_EQ(ContentKit::PanelColor(kit, 0), kLockedColour);
    EXPECT_EQ(ContentKit::PanelColor(kit, 2), kLockedColour);
    EXPECT_EQ(ContentKit::PanelColor(kit, 1), kLockedColour);

    for (const std::string &id : kOpenFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    EXPECT_EQ(ContentKit::PanelText(kit, 11), "Duck x2");

    // The egg: the hint shows the spider key and sends a second flight to the spoon.
    Mire::BaseGameObj *spiderKey = kit.Object(kSpiderKey);
    ExpectHint(kSpiderKey, spiderKey, Scene()->GetSpoon());
    Carry(Scene()->GetSpoon(), "CATHCER_EGG");
    EXPECT_TRUE(Flag("isEggWorked"));
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/spoon_egg"), 1);
    EXPECT_FALSE(InPlay("CATHCER_EGG"));
    EXPECT_EQ(Scene()->GetSpoon()->mAlpha, 0);
    EXPECT_EQ(ContentKit::PanelColor(kit, 0), kOpenColour);
    ExpectHint(kSpiderKey, spiderKey);
    EXPECT_TRUE(ContentKit::Find(kit, kSpiderKey));

    // The casket: the key lies in the open; behind the closed side door the hint shows the key, once the
    // door is open it shows the keyhole with a second flight to the key.
    Mire::DreamInteractiveObjExt *key = Scene()->GetKey();
    ExpectHint(kStar, key);
    ASSERT_TRUE(kit.Click("CATHCER_LEFT_DOOR_OPEN"));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(10);
    EXPECT_TRUE(Flag("isLeftDoorWorked"));
    EXPECT_FALSE(InPlay("CATHCER_LEFT_DOOR_OPEN"));
    EXPECT_TRUE(ContentKit::Find(kit, kShelfDuck));
    ExpectHint(kStar, kit.Object("CATHCER_KEY"), key);

    Carry(key, "CATHCER_KEY");
    EXPECT_EQ(Var("casketState"), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/insert_key"), 1);
    EXPECT_FALSE(InPlay("CATHCER_KEY"));
    EXPECT_TRUE(InPlay("CATHCER_ROTATE"));
    EXPECT_EQ(Alpha(kKeyTurn1), 0);
    EXPECT_EQ(Alpha(kKeyTurn2), 255);
    ExpectHint(kStar, kit.Object("CATHCER_ROTATE"));
    Turn();
    Turn();
    EXPECT_EQ(Var("casketState"), 3);
    EXPECT_EQ(Alpha(kKeyTurn3), 0);
    EXPECT_EQ(Alpha(kBoxPatch), 255);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/open_metal_small_box"), 0);
    EXPECT_EQ(ContentKit::PanelColor(kit, 2), kLockedColour);
    ExpectHint(kStar, kit.Object("CATHCER_ROTATE"));
    Turn();
    EXPECT_EQ(Var("casketState"), 4);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/key_move"), 3);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/open_metal_small_box"), 1);
    // A fourth turn is impossible: the turning catcher is out of play.
    EXPECT_FALSE(InPlay("CATHCER_ROTATE"));
    EXPECT_FALSE(InPlay("CATHCER_KEY"));
    EXPECT_EQ(Alpha(kBoxPatch), 0);
    EXPECT_EQ(ContentKit::PanelColor(kit, 2), kOpenColour);
    ExpectHint(kStar, kit.Object(kStar));
    EXPECT_TRUE(ContentKit::Find(kit, kStar));

    // The drawer and the lower doors open on a click and keep their state in the scene.
    ASSERT_TRUE(kit.Click("CATHCER_CB_BINOC_CLOSE"));
    kit.Step(40);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/open_wood_drawer"), 1);
    EXPECT_TRUE(Flag("CUPBOARD_BINOCULAR"));
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-LockerHO_drawer-HALF-CRISPER_f"), 255);
    EXPECT_TRUE(ContentKit::Find(kit, kBinoculars));
    ASSERT_TRUE(kit.Click("CATHCER_CB_DOWN_DOOR_CLOSE"));
    kit.Step(40);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/open_glass_wood"), 2);
    EXPECT_TRUE(Flag("CUPBOARD_DOWN_POS"));
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-LockerHO_center-doors-HALF-CRISPER_a"), 255);
    EXPECT_TRUE(ContentKit::Find(kit, kDoorsDuck));

    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-SPIDER-KEY");
    EXPECT_EQ(Var("complete_no_object_name"), 1);
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-LockerHO_close-lower-right-door_z"), 255);
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-PharmacySecondFloor", "CH2-SPIDER-KEY"));
    // The scene's own pictures, animations, strings and sounds were all there.
    for (const std::string &box : kit.errorBoxes)
        for (const char *word :
             {"PSFL_", "PharmacySecondFloor", "SPIDER", "CATHCER", "LogkaYayco", "bb_", "dust_micro_cup"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;
}

TEST_F(PharmacyLocker, EggAndKeyholeWithoutTheirToolGiveTheRemark) {
    for (const char *catcher : {"CATHCER_EGG", "CATHCER_KEY"}) {
        EXPECT_EQ(RemarkOn(catcher), "I can use something here.") << catcher;
        EXPECT_FALSE(Flag("isEggWorked")) << catcher;
        EXPECT_EQ(Var("casketState"), 0) << catcher;
        EXPECT_TRUE(InPlay(catcher)) << catcher;
    }
    // A spoon dropped beside the egg goes home and cracks nothing.
    Mire::DreamInteractiveObjExt *spoon = Scene()->GetSpoon();
    ASSERT_NE(spoon, nullptr);
    const float homeX = spoon->mX, homeY = spoon->mY;
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(spoon, x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    kit.ClickAt(600, 300);
    ASSERT_TRUE(kit.StepUntil([&] { return spoon->GetState() == Mire::DreamInteractiveObj::kIdle; }, 500));
    kit.Step(20);
    EXPECT_FLOAT_EQ(spoon->mX, homeX);
    EXPECT_FLOAT_EQ(spoon->mY, homeY);
    EXPECT_FALSE(Flag("isEggWorked"));
    EXPECT_FALSE(Clickable(kSpiderKey));
}

TEST_F(PharmacyLocker, ReenteringRestoresEggCasketDoorsAndDrawerFromTheVariables) {
    ASSERT_TRUE(ContentKit::Find(kit, "CH2-PharmacySecondFloor-LockerHO_tie_o"));
    Carry(Scene()->GetSpoon(), "CATHCER_EGG");
    ASSERT_TRUE(kit.Click("CATHCER_LEFT_DOOR_OPEN"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    Carry(Scene()->GetKey(), "CATHCER_KEY");
    Turn();
    ASSERT_TRUE(kit.Click("CATHCER_CB_BINOC_CLOSE"));
    kit.Step(40);
    ASSERT_EQ(Var("casketState"), 2);

    Reenter();
    auto *egg = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("LogkaYayco"));
    ASSERT_NE(egg, nullptr);
    EXPECT_FALSE(egg->IsPlaying());
    EXPECT_FALSE(InPlay("CATHCER_EGG"));
    EXPECT_EQ(Scene()->GetSpoon()->mAlpha, 0);
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-LockerHO_spoon_s"), 0);
    EXPECT_TRUE(Clickable(kSpiderKey));
    EXPECT_FALSE(InPlay("CATHCER_LEFT_DOOR_OPEN"));
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-LockerHO_close-side-shelves_z"), 0);
    // The casket stands at its second turn; the key stays in the lock and can't be inserted anew.
    EXPECT_FALSE(InPlay("CATHCER_KEY"));
    EXPECT_TRUE(InPlay("CATHCER_ROTATE"));
    EXPECT_EQ(Alpha(kKeyTurn1), 0);
    EXPECT_EQ(Alpha(kKeyTurn2), 0);
    EXPECT_EQ(Alpha(kKeyTurn3), 255);
    EXPECT_EQ(Scene()->GetKey()->mAlpha, 0);
    EXPECT_FALSE(Scene()->GetKey()->IsMouseActive());
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-LockerHO_drawer-HALF-CRISPER_f"), 255);
    EXPECT_FALSE(InPlay("CATHCER_CB_BINOC_CLOSE"));
    EXPECT_TRUE(InPlay("CATHCER_CB_DOWN_DOOR_CLOSE"));
    EXPECT_EQ(ContentKit::PanelLineOf(kit, "CH2-PharmacySecondFloor-LockerHO_tie_o"), -1);
    EXPECT_EQ(ContentKit::PanelText(kit, 4), "Tie");

    // Play goes on from there.
    for (const char *id : {kSpiderKey, kShelfDuck, kBinoculars})
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    Turn();
    Turn();
    EXPECT_EQ(Var("casketState"), 4);
    EXPECT_TRUE(ContentKit::Find(kit, kStar));
}

} // namespace Chapter2_PharmacySecondFloorLockerHO_test
