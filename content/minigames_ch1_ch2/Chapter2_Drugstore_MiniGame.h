// Mire::Chapter2_Drugstore_MiniGame: the cords-and-bulbs board of the pharmacy ("CH2-Pharmacy-MG-drugstore",
// parent "CH2-Pharmacy"). A metal tablet, once put into the board, travels from node to node of a fixed
// graph of 23 nodes and 38 cords; every cord can be travelled once and lights behind the tablet, and each
// of the nodes 1..10 carries a bulb that turns green when the tablet reaches it. All ten green wins; a
// tablet without a free cord starts the board over, as the lever does at any time. The board is kept in
// scene variables after every move. The scene owns its pieces through its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/ObjHandle.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors need the complete text class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <vector>

namespace Mire {

class SceneLightMap;

class Chapter2_Drugstore_MiniGame : public MiniGameSceneBase {
public:
    class ApplyObj;
    class ButtonDS;
    class Tablet;
    class Shnyr;
    class ResetBtn;

    static constexpr int kNodeCount = 23;
    static constexpr int kBulbCount = 10;

    // ---- the board without a scene

    struct Edge {
        int neighbour = 0;
        bool used = false;
    };
    struct Node {
        float x = 0, y = 0;
        std::vector<Edge> edges;
    };
    using Graph = std::vector<Node>;
    // A cord piece's rectangle in scene coordinates.
    struct CordRect {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // The board's 23 nodes with their cords, every cord free.
    static Graph MakeGraph();
    // The way the tablet heads from one node to the other: 1 down, 2 up, 3 right, 4 left.
    static int Direction(const Node &from, const Node &to);
    // The cord piece whose rectangle lies between the two points most closely; 0 when none does.
    static int ChooseCord(const std::vector<CordRect> &cords, float fromX, float fromY, float toX, float toY);
    // The cord piece a move between the two nodes lights: the move between nodes 0 and 16 always takes
    // piece 8, any other the one ChooseCord finds.
    static int CordForMove(const Graph &graph, const std::vector<CordRect> &cords, int from, int to);
    // Marks the cord between the nodes used at both ends; false when no free cord joins them.
    static bool UseCord(Graph &graph, int from, int to);
    static bool HasFreeCord(const Graph &graph, int node);
    // The node number an object id carries in the two characters before its last two; -1 when they are
    // no number of the board.
    static int NodeNumberOfId(const std::string &id);

    // ---- the scene

    Chapter2_Drugstore_MiniGame(QuibApp *app, const std::string &parentSceneId);
    ~Chapter2_Drugstore_MiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SaveBoard();
    void LoadBoard();
    // True when every bulb is lit (also for a board without bulbs).
    bool AllBulbsLit() const;
    // Shows the buttons of the neighbours the current node reaches over a free cord.
    void EnableMoves();
    // A current node without a free cord starts the board over with a remark.
    void CheckNoMoves();

    // A button's press: the tablet sets off toward that node.
    void MoveTo(int node);
    // The tablet has arrived at the current node.
    void OnTabletArrived();
    // The leaving tablet's pop is over: it travels.
    void StartTravel();
    // The lever's press and the end of its swing.
    void ResetBoard();
    void FinishReset();
    // The tablet item put into the board.
    void OnItemApplied();

    const Graph &GetGraph() const { return mGraph; }
    int GetCurrentNode() const { return mCurrentNode; }
    bool IsMoving() const { return mMoving; }
    int GetDirection() const { return mDirection; }
    int GetChosenCord() const { return mChosenCord; }
    bool IsBulbLit(int bulb) const;
    int GetCordCount() const { return int(mCords.size()); }
    bool IsCordLit(int cord) const;
    // The cord piece at that place of the list, or null.
    Sprite *GetCordSprite(int cord) const;
    ButtonDS *GetButton(int node) const;
    Tablet *GetTablet() const { return mTablet.Get(); }
    ResetBtn *GetLever() const { return mLever.Get(); }
    BaseGameObj *GetApplyObj() const;

private:
    struct Bulb {
        ObjHandle<SceneLightMap> red, green;
        bool lit = false;
    };

    void ShowBulbGreen(Bulb &bulb);
    void ShowBulbRed(Bulb &bulb);
    void HideAllButtons();
    // The travel to the current node, with the chosen cord shown as it goes.
    void Travel();
    void StartWin();
    Shnyr *GetCord(int cord) const;

    Graph mGraph;
    std::vector<ObjHandle<ButtonDS>> mButtons;
    ObjHandle<Tablet> mTablet;
    float mTabletWidth = 0, mTabletHeight = 0;
    int mCurrentNode = 0;
    std::vector<Bulb> mBulbs;
    std::vector<ObjHandle<Shnyr>> mCords;
    int mChosenCord = 0;
    bool mMoving = false;
    int mDirection = 1;
    ObjHandle<ResetBtn> mLever;
    ObjHandle<BaseGameObj> mApplyObj;
};

} // namespace Mire
