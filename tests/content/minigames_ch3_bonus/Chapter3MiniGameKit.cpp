/*
 * Drives mini-game scenes for tests by entering them, moving and clicking the pointer, and reading
 * back variables and error boxes. All state lives in the kit passed in, so each helper acts on
 * whatever scene the earlier calls left on screen. Helpers that return bool report an unreachable
 * scene or point as false and leave the assertion to the caller, while ExpectCoverRefuses records
 * its own failures.
 */
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"

#include "framework/MireProfile.h"
#include "frontend/CeMG.h"
#include "hints/HintSystem.h"
#include "objects/BaseGameObj.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"

#include <gtest/gtest.h>

namespace Chapter3MiniGameKit {

int SceneInt(const SceneKit::Kit &kit, const std::string &sceneId, const std::string &key, int defaultValue) {
    return kit.GameVarInt(sceneId + "_" + key, defaultValue);
}

bool EnterThroughHall(SceneKit::Kit &kit, const std::string &sceneId) {
    if (!kit.EnterScene("PH_MiniGames")) return false;
    kit.Step(50);
    std::string door = "PH_MiniGames_to_" + sceneId;
    // Door ids carry underscores where scene ids have hyphens: CH3-MorganaChildroom-albumMG is
    // reached by PH_MiniGames_to_CH3_MorganaChildroom_albumMG.
    for (char &c : door)
        if (c == '-') c = '_';
    if (!kit.Click(door)) return false;
    return kit.StepUntil([&] { return kit.SceneId() == sceneId; }, 300);
}

bool ReplayFromBonusMenu(SceneKit::Kit &kit, int replayIndex, const std::string &sceneId) {
    if (!kit.EnterScene("PH_MiniGames")) return false;
    // The slot is checked before the scene name is read, so that the name comes from the replay's
    // slot 3.
    if (!Mire::CeMG::PrepareReplaySlot(replayIndex) || Mire::Profile::GetInstance()->GetSaveSlot() != 3)
        return false;
    const std::string named = Mire::NarrowString(Mire::GetGameVarString(L"CURENT_SCENE", L""));
    if (named != sceneId || !kit.EnterScene(named)) return false;
    kit.Step(50);
    return kit.SceneId() == sceneId;
}

std::vector<std::string> GameBoxes(const SceneKit::Kit &kit, const std::string &sceneId) {
    return kit.BoxesNaming({sceneId, "Sounds/", "IMAGE_", "Text::", "not found", "font"});
}

bool HoverObject(SceneKit::Kit &kit, Mire::BaseGameObj *obj) {
    int x = 0, y = 0;
    if (!kit.PointOfObject(obj, x, y)) return false;
    // Stopping one pixel aside first makes the second move a real change of position even if the
    // pointer already rested on the point.
    kit.MoveMouse(x + 1, y);
    kit.MoveMouse(x, y);
    kit.Step(20);
    return true;
}

bool ClickObject(SceneKit::Kit &kit, Mire::BaseGameObj *obj) {
    int x = 0, y = 0;
    if (!kit.PointOfObject(obj, x, y)) return false;
    kit.ClickAt(x, y);
    return true;
}

void ExpectCoverRefuses(SceneKit::Kit &kit, Mire::BaseGameObj *cover,
                        const std::vector<std::pair<std::string, std::string>> &handsAndRemarks) {
    for (const auto &[hand, remark] : handsAndRemarks) {
        // Cleared for each hand, so the comparison sees this click's remarks alone and a repeated
        // or extra one fails.
        kit.remarks.clear();
        ContentKit::ClickWithItem(kit, hand, cover);
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{remark}) << hand;
        kit.Step(30);
    }
}

bool ClickBackCatcher(SceneKit::Kit &kit) {
    Mire::HoGameScene *scene = kit.Scene();
    Mire::BaseGameObj *back = scene ? scene->GetBackCatcher() : nullptr;
    if (!back) return false;
    const Mire::Vec2 at =
        scene->ViewToScreen(back->mX, back->mY - back->mHalfHeight + 8, back->mGuiLayer != 0);
    // Adding a half before the cast rounds to the nearest pixel: 99.6 gives 100, not 99.
    kit.ClickAt(int(at.x + 0.5f), int(at.y + 0.5f));
    return true;
}

void MoveAway(SceneKit::Kit &kit) {
    kit.MoveMouse(4, 4);
    kit.MoveMouse(5, 4);
    kit.Step(20);
}

bool InPlaceWithTasksLeft(SceneKit::Kit &kit, const std::string &placeId, const std::set<int> &open,
                          const std::string &item) {
    if (!kit.EnterScene(placeId)) return false;
    kit.Step(50);
    Mire::HintSystem *hints = kit.Hints();
    if (!hints || hints->GetTasks().empty()) return false;
    // Tasks in the open set are left as they are, not reset to undone.
    for (const auto &[task, row] : hints->GetTasks())
        if (!open.count(task)) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    ContentKit::GiveItem(kit, item);
    return kit.SceneId() == placeId;
}

} // namespace Chapter3MiniGameKit
