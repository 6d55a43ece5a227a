// The halls of doors played in a 4:3 window (the game's window on a 5:4 desktop) and in a wide one (on a
// 16:9 desktop): every search and every mini-game entered from them shows everything the player must
// click inside the window, and its way back, clicked through the window, leads to the hall it was
// entered from.
#include "content/ContentScenes.h"
#include "frontend/MainMenuScene.h"
#include "gameui/MotionCatcher.h"
#include "host/HostWindow.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "tests/frontend/MenuFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A desktop and the window the game chooses for it.
struct Desktop {
    int width, height;
    bool wide;
    int windowWidth;
};

class HallWindowTest : public MireTest::MenuFixture, public ::testing::WithParamInterface<Desktop> {
protected:
    // The game chooses its window from the desktop when it is made.
    HallWindowTest() {
        app.reset();
        Host::SetDesktopSizeOverride(GetParam().width, GetParam().height);
    }
    ~HallWindowTest() override {
        Stop();
        Mire::ClearSceneClasses();
        Host::SetDesktopSizeOverride(0, 0);
    }
    Mire::HoGameScene *Scene() const { return app->GetSceneManager()->GetCurrentScene(); }
    std::string SceneId() const { return Scene() ? Scene()->GetSceneId() : std::string(); }
    bool Reach(const std::string &id) {
        if (!RunUntil([&] { return SceneId() == id; }, 20)) return false;
        Run(1.5); // the fade-in
        return true;
    }
    // Whether the object's rectangle lies across the window from left to right inside it.
    bool InWindow(const Mire::BaseGameObj *obj) const {
        const bool gui = obj->mGuiLayer > 0;
        const Mire::Vec2 left = obj->mScene->ViewToScreen(obj->mX - obj->mWidth / 2, obj->mY, gui);
        const Mire::Vec2 right = obj->mScene->ViewToScreen(obj->mX + obj->mWidth / 2, obj->mY, gui);
        return left.x >= 0 && right.x <= float(app->GetWindow()->getWidth());
    }
    // Clicks a door inside the window and waits for the scene it leads to; a first click may only close
    // a remark, as it does for a player.
    bool Through(const std::string &door, const std::string &scene) {
        for (int click = 0; click < 3 && app->GetSceneManager()->GetRequestedId() != scene; ++click) {
            Mire::BaseGameObj *obj = Scene() ? Scene()->FindOptionalObject(door) : nullptr;
            if (!obj || !InWindow(obj)) return false;
            Press(obj);
            RunUntil([&] { return app->GetSceneManager()->GetRequestedId() == scene; }, 1);
        }
        return Reach(scene);
    }
    // The scene's objects that take the mouse now and leave the window, and in a search those of its
    // list of objects to find (some wait in closed containers).
    std::set<std::string> OutsideTheWindow() const {
        const float viewWidth = Scene()->GetSceneView().width;
        std::set<std::string> outside;
        for (Mire::BaseGameObj *obj : Scene()->GetObjectList())
            if (!obj->IsDead() && obj->mVisible && obj->IsMouseActive() && obj->mWidth < viewWidth && !InWindow(obj)) {
                const std::string id = Scene()->GetObjectId(obj);
                outside.insert(!id.empty() ? id : "an object at x " + std::to_string(int(obj->mX)));
            }
        for (const std::string &id : Mire::BuildHiddenObjectLists(SceneId()).findable) {
            Mire::BaseGameObj *obj = Scene()->FindOptionalObject(id);
            if (!obj || !InWindow(obj)) outside.insert(id);
        }
        return outside;
    }
};

TEST_P(HallWindowTest, EverySearchAndMiniGameOfTheHallsIsPlayedAndLeftInTheWindow) {
    Mire::RegisterContentScenes();
    MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"CURENT_SCENE", L"$PH_Hub"}});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(app->IsWideScreen(), GetParam().wide);
    ASSERT_EQ(app->GetWindow()->getWidth(), GetParam().windowWidth);
    Press(menu->playButton->picture);
    ASSERT_TRUE(Reach("PH_Hub"));

    // The hall of doors leads into the searches, the halls of mini-games into the mini-games; each is
    // entered through its door and left through its own way back, which leads to the hall it came from.
    const struct {
        const char *hall, *wayOn; // the door on to the next hall
    } halls[] = {{"PH_Hub", "PH_Hub_to_PH_MiniGames"},
                 {"PH_MiniGames", "PH_MiniGames_to_PH_MiniGames2"},
                 {"PH_MiniGames2", nullptr}};
    int visited = 0;
    for (const auto &hall : halls) {
        ASSERT_EQ(SceneId(), hall.hall);
        std::vector<std::pair<std::string, std::string>> doors; // id, scene
        // A door is a click catcher whose record names the scene it leads into (the links between halls are
        // teleports).
        for (Mire::BaseGameObj *obj : Scene()->GetCreatedObjects()) {
            const std::string id = Scene()->GetObjectId(obj);
            std::string target;
            if (auto *door = dynamic_cast<Mire::MotionCatcherTeleport *>(obj)) {
                target = Mire::NarrowString(door->GetTargetSceneId());
            } else if (dynamic_cast<Mire::MotionCatcher *>(obj)) {
                bool found = false;
                target = Scene()->GetObjectRecord(id, found).sceneId;
            }
            // The way back to the story names no scene: the story decides.
            if (!target.empty() && target != Mire::SceneObjectRecord().sceneId && target.rfind("PH_", 0) != 0)
                doors.emplace_back(id, target);
        }
        for (const auto &[door, scene] : doors) {
            ASSERT_TRUE(Through(door, scene)) << door;
            ++visited;
            EXPECT_EQ(OutsideTheWindow(), std::set<std::string>()) << scene;
            std::string wayBack;
            for (Mire::BaseGameObj *obj : Scene()->GetCreatedObjects())
                if (auto *way = dynamic_cast<Mire::MotionCatcherTeleport *>(obj);
                    way && Mire::NarrowString(way->GetTargetSceneId()) == hall.hall)
                    wayBack = Scene()->GetObjectId(obj);
            EXPECT_FALSE(wayBack.empty()) << scene << " has no way back to " << hall.hall;
            if (wayBack.empty() || !Through(wayBack, hall.hall)) {
                ADD_FAILURE() << scene << ": its way back does not lead to " << hall.hall;
                app->GetSceneManager()->ChangeScene(hall.hall, 0);
                ASSERT_TRUE(Reach(hall.hall));
            }
        }
        if (hall.wayOn) {
            ASSERT_TRUE(Through(hall.wayOn, halls[&hall - halls + 1].hall));
        }
    }
    EXPECT_EQ(visited, 19 + 32);
}

// A 5:4 desktop gives the 4:3 window of 1024 x 768, a 16:9 one the wide window of 1360 x 768.
INSTANTIATE_TEST_SUITE_P(Desktops, HallWindowTest,
                         ::testing::Values(Desktop{1280, 1024, false, 1024}, Desktop{1920, 1080, true, 1360}),
                         [](const ::testing::TestParamInfo<Desktop> &info) {
                             return info.param.wide ? std::string("Wide") : std::string("FourToThree");
                         });

} // namespace
