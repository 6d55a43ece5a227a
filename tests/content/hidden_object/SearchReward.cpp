/*
 * Plays the end of a finished search stage by stage and reports the first stage that fails, with
 * what was seen instead. The order matters: the window must be unlocked before its cover is
 * clicked, and the item is looked for only once the scene has changed. The waits for the window
 * and for the scene are limited to 500 and 300 steps, so a stuck game fails instead of hanging.
 */
#include "tests/content/hidden_object/SearchReward.h"

#include "gameui/HidenCompleteWindow.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "tests/content/LocationKit.h"
#include "tests/kit/SceneKit.h"

namespace SearchReward {

namespace {

Mire::HidenCompleteWindow *WindowOf(const SceneKit::Kit &kit) {
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene) return nullptr;
    // Starts at 1 because layer 0 is not searched, and passes over a window that is already dead.
    for (int gui = 1; gui < Mire::QuibScene::kGuiLayers; ++gui)
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(gui))
            if (auto *window = dynamic_cast<Mire::HidenCompleteWindow *>(obj); window && !window->IsDead())
                return window;
    return nullptr;
}

} // namespace

::testing::AssertionResult Collected(SceneKit::Kit &kit, const std::string &parent, const std::string &item) {
    // Kept from before the click, since the kit's scene id changes once the window closes and the
    // messages still have to name the search.
    const std::string search = kit.SceneId();
    Mire::HidenCompleteWindow *window = nullptr;
    if (!kit.StepUntil(
            [&] {
                window = WindowOf(kit);
                return window && window->mLocked == 0;
            },
            500))
        return ::testing::AssertionFailure() << search << " shows no completion window that takes a click";
    // The window itself takes no mouse: the cover over the whole screen behind it takes the click that
    // closes it, wherever the player clicks.
    int x = 0, y = 0;
    if (!kit.PointOfObject(window->GetCover(), x, y))
        return ::testing::AssertionFailure() << "the completion window of " << search << " can't be clicked: "
                                             << kit.refusal;
    kit.ClickAt(x, y);
    const std::string arrival =
        kit.Manager() && kit.Manager()->HasFactory(parent) ? parent : std::string("SCENE_DEFAULT");
    if (!kit.StepUntil([&] { return kit.SceneId() == arrival; }, 300))
        return ::testing::AssertionFailure() << "the completion window of " << search << " leads to "
                                             << kit.SceneId() << ", not " << arrival;
    if (!LocationKit::WaitForItem(kit, item))
        return ::testing::AssertionFailure()
               << "back in " << arrival << " without " << item << " in the inventory";
    return ::testing::AssertionSuccess();
}

} // namespace SearchReward
