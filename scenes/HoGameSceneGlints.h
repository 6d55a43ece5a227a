// Mire::HoGameScene::GlintsDistribute: in the casual game mode, the things a player can use sparkle one
// after another: pick-ups and catchers register a glint point, and this object shows a short particle
// glint on one point at a time, left to right, with a pause between glints. While a close-up is open only
// its points glint. One per playable scene, in its render lists; draws nothing itself. Main thread only.
#pragma once

#include "objects/BaseGameObj.h"
#include "objects/ObjHandle.h"
#include "scenes/HoGameScene.h"

#include <list>
#include <string>
#include <vector>

namespace Mire {

class PartEffect;

struct GlintPoint {
    std::wstring closeUpId; // empty: a point of the scene itself
    float x = 0, y = 0;
};

class HoGameScene::GlintsDistribute : public BaseGameObj {
public:
    explicit GlintsDistribute(QuibScene *scene);
    ~GlintsDistribute() override;

    // Points are kept only in the casual mode; a second call for an owner replaces its point.
    void AddGlintPoint(BaseGameObj *owner, const std::wstring &closeUpId, float x, float y);
    void RemoveGlintPoint(BaseGameObj *owner);
    void PushCloseUp(const std::wstring &closeUpId);
    void PopCloseUp();
    void SetActive(bool active);
    void Restart();
    // A one-off glint at the point on object layer 0, shown next.
    void QueueGlint(float x, float y);
    // The names some location scripts use for SetActive and QueueGlint.
    void SetEnabled(bool enabled) { SetActive(enabled); }
    void AddGlintSpot(float x, float y) { QueueGlint(x, y); }
    std::wstring GetActiveCloseUp() const;

    void OnTimer(int timerId) override;

    bool IsActive() const { return mActive; }
    size_t GetPointCount() const { return mPoints.size(); }
    const std::vector<std::wstring> &GetCloseUpStack() const { return mCloseUps; }
    PartEffect *GetCurrentEffect() const;
    BaseGameObj *GetCurrentOwner() const { return mCurrentOwner; }
    float GetLastX() const { return mLastX; }

    static bool IsCasualMode();

private:
    struct Queued {
        float x, y;
        int layer;
    };
    void EndGlint();
    PartEffect *StartEffect(float x, float y, int layer);
    struct Entry {
        BaseGameObj *key;
        ObjHandle<BaseGameObj> owner; // a point whose owner is gone is never chosen
        GlintPoint point;
    };
    // The point of the active close-up right of lastX with the smallest x (the first registered on
    // ties); null when none.
    const Entry *ChooseRightOf(float lastX) const;

    std::vector<std::wstring> mCloseUps;
    std::vector<Entry> mPoints; // in order of registration
    bool mActive = true;
    std::list<Queued> mQueued;
    ObjHandle<PartEffect> mEffect;
    BaseGameObj *mCurrentOwner = nullptr;
    float mLastX = -100;
};

} // namespace Mire
