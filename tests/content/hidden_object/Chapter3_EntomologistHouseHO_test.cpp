// The entomologist's house search played twice with the scene test kit on the placeholder tree: the
// drawer, the beetle on the locker's carving, the locker and the scrap on the birdcage in the first pass;
// after the location's re-arm the two gears, the shelf and the seed; what a new visit restores; where the
// hint points at each step.
#include "content/hidden_object/Chapter3_EntomologistHouseHO.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedFixture.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <string>
#include <vector>

namespace Chapter3_EntomologistHouseHO_test {

// Plays both passes of the entomologist's house on one scene and checks catchers, flags, alphas,
// sounds and hint positions after each step. The first pass is a chain: the drawer yields the
// beetle, the beetle makes the locker openable, and the locker holds the scrap that frees the
// bird. The second pass starts through RearmAndRevisit with the pass variable set to 2 and keeps
// the furniture opened before. Its two puzzles, gears and seed, are independent of each other. The
// last test leaves each pass half played and checks what a new visit rebuilds.
const char kScene[] = "CH3-EntomologistHouse-HOdouble";
// A std::string, so that P + "name" concatenates; two plain literals could not be added. It must
// stay above kFolderIds, which uses it while being initialised, and globals in one source file are
// initialised in order of definition.
const std::string P = "CH3-EntomologistHouse-HOdouble_";
const wchar_t kPassVariable[] = L"Chapter3_EntomologistHouseHO_Iteration";

// Typed from the scene's description, independently of the scene code and of its folder.
const std::vector<std::string> kFolderIds{
    "inv_CH3-PENCIL_o", P + "spider-ho1_o", P + "camera-ho1_o", P + "hat-ho1_o", P + "charter-ho1_o",
    P + "belt-ho1_o", P + "net-ho1_o", P + "magnifier-ho1_o", P + "bird-ho1_o", P + "grape-ho1_o",
    P + "cup-ho1_o", P + "feather-ho1_o", "inv_CH3-EMPTY-JAR_o", P + "binokular-ho2_o", P + "corkscrew-ho2_o",
    P + "candlestick-ho2_o", P + "sunwatch-ho2_o", P + "honeycomb-ho2_o", P + "violin-ho2_o", P + "ball-ho2_o",
    P + "chiken-mask-ho2_o", P + "flower-ho2_o", P + "rope-CRISPER-1-OPEN-ho2_o", P + "amber-ho2_o",
    P + "beatle-CRISPER-1-OPEN-ho1_a", P + "scrap-ho1_a", P + "scrap-ho1_s", P + "small-gear-ho2_a",
    P + "large-gear-ho2_a", P + "seed_a", P + "seed_s", P + "large-gear-in-the-shelf-ho2_f",
    P + "small-gear-in-the-shelf-ho2_f", P + "rope-patch-CRISPER-1-OPEN_o", P + "drawer-CRISPER-1-OPEN_f",
    P + "beatle-patch-CRISPER-1-OPEN_z", P + "locker-CRISPER-2-OPEN_z", P + "locker-CRISPER-2-CLOSE_z",
    P + "locker-without-bug-patch-ho1_f", P + "close-birdcage-patch-ho1_z", P + "close-shelf-with-gears-patch_z",
    "CATHCER_CRISP_1_OPEN", "CATHCER_CRISP_2_OPEN", "CATHCER_CRISP_2_APP", "CATHCER_BIRD_APP",
    "CATHCER_SMALL_GEAR", "CATHCER_GEAR_CLICK", "CATHCER_SEED_APP"};

class EntomologistTest : public ContentKit::SceneFixture<Mire::Chapter3_EntomologistHouseHO> {
protected:
    // Assigned in the body because enterSteps is inherited, and a constructor's initialiser list
    // can only set the class's own members.
    EntomologistTest() : SceneFixture(kScene) { enterSteps = 5; }
    // Progress of the shelf, read from the scene's game variable: 1 after the small gear, 2 after
    // the large one, 3 once the shelf has been opened.
    int GearState() const { return kit.GameVarInt(std::string(kScene) + "_gearState"); }
};

TEST_F(EntomologistTest, FolderHasEveryObjectTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kFolderIds), std::vector<std::string>());
}

TEST_F(EntomologistTest, PlaysBothPassesThroughTheWindow) {
    // First pass: the locker waits for the beetle, which lies in the closed drawer.
    EXPECT_FALSE(InPlay("CATHCER_CRISP_2_OPEN"));
    EXPECT_FALSE(InPlay("CATHCER_SMALL_GEAR"));
    // None of the four can be taken yet: the first three lie in the locker and the bird sits
    // behind the birdcage patch.
    for (const std::string &id : {P + "charter-ho1_o", P + "magnifier-ho1_o", P + "grape-ho1_o", P + "bird-ho1_o"})
        EXPECT_TRUE(Scene()->IsObjectInClosedContainer(id)) << id;
    // The hint leads to the first step still undone, not to the object's own place. Grape and bird
    // both depend on the drawer at this point, so they share one position.
    EXPECT_TRUE(HintButton::Shows(kit, P + "grape-ho1_o", 849, 466));
    EXPECT_TRUE(HintButton::Shows(kit, P + "bird-ho1_o", 849, 466));
    FindAll({"inv_CH3-PENCIL_o", P + "spider-ho1_o", P + "camera-ho1_o", P + "hat-ho1_o", P + "belt-ho1_o",
             P + "net-ho1_o", P + "cup-ho1_o", P + "feather-ho1_o"});

    // The carving is clicked before the beetle is available, so the scene answers with a remark
    // and its state does not advance.
    Press("CATHCER_CRISP_2_APP");
    EXPECT_EQ(Remark(), "NO_CASUAL_WRONG_ITEM1");
    Press("CATHCER_CRISP_1_OPEN");
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/open_wood_drawer"), 1);
    EXPECT_TRUE(Flag("CRISPER_1"));
    // Here the first point is the tool and the one in braces is where it belongs, the reverse of
    // the workshop test. The gear checks below show it: the braced (421, 241) stays while the
    // first point moves from one gear to the other.
    EXPECT_TRUE(HintButton::Shows(kit, P + "charter-ho1_o", 896, 504, {{775, 175}}));
    Carry(P + "beatle-CRISPER-1-OPEN-ho1_a", "CATHCER_CRISP_2_APP");
    EXPECT_TRUE(Flag("isBeltApp"));
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/insert_bug"), 1);
    // The two locker catchers swap: the one that takes the beetle leaves play and the one that
    // opens the door enters it.
    EXPECT_FALSE(InPlay("CATHCER_CRISP_2_APP"));
    EXPECT_TRUE(InPlay("CATHCER_CRISP_2_OPEN"));
    EXPECT_TRUE(HintButton::Shows(kit, P + "magnifier-ho1_o", 882, 183));
    // The bird's hint also points at the locker, because the scrap that frees it is still shut
    // inside.
    EXPECT_TRUE(HintButton::Shows(kit, P + "bird-ho1_o", 882, 183));

    Press("CATHCER_CRISP_2_OPEN");
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/open_glass_wood"), 1);
    EXPECT_TRUE(HintButton::ShowsItself(kit, P + "grape-ho1_o"));
    FindAll({P + "charter-ho1_o", P + "magnifier-ho1_o", P + "grape-ho1_o"});
    // With the locker open the scrap can be reached, so the bird's hint moves on to the scrap and
    // the birdcage.
    EXPECT_TRUE(HintButton::Shows(kit, P + "bird-ho1_o", 383, 419, {{911, 234}}));
    Carry(P + "scrap-ho1_a", "CATHCER_BIRD_APP");
    EXPECT_TRUE(Flag("isBirdFree"));
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/break_wood"), 1);
    EXPECT_EQ(ShownAlpha(P + "close-birdcage-patch-ho1_z"), 0);
    FindAll({P + "bird-ho1_o"});
    // ASSERT, since the second pass below builds on a finished first one.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-PENCIL");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-EntomologistHouse", "CH3-PENCIL"));

    // Second pass: drawer and locker stay open; the shelf takes both gears, then opens.
    RearmAndRevisit(kPassVariable, 2);
    // -1 means the id has no panel line: the first pass's names have been replaced by the new
    // list.
    EXPECT_EQ(ContentKit::PanelLineOf(kit, P + "charter-ho1_o"), -1);
    EXPECT_FALSE(InPlay("CATHCER_GEAR_CLICK"));
    EXPECT_TRUE(InPlay("CATHCER_SMALL_GEAR"));
    // Nine finds that need no puzzle in this pass. The rope lies in the drawer, which is still
    // open from the first pass. Ball and sun watch wait for the shelf and the flower for the seed,
    // which makes up the twelve.
    FindAll({"inv_CH3-EMPTY-JAR_o", P + "binokular-ho2_o", P + "corkscrew-ho2_o", P + "candlestick-ho2_o",
             P + "violin-ho2_o", P + "chiken-mask-ho2_o", P + "amber-ho2_o", P + "rope-CRISPER-1-OPEN-ho2_o",
             P + "honeycomb-ho2_o"});
    EXPECT_TRUE(HintButton::Shows(kit, P + "ball-ho2_o", 416, 87, {{421, 241}}));
    Press("CATHCER_SMALL_GEAR");
    EXPECT_EQ(Remark(), "NO_CASUAL_WRONG_ITEM1");
    Carry(P + "small-gear-ho2_a", "CATHCER_SMALL_GEAR");
    EXPECT_EQ(GearState(), 1);
    // Despite its name this catcher takes both gears, so it must stay in play after the first one.
    // Only at state 2 does it give way to the catcher that opens the shelf.
    EXPECT_TRUE(InPlay("CATHCER_SMALL_GEAR"));
    EXPECT_FALSE(InPlay("CATHCER_GEAR_CLICK"));
    EXPECT_EQ(ShownAlpha(P + "small-gear-in-the-shelf-ho2_f"), 255);
    EXPECT_TRUE(HintButton::Shows(kit, P + "sunwatch-ho2_o", 1029.65f, 542, {{421, 241}}));
    Carry(P + "large-gear-ho2_a", "CATHCER_SMALL_GEAR");
    EXPECT_EQ(GearState(), 2);
    // The count runs over the whole test, so 2 means one sound for each gear.
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/insert_gear"), 2);
    EXPECT_FALSE(InPlay("CATHCER_SMALL_GEAR"));
    EXPECT_TRUE(InPlay("CATHCER_GEAR_CLICK"));
    // Nothing is left to carry, so the hint has no second point and marks the shelf itself.
    EXPECT_TRUE(HintButton::Shows(kit, P + "ball-ho2_o", 421, 241));
    Press("CATHCER_GEAR_CLICK");
    // The opening takes time; state 3 and the finds behind the door are checked only after input
    // has returned.
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(GearState(), 3);
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/open_box_wood"), 1);
    FindAll({P + "ball-ho2_o", P + "sunwatch-ho2_o"});

    EXPECT_TRUE(HintButton::Shows(kit, P + "flower-ho2_o", 895, 423, {{666, 516}}));
    // The flower is hidden until the seed is used, yet its hint already works and leads to the
    // seed.
    EXPECT_EQ(ShownAlpha(P + "flower-ho2_o"), 0);
    Carry(P + "seed_a", "CATHCER_SEED_APP");
    EXPECT_TRUE(Flag("isFlower"));
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/flower"), 1);
    FindAll({P + "flower-ho2_o"});
    // A separate flag from isFlower: one records that the flower has grown, the other that it was
    // collected, and a new visit needs both to decide whether to show it.
    EXPECT_TRUE(Flag("isTakeFlower"));
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-EMPTY-JAR");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-EntomologistHouse", "CH3-EMPTY-JAR"));
    ExpectNoBoxNaming({"ENT_", "Entomologist", "CATHCER", "NO_CASUAL", "CH3-PENCIL", "CH3-EMPTY-JAR"});
}

TEST_F(EntomologistTest, NewVisitRestoresEachPassFromItsVariables) {
    // First pass half played: the drawer open, the beetle in place, the locker still shut.
    Press("CATHCER_CRISP_1_OPEN");
    Carry(P + "beatle-CRISPER-1-OPEN-ho1_a", "CATHCER_CRISP_2_APP");
    Reenter();
    // The three catchers together pin the half-played state: drawer done, beetle placed, locker
    // ready to open but not opened.
    EXPECT_TRUE(InPlay("CATHCER_CRISP_2_OPEN"));
    EXPECT_FALSE(InPlay("CATHCER_CRISP_1_OPEN"));
    EXPECT_FALSE(InPlay("CATHCER_CRISP_2_APP"));
    EXPECT_EQ(ShownAlpha(P + "locker-without-bug-patch-ho1_f"), 0);
    EXPECT_EQ(ShownAlpha(P + "beatle-CRISPER-1-OPEN-ho1_a"), 0);
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(P + "bird-ho1_o"));
    Press("CATHCER_CRISP_2_OPEN");
    // Only the grape is collected, so the second pass starts here from an unfinished first one,
    // with one found object whose hidden state has to last.
    FindAll({P + "grape-ho1_o"});

    // Second pass with the shelf open and the flower found: both stay so, the ball and the sun watch
    // are still there to find; the grape found before stays hidden in the open locker.
    RearmAndRevisit(kPassVariable, 2);
    Carry(P + "small-gear-ho2_a", "CATHCER_SMALL_GEAR");
    Carry(P + "large-gear-ho2_a", "CATHCER_SMALL_GEAR");
    Press("CATHCER_GEAR_CLICK");
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    Carry(P + "seed_a", "CATHCER_SEED_APP");
    FindAll({P + "flower-ho2_o"});
    Reenter();
    // Covers three reasons for being hidden: gears and seed used up, shelf door and inserted gears
    // gone with the opening, flower and grape already collected.
    for (const std::string &id : {P + "large-gear-in-the-shelf-ho2_f", P + "small-gear-in-the-shelf-ho2_f",
                                  P + "close-shelf-with-gears-patch_z", P + "small-gear-ho2_a", P + "large-gear-ho2_a",
                                  P + "flower-ho2_o", P + "seed_a", P + "grape-ho1_o"})
        EXPECT_EQ(ShownAlpha(id), 0) << id;
    // The birdcage was never opened in this test, but its catcher must be out of play as well,
    // because that puzzle belongs to the first pass.
    for (const char *catcher : {"CATHCER_SMALL_GEAR", "CATHCER_GEAR_CLICK", "CATHCER_SEED_APP", "CATHCER_BIRD_APP",
                                "CATHCER_CRISP_2_APP"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;
    // Being restored is not enough: what was not collected must still be findable, both behind the
    // opened shelf and, like the honeycomb, in plain view.
    FindAll({P + "ball-ho2_o", P + "sunwatch-ho2_o", P + "honeycomb-ho2_o"});
}

} // namespace Chapter3_EntomologistHouseHO_test
