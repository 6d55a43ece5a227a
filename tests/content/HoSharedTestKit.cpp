#include "tests/content/HoSharedTestKit.h"

#include "content/HidenSceneBase.h"
#include "gameui/HintPanelBtn.h"
#include "objects/DreamInteractiveObj.h"

#include <set>
#include <vector>

namespace HoSharedTestKit {

bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *tool, const std::string &catcherId) {
    int tx = 0, ty = 0, x = 0, y = 0;
    // The target's point first: once the tool is carried its cover lies over everything.
    if (!tool || !kit.PointOf(catcherId, tx, ty) || !kit.PointOfObject(tool, x, y)) return false;
    kit.ClickAt(x, y);
    kit.Step(5);
    if (tool->GetState() != Mire::DreamInteractiveObj::kCarried) return false;
    for (int i = 1; i <= 5; ++i) {
        kit.MoveMouse(x + (tx - x) * i / 5, y + (ty - y) * i / 5);
        kit.Step();
    }
    kit.ClickAt(tx, ty);
    kit.Step();
    if (!ContentKit::WaitForInput(kit)) return false;
    kit.Step(60);
    return true;
}

namespace {

// The hint effects flying in the scene.
std::set<Mire::HintParticleEffect *> HintEffects(Mire::HidenSceneBase *scene) {
    std::set<Mire::HintParticleEffect *> effects;
    auto take = [&](Mire::BaseGameObj *obj) {
        if (auto *effect = dynamic_cast<Mire::HintParticleEffect *>(obj); effect && !effect->IsDead())
            effects.insert(effect);
    };
    for (int layer = 0; layer < Mire::QuibScene::kObjectLayers; ++layer)
        for (Mire::BaseGameObj *obj : scene->GetObjectLayer(layer))
            take(obj);
    for (int gui = 1; gui < Mire::QuibScene::kGuiLayers; ++gui)
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(gui))
            take(obj);
    return effects;
}

} // namespace

bool HintFor(SceneKit::Kit &kit, const std::string &objectId, Mire::Vec2 &target,
             std::vector<Mire::Vec2> *secondFlights) {
    Mire::HidenSceneBase *scene = ContentKit::HoScene(kit);
    if (!scene) return false;
    for (int i = 0; i < 500; ++i) {
        bool flight = false;
        target = Mire::Vec2{0, 0};
        const std::set<Mire::HintParticleEffect *> before = HintEffects(scene);
        if (!scene->OnHintRequested(&flight, &target)) return false;
        // New objects join their layers at the next update.
        kit.Step();
        if (scene->GetCurrentObjectName() != objectId) continue;
        if (secondFlights) {
            secondFlights->clear();
            for (Mire::HintParticleEffect *effect : HintEffects(scene))
                if (!before.count(effect)) secondFlights->push_back(effect->mTarget);
        }
        return true;
    }
    return false;
}

} // namespace HoSharedTestKit
