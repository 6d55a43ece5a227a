// The placeholder game as a newcomer plays it, in the game's own application with its content scenes,
// every step a click or a key through the window: the first player's name, the difficulty, the intro, the
// train compartment with its tutorial query declined and its door to the hall of doors, a search played
// to its reward window and back to the hall, the mini-games' hall and a mini-game won, the small world
// with the key opening its door (its opening drawn on the door), the pause menu, leaving to the main menu,
// and a new start that finds the story where it stood: what was played behind the halls' doors stayed there.
// No error box appears anywhere.
#include "content/ContentScenes.h"
#include "content/minigames_ch1_ch2/BoxesMiniGame.h"
#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/MainMenuScene.h"
#include "frontend/UserNameDlg.h"
#include "frontend/YesNoDlg.h"
#include "gameui/HardMode.h"
#include "gameui/HidenCompleteWindow.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/InventoryPanel.h"
#include "host/HostWindow.h"
#include "objects/ImagePlayer.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "tests/frontend/MenuFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class NewcomerTest : public MireTest::MenuFixture {
protected:
    // The game's content classes are the game's; the other tests here play the generic scenes.
    ~NewcomerTest() override {
        Stop();
        Mire::ClearSceneClasses();
    }
    Mire::HoGameScene *Scene() const {
        Mire::SceneManager *manager = app->GetSceneManager();
        return manager ? manager->GetCurrentScene() : nullptr;
    }
    std::string SceneId() const { return Scene() ? Scene()->GetSceneId() : std::string(); }
    Mire::BaseGameObj *Object(const std::string &id) const { return Scene() ? Scene()->FindObject(id) : nullptr; }
    // The current scene becomes the one asked for, and its fade-in is over.
    bool Reach(const std::string &id) {
        if (!RunUntil([&] { return SceneId() == id; }, 20)) return false;
        Run(1.5);
        return true;
    }
    // Clicks a door of the current scene and waits for the scene it leads to; as a player would, clicks
    // again when the first click only closed a remark.
    bool Through(const std::string &door, const std::string &scene) {
        for (int click = 0; click < 3; ++click) {
            Mire::BaseGameObj *obj = Object(door);
            if (!obj) return false;
            Press(obj);
            if (RunUntil([&] { return app->GetSceneManager()->GetRequestedId() == scene; }, 1)) break;
        }
        return Reach(scene);
    }
    // Takes a tool of a search in hand and clicks the place it belongs to, moving the mouse there.
    void Carry(const std::string &tool, const std::string &target) {
        Mire::BaseGameObj *from = Object(tool), *to = Object(target);
        ASSERT_NE(from, nullptr) << tool;
        ASSERT_NE(to, nullptr) << target;
        Press(from);
        Run(0.25);
        Host::Window *host = app->GetWindow()->getHostWindow();
        const Mire::Vec2 a = Scene()->ViewToScreen(from->mX, from->mY, false);
        const Mire::Vec2 b = Scene()->ViewToScreen(to->mX, to->mY, false);
        for (int i = 1; i <= 5; ++i) {
            host->injectMouseMove(int(a.x + (b.x - a.x) * i / 5), int(a.y + (b.y - a.y) * i / 5));
            Run(0.05);
        }
        Press(to);
        ASSERT_TRUE(RunUntil([&] { return Scene()->GetInputLayer() == 0; }, 10)) << tool;
        Run(3);
    }
    // Clicks an object of the search's list and waits until the list lets it go.
    void Find(const std::string &id) {
        Mire::BaseGameObj *obj = Object(id);
        ASSERT_NE(obj, nullptr) << id;
        Press(obj);
        Run(1);
    }
    void MoveTo(Mire::BaseGameObj *obj) {
        const Mire::Vec2 at = obj->mScene->ViewToScreen(obj->mX, obj->mY, obj->mGuiLayer > 0);
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseMove(int(at.x) + 1, int(at.y));
        Run(0.05);
        host->injectMouseMove(int(at.x), int(at.y));
        Run(0.05);
    }
    // Opens the inventory with the pointer at the bottom of the view and takes the item in hand.
    void Hold(const std::wstring &item) {
        auto *panel = dynamic_cast<Mire::InventoryPanel *>(
            dynamic_cast<Mire::KeySceneBase *>(Scene())->GetInventoryPanel());
        ASSERT_NE(panel, nullptr);
        const Mire::Vec2 bottom =
            Scene()->ViewToScreen(Mire::InventoryPanel::kPanelX, Mire::InventoryPanel::kOpenY + 40, true);
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseMove(int(bottom.x), int(bottom.y) - 1);
        Run(0.05);
        host->injectMouseMove(int(bottom.x), int(bottom.y));
        ASSERT_TRUE(RunUntil([&] { return panel->IsOpen() && panel->IsIdle(); }, 5));
        Mire::BaseGameObj *slot = panel->GetSlotSprite(item);
        ASSERT_NE(slot, nullptr);
        MoveTo(slot);
        Press(slot);
        Run(0.5);
        ASSERT_EQ(panel->GetHeldItemId(), item);
    }
    bool HasItem(const std::wstring &item) {
        auto *location = dynamic_cast<Mire::KeySceneBase *>(Scene());
        Mire::InventoryPanelBase *panel = location ? location->GetInventoryPanel() : nullptr;
        return panel && panel->HasItem(item);
    }
};

TEST_F(NewcomerTest, PlaysFromTheMenuThroughTheSearchesMiniGamesAndWorldAndComesBack) {
    {
        Mire::RegisterContentScenes();
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);

        // A new player: the name dialog takes the keyboard; Enter accepts the name.
        Run(0.5);
        ASSERT_NE(FindObject<Mire::UserNameDlg>(menu), nullptr);
        Type("Anna");
        PressReturn();
        Run(0.5);
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");

        // Play: the difficulty first, then the intro, then the train compartment, where the heroine
        // wakes up and the tutorial is offered; declined, the compartment's door leads to the hall.
        Press(menu->playButton->picture);
        ASSERT_TRUE(RunUntil([&] { return FindObject<Mire::HardMode>(menu) != nullptr; }, 2));
        Run(0.3);
        Mire::HardMode *difficulty = FindObject<Mire::HardMode>(menu);
        Press(difficulty->GetOkButton());
        ASSERT_TRUE(Reach("CH1-Compartment"));
        ASSERT_TRUE(RunUntil([&] { return FindObject<Mire::YesNoDlg>(Scene()) != nullptr; }, 20));
        Run(0.5);
        Press(FindObject<Mire::YesNoDlg>(Scene())->GetNoButton());
        ASSERT_TRUE(RunUntil([&] { return FindObject<Mire::YesNoDlg>(Scene()) == nullptr; }, 5));
        Run(1);
        ASSERT_TRUE(Through("PH_to_Hub", "PH_Hub"));

        // A search: tools to their places, every name found, the reward window clicked away; done behind
        // the hall's door, the search leads back to the hall.
        ASSERT_TRUE(Through("PH_Hub_to_CH1_StreetBeforeStation_HO", "CH1-StreetBeforeStation-HO"));
        Carry("CH1-StreetBeforeStation-HO_spade_a", "CATHCER_CLICK_SPADE_APP");
        Carry("CH1-StreetBeforeStation-HO_block-c_a", "CATHCER_CLICK_BLOCK_APP");
        Carry("CH1-StreetBeforeStation-HO_screwdriver_a", "CATHCER_CLICK_SCREWDRIVER_APP");
        for (const char *id : {"inv_CH3-ROPE_o", "CH1-StreetBeforeStation-HO_pearl_o",
                               "CH1-StreetBeforeStation-HO_giraffe_o", "CH1-StreetBeforeStation-HO_number-6_o",
                               "CH1-StreetBeforeStation-HO_red-wire_o", "CH1-StreetBeforeStation-HO_tobacco-pipe_o",
                               "CH1-StreetBeforeStation-HO_amanita_o", "CH1-StreetBeforeStation-HO_word-cat_o",
                               "CH1-StreetBeforeStation-HO_dice_o", "CH1-StreetBeforeStation-HO_train-near-semaphore_1",
                               "CH1-StreetBeforeStation-HO_caterpillar-top_2", "CH1-StreetBeforeStation-HO_acorn_o"})
            Find(id);
        ASSERT_TRUE(RunUntil([&] { return FindObject<Mire::HidenCompleteWindow>(Scene()) != nullptr; }, 10));
        Run(1.5);
        Press(FindObject<Mire::HidenCompleteWindow>(Scene()));
        ASSERT_TRUE(Reach("PH_Hub")) << SceneId();

        // The mini-games' hall and a mini-game: its door hands over the pouch, which starts the plates on
        // the table; then won with the skip button once that has charged. Won, the game leads back to the
        // hall of mini-games.
        ASSERT_TRUE(Through("PH_Hub_to_PH_MiniGames", "PH_MiniGames"));
        ASSERT_TRUE(Through("PH_MiniGames_to_CH1_InsideTrainStation_Minigame_boxes",
                            "CH1-InsideTrainStation-Minigame-boxes"));
        const std::wstring state = L"CH1-InsideTrainStation-Minigame-boxes_GAME_STATE";
        auto *plates = dynamic_cast<Mire::BoxesMiniGame *>(Scene());
        ASSERT_NE(plates, nullptr);
        Hold(L"POUCH");
        MoveTo(plates->GetApplyObj());
        Press(plates->GetApplyObj());
        ASSERT_TRUE(RunUntil([&] { return Mire::GetGameVarInt(state, 2) == 0; }, 5));
        for (int tries = 0; tries < 60 && Mire::GetGameVarInt(state, 0) == 0; ++tries) {
            Run(5);
            if (SceneId() == "CH1-InsideTrainStation-Minigame-boxes" && plates->GetButton())
                Press(plates->GetButton());
        }
        EXPECT_EQ(Mire::GetGameVarInt(state, 0), 1);
        ASSERT_TRUE(Reach("PH_MiniGames")) << SceneId();
        // The next hall of mini-games is a door away, and leads back.
        ASSERT_TRUE(Through("PH_MiniGames_to_PH_MiniGames2", "PH_MiniGames2"));
        ASSERT_TRUE(Through("PH_MiniGames2_to_PH_MiniGames", "PH_MiniGames"));
        ASSERT_TRUE(Through("PH_MiniGames_to_CH1_Compartment", "PH_Hub"));
        // The bonus chapter's hall, above the top row of doors, and back.
        ASSERT_TRUE(Through("PH_Hub_to_PH_Bonus", "PH_Bonus"));
        ASSERT_TRUE(Through("PH_Bonus_to_PH_Hub", "PH_Hub"));

        // The small world: the key from the yard opens the hall's door, which leads back to the doors.
        ASSERT_TRUE(Through("PH_Hub_to_World", "PH_Yard"));
        Press(Object("inv_KEY_o"));
        ASSERT_TRUE(RunUntil([&] { return HasItem(L"KEY"); }, 5));
        Run(1);
        ASSERT_TRUE(Through("PH_Yard_toHall", "PH_Hall"));
        Mire::BaseGameObj *door = Object("PH_Hall_door");
        ASSERT_NE(door, nullptr);
        Press(door); // without the key in hand the door stays locked
        Run(1);
        EXPECT_EQ(Mire::GetGameVarInt(L"PH_HALL_DOOR_OPEN", 0), 0);
        Hold(L"KEY");
        MoveTo(door);
        Press(door);
        // The door swings open where it stands: every picture of its opening is drawn on the door, not
        // over the way back along the top, and it turns between more than one.
        auto *opening = dynamic_cast<Mire::ImagePlayer *>(Object("PH_Hall_doorOpening"));
        ASSERT_NE(opening, nullptr);
        std::set<std::wstring> swing;
        std::set<std::string> offTheDoor;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (opening->mVisible && opening->GetImage()) {
                    swing.insert(opening->GetImageId());
                    if (opening->mX != door->mX || opening->mY != door->mY ||
                        opening->mWidth != door->mWidth || opening->mHeight != door->mHeight)
                        offTheDoor.insert(Mire::NarrowString(opening->GetImageId()) + " at " +
                                          std::to_string(opening->mX) + ", " + std::to_string(opening->mY));
                }
                return Mire::GetGameVarInt(L"PH_HALL_DOOR_OPEN", 0) == 2;
            },
            10));
        EXPECT_EQ(offTheDoor, std::set<std::string>());
        EXPECT_GE(swing.size(), 2u);
        EXPECT_FALSE(HasItem(L"KEY"));
        Run(1);
        ASSERT_TRUE(Through("PH_Hall_toHub", "PH_Hub"));

        // The pause menu, and leaving for the main menu.
        Press(Scene()->GetMenuButton());
        Run(0.5);
        Mire::GamePauseMenu *pause = FindObject<Mire::GamePauseMenu>(Scene());
        ASSERT_NE(pause, nullptr);
        Press(pause->GetExitButton());
        Run(0.4);
        Mire::YesNoDlg *question = FindObject<Mire::YesNoDlg>(Scene());
        ASSERT_NE(question, nullptr);
        Press(question->GetYesButton());
        ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() != nullptr; }, 10));
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});

        // A new start: Play goes straight to the saved scene, the hall of doors, with the story as it stood
        // there: the world's door, the game and the search were played behind the halls' doors, and
        // nothing of them reached the story. Its way back leads to the compartment.
        Stop();
        Mire::gBinaryAtlases = false; // as a new process starts
        menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        Run(0.5);
        EXPECT_EQ(FindObject<Mire::UserNameDlg>(menu), nullptr);
        Press(menu->playButton->picture);
        ASSERT_TRUE(Reach("PH_Hub"));
        EXPECT_EQ(Mire::GetGameVarInt(L"PH_HALL_DOOR_OPEN", 0), 0);
        EXPECT_EQ(Mire::GetGameVarInt(state, -1), -1);
        EXPECT_EQ(Mire::GetGameVarInt(L"CH1-StreetBeforeStation-HO_complete_no_object_name", 0), 0);
        EXPECT_FALSE(HasItem(L"CH3-ROPE"));
        EXPECT_TRUE(Mire::GetGameVarBool(L"CH1-Compartment_IS_ALREADY_AWAKENING"));
        ASSERT_TRUE(Through("PH_Hub_to_Story", "CH1-Compartment"));
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
    }
}

} // namespace
