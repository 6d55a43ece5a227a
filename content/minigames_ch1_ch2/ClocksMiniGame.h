// Mire::ClocksMiniGame: the clocks of the station hall ("CH1-InsideTrainStation-MG-clok"). Two wheels of
// twelve pieces meet in the middle; a click turns a wheel by one slot and the central button swaps the two
// pieces where the wheels touch. Four pairs start on the wrong wheels; the game is solved when every piece
// is back in its own slot of its own wheel. The cogwheel and the arrow must be put in first. The hall reads
// the state and the two item variables. The scene owns the wheels, the pieces and the button through its
// layers; main thread only.
#pragma once

#include "frontend/InfoDlg.h"
#include "objects/ObjHandle.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors need the complete text and sprite classes
#include "scenes/MiniGameSceneBase.h"

#include <string>

namespace Mire {

class VertexAnimObj;

class ClocksMiniGame : public MiniGameSceneBase, public InfoDlgListener {
public:
    class ClockElem;
    class Clock;
    class FakeRotateObj;
    class ApplyObj;

    // Wheel kinds, as the saved pieces store them.
    static constexpr int kRightKind = 0, kLeftKind = 1;
    static constexpr int kSlots = 12;

    ClocksMiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    // Swaps the piece in left slot a with the one in right slot b (their codes and wheels); with
    // movePictures they also change places at once.
    void ExchangeElements(int leftSlot, int rightSlot, bool movePictures);
    void SaveElements();
    void LoadElements();
    bool IsSolved() const;
    static bool AreBothPartsPlaced();

    Clock *GetWheel(int kind) const;
    // The identity (0..23) of the piece in a slot of a wheel, -1 when the slot is empty.
    int GetSlotIdentity(int kind, int slot) const;
    // The item hot-spot while the game waits for its items, else null.
    BaseGameObj *GetApplyObj() const;
    BaseGameObj *GetCentralButton() const;
    VertexAnimObj *GetUpperGears(bool right) const;

    // Exchange points: where each wheel meets the other.
    static constexpr float kLeftMeetX = 570, kLeftMeetY = 411, kRightMeetX = 763, kRightMeetY = 403;

private:
    VertexAnimObj *CreateGearAnimation(const std::wstring &name);
    // The fixed scramble of a new game, then the hot-spot while items are missing.
    void Scramble();
    void StartUpperGears();

    ObjHandle<Clock> mLeft, mRight;
    ObjHandle<FakeRotateObj> mCentral;
    ObjHandle<ApplyObj> mApply;
    ObjHandle<VertexAnimObj> mUpperLeft, mUpperRight;
    ObjHandle<BaseGameObj> mSpareWheel;
    float mLeftSlotX[kSlots] = {}, mLeftSlotY[kSlots] = {};
    float mRightSlotX[kSlots] = {}, mRightSlotY[kSlots] = {};
};

} // namespace Mire
