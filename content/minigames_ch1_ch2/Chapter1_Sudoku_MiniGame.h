// Mire::Chapter1_Sudoku_MiniGame: the sudoku behind the glass of the square's ticket booth
// ("CH1-Square-MG-sydoky", parent "Ch1-square"). A blank ticket and a lever put in open the glass; chips
// taken from a box of nine fill the empty squares. A grid without repeats pulls the lever, stamps the
// ticket and hands over the ferry ticket; the game is then stored as 1 and the scene leaves. The digits
// on the squares are kept in scene variables. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <vector>

namespace Mire {

class Chapter1_Sudoku_MiniGame : public MiniGameSceneBase {
public:
    // The hand: a chip that follows the pointer over the board; clicks pass through to what lies behind.
    class BigObj : public BaseGameObj, public ObjMouseListener {
    public:
        BigObj(QuibScene *scene, Chapter1_Sudoku_MiniGame *game);
        void OnMouseMove(BaseGameObj *obj, float x, float y) override;
        // Takes the digit; the chip shows at once.
        void Take(int digit);
        // The chip goes back to the box.
        void Drop();

        Chapter1_Sudoku_MiniGame *game;
        Sprite *chip = nullptr; // owned by the scene
        int value = -1;         // -1: the hand is empty
    };

    // Takes clicks on the board where no chip or square is: the chip in the hand goes back to the box.
    class BigObjEmpty : public BaseGameObj, public ObjMouseListener {
    public:
        BigObjEmpty(QuibScene *scene, Chapter1_Sudoku_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter1_Sudoku_MiniGame *game;
    };

    // A chip in the box: a click puts its digit into the hand (the box never runs out).
    class ChipBox : public MiniGamePiece {
    public:
        ChipBox(Chapter1_Sudoku_MiniGame *game, const SceneObjectRecord &record);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter1_Sudoku_MiniGame *game;
        int value = 0;
    };

    // An empty square of the grid; its value is the digit set on it, -1 when it holds none.
    class ChipPlaced : public ChipBox {
    public:
        using ChipBox::ChipBox;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        // Shows the digit's chip picture.
        void ShowDigit(int digit);

        int row = 0, column = 0;
    };

    // Clears every square; the givens stay.
    class Reset : public ChipBox {
    public:
        using ChipBox::ChipBox;
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        BaseGameObj *pressed = nullptr; // the scene's pressed picture
    };

    // Where the blank ticket and the lever go in; gone once both are.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter1_Sudoku_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter1_Sudoku_MiniGame *game;
    };

    // Row by row from the top, 0 for an empty square.
    using Grid = std::array<int, 81>;
    static const Grid kStartGrid;
    static const Grid kSolution;

    Chapter1_Sudoku_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    // Every square holds a digit and none repeats in a row, a column or a 3 x 3 box.
    static bool IsSolved(const Grid &grid);
    bool IsSolved() const { return IsSolved(grid); }
    bool AreBothPartsPlaced() const;
    void SaveChips();
    void LoadChips();

    int GridAt(int row, int column) const { return grid[size_t(row * 9 + column)]; }
    const std::vector<ChipPlaced *> &GetCells() const { return cells; }
    BigObj *GetHand() const { return hand; }
    Reset *GetResetButton() const { return resetButton; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void SetGrid(int row, int column, int value) { grid[size_t(row * 9 + column)] = value; }
    // Solved by play or by the skip: the chips glow and the lever ending starts.
    void BeginEnding();
    void SwapLever(const char *from, const char *to);

    BigObj *hand = nullptr;
    BigObjEmpty *backgroundCatcher = nullptr;
    std::vector<ChipPlaced *> cells;
    Grid grid;
    AnimSprite *ticket = nullptr;
    Reset *resetButton = nullptr;
    ObjHandle<ApplyObj> applyObj;

    friend class BigObj;
    friend class BigObjEmpty;
    friend class ChipBox;
    friend class ChipPlaced;
    friend class Reset;
    friend class ApplyObj;
};

} // namespace Mire
