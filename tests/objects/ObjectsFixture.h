// Fixtures of the scene-object tests: objects and scenes that write every hook they receive into a
// journal (with the update step it came in), stepping a scene by whole 10 ms update steps, and a small
// game started on a generated tree with pictures, animations and the default font for the tests that
// need resources, drawing or the application's own input path.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/BaseGameObj.h"
#include "objects/ObjMouseListener.h"
#include "objects/QuibScene.h"
#include "tests/framework/AppFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ObjTest {

using Journal = std::vector<std::string>;

// The update step a scene is in: its GUI clock in 10 ms units.
int StepOf(const Mire::QuibScene *scene);

class ProbeScene : public Mire::QuibScene {
public:
    explicit ProbeScene(Mire::QuibApp *app = nullptr) : QuibScene(app) {}

    void OnTimer(int timerId) override;
    void OnNamedTimer(int timerId, const std::string &name) override;
    void OnSecond(double sceneClock) override;
    void OnObjectDeleted(Mire::BaseGameObj *obj) override;
    void OnStateReset(bool paused) override;
    void OnCameraZoomDone(float width, float height) override;

    // One update step and one smooth update of one tick, as the main loop runs them at 100 frames a second.
    void Step(int steps = 1);

    Journal journal;
    // Called from OnTimer, for tests that act inside the hook.
    std::function<void(int)> onTimer;
};

// An object that reports its hooks, updates and draws into a journal, named by its name.
class ProbeObj : public Mire::BaseGameObj {
public:
    ProbeObj(Mire::QuibScene *scene, const std::string &name, Journal *journal);

    void Update(double t) override;
    void Draw(Mire::Graphics *g) override;
    void OnTimer(int timerId) override;
    void OnNamedTimer(int timerId, const std::string &name) override;
    void OnMoveDone() override;
    void OnWayPointReached() override;
    void OnRotateDone() override;
    void OnSizeTweenDone() override;
    void OnFadeDone() override;
    void OnColorTweenDone() override;
    void OnRemoved() override;

    Journal *journal;
    bool logUpdates = false;
    bool logDraws = false;
    std::function<void()> onUpdate;

private:
    void Add(const std::string &line);
};

// A mouse listener that writes "<event> <object name>" lines.
class ProbeListener : public Mire::LeftClickListener {
public:
    explicit ProbeListener(Journal *journal) : journal(journal) {}
    void OnMouseDown(Mire::BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseUp(Mire::BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseMove(Mire::BaseGameObj *obj, float x, float y) override;
    void OnMouseDrag(Mire::BaseGameObj *obj, float x, float y) override;
    void OnMouseWheel(Mire::BaseGameObj *obj, int delta) override;
    void OnMouseEnter(Mire::BaseGameObj *obj) override;
    void OnMouseLeave(Mire::BaseGameObj *obj) override;
    void OnLeftMouseDown(Mire::BaseGameObj *obj, float x, float y) override;
    void OnLeftMouseUp(Mire::BaseGameObj *obj, float x, float y) override;
    void OnDoubleClick(Mire::BaseGameObj *obj, float x, float y, int button) override;
    Journal *journal;
};

// A game started on a tree with the pictures and animations of the sprite tests, the default font
// (DejaVu Sans) and a second font, drawn with OpenGL.
class SceneAppTest : public AppTest::AppTreeTest {
protected:
    SceneAppTest();
    ~SceneAppTest() override;

    void StartApp();
    // One frame of the main loop after the clock moved on by ms.
    void Frame(uint32_t ms = 10);
    Mire::ResourceManager *Resources();
    // The error boxes the application logged since it started, as "caption|text".
    std::vector<std::string> Boxes();

    std::unique_ptr<AppTest::TestApp> app;
    size_t logLinesAtStart = 0;
};

} // namespace ObjTest
