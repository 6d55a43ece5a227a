// The kit runs the game's own application: what a scene sets is kept through the player's file across
// a stop and a start (and only through it), each kit plays in a per-user folder of its own, the in-game
// menu button opens the game's pause menu, which leads back to the main menu, and the hint button is
// pressed as a player presses it. Observers of the cursor and the music.
#include "tests/kit/SceneKit.h"

#include "framework/MireWidgetManager.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneApp.h"
#include "gameui/HintPanelBtn.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "media/MireSfxTable.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

template <class T> T *InGuiLayer(Mire::HoGameScene *scene, int layer) {
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(layer))
        if (auto *found = dynamic_cast<T *>(obj); found && !obj->IsDead()) return found;
    return nullptr;
}

// The key taken in the yard sets the scene's state; a value set while the scene plays. After a stop the
// player's file holds both, the next start reads them back, and without the file they are gone.
TEST(SceneKitGame, WhatAScenePlayedIsKeptThroughThePlayersFile) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    ASSERT_TRUE(kit.Click("inv_KEY_o"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KEY"); }, 500));
    kit.SetGameVarInt("KIT_KEPT", 7);
    kit.Stop();

    const std::string file = kit.PlayerFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.rfind(kit.GameFolder(), 0), 0u) << file;
    const std::string saved = MireTest::ReadFileBytes(file);
    EXPECT_NE(saved.find("KIT_KEPT"), std::string::npos);
    EXPECT_NE(saved.find("PH_Yard"), std::string::npos);

    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt("KIT_KEPT"), 7);
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "PH_Yard");
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KEY"); }, 100));
    kit.Stop();

    // The save removed (with its backup folder), the next start knows nothing of it.
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        std::filesystem::remove_all(entry.path(), ignored);
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt("KIT_KEPT", -1), -1);
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    kit.Step(50);
    EXPECT_FALSE(kit.HasItem("KEY"));
}

// Two kits of one process, one after the other: each writes its player into a folder of its own, and
// the first finds its own again after the second.
TEST(SceneKitGame, TwoKitsKeepTheirPlayersInTwoFolders) {
    SceneKit::Kit first, second;
    ASSERT_TRUE(first.Start());
    first.SetGameVarInt("KIT_WHOSE", 1);
    first.Stop();
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.GameVarInt("KIT_WHOSE", -1), -1);
    second.SetGameVarInt("KIT_WHOSE", 2);
    second.Stop();

    EXPECT_NE(first.GameFolder(), second.GameFolder());
    EXPECT_NE(first.PlayerFile(), second.PlayerFile());
    ASSERT_TRUE(std::filesystem::exists(first.PlayerFile()));
    ASSERT_TRUE(std::filesystem::exists(second.PlayerFile()));
    EXPECT_TRUE(std::filesystem::exists(first.GameFolder() + "log.txt"));
    EXPECT_TRUE(std::filesystem::exists(second.GameFolder() + "log.txt"));
    ASSERT_TRUE(first.Start());
    EXPECT_EQ(first.GameVarInt("KIT_WHOSE", -1), 1);
}

// The in-game menu button opens the game's own pause menu over the scene; its exit, confirmed, leads to
// the main menu, from where the game goes on in a scene again.
TEST(SceneKitGame, ThePauseMenuOpensFromTheMenuButtonAndLeadsToTheMainMenu) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::HoGameScene *yard = kit.Scene();
    kit.Step(50);
    ASSERT_TRUE(kit.ClickObject(yard->GetMenuButton()));
    kit.Step(30);
    Mire::GamePauseMenu *menu = InGuiLayer<Mire::GamePauseMenu>(yard, Mire::GamePauseMenu::kLayer);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(yard->GetInputLayer(), Mire::GamePauseMenu::kLayer);
    // The scene under the menu takes no click.
    EXPECT_FALSE(kit.Click("inv_KEY_o"));

    ASSERT_TRUE(kit.ClickObject(menu->GetExitButton()));
    kit.Step(30);
    ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes));
    auto mainMenu = [&]() -> Mire::MainMenuScene * {
        for (Mire::Widget *widget : kit.App()->GetWidgetManager()->mWidgets)
            if (auto *found = dynamic_cast<Mire::MainMenuScene *>(widget)) return found;
        return nullptr;
    };
    ASSERT_TRUE(kit.StepUntil([&] { return mainMenu() != nullptr; }, 300));
    EXPECT_EQ(kit.Scene(), nullptr);

    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    ASSERT_TRUE(kit.StepUntil([&] { return mainMenu() == nullptr; }, 100));
    EXPECT_EQ(kit.sceneChanges, (std::vector<std::string>{"PH_Yard", "PH_Hall"}));
}

// The hint button charges, is pressed through the window and sends its flight to the task of the scene;
// the press spends the charge.
TEST(SceneKitGame, TheHintButtonChargesAndIsPressed) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    kit.Hints()->AddTask(std::make_unique<Mire::HintTask>(9001, L"key", L"PH_Yard", L"", 560, 650));
    Mire::HintPanelBtn *button = kit.HintButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsHintButton());
    EXPECT_FALSE(kit.PressHintButton()); // not charged yet
    ASSERT_TRUE(kit.WaitForHintCharge());
    ASSERT_TRUE(kit.PressHintButton());
    // Spent, and by the end of the click's steps already draining.
    EXPECT_TRUE(button->GetState() == Mire::kHintSpent || button->GetState() == Mire::kHintDraining)
        << button->GetState();
    EXPECT_EQ(kit.Hints()->GetLastHintNumber(), 9001);
    kit.Step();
    float x = 0, y = 0;
    ASSERT_TRUE(kit.HintFlight(x, y));
    EXPECT_EQ(x, 560.0f);
    EXPECT_EQ(y, 650.0f);
    EXPECT_EQ(kit.SfxPlays("misc/use_hint_1"), 1);
    EXPECT_FALSE(kit.PressHintButton());
}

// The cursor follows what lies under the pointer; each scene plays its music channel.
TEST(SceneKitGame, CursorAndMusicAsThePlayerMeetsThem) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    // The player's choice of the game's own cursors: the scene then names the one it shows.
    kit.App()->EnableCustomCursors(true);
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    kit.Step(50);
    const int channel = Mire::SceneManager::MusicChannelFor(kit.Scene());
    const std::vector<int> playing = kit.MusicPlaying();
    EXPECT_NE(std::find(playing.begin(), playing.end(), channel), playing.end());

    const std::string idle = kit.Cursor();
    EXPECT_FALSE(idle.empty());
    ASSERT_TRUE(kit.Hover("PH_Yard_chestZoom"));
    EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ZOOM");
    ASSERT_TRUE(kit.Hover("inv_KEY_o"));
    EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_TAKE");
    kit.MoveMouse(200, 300); // over the yard itself, away from its ways and the chest
    kit.Step(20);
    EXPECT_EQ(kit.Cursor(), idle);
}

// A sound effect is seen as the mixer plays it: looped it fades in to its volume of sounds.ini, faded out it
// plays on silently, played once it sounds at its volume until it is stopped. A music stream is seen to
// loop or not as it was started.
TEST(SceneKitGame, SoundsAndMusicAsTheMixerPlaysThem) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    kit.Step(50);
    const char sound[] = "misc/click"; // V80
    EXPECT_FALSE(kit.SfxPlaying(sound));
    EXPECT_EQ(kit.SfxVolume(sound), 0);

    Mire::LoopSfx(sound, 5);
    kit.Step(4);
    EXPECT_TRUE(kit.SfxPlaying(sound));
    EXPECT_EQ(kit.SfxVolume(sound), 20);
    kit.Step(20);
    EXPECT_EQ(kit.SfxVolume(sound), 80);
    Mire::FadeOutSfx(sound, 5);
    kit.Step(8);
    EXPECT_EQ(kit.SfxVolume(sound), 40);
    kit.Step(20);
    EXPECT_TRUE(kit.SfxPlaying(sound));
    EXPECT_EQ(kit.SfxVolume(sound), 0);

    Mire::PlaySfx(sound);
    kit.Step(100);
    EXPECT_TRUE(kit.SfxPlaying(sound));
    EXPECT_EQ(kit.SfxVolume(sound), 80);
    EXPECT_TRUE(Mire::StopSfx(sound));
    EXPECT_FALSE(kit.SfxPlaying(sound));
    EXPECT_EQ(kit.SfxVolume(sound), 0);

    const int channel = Mire::SceneManager::MusicChannelFor(kit.Scene());
    EXPECT_TRUE(kit.MusicLoops(channel));
    kit.Scene()->PlayAmbientMusic(L"Res/Sounds/Music/7_theme.ogg", false);
    kit.Step();
    const std::vector<int> playing = kit.MusicPlaying();
    EXPECT_NE(std::find(playing.begin(), playing.end(), 0), playing.end());
    EXPECT_FALSE(kit.MusicLoops(0));
    kit.Scene()->PlayAmbientMusic(L"Res/Sounds/Music/7_theme.ogg", true);
    kit.Step();
    EXPECT_TRUE(kit.MusicLoops(0));
}

} // namespace
