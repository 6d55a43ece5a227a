// The radio station searched twice as a player does it: the tape (picked up through its own catcher)
// mends the wires and frees the magnet, the letter goes through the envelope, then the blades complete
// the fan and the calendar leaf uncovers the number 18; the hint follows the tools; a scene left half
// played comes back from its variables alone.
#include "content/hidden_object/Chapter3_RadiostationHO.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/MagicParticleEffect.h"
#include "platform/MireMatrix.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Chapter3_RadiostationHO_test {

// Plays the radio station's search from clicks and carried pieces, and reads the result from
// variables, visibility, sounds and the hint. Each puzzle keeps its progress in a scene variable:
// isRibApply for the tape, letterState from loose to taken out, bladeState for the fan and
// calendarState for the leaf. Those variables decide which catchers are in play and which targets
// are still locked. RearmScene with 2 followed by Reenter opens the second pass, and a plain
// Reenter must rebuild the same picture from what was stored.
const char kScene[] = "CH3-Radiostation-HOdouble";
const char kMagnet[] = "inv_CH3-MAGNET_o";
const char kLetter[] = "CH3-Radiostation-HOdouble_letter-ho1_o";
const char kFan[] = "CH3-Radiostation-HOdouble_fan-ho2_o";
const char kNumber18[] = "CH3-Radiostation-HOdouble_number-18-ho2_o";
const char kWires[] = "CH3-Radiostation-HOdouble_broken-wires-patch-ho1_f";
const char kDoor[] = "CH3-Radiostation-HOdouble_close-door-patch-ho1_z";
// This patch and kLetterInside swap when the letter is dropped in: the first goes and the second
// appears. Once the letter has been taken out, both are hidden.
const char kEmptyEnvelope[] = "CH3-Radiostation-HOdouble_envelope-without-letter-patch-ho1_f";
const char kLetterInside[] = "CH3-Radiostation-HOdouble_letter-in-envelope-patch-ho1_z";
const char kNoPiece[] = "That won't work here.";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kPass1 = {"inv_CH3-MAGNET_o",
                                         "CH3-Radiostation-HOdouble_grapefruit-ho1_o",
                                         "CH3-Radiostation-HOdouble_screw-nut-ho1_o",
                                         "CH3-Radiostation-HOdouble_brass-knuckles-ho1_o",
                                         "CH3-Radiostation-HOdouble_letter-ho1_o",
                                         "CH3-Radiostation-HOdouble_hanger-hook-ho1_o",
                                         "CH3-Radiostation-HOdouble_scorpio-ho1_o",
                                         "CH3-Radiostation-HOdouble_divider-ho1_o",
                                         "CH3-Radiostation-HOdouble_tie-ho1_o",
                                         "CH3-Radiostation-HOdouble_dooor-hinge-ho1_o",
                                         "CH3-Radiostation-HOdouble_pin-ho1_o",
                                         "CH3-Radiostation-HOdouble_clothespins-ho1_o"};
// The order is also that of the panel lines, from the awl to the number 18. The fan and the number
// 18 need a puzzle first, so the play test passes them to FindAllBut as exceptions.
const std::vector<std::string> kPass2 = {"inv_CH3-AWL_o",
                                         "CH3-Radiostation-HOdouble_headphones-ho2_o",
                                         "CH3-Radiostation-HOdouble_monocle-ho2_o",
                                         "CH3-Radiostation-HOdouble_reception-bell-ho2_o",
                                         "CH3-Radiostation-HOdouble_rocker-blotter-ho2_o",
                                         "CH3-Radiostation-HOdouble_tobacco-pipe-ho2_o",
                                         "CH3-Radiostation-HOdouble_fan-ho2_o",
                                         "CH3-Radiostation-HOdouble_tuning-fork-ho2_o",
                                         "CH3-Radiostation-HOdouble_card-ho2_o",
                                         "CH3-Radiostation-HOdouble_snake-ho2_o",
                                         "CH3-Radiostation-HOdouble_flashlight-ho2_o",
                                         "CH3-Radiostation-HOdouble_number-18-ho2_o"};
// Everything the puzzles touch besides the targets themselves. The catchers ending in APP take a
// dropped piece, those ending in CLICK take a plain click, and CATHCER_RIB_OBJ is where the tape
// is picked up.
const std::vector<std::string> kScriptIds = {"CH3-Radiostation-HOdouble_insulating-tape-ho1_a",
                                             "CH3-Radiostation-HOdouble_insulating-tape-ho1_s",
                                             "CH3-Radiostation-HOdouble_letter-ho1_a",
                                             "CH3-Radiostation-HOdouble_letter-ho1_s",
                                             "CH3-Radiostation-HOdouble_blades_a",
                                             "CH3-Radiostation-HOdouble_blades_s",
                                             "CH3-Radiostation-HOdouble_broken-wires-patch-ho1_f",
                                             "CH3-Radiostation-HOdouble_close-door-patch-ho1_z",
                                             "CH3-Radiostation-HOdouble_envelope-without-letter-patch-ho1_f",
                                             "CH3-Radiostation-HOdouble_letter-in-envelope-patch-ho1_z",
                                             "CH3-Radiostation-HOdouble_fan-patch_f",
                                             "CATHCER_RIB_OBJ",
                                             "CATHCER_RIB_APP",
                                             "CATHCER_LETTER_APP",
                                             "CATHCER_LETTER_CLICK",
                                             "CATHCER_BLADE_APP",
                                             "CATHCER_CALENDAR_CLICK",
                                             "LISTKALENDARY_VAO",
                                             "FIRE_PARTICLE"};

class Radiostation : public ContentKit::SceneFixture<Mire::Chapter3_RadiostationHO> {
protected:
    Radiostation() : SceneFixture(kScene) {}
    bool Shown(const std::string &id) { return ContentKit::Shown(kit, id); }
    bool Clickable(const std::string &id) { return ContentKit::Clickable(kit, id); }
    std::string RemarkOn(const char *catcher) { return ContentKit::RemarkOn(kit, catcher); }
    // Skips the ids in puzzles and tries the rest in list order. A failed find is reported with
    // its id and the loop goes on, so one run shows every object that could not be taken.
    void FindAllBut(const std::vector<std::string> &pass, const std::vector<std::string> &puzzles) {
        for (const std::string &id : pass) {
            if (std::find(puzzles.begin(), puzzles.end(), id) != puzzles.end()) continue;
            EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
        }
    }
    // Asks the scene whether the object sits in a container that is still closed. This is a
    // separate question from Shown: a target can be locked away without its picture being checked
    // at all.
    bool Locked(const std::string &id) { return Scene()->IsObjectInClosedContainer(id); }
    // The tape picked up through the catcher over its area, carried to the wires and dropped there.
    void MendWires() { ContentKit::MendTheRadioWires(kit); }
    // True when the effect is found, has an emitter and that emitter is running. A missing effect
    // also gives false, so the play test first expects true before the tape is used; the later
    // false then means the fire went out.
    bool FireBurning() {
        Mire::MagicParticleEffect_ext *fire = Scene()->FindMagicParticleEffect("FIRE_PARTICLE");
        return fire && fire->GetEmitter() && fire->GetEmitter()->GetState() == MP_STATE_RUN;
    }
};

TEST_F(Radiostation, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = kScriptIds;
    ids.insert(ids.end(), kPass1.begin(), kPass1.end());
    ids.insert(ids.end(), kPass2.begin(), kPass2.end());
    // 19 script ids and 12 from each pass make 43. On failure the comparison prints the ids that
    // the folder lacks.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
}

TEST_F(Radiostation, BothPassesPlayToTheirRewardsThroughTheWindow) {
    EXPECT_EQ(
        ContentKit::PanelTexts(kit),
        (std::vector<std::string>{"Magnet", "Grapefruit", "Nut", "Brass knuckles", "Letter", "Hanger hook",
                                  "Scorpion", "Dividers", "Tie", "Door hinge", "Pin", "Clothespins"}));
    // Magnet and letter start behind closed containers, so they are held back from the ordinary
    // finds below.
    EXPECT_TRUE(Locked(kMagnet));
    EXPECT_TRUE(Locked(kLetter));
    // There is nothing to take out until the letter lies in the envelope, so its click catcher
    // starts out of play. The blade and calendar catchers wait for the second pass.
    EXPECT_FALSE(InPlay("CATHCER_LETTER_CLICK"));
    EXPECT_FALSE(InPlay("CATHCER_BLADE_APP"));
    EXPECT_FALSE(InPlay("CATHCER_CALENDAR_CLICK"));
    EXPECT_FALSE(Shown(kFan));
    EXPECT_TRUE(FireBurning());
    // Ten finds are made here and two targets are left, which keeps the pass open through both
    // puzzles.
    FindAllBut(kPass1, {kMagnet, kLetter});

    // The magnet: the hint shows the wires and flies to the tape until the tape is on.
    EXPECT_TRUE(HintButton::Shows(kit, kMagnet, 832, 181, {Mire::Vec2{336, 74}}));
    // Tried with no tape in hand, and before MendWires, because that call takes this catcher out
    // of play.
    EXPECT_EQ(RemarkOn("CATHCER_RIB_APP"), kNoPiece);
    MendWires();
    // One call to MendWires covers the pick-up, the use and the paper sound, each played exactly
    // once. A count of 2 would mean that a step had run twice.
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/tape_pick"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/tape_use"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/insert_paper_in"), 1);
    EXPECT_TRUE(Flag("isRibApply"));
    EXPECT_EQ(Scene()->GetTape()->mAlpha, 0);
    EXPECT_FALSE(Shown(kWires));
    EXPECT_FALSE(Shown(kDoor));
    EXPECT_FALSE(FireBurning());
    // Both tape catchers retire together: the one it was picked up from and the one it was dropped
    // on.
    EXPECT_FALSE(InPlay("CATHCER_RIB_OBJ"));
    EXPECT_FALSE(InPlay("CATHCER_RIB_APP"));
    // With the wires mended the hint no longer sends the player to the tape but points to the
    // magnet itself.
    EXPECT_TRUE(HintButton::ShowsItself(kit, kMagnet));
    EXPECT_TRUE(ContentKit::Find(kit, kMagnet));

    // The letter: the hint flies to the loose letter; in the envelope it waits for the click.
    Mire::Vec2 letterAt{kit.Object(kLetter)->mX, kit.Object(kLetter)->mY};
    // The place shown is read from the letter's own object, while the flight starts at the loose
    // letter's fixed spot, 223 by 386.
    EXPECT_TRUE(HintButton::Shows(kit, kLetter, letterAt.x, letterAt.y, {Mire::Vec2{223, 386}}));
    EXPECT_EQ(RemarkOn("CATHCER_LETTER_APP"), kNoPiece);
    Carry(Scene()->GetLetter(), "CATHCER_LETTER_APP");
    // letterState is 1 while the letter is in the envelope and 2 once it has been taken out. In
    // state 1 the drop catcher is finished and the click catcher takes over.
    EXPECT_EQ(SceneInt("letterState"), 1);
    EXPECT_FALSE(Shown(kEmptyEnvelope));
    EXPECT_TRUE(Shown(kLetterInside));
    EXPECT_FALSE(InPlay("CATHCER_LETTER_APP"));
    EXPECT_TRUE(InPlay("CATHCER_LETTER_CLICK"));
    // Dropping the letter in does not free the target. It stays locked until the click on the
    // envelope has played through.
    EXPECT_TRUE(Locked(kLetter));
    ASSERT_TRUE(kit.Click("CATHCER_LETTER_CLICK"));
    // The click holds input on layer 1 while the letter comes out; state 2 is read after input has
    // returned.
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(SceneInt("letterState"), 2);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/envelope"), 1);
    EXPECT_FALSE(InPlay("CATHCER_LETTER_CLICK"));
    // The picture of the letter inside is given further steps to disappear, since it may outlast
    // the return of input.
    kit.Step(60);
    EXPECT_FALSE(Shown(kLetterInside));
    EXPECT_TRUE(HintButton::ShowsItself(kit, kLetter));
    EXPECT_TRUE(ContentKit::Find(kit, kLetter));
    // The letter is the twelfth find, after ten ordinary ones and the magnet, so completion is due
    // now.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-MAGNET");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-Radiostation", "CH3-MAGNET"));

    // The radio station counts the pass up and re-arms the search.
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    // The stored pass has to be 2 before Reenter, which lists the targets for whichever pass it
    // finds.
    Mire::HidenSceneBase::RearmScene(kScene, L"Chapter3_RadiostationHO_Iteration", 2);
    Reenter();
    EXPECT_EQ(ContentKit::PanelTexts(kit),
              (std::vector<std::string>{"Awl", "Headphones", "Monocle", "Reception bell", "Rocker blotter",
                                        "Tobacco pipe", "Fan", "Tuning fork", "Card", "Snake", "Flashlight",
                                        "Number 18"}));
    // The blades are carried later in this test, so a null here must stop it.
    ASSERT_NE(Scene()->GetBlades(), nullptr);
    // The two held-back targets wait in different ways: the fan is not shown until its blades are
    // on, and the number 18 is locked behind the calendar leaf.
    EXPECT_FALSE(Shown(kFan));
    EXPECT_TRUE(Locked(kNumber18));
    FindAllBut(kPass2, {kFan, kNumber18});

    // The fan: the hint flies to the blades until they are on.
    Mire::Vec2 fanAt{kit.Object(kFan)->mX, kit.Object(kFan)->mY};
    EXPECT_TRUE(HintButton::Shows(kit, kFan, fanAt.x, fanAt.y, {Mire::Vec2{254, 170}}));
    EXPECT_EQ(RemarkOn("CATHCER_BLADE_APP"), kNoPiece);
    Carry(Scene()->GetBlades(), "CATHCER_BLADE_APP");
    // Placing the blades swaps pictures: the patch of the incomplete fan goes and the fan itself
    // appears as a target.
    EXPECT_TRUE(Flag("bladeState"));
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/plastic_insert"), 1);
    EXPECT_FALSE(Shown("CH3-Radiostation-HOdouble_fan-patch_f"));
    EXPECT_FALSE(InPlay("CATHCER_BLADE_APP"));
    EXPECT_TRUE(Shown(kFan));
    EXPECT_TRUE(HintButton::ShowsItself(kit, kFan));
    EXPECT_TRUE(ContentKit::Find(kit, kFan));

    // The calendar: input waits for the tear, then the number 18 is free.
    ASSERT_TRUE(kit.Click("CATHCER_CALENDAR_CLICK"));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_TRUE(Flag("calendarState"));
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/paper_tear_short"), 1);
    EXPECT_FALSE(InPlay("CATHCER_CALENDAR_CLICK"));
    // The last of the twelve: ten ordinary finds, the fan, then this one, which completes the
    // second pass.
    EXPECT_TRUE(ContentKit::Find(kit, kNumber18));
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-AWL");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-Radiostation", "CH3-AWL"));

    // Collects the error boxes from both passes that contain one of these internal words. The
    // expected result is an empty list, and a failure prints the offending texts.
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"RADIO_", "Radiostation", "CH3-MAGNET", "CH3-AWL", "CATHCER",
                                                 "_VAO", "FIRE_PARTICLE", "NO_CASUAL"}),
              std::vector<std::string>());
}

TEST_F(Radiostation, SecondPassShowsTheFirstPassPuzzlesDoneEvenWhenLeftUndone) {
    // Jumps to pass 2 straight from a fresh first pass, with no tape used and no letter moved.
    Mire::HidenSceneBase::RearmScene(kScene, L"Chapter3_RadiostationHO_Iteration", 2);
    Reenter();
    // Entering the second pass must itself bring the first pass's variables to their finished
    // values, 2 for the letter. Otherwise the fire, the door and the envelope would return with
    // catchers that belong to no listed target.
    EXPECT_TRUE(Flag("isRibApply"));
    EXPECT_EQ(SceneInt("letterState"), 2);
    EXPECT_EQ(Scene()->GetTape()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetLetter()->mAlpha, 0);
    // Neither envelope picture remains, as the letter counts as taken out. The patch name is
    // streamed so that a failure tells which one is still there.
    for (const char *patch : {kWires, kDoor, kEmptyEnvelope, kLetterInside})
        EXPECT_FALSE(Shown(patch)) << patch;
    for (const char *catcher :
         {"CATHCER_RIB_OBJ", "CATHCER_RIB_APP", "CATHCER_LETTER_APP", "CATHCER_LETTER_CLICK"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;
    EXPECT_FALSE(FireBurning());
    // The second pass's own puzzles stay open: finishing the first pass's work must not finish
    // these too.
    EXPECT_TRUE(InPlay("CATHCER_BLADE_APP"));
    EXPECT_TRUE(InPlay("CATHCER_CALENDAR_CLICK"));
}

TEST_F(Radiostation, ReenteringRestoresEachPassFromItsVariables) {
    // Leaves the first pass in a mixed state, with the tape puzzle finished and the letter halfway
    // at letterState 1, so one re-entry checks both a finished and an unfinished puzzle.
    MendWires();
    Carry(Scene()->GetLetter(), "CATHCER_LETTER_APP");
    Reenter();
    EXPECT_FALSE(FireBurning());
    EXPECT_FALSE(Shown(kDoor));
    // The magnet was never taken. It has to come back unlocked, because the tape is used up and
    // could not free it again.
    EXPECT_FALSE(Locked(kMagnet));
    EXPECT_EQ(Scene()->GetTape()->mAlpha, 0);
    // The letter lies in the envelope, still to be taken out.
    EXPECT_EQ(Scene()->GetLetter()->mAlpha, 0);
    EXPECT_TRUE(InPlay("CATHCER_LETTER_CLICK"));
    EXPECT_TRUE(Locked(kLetter));
    // The half-done puzzle must also continue: the restored catcher takes the click, and the
    // letter can then be found.
    ASSERT_TRUE(kit.Click("CATHCER_LETTER_CLICK"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_TRUE(ContentKit::Find(kit, kLetter));

    Mire::HidenSceneBase::RearmScene(kScene, L"Chapter3_RadiostationHO_Iteration", 2);
    Reenter();
    Carry(Scene()->GetBlades(), "CATHCER_BLADE_APP");
    ASSERT_TRUE(kit.Click("CATHCER_CALENDAR_CLICK"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    // Both second-pass puzzles are done but neither target is taken, so the re-entry has to
    // restore them as free and still to be found.
    Reenter();
    // The torn leaf rests at the end of its animation instead of hanging whole or tearing again.
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "LISTKALENDARY_VAO"));
    EXPECT_FALSE(InPlay("CATHCER_CALENDAR_CLICK"));
    EXPECT_FALSE(Locked(kNumber18));
    EXPECT_EQ(Scene()->GetBlades()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_BLADE_APP"));
    EXPECT_FALSE(Locked(kFan));
    // Actual finds close the test, since an unlocked target could still fail to take a click.
    EXPECT_TRUE(ContentKit::Find(kit, kNumber18));
    EXPECT_TRUE(ContentKit::Find(kit, kFan));
}

} // namespace Chapter3_RadiostationHO_test
