/*
 * Runs a lock puzzle in which the details on a disc must be pressed in a fixed order. Init
 * attaches the pictures to the disc, measures their stop angles and then branches on the saved
 * game state. A click on a detail reaches PressDetail through the disc, a press of the eye valve
 * through a timer and OnValveAction; a wrong press goes on to ResetDetails, a right one is saved
 * and followed by CheckWin. In play the disc's flags and the remaining press order describe the
 * same progress, so they change and are saved together. Unlock ends the game and starts the timer
 * that takes the player out.
 */
#include "content/minigames_ch3_bonus/CE_InsideCave_Zamok_MiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

using Game = CE_InsideCave_Zamok_MiniGame;

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNoDisc = 2;
// Belongs to the scene. The valve timers below also start at 0 without a clash, because they
// arrive in the valve's own OnTimer.
constexpr int kTimerLeave = 0;
// Valve timers.
constexpr int kTimerPressBack = 0, kTimerPressDone = 1, kTimerPressCall = 2;
constexpr int kActionReset = 0, kActionEye = 2;
constexpr int kTaskDiscIn = 396, kTaskUnlocked = 397;

// Presses take the list from its end: details 0, 5, 6, 2, 3, 4, 1, 7.
constexpr int kOrder[Game::kDetails] = {7, 1, 4, 3, 2, 6, 5, 0};

const char kDisc[] = "CE-InsideCave-ZamokMG_kolesoverx_a";
const char kMedallion[] = "CE-InsideCave-ZamokMG_medalion_a";
const char *const kTurningWithDisc[] = {"CE-InsideCave-ZamokMG_kolesoniz_a", kMedallion,
                                        "CE-InsideCave-ZamokMG_bolt_a"};
const char kLight[] = "CE-InsideCave-ZamokMG_svetfinal_lm";
const char kResetValve[] = "Reset_01";
const char kEyeValve[] = "Oko_03";
const char kDiscItem[] = "CE-DISC-WITH-SPIDER";

const char kCurrentStopKey[] = "McurentPinId";
const char kDetailKeyFormat[] = "Disk_State_%d";
// Holds the number of presses still to come: 8 at the start, 6 after two right ones.
const char kOrderSizeKey[] = "VectorElementSize";

const wchar_t kResetRemark[] = L"BB_CE_INSIDE_CAVE_MG_RESET";

constexpr float kDegreesPerRadian = 57.2957763671875f;

// The disc's rotation that brings the detail at (x, y) to the top.
float StopAngle(float discX, float discY, float x, float y) {
    // The vector runs from the detail to the disc's centre, so a detail already at the top gives
    // (0, 1), theta 90 degrees and a rotation of 0. One to the right gives (-1, 0), theta 180
    // degrees and -90, which is wrapped to 270 below.
    float dx = discX - x, dy = discY - y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        dx /= length;
        dy /= length;
    }
    // Rounding can leave dx slightly beyond 1 or -1, where acos would return NaN, so the ends are
    // handled apart.
    float theta = dx <= -1 ? float(M_PI) : dx >= 1 ? 0.0f : std::acos(dx);
    // acos covers only 0 to 180 degrees; the sign of dy picks the other half. A detail straight
    // below the centre has dy -1 and becomes 270, which yields a rotation of 180.
    if (dy < 0) theta = float(2 * M_PI) - theta;
    float degrees = (float(M_PI / 2) - theta) * kDegreesPerRadian;
    if (degrees < 0 || degrees >= 360) degrees -= std::floor(degrees / 360) * 360;
    return degrees;
}

std::wstring DetailKey(int i) {
    return WidenString(FormatString(kDetailKeyFormat, i));
}

} // namespace

// ---- Disc

Game::Disc::Disc(Game *owner, const std::string &id, const SceneObjectRecord &record) : Sprite(owner), game(owner) {
    owner->AddToRender(0, this);
    PlaceSpriteFromRecord(this, record);
    SetName(id);
}

Game::Disc::~Disc() {
    // The pictures may outlive the disc and would then call a destroyed listener. One that has
    // been given another listener meanwhile is left alone.
    for (const ObjHandle<BaseGameObj> &picture : basePictures)
        if (BaseGameObj *obj = picture.Get(); obj && obj->GetMouseListener() == this) obj->SetMouseListener(nullptr);
}

// A detail keeps its place in the lists without its pictures, so that the others keep their indices.
void Game::Disc::AddDetail(BaseGameObj *basePicture, BaseGameObj *coverPicture) {
    basePictures.emplace_back(basePicture);
    coverPictures.emplace_back(coverPicture);
    // The angle is measured before the picture is attached, and Init turns the disc only after the
    // last detail is added, so the angles all refer to the same unturned layout.
    stopAngles.push_back(basePicture ? StopAngle(mX, mY, basePicture->mX, basePicture->mY) : 0.0f);
    setFlags.push_back(false);
    if (basePicture) {
        basePicture->SetMouseListener(this);
        AttachKeepingPosition(this, basePicture);
    }
    if (coverPicture) AttachKeepingPosition(this, coverPicture);
}

bool Game::Disc::IsSet(int i) const {
    return i >= 0 && i < GetDetailCount() && setFlags[i];
}

// A set detail shows its base picture with the cover faded out. The flag changes at once, not when
// the fade ends, so SaveState and AllSet may be called right after.
void Game::Disc::SetDetail(int i, float seconds) {
    if (i < 0 || i >= GetDetailCount()) return;
    FadeLinear(basePictures[i].Get(), 255, seconds);
    FadeLinear(coverPictures[i].Get(), 0, seconds);
    setFlags[i] = true;
}

// The base picture stays opaque here as well; the cover coming back is what makes the detail look
// unset.
void Game::Disc::ClearDetail(int i, float seconds) {
    if (i < 0 || i >= GetDetailCount()) return;
    FadeLinear(basePictures[i].Get(), 255, seconds);
    FadeLinear(coverPictures[i].Get(), 255, seconds);
    setFlags[i] = false;
}

// An index out of range, such as a bad saved one, leaves the disc where it stands. The current
// stop is the new one from the start of the turn, not from its end.
void Game::Disc::TurnToStop(int i, float seconds) {
    if (i < 0 || i >= GetDetailCount()) return;
    RotateTo(stopAngles[i], seconds, kEaseLinear);
    currentStop = i;
}

// An empty list would count as all set; Init prevents that by adding kDetails entries whether or
// not their pictures are found.
bool Game::Disc::AllSet() const {
    return std::all_of(setFlags.begin(), setFlags.end(), [](bool set) { return set; });
}

int Game::Disc::FindDetail(BaseGameObj *obj) const {
    for (int i = 0; i < int(basePictures.size()); ++i)
        if (obj && basePictures[i].Get() == obj) return i;
    return -1;
}

void Game::Disc::OnMouseEnter(BaseGameObj *obj) {
    const int i = FindDetail(obj);
    if (i >= 0 && !setFlags[i]) ShowWorkCursor(game);
}

void Game::Disc::OnMouseLeave(BaseGameObj *obj) {
    // The flag isn't asked here: the detail may have been set while the mouse was over it, and the
    // work cursor must still go away.
    if (FindDetail(obj) >= 0) ShowArrowCursor(game);
}

void Game::Disc::OnMouseUp(BaseGameObj *obj, float, float, int, int) {
    const int i = FindDetail(obj);
    // A detail that is set has left the press order, so passing its click on to PressDetail would
    // reset the whole lock.
    if (i < 0 || setFlags[i]) return;
    game->PressDetail(i, true);
}

// ---- Valve

Game::Valve::Valve(Game *owner, const std::string &id, const SceneObjectRecord &record, float pressedAtX,
                   float pressedAtY, int valveAction)
    : MiniGamePiece(owner), game(owner), restX(record.pos.x), restY(record.pos.y), pressedX(pressedAtX),
      pressedY(pressedAtY), action(valveAction) {
    owner->AddToRender(0, this);
    PlaceSpriteFromRecord(this, record);
    SetName(id);
}

void Game::Valve::OnMouseEnter(BaseGameObj *) {
    if (!busy) ShowWorkCursor(mScene);
}

void Game::Valve::OnMouseLeave(BaseGameObj *) {
    if (!busy) ShowArrowCursor(mScene);
}

// Of the press looks these valves only slide: turning, resizing and cross-fading are unused.
void Game::Valve::OnMouseUp(BaseGameObj *, float, float, int, int) {
    // Until the press is over further clicks are dropped, so two presses never mix their slides
    // and timers.
    if (busy) return;
    ShowArrowCursor(mScene);
    busy = true;
    // With pressDuration 1 the valve slides out for 0.5 s and back for 0.5 s, and becomes free at
    // 1 s. The action runs on its own timer after callDelay, so it doesn't wait for the slide.
    SlideTo(kEaseLinear, pressDuration / 2, pressedX, pressedY);
    SetTimer(pressDuration / 2, kTimerPressBack);
    SetTimer(pressDuration, kTimerPressDone);
    SetTimer(callDelay, kTimerPressCall);
}

void Game::Valve::OnTimer(int timerId) {
    switch (timerId) {
    case kTimerPressBack:
        SlideTo(kEaseLinear, pressDuration / 2, restX, restY);
        break;
    case kTimerPressDone:
        busy = false;
        break;
    case kTimerPressCall:
        game->OnValveAction(action);
        break;
    default:
        break;
    }
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner, true), game(owner) {}

void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    // A wrong item or an empty hand gets a remark and this object stays in place to take the next
    // click.
    if (HeldItem(game) != WidenString(kDiscItem)) {
        AnswerUnusedItem(game, L"BB_CE_INSIDE_CAVE_MG_ADD_DISK");
        return;
    }
    PlaySfx("CE_cave_spider/insert_spider");
    game->GetInventoryPanel()->RemoveHeldItem();
    // From now on Init takes the in-play branch, which reads the progress that the branch without
    // the disc saved when it created this object.
    game->SetGameState(kStateInPlay);
    game->ShowObject(kMedallion, 0.5f);
    game->BlockInputFor(0.5f);
    CompleteHintTask(game, kTaskDiscIn);
    // Comes last because the lines above still reach the scene through this object's game pointer.
    Destroy();
}

// ---- the scene

Game::CE_InsideCave_Zamok_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id == kDisc) {
        auto *made = new Disc(this, id, record);
        disc = made;
        return made;
    }
    // The reset valve slides to a fixed place in the scene, the eye to 30 units below its own rest
    // place.
    if (id == kResetValve) return new Valve(this, id, record, 289, 242, kActionReset);
    if (id == kEyeValve) return new Valve(this, id, record, record.pos.x, record.pos.y + 30, kActionEye);
    return MiniGameSceneBase::CreateObject(id, record);
}

void Game::BlockInputFor(float seconds) {
    SetInputLayer(1);
    SetInputLayerDelayed(0, seconds);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_cave_spider.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"BB_CE_INSIDE_CAVE_MG_HINT");
    if (Disc *wheel = GetDisc()) {
        // The parts are attached while the disc is still unturned, so they keep their places
        // relative to it in later turns.
        for (const char *id : kTurningWithDisc)
            if (BaseGameObj *part = FindObject(id)) AttachKeepingPosition(wheel, part);
        for (int k = 1; k <= kDetails; ++k) {
            BaseGameObj *base = FindObject(FormatString("CE-InsideCave-ZamokMG_det%dpol1_a", k));
            BaseGameObj *cover = FindObject(FormatString("CE-InsideCave-ZamokMG_det%dpol2_a", k));
            wheel->AddDetail(base, cover);
        }
        wheel->TurnToStop(0, 0);
    }
    // Gives a full order first; RestoreState replaces it with the saved length where there is
    // progress to restore.
    SetRequiredOrder(kDetails);
    HideObject(kLight, 0);

    switch (GetGameState()) {
    case kStateNoDisc:
        HideObject(kMedallion, 0);
        applyObj = new ApplyObj(this);
        SaveState();
        break;
    case kStateInPlay:
        RestoreState();
        break;
    case kStateSolved:
        // A solved lock takes no more input: it shows its saved details and leaves after 0.2 s.
        SetInputLayer(1);
        RestoreState();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Game::SetRequiredOrder(int n) {
    requiredOrder.clear();
    // A length of 0 or one above 8 means the full order. The solved lock saves 0 and so gets eight
    // entries back, but its input is blocked by then.
    if (n <= 0 || n > kDetails) n = kDetails;
    // Keeping the first n entries is enough to resume, as presses are taken from the end: with n =
    // 6 the list ends in 6, the detail due after 0 and 5.
    requiredOrder.assign(kOrder, kOrder + n);
}

void Game::SaveState() {
    Disc *wheel = GetDisc();
    SetSceneVarInt(WidenString(kCurrentStopKey), wheel ? wheel->GetCurrentStop() : 0);
    for (int i = 0; i < kDetails; ++i)
        SetSceneVarBool(DetailKey(i), wheel && wheel->IsSet(i));
    SetSceneVarInt(WidenString(kOrderSizeKey), int(requiredOrder.size()));
}

void Game::RestoreState() {
    if (Disc *wheel = GetDisc()) {
        wheel->TurnToStop(GetSceneVarInt(WidenString(kCurrentStopKey), 0), 0);
        // Missing flags read as unset and a missing length as kDetails, so a lock without saved
        // progress starts from the beginning.
        for (int i = 0; i < wheel->GetDetailCount(); ++i)
            if (GetSceneVarBool(DetailKey(i), false)) wheel->SetDetail(i, 0);
    }
    SetRequiredOrder(GetSceneVarInt(WidenString(kOrderSizeKey), kDetails));
}

void Game::ResetDetails() {
    PlaySfx("CE_cave_spider/lever_in");
    // The block lasts as long as the disc's turn back to stop 0, so no detail can be clicked while
    // it moves.
    BlockInputFor(1.0f);
    SetRequiredOrder(kDetails);
    if (Disc *wheel = GetDisc()) {
        for (int i = 0; i < wheel->GetDetailCount(); ++i)
            wheel->ClearDetail(i, 0.2f);
        wheel->TurnToStop(0, 1.0f);
    }
    SaveState();
}

void Game::PressDetail(int i, bool withSound) {
    // After the last right press nothing is due any more, and a further press must not count as
    // wrong.
    if (requiredOrder.empty()) return;
    // The first press must be detail 0 and the second 5; pressing 2 as the second shows the remark
    // and clears detail 0 again.
    if (i != requiredOrder.back()) {
        HoMsg::ShowText(kResetRemark, 0);
        ResetDetails();
        return;
    }
    requiredOrder.pop_back();
    if (withSound) PlaySfx("CE_cave_spider/mg_locker");
    if (Disc *wheel = GetDisc()) wheel->SetDetail(i, 0.2f);
    SaveState();
    BlockInputFor(0.3f);
    CheckWin();
}

void Game::CheckWin() {
    if (!GetDisc() || !GetDisc()->AllSet()) return;
    SetInputLayer(1);
    Unlock();
}

void Game::Unlock() {
    SetGameState(kStateSolved);
    SaveState();
    CompleteHintTask(this, kTaskUnlocked);
    // Two bolts go to fixed places, the other two move 50 units from where they stand. The slides
    // take 0.5 s, so the open lock is seen for another second before the timer leaves.
    if (BaseGameObj *bolt = FindObject("CE-InsideCave-ZamokMG_zasov1pol1_a")) bolt->SlideTo(1, 0.5f, 177.6f, 496);
    if (BaseGameObj *bolt = FindObject("CE-InsideCave-ZamokMG_zasov3pol1_a")) bolt->SlideTo(1, 0.5f, 1103, 496);
    if (BaseGameObj *bolt = FindObject("CE-InsideCave-ZamokMG_zasov4pol1_a"))
        bolt->SlideTo(1, 0.5f, bolt->mX + 50, bolt->mY);
    if (BaseGameObj *bolt = FindObject("CE-InsideCave-ZamokMG_zasov2pol1_a"))
        bolt->SlideTo(1, 0.5f, bolt->mX - 50, bolt->mY);
    SetTimer(kTimerLeave, 1.5);
}

void Game::OnValveAction(int action) {
    if (action == kActionReset) {
        ResetDetails();
    } else if (action == kActionEye) {
        // The eye doesn't ask whether the detail at the stop is set already: a second press resets.
        const int stop = GetDisc() ? GetDisc()->GetCurrentStop() : 0;
        PressDetail(stop, false);
    }
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    if (timerId == kTimerLeave) LeaveThroughBackCatcher(this);
}

// Goes straight to Unlock without passing through PressDetail, so the press order isn't consulted;
// the details are then faded to their set look together.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    Unlock();
    if (Disc *wheel = GetDisc())
        for (int i = 0; i < wheel->GetDetailCount(); ++i)
            wheel->SetDetail(i, 0.3f);
}

} // namespace Mire
