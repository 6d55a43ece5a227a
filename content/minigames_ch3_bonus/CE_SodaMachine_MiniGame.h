// Mire::CE_SodaMachine_MiniGame: the soda machine of the museum street ("CE-MuseumStreet-SodaMachineMG",
// parent "CE-Museum-street-scene"), a measuring puzzle with a 5-litre bottle on the right and a 3-litre
// one on the left. The coin starts the machine, which fills the right bottle; the player fills it, empties
// either bottle, pours the right one into the left or empties both. Exactly 4 litres in the right bottle
// open the drawer with the mantis tablet; taking it wins and leads back to the street. The levels are
// scene variables, saved at every change. The scene owns the bottles through its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <string>

namespace Mire {

class CE_SodaMachine_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kRightLitres = 5, kLeftLitres = 3, kSolvedLitres = 4;

    // The 5-litre bottle: it keeps its level and switches the scene file's pictures that show it. A change
    // of more than a litre shows one litre every 0.25 s on the bottle's own timer and stores the new level
    // at its last step; the input waits until 0.25 s after that.
    class RightBottle : public BaseGameObj {
    public:
        explicit RightBottle(CE_SodaMachine_MiniGame *game);

        virtual void SetAmount(int level, float seconds);
        void AnimateTo(int target);
        void OnTimer(int timerId) override;

        CE_SodaMachine_MiniGame *scene;
        int amount = 0;
        // One-litre steps still to show of the running change, signed; 0 when none runs.
        int steps = 0;

    protected:
        // The pictures of a level shown or hidden over the seconds (level 0: the empty look, if any).
        virtual void ShowLevel(int level, bool shown, float seconds);
        // Whether the running change's step count is cleared at its last step (else at its end).
        virtual bool ClearsStepsAtLastStep() const { return false; }
    };

    // The 3-litre bottle.
    class LeftBottle : public RightBottle {
    public:
        using RightBottle::RightBottle;

        void SetAmount(int level, float seconds) override;

    protected:
        void ShowLevel(int level, bool shown, float seconds) override;
        bool ClearsStepsAtLastStep() const override { return true; }
    };

    // The coin slot's cover over the machine: takes the coin, and stands until then.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(CE_SodaMachine_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        CE_SodaMachine_MiniGame *scene;
    };

    CE_SodaMachine_MiniGame(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void Skip() override;

    void SaveBottles();
    void LoadBottles();
    // The drawer is open: the controls out of play and the tablet shown until it is taken.
    void ShowReward();
    // The right bottle holds 4 litres outside a won game: the drawer opens.
    void Solved();

    RightBottle *GetRightBottle() const { return rightBottle.GetLive(); }
    LeftBottle *GetLeftBottle() const { return leftBottle.GetLive(); }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void Pour();

    ObjHandle<RightBottle> rightBottle;
    ObjHandle<LeftBottle> leftBottle;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
