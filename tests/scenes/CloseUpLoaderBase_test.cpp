// Close-ups: built from their own file over a location, framed around their biggest object, stacked,
// closed by the backdrop or the close button, and closed later through CloseAfter without taking a
// second close-up off the glint stack.
#include "scenes/CloseUpLoaderBase.h"

#include "framework/MireProfile.h"
#include "objects/MovieObj.h"
#include "scenes/HoGameSceneGlints.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

using Mire::BaseGameObj;
using Mire::CloseUpLoaderBase;
using namespace SceneTest;

namespace {

class CloseUpTest : public SceneFolderTest {
protected:
    // The base file has no objects, so the named objects the tests look up come from the close-up
    // files. Desk holds the cases that framing and loading must tell apart: two objects of equal
    // width, a larger catcher, one object with the mouse flag, and a video. The files are written
    // before LoadScene, because the scene reads its folder there.
    CloseUpTest() {
        WriteSceneFile("Place", {});
        WriteSceneFile(
            "Place",
            {{{"type", "Object"}, {"id", "paper"}, {"pos", "640,384"}, {"size", "640,480"}, {"layer", "7"}},
             {{"type", "Object"}, {"id", "pen"}, {"pos", "600,300"}, {"size", "640,100"}},
             {{"type", "CatcherClick"}, {"id", "drawer"}, {"pos", "640,384"}, {"size", "900,700"}},
             {{"type", "Object"}, {"id", "stamp"}, {"closeupNoBlockMouse", "1"}},
             {{"type", "MovieObj"}, {"id", "film"}, {"image", "letter"}}},
            "Desk");
        WriteSceneFile("Place",
                       {{{"type", "Object"}, {"id", "box"}, {"pos", "500,400"}, {"size", "200,100"}}}, "Box");
        scene.SetSceneId("Place");
        scene.LoadScene("Place");
        Step(&scene);
    }
    // Opens a close-up as its catcher does.
    CloseUpLoaderBase *Open(const std::string &id, bool note = false, const std::string &frame = "square") {
        auto *closeUp = new CloseUpLoaderBase(&scene);
        scene.mCurrentCloseUp = closeUp;
        scene.mOpenCloseUps.push_back(closeUp);
        // The 2 is the scene layer the contents go to, which the Desk test reads back as mLayer.
        // The step that follows runs the pending lists before a test looks at the result.
        closeUp->Build(id, 2, 0, note, frame);
        Step(&scene);
        return closeUp;
    }

    // Must stay declared before scene: the factory is then installed before the scene is built and
    // removed only after the scene is destroyed.
    StubUi ui;
    StubLocation scene{nullptr, "Home"};
};

TEST_F(CloseUpTest, BuildsItsObjectsAndASquareFrameAroundTheBiggest) {
    CloseUpLoaderBase *desk = Open("Desk");
    EXPECT_EQ(scene.GetOpenCloseUpId(), "Desk");
    // The file's layer attribute becomes the depth inside the close-up, here 7, while mLayer is
    // the layer given to Build, here 2.
    EXPECT_EQ(desk->FindObject("paper")->mDepth, 7);
    EXPECT_EQ(desk->FindObject("paper")->mLayer, 2);
    EXPECT_EQ(scene.mLayerSortMode[2], 5);
    // Contents block the mouse by default; stamp does not because its record carries
    // closeupNoBlockMouse.
    EXPECT_TRUE(desk->FindObject("paper")->mMouseBlocking);
    EXPECT_FALSE(desk->FindObject("stamp")->mMouseBlocking);
    // A catcher inside a close-up is marked through MarkCloseUpCatcher, and its glint name is the
    // close-up's id, not the scene's id Place.
    EXPECT_TRUE(dynamic_cast<StubCatcher *>(desk->FindObject("drawer"))->closeUpCatcher);
    EXPECT_EQ(dynamic_cast<StubCatcher *>(desk->FindObject("drawer"))->setup.glintName, L"Desk");
    // A close-up's video lies in its scene's folder.
    EXPECT_EQ(desk->GetObjects().size(), 5u);
    ASSERT_NE(desk->FindObject("film"), nullptr);
    ASSERT_NE(desk->FindMovieObj("film"), nullptr);
    EXPECT_EQ(desk->FindMovieObj("film")->GetFileName(), L"Res/Scenes/Place/video/letter.ogv");

    // The catcher is bigger but never frames; of the two widest the taller one does.
    EXPECT_FLOAT_EQ(desk->mFrameLeft, 320);
    // Positions are centres: paper at 640,384 sized 640 by 480 gives left 640 - 320 = 320 and top
    // 384 - 240 = 144. Framing the pen instead would give left 280 and top 250.
    EXPECT_FLOAT_EQ(desk->mFrameTop, 144);
    EXPECT_FLOAT_EQ(desk->mFrameWidth, 640);
    ASSERT_EQ(desk->GetFrameParts().size(), 9u); // four edges, four corners, the close button
    auto *top = desk->GetFrameParts()[0].Get();
    // The edge picture loses the same share at both ends, 102 / 1400 or about 0.073, which leaves
    // 1196 of its 1400 units.
    EXPECT_FLOAT_EQ(top->mCropLeft, (700.0f - 598.0f) / 1400.0f);
    EXPECT_FLOAT_EQ(top->mCropRight, 1 - (700.0f - 598.0f) / 1400.0f);
    EXPECT_FLOAT_EQ(top->mY, 144);
    ASSERT_NE(desk->GetCloseButton(), nullptr);
    // The button sits 17 inside the right edge of the frame: 960 - 17 = 943.
    EXPECT_FLOAT_EQ(desk->GetCloseButton()->mX, 320 + 640 - 17);

    // The back catcher is out of play while a close-up is open.
    EXPECT_FALSE(dynamic_cast<StubCatcher *>(scene.GetBackCatcher())->enabled);
    EXPECT_EQ(scene.GetGlints()->GetActiveCloseUp(), L"Desk");
}

TEST_F(CloseUpTest, NoteCloseUpsHaveNoFrameAndCirclesOneRing) {
    CloseUpLoaderBase *note = Open("Box", true);
    EXPECT_TRUE(note->GetFrameParts().empty());
    EXPECT_EQ(note->GetCloseButton(), nullptr);
    note->Close();
    CloseUpLoaderBase *ring = Open("Box", false, "circleSmall");
    // One ring picture plus the close button, against nine parts for the square frame.
    ASSERT_EQ(ring->GetFrameParts().size(), 2u);
    EXPECT_FLOAT_EQ(ring->GetFrameParts()[0].Get()->mWidth, 316);
    // With a ring the button is placed from the centre of the framed object, 500 + 111 = 611, not
    // from a right edge.
    EXPECT_FLOAT_EQ(ring->GetCloseButton()->mX, 500 + 111);
}

TEST_F(CloseUpTest, CloseAfterLeavesTheStackAtOnceAndPopsTheGlintsOnce) {
    Open("Desk");
    CloseUpLoaderBase *box = Open("Box");
    EXPECT_EQ(scene.GetOpenCloseUpId(), "Box");
    EXPECT_EQ(scene.GetGlints()->GetCloseUpStack().size(), 2u);

    // Closing is split in two here: the close-up leaves mOpenCloseUps at once, which makes Desk
    // the open one again, while its objects and its glint entry stay until the delay has run.
    box->CloseAfter(0.1f);
    EXPECT_EQ(scene.GetOpenCloseUpId(), "Desk");
    EXPECT_EQ(scene.mOpenCloseUps.size(), 1u);
    EXPECT_NE(box->FindObject("box"), nullptr);
    EXPECT_EQ(scene.GetGlints()->GetActiveCloseUp(), L"Box"); // its points glint until the close

    // The delayed close runs; a click on the fading backdrop closes it once more.
    Step(&scene, 11);
    // A step is 0.01 s, so eleven steps go just past the delay of 0.1 s, and the box is still
    // fading when the click arrives.
    EXPECT_TRUE(box->IsClosing());
    box->OnLeftMouseDown(box, 10, 10);
    Step(&scene, 60);
    // Two closes have reached the box by now. A second pop would have taken Desk off and left this
    // stack empty.
    EXPECT_EQ(scene.GetGlints()->GetCloseUpStack(), std::vector<std::wstring>{L"Desk"});
    EXPECT_EQ(scene.GetOpenCloseUpId(), "Desk");
    // A single entry shows that OnCloseUpClosed ran once for both closes.
    EXPECT_EQ(scene.closed, std::vector<std::string>{"Box"});
    // Desk is still open, so the back catcher has to stay off; it comes back only when no close-up
    // is left.
    EXPECT_FALSE(dynamic_cast<StubCatcher *>(scene.GetBackCatcher())->enabled);
}

TEST_F(CloseUpTest, ABackdropClickClosesAndKeepsTheHeldItem) {
    CloseUpLoaderBase *desk = Open("Desk");
    ui.panel.held = L"KEY";
    // The point 10,10 lies outside the frame, which starts at 320,144, and the close-up passes
    // itself as the object clicked.
    desk->OnLeftMouseDown(desk, 10, 10);
    // With an item in hand the panel is told that the click has been used, so it does not also act
    // on the item.
    EXPECT_EQ(ui.panel.clicksHandled, 1);
    EXPECT_TRUE(desk->IsClosing());
    // No step has run since the click, so these checks prove that the scene's state changes within
    // the click itself.
    EXPECT_EQ(scene.GetOpenCloseUpId(), "");
    EXPECT_EQ(scene.closed, std::vector<std::string>{"Desk"});
    EXPECT_TRUE(dynamic_cast<StubCatcher *>(scene.GetBackCatcher())->enabled);
    EXPECT_EQ(scene.GetGlints()->GetActiveCloseUp(), L"");
    // Contents go at once; the backdrop fades and goes 0.28 s later.
    Step(&scene);
    EXPECT_EQ(desk->GetObjects().size(), 0u);
    // Thirty steps are 0.3 s, just over the fade. Only the scene is asked afterwards, because the
    // close-up has gone by then.
    Step(&scene, 30);
    EXPECT_EQ(scene.mOpenCloseUps.size(), 0u);
}

TEST_F(CloseUpTest, TheCloseButtonActsAsABackdropClick) {
    CloseUpLoaderBase *desk = Open("Desk");
    // The press goes through the button's own listener, the way the scene would deliver it.
    desk->GetCloseButton()->mMouseListener->OnMouseDown(desk->GetCloseButton(), 0, 0, 0, 1);
    EXPECT_TRUE(desk->IsClosing());
    EXPECT_EQ(ui.panel.clicksHandled, 0); // the hand was empty
}

TEST_F(CloseUpTest, ScriptOperationsFindTheCloseUpsObjects) {
    CloseUpLoaderBase *desk = Open("Desk");
    desk->DisableCatcher("drawer");
    EXPECT_FALSE(dynamic_cast<StubCatcher *>(desk->FindObject("drawer"))->enabled);
    desk->HideObject("paper", 0);
    Step(&scene, 2);
    EXPECT_EQ(desk->FindObject("paper")->mAlpha, 0);
    // Counted after the calls that succeed, so the last check proves that the four unknown names
    // raise one box each and nothing more.
    const int before = boxes.Any();
    desk->PlayMovie("nofilm", 0);
    desk->PlayVertexAnim("vao", 0);
    desk->PlayParticleEffect("fx", 0);
    desk->PlayImagePlayer("player", 0);
    EXPECT_EQ(boxes.Shown("CloseUpLoaderBase Error", "Movie: nofilm not found!"), 1);
    EXPECT_EQ(boxes.Shown("CloseUpLoaderBase Error", "Vao: vao not found!"), 1);
    EXPECT_EQ(boxes.Shown("CloseUpLoaderBase Error", "MagicPartEff: fx not found!"), 1);
    EXPECT_EQ(boxes.Shown("CloseUpLoaderBase Error", "ImagePlayer: player not found!"), 1);
    EXPECT_EQ(boxes.Any(), before + 4);
}

} // namespace
