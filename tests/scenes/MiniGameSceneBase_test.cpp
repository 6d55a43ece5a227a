// The mini-game base: the saved game state and what each value does to the button, the bottom panel and
// the inventory; the win sound only when play ends; a skip saved as 3 (stay flag) or 1; the skip button
// never asking the hint system.
#include "scenes/MiniGameSceneBase.h"

#include "framework/MireProfile.h"
#include "media/KSound.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/AnimSprite.h"
#include "objects/Text.h"
#include "tests/scenes/HoGameSceneFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

// Records each button the scene asks for, with its kind and key prefix, and its charging switch.
class ButtonUi : public StubUi {
public:
    struct Made {
        Mire::BaseGameObj *button;
        std::wstring prefix;
        bool hintKind;
    };
    Mire::BaseGameObj *CreateHintButton(Mire::HoGameScene *scene, const std::wstring &prefix, bool hintKind,
                                        Mire::HintPanelBtn_listener *listener) override {
        Mire::BaseGameObj *button = StubUi::CreateHintButton(scene, prefix, hintKind, listener);
        made.push_back({button, prefix, hintKind});
        charging[button] = true;
        return button;
    }
    bool SetHintButtonCharging(Mire::BaseGameObj *button, bool on) override {
        charging[button] = on;
        return true;
    }
    std::vector<Made> made;
    std::map<const Mire::BaseGameObj *, bool> charging;
};

// Counts the plays of each sample without a sound device.
class CountingSamples : public Mire::SoundManager {
public:
    bool LoadSample(int, const std::wstring &, int) override { return true; }
    void PlaySample(int id) override { ++plays[id]; }
    std::map<int, int> plays;
};

class SoundHooks : public Mire::SoundAppHooks {
public:
    bool HasFocus() override { return true; }
    bool IsInBackground() override { return false; }
    void StartMusicTrack(int) override {}
    int GetMusicVolume() override { return 100; }
    Mire::SoundManager *GetSoundManager() override { return &samples; }
    Mire::MusicManager *GetMusicManager() override { return nullptr; }
    CountingSamples samples;
};

class MiniGame : public Mire::MiniGameSceneBase {
public:
    MiniGame(Mire::QuibApp *app, bool stay) : MiniGameSceneBase(app, "SCENE_NONE", stay) {
        SetSceneId("Game");
        Mire::SetSceneVarScope(std::string("Game"));
    }
    void Skip() override {
        ++skips;
        MiniGameSceneBase::Skip();
    }
    int skips = 0;
};

class MiniGameTest : public SceneFolderTest {
protected:
    MiniGameTest() : wasRunning(Mire::gSoundRunning) {
        MireTest::WriteFileBytes("res/resdb/sounds.ini", "misc/click\nmisc/minigame_win\n");
        Mire::gSoundRunning = true;
        Mire::SetSoundAppHooks(&sound);
        Mire::LoadSfxTable();
    }
    ~MiniGameTest() override {
        Mire::SetSoundAppHooks(nullptr);
        Mire::gSoundRunning = wasRunning;
    }
    int WinPlays() { return sound.samples.plays[Mire::FindSfx("misc/minigame_win")->sampleId]; }
    static int Saved() { return Mire::GetGameVarInt(L"Game_GAME_STATE", -1); }

    bool wasRunning;
    SoundHooks sound;
    ButtonUi ui;
    StubApp app;
};

TEST_F(MiniGameTest, FirstVisitPlayThenSolve) {
    MiniGame game(&app, false);
    game.Init();
    EXPECT_EQ(game.GetGameState(), 2);
    EXPECT_EQ(Saved(), 2);
    ASSERT_EQ(ui.made.size(), 1u);
    EXPECT_TRUE(ui.made[0].hintKind);
    EXPECT_EQ(ui.made[0].prefix, L"");
    EXPECT_TRUE(ui.panel.active);
    EXPECT_FALSE(game.IsPanelShown());

    // Play begins: a skip button of the game's own charge, inventory off, the panel slides in.
    game.SetGameState(0);
    ASSERT_EQ(ui.made.size(), 2u);
    EXPECT_FALSE(ui.made[1].hintKind);
    EXPECT_EQ(ui.made[1].prefix, L"Game_");
    EXPECT_EQ(game.GetButton(), ui.made[1].button);
    EXPECT_TRUE(ui.made[0].button->IsDead() || !ui.made[0].button->mMouseEnabled);
    EXPECT_FALSE(ui.panel.active);
    ASSERT_TRUE(game.IsPanelShown());
    Mire::AnimSprite *panel = game.GetPanel();
    EXPECT_FLOAT_EQ(panel->mY, 146 + 695);
    EXPECT_FLOAT_EQ(panel->mWidth, 806);
    EXPECT_TRUE(game.GetTipText()->mVisible);
    Step(&game, 40);
    EXPECT_FLOAT_EQ(panel->mY, 702);
    EXPECT_EQ(WinPlays(), 0);

    // Solved without the stay flag: the sound once, the panel stays, the inventory stays off.
    game.SetGameState(1);
    EXPECT_EQ(WinPlays(), 1);
    EXPECT_EQ(Saved(), 1);
    EXPECT_FALSE(ui.panel.active);
    EXPECT_FALSE(ui.charging[game.GetButton()]);
    EXPECT_FALSE(game.GetButton()->mMouseEnabled);
    game.SetGameState(4);
    EXPECT_EQ(WinPlays(), 1); // only a state that leaves play sounds
    EXPECT_TRUE(ui.made.back().hintKind);
    EXPECT_TRUE(ui.panel.active);
    Step(&game, 40);
    EXPECT_FLOAT_EQ(panel->mY, 146 + 702);

    // Back in play: the panel does not slide in a second time.
    game.SetGameState(0);
    EXPECT_FLOAT_EQ(panel->mY, 146 + 702);
}

TEST_F(MiniGameTest, LoadingASavedStatePlaysNothing) {
    const struct {
        int saved, loaded;
        bool hintKind, inventory;
    } cases[] = {{1, 1, false, false}, {3, 4, true, true}, {4, 4, true, true}, {7, 7, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        Mire::SetSceneVarScope(std::string("Game"));
        Mire::SetSceneVarInt(L"GAME_STATE", c.saved);
        ui.made.clear();
        MiniGame game(&app, false);
        game.Init();
        EXPECT_EQ(game.GetGameState(), c.loaded);
        EXPECT_EQ(Saved(), c.loaded);
        ASSERT_EQ(ui.made.size(), 1u);
        EXPECT_EQ(ui.made[0].hintKind, c.hintKind);
        EXPECT_EQ(ui.panel.active, c.inventory);
        EXPECT_EQ(game.IsPanelShown(), !c.inventory);
    }
    EXPECT_EQ(WinPlays(), 0);
}

TEST_F(MiniGameTest, SkipButtonSkipsWithoutAskingHints) {
    for (bool stay : {true, false}) {
        SCOPED_TRACE(stay);
        Mire::Profile::GetInstance()->Clear();
        MiniGame game(&app, stay);
        game.Init();
        game.SetGameState(0);
        const int before = WinPlays();
        bool flight = true;
        Mire::Vec2 target{-1, -1};
        EXPECT_TRUE(game.OnHintRequested(&flight, &target));
        EXPECT_FALSE(flight);
        EXPECT_EQ(game.skips, 1);
        EXPECT_TRUE(app.hints.asked.empty());
        EXPECT_EQ(WinPlays(), before + 1);
        EXPECT_EQ(Saved(), stay ? 3 : 1);
        EXPECT_FALSE(ui.panel.active); // skipped: the panel stays up either way
        EXPECT_EQ(game.IsPanelShown(), true);

        // The next visit: a saved 3 becomes finished with the hint button; a saved 1 stays solved.
        MiniGame again(&app, stay);
        again.Init();
        EXPECT_EQ(again.GetGameState(), stay ? 4 : 1);
        EXPECT_EQ(ui.made.back().hintKind, stay);
    }
    // Solving a stay-flag game gives the scene back: hint button, inventory on.
    Mire::Profile::GetInstance()->Clear();
    MiniGame game(&app, true);
    game.Init();
    game.SetGameState(0);
    game.SetGameState(1);
    EXPECT_TRUE(ui.made.back().hintKind);
    EXPECT_TRUE(ui.panel.active);
    // A hint-kind button asks the hint system as a location does.
    bool flight = false;
    Mire::Vec2 target;
    game.OnHintRequested(&flight, &target);
    EXPECT_EQ(app.hints.asked.size(), 1u);
    EXPECT_EQ(game.skips, 0);
}

} // namespace
