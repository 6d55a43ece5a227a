// Mire::CE_InsideCave_Zamok_MiniGame: the lock of the vault door in the spider's cave
// ("CE-InsideCave-ZamokMG", parent "CE-InsideCave-scene"). The disc with the spider goes in from the
// inventory; then the eight details around the turning disc are pressed in one fixed order, any other
// press clearing them all. When all eight are set the bolts slide out and the player is taken back to the
// cave. The set details and the order's progress are scene variables. The scene owns its pieces through
// its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <vector>

namespace Mire {

class CE_InsideCave_Zamok_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kDetails = 8;

    // The turning wheel; the first picture of each detail carries its mouse listener.
    class Disc : public Sprite, public ObjMouseListener {
    public:
        Disc(CE_InsideCave_Zamok_MiniGame *game, const std::string &id, const SceneObjectRecord &record);
        ~Disc() override;

        void AddDetail(BaseGameObj *basePicture, BaseGameObj *coverPicture);
        void SetDetail(int i, float seconds);
        void ClearDetail(int i, float seconds);
        void TurnToStop(int i, float seconds);
        int GetCurrentStop() const { return currentStop; }
        int GetDetailCount() const { return int(setFlags.size()); }
        bool IsSet(int i) const;
        bool AllSet() const;
        int FindDetail(BaseGameObj *obj) const;
        float GetStopAngle(int i) const { return stopAngles[i]; }

        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        CE_InsideCave_Zamok_MiniGame *game;
        std::vector<ObjHandle<BaseGameObj>> basePictures, coverPictures;
        std::vector<float> stopAngles;
        std::vector<bool> setFlags;
        int currentStop = 0;
    };

    // A control that slides to its pressed place and back, calling the scene with its action.
    class Valve : public MiniGamePiece {
    public:
        Valve(CE_InsideCave_Zamok_MiniGame *game, const std::string &id, const SceneObjectRecord &record,
              float pressedX, float pressedY, int action);

        void OnTimer(int timerId) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        bool IsBusy() const { return busy; }

        CE_InsideCave_Zamok_MiniGame *game;
        float restX, restY, pressedX, pressedY;
        float pressDuration = 1.0f;
        float callDelay = 0;
        int action;
        bool busy = false;
    };

    // Takes the disc with the spider; until then it covers the lock.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(CE_InsideCave_Zamok_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        CE_InsideCave_Zamok_MiniGame *game;
    };

    CE_InsideCave_Zamok_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;
    // 0 resets the details, 2 presses the detail at the disc's current stop.
    virtual void OnValveAction(int action);

    // A press on detail i, from the disc (with its sound) or from the eye (without).
    void PressDetail(int i, bool withSound);
    void SetRequiredOrder(int n);
    void SaveState();
    void RestoreState();
    void ResetDetails();
    void CheckWin();
    void Unlock();

    Disc *GetDisc() const { return disc.GetLive(); }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }
    const std::vector<int> &GetRequiredOrder() const { return requiredOrder; }

private:
    void BlockInputFor(float seconds);

    ObjHandle<Disc> disc;
    ObjHandle<ApplyObj> applyObj;
    std::vector<int> requiredOrder;
};

} // namespace Mire
