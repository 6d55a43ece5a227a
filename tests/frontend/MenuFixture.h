// The game started in this process on the placeholder tree, stepped on a test clock and driven through
// the window's event path, from the loading scene's click into the main menu. Each test starts with no
// player files and no settings of an earlier test; players and their variables can be made before the
// start.
#pragma once

#include "framework/MireWidgetManager.h"
#include "frontend/MirethorneApp.h"
#include "objects/BaseGameObj.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "tests/framework/AppFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mire {
class MainMenuScene;
class Sprite;
}

namespace MireTest {

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture();
    ~MenuFixture() override;

    // Player files in id order (the last one is selected at the start), each with these variables in
    // save slot 0 (ints, or strings when the value starts with '$').
    void MakePlayers(const std::vector<std::wstring> &names,
                     const std::map<std::wstring, std::wstring> &variables = {});
    // Variables in a save slot of the first player, made the same way.
    void MakeSlot(int slot, const std::map<std::wstring, std::wstring> &variables);
    void Start();
    // Start, then through the loading scene into the main menu.
    Mire::MainMenuScene *StartToMainMenu();
    void Stop();

    // Frames of 50 ms (five 10 ms updates).
    void Run(double seconds);
    // Frames until the condition holds, at most the seconds; false when it never did.
    bool RunUntil(const std::function<bool()> &done, double seconds = 5);

    template <class T> T *FindWidget() const {
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            if (auto *found = dynamic_cast<T *>(widget)) return found;
        return nullptr;
    }
    template <class T> int CountWidgets() const {
        int count = 0;
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            if (dynamic_cast<T *>(widget)) ++count;
        return count;
    }
    // Every object of the scene and of its GUI layers.
    static std::vector<Mire::BaseGameObj *> AllObjects(Mire::QuibScene *scene);
    // Live objects of the type in the scene, in any layer.
    template <class T> std::vector<T *> FindObjects(Mire::QuibScene *scene) const {
        std::vector<T *> found;
        for (Mire::BaseGameObj *obj : AllObjects(scene))
            if (auto *t = dynamic_cast<T *>(obj); t && !obj->IsDead()) found.push_back(t);
        return found;
    }
    template <class T> T *FindObject(Mire::QuibScene *scene) const {
        const std::vector<T *> found = FindObjects<T>(scene);
        return found.empty() ? nullptr : found.back();
    }
    bool InScene(Mire::QuibScene *scene, const Mire::BaseGameObj *obj) const;
    // The pixel of the sprite's picture drawn at the point of its view (0 where it draws nothing), and
    // whether the sprite draws there: what the player sees of a picture, not its rectangle.
    static uint32_t PixelAt(Mire::Sprite *sprite, float x, float y);
    static bool DrawsAt(Mire::Sprite *sprite, float x, float y);

    // Mouse through the window at the object's centre (button 1 left, 3 right).
    void Press(Mire::BaseGameObj *obj, int button = 1, int clicks = 1);
    void DoubleClick(Mire::BaseGameObj *obj);
    // Presses the object, then the Yes of the question it asks in the scene; false when none came.
    bool PressThenAnswerYes(Mire::QuibScene *scene, Mire::BaseGameObj *obj);
    // A left drag from one view point to another of the object's scene view.
    void Drag(Mire::QuibScene *scene, bool guiView, float fromX, float fromY, float toX, float toY);
    void Type(const char *text);
    void PressReturn();

    // The log lines of headless message boxes so far, "caption: text".
    std::vector<std::string> MessageBoxes() const;
    std::string AppFolder() const { return folder; }

    std::filesystem::path previous;
    std::string data;
    std::string folder;
    uint32_t now = 1000;
    AppTest::MoviesOnTestClock movies{now};
    std::unique_ptr<Mire::MirethorneApp> app;
};

} // namespace MireTest
