// Fixtures of the scene-framework tests: scene folders written into a temporary working folder from
// readable attribute lists, a stand-in in-game interface that records what the scenes ask of it, a hint
// system and an application that record their calls, and small scene classes of each kind.
#pragma once

#include "framework/MireHintSystemHooks.h"
#include "framework/QuibApp.h"
#include "objects/BaseGameObj.h"
#include "scenes/GameUiFactory.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "tests/objects/VertexAnimBoxLog.h"
#include "tests/objects/VertexAnimTestData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SceneTest {

// One object of a scene file: attribute name (as the scene key table names it, "pos" and "size" as
// "x,y") and value; flags take "1".
using Attrs = std::vector<std::pair<std::string, std::string>>;

// Writes "Res/Scenes/<scene>/scene_base.btl" (or a close-up's file) below the working folder.
void WriteSceneFile(const std::string &sceneId, const std::vector<Attrs> &objects,
                    const std::string &closeUpId = std::string());
void MakeFolder(const std::string &path);

// A catcher as the stand-in interface builds it: it keeps its set-up and its state.
class StubCatcher : public Mire::BaseGameObj {
public:
    StubCatcher(Mire::QuibScene *scene, const Mire::CatcherSetup &setup) : BaseGameObj(scene), setup(setup) {}
    Mire::CatcherSetup setup;
    bool enabled = true;
    bool closeUpCatcher = false;
};

class StubPickUp;

class StubPanel : public Mire::InventoryPanelBase {
public:
    void MoveHeldItem(float x, float y) override { moves.push_back({x, y}); }
    void OnMouseDown(float x, float y, int button, int clickCount) override {
        downs.push_back({x, y});
        (void)button, (void)clickCount;
    }
    void UpdateCursorOverPanel(float, float) override {}
    void AddItem(const std::wstring &objectName, float, float, float, float, bool) override {
        items.push_back(objectName);
    }
    bool HasItem(const std::wstring &) override { return false; }
    float GetItemSlotX(const std::wstring &) override { return 0; }
    std::wstring GetHeldItemId() override { return held; }
    Mire::Vec2 GetHeldItemSize() override { return {}; }
    Mire::Vec2 GetHeldItemPos() override { return {}; }
    void RemoveHeldItem() override { held = L"NOTHING"; }
    bool RemoveItem(const std::wstring &) override { return false; }
    bool IsIdle() override { return true; }
    void MarkClickHandled() override { ++clicksHandled; }
    void ReturnHeldItem() override {}
    void Activate() override { active = true; }
    void Deactivate() override { active = false; }

    std::wstring held = L"NOTHING";
    std::vector<std::wstring> items;
    std::vector<Mire::Vec2> moves, downs;
    int clicksHandled = 0;
    bool active = true;
};

// Records what scenes ask of the in-game interface; installs itself while it lives.
class StubUi : public Mire::GameUiFactory {
public:
    StubUi() { Mire::SetGameUiFactory(this); }
    ~StubUi() override { Mire::SetGameUiFactory(nullptr); }

    Mire::InventoryPanelBase *CreateInventoryPanel(Mire::KeySceneBase *,
                                                   Mire::InventoryPanelListener *) override {
        return &panel;
    }
    Mire::BaseGameObj *CreateHintButton(Mire::HoGameScene *scene, const std::wstring &, bool,
                                        Mire::HintPanelBtn_listener *) override;
    void ShowRemark(const std::wstring &key, float) override { remarks.push_back(key); }
    void HideRemark() override { ++remarkHides; }
    Mire::BaseGameObj *CreateCatcher(Mire::HoGameScene *scene, const Mire::CatcherSetup &setup,
                                     const Mire::SceneObjectRecord *) override;
    Mire::AnimSprite *CreatePickUp(Mire::HoGameScene *scene, const std::wstring &glintName,
                                   const Mire::SceneObjectRecord *) override;
    bool EnableCatcher(Mire::BaseGameObj *obj) override;
    bool DisableCatcher(Mire::BaseGameObj *obj, bool) override;
    bool MarkCloseUpCatcher(Mire::BaseGameObj *obj) override;
    bool SetPickUpGlint(Mire::BaseGameObj *obj, bool on) override;

    StubPanel panel;
    std::vector<std::wstring> remarks;
    int remarkHides = 0;
    std::vector<std::string> catchers; // names in creation order
    std::map<const Mire::BaseGameObj *, bool> pickUpGlint;
};

class StubHints : public Mire::HintSystemHooks {
public:
    void Clear() override { calls.push_back("Clear"); }
    void BuildTaskTable() override { calls.push_back("BuildTaskTable"); }
    void BuildTransitionPoints() override { calls.push_back("BuildTransitionPoints"); }
    void OpenInitialPaths() override { calls.push_back("OpenInitialPaths"); }
    bool FindHint(Mire::Vec2 &out, const std::wstring &sceneId, const std::wstring &closeUpId,
                  bool &elsewhere, Mire::InventoryPanelBase *) override {
        asked.push_back(sceneId + L"|" + closeUpId);
        if (!found) return false;
        out = point;
        elsewhere = answerElsewhere;
        return true;
    }
    void OpenPath(const std::wstring &, const std::wstring &) override {}
    void ClosePath(const std::wstring &, const std::wstring &) override {}

    std::vector<std::string> calls;
    std::vector<std::wstring> asked;
    bool found = false, answerElsewhere = false;
    Mire::Vec2 point;
};

// The application object as the scenes reach it: not started, with the hint system and the music
// channel played recorded.
class StubApp : public Mire::QuibApp {
public:
    void PlayMusicTrack(int channel, float, bool, bool) override { channels.push_back(channel); }
    Mire::HintSystemHooks *GetHintSystem() override { return &hints; }
    StubHints hints;
    std::vector<int> channels;
};

// Scene classes of each kind, as a content library would register them.
class StubLocation : public Mire::KeySceneBase {
public:
    StubLocation(Mire::QuibApp *app, const std::string &parent) : KeySceneBase(app, parent, true) {}
    void OnCloseUpClosed(const std::string &id) override { closed.push_back(id); }
    std::vector<std::string> closed;
};
class StubMiniGame : public Mire::KeySceneBase {
public:
    StubMiniGame(Mire::QuibApp *app, const std::string &parent) : KeySceneBase(app, parent, false) {}
    int GetSceneKind() const override { return Mire::kSceneMiniGame; }
};
class StubHiddenObjectScene : public Mire::HoGameScene {
public:
    StubHiddenObjectScene(Mire::QuibApp *app, const std::string &parent) : HoGameScene(app, parent) {}
    int GetSceneKind() const override { return Mire::kSceneHiddenObject; }
    void SetHiddenObjectLists(const std::vector<std::string> &f,
                              const std::vector<std::string> &first) override {
        findable = f;
        firstIteration = first;
    }
    std::vector<std::string> findable, firstIteration;
};

// Each test runs in a fresh working folder with its own error-box log and a clean profile state.
class SceneFolderTest : public ::testing::Test {
protected:
    SceneFolderTest();
    ~SceneFolderTest() override;

    // One update step of the scene (scene, GUI and object clocks and pending lists).
    static void Step(Mire::QuibScene *scene, int steps = 1);

    MireTest::InTempFolder folder;
    MireTest::BoxLog boxes;
};

} // namespace SceneTest
