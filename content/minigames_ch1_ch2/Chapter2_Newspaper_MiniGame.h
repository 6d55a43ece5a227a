// Mire::Chapter2_Newspaper_MiniGame: the printing press of the printing office
// ("CH2-Printing-Office-MG-newspaper", parent "CH2-PrintingOffice"). The paper roll, the ink and the button
// go into the press first; then thirteen loose letter blocks are carried one at a time, turned in steps of
// 30 degrees over the press and locked upright into the matrix; the press button prints the sheet and the
// knife cuts it, which wins. The scene owns its pieces through its layers; main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <vector>

namespace Mire {

class Sprite;

class Chapter2_Newspaper_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kPieceCount = 13;

    // Where a piece's drag picture shows up when it is picked up and where its loose sprite lies at start,
    // by the piece's number (1..13).
    struct PieceData {
        float dragX, dragY, dragRotation;
        float looseX, looseY, looseRotation;
    };
    // The data of the number, or null for a number without any.
    static const PieceData *DataOf(int number);
    // The lock test of a carried piece: within 20 units of its goal on both axes and upright (the absolute
    // rotation, in degrees, not one relative to the goal).
    static bool Snaps(float x, float y, float rotationDegrees, float goalX, float goalY);
    // The angle a dropped piece turns back from on its way to its drag-start rotation: its rotation
    // brought into 0..360, then by a whole turn to within 180 of the start, so the turn back is short.
    static float TurnBackFrom(float rotation, float dragStartRotation);
    // The remark for an empty hand in the setup stage; empty once all three items are in.
    static std::wstring MissingItemsRemark(bool paper, bool ink, bool button);
    // The ink's clip, in view coordinates: from the sprite's left edge to the marker (clamped to 0..1280
    // wide); centre x and width.
    static void InkClip(float ownX, float ownWidth, float markerX, float &centreX, float &width);

    class Pazzle;
    class GlobalDrager;
    class RotationField;
    class ApplyObj;
    class Buttom;
    class MutSpr;

    Chapter2_Newspaper_MiniGame(QuibApp *app, const std::string &parentSceneId, bool skipAs3 = true);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnVertexAnimMarkerHide(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;

    void SavePazzleData();
    void LoadPazzleData();
    bool CheckAllPlaced();
    void RefreshItemStage();
    void StartPrint();
    void ShowPrintResult(bool animate);
    void Win();

    // The pieces in the order the scene file made them (the order their saved flags use).
    int GetPieceCount() const { return int(mPieces.size()); }
    Pazzle *GetPiece(int position) const;
    int GetPieceNumber(int position) const;
    bool IsPlaced(int position) const;
    // The loose picture the player picks the piece up from.
    BaseGameObj *GetLooseSprite(int position) const;
    // The picture that follows the pointer while a piece is carried, and the piece carried (null when
    // none).
    BaseGameObj *GetDragImage() const;
    Pazzle *GetCarried() const;
    // The catcher that takes the items (null when none is out).
    BaseGameObj *GetApplyObject() const;
    bool IsButtonLocked() const;

private:
    void ApplyItem(bool knifeStage);
    void ApplyKnife();
    // The cut is over: the knife's use recorded, the knife back or used up, the game won.
    void CutDone();
    void MissingObject(const std::string &what);
    MutSpr *Ink() const;

    std::vector<Pazzle *> mPieces;
    GlobalDrager *mDrager = nullptr;
    Buttom *mButton = nullptr;
    ObjHandle<ApplyObj> mApply;
    ObjHandle<MutSpr> mInk;

    friend class Pazzle;
    friend class GlobalDrager;
    friend class ApplyObj;
    friend class Buttom;
};

} // namespace Mire
