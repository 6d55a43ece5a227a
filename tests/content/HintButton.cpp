#include "tests/content/HintButton.h"

#include "content/hidden_object/HidenSceneBase.h"
#include "gameui/HintPanelBtn.h"
#include "objects/ObjHandle.h"
#include "tests/content/ContentKit.h"

#include <algorithm>

namespace HintButton {

namespace {

using Effect = Mire::HintParticleEffect;

// The longest flight crosses the screen at five pixels an update, with time to spare.
constexpr int kFlightSteps = 1000;
constexpr int kMaxPresses = 300;

std::string Point(const Mire::Vec2 &p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// The further flights in no set order: they fly together.
std::string Describe(const Mire::Vec2 &target, std::vector<Mire::Vec2> further) {
    std::sort(further.begin(), further.end(),
              [](const Mire::Vec2 &a, const Mire::Vec2 &b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::string text = Point(target) + " +";
    for (const Mire::Vec2 &p : further)
        text += " " + Point(p);
    return text;
}

// A flight has landed once its particles stopped moving; the circle then plays where it landed.
bool Landed(const Effect *effect) {
    const Effect::MyPartEffect *fly = effect ? effect->GetFlyEffect() : nullptr;
    return !fly || !fly->mMovingAlongPath;
}

// One press of a charged button through the window; the further flights it launched are collected.
// False when the button is missing, can't be clicked or the press asked nothing.
bool Click(SceneKit::Kit &kit, std::string &chosen, std::vector<Mire::ObjHandle<Effect>> &further) {
    Mire::HidenSceneBase *scene = ContentKit::HoScene(kit);
    Mire::HintPanelBtn *button = scene ? scene->GetHintButton() : nullptr;
    if (!button) return false;
    // A full charge is waited for as the game fills it at the tutorial's hint step: the refill of a whole
    // charge takes minutes of game time, which the button's own tests step through.
    if (button->GetState() != Mire::kHintReady) button->MakeReady();
    if (!kit.StepUntil([&] { return button->GetState() == Mire::kHintReady; }, 10)) return false;

    int x = 0, y = 0;
    if (!kit.PointOfObject(button, x, y)) return false;
    const std::vector<Mire::ObjLifeToken> before = ContentKit::HintFlights(scene);
    // The click's press and release take an update each, so flights launched with it are in the layers.
    kit.ClickAt(x, y);
    if (button->GetState() == Mire::kHintReady) return false;
    chosen = scene->GetCurrentObjectName();
    further.clear();
    for (Effect *effect : ContentKit::HintEffects(scene))
        if (effect != button->GetFlightEffect() &&
            std::find(before.begin(), before.end(), effect->GetLifeToken()) == before.end())
            further.emplace_back(effect);
    return true;
}

// Steps until the button's flight and the further flights have landed and reads where.
bool Land(SceneKit::Kit &kit, const std::vector<Mire::ObjHandle<Effect>> &further, Shown &shown) {
    Mire::HidenSceneBase *scene = ContentKit::HoScene(kit);
    Mire::HintPanelBtn *button = scene ? scene->GetHintButton() : nullptr;
    Effect *own = button ? button->GetFlightEffect() : nullptr;
    if (!own) return false;
    // Further flights end themselves once landed: their circles are held.
    std::vector<Mire::ObjHandle<Effect::MyPartEffect>> circles;
    for (const auto &effect : further)
        if (Effect *live = effect.GetLive()) circles.emplace_back(live->GetCircleEffect());
    const bool landed = kit.StepUntil(
        [&] {
            return Landed(own) && std::all_of(further.begin(), further.end(),
                                              [](const auto &effect) { return Landed(effect.GetLive()); });
        },
        kFlightSteps);
    if (!landed || !own->GetCircleEffect() || circles.size() != further.size()) return false;
    shown.target = Mire::Vec2{own->GetCircleEffect()->mX, own->GetCircleEffect()->mY};
    for (const auto &circle : circles) {
        if (!circle.Get()) return false;
        shown.further.push_back(Mire::Vec2{circle.Get()->mX, circle.Get()->mY});
    }
    return true;
}

} // namespace

bool Press(SceneKit::Kit &kit, Shown &shown) {
    shown = Shown{};
    std::vector<Mire::ObjHandle<Effect>> further;
    return Click(kit, shown.object, further) && Land(kit, further, shown);
}

bool PressFor(SceneKit::Kit &kit, const std::string &objectId, Shown &shown) {
    shown = Shown{};
    std::vector<Mire::ObjHandle<Effect>> further;
    for (int press = 0; press < kMaxPresses; ++press) {
        if (!Click(kit, shown.object, further)) return false;
        // Only the wanted choice's flights are followed to their end; the others may fly on.
        if (shown.object == objectId) return Land(kit, further, shown);
    }
    return false;
}

::testing::AssertionResult Shows(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                 const std::vector<Mire::Vec2> &further) {
    Shown shown;
    if (!PressFor(kit, objectId, shown))
        return ::testing::AssertionFailure() << "no press of the hint button chose " << objectId
                                             << " and landed (last choice: " << shown.object << ")";
    const std::string seen = Describe(shown.target, shown.further),
                      wanted = Describe(Mire::Vec2{x, y}, further);
    if (seen != wanted)
        return ::testing::AssertionFailure()
               << "the hint for " << objectId << " lands at " << seen << ", not " << wanted;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                   const std::vector<const Mire::BaseGameObj *> &further) {
    std::vector<Mire::Vec2> points;
    for (const Mire::BaseGameObj *obj : further) {
        if (!obj) return ::testing::AssertionFailure() << "no further target for " << objectId;
        points.push_back(Mire::Vec2{obj->mX, obj->mY});
    }
    return Shows(kit, objectId, x, y, points);
}

::testing::AssertionResult ShowsAt(SceneKit::Kit &kit, const std::string &objectId,
                                   const Mire::BaseGameObj *at,
                                   const std::vector<const Mire::BaseGameObj *> &further) {
    if (!at) return ::testing::AssertionFailure() << "no object to show for " << objectId;
    return ShowsAt(kit, objectId, at->mX, at->mY, further);
}

::testing::AssertionResult ShowsItself(SceneKit::Kit &kit, const std::string &objectId) {
    return ShowsAt(kit, objectId, kit.Object(objectId));
}

} // namespace HintButton
