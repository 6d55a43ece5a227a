/*
 * Plays a shooter on a ring of slots, where touching flies sit two slots apart. The turret fires
 * at the slot picked by UpdateAimSlot, and a timer hands the shot to InsertFly, which pushes the
 * neighbours aside. Each slide or blast raises pendingMoves and its end lowers it. At zero
 * ResolveChain blasts a run of three or more around the shot, or draws chains with matching end
 * colours together, and repeats until nothing moves; then it saves. An empty ring wins, and
 * running out of reserve flies starts the board over.
 */
#include "content/minigames_ch1_ch2/Chapter2_Zuma_MiniGame.h"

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

constexpr int kStateInPlay = 0, kStateWon = 1, kStateNotStarted = 2;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
// Distances from the ring's centre: markers sit 30 inside the flies, blasted flies are thrown out
// to 448, and a missed shot ends at 580.
constexpr float kRingRadius = 290, kMarkerRadius = 260, kAimRadius = 448, kMissRadius = 580;
constexpr float kFlyWidth = 60, kFlyHeight = 76;
constexpr float kMarkerWidth = 38, kMarkerHeight = 40;
constexpr float kLoadedX = 647, kLoadedY = 340;
// Radians for each update, about 1.44 degrees, so the turning speed follows the update rate.
constexpr float kTurnStep = 0.02512f;
// The turret stops once it points this close to the side opposite the pointer.
constexpr float kTurnStopCosine = -0.99f;
// 255 / 7.65 is 33.3, so a marker needs 34 updates to fade fully in or out.
constexpr float kMarkerAlphaStep = 7.65f;
// Stands in for a side without a gap. It has to exceed any step count on the ring, so that a real
// gap wins the comparison in ResolveChain.
constexpr int kNoGap = 10000;

// Scene timers.
constexpr int kTimerLeave = 0, kTimerResetSecondHalf = 1;
// Turret timers.
constexpr int kTimerLanded = 0, kTimerMissed = 1, kTimerReloaded = 2;

constexpr int kHintPutSpider = 144, kHintComplete = 145;

const wchar_t kKeyItem[] = L"CH2-SPIDER-KEY";
const char kFlyImage[] = "IMAGE_fly";
const char kPointerImage[] = "IMAGE_pointer";
const char kResetLever[] = "CH2-SantosHouse-MGMorgana-door_reset1_a";
const char kCentreFly[] = "CH1-Roadfork-MG-house-Santosa_centre_fly";
const char kSpider[] = "CH1-Roadfork-MG-house-Santosa_payk_f";

const char kSfxShot[] = "CE_ingeneer_room/shot";
const char kSfxStand[] = "CE_ingeneer_room/stand";
const char kSfxExplosion[] = "CE_ingeneer_room/expl";
const char kSfxKey[] = "CH2-SantosHouse/butterfly";

struct StartRun {
    int first, last, type;
};
// Every other slot from first to last holds a fly of that colour.
const StartRun kStartLayout[] = {{11, 19, 4}, {21, 25, 3}, {27, 29, 5}, {31, 31, 1}, {33, 43, 2},
                                 {45, 47, 1}, {49, 57, 3}, {59, 59, 2}, {61, 65, 3}};

struct AmmoStart {
    float x, y;
    int type;
};
// The order is part of the saved state: only a present flag is stored for each index, while place
// and colour come from this table. It is also the order in which the reserve is used up.
const AmmoStart kAmmoStart[Chapter2_Zuma_MiniGame::kAmmoCount] = {{574, 370, 1}, {554, 307, 1}, {572, 253, 3},
                                                                  {614, 222, 2}, {672, 219, 3}, {717, 252, 1},
                                                                  {746, 314, 4}, {691, 399, 3}};

bool IsColour(int type) {
    // The numbers 0 to 5 are also the picture cells handed to SetCell. Any other value makes a
    // slot or the turret's fly fade out.
    return type >= 0 && type <= 5;
}

// Degrees brought into [0, 360).
float WrapDegrees(float degrees) {
    if (degrees >= 360 || degrees < 0) degrees -= 360 * std::floor(degrees / 360);
    return degrees;
}

float WrapRadians(float radians) {
    // The turret's angle is never wrapped itself and can leave one turn: 2.5 pi becomes 0.5 pi
    // here, and -0.5 pi becomes 1.5 pi.
    if (radians >= kTwoPi || radians < 0) radians -= kTwoPi * std::floor(radians / kTwoPi);
    return radians;
}

Sprite *MakeFlySprite(QuibScene *scene, int layer, float x, float y) {
    auto *fly = new Sprite(scene);
    fly->SetImageNarrow(kFlyImage);
    fly->Setup(layer, x, y, kFlyWidth, kFlyHeight);
    fly->SetAlpha(0);
    scene->AddToRender(0, fly);
    return fly;
}

} // namespace

// ---- FlyPoint

Chapter2_Zuma_MiniGame::FlyPoint::FlyPoint(Chapter2_Zuma_MiniGame *owner, int slotIndex)
    : Sprite(owner), game(owner), index(slotIndex) {
    // The sprite belongs to its slot for good. A moving fly is this sprite sliding to another
    // slot, handing its colour over there and jumping back home unseen.
    SetImageNarrow(kFlyImage);
    Setup(10, kCentreX, kCentreY, kFlyWidth, kFlyHeight);
    SetAlpha(0);
    owner->AddToRender(0, this);
    marker = new Sprite(owner);
    marker->SetImageNarrow(kPointerImage);
    marker->Setup(4, kCentreX, kCentreY, kMarkerWidth, kMarkerHeight);
    marker->SetAlpha(0);
    marker->SetMouseEnabled(false);
    owner->AddToRender(0, marker);
}

// Sets the home place and turn that StopMove restores. At angle 0 the fly stands to the right of
// the centre, turned by 90 degrees, and its marker by 270. The aim point lies on the same ray
// farther out and is where Explode sends the fly.
void Chapter2_Zuma_MiniGame::FlyPoint::PlaceOnRing(float a) {
    angle = a;
    homeX = kCentreX + kRingRadius * std::cos(a);
    homeY = kCentreY + kRingRadius * std::sin(a);
    homeRotation = WrapDegrees((kPi / 2 + a) * 180 / kPi);
    SetPos(homeX, homeY);
    SetRotation(homeRotation);
    marker->SetPos(kCentreX + kMarkerRadius * std::cos(a), kCentreY + kMarkerRadius * std::sin(a));
    marker->SetRotation(homeRotation + 180);
    aimX = kCentreX + kAimRadius * std::cos(a);
    aimY = kCentreY + kAimRadius * std::sin(a);
}

void Chapter2_Zuma_MiniGame::FlyPoint::SetType(int value, float seconds) {
    type = value;
    if (IsColour(value)) {
        SetCell(value);
        FadeLinear(this, 255, seconds);
    } else {
        FadeLinear(this, 0, seconds);
    }
}

void Chapter2_Zuma_MiniGame::FlyPoint::Update(double t) {
    Sprite::Update(t);
    // A marker shows only while input layer 0 is on, so it fades out during a shot even though
    // aimSlot is still being updated.
    const bool lit = mScene->GetInputLayer() == 0 && game->aimSlot == index;
    markerAlpha = std::clamp(markerAlpha + (lit ? kMarkerAlphaStep : -kMarkerAlphaStep), 0.0f, 255.0f);
    marker->SetAlpha(int(markerAlpha));
    if (markerAlpha > 0) {
        const float pulse = 4 * std::cos(5 * float(t));
        marker->SetSize(kMarkerWidth + pulse, kMarkerHeight + pulse);
    }
}

void Chapter2_Zuma_MiniGame::FlyPoint::MoveToSlot(FlyPoint *target, float seconds) {
    // The slot counts as empty as soon as its fly leaves, and the target gets the colour only on
    // arrival. In between the fly is in neither slot, so FlyCount and SaveState have to wait until
    // pendingMoves is 0.
    carriedType = type;
    moveTarget = target;
    type = kEmpty;
    SlideTo(kEaseLinear, seconds, target->homeX, target->homeY);
    // The shorter way round between the two home rotations.
    const float from = homeRotation;
    // From 358 to 2.5 degrees the plain difference would turn the fly almost all the way back.
    // Adding 360 makes the goal 362.5, a turn of 4.5.
    float to = target->homeRotation;
    if (to - from > 180)
        to -= 360;
    else if (from - to > 180)
        to += 360;
    RotateTo(to, seconds, kEaseLinear);
    // Each increment must be matched by one OnMoveDone, or by StopAllMoves, which sets the count
    // to 0. A count left above 0 blocks further shots.
    ++game->pendingMoves;
}

// Flies outward while shrinking to a tenth of its size, 60 by 76 down to 6 by 7.6. Calling it on
// an empty slot is allowed and still counts as a move; Skip uses that.
void Chapter2_Zuma_MiniGame::FlyPoint::Explode(float seconds) {
    type = kEmpty;
    SlideTo(kEaseLinear, seconds, aimX, aimY);
    SizeTo(seconds, kEaseLinear, 6, 7.6f);
    FadeLinear(this, 0, seconds);
    exploding = true;
    ++game->pendingMoves;
}

// Ends the slide, turn and size change without reporting them and puts the sprite back home. The
// colour being carried is not delivered, and pendingMoves is left to the caller.
void Chapter2_Zuma_MiniGame::FlyPoint::StopMove() {
    mSlideTween.active = false;
    ClearPath();
    mMovingAlongPath = false;
    mRotationTween.active = false;
    mSizeTween.active = false;
    SetPos(homeX, homeY);
    SetRotation(homeRotation);
    SetSize(kFlyWidth, kFlyHeight);
    exploding = false;
    moveTarget = nullptr;
}

void Chapter2_Zuma_MiniGame::FlyPoint::OnMoveDone() {
    // The colour must be handed over before StopMove clears moveTarget.
    if (!exploding && moveTarget) moveTarget->SetType(carriedType, 0);
    // The turn ends with the slide: a turn still due would leave the slot's sprite turned like the
    // target's.
    StopMove();
    if (!HasFly()) FadeLinear(this, 0, 0);
    // Has to come last: the final move of a group runs ResolveChain from here, which may send this
    // very sprite off again.
    game->OnFlyMoveDone();
}

// ---- Ammo

Chapter2_Zuma_MiniGame::Ammo::Ammo(QuibScene *scene, float x, float y) : Sprite(scene) {
    SetImageNarrow(kFlyImage);
    Setup(17, x, y, kFlyWidth, kFlyHeight);
    scene->AddToRender(0, this);
}

void Chapter2_Zuma_MiniGame::Ammo::SetType(int value) {
    type = value;
    SetCell(value);
    // Turns the fly by its own position around the centre, so the position must be set before the
    // type.
    SetRotation(WrapDegrees(std::atan2(mY - kCentreY, mX - kCentreX) * 180 / kPi));
}

void Chapter2_Zuma_MiniGame::Ammo::Show(float seconds) {
    // The flag changes at once and only the picture takes time, so a save during the fade is
    // already right.
    present = true;
    FadeLinear(this, 255, seconds);
}

void Chapter2_Zuma_MiniGame::Ammo::Hide(float seconds) {
    present = false;
    FadeLinear(this, 0, seconds);
}

// ---- ZumaDragger

Chapter2_Zuma_MiniGame::ZumaDragger::ZumaDragger(Chapter2_Zuma_MiniGame *owner)
    : BaseGameObj(owner), game(owner), turretAngle(kPi / 2), aimAngle(kPi / 2) {
    Setup(3, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseBlocking(true);
    SetMouseEnabled(true);
    owner->AddToRender(0, this);
    // Two sprites take turns: one sits on the spider, the other makes the trips, both the shot
    // outward and the refill from the reserve.
    loadedFly = MakeFlySprite(owner, 1, kLoadedX, kLoadedY);
    flyingFly = MakeFlySprite(owner, 1, kLoadedX, kLoadedY);
}

void Chapter2_Zuma_MiniGame::ZumaDragger::AttachToSpider(BaseGameObj *spiderSprite) {
    spider = spiderSprite;
    if (!spider) return;
    // Attached with a local offset, the loaded fly turns with the spider. Shots and refills
    // therefore read its current position and rotation each time.
    const Vec2 offset = spider->SceneToLocal(loadedFly->mX, loadedFly->mY);
    loadedFly->AttachToParent(spider, true, true, false, false, offset.x, offset.y);
}

void Chapter2_Zuma_MiniGame::ZumaDragger::SetLoadedType(int type, float seconds) {
    loadedType = type;
    if (IsColour(type)) {
        loadedFly->SetCell(type);
        FadeLinear(loadedFly, 255, seconds);
    } else {
        FadeLinear(loadedFly, 0, seconds);
    }
}

void Chapter2_Zuma_MiniGame::ZumaDragger::HideFlies(float seconds) {
    FadeLinear(loadedFly, 0, seconds);
    FadeLinear(flyingFly, 0, seconds);
}

void Chapter2_Zuma_MiniGame::ZumaDragger::LoadAmmo(Ammo *ammo) {
    // Hiding the reserve fly clears its present flag before Reload stores the flags, so a loaded
    // fly is saved as ZumaType and not as reserve too.
    ammo->Hide(0);
    FadeLinear(flyingFly, 255, 0);
    loadedType = ammo->GetType();
    flyingFly->SetCell(loadedType);
    flyingFly->SetPos(ammo->mX, ammo->mY);
    flyingFly->SetRotation(ammo->mRotation);
    flyingFly->SlideTo(kEaseLinear, 0.2f, loadedFly->mX, loadedFly->mY);
    flyingFly->RotateTo(loadedFly->mRotation, 0.2f, kEaseLinear);
    // An object's timer takes the seconds first, while the scene's SetTimer takes the id first.
    // Swapped numbers would still compile.
    SetTimer(0.2, kTimerReloaded);
    game->reloading = true;
}

void Chapter2_Zuma_MiniGame::ZumaDragger::Update(double t) {
    BaseGameObj::Update(t);
    if (!active) return;
    const float cosine = std::cos(turretAngle - aimAngle);
    // Both angles start at pi / 2, so the turret rests until the pointer gives a new one. The
    // limit of -0.99 lets it stop about 8 degrees short of exactly opposite.
    if (turretAngle != aimAngle && cosine > kTurnStopCosine) {
        // One step each way is tried: the one that turns away from the pointer is kept.
        float next = turretAngle + kTurnStep;
        // With the turret at pi / 2 and the pointer at pi, the cosine is 0. A step forward raises
        // it to about 0.025, which is nearer the pointer, so two steps are taken off and the
        // turret ends one step back.
        if (std::cos(next - aimAngle) > cosine) next -= 2 * kTurnStep;
        turretAngle = next;
    }
    if (spider) spider->SetRotation((turretAngle - kPi / 2) * 180 / kPi);
    game->UpdateAimSlot(turretAngle);
}

void Chapter2_Zuma_MiniGame::ZumaDragger::OnMouseMove(BaseGameObj *, float x, float y) {
    if (!active) return;
    const float dx = x - kCentreX, dy = y - kCentreY;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    // acos covers only 0 to pi, so a pointer above the centre, where dy is negative, is mirrored:
    // straight up gives pi / 2 and becomes 3 pi / 2. The clamp guards against a quotient rounded
    // past 1.
    const float a = std::acos(std::clamp(dx / length, -1.0f, 1.0f));
    aimAngle = dy < 0 ? kTwoPi - a : a;
}

void Chapter2_Zuma_MiniGame::ZumaDragger::OnMouseDrag(BaseGameObj *obj, float x, float y) {
    OnMouseMove(obj, x, y);
}

void Chapter2_Zuma_MiniGame::ZumaDragger::OnMouseUp(BaseGameObj *, float, float, int, int) {
    // Input can be open again while the ring is still moving, so the count of moves is what holds
    // back the next shot.
    if (!active || game->pendingMoves != 0) return;
    float toX, toY;
    const int slot = game->aimSlot;
    if (slot != -1) {
        // The flight takes 1.0 s but lands after 0.8 s: the shot sprite then fades for 0.2 s while
        // the slot's own fly fades in over the same time.
        SetTimer(0.8, kTimerLanded);
        // Remembered now, because aimSlot keeps following the turret during the flight.
        targetSlot = slot;
        toX = game->Slot(slot)->homeX;
        toY = game->Slot(slot)->homeY;
    } else {
        // The shot leaves on the side opposite the turret's angle, which is the side towards the
        // pointer.
        const float b = turretAngle + kPi;
        toX = kCentreX + kMissRadius * std::cos(b);
        toY = kCentreY + kMissRadius * std::sin(b);
        SetTimer(1.0, kTimerMissed);
    }
    FadeLinear(loadedFly, 0, 0);
    flyingFly->SetCell(loadedType);
    flyingFly->SetPos(loadedFly->mX, loadedFly->mY);
    flyingFly->SetRotation(loadedFly->mRotation);
    flyingFly->SlideTo(kEaseLinear, 1.0f, toX, toY);
    FadeLinear(flyingFly, 255, 0);
    mScene->SetInputLayer(1);
    PlaySfx(kSfxShot);
}

void Chapter2_Zuma_MiniGame::ZumaDragger::OnTimer(int timerId) {
    switch (timerId) {
    case kTimerLanded:
        FadeLinear(flyingFly, 0, 0.2f);
        // Must come before Reload, which puts the next colour into loadedType and looks at
        // pendingMoves to see whether the ring is moving.
        game->InsertFly(targetSlot, loadedType);
        game->Reload();
        break;
    case kTimerMissed:
        game->Reload();
        FadeLinear(flyingFly, 0, 0.2f);
        break;
    case kTimerReloaded:
        // The travelling sprite has reached the spider, so the attached one takes its place within
        // the same call.
        FadeLinear(flyingFly, 0, 0);
        loadedFly->SetCell(loadedType);
        FadeLinear(loadedFly, 255, 0);
        game->reloading = false;
        mScene->SetInputLayer(0);
        break;
    default:
        break;
    }
}

// ---- ApplyObj

Chapter2_Zuma_MiniGame::ApplyObj::ApplyObj(Chapter2_Zuma_MiniGame *owner)
    : MiniGameApplyObj(owner), game(owner) {}

void Chapter2_Zuma_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    const std::wstring held = HeldItem(game);
    if (held == kKeyItem) {
        if (InventoryPanelBase *panel = game->GetInventoryPanel()) panel->RemoveHeldItem();
        CompleteHintTask(game, kHintPutSpider);
        game->turret->Activate();
        game->turret->SetLoadedType(5, 1.0f);
        game->SetGameState(kStateInPlay);
        // Input stays shut for the 1.0 s that the flies need to fade in.
        game->SetInputLayer(1);
        game->SetInputLayerDelayed(0, 1.0);
        PlaySfx(kSfxKey);
        // Empty slots are left out, since their sprites would otherwise show a fly that is not
        // there.
        for (FlyPoint *slot : game->ring)
            if (slot->HasFly()) FadeLinear(slot, 255, 1.0f);
        for (Ammo *ammo : game->reserve)
            FadeLinear(ammo, 255, 1.0f);
        Destroy();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"BB_CH2_ZUMA_MG", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- Valve

Chapter2_Zuma_MiniGame::Valve::Valve(Chapter2_Zuma_MiniGame *owner, const SceneObjectRecord &record)
    : MiniGameCursorPiece(owner), game(owner) {
    PlaceSpriteFromRecord(this, record);
    SetName(kResetLever);
    mRotateAboutCentre = false;
    mPivotU = -0.3f;
    mPivotV = -0.08f;
}

void Chapter2_Zuma_MiniGame::Valve::OnMouseDown(BaseGameObj *, float, float, int, int) {
    game->ResetGame();
    RotateTo(23, turnSeconds, kEaseLogistic);
}

void Chapter2_Zuma_MiniGame::Valve::OnRotateDone() {
    // Only the tipped lever swings back; its swing back ends the press.
    if (mRotation != 0) RotateTo(0, turnSeconds, kEaseLogistic);
}

// ---- the game

Chapter2_Zuma_MiniGame::Chapter2_Zuma_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

// The run {11, 19, 4} fills 11, 13, 15, 17 and 19, and the next begins at 21, so all the runs form
// one touching chain from 11 to 65. Runs of three or more stay whole at the start because only a
// shot is tested for a match.
int Chapter2_Zuma_MiniGame::StartingType(int slot) {
    for (const StartRun &run : kStartLayout)
        if (slot >= run.first && slot <= run.last && (slot - run.first) % 2 == 0) return run.type;
    return kEmpty;
}

BaseGameObj *Chapter2_Zuma_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id == kResetLever) return new Valve(this, record);
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_Zuma_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_room.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"BB_CH2_ZUMA");
    shotLanded = reloading = outOfReserve = false;
    pendingMoves = 0;
    if (FindStepObject(this, kCentreFly)) {
        HideObject(kCentreFly, 0);
        if (auto *centre = dynamic_cast<Sprite *>(FindObject(kCentreFly))) centre->SetCell(5);
    }
    BuildAmmo();
    turret = new ZumaDragger(this);
    turret->AttachToSpider(FindStepObject(this, kSpider));
    turret->SetLoadedType(5, 0);
    turret->HideFlies(0);
    aimSlot = -1;
    BuildRing();
    switch (GetGameState()) {
    case kStateNotStarted:
        applyObj = new ApplyObj(this);
        // Stores the starting board, which a later visit in play loads. The fades below hide the
        // pieces but keep their types and present flags, so ApplyObj can bring them back by fading
        // alone.
        SaveState();
        for (FlyPoint *slot : ring)
            FadeLinear(slot, 0, 0);
        for (Ammo *ammo : reserve)
            FadeLinear(ammo, 0, 0);
        break;
    case kStateWon:
        SetInputLayer(1);
        LoadState();
        SetTimer(kTimerLeave, 0.2);
        break;
    case kStateInPlay:
        LoadState();
        // Comes after the ring is built and loaded, because an active turret reads the ring at
        // each update.
        turret->Activate();
        break;
    default:
        break;
    }
}

void Chapter2_Zuma_MiniGame::BuildAmmo() {
    for (const AmmoStart &start : kAmmoStart) {
        auto *ammo = new Ammo(this, start.x, start.y);
        ammo->SetType(start.type);
        reserve.push_back(ammo);
    }
}

void Chapter2_Zuma_MiniGame::BuildRing() {
    // The slots are spread evenly by index, and slot 0 stands at angle 0.
    for (int i = 0; i < kSlotCount; ++i) {
        auto *slot = new FlyPoint(this, i);
        slot->PlaceOnRing(float(i) * kTwoPi / kSlotCount);
        ring.push_back(slot);
    }
    for (int i = 0; i < kSlotCount; ++i)
        if (StartingType(i) != kEmpty) ring[size_t(i)]->SetType(StartingType(i), 0);
}

void Chapter2_Zuma_MiniGame::SaveState() {
    for (int i = 0; i < kSlotCount; ++i)
        SetSceneVarInt(FormatString(L"FlyType_%d", i), ring[size_t(i)]->GetType());
    for (int i = 0; i < kAmmoCount; ++i)
        SetSceneVarBool(FormatString(L"AmmoType_%d", i), reserve[size_t(i)]->IsPresent());
    SetSceneVarInt(L"ZumaType", turret->loadedType);
}

void Chapter2_Zuma_MiniGame::LoadState() {
    for (int i = 0; i < kSlotCount; ++i)
        ring[size_t(i)]->SetType(GetSceneVarInt(FormatString(L"FlyType_%d", i), kEmpty), 0);
    for (int i = 0; i < kAmmoCount; ++i) {
        Ammo *ammo = reserve[size_t(i)];
        if (GetSceneVarBool(FormatString(L"AmmoType_%d", i), false))
            ammo->Show(0);
        else
            ammo->Hide(0);
    }
    turret->SetLoadedType(GetSceneVarInt(L"ZumaType", kEmpty), 0);
}

int Chapter2_Zuma_MiniGame::FlyCount() const {
    int count = 0;
    for (const FlyPoint *slot : ring)
        count += slot->HasFly() ? 1 : 0;
    return count;
}

// Gives the steps to the next fly and its slot in out; 2 means that the flies touch. A lone fly
// finds itself after a full round. An empty ring also returns kSlotCount with out set to the
// start, so callers that may meet one check HasFly.
int Chapter2_Zuma_MiniGame::NextOccupied(int slot, int &out) const {
    for (int steps = 1; steps <= kSlotCount; ++steps) {
        out = (slot + steps) % kSlotCount;
        if (ring[size_t(out)]->HasFly()) return steps;
    }
    out = slot;
    return kSlotCount;
}

int Chapter2_Zuma_MiniGame::PrevOccupied(int slot, int &out) const {
    for (int steps = 1; steps <= kSlotCount; ++steps) {
        // The second modulo is needed because C++ keeps the sign: one step back from slot 0 gives
        // -1, which becomes kSlotCount - 1.
        out = ((slot - steps) % kSlotCount + kSlotCount) % kSlotCount;
        if (ring[size_t(out)]->HasFly()) return steps;
    }
    out = slot;
    return kSlotCount;
}

Chapter2_Zuma_MiniGame::Ammo *Chapter2_Zuma_MiniGame::FirstPresentAmmo() const {
    for (Ammo *ammo : reserve)
        if (ammo->IsPresent()) return ammo;
    return nullptr;
}

int Chapter2_Zuma_MiniGame::UpdateAimSlot(float angle) {
    // At exactly pi the formula gives 1.0125 * 39.5 = 39.99 and so picks slot 39, though in a ring
    // of 80 it is slot 40 that stands there.
    const float a = WrapRadians(angle + kPi);
    // 79, not 80: the aim drifts by a slot over the ring, as players of the game know it.
    int i = int((a + kPi / 80) / kTwoPi * 79);
    i = std::clamp(i, 0, kSlotCount - 1);
    aimSlot = i;
    // A shot needs an empty slot beside a fly. Aiming at a fly itself picks the slot after it, and
    // an empty slot with no fly on either side gives -1, a miss.
    if (Slot(i)->HasFly())
        aimSlot = (i + 1) % kSlotCount;
    else if (!Slot(i - 1)->HasFly() && !Slot(i + 1)->HasFly())
        aimSlot = -1;
    return aimSlot;
}

// Takes flies at 20, 22, 24 and 30 and a shot into 21 as follows: 22 goes to 23 and 24 to 25,
// where the walk ends at the gap of 6, and 20 goes to 19. The flies at 19, 21, 23 and 25 then
// touch again.
void Chapter2_Zuma_MiniGame::InsertFly(int slot, int type) {
    insertedSlot = slot;
    pendingMoves = 0;
    for (FlyPoint *point : ring)
        point->forwardGap = point->backwardGap = 0;
    Slot(slot)->SetType(type, 0.2f);
    // Each side is pushed one slot outward, fly by fly while they sit two apart. The walk never comes
    // round to the shot fly, whatever the ring holds.
    if (Slot(slot + 1)->HasFly()) {
        int b = (slot + 1) % kSlotCount;
        for (int guard = 0; guard < kSlotCount && b != slot; ++guard) {
            int o = 0;
            const int c = NextOccupied(b, o);
            Slot(b)->MoveToSlot(Slot(b + 1), 0.2f);
            if (c != 2 || o == slot || !Slot(o)->HasFly()) break;
            b = o;
        }
    }
    if (Slot(slot - 1)->HasFly()) {
        int b = (slot - 1 + kSlotCount) % kSlotCount;
        for (int guard = 0; guard < kSlotCount && b != slot; ++guard) {
            int o = 0;
            const int c = PrevOccupied(b, o);
            Slot(b)->MoveToSlot(Slot(b - 1), 0.2f);
            if (c != 2 || o == slot || !Slot(o)->HasFly()) break;
            b = o;
        }
    }
    if (pendingMoves != 0)
        SetInputLayer(1);
    else if (!reloading)
        SetInputLayer(0);
    // Read once by ResolveChain after the pushes have ended, so the match is tested with all flies
    // in their places.
    shotLanded = true;
}

void Chapter2_Zuma_MiniGame::Reload() {
    PlaySfx(kSfxStand);
    Ammo *next = FirstPresentAmmo();
    // Loading changes both the present flags and loadedType, so it has to run before they are
    // saved below.
    if (next) turret->LoadAmmo(next);
    for (int i = 0; i < kAmmoCount; ++i)
        SetSceneVarBool(FormatString(L"AmmoType_%d", i), reserve[size_t(i)]->IsPresent());
    SetSceneVarInt(L"ZumaType", turret->loadedType);
    if (next) return;
    // The last shot still gets its chance: while flies move, the restart waits for ResolveChain,
    // which tests for a win first. After a miss nothing moves and the board restarts here.
    outOfReserve = true;
    if (pendingMoves == 0) {
        HoMsg::ShowText(L"BB_CH2_ZUMA_RESET", 0);
        ResetGame();
    }
}

void Chapter2_Zuma_MiniGame::OnFlyMoveDone() {
    --pendingMoves;
    if (pendingMoves <= 0) OnFliesSettled();
}

void Chapter2_Zuma_MiniGame::OnFliesSettled() {
    ResolveChain();
}

// Counts the shot fly and the touching flies of its colour on both sides: one match on each side
// gives 3. With explode set it also blasts the neighbours but never the shot fly.
int Chapter2_Zuma_MiniGame::WalkMatches(bool explode) {
    const int colour = Slot(insertedSlot)->GetType();
    int run = 1;
    for (int forward = 1; forward >= 0; --forward) {
        int b = insertedSlot;
        for (int guard = 0; guard < kSlotCount; ++guard) {
            int o = 0;
            const int c = forward ? NextOccupied(b, o) : PrevOccupied(b, o);
            // A ring of one colour all round stops at the shot fly.
            if (c != 2 || o == insertedSlot || Slot(o)->GetType() != colour) break;
            ++run;
            if (explode) Slot(o)->Explode(1.0f);
            b = o;
        }
    }
    return run;
}

// Marks each fly of a touching run with the same gap, so that the whole run later moves as one.
void Chapter2_Zuma_MiniGame::MarkGapRun(int from, int flies, int gap, bool forward) {
    int slot = from;
    for (int i = 0; i < flies; ++i) {
        if (forward)
            Slot(slot)->forwardGap = gap;
        else
            Slot(slot)->backwardGap = gap;
        int o = 0;
        forward ? NextOccupied(slot, o) : PrevOccupied(slot, o);
        slot = o;
    }
}

void Chapter2_Zuma_MiniGame::MarkGaps(int count) {
    int first = 0;
    // Ends only if the ring holds a fly; ResolveChain has dealt with counts of 0 and 1 before.
    while (!Slot(first)->HasFly())
        ++first;
    // The first fly found may be inside a chain. Head and tail are moved to its two ends, so that
    // no run is cut where a walk starts.
    int head = first, tail = first;
    for (int guard = 0; guard < count; ++guard) {
        int o = 0;
        if (PrevOccupied(head, o) != 2) break;
        head = o;
    }
    for (int guard = 0; guard < count; ++guard) {
        int o = 0;
        if (NextOccupied(tail, o) != 2) break;
        tail = o;
    }
    for (int forward = 1; forward >= 0; --forward) {
        const int start = forward ? head : tail;
        int at = start, runStart = start, runLength = 0;
        // One step fewer than there are flies visits each fly once and leaves out the link back to
        // the start.
        for (int step = 0; step < count - 1; ++step) {
            int o = 0;
            const int c = forward ? NextOccupied(at, o) : PrevOccupied(at, o);
            if (c == 2) {
                ++runLength;
            } else {
                // Only a gap with one colour on both sides is marked. A run of n flies has n - 1
                // links, hence the added 1.
                if (Slot(o)->GetType() == Slot(at)->GetType())
                    MarkGapRun(runStart, runLength + 1, c, forward);
                runStart = o;
                runLength = 0;
            }
            at = o;
        }
    }
}

void Chapter2_Zuma_MiniGame::ResolveChain() {
    pendingMoves = 0;
    for (FlyPoint *point : ring)
        point->forwardGap = point->backwardGap = 0;
    const int count = FlyCount();
    // Comes before the reserve is looked at, so clearing the ring with the last fly still wins.
    if (count == 0) {
        WinGame();
        SetInputLayer(1);
        return;
    }
    if (count == 1) return;

    if (shotLanded) {
        // Cleared before the test, so flies that merely meet when a gap closes do not explode.
        shotLanded = false;
        if (Slot(insertedSlot)->HasFly() && WalkMatches(false) >= 3) {
            // The shot fly goes last: the walk reads the colour from its slot, and Explode empties
            // that slot at once.
            WalkMatches(true);
            PlaySfx(kSfxExplosion);
            Slot(insertedSlot)->Explode(1.0f);
            SetInputLayer(0);
            return;
        }
    }

    MarkGaps(count);
    for (FlyPoint *point : ring) {
        if (!point->HasFly()) continue;
        // A run between two gaps goes towards the nearer one. Runs on both sides of a gap can move
        // together, so 5 shrinks to 3. At 3 only the run behind moves, which gives 2; if both did,
        // the flies would end up one slot apart.
        int forward = point->forwardGap, backward = point->backwardGap;
        if (forward <= 0 && backward <= 0) continue;
        if (forward == 0) forward = kNoGap;
        if (backward == 0) backward = kNoGap;
        if (forward < backward)
            point->MoveToSlot(Slot(point->index + 1), 0.2f);
        else if (backward > 3)
            point->MoveToSlot(Slot(point->index - 1), 0.2f);
    }
    if (pendingMoves != 0) {
        SetInputLayer(1);
        return;
    }
    // Reached only when no move is left, so each fly is in a slot and the stored ring is whole.
    SaveState();
    if (!reloading) SetInputLayer(0);
    if (outOfReserve) {
        HoMsg::ShowText(L"BB_CH2_ZUMA_RESET", 0);
        ResetGame();
    }
}

void Chapter2_Zuma_MiniGame::WinGame() {
    CompleteHintTask(this, kHintComplete);
    SetGameState(kStateWon);
    SaveState();
    SetTimer(kTimerLeave, 1.5);
}

void Chapter2_Zuma_MiniGame::StopAllMoves() {
    for (FlyPoint *point : ring)
        point->StopMove();
    pendingMoves = 0;
}

void Chapter2_Zuma_MiniGame::ResetGame() {
    // Moves still running would never report their ends: the count they hold would keep the turret
    // from shooting again.
    StopAllMoves();
    outOfReserve = false;
    SetInputLayer(1);
    // The colours go at once and the pictures over 1.0 s; the timer below refills the board when
    // they are gone.
    for (FlyPoint *point : ring)
        point->SetType(kEmpty, 1.0f);
    for (Ammo *ammo : reserve)
        FadeLinear(ammo, 0, 1.0f);
    turret->HideFlies(1.0f);
    SetTimer(kTimerResetSecondHalf, 1.0);
}

void Chapter2_Zuma_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerResetSecondHalf:
        SetInputLayerDelayed(0, 1.0);
        for (int i = 0; i < kSlotCount; ++i) {
            FlyPoint *point = ring[size_t(i)];
            point->type = StartingType(i);
            if (!point->HasFly()) continue;
            point->SetCell(point->type);
            // Starts the picture from nothing, so the new fly fades in over the full second, as
            // the reserve does.
            FadeLinear(point, 0, 0);
            FadeLinear(point, 255, 1.0f);
        }
        for (Ammo *ammo : reserve)
            ammo->Show(1.0f);
        turret->SetLoadedType(5, 1.0f);
        break;
    default:
        break;
    }
}

void Chapter2_Zuma_MiniGame::Skip() {
    // Explosions or moves under way when the skip comes would hold the count above 0 for good, and the
    // win that ends the skip would never come.
    StopAllMoves();
    // A shot on its way would land in the emptied ring.
    turret->active = false;
    turret->KillAllTimers();
    reloading = false;
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    // Empty slots are blasted too, so the count of moves is above 0 whatever the ring holds. When
    // the last one ends, ResolveChain finds no fly and calls WinGame.
    for (FlyPoint *point : ring)
        point->Explode(1.0f);
}

} // namespace Mire
