// Mire::SapperMiniGame: the ticket machine of the square ("CH1-sguare-Minigame-kassa"). A blank ticket
// goes in, then a 9 x 9 board of chips over ten fixed mines is cleared: a left click opens a chip, a right
// click flags it; a mine blows up and the same board starts again. Clearing every safe chip stamps the
// ticket, and taking the stamped ticket solves the game. The board itself is never saved: each visit in
// play starts it afresh. Main thread only.
#pragma once

// The mini-game base reads its caption (a TextML) inline.
#include "objects/Text.h"
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <vector>

namespace Mire {

class AnimSprite;

class SapperMiniGame : public MiniGameSceneBase {
public:
    static constexpr int kRows = 9, kColumns = 9;
    // Bits of a cell's flags.
    static constexpr int kClosed = 1, kMine = 2, kFlagged = 4;
    // Indices of a cell's marks (and of the templates they copy).
    enum Mark {
        kLaidMark = 0,
        kFlagMark = 1,
        kVioletStar = 2,
        kOrangeStar = 3,
        kGreenStar = 4,
        kMineDot = 5
    };

    class SapperCell;
    class FadeAnimation;
    class CellAnim;
    class ActionObj;
    class ApplyObj;

    SapperMiniGame(QuibApp *app, const std::string &parentSceneId);
    ~SapperMiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void ResetBoard();
    void RevealFrom(int column, int row);
    int CountNeighbourMines(int row, int column) const;
    // 1 for a mine, 0 for none, 100 outside the board.
    int MineAt(int row, int column) const;
    bool IsBoardCleared() const;

    void OnResetPressed(ActionObj *obj);
    void OnTicketTaken(ActionObj *obj);
    void StampTicket(ActionObj *obj);

    // What the board shows, for the scene's own pieces and for tests.
    AnimSprite *GetCellSprite(int row, int column) const;
    int GetCellFlags(int row, int column) const;
    bool IsCellOpened(int row, int column) const;
    AnimSprite *GetCellMark(int row, int column, int mark) const;
    int GetMinesLeft() const { return minesLeft; }
    Text *GetCounter() const;
    AnimSprite *GetTicket() const;
    AnimSprite *GetExplosion() const;
    BaseGameObj *GetResetButton() const;
    BaseGameObj *GetApplyObj() const;

private:
    SapperCell *GetCell(int row, int column) const;
    void ShowMinesLeft(int count);
    void SetMinesLeft(int count);
    // A flag put on or taken off a cell; the counter follows when the cell is a mine.
    void PutFlag(SapperCell *cell);
    void TakeFlag(SapperCell *cell);
    void OpenCell(SapperCell *cell);
    // The blank ticket went in: the board comes into play.
    void InsertTicket();
    // How a finished board looks: every mine flagged, the counter at 0, the chips and the lever inert.
    void ShowBoardDone();

    std::array<ObjHandle<AnimSprite>, 6> templates;
    ObjHandle<AnimSprite> chipTemplate;
    std::vector<std::vector<SapperCell *>> grid;
    ObjHandle<CellAnim> cellAnim;
    ObjHandle<FadeAnimation> handleAnim, leverAnim;
    // In the scene from the start, out of reach until their scene-file records place them.
    ObjHandle<ActionObj> resetButton, ticket, stampButton;
    ObjHandle<AnimSprite> explosion;
    ObjHandle<AnimSprite> example;
    ObjHandle<Text> counter;
    ObjHandle<ApplyObj> applyObj;
    int minesLeft = 10;
    bool boardDone = false; // the ticket was stamped for this board
};

} // namespace Mire
