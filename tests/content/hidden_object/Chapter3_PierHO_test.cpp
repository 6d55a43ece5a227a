// The pier searched twice as a player does it: the button opens the crab cage and the two boards complete
// the grampus in the first pass, the fish lures the gull in the second; the hint follows the tools; a
// scene left half played comes back from its variables alone.
#include "content/hidden_object/Chapter3_PierHO.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Chapter3_PierHO_test {

// Plays the pier's search through a kit that clicks, carries pieces and steps time, then reads
// back what the scene shows, stores and sounds. Within a test the steps build on each other:
// ordinary finds, then puzzles, then completion. Carrying a piece to its catcher sets a scene
// variable, and that variable decides what is clickable and where the hint goes. The second pass
// opens through RearmScene followed by Reenter, in that order, because the list is chosen on
// entry. Pieces are fetched through Scene() at each use, so they belong to the scene currently
// entered.
const char kScene[] = "CH3-Pier-HOdouble";
// The spelling is the key itself and matches the last entry of kPass1 exactly. FindAllBut compares
// whole strings, so correcting it in one place would make the crab count as an ordinary find.
const char kCrab[] = "CH3-Pier-HOdouble_-rab-ho1_o";
const char kGrampus[] = "CH3-Pier-HOdouble_assembled-grampus-ho1_o";
const char kGull[] = "CH3-Pier-HOdouble_gull-click-zone-ho2_o";
const char kCrabPatch[] = "CH3-Pier-HOdouble_crab-patch_z";
const char kPlate[] = "CH3-Pier-HOdouble_fish-in-the-plate-ho2_f";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kPass1 = {
    "inv_CH3-FIGURE-1-BUTTERFLY_o",       "CH3-Pier-HOdouble_assembled-grampus-ho1_o",
    "CH3-Pier-HOdouble_watermalon-ho1_o", "CH3-Pier-HOdouble_star-ho1_o",
    "CH3-Pier-HOdouble_cherry-ho1_o",     "CH3-Pier-HOdouble_horse-ho1_o",
    "CH3-Pier-HOdouble_trumpet-ho1_o",    "CH3-Pier-HOdouble_number-35-ho1_o",
    "CH3-Pier-HOdouble_number-99-ho1_o",  "CH3-Pier-HOdouble_picture-ho1_o",
    "CH3-Pier-HOdouble_frog-ho1_o",       "CH3-Pier-HOdouble_-rab-ho1_o"};
const std::vector<std::string> kPass2 = {
    "inv_CH3-FIGURE-1-SPIDER_o",         "CH3-Pier-HOdouble_gull-click-zone-ho2_o",
    "CH3-Pier-HOdouble_beetle-ho2_o",    "CH3-Pier-HOdouble_digit-2-ho2_o",
    "CH3-Pier-HOdouble_cat-ho2_o",       "CH3-Pier-HOdouble_deer-ho2_o",
    "CH3-Pier-HOdouble_dragonfly-ho2_o", "CH3-Pier-HOdouble_shell-ho2_o",
    "CH3-Pier-HOdouble_globe-ho2_o",     "CH3-Pier-HOdouble_feather-ho2_o",
    "CH3-Pier-HOdouble_flower-ho2_o",    "CH3-Pier-HOdouble_origami-ho2_o"};
// Pieces, patches, catchers and animations that are not search targets. The folder test joins them
// with both passes, so an id newly named by the script belongs here too.
const std::vector<std::string> kScriptIds = {"CH3-Pier-HOdouble_button-ho1_a",
                                             "CH3-Pier-HOdouble_button-ho1_s",
                                             "CH3-Pier-HOdouble_right-board-grampus-ho1_a",
                                             "CH3-Pier-HOdouble_left-board-gampus-ho1_a",
                                             "CH3-Pier-HOdouble_fish-for-gull_a",
                                             "CH3-Pier-HOdouble_fish-for-gull_s",
                                             "CH3-Pier-HOdouble_crab-patch_z",
                                             "CH3-Pier-HOdouble_without-button-ho1_f",
                                             "CH3-Pier-HOdouble_button-not-pressed-ho1_f",
                                             "CH3-Pier-HOdouble_right-board-grampus-patch-ho1_f",
                                             "CH3-Pier-HOdouble_left-board-grampus-patch-ho1_f",
                                             "CH3-Pier-HOdouble_fish-in-the-plate-ho2_f",
                                             "CATHCER_BUTTON",
                                             "CATHCER_KASATKA",
                                             "CATHCER_PUTFISH",
                                             "KrabKarzina_VAO",
                                             "ChaykaLetit02_VAO",
                                             "ChaykaVtikaet01_VAO"};

// The four colour components expected on a panel line whose object cannot be taken yet, here the
// crab before its cage is open.
const std::vector<int> kLockedColour = {83, 177, 102, 255};
const char kNoPiece[] = "That won't work here.";

class Pier : public ContentKit::SceneFixture<Mire::Chapter3_PierHO> {
protected:
    Pier() : SceneFixture(kScene) {}
    // Finds the pass in list order and skips the ids in puzzles, which the caller must solve
    // itself. Failures are EXPECTs that name the id, so one missed object does not hide the
    // others. With kPass1 and two puzzles it makes 10 of the 12 finds.
    void FindAllBut(const std::vector<std::string> &pass, const std::vector<std::string> &puzzles) {
        for (const std::string &id : pass) {
            if (std::find(puzzles.begin(), puzzles.end(), id) != puzzles.end()) continue;
            EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
        }
    }
};

TEST_F(Pier, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = kScriptIds;
    ids.insert(ids.end(), kPass1.begin(), kPass1.end());
    ids.insert(ids.end(), kPass2.begin(), kPass2.end());
    // 18 script ids and 12 from each pass make 42 to look up. Comparing with an empty list rather
    // than testing a bool makes a failure print the missing ids.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
}

TEST_F(Pier, BothPassesPlayToTheirRewardsThroughTheWindow) {
    EXPECT_EQ(
        ContentKit::PanelTexts(kit),
        (std::vector<std::string>{"Butterfly figure", "Grampus", "Watermelon", "Star", "Cherry", "Horse",
                                  "Trumpet", "Number 35", "Number 99", "Picture", "Frog", "Crab"}));
    EXPECT_FALSE(Shown(kCrab));
    // Lines count from 0 in the order of the panel texts above, so 11 is the twelfth line, the
    // crab.
    EXPECT_EQ(ContentKit::PanelColor(kit, 11), kLockedColour);
    // Two targets stay unfound, so the pass cannot complete while the puzzles are being checked.
    FindAllBut(kPass1, {kCrab, kGrampus});

    // The crab: the hint shows the button's place and flies to the button until it is pressed.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kCrab, kit.Object("CATHCER_BUTTON"), {Scene()->GetButton()}));
    // The remark has to be tried before the button is carried over: afterwards a click on the same
    // catcher presses the button instead.
    EXPECT_EQ(RemarkOn("CATHCER_BUTTON"), kNoPiece);
    Carry(Scene()->GetButton(), "CATHCER_BUTTON");
    EXPECT_TRUE(Flag("isButtonPlaced"));
    EXPECT_EQ(kit.SfxPlays("CH3-Pier/ho_insert_button"), 1);
    EXPECT_EQ(Scene()->GetButton()->mAlpha, 0);
    EXPECT_FALSE(Shown("CH3-Pier-HOdouble_without-button-ho1_f"));
    // Placing does not retire the catcher, because the press that follows lands on it as well. It
    // leaves play once the button is pressed.
    EXPECT_TRUE(InPlay("CATHCER_BUTTON"));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kCrab, kit.Object("CATHCER_BUTTON")));
    ASSERT_TRUE(kit.Click("CATHCER_BUTTON"));
    // The press moves input to layer 1 while the cage opens. The wait below is an ASSERT because
    // the crab cannot be taken until input is back.
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    // Some further steps after input returns, so that the patch and the button picture have
    // settled before their visibility is read.
    kit.Step(30);
    EXPECT_EQ(kit.SfxPlays("CH3-Pier/chain_crab"), 1);
    EXPECT_TRUE(Flag("isButtonPressed"));
    EXPECT_FALSE(InPlay("CATHCER_BUTTON"));
    EXPECT_TRUE(Shown(kCrabPatch));
    EXPECT_FALSE(Shown("CH3-Pier-HOdouble_button-not-pressed-ho1_f"));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kCrab, kit.Object(kCrab)));
    EXPECT_TRUE(ContentKit::Find(kit, kCrab));
    EXPECT_TRUE(Flag("isCrabTaken"));

    // The grampus: one board leaves it unclickable, the second releases it; the hint flies to the boards
    // still missing.
    EXPECT_EQ(RemarkOn("CATHCER_KASATKA"), kNoPiece);
    // Neither board is placed, so the hint may start from both. After the right one is used the
    // list shrinks to the left one, and after both it is empty.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGrampus, kit.Object(kGrampus),
                                    {Scene()->GetRightBoard(), Scene()->GetLeftBoard()}));
    Carry(Scene()->GetRightBoard(), "CATHCER_KASATKA");
    EXPECT_TRUE(Flag("isFirstPartPlaced"));
    EXPECT_FALSE(Clickable(kGrampus));
    // Both boards share this catcher, so it has to outlive the first drop or the second board
    // would have nowhere to go.
    EXPECT_TRUE(InPlay("CATHCER_KASATKA"));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGrampus, kit.Object(kGrampus), {Scene()->GetLeftBoard()}));
    Carry(Scene()->GetLeftBoard(), "CATHCER_KASATKA");
    EXPECT_TRUE(Flag("isSecondPartPlaced"));
    // The count runs over the whole test: one play for each board gives 2.
    EXPECT_EQ(kit.SfxPlays("CH3-Pier/wood_log"), 2);
    EXPECT_FALSE(InPlay("CATHCER_KASATKA"));
    EXPECT_TRUE(Clickable(kGrampus));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGrampus, kit.Object(kGrampus)));
    EXPECT_TRUE(ContentKit::Find(kit, kGrampus));
    EXPECT_TRUE(Flag("isKasatkaTaken"));
    // The grampus is the twelfth find: 10 ordinary ones, the crab, then this one.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The window names the item without the prefix and suffix of its search id:
    // inv_CH3-FIGURE-1-BUTTERFLY_o becomes CH3-FIGURE-1-BUTTERFLY.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-FIGURE-1-BUTTERFLY");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-Pier", "CH3-FIGURE-1-BUTTERFLY"));

    // The pier counts the pass up, re-arms the search and hands the reward over.
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    // Stores pass 2 under the pier's variable. It must precede Reenter, which builds the panel
    // from the stored pass.
    Mire::HidenSceneBase::RearmScene(kScene, L"Chapter3_PierHO_Iteration", 2);
    Reenter();
    EXPECT_EQ(ContentKit::PanelTexts(kit),
              (std::vector<std::string>{"Spider figure", "Gull", "Beetle", "Digit 2", "Cat", "Deer",
                                        "Dragonfly", "Shell", "Globe", "Feather", "Flower", "Origami"}));
    // None of the first pass's pieces is left, whatever its variables say.
    for (Mire::BaseGameObj *piece : {static_cast<Mire::BaseGameObj *>(Scene()->GetButton()),
                                     static_cast<Mire::BaseGameObj *>(Scene()->GetRightBoard()),
                                     static_cast<Mire::BaseGameObj *>(Scene()->GetLeftBoard())}) {
        // Alpha and mouse are checked separately, since an invisible piece could still take a
        // click. The casts give the three pointers the one type a braced list needs.
        EXPECT_EQ(piece->mAlpha, 0);
        EXPECT_FALSE(piece->IsMouseActive());
    }
    EXPECT_FALSE(Shown(kCrabPatch));
    EXPECT_FALSE(InPlay("CATHCER_BUTTON"));
    EXPECT_FALSE(InPlay("CATHCER_KASATKA"));
    EXPECT_FALSE(Shown(kGull));
    EXPECT_FALSE(Shown(kPlate));
    // Eleven finds, with the gull kept back as the twelfth.
    FindAllBut(kPass2, {kGull});

    // The gull: the hint shows the plate and flies to the fish until the gull has landed.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGull, kit.Object("CATHCER_PUTFISH"), {Scene()->GetFish()}));
    EXPECT_EQ(RemarkOn("CATHCER_PUTFISH"), kNoPiece);
    Carry(Scene()->GetFish(), "CATHCER_PUTFISH");
    EXPECT_TRUE(Flag("isFishPlaced"));
    EXPECT_EQ(kit.SfxPlays("CH3-Pier/seagull"), 1);
    EXPECT_FALSE(kit.Object("ChaykaLetit02_VAO")->mVisible);
    EXPECT_TRUE(Shown(kPlate));
    EXPECT_FALSE(InPlay("CATHCER_PUTFISH"));
    auto *pecks = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("ChaykaVtikaet01_VAO"));
    // Stops the test here if the id is absent or of another type, because the pointer is
    // dereferenced below.
    ASSERT_NE(pecks, nullptr);
    EXPECT_EQ(pecks->mAlpha, 255);
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGull, kit.Object(kGull)));
    EXPECT_TRUE(ContentKit::Find(kit, kGull));
    EXPECT_TRUE(Flag("isChaykaTaken"));
    // The pecking bird is opaque until the gull is taken; these steps give it time to go before
    // its alpha is read as 0.
    kit.Step(30);
    EXPECT_EQ(pecks->mAlpha, 0);
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-FIGURE-1-SPIDER");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-Pier", "CH3-FIGURE-1-SPIDER"));

    // The kit is the same for both passes, so this covers boxes raised in either. A box may exist,
    // but its text must not contain an internal id or name; the match is case-sensitive.
    for (const std::string &box : kit.errorBoxes)
        for (const char *word : {"PIER_", "Pier", "CH3-FIGURE", "CATHCER", "_VAO", "NO_CASUAL"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;
}

TEST_F(Pier, TheGullsFishWaitsForTheSecondPass) {
    // In the first pass the fish, its plate and the gull are put away and the plate's catcher is out of
    // play, whatever is clicked there.
    Mire::DreamInteractiveObj *fish = Scene()->GetFish();
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->mAlpha, 0);
    EXPECT_FALSE(fish->IsMouseActive());
    EXPECT_FALSE(InPlay("CATHCER_PUTFISH"));
    EXPECT_FALSE(Shown(kPlate));
    EXPECT_FALSE(Shown(kGull));
    // The drop itself must be refused. The steps after it leave room for a delayed reaction, so
    // the unset flag and the silent gull mean that nothing was started.
    EXPECT_FALSE(ContentKit::DropOn(kit, fish, "CATHCER_PUTFISH"));
    kit.Step(50);
    EXPECT_FALSE(Flag("isFishPlaced"));
    EXPECT_EQ(kit.SfxPlays("CH3-Pier/seagull"), 0);

    // A first pass left and entered again still keeps them away.
    Reenter();
    // Asked from Scene() again rather than through fish, which was fetched before the re-entry.
    EXPECT_EQ(Scene()->GetFish()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_PUTFISH"));
    EXPECT_FALSE(Shown(kPlate));
}

TEST_F(Pier, ReenteringTheFirstPassRestoresTheOpenCageAndOneBoard) {
    Carry(Scene()->GetButton(), "CATHCER_BUTTON");
    // The set-up steps are ASSERTs: if the cage did not open or the crab was not taken, the checks
    // after Reenter would describe another state.
    ASSERT_TRUE(kit.Click("CATHCER_BUTTON"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(ContentKit::Find(kit, kCrab));
    Carry(Scene()->GetRightBoard(), "CATHCER_KASATKA");

    Reenter();
    auto *cage = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("KrabKarzina_VAO"));
    ASSERT_NE(cage, nullptr);
    EXPECT_FALSE(cage->IsPlaying());
    ASSERT_NE(cage->GetAnimation(), nullptr);
    // A restored cage rests on its final frame without replaying. Frames count from 0, so an
    // animation of 20 frames would stop at 19.
    EXPECT_FLOAT_EQ(cage->mFrame, float(cage->GetAnimation()->frameCount - 1));
    EXPECT_TRUE(Shown(kCrabPatch));
    EXPECT_FALSE(Shown(kCrab));
    EXPECT_FALSE(InPlay("CATHCER_BUTTON"));
    EXPECT_EQ(Scene()->GetButton()->mAlpha, 0);
    // One board lies on the grampus: the other is still to come.
    EXPECT_EQ(Scene()->GetRightBoard()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetLeftBoard()->mAlpha, 255);
    // Each patch stands for a board still missing: the right one is gone with its board placed,
    // the left one remains.
    EXPECT_FALSE(Shown("CH3-Pier-HOdouble_right-board-grampus-patch-ho1_f"));
    EXPECT_TRUE(Shown("CH3-Pier-HOdouble_left-board-grampus-patch-ho1_f"));
    EXPECT_TRUE(InPlay("CATHCER_KASATKA"));
    EXPECT_FALSE(Clickable(kGrampus));
    // Finishing with the second board alone shows that the first was restored as placed and not
    // merely drawn so.
    Carry(Scene()->GetLeftBoard(), "CATHCER_KASATKA");
    EXPECT_TRUE(ContentKit::Find(kit, kGrampus));
}

} // namespace Chapter3_PierHO_test
