// Mire::Chapter2_Zuma_MiniGame: the ball chain behind the Santos house ("CH2-Zuma-MG", parent
// "CH2-SantosHouse"). A spider turret in the middle of a ring of 80 slots shoots flies into the chain of
// 28 flies on the ring; three or more of one colour in a row explode, and runs whose facing flies match
// close the gap between them. Nine flies can be shot; an empty ring wins, an empty reserve starts over.
// The spider key applied to the board starts the game. Ring, reserve and loaded fly are kept in scene
// variables after every settled move. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // MiniGameSceneBase.h reads its tip text through a handle
#include "scenes/MiniGameSceneBase.h"

#include <vector>

namespace Mire {

class Chapter2_Zuma_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kSlotCount = 80;
    static constexpr int kAmmoCount = 8;
    // The type of an empty slot; 0..5 are the colours.
    static constexpr int kEmpty = 100;
    static constexpr float kCentreX = 647, kCentreY = 301;

    // One slot of the ring: its fly sprite (transparent while the slot is empty) and its aim marker.
    class FlyPoint : public Sprite {
    public:
        FlyPoint(Chapter2_Zuma_MiniGame *game, int index);

        void Update(double t) override;
        void OnMoveDone() override;

        void PlaceOnRing(float angle);
        void SetType(int type, float seconds);
        int GetType() const { return type; }
        bool HasFly() const { return type != kEmpty; }
        void MoveToSlot(FlyPoint *target, float seconds);
        void Explode(float seconds);
        // Ends a running move or explosion where it is, without its end being reported: the fly is back
        // on its slot, unmarked.
        void StopMove();

        Chapter2_Zuma_MiniGame *game;
        float angle = 0;
        int type = kEmpty;
        int carriedType = kEmpty;
        FlyPoint *moveTarget = nullptr;
        float homeX = 0, homeY = 0, homeRotation = 0;
        float aimX = 0, aimY = 0;
        bool exploding = false;
        Sprite *marker = nullptr;
        float markerAlpha = 0;
        int index;
        int forwardGap = 0, backwardGap = 0;
    };

    // One fly of the reserve beside the turret.
    class Ammo : public Sprite {
    public:
        Ammo(QuibScene *scene, float x, float y);

        void SetType(int type);
        void Show(float seconds);
        void Hide(float seconds);
        bool IsPresent() const { return present; }
        int GetType() const { return type; }

        int type = kEmpty;
        bool present = true;
    };

    // The spider turret and the mouse catcher of the whole playfield: it turns away from the pointer and
    // shoots its loaded fly toward it when the button is released.
    class ZumaDragger : public BaseGameObj, public ObjMouseListener {
    public:
        explicit ZumaDragger(Chapter2_Zuma_MiniGame *game);

        void Update(double t) override;
        void OnTimer(int timerId) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseMove(BaseGameObj *obj, float x, float y) override;
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;

        void Activate() { active = true; }
        void AttachToSpider(BaseGameObj *spiderSprite);
        void SetLoadedType(int type, float seconds);
        void HideFlies(float seconds);
        void LoadAmmo(Ammo *ammo);

        Chapter2_Zuma_MiniGame *game;
        bool active = false;
        BaseGameObj *spider = nullptr;
        float turretAngle, aimAngle;
        Sprite *loadedFly = nullptr;
        Sprite *flyingFly = nullptr;
        int targetSlot = -1;
        int loadedType = kEmpty;
    };

    // The cover that waits for the spider key.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter2_Zuma_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter2_Zuma_MiniGame *game;
    };

    // The reset lever: any press starts the ring over and tips the lever, which swings back by itself.
    class Valve : public MiniGameCursorPiece {
    public:
        Valve(Chapter2_Zuma_MiniGame *game, const SceneObjectRecord &record);
        void OnRotateDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter2_Zuma_MiniGame *game;
        float turnSeconds = 0.5f;
    };

    Chapter2_Zuma_MiniGame(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int timerId) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void Skip() override;
    virtual void OnFlyMoveDone();
    virtual void OnFliesSettled();
    virtual void Reload();

    void InsertFly(int slot, int type);
    void ResolveChain();
    int UpdateAimSlot(float turretAngle);
    // Steps from the slot to the next (previous) slot holding a fly, around the ring; the step count,
    // with that slot in `out`. The slot itself counts last, so a lone fly answers 80 and itself.
    int NextOccupied(int slot, int &out) const;
    int PrevOccupied(int slot, int &out) const;
    Ammo *FirstPresentAmmo() const;
    void SaveState();
    void LoadState();
    void ResetGame();
    void WinGame();
    void BuildRing();
    void BuildAmmo();

    // The colour of the starting layout at a slot, kEmpty where it starts empty.
    static int StartingType(int slot);

    FlyPoint *Slot(int i) const { return ring[size_t(((i % kSlotCount) + kSlotCount) % kSlotCount)]; }
    Ammo *Reserve(int i) const { return reserve[size_t(i)]; }
    ZumaDragger *Turret() const { return turret; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }
    int FlyCount() const;
    int GetAimSlot() const { return aimSlot; }
    int GetPendingMoves() const { return pendingMoves; }
    bool IsReloading() const { return reloading; }
    bool IsOutOfReserve() const { return outOfReserve; }

private:
    // One matching walk from the inserted fly both ways; with explode, the flies it takes explode.
    int WalkMatches(bool explode);
    void MarkGaps(int count);
    void MarkGapRun(int from, int flies, int gap, bool forward);
    // Every running move and explosion stopped and forgotten, before a reset or a skip moves the flies.
    void StopAllMoves();

    std::vector<FlyPoint *> ring;
    std::vector<Ammo *> reserve;
    ZumaDragger *turret = nullptr;
    ObjHandle<ApplyObj> applyObj;
    int pendingMoves = 0;
    bool shotLanded = false;
    int aimSlot = -1;
    int insertedSlot = -1;
    bool reloading = false;
    bool outOfReserve = false;

    friend class FlyPoint;
    friend class ZumaDragger;
    friend class ApplyObj;
};

} // namespace Mire
