// Mire::Chapter1_Roadfork: the road fork beyond the ferry pier ("Chapter1-roadfork", parent "CH1-Ferry").
// Babel's cut-scene, which closes the station and the museum on the map; the drugstore door behind its
// cross lock and the house door behind its number lock, each game hosted here and its door swinging open
// once on the first return after it is done; the centre door opened with the card and its handle; the
// mailbox's four-wheel code lock with the metal tablet; the lemon box pried open with the crowbar. Main
// thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <array>

namespace Mire {

class AnimSprite;
class CutSceneMonolog;
class VaoDoors;

class Chapter1_Roadfork : public KeySceneBase {
public:
    static constexpr int kWheels = 4;
    static constexpr int kWheelPositions = 9;

    Chapter1_Roadfork(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosed(int id) override;

    void RefreshLeftDoor();
    void RefreshCenterDoor(float seconds);
    void RefreshDrugstore(float seconds);
    void RefreshLemon(float seconds);
    void RefreshMailbox(float seconds);
    void RefreshLocks();
    void InsertCard(float speed);

    // The wheel's next position: 8 turns over to 0.
    static int NextWheelPosition(int position);
    // The positions that open the mailbox.
    static bool IsMailboxCode(const std::array<int, kWheels> &positions);

    VaoDoors *GetRightDoor() const;
    VaoDoors *GetLeftDoor() const;
    VaoDoors *GetCenterDoor() const;
    AnimSprite *GetBabel() const;
    CutSceneMonolog *GetMonolog() const;

private:
    void BabelSpeaks();
    void TurnWheel(int wheel);
    std::array<int, kWheels> WheelPositions() const;

    ObjHandle<VaoDoors> rightDoor, leftDoor, centerDoor;
    ObjHandle<AnimSprite> babel;
    ObjHandle<CutSceneMonolog> babelMonolog;
    ScriptedPlays plays{this, true};
    HostedMiniGame drugstore, house;
};

} // namespace Mire
