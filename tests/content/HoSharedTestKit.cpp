#include "tests/content/HoSharedTestKit.h"

#include "content/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/MireString.h"

#include <set>
#include <vector>

namespace HoSharedTestKit {

bool DropOn(SceneKit::Kit &kit, Mire::DreamInteractiveObj *tool, const std::string &catcherId) {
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
    return true;
}

bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *tool, const std::string &catcherId) {
    if (!DropOn(kit, tool, catcherId)) return false;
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

::testing::AssertionResult HintShows(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                     const std::vector<Mire::Vec2> &second) {
    Mire::Vec2 target;
    std::vector<Mire::Vec2> flights;
    if (!HintFor(kit, objectId, target, &flights))
        return ::testing::AssertionFailure() << "no hint for " << objectId;
    auto point = [](const Mire::Vec2 &p) {
        return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    };
    std::string shown = point(target) + " +", wanted = point(Mire::Vec2{x, y}) + " +";
    for (const Mire::Vec2 &p : flights)
        shown += " " + point(p);
    for (const Mire::Vec2 &p : second)
        wanted += " " + point(p);
    if (shown != wanted)
        return ::testing::AssertionFailure()
               << "hint for " << objectId << " shows " << shown << ", not " << wanted;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HintShowsItself(SceneKit::Kit &kit, const std::string &objectId) {
    Mire::BaseGameObj *obj = kit.Object(objectId);
    if (!obj) return ::testing::AssertionFailure() << "no object " << objectId;
    return HintShows(kit, objectId, obj->mX, obj->mY);
}

std::vector<std::string> BoxesNaming(const SceneKit::Kit &kit, const std::vector<std::string> &words) {
    std::vector<std::string> found;
    for (const std::string &box : kit.errorBoxes)
        for (const std::string &word : words)
            if (box.find(word) != std::string::npos) {
                found.push_back(box);
                break;
            }
    return found;
}

bool SceneFlag(const std::string &sceneId, const std::string &name) {
    return Mire::GetGameVarBool(Mire::WidenString(sceneId + "_" + name));
}

Mire::VertexAnimObj *Anim(const SceneKit::Kit &kit, const std::string &id) {
    return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id));
}

bool AtLastFrame(const SceneKit::Kit &kit, const std::string &id) {
    Mire::VertexAnimObj *anim = Anim(kit, id);
    const Mire::VertexAnimation *animation = anim ? anim->GetAnimation() : nullptr;
    return animation && !anim->IsPlaying() && anim->mFrame == float(animation->frameCount - 1);
}

} // namespace HoSharedTestKit
