// Mire::Chapter3_ParentsHouse_Key_MiniGame: the lock of the door to Morgana's child room
// ("CH3-ParentsHouse-KeyMG", parent "CH3-ParentsHouse"). The bunch of keys put in strews fifteen keys;
// keys 1 to 10 each fit their own keyhole, where they turn and turn a cogwheel, and 11 to 15 are decoys.
// Keys 1 to 5 open the top bolt, keys 6 to 10 the lower one; both open solve the lock. A skip is stored as
// 1 and puts the missing keys in. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/DreamInteractiveObjMG.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <vector>

namespace Mire {

class Chapter3_ParentsHouse_Key_MiniGame : public MiniGameSceneBase, public DreamInteractiveObjMGListener {
public:
    static constexpr int kKeyCount = 15, kKeyholeCount = 10;

    class ResetBtn : public MiniGameResetButton {
    public:
        ResetBtn(Chapter3_ParentsHouse_Key_MiniGame *game, const SceneObjectRecord &record);
    };

    // Where the bunch of keys is put in; gone once it has been.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter3_ParentsHouse_Key_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_ParentsHouse_Key_MiniGame *game;
    };

    Chapter3_ParentsHouse_Key_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnNamedTimer(int timerId, const std::string &name) override;
    void Skip() override;
    void OnPicked(DreamInteractiveObjMG *key) override;
    void OnDropped(DreamInteractiveObjMG *key) override;

    void SaveState();
    void RestoreState();
    bool TopBoltReady() const;
    bool LowerBoltReady() const;

    // Key number - 1; null when the scene file lacks the key.
    DreamInteractiveObjMG *GetKey(int index) const;
    bool IsKeyInserted(int index) const { return keyInserted[size_t(index)]; }
    bool IsTopBoltOpen() const { return topBoltOpen; }
    bool IsLowerBoltOpen() const { return lowerBoltOpen; }
    ResetBtn *GetResetBtn() const { return resetBtn; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void Reset();
    // Key n (1 to 10) goes into its keyhole: it stands there, turns 0.6 s later and the bolts follow.
    void InsertKey(int n);
    // The bolt slides open 100 to the right; the input comes back (or the lock is won) a second later.
    void OpenBolt(const char *id, bool &open);

    std::vector<DreamInteractiveObjMG *> keys;
    std::array<bool, kKeyholeCount> keyInserted{};
    bool topBoltOpen = false;
    bool lowerBoltOpen = false;
    ResetBtn *resetBtn = nullptr;
    bool skipped = false;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
