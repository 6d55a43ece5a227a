// Mire::Chapter2_MorganaRoom_MiniGame: the picture board of Morgana's room ("CH2-Morgana-room-mg", parent
// "CH2-MorganaRoom"). The missing piece, an inventory item, goes in first; the other thirteen pieces are
// carried onto the board one at a time and turned in steps of 30 degrees until each locks in its place.
// The full board opens on the handle, whose taking wins the game. The scene owns the pieces, their
// pictures and the carrier through its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <string>
#include <vector>

namespace Mire {

class Chapter2_MorganaRoom_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kPieceCount = 14;
    // The piece that comes from the inventory.
    static constexpr int kPicturePiece = 1;
    static constexpr std::array<int, kPieceCount> kTargetAngles = {-90, 90, 0, -90, -90, 0,  0,
                                                                   0,   0,  -90, -90, 90, 180, 90};

    // Piece states as saved.
    enum PieceState : int { kLoose = 0, kPlaced = 1, kFixed = 2 };

    // The lock test of a piece: within 8 units of its place on both axes and at its angle, the angle
    // read as trunc(rotation) % 360 with the sign of the rotation (so -90 is reached turning the
    // negative way).
    static bool IsAtTarget(float x, float y, float rotation, float targetX, float targetY, int targetAngle);
    // A turn of a carried piece: towards negative angles for a negative target, else positive.
    static int RotationStep(int targetAngle) { return targetAngle < 0 ? -30 : 30; }

    class PuzzlePart;
    class FakeMoveObj;
    class ApplyObj;
    class TakeObj;
    class ActionObj;

    Chapter2_MorganaRoom_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SaveParts();
    void LoadParts();
    bool AllPartsPlaced() const;
    // The reset button's work: every piece but the fixed one flies back to its start, loose.
    void ResetParts();

    PuzzlePart *GetPiece(int index) const;
    int GetPieceState(int index) const;
    // The picture the piece shows while it lies loose or is carried (the scene object of its "-wrong…_a"
    // record), its shadow and its in-place picture.
    AnimSprite *GetPieceSprite(int index) const;
    AnimSprite *GetShadow(int index) const;
    AnimSprite *GetInPlaceSprite(int index) const;
    // The full-scene carrier that takes the presses while a piece is carried.
    BaseGameObj *GetCarrier() const;
    PuzzlePart *GetCarried() const;
    bool IsSkipping() const { return mSkipping; }

private:
    // A piece whose scene file lacks one of its three pictures can't be played: it is reported once and
    // counts as placed.
    void SetAsideIncompletePieces();
    void OpenBoard();
    void FadeBoard(AnimSprite *board, int alpha, float seconds);

    std::vector<PuzzlePart *> mPieces;
    FakeMoveObj *mCarrier = nullptr;
    ObjHandle<ActionObj> mReset;
    ObjHandle<TakeObj> mHandle;
    ObjHandle<AnimSprite> mOpenBoard, mClosedBoard;
    bool mSkipping = false;

    friend class PuzzlePart;
    friend class FakeMoveObj;
};

} // namespace Mire
