/*
 * Runs a puzzle of rotating disks that must end a timed run near their marks. The player drags a
 * disk, which snaps to a 30 degree step, and then presses play: each disk adds its own fixed turn,
 * and the first to finish makes AfterPlay stop and judge them all. A success plays the chain
 * animation, which leads to FinishGame; a miss snaps the disks where they stopped, and the next
 * run starts from there. Rest angles live in scene variables, with the start angles as defaults,
 * so Init sets those before restoring anything.
 */
#include "content/minigames_ch3_bonus/Chapter3_UndergroudLake_MiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mire {

namespace {

using Game = Chapter3_UndergroudLake_MiniGame;

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
constexpr int kTaskGem = 214, kTaskPlay = 215;
// Scene timers.
constexpr int kTimerLeave = 1, kTimerReset = 2, kTimerInput = 3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStep = 30;      // degrees between the disks' rest angles
constexpr float kOnTarget = 30;  // degrees a disk may stand off its mark
constexpr float kDragMove = 2 * kPi * 0.004f;

const char kChains[] = "Cepi01_VAO";
const char kBlueLight[] = "CH3-UndergroudLake-MG_blue-light_lm2";
const char kGemPatch[] = "CH3-UndergroudLake-MG_without-gem-patch_f";
const char kTopWheel[] = "CH3-UndergroudLake-MG_wheel-top-programmer-animation_f";
const char kLowerWheel[] = "CH3-UndergroudLake-MG_wheel-lower-programmer-animation_f";
const char kSfxLoop[] = "CH3-UndergroudLake/move_loop";
constexpr float kLoopFade = 5.0f;

float ToDegrees(float radians) {
    return radians * 180 / kPi;
}
float ToRadians(float degrees) {
    return degrees * kPi / 180;
}
// The nearest whole step of 30 degrees; exactly half-way goes up.
float SnapDegrees(float degrees) {
    // Using floor treats negative angles the same way: -45 becomes -30, and 201.6 becomes 210.
    return std::floor(degrees / kStep + 0.5f) * kStep;
}

void Spin(Game *game, const char *wheel, float degreesPerStep) {
    if (BaseGameObj *obj = game->FindObject(wheel)) obj->mSpinSpeed = degreesPerStep;
}

} // namespace

// Brings an angle into the range above -180 up to and including 180: 387 gives 27, 354 gives -6
// and -200 gives 160. fmod keeps the sign of its argument, hence the step that lifts negative
// results.
float Game::Normalise(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0) angle += 360;
    if (angle > 180) angle -= 360;
    return angle;
}

// ---- RotationDisk

Game::RotationDisk::RotationDisk(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : AnimSprite(owner), game(owner), index(GetNumberFromNameEnd(id, 1)) {
    owner->AddToRender(0, this);
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetStaticImageNarrow(record.image);
    SetRotation(record.rotateAngle);
    SetName(id);
    SetMouseListener(this);
    SetMouseBlocking(true);
}

// Takes radians and snaps start and target to whole steps, so both are angles at which a dragged
// disk can rest. halfTurns stays an unrounded factor of 180 degrees.
void Game::RotationDisk::SetAngles(float startRadians, float targetRadians, float halfTurns) {
    startAngle = ToRadians(SnapDegrees(ToDegrees(startRadians)));
    targetAngle = ToRadians(SnapDegrees(ToDegrees(targetRadians)));
    turns = halfTurns;
}

float Game::RotationDisk::StartDegrees() const {
    return ToDegrees(startAngle);
}

float Game::RotationDisk::TargetDegrees() const {
    return ToDegrees(targetAngle);
}

// Gives the pointer's direction between 0 and 2 pi. The vector runs from the pointer to the
// centre, so a pointer at a smaller x reads 0, one straight across at a larger x reads pi, and one
// at a smaller y reads pi / 2. acos covers half a circle; the sign of dy picks the other half.
float Game::RotationDisk::PointerAngle(float x, float y) const {
    float dx = mX - x, dy = mY - y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return 0; // the pointer on the centre points nowhere
    dx /= length;
    dy /= length;
    // Rounding can push the quotient slightly past 1 or -1, where acos has no result, so both ends
    // are handled apart.
    const float turn = dx <= -1 ? kPi : dx >= 1 ? 0 : std::acos(dx);
    return dy >= 0 ? turn : 2 * kPi - turn;
}

// Turns the disk by the whole way since the grab, not by the step since the last event, so
// rounding errors do not build up. Grabbed at 90 degrees with the pointer now at 135, d is -45
// degrees and the disk stands 45 beyond grabRotation. previousDrag serves only the sound.
void Game::RotationDisk::Drag(float x, float y) {
    const float d = grabAngle - PointerAngle(x, y);
    if (std::fabs(game->previousDrag - d) > kDragMove)
        LoopSfx(kSfxLoop, kLoopFade);
    else
        FadeOutSfx(kSfxLoop, kLoopFade);
    game->previousDrag = d;
    SetRotation(grabRotation - ToDegrees(d));
}

void Game::RotationDisk::Snap(float seconds) {
    const float target = SnapDegrees(mRotation);
    RotateTo(target, seconds, kEaseLinear);
    // Saves the goal because the turn is still under way; mRotation would give an angle between
    // two steps.
    game->SaveDiskAngle(index, target);
}

void Game::RotationDisk::TurnToStart(float seconds) {
    SetRotation(Normalise(mRotation));
    RotateTo(StartDegrees(), seconds, kEaseLinear);
}

// Dropping whole turns first shortens the way: with a target of 0, a disk left at 717 degrees
// starts from -3 instead of winding back almost two full turns.
void Game::RotationDisk::TurnToTarget(float seconds) {
    SetRotation(Normalise(mRotation));
    RotateTo(TargetDegrees(), seconds, kEaseLinear);
}

// The factor counts half turns: 1.8 adds 324 degrees, so a disk resting at 30 ends at 354.
void Game::RotationDisk::PlayTurn(float seconds) {
    plannedEnd = mRotation + turns * 180;
    RotateTo(plannedEnd, seconds, kEaseLinear);
    playing = true;
}

void Game::RotationDisk::Stop() {
    LightOff();
    // The running turn is cancelled first, or it would go on moving the disk after it has been put
    // on its end.
    mRotationTween.active = false;
    // The turns of one run end together; the first to end must not leave another a step short of its
    // end, where it would be judged.
    if (playing) SetRotation(plannedEnd);
    playing = false;
}

void Game::RotationDisk::AttachLight(AnimSprite *lightSprite) {
    light = lightSprite;
    if (!light) return;
    AttachKeepingPosition(this, light);
    light->SetAlpha(0);
}

void Game::RotationDisk::LightOff() {
    // Cleared before the fade, because Update sets the light's alpha while glowing is true and
    // would overwrite the fade.
    glowing = false;
    FadeLinear(light, 0, 0.5f);
}

void Game::RotationDisk::SaveStartAngle() {
    // Stores the goal of the reset, since the disk is still turning when OnTimer calls this.
    game->SaveDiskAngle(index, StartDegrees());
}

// Whole turns do not count: 354 reads as -6 and lies 6 off a target of 0. With the targets set in
// Init the result runs from 0 to 180.
float Game::RotationDisk::OffTarget() const {
    return std::fabs(Normalise(mRotation) - Normalise(TargetDegrees()));
}

void Game::RotationDisk::Update(double t) {
    AnimSprite::Update(t);
    if (!glowing || !light) return;
    const float d = OffTarget();
    // The light fades evenly with distance: 255 on the mark, 127 at 15 degrees and 0 at 30, the
    // same limit that AllOnTarget uses.
    light->SetAlpha(d <= kOnTarget ? int(255 * (1 - d / kOnTarget)) : 0);
}

// Snaps, resets and turns to the target end here as well; playing lets only a run through.
// AfterPlay stops every disk and so clears the flag on all of them, which is why one run is judged
// once.
void Game::RotationDisk::OnRotateDone() {
    if (!playing) return;
    game->AfterPlay();
    playing = false;
}

// Records the pointer angle and the disk angle from which Drag measures, then hands the rest of
// the drag to the dragger.
void Game::RotationDisk::OnMouseDown(BaseGameObj *, float x, float y, int, int) {
    grabAngle = PointerAngle(x, y);
    grabRotation = mRotation;
    game->dragger->TakeDisk(this);
}

void Game::RotationDisk::OnMouseEnter(BaseGameObj *) {
    if (locked) return;
    ShowWorkCursor(mScene);
    SetAdditive(true);
}

void Game::RotationDisk::OnMouseLeave(BaseGameObj *) {
    if (locked) return;
    ShowArrowCursor(mScene);
    SetAdditive(false);
}

// ---- DiskDragger

Game::DiskDragger::DiskDragger(Game *owner) : BaseGameObj(owner) {
    owner->AddToRender(4, this);
    // Covers an area of 1280 by 768 so that a drag goes on when the pointer leaves the disk. Mouse
    // input is off except between TakeDisk and OnMouseUp, or it would lie in the way of the disks
    // and buttons.
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseEnabled(false);
}

void Game::DiskDragger::TakeDisk(RotationDisk *held) {
    SetMouseEnabled(true);
    SetMouseBlocking(true);
    disk = held;
}

void Game::DiskDragger::OnMouseDrag(BaseGameObj *, float x, float y) {
    if (disk) disk->Drag(x, y);
}

void Game::DiskDragger::OnMouseUp(BaseGameObj *, float, float, int, int) {
    if (disk) {
        disk->Snap(0.15f);
        disk = nullptr;
        SetMouseEnabled(false);
        SetMouseBlocking(false);
    }
    FadeOutSfx(kSfxLoop, kLoopFade);
}

// ---- ResetValve

Game::ResetValve::ResetValve(Game *owner, int valveKind, const SceneObjectRecord &record)
    : Sprite(owner), game(owner), kind(valveKind) {
    owner->AddToRender(0, this);
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    mPivotU = 0.87f;
    mPivotV = -0.65f;
    mRotateAboutCentre = false;
    SetRotation(record.rotateAngle);
    SetMouseListener(this);
}

void Game::ResetValve::SetHoverSprite(BaseGameObj *sprite) {
    hover = sprite;
    FadeLinear(hover, 0, 0);
}

void Game::ResetValve::OnMouseDown(BaseGameObj *, float, float, int, int) {
    game->ButtonPressed(kind);
    FadeLinear(hover, 0, 0);
    if (pressed) {
        pressed->SetAlpha(0);
        FadeLinear(pressed, 255, 1.0f);
    }
}

void Game::ResetValve::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    FadeLinear(hover, 255, 0.2f);
}

void Game::ResetValve::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    FadeLinear(hover, 0, 0.2f);
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner), game(owner) {}

// Only the gem opens the puzzle. With the state set to in play, the next Init restores the disks
// instead of waiting for the gem again.
void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    if (HeldItem(game) != L"CH3-GEM") {
        AnswerUnusedItem(game, L"bb_there_is_an_item_missing_here");
        return;
    }
    CompleteHintTask(game, kTaskGem);
    game->GetInventoryPanel()->RemoveHeldItem();
    game->HideObject(kGemPatch, 0.5f);
    game->UnlockDisks();
    game->SetGameState(kStateInPlay);
    Destroy();
    PlaySfx("CH3-UndergroudLake/insert_diamond");
}

// ---- the scene

Game::Chapter3_UndergroudLake_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false), plays(std::make_unique<ScriptedPlays>(this, true)) {}

Game::~Chapter3_UndergroudLake_MiniGame() = default;

// An id containing Circle becomes a disk. The two buttons share one class and differ in the kind
// they pass to ButtonPressed.
BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id.find("Circle") != std::string::npos) {
        auto *disk = new RotationDisk(this, id, record);
        disks.push_back(disk);
        return disk;
    }
    if (id == "CH3-UndergroudLake-MG_reset-button-1") return new ResetValve(this, kReset, record);
    if (id == "CH3-UndergroudLake-MG_play-button_1") return new ResetValve(this, kPlay, record);
    return MiniGameSceneBase::CreateObject(id, record);
}

// Visits the disks in the order 3, 2, 1 and skips a number that has no disk.
template <class Step> void Game::ForDisks(Step step) {
    for (int index = 3; index >= 1; --index)
        if (RotationDisk *disk = FindDisk(index)) step(disk);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/cave_morgana.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"BB_CH3_UNDERGROUND_LAKE_MG_HINT");
    HideObject(kBlueLight, 0.5f);
    dragger = new DiskDragger(this);
    for (int index = 3; index >= 1; --index)
        if (RotationDisk *disk = FindDisk(index))
            disk->AttachLight(FindAnimSprite(FormatString("CH3-UndergroudLake-MG_CLight_%d", index)));

    struct Angles {
        int index;
        float start, target, turns;
    };
    // The starts of 201.6, 262.8 and 122.4 degrees snap to 210, 270 and 120. The runs add 180, 324
    // and 387 degrees, so for a target of 0 the best rest angles are 180 for disk 3, 30 for disk 2
    // and 330 for disk 1, which end 0, 6 and 3 degrees off.
    const Angles angles[3] = {{3, 2 * kPi * 0.56f, 0, 1.0f}, {2, 2 * kPi * 0.73f, 0, 1.8f}, {1, 2 * kPi * 0.34f, 0, 2.15f}};
    for (const Angles &a : angles)
        if (RotationDisk *disk = FindDisk(a.index)) disk->SetAngles(a.start, a.target, a.turns);

    const struct {
        const char *button, *pressed, *hover;
    } buttons[2] = {{"CH3-UndergroudLake-MG_play-button_1", "CH3-UndergroudLake-MG_play-button-2",
                     "CH3-UndergroudLake-MG_play-button-3"},
                    {"CH3-UndergroudLake-MG_reset-button-1", "CH3-UndergroudLake-MG_reset-button-2",
                     "CH3-UndergroudLake-MG_reset-button-3"}};
    // A button that was not found or has another class gives a null cast and is passed over.
    for (const auto &b : buttons)
        if (auto *valve = dynamic_cast<ResetValve *>(FindObject(b.button))) {
            valve->SetPressedSprite(FindObject(b.pressed));
            valve->SetHoverSprite(FindObject(b.hover));
        }

    switch (GetGameState()) {
    case kStateNotStarted:
        ForDisks([](RotationDisk *disk) { disk->TurnToStart(0); });
        SaveDisks();
        applyObj = new ApplyObj(this);
        LockDisks();
        break;
    case kStateInPlay:
        RestoreDisks();
        HideObject(kGemPatch, 0);
        break;
    case kStateSolved:
        SetInputLayer(1);
        RestoreDisks();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerReset:
        ForDisks([](RotationDisk *disk) {
            disk->TurnToStart(1.5f);
            disk->SaveStartAngle();
        });
        // Input returns when the turn back is over, so this delay has to match the 1.5 seconds
        // given to TurnToStart.
        SetInputLayerDelayed(0, 1.5);
        break;
    case kTimerInput:
        SetInputLayer(0);
        break;
    default:
        break;
    }
}

void Game::PlayChains() {
    // FinishGame is handed over as the callback for the end of the animation, an event that
    // OnVertexAnimEnd passes on to plays.
    plays->PlayVertexAnim(kChains, 0, [this] { FinishGame(); });
}

// Joins the path of a solved run, turning the disks to their targets and playing the chains, but
// without judging them.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    ShowObject(kBlueLight, 0.2f);
    ForDisks([](RotationDisk *disk) { disk->TurnToTarget(0.5f); });
    PlaySfx("CH3-UndergroudLake/mg_chain");
    PlayChains();
}

void Game::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays->OnVertexAnimEnd(obj);
}

void Game::ButtonPressed(int kind) {
    if (kind == kPlay) {
        SetInputLayer(1);
        // All disks get the same 3 seconds, so one with a larger turn moves faster and they finish
        // together. Input stays on layer 1 until AfterPlay has dealt with the result.
        ForDisks([](RotationDisk *disk) { disk->PlayTurn(3.0f); });
        ForDisks([](RotationDisk *disk) { disk->LightOn(); });
        Spin(this, kTopWheel, 5);
        Spin(this, kLowerWheel, -5);
        PlaySfx("CH3-UndergroudLake/mg_play");
        LoopSfx(kSfxLoop, kLoopFade);
    } else if (kind == kReset) {
        SetInputLayer(1);
        SetTimer(kTimerReset, 0.1);
    }
}

void Game::AfterPlay() {
    // Stop comes first because it puts each disk on its planned end, and AllOnTarget reads those
    // rotations.
    ForDisks([](RotationDisk *disk) { disk->Stop(); });
    Spin(this, kTopWheel, 0);
    Spin(this, kLowerWheel, 0);
    FadeOutSfx(kSfxLoop, kLoopFade);
    SetInputLayer(1);
    if (AllOnTarget()) {
        ShowObject(kBlueLight, 0.2f);
        ForDisks([](RotationDisk *disk) { disk->TurnToTarget(0.5f); });
        PlayChains();
        return;
    }
    // A miss does not return to the angles before the run: disk 2 played from 0 ends at 324 and
    // snaps to 330, where the next run begins.
    ForDisks([](RotationDisk *disk) { disk->Snap(0.25f); });
    SetInputLayerDelayed(0, 0.25);
}

void Game::FinishGame() {
    CompleteHintTask(this, kTaskPlay);
    SetGameState(kStateSolved);
    SaveDisks();
    SetTimer(kTimerLeave, 1.5);
}

bool Game::AllOnTarget() const {
    // The limit is inclusive and as wide as a whole step, so more than one rest angle can pass:
    // disk 1 ends 3 degrees off from 330 and 27 off from 0.
    return std::all_of(disks.begin(), disks.end(), [](const RotationDisk *disk) { return disk->OffTarget() <= kOnTarget; });
}

void Game::SaveDisks() {
    for (RotationDisk *disk : disks)
        SaveDiskAngle(disk->index, disk->mRotation);
}

void Game::SaveDiskAngle(int index, float degrees) {
    // The key holds the number from the disk's name, not its place in disks, so the order of
    // creation does not matter.
    SetSceneVarFloat(FormatString(L"DISK_DATA_%d", index), degrees);
}

// A disk without a saved value falls back on its start angle, so SetAngles has to run before this.
void Game::RestoreDisks() {
    for (RotationDisk *disk : disks)
        disk->SetRotation(GetSceneVarFloat(FormatString(L"DISK_DATA_%d", disk->index), disk->StartDegrees()));
}

void Game::LockDisks() {
    for (RotationDisk *disk : disks)
        disk->locked = true;
}

void Game::UnlockDisks() {
    for (RotationDisk *disk : disks)
        disk->locked = false;
}

Game::RotationDisk *Game::FindDisk(int index) const {
    for (RotationDisk *disk : disks)
        if (disk->index == index) return disk;
    return nullptr;
}

} // namespace Mire
