// Fixtures of the in-game-interface tests: the real GameUi installed with its hooks recorded and a
// stand-in inventory panel, an application that is wide screen and records the hint paths, scenes built
// from scene files written into a temporary working folder, and the scene's own mouse path driven with
// drawing between the 10 ms update steps (drawing gives the objects their screen bounds).
#pragma once

#include "framework/MireGraphics.h"
#include "gameui/GameUi.h"
#include "scenes/KeySceneBase.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace UiTest {

class TestUi : public Mire::GameUi {
public:
    TestUi() { Mire::SetGameUiFactory(this); }
    ~TestUi() override {
        Mire::SetGameUiFactory(nullptr);
        Mire::SetCurrentInventoryPanel(nullptr);
    }
    // The panel is the current one from its scene's construction on, as the inventory's own panel is.
    Mire::InventoryPanelBase *CreateInventoryPanel(Mire::KeySceneBase *,
                                                   Mire::InventoryPanelListener *) override {
        if (noPanel) return nullptr;
        Mire::SetCurrentInventoryPanel(&panel);
        return &panel;
    }
    void OpenPauseMenu(Mire::HoGameScene *scene) override { pauseMenus.push_back(scene); }
    void OpenJournal(Mire::HoGameScene *scene, int guiLayer, float) override {
        journals.push_back(scene);
        journalLayer = guiLayer;
    }
    void OpenStrategicGuide(Mire::HoGameScene *scene) override { guides.push_back(scene); }
    void OpenAndHoldPanel(Mire::InventoryPanelBase *) override { ++panelHolds; }
    void ClearTutorialSteps() override { ++tutorialClears; }

    SceneTest::StubPanel panel;
    bool noPanel = false; // scenes built without an inventory panel
    std::vector<Mire::HoGameScene *> pauseMenus, journals, guides;
    int journalLayer = -1;
    int panelHolds = 0;
    int tutorialClears = 0;
};

class PathHints : public SceneTest::StubHints {
public:
    void OpenPath(const std::wstring &from, const std::wstring &to) override {
        paths.push_back(L"open " + from + L">" + to);
    }
    void ClosePath(const std::wstring &from, const std::wstring &to) override {
        paths.push_back(L"close " + from + L">" + to);
    }
    std::vector<std::wstring> paths;
};

// Wide screen, so the GUI view is the 1280 x 768 the interface is laid out for.
class WideApp : public Mire::QuibApp {
public:
    bool IsWideScreen() override { return true; }
    bool IsCustomCursorsEnabled() override { return true; }
    void PlayMusicTrack(int, float, bool, bool) override {}
    Mire::HintSystemHooks *GetHintSystem() override { return &hints; }
    PathHints hints;
};

// A location that records what its catchers and pick-ups tell it.
class Location : public Mire::KeySceneBase {
public:
    Location(Mire::QuibApp *app, const std::string &parent) : KeySceneBase(app, parent, true) {}
    void OnCatcherClick(const std::string &name, bool success) override {
        heard.push_back("click " + name + (success ? "" : " failed"));
    }
    void OnCatcherEnter(const std::string &name) override { heard.push_back("enter " + name); }
    void OnCatcherLeave(const std::string &name) override { heard.push_back("leave " + name); }
    void OnCloseUpCatcherClick(const std::string &name, bool) override {
        heard.push_back("close-up click " + name);
    }
    void OnItemPickedUp(const std::wstring &itemId) override { picked.push_back(itemId); }
    bool OnHintRequested(bool *showFlight, Mire::Vec2 *target) override {
        ++hintRequests;
        *showFlight = hintFlight;
        *target = {300, 200};
        return hintSpent;
    }
    std::vector<std::string> heard;
    std::vector<std::wstring> picked;
    int hintRequests = 0;
    bool hintFlight = true, hintSpent = true;
};

class UiSceneTest : public SceneTest::SceneFolderTest {
protected:
    UiSceneTest();
    ~UiSceneTest() override;

    // A scene of the class, named and loaded from "Res/Scenes/<id>", sized to its view, after its first
    // update step.
    template <class T>
    std::unique_ptr<T> Enter(const std::string &id, const std::string &parent = "SCENE_NONE") {
        auto scene = std::make_unique<T>(&app, parent);
        Load(scene.get(), id);
        return scene;
    }
    void Load(Mire::HoGameScene *scene, const std::string &id);
    // Update steps of 10 ms, each followed by a draw.
    void Run(Mire::QuibScene *scene, int steps = 1);
    // The pointer moved to the point of the scene's view, or of its GUI view (every second move is
    // dispatched).
    void Move(Mire::QuibScene *scene, float x, float y, bool gui = false);
    // A press and its release at the point.
    void Click(Mire::QuibScene *scene, float x, float y, int clickCount = 1, int button = 0,
               bool gui = false);
    void ClickGui(Mire::QuibScene *scene, float x, float y, int clickCount = 1, int button = 0) {
        Click(scene, x, y, clickCount, button, true);
    }

    TestUi ui;
    WideApp app;
    Mire::Graphics g;
};

} // namespace UiTest
