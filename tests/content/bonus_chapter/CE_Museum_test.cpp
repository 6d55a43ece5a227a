// The museum hall played through the window: the showcase's two pick-ups and its note; the potion put on
// the table and poured into the left flask alone, which makes the drug (a bottle dropped before the potion
// is there pours nothing); the children's cut-scene (left and so started again, watched or skipped) and
// the hall's collapse behind it: the street out of reach, both hint paths and the map's locations closed,
// the wire free; the bulbs bursting, the helper lighting the stairs and the way up, with the helper given
// back on the way; everything rebuilt from the player's file; and the ways in.
#include "content/bonus_chapter/CE_Museum.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/MapWindow.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace CE_Museum_test {

using Museum = Mire::CE_Museum;

const char kScene[] = "CE-Museum";
const char kStreet[] = "CE-Museum-street-scene";
const char kRoof[] = "CE-MuseumRoof";
const char kShowcaseCU[] = "CE-Museum-ShowcaseCU";
const char kNoteCU[] = "CE-Museum-ShowcaseInsideCU";
const char kTableCU[] = "CE-Museum-TableCU";
const char kStairsCU[] = "CE-Museum-StairsCU";
const char kLitStairs[] = "CATHCER_CLICK_LIGHT_OFF";
const char kDarkStairs[] = "CATHCER_CLICK_LIGHT_ON";
const char kToRoof[] = "CATHCER_TELEPORT_TO_MUSEUM_ROOF";
const char kPutPotion[] = "CATHCER_PUT_POTION";
const char kFlask[] = "CATHCER_FINAL";
const char kTakeDrug[] = "CATHCER_FINAL_TAKE";
const char kBottle[] = "CE-Museum-TableCU_potion-bottle_o";
const char kHelperSpot[] = "CATHCER_CLICK_SPIDER_APP";
const char kGoUp[] = "CATHCER_CLICK_TO_TELEPORTATION";
const char kWire[] = "inv_CE-WIRE_o";
const char kMovie[] = "BLOCK_LOCATION_MOVIE";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_CLOSEUP_SHOWCASE",
                                            kLitStairs,
                                            kDarkStairs,
                                            kToRoof,
                                            "CE-Museum_left-light_lm",
                                            "CE-Museum_light-stairs_f",
                                            "LAMP_1",
                                            "LAMP_2",
                                            "LAMP_3",
                                            "POSTERS_NEW_VAO",
                                            "CE-Museum_potion_f",
                                            kWire,
                                            kMovie,
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kShowcaseCU, {"inv_CE-WINDER_o", "inv_CE-PROTOTYPE-PAW_o", "CH1-Museum-Hall_hint_f", "CATCHER_CLOSEUP_NOTE"}},
    {kNoteCU, {"CATHCER_CLICK_NOTE_TEXT", "CATHCER_CLICK_CLOSE_NOTE_PAW"}},
    {kTableCU,
     {kPutPotion, kBottle, "CE-Museum-TableCU_shadow2_f", kFlask, kTakeDrug, "CE-Museum-TableCU_potion_a",
      "CE-Museum-TableCU_prepotion_f", "CE-Museum-TableCU_shadow_f", "LEFT_FLASK_VAO", "RIGHT_FLASK_VAO"}},
    {kStairsCU, {kHelperSpot, kGoUp, "HELPER_MOVIE", "IDLE_MOVIE"}},
};
// The locations the collapse takes off the map.
const char *const kCaveList[] = {"CE-Museum-street-scene", "CE-Pharmacy", "CE-Square", "CE-InsideCave-scene",
                                 "CE-CaveEntrance", "CE-ToyStore", "CE-Watchmasters-workshop-scene",
                                 "CE-QuatskirtCity-Scene", "CE-MotherRoom", "CE-ParentsHouse", "CE-MorganaRoom"};

class CE_Museum : public PlaceFixture<Museum> {
protected:
    CE_Museum() : PlaceFixture(kScene) {}

    // The cursor the catcher shows under the pointer.
    std::string WalkCursorOf(const char *catcherId) const {
        auto *catcher = dynamic_cast<Mire::MotionCatcher *>(kit.Object(catcherId));
        return catcher ? catcher->GetCursorName() : "no catcher";
    }
    bool Closed() {
        return kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 300);
    }
    bool Playing(const char *anim) {
        Mire::VertexAnimObj *obj = ContentKit::Anim(kit, anim);
        return obj && obj->IsPlaying();
    }
    bool IdleHelperShown() {
        auto *idle = dynamic_cast<Mire::MovieObj *>(kit.Object("IDLE_MOVIE"));
        return idle && idle->mLooped && idle->GetMovie() && Alpha("IDLE_MOVIE") > 0;
    }
    // The potion put on the table through the close-up, which stays open.
    void PutPotion() {
        Give("CE-POTION");
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_TABLE", kTableCU)) << kit.refusal;
        ASSERT_TRUE(kit.UseItemOn("CE-POTION", kPutPotion)) << kit.refusal;
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
    }
    // The drug taken from a poured table; steps until the children's cut-scene runs.
    void TakeDrug() {
        SetFlag("isPutPotion");
        SetFlag("isAppLeft");
        Reenter();
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_TABLE", kTableCU)) << kit.refusal;
        ASSERT_TRUE(kit.Click(kTakeDrug)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-DRUG"));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 600));
    }
    void ExpectCollapsed() {
        EXPECT_TRUE(Flag("Is_Take_Potion_Most_Play_AFTER_PLAY"));
        EXPECT_TRUE(kit.GameVarFlag("CE_Museum_CollapseCome"));
        EXPECT_TRUE(kit.GameVarFlag("Is_Lift_Activate"));
        EXPECT_TRUE(kit.GameVarFlag("IsMusemLocationsBlockState"));
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(Input(), 0);
        Mire::BaseGameObj *back = Scene()->GetBackCatcher();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mX, -5000);
        EXPECT_FALSE(kit.HintPathOpen(kScene, kStreet));
        EXPECT_FALSE(kit.HintPathOpen(kStreet, kScene));
        for (const char *location : kCaveList)
            EXPECT_FALSE(Mire::Map::GetLocationState(Mire::WidenString(location))) << location;
        EXPECT_EQ(Alpha(kWire), 255);
        EXPECT_TRUE(LocationKit::TakesMouse(kit, kWire));
        std::vector<int> notes = kit.JournalNotes();
        EXPECT_NE(std::find(notes.begin(), notes.end(), 65), notes.end());
    }
};

TEST_F(CE_Museum, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    ExpectNoBox();
}

// Every entry marks the right flask poured and moves the posters 50 to the right of their place in the
// scene file; the lit stairs show the walking cursor up, and the way back to the street is open for the
// hints while the cut-scene has not been played.
TEST_F(CE_Museum, EveryEntrySetsUpTheHall) {
    EXPECT_TRUE(Flag("isAppRight"));
    Mire::BaseGameObj *posters = kit.Object("POSTERS_NEW_VAO");
    ASSERT_NE(posters, nullptr);
    const float first = posters->mX;
    Reenter();
    EXPECT_FLOAT_EQ(kit.Object("POSTERS_NEW_VAO")->mX, first);
    EXPECT_FLOAT_EQ(first, 820 + 50); // the scene file's place, typed from the folder's description
    EXPECT_EQ(WalkCursorOf(kLitStairs), "ANIM_CURSOR_WALK_7");
    EXPECT_TRUE(kit.HintPathOpen(kScene, kStreet));
    EXPECT_EQ(Alpha(kWire), 0);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kWire));
    ExpectNoBox();
}

// The showcase: its remark at every opening; the winder and the paw taken (tasks 405, 406); the note read
// and put back through its own button: note 70, the note gone from the showcase. With all three the
// showcase closes and is offered no more, also after a restart.
TEST_F(CE_Museum, TheShowcaseGivesTwoItemsAndANote) {
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SHOWCASE", kShowcaseCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUM_SHOWCASE_CU_OPEN");
    ASSERT_TRUE(kit.Click("inv_CE-WINDER_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-WINDER"));
    EXPECT_TRUE(Flag("isTakeCE_WINDER"));
    EXPECT_TRUE(kit.HintTaskDone(405));
    EXPECT_EQ(OpenCloseUpId(), kShowcaseCU);

    ASSERT_TRUE(Open("CATCHER_CLOSEUP_NOTE", kNoteCU)) << kit.refusal;
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_NOTE_TEXT"), "BB_CE_MUSEU_NOTE_READ");
    Give("CE-WINDER");
    ASSERT_TRUE(kit.UseItemOn("CE-WINDER", "CATHCER_CLICK_CLOSE_NOTE_PAW")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(OpenCloseUpId(), kNoteCU);
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_CLOSE_NOTE_PAW")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId() == kShowcaseCU; }, 200));
    kit.Step(40);
    EXPECT_TRUE(Flag("isTakeJournalNote"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{70});
    EXPECT_EQ(Alpha("CH1-Museum-Hall_hint_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_NOTE"));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_SHOWCASE"));

    ASSERT_TRUE(kit.Click("inv_CE-PROTOTYPE-PAW_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-PROTOTYPE-PAW"));
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(kit.HintTaskDone(406));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SHOWCASE"));
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SHOWCASE"));
    EXPECT_TRUE(kit.HasItem("CE-WINDER"));
    EXPECT_TRUE(kit.HasItem("CE-PROTOTYPE-PAW"));
    ExpectNoBox();
}

// The table: the empty hand and another item get their remarks; the potion goes on (task 400, seen from
// the hall too) with the input held half a second. The empty hand at the flask gets its hint. The bottle
// carried to the left flask pours (the input held until the pouring ends); the left flask alone makes the
// drug (task 401 and the remark of a finished table), which is taken with the empty hand: task 403, the
// close-up closes, the potion gone from the hall.
TEST_F(CE_Museum, TheLeftFlaskAloneMakesTheDrug) {
    ContentKit::OnlyTasksLeft(kit, {400, 401, 403});
    Give("CE-POTION");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 400));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_TABLE", kTableCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUM_TABLE_CU_OPEN");
    EXPECT_FALSE(InPlay(kFlask));
    EXPECT_FALSE(InPlay(kTakeDrug));
    EXPECT_EQ(RemarkFor("NOTHING", kPutPotion), "BB_CE_MUSEUM_TABLE_CU_PUT_POTION");
    EXPECT_EQ(RemarkFor("CE-WINDER", kPutPotion), "bb_you_must_try_something_else");
    EXPECT_EQ(Alpha("CE-Museum_potion_f"), 0);

    ASSERT_TRUE(kit.UseItemOn("CE-POTION", kPutPotion)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_museum/put_probirka"), 1);
    EXPECT_TRUE(Flag("isPutPotion"));
    EXPECT_TRUE(kit.HintTaskDone(400));
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    kit.Step(10);
    EXPECT_FALSE(kit.HasItem("CE-POTION"));
    EXPECT_EQ(Alpha("CE-Museum_potion_f"), 255);
    EXPECT_EQ(Alpha("CE-Museum-TableCU_prepotion_f"), 255);
    EXPECT_FALSE(InPlay(kPutPotion));
    EXPECT_TRUE(InPlay(kFlask));
    EXPECT_EQ(RemarkFor("NOTHING", kFlask), "BB_CE_MUSEUM_TABLE_CU_POTION_HINT");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 401));

    Mire::DreamInteractiveObj *bottle = Piece(kBottle);
    ASSERT_NE(bottle, nullptr);
    ASSERT_TRUE(ContentKit::DropOn(kit, bottle, kFlask));
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing("LEFT_FLASK_VAO"));
    EXPECT_EQ(kit.SfxPlays("CE_museum/pour_liquid"), 1);
    EXPECT_EQ(ShownAlpha(kBottle), 0);
    ASSERT_TRUE(kit.EndVertexAnimation("LEFT_FLASK_VAO"));
    kit.Step(60);
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(Flag("isAppLeft"));
    EXPECT_TRUE(kit.HintTaskDone(401));
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUM_TABLE_CU_AFTER_POTION_APP");
    EXPECT_EQ(Alpha("LEFT_FLASK_VAO"), 0);
    EXPECT_EQ(Alpha("CE-Museum-TableCU_potion_a"), 255);
    EXPECT_EQ(Alpha("CE-Museum-TableCU_prepotion_f"), 0);
    EXPECT_TRUE(InPlay(kTakeDrug));
    EXPECT_FALSE(InPlay(kFlask));

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 403));
    ASSERT_TRUE(kit.Click(kTakeDrug)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-DRUG"));
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Flag("isTakeProfit"));
    EXPECT_TRUE(Flag("Is_Take_Potion_Most_Play"));
    EXPECT_TRUE(kit.HintTaskDone(403));
    EXPECT_EQ(Alpha("CE-Museum_potion_f"), 0);
    ExpectNoBox();
}

// A bottle dropped on the flask before the potion is on the table pours nothing: it goes back to its
// place and the table stays empty.
TEST_F(CE_Museum, NoPouringBeforeThePotionIsOnTheTable) {
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_TABLE", kTableCU)) << kit.refusal;
    Mire::DreamInteractiveObj *bottle = Piece(kBottle);
    ASSERT_NE(bottle, nullptr);
    ASSERT_TRUE(ContentKit::Carry(kit, bottle, kFlask));
    EXPECT_FALSE(Playing("LEFT_FLASK_VAO"));
    EXPECT_EQ(kit.SfxPlays("CE_museum/pour_liquid"), 0);
    EXPECT_FALSE(Flag("isAppLeft"));
    EXPECT_FALSE(kit.HintTaskDone(401));
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(ShownAlpha(kBottle), 255);
    EXPECT_TRUE(InPlay(kPutPotion));
    ExpectNoBox();
}

// A poured table is rebuilt in the close-up: the bottle gone, the medicine shown and offered.
TEST_F(CE_Museum, APouredTableIsRebuilt) {
    SetFlag("isPutPotion");
    SetFlag("isAppLeft");
    Reenter();
    EXPECT_EQ(Alpha("CE-Museum_potion_f"), 255);
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_TABLE", kTableCU)) << kit.refusal;
    EXPECT_EQ(ShownAlpha(kBottle), 0);
    EXPECT_EQ(Alpha("CE-Museum-TableCU_potion_a"), 255);
    EXPECT_TRUE(InPlay(kTakeDrug));
    EXPECT_FALSE(InPlay(kPutPotion));
    EXPECT_FALSE(InPlay(kFlask));
    ExpectNoBox();
}

// The drug's window closes and the children's cut-scene starts over the hidden scene, its video above the
// interface with the boys' voice. Left before its end, it starts again on the next entry; watched to the
// movie's end or skipped, the hall collapses: the way back to the street is off the screen and closed for
// the hints both ways, the map's locations are off, the wire lies free, note 65. The wire is then taken.
TEST_F(CE_Museum, TheChildrenAndTheCollapse) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *location : kCaveList)
            kit.SetGameVarInt(std::string(location) + "_MAP_STATE", 1);
        Enter();
        TakeDrug();
        EXPECT_EQ(Scene()->GetMonolog()->GetId(), 0);
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->HideSceneLayer; }, 100));
        EXPECT_TRUE(ContentKit::Shown(kit, kMovie));
        EXPECT_EQ(kit.Object(kMovie)->mGuiLayer, 1);
        const std::vector<int> streams = kit.MusicPlaying();
        EXPECT_NE(std::find(streams.begin(), streams.end(), 1), streams.end());
        // Left before it closed: it starts again from its first phrase.
        Reenter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_FALSE(Flag("Is_Take_Potion_Most_Play_AFTER_PLAY"));
        EXPECT_TRUE(kit.HintPathOpen(kScene, kStreet));
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->HideSceneLayer; }, 100));
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(kMovie));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 400));
        kit.Step(120);
        EXPECT_EQ(LastRemark(), "BB_CE_MUSEUM_CHILD_BLOCK");
        EXPECT_EQ(Alpha(kMovie), 0);
        ExpectCollapsed();
    }
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    ExpectCollapsed();
    EXPECT_FALSE(LocationKit::LeaveThroughBack(kit, kStreet));
    ASSERT_TRUE(kit.Click(kWire)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-WIRE"));
    EXPECT_TRUE(kit.HintTaskDone(404));
    ExpectNoBox();
}

// One player across the two places: the hall's collapse takes the cave list off the map and shuts the
// street's museum door for good; the street, reached again (the lift's way down), shows the cabin down
// and gives back, once, the locations that were open before.
TEST_F(CE_Museum, TheCollapseAsTheStreetSeesIt) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt("CE-Square_MAP_STATE", 1);
    kit.SetGameVarInt("CE-Pharmacy_MAP_STATE", 1);
    Mire::SetGameVarBool(L"CE-Museum-street-scene_isDoorOpen", true);
    Enter();
    TakeDrug();
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 400));
    kit.Step(60);
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-Square"));
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-Museum-street-scene"));

    ASSERT_TRUE(kit.EnterScene(kStreet));
    kit.Step(50);
    EXPECT_TRUE(Mire::Map::GetLocationState(L"CE-Square"));
    EXPECT_TRUE(Mire::Map::GetLocationState(L"CE-Pharmacy"));
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-ToyStore"));
    EXPECT_TRUE(LocationKit::InPlay(kit, "CATHCER_TELEPORT_TO_MUSEUM_ROOF"));
    EXPECT_FALSE(LocationKit::InPlay(kit, "CATHCER_TELEPORT_TO_MUSEUM"));
    EXPECT_TRUE(LocationKit::InPlay(kit, "CATHCER_CLICK_CLOSED_MUSEUM_DOOR"));
    Mire::Map::CloseLocation(L"CE-Square");
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kStreet));
    kit.Step(50);
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-Square"));
    ExpectNoBox();
}

// The stairs: an item in hand does nothing at the lit stairs; walked at with the empty hand the bulbs
// burst (task 398, the sparks, the remark, the sound) and the dark stairs open their close-up. There the
// empty hand and another item get their remarks; the helper lights the stairs while the input waits for
// its video, leaves the hand (task 399) and glows on, also when the close-up opens again. The way up gives
// the helper back without a sound and leads to the roof; afterwards the stairs are a plain way up.
TEST_F(CE_Museum, TheHelperLightsTheWayUp) {
    ContentKit::OnlyTasksLeft(kit, {398, 399});
    Give("CE-HELP");
    ASSERT_TRUE(kit.UseItemOn("CE-HELP", kLitStairs)) << kit.refusal;
    kit.Step(10);
    EXPECT_EQ(SceneInt("lightState"), 0);
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 398));
    ASSERT_TRUE(kit.Click(kLitStairs)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(SceneInt("lightState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(398));
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUM_IS_LIGHT_OFF");
    EXPECT_EQ(kit.SfxPlays("CE_museum/light_bulb"), 1);
    for (const char *sparks : {"LAMP_1", "LAMP_2", "LAMP_3"}) {
        auto *effect = dynamic_cast<Mire::MagicParticleEffect *>(kit.Object(sparks));
        ASSERT_NE(effect, nullptr) << sparks;
        ASSERT_NE(effect->GetEmitter(), nullptr) << sparks;
        EXPECT_EQ(effect->GetEmitter()->GetState(), MP_STATE_RUN) << sparks;
    }
    kit.Step(60);
    EXPECT_EQ(Alpha("CE-Museum_light-stairs_f"), 0);
    EXPECT_EQ(Alpha("CE-Museum_left-light_lm"), 0);
    EXPECT_FALSE(InPlay(kLitStairs));
    EXPECT_FALSE(InPlay(kToRoof));

    ASSERT_TRUE(Open(kDarkStairs, kStairsCU)) << kit.refusal;
    EXPECT_FALSE(InPlay(kGoUp));
    EXPECT_FALSE(IdleHelperShown());
    EXPECT_EQ(RemarkFor("NOTHING", kHelperSpot), "BB_CE_MUSEUM_HELPER_LIHGT");
    EXPECT_EQ(RemarkFor("CE-WINDER", kHelperSpot), "bb_you_must_try_something_else");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 399));
    ASSERT_TRUE(kit.UseItemOn("CE-HELP", kHelperSpot)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_museum/helper_light"), 1);
    EXPECT_TRUE(ContentKit::Shown(kit, "HELPER_MOVIE"));
    ASSERT_TRUE(kit.EndMovie("HELPER_MOVIE"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(SceneInt("lightState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(399));
    EXPECT_FALSE(kit.HasItem("CE-HELP"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUM_IS_LIGHT_ON");
    EXPECT_TRUE(IdleHelperShown());
    EXPECT_FALSE(InPlay(kHelperSpot));
    EXPECT_TRUE(InPlay(kGoUp));

    // Lit but not gone up: the close-up opens on the glowing helper, also after a restart.
    Reenter();
    EXPECT_FALSE(InPlay(kToRoof));
    ASSERT_TRUE(Open(kDarkStairs, kStairsCU)) << kit.refusal;
    EXPECT_TRUE(IdleHelperShown());
    EXPECT_EQ(WalkCursorOf(kGoUp), "ANIM_CURSOR_WALK_7");
    const int receives = kit.SfxPlays("misc/item_recieve");
    ASSERT_TRUE(kit.Click(kGoUp)) << kit.refusal;
    kit.Step(31);
    kit.Click(kGoUp); // a second press while the scene changes finds the way up already taken
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kRoof; }, 400));
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), receives);
    EXPECT_TRUE(kit.HasItem("CE-HELP"));
    EXPECT_TRUE(kit.GameVarFlag(std::string(kScene) + "_IsTeleportationToMuseumRoof"));

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-HELP"));
    // One helper only: taken away once, none is left.
    ASSERT_TRUE(kit.Inventory()->RemoveItem(L"CE-HELP"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
    EXPECT_FALSE(kit.HasItem("CE-HELP"));
    EXPECT_TRUE(InPlay(kToRoof));
    EXPECT_FALSE(InPlay(kDarkStairs));
    EXPECT_FALSE(InPlay(kLitStairs));
    EXPECT_EQ(Alpha("CE-Museum_light-stairs_f"), 255);
    EXPECT_EQ(Alpha("CE-Museum_left-light_lm"), 0);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToRoof, kRoof));
    ExpectNoBox();
}

// Walking in as a player: through the bonus chapter's hall door, which starts the museum afresh, and in
// the story from the street through the unlocked door, where the hint points inside while the next task
// lies there; the way back along the bottom leads to the street before the collapse.
TEST_F(CE_Museum, WalkingInFromTheHallAndFromTheStreet) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { ContentKit::OnlyTasksLeft(kit, {398}); }));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 398));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kStreet));
    kit.Step(50);

    // Back in the story, whose file the door left as it was: the street's tasks are done too.
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ContentKit::OnlyTasksLeft(kit, {398});
    Mire::SetGameVarBool(L"CE-Museum-street-scene_isDoorOpen", true);
    ASSERT_TRUE(kit.EnterScene(kStreet));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TELEPORT_TO_MUSEUM", kScene));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 398));
    ExpectNoBox();
}

} // namespace CE_Museum_test
