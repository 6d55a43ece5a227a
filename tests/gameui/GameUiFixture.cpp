/*
 * Drives a scene without a window: Load prepares it and runs one step, Run pairs each update with
 * a draw, and Move and Click turn view coordinates into rounded screen pixels before calling the
 * scene's mouse handlers.
 */
#include "tests/gameui/GameUiFixture.h"

#include "framework/MireProfile.h"

#include <cmath>

namespace UiTest {

UiSceneTest::UiSceneTest() {
    Mire::SetSceneVarScope(std::wstring());
}

UiSceneTest::~UiSceneTest() = default;

void UiSceneTest::Load(Mire::HoGameScene *scene, const std::string &id) {
    scene->Resize(0, 0, 1280, 768);
    scene->SetSceneId(id);
    scene->LoadScene(id);
    // As the widget manager does when the scene joins it.
    scene->OnFirstAdded();
    Run(scene);
}

void UiSceneTest::Run(Mire::QuibScene *scene, int steps) {
    for (int i = 0; i < steps; ++i) {
        Step(scene);
        scene->Draw(&g);
    }
}

void UiSceneTest::Move(Mire::QuibScene *scene, float x, float y, bool gui) {
    const Mire::Vec2 p = scene->ViewToScreen(x, y, gui);
    // Sent twice, so that one of the two is dispatched whether an odd or an even number of moves
    // came before.
    scene->MouseMove(int(std::lround(p.x)), int(std::lround(p.y)));
    scene->MouseMove(int(std::lround(p.x)), int(std::lround(p.y)));
}

void UiSceneTest::Click(Mire::QuibScene *scene, float x, float y, int clickCount, int button, bool gui) {
    const Mire::Vec2 p = scene->ViewToScreen(x, y, gui);
    scene->MouseDownButton(int(std::lround(p.x)), int(std::lround(p.y)), button, clickCount);
    scene->MouseUpButton(int(std::lround(p.x)), int(std::lround(p.y)), button, clickCount);
}

} // namespace UiTest
