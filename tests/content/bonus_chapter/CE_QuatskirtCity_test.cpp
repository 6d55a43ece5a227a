// The town street played through the window: the boys who block it until their movie has played
// (watched or skipped), the chain and the winding key that run the workshop door's mechanism in either
// order once the railway lever is taken, the hammer that opens the chest on the chisel, the ink and then
// the ticket that open the toy store, a ticket without ink handed back; steps whose animation is missing
// still ending; everything rebuilt from the player's file; and the ways in from the bonus chapter's hall
// and from the parents' house.
#include "content/bonus_chapter/CE_QuatskirtCity.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace CE_QuatskirtCity_test {

using Street = Mire::CE_QuatskirtCity;

const char kScene[] = "CE-QuatskirtCity-Scene";
const char kWorkshopCU[] = "CE-OutskirtCity-WatchmakerEntranceCU";
const char kChiselCU[] = "CE-OutskirtCity-ChiselCU";
const char kToyCU[] = "CE-QuatskirtCity-ToyStoreEntranceCU";
const char kBoys[] = "CATHCER_CLICK_TROLL_CHILDREN";
const char kMovie[] = "TROLL_CHILDREN";
const char kToToyStore[] = "CATHCER_TOY_STORE";
const char kToWorkshop[] = "CATHCER_WATCHMAKER_WORKSHOP";
const char kToCave[] = "CATHCER_CAVE_ENTRANCE";
const char kLeftDoor[] = "CATHCER_CLICK_LEFT_DOOR";
const char kRightDoor[] = "CATHCER_CLICK_RIGHT_DOOR";
const char kChiselEntry[] = "CATCHER_CLOSEUP_CHISEL";
const char kWorkshopEntry[] = "CATCHER_CLOSEUP_WATCHMAKER_ENTRANCE";
const char kToyEntry[] = "CATCHER_CLOSEUP_TOY_STORE_ENTRANCE";
const char kInsertKey[] = "CATHCER_CLICK_INSERT_KEY";
const char kInsertChain[] = "CATHCER_CLICK_INSERT_COIN";
const char kLever[] = "inv_CE-RAIL-WAY-BOOM_o";
const char kApplyHammer[] = "CATHCER_CLICK_APP_HAMMER";
const char kTakeChisel[] = "CATHCER_CLICK_TAKE_CHISEL";
const char kApplyInk[] = "CATHCER_APPLY_INK";
const char kInsertTicket[] = "CATHCER_INSERT_TIKET";
const char kVoice[] = "Res/Sounds/voices/CE_Other/boys.ogg";
const int kVoiceChannel = 1;

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kCloseUpEntries = {kChiselEntry, kWorkshopEntry, kToyEntry};
const std::vector<std::string> kSceneIds = {kBoys,
                                            "CHILDREN_IDLE_A",
                                            "Children_shadow",
                                            kMovie,
                                            kLeftDoor,
                                            kRightDoor,
                                            kToToyStore,
                                            kToWorkshop,
                                            kToCave,
                                            kChiselEntry,
                                            kWorkshopEntry,
                                            kToyEntry,
                                            "CE-QuatskirtCity-Scene_cover_f",
                                            "CE-QuatskirtCity-scene_arrow_f",
                                            "CE-QuatskirtCity-scene_lamp-green_lm",
                                            "CE-QuatskirtCity-Scene_lamp-red_lm",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kWorkshopCU, {kInsertKey, kInsertChain, "KLUCH_VAO", "VELIKCEP_VAO", "VELIKDOWN_VAO", "VELIKUP_VAO", kLever}},
    {kChiselCU,
     {kApplyHammer, kTakeChisel, "CE-OutskirtCity-ChiselCU_without-hammer-patch_f",
      "CE-OutskirtCity-ChiselCU_open-box-patch_f"}},
    {kToyCU,
     {kApplyInk, kInsertTicket, "INSERTINK_VAO", "TICKET_IN_VAO", "TICKET_OUT_VAO",
      "CE-QuatskirtCity-ToyStoreEntranceCU_green-light_lm2", "CE-QuatskirtCity-ToyStoreEntranceCU_red-light_lm2",
      "CE-QutskirtCity-ToyStoreCU_ink-patch_f"}},
};

bool VoicePlays(const SceneKit::Kit &kit) {
    const std::vector<int> streams = kit.MusicPlaying();
    return std::find(streams.begin(), streams.end(), kVoiceChannel) != streams.end();
}

class CE_QuatskirtCity : public PlaceFixture<Street> {
protected:
    CE_QuatskirtCity() : PlaceFixture(kScene) {}

    // The boys are a first visit's: the suite enters a street they have left, unless a test says
    // otherwise.
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("IsChildrenTrolling");
        Enter();
    }
    void FreshStreet(bool boysGone) {
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        if (boysGone) SetFlag("IsChildrenTrolling");
        Enter();
    }
    void WaitForMonologGone() {
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetChildrenMonolog(); }, 400));
    }
    bool Playing(const char *anim) const {
        Mire::VertexAnimObj *obj = ContentKit::Anim(kit, anim);
        return obj && obj->IsPlaying();
    }
    bool DoorOpensUnderThePointer(const char *exit) {
        const int before = kit.SfxPlays("misc/door_open");
        kit.Hover(exit);
        kit.Step(5);
        const bool opened = kit.SfxPlays("misc/door_open") > before;
        kit.MoveMouse(640, 700);
        kit.Step(60);
        return opened;
    }
    // The street as the boys leave it, whether their movie was watched or skipped.
    void ExpectBoysGone() {
        EXPECT_TRUE(Flag("IsChildrenTrolling"));
        EXPECT_TRUE(kit.HintTaskDone(385));
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{60, 58}));
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(Input(), 0);
        EXPECT_FALSE(InPlay(kBoys));
        EXPECT_EQ(Alpha("CHILDREN_IDLE_A"), 0);
        EXPECT_EQ(Alpha("Children_shadow"), 0);
        for (const char *live : {kToCave, kChiselEntry, kWorkshopEntry, kToyEntry, kLeftDoor, kRightDoor})
            EXPECT_TRUE(InPlay(live)) << live;
        EXPECT_FALSE(InPlay(kToWorkshop));
        EXPECT_FALSE(InPlay(kToToyStore));
        EXPECT_GT(Alpha("CE-QuatskirtCity-Scene_lamp-red_lm"), 0);
        EXPECT_EQ(Alpha("CE-QuatskirtCity-scene_lamp-green_lm"), 0);
        EXPECT_EQ(Alpha("CE-QuatskirtCity-Scene_cover_f"), 0);
        EXPECT_EQ(Alpha("CE-QuatskirtCity-scene_arrow_f"), 255);
    }
};

TEST_F(CE_QuatskirtCity, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_street.ogg");
    ExpectNoBox();
}

// The first visit: the boys block everything but themselves and the way back. Clicked with an item they
// do nothing; with the empty hand their movie plays over the hidden street with the voice, inside a
// monologue that holds the input. Watched to its end or skipped by a click, it leaves the same street:
// the boys gone, notes 60 and 58, task 385, the close-ups, the cave and the door remarks live, the two
// doors still dead, the voice stopped. Later entries show the same.
TEST_F(CE_QuatskirtCity, TheBoysBlockTheStreetUntilTheirMovieHasPlayed) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        FreshStreet(false);
        for (const char *dead : {kToCave, kToToyStore, kToWorkshop, kChiselEntry, kWorkshopEntry, kToyEntry, kLeftDoor,
                                 kRightDoor})
            EXPECT_FALSE(InPlay(dead)) << dead;
        EXPECT_TRUE(InPlay(kBoys));
        EXPECT_FALSE(kit.Click(kChiselEntry));

        Give("CE-HAMMER");
        ASSERT_TRUE(kit.UseItemOn("CE-HAMMER", kBoys)) << kit.refusal;
        kit.Step(10);
        EXPECT_FALSE(kit.MonologueShown());
        kit.Inventory()->ReturnHeldItem();
        kit.Step(60);

        ASSERT_TRUE(kit.Click(kBoys)) << kit.refusal;
        ASSERT_TRUE(kit.MonologueShown());
        // The movie starts with the monologue's first phrase, once its bands are in.
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->HideSceneLayer; }, 300));
        EXPECT_TRUE(ContentKit::Shown(kit, kMovie));
        EXPECT_EQ(kit.Object(kMovie)->mGuiLayer, 1);
        EXPECT_TRUE(VoicePlays(kit)) << kVoice;
        EXPECT_FALSE(kit.Click(kBoys));
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
        } else {
            ASSERT_TRUE(kit.EndMovie(kMovie));
        }
        WaitForMonologGone();
        kit.Step(40);
        ExpectBoysGone();
        EXPECT_FALSE(VoicePlays(kit));
        EXPECT_EQ(Alpha(kMovie), 0);
        EXPECT_TRUE(kit.HasItem("CE-HAMMER"));
    }
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    ExpectBoysGone();
    EXPECT_FALSE(DoorOpensUnderThePointer(kToWorkshop));
    ExpectNoBox();
}

// The closed doors answer the empty hand with their remarks and an item with nothing.
TEST_F(CE_QuatskirtCity, TheClosedDoorsAnswerOnlyTheEmptyHand) {
    EXPECT_EQ(RemarkFor("NOTHING", kLeftDoor), "BB_CE_QUATSKIRT_CITY_LEFT_DOOR_CLICK");
    EXPECT_EQ(RemarkFor("NOTHING", kRightDoor), "BB_CE_QUATSKIRT_CITY_RIGHT_DOOR_CLICK");
    const size_t before = kit.remarks.size();
    for (const char *door : {kLeftDoor, kRightDoor}) {
        Give("CE-HAMMER");
        ASSERT_TRUE(kit.UseItemOn("CE-HAMMER", door)) << kit.refusal;
        kit.Step(10);
        kit.Inventory()->ReturnHeldItem();
        kit.Step(60);
    }
    EXPECT_EQ(kit.remarks.size(), before);
    ExpectNoBox();
}

// The workshop entrance: the chain's catcher is dead while the lever lies on the mechanism; the lever
// taken (task 378) fades from the street. In either order, the first part shows in place and the input
// comes back half a second later with the close-up still open; the second makes the way into the
// workshop live at once, starts the mechanism half a second later, and its upper part's end closes the
// close-up and swings the door open. Later entries show the door closed, opening under the pointer.
TEST_F(CE_QuatskirtCity, TheChainAndTheKeyOpenTheWorkshopInEitherOrder) {
    struct Part {
        const char *item, *catcher, *shown, *flag;
        int task;
    };
    const Part kKey = {"CE-WINDER", kInsertKey, "KLUCH_VAO", "isInsertKey", 380};
    const Part kChain = {"CE-CHAIN", kInsertChain, "VELIKCEP_VAO", "isInsertCoin", 379};
    for (const bool keyFirst : {true, false}) {
        SCOPED_TRACE(keyFirst ? "key first" : "chain first");
        FreshStreet(true);
        ContentKit::OnlyTasksLeft(kit, {378, 379, 380});
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 378));
        ASSERT_TRUE(Open(kWorkshopEntry, kWorkshopCU)) << kit.refusal;
        EXPECT_EQ(LastRemark(), "BB_CE_QUATSKIRT_CITY_WATCHMAKER_ENTRANCE_CU_OPEN");
        EXPECT_FALSE(InPlay(kInsertChain));
        EXPECT_TRUE(InPlay(kInsertKey));
        EXPECT_EQ(Alpha("KLUCH_VAO"), 0);
        EXPECT_EQ(Alpha("VELIKCEP_VAO"), 0);
        ASSERT_TRUE(kit.Click(kLever)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-RAIL-WAY-BOOM"));
        kit.Step(60);
        EXPECT_TRUE(Flag("isTakeArrow"));
        EXPECT_TRUE(kit.HintTaskDone(378));
        EXPECT_EQ(Alpha("CE-QuatskirtCity-scene_arrow_f"), 0);
        EXPECT_TRUE(InPlay(kInsertChain));
        EXPECT_EQ(RemarkFor("NOTHING", kInsertKey), "BB_CE_QUATSKIRT_CITY_WATCHMAKER_ENTRANCE_CU_INSERT_KEY");
        EXPECT_EQ(RemarkFor("NOTHING", kInsertChain), "BB_CE_QUATSKIRT_CITY_WATCHMAKER_ENTRANCE_CU_INSERT_CHAIN");
        EXPECT_EQ(RemarkFor("CE-CHAIN", kInsertKey), "bb_you_must_try_something_else");
        EXPECT_EQ(RemarkFor("CE-WINDER", kInsertChain), "bb_you_must_try_something_else");

        const Part &first = keyFirst ? kKey : kChain;
        const Part &second = keyFirst ? kChain : kKey;
        Give(second.item);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, second.task));
        Give(first.item);
        ASSERT_TRUE(kit.UseItemOn(first.item, first.catcher)) << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CE_street/chain_pull"), 1);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_TRUE(Flag(first.flag));
        EXPECT_TRUE(kit.HintTaskDone(first.task));
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 60));
        kit.Step(20);
        EXPECT_FALSE(kit.HasItem(first.item));
        EXPECT_EQ(OpenCloseUpId(), kWorkshopCU);
        EXPECT_EQ(Alpha(first.shown), 255);
        EXPECT_FALSE(InPlay(first.catcher));
        EXPECT_EQ(kit.SfxPlays("CE_street/chain_bicycle"), 0);
        EXPECT_FALSE(InPlay(kToWorkshop));

        ASSERT_TRUE(kit.UseItemOn(second.item, second.catcher)) << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(Input(), 1);
        EXPECT_TRUE(kit.HintTaskDone(second.task));
        EXPECT_EQ(kit.SfxPlays("CE_street/chain_bicycle"), 1);
        EXPECT_TRUE(InPlay(kToWorkshop));
        EXPECT_FALSE(InPlay(kRightDoor));
        EXPECT_FALSE(InPlay(kWorkshopEntry));
        EXPECT_FALSE(Playing("VELIKUP_VAO"));
        ASSERT_TRUE(kit.StepUntil([&] { return Playing("VELIKUP_VAO"); }, 60));
        for (const char *part : {"VELIKCEP_VAO", "VELIKDOWN_VAO", "KLUCH_VAO"})
            EXPECT_TRUE(Playing(part)) << part;
        EXPECT_EQ(Input(), 1);
        ASSERT_TRUE(kit.EndVertexAnimation("VELIKUP_VAO"));
        kit.Step(5);
        EXPECT_EQ(Input(), 0);
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
        ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->GetWorkshopDoor()->IsPlaying(); }, 200));
        ExpectNoBox();
    }
    Reenter();
    EXPECT_TRUE(InPlay(kToWorkshop));
    EXPECT_FALSE(InPlay(kWorkshopEntry));
    EXPECT_FALSE(InPlay(kRightDoor));
    EXPECT_EQ(Scene()->GetWorkshopDoor()->mFrame, 0);
    EXPECT_TRUE(DoorOpensUnderThePointer(kToWorkshop));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToWorkshop, "CE-Watchmasters-workshop-scene"));
    ExpectNoBox();
}

// The chest: the empty hand and another item get their remarks; the hammer goes in (task 381), the
// input waits 1.5 s while the chest opens, and then the chisel is free. Taken with the empty hand (not
// with an item) it closes the close-up, comes once even for a second click, and the chest is offered no
// more; the street shows the open lid on every entry.
TEST_F(CE_QuatskirtCity, TheHammerOpensTheChestOnTheChisel) {
    ContentKit::OnlyTasksLeft(kit, {381, 382});
    Give("CE-HAMMER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 381));
    ASSERT_TRUE(Open(kChiselEntry, kChiselCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_QUATSKIRT_CITY_CHISEL_CU_OPEN");
    EXPECT_FALSE(InPlay(kTakeChisel));
    EXPECT_EQ(RemarkFor("NOTHING", kApplyHammer), "BB_CE_QUATSKIRT_CITY_CHISEL_CU_HAMMER_APP");
    EXPECT_EQ(RemarkFor("CE-INK", kApplyHammer), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CE-INK"));

    ASSERT_TRUE(kit.UseItemOn("CE-HAMMER", kApplyHammer)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(kit.SfxPlays("CE_street/metal_insert"), 1);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(SceneInt("hammerState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(381));
    kit.Step(90);
    EXPECT_EQ(kit.SfxPlays("CE_street/open_wood_chest"), 0);
    kit.Step(10);
    EXPECT_EQ(kit.SfxPlays("CE_street/open_wood_chest"), 1);
    kit.Step(30);
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 30));
    EXPECT_FALSE(kit.HasItem("CE-HAMMER"));
    EXPECT_EQ(Alpha("CE-OutskirtCity-ChiselCU_without-hammer-patch_f"), 0);
    EXPECT_EQ(Alpha("CE-OutskirtCity-ChiselCU_open-box-patch_f"), 0);
    EXPECT_EQ(Alpha("CE-QuatskirtCity-Scene_cover_f"), 255);
    EXPECT_FALSE(InPlay(kApplyHammer));
    EXPECT_TRUE(InPlay(kTakeChisel));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 382));

    Give("CE-INK");
    ASSERT_TRUE(kit.UseItemOn("CE-INK", kTakeChisel)) << kit.refusal;
    kit.Step(5);
    EXPECT_FALSE(kit.HasItem("CE-CHISEL"));
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    ASSERT_TRUE(kit.Click(kTakeChisel)) << kit.refusal;
    kit.Click(kTakeChisel); // a second click while the close-up closes, where the catcher still lies
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-CHISEL"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_EQ(SceneInt("hammerState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(382));
    EXPECT_FALSE(InPlay(kChiselEntry));
    // One chisel only: taken away once, none is left.
    ASSERT_TRUE(kit.Inventory()->RemoveItem(L"CE-CHISEL"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
    EXPECT_FALSE(kit.HasItem("CE-CHISEL"));
    Give("CE-CHISEL");

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-CHISEL"));
    EXPECT_EQ(Alpha("CE-QuatskirtCity-Scene_cover_f"), 255);
    EXPECT_FALSE(InPlay(kChiselEntry));
    ExpectNoBox();
}

// The ticket machine: red until the ink is poured, the ticket's catcher dead until then. The ink holds
// the input until its pouring ends (task 383), and the lamps turn green in the close-up and the street;
// the ticket then goes in (task 384), the close-up closes, the toy-store door swings open and its way
// leads in; later entries show the green lamp and the door opening under the pointer.
TEST_F(CE_QuatskirtCity, TheInkAndThenTheTicketOpenTheToyStore) {
    ContentKit::OnlyTasksLeft(kit, {383, 384});
    Give("CE-INK");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 383));
    ASSERT_TRUE(Open(kToyEntry, kToyCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_QUATSKIRT_CITY_TOY_CU_OPEN");
    EXPECT_GT(Alpha("CE-QuatskirtCity-ToyStoreEntranceCU_red-light_lm2"), 0);
    EXPECT_EQ(Alpha("CE-QuatskirtCity-ToyStoreEntranceCU_green-light_lm2"), 0);
    EXPECT_EQ(Alpha("TICKET_IN_VAO"), 0);
    EXPECT_EQ(Alpha("TICKET_OUT_VAO"), 0);
    EXPECT_FALSE(InPlay(kInsertTicket));
    EXPECT_FALSE(kit.Click(kInsertTicket));
    for (const char *id : {"INSERTINK_VAO", "TICKET_IN_VAO", "TICKET_OUT_VAO", "CE-QutskirtCity-ToyStoreCU_ink-patch_f"})
        EXPECT_FALSE(LocationKit::TakesMouse(kit, id)) << id;
    EXPECT_EQ(RemarkFor("NOTHING", kApplyInk), "BB_CE_QUATSKIRT_CITY_TOY_CU_INSERT_INK");
    EXPECT_EQ(RemarkFor("CE-TICKET", kApplyInk), "bb_you_must_try_something_else");

    ASSERT_TRUE(kit.UseItemOn("CE-INK", kApplyInk)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_street/ink_pour"), 1);
    EXPECT_TRUE(Playing("INSERTINK_VAO"));
    EXPECT_EQ(kit.HeldItem(), "CE-INK");
    EXPECT_FALSE(Flag("isInkFull"));
    ASSERT_TRUE(kit.EndVertexAnimation("INSERTINK_VAO"));
    kit.Step(60);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CE-INK"));
    EXPECT_TRUE(Flag("isInkFull"));
    EXPECT_TRUE(kit.HintTaskDone(383));
    EXPECT_GT(Alpha("CE-QuatskirtCity-ToyStoreEntranceCU_green-light_lm2"), 0);
    EXPECT_EQ(Alpha("CE-QuatskirtCity-ToyStoreEntranceCU_red-light_lm2"), 0);
    EXPECT_GT(Alpha("CE-QuatskirtCity-scene_lamp-green_lm"), 0);
    EXPECT_EQ(Alpha("CE-QuatskirtCity-Scene_lamp-red_lm"), 0);
    EXPECT_FALSE(InPlay(kApplyInk));
    EXPECT_TRUE(InPlay(kInsertTicket));
    EXPECT_EQ(RemarkFor("NOTHING", kInsertTicket), "BB_CE_QUATSKIRT_CITY_TOY_CU_INSERT_TIKET");

    Give("CE-TICKET");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 384));
    ASSERT_TRUE(kit.UseItemOn("CE-TICKET", kInsertTicket)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_street/insert_card"), 1);
    EXPECT_TRUE(Playing("TICKET_IN_VAO"));
    ASSERT_TRUE(kit.EndVertexAnimation("TICKET_IN_VAO"));
    kit.Step(5);
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(Flag("isToyWorked"));
    EXPECT_TRUE(kit.HintTaskDone(384));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CE-TICKET"); }, 300));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_FALSE(InPlay(kToyEntry));
    EXPECT_FALSE(InPlay(kLeftDoor));
    EXPECT_TRUE(InPlay(kToToyStore));
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->GetToyStoreDoor()->IsPlaying(); }, 200));
    ExpectNoBox();

    Reenter();
    EXPECT_GT(Alpha("CE-QuatskirtCity-scene_lamp-green_lm"), 0);
    EXPECT_EQ(Alpha("CE-QuatskirtCity-Scene_lamp-red_lm"), 0);
    EXPECT_FALSE(InPlay(kToyEntry));
    EXPECT_FALSE(InPlay(kLeftDoor));
    EXPECT_EQ(Scene()->GetToyStoreDoor()->mFrame, 0);
    EXPECT_TRUE(DoorOpensUnderThePointer(kToToyStore));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToToyStore, "CE-ToyStore"));
    ExpectNoBox();
}

// A ticket that goes in while the machine has no ink (its catcher live, as a folder could leave it)
// comes back out with the error remark; the input waits for it and the ticket returns to its slot.
TEST_F(CE_QuatskirtCity, ATicketBeforeTheInkComesBackWithItsRemark) {
    ASSERT_TRUE(Open(kToyEntry, kToyCU)) << kit.refusal;
    ASSERT_FALSE(InPlay(kInsertTicket));
    dynamic_cast<Mire::MotionCatcher *>(kit.Object(kInsertTicket))->Enable();
    Give("CE-TICKET");
    ASSERT_TRUE(kit.UseItemOn("CE-TICKET", kInsertTicket)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("TICKET_IN_VAO"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_CE_QUATSKIRT_CITY_TOY_CU_INSERT_TIKET_ERROR");
    EXPECT_TRUE(Playing("TICKET_OUT_VAO"));
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.HeldItem(), "CE-TICKET");
    ASSERT_TRUE(kit.EndVertexAnimation("TICKET_OUT_VAO"));
    kit.Step(60);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HasItem("CE-TICKET"));
    EXPECT_FALSE(Flag("isToyWorked"));
    EXPECT_FALSE(kit.HintTaskDone(384));
    EXPECT_EQ(OpenCloseUpId(), kToyCU);
    EXPECT_FALSE(InPlay(kToToyStore));
    ExpectNoBox();
}

// With only a task beyond a door left (each place's search), the hint button points nowhere while that
// door is shut, and at the door once the street has opened it.
TEST_F(CE_QuatskirtCity, AnOpenedDoorLeadsTheHintInside) {
    struct Door {
        const char *place;
        std::vector<const char *> opened;
        int task;
    };
    const Door doors[] = {{"CE-Watchmasters-workshop-scene", {"isTakeArrow", "isInsertCoin", "isInsertKey"}, 421},
                          {"CE-ToyStore", {"isInkFull", "isToyWorked"}, 340}};
    for (const Door &door : doors) {
        SCOPED_TRACE(door.place);
        FreshStreet(true);
        ContentKit::OnlyTasksLeft(kit, {door.task});
        Reenter();
        EXPECT_FALSE(kit.HintPathOpen(kScene, door.place));
        EXPECT_FALSE(LocationKit::HintPointsElsewhere(kit));
        for (const char *flag : door.opened)
            SetFlag(flag);
        Reenter();
        EXPECT_TRUE(kit.HintPathOpen(kScene, door.place));
        EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    }
}

using CE_QuatskirtCity_OwnKits = ContentKit::OwnKitsOnly<CE_QuatskirtCity>;

// A step whose object is missing still ends and gives the input back: the boys without their movie
// leave at once, the mechanism without its upper part opens the workshop, the machine without its ink
// animation takes the ink.
TEST_F(CE_QuatskirtCity_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    for (const char *missing : {kMovie, "VELIKUP_VAO", "INSERTINK_VAO"}) {
        SCOPED_TRACE(missing);
        const std::string what = missing;
        const std::string dir = MireTest::MakeTempDir(("quatskirt_city_without_" + what).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        if (what != kMovie) Mire::SetGameVarBool(L"CE-QuatskirtCity-Scene_IsChildrenTrolling", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (what == kMovie) {
            ASSERT_TRUE(other.Click(kBoys)) << other.refusal;
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
            EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IsChildrenTrolling"));
            EXPECT_TRUE(LocationKit::InPlay(other, kToCave));
        } else if (what == "VELIKUP_VAO") {
            Mire::SetGameVarBool(L"CE-QuatskirtCity-Scene_isTakeArrow", true);
            Mire::SetGameVarBool(L"CE-QuatskirtCity-Scene_isInsertCoin", true);
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, kWorkshopEntry, kWorkshopCU)) << other.refusal;
            MiniGameTestKit::GiveItem(other, "CE-WINDER");
            ASSERT_TRUE(other.UseItemOn("CE-WINDER", kInsertKey)) << other.refusal;
            ASSERT_TRUE(other.StepUntil([&] { return LocationKit::OpenCloseUpId(other).empty(); }, 300));
            EXPECT_TRUE(other.StepUntil([&] { return other.SfxPlays("misc/door_open") == 1; }, 100));
        } else {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, kToyEntry, kToyCU)) << other.refusal;
            MiniGameTestKit::GiveItem(other, "CE-INK");
            ASSERT_TRUE(other.UseItemOn("CE-INK", kApplyInk)) << other.refusal;
            ASSERT_TRUE(other.StepUntil([&] { return ContentKit::SceneFlag(kScene, "isInkFull"); }, 300));
            EXPECT_TRUE(other.StepUntil([&] { return !other.HasItem("CE-INK"); }, 300));
            EXPECT_TRUE(LocationKit::InPlay(other, kInsertTicket));
        }
        other.Step(60);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_FALSE(other.BoxesNaming({missing}).empty());
        for (const std::string &lookup : other.unansweredLookups)
            EXPECT_NE(lookup.find(missing), std::string::npos) << lookup;
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: through the bonus chapter's hall door, which starts the street afresh, the hint
// points at the boys; in the story, from the parents' house, whose hint points at the way here while the
// street's next task lies here, to the lever once the boys are gone; the way to the cave, and back along
// the bottom edge to the parents' house.
TEST_F(CE_QuatskirtCity, WalkingInFromTheBonusHallAndFromTheParentsHouse) {
    const auto onlyTheStreetLeft = [&] {
        ContentKit::OnlyTasksLeft(kit, {378, 379, 380, 381, 382, 383, 384, 385});
    };
    FreshStreet(false);
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, onlyTheStreetLeft));
    kit.Step(50);
    EXPECT_TRUE(InPlay(kBoys));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 385));
    ExpectNoBox();

    // Back in the story, whose file the door left as it was.
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    onlyTheStreetLeft();
    kit.SetGameVarInt("CE-ParentsHouse_backDoorState", 16);
    ASSERT_TRUE(kit.EnterScene("CE-ParentsHouse"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_BLACK_DOOR", kScene));
    kit.Step(50);
    ASSERT_TRUE(kit.Click(kBoys)) << kit.refusal;
    kit.Step(20);
    ASSERT_TRUE(kit.SkipMonologues());
    WaitForMonologGone();
    kit.Step(30);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 378));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToCave, "CE-CaveEntrance"));
    kit.Step(50);
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_TRUE(kit.GameVarFlag(std::string(kScene) + "_IsChildrenTrolling"));
    Enter();
    EXPECT_FALSE(InPlay(kBoys));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CE-ParentsHouse"));
    ExpectNoBox();
}

} // namespace CE_QuatskirtCity_test
