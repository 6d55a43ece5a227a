// Mire::Chapter3_MorganaDevice_MiniGame: Morgana's device ("CH3-MorganaDevice-MG", parent
// "CH3-MorganaDevice"), the last puzzle of the main story. The spider figures (all nine parts) and then the
// bulb of inhibitor go into the device; the inhibitor flows into nine figures on a rack beside a 9 x 9
// board, and the player drags them onto cells that no figure's lightning crosses: nine figures on the
// board, none in line with another, solve it. The figures' places and the two item flags are scene
// variables; a skip records the game as solved. The scene owns its pieces through its layers and the
// board itself; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <memory>
#include <vector>

namespace Mire {

class AnimSpriteExt;
class VertexAnimObj;

class Chapter3_MorganaDevice_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kSize = 9;
    static constexpr int kFirstRackPlace = 82;

    class SpiderObj;

    // A place a figure can stand on: a board cell (ids 1..81) or a rack place (82..90, col and row -1).
    // It knows which figure stands on it, so that a figure leaving frees only its own place.
    struct Place {
        float x = 0, y = 0;
        int col = -1, row = -1;
        int id = 0;
        SpiderObj *occupant = nullptr;
        bool IsOccupied() const { return occupant != nullptr; }
    };

    // One board cell with its four lightning bolts (right, down, down-right, down-left); draws nothing
    // itself.
    class BoardCell : public BaseGameObj {
    public:
        BoardCell(QuibScene *scene, int col, int row);
        // Any of its bolts shows.
        bool IsLit() const;
        void FadeBolt(int bolt, int alpha, float seconds);
        AnimSprite *GetBolt(int bolt) const { return bolts[size_t(bolt)]; }

        int id, col, row;
        // A figure stands here with its lines lit.
        bool occupied = false;
        std::array<AnimSprite *, 4> bolts{};
    };

    class Board;

    // A figure: picked up with a click, carried by the drag catcher, put on the nearest free place.
    class SpiderObj : public AnimSprite, public ObjMouseListener {
    public:
        SpiderObj(Chapter3_MorganaDevice_MiniGame *game, Board *board, int index);

        void MoveToPlace(int placeId, float seconds);
        void SetLinesLit(bool lit, float seconds);
        // On the board with no other figure in its row, column or diagonals.
        bool IsSafe() const;
        void SendHome(float seconds);
        void ScheduleSolve();
        void SavePlace();
        void RestorePlace();
        bool OnBoard() const { return col >= 0 && row >= 0; }

        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        Chapter3_MorganaDevice_MiniGame *game;
        Board *board;
        int index;
        int col = -1, row = -1;
        int currentPlaceId;
        int homePlaceId;
        int solutionPlaceId;
        int normalLayer = 20;
        Place *place = nullptr;
    };

    // The cells, the 90 places and the nine figures. Owned by the scene; its cells and figures are scene
    // objects.
    class Board {
    public:
        explicit Board(Chapter3_MorganaDevice_MiniGame *game);

        Place *FindPlace(int id);
        Place *FindNearestFreePlace(float x, float y);
        void MoveSpiderToPlace(int placeId, SpiderObj *spider, float seconds);
        void LightAllSpiders(float seconds);
        void ClearAllLines(float seconds);
        void SendAllHome(float seconds);
        void ScheduleSolveAll();
        void FadeAllSpiders(bool visible, float seconds);
        bool AllSpidersSafe() const;
        bool AllCellsFree() const;

        BoardCell *Cell(int col, int row) const;
        SpiderObj *Spider(int index) const;
        bool IsEnergyLoopPlaying() const { return energyLoopPlaying; }

        Chapter3_MorganaDevice_MiniGame *game;
        std::array<std::array<BoardCell *, kSize>, kSize> cells{}; // [row][col]
        std::vector<Place> places;
        std::vector<SpiderObj *> spiders;
        bool energyLoopPlaying = false;
    };

    // Lies over the whole scene while a figure is carried: the figure follows the pointer and the release
    // puts it down.
    class FakeDragObj : public BaseGameObj, public ObjMouseListener {
    public:
        explicit FakeDragObj(Chapter3_MorganaDevice_MiniGame *game);
        void SetActive(bool on);
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_MorganaDevice_MiniGame *game;
        bool active = false;
        bool moved = false;
        SpiderObj *dragged = nullptr;
    };

    // Where the figures and the bulb are put in; gone once the bulb is.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter3_MorganaDevice_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_MorganaDevice_MiniGame *game;
    };

    Chapter3_MorganaDevice_MiniGame(QuibApp *app, const std::string &parentSceneId);
    ~Chapter3_MorganaDevice_MiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void OnResetClick();
    void StartInhibitorPour(float seconds);
    bool IsSolved() const;
    void SaveSpiders();
    void RestoreSpiders();

    Board *GetBoard() const { return board.get(); }
    SpiderObj *GetDraggedSpider() const { return draggedSpider; }
    FakeDragObj *GetDragCatcher() const { return dragCatcher; }
    MiniGameBlinkButton *GetResetButton() const { return resetButton.GetLive(); }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }
    VertexAnimObj *GetBottle(int i) const { return bottles[size_t(i)].GetLive(); }
    AnimSpriteExt *GetInhibitorFinish() const { return inhibitorFinish; }
    AnimSpriteExt *GetInhibitorBeginsToFlow() const { return inhibitorBeginsToFlow; }
    AnimSpriteExt *GetInhibitorFlowsToSpiders() const { return inhibitorFlowsToSpiders; }

private:
    void SetResetActive(bool on);
    // Hides the three inhibitor pictures by their crops (the pour uncovers them).
    void CropInhibitorAway();

    SpiderObj *draggedSpider = nullptr;
    FakeDragObj *dragCatcher = nullptr;
    ObjHandle<MiniGameBlinkButton> resetButton;
    std::unique_ptr<Board> board;
    ObjHandle<ApplyObj> applyObj;
    AnimSpriteExt *inhibitorFinish = nullptr;
    AnimSpriteExt *inhibitorBeginsToFlow = nullptr;
    AnimSpriteExt *inhibitorFlowsToSpiders = nullptr;
    AnimSprite *deviceWithoutFigures = nullptr;
    AnimSprite *figuresWithoutBulb = nullptr;
    std::array<ObjHandle<VertexAnimObj>, 3> bottles;
    AnimSprite *lowerWheel = nullptr;
    AnimSprite *topWheel = nullptr;

    friend class SpiderObj;
    friend class FakeDragObj;
    friend class ApplyObj;
};

} // namespace Mire
