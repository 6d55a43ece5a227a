// Mire::Chapter3_Seafront_Butterflies_MiniGame: the butterfly board of the seafront
// ("CH3-Seafront-ButterfliesMG", parent "CH3-Seafront"): thirteen positions joined by sixteen paths, three
// blue butterflies on the right-hand ends and three pink ones on the left-hand ends to be swapped, one step
// at a time, never landing next to one of the other colour. Two butterflies come from the inventory first.
// A lever resets the board; a skip is stored as 1 and flies them home. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <map>
#include <set>
#include <vector>

namespace Mire {

class Chapter3_Seafront_Butterflies_MiniGame : public MiniGameSceneBase {
public:
    // The colour a position holds.
    enum Type : int { kEmpty = 0, kBlue = 1, kPink = 2 };
    using Layout = std::map<int, int>; // position index -> type

    // A board position: invisible itself; it owns the pictures of its butterfly, its selection ring
    // and its target marker (scene objects), and listens to the clicks on them.
    class BaterflyNode : public BaseGameObj, public ObjMouseListener {
    public:
        BaterflyNode(Chapter3_Seafront_Butterflies_MiniGame *game, const std::string &id,
                     const SceneObjectRecord &record);
        ~BaterflyNode() override;

        void SetType(int type, float seconds);
        int GetType() const { return type; }
        void SetLamp(Sprite *lamp, int type);
        void SetBolt(Sprite *bolt, float offsetX, float offsetY);
        void AddNeighbour(BaterflyNode *node) { neighbours.push_back(node); }
        void Select();
        void Deselect();
        void ShowTarget(bool safe);
        void HideTarget();
        bool HasNeighbourOfType(int type) const;
        static int OtherType(int type);
        bool IsAtHome(const Layout &layout) const;
        // The butterfly flies to the target and lands there, or (refused) turns back.
        void MoveTo(BaterflyNode *target, bool refused);
        // Only the picture flies, growing on the first half of the way; the colours stay.
        void FlyTo(BaterflyNode *target, float seconds);

        void Update(double t) override;
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        Chapter3_Seafront_Butterflies_MiniGame *game;
        int index;
        int type = kEmpty;
        Sprite *butterfly = nullptr, *ring = nullptr, *marker = nullptr;
        Vec2 ringSize{200, 200}, ringPulse{10, 10};
        bool selected = false, pulsing = false, safe = false;
        Sprite *lamp = nullptr;
        int lampType = kEmpty;
        Sprite *bolt = nullptr;
        Vec2 boltHome, boltOffset;
        std::vector<BaterflyNode *> neighbours;
        BaterflyNode *moveTarget = nullptr;
        Vec2 flightTarget, normalSize;
        float flightSeconds = 0;
    };

    // Takes every click on the board until both butterflies from the inventory are in place.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter3_Seafront_Butterflies_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_Seafront_Butterflies_MiniGame *game;
    };

    // The reset lever.
    class Valve : public MiniGamePiece {
    public:
        Valve(Chapter3_Seafront_Butterflies_MiniGame *game, const SceneObjectRecord &record);
        void OnRotateDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_Seafront_Butterflies_MiniGame *game;
    };

    Chapter3_Seafront_Butterflies_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SaveButterflies();
    void RestoreButterflies();
    BaterflyNode *FindNode(int index) const;
    BaterflyNode *GetSelectedNode() const;
    void ClearSelection();
    void SelectNode(BaterflyNode *node);
    void ResetLayout();
    void FinishGame();
    void ApplyLayout(const Layout &layout);
    bool CheckSolved();
    void FlyToLayout(const Layout &layout, float seconds);

    const std::vector<BaterflyNode *> &GetNodes() const { return nodes; }
    const Layout &GetStartLayout() const { return startLayout; }
    const Layout &GetSolvedLayout() const { return solvedLayout; }
    Valve *GetValve() const { return valve; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    // The lowest key of the layout holding the type that is not yet reserved, reserved now; -1 when none.
    static int ReserveHome(const Layout &layout, int type, std::set<int> &reserved);

    std::vector<BaterflyNode *> nodes;
    Layout solvedLayout, startLayout;
    Valve *valve = nullptr;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
