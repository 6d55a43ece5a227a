// Stored state the game meets as it starts the player's place. Play from the main menu (or the bonus
// menu) when the scene the player's file names can't be shown: a stale or unknown scene on a tree without
// the generic scene's folder, or a scene folder whose scene file is missing, damaged or a folder. The game
// says so once and starts the player at the first place of the story's chapter, or of the bonus chapter
// (the main menu when that can't be shown either), never on a black or empty screen; the next start goes
// there without a word. And the completion window of a finished search, which the player's file keeps
// across a restart: only one the game wrote comes back and hands its item over, once; a damaged one is
// cleared and the place plays on.
#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "frontend/CeMain.h"
#include "frontend/MainMenuScene.h"
#include "gameui/HidenCompleteWindow.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What stands in the place of a scene file that a case takes away.
enum class Instead { Nothing, RandomBytes, AFolder };

class StoredSceneStart : public MireTest::MenuFixture {
protected:
    // The placeholder tree with the scene folders changed: those left out, and those that keep
    // everything but their scene file, which is replaced by what the case puts instead.
    void MakeTree(const std::vector<std::string> &leftOut, const std::vector<std::string> &withoutSceneFile,
                  Instead instead = Instead::Nothing) {
        const fs::path built = fs::path(MireTest::BinaryDir()) / "Res";
        const fs::path res = fs::path(data) / "Res";
        fs::remove_all(res); // a link to the built tree, or the tree of the case before
        fs::create_directory(res);
        for (const auto &entry : fs::directory_iterator(built))
            if (entry.path().filename() != "Scenes")
                fs::create_symlink(entry.path(), res / entry.path().filename());
        fs::create_directory(res / "Scenes");
        const auto named = [](const std::vector<std::string> &ids, const fs::path &folder) {
            return std::find(ids.begin(), ids.end(), folder.filename().string()) != ids.end();
        };
        for (const auto &folder : fs::directory_iterator(built / "Scenes")) {
            const fs::path own = res / "Scenes" / folder.path().filename();
            if (named(leftOut, folder.path())) continue;
            if (!named(withoutSceneFile, folder.path())) {
                fs::create_symlink(folder.path(), own);
                continue;
            }
            fs::create_directory(own);
            for (const auto &entry : fs::directory_iterator(folder.path()))
                if (entry.path().filename() != "scene_base.btl")
                    fs::create_symlink(entry.path(), own / entry.path().filename());
            if (instead == Instead::AFolder) fs::create_directory(own / "scene_base.btl");
            if (instead == Instead::RandomBytes) {
                std::mt19937 random(5);
                std::string bytes(fs::file_size(folder.path() / "scene_base.btl"), '\0');
                for (char &c : bytes)
                    c = static_cast<char>(random() & 0xFF);
                ASSERT_TRUE(MireTest::WriteFileBytes((own / "scene_base.btl").string(), bytes));
            }
        }
    }

    // Play pressed in the menu (or in the bonus menu, for the bonus chapter); steps until a game scene is
    // current or another menu has taken over.
    std::string PlayFromMenu(bool bonusChapter = false) {
        // A game starts with text atlases; the one before it in this test left the switch on.
        Mire::gBinaryAtlases = false;
        Mire::MainMenuScene *menu = StartToMainMenu();
        if (!menu) return "no menu";
        if (bonusChapter) {
            Press(menu->extrasButton);
            Run(0.8);
            auto *bonus = FindObject<Mire::CeMain>(menu);
            if (!bonus) return "no bonus menu";
            Press(bonus->GetPlayButton());
        } else {
            Press(menu->playButton->picture);
        }
        Mire::SceneManager *scenes = app->GetSceneManager();
        // The menu asks for the game (state 2); the start hands over to a scene, or to the menu (state 1).
        RunUntil([&] { return app->GetAppScreenState() == 2; }, 1);
        RunUntil([&] { return scenes->GetCurrentScene() || app->GetAppScreenState() == 1; }, 4);
        // The fade from black clears over what opened.
        Run(1);
        if (Mire::HoGameScene *scene = scenes->GetCurrentScene()) return scene->GetSceneId();
        return FindWidget<Mire::MainMenuScene>() ? "main menu" : "nothing";
    }
};

TEST_F(StoredSceneStart, ASceneThatCantBeShownStartsThePlayerAtTheChaptersFirstPlace) {
    const struct {
        const char *name;
        std::vector<std::string> leftOut, withoutSceneFile;
        Instead instead;
        const wchar_t *stored;
        bool thirdChapter;
        std::string opens, box;
        bool bonusChapter = false; // a save of the bonus chapter (won story), played from the bonus menu
    } cases[] = {
        {"an unknown scene without the generic scene's folder",
         {"SCENE_DEFAULT"},
         {},
         Instead::Nothing,
         L"CH2-Clocktower",
         false,
         "CH1-Compartment",
         "Error: can't open scene \"CH2-Clocktower\", the game goes on at \"CH1-Compartment\""},
        {"a place whose scene file is missing",
         {},
         {"CH2-Pharmacy"},
         Instead::Nothing,
         L"CH2-Pharmacy",
         false,
         "CH1-Compartment",
         "Error: can't open scene \"CH2-Pharmacy\", the game goes on at \"CH1-Compartment\""},
        {"a place whose scene file holds random bytes",
         {},
         {"CH2-Pharmacy"},
         Instead::RandomBytes,
         L"CH2-Pharmacy",
         false,
         "CH1-Compartment",
         "Error: can't open scene \"CH2-Pharmacy\", the game goes on at \"CH1-Compartment\""},
        {"a place with a folder in the place of its scene file",
         {},
         {"CH2-Workshop"},
         Instead::AFolder,
         L"CH2-Workshop",
         false,
         "CH1-Compartment",
         "Error: can't open scene \"CH2-Workshop\", the game goes on at \"CH1-Compartment\""},
        {"a place of the third chapter whose scene file is missing",
         {},
         {"CH3-Garage"},
         Instead::Nothing,
         L"CH3-Garage",
         true,
         "CH3-Pier",
         "Error: can't open scene \"CH3-Garage\", the game goes on at \"CH3-Pier\""},
        {"the chapter's first place can't be shown either",
         {"SCENE_DEFAULT"},
         {"CH1-Compartment"},
         Instead::Nothing,
         L"CH2-Clocktower",
         false,
         "main menu",
         "Error: can't open scene \"CH2-Clocktower\""},
        {"a place of the bonus chapter whose scene file is missing",
         {},
         {"CE-Pharmacy"},
         Instead::Nothing,
         L"CE-Pharmacy",
         false,
         "CE-MorganaRoom",
         "Error: can't open scene \"CE-Pharmacy\", the game goes on at \"CE-MorganaRoom\"",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(folder + "users", ec);
        MakeTree(c.leftOut, c.withoutSceneFile, c.instead);
        const std::wstring stored = std::wstring(L"$") + c.stored;
        MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"},
                                {L"HARD_MODE", L"2"},
                                {L"CURENT_SCENE", c.bonusChapter ? L"$CH1-Compartment" : stored},
                                {L"IS_THE_THIRD_CHAPTER_STARTED", c.thirdChapter ? L"1" : L"0"}});
        if (c.bonusChapter) {
            MakeSlot(2, {{L"IS_GAME_WIN_113", L"1"}});
            MakeSlot(1, {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"CURENT_SCENE", stored}});
        }

        EXPECT_EQ(PlayFromMenu(c.bonusChapter), c.opens);
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{c.box});
        if (c.opens == "main menu") {
            // Nothing was changed: the next Play says so again rather than opening an empty scene.
            EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), c.stored);
        } else {
            // The player's file names the place now: the next start goes there and says nothing.
            Stop();
            EXPECT_EQ(PlayFromMenu(c.bonusChapter), c.opens);
            EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
        }
        Stop();
    }
}

// The inventory the player's file holds, in slot order.
std::vector<std::wstring> StoredInventory() {
    std::vector<std::wstring> items;
    const int count = Mire::GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0);
    for (int i = 0; i < count; ++i)
        items.push_back(
            Mire::GetGameVarString(Mire::WidenString(Mire::FormatString("INVENTORY_POS_%d", i)), L"?"));
    return items;
}

TEST_F(StoredSceneStart, OnlyACompletionWindowTheGameWroteComesBackInThePlace) {
    const struct {
        const char *name;
        const wchar_t *pending, *item; // item null: none stored
        bool restored;
        const char *log;
    } cases[] = {
        {"a reward without its item", L"1", nullptr, false,
         "HidenCompleteWindow: the stored window (1, item \"\") is not one the game wrote; it is cleared"},
        {"another value with a known item", L"7", L"CH3-ROPE", false,
         "HidenCompleteWindow: the stored window (7, item \"CH3-ROPE\") is not one the game wrote; it is "
         "cleared"},
        // The tree has no pictures of the potion: it comes with the picture that stands in for them.
        {"an item without pictures", L"1", L"CE-POTION", true, nullptr},
        {"the window the game wrote", L"1", L"CH3-ROPE", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(folder + "users", ec);
        std::map<std::wstring, std::wstring> variables = {{L"IS_FIRST_PLAY_CLICK", L"1"},
                                                          {L"HARD_MODE", L"2"},
                                                          {L"CURENT_SCENE", L"$CH1-Compartment"},
                                                          {L"HIDEN_COMPLETE_WINDOW", c.pending}};
        if (c.item) variables[L"HIDEN_COMPLETE_WINDOW_ITEM"] = std::wstring(L"$") + c.item;
        MakePlayers({L"Anna"}, variables);

        ASSERT_EQ(PlayFromMenu(), "CH1-Compartment");
        auto *place = dynamic_cast<Mire::KeySceneBase *>(app->GetSceneManager()->GetCurrentScene());
        ASSERT_NE(place, nullptr);
        // The item has flown into the inventory, and the place takes the player's clicks.
        Run(2);
        EXPECT_EQ(FindObject<Mire::HidenCompleteWindow>(place), nullptr);
        EXPECT_EQ(place->GetInventoryPanel()->HasItem(c.item ? c.item : L""), c.restored);
        EXPECT_FALSE(place->GetInventoryPanel()->HasItem(L"NOTHING"));
        EXPECT_EQ(place->GetInputLayer(), 0);
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
        const std::string log = MireTest::ReadFileBytes(folder + "log.txt");
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }

        // Read back from the player's file, and once more after a second start.
        const std::vector<std::wstring> handedOver =
            c.restored ? std::vector<std::wstring>{c.item} : std::vector<std::wstring>{};
        for (int start = 0; start < 2; ++start) {
            Stop();
            ASSERT_TRUE(Mire::Profile::GetInstance()->LoadUser(0, true));
            EXPECT_EQ(Mire::GetGameVarInt(L"HIDEN_COMPLETE_WINDOW", -1), 0);
            EXPECT_EQ(StoredInventory(), handedOver);
            Mire::Profile::GetInstance()->SetUserId(-1);
            Mire::Profile::GetInstance()->Clear();
            if (start == 1) break;
            ASSERT_EQ(PlayFromMenu(), "CH1-Compartment");
            EXPECT_EQ(FindObject<Mire::HidenCompleteWindow>(app->GetSceneManager()->GetCurrentScene()),
                      nullptr);
        }
    }
}

} // namespace
