// The carried object of a location: blocked while an inventory item is held (not even the click is
// reported), the inventory off while it is carried and on again once it is dropped or home.
#include "scenes/DreamInteractiveObjExt.h"

#include "objects/Sprite.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

class Clicks : public Mire::DreamInteractiveObjListener {
public:
    void OnClicked(Mire::DreamInteractiveObj *) override { ++clicks; }
    int clicks = 0;
};

class CarriedInLocationTest : public SceneFolderTest {
protected:
    StubUi ui;
    StubApp app;
};

TEST_F(CarriedInLocationTest, HeldItemBlocksAndCarryingSwitchesTheInventory) {
    StubLocation scene(&app, "SCENE_NONE");
    auto *source = new Mire::Sprite(&scene);
    source->Setup(1, 200, 200, 100, 100);
    scene.AddToRender(0, source);
    auto *target = new Mire::BaseGameObj(&scene);
    target->Setup(1, 700, 500, 100, 100);
    scene.AddToRender(0, target);
    Step(&scene);
    Clicks listener;
    auto *obj = new Mire::DreamInteractiveObjExt(source, &scene, target, &listener);
    Step(&scene);

    ui.panel.held = L"KEY";
    obj->MouseDown(obj, 200, 200, 0, 1);
    EXPECT_EQ(listener.clicks, 0);
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kIdle);
    EXPECT_TRUE(ui.panel.active);

    ui.panel.held = L"NOTHING";
    obj->MouseDown(obj, 200, 200, 0, 1);
    EXPECT_EQ(listener.clicks, 1);
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kCarried);
    EXPECT_FALSE(ui.panel.active);

    obj->MouseDown(obj->GetCatcher(), 900, 100, 0, 1); // a miss: home again
    EXPECT_FALSE(ui.panel.active);
    Step(&scene, 400);
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kIdle);
    EXPECT_TRUE(ui.panel.active);

    obj->MouseDown(obj, 200, 200, 0, 1);
    EXPECT_FALSE(ui.panel.active);
    obj->MouseDown(obj->GetCatcher(), 700, 500, 0, 1); // on the target
    EXPECT_TRUE(ui.panel.active);
}

} // namespace
