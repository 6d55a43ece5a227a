// Mire::BoxesMiniGame: the plates of the station hall ("CH1-InsideTrainStation-Minigame-boxes", parent
// "CH1-InsideTrainStation"). The pouch used on the table strews eighteen plates; twelve of them must be
// carried, one at a time, into their slots, the other six are spares. Solved or skipped, the game is
// stored as 1 and the scene leaves for the hall by itself. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <vector>

namespace Mire {

class BoxesMiniGame : public MiniGameSceneBase {
public:
    static constexpr int kPieceCount = 18;
    // The first pieces are the plates that count; the last six are spares.
    static constexpr int kCountingPieces = kPieceCount - 6;

    // One plate; a scene object that listens to its own clicks. Its shadow and slot picture are scene
    // objects too: the scene owns them, the plate only points at them.
    class BoxPartState : public AnimSprite, public ObjMouseListener {
    public:
        BoxPartState(QuibScene *scene, BoxesMiniGame *game, int index);

        // kind 0 the plate, 1 its shadow, 2 its slot picture; returns the object it configured.
        BaseGameObj *ApplyRecord(int kind, const SceneObjectRecord &record);
        // 2 places the plate for good: it takes no more clicks.
        void SetState(int state);
        int GetState() const { return state; }
        int GetIndex() const { return index; }
        AnimSprite *GetShadow() const { return shadow; }
        AnimSprite *GetSlotPicture() const { return slotPicture; }
        bool IsRotationFinished() const { return rotationFinished; }

        void OnMoveDone() override;
        void OnTimer(int timerId) override;
        void OnRotateDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        BoxesMiniGame *game;
        int state = 1;
        int index;
        AnimSprite *shadow = nullptr;
        AnimSprite *slotPicture = nullptr;
        float homeX = 0, homeY = 0;
        float targetX = 0, targetY = 0;
        int homeRotation = 0;
        int homeLayer = 0;
        bool rotationFinished = true;
    };

    // The drag catcher: lies over the whole scene while a plate is carried, moves it with the pointer
    // and takes the click that puts it down.
    class FakeMoveObj : public BaseGameObj, public ObjMouseListener {
    public:
        FakeMoveObj(QuibScene *scene, BoxesMiniGame *game);

        void SetActive(bool on);
        bool IsActive() const { return active; }

        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseMove(BaseGameObj *obj, float x, float y) override;

        BoxesMiniGame *game;
        bool active = false;
        BoxPartState *carried = nullptr;
        std::vector<Vec2> dropArea;
    };

    // Where the pouch is used; gone once it has been.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(BoxesMiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        BoxesMiniGame *game;
    };

    BoxesMiniGame(QuibApp *app, const std::string &parentSceneId);

    // The two characters at 38 and 39 of a record name as a number; 0 when they are none.
    static int GetPartIndexFromName(const std::string &name);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    bool IsSolved() const;
    // 2 when the carried plate lies within 8 px of its slot on both axes, else 0.
    int CheckDraggedPartOnTarget() const;
    void SavePartStates();
    void LoadPartStates();

    BoxPartState *GetPiece(int index) const;
    BoxPartState *GetDraggedPiece() const { return draggedPiece; }
    FakeMoveObj *GetCarrier() const { return carrier; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }
    AnimSprite *GetBag() const { return bag; }
    bool IsWon() const { return won; }

    // The angle a plate turns to while it is carried and when Skip flies it home.
    static int RotationOf(int index);

private:
    // The plate leaves the pointer: the carrier lets go and the plate stops glowing.
    void ReleaseCarried();

    std::vector<BoxPartState *> pieces;
    BoxPartState *draggedPiece = nullptr;
    FakeMoveObj *carrier = nullptr;
    AnimSprite *bag = nullptr;
    ObjHandle<ApplyObj> applyObj;
    bool won = false;

    friend class BoxPartState;
    friend class FakeMoveObj;
    friend class ApplyObj;
};

} // namespace Mire
