// Mire::Chapter2_SantosHouseMorganaDoor_MiniGame: the spider door of the Santos house
// ("CH2-SantosHouse-MGMorgana-door", parent "CH2-SantosHouse"). Once the spider key is in, six flies on a
// web of rings and spokes are dragged one at a time, in a fixed turn order, along a thread to a free
// neighbouring crossing until each stands on its own target. The flies' crossings and the fly whose turn
// it is are kept in scene variables. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // MiniGameSceneBase.h reads its tip text through a handle
#include "scenes/MiniGameSceneBase.h"

#include <vector>

namespace Mire {

class SceneLightMap;

// The web: crossings of rings and spokes and the threads that join them. Plain data, no scene.
struct WebNode {
    float x = 0, y = 0;
    float rotation = 0; // degrees, for a fly standing on the crossing
    int id = 0;
    bool occupied = false;
    std::vector<int> edges; // positions in the web's thread list
};

struct WebEdge {
    int a = 0, b = 0; // crossing ids
};

class SpiderWeb {
public:
    static constexpr int kSpokes = 16;

    // One ring per radius, in order; crossing 16 i + j lies on ring i and spoke j.
    void Build(Vec2 centre, const std::vector<float> &radii);
    // Joins the two crossings unless a thread already joins them (in either order).
    void AddEdge(int a, int b);
    WebNode *FindNode(int id);
    const WebNode *FindNode(int id) const;
    // The ids of the crossings one thread away, in the order the threads were added.
    std::vector<int> Neighbours(int id) const;
    // The free neighbour of the crossing nearest to the point (nearer than 1000, the first found on a
    // tie), or -1.
    int NearestFreeNeighbour(int id, float x, float y) const;

    std::vector<WebNode> nodes;
    std::vector<WebEdge> edges;
};

class Chapter2_SantosHouseMorganaDoor_MiniGame : public MiniGameSceneBase {
public:
    class FlyObj;
    class FakeDragObj;
    class ActionObj;
    class ApplyObj;

    static constexpr int kFlyCount = 6;

    // The key whose turn follows the key's: one more, wrapping to 0 after the last fly.
    static int NextKey(int key) { return key + 1 >= kFlyCount ? 0 : key + 1; }

    Chapter2_SantosHouseMorganaDoor_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SelectFly(int key);
    void SelectNext();
    bool AllAtTargets() const;
    void SaveState();
    void LoadState();
    void BuildWeb();
    bool IsKeyPlaced() const;

    // The answers of the game's pieces.
    void OnItemUsed(ApplyObj *cover);
    void OnReset();
    // A fly came to rest on a crossing after a drag: the turn passes on 0.1 s later.
    void EndMove();

    SpiderWeb &GetWeb() { return web; }
    FlyObj *GetFly(int index) const { return flies[index]; }
    FlyObj *FindFlyByKey(int key) const;
    FakeDragObj *GetCarrier() const { return carrier; }
    ActionObj *GetResetButton() const { return resetButton; }
    int GetSelectedKey() const { return selectedKey; }
    AnimSprite *GetMarker() const { return marker.GetLive(); }

private:
    SpiderWeb web;
    std::vector<FlyObj *> flies; // index order; scene objects
    FakeDragObj *carrier = nullptr;
    ActionObj *resetButton = nullptr;
    int selectedKey = 0;
    ObjHandle<AnimSprite> caughtFlies, whisker1, whisker2, marker, leg1, leg2, spider;
};

// A fly: an invisible 50 x 50 hot spot that carries its picture and its label, and its glow.
class Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj : public BaseGameObj, public ObjMouseListener {
public:
    FlyObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game, int index, int key, int target, int start);

    BaseGameObj *ApplyPictureRecord(const SceneObjectRecord &record);
    BaseGameObj *ApplyGlowRecord(const SceneObjectRecord &record);
    void MoveToNode(int nodeId);
    void MoveToStart();
    void SaveFly();
    void LoadFly();
    bool IsActive() const { return active; }
    bool IsAtTarget() const { return current == target; }
    void ShowAtTarget(float seconds);

    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    Chapter2_SantosHouseMorganaDoor_MiniGame *const game;
    const int index, key, target, start;
    int current = -1;
    bool active = true;
    Vec2 recordPos{};     // where the scene file put the picture: its distance from the centre is the ring's
    bool placed = false; // the picture's record was read
    AnimSprite *picture = nullptr;
    SceneLightMap *glow = nullptr;
    Text *label = nullptr;
};

// The drag carrier: while a fly is held it covers the scene and moves the fly along its thread.
class Chapter2_SantosHouseMorganaDoor_MiniGame::FakeDragObj : public BaseGameObj, public ObjMouseListener {
public:
    explicit FakeDragObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game);

    void SetEnabled(bool enabled);
    void PickTarget(int mode, float x, float y);

    void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseDrag(BaseGameObj *obj, float x, float y) override;

    Chapter2_SantosHouseMorganaDoor_MiniGame *const game;
    bool moved = false;
    bool enabled = false;
    int mode = 0;
    int targetNode = -1;
    Vec2 targetPos{}, startPos{};
    FlyObj *fly = nullptr;
};

// The reset button: blinks into its pressed picture and back while the flies go home.
class Chapter2_SantosHouseMorganaDoor_MiniGame::ActionObj : public MiniGameActionObj {
public:
    explicit ActionObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game);

    void OnTimer(int timerId) override;

    AnimSprite *pressed = nullptr;
};

class Chapter2_SantosHouseMorganaDoor_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    Chapter2_SantosHouseMorganaDoor_MiniGame *const game;
};

} // namespace Mire
