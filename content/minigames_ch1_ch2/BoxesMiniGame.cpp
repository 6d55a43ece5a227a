/*
 * Runs a puzzle in which plates are carried with the pointer onto their slots. Scene records are
 * sorted by name into the plate, shadow and slot picture of a BoxPartState. Pressing a plate hands
 * it to the single full-screen carrier, which moves it and decides whether it drops in, stays
 * where it was put or flies home. Using the pouch starts play; placing the last counting plate, or
 * skipping, leads to the win timer and then out of the scene. Progress lives in the game state and
 * scene variables, from which Init rebuilds the picture.
 */
#include "content/minigames_ch1_ch2/BoxesMiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "platform/KLog.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>

namespace Mire {

namespace {

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
constexpr int kPlaced = 2;
constexpr int kKindPlate = 0, kKindShadow = 1, kKindSlot = 2;

// Plate timers.
constexpr int kTimerPlace = 0, kTimerGlow = 1;
// Scene timers.
constexpr int kTimerWin = 0, kTimerSkipLanded = 1, kTimerLeave = 2;
// Carrier timer.
constexpr int kTimerGiveMouseBack = 0;

constexpr int kHintUsePouch = 28, kHintFinish = 29;

// The layer a carried plate takes: in front of the other plates, behind the carrier (layer 1).
constexpr int kCarriedLayer = 2;
// A plate cannot be carried below this line.
constexpr float kLowestCarry = 660;
constexpr float kOnTargetSlack = 8;

// Indexed by plate: the angle in degrees a plate turns to when it is taken, and again when Skip
// sends it to its slot.
const int kRotations[BoxesMiniGame::kPieceCount] = {-30, 13,   -14,  58, 209, -72, 1,  58, 1,
                                                    180, -166, -119, -4, -84, 3,   62, 6,  6};

const char kSfxTake[] = "CH1-InsideTrainStation-Minigame-boxes/plate_take";
const char kSfxPut[] = "CH1-InsideTrainStation-Minigame-boxes/plate_put";
const char kSfxInsert[] = "CH1-InsideTrainStation-Minigame-boxes/plate_insert";
const char kSfxStrew[] = "CH1-InsideTrainStation-Minigame-boxes/bag_strew";

} // namespace

// ---- BoxPartState

BoxesMiniGame::BoxPartState::BoxPartState(QuibScene *scene, BoxesMiniGame *owner, int pieceIndex)
    : AnimSprite(scene), game(owner), index(pieceIndex) {
    SetMouseBlocking(true);
    scene->AddToRender(0, this);
    SetMouseListener(this);
    SetMouseEnabled(true);
    // The shadow and slot picture exist before their records are read, so ApplyRecord can fill the
    // three sprites in whatever order the records come.
    shadow = new AnimSprite(scene);
    scene->AddToRender(0, shadow);
    slotPicture = new AnimSprite(scene);
    scene->AddToRender(0, slotPicture);
}

// The plate's record also fixes the home it flies back to, and the slot's record the target it is
// compared with. The sprite that was filled is returned.
BaseGameObj *BoxesMiniGame::BoxPartState::ApplyRecord(int kind, const SceneObjectRecord &record) {
    switch (kind) {
    case kKindPlate:
        PlaceObjectFromDesc(this, record);
        homeX = record.pos.x;
        homeY = record.pos.y;
        homeLayer = record.layer;
        return this;
    case kKindShadow:
        PlaceObjectFromDesc(shadow, record);
        return shadow;
    case kKindSlot:
        targetX = record.pos.x;
        targetY = record.pos.y;
        PlaceObjectFromDesc(slotPicture, record);
        return slotPicture;
    default:
        return nullptr;
    }
}

void BoxesMiniGame::BoxPartState::SetState(int value) {
    state = value;
    // A placed plate can no longer be picked up. LoadPartStates goes through here too, so restored
    // plates are locked in the same way.
    if (state == kPlaced) SetMouseEnabled(false);
}

void BoxesMiniGame::BoxPartState::OnMouseDown(BaseGameObj *, float, float, int button, int) {
    if (button != 0) return;
    // The carrier refuses to put the plate down until OnRotateDone sets this, so a second click
    // during the 0.4 s turn does nothing.
    rotationFinished = false;
    SetLayer(kCarriedLayer);
    game->carrier->carried = this;
    // From here the carrier in front of the plates receives the mouse; the plate itself gets no
    // further events while it is carried.
    game->carrier->SetActive(true);
    game->draggedPiece = this;
    PlaySfx(kSfxTake);
    RotateTo(float(RotationOf(index)), 0.4f, kEaseLinear);
    FadeLinear(shadow, 0, 0.23f);
    // The glow starts just after the 0.4 s turn.
    SetTimer(0.42, kTimerGlow);
}

void BoxesMiniGame::BoxPartState::OnRotateDone() {
    rotationFinished = true;
}

void BoxesMiniGame::BoxPartState::OnMoveDone() {
    // Usually the carrier's timer has already given input back. Skip sets won before it starts its
    // flights, so their ends do not unlock the scene.
    if (mScene->GetInputLayer() == 0 || game->won) return;
    mScene->SetInputLayer(0);
    SetLayer(homeLayer);
}

void BoxesMiniGame::BoxPartState::OnTimer(int timerId) {
    if (timerId == kTimerGlow) {
        SetAdditive(true);
        return;
    }
    if (timerId != kTimerPlace) return;
    SetState(kPlaced);
    PlaySfx(kSfxInsert);
    FadeLinear(this, 0, 0.5f);
    FadeLinear(shadow, 0, 0.5f);
    FadeLinear(slotPicture, 255, 0.5f);
    // Checked after SetState, so the plate just placed counts towards the solution.
    if (game->IsSolved()) {
        mScene->SetInputLayer(1);
        game->won = true;
        mScene->SetTimer(kTimerWin, 0);
    }
    game->SavePartStates();
}

// ---- FakeMoveObj

BoxesMiniGame::FakeMoveObj::FakeMoveObj(QuibScene *scene, BoxesMiniGame *owner)
    : BaseGameObj(scene), game(owner), dropArea{{520, 520}, {1175, 490}, {1265, 550}, {530, 603}} {
    // Layer 1 lies in front of the resting plates and behind the carried one on layer 2.
    Setup(1, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseBlocking(true);
    scene->AddToRender(0, this);
    // Off until a plate is taken; a full-screen blocking object would otherwise keep clicks from
    // the plates.
    SetMouseEnabled(false);
}

void BoxesMiniGame::FakeMoveObj::SetActive(bool on) {
    active = on;
    SetMouseEnabled(on);
}

void BoxesMiniGame::FakeMoveObj::OnTimer(int timerId) {
    if (timerId == kTimerGiveMouseBack) mScene->SetInputLayer(0);
}

void BoxesMiniGame::FakeMoveObj::OnMouseMove(BaseGameObj *, float x, float y) {
    if (!active || !carried) return;
    // A pointer at y = 700 carries the plate at 660, so a slot below that line could be reached
    // only within the target slack.
    carried->SetPos(x, std::min(y, kLowestCarry));
    if (game->CheckDraggedPartOnTarget() != 2) return;
    // Brought onto its slot, the plate drops in without a click.
    carried->SetTimer(0, kTimerPlace);
    // Clears the carried plate, so later mouse moves cannot start its placing timer again.
    game->ReleaseCarried();
}

void BoxesMiniGame::FakeMoveObj::OnMouseDown(BaseGameObj *, float x, float y, int button, int) {
    // Active with nothing carried, the carrier switches itself off so that the plates can be
    // clicked again.
    if (!carried) {
        SetActive(false);
        return;
    }
    if (!active || !carried->rotationFinished || button != 0) return;
    BoxPartState *plate = carried;
    const int onTarget = game->CheckDraggedPartOnTarget();
    PlaySfx(kSfxPut);
    SetActive(false);
    if (onTarget == 2) {
        plate->SetTimer(0, kTimerPlace);
    } else {
        // Input stays off the plates for 0.22 s, just longer than the 0.2 s turn back, until the
        // carrier's timer restores layer 0.
        mScene->SetInputLayer(1);
        // The pointer is tested, not the plate. The area's lowest corner is at y = 603, above the
        // carry limit of 660, so inside it the two positions agree. There the plate stays where it
        // was put; anywhere else it flies home.
        if (IsInsidePolygon(dropArea, x, y)) {
            FadeLinear(plate->shadow, 255, 0);
            plate->RotateTo(float(plate->homeRotation), 0.2f, kEaseLinear);
            plate->SetLayer(plate->homeLayer);
        } else {
            // The flight's duration is reused for the shadow, which is fully back just as the
            // plate lands.
            const float seconds = plate->MoveTo(9, false, plate->homeX, plate->homeY);
            plate->RotateTo(float(plate->homeRotation), 0.2f, kEaseLinear);
            plate->SetLayer(plate->homeLayer);
            FadeLinear(plate->shadow, 255, seconds);
        }
        SetTimer(0.22, kTimerGiveMouseBack);
    }
    game->ReleaseCarried();
}

// ---- ApplyObj

BoxesMiniGame::ApplyObj::ApplyObj(BoxesMiniGame *owner) : MiniGameApplyObj(owner), game(owner) {}

void BoxesMiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    // Without a panel the hand counts as empty, so the pouch branch can use the panel without
    // testing it.
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    if (held == L"POUCH") {
        CompleteHintTask(game, kHintUsePouch);
        panel->RemoveHeldItem();
        FadeLinear(game->bag, 255, 0.5f);
        for (BoxPartState *piece : game->pieces) {
            FadeLinear(piece, 255, 0.4f);
            FadeLinear(piece->shadow, 255, 0.4f);
        }
        PlaySfx(kSfxStrew);
        // Moves the game from not started to in play, so that Init on a later visit restores the
        // plates instead of asking for the pouch again.
        game->SetGameState(kStateInPlay);
        Destroy();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- BoxesMiniGame

BoxesMiniGame::BoxesMiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    carrier = new FakeMoveObj(this, this);
    for (int i = 0; i < kPieceCount; ++i)
        pieces.push_back(new BoxPartState(this, this, i));
}

// The number is read from a fixed place, characters 38 and 39: "07" there gives 7. A shorter name
// or unreadable digits give 0, which is the first plate and not an error, so renaming records can
// silently move them to it.
int BoxesMiniGame::GetPartIndexFromName(const std::string &name) {
    if (name.size() < 40) return 0;
    int value = 0;
    return ParseInt(name.substr(38, 2), value) ? value : 0;
}

int BoxesMiniGame::RotationOf(int index) {
    return index >= 0 && index < kPieceCount ? kRotations[index] : 0;
}

BoxesMiniGame::BoxPartState *BoxesMiniGame::GetPiece(int index) const {
    return index >= 0 && index < int(pieces.size()) ? pieces[size_t(index)] : nullptr;
}

BaseGameObj *BoxesMiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    int kind = -1;
    // The order of the tests matters: an id containing both "finish" and "part_a" is taken as a
    // slot.
    if (id.find("finish") != std::string::npos)
        kind = kKindSlot;
    else if (id.find("part_a") != std::string::npos)
        kind = kKindPlate;
    else if (id.find("shad_") != std::string::npos)
        kind = kKindShadow;
    if (kind >= 0) {
        if (BoxPartState *piece = GetPiece(GetPartIndexFromName(id))) return piece->ApplyRecord(kind, record);
        // An index past the eighteen plates is a fault of the folder: the record stays a plain picture.
        KLog::write("%s: the record \"%s\" names no plate", GetSceneId().c_str(), id.c_str());
        return MiniGameSceneBase::CreateObject(id, record);
    }
    if (id.find("meshok_f") != std::string::npos) {
        bag = new AnimSprite(this);
        bag->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
        bag->SetStaticImageNarrow(record.image);
        // The bag starts transparent; it is shown when the pouch is used, or by Init once play has
        // begun.
        bag->FadeTo(0, 0, kEaseLinear);
        return bag;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void BoxesMiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-InsideTrainStation_amb.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH1-boxes-minigame");
    for (BoxPartState *piece : pieces) {
        FadeLinear(piece->slotPicture, 0, 0);
        // Taken in the plate's own coordinates, so attaching leaves the shadow where the scene
        // file put it. The plate and shadow records must therefore have been applied by now.
        const Vec2 offset = piece->SceneToLocal(piece->shadow->mX, piece->shadow->mY);
        piece->shadow->AttachToParent(piece, false, true, false, true, offset.x, offset.y);
    }
    switch (GetGameState()) {
    case kStateNotStarted:
        for (BoxPartState *piece : pieces) {
            FadeLinear(piece, 0, 0);
            FadeLinear(piece->shadow, 0, 0);
        }
        applyObj = new ApplyObj(this);
        // Writes the starting states, so each counting plate has a stored value before play
        // begins.
        SavePartStates();
        break;
    case kStateInPlay:
        FadeLinear(bag, 255, 0);
        LoadPartStates();
        break;
    case kStateSolved:
        CompleteHintTask(this, kHintFinish);
        SetInputLayer(1);
        FadeLinear(bag, 255, 0);
        LoadPartStates();
        // A solved puzzle that is entered again goes straight to leaving, without the glowing
        // slots of the win event.
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

// Only the first kCountingPieces plates are stored, restored and needed for the solution. The rest
// always start again at home. With "Box-3" stored as 2, plate 3 and its shadow vanish at once and
// its slot picture appears.
void BoxesMiniGame::LoadPartStates() {
    for (int i = 0; i < kCountingPieces; ++i) {
        BoxPartState *piece = pieces[size_t(i)];
        piece->SetState(GetSceneVarInt(FormatString(L"Box-%d", i), 0));
        if (piece->state != kPlaced) continue;
        FadeLinear(piece, 0, 0);
        FadeLinear(piece->shadow, 0, 0);
        FadeLinear(piece->slotPicture, 255, 0);
    }
}

void BoxesMiniGame::SavePartStates() {
    // The mask keeps the two lowest bits, so kPlaced, which is 2, is stored unchanged.
    for (int i = 0; i < kCountingPieces; ++i)
        SetSceneVarInt(FormatString(L"Box-%d", i), pieces[size_t(i)]->state & 3);
}

bool BoxesMiniGame::IsSolved() const {
    for (int i = 0; i < kCountingPieces; ++i)
        if (pieces[size_t(i)]->state != kPlaced) return false;
    return true;
}

// Works on draggedPiece, so it has to be asked before ReleaseCarried clears it; with no plate it
// gives 0.
int BoxesMiniGame::CheckDraggedPartOnTarget() const {
    const BoxPartState *plate = draggedPiece;
    if (!plate) return 0;
    const float x = plate->mX, y = plate->mY;
    const float tx = plate->targetX, ty = plate->targetY;
    // The limits are exclusive: a slot at x = 300 accepts a plate from just above 292 to just
    // below 308, and y must fit as well. The plate's angle plays no part.
    const bool onTarget = tx - kOnTargetSlack < x && x < tx + kOnTargetSlack && ty - kOnTargetSlack < y &&
                          y < ty + kOnTargetSlack;
    return onTarget ? 2 : 0;
}

// Also called with nothing carried, as by Skip; then it just leaves the carrier off and the
// pointers null.
void BoxesMiniGame::ReleaseCarried() {
    carrier->SetActive(false);
    if (BoxPartState *plate = carrier->carried) {
        plate->SetLayer(plate->homeLayer);
        plate->SetAdditive(false);
    }
    carrier->carried = nullptr;
    draggedPiece = nullptr;
}

void BoxesMiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        SetGameState(kStateSolved);
        CompleteHintTask(this, kHintFinish);
        // Fading and tinting touch the slot pictures alone, because the placed plates are
        // transparent by now.
        for (int i = 0; i < kCountingPieces; ++i) {
            AnimSprite *slot = pieces[size_t(i)]->slotPicture;
            slot->OscillateAlpha(255, 222, 2, 0);
            slot->SetColor(255, 255, 200, 255);
        }
        SetTimer(kTimerLeave, 3);
        break;
    case kTimerSkipLanded:
        for (int i = 0; i < kCountingPieces; ++i) {
            BoxPartState *piece = pieces[size_t(i)];
            FadeLinear(piece, 0, 0.5f);
            FadeLinear(piece->shadow, 0, 0.5f);
            FadeLinear(piece->slotPicture, 255, 0.5f);
        }
        // The win event follows just after the 0.5 s cross-fades from plates to slot pictures.
        SetTimer(kTimerWin, 0.53);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    default:
        break;
    }
}

void BoxesMiniGame::Skip() {
    // Set before any flight starts, because OnMoveDone reads it to decide whether to unlock input.
    won = true;
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    // A plate still on the pointer is let go, so that it stops glowing on its way to its slot.
    ReleaseCarried();
    float sum = 0;
    for (int i = 0; i < kCountingPieces; ++i) {
        BoxPartState *piece = pieces[size_t(i)];
        piece->SetState(kPlaced);
        // MoveTo gives each flight's duration, and the sum sets the timing of the turns and of the
        // landing event.
        sum += piece->MoveTo(6, false, piece->slotPicture->mX, piece->slotPicture->mY);
    }
    for (BoxPartState *piece : pieces)
        piece->SetMouseEnabled(false);
    // Twelve flights shared out over all eighteen pieces: the plates turn a little faster than they fly.
    const float mean = sum / float(kPieceCount);
    // Plates already near their slots have short flights: the turn never gets a negative time.
    const float turn = std::max(0.0f, mean - 0.1f);
    for (int i = 0; i < kCountingPieces; ++i)
        pieces[size_t(i)]->RotateTo(float(kRotations[i]), turn, kEaseSineInOut);
    // Saved before the flights end, so leaving during them still finds the plates placed.
    SavePartStates();
    CompleteHintTask(this, kHintFinish);
    // Twelve flights of 1.5 s add up to 18, which gives a mean of 1, a turn of 0.9 s and this
    // event at 1.1 s. The cross-fade can therefore begin while longer flights are still under way.
    SetTimer(kTimerSkipLanded, mean + 0.1);
}

} // namespace Mire
