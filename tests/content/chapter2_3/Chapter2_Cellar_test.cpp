// The pharmacy's cellar played through the window: dark at first, every click in the dark asking for
// light and the close-ups out of reach; the flashlight's frame watched or skipped giving the same cellar,
// with the circle of light following the pointer; the switch taking the darkness away for good; the two
// bottles pushed aside before the ink, the picture taken from the body, the ice broken in three blows
// and taken; every step rebuilt from the player's file; the steps whose object is missing still ending;
// and the ways in from the chapter's hall and down from the pharmacy.
#include "content/chapter2_3/Chapter2_Cellar.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/Sprite.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter2_Cellar_test {

using Cellar = Mire::Chapter2_Cellar;

const char kScene[] = "CH2-Cellar";
const char kBottleCU[] = "CH2-Cellar-BottleCU";
const char kCorpseCU[] = "CH2-Cellar-CorpseCU";
const char kIceCU[] = "CH2-Cellar-IseCU";
const char kDarkness[] = "CH2-Cellar_darkness_f";
const char kMovie[] = "FLASHLIGHT_MOVIE";
const char kPick[] = "KIRKA_VAO";
const char kLeftBottle[] = "CH2-Cellar-BottleCU_left-bottle_f";
const char kRightBottle[] = "CH2-Cellar-BottleCU_right-bottle_f";
const std::vector<std::string> kWaysIn = {"CATCHER_CLOSEUP_BOTTLE", "CATCHER_CLOSEUP_CORPSE",
                                          "CATCHER_CLOSEUP_ICE"};
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATHCER_CLICK_ADDLAMP",
                                            "CATHCER_CLICK_LIGHT",
                                            "CATHCER_CLICK_CORPSE",
                                            "CATCHER_CLOSEUP_BOTTLE",
                                            "CATCHER_CLOSEUP_CORPSE",
                                            "CATCHER_CLOSEUP_ICE",
                                            kMovie,
                                            kDarkness,
                                            "CH2-Cellar_button-not-pressed_f",
                                            "CH2-Cellar_note-patch_f",
                                            "CH2-Cellar_ink-bottle_f",
                                            "CH2-Cellar_close-bottle_f",
                                            "CH2-Cellar_full-ise_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kBottleCU,
     {kLeftBottle, kRightBottle, "CATCHER_LEFT_BOTTLE", "CATCHER_RIGHT_BOTTLE", "CATCHER_INK_BOTTLE"}},
    {kCorpseCU, {"CATCHER_MORGANA_PICTURE"}},
    {kIceCU,
     {kPick, "CH2-Cellar-IseCU_unbroken-ise-patch_f", "CH2-Cellar-IseCU_second-kick-ise-patch_f",
      "CH2-Cellar-IseCU_third-kick-ise-patch_f", "CATCHER_ICE", "CATCHER_ICE_TAKE"}},
};

class Chapter2_Cellar : public PlaceFixture<Cellar> {
protected:
    Chapter2_Cellar() : PlaceFixture(kScene) {}

    Mire::Sprite *Hole() const { return Scene()->GetLightHole(); }
    bool HoleAt(float x, float y) const { return Hole() && Hole()->mX == x && Hole()->mY == y; }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 1500);
    }
    bool FrameGone() {
        return kit.StepUntil([&] { return !kit.MonologueShown() && Scene()->GetMonolog() == nullptr; }, 600);
    }
    // Every task but the cellar's done: the hint button has only these left.
    void OnlyTheCellarLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 105 || task > 112) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The flashlight hung on its hook, its frame watched to the movie's end or skipped.
    void AddLamp(bool skip) {
        Give("CH2-FLASHLIGHT");
        ASSERT_TRUE(kit.UseItemOn("CH2-FLASHLIGHT", "CATHCER_CLICK_ADDLAMP")) << kit.refusal;
        kit.Step();
        ASSERT_TRUE(kit.MonologueShown());
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
        } else {
            ASSERT_TRUE(kit.EndMovie(kMovie));
        }
        ASSERT_TRUE(FrameGone());
        kit.Step(30);
    }
    // The cellar entered with its light on, as the player's file keeps it.
    void LightAlreadyOn() {
        SetFlag("IS_LAMP_ADDED");
        SetFlag("IS_LIGHT_TURN_ON");
        Reenter();
    }
};

TEST_F(Chapter2_Cellar, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The cellar as first entered: its music, the dark over everything with the circle of light out of
// sight, the close-ups out of reach; a click anywhere in the dark asks for light, the hook answers the
// empty hand and a wrong item, which stays in the inventory.
TEST_F(Chapter2_Cellar, TheCellarIsDarkAtFirst) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/apteka_podval.ogg");
    EXPECT_EQ(Alpha(kDarkness), 255);
    EXPECT_TRUE(HoleAt(-2000, 500));
    ASSERT_NE(Scene()->GetPointerTracker(), nullptr);
    EXPECT_TRUE(Scene()->GetPointerTracker()->mMouseBlocking);
    EXPECT_NE(Scene()->GetDarkClickArea(), nullptr);
    for (const std::string &way : kWaysIn)
        EXPECT_FALSE(InPlay(way)) << way;
    EXPECT_FALSE(InPlay("CATHCER_CLICK_LIGHT"));
    EXPECT_TRUE(InPlay("CATHCER_CLICK_ADDLAMP"));

    for (const auto &[x, y] :
         std::vector<std::pair<int, int>>{{250, 400}, {640, 470}, {1000, 580}, {700, 100}}) {
        kit.remarks.clear();
        kit.ClickAt(x, y);
        kit.Step(5);
        EXPECT_EQ(LastRemark(), "BB_CH2_CELLAR_NEED_TURN_LIGHT") << x << ", " << y;
        EXPECT_EQ(OpenCloseUpId(), "");
    }
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_ADDLAMP"), "BB_CH2_CELLAR_ADD_LAMP");
    EXPECT_EQ(RemarkFor("CH2-PICK", "CATHCER_CLICK_ADDLAMP"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-PICK"));
    EXPECT_FALSE(Flag("IS_LAMP_ADDED"));
    ExpectNoBox();
}

// The flashlight's frame, watched to the movie's end or skipped: the same cellar either way, the
// flashlight used up, note 19 filed once, the darkness picture gone and the circle of light following the
// pointer, the switch within reach. A movie that ends after its skipped frame has gone leaves the frame
// alone. Entered again, the circle starts at (300, 300) and still follows the pointer.
TEST_F(Chapter2_Cellar, TheFlashlightFrameWatchedOrSkippedAlike) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyTheCellarLeft();
        Enter();
        Give("CH2-FLASHLIGHT");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 105));
        ASSERT_TRUE(kit.UseItemOn("CH2-FLASHLIGHT", "CATHCER_CLICK_ADDLAMP")) << kit.refusal;
        kit.Step();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_EQ(kit.SfxPlays("CH2-Cellar/cellar_flashlight"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "CH2-Cellar/cellar_flashlight"));
        EXPECT_TRUE(kit.Object(kMovie)->mMouseBlocking);
        EXPECT_TRUE(kit.JournalNotes().empty());
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            ASSERT_TRUE(FrameGone());
            kit.Step(60); // the closed frame has destroyed itself by now
            kit.EndMovie(kMovie);
        } else {
            ASSERT_TRUE(kit.EndMovie(kMovie));
            ASSERT_TRUE(FrameGone());
        }
        kit.Step(60);
        EXPECT_FALSE(ContentKit::Heard(kit, "CH2-Cellar/cellar_flashlight")); // stopped with its frame
        EXPECT_TRUE(Flag("IS_LAMP_ADDED"));
        EXPECT_TRUE(kit.HintTaskDone(105));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{19});
        EXPECT_FALSE(kit.HasItem("CH2-FLASHLIGHT"));
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_EQ(Alpha(kDarkness), 0);
        EXPECT_EQ(Alpha(kMovie), 0);
        EXPECT_FALSE(kit.Object(kMovie)->mMouseBlocking);
        EXPECT_NE(Hole(), nullptr);
        EXPECT_EQ(Input(), 0);
        EXPECT_TRUE(InPlay("CATHCER_CLICK_LIGHT"));
        EXPECT_FALSE(InPlay("CATHCER_CLICK_ADDLAMP"));
        for (const std::string &way : kWaysIn)
            EXPECT_FALSE(InPlay(way)) << way;
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 106));

        Reenter();
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_EQ(Alpha(kDarkness), 0);
        EXPECT_TRUE(HoleAt(300, 300));
        EXPECT_TRUE(InPlay("CATHCER_CLICK_LIGHT"));
        EXPECT_FALSE(InPlay("CATHCER_CLICK_ADDLAMP"));
        kit.MoveMouse(640, 300); // the pointer comes in
        kit.Step();
        for (const auto &[x, y] : std::vector<std::pair<int, int>>{{700, 200}, {300, 400}}) {
            kit.MoveMouse(x, y);
            kit.Step();
            const Mire::Vec2 pointer = Scene()->GetLastPointerPos();
            EXPECT_TRUE(HoleAt(pointer.x, pointer.y)) << x << ", " << y;
        }
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{19});
        EXPECT_EQ(kit.SfxPlays("CH2-Cellar/cellar_flashlight"), 0);
    }
    ExpectNoBox();
}

// The switch: the darkness, the circle of light and both areas gone, the close-ups within reach; clicks
// no longer ask for light. Entered again, nothing of the dark is built.
TEST_F(Chapter2_Cellar, TheSwitchTakesTheDarknessAway) {
    SetFlag("IS_LAMP_ADDED");
    Reenter();
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_LIGHT")) << kit.refusal;
    kit.Step(40);
    EXPECT_TRUE(Flag("IS_LIGHT_TURN_ON"));
    EXPECT_EQ(kit.SfxPlays("CH2-Cellar/lamp_switch"), 1);
    EXPECT_TRUE(kit.HintTaskDone(106));
    EXPECT_EQ(Hole(), nullptr);
    EXPECT_EQ(Scene()->GetPointerTracker(), nullptr);
    EXPECT_EQ(Scene()->GetDarkClickArea(), nullptr);
    EXPECT_EQ(Alpha("CH2-Cellar_button-not-pressed_f"), 0);
    EXPECT_FALSE(InPlay("CATHCER_CLICK_LIGHT"));
    for (const std::string &way : kWaysIn)
        EXPECT_TRUE(InPlay(way)) << way;
    kit.remarks.clear();
    kit.ClickAt(700, 100);
    kit.Step(5);
    EXPECT_TRUE(kit.remarks.empty());

    Reenter();
    EXPECT_EQ(Hole(), nullptr);
    EXPECT_EQ(Scene()->GetPointerTracker(), nullptr);
    EXPECT_EQ(Scene()->GetDarkClickArea(), nullptr);
    EXPECT_EQ(Alpha("CH2-Cellar_button-not-pressed_f"), 0);
    for (const std::string &way : kWaysIn)
        EXPECT_TRUE(InPlay(way)) << way;
    ExpectNoBox();
}

// In the lit cellar: each bottle pushed aside holds the input while it slides and stays aside when the
// close-up opens again; the ink is reachable only behind both and, taken, closes the shelf for good. The
// picture taken from the body closes its close-up; the body then only answers with its remark.
TEST_F(Chapter2_Cellar, TheInkAndThePicture) {
    LightAlreadyOn();
    {
        SCOPED_TRACE("bottles");
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_BOTTLE", kBottleCU));
        EXPECT_EQ(LastRemark(), "BB_CH2_CELLAR_BOTTLE_OPEN");
        EXPECT_FALSE(InPlay("CATCHER_INK_BOTTLE"));
        ASSERT_TRUE(kit.Click("CATCHER_LEFT_BOTTLE")) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH2-Cellar/move_wood"), 1);
        EXPECT_TRUE(Flag("IS_LEFT_BOTTLE_MOVED"));
        EXPECT_TRUE(kit.HintTaskDone(111));
        ASSERT_TRUE(WaitForInput());
        EXPECT_FALSE(InPlay("CATCHER_LEFT_BOTTLE"));
        EXPECT_FALSE(InPlay("CATCHER_INK_BOTTLE"));
        EXPECT_EQ(Alpha("CH2-Cellar_close-bottle_f"), 255);
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

        ASSERT_TRUE(Open("CATCHER_CLOSEUP_BOTTLE", kBottleCU));
        const Mire::BaseGameObj *left = kit.Object(kLeftBottle);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->mX, 683);
        EXPECT_EQ(left->mY, 291);
        EXPECT_FALSE(InPlay("CATCHER_LEFT_BOTTLE"));
        EXPECT_FALSE(InPlay("CATCHER_INK_BOTTLE"));
        ASSERT_TRUE(kit.Click("CATCHER_RIGHT_BOTTLE")) << kit.refusal;
        ASSERT_TRUE(WaitForInput());
        kit.Step(5);
        EXPECT_EQ(kit.Object(kRightBottle)->mX, 916);
        EXPECT_EQ(kit.Object(kRightBottle)->mY, 385);
        EXPECT_TRUE(kit.HintTaskDone(112));
        EXPECT_TRUE(InPlay("CATCHER_INK_BOTTLE"));
        EXPECT_EQ(Alpha("CH2-Cellar_close-bottle_f"), 0);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 110));
        ASSERT_TRUE(kit.Click("CATCHER_INK_BOTTLE")) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-INK"));
        EXPECT_TRUE(kit.HintTaskDone(110));
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BOTTLE"));
        EXPECT_EQ(Alpha("CH2-Cellar_ink-bottle_f"), 0);
    }
    {
        SCOPED_TRACE("picture");
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_CORPSE", kCorpseCU));
        EXPECT_EQ(LastRemark(), "BB_CH2_CELLAR_CORPSE_OPEN");
        EXPECT_EQ(Alpha("CH2-Cellar_note-patch_f"), 0);
        ASSERT_TRUE(kit.Click("CATCHER_MORGANA_PICTURE")) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-MORGANA-PICTURE"));
        EXPECT_TRUE(kit.HintTaskDone(107));
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_CORPSE"));
        EXPECT_EQ(Alpha("CH2-Cellar_note-patch_f"), 255);
        EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_CORPSE"), "BB_CH2_CELLAR_CORPSE_OPEN");
    }

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BOTTLE"));
    EXPECT_EQ(Alpha("CH2-Cellar_ink-bottle_f"), 0);
    EXPECT_EQ(Alpha("CH2-Cellar_close-bottle_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_CORPSE"));
    EXPECT_TRUE(InPlay("CATHCER_CLICK_CORPSE"));
    EXPECT_EQ(Alpha("CH2-Cellar_note-patch_f"), 255);
    EXPECT_TRUE(kit.HasItem("CH2-INK"));
    EXPECT_TRUE(kit.HasItem("CH2-MORGANA-PICTURE"));
    ExpectNoBox();
}

// The ice: the empty hand and a wrong item leave it whole; the pick holds the input while it strikes,
// each of its three blows taking a layer of ice away at its marker, and is used up at the end; the broken
// ice is there to take when the close-up opens again, and taken it closes the close-up for good.
TEST_F(Chapter2_Cellar, TheIceBreaksInThreeBlows) {
    LightAlreadyOn();
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_ICE", kIceCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_CELLAR_ICE_OPEN");
    Mire::VertexAnimObj *pick = ContentKit::Anim(kit, kPick);
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(pick->mMouseEnabled);
    EXPECT_FALSE(InPlay("CATCHER_ICE_TAKE"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_ICE"), "BB_CH2_CELLAR_ICE_CLICK");
    EXPECT_EQ(RemarkFor("CH2-FLASHLIGHT", "CATCHER_ICE"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-FLASHLIGHT"));
    EXPECT_FALSE(Flag("IS_ICE_BROKEN"));

    Give("CH2-PICK");
    ASSERT_TRUE(kit.UseItemOn("CH2-PICK", "CATCHER_ICE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-Cellar/ice_crack"), 1);
    EXPECT_TRUE(pick->IsPlaying());
    const std::string p = "CH2-Cellar-IseCU_";
    const struct {
        int marker;
        const char *gone, *left;
    } blows[] = {{-200, "unbroken-ise-patch_f", "second-kick-ise-patch_f"},
                 {-205, "second-kick-ise-patch_f", "third-kick-ise-patch_f"},
                 {-210, "third-kick-ise-patch_f", nullptr}};
    for (const auto &blow : blows) {
        SCOPED_TRACE(blow.marker);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MarkerShown(kPick, blow.marker); }, 600));
        ASSERT_TRUE(kit.StepUntil([&] { return Alpha(p + blow.gone) == 0; }, 60));
        if (blow.left) {
            EXPECT_EQ(Alpha(p + blow.left), 255);
        }
    }
    ASSERT_TRUE(WaitForInput());
    EXPECT_TRUE(Flag("IS_ICE_BROKEN"));
    EXPECT_TRUE(kit.HintTaskDone(108));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH2-PICK"); }, 200));
    EXPECT_FALSE(InPlay("CATCHER_ICE"));
    EXPECT_TRUE(InPlay("CATCHER_ICE_TAKE"));
    EXPECT_EQ(Alpha("CH2-Cellar_full-ise_f"), 0);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    ASSERT_TRUE(Open("CATCHER_CLOSEUP_ICE", kIceCU));
    EXPECT_TRUE(InPlay("CATCHER_ICE_TAKE"));
    EXPECT_EQ(Alpha(p + "unbroken-ise-patch_f"), 0);
    ASSERT_TRUE(kit.Click("CATCHER_ICE_TAKE")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-ISE"));
    EXPECT_TRUE(kit.HintTaskDone(109));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_ICE"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_ICE"));
    EXPECT_EQ(Alpha("CH2-Cellar_full-ise_f"), 0);
    EXPECT_TRUE(kit.HasItem("CH2-ISE"));
    ExpectNoBox();
}

using Chapter2_Cellar_OwnKits = ContentKit::OwnKitsOnly<Chapter2_Cellar>;

// A step whose object is missing still ends: without the flashlight's movie its frame ends at once and
// the lamp shines; without the pick's animation the ice breaks at once and the input comes back.
TEST_F(Chapter2_Cellar_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    {
        const std::string dir = MireTest::MakeTempDir("cellar_no_flashlight_movie");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, kMovie, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, "CH2-FLASHLIGHT");
        ASSERT_TRUE(other.UseItemOn("CH2-FLASHLIGHT", "CATHCER_CLICK_ADDLAMP")) << other.refusal;
        ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 300));
        other.Step(40);
        EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_LAMP_ADDED"));
        EXPECT_FALSE(other.HasItem("CH2-FLASHLIGHT"));
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_CLICK_LIGHT"));
        EXPECT_FALSE(other.BoxesNaming({kMovie}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
    {
        const std::string dir = MireTest::MakeTempDir("cellar_no_pick");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, kPick, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        Mire::SetGameVarBool(L"CH2-Cellar_IS_LAMP_ADDED", true);
        Mire::SetGameVarBool(L"CH2-Cellar_IS_LIGHT_TURN_ON", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_ICE", kIceCU));
        ContentKit::GiveItem(other, "CH2-PICK");
        ASSERT_TRUE(other.UseItemOn("CH2-PICK", "CATCHER_ICE")) << other.refusal;
        other.Step(40);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_ICE_BROKEN"));
        EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_ICE_TAKE"));
        EXPECT_TRUE(other.StepUntil([&] { return !other.HasItem("CH2-PICK"); }, 200));
        EXPECT_FALSE(other.BoxesNaming({kPick}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: through the chapter's hall door, with only the cellar's tasks left, dark; the
// flashlight shines and the halls' save keeps it; the way back leads up to the pharmacy. From the
// pharmacy with its cellar door forced, the hint points at the door while the next task lies below, and
// the door leads down into the dark.
TEST_F(Chapter2_Cellar, WalkingIn) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyTheCellarLeft(); }));
    kit.Step(60);
    EXPECT_EQ(Alpha(kDarkness), 255);
    AddLamp(false);
    EXPECT_TRUE(InPlay("CATHCER_CLICK_LIGHT"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_LAMP_ADDED"));
    EXPECT_FALSE(kit.HasItem("CH2-FLASHLIGHT"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_105"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{19});
    Enter();
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH2-Pharmacy"));

    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    OnlyTheCellarLeft();
    Mire::SetGameVarBool(L"CH2-Pharmacy_cellarCanOpen", true);
    Mire::SetGameVarBool(L"CH2-Pharmacy_isCellarDoorOpen", true);
    ASSERT_TRUE(kit.EnterScene("CH2-Pharmacy"));
    kit.Step(60);
    Give("CH2-FLASHLIGHT");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CELLAR", kScene));
    kit.Step(60);
    EXPECT_EQ(Alpha(kDarkness), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 105));
    ExpectNoBox();
}

} // namespace Chapter2_Cellar_test
