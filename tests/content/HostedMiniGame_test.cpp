// A location's side of a hosted mini-game on rooms of their own: the way in through the location's
// catcher and back through the game's own back catcher to its parent; the game's state, where only 1
// counts as done; and the step that happens by itself on the first visit after the game is done, and on
// no visit after, also across a restart.
#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors
#include "platform/MireString.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

namespace {

const char kHost[] = "HostRoom";
const char kGame[] = "HostRoomGame";

const char kText[] = "scene SCENE_DEFAULT\n"
                     "scene HostRoom\n"
                     "picture HOST_BACK 64 48 #223344 Room\n"
                     "node\n  type \"AnimSprite\"\n  id \"HostRoom_back\"\n  image \"HOST_BACK\"\n"
                     "  pos.x 640\n  pos.y 384\n  size.x 1280\n  size.y 768\n  layer 30\nend\n"
                     "node\n  type \"CatcherTeleport\"\n  id \"HostRoom_toGame\"\n  pos.x 300\n  pos.y 300\n"
                     "  size.x 120\n  size.y 120\n  sceneId \"HostRoomGame\"\n  teleportDirection 0\n"
                     "  layer 10\nend\n"
                     "node\n  type \"CatcherCloseUp\"\n  id \"HostRoom_shelf\"\n  pos.x 900\n  pos.y 300\n"
                     "  closeUpId \"Shelf\"\n  size.x 120\n  size.y 120\n  layer 10\nend\n"
                     "closeup Shelf\n"
                     "picture SHELF_BACK 400 300 #553322 Shelf\n"
                     "node\n  type \"AnimSprite\"\n  id \"Shelf_back\"\n  image \"SHELF_BACK\"\n"
                     "  pos.x 640\n  pos.y 384\n  size.x 400\n  size.y 300\n  layer 20\nend\n"
                     "endcloseup\n"
                     "scene HostRoomGame\n"
                     "picture GAME_BACK 64 48 #203040 Game\n"
                     "node\n  type \"AnimSprite\"\n  id \"HostRoomGame_back\"\n  image \"GAME_BACK\"\n"
                     "  pos.x 640\n  pos.y 384\n  size.x 1280\n  size.y 768\n  layer 30\nend\n";

// The game states the location's log watch has reported, in order, across every visit.
std::vector<int> loggedStates;

// The location: its way in follows the game, and the shelf opens by itself once the game is done.
class HostRoom : public Mire::KeySceneBase {
public:
    HostRoom(Mire::QuibApp *app, const std::string &parent) : KeySceneBase(app, parent, true) {}
    void Init() override {
        if (const int state = game.TakeNewLogState(); state != -1) loggedStates.push_back(state);
        game.RefreshEntry(this);
        if (game.FirstVisitAfterDone(this, L"IS_FIRST_TIME"))
            if (Mire::MotionCatcher *shelf = Mire::FindStepCatcher(this, "HostRoom_shelf")) shelf->OnActivate(1);
    }
    Mire::HostedMiniGame game{kGame, "HostRoom_toGame"};
};

// The game: in play at once, a skip ends it as a win.
class HostRoomGame : public Mire::MiniGameSceneBase {
public:
    HostRoomGame(Mire::QuibApp *app, const std::string &parent) : MiniGameSceneBase(app, parent, false) {}
    void Init() override {
        MiniGameSceneBase::Init();
        if (GetGameState() == 2) SetGameState(0);
    }
};

class HostedMiniGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = ContentKit::TreeOfText("hostroom", kText); }
    void SetUp() override {
        loggedStates.clear();
        kit = std::make_unique<ContentKit::Kit>(dir);
        ASSERT_TRUE(kit->FreshStart());
        Register();
    }
    void TearDown() override { kit.reset(); }
    void Register() {
        kit->Manager()->RegisterScene(
            kHost, [](Mire::QuibApp *app) -> Mire::HoGameScene * { return new HostRoom(app, "SCENE_NONE"); },
            Mire::kSceneLocation);
        // The game's parent is the location: its way back leads there.
        kit->Manager()->RegisterScene(
            kGame, [](Mire::QuibApp *app) -> Mire::HoGameScene * { return new HostRoomGame(app, kHost); },
            Mire::kSceneMiniGame);
    }
    void EnterHost() {
        ASSERT_TRUE(kit->EnterScene(kHost));
        kit->Step(60);
    }
    void Restart() {
        kit->Stop();
        ASSERT_TRUE(kit->Start());
        Register();
        EnterHost();
    }
    bool EntryInPlay() const { return ContentKit::InPlay(*kit, "HostRoom_toGame"); }
    static int StoredState() { return Mire::GetGameVarInt(L"HostRoomGame_GAME_STATE", -1); }

    static std::string dir;
    std::unique_ptr<ContentKit::Kit> kit;
};
std::string HostedMiniGame::dir;

TEST_F(HostedMiniGame, OnlyASolvedGameCountsAsDone) {
    const Mire::HostedMiniGame game(kGame, "HostRoom_toGame");
    EXPECT_EQ(game.State(), 2);
    EXPECT_FALSE(game.IsDone());
    // Not started, in play, skipped and played out, skipped and reloaded or a ticket still to be taken.
    for (const int state : {2, 0, 3, 4, 1}) {
        kit->SetGameVarInt("HostRoomGame_GAME_STATE", state);
        EnterHost();
        EXPECT_EQ(game.State(), state);
        EXPECT_EQ(game.IsDone(), state == 1) << state;
        EXPECT_EQ(EntryInPlay(), state != 1) << state;
    }
    // Out of reach, the way in is out of play whatever the state.
    kit->SetGameVarInt("HostRoomGame_GAME_STATE", 0);
    game.RefreshEntry(kit->Scene(), false);
    EXPECT_FALSE(EntryInPlay());
    EXPECT_EQ(kit->BoxesNaming({"HostRoom"}), std::vector<std::string>());
}

TEST_F(HostedMiniGame, InAndBackAndTheStepThatHappensOnce) {
    EnterHost();
    EXPECT_TRUE(EntryInPlay());
    EXPECT_EQ(LocationKit::OpenCloseUpId(*kit), "");
    ASSERT_TRUE(LocationKit::EnterThrough(*kit, "HostRoom_toGame", kGame));
    EXPECT_EQ(StoredState(), 0);

    // Left unsolved: the location is as it was, and the once-only step has not been used up.
    ASSERT_TRUE(LocationKit::LeaveThroughBack(*kit, kHost));
    kit->Step(60);
    EXPECT_TRUE(EntryInPlay());
    EXPECT_EQ(LocationKit::OpenCloseUpId(*kit), "");
    EXPECT_TRUE(Mire::Profile::GetInstance()->GetBool(L"HostRoom_IS_FIRST_TIME", true));

    ASSERT_TRUE(LocationKit::EnterThrough(*kit, "HostRoom_toGame", kGame));
    MiniGameTestKit::PressSkipButton(*kit, dynamic_cast<Mire::MiniGameSceneBase *>(kit->Scene()));
    EXPECT_EQ(StoredState(), 1);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(*kit, kHost));
    kit->Step(60);
    EXPECT_FALSE(EntryInPlay());
    EXPECT_EQ(LocationKit::OpenCloseUpId(*kit), "Shelf");

    // Never again by itself: not on the next visit, nor after a restart.
    ASSERT_TRUE(LocationKit::CloseCloseUp(*kit));
    EnterHost();
    EXPECT_EQ(LocationKit::OpenCloseUpId(*kit), "");
    Restart();
    EXPECT_EQ(LocationKit::OpenCloseUpId(*kit), "");
    EXPECT_FALSE(EntryInPlay());
    EXPECT_FALSE(Mire::Profile::GetInstance()->GetBool(L"HostRoom_IS_FIRST_TIME", true));
    EXPECT_EQ(kit->BoxesNaming({"HostRoom"}), std::vector<std::string>());
}

// The location hears of each state the game passes through once, on the first visit in it: not started,
// in play, and solved; a state already heard of stays quiet on later visits and after a restart.
TEST_F(HostedMiniGame, EachStateOfTheGameReachesTheLocationOnce) {
    EnterHost();
    EnterHost();
    EXPECT_EQ(loggedStates, std::vector<int>({2}));
    ASSERT_TRUE(LocationKit::EnterThrough(*kit, "HostRoom_toGame", kGame));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(*kit, kHost));
    kit->Step(60);
    EXPECT_EQ(loggedStates, std::vector<int>({2, 0}));
    ASSERT_TRUE(LocationKit::EnterThrough(*kit, "HostRoom_toGame", kGame));
    MiniGameTestKit::PressSkipButton(*kit, dynamic_cast<Mire::MiniGameSceneBase *>(kit->Scene()));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(*kit, kHost));
    kit->Step(60);
    EXPECT_EQ(loggedStates, std::vector<int>({2, 0, 1}));
    Restart();
    EnterHost();
    EXPECT_EQ(loggedStates, std::vector<int>({2, 0, 1}));
    // The flags are the location's scene booleans under the keys stored files have.
    for (const wchar_t *flag : {L"HostRoom_HostRoomGame_log_GAME_NOT_STARTED", L"HostRoom_HostRoomGame_log_GAME_IN_PROCESS",
                                L"HostRoom_HostRoomGame_log_GAME_WIN"})
        EXPECT_TRUE(Mire::Profile::GetInstance()->GetBool(flag, false)) << Mire::NarrowString(flag);
    // A game finished without a win tells its own state, also once.
    kit->SetGameVarInt("HostRoomGame_GAME_STATE", 3);
    EnterHost();
    EnterHost();
    EXPECT_EQ(loggedStates, std::vector<int>({2, 0, 1, 3}));
}

} // namespace
