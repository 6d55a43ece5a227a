/*
 * Runs a puzzle of nine figures on a board, from the two items that unlock it to the win and the
 * way out. Init builds the board, its figures and the drag catcher, then sets the pictures for the
 * stored state. A pressed figure hands itself to the drag catcher, which chooses a place at the
 * release and starts kTimerDropped; that timer saves the places, tests for the win and lights the
 * lines again. SetLinesLit feeds both rules of the game: lit bolts bar a cell from
 * FindNearestFreePlace, and occupied flags are what IsSafe reads.
 */
#include "content/minigames_ch3_bonus/Chapter3_MorganaDevice_MiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSpriteExt.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <cmath>

namespace Mire {

namespace {

// Init picks its branch by these values. With only the figures put in, the state is still "not
// started"; it becomes "in play" when the bulb goes in.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
constexpr int kTaskSpiders = 300, kTaskInhibitor = 301, kTaskSolved = 302;

// Scene timers.
constexpr int kTimerWin = 0, kTimerLeave = 1, kTimerDropped = 2, kTimerFlowStart = 3, kTimerFlowOn = 4,
              kTimerFlowDone = 5;
// Figure timers.
constexpr int kTimerSolveHome = 0, kTimerSolvePlace = 1, kTimerBackHome = 2;

constexpr int kRackPlaces = 9;
constexpr int kNormalLayer = 20, kCarriedLayer = 10;
constexpr float kNoPlaceYet = 10000;

const char kSpidersItem[] = "CH3-FIGURE-1-SPIDER";
const char kSpidersFlag[] = "IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED";
const char kInhibitorFlag[] = "IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED";
const char kSfxLoop[] = "CH3-MorganaDevice/energy_loop";
constexpr float kLoopFade = 5.0f;

// Place ids, one for each figure, counted as row * 9 + col + 1: 29 is row 3, column 1, and 41 is
// row 4, column 4. The nine share no row, column or diagonal; a changed entry must keep that.
const int kSolutionPlaces[Chapter3_MorganaDevice_MiniGame::kSize] = {4, 29, 15, 26, 41, 64, 75, 52, 63};

float CellX(int col) {
    return 342.0f + 61.0f * float(col);
}
float CellY(int row) {
    return 74.0f + 60.0f * float(row);
}

// The eight directions from a figure, each with the bolt of the cells it passes that points back towards
// the figure, so that every segment from the figure to the board's edge lights.
struct Direction {
    int dc, dr, bolt;
};
// A cell has bolts only to the right, down and along the two lower diagonals, so opposite
// directions share a bolt number. Going left from column 4, the cell in column 3 lights its bolt
// 0, which points right, back at the figure.
const Direction kDirections[8] = {{1, 0, 0},  {0, 1, 1},  {1, 1, 2},  {-1, -1, 2},
                                  {-1, 0, 0}, {-1, 1, 3}, {0, -1, 1}, {1, -1, 3}};

bool OnTheBoard(int col, int row) {
    return col >= 0 && col < Chapter3_MorganaDevice_MiniGame::kSize && row >= 0 &&
           row < Chapter3_MorganaDevice_MiniGame::kSize;
}

// Index 3 gives "Obj-003". SavePlace and RestorePlace must build the same key, or a stored place
// is not found again.
std::wstring PlaceKey(int index) {
    return FormatString(L"Obj-%03d", index);
}

void SpinOf(AnimSprite *wheel, float degreesPerStep) {
    if (wheel) wheel->mSpinSpeed = degreesPerStep;
}

void SetAlphaOf(BaseGameObj *obj, int alpha) {
    if (obj) obj->SetAlpha(alpha);
}

using Game = Chapter3_MorganaDevice_MiniGame;

} // namespace

// ---- BoardCell

Game::BoardCell::BoardCell(QuibScene *scene, int cellCol, int cellRow)
    : BaseGameObj(scene), id(cellRow * kSize + cellCol), col(cellCol), row(cellRow) {
    Setup(30, 0, 0, 1, 1);
    scene->AddToRender(0, this);
    const float x = CellX(col), y = CellY(row);
    struct Bolt {
        const wchar_t *animation;
        float x, y, width, height, rotation;
    };
    // The order here is the bolt number used in kDirections. Two animations serve four bolts: the
    // turn by 90 degrees lays the upright one flat for bolt 0 and slants the diagonal one the
    // other way for bolt 3.
    const Bolt kinds[4] = {{L"ANIM_moln_ver", x + 40, y, 24, 64, 90},
                           {L"ANIM_moln_ver", x, y + 40, 24, 64, 0},
                           {L"ANIM_moln_dir", x + 40, y + 40, 64, 64, 0},
                           {L"ANIM_moln_dir", x - 40, y + 40, 64, 64, 90}};
    for (size_t i = 0; i < bolts.size(); ++i) {
        auto *bolt = new AnimSprite(scene);
        scene->AddToRender(0, bolt);
        bolt->Setup(20, kinds[i].x, kinds[i].y, kinds[i].width, kinds[i].height);
        bolt->SetRotation(kinds[i].rotation);
        // Out of step from cell to cell, so the board's lightning doesn't flicker as one.
        bolt->SetAnimationAt(kinds[i].animation, id % 8);
        bolt->SetAlpha(0);
        // The board's rectangle: bolts beyond the outer cells are not seen.
        bolt->SetClipRect(326.5f + 515.0f / 2, 62.5f + 509.0f / 2, 515, 509);
        bolts[i] = bolt;
    }
}

// Reads the alpha of the moment, so a bolt that is still fading out counts as lit until it reaches
// 0.
bool Game::BoardCell::IsLit() const {
    for (const AnimSprite *bolt : bolts)
        if (bolt->mAlpha != 0) return true;
    return false;
}

void Game::BoardCell::FadeBolt(int bolt, int alpha, float seconds) {
    FadeLinear(bolts[size_t(bolt)], alpha, seconds);
}

// ---- SpiderObj

Game::SpiderObj::SpiderObj(Game *owner, Board *onBoard, int figure)
    : AnimSprite(owner), game(owner), board(onBoard), index(figure), currentPlaceId(kFirstRackPlace + figure),
      homePlaceId(kFirstRackPlace + figure), solutionPlaceId(kSolutionPlaces[figure]), normalLayer(kNormalLayer) {
    owner->AddToRender(0, this);
    SetMouseListener(this);
    Setup(normalLayer, 0, 0, 70, 58);
    SetStaticImageNarrow("IMAGE_CH3-MorganaDevice-MG_figure-spider-1_a");
    // Needs the figure's rack place to be in the board's list already; the Board constructor adds
    // place 82 + i just before it makes figure i.
    MoveToPlace(homePlaceId, 0);
}

void Game::SpiderObj::MoveToPlace(int placeId, float seconds) {
    currentPlaceId = placeId;
    board->MoveSpiderToPlace(placeId, this, seconds);
}

// Walks from the figure's cell in eight directions and skips what falls off the board. Distance 0
// is included, so the figure's own cell lights too and is closed to others. It works from col and
// row: put the lines out before a move and light them after it. A figure on the rack has no cell
// and does nothing.
void Game::SpiderObj::SetLinesLit(bool lit, float seconds) {
    if (!OnBoard()) return;
    board->Cell(col, row)->occupied = lit;
    const int alpha = lit ? 255 : 0;
    for (int d = 0; d < kSize; ++d)
        for (const Direction &direction : kDirections) {
            const int c = col + d * direction.dc, r = row + d * direction.dr;
            if (OnTheBoard(c, r)) board->Cell(c, r)->FadeBolt(direction.bolt, alpha, seconds);
        }
}

// Starts at distance 1, since the figure's own cell may carry its own occupied flag. It reads the
// flags and not the occupant pointers, so a figure whose lines are out is not seen by the others,
// though it still sees them.
bool Game::SpiderObj::IsSafe() const {
    if (!OnBoard()) return false;
    for (int d = 1; d < kSize; ++d)
        for (const Direction &direction : kDirections) {
            const int c = col + d * direction.dc, r = row + d * direction.dr;
            if (OnTheBoard(c, r) && board->Cell(c, r)->occupied) return false;
        }
    return true;
}

// Works in two halves: with 0.6 the figure fades out for 0.3 s, then the timer puts it on the rack
// and fades it in. currentPlaceId changes at once, so a SavePlace straight afterwards stores the
// home place, while col and row keep the old cell until the jump.
void Game::SpiderObj::SendHome(float seconds) {
    if (OnBoard() && place && place->occupant == this) place->occupant = nullptr;
    currentPlaceId = homePlaceId;
    FadeLinear(this, 0, seconds / 2);
    SetTimer(seconds / 2, kTimerBackHome);
}

// Goes by way of the rack, so that no figure slides onto a cell another still holds. The slide
// home starts at 0.1 s, the one to the solution at 1.0 s, and it ends at about 1.6 s, before the
// 2.0 s win timer of Skip. A figure already in its solution place stays there.
void Game::SpiderObj::ScheduleSolve() {
    if (currentPlaceId != solutionPlaceId) SetTimer(0.1, kTimerSolveHome);
}

void Game::SpiderObj::SavePlace() {
    SetSceneVarInt(PlaceKey(index), currentPlaceId);
}

// Without a stored value the figure goes home. An id that matches no place leaves it where it
// stands, because MoveSpiderToPlace returns early.
void Game::SpiderObj::RestorePlace() {
    MoveToPlace(GetSceneVarInt(PlaceKey(index), homePlaceId), 0);
}

void Game::SpiderObj::OnTimer(int timerId) {
    switch (timerId) {
    case kTimerSolveHome:
        board->MoveSpiderToPlace(homePlaceId, this, 0.6f);
        SetTimer(0.9, kTimerSolvePlace);
        break;
    case kTimerSolvePlace:
        board->MoveSpiderToPlace(solutionPlaceId, this, 0.6f);
        SetLinesLit(true, 0.6f);
        break;
    case kTimerBackHome:
        FadeLinear(this, 255, 0.4f);
        // The -1 takes the branch of MoveSpiderToPlace that sets the position at once and without
        // sound; a positive time above 0.1 would show the figure sliding across the board.
        MoveToPlace(currentPlaceId, -1);
        break;
    default:
        break;
    }
}

// A press is ignored while another figure is being carried. The lines go out and the place is
// freed here, so that the old cell can be chosen again at the release. The place pointer itself is
// kept: it is the way back when the figure is not moved.
void Game::SpiderObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || game->dragCatcher->active) return;
    SetLinesLit(false, 0.3f);
    if (place && place->occupant == this) place->occupant = nullptr;
    SetMouseEnabled(false);
    game->dragCatcher->SetActive(true);
    game->dragCatcher->dragged = this;
    SetLayer(kCarriedLayer);
    game->draggedSpider = this;
    SetAdditive(false);
}

void Game::SpiderObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    SetAdditive(true);
}

void Game::SpiderObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    SetAdditive(false);
}

// ---- Board

Game::Board::Board(Game *owner) : game(owner) {
    // Figures keep pointers into this vector, so it must not grow beyond the reserved 81 + 9 = 90
    // entries; a reallocation would leave those pointers dangling.
    places.reserve(kSize * kSize + kRackPlaces);
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            cells[size_t(row)][size_t(col)] = new BoardCell(owner, col, row);
            places.push_back({CellX(col), CellY(row), col, row, row * kSize + col + 1, nullptr});
        }
    for (int i = 0; i < kRackPlaces; ++i) {
        places.push_back({925.0f + float(i), 64.0f + 64.5f * float(i), -1, -1, kFirstRackPlace + i, nullptr});
        // The figure gets this board as an argument, because the scene's own board member is not
        // set until this constructor has returned.
        spiders.push_back(new SpiderObj(owner, this, i));
    }
}

Game::Place *Game::Board::FindPlace(int id) {
    for (Place &place : places)
        if (place.id == id) return &place;
    return nullptr;
}

// Passes over places that are taken and cells that are lit. While one figure is carried the other
// eight cannot fill the nine rack places, so there is a result even when the whole board is
// closed.
Game::Place *Game::Board::FindNearestFreePlace(float x, float y) {
    Place *best = nullptr;
    float bestDistance = kNoPlaceYet;
    for (Place &place : places) {
        if (place.IsOccupied()) continue;
        // The column test must come first: a rack place has column -1, for which Cell returns
        // null.
        if (place.col >= 0 && Cell(place.col, place.row)->IsLit()) continue;
        const float distance = Distance2D(x, y, place.x, place.y);
        // Strictly nearer only: on a tie the earlier place (the board before the rack) wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &place;
        }
    }
    return best;
}

// Occupant, place pointer, col and row change at once, even while the picture is still sliding.
// Times up to 0.1 s jump without a sound, and an unknown id changes nothing.
void Game::Board::MoveSpiderToPlace(int placeId, SpiderObj *spider, float seconds) {
    Place *target = FindPlace(placeId);
    if (!target) return;
    if (seconds > 0.1f) {
        spider->SlideTo(kEaseLinear, seconds, target->x, target->y);
        PlaySfx("CH3-MorganaDevice/button_game");
        // The figure being put down has its own flag off at this point, so only the others count.
        // The first figure on an empty board does not start the loop; the second does, and it
        // fades when the last one left on the board is moved.
        const bool anyOccupied = !AllCellsFree();
        if (anyOccupied && !energyLoopPlaying) {
            energyLoopPlaying = true;
            LoopSfx(kSfxLoop, kLoopFade);
        } else if (!anyOccupied && energyLoopPlaying) {
            energyLoopPlaying = false;
            FadeOutSfx(kSfxLoop, kLoopFade);
        }
    } else {
        spider->SetPos(target->x, target->y);
    }
    // A place is freed only by the figure that stands on it: while figures swap places (a restore, a
    // reset) another may already have taken it.
    if (spider->place && spider->place->occupant == spider) spider->place->occupant = nullptr;
    target->occupant = spider;
    spider->place = target;
    spider->col = target->col;
    spider->row = target->row;
}

void Game::Board::LightAllSpiders(float seconds) {
    for (SpiderObj *spider : spiders)
        spider->SetLinesLit(true, seconds);
}

// Goes over the cells and not the figures, so it does not matter where the figures are at the
// moment. The occupied flags must go too, or IsSafe would still count cells that have been left.
void Game::Board::ClearAllLines(float seconds) {
    for (const auto &row : cells)
        for (BoardCell *cell : row) {
            for (int bolt = 0; bolt < 4; ++bolt)
                cell->FadeBolt(bolt, 0, seconds);
            cell->occupied = false;
        }
}

void Game::Board::SendAllHome(float seconds) {
    for (SpiderObj *spider : spiders)
        spider->SendHome(seconds);
}

void Game::Board::ScheduleSolveAll() {
    for (SpiderObj *spider : spiders)
        spider->ScheduleSolve();
}

void Game::Board::FadeAllSpiders(bool visible, float seconds) {
    for (SpiderObj *spider : spiders)
        FadeLinear(spider, visible ? 255 : 0, seconds);
}

bool Game::Board::AllSpidersSafe() const {
    for (const SpiderObj *spider : spiders)
        if (!spider->IsSafe()) return false;
    return true;
}

bool Game::Board::AllCellsFree() const {
    for (const auto &row : cells)
        for (const BoardCell *cell : row)
            if (cell->occupied) return false;
    return true;
}

Game::BoardCell *Game::Board::Cell(int col, int row) const {
    return OnTheBoard(col, row) ? cells[size_t(row)][size_t(col)] : nullptr;
}

Game::SpiderObj *Game::Board::Spider(int index) const {
    return index >= 0 && index < int(spiders.size()) ? spiders[size_t(index)] : nullptr;
}

// ---- FakeDragObj

Game::FakeDragObj::FakeDragObj(Game *owner) : BaseGameObj(owner), game(owner) {
    owner->AddToRender(0, this);
    Setup(1, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseEnabled(false);
}

void Game::FakeDragObj::SetActive(bool on) {
    active = on;
    SetMouseEnabled(on);
}

void Game::FakeDragObj::OnMouseDrag(BaseGameObj *, float x, float y) {
    if (!active || !dragged) return;
    dragged->SetPos(x, y);
    moved = true;
}

// A release without a drag puts the figure back on its own place, whatever free place is nearest.
// Input is locked for the 0.2 s slide, and kTimerDropped, set to the same time, does the rest. The
// figure takes the mouse again from here on.
void Game::FakeDragObj::OnMouseUp(BaseGameObj *, float x, float y, int button, int) {
    if (button != 0 || !dragged) return;
    SetActive(false);
    SpiderObj *spider = dragged;
    const Place *own = spider->place;
    const Place *target = moved ? game->board->FindNearestFreePlace(x, y) : own;
    if (!target) target = own;
    game->SetInputLayer(1);
    game->SetTimer(kTimerDropped, 0.2);
    spider->MoveToPlace(target ? target->id : spider->currentPlaceId, 0.2f);
    moved = false;
    spider->SetMouseEnabled(true);
    dragged = nullptr;
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner, true), game(owner) {}

// The two items go in a fixed order. The figures need nine collected parts and leave this object
// in place for the bulb; the bulb is refused until the figures' flag is set, then starts the pour
// and removes this object.
void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    const std::wstring held = HeldItem(game);
    if (held == WidenString(kSpidersItem)) {
        auto *parts = dynamic_cast<InventoryPanel *>(panel);
        if (!parts || parts->GetCollectedCount(held) < kSize) {
            HoMsg::ShowText(L"bb_there_are_not_enough_one_item", 0);
            return;
        }
        SetSceneVarBool(WidenString(kSpidersFlag), true);
        CompleteHintTask(game, kTaskSpiders);
        panel->RemoveHeldItem();
        PlaySfx("CH3-MorganaDevice/insert_spiders");
        FadeLinear(game->deviceWithoutFigures, 0, 0.7f);
        FadeLinear(game->figuresWithoutBulb, 255, 0.5f);
        game->board->FadeAllSpiders(true, 0);
    } else if (held == L"CH3-BULB-INHIBITOR") {
        if (!GetSceneVarBool(WidenString(kSpidersFlag), false)) {
            HoMsg::ShowWrongItemRemark(L"CH3-morganadevice-minigame_i_must_insert_a_spiders", 0);
            return;
        }
        CompleteHintTask(game, kTaskInhibitor);
        SetSceneVarBool(WidenString(kInhibitorFlag), true);
        PlaySfx("CH3-MorganaDevice/pour_ingibitor");
        panel->RemoveHeldItem();
        game->StartInhibitorPour(2.0f);
        game->SetGameState(kStateInPlay);
        Destroy();
    } else {
        AnswerUnusedItem(game, L"bb_there_is_an_item_missing_here");
    }
}

// ---- the scene

Game::Chapter3_MorganaDevice_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

Game::~Chapter3_MorganaDevice_MiniGame() = default;

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id.find("reset-button-not-push_f") != std::string::npos) {
        auto *button = new MiniGameBlinkButton(this, [this](MiniGameActionObj *) { OnResetClick(); });
        button->ApplyRecord(record);
        button->SetActive(true);
        resetButton = button;
        return button;
    }
    // These three need the cropping calls of AnimSpriteExt for the pour, so they are not left to
    // the base class. A picture the scene lacks stays null, and its users test for that.
    AnimSpriteExt **slot = nullptr;
    if (id.find("inhibitor-finish_f") != std::string::npos)
        slot = &inhibitorFinish;
    else if (id.find("inhibitor-begins-to-flow_f") != std::string::npos)
        slot = &inhibitorBeginsToFlow;
    else if (id.find("inhibitor-flows-to-spiders_f") != std::string::npos)
        slot = &inhibitorFlowsToSpiders;
    // Everything else as the scene framework makes it: pictures, and the folder's catchers as catchers.
    if (!slot) return MiniGameSceneBase::CreateObject(id, record);
    auto *picture = new AnimSpriteExt(this);
    picture->SetStaticImageNarrow(record.image);
    picture->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    AddToRender(0, picture);
    *slot = picture;
    return picture;
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/morgana.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH3-morganadevice-minigame");

    deviceWithoutFigures = FindAnimSprite("CH3-MorganaDevice-MG_without-figure-spider_f");
    figuresWithoutBulb = FindAnimSprite("CH3-MorganaDevice-MG_figure-spider-without-buld-inhibitor_f");
    lowerWheel = FindAnimSprite("CH3-MorganaDevice-MG_lower-wheel-programmer-animation_f");
    topWheel = FindAnimSprite("CH3-MorganaDevice-MG_top-wheel-programmer-animation_f");
    SpinOf(topWheel, 0.1f);
    SpinOf(lowerWheel, -0.1f);

    const wchar_t *const names[3] = {L"Bytilka01", L"Bytilka02", L"Bytilka03"};
    for (size_t i = 0; i < bottles.size(); ++i) {
        bottles[i] = CreateStoppedVertexAnim(this, names[i]);
        bottles[i]->SetAlpha(0);
    }

    // Must come before the switch below, whose branches move, save or fade the figures.
    board = std::make_unique<Board>(this);
    dragCatcher = new FakeDragObj(this);

    switch (GetGameState()) {
    case kStateNotStarted: {
        SetResetActive(false);
        // The player may have left between the two items. The flag then shows the figures again
        // and hides the empty device, while the state still asks for the bulb.
        const bool spidersIn = GetSceneVarBool(WidenString(kSpidersFlag), false);
        board->FadeAllSpiders(spidersIn, 0);
        SetAlphaOf(deviceWithoutFigures, spidersIn ? 0 : 255);
        SetAlphaOf(figuresWithoutBulb, 0);
        CropInhibitorAway();
        // Its constructor queues the back catcher again, above the item catcher.
        applyObj = new ApplyObj(this);
        SaveSpiders();
        break;
    }
    // The state is set as soon as the pour begins, so this branch shows the end of the pour
    // directly, without its timers.
    case kStateInPlay:
        SetResetActive(true);
        SetAlphaOf(inhibitorBeginsToFlow, 0);
        SetAlphaOf(inhibitorFinish, 0);
        SetAlphaOf(figuresWithoutBulb, 0);
        RestoreSpiders();
        break;
    case kStateSolved:
        SetInputLayer(1);
        RestoreSpiders();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Game::SetResetActive(bool on) {
    if (MiniGameBlinkButton *button = resetButton.GetLive()) button->SetActive(on);
}

void Game::CropInhibitorAway() {
    if (inhibitorFlowsToSpiders) inhibitorFlowsToSpiders->ShowBottomPart(0);
    if (inhibitorBeginsToFlow) inhibitorBeginsToFlow->ShowTopPart(0);
    if (inhibitorFinish) inhibitorFinish->ShowTopPart(0);
}

void Game::StartInhibitorPour(float seconds) {
    for (const ObjHandle<VertexAnimObj> &handle : bottles) {
        VertexAnimObj *bottle = handle.GetLive();
        if (!bottle) continue;
        bottle->SetAlpha(255);
        // A bottle without its animation stays still.
        if (!bottle->GetAnimationName().empty()) bottle->Play(0);
    }
    if (seconds <= 0.01f) return;
    CropInhibitorAway();
    SetInputLayer(1);
    SetTimer(kTimerFlowStart, 2.3);
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        SetGameState(kStateSolved);
        CompleteHintTask(this, kTaskSolved);
        SpinOf(lowerWheel, 0.4f);
        SpinOf(topWheel, -0.4f);
        SetTimer(kTimerLeave, 3.0);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    // Tests before lighting: the figure just put down has no flag yet, but it checks the others
    // itself, and being in line works both ways. On a win the input lock from the release stays
    // on. Otherwise the lines, and with them the flags, are set again for the next move.
    case kTimerDropped:
        SaveSpiders();
        if (IsSolved()) {
            SetResetActive(false);
            SetTimer(kTimerWin, 0.2);
        } else {
            board->LightAllSpiders(0.3f);
            SetInputLayerDelayed(0, 0.2);
        }
        // The figure stays on the carried layer until its slide has ended.
        if (draggedSpider) draggedSpider->SetLayer(draggedSpider->normalLayer);
        draggedSpider = nullptr;
        break;
    case kTimerFlowStart:
        if (inhibitorBeginsToFlow) inhibitorBeginsToFlow->StartClipBottomTween(1.0f, 0.0f);
        if (inhibitorFinish) inhibitorFinish->StartClipBottomTween(1.0f, 0.0f);
        SetTimer(kTimerFlowOn, 1.1);
        break;
    case kTimerFlowOn:
        if (inhibitorFlowsToSpiders) inhibitorFlowsToSpiders->StartClipTopTween(1.0f, 1.0f);
        if (inhibitorBeginsToFlow) {
            inhibitorBeginsToFlow->ShowBottomPart(1.0f);
            inhibitorBeginsToFlow->StartClipTopTween(1.0f, 0.0f);
        }
        FadeLinear(figuresWithoutBulb, 0, 0.5f);
        if (inhibitorFinish) inhibitorFinish->StartClipBottomTween(5.0f, 0.0f);
        SetTimer(kTimerFlowDone, 1.0);
        break;
    case kTimerFlowDone:
        SetInputLayer(0);
        board->FadeAllSpiders(true, 0);
        SetResetActive(true);
        break;
    default:
        break;
    }
}

// Input stays locked while the figures travel, and the win timer is set longer than their trip.
// The old lines need 0.8 s to fade, so they are gone when the solution's lines light at 1.0 s.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    board->ScheduleSolveAll();
    board->ClearAllLines(0.8f);
    SetTimer(kTimerWin, 2.0);
}

// SendAllHome must run before SaveSpiders, as it sets the place ids that are stored. Layer 0
// returns at 0.5 s, after the figures have jumped to the rack at 0.3 s.
void Game::OnResetClick() {
    board->SendAllHome(0.6f);
    SetInputLayerDelayed(0, 0.5);
    SaveSpiders();
    board->ClearAllLines(0.3f);
    PlaySfx("CH3-MorganaDevice/reset");
}

bool Game::IsSolved() const {
    return board && board->AllSpidersSafe();
}

void Game::SaveSpiders() {
    for (SpiderObj *spider : board->spiders)
        spider->SavePlace();
}

// The lines are lit only after the last figure has been moved, since each walk starts from the
// restored col and row.
void Game::RestoreSpiders() {
    for (SpiderObj *spider : board->spiders)
        spider->RestorePlace();
    board->LightAllSpiders(0);
}

} // namespace Mire
