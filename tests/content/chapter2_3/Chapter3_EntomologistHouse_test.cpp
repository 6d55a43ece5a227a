// The entomologist's house played through the window: the picture dropped, the wallpaper scraped twice,
// the dynamite, the fuse and the blowtorch blowing the wall open under the explosion's frame; the locker
// burnt open with the same blowtorch, the spider taken and the notes read; the blowtorch used up by its
// second use on either side; the Morse code seen; both passes of the search, the second only after the
// first and the fuse; every step rebuilt from the player's file; the steps whose object is missing still
// ending; and the ways in from the chapter's hall and from the street before the station.
#include "content/chapter2_3/Chapter3_EntomologistHouse.h"
#include "content/hidden_object/Chapter3_EntomologistHouseHO.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter3_EntomologistHouse_test {

using House = Mire::Chapter3_EntomologistHouse;

const char kScene[] = "CH3-EntomologistHouse";
const char kSearch[] = "CH3-EntomologistHouse-HOdouble";
const char kPassage[] = "CH3-EntomologistHouse-SecretPassageCU";
const char kLocker[] = "CH3-EntomologistHouse-LockerCU";
const char kNotes[] = "CH3-EntomologistHouse-LockerCUnotes";
const char kMorse[] = "CH3-EntomologistHouse-MorseCodeCU";
const char kTorch[] = "CH3-BLOWTORCH";
const char kSpider[] = "inv_CH3-FIGURE-1-SPIDER_o";
const char kWallPicture[] = "CH3-EntomologistHouse_picture-in-wall_f";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_PICTURE_CLICK",
                                            "CATCHER_SecretPassageCU",
                                            "CATCHER_LockerCU",
                                            "CATCHER_MorseCodeCU",
                                            "CATCHER_HO",
                                            "CATCHER_UP",
                                            kWallPicture,
                                            "CH3-EntomologistHouse_picture-in-floor-patch_f",
                                            "CH3-EntomologistHouse_full-wallpaper-patch_f",
                                            "CH3-EntomologistHouse_without-dynamite-patch_f",
                                            "CH3-EntomologistHouse_before-the-explosion-patch_f",
                                            "CH3-EntomologistHouse_chair_f",
                                            "CH3-EntomologistHouse_jar-with-butterfly-patch_f",
                                            "CH3-EntomologistHouse_close-locker-patch_f",
                                            "BUTTERFLY_PART1",
                                            "BUTTERFLY_PART2",
                                            "BUTTERFLY_PART3",
                                            "vao_pautina_lustra",
                                            "vao_lustra",
                                            "DYNAMITE_MOV",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kPassage,
     {"CATCHER_SHPATEL_CLICK", "CATCHER_DYNAMIT_CLICK", "CATCHER_BIGFORD_CLICK", "CATCHER_LAMP_CLICK", "VAO1",
      "VAO2", "VAO3", "VAO4", "VAO5", "VAO6", "VAO7", "VAO8", "VAO9", "VAO10", "VAO11", "VAO_LAMP",
      "BIGFORD_FIRE", "CH3-EntomologistHouse-SecretPassageCU_without-dynamite-patch_f"}},
    {kLocker,
     {"CATCHER_BLOWTORCH_CLICK", "CATCHER_LOCKER_NOTE", "LOCKER_MOVIE",
      "CH3-EntomologistHouse-LockerCU_close-locker-patch_f", kSpider}},
    {kNotes,
     {"CATCHER_CORNER_CLICK", "CATCHER_NOTE_TAKE", "CH3-EntomologistHouse-LockerCUnotes_corner_f",
      "CH3-EntomologistHouse-LockerCUnotes_first-page_f", "TEXT_BODY1", "TEXT_BODY2"}},
    {kMorse, {"CATCHER_MORSE_CLICK"}},
};

class Chapter3_EntomologistHouse : public PlaceFixture<House> {
protected:
    Chapter3_EntomologistHouse() : PlaceFixture(kScene) {}

    int Var(const char *name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    void SetVar(const char *name) { kit.SetGameVarInt(std::string(kScene) + "_" + name, 1); }
    int Pass() const { return kit.GameVarInt("Chapter3_EntomologistHouseHO_Iteration", 1); }
    bool Playing(const char *id) const {
        auto *anim = ContentKit::Anim(kit, id);
        return anim && anim->IsPlaying();
    }
    bool Shown(const char *id) const {
        const Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mVisible;
    }
    bool ItemGone(const char *item) {
        return kit.StepUntil([&] { return !kit.HasItem(item); }, 100);
    }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 1500);
    }
    // Every task but the house's done: the hint button has only these left.
    void OnlyTheHouseLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 273 || task > 284) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The item used on the catcher of the open close-up, the scene settled afterwards.
    void Use(const char *item, const char *catcher) {
        Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << catcher << ": " << kit.refusal;
        kit.Step();
    }
    // The blowtorch on the fuse, the fuse burnt down, the explosion's frame watched to its end and the room
    // shown blown open.
    void BlowTheWall() {
        Use(kTorch, "CATCHER_LAMP_CLICK");
        EXPECT_EQ(Input(), 1);
        EXPECT_TRUE(Flag("IS_USE_LAMP_PICTURE"));
        EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/blow_dynamite"), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
        EXPECT_NE(Scene()->GetDynamiteMonolog(), nullptr);
        ASSERT_TRUE(kit.EndMovie("DYNAMITE_MOV"));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && OpenCloseUpId().empty(); }, 600));
        ASSERT_TRUE(WaitForInput());
        kit.Step(120);
    }
    // A pass of the search played to its end as the search reports it, and the house entered from it.
    void PassCompletedInTheSearch(bool secondPass) {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_HO", kSearch));
        EXPECT_EQ(Mire::Chapter3_EntomologistHouseHO::IsSecondPass(), secondPass);
        kit.SetGameVarInt(std::string(kSearch) + "_complete_no_object_name", 1);
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    }
    // What the room shows of the wall once blown, also when rebuilt.
    void ExpectWallBlown() {
        EXPECT_TRUE(InPlay("CATCHER_UP"));
        EXPECT_FALSE(InPlay("CATCHER_SecretPassageCU"));
        for (const char *id :
             {"CH3-EntomologistHouse_before-the-explosion-patch_f", "CH3-EntomologistHouse_chair_f",
              "CH3-EntomologistHouse_jar-with-butterfly-patch_f"})
            EXPECT_EQ(Alpha(id), 0) << id;
        EXPECT_FALSE(Shown("BUTTERFLY_PART1"));
        EXPECT_TRUE(Shown("BUTTERFLY_PART2"));
        EXPECT_TRUE(Shown("BUTTERFLY_PART3"));
        EXPECT_FALSE(Shown("vao_pautina_lustra"));
        EXPECT_TRUE(Playing("vao_lustra") || ContentKit::AtLastFrame(kit, "vao_lustra"));
    }
};

TEST_F(Chapter3_EntomologistHouse, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The house as first entered: the picture on the wall, the passage and the way up closed, the search open;
// the Morse code's close-up says its remark, and closing it files note 48 and tells the radio station's
// game the code, once and for good.
TEST_F(Chapter3_EntomologistHouse, TheHouseAsFirstEnteredAndTheMorseCode) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/nasekomoved.ogg");
    EXPECT_TRUE(InPlay("CATCHER_PICTURE_CLICK"));
    EXPECT_FALSE(InPlay("CATCHER_SecretPassageCU"));
    EXPECT_FALSE(InPlay("CATCHER_UP"));
    EXPECT_TRUE(InPlay("CATCHER_HO"));
    EXPECT_TRUE(InPlay("CATCHER_LockerCU"));
    EXPECT_EQ(Alpha(kWallPicture), 255);
    EXPECT_TRUE(Shown("BUTTERFLY_PART1"));
    EXPECT_FALSE(Shown("BUTTERFLY_PART2"));
    EXPECT_TRUE(Shown("vao_pautina_lustra"));

    ASSERT_TRUE(Open("CATCHER_MorseCodeCU", kMorse));
    EXPECT_EQ(LastRemark(), "CH3_ENTOMONOLIST_MORSE_BB");
    EXPECT_TRUE(kit.JournalNotes().empty());
    ASSERT_TRUE(kit.Click("CATCHER_MORSE_CLICK")) << kit.refusal;
    kit.Step(40);
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{48});
    EXPECT_EQ(kit.GameVarInt("IS_MORSECODE_HINT_TAKEN"), 1);
    EXPECT_EQ(Var("IS_MORSE_SHOWED"), 1);
    EXPECT_TRUE(kit.HintTaskDone(284));
    EXPECT_FALSE(InPlay("CATCHER_MorseCodeCU"));
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_MorseCodeCU"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{48});
    ExpectNoBox();
}

// The wall, step by step as a player plays it, with the hint pointing at each next step: the picture
// drops; the passage's close-up says the next step's remark and answers the empty hand and a wrong item;
// the first scraping plays its two stages with the scene shut and leaves the spatula in hand, the second
// uses it up; dynamite and fuse go in (the fuse opens the search's second pass for later); the house is
// rebuilt from the player's file with the fuse shown; the blowtorch (its first use) lights the fuse, the
// explosion's frame closes the close-up and the wall stands open, the blowtorch back in the inventory.
TEST_F(Chapter3_EntomologistHouse, TheWallIsBlownOpenStepByStep) {
    OnlyTheHouseLeft();
    for (int task : {278, 282, 284})
        kit.Hints()->CompleteTask(task);
    Reenter();
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 273));
    ASSERT_TRUE(kit.Click("CATCHER_PICTURE_CLICK")) << kit.refusal;
    kit.Step(40);
    EXPECT_EQ(Var("IS_PICTURE_CLICK"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/paper_sheet"), 1);
    EXPECT_TRUE(kit.HintTaskDone(273));
    EXPECT_EQ(Alpha(kWallPicture), 0);
    EXPECT_FALSE(InPlay("CATCHER_PICTURE_CLICK"));
    EXPECT_TRUE(InPlay("CATCHER_SecretPassageCU"));

    ASSERT_TRUE(Open("CATCHER_SecretPassageCU", kPassage));
    EXPECT_EQ(LastRemark(), "CH3_ENTOMOLOGIST_PICTURE_SHPATEL");
    EXPECT_EQ(Alpha("BIGFORD_FIRE"), 0);
    Give("CH3-SPATULA");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 274));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_SHPATEL_CLICK"), "CH3_ENTOMOLOGIST_PICTURE_SPATEL_CLICK");
    EXPECT_EQ(RemarkFor("CH3-DYNAMITE", "CATCHER_SHPATEL_CLICK"), "bb_you_must_try_something_else");
    EXPECT_EQ(Var("IS_PICTURE_SPATEL"), 0);
    EXPECT_FALSE(InPlay("CATCHER_DYNAMIT_CLICK"));

    Use("CH3-SPATULA", "CATCHER_SHPATEL_CLICK");
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(Var("IS_PICTURE_SPATEL"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/wallpaper"), 1);
    for (const char *id : {"VAO1", "VAO2", "VAO4"})
        EXPECT_TRUE(Playing(id)) << id;
    EXPECT_FALSE(Playing("VAO7"));
    ASSERT_TRUE(kit.EndVertexAnimation("VAO4"));
    kit.Step();
    for (const char *id : {"VAO3", "VAO5", "VAO6", "VAO7"})
        EXPECT_TRUE(Playing(id)) << id;
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("VAO7"));
    ASSERT_TRUE(WaitForInput());
    EXPECT_EQ(kit.HeldItem(), "CH3-SPATULA");
    EXPECT_FALSE(kit.HintTaskDone(274));

    ASSERT_TRUE(kit.UseItemOn("CH3-SPATULA", "CATCHER_SHPATEL_CLICK")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/wallpaper_02"), 1);
    EXPECT_TRUE(kit.HintTaskDone(274));
    EXPECT_TRUE(ItemGone("CH3-SPATULA"));
    EXPECT_TRUE(Playing("VAO8") && Playing("VAO9"));
    ASSERT_TRUE(kit.EndVertexAnimation("VAO9"));
    kit.Step();
    EXPECT_TRUE(Playing("VAO10") && Playing("VAO11"));
    ASSERT_TRUE(kit.EndVertexAnimation("VAO11"));
    ASSERT_TRUE(WaitForInput());
    kit.Step(40);
    EXPECT_FALSE(InPlay("CATCHER_SHPATEL_CLICK"));
    EXPECT_TRUE(InPlay("CATCHER_DYNAMIT_CLICK"));
    EXPECT_EQ(Alpha("CH3-EntomologistHouse_full-wallpaper-patch_f"), 0);
    Give("CH3-DYNAMITE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 275));

    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_DYNAMIT_CLICK"), "CH3_ENTOMOLOGIST_PICTURE_DYNAMIT_CLICK");
    Use("CH3-DYNAMITE", "CATCHER_DYNAMIT_CLICK");
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/put_hard"), 1);
    EXPECT_TRUE(ItemGone("CH3-DYNAMITE"));
    EXPECT_TRUE(kit.HintTaskDone(275));
    kit.Step(40);
    EXPECT_EQ(Alpha("CH3-EntomologistHouse-SecretPassageCU_without-dynamite-patch_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_DYNAMIT_CLICK"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_BIGFORD_CLICK"), "CH3_ENTOMOLOGIST_PICTURE_BIGFORD_CLICK");
    Use("CH3-BICKFORD-FUSE", "CATCHER_BIGFORD_CLICK");
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/fuse_insert"), 1);
    EXPECT_TRUE(kit.HintTaskDone(276));
    EXPECT_EQ(kit.GameVarInt("CanStartSecondEntomologistHO"), 1);
    kit.Step(40);
    EXPECT_EQ(Alpha("BIGFORD_FIRE"), 255);
    EXPECT_FALSE(InPlay("CATCHER_BIGFORD_CLICK"));
    EXPECT_TRUE(InPlay("CATCHER_LAMP_CLICK"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LAMP_CLICK"), "CH3_ENTOMOLOGIST_PICTURE_LAMP_CLICK");
    EXPECT_EQ(RemarkFor("CH3-SPATULA", "CATCHER_LAMP_CLICK"), "bb_you_must_try_something_else");

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_PICTURE_CLICK"));
    EXPECT_EQ(Alpha("CH3-EntomologistHouse_without-dynamite-patch_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_UP"));
    ASSERT_TRUE(Open("CATCHER_SecretPassageCU", kPassage));
    EXPECT_EQ(LastRemark(), "CH3_ENTOMOLOGIST_PICTURE_LAPM");
    kit.Step(10);
    EXPECT_EQ(Alpha("BIGFORD_FIRE"), 255);
    EXPECT_EQ(Alpha("VAO1"), 0);
    EXPECT_TRUE(InPlay("CATCHER_LAMP_CLICK"));
    Give(kTorch);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 277));

    BlowTheWall();
    EXPECT_TRUE(kit.HintTaskDone(277));
    EXPECT_TRUE(kit.HasItem(kTorch)); // its use on the locker is still to come
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    ExpectWallBlown();
    EXPECT_EQ(kit.GameVarInt("Chapter3_EntomologistHouseHO_Iteration", 1), 1); // the first pass isn't done
    Reenter();
    ExpectWallBlown();
    EXPECT_TRUE(kit.HasItem(kTorch));
    ExpectNoBox();
}

// The locker, with the blowtorch's first use (it comes back after the movie) and its second (the fuse
// already lit: it is used up at once): the shut locker's remark and its pick-up out of reach; the movie
// with the scene shut; the spider and the notes, page turned and taken, in either order; the notes closed
// after the page was turned count as read; once both are done the locker's catcher is off for good.
TEST_F(Chapter3_EntomologistHouse, TheLockerIsBurntOpenWithEitherUseOfTheBlowtorch) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second use, spider last" : "first use, notes last");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyTheHouseLeft();
        if (second) SetFlag("IS_USE_LAMP_PICTURE");
        Enter();
        ASSERT_TRUE(Open("CATCHER_LockerCU", kLocker));
        EXPECT_EQ(LastRemark(), "CH3_ENTOMOLOGIST_LOCKER_CLOSED");
        EXPECT_FALSE(LocationKit::TakesMouse(kit, kSpider));
        EXPECT_FALSE(InPlay("CATCHER_LOCKER_NOTE"));
        EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_BLOWTORCH_CLICK"), "CH3_ENTOMOLOGIST_LOCKER_LOCKED_CLICK");
        EXPECT_EQ(RemarkFor("CH3-SPATULA", "CATCHER_BLOWTORCH_CLICK"), "bb_you_must_try_something_else");
        Give(kTorch);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 278));

        Use(kTorch, "CATCHER_BLOWTORCH_CLICK");
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(Var("IS_LOCKER_OPENED"), 1);
        EXPECT_TRUE(Flag("IS_USE_LAMP_LOCKER"));
        EXPECT_TRUE(kit.HintTaskDone(278));
        EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/blowtorch"), 1);
        if (second) {
            EXPECT_TRUE(ItemGone(kTorch)); // its second use: gone at once
        }
        ASSERT_TRUE(kit.EndMovie("LOCKER_MOVIE"));
        ASSERT_TRUE(WaitForInput());
        kit.Step(40);
        EXPECT_EQ(kit.HasItem(kTorch), !second);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_EQ(Alpha("CH3-EntomologistHouse-LockerCU_close-locker-patch_f"), 0);
        EXPECT_FALSE(InPlay("CATCHER_BLOWTORCH_CLICK"));
        EXPECT_TRUE(LocationKit::TakesMouse(kit, kSpider));
        EXPECT_TRUE(InPlay("CATCHER_LOCKER_NOTE"));

        const auto takeSpider = [&] {
            ASSERT_TRUE(kit.Click(kSpider)) << kit.refusal;
            ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
            EXPECT_EQ(Var("IS_SPIDER_TAKEN"), 1);
            EXPECT_TRUE(kit.HintTaskDone(279));
        };
        if (!second) takeSpider();
        ASSERT_TRUE(Open("CATCHER_LOCKER_NOTE", kNotes));
        EXPECT_EQ(LastRemark(), "CH3_ENTOMOLOGIST_LOCKER_NOTE_BB");
        EXPECT_FALSE(InPlay("CATCHER_NOTE_TAKE"));
        ASSERT_TRUE(kit.Click("CATCHER_CORNER_CLICK")) << kit.refusal;
        kit.Step(40);
        EXPECT_EQ(Var("IS_SECOND_NOTE_PAGE_OPEN"), 1);
        EXPECT_TRUE(kit.HintTaskDone(281));
        EXPECT_EQ(Alpha("CH3-EntomologistHouse-LockerCUnotes_first-page_f"), 0);
        EXPECT_EQ(Alpha("TEXT_BODY1"), 0);
        EXPECT_FALSE(InPlay("CATCHER_CORNER_CLICK"));
        EXPECT_TRUE(InPlay("CATCHER_NOTE_TAKE"));
        if (second) {
            // Closed after the page was turned: read all the same; the locker below says its remark again.
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
            EXPECT_EQ(OpenCloseUpId(), kLocker);
            EXPECT_EQ(LastRemark(), "CH3_ENTOMOLOGIST_LOCKER_NOT_ITEM_TAKEN");
            EXPECT_EQ(Var("IS_NOTE_READED"), 1);
            EXPECT_FALSE(InPlay("CATCHER_LOCKER_NOTE"));
            takeSpider();
            kit.Step(40);
        } else {
            ASSERT_TRUE(kit.Click("CATCHER_NOTE_TAKE")) << kit.refusal;
            kit.Step(40);
            EXPECT_EQ(Var("IS_NOTE_READED"), 1);
        }
        EXPECT_TRUE(kit.HintTaskDone(280));
        EXPECT_EQ(OpenCloseUpId(), ""); // both done: the locker closes too
        EXPECT_FALSE(InPlay("CATCHER_LockerCU"));
        EXPECT_EQ(Alpha("CH3-EntomologistHouse_close-locker-patch_f"), 0);
        Reenter();
        EXPECT_FALSE(InPlay("CATCHER_LockerCU"));
        EXPECT_EQ(Alpha("CH3-EntomologistHouse_close-locker-patch_f"), 0);
        EXPECT_TRUE(kit.HasItem("CH3-FIGURE-1-SPIDER"));
        EXPECT_EQ(kit.HasItem(kTorch), !second);
        ExpectNoBox();
    }
}

// The search's two passes: the first played, the way in closes while the fuse is still to come; the fuse
// in and the blowtorch's second use (used up at once) blow the wall, and the frame's close opens the second
// pass (task 283 reopened); the second pass played closes the way in for good, also after a restart.
TEST_F(Chapter3_EntomologistHouse, TheSecondPassOpensAfterTheFirstAndTheFuse) {
    PassCompletedInTheSearch(false);
    EXPECT_FALSE(InPlay("CATCHER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(282));
    EXPECT_EQ(Pass(), 1);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_HO"));

    for (const char *step : {"IS_PICTURE_CLICK", "IS_PICTURE_SPATEL", "IS_PICTURE_SPATEL2", "IS_USE_DYNAMIT"})
        SetVar(step);
    SetFlag("IS_USE_LAMP_LOCKER");
    Reenter();
    ASSERT_TRUE(Open("CATCHER_SecretPassageCU", kPassage));
    EXPECT_EQ(LastRemark(), "CH3_ENTOMOLOGIST_PICTURE_BIGFORD");
    Use("CH3-BICKFORD-FUSE", "CATCHER_BIGFORD_CLICK");
    kit.Step(30);
    EXPECT_FALSE(InPlay("CATCHER_HO")); // not before the next check
    Use(kTorch, "CATCHER_LAMP_CLICK");
    EXPECT_TRUE(ItemGone(kTorch));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty() && Input() == 0; }, 600));
    kit.Step(20);
    EXPECT_TRUE(InPlay("CATCHER_HO"));
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_state_no_object_name"), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_complete_no_object_name", -1), 0);
    EXPECT_FALSE(kit.HintTaskDone(283));
    EXPECT_FALSE(kit.HasItem(kTorch));
    ExpectWallBlown();

    PassCompletedInTheSearch(true);
    EXPECT_FALSE(InPlay("CATCHER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(283));
    EXPECT_EQ(Pass(), 2);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_HO"));
    EXPECT_EQ(Pass(), 2);
    ExpectNoBox();
}

using Chapter3_EntomologistHouse_OwnKits = ContentKit::OwnKitsOnly<Chapter3_EntomologistHouse>;

// A step whose object is missing still ends: without the explosion's movie the frame closes at once and
// the wall opens; without the first scraping's middle animation the scraping ends and the input comes back.
TEST_F(Chapter3_EntomologistHouse_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    const struct {
        const char *missing, *item, *catcher;
        std::vector<const char *> steps;
    } cases[] = {
        {"DYNAMITE_MOV",
         "CH3-BLOWTORCH",
         "CATCHER_LAMP_CLICK",
         {"IS_PICTURE_CLICK", "IS_PICTURE_SPATEL", "IS_PICTURE_SPATEL2", "IS_USE_DYNAMIT", "IS_USE_BIGFORD"}},
        {"VAO4", "CH3-SPATULA", "CATCHER_SHPATEL_CLICK", {"IS_PICTURE_CLICK"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        const std::string dir = MireTest::MakeTempDir((std::string("entomologist_no_") + c.missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, c.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        for (const char *step : c.steps)
            other.SetGameVarInt(std::string(kScene) + "_" + step, 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, c.item);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_SecretPassageCU", kPassage));
        ASSERT_TRUE(other.UseItemOn(c.item, c.catcher));
        ASSERT_TRUE(other.StepUntil(
            [&] { return LocationKit::InputLayer(other) == 0 && !other.MonologueShown(); }, 600));
        other.Step(80);
        if (std::string(c.missing) == "DYNAMITE_MOV") {
            EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
            EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_UP"));
        } else {
            EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "IS_PICTURE_SPATEL"), 1);
            EXPECT_EQ(other.HeldItem(), "CH3-SPATULA");
        }
        EXPECT_FALSE(other.BoxesNaming({c.missing}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: the chapter's hall door leads in, only the house's picture left, the hint points
// at the picture, the picture dropped is kept by the halls' save; the way back leads to the seafront. In
// the story, from the street before the station once the third chapter has begun, its door leads into the
// house with its picture dropped there too.
TEST_F(Chapter3_EntomologistHouse, WalkingInThroughTheHallAndFromTheStreet) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        OnlyTheHouseLeft();
        for (int task : {278, 282, 284})
            kit.Hints()->CompleteTask(task);
    }));
    kit.Step(60);
    EXPECT_EQ(Alpha(kWallPicture), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 273));
    ASSERT_TRUE(kit.Click("CATCHER_PICTURE_CLICK")) << kit.refusal;
    kit.Step(40);
    EXPECT_TRUE(InPlay("CATCHER_SecretPassageCU"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(LocationKit::SceneVarInt(kit, kScene, "IS_PICTURE_CLICK"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_273"), 1);
    Enter();
    EXPECT_EQ(Alpha(kWallPicture), 0);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-Seafront"));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    kit.SetGameVarInt(std::string(kScene) + "_IS_PICTURE_CLICK", 1);
    kit.SetGameVarInt("IS_THE_THIRD_CHAPTER_STARTED", 1);
    ASSERT_TRUE(kit.EnterScene("CH1-StreetBeforeStation"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "TELEPORT_TO_ENTOMOLOGIST_HAUSE", kScene));
    kit.Step(40);
    EXPECT_FALSE(InPlay("CATCHER_PICTURE_CLICK"));
    EXPECT_TRUE(InPlay("CATCHER_SecretPassageCU"));
    ExpectNoBox();
}

} // namespace Chapter3_EntomologistHouse_test
