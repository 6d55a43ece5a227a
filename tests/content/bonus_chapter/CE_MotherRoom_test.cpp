// The mother's room of the bonus chapter played through the window: the leaflet's newspaper, read only
// through its catcher, and the triangle; the parrot, which holds the input while it reacts to the empty
// hand and drops the code for the cookies, also without its drop animation; the code read by a click or by
// closing it; the buttons of the table's cache, whose wrong press raises them again, whose presses survive
// leaving and whose code opens the shelf on the keys, out of reach until then; the diagnosis read by a
// click or by closing it; the box pried open with the chisel and its seal had once, by its catcher or its
// picture; every step rebuilt from the player's file; and the ways in from the bonus hall and the parents'
// house, with the items carried between the two.
#include "content/bonus_chapter/CE_MotherRoom.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace CE_MotherRoom_test {

using Room = Mire::CE_MotherRoom;

const char kScene[] = "CE-MotherRoom";
const char kTableCU[] = "CE-MotherRoom-TableCacheCU";
const char kDiagnosisCU[] = "CE-MotherRoom-TableCacheCUdiagnosis";
const char kLeafletCU[] = "CE-MotherRoom-LeafletCU";
const char kNewspaperCU[] = "CE-MotherRoom-LeafletCUnewspaper";
const char kParrotCU[] = "CE-MotherRoom-ParrotCU";
const char kCodeCU[] = "CE-MotherRoom-ParrotCUcode";
const char kBoxCU[] = "CE-MotherRoom-BoxCU";
const char kKeys[] = "inv_CE-BRUNCH-OF-KEYS_o";
const char kSeal[] = "inv_CE-SEAL_o";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_TABLECACHECU",
                                            "CATCHER_LEAFLETCU",
                                            "CATCHER_PARROTCU",
                                            "CATCHER_BOXCU",
                                            "CE-MotherRoom_mother-diagnosis_f",
                                            "CE-MotherRoom_bunch-of-keys_f",
                                            "CE-MotherRoom_close-door-patch_f",
                                            "CE-MotherRoom_newspaper_f",
                                            "CE-MotherRoom_triangle_f",
                                            "CE-MotherRoom_without-cookies_f",
                                            "CE-MotherRoom_code-parrot-parch_f",
                                            "CE-MotherRoom_code_f",
                                            "CE-MotherRoom_open-box_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTableCU,
     {"CATHCER_BUTTON_1",
      "CATHCER_BUTTON_2",
      "CATHCER_BUTTON_3",
      "CATHCER_BUTTON_4",
      "CATHCER_BUTTON_5",
      "CATHCER_BUTTON_6",
      "CE-MotherRoom-TableCacheCU_button-1-not-push_f",
      "CE-MotherRoom-TableCacheCU_button-2-not-push_f",
      "CE-MotherRoom-TableCacheCU_button-3-not-push_f",
      "CE-MotherRoom-TableCacheCU_button-4-not-push_f",
      "CE-MotherRoom-TableCacheCU_button-5-not-push_f",
      "CE-MotherRoom-TableCacheCU_button-6-not-push_f",
      "CATHCER_NO_HINT",
      "CATCHER_TABLEDIAGNOSISCU",
      "CE-MotherRoom-TableCacheCU_mother-diagnosis_f",
      "DOOR_VAO",
      kKeys}},
    {kDiagnosisCU, {"CATHCER_DIAGNOSISHINT"}},
    {kLeafletCU, {"CATHCER_NEWSPAPER", "CE-MotherRoom-LeafletCU_newspaper_f", "CATHCER_TRIANGLE"}},
    {kNewspaperCU, {"CATHCER_NEWSPAPERHINT"}},
    {kParrotCU,
     {"CATCHER_PARROTCU_PARROT", "CATCHER_PARROTCU_HINT", "CE-MotherRoom-ParrotCU_without-cookies_f",
      "CE-MotherRoom-ParrotCU_code_f", "POPYGALCU_IDLE_VAO", "POPYGALCU_CLICK_VAO", "POPYGALCU_DROP_VAO",
      "POPYGALCU_DROPIDLE_VAO"}},
    {kCodeCU, {"CATCHER_TABLE_HINT"}},
    {kBoxCU,
     {"CATCHER_BOX", "CATCHER_BOXCU_SPIDER", "CE-MotherRoom-BoxCU_open-box_f", "CE-MotherRoom-BoxCU_spider-patch_f",
      kSeal, "CE-MotherRoom-BoxCU_for-vao-patch_f", "OTVERTKA_VAO"}},
};

std::string Button(int n) {
    return "CATHCER_BUTTON_" + std::to_string(n);
}
std::string Raised(int n) {
    return "CE-MotherRoom-TableCacheCU_button-" + std::to_string(n) + "-not-push_f";
}

class CE_MotherRoom : public PlaceFixture<Room> {
protected:
    CE_MotherRoom() : PlaceFixture(kScene) {}

    void SetSceneInt(const std::string &name, int value) { kit.SetGameVarInt(std::string(kScene) + "_" + name, value); }
    bool Closed() {
        return kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200);
    }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 200);
    }
    void Press(const std::string &catcher) {
        ASSERT_TRUE(kit.Click(catcher)) << catcher << ": " << kit.refusal;
        kit.Step(5);
    }
    // Button n pressed, its check 0.25 s later passed and its look settled.
    void PressButton(int n) {
        Press(Button(n));
        kit.Step(60);
    }
    void ExpectButtons(const std::set<int> &down) {
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(InPlay(Button(n)), !down.count(n));
            EXPECT_EQ(Alpha(Raised(n)), down.count(n) ? 0 : 255);
        }
    }
    void ExpectButtonTasks(const std::set<int> &done) {
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(kit.HintTaskDone(310 + n), done.count(n) == 1) << n;
    }
};

// The leaflet: the newspaper's close-up closed without a click changes nothing and opens again; its catcher
// files note 56 and closes it; the triangle goes to the inventory and takes the leaflet out of play. The
// player's file keeps both, under their game-wide keys.
TEST_F(CE_MotherRoom, TheLeafletsNewspaperAndTriangle) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_bed_room.ogg");
    ContentKit::OnlyTasksLeft(kit, {318, 319});
    ASSERT_TRUE(Open("CATCHER_LEAFLETCU", kLeafletCU));
    EXPECT_EQ(LastRemark(), "BB_CE_MOTHERROOM_LEAFLET_CU_OPEN");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 318));
    ASSERT_TRUE(Open("CATHCER_NEWSPAPER", kNewspaperCU));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_FALSE(kit.GameVarFlag("newspaperHintTaken"));
    EXPECT_FALSE(kit.HintTaskDone(318));
    EXPECT_TRUE(kit.JournalNotes().empty());
    ASSERT_TRUE(Open("CATHCER_NEWSPAPER", kNewspaperCU));
    Press("CATHCER_NEWSPAPERHINT");
    kit.Step(30);
    EXPECT_EQ(OpenCloseUpId(), kLeafletCU);
    EXPECT_TRUE(kit.GameVarFlag("newspaperHintTaken"));
    EXPECT_TRUE(kit.HintTaskDone(318));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{56});
    EXPECT_FALSE(InPlay("CATHCER_NEWSPAPER"));
    EXPECT_EQ(Alpha("CE-MotherRoom-LeafletCU_newspaper_f"), 0);
    EXPECT_EQ(Alpha("CE-MotherRoom_newspaper_f"), 0);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 319));

    Press("CATHCER_TRIANGLE");
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-TREANGLE"));
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(kit.GameVarFlag("triangleTaken"));
    EXPECT_TRUE(kit.HintTaskDone(319));
    EXPECT_FALSE(InPlay("CATCHER_LEAFLETCU"));
    EXPECT_EQ(Alpha("CE-MotherRoom_triangle_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_LEAFLETCU"));
    EXPECT_EQ(Alpha("CE-MotherRoom_newspaper_f"), 0);
    EXPECT_EQ(Alpha("CE-MotherRoom_triangle_f"), 0);
    EXPECT_TRUE(kit.HasItem("CE-TREANGLE"));
    ExpectNoBox();
}

// The parrot: the empty hand draws its remark and its click animation, which holds the input until it
// ends; another item is answered and kept; the cookies hold the input while it drops the code, then the
// code's way is in play and the parrot no longer reacts. The code is read by closing its close-up, and again
// (from the code dropped) by its catcher: each way stores the state, completes the task and files note 50
// once, and the parrot's close-up closes for good.
TEST_F(CE_MotherRoom, TheParrotDropsTheCodeForTheCookies) {
    ContentKit::OnlyTasksLeft(kit, {320, 321});
    ASSERT_TRUE(Open("CATCHER_PARROTCU", kParrotCU));
    EXPECT_EQ(LastRemark(), "BB_CE_MOTHERROOM_PARROT_CU_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_PARROTCU_HINT"));
    Press("CATCHER_PARROTCU_PARROT");
    EXPECT_EQ(LastRemark(), "BB_CE_MOTHERROOM_PARROT_CU_CLICK");
    EXPECT_EQ(kit.SfxPlays("CE_bed_room/parrot_click"), 1);
    EXPECT_EQ(Input(), 1);
    kit.Step(60);
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("POPYGALCU_CLICK_VAO"));
    ASSERT_TRUE(WaitForInput());
    EXPECT_EQ(Alpha("POPYGALCU_CLICK_VAO"), 0);
    ExpectWrongItemAt("CE-TREANGLE", "CATCHER_PARROTCU_PARROT");
    EXPECT_TRUE(kit.HasItem("CE-TREANGLE"));
    EXPECT_EQ(SceneInt("parrotState"), 0);
    Give("CE-COOKIES");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 320));

    ASSERT_TRUE(kit.UseItemOn("CE-COOKIES", "CATCHER_PARROTCU_PARROT")) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(SceneInt("parrotState"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_bed_room/cook_put"), 1);
    EXPECT_TRUE(kit.HintTaskDone(320));
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("POPYGALCU_DROP_VAO"));
    ASSERT_TRUE(WaitForInput());
    kit.Step(30);
    EXPECT_FALSE(kit.HasItem("CE-COOKIES"));
    EXPECT_TRUE(InPlay("CATCHER_PARROTCU_HINT"));
    EXPECT_FALSE(InPlay("CATCHER_PARROTCU_PARROT"));
    EXPECT_EQ(Alpha("CE-MotherRoom-ParrotCU_code_f"), 255);
    EXPECT_EQ(Alpha("CE-MotherRoom-ParrotCU_without-cookies_f"), 0);
    EXPECT_EQ(Alpha("CE-MotherRoom_code-parrot-parch_f"), 0);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 321));

    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "clicked" : "closed");
        SetSceneInt("parrotState", 1);
        Reenter();
        EXPECT_EQ(Alpha("CE-MotherRoom_code_f"), 255);
        ASSERT_TRUE(Open("CATCHER_PARROTCU", kParrotCU));
        ASSERT_TRUE(Open("CATCHER_PARROTCU_HINT", kCodeCU));
        if (byClick)
            Press("CATCHER_TABLE_HINT");
        else
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        ASSERT_TRUE(Closed());
        kit.Step(30);
        EXPECT_EQ(SceneInt("parrotState"), 2);
        EXPECT_TRUE(kit.HintTaskDone(321));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{50});
        EXPECT_FALSE(InPlay("CATCHER_PARROTCU"));
        EXPECT_EQ(Alpha("CE-MotherRoom_code_f"), 0);
    }
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_PARROTCU"));
    ExpectNoBox();
}

using CE_MotherRoom_OwnKits = ContentKit::OwnKitsOnly<CE_MotherRoom>;

// Without the parrot's drop animation the cookies still give the input back and the code is dropped.
TEST_F(CE_MotherRoom_OwnKits, TheCookiesGiveTheInputBackWithoutTheDropAnimation) {
    const std::string dir = MireTest::MakeTempDir("ce_mother_room_no_drop");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "POPYGALCU_DROP_VAO", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ContentKit::GiveItem(other, "CE-COOKIES");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_PARROTCU", kParrotCU));
    ASSERT_TRUE(other.UseItemOn("CE-COOKIES", "CATCHER_PARROTCU_PARROT")) << other.refusal;
    other.Step(60);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "parrotState"), 1);
    EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_PARROTCU_HINT"));
    EXPECT_FALSE(other.BoxesNaming({"POPYGALCU_DROP_VAO"}).empty());
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// The table's cache: before the code is read no button takes a press and the cache gives its remark. With
// the code known, 4, 5, 3 raises all buttons 0.25 s after the third and reopens their tasks; 4 and 5 stay
// down across leaving the room; 2, 6, 3, 1 then open the shelf with the input held until it has opened,
// and only then can the keys be taken. Entered again, the shelf stands open with every button down.
TEST_F(CE_MotherRoom, TheCodeOpensTheShelfOnTheKeys) {
    ASSERT_TRUE(Open("CATCHER_TABLECACHECU", kTableCU));
    EXPECT_EQ(LastRemark(), "BB_CE_MOTHERROOM_TABLE_CU_OPEN");
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(InPlay(Button(n))) << n;
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_NO_HINT"), "BB_CE_MOTHERROOM_TABLE_CU_NO_HINT");
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kKeys));
    EXPECT_EQ(Alpha(kKeys), 0);

    SetSceneInt("parrotState", 2);
    ContentKit::OnlyTasksLeft(kit, {309, 311, 312, 313, 314, 315, 316, 317});
    Reenter();
    ASSERT_TRUE(Open("CATCHER_TABLECACHECU", kTableCU));
    EXPECT_FALSE(InPlay("CATHCER_NO_HINT"));
    ExpectButtons({});
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 314));
    PressButton(4);
    PressButton(5);
    Press(Button(3));
    EXPECT_EQ(SceneInt("buttonState"), (1 << 3) | (1 << 4) | (1 << 2));
    kit.Step(60);
    EXPECT_EQ(SceneInt("buttonState"), 0);
    EXPECT_TRUE(Scene()->GetPressOrder().empty());
    EXPECT_EQ(SceneInt("button-00"), -1);
    ExpectButtons({});
    ExpectButtonTasks({});
    EXPECT_EQ(kit.SfxPlays("CE_bed_room/wood_button"), 3);

    PressButton(4);
    PressButton(5);
    ExpectButtons({4, 5});
    ExpectButtonTasks({4, 5});
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    Reenter();
    ASSERT_TRUE(Open("CATCHER_TABLECACHECU", kTableCU));
    ExpectButtons({4, 5});
    EXPECT_EQ(Scene()->GetPressOrder(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 312));
    for (int n : {2, 6, 3})
        PressButton(n);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kKeys));
    Press(Button(1));
    kit.Step(30);
    EXPECT_EQ(SceneInt("shelfOpened"), 1);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_bed_room/open_mechanical"), 1);
    ExpectButtonTasks({1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(kit.HintTaskDone(317));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kKeys));
    ASSERT_TRUE(kit.EndVertexAnimation("DOOR_VAO"));
    ASSERT_TRUE(WaitForInput());
    kit.Step(30);
    ExpectButtons({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Alpha("CE-MotherRoom_close-door-patch_f"), 0);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 309));
    ASSERT_TRUE(kit.Click(kKeys)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-BRUNCH-OF-KEYS"));
    EXPECT_TRUE(Flag("branchOfKeysTaken"));
    EXPECT_TRUE(kit.HintTaskDone(309));
    EXPECT_EQ(OpenCloseUpId(), kTableCU);
    EXPECT_EQ(Alpha("CE-MotherRoom_bunch-of-keys_f"), 0);

    Reenter();
    ASSERT_TRUE(Open("CATCHER_TABLECACHECU", kTableCU));
    ExpectButtons({1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kKeys));
    EXPECT_EQ(kit.SfxPlays("CE_bed_room/open_mechanical"), 0);
    EXPECT_TRUE(kit.HasItem("CE-BRUNCH-OF-KEYS"));
    ExpectNoBox();
}

// The diagnosis: read by its catcher (note 55) or by closing its close-up (no note), it is done either way,
// its close-up can't be opened again and the table stays open while the keys are still there; with the keys
// taken as well the table closes at once and leaves play.
TEST_F(CE_MotherRoom, TheDiagnosisIsReadByAClickOrByClosingIt) {
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "clicked" : "closed");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(Open("CATCHER_TABLECACHECU", kTableCU));
        ASSERT_TRUE(Open("CATCHER_TABLEDIAGNOSISCU", kDiagnosisCU));
        if (byClick)
            Press("CATHCER_DIAGNOSISHINT");
        else
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        kit.Step(30);
        EXPECT_EQ(OpenCloseUpId(), kTableCU);
        EXPECT_TRUE(kit.GameVarFlag("diagnosisHintTaken"));
        EXPECT_TRUE(kit.HintTaskDone(310));
        EXPECT_EQ(kit.JournalNotes(), byClick ? std::vector<int>{55} : std::vector<int>{});
        EXPECT_FALSE(InPlay("CATCHER_TABLEDIAGNOSISCU"));
        EXPECT_EQ(Alpha("CE-MotherRoom-TableCacheCU_mother-diagnosis_f"), 0);
        EXPECT_EQ(Alpha("CE-MotherRoom_mother-diagnosis_f"), 0);
    }
    SetSceneInt("shelfOpened", 1);
    Reenter();
    ASSERT_TRUE(Open("CATCHER_TABLECACHECU", kTableCU));
    EXPECT_FALSE(InPlay("CATCHER_TABLEDIAGNOSISCU"));
    ASSERT_TRUE(kit.Click(kKeys)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-BRUNCH-OF-KEYS"));
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(InPlay("CATCHER_TABLECACHECU"));
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TABLECACHECU"));
    ExpectNoBox();
}

// The box: shut, its seal can't be seen or taken; the empty hand and another item are answered; the
// chisel pries it open with the input held until it ends. The seal then comes once, by its catcher or by
// its picture, which counts as the catcher's step; the box closes for good.
TEST_F(CE_MotherRoom, TheChiselOpensTheBoxOnOneSeal) {
    ContentKit::OnlyTasksLeft(kit, {322, 323});
    ASSERT_TRUE(Open("CATCHER_BOXCU", kBoxCU));
    EXPECT_EQ(LastRemark(), "BB_CE_MOTHERROOM_BOX_CU_OPEN");
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kSeal));
    EXPECT_EQ(Alpha(kSeal), 0);
    EXPECT_FALSE(InPlay("CATCHER_BOXCU_SPIDER"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_BOX"), "BB_CE_MOTHERROOM_BOX_CU_CLICK");
    ExpectWrongItemAt("CE-TREANGLE", "CATCHER_BOX");
    Give("CE-CHISEL");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 322));
    ASSERT_TRUE(kit.UseItemOn("CE-CHISEL", "CATCHER_BOX")) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(SceneInt("boxState"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_bed_room/open_drawer"), 1);
    EXPECT_TRUE(kit.HintTaskDone(322));
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("OTVERTKA_VAO"));
    ASSERT_TRUE(WaitForInput());
    kit.Step(30);
    EXPECT_FALSE(kit.HasItem("CE-CHISEL"));
    EXPECT_EQ(Alpha("CE-MotherRoom-BoxCU_open-box_f"), 255);
    EXPECT_EQ(Alpha("CE-MotherRoom_open-box_f"), 255);
    EXPECT_TRUE(InPlay("CATCHER_BOXCU_SPIDER"));
    EXPECT_FALSE(InPlay("CATCHER_BOX"));
    EXPECT_TRUE(LocationKit::TakesMouse(kit, kSeal));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 323));

    for (const char *way : {"CATCHER_BOXCU_SPIDER", kSeal}) {
        SCOPED_TRACE(way);
        SetSceneInt("boxState", 1);
        kit.SetGameVarInt("HINT_OBJ_323", 0);
        if (kit.HasItem("CE-SEAL")) kit.Inventory()->RemoveItem(L"CE-SEAL");
        Reenter();
        ASSERT_TRUE(Open("CATCHER_BOXCU", kBoxCU));
        ASSERT_TRUE(kit.Click(way)) << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(SceneInt("boxState"), 2);
        EXPECT_FALSE(LocationKit::TakesMouse(kit, kSeal));
        EXPECT_FALSE(InPlay("CATCHER_BOXCU_SPIDER"));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SEAL"));
        ASSERT_TRUE(Closed());
        EXPECT_TRUE(kit.HintTaskDone(323));
        EXPECT_FALSE(InPlay("CATCHER_BOXCU"));
        Reenter();
        EXPECT_TRUE(kit.HasItem("CE-SEAL"));
        EXPECT_FALSE(InPlay("CATCHER_BOXCU"));
    }
    ExpectNoBox();
}

// Walking in as a player: the bonus hall's door leads in, afresh, where the triangle is taken; it goes
// back through the bottom edge into the bag's clasp in the parents' house, whose cookies then go through
// the mother's door to the parrot; all of it behind the door, whose file keeps each step across a restart.
TEST_F(CE_MotherRoom, WalkingInAndTheItemsOfTheParentsHouse) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        kit.SetGameVarInt("CE-ParentsHouse_handleState", 2);
        ContentKit::OnlyTasksLeft(kit, {320});
    }));
    kit.Step(60);
    ASSERT_TRUE(Open("CATCHER_LEAFLETCU", kLeafletCU));
    Press("CATHCER_TRIANGLE");
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-TREANGLE"));
    ASSERT_TRUE(Closed());

    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CE-ParentsHouse"));
    kit.Step(30);
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BAGCU", "CE-ParentsHouse-BagCU"));
    ASSERT_TRUE(kit.UseItemOn("CE-TREANGLE", "CATCHER_BAG")) << kit.refusal;
    kit.Step(30);
    Press("CATCHER_BAG");
    kit.Step(30);
    ASSERT_TRUE(kit.Click("inv_CE-SYRINGE_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SYRINGE"));
    Press("CATCHER_COOKIES");
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-COOKIES"));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(kit.GameVarInt("CE-ParentsHouse_bagState"), 4);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MOTHERROOM_DOOR", kScene));
    kit.Step(60);
    EXPECT_FALSE(InPlay("CATCHER_LEAFLETCU"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 320));
    ASSERT_TRUE(Open("CATCHER_PARROTCU", kParrotCU));
    ASSERT_TRUE(kit.UseItemOn("CE-COOKIES", "CATCHER_PARROTCU_PARROT")) << kit.refusal;
    kit.Step(5);
    ASSERT_TRUE(kit.EndVertexAnimation("POPYGALCU_DROP_VAO"));
    ASSERT_TRUE(WaitForInput());
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(SceneInt("parrotState"), 1);
    EXPECT_TRUE(kit.GameVarFlag("triangleTaken"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_320"), 1);
    Enter();
    EXPECT_FALSE(kit.HasItem("CE-COOKIES"));
    EXPECT_FALSE(kit.HasItem("CE-TREANGLE"));
    EXPECT_TRUE(kit.HasItem("CE-SYRINGE"));
}

} // namespace CE_MotherRoom_test
