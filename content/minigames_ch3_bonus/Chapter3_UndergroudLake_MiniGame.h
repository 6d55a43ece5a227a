// Mire::Chapter3_UndergroudLake_MiniGame: the vault mechanism by the underground lake
// ("CH3-UndergroudLake-MG", parent "CH3-UndergroudLake"). Once the gem is set in, the player turns three
// concentric disks by dragging and presses play: each disk turns by its own fixed amount, and when all three
// end within 30 degrees of their marks the chains move and the game is won. A reset turns the disks back to
// their start angles. The disks' angles are scene variables; a skip records the game as solved. The scene
// owns its pieces through its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <memory>
#include <vector>

namespace Mire {

class ScriptedPlays;

class Chapter3_UndergroudLake_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kPlay = 0, kReset = 1;

    // A disk turned by dragging around its centre; its light shows how near its mark it stands while
    // the play button turns it.
    class RotationDisk : public AnimSprite, public ObjMouseListener {
    public:
        RotationDisk(Chapter3_UndergroudLake_MiniGame *game, const std::string &id, const SceneObjectRecord &record);

        void SetAngles(float startRadians, float targetRadians, float halfTurns);
        // Radians in [0, 2 pi) of the way from the pointer to the disk's centre.
        float PointerAngle(float x, float y) const;
        void Drag(float x, float y);
        void Snap(float seconds);
        void TurnToStart(float seconds);
        void TurnToTarget(float seconds);
        void PlayTurn(float seconds);
        // Ends a play turn: the light goes out and the disk stands where the turn was to end.
        void Stop();
        void AttachLight(AnimSprite *lightSprite);
        void LightOn() { glowing = true; }
        void LightOff();
        void SaveStartAngle();
        // Degrees of the normalised rotation away from the normalised mark.
        float OffTarget() const;
        float StartDegrees() const;
        float TargetDegrees() const;

        void Update(double t) override;
        void OnRotateDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        Chapter3_UndergroudLake_MiniGame *game;
        int index;
        float grabAngle = 0;    // radians
        float grabRotation = 0; // degrees
        float startAngle = 0, targetAngle = 0; // radians, on whole steps of 30 degrees
        float turns = 0;        // a play turn, in half turns
        float plannedEnd = 0;   // degrees where the running play turn ends
        bool playing = false;
        bool locked = false;
        AnimSprite *light = nullptr;
        bool glowing = false;
    };

    // Lies over the whole screen while a disk is held: it takes every drag and the release.
    class DiskDragger : public BaseGameObj, public ObjMouseListener {
    public:
        explicit DiskDragger(Chapter3_UndergroudLake_MiniGame *game);
        void TakeDisk(RotationDisk *held);
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        RotationDisk *disk = nullptr;
    };

    // The play and the reset push buttons; the pressed picture stays lit after a press.
    class ResetValve : public Sprite, public ObjMouseListener {
    public:
        ResetValve(Chapter3_UndergroudLake_MiniGame *game, int kind, const SceneObjectRecord &record);
        void SetPressedSprite(BaseGameObj *sprite) { pressed = sprite; }
        void SetHoverSprite(BaseGameObj *sprite);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        Chapter3_UndergroudLake_MiniGame *game;
        int kind;
        BaseGameObj *pressed = nullptr;
        BaseGameObj *hover = nullptr;
    };

    // Takes every click until the gem is set in.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter3_UndergroudLake_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_UndergroudLake_MiniGame *game;
    };

    Chapter3_UndergroudLake_MiniGame(QuibApp *app, const std::string &parentSceneId);
    ~Chapter3_UndergroudLake_MiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    void ButtonPressed(int kind);
    void AfterPlay();
    void FinishGame();
    bool AllOnTarget() const;
    void SaveDisks();
    void SaveDiskAngle(int index, float degrees);
    void RestoreDisks();
    void LockDisks();
    void UnlockDisks();
    RotationDisk *FindDisk(int index) const;

    const std::vector<RotationDisk *> &GetDisks() const { return disks; }
    DiskDragger *GetDragger() const { return dragger; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

    // Into (-180, 180]: whole turns away, then the far half taken from the other side.
    static float Normalise(float degrees);

private:
    // Disks 3, 2, 1 in this order, each that the scene has.
    template <class Step> void ForDisks(Step step);
    // The chains move and the game ends with them (at once without their animation).
    void PlayChains();

    std::unique_ptr<ScriptedPlays> plays;
    std::vector<RotationDisk *> disks;
    DiskDragger *dragger = nullptr;
    ObjHandle<ApplyObj> applyObj;
    // The last drag's turn of the pointer, shared by the disks.
    float previousDrag = 0;

    friend class RotationDisk;
};

} // namespace Mire
