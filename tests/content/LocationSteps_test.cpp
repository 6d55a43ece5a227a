// The content scripts' shared steps on a room of their own: a scripted animation or movie holds the input
// until its end runs the step, in the scene or in the open close-up, and a missing one runs it at once with
// one error box; the silent monologue that carries a cut-scene, also when the player has skipped it away;
// the answer to a held item that has no use; lookups that skip what is missing.
#include "content/LocationSteps.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HardMode.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/MiniGameTestKit.h"

#include <gtest/gtest.h>

namespace {

// The tests find objects by the ids written here, so an id renamed here must be renamed in them
// too. The -200 in SWING's line is the marker the first test passes to PlayVertexAnim. Swing and
// BoxSwing share that one image, and BoxSwing is declared only inside the close-up, so finding it
// proves that the lookup reaches there.
const char kText[] = "scene SCENE_DEFAULT\n"
                     "scene StepRoom\n"
                     "picture STEP_BACK 64 48 #223344 Room\n"
                     "node\n  type \"AnimSprite\"\n  id \"StepRoom_back\"\n  image \"STEP_BACK\"\n"
                     "  pos.x 640\n  pos.y 384\n  size.x 1280\n  size.y 768\n  layer 30\nend\n"
                     "vao SWING 10 10 400 300 80 60 -200@4\n"
                     "node\n  type \"VertexAnimObj\"\n  id \"Swing\"\n  image \"SWING\"\n  layer 5\nend\n"
                     "movie clip 2\n"
                     "node\n  type \"MovieObj\"\n  id \"Clip\"\n  image \"clip\"\n  pos.x 640\n  pos.y 384\n"
                     "  size.x 320\n  size.y 200\n  layer 3\nend\n"
                     "node\n  type \"CatcherCloseUp\"\n  id \"StepRoom_boxZoom\"\n  pos.x 900\n  pos.y 300\n"
                     "  closeUpId \"Box\"\n  size.x 120\n  size.y 120\n  layer 10\nend\n"
                     "closeup Box\n"
                     "picture BOX_BACK 400 300 #553322 Box\n"
                     "node\n  type \"AnimSprite\"\n  id \"Box_back\"\n  image \"BOX_BACK\"\n"
                     "  pos.x 640\n  pos.y 384\n  size.x 400\n  size.y 300\n  layer 20\nend\n"
                     "node\n  type \"VertexAnimObj\"\n  id \"BoxSwing\"\n  image \"SWING\"\n  layer 5\nend\n"
                     "endcloseup\n";

// A location that runs its steps through the shared helpers.
class StepRoom : public Mire::KeySceneBase {
public:
    StepRoom(Mire::QuibApp *app, const std::string &parent) : KeySceneBase(app, parent, true) {}
    // The room gets the engine's end, marker and timer callbacks and passes each on to plays,
    // which holds the waiting steps. A scene that uses ScriptedPlays has to forward all four.
    void OnVertexAnimEnd(Mire::VertexAnimObj *obj) override { plays.OnVertexAnimEnd(obj); }
    void OnVertexAnimMarkerShow(Mire::VertexAnimObj *obj, Mire::BaseGameObj *, int marker, int) override {
        plays.OnVertexAnimMarker(obj, marker);
    }
    void OnMovieEnd(Mire::MovieObj *movie) override { plays.OnMovieEnd(movie); }
    void OnTimer(int timerId) override { plays.OnTimer(timerId); }

    // The true asks for an error box when an object is missing; the second test makes one with
    // false to compare.
    Mire::ScriptedPlays plays{this, true};
    // The handle outlives the monologue: GetLive() gives null once the window has destroyed
    // itself, when a raw pointer would dangle.
    Mire::ObjHandle<Mire::CutSceneMonolog> cutScene;
};

class LocationSteps : public ::testing::Test {
protected:
    // The tree is written once for the suite; each test then starts its own kit on it.
    static void SetUpTestSuite() { dir = ContentKit::TreeOfText("steproom", kText); }
    void SetUp() override {
        kit = std::make_unique<ContentKit::Kit>(dir);
        ASSERT_TRUE(kit->FreshStart());
        // The scene has to be registered under its id before EnterScene can ask for it.
        kit->Manager()->RegisterScene(
            "StepRoom",
            [](Mire::QuibApp *app) -> Mire::HoGameScene * { return new StepRoom(app, "SCENE_NONE"); },
            Mire::kSceneLocation);
        ASSERT_TRUE(kit->EnterScene("StepRoom"));
        kit->Step(20);
    }
    // The steps' lambdas push into the fixture's vector. Members are destroyed in reverse order,
    // so steps would go before kit; resetting the kit here ends the room while the vector still
    // exists.
    void TearDown() override { kit.reset(); }
    // Null when the current scene is not a StepRoom, hence the check that opens each test.
    StepRoom *Room() { return dynamic_cast<StepRoom *>(kit->Scene()); }

    static std::string dir;
    std::unique_ptr<ContentKit::Kit> kit;
    std::vector<std::string> steps;
};
std::string LocationSteps::dir;

TEST_F(LocationSteps, APlayHoldsTheInputUntilItsEndRunsTheStep) {
    ASSERT_NE(Room(), nullptr);
    // The marker's step is passed after the end's step but runs before it, as the recorded order
    // below shows.
    Room()->plays.PlayVertexAnim(
        "Swing", 0, [&] { steps.push_back("swung"); }, -200, [&] { steps.push_back("marker"); });
    kit->Step(2);
    // Layer 1 means the input is held, layer 0 that the scene has it again.
    EXPECT_EQ(LocationKit::InputLayer(*kit), 1);
    EXPECT_TRUE(Room()->plays.IsWaitingFor("Swing"));
    ASSERT_TRUE(LocationKit::EndVertexAnimation(*kit, "Swing"));
    EXPECT_EQ(steps, (std::vector<std::string>{"marker", "swung"}));
    EXPECT_FALSE(Room()->plays.IsWaiting());
    // The step decides where the input goes: it is still held.
    EXPECT_EQ(LocationKit::InputLayer(*kit), 1);
    Room()->plays.ReturnInput(0.3);
    // The 0.3 s must still be running after 20 steps and be over after 35, so the delay is checked
    // from both sides: neither skipped nor stuck.
    kit->Step(20);
    EXPECT_EQ(LocationKit::InputLayer(*kit), 1);
    kit->Step(15);
    EXPECT_EQ(LocationKit::InputLayer(*kit), 0);

    Room()->plays.PlayMovie("Clip", 0, [&] { steps.push_back("clip"); });
    kit->Step(5);
    EXPECT_EQ(LocationKit::InputLayer(*kit), 1);
    ASSERT_TRUE(kit->EndMovie("Clip"));
    EXPECT_EQ(steps.back(), "clip");

    // The open close-up's objects are found first.
    Room()->plays.ReturnInput();
    // The clip's step left the input held, so it is returned without delay before the catcher is
    // clicked.
    ASSERT_TRUE(LocationKit::OpenCloseUp(*kit, "StepRoom_boxZoom", "Box"));
    Room()->plays.PlayVertexAnim("BoxSwing", 0, [&] { steps.push_back("box"); });
    kit->Step(2);
    ASSERT_TRUE(LocationKit::EndVertexAnimation(*kit, "BoxSwing"));
    EXPECT_EQ(steps.back(), "box");
    // Both object ids and picture names are listed, so a box about either would show up here.
    EXPECT_EQ(kit->BoxesNaming({"Swing", "SWING", "Clip", "clip", "Box"}), std::vector<std::string>());
}

TEST_F(LocationSteps, AMissingObjectRunsItsStepAtOnceWithOneBox) {
    ASSERT_NE(Room(), nullptr);
    // The second pass shows that a repeated miss runs its steps again but adds no box: two misses
    // for each name, one box.
    for (int i = 0; i < 2; ++i) {
        Room()->plays.PlayMovie("NO_SUCH_MOVIE", 0, [&] { steps.push_back("movie"); });
        Room()->plays.PlayVertexAnim(
            "NO_SUCH_ANIMATION", 0, [&] { steps.push_back("animation"); }, -300,
            [&] { steps.push_back("marker"); });
    }
    // Each pass gives three entries. The missing animation still runs its marker's step before its
    // end's step, in the order of a real play.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"movie", "marker", "animation", "movie", "marker", "animation"}));
    EXPECT_FALSE(Room()->plays.IsWaiting());
    EXPECT_EQ(kit->BoxesNaming({"NO_SUCH_MOVIE"}).size(), 1u);
    EXPECT_EQ(kit->BoxesNaming({"NO_SUCH_ANIMATION"}).size(), 1u);
    // A scene made without the box only logs.
    Mire::ScriptedPlays quiet(Room(), false);
    // The room forwards its callbacks to its own plays, not to this local one, so only the
    // immediate path can run this step.
    quiet.PlayMovie("NO_SUCH_CLIP", 0, [&] { steps.push_back("quiet"); });
    EXPECT_EQ(steps.back(), "quiet");
    EXPECT_EQ(kit->BoxesNaming({"NO_SUCH_CLIP"}), std::vector<std::string>());
}

TEST_F(LocationSteps, ACutSceneSkippedByThePlayerIsLeftAlone) {
    ASSERT_NE(Room(), nullptr);
    // The returned pointer is good only while the monologue is open; the handle passed in is what
    // the later calls use.
    Mire::CutSceneMonolog *monolog = Mire::StartSilentCutScene(Room(), 1000, Room()->cutScene);
    ASSERT_NE(monolog, nullptr);
    EXPECT_EQ(monolog->GetId(), 1000);
    kit->Step(60);
    EXPECT_TRUE(kit->MonologueShown());
    EXPECT_EQ(monolog->GetCurrentPhraseKey(), L"");
    ASSERT_NE(monolog->GetSkipText(), nullptr);
    EXPECT_TRUE(monolog->GetSkipText()->mVisible);
    // The player skips it; it closes and destroys itself.
    ASSERT_TRUE(kit->SkipMonologues());
    kit->Step(100);
    // From here on monolog must not be touched; only the handle can tell that the window is gone.
    EXPECT_EQ(Room()->cutScene.GetLive(), nullptr);
    // The movie's end comes late: nothing is left to end.
    Mire::EndCutScene(Room()->cutScene);
    // Both calls must accept a handle whose monologue is gone, and the steps after them give any
    // delayed effect time to show.
    Mire::SkipCutScenePhrase(Room()->cutScene);
    kit->Step(10);

    // Ended by its movie, it closes.
    Mire::StartSilentCutScene(Room(), 1001, Room()->cutScene);
    kit->Step(60);
    Mire::EndCutScene(Room()->cutScene);
    // Closing takes some frames, so the window is checked only after these steps.
    kit->Step(150);
    EXPECT_FALSE(kit->MonologueShown());
}

TEST_F(LocationSteps, AHeldItemWithoutAUseGetsTheConventionalAnswer) {
    ASSERT_NE(Room(), nullptr);
    Mire::HardMode::SetMode(Mire::kGameModeCasual);
    Mire::AnswerUnusedItem(Room(), L"BB_NOTHING_HERE");
    kit->Step(5);
    // The hand is still empty, so only the mode can change the answer.
    Mire::HardMode::SetMode(Mire::kGameModeAdvanced);
    Mire::AnswerUnusedItem(Room(), L"BB_NOTHING_HERE");
    kit->Step(5);
    Mire::HardMode::SetMode(Mire::kGameModeCasual);
    MiniGameTestKit::GiveItem(*kit, "KEY");
    ASSERT_TRUE(kit->HoldItem("KEY"));
    EXPECT_EQ(Mire::HeldItem(Room()), L"KEY");
    Mire::AnswerUnusedItem(Room(), L"BB_NOTHING_HERE");
    kit->Step(5);
    // One remark for each call: the place's own text in casual mode, the other text in advanced
    // mode, and the wrong-item remark once KEY is held.
    EXPECT_EQ(kit->remarks, (std::vector<std::string>{"BB_NOTHING_HERE", "NO_CASUAL_WRONG_ITEM1",
                                                      "bb_you_must_try_something_else"}));
}

TEST_F(LocationSteps, LookupsSkipWhatIsMissing) {
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Mire::FindStepObject(Room(), "NOT_THERE"), nullptr);
    Mire::FadeStep(Room(), "NOT_THERE", 0, 0.2f);
    Mire::SetInPlay(Room(), "NOT_THERE", false);
    Mire::SetInPlay(Room(), "StepRoom_back", false); // no catcher
    Mire::HideStepObject(Room(), "StepRoom_back", 0);
    kit->Step(2);
    EXPECT_EQ(kit->Object("StepRoom_back")->mAlpha, 0);
    // Hiding also takes the mouse away, so an invisible object does not catch clicks.
    EXPECT_FALSE(kit->Object("StepRoom_back")->IsMouseActive());
    Mire::SetInPlay(Room(), "StepRoom_boxZoom", false);
    EXPECT_FALSE(ContentKit::InPlay(*kit, "StepRoom_boxZoom"));
    // Switching it back on shows that the false above came from the call and not from a catcher
    // that never worked.
    Mire::SetInPlay(Room(), "StepRoom_boxZoom", true);
    EXPECT_TRUE(ContentKit::InPlay(*kit, "StepRoom_boxZoom"));
    // Unlike a missing play, a missing name in these helpers raises no box.
    EXPECT_EQ(kit->BoxesNaming({"NOT_THERE", "StepRoom"}), std::vector<std::string>());
}

} // namespace
