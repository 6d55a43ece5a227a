// The mountains played through the window: the jackhammer given its battery, closed and taken once; the
// radio station's lock oiled, the key put in and turned, with the scene shut from the turn until the door
// opens and the way in to the station; the pit's rope and magnet pulling the spider figure out once; the
// case opened, its two finds taken and the note read however its close-up is closed; every stage rebuilt
// from the player's file; the steps whose animation is missing still ending; and the ways in from the
// chapter's hall and from the forest trail.
#include "content/chapter2_3/Chapter3_Mountains.h"
#include "gameui/InventoryPanel.h"
#include "platform/MireString.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Chapter3_Mountains_test {

using Mountains = Mire::Chapter3_Mountains;

const char kScene[] = "CH3-Mountains";
const char kTrail[] = "CH3-ForestTrail";
const char kStation[] = "CH3-Radiostation";
const char kJackhammerCU[] = "CH3-Mountains-JackhammerCU";
const char kDoorCU[] = "CH3-Mountains-RadiostationDoorCU";
const char kPitCU[] = "CH3-Mountains-PitCU";
const char kCorpseCU[] = "CH3-Mountains-EntomologistCorpseCU";
const char kNoteCU[] = "CH3-Mountains-EntomologistCorpseCUnote";
const char kNoPatch[] = "CH3-Mountains_jackhammer-without-baterry-patch_f";
const char kBatteryPatch[] = "CH3-Mountains_jackhammer-with-battery-patch_f";
const char kReadyPatch[] = "CH3-Mountains_jackhammer-ready-patch_f";
const char kRust[] = "CH3-Mountains-RadiostationDoorCU_rust-patch_f";
const char kNoKey[] = "CH3-Mountains-RadiostationDoorCU_without-key_f";
const char kKeyIn[] = "CH3-Mountains-RadiostationDoorCU_turned-key_f";
const char kLocked[] = "CH3-Mountains-RadiostationDoorCU_locked-lock_f";
const char kPitEmpty[] = "CH3-Mountains_without-rope-patch_f";
const char kPitRope[] = "CH3-Mountains_with-rope-patch_f";
const char kBag[] = "CH3-Mountains_close-bag-patch_f";
const char kSlingshot[] = "inv_CH3-SLINGSHOT_o";
const char kButton[] = "inv_CH3-DOT-BUTTON_o";
const char kOiler[] = "inv_CH3-EMPTY-OILER_o";
const int kNote = 41;

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_CU_JACKHAMMER",
                                            "CATCHER_CU_RADIOSTATION_DOOR",
                                            "CATCHER_CU_PIT",
                                            "CATCHER_CU_ENTOMOLOGIST_CORPSE",
                                            "CATHCER_TO_RADIOSTATION",
                                            "CATHCER_ENTOMOLOGY_CORPS",
                                            "CATHCER_CLICK_ON_CORPSE",
                                            kNoPatch,
                                            kBatteryPatch,
                                            kReadyPatch,
                                            kPitEmpty,
                                            kPitRope,
                                            kBag,
                                            kOiler,
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kJackhammerCU,
     {"CATHCER_APPLY_BATTERY", "CATHCER_BATTERY_CLICK", "CATHCER_TAKE_JACKHAMMER",
      "CH3-Mountains-JackhammerCU_jackhammer-without-baterry-patch_f",
      "CH3-Mountains-JackhammerCU_jackhammer-with-battery-patch_f"}},
    {kDoorCU, {"CATHCER_OIL_APPLY", "CATHCER_KEY_APPLY", "CATHCER_KEY_ROTATE", "OIL_VAO", kRust, kNoKey, kKeyIn, kLocked}},
    {kPitCU,
     {"CATHCER_APP_ROPE", "CATHCER_APP_MAGNET", "CATHCER_TAKE_FIGURE", "ROPE_VAO", "ROPE_WITH_MAGNET_VAO",
      "CH3-Mountains-PitCU_without-rope-patch_f", "CH3-Mountains-PitCU_without-magnet_f"}},
    {kCorpseCU,
     {"CATHCER_OPEN_CASE", "CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE",
      "CH3-Mountains-EntomologistCorpseCU_close-bag-patch_f", kSlingshot, kButton}},
    {kNoteCU, {"CATHCER_CLOSE_NOTE", "TEXT_BOX_1", "CH3-Mountains-EntomologistCorpseCUnote_note-journal_f"}},
};

class Chapter3_Mountains : public PlaceFixture<Mountains> {
protected:
    Chapter3_Mountains() : PlaceFixture(kScene) {}

    int Var(const char *name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    // The item used on a catcher of the open close-up; the input is shut for half a second, then back.
    void UseBriefly(const char *item, const char *catcher) {
        if (!kit.HasItem(item)) Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << catcher << ": " << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1) << catcher;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << catcher;
        EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item); }, 100)) << item;
        kit.Step(10); // the step's fade ends with the input's return
    }
    void ClickBriefly(const char *catcher) {
        ASSERT_TRUE(kit.Click(catcher)) << catcher << ": " << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1) << catcher;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << catcher;
        kit.Step(10);
    }
    // A catcher that only takes the empty hand: a held item draws no remark and goes back.
    void ExpectNoRemarkWith(const char *item, const char *catcher) {
        const size_t before = kit.remarks.size();
        if (!kit.HasItem(item)) Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << catcher << ": " << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(kit.remarks.size(), before) << catcher;
        if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
        kit.Step(60);
        EXPECT_TRUE(kit.HasItem(item)) << item;
    }
    // Pressed twice while its close-up closes, the catcher gives its item once.
    void PressTwice(const char *catcher, const char *item) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(catcher, x, y)) << catcher;
        kit.ClickAt(x, y);
        kit.Step();
        kit.ClickAt(x, y);
        ASSERT_TRUE(LocationKit::WaitForItem(kit, item));
        kit.Step(60);
        ExpectOnce(item);
    }
    void ExpectOnce(const char *item) {
        auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
        ASSERT_NE(panel, nullptr);
        const std::vector<std::wstring> &slots = panel->GetSlotOrder();
        EXPECT_EQ(std::count(slots.begin(), slots.end(), Mire::WidenString(item)), 1) << item;
    }
    void OilTheLock() {
        Give("CH3-FULL-OILER");
        ASSERT_TRUE(kit.UseItemOn("CH3-FULL-OILER", "CATHCER_OIL_APPLY")) << kit.refusal;
        kit.Step();
        ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "OIL_VAO"));
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
    }
};

TEST_F(Chapter3_Mountains, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The jackhammer: the battery slot answers the empty hand and a wrong item; the battery goes in, the lid
// closes and the jackhammer is taken, each step seen in the scene's patches and kept in the player's file.
// Pressed twice while its close-up closes, it is given once; afterwards its close-up is out of play.
TEST_F(Chapter3_Mountains, TheJackhammerIsReadiedAndTakenOnce) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/radio_entrance.ogg");
    EXPECT_FALSE(InPlay("CATHCER_TO_RADIOSTATION"));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_CORPSE"));
    ContentKit::OnlyTasksLeft(kit, {224, 225, 226});
    Reenter();
    ASSERT_TRUE(Open("CATCHER_CU_JACKHAMMER", kJackhammerCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MOUNTAINS_JACKHAMMER_CU_OPEN");
    EXPECT_FALSE(InPlay("CATHCER_BATTERY_CLICK"));
    EXPECT_FALSE(InPlay("CATHCER_TAKE_JACKHAMMER"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APPLY_BATTERY"), "BB_CH3_MOUNTAINS_JACKHAMMER_CU_APPLY_BAT");
    EXPECT_EQ(RemarkFor("CH3-ROPE", "CATHCER_APPLY_BATTERY"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH3-ROPE"));
    Give("CH3-BATTERY");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 224));

    UseBriefly("CH3-BATTERY", "CATHCER_APPLY_BATTERY");
    EXPECT_EQ(Var("jackhammerState"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/battery_insert"), 1);
    EXPECT_TRUE(kit.HintTaskDone(224));
    EXPECT_EQ(Alpha("CH3-Mountains-JackhammerCU_jackhammer-without-baterry-patch_f"), 0);
    EXPECT_EQ(Alpha("CH3-Mountains-JackhammerCU_jackhammer-with-battery-patch_f"), 255);
    EXPECT_FALSE(InPlay("CATHCER_APPLY_BATTERY"));
    ExpectNoRemarkWith("CH3-ROPE", "CATHCER_BATTERY_CLICK");
    EXPECT_EQ(Var("jackhammerState"), 1);

    ClickBriefly("CATHCER_BATTERY_CLICK");
    EXPECT_EQ(Var("jackhammerState"), 2);
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/close_lid"), 1);
    EXPECT_TRUE(kit.HintTaskDone(225));
    EXPECT_EQ(Alpha("CH3-Mountains-JackhammerCU_jackhammer-with-battery-patch_f"), 0);
    EXPECT_TRUE(InPlay("CATHCER_TAKE_JACKHAMMER"));

    {
        SCOPED_TRACE("rebuilt with the lid closed");
        Reenter();
        EXPECT_EQ(Alpha(kNoPatch), 0);
        EXPECT_EQ(Alpha(kBatteryPatch), 0);
        EXPECT_EQ(Alpha(kReadyPatch), 255);
        ASSERT_TRUE(Open("CATCHER_CU_JACKHAMMER", kJackhammerCU));
        EXPECT_FALSE(InPlay("CATHCER_APPLY_BATTERY"));
        EXPECT_FALSE(InPlay("CATHCER_BATTERY_CLICK"));
        EXPECT_TRUE(InPlay("CATHCER_TAKE_JACKHAMMER"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 226));
        ExpectNoRemarkWith("CH3-ROPE", "CATHCER_TAKE_JACKHAMMER");
        EXPECT_FALSE(kit.HasItem("CH3-JACKHAMMER"));
    }

    PressTwice("CATHCER_TAKE_JACKHAMMER", "CH3-JACKHAMMER");
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_EQ(Var("jackhammerState"), 3);
    EXPECT_TRUE(kit.HintTaskDone(226));
    EXPECT_FALSE(InPlay("CATCHER_CU_JACKHAMMER"));
    EXPECT_EQ(Alpha(kReadyPatch), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CU_JACKHAMMER"));
    for (const char *patch : {kNoPatch, kBatteryPatch, kReadyPatch})
        EXPECT_EQ(Alpha(patch), 0) << patch;
    ExpectOnce("CH3-JACKHAMMER");
    EXPECT_FALSE(kit.HasItem("CH3-BATTERY"));
    ExpectNoBox();
}

// The door: the empty hand at the rusty lock gets the remark and the latch's rattle; the full oiler oils it
// with the scene shut and is used up; the key goes in; turned, the key shuts the scene until the close-up
// has closed on the open door, the lock springing on the way. Then only the way into the station is left.
TEST_F(Chapter3_Mountains, TheDoorOpensOnlyAfterTheTurnedKeyHasSprungTheLock) {
    ContentKit::OnlyTasksLeft(kit, {234, 235, 236});
    Reenter();
    ASSERT_TRUE(Open("CATCHER_CU_RADIOSTATION_DOOR", kDoorCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MOUNTAINS_DOOR_CU_OPEN");
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "OIL_VAO"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_OIL_APPLY"), "BB_CH3_MOUNTAINS_DOOR_CU_APP_OIL");
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/latch_lock"), 1);
    EXPECT_EQ(RemarkFor("CH3-RADIO-TOWER-KEY", "CATHCER_OIL_APPLY"), "bb_you_must_try_something_else");
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/latch_lock"), 1);
    EXPECT_FALSE(InPlay("CATHCER_KEY_APPLY"));
    Give("CH3-FULL-OILER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 234));

    ASSERT_TRUE(kit.UseItemOn("CH3-FULL-OILER", "CATHCER_OIL_APPLY")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/oil_dispenser"), 1);
    EXPECT_EQ(Var("doorState"), 0);
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "OIL_VAO"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(LastRemark(), "BB_CH3_MOUNTAINS_DOOR_CU_AFTER_APP_OIL");
    EXPECT_EQ(Var("doorState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(234));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-FULL-OILER"); }, 100));
    kit.Step(40);
    EXPECT_EQ(Alpha("OIL_VAO"), 0);
    EXPECT_EQ(Alpha(kRust), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_KEY_APPLY"), "BB_CH3_MOUNTAINS_DOOR_CU_APP_KEY");

    {
        SCOPED_TRACE("rebuilt with the lock oiled");
        Reenter();
        ASSERT_TRUE(Open("CATCHER_CU_RADIOSTATION_DOOR", kDoorCU));
        EXPECT_EQ(Alpha(kRust), 0);
        EXPECT_EQ(Alpha(kNoKey), 255);
        EXPECT_FALSE(InPlay("CATHCER_OIL_APPLY"));
        EXPECT_TRUE(InPlay("CATHCER_KEY_APPLY"));
        EXPECT_FALSE(kit.HasItem("CH3-FULL-OILER"));
    }

    UseBriefly("CH3-RADIO-TOWER-KEY", "CATHCER_KEY_APPLY");
    EXPECT_EQ(Var("doorState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(235));
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/insert_key"), 1);
    EXPECT_EQ(Alpha(kNoKey), 0);
    EXPECT_TRUE(InPlay("CATHCER_KEY_ROTATE"));
    ExpectNoRemarkWith("CH3-ROPE", "CATHCER_KEY_ROTATE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 236));

    ASSERT_TRUE(kit.Click("CATHCER_KEY_ROTATE")) << kit.refusal;
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/key_move"), 1);
    // From the turn until the door is open nothing takes a click, the way back included.
    bool shutThroughout = true, sprungBeforeOpen = false;
    ASSERT_TRUE(kit.StepUntil([&] {
        if (Var("doorState") == 3) return true;
        shutThroughout = shutThroughout && Input() == 1 && !kit.Click("CATHCER_KEY_ROTATE");
        sprungBeforeOpen = sprungBeforeOpen || kit.SfxPlays("CH3-Mountains/open_skeleton") == 1;
        return false;
    }, 300));
    EXPECT_TRUE(shutThroughout);
    EXPECT_TRUE(sprungBeforeOpen);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/key_move"), 1);
    EXPECT_TRUE(kit.HintTaskDone(236));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 60));
    EXPECT_FALSE(InPlay("CATCHER_CU_RADIOSTATION_DOOR"));
    EXPECT_TRUE(InPlay("CATHCER_TO_RADIOSTATION"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CU_RADIOSTATION_DOOR"));
    EXPECT_TRUE(InPlay("CATHCER_TO_RADIOSTATION"));
    EXPECT_FALSE(kit.HasItem("CH3-RADIO-TOWER-KEY"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TO_RADIOSTATION", kStation));
    ExpectNoBox();
}

// The pit: rope and magnet answer the empty hand and a wrong item and go in one after the other; the
// figure is pulled out with the scene shut, given once however often it is pressed, and the pit is done.
TEST_F(Chapter3_Mountains, ThePitGivesUpTheSpiderFigureOnce) {
    ContentKit::OnlyTasksLeft(kit, {231, 232, 233});
    Reenter();
    ASSERT_TRUE(Open("CATCHER_CU_PIT", kPitCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MOUNTAINS_ROPE_CU_OPEN");
    EXPECT_EQ(Alpha("ROPE_WITH_MAGNET_VAO"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APP_ROPE"), "BB_CH3_MOUNTAINS_ROPE_CU_APP_ROPE");
    EXPECT_EQ(RemarkFor("CH3-MAGNET", "CATHCER_APP_ROPE"), "bb_you_must_try_something_else");
    Give("CH3-ROPE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 231));
    UseBriefly("CH3-ROPE", "CATHCER_APP_ROPE");
    EXPECT_EQ(Var("ropeState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(231));
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/rope_in"), 1);
    EXPECT_EQ(Alpha(kPitEmpty), 0);
    EXPECT_EQ(Alpha(kPitRope), 255);
    EXPECT_EQ(Alpha("CH3-Mountains-PitCU_without-rope-patch_f"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APP_MAGNET"), "BB_CH3_MOUNTAINS_ROPE_CU_APP_MAGNET");
    EXPECT_EQ(RemarkFor("CH3-BATTERY", "CATHCER_APP_MAGNET"), "bb_you_must_try_something_else");
    UseBriefly("CH3-MAGNET", "CATHCER_APP_MAGNET");
    EXPECT_EQ(Var("ropeState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(232));
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/rope_magnet"), 1);

    {
        SCOPED_TRACE("rebuilt with the magnet on the rope");
        Reenter();
        EXPECT_EQ(Alpha(kPitEmpty), 0);
        EXPECT_EQ(Alpha(kPitRope), 0);
        ASSERT_TRUE(Open("CATCHER_CU_PIT", kPitCU));
        EXPECT_EQ(Alpha("CH3-Mountains-PitCU_without-magnet_f"), 0);
        EXPECT_EQ(Alpha("ROPE_WITH_MAGNET_VAO"), 255);
        EXPECT_FALSE(InPlay("CATHCER_APP_ROPE"));
        EXPECT_FALSE(InPlay("CATHCER_APP_MAGNET"));
        EXPECT_TRUE(InPlay("CATHCER_TAKE_FIGURE"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 233));
        ExpectNoRemarkWith("CH3-BATTERY", "CATHCER_TAKE_FIGURE");
    }

    ASSERT_TRUE(kit.Click("CATHCER_TAKE_FIGURE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/rope_throw"), 1);
    EXPECT_FALSE(kit.HasItem("CH3-FIGURE-1-SPIDER"));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf("CATHCER_TAKE_FIGURE", x, y));
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "ROPE_VAO"));
    kit.Step();
    kit.ClickAt(x, y);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
    kit.Step(60);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_EQ(Var("ropeState"), 3);
    EXPECT_TRUE(kit.HintTaskDone(233));
    EXPECT_FALSE(InPlay("CATCHER_CU_PIT"));
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/rope_throw"), 1);
    ExpectOnce("CH3-FIGURE-1-SPIDER");

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CU_PIT"));
    ExpectOnce("CH3-FIGURE-1-SPIDER");
    EXPECT_FALSE(kit.HasItem("CH3-ROPE"));
    EXPECT_FALSE(kit.HasItem("CH3-MAGNET"));
    ExpectNoBox();
}

// The corpse: a click on the body gives its remark; the case opens, its slingshot and dot button are taken,
// and only then is the note within reach. Closed by the close-up's own button rather than the note, the
// note still counts as read: journal note 41, the corpse's close-up closes and only its remark is left.
// The empty oiler on the path is taken for its task.
TEST_F(Chapter3_Mountains, TheCaseAndTheNote) {
    ContentKit::OnlyTasksLeft(kit, {227, 228, 229, 230, 237});
    Reenter();
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_ENTOMOLOGY_CORPS"), "BB_CH3_MOUNTAINS_CORPS_CLICK");
    EXPECT_EQ(Alpha(kBag), 255);
    ASSERT_TRUE(kit.Click(kOiler)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-EMPTY-OILER"));
    EXPECT_TRUE(kit.HintTaskDone(237));

    ASSERT_TRUE(Open("CATCHER_CU_ENTOMOLOGIST_CORPSE", kCorpseCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MOUNTAINS_CORPSE_CU_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE"));
    EXPECT_FALSE(kit.Click(kSlingshot));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 227));
    ExpectNoRemarkWith("CH3-EMPTY-OILER", "CATHCER_OPEN_CASE");
    EXPECT_FALSE(Flag("isOpenCase"));
    ClickBriefly("CATHCER_OPEN_CASE");
    EXPECT_TRUE(Flag("isOpenCase"));
    EXPECT_TRUE(kit.HintTaskDone(227));
    EXPECT_EQ(kit.SfxPlays("CH3-Mountains/open_fly_bag"), 1);
    EXPECT_EQ(Alpha("CH3-Mountains-EntomologistCorpseCU_close-bag-patch_f"), 0);
    EXPECT_EQ(Alpha(kBag), 0);
    EXPECT_FALSE(InPlay("CATHCER_OPEN_CASE"));

    ASSERT_TRUE(kit.Click(kSlingshot)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SLINGSHOT"));
    EXPECT_TRUE(Flag("isTakeSLINGSHOT"));
    EXPECT_TRUE(kit.HintTaskDone(229));
    EXPECT_FALSE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE"));

    {
        SCOPED_TRACE("rebuilt with the case open and the button still in it");
        Reenter();
        EXPECT_EQ(Alpha(kBag), 0);
        ASSERT_TRUE(Open("CATCHER_CU_ENTOMOLOGIST_CORPSE", kCorpseCU));
        EXPECT_FALSE(InPlay("CATHCER_OPEN_CASE"));
        EXPECT_FALSE(Shown(kSlingshot));
        EXPECT_FALSE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE"));
        ASSERT_TRUE(kit.Click(kButton)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-DOT-BUTTON"));
        EXPECT_TRUE(kit.HintTaskDone(228));
        EXPECT_TRUE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE"));
        EXPECT_TRUE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE"));
    }

    ASSERT_TRUE(Open("CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE", kNoteCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MOUNTAINS_CORPSE_NOTE_CU_OPEN");
    EXPECT_TRUE(InPlay("CATHCER_CLOSE_NOTE"));
    EXPECT_EQ(Alpha("TEXT_BOX_1"), 255);
    EXPECT_TRUE(kit.JournalNotes().empty());
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{kNote});
    EXPECT_TRUE(Flag("isTakeNOTE"));
    EXPECT_TRUE(kit.HintTaskDone(230));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_FALSE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_ON_CORPSE"), "BB_CH3_MOUNTAINS_CORPSE_CU_OPEN");

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CU_ENTOMOLOGIST_CORPSE"));
    EXPECT_TRUE(InPlay("CATHCER_CLICK_ON_CORPSE"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{kNote});
    for (const char *item : {"CH3-SLINGSHOT", "CH3-DOT-BUTTON", "CH3-EMPTY-OILER"})
        EXPECT_TRUE(kit.HasItem(item)) << item;
    EXPECT_FALSE(Shown(kOiler));
    ExpectNoBox();
}

using Chapter3_Mountains_OwnKits = ContentKit::OwnKitsOnly<Chapter3_Mountains>;

// A step whose animation is missing still ends: without the oiling the lock is oiled at once, without the
// rope's pull the figure arrives; each time the input comes back and the error box names the animation.
TEST_F(Chapter3_Mountains_OwnKits, AStepWhoseAnimationIsMissingStillEnds) {
    const struct {
        const char *missing, *entry, *closeUp, *catcher, *item, *given;
        int ropeState;
    } rows[] = {{"OIL_VAO", "CATCHER_CU_RADIOSTATION_DOOR", kDoorCU, "CATHCER_OIL_APPLY", "CH3-FULL-OILER", "", 0},
                {"ROPE_VAO", "CATCHER_CU_PIT", kPitCU, "CATHCER_TAKE_FIGURE", "", "CH3-FIGURE-1-SPIDER", 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir = MireTest::MakeTempDir((std::string("mountains_no_") + row.missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt(std::string(kScene) + "_ropeState", row.ropeState);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, row.entry, row.closeUp));
        if (*row.item) {
            ContentKit::GiveItem(other, row.item);
            ASSERT_TRUE(other.UseItemOn(row.item, row.catcher)) << other.refusal;
        } else {
            ASSERT_TRUE(other.Click(row.catcher)) << other.refusal;
        }
        other.Step(60);
        if (*row.item) {
            EXPECT_FALSE(other.HasItem(row.item));
            EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "doorState"), 1);
            EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_KEY_APPLY"));
        } else {
            EXPECT_TRUE(LocationKit::WaitForItem(other, row.given));
            EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "ropeState"), 3);
            EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        }
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_FALSE(other.BoxesNaming({row.missing}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// In through the third chapter's hall: the place as first seen, no error box.
TEST_F(Chapter3_Mountains, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_Chapter3"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter3_to_CH3_Mountains", kScene));
    for (const char *entry : {"CATCHER_CU_JACKHAMMER", "CATCHER_CU_RADIOSTATION_DOOR", "CATCHER_CU_PIT",
                              "CATCHER_CU_ENTOMOLOGIST_CORPSE"})
        EXPECT_TRUE(InPlay(entry)) << entry;
    EXPECT_FALSE(InPlay("CATHCER_TO_RADIOSTATION"));
    EXPECT_EQ(Alpha(kNoPatch), 255);
    EXPECT_EQ(Alpha(kPitEmpty), 255);
    EXPECT_EQ(Alpha(kBag), 255);
    EXPECT_TRUE(Shown(kOiler));
    ExpectNoBox();
}

// Walking in from the forest trail once the sketch is traced, with the battery in hand: the hint on the
// trail points at the way up, inside at the jackhammer; the battery put in is kept in the player's file;
// the way back leads down to the trail.
TEST_F(Chapter3_Mountains, WalkingInFromTheForestTrail) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ContentKit::OnlyTasksLeft(kit, {224, 225, 226});
    kit.SetGameVarInt("IS_SCRETCH_PLACED", 1);
    ASSERT_TRUE(kit.EnterScene(kTrail));
    kit.Step(50);
    Give("CH3-BATTERY");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MOUNTAINS", kScene));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 224));
    ASSERT_TRUE(Open("CATCHER_CU_JACKHAMMER", kJackhammerCU));
    UseBriefly("CH3-BATTERY", "CATHCER_APPLY_BATTERY");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(Alpha(kNoPatch), 0);
    ExpectNoBox();

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(Var("jackhammerState"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_224"), 1);
    Enter();
    EXPECT_FALSE(kit.HasItem("CH3-BATTERY"));
    EXPECT_EQ(Alpha(kNoPatch), 0);
    EXPECT_EQ(Alpha(kBatteryPatch), 255);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kTrail));
}

} // namespace Chapter3_Mountains_test
