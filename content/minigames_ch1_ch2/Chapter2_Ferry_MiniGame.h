// Mire::Chapter2_Ferry_MiniGame: the control panel inside the ferry ("CH2-MGferry"). Four gauges each
// light a lamp while they stand on their mark; two valve wheels move gauges 1 and 4, two push buttons turn
// a shared wheel that moves gauge 2, eight numbered buttons add to gauge 3, and a reset lever puts every
// gauge back to its start. The game is won when all four lamps burn. The gauges' values are saved after
// every move. The scene owns the pieces through its layers; main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors need the complete text class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <vector>

namespace Mire {

class Chapter2_Ferry_MiniGame : public MiniGameSceneBase {
public:
    class RotationValve;
    class ButtonRotationValve;
    class Buttom;
    class Valve;
    class Senssor;

    Chapter2_Ferry_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    // The controls' effects on the gauges; each saves and then runs the win test.
    void TurnValve(int direction, float seconds);
    void TurnWheel(int direction, float seconds);
    void PressButton(int amount, float seconds);
    void ResetSensors();
    // True when every gauge is lit; with all four lit the board shuts and the win follows 1.0 s later.
    bool CheckWin();
    void SaveSensors();
    void LoadSensors();

    bool IsSolved() const { return mSolved; }
    // The gauge of a number (1..4), or null.
    Senssor *FindSensor(int number) const;
    int GetSensorValue(int number) const;
    bool IsSensorLit(int number) const;

private:
    // Gives the mouse back to the board unless the game is won.
    void GiveInputBack();

    std::vector<ObjHandle<Senssor>> mSensors;
    bool mSolved = false;
};

} // namespace Mire
