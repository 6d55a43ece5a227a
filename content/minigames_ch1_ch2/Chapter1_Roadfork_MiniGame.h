// Mire::Chapter1_Roadfork_MiniGame: the lock of the drugstore door at the road fork
// ("CH1-Roadfork-MG-drugstore"). The cross set into the door opens two flaps over the lock; five valves each
// roll a fixed group of the five digit wheels on by one value (4 wraps to 0), a reset button rolls them
// back to their start, and the lock opens when every wheel shows 2. The wheel values are saved after every
// move. The scene owns the pieces through its layers; main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors need the complete text class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <string>
#include <vector>

namespace Mire {

class Chapter1_Roadfork_MiniGame : public MiniGameSceneBase {
public:
    class Valve;
    class Digit;
    class Buttom;
    class ApplyObj;

    static constexpr int kWheels = 5;

    Chapter1_Roadfork_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    // A valve was pressed: its wheels roll on, and the lock opens when they all show 2.
    void ValveTurned(int valveIndex);
    // Every wheel rolls back to its start value.
    void Reset();
    // The cross in the door: animated just after it was used, else at once with the flaps open.
    void ShowCross(bool animated);
    void HideCross();
    // When every wheel shows its target: the valves light up and the win follows 1.0 s later.
    bool IsSolved();
    void SaveDigits();
    void LoadDigits();
    Digit *FindDigit(int id) const;

    // The lock's rule: the values the wheels (by id) show after one press of the valve, each wheel of its
    // row rolled on by one (4 to 0), the others as they were. A valve outside 0..4 rolls nothing.
    static std::array<int, kWheels> WheelsAfterPress(const std::array<int, kWheels> &wheels, int valveIndex);

    // The value a wheel shows (-1 without that wheel), by its id 0..4.
    int GetDigitValue(int id) const;
    // The item hot-spot while the cross is missing, else null.
    BaseGameObj *GetApplyObj() const;

private:
    std::vector<ObjHandle<Valve>> mValves;
    std::vector<ObjHandle<Digit>> mDigits;
    ObjHandle<ApplyObj> mApply;
};

} // namespace Mire
