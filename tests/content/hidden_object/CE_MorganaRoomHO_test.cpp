// Morgana's room searched as a player does it: the spire goes onto the dart, the dart into the target, and
// the board comes out only once the bullseye has shaken; the quill writes the autograph, which appears
// while the quill still moves; the hint follows the tools; a half-played room comes back from its
// variables alone.
#include "content/hidden_object/CE_MorganaRoomHO.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CE_MorganaRoomHO_test {

// The two objects that start hidden and are earned with tools: the board by spire and dart, the
// autograph by the quill. The play-through finds them by hand and skips them in its closing loop.
const char kScene[] = "CE-MorganaRoom-HO";
const char kBoard[] = "CE-MorganaRoom-HO_board_o";
const char kAutograph[] = "CE-MorganaRoom-HO_autograph_o";
// Drawn until the spire is on the dart. The board's hint expects this object in its list even
// after it has gone from view.
const char kNoSpire[] = "CE-MorganaRoom-HO_dart-without-spire_f";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kPass = {
    "inv_CE-TWEEZERS_o",           "CE-MorganaRoom-HO_star_o",          "CE-MorganaRoom-HO_whistle_o",
    "CE-MorganaRoom-HO_board_o",   "CE-MorganaRoom-HO_cookies_o",       "CE-MorganaRoom-HO_fly_o",
    "CE-MorganaRoom-HO_chaplet_o", "CE-MorganaRoom-HO_autograph_o",     "CE-MorganaRoom-HO_soldier_o",
    "CE-MorganaRoom-HO_fleur-de-lis_o", "CE-MorganaRoom-HO_owl_o", "CE-MorganaRoom-HO_button-in-the-flower_1"};
// Tools, patch, catchers and animations, none of which is searched for, so kPass does not hold
// them. The folder test joins the two lists.
const std::vector<std::string> kScriptIds = {"CE-MorganaRoom-HO_spire-from-dart_a",
                                             "CE-MorganaRoom-HO_spire-from-dart_s",
                                             "CE-MorganaRoom-HO_dart_a",
                                             "CE-MorganaRoom-HO_dart_s",
                                             "CE-MorganaRoom-HO_feather_a",
                                             "CE-MorganaRoom-HO_feather_s",
                                             "CE-MorganaRoom-HO_dart-without-spire_f",
                                             "CATCHER_DART",
                                             "CATCHER_TARGET",
                                             "CATCHER_PICTURES",
                                             "Dart_VAO",
                                             "Bullseye_VAO",
                                             "Feather_VAO"};

const char kNoPiece[] = "That won't work here.";

// Tests share the chain spire, dart, board and the separate step quill, autograph. Each tool is
// checked by its effects: a flag, its transparency, its catcher leaving play and what becomes
// visible.
class MorganaRoom : public ContentKit::SceneFixture<Mire::CE_MorganaRoomHO> {
protected:
    MorganaRoom() : SceneFixture(kScene) {}
    // Callers dereference the result at once, so the id must name an animation the scene holds.
    Mire::VertexAnimObj *Anim(const char *id) { return ContentKit::Anim(kit, id); }
    // The spire onto the dart, the dart into the target, and the bullseye's shake to its end.
    void ThrowDart() {
        // The order matters: the dart cannot be picked up until the spire has been used on
        // CATCHER_DART.
        Carry(Scene()->GetSpire(), "CATCHER_DART");
        Carry(Scene()->GetDart(), "CATCHER_TARGET");
    }
};

TEST_F(MorganaRoom, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = kScriptIds;
    ids.insert(ids.end(), kPass.begin(), kPass.end());
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the missing ids.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
}

TEST_F(MorganaRoom, PlaysToTheTweezersThroughTheWindow) {
    // The panel's lines follow the order of kPass, the tweezers first and the button last.
    EXPECT_EQ(ContentKit::PanelTexts(kit),
              (std::vector<std::string>{"Tweezers", "Star", "Whistle", "Board", "Cookies", "Fly", "Chaplet",
                                        "Autograph", "Soldier", "Fleur-de-lis", "Owl", "Button in the flower"}));
    EXPECT_FALSE(Shown(kBoard));
    EXPECT_FALSE(Shown(kAutograph));
    EXPECT_FALSE(ContentKit::Find(kit, kBoard));
    for (const char *catcher : {"CATCHER_DART", "CATCHER_TARGET", "CATCHER_PICTURES"})
        EXPECT_EQ(RemarkOn(catcher), kNoPiece) << catcher;

    // The dart can't be taken without its spire; the hint for the board shows the spire and flies to the
    // dart.
    Mire::DreamInteractiveObjExt *dart = Scene()->GetDart();
    int x = 0, y = 0;
    // No clickable point is found for the dart yet, so x and y for the click come from
    // SpotOfObject below.
    EXPECT_FALSE(kit.PointOfObject(dart, x, y));
    ASSERT_TRUE(kit.SpotOfObject(dart, x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    EXPECT_NE(dart->GetState(), Mire::DreamInteractiveObj::kCarried);
    // Read while the spire still lies in its place, because the hint is expected at exactly these
    // coordinates.
    const Mire::BaseGameObj *spireHome = Scene()->GetSpire();
    EXPECT_TRUE(HintButton::ShowsAt(kit, kBoard, spireHome->mX, spireHome->mY, {kit.Object(kNoSpire)}));

    Carry(Scene()->GetSpire(), "CATCHER_DART");
    EXPECT_TRUE(Flag("isSpireUsed"));
    EXPECT_EQ(kit.SfxPlays("CE_morgana_room/insert_plastic"), 1);
    EXPECT_EQ(Scene()->GetSpire()->mAlpha, 0);
    EXPECT_FALSE(Shown(kNoSpire));
    EXPECT_FALSE(InPlay("CATCHER_DART"));
    EXPECT_TRUE(dart->IsMouseActive());
    // With the spire used, the hint moves from the spire's place to 618.35, 201, while the listed
    // object stays the same.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kBoard, 618.35f, 201, {kit.Object(kNoSpire)}));

    // The board stays hidden and locked while the dart flies and the bullseye shakes.
    ASSERT_TRUE(ContentKit::DropOn(kit, dart, "CATCHER_TARGET"));
    // A single step, so the flag, the sound and the input layer are seen at the start of the throw
    // and not after it.
    kit.Step();
    EXPECT_TRUE(Flag("isDartUsed"));
    EXPECT_EQ(kit.SfxPlays("CE_morgana_room/darts"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    // The checks below mean something only during the shake, so the test stops here if it does not
    // begin within 200 steps.
    ASSERT_TRUE(kit.StepUntil([&] { return Anim("Bullseye_VAO")->IsPlaying(); }, 200));
    EXPECT_FALSE(Shown(kBoard));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kBoard));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    EXPECT_TRUE(Shown(kBoard));
    // The two animations end differently: the dart stays on its last frame, the bullseye
    // disappears.
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "Dart_VAO"));
    EXPECT_FALSE(Shown("Bullseye_VAO"));
    EXPECT_FALSE(InPlay("CATCHER_TARGET"));
    EXPECT_EQ(dart->mAlpha, 0);
    // No tool is left to use, so the hint points at the board alone, with no second object listed.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kBoard, kit.Object(kBoard)));
    EXPECT_TRUE(ContentKit::Find(kit, kBoard));
    // The flag expected once the board is found goes by this name; renaming it in the scene alone
    // fails here.
    EXPECT_TRUE(Flag("isAppleTaken"));

    // The autograph appears at the quill's marker, while the quill still writes.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kAutograph, kit.Object(kAutograph), {Scene()->GetFeather()}));
    ASSERT_TRUE(HoSharedTestKit::DropOn(kit, Scene()->GetFeather(), "CATCHER_PICTURES"));
    kit.Step();
    EXPECT_TRUE(Flag("isFeatherUsed"));
    EXPECT_EQ(kit.SfxPlays("CE_morgana_room/quill_pen"), 1);
    // Hidden after one step, then shown while Feather_VAO still plays: together these checks prove
    // that the autograph does not wait for the animation's end.
    EXPECT_FALSE(Shown(kAutograph));
    ASSERT_TRUE(kit.StepUntil([&] { return Shown(kAutograph); }, 200));
    EXPECT_TRUE(Anim("Feather_VAO")->IsPlaying());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    EXPECT_FALSE(Shown("Feather_VAO"));
    EXPECT_FALSE(InPlay("CATCHER_PICTURES"));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kAutograph, kit.Object(kAutograph)));
    EXPECT_TRUE(ContentKit::Find(kit, kAutograph));
    EXPECT_TRUE(Flag("isAutographTaken"));

    // Two of the twelve are already found; the ten left here, the tweezers among them, finish the
    // search.
    for (const std::string &id : kPass) {
        if (id == kBoard || id == kAutograph) continue;
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    }
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The reward's name is the object id inv_CE-TWEEZERS_o without its prefix and suffix.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CE-TWEEZERS");
    EXPECT_TRUE(SearchReward::Collected(kit, "CE-MorganaRoom", "CE-TWEEZERS"));
    EXPECT_EQ(HoSharedTestKit::BoxesNaming(kit, {"MorganaRoom", "_VAO", "CATCHER", "NO_CASUAL", "TWEEZERS"}),
              std::vector<std::string>());
}

// Two returns catch different halves: first the dart thrown and the quill unused, then the board
// found and the autograph written but not yet found.
TEST_F(MorganaRoom, ReenteringRestoresTheThrownDartAndTheWrittenAutograph) {
    ThrowDart();
    Reenter();
    // The dart stands in the target without the bullseye playing again; the board waits to be found.
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "Dart_VAO"));
    EXPECT_FALSE(Shown("Bullseye_VAO"));
    EXPECT_TRUE(Shown(kBoard));
    EXPECT_EQ(Scene()->GetSpire()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetDart()->mAlpha, 0);
    EXPECT_FALSE(Shown(kNoSpire));
    EXPECT_FALSE(InPlay("CATCHER_DART"));
    EXPECT_FALSE(InPlay("CATCHER_TARGET"));
    EXPECT_FALSE(Shown(kAutograph));
    EXPECT_TRUE(InPlay("CATCHER_PICTURES"));
    // Found before the second return, so that the check there shows a found board stays away,
    // unlike one merely uncovered.
    ASSERT_TRUE(ContentKit::Find(kit, kBoard));
    Carry(Scene()->GetFeather(), "CATCHER_PICTURES");

    Reenter();
    EXPECT_FALSE(Shown(kBoard));
    EXPECT_TRUE(Shown(kAutograph));
    EXPECT_EQ(Scene()->GetFeather()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATCHER_PICTURES"));
    EXPECT_TRUE(ContentKit::Find(kit, kAutograph));
}

// The state between the two tools: the spire is spent, yet the board must stay locked until the
// dart is thrown.
TEST_F(MorganaRoom, SpireAloneLeavesTheDartToBeThrownAfterReentry) {
    Carry(Scene()->GetSpire(), "CATCHER_DART");
    Reenter();
    EXPECT_EQ(Scene()->GetSpire()->mAlpha, 0);
    EXPECT_TRUE(Scene()->GetDart()->IsMouseActive());
    EXPECT_FALSE(Shown(kBoard));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kBoard));
    // The same position as in the unbroken play-through, so the hint's stage is restored too.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kBoard, 618.35f, 201, {kit.Object(kNoSpire)}));
    // The restored dart must also work, not just look right: throwing it still frees the board.
    Carry(Scene()->GetDart(), "CATCHER_TARGET");
    EXPECT_TRUE(ContentKit::Find(kit, kBoard));
}

} // namespace CE_MorganaRoomHO_test
