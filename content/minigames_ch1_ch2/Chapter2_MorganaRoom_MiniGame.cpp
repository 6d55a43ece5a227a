/*
 * Plays a picture puzzle from the missing piece's insertion to the taking of the handle behind the
 * board. CreateObject hands scene records to pieces the constructor has already built, then Init
 * joins shadows to pieces and rebuilds the board from the saved state. A press on a loose piece
 * gives it to the full-scene carrier, which moves, turns, drops or locks it. From a lock on,
 * timers carry control: the piece's own timer, the scene's save and full-board test, the opening,
 * the win and the leave. The carrier's carried pointer and the scene's input layer are what keep
 * these steps from overlapping.
 */
#include "content/minigames_ch1_ch2/Chapter2_MorganaRoom_MiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <cmath>

namespace Mire {

namespace {

const char kOpenBoard[] = "CH2-Morgana-room-mg_board-open_f";
const char kClosedBoard[] = "CH2-Morgana-room-mg_board-position_f";
const wchar_t kPictureItem[] = L"CH2-MORGANA-PICTURE";
const wchar_t kHandleItem[] = L"CH2-HANDLE-WITH-WHEEL";

// Normal play runs 2, 0, 4, 1: the picture goes in, the last piece locks, the handle is taken.
// Skip jumps straight to 4. Init switches on the same values to rebuild the scene.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2, kStateSkipped = 3, kStateOpen = 4;
constexpr int kTaskPictureIn = 146, kTaskHandle = 147;

// Scene timers.
constexpr int kTimerWon = 0, kTimerLeave = 2, kTimerOpenBoard = 3, kTimerLocked = 4;
// The piece's timer that locks it, the button's that raises it again.
constexpr int kTimerLock = 0, kTimerPress = 0, kTimerRelease = 1;

constexpr int kCarriedLayer = 5, kPlacedLayer = 22;
// The carried piece's y is capped here: with the pointer at y 700 the piece stays at 660 while its
// x still follows.
constexpr float kLowestCarry = 660;
constexpr float kReturnSpeed = 10.0f;
// Where a click turns the carried piece instead of dropping it, in the carrier's normalised coordinates:
// the board and the space above it.
const std::vector<Vec2> kTurnArea = {
    {-0.579f, -0.941f}, {0.319f, -0.949f}, {0.570f, -0.769f}, {0.589f, 0.630f}, {-0.594f, 0.638f}};

// Null is accepted, so callers can pass the result of a handle's Get() without a test of their
// own.
void Fade(BaseGameObj *obj, int alpha, float seconds) {
    if (obj) obj->FadeTo(alpha, seconds, kEaseLinear);
}

} // namespace

// ---- a piece of the picture

class Chapter2_MorganaRoom_MiniGame::PuzzlePart : public AnimSprite, public ObjMouseListener {
public:
    // All three pictures exist and are in the render list before any scene record is read; the
    // records later only place them. The Place methods and IsComplete then tell which of them the
    // scene file supplied.
    PuzzlePart(Chapter2_MorganaRoom_MiniGame *game, int number, int targetAngle)
        : AnimSprite(game), game(game), number(number), targetAngle(targetAngle) {
        // Owned by the scene from the start, whether or not the scene file places them.
        inPlace = new AnimSprite(game);
        shadow = new AnimSprite(game);
        // The casts give the braced list one element type; without them the three pointers differ
        // and the list can't be deduced.
        for (BaseGameObj *obj : {static_cast<BaseGameObj *>(this), static_cast<BaseGameObj *>(inPlace),
                                 static_cast<BaseGameObj *>(shadow)})
            game->AddToRender(0, obj);
        SetMouseListener(this);
    }

    // Besides placing the picture, this keeps the position and layer that a dropped or reset piece
    // returns to.
    void PlacePiece(const SceneObjectRecord &record) {
        PlaceObjectFromDesc(this, record);
        startX = record.pos.x;
        startY = record.pos.y;
        ownLayer = record.layer;
        placedPiece = true;
    }
    // The position of the in-place picture is the target that IsCorrect measures the carried piece
    // against.
    void PlaceInPlace(const SceneObjectRecord &record) {
        PlaceObjectFromDesc(inPlace, record);
        targetX = record.pos.x;
        targetY = record.pos.y;
        placedInPlace = true;
    }
    void PlaceShadow(const SceneObjectRecord &record) {
        PlaceObjectFromDesc(shadow, record);
        placedShadow = true;
    }
    bool IsComplete() const { return placedPiece && placedInPlace && placedShadow; }

    // Only a loose piece takes the mouse. Going back to loose doesn't restore the layer;
    // OnMoveDone does that once the flight home ends.
    void SetState(int n) {
        state = n;
        SetMouseEnabled(n == kLoose);
        if (n == kPlaced) SetLayer(kPlacedLayer);
    }
    // Loose and visible gives piece and shadow alpha 255 and the in-place picture 0; placed or
    // fixed gives the reverse. With visible false all three go to 0 whatever the state.
    void ShowByState(float seconds, bool visible) {
        const int loose = state == kLoose && visible ? 255 : 0;
        Fade(this, loose, seconds);
        Fade(shadow, loose, seconds);
        Fade(inPlace, state != kLoose && visible ? 255 : 0, seconds);
    }
    // The state stays as it is, so a hidden piece still counts in AllPartsPlaced and is saved
    // unchanged.
    void HidePart(float seconds) {
        SetMouseEnabled(false);
        for (BaseGameObj *obj : {static_cast<BaseGameObj *>(this), static_cast<BaseGameObj *>(shadow),
                                 static_cast<BaseGameObj *>(inPlace)})
            Fade(obj, 0, seconds);
    }
    bool IsCorrect() const { return IsAtTarget(mX, mY, mRotation, targetX, targetY, targetAngle); }

    void FlyToStart(float seconds) {
        // A placed piece comes down from layer 22 to the carried layer for its flight; one already
        // in its own layer stays there.
        if (mLayer != ownLayer) SetLayer(kCarriedLayer);
        SlideTo(kEaseLinear, seconds, startX, startY);
        RotateTo(0, seconds, kEaseLinear);
        Fade(shadow, 255, seconds / 2);
        Fade(this, 255, seconds);
        Fade(inPlace, 0, seconds);
    }
    void FlyToCorrect(float seconds) {
        SetState(kPlaced);
        // This has to follow SetState, which puts a placed piece on layer 22 and would undo it.
        // The swap to the in-place picture waits for OnMoveDone, which does it while the game is
        // skipping.
        SetLayer(kCarriedLayer);
        SlideTo(kEaseLinear, seconds, targetX, targetY);
        RotateTo(float(targetAngle), seconds, kEaseLinear);
        Fade(shadow, 0, seconds / 2);
    }

    void OnMouseDown(BaseGameObj *, float, float, int button, int) override;
    void OnRotateDone() override;
    void OnMoveDone() override;
    void OnTimer(int timerId) override;

    Chapter2_MorganaRoom_MiniGame *game;
    int state = kLoose;
    const int number;
    AnimSprite *inPlace = nullptr;
    AnimSprite *shadow = nullptr;
    float startX = 0, startY = 0;
    float targetX = 0, targetY = 0;
    int ownLayer = 0;
    const int targetAngle;
    bool placedPiece = false, placedInPlace = false, placedShadow = false;
};

// ---- the carrier: lies over the whole scene while a piece is carried

class Chapter2_MorganaRoom_MiniGame::FakeMoveObj : public BaseGameObj, public ObjMouseListener {
public:
    // Covers the whole 1280 by 768 scene, so it starts inactive: otherwise it would lie over the
    // loose pieces before one is carried.
    explicit FakeMoveObj(Chapter2_MorganaRoom_MiniGame *game)
        : BaseGameObj(game), game(game), turnArea(kTurnArea) {
        Setup(1, 640, 384, 1280, 768);
        game->AddToRender(0, this);
        SetMouseListener(this);
        SetActive(false);
    }

    void SetActive(bool on) { SetActiveWithMouse(this, active, on); }
    bool IsActive() const { return active; }

    void Carry(PuzzlePart *piece) {
        carried = piece;
        SetActive(true);
    }
    // The piece leaves the pointer.
    void Drop() { carried = nullptr; }

    // The lock test runs on every move, so a piece at its angle locks as it passes over its place,
    // without a click. A piece at the wrong angle passes over without locking.
    void OnMouseMove(BaseGameObj *, float x, float y) override {
        if (!active || !carried) return;
        carried->SetPos(x, std::min(y, kLowestCarry));
        if (!carried->IsCorrect()) return;
        // The timer is set through the carried pointer, so it must come before Drop clears it. The
        // lock itself then runs in the piece's OnTimer.
        carried->SetTimer(0, kTimerLock);
        SetActive(false);
        Drop();
    }

    // A press while carrying ends in one of three ways: a turn inside the turn area, a lock if the
    // piece is on target, or a flight back to its start.
    void OnMouseDown(BaseGameObj *, float x, float y, int button, int clickCount) override {
        // A carrier that is active with nothing in hand would go on catching presses, so it
        // switches itself off.
        if (!carried) {
            SetActive(false);
            return;
        }
        // The latch is asked last, so a press refused by the earlier tests doesn't use it up.
        // turnDone holds off further presses until the running turn ends.
        if (!active || !IsSingleLeftClick(button, clickCount) || !turnDone || !latch.Take()) return;
        const Vec2 local = ScenePointToObjectLocal(this, x, y);
        if (useTurnArea && PointInPolygon(turnArea, local.x, local.y)) {
            // Each turn adds one step to the present angle: a target of -90 takes three clicks,
            // -30, -60, -90, and 180 takes six. OnRotateDone sets turnDone again.
            turnDone = false;
            carried->RotateTo(carried->mRotation + float(RotationStep(carried->targetAngle)), 0.2f,
                              kEaseLinear);
            return;
        }
        PuzzlePart *piece = carried;
        SetActive(false);
        // Tested here as well as on moves, because a piece may have reached its angle by a turn
        // with no mouse move since.
        if (piece->IsCorrect()) {
            piece->SetTimer(0, kTimerLock);
        } else {
            // Input is shut for the flight home. OnMoveDone opens it on landing, and the delayed
            // call does so 0.1 s after the time MoveTo gave.
            mScene->SetInputLayer(1);
            const float seconds = piece->MoveTo(kReturnSpeed, false, piece->startX, piece->startY);
            mScene->SetInputLayerDelayed(0, seconds + 0.1);
            // Whole degrees are compared, so a remainder such as 0.4 starts no turn.
            if (std::trunc(piece->mRotation) != 0) {
                turnDone = true;
                piece->RotateTo(0, seconds, kEaseLinear);
            }
            Fade(piece->shadow, 255, seconds);
        }
        piece->SetAdditive(false);
        Drop();
    }

    Chapter2_MorganaRoom_MiniGame *game;
    bool active = false;
    bool useTurnArea = true;
    bool turnDone = true;
    std::vector<Vec2> turnArea;
    PuzzlePart *carried = nullptr;
    CarryPressLatch latch;
};

// The shadow is attached to the piece and would travel with it, so it is faded out as the carry
// begins and comes back when the piece is dropped off target.
void Chapter2_MorganaRoom_MiniGame::PuzzlePart::OnMouseDown(BaseGameObj *, float, float, int button, int) {
    if (button != 0) return;
    FakeMoveObj *carrier = game->mCarrier;
    // While a piece is carried every press is the carrier's.
    if (!carrier || carrier->carried || !carrier->latch.Take()) return;
    Fade(shadow, 0, 0.4f);
    carrier->Carry(this);
    SetLayer(kCarriedLayer);
}

// Lets the carrier accept the next press after a turn. During a skip the flag is left alone, since
// the turns then belong to the flights to the targets.
void Chapter2_MorganaRoom_MiniGame::PuzzlePart::OnRotateDone() {
    AnimSprite::OnRotateDone();
    if (!game->mSkipping && game->mCarrier) game->mCarrier->turnDone = true;
}

// Ends the flights of a drop, a reset and a skip. The first two get the input back here; in a skip
// it stays shut until the board opens, and the landed piece is swapped for its in-place picture.
void Chapter2_MorganaRoom_MiniGame::PuzzlePart::OnMoveDone() {
    AnimSprite::OnMoveDone();
    if (mScene->GetInputLayer() != 0 && !game->mSkipping) mScene->SetInputLayer(0);
    if (game->mSkipping) ShowByState(0.4f, true);
    SetLayer(ownLayer);
}

// Locks the piece: the state changes first, because the scene timer set at the end saves it and
// tests the whole board. That timer's 0.5 s equals the cross-fade to the in-place picture.
void Chapter2_MorganaRoom_MiniGame::PuzzlePart::OnTimer(int timerId) {
    AnimSprite::OnTimer(timerId);
    if (timerId != kTimerLock) return;
    PlaySfx("CH2-MorganaRoom/put_canvas");
    SetState(kPlaced);
    Fade(this, 0, 0.5f);
    Fade(inPlace, 255, 0.5f);
    game->QuibScene::SetTimer(kTimerLocked, 0.5);
}

// ---- the handle under the board

class Chapter2_MorganaRoom_MiniGame::TakeObj : public AnimSprite, public ObjMouseListener {
public:
    explicit TakeObj(Chapter2_MorganaRoom_MiniGame *game) : AnimSprite(game), game(game) {
        SetMouseListener(this);
    }

    // Only an active handle can be taken, and an inactive one takes no mouse: a press between the taking
    // and the scene's leave must not hand the item over twice.
    void SetActive(int value) {
        active = value;
        SetMouseEnabled(value != 0);
    }

    // The item is given before the handle has faded, and the win timer runs for the same 0.4 s as
    // the fade.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount) || active == 0) return;
        SetActive(0);
        if (InventoryPanelBase *panel = game->GetInventoryPanel()) panel->AddItem(itemId, 0, 0, 0, 0, false);
        CompleteHintTask(game, kTaskHandle);
        Fade(this, 0, 0.4f);
        game->QuibScene::SetTimer(kTimerWon, 0.4);
    }
    void OnMouseEnter(BaseGameObj *) override {
        SetAdditive(true);
        mScene->SetCursor(L"ANIM_CURSOR_TAKE", 28, 29);
    }
    void OnMouseLeave(BaseGameObj *) override {
        SetAdditive(false);
        ShowArrowCursor(mScene);
    }

    const std::wstring itemId = kHandleItem;
    Chapter2_MorganaRoom_MiniGame *game;
    int active = 0;
};

// ---- the reset button

class Chapter2_MorganaRoom_MiniGame::ActionObj : public AnimSprite, public MiniGameCursorListener {
public:
    // The pressed picture is created here but placed later, when CreateObject meets its own
    // record.
    explicit ActionObj(Chapter2_MorganaRoom_MiniGame *game)
        : AnimSprite(game), game(game), pressedPicture(new AnimSprite(game)) {
        SetMouseListener(this);
        SetActive(false);
    }

    void SetActive(bool on) { SetActiveWithMouse(this, active, on); }

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        // Calling OnTimer directly runs the press step at once, through the same code a timer
        // would reach.
        if (IsSingleLeftClick(button, clickCount) && active) OnTimer(kTimerPress);
    }
    // Timeline of a press at 0 s: the pictures cross-fade until 0.2, the pieces fly until 0.4, the
    // button begins to rise at 0.3, and ResetParts gives the input back at 0.5.
    void OnTimer(int timerId) override {
        AnimSprite::OnTimer(timerId);
        if (timerId == kTimerPress) {
            Fade(pressedPicture, 255, 0.2f);
            Fade(this, 0, 0.2f);
            game->ResetParts();
            SetTimer(0.3, kTimerRelease);
        } else if (timerId == kTimerRelease) {
            Fade(pressedPicture, 0, 0.4f);
            Fade(this, 255, 0.3f);
        }
    }

    Chapter2_MorganaRoom_MiniGame *game;
    bool active = false;
    AnimSprite *pressedPicture;
};

// ---- the cover that waits for the picture piece

class Chapter2_MorganaRoom_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter2_MorganaRoom_MiniGame *game) : MiniGameApplyObj(game, true), game(game) {}

    // A wrong item or an empty hand gets a remark and changes nothing. With the right item the
    // pieces appear by their state, the picture piece in place and the others loose, and the cover
    // destroys itself last.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        if (HeldItem(game) != kPictureItem) {
            AnswerUnusedItem(game, L"bb_there_is_an_item_missing_here");
            return;
        }
        CompleteHintTask(game, kTaskPictureIn);
        if (InventoryPanelBase *panel = game->GetInventoryPanel()) panel->RemoveHeldItem();
        PlaySfx("CH2-MorganaRoom/insert_canvas");
        for (PuzzlePart *piece : game->mPieces)
            piece->ShowByState(0, true);
        if (ActionObj *reset = game->mReset.Get()) reset->SetActive(true);
        game->SetGameState(kStateInPlay);
        Destroy();
    }

    Chapter2_MorganaRoom_MiniGame *game;
};

// ---- the game

bool Chapter2_MorganaRoom_MiniGame::IsAtTarget(float x, float y, float rotation, float targetX, float targetY,
                                                int targetAngle) {
    // The bounds are strict: for a target x of 400, 392.5 passes and 408 fails. Full turns drop
    // out, so 360 matches 0 and -450 matches -90, but 270 does not match -90.
    return targetX - 8 < x && x < targetX + 8 && targetY - 8 < y && y < targetY + 8 &&
           std::fmod(std::trunc(rotation), 360.0f) == float(targetAngle);
}

// A piece's index in mPieces equals its number; CreateObject and GetPiece rely on that.
Chapter2_MorganaRoom_MiniGame::Chapter2_MorganaRoom_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, true) {
    for (int i = 0; i < kPieceCount; ++i)
        mPieces.push_back(new PuzzlePart(this, i, kTargetAngles[size_t(i)]));
}

// A "-correct" record supplies the in-place picture. A "-wrong" record supplies the piece itself
// if its id contains "_a", otherwise the shadow. The object returned stands for that id in the
// scene.
BaseGameObj *Chapter2_MorganaRoom_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    const auto has = [&id](const char *part) { return id.find(part) != std::string::npos; };
    const bool pieceRecord = has("-correct") || has("-wrong");
    if (pieceRecord) {
        const int index = GetTwoDigitIndexFromName(id);
        if (index < 0 || index >= kPieceCount) {
            // A picture of no piece is drawn as it stands and takes no part in the game.
            KMiscTools::showMessageBox("Chapter2_MorganaRoom_MiniGame",
                                       (id + ": no piece of the fourteen has this number").c_str());
            return MiniGameSceneBase::CreateObject(id, record);
        }
        PuzzlePart *piece = mPieces[size_t(index)];
        if (has("-correct")) {
            piece->PlaceInPlace(record);
            return piece->inPlace;
        }
        if (has("_a")) {
            piece->PlacePiece(record);
            return piece;
        }
        piece->PlaceShadow(record);
        return piece->shadow;
    }
    if (has("_lever_o")) {
        auto *handle = new TakeObj(this);
        PlaceObjectFromDesc(handle, record);
        mHandle = handle;
        return handle;
    }
    if (has("-wrung-out_a")) {
        auto *reset = new ActionObj(this);
        AddObjectFromDesc(reset, record);
        mReset = reset;
        return reset;
    }
    if (has("-pushed-in_a")) {
        // The pressed picture belongs to the reset button, whose record comes first in the file.
        if (ActionObj *reset = mReset.Get()) return AddCoverObjectFromDesc(reset->pressedPicture, record);
        KMiscTools::showMessageBox("Chapter2_MorganaRoom_MiniGame",
                                   (id + ": the reset button's record must come before it").c_str());
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_MorganaRoom_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_fireplace.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH1-morgana_room-minigame");
    mCarrier = new FakeMoveObj(this);

    if (ActionObj *reset = mReset.Get()) reset->SetActive(false);
    if (TakeObj *handle = mHandle.Get()) {
        handle->SetActive(0);
        handle->SetAlpha(0);
    } else {
        KMiscTools::showMessageBox("Chapter2_MorganaRoom_MiniGame", "the scene file has no handle (_lever_o)");
    }
    mOpenBoard = dynamic_cast<AnimSprite *>(FindStepObject(this, kOpenBoard));
    mClosedBoard = dynamic_cast<AnimSprite *>(FindStepObject(this, kClosedBoard));
    // Fixed before the switch below, so that SaveParts stores this state on a first visit.
    // ResetParts skips a fixed piece and AllPartsPlaced counts it as placed.
    mPieces[kPicturePiece]->SetState(kFixed);
    for (PuzzlePart *piece : mPieces)
        if (piece->IsComplete()) {
            // The shadow's scene position is converted to the piece's own coordinates, so
            // attaching it keeps it where the scene file put it.
            const Vec2 offset = piece->SceneToLocal(piece->shadow->mX, piece->shadow->mY);
            piece->shadow->AttachToParent(piece, true, true, true, true, offset.x, offset.y);
        }
    SetAsideIncompletePieces();

    switch (GetGameState()) {
    case kStateNotStarted:
        FadeBoard(mOpenBoard.Get(), 0, 0);
        for (PuzzlePart *piece : mPieces)
            piece->ShowByState(0, false);
        // The cover waits for the picture item; until it is applied the pieces stay hidden.
        // SaveParts then writes the starting states that a later visit loads.
        new ApplyObj(this);
        SaveParts();
        break;
    case kStateInPlay:
        if (ActionObj *reset = mReset.Get()) reset->SetActive(true);
        FadeBoard(mOpenBoard.Get(), 0, 0);
        LoadParts();
        break;
    case kStateOpen:
        LoadParts();
        FadeBoard(mOpenBoard.Get(), 255, 0);
        FadeBoard(mClosedBoard.Get(), 0, 0);
        if (TakeObj *handle = mHandle.Get()) {
            handle->SetActive(1);
            handle->SetAlpha(255);
        }
        // Must follow LoadParts, which shows each complete piece by its state; the open board is
        // drawn without them.
        for (PuzzlePart *piece : mPieces)
            piece->HidePart(0);
        break;
    case kStateSolved:
        FadeBoard(mOpenBoard.Get(), 255, 0);
        FadeBoard(mClosedBoard.Get(), 0, 0);
        // The game is already won, so the input stays shut and the scene leaves after 0.2 s.
        SetInputLayer(1);
        LoadParts();
        QuibScene::SetTimer(kTimerLeave, 0.2);
        break;
    case kStateSkipped:
    default:
        break;
    }
}

void Chapter2_MorganaRoom_MiniGame::SetAsideIncompletePieces() {
    for (PuzzlePart *piece : mPieces) {
        if (piece->IsComplete()) continue;
        KMiscTools::showMessageBox(
            "Chapter2_MorganaRoom_MiniGame",
            FormatString("piece %d lacks its picture, its shadow or its place in the scene file", piece->number)
                .c_str());
        piece->SetState(kPlaced);
        piece->HidePart(0);
    }
}

void Chapter2_MorganaRoom_MiniGame::FadeBoard(AnimSprite *board, int alpha, float seconds) {
    Fade(board, alpha, seconds);
}

// Writes one variable per piece, "Obj-000" to "Obj-013", holding its state 0, 1 or 2.
void Chapter2_MorganaRoom_MiniGame::SaveParts() {
    for (PuzzlePart *piece : mPieces)
        SetSceneVarInt(FormatString(L"Obj-%03d", piece->number), piece->state);
}

void Chapter2_MorganaRoom_MiniGame::LoadParts() {
    for (PuzzlePart *piece : mPieces) {
        // A piece set aside for a lacking picture keeps its placed state, whatever was saved;
        // loading it as loose would stop the board from ever filling.
        if (!piece->IsComplete()) continue;
        piece->SetState(GetSceneVarInt(FormatString(L"Obj-%03d", piece->number), kLoose));
        piece->ShowByState(0, true);
    }
}

bool Chapter2_MorganaRoom_MiniGame::AllPartsPlaced() const {
    for (const PuzzlePart *piece : mPieces)
        if (piece->state == kLoose) return false;
    return true;
}

// The input is shut for 0.5 s, a little longer than the 0.4 s flights, though the first piece to
// land already reopens it through OnMoveDone.
void Chapter2_MorganaRoom_MiniGame::ResetParts() {
    SetInputLayer(1);
    for (PuzzlePart *piece : mPieces) {
        if (piece->state == kFixed || !piece->IsComplete()) continue;
        piece->SetState(kLoose);
        piece->FlyToStart(0.4f);
    }
    // The board is saved after every change, so that leaving now can't bring the reset pieces back.
    SaveParts();
    SetInputLayerDelayed(0, 0.5);
}

// Reached by timer after the last lock and after a skip. The delayed return of the input matters
// for the skip, which shut it.
void Chapter2_MorganaRoom_MiniGame::OpenBoard() {
    PlaySfx("CH2-MorganaRoom/open_secret_wood_box");
    SetInputLayerDelayed(0, 0.5);
    FadeBoard(mOpenBoard.Get(), 255, 0.6f);
    FadeBoard(mClosedBoard.Get(), 0, 0.5f);
    if (TakeObj *handle = mHandle.Get()) {
        handle->SetActive(1);
        Fade(handle, 255, 0.4f);
    } else {
        // Without a handle to take the board would be a dead end: the item is given as its taking would.
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(kHandleItem, 0, 0, 0, 0, false);
        CompleteHintTask(this, kTaskHandle);
        QuibScene::SetTimer(kTimerWon, 0.4);
    }
    if (mCarrier) mCarrier->SetActive(false);
    for (PuzzlePart *piece : mPieces)
        piece->HidePart(0.5f);
}

// After the last lock the board is saved at 0.5 s and opens at 1.0 s. Taking the handle sets the
// solved state 0.4 s later, and the scene leaves 1.0 s after that.
void Chapter2_MorganaRoom_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWon:
        SetGameState(kStateSolved);
        QuibScene::SetTimer(kTimerLeave, 1.0);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerOpenBoard:
        OpenBoard();
        break;
    case kTimerLocked:
        SaveParts();
        if (AllPartsPlaced()) {
            // The reset button goes off before the wait for the opening, so no piece can be
            // loosened once the state says the board is open.
            if (ActionObj *reset = mReset.Get()) reset->SetActive(false);
            SetGameState(kStateOpen);
            QuibScene::SetTimer(kTimerOpenBoard, 0.5);
        }
        SetInputLayer(0);
        break;
    default:
        break;
    }
}

void Chapter2_MorganaRoom_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    // Set before the flights start, because OnMoveDone and OnRotateDone read it when they end.
    mSkipping = true;
    if (mCarrier) {
        mCarrier->SetActive(false);
        mCarrier->Drop();
    }
    if (ActionObj *reset = mReset.Get()) reset->SetActive(false);
    for (PuzzlePart *piece : mPieces)
        if (piece->IsComplete()) piece->FlyToCorrect(0.9f);
    SetGameState(kStateOpen);
    // FlyToCorrect has already marked the flying pieces as placed, so this saves a full board. The
    // 1.3 s below cover the 0.9 s flight and the 0.4 s swap to the in-place pictures.
    SaveParts();
    QuibScene::SetTimer(kTimerOpenBoard, 1.3);
}

// An index outside 0 to 13 gives null, which the getters below pass on as null or, for the state,
// as -1, a value no state uses.
Chapter2_MorganaRoom_MiniGame::PuzzlePart *Chapter2_MorganaRoom_MiniGame::GetPiece(int index) const {
    return index >= 0 && index < kPieceCount ? mPieces[size_t(index)] : nullptr;
}

int Chapter2_MorganaRoom_MiniGame::GetPieceState(int index) const {
    const PuzzlePart *piece = GetPiece(index);
    return piece ? piece->state : -1;
}

AnimSprite *Chapter2_MorganaRoom_MiniGame::GetPieceSprite(int index) const {
    return GetPiece(index);
}

AnimSprite *Chapter2_MorganaRoom_MiniGame::GetShadow(int index) const {
    const PuzzlePart *piece = GetPiece(index);
    return piece ? piece->shadow : nullptr;
}

AnimSprite *Chapter2_MorganaRoom_MiniGame::GetInPlaceSprite(int index) const {
    const PuzzlePart *piece = GetPiece(index);
    return piece ? piece->inPlace : nullptr;
}

BaseGameObj *Chapter2_MorganaRoom_MiniGame::GetCarrier() const {
    return mCarrier;
}

Chapter2_MorganaRoom_MiniGame::PuzzlePart *Chapter2_MorganaRoom_MiniGame::GetCarried() const {
    return mCarrier ? mCarrier->carried : nullptr;
}

} // namespace Mire
