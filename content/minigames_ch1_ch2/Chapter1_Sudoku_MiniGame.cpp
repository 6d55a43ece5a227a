/*
 * Runs a sudoku scene from the two items that open it, through the filling of the grid, to the
 * handing over of a ferry ticket. CreateObject turns scene records into chips, squares and a reset
 * button, and Init sets them up for the stored game state. A digit goes from a box chip to the
 * hand and on to a square, which writes it to the grid, tests for a win and saves. An empty square
 * or hand is -1 while an empty grid entry is 0, so both must be changed together. The ending is a
 * chain of scene timers.
 */
#include "content/minigames_ch1_ch2/Chapter1_Sudoku_MiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

// A game goes from 2 to 0 once both items are in, and from 0 to 1 when the ferry ticket is handed
// over. The numbers are stored, so renumbering them would misread existing saves.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene timers: the leave, then the ending's steps in the order they run.
constexpr int kTimerLeave = 1, kTimerTicketOut = 2, kTimerLeverDown = 3, kTimerStamp = 4, kTimerLeverBack = 5,
              kTimerLeverRest = 6, kTimerSkipShown = 7, kTimerHandOver = 8;

constexpr int kHintBlankTicket = 185, kHintLever = 186, kHintFerryTicket = 187;
// The profile's save slot of a replay from the bonus menu.
constexpr int kReplaySlot = 3;

const char kGlass[] = "CH1-Square-MG-sydoky_steklo1_a";
const char kLever1[] = "CH1-Square-MG-sydoky_richag1_a";
const char kLever2[] = "CH1-Square-MG-sydoky_richag2_a";
const char kLever3[] = "CH1-Square-MG-sydoky_richag3_a";
const char kTicket[] = "CH1-Square-MG-sydoky_bilet_a";
const char kResetPressed[] = "CH1-Square-MG-sydoky_reset2_a";

// Each id serves twice: as the held item to compare with, and as the name of the scene variable
// that remembers the item was put in.
const wchar_t kBlankTicket[] = L"CH2-BLANK-TICKET";
const wchar_t kLeverItem[] = L"CH2-LEVER-MG";

// Init and ApplyObj both open the glass by this distance, so it stands in the same place whether
// it slid open or was found open on return.
constexpr float kGlassShift = 50;

// The digit stands right before the 2 in the name: 7 gives IMAGE_CH1-Square-MG-sydoky_fishka72_a.
std::string ChipPicture(int digit) {
    return FormatString("IMAGE_CH1-Square-MG-sydoky_fishka%d2_a", digit);
}

} // namespace

// The constructor copies this into the live grid, so the givens count in IsSolved without needing
// a ChipPlaced object.
const Chapter1_Sudoku_MiniGame::Grid Chapter1_Sudoku_MiniGame::kStartGrid = {
    6, 0, 4, 7, 0, 1, 0, 0, 3, //
    5, 8, 0, 0, 9, 4, 0, 6, 0, //
    0, 3, 0, 0, 2, 6, 0, 0, 0, //
    9, 0, 0, 6, 1, 3, 0, 0, 0, //
    0, 0, 3, 0, 0, 0, 0, 1, 0, //
    0, 7, 0, 2, 0, 0, 9, 0, 6, //
    3, 0, 9, 8, 0, 0, 0, 7, 0, //
    7, 0, 0, 0, 0, 2, 3, 0, 0, //
    0, 0, 5, 0, 0, 7, 6, 4, 9, //
};

// Only Skip reads this; a win is judged by IsSolved, which never looks here. It must agree with
// the givens of kStartGrid, because Skip writes just the squares and a mismatch would leave a grid
// that IsSolved rejects.
const Chapter1_Sudoku_MiniGame::Grid Chapter1_Sudoku_MiniGame::kSolution = {
    6, 9, 4, 7, 8, 1, 2, 5, 3, //
    5, 8, 2, 3, 9, 4, 7, 6, 1, //
    1, 3, 7, 5, 2, 6, 8, 9, 4, //
    9, 5, 8, 6, 1, 3, 4, 2, 7, //
    2, 6, 3, 4, 7, 9, 5, 1, 8, //
    4, 7, 1, 2, 5, 8, 9, 3, 6, //
    3, 4, 9, 8, 6, 5, 1, 7, 2, //
    7, 1, 6, 9, 4, 2, 3, 8, 5, //
    8, 2, 5, 1, 3, 7, 6, 4, 9, //
};

// ---- the hand and the background

Chapter1_Sudoku_MiniGame::BigObj::BigObj(QuibScene *scene, Chapter1_Sudoku_MiniGame *owner)
    : BaseGameObj(scene), game(owner) {
    // The chip is a sprite of its own so that it can follow the pointer while the hand object
    // stays put as the area that receives the mouse moves.
    chip = new Sprite(scene);
    chip->Setup(0, 0, 0, 48, 54);
    scene->AddToRender(0, chip);
    Setup(0, 640, 300, 1280, 645);
    SetMouseListener(this);
    scene->AddToRender(0, this);
}

void Chapter1_Sudoku_MiniGame::BigObj::OnMouseMove(BaseGameObj *, float x, float y) {
    chip->SetPos(x, y);
}

void Chapter1_Sudoku_MiniGame::BigObj::Take(int digit) {
    value = digit;
    chip->FadeTo(255, 0, kEaseLinear);
    chip->SetImageNarrow(ChipPicture(digit));
}

// The value is emptied at once while the picture still fades for 0.2 s, so a click during the fade
// already finds an empty hand.
void Chapter1_Sudoku_MiniGame::BigObj::Drop() {
    FadeLinear(chip, 0, 0.2f);
    value = -1;
}

Chapter1_Sudoku_MiniGame::BigObjEmpty::BigObjEmpty(QuibScene *scene, Chapter1_Sudoku_MiniGame *owner)
    : BaseGameObj(scene), game(owner) {
    Setup(25, 640, 300, 1280, 645);
    SetMouseListener(this);
    scene->AddToRender(0, this);
}

void Chapter1_Sudoku_MiniGame::BigObjEmpty::OnMouseDown(BaseGameObj *, float, float, int button,
                                                        int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    if (game->hand->value != -1) game->hand->Drop();
}

// ---- chips, squares and the reset button

Chapter1_Sudoku_MiniGame::ChipBox::ChipBox(Chapter1_Sudoku_MiniGame *owner, const SceneObjectRecord &record)
    : MiniGamePiece(owner), game(owner) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    owner->AddToRender(0, this);
}

// A digit already in the hand is overwritten: holding 3 and clicking the 8 leaves 8. No square
// changes, so nothing is saved here.
void Chapter1_Sudoku_MiniGame::ChipBox::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    game->hand->value = value;
    game->hand->chip->SetAlpha(255);
    game->hand->chip->SetImageNarrow(ChipPicture(value));
}

void Chapter1_Sudoku_MiniGame::ChipPlaced::ShowDigit(int digit) {
    SetImageNarrow(ChipPicture(digit));
}

// Picks up when the hand is empty and the square filled, and puts down in the opposite case. When
// both are filled or both empty neither branch runs, so a digit on a square is never swapped or
// overwritten.
void Chapter1_Sudoku_MiniGame::ChipPlaced::OnMouseDown(BaseGameObj *, float, float, int button,
                                                       int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    BigObj *hand = game->hand;
    if (hand->value == -1 && value != -1) {
        hand->Take(value);
        FadeLinear(this, 0, 0.2f);
        value = -1;
        game->SetGrid(row, column, 0);
    } else if (hand->value != -1 && value == -1) {
        PlaySfx("Chapter1_Square/sudoku");
        value = hand->value;
        ShowDigit(value);
        FadeLinear(this, 255, 0.2f);
        FadeLinear(hand->chip, 0, 0.2f);
        hand->value = -1;
        game->SetGrid(row, column, value);
        // The square is filled now, so OnMouseLeave will no longer pass its test and put the arrow
        // back; it has to be done here.
        ShowArrowCursor(mScene);
        // The grid must already hold the new digit. The state stays in play and the save below
        // stores the full board, so a scene left during the ending is found solved by Init, which
        // starts the ending again.
        if (game->IsSolved()) game->BeginEnding();
    }
    game->SaveChips();
}

// The work cursor shows only where a click would put the held chip down.
void Chapter1_Sudoku_MiniGame::ChipPlaced::OnMouseEnter(BaseGameObj *) {
    if (game->hand->value != -1 && value == -1) ShowWorkCursor(mScene);
}

void Chapter1_Sudoku_MiniGame::ChipPlaced::OnMouseLeave(BaseGameObj *) {
    if (game->hand->value != -1 && value == -1) ShowArrowCursor(mScene);
}

// Empties the squares that have an object and leaves the other grid entries alone. A chip in the
// hand stays there.
void Chapter1_Sudoku_MiniGame::Reset::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    for (ChipPlaced *cell : game->cells) {
        FadeLinear(cell, 0, 0.2f);
        cell->value = -1;
        game->SetGrid(cell->row, cell->column, 0);
    }
    // Input stays blocked until OnTimer, 0.2 s later, which is as long as the two button pictures
    // take to change over.
    mScene->SetInputLayer(1);
    FadeLinear(this, 0, 0.2f);
    FadeLinear(pressed, 255, 0.2f);
    SetTimer(0.2, 0);
    PlaySfx("Chapter1_Square/mg_reset_02");
}

void Chapter1_Sudoku_MiniGame::Reset::OnTimer(int) {
    mScene->SetInputLayer(0);
    FadeLinear(this, 255, 0.2f);
    FadeLinear(pressed, 0, 0.2f);
}

// ---- the items

Chapter1_Sudoku_MiniGame::ApplyObj::ApplyObj(Chapter1_Sudoku_MiniGame *owner)
    : MiniGameApplyObj(owner), game(owner) {}

void Chapter1_Sudoku_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                     int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    // Without a panel the hand counts as empty. The branches that call the panel need an item id,
    // so they are reached only when there is one.
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    if (held == L"TICKET") {
        HoMsg::ShowText(L"CH2-SUDOKU-WRONG-TICKET", 0);
    } else if (held == kBlankTicket) {
        CompleteHintTask(game, kHintBlankTicket);
        panel->RemoveHeldItem();
        PlaySfx("Chapter1_Square/card_insert");
        FadeLinear(game->ticket, 255, 0.5f);
        SetSceneVarBool(kBlankTicket, true);
        SetGameVarInt(L"CH2_SUDOKU_BLANK_TICKET_PLACED", 1);
    } else if (held == kLeverItem) {
        CompleteHintTask(game, kHintLever);
        panel->RemoveHeldItem();
        PlaySfx("Chapter1_Square/lever_in");
        FadeLinear(game->FindObject(kLever1), 255, 0.5f);
        SetSceneVarBool(kLeverItem, true);
        SetGameVarInt(L"CH2_SUDOKU_LEVER_PLACED", 1);
    } else if (held == L"NOTHING") {
        // With an empty hand the lever is asked for first, and the ticket only once the lever is
        // in.
        if (!GetSceneVarBool(kLeverItem, false))
            HoMsg::ShowWrongItemRemark(L"bb_ch1_sudoku_MG_I_need_a_lever", 0);
        else if (!GetSceneVarBool(kBlankTicket, false))
            HoMsg::ShowWrongItemRemark(L"bb_ch1_sudoku_MG_I_need_a_ticket", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
    // The items may come in either order, so every click ends with this test and whichever item
    // completes the pair starts the game.
    if (!game->AreBothPartsPlaced()) return;
    game->SetGameState(kStateInPlay);
    Destroy();
    if (BaseGameObj *glass = game->FindObject(kGlass))
        glass->SlideTo(kEaseLinear, 0.5f, glass->mX - kGlassShift, glass->mY);
}

// ---- the game

Chapter1_Sudoku_MiniGame::Chapter1_Sudoku_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false), grid(kStartGrid) {
    // The click handlers use the hand without a null check, so it has to exist from construction
    // on.
    hand = new BigObj(this, this);
    backgroundCatcher = new BigObjEmpty(this, this);
}

BaseGameObj *Chapter1_Sudoku_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    const auto has = [&id](const char *part) { return id.find(part) != std::string::npos; };
    if (has("fishk") && has("1_a")) {
        auto *chip = new ChipBox(this, record);
        chip->value = GetIndexFromNameEnd(id, 4) + 1;
        return chip;
    }
    if (has("_f_")) {
        const int row = GetIndexFromNameEnd(id, 4), column = GetIndexFromNameEnd(id, 3);
        // A name without the square's digits would point outside the grid: such a record stays a picture.
        if (row < 0 || row > 8 || column < 0 || column > 8)
            return MiniGameSceneBase::CreateObject(id, record);
        auto *cell = new ChipPlaced(this, record);
        cell->value = -1;
        cell->row = row;
        cell->column = column;
        // The position in this list names the square's saved variable, so the records must arrive
        // in the same order when saving and when loading.
        cells.push_back(cell);
        return cell;
    }
    // The pressed picture's name holds reset2_a, which does not match, so it becomes an ordinary
    // object that Init looks up.
    if (has("reset_a")) {
        resetButton = new Reset(this, record);
        return resetButton;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter1_Sudoku_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Square_amb.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"bb_Chapter1_Sudoku_MiniGame");
    BaseGameObj *glass = FindObject(kGlass);
    // The glass is first put in its open position for every state, and the not-started case shifts
    // it back. Recorded at x 400 it goes to 350, then to 400 again if the game has not started.
    if (glass) glass->SetPos(glass->mX - kGlassShift, glass->mY);
    if (resetButton) {
        resetButton->pressed = FindObject(kResetPressed);
        if (resetButton->pressed) resetButton->pressed->SetAlpha(0);
    }
    for (ChipPlaced *cell : cells)
        cell->SetAlpha(0);
    for (const char *lever : {kLever2, kLever3})
        if (BaseGameObj *picture = FindObject(lever)) picture->SetAlpha(0);
    ticket = FindAnimSprite(kTicket);

    switch (GetGameState()) {
    case kStateNotStarted:
        if (glass) glass->SetPos(glass->mX + kGlassShift, glass->mY);
        if (!GetSceneVarBool(kBlankTicket, false) && ticket) ticket->SetAlpha(0);
        if (!GetSceneVarBool(kLeverItem, false))
            if (BaseGameObj *lever = FindObject(kLever1)) lever->SetAlpha(0);
        applyObj = new ApplyObj(this);
        // All squares are still -1, so this stores an empty board for the first return in play.
        SaveChips();
        break;
    case kStateInPlay:
        LoadChips();
        // True when the scene was left during the ending or soon after a skip, since the state
        // turns solved only at the hand-over.
        if (IsSolved()) BeginEnding();
        break;
    case kStateSolved:
        SetInputLayer(1);
        LoadChips();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

// The ferry ticket follows after 0.5 + 0.2 + 0.7 + 0.2 + 0.2 + 0.6 = 2.4 s, and the scene leaves
// 0.2 s after that.
void Chapter1_Sudoku_MiniGame::BeginEnding() {
    for (ChipPlaced *cell : cells)
        cell->SetAdditive(true);
    SetTimer(kTimerLeverDown, 0.5);
    // A chip taken off the solved grid during the ending would be stored as solved with a hole in it.
    SetInputLayer(1);
}

// Compares each digit with the rest of its row, column and box and stops at the first 0 or repeat.
// Any grid without repeats passes, whether or not it equals kSolution.
bool Chapter1_Sudoku_MiniGame::IsSolved(const Grid &grid) {
    const auto at = [&grid](int row, int column) { return grid[size_t(row * 9 + column)]; };
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const int digit = at(row, column);
            if (digit == 0) return false;
            for (int other = 0; other < 9; ++other) {
                if (other != column && at(row, other) == digit) return false;
                if (other != row && at(other, column) == digit) return false;
            }
            // Integer division finds the box's top left square: row 4, column 7 gives row 3,
            // column 6.
            const int boxRow = row / 3 * 3, boxColumn = column / 3 * 3;
            for (int r = boxRow; r < boxRow + 3; ++r)
                for (int c = boxColumn; c < boxColumn + 3; ++c)
                    if ((r != row || c != column) && at(r, c) == digit) return false;
        }
    }
    return true;
}

bool Chapter1_Sudoku_MiniGame::AreBothPartsPlaced() const {
    return GetSceneVarBool(kBlankTicket, false) && GetSceneVarBool(kLeverItem, false);
}

// Stores the squares' own values, -1 for an empty one, under their position in the list. LoadChips
// must build the same names, including the equals sign.
void Chapter1_Sudoku_MiniGame::SaveChips() {
    for (size_t i = 0; i < cells.size(); ++i)
        SetSceneVarInt(FormatString(L"ChipPlacedNum%d=", int(i)), cells[i]->value);
}

void Chapter1_Sudoku_MiniGame::LoadChips() {
    for (size_t i = 0; i < cells.size(); ++i) {
        ChipPlaced *cell = cells[i];
        // The fallback is -1 and the accepted range 1 to 9, so a variable never written reads as
        // an empty square.
        const int digit = GetSceneVarIntIn(FormatString(L"ChipPlacedNum%d=", int(i)), -1, 1, 9);
        cell->value = digit;
        if (digit == -1) {
            SetGrid(cell->row, cell->column, 0);
            continue;
        }
        SetGrid(cell->row, cell->column, cell->value);
        cell->SetAlpha(255);
        cell->ShowDigit(cell->value);
    }
}

// The change takes 0.2 s, so a step that follows sooner would start while both pictures are still
// half visible.
void Chapter1_Sudoku_MiniGame::SwapLever(const char *from, const char *to) {
    FadeLinear(FindObject(from), 0, 0.2f);
    FadeLinear(FindObject(to), 255, 0.2f);
}

// Each step arms the next, and the timer numbers do not give the order: kTimerTicketOut is 2 but
// runs after kTimerLeverRest, which is 6.
void Chapter1_Sudoku_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerLeverDown:
        SwapLever(kLever1, kLever2);
        SetTimer(kTimerStamp, 0.2);
        break;
    case kTimerStamp:
        PlaySfx("CH1-sguare-Minigame-kassa/ticket_stamp");
        SwapLever(kLever2, kLever3);
        SetTimer(kTimerLeverBack, 0.7);
        break;
    case kTimerLeverBack:
        SwapLever(kLever3, kLever2);
        SetTimer(kTimerLeverRest, 0.2);
        break;
    case kTimerLeverRest:
        SwapLever(kLever2, kLever1);
        SetTimer(kTimerTicketOut, 0.2);
        break;
    case kTimerTicketOut:
        if (ticket) ticket->SlideTo(kEaseLinear, 0.5f, 400, 568);
        // The slide takes 0.5 s, so the ticket has come to rest before it fades out.
        SetTimer(kTimerHandOver, 0.6);
        break;
    case kTimerSkipShown:
        // The old chips have faded out by now, so the new pictures can be set unseen. Skip has
        // already blocked input, so the chain is joined at the lever without BeginEnding.
        for (ChipPlaced *cell : cells) {
            FadeLinear(cell, 255, 0.2f);
            cell->ShowDigit(cell->value);
            cell->SetAdditive(true);
        }
        SetTimer(kTimerLeverDown, 0.5);
        break;
    case kTimerHandOver:
        FadeLinear(ticket, 0, 0.2f);
        // A replay does not add the ticket to the inventory, but the hint and the state still
        // advance.
        if (Profile::GetInstance()->GetSaveSlot() != kReplaySlot)
            if (InventoryPanelBase *panel = GetInventoryPanel())
                panel->AddItem(L"CH2-FERRY-TICKET", 0, 0, 0, 0, false);
        CompleteHintTask(this, kHintFerryTicket);
        // Set together with the hand-over, so a later visit takes the solved path and cannot give
        // a second ticket.
        SetGameState(kStateSolved);
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Chapter1_Sudoku_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    // In play until the ferry ticket is handed over, so that an ending cut short runs again on return.
    SetGameState(kStateInPlay);
    SetInputLayer(1);
    for (ChipPlaced *cell : cells) {
        const int digit = kSolution[size_t(cell->row * 9 + cell->column)];
        // Squares that are already right keep their chip, so only the missing or wrong ones fade
        // out and back in.
        if (cell->value == digit) continue;
        FadeLinear(cell, 0, 0.2f);
        cell->value = digit;
        SetGrid(cell->row, cell->column, digit);
    }
    // Waits for the 0.2 s fade-out above before the solution's pictures are set.
    SetTimer(kTimerSkipShown, 0.2);
    SaveChips();
}

} // namespace Mire
