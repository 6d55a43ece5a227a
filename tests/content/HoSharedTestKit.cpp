/*
 * Carries tools, asks for hints and reads animations for the hidden-object tests, giving results
 * back instead of asserting, so that the caller decides what a failure means. HintFor does the
 * search for a hint; HintShows compares what it found, and HintShowsItself supplies the object's
 * own position as the wanted point.
 */
#include "tests/content/HoSharedTestKit.h"

#include "content/hidden_object/HidenSceneBase.h"
#include "gameui/HintPanelBtn.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"

#include <vector>

namespace HoSharedTestKit {

bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *tool, const std::string &catcherId) {
    if (!ContentKit::DropOn(kit, tool, catcherId)) return false;
    kit.Step();
    if (!ContentKit::WaitForInput(kit)) return false;
    kit.Step(60);
    return true;
}

// Gives up after 500 requests, or at once when the scene refuses one. On failure the target may
// hold another object's point, and secondFlights is left untouched.
bool HintFor(SceneKit::Kit &kit, const std::string &objectId, Mire::Vec2 &target,
             std::vector<Mire::Vec2> *secondFlights) {
    Mire::HidenSceneBase *scene = ContentKit::HoScene(kit);
    if (!scene) return false;
    for (int i = 0; i < 500; ++i) {
        bool flight = false;
        target = Mire::Vec2{0, 0};
        // Taken anew each round, so flights launched for an earlier, unwanted choice count as old
        // and only those of the matching request are reported.
        const auto before = ContentKit::HintFlights(scene);
        if (!scene->OnHintRequested(&flight, &target)) return false;
        // New objects join their layers at the next update.
        kit.Step();
        if (scene->GetCurrentObjectName() != objectId) continue;
        if (secondFlights) *secondFlights = ContentKit::NewHintFlights(scene, before);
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
    // Compared as text with six decimals, so the flights must come in the order of `second`. One
    // further flight reads "(10.000000, 20.000000) + (30.000000, 40.000000)"; with none the text
    // ends at the plus sign.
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

Mire::VertexAnimObj *Anim(const SceneKit::Kit &kit, const std::string &id) {
    return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id));
}

bool AtLastFrame(const SceneKit::Kit &kit, const std::string &id) {
    Mire::VertexAnimObj *anim = Anim(kit, id);
    const Mire::VertexAnimation *animation = anim ? anim->GetAnimation() : nullptr;
    // Frames count from 0: with a frameCount of 12 the animation must have stopped at exactly 11.
    // A missing object, one of another type or one without an animation gives false.
    return animation && !anim->IsPlaying() && anim->mFrame == float(animation->frameCount - 1);
}

} // namespace HoSharedTestKit
