// The hidden-object scene base on a scene built for it: how a pass is drawn, stored and restored, how
// finds strike their lines (groups, twins, locked objects), the miss-click penalty, the completion, and
// the hint. The scene is played through the window with the scene test kit.
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "objects/BaseGameObj.h"
#include "objects/Text.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/SceneRegistry.h"
#include "tests/content/ContentKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// A hidden-object id of the game's registry stands for the scene built here.
const char kScene[] = "CE-Pharmacy-HO";
// Prefix of the game variables that belong to this scene, such as the pass state. The per-object
// values read through Stored() use the bare object id instead, so they must not get this prefix.
const std::string kScope = std::string(kScene) + "_";

// The fixed part of the test scene, with one object for each special case the tests need: a
// backdrop, a cover that takes clicks, a click catcher, an object flagged hoIsInContainer, an
// animation, a particle effect and a plain findable object. Changing an id suffix or a flag here
// changes which objects a draw may list.
const char kSceneText[] = R"(scene CE-Pharmacy-HO
picture T_BACK 1280 768 #303040 Test room
node
  type "AnimSprite"
  id "TST_back_f"
  pos.x 640
  pos.y 384
  image "T_BACK"
  size.x 1280
  size.y 768
  layer 30
end
picture T_OBJ 50 50 #c8a060 Thing
picture T_LID 70 70 #504040 Lid
node
  type "AnimSprite"
  id "TST_lid_z"
  pos.x 900
  pos.y 500
  image "T_LID"
  size.x 70
  size.y 70
  layer 4
end
node
  type "CatcherClick"
  id "TST_hook_o"
  pos.x 1000
  pos.y 500
  size.x 60
  size.y 60
  layer 2
  forcedBlockMouse
end
node
  type "AnimSprite"
  id "TST_box_o"
  pos.x 200
  pos.y 500
  image "T_OBJ"
  size.x 50
  size.y 50
  layer 8
  hoIsInContainer
end
node
  type "VertexAnimObj"
  id "TST_VAO"
  pos.x 600
  pos.y 300
  image "TST_VAO"
  layer 3
  changeDefaultPos
end
vao TST_VAO 10 20 600 300 40 40
node
  type "MagicParticleObj"
  id "TST_glow_o"
  pos.x 700
  pos.y 300
  image "TST_glow"
  layer 3
  changeDefaultPos
end
node
  type "AnimSprite"
  id "TST_free_o"
  pos.x 300
  pos.y 500
  image "T_OBJ"
  size.x 50
  size.y 50
  layer 8
end
)";

// Objects in two rows of the 1024-wide view: the reward, eleven fruits, three stars of group 7 and
// two twins whose names are the same.
const std::vector<std::string> kRowIds = {
    "inv_TESTITEM_o", "TST_apple_o", "TST_pear_o",  "TST_plum_o",  "TST_fig_o",  "TST_kiwi_o",
    "TST_lime_o",     "TST_date_o",  "TST_nut_o",   "TST_bean_o",  "TST_corn_o", "TST_rice_o",
    "TST_star1_7",    "TST_star2_7", "TST_star3_7", "TST_twinA_o", "TST_twinB_o"};

// Appends the kRowIds objects to the fixed text, nine to a row and 90 apart. Index 8 (TST_nut_o)
// lands at x 900, y 120; index 12 (TST_star1_7) starts from 12 % 9 = 3, so it lands at x 450, y
// 260. With 50-wide pictures, neighbours never overlap and each can be clicked on its own.
std::string SceneText() {
    std::string text = kSceneText;
    for (size_t i = 0; i < kRowIds.size(); ++i) {
        const int x = 180 + int(i % 9) * 90, y = i < 9 ? 120 : 260;
        text += "node\n  type \"AnimSprite\"\n  id \"" + kRowIds[i] + "\"\n  pos.x " + std::to_string(x) +
                "\n  pos.y " + std::to_string(y) +
                "\n  image \"T_OBJ\"\n  size.x 50\n  size.y 50\n  layer 8\nend\n";
    }
    return text;
}

const char kStrings[] = R"(  <Text id="inv_TESTITEM_o">Test item</Text>
  <Text id="TST_apple_o">Apple</Text>
  <Text id="TST_pear_o">Pear</Text>
  <Text id="TST_plum_o">Plum</Text>
  <Text id="TST_fig_o">Fig</Text>
  <Text id="TST_kiwi_o">Kiwi</Text>
  <Text id="TST_lime_o">Lime</Text>
  <Text id="TST_date_o">Date</Text>
  <Text id="TST_nut_o">Nut</Text>
  <Text id="TST_bean_o">Bean</Text>
  <Text id="TST_corn_o">Corn</Text>
  <Text id="TST_rice_o">Rice</Text>
  <Text id="TST_OBJECT_GROUP_7">Star</Text>
  <Text id="TST_twinA_o">Twin</Text>
  <Text id="TST_twinB_o">Twin</Text>
  <Text id="TST_box_o">Box</Text>
  <Text id="TST_free_o">Free</Text>
</Stringlist>)";

// The tree of the scene above, made once per process.
const std::string &TreeDir() {
    // The static local runs the lambda on the first call only, so every test of the process shares
    // one tree. A failure is added without aborting, because the lambda returns a value and a
    // fatal gtest assertion needs a void function.
    static const std::string dir = [] {
        const std::string made = MireTest::MakeTempDir("hobase");
        std::string error;
        const std::string text = made + "/scene.txt";
        MireTest::WriteFileBytes(text, SceneText());
        if (!SceneKit::Kit::MakeTree(text, made, error)) ADD_FAILURE() << error;
        const std::string strings = made + "/Res/resdb/strings.xml";
        std::string table = MireTest::ReadFileBytes(strings);
        // Cuts the table at its last closing tag and puts kStrings there. kStrings ends with that
        // same tag, so the table stays well formed. Without the tag, rfind gives npos and replace
        // throws.
        table.replace(table.rfind("</Stringlist>"), std::string::npos, kStrings);
        MireTest::WriteFileBytes(strings, table);
        return made;
    }();
    return dir;
}

// The base itself, handed the lists of the running test and recording what it hears.
std::vector<std::string> gPassNames;
// MakeTestScene has a fixed signature and can't be handed a list, so the running test passes its
// entries through gPassNames. The vectors belong to one scene object: after Reenter() they start
// empty and Scene() must be called again.
class TestScene : public Mire::HidenSceneBase {
public:
    using HidenSceneBase::HidenSceneBase;
    // Ignores the lists it is given and passes on gPassNames with an empty second list, so the
    // test alone decides the entries and their order.
    void SetHiddenObjectLists(const std::vector<std::string> &, const std::vector<std::string> &) override {
        HidenSceneBase::SetHiddenObjectLists(gPassNames, {});
    }
    void OnHiddenObjectFound(Mire::BaseGameObj *obj) override { found.push_back(GetObjectId(obj)); }
    // The base handles the timer first and the id is recorded afterwards, so a cancelled timer
    // shows as an id missing from the vector.
    void OnTimer(int timerId) override {
        HidenSceneBase::OnTimer(timerId);
        timers.push_back(timerId);
    }
    // Records the end and hands the input back to the scene at once. The animation test reads
    // layer 0 after the end because of this call.
    void OnScriptedAnimEnd(const std::string &id) override {
        animEvents.push_back("end " + id);
        ReturnInputLayer(0);
    }
    void OnScriptedAnimMarker(const std::string &id, int markerId) override {
        animEvents.push_back("marker " + id + " " + std::to_string(markerId));
    }
    std::vector<std::string> found, animEvents;
    std::vector<int> timers;
};

Mire::HoGameScene *MakeTestScene(Mire::QuibApp *app, const std::string &parent) {
    return new TestScene(app, parent);
}

class HidenSceneBaseTest : public ::testing::Test {
protected:
    // The tree must exist before the kit is built on it, so it is made here by the first test that
    // runs.
    HidenSceneBaseTest() : kit(TreeDir()) {}

    // Starts on a fresh profile; `prepare` may store game variables before the scene is entered.
    void Enter(const std::vector<std::string> &passNames, const std::function<void()> &prepare = {}) {
        // The list has to be set before the scene is entered, since the draw happens on entry.
        // `prepare` runs between the fresh start and the entry: earlier, the new profile would not
        // be there yet; later, the pass would already be drawn.
        gPassNames = passNames;
        Mire::RegisterSceneClass(kScene, MakeTestScene);
        ASSERT_TRUE(kit.FreshStart());
        if (prepare) prepare();
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(40);
    }
    // Stops and starts the game without a fresh start, so the profile survives and whatever the
    // new scene shows comes from stored values. gPassNames is left as the test set it.
    void Reenter() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(60);
    }
    TestScene *Scene() { return dynamic_cast<TestScene *>(kit.Scene()); }
    // Reads a profile number by object id or by id plus "_position". In these tests an object
    // holds 0 when it was never listed, 3 while it is on a line and 2 once it is found.
    int Stored(const std::string &key) { return Mire::GetProfileInt(Mire::WidenString(key)); }
    // Clicks a spot where the test scene has nothing but its backdrop, with a step after each
    // click so that the presses are handled one by one.
    void Miss(int times) {
        for (int i = 0; i < times; ++i) {
            kit.ClickAt(600, 420);
            kit.Step();
        }
    }
    // Reads all twelve lines, empty ones included, so a comparison also catches a line that should
    // have stayed blank.
    std::vector<std::string> PanelTexts() {
        std::vector<std::string> texts;
        for (int line = 0; line < 12; ++line)
            texts.push_back(ContentKit::PanelText(kit, line));
        return texts;
    }

    ContentKit::Kit kit;
};

const std::vector<std::string> kThirteen = {
    "inv_TESTITEM_o", "TST_pear_o", "TST_star1_7", "TST_plum_o", "TST_fig_o",  "TST_kiwi_o", "TST_lime_o",
    "TST_date_o",     "TST_nut_o",  "TST_bean_o",  "TST_corn_o", "TST_rice_o", "TST_apple_o"};

TEST_F(HidenSceneBaseTest, AFirstPassListsTheEntriesInOrderAndStoresThem) {
    Enter(kThirteen);
    EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"Test item", "Pear", "Star x3", "Plum", "Fig", "Kiwi",
                                                      "Lime", "Date", "Nut", "Bean", "Corn", "Rice"}));
    EXPECT_EQ(kit.GameVarInt(kScope + "state_no_object_name"), 1);
    EXPECT_EQ(kit.GameVarInt(kScope + "complete_no_object_name", -1), 0);
    // The stored position is the line index, which for this list equals the index of the entry,
    // because each of the first twelve is eligible.
    for (size_t k = 0; k < 12; ++k) {
        const std::string &id = kThirteen[k];
        EXPECT_EQ(Stored(id), 3) << id;
        EXPECT_EQ(Stored(id + "_position"), int(k)) << id;
    }
    for (const char *star : {"TST_star2_7", "TST_star3_7"}) {
        EXPECT_EQ(Stored(star), 3);
        EXPECT_EQ(Stored(std::string(star) + "_position"), 2);
    }
    // The thirteenth entry found no line.
    EXPECT_EQ(Stored("TST_apple_o"), 0);
    EXPECT_EQ(std::count(kit.errorBoxes.begin(), kit.errorBoxes.end(), "Error: Hidden qwer"), 0);
}

// Findable objects carry developer outlines in pure green that the game never draws, before a find or
// after it.
TEST_F(HidenSceneBaseTest, FindableObjectsDrawNoDeveloperOutlines) {
    Enter(kThirteen);
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    // Gives -1 when the frame can't be saved, so a failed capture fails the comparison with 0
    // instead of passing as a picture without green.
    const auto greenPixels = [&] {
        return kit.SaveFrame(path) ? SceneKit::Kit::PixelsOfColour(path, 0x00FF00) : -1L;
    };
    EXPECT_EQ(greenPixels(), 0);
    ASSERT_TRUE(ContentKit::Find(kit, "TST_pear_o"));
    kit.Step(20);
    EXPECT_EQ(greenPixels(), 0);
}

TEST_F(HidenSceneBaseTest, AGroupCountsDownThenFades) {
    Enter(kThirteen);
    // The stars are found in the order 2, 1, 3 to show that any member counts the line down, not
    // only the one named in the list. The text goes from "Star x3" to "Star x2", then to "Star"
    // without a number for the last one.
    ASSERT_TRUE(ContentKit::Find(kit, "TST_star2_7"));
    EXPECT_EQ(ContentKit::PanelText(kit, 2), "Star x2");
    ASSERT_TRUE(ContentKit::Find(kit, "TST_star1_7"));
    EXPECT_EQ(ContentKit::PanelText(kit, 2), "Star");
    ASSERT_TRUE(ContentKit::Find(kit, "TST_star3_7"));
    // The line needs time to fade, so its colour is read only after these steps: black at half
    // opacity is the struck state.
    kit.Step(60);
    EXPECT_EQ(ContentKit::PanelColor(kit, 2), (std::vector<int>{0, 0, 0, 128}));
    EXPECT_EQ(Scene()->found, (std::vector<std::string>{"TST_star2_7", "TST_star1_7", "TST_star3_7"}));
    EXPECT_EQ(Stored("TST_star3_7"), 2);
}

TEST_F(HidenSceneBaseTest, ARunningPassIsRestoredWithoutANewDraw) {
    Enter(kThirteen);
    for (const char *id : {"TST_pear_o", "TST_fig_o", "TST_rice_o"})
        ASSERT_TRUE(ContentKit::Find(kit, id)) << id;
    // Taken after the finds, so it holds the struck lines too. The restored panel has to show
    // their texts again, not just those still to find.
    const std::vector<std::string> before = PanelTexts();
    gPassNames = {"inv_TESTITEM_o", "TST_apple_o"}; // a draw would list these instead
    Reenter();
    EXPECT_EQ(PanelTexts(), before);
    EXPECT_EQ(kit.GameVarInt(kScope + "state_no_object_name"), 1);
    for (const char *id : {"TST_pear_o", "TST_fig_o", "TST_rice_o"}) {
        EXPECT_FALSE(kit.Object(id)->mVisible) << id;
        EXPECT_EQ(ContentKit::PanelLineOf(kit, id), -1) << id;
    }
    EXPECT_EQ(ContentKit::PanelColor(kit, 1), (std::vector<int>{0, 0, 0, 128}));
    EXPECT_EQ(Stored("TST_apple_o"), 0);
    EXPECT_TRUE(ContentKit::Find(kit, "TST_plum_o"));
}

TEST_F(HidenSceneBaseTest, IneligibleEntriesTakeNoLine) {
    Enter({"inv_TESTITEM_o", "TST_missing_o", "TST_hook_o", "TST_back_f", "TST_lid_z", "TST_glow_o",
           "TST_pear_o", "TST_plum_o", "TST_fig_o", "TST_kiwi_o", "TST_lime_o", "TST_date_o", "TST_nut_o",
           "TST_bean_o", "TST_corn_o", "TST_rice_o", "TST_apple_o"},
          [] { Mire::SetProfileInt(L"TST_pear_o", 4); });
    const std::vector<std::string> texts = PanelTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 11),
              (std::vector<std::string>{"Test item", "Plum", "Fig", "Kiwi", "Lime", "Date", "Nut", "Bean",
                                        "Corn", "Rice", "Apple"}));
    // The list ran out one line short: one random pick fills it, after one box.
    EXPECT_NE(texts[11], "");
    EXPECT_EQ(std::count(kit.errorBoxes.begin(), kit.errorBoxes.end(), "Error: Hidden qwer"), 1);
    EXPECT_EQ(std::count(kit.errorBoxes.begin(), kit.errorBoxes.end(),
                         "Error generate hiden objects: TST_missing_o"),
              1);
    EXPECT_EQ(Stored("TST_pear_o"), 4);
    EXPECT_EQ(Stored("TST_hook_o"), 0);
    // A particle effect with a findable id could never be found.
    EXPECT_EQ(Stored("TST_glow_o"), 0);
    // The missing entry is the one id the scene asked its folder for in vain.
    EXPECT_EQ(kit.unansweredLookups, std::vector<std::string>{"CE-Pharmacy-HO: TST_missing_o"});
    kit.unansweredLookups.clear();
}

TEST_F(HidenSceneBaseTest, FewerThanTwelveEligibleLeavesEmptyLinesAndCompletes) {
    // Every object but two was listed in an earlier pass.
    Enter({"inv_TESTITEM_o", "TST_pear_o"}, [] {
        // A stored 2 marks an object as found earlier and keeps it out of the draw. kRowIds does
        // not hold the box, so it is set separately; TST_free_o is left alone on purpose and
        // becomes the third line. The remaining nine lines stay empty.
        for (const std::string &id : kRowIds)
            if (id != "inv_TESTITEM_o" && id != "TST_pear_o") Mire::SetProfileInt(Mire::WidenString(id), 2);
        Mire::SetProfileInt(L"TST_box_o", 2);
    });
    // The list is used up: each object left is tried once (TST_free_o is the only eligible one).
    EXPECT_EQ(std::count(kit.errorBoxes.begin(), kit.errorBoxes.end(), "Error: Hidden qwer"), 1);
    std::vector<std::string> texts = PanelTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
              (std::vector<std::string>{"Test item", "Pear", "Free"}));
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 3, texts.end()), std::vector<std::string>(9, ""));

    // A pending timer of the scene is cancelled by the completion.
    Scene()->SetTimer(42, 3.0);
    for (const char *id : {"inv_TESTITEM_o", "TST_pear_o", "TST_free_o"})
        ASSERT_TRUE(ContentKit::Find(kit, id)) << id;
    // Read right after the last find: the completion has already moved the input off the scene,
    // before its window shows.
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 3);
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarInt(kScope + "complete_no_object_name"), 1);
    // The reward reaches the window as a bare item name: inv_TESTITEM_o without its "inv_" and
    // "_o".
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "TESTITEM");
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), 1);
    kit.Step(400);
    EXPECT_EQ(std::count(Scene()->timers.begin(), Scene()->timers.end(), 42), 0);
}

TEST_F(HidenSceneBaseTest, AnEmptySceneEndsTheDrawAndCompletes) {
    // The list is empty and every findable object is marked as found, so neither the list nor the
    // random pick can fill a line. The draw has to give up after one box instead of looking for a
    // candidate forever.
    Enter({}, [] {
        for (const std::string &id : kRowIds)
            Mire::SetProfileInt(Mire::WidenString(id), 2);
        Mire::SetProfileInt(L"TST_box_o", 2);
        Mire::SetProfileInt(L"TST_free_o", 2);
    });
    EXPECT_EQ(PanelTexts(), std::vector<std::string>(12, ""));
    EXPECT_EQ(std::count(kit.errorBoxes.begin(), kit.errorBoxes.end(), "Error: Hidden qwer"), 1);
    // Nothing to find: the completion runs, without a reward when the list is empty.
    kit.Step(150);
    // No window is asked for, yet the completion's sound has played once, which shows that the
    // completion itself ran.
    EXPECT_EQ(kit.GameVarInt("HIDEN_COMPLETE_WINDOW"), 0);
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), 1);
}

TEST_F(HidenSceneBaseTest, TwinNamesStrikeTheirOwnLinesAndComplete) {
    Enter({"inv_TESTITEM_o", "TST_twinA_o", "TST_twinB_o"}, [] {
        for (const std::string &id : kRowIds)
            if (id.find("twin") == std::string::npos && id != "inv_TESTITEM_o")
                Mire::SetProfileInt(Mire::WidenString(id), 2);
        Mire::SetProfileInt(L"TST_box_o", 2);
        Mire::SetProfileInt(L"TST_free_o", 2);
    });
    ASSERT_EQ(ContentKit::PanelText(kit, 1), "Twin");
    ASSERT_EQ(ContentKit::PanelText(kit, 2), "Twin");
    ASSERT_TRUE(ContentKit::Find(kit, "TST_twinB_o"));
    EXPECT_EQ(ContentKit::PanelLineOf(kit, "TST_twinA_o"), 1);
    ASSERT_TRUE(ContentKit::Find(kit, "TST_twinA_o"));
    ASSERT_TRUE(ContentKit::Find(kit, "inv_TESTITEM_o"));
    EXPECT_TRUE(ContentKit::WaitForCompletion(kit));
}

TEST_F(HidenSceneBaseTest, AFindOnNoLineStillCountsAndCompletes) {
    // A stored line outside the panel (a damaged save) lists the object on no line.
    Enter({"inv_TESTITEM_o", "TST_pear_o"}, [] {
        for (const std::string &id : kRowIds)
            if (id != "inv_TESTITEM_o" && id != "TST_pear_o") Mire::SetProfileInt(Mire::WidenString(id), 2);
        Mire::SetProfileInt(L"TST_box_o", 2);
        Mire::SetProfileInt(L"TST_free_o", 2);
        // With the pass state at 1 the entry restores the stored lines instead of drawing new
        // ones. Position 17 is past the last line, 11, so the pear is listed as still to find but
        // has no line to strike.
        Mire::SetGameVarInt(Mire::WidenString(kScope + "state_no_object_name"), 1);
        Mire::SetProfileInt(L"inv_TESTITEM_o", 3);
        Mire::SetProfileInt(L"inv_TESTITEM_o_position", 0);
        Mire::SetProfileInt(L"TST_pear_o", 3);
        Mire::SetProfileInt(L"TST_pear_o_position", 17);
    });
    ASSERT_EQ(ContentKit::PanelText(kit, 0), "Test item");
    ASSERT_TRUE(kit.Click("TST_pear_o"));
    kit.Step(60);
    // The stored value still goes from 3 to 2 and the find is reported, so the pass can complete
    // without a line for the pear.
    EXPECT_EQ(Stored("TST_pear_o"), 2);
    EXPECT_EQ(Scene()->found, (std::vector<std::string>{"TST_pear_o"}));
    ASSERT_TRUE(ContentKit::Find(kit, "inv_TESTITEM_o"));
    EXPECT_TRUE(ContentKit::WaitForCompletion(kit));
}

TEST_F(HidenSceneBaseTest, SevenMissesAndAFindLeaveOneThenTheEighthCountedMissBreaksTheCursor) {
    // The penalty needs HARD_MODE 1; with 0, as in the casual test below, misses are counted
    // without any effect.
    Enter(kThirteen, [] { Mire::SetGameVarInt(L"HARD_MODE", 1); });
    Miss(7);
    EXPECT_EQ(Scene()->GetMissCount(), 7u);
    ASSERT_TRUE(ContentKit::Find(kit, "TST_pear_o"));
    // A find brings the count from 7 down to 1, not to 0. From there the cover adds one and five
    // empty clicks make 7 again, so the next miss is the eighth.
    EXPECT_EQ(Scene()->GetMissCount(), 1u);
    // A press on a catcher is no miss; one on a click-blocking cover is.
    ASSERT_TRUE(kit.Click("TST_hook_o"));
    EXPECT_EQ(Scene()->GetMissCount(), 1u);
    ASSERT_TRUE(kit.Click("TST_lid_z"));
    EXPECT_EQ(Scene()->GetMissCount(), 2u);
    Miss(5);
    EXPECT_EQ(Scene()->GetMissCount(), 7u);
    EXPECT_EQ(Scene()->GetCursorState(), 0);
    Miss(1);
    EXPECT_EQ(Scene()->GetCursorState(), 1);
    EXPECT_TRUE(Scene()->IsCursorDisabled());
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    // Clicks during the penalty neither find nor count: the plum doesn't have the input, a click where
    // it lies lands on the penalty's layer.
    EXPECT_FALSE(kit.Click("TST_plum_o"));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf("TST_plum_o", x, y));
    kit.ClickAt(x, y);
    EXPECT_EQ(ContentKit::PanelLineOf(kit, "TST_plum_o"), 3);
    // Bounds the penalty from both sides: the cursor is still broken after 250 steps and must
    // recover within the next 100. The end of the penalty also clears the count and gives the
    // scene its input back.
    kit.Step(250);
    EXPECT_EQ(Scene()->GetCursorState(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetCursorState() == 0; }, 100));
    EXPECT_EQ(Scene()->GetMissCount(), 0u);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    EXPECT_TRUE(ContentKit::Find(kit, "TST_plum_o"));
}

TEST_F(HidenSceneBaseTest, TheCasualModeNeverBreaksTheCursor) {
    Enter(kThirteen, [] { Mire::SetGameVarInt(L"HARD_MODE", 0); });
    // Twelve misses go well past the eight that break the cursor in the hard mode.
    Miss(12);
    EXPECT_EQ(Scene()->GetMissCount(), 12u);
    EXPECT_EQ(Scene()->GetCursorState(), 0);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
}

TEST_F(HidenSceneBaseTest, TheHintPointsAtARandomObjectStillToFind) {
    Enter({"inv_TESTITEM_o", "TST_pear_o", "TST_plum_o"}, [] {
        for (const std::string &id : kRowIds)
            if (id != "inv_TESTITEM_o" && id != "TST_pear_o" && id != "TST_plum_o")
                Mire::SetProfileInt(Mire::WidenString(id), 2);
        Mire::SetProfileInt(L"TST_box_o", 2);
        Mire::SetProfileInt(L"TST_free_o", 2);
    });
    ASSERT_TRUE(ContentKit::Find(kit, "TST_pear_o"));
    const auto &findable = Scene()->GetFindableSet();
    // After one find, two of the three listed objects are left, which is why the prediction below
    // takes the random number modulo 2.
    ASSERT_EQ(findable.size(), 2u);
    // Draws the number the scene is going to draw and picks the object with it, then seeds again
    // so that the scene gets the same number. This holds only while the hint makes a single pick
    // by modulo over this set, with no other random call before it.
    Mire::CSeedRand(11);
    const Mire::BaseGameObj *expected = *std::next(findable.begin(), Mire::CRand() % 2);
    Mire::CSeedRand(11);
    // Both outputs start with values a hint would not give, so the checks show that the call wrote
    // them.
    bool flight = false;
    Mire::Vec2 target{-1, -1};
    EXPECT_TRUE(Scene()->OnHintRequested(&flight, &target));
    EXPECT_TRUE(flight);
    EXPECT_EQ(Scene()->GetCurrentObjectName(), Scene()->GetObjectId(expected));
    EXPECT_FLOAT_EQ(target.x, expected->mX);
    EXPECT_FLOAT_EQ(target.y, expected->mY);

    ASSERT_TRUE(ContentKit::Find(kit, "TST_plum_o"));
    ASSERT_TRUE(ContentKit::Find(kit, "inv_TESTITEM_o"));
    // `flight` is still true from the first hint, so the check after this call shows that a
    // refused hint resets it.
    EXPECT_FALSE(Scene()->OnHintRequested(&flight, &target));
    EXPECT_FALSE(flight);
    EXPECT_EQ(Scene()->GetCurrentObjectName(), "");
}

TEST_F(HidenSceneBaseTest, ALineOfLockedObjectsIsGreenUntilOneIsReleased) {
    Enter({"inv_TESTITEM_o", "TST_box_o", "TST_free_o"}, [] {
        // A container variable without the scene file's flag locks nothing.
        Mire::SetGameVarBool(Mire::WidenString(kScope + "TST_free_o_inContainer"), true);
    });
    const std::vector<int> green{83, 177, 102, 255}, normal{255, 226, 155, 255};
    EXPECT_EQ(ContentKit::PanelColor(kit, 1), green);
    EXPECT_EQ(ContentKit::PanelColor(kit, 2), normal);
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer("TST_free_o"));
    Scene()->SetObjectInContainer("TST_box_o", false);
    EXPECT_EQ(ContentKit::PanelColor(kit, 1), normal);
    // Read with true as the default, so only a stored false passes.
    EXPECT_FALSE(Mire::GetSceneVarBool(L"TST_box_o_inContainer", true));
    Scene()->SetObjectInContainer("TST_box_o", true);
    EXPECT_EQ(ContentKit::PanelColor(kit, 1), green);
}

} // namespace

namespace {

TEST_F(HidenSceneBaseTest, ScriptedAnimationsThatCannotPlayNeverLockTheScene) {
    Enter(kThirteen);
    TestScene *scene = Scene();
    // No such object: the end comes at once and the input is back on the scene.
    scene->PlayScriptedAnim("NO_SUCH_VAO");
    EXPECT_EQ(scene->animEvents, (std::vector<std::string>{"end NO_SUCH_VAO"}));
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);

    // A real animation holds the input on GUI layer 1 until its end; a marker it lacks comes at the end.
    scene->animEvents.clear();
    // Asks for marker 3, which the animation does not have. It must be reported before the end all
    // the same, so that a script waiting for it is not left hanging.
    scene->PlayScriptedAnim("TST_VAO", 0, 3);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(scene->animEvents.empty());
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(scene->animEvents, (std::vector<std::string>{"marker TST_VAO 3", "end TST_VAO"}));
    EXPECT_EQ(kit.unansweredLookups, std::vector<std::string>{"CE-Pharmacy-HO: NO_SUCH_VAO"});
    kit.unansweredLookups.clear();
}

TEST_F(HidenSceneBaseTest, InputReturnsToTheSceneOnlyWithoutPenaltyOrCompletion) {
    Enter(kThirteen, [] { Mire::SetGameVarInt(L"HARD_MODE", 1); });
    TestScene *scene = Scene();
    // Moves the input away by hand. With no penalty and no completion running, the return takes
    // effect at once.
    scene->SetInputLayer(2);
    scene->ReturnInputLayer(0);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    Miss(8);
    ASSERT_EQ(scene->GetCursorState(), 1);
    scene->ReturnInputLayer(0);
    EXPECT_EQ(scene->GetInputLayer(), 1);
    // The delayed return is tried too. The 30 steps let it come due while the penalty, which lasts
    // more than 250 steps, is still running, so the layer must stay at 1.
    scene->ReturnInputLayer(0.2);
    kit.Step(30);
    EXPECT_EQ(scene->GetInputLayer(), 1);
}

} // namespace
