// The compartment search played as a player plays it: pass 1 with the razor, the glue and the cup piece,
// the location's re-arm, pass 2 with the hat and the camera; the tutorial steps it shows; and a scene left
// half played that comes back from its variables alone.
#include "content/hidden_object/Chapter1_CompartmentHO.h"
#include "content/hidden_object/HoToolCover.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "gameui/Tutorial.h"
#include "objects/BaseGameObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter1_CompartmentHO_test {

const char kScene[] = "CH1-Compartment-ho";
// The prefix of the scene's own variables: IS_CUP_COMPLETED is stored as
// CH1-Compartment-ho_IS_CUP_COMPLETED.
const std::string kScope = std::string(kScene) + "_";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {"inv_POINTER_o",
                                             "CH1-Compartment-ho_pocket-watch_o",
                                             "CH1-Compartment-ho_ant_o",
                                             "CH1-Compartment-ho_brush_o",
                                             "CH1-Compartment-ho_apple_o",
                                             "CH1-Compartment-ho_tickets_o",
                                             "CH1-Compartment-ho_begemot_o",
                                             "CH1-Compartment-ho_binokle_o",
                                             "CH1-Compartment-ho_bow_o",
                                             "CH1-Compartment-ho_cup_o",
                                             "CH1-Compartment-ho_ball_o",
                                             "CH1-Compartment-ho_stick_o",
                                             "inv_LUMPSUGAR_o",
                                             "CH1-Compartment-ho_lemon_o",
                                             "CH1-Compartment-ho_photo_o",
                                             "CH1-Compartment-ho_pen_o",
                                             "CH1-Compartment-ho_half-moon_o",
                                             "CH1-Compartment-ho_thimble_o",
                                             "CH1-Compartment-ho_pensne_o",
                                             "CH1-Compartment-ho_seeds_o",
                                             "CH1-Compartment-ho_leaf_o",
                                             "CH1-Compartment-ho_pin_o",
                                             "CH1-Compartment-ho_gear_o",
                                             "CH1-Compartment-ho_domino_o",
                                             "CH1-Compartment-ho_razor_a",
                                             "CH1-Compartment-ho_cup-kusok-1_a",
                                             "CH1-Compartment-ho_glue_a",
                                             "CH1-Compartment-ho_backhotrain_f",
                                             "CH1-Compartment-ho_zaplatka-stick_z",
                                             "CH1-Compartment-ho_zaplatka-ukazki-gear_f",
                                             "CH1-Compartment-ho_zaplatka-tkan_f",
                                             "CH1-Compartment-ho_zaplatka-tkan2_f",
                                             "CH1-Compartment-ho_zap-glue_f",
                                             "CH1-Compartment-ho_zap-cup_f",
                                             "CH1-Compartment-ho_zaplatka-begemot_z",
                                             "CH1-Compartment-ho_zap-pensne_z",
                                             "CH1-Compartment-ho_kotelok_f",
                                             "CH1-Compartment-ho_kotelok2_f",
                                             "CATCHER_CUP_PIECE",
                                             "CATCHER_GLUE",
                                             "CATCHER_CUP",
                                             "CATCHER_CUP_MSG",
                                             "CATCHER_RAZOR",
                                             "CATCHER_SADDLE",
                                             "CATCHER_SADDLE_MSG",
                                             "CATCHER_HAT",
                                             "CATCHER_RED_BUTTON"};

// Ten of the twelve objects of pass 1. The pointer waits for the razor, and the cup for the glue
// and its missing piece.
const std::vector<std::string> kFreeInPass1 = {
    "CH1-Compartment-ho_pocket-watch_o", "CH1-Compartment-ho_ant_o",     "CH1-Compartment-ho_brush_o",
    "CH1-Compartment-ho_apple_o",        "CH1-Compartment-ho_tickets_o", "CH1-Compartment-ho_begemot_o",
    "CH1-Compartment-ho_binokle_o",      "CH1-Compartment-ho_bow_o",     "CH1-Compartment-ho_ball_o",
    "CH1-Compartment-ho_stick_o"};

// Keeps the game in its own kit and gives the tests short ways to ask about the current scene.
// Tests that do not concern the tutorial switch it off first, because its steps can block clicks.
class Compartment : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so each test can count on standing
    // in the scene.
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(50);
    }
    // Ask again after Reenter() instead of keeping the pointer, since the scene is made anew. The
    // result is null while a scene of another type is current, as after the way back to the
    // compartment.
    Mire::Chapter1_CompartmentHO *Scene() {
        return dynamic_cast<Mire::Chapter1_CompartmentHO *>(kit.Scene());
    }
    // Follows Scene() without a check, so it may be called only while the compartment search is
    // the current scene.
    Mire::HoToolCover *Cover() { return Scene()->GetToolCover(); }
    bool InPlay(const char *catcher) { return ContentKit::InPlay(kit, catcher); }
    int Alpha(const std::string &id) { return ContentKit::Alpha(kit, id); }
    // Adds the scene's prefix itself, so callers pass the bare name. Game variables are looked up
    // by wide strings, hence the conversion.
    bool Flag(const std::string &name) { return Mire::GetGameVarBool(Mire::WidenString(kScope + name)); }
    // Uses Start() and not the FreshStart() of the set-up, so what was played so far survives in
    // the variables. Only five steps follow, which means a restored picture must be right almost
    // at once.
    void Reenter() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(5);
    }
    // The added steps let the cut play out, so that callers can check the opened bag or go on to
    // the next click.
    void CutSaddle() {
        ASSERT_TRUE(ContentKit::UseTool(kit, "CATCHER_RAZOR", "CATCHER_SADDLE"));
        kit.Step(60);
    }

    // The framework builds a new fixture for each test, so no kit is shared between them.
    ContentKit::Kit kit;
};

TEST_F(Compartment, SceneFolderHoldsEveryIdTheScriptNames) {
    // On failure the compared list shows which ids the folder lacks.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(Compartment, BothPassesPlayToTheirRewardsThroughTheWindow) {
    // A player who has seen the tutorial: no step blocks the scene.
    Mire::Tutorial::DisableAll();
    kit.Step(40);
    const std::vector<std::string> pass1 = {"Pointer", "Pocket watch", "Ant", "Brush", "Apple", "Tickets",
                                            "Hippo",   "Binoculars",   "Bow", "Cup",   "Ball",  "Stick"};
    // The order on the panel is checked as well as the words. Labels are not derived from ids:
    // begemot must read "Hippo" and binokle "Binoculars".
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), pass1[size_t(line)]) << line;
    // The hat and the button belong to pass 2 and must not react yet.
    EXPECT_FALSE(InPlay("CATCHER_HAT"));
    EXPECT_FALSE(InPlay("CATCHER_RED_BUTTON"));

    for (const std::string &id : kFreeInPass1)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // The pointer lies under the saddle bag until the razor cuts it open.
    EXPECT_FALSE(kit.Object("inv_POINTER_o")->IsMouseActive());
    CutSaddle();
    EXPECT_TRUE(Flag("IS_SADDLE_IS_CUTTED"));
    // The cut replaces one cloth picture with another: zaplatka-tkan_f goes and zaplatka-tkan2_f
    // is shown in full.
    EXPECT_EQ(Alpha("CH1-Compartment-ho_zaplatka-tkan2_f"), 255);
    EXPECT_FALSE(InPlay("CATCHER_RAZOR"));
    EXPECT_GE(kit.SfxPlays("Chapter1_Compartment/rip_cloth"), 1);
    EXPECT_TRUE(ContentKit::Find(kit, "inv_POINTER_o"));

    // The piece before the glue: the remark, and the piece stays in the hand.
    ASSERT_TRUE(kit.Click("CATCHER_CUP_PIECE"));
    ASSERT_TRUE(kit.Click("CATCHER_CUP"));
    kit.Step(30);
    EXPECT_EQ(Cover()->GetCarriedMode(), 3);
    // The same catcher takes the glue and the piece, so this flag is what tells a refused piece
    // from an accepted one.
    EXPECT_FALSE(Flag("IS_CUP_COMPLETED"));
    // A click on nothing sends it home, where its catcher comes back into play.
    kit.ClickAt(900, 300);
    // Input comes back first and the catcher may follow later, so the two are waited for one after
    // the other.
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(kit.StepUntil([&] { return InPlay("CATCHER_CUP_PIECE"); }, 300));
    // The hand has to be empty before the next tool can be picked up.
    EXPECT_EQ(Cover()->GetCarriedTool(), nullptr);

    // The glue must go on first: IS_GLUE_ON_THE_CUP is what lets the cup accept the piece that was
    // refused above.
    ASSERT_TRUE(ContentKit::UseTool(kit, "CATCHER_GLUE", "CATCHER_CUP"));
    EXPECT_TRUE(Flag("IS_GLUE_ON_THE_CUP"));
    // Leaves time for the glue to finish before the next tool is clicked.
    kit.Step(30);
    ASSERT_TRUE(ContentKit::UseTool(kit, "CATCHER_CUP_PIECE", "CATCHER_CUP"));
    EXPECT_TRUE(Flag("IS_CUP_COMPLETED"));
    EXPECT_TRUE(ContentKit::Find(kit, "CH1-Compartment-ho_cup_o"));

    // Ten free objects, the pointer and the cup make twelve, so the cup ends the pass.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "POINTER");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH1-Compartment", "POINTER"));
    EXPECT_EQ(kit.GameVarInt(kScope + "complete_no_object_name"), 1);

    // The location hands the reward over and re-arms the scene; pass 2 plays in the same picture.
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    // This has to come before the return, because the scene chooses its pass from the variables
    // when it is entered.
    Mire::HidenSceneBase::RearmScene(kScene, L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 1);
    Reenter();
    const std::vector<std::string> pass2 = {"Lump of sugar", "Lemon",   "Photograph", "Pen",
                                            "Half moon",     "Thimble", "Pince-nez",  "Seeds",
                                            "Leaf",          "Pin",     "Gear",       "Domino"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), pass2[size_t(line)]) << line;
    EXPECT_EQ(kit.GameVarInt(kScope + "state_no_object_name"), 3);
    // Everything that belongs to the puzzles of pass 1 is out of play, the catchers that only give
    // remarks included.
    for (const char *catcher : {"CATCHER_CUP_PIECE", "CATCHER_GLUE", "CATCHER_CUP", "CATCHER_RAZOR",
                                "CATCHER_SADDLE", "CATCHER_SADDLE_MSG", "CATCHER_CUP_MSG"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;
    // The flags of pass 1 stand as done in pass 2, so none of its puzzles can be played a second
    // time.
    EXPECT_TRUE(Flag("IS_SADDLE_IS_CUTTED") && Flag("IS_GLUE_ON_THE_CUP") && Flag("IS_CUP_COMPLETED"));
    // An object of the first pass must not be seen among those of the second.
    EXPECT_FALSE(kit.Object("CH1-Compartment-ho_apple_o")->mVisible);

    // Eight objects need no preparation. Three more are looked for after the hat has been moved,
    // and the photograph after the button is pressed, which makes twelve.
    for (const char *id :
         {"CH1-Compartment-ho_lemon_o", "CH1-Compartment-ho_pen_o", "CH1-Compartment-ho_half-moon_o",
          "CH1-Compartment-ho_thimble_o", "CH1-Compartment-ho_leaf_o", "CH1-Compartment-ho_pin_o",
          "CH1-Compartment-ho_gear_o", "CH1-Compartment-ho_domino_o"})
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // Checked on both sides of the click: the button comes into play only once the hat is out of
    // the way.
    EXPECT_FALSE(InPlay("CATCHER_RED_BUTTON"));
    ASSERT_TRUE(kit.Click("CATCHER_HAT"));
    kit.Step(50);
    EXPECT_TRUE(InPlay("CATCHER_RED_BUTTON"));
    for (const char *id : {"inv_LUMPSUGAR_o", "CH1-Compartment-ho_pensne_o", "CH1-Compartment-ho_seeds_o"})
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // The photograph cannot be taken until the button has been pressed and its animation has given
    // input back.
    EXPECT_FALSE(kit.Object("CH1-Compartment-ho_photo_o")->IsMouseActive());
    ASSERT_TRUE(kit.Click("CATCHER_RED_BUTTON"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    EXPECT_EQ(Alpha("CH1-Compartment-ho_photo_o"), 255);
    EXPECT_TRUE(ContentKit::Find(kit, "CH1-Compartment-ho_photo_o"));

    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The second pass has its own reward, so the variable must no longer hold POINTER.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "LUMPSUGAR");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH1-Compartment", "LUMPSUGAR"));
}

// The cut is made but the pointer is not taken, so the return has to rebuild the opened bag with
// the object still in it.
TEST_F(Compartment, ReenteringAfterTheCutRestoresItWithoutAnimations) {
    Mire::Tutorial::DisableAll();
    kit.Step(40);
    CutSaddle();
    Reenter();
    EXPECT_EQ(Alpha("CH1-Compartment-ho_zaplatka-tkan_f"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment-ho_zaplatka-tkan2_f"), 255);
    EXPECT_EQ(Alpha("CH1-Compartment-ho_razor_a"), 0);
    for (const char *catcher : {"CATCHER_RAZOR", "CATCHER_SADDLE", "CATCHER_SADDLE_MSG"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;
    // Two things must be restored for the pointer: that it takes clicks, and that its container
    // counts as open.
    EXPECT_TRUE(kit.Object("inv_POINTER_o")->IsMouseActive());
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer("inv_POINTER_o"));
    // No vertex animation of the cut was made again.
    for (Mire::BaseGameObj *obj : Scene()->GetObjectList())
        EXPECT_EQ(dynamic_cast<Mire::VertexAnimObj *>(obj), nullptr);
    EXPECT_TRUE(ContentKit::Find(kit, "inv_POINTER_o"));
}

// The only test here that plays with the tutorial left on. The steps are checked by number, each
// active until the player does what it asks for.
TEST_F(Compartment, TheTutorialTeachesTheFindThenTheTools) {
    EXPECT_TRUE(Mire::Tutorial::IsStepActive(4));
    // The step before is already disabled when the scene's first one stands.
    EXPECT_TRUE(Mire::Tutorial::IsStepDisabled(3));
    // Step 4's blocker lets only the apple be found.
    EXPECT_FALSE(ContentKit::Find(kit, "CH1-Compartment-ho_ant_o"));
    ASSERT_TRUE(ContentKit::Find(kit, "CH1-Compartment-ho_apple_o"));
    EXPECT_TRUE(Mire::Tutorial::IsStepDisabled(4));
    // Step 5 does not follow at once. It must be absent right after the find and present 200 steps
    // later.
    EXPECT_FALSE(Mire::Tutorial::IsStepActive(5));
    kit.Step(200);
    EXPECT_TRUE(Mire::Tutorial::IsStepActive(5));
    CutSaddle();
    // Using the razor on the saddle is what step 5 waits for, so the cut disables it.
    EXPECT_TRUE(Mire::Tutorial::IsStepDisabled(5));
    EXPECT_TRUE(Scene()->IsPointerPending());
    // The next find takes the pointer's case away for good.
    ASSERT_TRUE(ContentKit::Find(kit, "CH1-Compartment-ho_ant_o"));
    // The flag is set by finding the ant. This test never clicks the pointer itself.
    EXPECT_TRUE(Flag("isPointerTaken"));
    EXPECT_EQ(Alpha("CH1-Compartment-ho_zaplatka-ukazki-gear_f"), 0);
}

// Covers three ways back to a finished search: leaving while its window waits, entering it again
// later, and starting the game once more. The item list must read the same after each.
TEST_F(Compartment, ADoneSearchGivesItsRewardOnceWhateverWayItIsEnteredAgain) {
    Mire::Tutorial::DisableAll();
    kit.Step(40);
    ContentKit::PlayTheCompartmentSearch(kit);
    // A failed ASSERT inside the helper ends only the helper, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    // The game left while the completion window waits: it comes back with its reward, handed over once.
    Reenter();
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    ASSERT_TRUE(SearchReward::Collected(kit, "CH1-Compartment", "POINTER"));
    // Gives a second handover time to happen before the items are counted.
    kit.Step(100);
    // The whole list is compared, so a count of two or an extra item would fail.
    EXPECT_EQ(ContentKit::CarriedItems(kit), std::vector<std::string>{"POINTER x1"});

    // Entered again in the story, the search stands done: no window, no second pointer, here or back in
    // the compartment. (Its door in the hall of doors leads into a search of the halls' own.)
    const int received = kit.SfxPlays("misc/item_recieve");
    ASSERT_TRUE(kit.EnterScene(kScene));
    // That no window opens can only be shown by waiting long enough for one to appear.
    kit.Step(300);
    EXPECT_FALSE(Scene()->IsCompletionPending());
    EXPECT_EQ(kit.GameVarInt("HIDEN_COMPLETE_WINDOW"), 0);
    // The catcher is used as a pointer in the next line, so a missing one has to end the test
    // here.
    ASSERT_NE(Scene()->GetBackCatcher(), nullptr);
    ASSERT_TRUE(kit.ClickObject(Scene()->GetBackCatcher())) << kit.refusal;
    // The change of scene takes time, so the id is polled for up to 300 steps.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH1-Compartment"; }, 300));
    kit.Step(200);
    // The sound count was taken before the second entry. An unchanged number shows that nothing
    // was handed over in the meantime.
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received);
    EXPECT_EQ(ContentKit::CarriedItems(kit), std::vector<std::string>{"POINTER x1"});
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    // No scene is entered after this start, so the list comes from what the game kept.
    EXPECT_EQ(ContentKit::CarriedItems(kit), std::vector<std::string>{"POINTER x1"});
}

} // namespace Chapter1_CompartmentHO_test
