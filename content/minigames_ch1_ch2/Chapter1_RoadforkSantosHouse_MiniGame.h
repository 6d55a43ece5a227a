// Mire::Chapter1_RoadforkSantosHouse_MiniGame: the number mechanism of the house door at the road fork
// ("CH1-Roadfork-MG-house-Santosa", parent "Chapter1-roadfork"). Once the house-number plate is in, ten
// number chips in two groups are swapped in pairs until the nine lines add up to 12; then the gears turn
// and the scene leaves for the road fork. The chips' places are kept in "Obj-%03d" scene variables.
// Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // MiniGameSceneBase.h reads its tip text through a handle
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <vector>

namespace Mire {

class SceneLightMap;

class Chapter1_RoadforkSantosHouse_MiniGame : public MiniGameSceneBase {
public:
    class Fishka;
    class ApplyObj;

    static constexpr int kChipCount = 10;
    static constexpr int kLineCount = 9;

    Chapter1_RoadforkSantosHouse_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void RefreshLights();
    bool IsSolved() const;
    bool LineHolds(int line) const;
    // The line's rule on the chips' numbers (by chip index), without a scene.
    static bool LineHoldsFor(int line, const std::array<int, kChipCount> &numbers);
    void SaveChips();
    void LoadChips();
    Fishka *FindChip(int index) const;

    // The answers of the game's pieces.
    void OnChipClicked(Fishka *chip);
    void OnItemUsed(ApplyObj *spot);

    // A free selection light of the chip's group, or null when both are taken.
    SceneLightMap *TakeSelectionLight(const Fishka *chip) const;
    void SwitchOffSelectionLights(float seconds);

    const std::vector<Fishka *> &GetChips() const { return chips; }
    Fishka *GetFirstSelected() const { return firstSelected; }
    Fishka *GetSecondSelected() const { return secondSelected; }
    SceneLightMap *GetSelectionLight(int index) const { return selectionLights[index]; }
    SceneLightMap *GetLineLight(int index) const { return lineLights[index]; }
    AnimSprite *GetLeftGear() const { return leftGear.GetLive(); }
    AnimSprite *GetRightGear() const { return rightGear.GetLive(); }

private:
    std::vector<Fishka *> chips; // index order; scene objects
    Fishka *firstSelected = nullptr, *secondSelected = nullptr;
    ObjHandle<AnimSprite> plate, cover, leftGear, rightGear;
    std::array<SceneLightMap *, 4> selectionLights{};
    std::array<SceneLightMap *, kLineCount> lineLights{};
};

// A number chip: its face (this sprite), its back picture and its own light, which move together.
class Chapter1_RoadforkSantosHouse_MiniGame::Fishka : public AnimSprite, public MiniGameCursorListener {
public:
    Fishka(int ownNumber, Chapter1_RoadforkSantosHouse_MiniGame *game, int index, bool upperGroup);

    // The face (back false) or the back picture takes the record's place, layer and picture.
    BaseGameObj *ApplyRecord(const SceneObjectRecord &record, bool back);
    void CreateLight(const SceneObjectRecord &record);
    void AttachParts();
    // seconds > 0: a player's swap with its sound and move; otherwise both jump at once.
    void SwapWith(Fishka *other, float seconds);
    void GoHome();
    void ShowSelection(bool show);
    void Save();
    void Load();
    bool IsOnOwnPlace() const { return place == index && number == ownNumber; }

    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    const int index;
    int place;
    int number;
    const int ownNumber;
    const bool upperGroup;
    Vec2 home;
    Vec2 moveTarget;
    Chapter1_RoadforkSantosHouse_MiniGame *const game;
    AnimSprite *back = nullptr;
    SceneLightMap *light = nullptr;
    SceneLightMap *selectionLight = nullptr; // the light that marks the chip while it is selected
};

class Chapter1_RoadforkSantosHouse_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter1_RoadforkSantosHouse_MiniGame *game);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    Chapter1_RoadforkSantosHouse_MiniGame *const game;
};

} // namespace Mire
