/*
 * Plays a location for a test by finding an object of the running scene, clicking a point on it
 * and stepping the game until the expected scene, close-up or item is there. The state lives in
 * the kit passed in: the current scene, its stack of open close-ups, the error boxes and the
 * reason for the last refusal. Waits on a condition have a limit, so a step that never comes ends
 * as false or a failed assertion. The larger checks build on the small ones: the hall walks go
 * through EnterThrough, and the checks for undrawn catchers and for hints first ask which close-up
 * is open.
 */
#include "tests/content/LocationKit.h"

#include "framework/MireProfile.h"
#include "gameui/HidenCompleteWindow.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/MovieObj.h"
#include "objects/Sprite.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/ContentKit.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>

namespace LocationKit {

::testing::AssertionResult FoldersHold(const std::string &sceneId, const std::vector<std::string> &sceneIds,
                                       const std::map<std::string, std::vector<std::string>> &closeUpIds) {
    // An empty close-up name asks for the scene's own file. What a close-up lacks is listed as
    // "Shelf/Shelf_back", so the failure shows which folder to look in.
    std::vector<std::string> missing = SceneKit::Kit::MissingObjectIds(sceneId, "", sceneIds);
    for (const auto &[closeUp, ids] : closeUpIds)
        for (const std::string &id : SceneKit::Kit::MissingObjectIds(sceneId, closeUp, ids))
            missing.push_back(closeUp + "/" + id);
    if (missing.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << sceneId << " lacks";
    for (const std::string &id : missing)
        failure << " " << id;
    return failure;
}

::testing::AssertionResult MakeTreeWithout(const std::string &sceneId, const std::string &objectId,
                                           const std::string &dir) {
    const std::string path = std::string(MIRE_SOURCE_DIR) + "/data/scenes/" + sceneId + ".txt";
    std::string text = MireTest::ReadFileBytes(path);
    // The closing quote is part of the search text, so "HostRoom_shelf" does not match a longer id
    // such as "HostRoom_shelf2". The leading spaces and the single space before the quote must
    // match the way the scene texts are written.
    const std::string id = "  id \"" + objectId + "\"";
    const size_t node = text.find(id);
    if (node == std::string::npos) return ::testing::AssertionFailure() << path << " has no " << objectId;
    // The node stays in the text under another id, so "HostRoom_shelf" becomes
    // "HostRoom_shelf_GONE": the rest of the scene is unchanged and only lookups by the old id
    // come back empty. Only the first node of that id is renamed.
    text.replace(node, id.size(), "  id \"" + objectId + "_GONE\"");
    // The tree's default scene beside the place, as the game's tree has it.
    const std::string place = dir + "/place.txt";
    if (!MireTest::WriteFileBytes(place, "scene SCENE_DEFAULT\n" + text))
        return ::testing::AssertionFailure() << "cannot write " << place;
    std::string error;
    if (!SceneKit::Kit::MakeTree(place, dir, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

std::string LastRemark(const SceneKit::Kit &kit) {
    return kit.remarks.empty() ? std::string() : kit.remarks.back();
}

// For the scene "HostRoomGame" and the name "GAME_STATE" this reads the game variable
// "HostRoomGame_GAME_STATE".
int SceneVarInt(const SceneKit::Kit &kit, const std::string &sceneId, const std::string &name) {
    return kit.GameVarInt(sceneId + "_" + name);
}

void ExpectStepEndedWithout(SceneKit::Kit &kit, const std::string &objectId) {
    // Layer 0 is the scene itself. Without a current scene InputLayer gives -1, so that fails here
    // as well.
    EXPECT_EQ(InputLayer(kit), 0);
    EXPECT_FALSE(kit.BoxesNaming({objectId}).empty());
    // The expectations do not stop the test, so every stray lookup is reported by name before the
    // list is emptied. Clearing it leaves the lookups caused on purpose out of what is looked at
    // later.
    for (const std::string &lookup : kit.unansweredLookups)
        EXPECT_NE(lookup.find(objectId), std::string::npos) << lookup;
    kit.unansweredLookups.clear();
}

bool InPlay(const SceneKit::Kit &kit, const std::string &catcherId) {
    // The cast gives null for a missing object and for one of another type, so false covers those
    // two as well as a disabled catcher.
    auto *catcher = dynamic_cast<Mire::MotionCatcher *>(kit.Object(catcherId));
    return catcher && !catcher->IsDisabled();
}

bool TakesMouse(const SceneKit::Kit &kit, const std::string &objectId) {
    Mire::BaseGameObj *obj = kit.Object(objectId);
    return obj && obj->IsMouseActive();
}

bool WaitForItem(SceneKit::Kit &kit, const std::string &itemId) {
    // A given item waits for the panel, then flies into its slot: a few seconds.
    return kit.StepUntil([&] { return kit.HasItem(itemId) && kit.Inventory()->IsIdle(); }, 1000);
}

// A box is dropped only if it has exactly the wording for a missing vertex animation and a file of
// that name exists in one of the tree's groups. For "Error: Can't find vertex animation glow file"
// the name is "glow", and "glow.vao" is looked for in each group's folder. All other boxes are
// returned in the order they were shown.
std::vector<std::string> UnexpectedBoxes(const SceneKit::Kit &kit) {
    namespace fs = std::filesystem;
    const std::string prefix = "Error: Can't find vertex animation ", suffix = " file";
    std::vector<std::string> unexpected;
    for (const std::string &box : kit.errorBoxes) {
        bool inTree = false;
        // The size must be greater than both ends together: this keeps the name from being empty
        // and the length given to substr from wrapping below zero.
        if (box.rfind(prefix, 0) == 0 && box.size() > prefix.size() + suffix.size() &&
            box.compare(box.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const std::string name = box.substr(prefix.size(), box.size() - prefix.size() - suffix.size());
            // With an error code a groups folder that can't be opened gives an empty walk instead
            // of an exception. Nothing is found then, and the box counts as unexpected.
            std::error_code ignored;
            const fs::path groups = fs::path(SceneKit::Kit::PlaceholderTree()) / "Res" / "VertexAnimation";
            for (const fs::directory_entry &group : fs::directory_iterator(groups, ignored))
                inTree = inTree || fs::exists(group.path() / (name + ".vao"), ignored);
        }
        if (!inTree) unexpected.push_back(box);
    }
    return unexpected;
}

namespace {

// What is drawn in the view the player clicks in: over an open close-up, what is drawn above its backdrop
// (its own objects, and what its place's script shows over it); the scene's pictures lie hidden under it.
std::vector<Mire::BaseGameObj *> DrawnInView(const Mire::HoGameScene &scene) {
    // The answer over a close-up rests on the order of the last drawn frame, so callers draw one
    // before they ask.
    const auto &all = scene.GetObjectList();
    if (scene.mOpenCloseUps.empty()) return {all.begin(), all.end()};
    const Mire::CloseUpLoaderBase *top = scene.mOpenCloseUps.back();
    std::vector<Mire::BaseGameObj *> drawn;
    std::copy_if(all.begin(), all.end(), std::back_inserter(drawn),
                 [&](const Mire::BaseGameObj *obj) { return scene.IsDrawnAbove(obj, top); });
    return drawn;
}

// A picture of its own lies under the catcher's middle: a picture, a movie that shows its frames or a
// vertex animation of the view and of the catcher's GUI layer, shown and not faded out, and no back (half
// the scene wide and high or more, as a close-up's back is; a bar along an edge is a picture).
bool DrawnUnder(const std::vector<Mire::BaseGameObj *> &objects, const Mire::BaseGameObj *catcher) {
    return std::any_of(objects.begin(), objects.end(), [&](Mire::BaseGameObj *obj) {
        if (obj == catcher || obj->IsDead() || !obj->mVisible || obj->mAlpha == 0) return false;
        if (obj->mGuiLayer != catcher->mGuiLayer) return false;
        auto *sprite = dynamic_cast<Mire::Sprite *>(obj);
        auto *movie = dynamic_cast<Mire::MovieObj *>(obj);
        // A sprite without an image or a movie object without a movie shows nothing and does not
        // count. A vertex animation counts by its type alone.
        const bool picture = (sprite && sprite->GetImage()) || (movie && movie->GetMovie()) ||
                             dynamic_cast<Mire::VertexAnimObj *>(obj);
        // Both sides must reach the limit: a picture of 1280 by 768 is a back, a bar of 1280 by 60
        // is not.
        const bool back = obj->mWidth >= 640 && obj->mHeight >= 384;
        // Only the catcher's middle is tested, not its area, and the picture's edge is outside.
        // With a picture 100 wide, a middle 40 away from the picture's is over it and one 50 away
        // is not.
        return picture && !back && std::abs(obj->mX - catcher->mX) < obj->mWidth / 2 &&
               std::abs(obj->mY - catcher->mY) < obj->mHeight / 2;
    });
}

} // namespace

std::vector<std::string> CatchersOverNothingDrawn(const SceneKit::Kit &kit, const std::vector<std::string> &sceneIds,
                                                  const std::map<std::string, std::vector<std::string>> &closeUpIds) {
    std::vector<std::string> undrawn;
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene) return undrawn;
    const std::string closeUp = OpenCloseUpId(kit);
    const auto found = closeUpIds.find(closeUp);
    // An open close-up that the map does not name has no ids to check. The still empty result list
    // stands in for them, so the loop below has nothing to visit and never adds to the list it
    // walks.
    const std::vector<std::string> &ids = closeUp.empty() ? sceneIds : found != closeUpIds.end() ? found->second : undrawn;
    kit.DrawNow(); // the order drawn above the close-up is the last frame's
    const std::vector<Mire::BaseGameObj *> drawn = DrawnInView(*scene);
    // InPlay comes first because it also rules out a missing object, which DrawnUnder could not
    // take.
    for (const std::string &id : ids)
        if (InPlay(kit, id) && !DrawnUnder(drawn, kit.Object(id))) undrawn.push_back(id);
    return undrawn;
}

std::vector<std::string> CatchersTakingClicksOverNothingDrawn(const SceneKit::Kit &kit) {
    std::vector<std::string> undrawn;
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene) return undrawn;
    kit.DrawNow(); // the order drawn above the close-up is the last frame's
    const std::vector<Mire::BaseGameObj *> drawn = DrawnInView(*scene);
    // The catchers of the top close-up, else the scene's.
    const std::vector<Mire::BaseGameObj *> objects =
        scene->mOpenCloseUps.empty() ? drawn : scene->mOpenCloseUps.back()->GetObjects();
    for (Mire::BaseGameObj *obj : objects) {
        auto *catcher = dynamic_cast<Mire::MotionCatcher *>(obj);
        // Dead and disabled catchers are passed over before the hit test, since they are not in
        // play and need no picture.
        if (!catcher || catcher->IsDead() || catcher->IsDisabled() || !catcher->IsMouseActive()) continue;
        // Hit somewhere on its area in the layer that receives the mouse, under nothing that blocks it.
        int x = 0, y = 0;
        // The point itself is not used; what matters is that one exists where a click would reach
        // this catcher.
        if (kit.PointOfObject(catcher, x, y) && !DrawnUnder(drawn, catcher))
            undrawn.push_back(catcher->GetName());
    }
    return undrawn;
}

std::string OpenCloseUpId(const SceneKit::Kit &kit) {
    // A scene that is not a location, such as a mini-game, gives the same empty id as a location
    // with nothing open.
    auto *location = dynamic_cast<Mire::KeySceneBase *>(kit.Scene());
    return location ? location->GetOpenCloseUpId() : std::string();
}

int InputLayer(const SceneKit::Kit &kit) {
    Mire::HoGameScene *scene = kit.Scene();
    return scene ? scene->GetInputLayer() : -1;
}

bool EndVertexAnimation(SceneKit::Kit &kit, const std::string &objectId) {
    auto *obj = dynamic_cast<Mire::VertexAnimObj *>(kit.Object(objectId));
    const Mire::VertexAnimation *animation = obj ? obj->GetAnimation() : nullptr;
    // Only a run that can end is taken: a looping animation would never report an end, and an
    // animation without frames has no last frame to jump to.
    if (!animation || !obj->IsPlaying() || obj->mLooped || animation->frameCount < 1) return false;
    // Frames count from 0, so an animation of 30 frames is set to 29 and the steps below carry it
    // past its end in the usual way.
    obj->mFrame = float(animation->frameCount - 1);
    // Its end may close what holds it.
    const Mire::ObjHandle<Mire::VertexAnimObj> handle(obj);
    kit.Step(2);
    // The handle is asked instead of the plain pointer, because the object may be gone after the
    // steps. An object that is gone counts as ended.
    return !handle.Get() || !handle->IsPlaying();
}

bool OpenCloseUp(SceneKit::Kit &kit, const std::string &catcherId, const std::string &closeUpId) {
    if (!kit.Click(catcherId)) return false;
    // The close-up fades in and then tells the scene it is open.
    kit.Step(60);
    return OpenCloseUpId(kit) == closeUpId;
}

bool CloseCloseUp(SceneKit::Kit &kit) {
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene || scene->mOpenCloseUps.empty()) return false;
    Mire::CloseUpLoaderBase *top = scene->mOpenCloseUps.back();
    // The number of open close-ups is remembered because one may lie over another: going from 2 to
    // 1 is a success, though the scene still has one open.
    const size_t open = scene->mOpenCloseUps.size();
    int x = 0, y = 0;
    // The backdrop is also clicked when there is a close button but no point of it can be hit. If
    // neither can be hit, nothing is clicked and the answer is false.
    if (Mire::Sprite *button = top->GetCloseButton(); button && kit.PointOfObject(button, x, y))
        kit.ClickAt(x, y);
    else if (kit.PointOfObject(top, x, y))
        kit.ClickAt(x, y);
    else
        return false;
    // The scene is fetched anew on each check, not kept from before the click. The extra steps run
    // only once the close-up is gone, and the comma makes their result true.
    return kit.StepUntil([&] { return kit.Scene() && kit.Scene()->mOpenCloseUps.size() < open; }, 100) &&
           (kit.Step(30), true);
}

bool EnterThrough(SceneKit::Kit &kit, const std::string &catcherId, const std::string &sceneId) {
    if (!kit.Click(catcherId)) return false;
    if (!kit.StepUntil([&] { return kit.SceneId() == sceneId; }, 500)) return false;
    // The scene is current before it has settled, so more steps follow before the caller clicks in
    // it.
    kit.Step(50);
    return true;
}

bool LeaveThroughBack(SceneKit::Kit &kit, const std::string &sceneId) {
    Mire::HoGameScene *scene = kit.Scene();
    Mire::BaseGameObj *back = scene ? scene->GetBackCatcher() : nullptr;
    if (!back) return false;
    // Just inside its upper edge: a mini-game's item spot covers the rest of its way back.
    const Mire::Vec2 at = scene->ViewToScreen(back->mX, back->mY - back->mHalfHeight + 8, back->mGuiLayer != 0);
    // The point is 8 below the upper edge in view units: a back at y 700 with a half height of 60
    // is clicked at 648, then turned into window coordinates. Adding a half before the cut rounds
    // to the nearest pixel, so 100.6 becomes 101.
    kit.ClickAt(int(at.x + 0.5f), int(at.y + 0.5f));
    if (!kit.StepUntil([&] { return kit.SceneId() == sceneId; }, 500)) return false;
    kit.Step(50);
    return true;
}

// The click is repeated, up to 20 times, because one made too early does not close the window. The
// scene is checked before each new try, so no further click lands in the location once it is back.
bool LeaveCompletedSearch(SceneKit::Kit &kit, const std::string &sceneId) {
    // The window takes clicks once its item has been shown.
    for (int attempt = 0; attempt < 20 && kit.SceneId() != sceneId; ++attempt) {
        kit.Step(50);
        kit.ClickAt(512, 384);
        kit.StepUntil([&] { return kit.SceneId() == sceneId; }, 100);
    }
    if (kit.SceneId() != sceneId) return false;
    // The reward flies into the inventory.
    return kit.StepUntil([&] { return kit.GameVarInt("HIDEN_COMPLETE_WINDOW") == 0; }, 500) &&
           (kit.Step(100), true);
}

namespace {

// A mini-game in play shows the skip button in the hint button's place: there is no hint to press.
bool PressableHint(const SceneKit::Kit &kit) {
    // For a scene that is not a mini-game the cast gives null, and the button is taken as a hint.
    const auto *game = dynamic_cast<const Mire::MiniGameSceneBase *>(kit.Scene());
    return !game || game->ButtonIsHint();
}

// Presses the hint button as a player does, a full charge made ready first (the refill of a whole charge
// takes minutes of game time, which the button's own tests step through), and reads where the flight it
// sends goes and whether the press spent the charge. A pointer at another scene's way flies without
// spending it.
::testing::AssertionResult PressHint(SceneKit::Kit &kit, float &x, float &y, bool &spent) {
    Mire::HintPanelBtn *button = kit.HintButton();
    if (!button) return ::testing::AssertionFailure() << "the scene has no hint button";
    // A button that is already charged is left alone; otherwise it is filled and given a few steps
    // to become ready.
    if (button->GetState() != Mire::kHintReady) button->MakeReady();
    if (!kit.StepUntil([&] { return button->GetState() == Mire::kHintReady; }, 10))
        return ::testing::AssertionFailure() << "the hint button can't be charged";
    int bx = 0, by = 0;
    if (!kit.PointOfObject(button, bx, by))
        return ::testing::AssertionFailure() << "the hint button can't be clicked: " << kit.refusal;
    kit.ClickAt(bx, by);
    // The state was ready just before the click, so any other state now means that this press used
    // the charge. It is read before the flight is looked at, and on an earlier failure the
    // caller's values stay as they were.
    spent = button->GetState() != Mire::kHintReady;
    if (!kit.HintFlight(x, y)) return ::testing::AssertionFailure() << "the press sent no flight";
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult HintPointsAtTask(SceneKit::Kit &kit, int task) {
    Mire::HintSystem *hints = kit.Hints();
    const Mire::HintTask *row = hints ? hints->FindTask(task) : nullptr;
    if (!row) return ::testing::AssertionFailure() << "no task " << task;
    // The scene's point is the starting value, and the close-up's point replaces it only if the
    // table has one for the open close-up.
    Mire::Vec2 want = row->GetPosition();
    const std::string closeUp = OpenCloseUpId(kit);
    if (!closeUp.empty()) row->GetCloseUpPosition(closeUp, want);
    float x = 0, y = 0;
    bool elsewhere = false;
    if (!kit.HintTarget(x, y, elsewhere))
        return ::testing::AssertionFailure() << "the hint points nowhere (task " << task << ")";
    if (elsewhere)
        return ::testing::AssertionFailure()
               << "the hint points elsewhere, at " << x << ", " << y << " (task " << task << ")";
    // The coordinates are compared exactly, with no tolerance, here and again for the flight.
    if (x != want.x || y != want.y)
        return ::testing::AssertionFailure() << "the hint points at " << x << ", " << y << ", task " << task
                                             << " lies at " << want.x << ", " << want.y;
    if (!PressableHint(kit)) return ::testing::AssertionSuccess();
    bool spent = false;
    // The press writes the flight's goal over x and y, so the comparison below tests the button's
    // flight and no longer the hint system's answer.
    if (::testing::AssertionResult pressed = PressHint(kit, x, y, spent); !pressed)
        return pressed << " (task " << task << ")";
    if (x != want.x || y != want.y)
        return ::testing::AssertionFailure() << "the hint's flight goes to " << x << ", " << y << ", task "
                                             << task << " lies at " << want.x << ", " << want.y;
    if (!spent) return ::testing::AssertionFailure() << "the press at task " << task << " spent no charge";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HintPointsElsewhere(SceneKit::Kit &kit) {
    float x = 0, y = 0;
    bool elsewhere = false;
    if (!kit.HintTarget(x, y, elsewhere)) return ::testing::AssertionFailure() << "the hint points nowhere";
    if (!elsewhere)
        return ::testing::AssertionFailure() << "the hint points at " << x << ", " << y << " here";
    if (!PressableHint(kit)) return ::testing::AssertionSuccess();
    // The hint system's answer is copied first, since the press overwrites x and y with the goal
    // of the flight.
    const float wantX = x, wantY = y;
    bool spent = false;
    if (::testing::AssertionResult pressed = PressHint(kit, x, y, spent); !pressed) return pressed;
    if (x != wantX || y != wantY)
        return ::testing::AssertionFailure() << "the hint's flight goes to " << x << ", " << y
                                             << ", the way out lies at " << wantX << ", " << wantY;
    if (spent) return ::testing::AssertionFailure() << "a pointer at another scene spent the charge";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WalkInFromHalls(SceneKit::Kit &kit, const std::string &sceneId,
                                           const std::function<void()> &behindTheDoor) {
    // Halls are searched in the order listed and the first door into the scene is kept, even if a
    // later hall has one too.
    ContentKit::HallDoor door;
    for (const char *hall :
         {"PH_Hub", "PH_Chapter1", "PH_Chapter2", "PH_Chapter3", "PH_Bonus", "PH_MiniGames", "PH_MiniGames2"})
        for (const ContentKit::HallDoor &each : ContentKit::HallDoorsOf(hall))
            if (each.scene == sceneId && door.id.empty()) door = each;
    if (door.id.empty()) return ::testing::AssertionFailure() << "no hall has a door into " << sceneId;
    if (!kit.EnterScene("PH_Hub")) return ::testing::AssertionFailure() << "can't enter PH_Hub";
    kit.Step(50);
    // Each pair is a catcher and the scene it must lead to. A door in PH_Chapter2 takes two
    // passes, the hub's door and then its own; one in PH_MiniGames2 takes three, as that hall is
    // reached through PH_MiniGames; one in the hub takes just its own.
    std::vector<std::pair<std::string, std::string>> way;
    if (door.hall == "PH_MiniGames2") way.emplace_back("PH_Hub_to_PH_MiniGames", "PH_MiniGames");
    if (door.hall == "PH_MiniGames2")
        way.emplace_back("PH_MiniGames_to_PH_MiniGames2", door.hall);
    else if (door.hall != "PH_Hub")
        way.emplace_back("PH_Hub_to_" + door.hall, door.hall);
    way.emplace_back(door.id, sceneId);
    for (const auto &[catcher, scene] : way)
        if (!EnterThrough(kit, catcher, scene))
            return ::testing::AssertionFailure() << catcher << " does not lead to " << scene << ": " << kit.refusal;
    // Slot 4 is the halls' slot and 0 the story's. The check comes before behindTheDoor, so its
    // changes are not made in another slot.
    if (Mire::Profile::GetInstance()->GetSaveSlot() != 4)
        return ::testing::AssertionFailure() << door.id << " did not lead into the halls' slot";
    if (!behindTheDoor) return ::testing::AssertionSuccess();
    behindTheDoor();
    // A fatal assertion inside the callback only leaves the callback, so the failure has to be
    // asked for here. It also answers for a fatal failure recorded earlier in the same test.
    if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << "a check behind the door failed";
    if (!kit.EnterScene(sceneId)) return ::testing::AssertionFailure() << sceneId << " was not entered again";
    return ::testing::AssertionSuccess();
}

bool IsHall(const std::string &sceneId) {
    // Searching backwards from position 0 tests for the prefix alone. PH_Hub is a hall; PH_Yard
    // and PH_Hall share the prefix but belong to the small world.
    return sceneId.rfind("PH_", 0) == 0 && sceneId != "PH_Yard" && sceneId != "PH_Hall";
}

bool BackToTheHall(SceneKit::Kit &kit) {
    const std::string scene = kit.SceneId();
    ContentKit::HallDoor back;
    // The first door that leads to a hall is taken; doors to other places are passed over.
    for (const ContentKit::HallDoor &door : ContentKit::HallDoorsOf(scene))
        if (back.id.empty() && IsHall(door.scene))
            back = door;
    if (back.id.empty()) {
        kit.refusal = scene + " has no door to a hall";
        return false;
    }
    int x = 0, y = 0;
    const bool free = kit.StepUntil(
        [&] {
            // The condition does work on each check: it answers an open question with no and skips
            // the talk, then tests whether the door can be clicked. Talks that follow one another
            // are thus cleared one after the other until the way is free.
            if (kit.AnswerDialog(SceneKit::Kit::DialogAnswer::No) || kit.MonologueShown()) kit.SkipMonologues();
            return kit.PointOf(back.id, x, y);
        },
        3000);
    return free && EnterThrough(kit, back.id, back.scene);
}

::testing::AssertionResult RestartBehindTheDoor(SceneKit::Kit &kit) {
    kit.Stop();
    if (!kit.Start()) return ::testing::AssertionFailure() << "the game did not start again";
    // The slot is checked before the switch below, which would otherwise hide a start in the wrong
    // slot.
    if (Mire::Profile::GetInstance()->GetSaveSlot() != 0)
        return ::testing::AssertionFailure() << "the game started in save slot "
                                             << Mire::Profile::GetInstance()->GetSaveSlot();
    Mire::SwitchSaveSlot(4);
    return ::testing::AssertionSuccess();
}

} // namespace LocationKit
