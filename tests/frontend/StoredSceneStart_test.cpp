// Play from the main menu when the scene the player's file names can't be shown: a stale or unknown
// scene on a tree without the generic scene's folder, or a scene folder without its scene file. The game
// says so once and starts the player at the first place of the story's chapter (the main menu when that
// can't be shown either), never on a black or empty screen; the next start goes there without a word.
#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "frontend/MainMenuScene.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class StoredSceneStart : public MireTest::MenuFixture {
protected:
    // The placeholder tree with the scene folders changed: those left out, and those that keep
    // everything but their scene file.
    void MakeTree(const std::vector<std::string> &leftOut, const std::vector<std::string> &withoutSceneFile) {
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
        }
    }

    // Play pressed in the menu; steps until a game scene is current or another menu has taken over.
    std::string PlayFromMenu() {
        // A game starts with text atlases; the one before it in this test left the switch on.
        Mire::gBinaryAtlases = false;
        Mire::MainMenuScene *menu = StartToMainMenu();
        if (!menu) return "no menu";
        Press(menu->playButton->picture);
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
        const wchar_t *stored;
        bool thirdChapter;
        std::string opens, box;
    } cases[] = {
        {"an unknown scene without the generic scene's folder",
         {"SCENE_DEFAULT"},
         {},
         L"CH2-Clocktower",
         false,
         "CH1-Compartment",
         "Error: can't open scene \"CH2-Clocktower\", the game goes on at \"CH1-Compartment\""},
        {"a place whose scene file is missing",
         {},
         {"CH2-Pharmacy"},
         L"CH2-Pharmacy",
         false,
         "CH1-Compartment",
         "Error: can't open scene \"CH2-Pharmacy\", the game goes on at \"CH1-Compartment\""},
        {"a place of the third chapter whose scene file is missing",
         {},
         {"CH3-Garage"},
         L"CH3-Garage",
         true,
         "CH3-Pier",
         "Error: can't open scene \"CH3-Garage\", the game goes on at \"CH3-Pier\""},
        {"the chapter's first place can't be shown either",
         {"SCENE_DEFAULT"},
         {"CH1-Compartment"},
         L"CH2-Clocktower",
         false,
         "main menu",
         "Error: can't open scene \"CH2-Clocktower\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(folder + "users", ec);
        MakeTree(c.leftOut, c.withoutSceneFile);
        MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"},
                                {L"HARD_MODE", L"2"},
                                {L"CURENT_SCENE", std::wstring(L"$") + c.stored},
                                {L"IS_THE_THIRD_CHAPTER_STARTED", c.thirdChapter ? L"1" : L"0"}});

        EXPECT_EQ(PlayFromMenu(), c.opens);
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{c.box});
        if (c.opens == "main menu") {
            // Nothing was changed: the next Play says so again rather than opening an empty scene.
            EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), c.stored);
        } else {
            // The player's file names the place now: the next start goes there and says nothing.
            Stop();
            EXPECT_EQ(PlayFromMenu(), c.opens);
            EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
        }
        Stop();
    }
}

} // namespace
