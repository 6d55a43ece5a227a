// What the tests of these mini-games share beyond the kit: a drag between two points of the scene through
// the window's events, the way back clicked where the inventory panel leaves it free, the bonus menu's
// replay of a mini-game pressed on its tile, and a data tree whose scene is the placeholder's with a change.
// Main thread only.
#pragma once

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "framework/QuibApp.h"
#include "frontend/CeMG.h"
#include "host/HostWindow.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"
#include "tests/kit/SceneKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace MiniGamePlay {

inline void WindowPoint(SceneKit::Kit &kit, float x, float y, int &wx, int &wy) {
    const Mire::Vec2 at = kit.Scene()->ViewToScreen(x, y, false);
    wx = int(std::lround(at.x));
    wy = int(std::lround(at.y));
}

// Presses the left button at one scene point, drags in ten steps to the other and lets go there.
inline void Drag(SceneKit::Kit &kit, float fromX, float fromY, float toX, float toY) {
    Host::Window *window = kit.Scene()->GetApp()->GetWindow()->getHostWindow();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    WindowPoint(kit, fromX, fromY, x0, y0);
    WindowPoint(kit, toX, toY, x1, y1);
    kit.MoveMouse(x0, y0);
    window->injectMouseButton(1, true, 1, x0, y0);
    kit.Step();
    for (int i = 1; i <= 10; ++i)
        kit.MoveMouse(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
    window->injectMouseButton(1, false, 1, x1, y1);
    kit.Step();
}

// A click on the way back along the bottom edge, above the inventory panel, which covers the rest of it.
inline void LeaveThroughBackCatcher(SceneKit::Kit &kit) {
    const Mire::BaseGameObj *back = kit.Scene()->GetBackCatcher();
    ASSERT_NE(back, nullptr);
    int x = 0, y = 0;
    WindowPoint(kit, back->mX, back->mY - back->mHeight / 2 + 6, x, y);
    kit.ClickAt(x, y);
}

// The game entered as a newcomer finds it, through its door in the hall of mini-games, and left again by
// its way back; the scene the way back asked for (empty when the door or the game failed).
inline std::string ThroughTheHallAndBack(SceneKit::Kit &kit, const std::string &door, const std::string &gameId,
                                         const std::string &hall = "PH_MiniGames") {
    if (!kit.EnterScene(hall)) return std::string();
    kit.Step(40);
    if (!kit.Click(door) || !kit.StepUntil([&] { return kit.SceneId() == gameId; }, 300)) return std::string();
    kit.Step(50);
    LeaveThroughBackCatcher(kit);
    const std::string requested = Mire::SceneManager::Get()->GetRequestedId();
    kit.StepUntil([&] { return kit.SceneId() != gameId; }, 300);
    kit.Step(40);
    return requested;
}

// A scene of its own over the game for the bonus menu's screens, as the main menu is: the bonus pictures
// loaded, the screens laid out in the wide screen's space, GUI layer 1 taking the input.
inline Mire::XmlScene *BonusMenuScene(SceneKit::Kit &kit) {
    Mire::QuibApp *app = kit.Scene()->GetApp();
    app->GetResourceManager()->LoadGroup(L"ce-main");
    auto *menu = new Mire::XmlScene(app);
    menu->Resize(0, 0, app->GetWidth(), app->GetHeight());
    menu->SetGuiViewSize(1280, 768);
    app->GetWidgetManager()->AddWidget(menu);
    menu->SetInputLayer(1);
    return menu;
}

// The bonus menu's mini-game screen on a scene of its own over the game, its tile of the game pressed
// through the window: the sandbox of save slot 3 is prepared and the menu fades out; then the game starts
// as the application starts the scene the replay stored. The player waits in the hall meanwhile. The
// caller switches back to slot 0 when done.
inline void ReplayFromBonusMenu(SceneKit::Kit &kit, const std::string &gameId) {
    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    Mire::XmlScene *menu = BonusMenuScene(kit);
    Mire::QuibApp *app = menu->GetApp();
    auto *screen = new Mire::CeMG(menu, 1);
    kit.Step(40);
    Mire::CeMG::MgBtn *tile = nullptr;
    for (Mire::CeMG::MgBtn *candidate : screen->GetTiles())
        if (Mire::CeMG::SceneOfIndex(candidate->GetIndex()) == gameId) tile = candidate;
    ASSERT_NE(tile, nullptr) << gameId;
    const Mire::Vec2 at = menu->ViewToScreen(tile->mX, tile->mY, true);
    kit.ClickAt(int(std::lround(at.x)), int(std::lround(at.y)));
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    ASSERT_EQ(app->GetAppScreenState(), 2);
    // The fade to black; then the application takes the menu away and starts the stored scene.
    kit.Step(100);
    app->SetAppScreenState(0);
    app->SetScreenFadeFlag(false);
    ASSERT_TRUE(kit.EnterScene(Mire::NarrowString(Mire::GetGameVarString(L"CURENT_SCENE", L""))));
    kit.Step(50);
}

// A data tree (in a new temporary folder, returned) whose scene folder is made from the placeholder's text
// of the scene as the edit leaves it; the generic location's folder stands for every other scene.
inline std::string TreeWithEditedScene(const std::string &sceneId,
                                       const std::function<std::string(std::string)> &edit) {
    const std::string scenes = MireTest::SourceDir() + "/data/scenes/";
    const std::string dir = MireTest::MakeTempDir("edited");
    const std::string text = dir + "/scene.txt";
    MireTest::WriteFileBytes(text, edit(MireTest::ReadFileBytes(scenes + sceneId + ".txt")) +
                                       MireTest::ReadFileBytes(scenes + "SCENE_DEFAULT.txt"));
    std::string error;
    if (!SceneKit::Kit::MakeTree(text, dir, error)) ADD_FAILURE() << error;
    return dir;
}

// The text without its lines that begin with the prefix.
inline std::string WithoutLines(const std::string &text, const std::string &prefix) {
    std::string kept, line;
    std::istringstream in(text);
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) != 0) kept += line + "\n";
    return kept;
}

} // namespace MiniGamePlay
