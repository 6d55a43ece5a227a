// Mire::CE_MuseumRoof_Elevator_MiniGame: the control panel of the museum roof's elevator
// ("CE-MuseumRoof-ElevatorMG", parent "CE-MuseumRoof"). Forty lamps "A1" to "E8" joined by fixed one-way
// links; once the battery from the roof is in the panel and the roof's lightning has charged it, the player
// lights lamps one by one, each next to a lit one, from the always-lit "A1" until a lit chain reaches "E8".
// The battery lights sixteen lamps at most, which is exactly a shortest chain. Solved (or skipped), the
// panel sends the player down to the museum street. The lit lamps are scene variables; the scene owns the
// lamps through its layers. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <vector>

namespace Mire {

class CE_MuseumRoof_Elevator_MiniGame : public MiniGameSceneBase {
public:
    // The battery's charge: the lamps that may be lit at once, "A1" included.
    static constexpr int kMaxLit = 16;

    // A lamp of the board with its glow, which takes clicks for it.
    class Lamp : public MiniGamePiece {
    public:
        Lamp(CE_MuseumRoof_Elevator_MiniGame *game, const std::string &id, const SceneObjectRecord &record);

        void UpdateTweens(float ticks) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        void TurnOn(float seconds);
        void TurnOff(float seconds);
        bool IsLit() const { return lit; }
        void AddNeighbour(Lamp *lamp) { neighbours.push_back(lamp); }
        void SetFixed() { fixed = true; }
        void ClearVisited() { visited = false; }
        // Whether a search along the links through lit lamps reaches the target.
        bool IsConnectedToTarget(const Lamp *target);
        // The same search towards the start; found is set once it is reached.
        void IsConnectedToStart(const Lamp *start, bool &found);
        bool HasLitNeighbour() const;

        Sprite *GetGlow() const { return glow.GetLive(); }
        const std::string &GetLampName() const { return name; }
        const std::vector<Lamp *> &GetNeighbours() const { return neighbours; }

    private:
        CE_MuseumRoof_Elevator_MiniGame *game;
        ObjHandle<Sprite> glow;
        bool lit = false;
        float pulsePhase = 0, pulseFrequency = 1, pulseDepth = 140;
        std::string name;
        bool visited = false;
        bool fixed = false;
        std::vector<Lamp *> neighbours;
    };

    // The reset lever: a press turns it down and back about its pivot and resets the board.
    class Valve : public MiniGameCursorPiece {
    public:
        Valve(CE_MuseumRoof_Elevator_MiniGame *game, const SceneObjectRecord &record);

        void OnRotateDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        bool IsBusy() const { return busy; }

    private:
        CE_MuseumRoof_Elevator_MiniGame *game;
        bool busy = false;
        float homeAngle, pressAngle = -90, pressTime = 0.6f;
    };

    // The battery slot over the whole board.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(CE_MuseumRoof_Elevator_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    private:
        CE_MuseumRoof_Elevator_MiniGame *owner;
    };

    CE_MuseumRoof_Elevator_MiniGame(QuibApp *app, std::string parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void LinkLamps();
    Lamp *FindLamp(const std::string &name) const;
    int CountLitLamps() const;
    void UpdatePanel();
    void SwitchOffDisconnected();
    void ResetPanel();
    void SaveLamps();
    void LoadLamps();
    void Win();

    // A lamp clicked by the player.
    void OnLampClick(Lamp *lamp);
    // The battery set into the panel.
    void InsertBattery();

    const std::vector<Lamp *> &GetLamps() const { return lamps; }
    Valve *GetValve() const { return valve.GetLive(); }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void ClearVisited();
    void LightStartLamp(float seconds);
    void HideChargeMarks(float seconds);

    std::vector<Lamp *> lamps;
    Lamp *startLamp = nullptr;
    Lamp *targetLamp = nullptr;
    ObjHandle<Valve> valve;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
