/*
 * Turns the bones of a leg by ten sliding magnets and takes the puzzle as solved once the bones of
 * the current level stand close to angle zero. CreateObject makes magnets, bones and buttons from
 * scene records, and SetUpBones ties them together. A drag goes through MagnetDragger to a magnet
 * and changes its strength; on a scene update the root bones recompute their angles from the
 * strengths and move their children, and the solution is tested. The level counter, magnet types
 * and strengths are kept in scene variables. Input layer 1 blocks the player during animations and
 * after a win.
 */
#include "content/minigames_ch3_bonus/CE_ToyStore_PawSpider_MiniGame.h"

#include "content/BonusShared.h"
#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

using Game = CE_ToyStore_PawSpider_MiniGame;

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
// Scene events.
constexpr int kEventLeave = 0, kEventResetFlips = 2, kEventResetDone = 3, kEventSlidOut = 4;
// A magnet's events: the steps of its flip and the end of a strength animation.
constexpr int kFlipTurn = 0, kFlipBack = 1, kFlipDone = 2, kStrengthDone = 3;
// Light button kinds.
constexpr int kTurnOver = 1, kResetAll = 2;
constexpr int kTaskPaw = 303, kTaskClockwork = 304, kTaskPlay = 305;

constexpr float kMinStrength = 0.2f;
constexpr float kFlipOut = 50.0f;
constexpr float kDegreesPerTurn = 360.0f;

const char kPrefix[] = "CE-ToyStore-PawSpiderMG_";
const char kMagnetSfx[] = "CE_toy_store/magnet_move";
const wchar_t kLevelKey[] = L"VisualStateTree";
const wchar_t kPawItem[] = L"CE-PROTOTYPE-PAW";
const wchar_t kClockworkItem[] = L"CE-CLOCKWORK";
const char kClockworkPicture[] = "wit-clockwork_f";

// Pictures (upper row, lower row), turn, size and pull of the magnet types.
struct MagnetLook {
    const char *upperPicture, *lowerPicture;
    float rotation, width, height, sign;
};
// Types 2 and 3 share pictures and size and differ by half a turn, so a flip can swap them by
// rotation alone; their signs are opposite, so it also reverses the pull.
constexpr MagnetLook kLooks[4] = {{"IMAGE_magnet_sd", "IMAGE_magnet_su", 0, 54, 38, 1},
                                  {"IMAGE_magnet_nd", "IMAGE_magnet_nu", 0, 54, 38, -1},
                                  {"IMAGE_magnet_snd", "IMAGE_magnet_snu", 0, 54, 56, -1},
                                  {"IMAGE_magnet_snd", "IMAGE_magnet_snu", 180, 54, 56, 1}};

// Types of magnets 1 to 10 by level: level 0 is given on the first entry, level 3 is what the reset
// turns the two-pole magnets toward.
constexpr int kLevelTypes0[Game::kMagnets] = {0, 1, 1, 0, 0, 1, 0, 0, 1, 0};
constexpr int kLevelTypes3[Game::kMagnets] = {0, 3, 3, 3, 0, 1, 2, 2, 2, 0};

// False for a magnet number or level without a table entry, and type is then left as it was.
bool GetMagnetTypeForLevel(int level, int number, int &type) {
    if (number < 1 || number > Game::kMagnets) return false;
    if (level == 0) type = kLevelTypes0[number - 1];
    else if (level == Game::kLegLevel) type = kLevelTypes3[number - 1];
    else return false;
    return true;
}

// The weights of magnets 1 to 10 on a bone.
using Weights = float[Game::kMagnets];
// kT1 is largest at magnet 2. The other rows are mirrors of it: kT2 reverses the order within both
// groups of five, kT3 swaps the two groups and kT4 does both, so their peaks lie at magnets 4, 7
// and 9.
constexpr Weights kT1 = {0.8f, 1.0f, 0.8f, 0.4f, 0.2f, 0.4f, 0.5f, 0.3f, 0.1f, 0.05f};
constexpr Weights kT2 = {0.2f, 0.4f, 0.8f, 1.0f, 0.8f, 0.05f, 0.1f, 0.3f, 0.5f, 0.4f};
constexpr Weights kT3 = {0.4f, 0.5f, 0.3f, 0.1f, 0.05f, 0.8f, 1.0f, 0.8f, 0.4f, 0.2f};
constexpr Weights kT4 = {0.05f, 0.1f, 0.3f, 0.5f, 0.4f, 0.2f, 0.4f, 0.8f, 1.0f, 0.8f};

// The leg: bones of the leg level, their pivots, weights, direction and child (index, 0 for none).
struct LegBone {
    int index;
    Vec2 pivot;
    const Weights *weights;
    float direction;
    int child;
};
// Four chains of two bones, with the root naming its child: 1-2, 3-4, 5-6 and 7-8. The chains on
// the right, at x 904 and 776, mirror the left ones and so carry direction -1.
constexpr LegBone kLeg[] = {
    {1, {420, 179}, &kT3, 1, 2}, {2, {547, 194}, &kT3, 1, 0},  {3, {904, 195}, &kT4, -1, 4},
    {4, {776, 193}, &kT4, -1, 0}, {5, {420, 423}, &kT1, 1, 6}, {6, {547, 405}, &kT1, 1, 0},
    {7, {904, 405}, &kT2, -1, 8}, {8, {776, 406}, &kT2, -1, 0},
};
// The bone that shows the paw template.
constexpr int kPawBone = 4;

// The level pictures by level; the lights are light maps.
const char *const kLightsA[] = {"level-A-left-light_lm2", "level-A-right-light_lm2"};
const char *const kLightsB[] = {"level-B-left-light_lm2", "level-B-right-light_lm2"};
const char *const kLightsC[] = {"level-C-left-light_lm2", "level-C-center-light_lm2", "level-C-right-light_lm2"};
constexpr int kWheelsA = 1, kWheelsB = 8, kWheelsC = 7;
// The spin of the level-C wheels once the leg stands, degrees per update step.
constexpr float kWheelSpinC[kWheelsC] = {1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f, -1.0f};

std::string Named(const std::string &rest) {
    return kPrefix + rest;
}

std::string Wheel(char level, int n) {
    return Named(FormatString("level-%c-wheel-%d-programmer-animation_f", level, n));
}

// The leg, wheels and shadow of a level.
std::vector<std::string> LevelPictures(char level, int wheels) {
    std::vector<std::string> ids = {Named(FormatString("level-%c-leg_f", level)),
                                    Named(FormatString("level-%c-leg-shadow_f", level))};
    for (int n = 1; n <= wheels; ++n)
        ids.push_back(Wheel(level, n));
    return ids;
}

template <size_t N> std::vector<std::string> Lights(const char *const (&names)[N]) {
    std::vector<std::string> ids;
    for (const char *name : names)
        ids.push_back(Named(name));
    return ids;
}

std::wstring MagnetKey(const char *format, int number) {
    return WidenString(FormatString(format, number));
}

// Turns x toward y for positive degrees: (127, 15) by 90 becomes (-15, 127).
Vec2 Rotated(Vec2 v, float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

// ---- Magnet

Game::Magnet::Magnet(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : MiniGameGlowPiece(owner), game(owner), number(GetIndexFromNameEndN(id, 2, 2) + 1), upperRow(number <= 5),
      homePos(record.pos), farPos{record.pos.x, record.pos.y + (upperRow ? kTravel : -kTravel)} {
    owner->AddToRender(0, this);
    PlaceSpriteFromRecord(this, record);
    SetName(id);
    auto *mark = new Sprite(owner);
    mark->SetImageNarrow("IMAGE_pointer");
    mark->Setup(4, mX, mY, 70, 70);
    mark->SetColor(0, 255, 0, 0);
    owner->AddToRender(0, mark);
    mark->AttachToParent(this, false, false, false, true, 0, 0);
    pointer = mark;
    SetType(2);
}

// The same type pulls opposite ways in the two rows: type 1 gives -1 in the upper row and +1 in
// the lower. A type outside 0 to 3 counts with the row's sign alone.
float Game::Magnet::Sign() const {
    const float row = upperRow ? 1.0f : -1.0f;
    return type >= 0 && type < 4 ? row * kLooks[type].sign : row;
}

// Strength is also position: 1 is home, 0 the far end, and 0.25 lies three quarters of the way
// out.
Vec2 Game::Magnet::PlaceFor(float value) const {
    return Vec2{homePos.x * value + farPos.x * (1 - value), homePos.y * value + farPos.y * (1 - value)};
}

void Game::Magnet::SetType(int value) {
    type = value;
    if (value < 0 || value > 3) return;
    const MagnetLook &look = kLooks[value];
    SetRotation(look.rotation);
    SetImageNarrow(upperRow ? look.upperPicture : look.lowerPicture);
    SetSize(look.width, look.height);
}

void Game::Magnet::Update(double t) {
    MiniGameGlowPiece::Update(t);
    // The delta is added once per update, and the selection mark is not redrawn meanwhile. The
    // exact end value comes from the timer event, so rounding here does not last.
    if (strengthAnimation.active) {
        strength += strengthAnimation.delta;
        return;
    }
    if (!IsTwoPole()) return;
    Sprite *mark = pointer.GetLive();
    if (game->GetSelectedMagnet() == this) {
        // The wave runs from -1 to 1, so the side swings between 68 and 72 and the alpha between
        // 127 and 255.
        const float wave = std::cos(5.0f * float(t));
        if (mark) {
            const float side = 70 + 2 * wave;
            mark->SetSize(side, side);
            mark->SetAlpha(int(std::clamp((0.25f * wave + 0.75f) * 255.0f, 0.0f, 255.0f)));
        }
        SetAdditive(true);
    } else {
        SetAdditive(false);
        if (mark) mark->SetAlpha(0);
    }
}

// A flip takes three equal parts: slide off the track, turn by 180 degrees, slide back to where it
// started. OnTimer drives them, and the type changes at the end.
void Game::Magnet::StartFlip(float seconds) {
    if (!IsTwoPole()) return;
    flip.stepSeconds = seconds / 3;
    flip.startPos = Vec2{mX, mY};
    flip.outPos = Vec2{mX, homePos.y + (upperRow ? -kFlipOut : kFlipOut)};
    flip.active = true;
    flip.savedStrength = strength;
    SlideTo(kEaseLinear, flip.stepSeconds, flip.outPos.x, flip.outPos.y);
    SetTimer(flip.stepSeconds, kFlipTurn);
    if (seconds > 0) {
        // Taken at 100 updates a second, as in AnimateStrength, this carries the strength to its
        // negative: 0.8 over 1 s loses 0.016 per update and ends near -0.8. At kFlipDone the
        // type's sign is reversed and the strength goes back to 0.8, so the pull of the magnet
        // does not jump.
        flip.strengthDelta = -0.02f * strength / seconds;
        strengthAnimation.delta = flip.strengthDelta;
        strengthAnimation.active = true;
    }
}

void Game::Magnet::AnimateStrength(float target, float seconds) {
    SetTimer(seconds, kStrengthDone);
    strengthAnimation.target = target;
    // The step supposes 100 updates a second: from 0.5 to 1 in 1 s it is 0.005. For times up to
    // 0.01 s it is 0, and kStrengthDone sets the target in one go.
    strengthAnimation.delta = seconds > 0.01f ? (target - strength) * 0.01f / seconds : 0.0f;
    strengthAnimation.active = true;
    const Vec2 to = PlaceFor(target);
    SlideTo(kEaseLinear, seconds, to.x, to.y);
    if (Sprite *mark = pointer.GetLive()) mark->SetAlpha(0);
}

void Game::Magnet::OnTimer(int timerId) {
    switch (timerId) {
    case kFlipTurn: {
        // Brought into the range from 0 to below 360, so repeated flips do not let the rotation
        // grow: 180 goes to 0.
        float turned = std::fmod(mRotation + 180.0f, kDegreesPerTurn);
        if (turned < 0) turned += kDegreesPerTurn;
        RotateTo(turned, flip.stepSeconds, kEaseLinear);
        SetTimer(flip.stepSeconds, kFlipBack);
        break;
    }
    case kFlipBack:
        SlideTo(kEaseLinear, flip.stepSeconds, flip.startPos.x, flip.startPos.y);
        SetTimer(flip.stepSeconds, kFlipDone);
        break;
    case kFlipDone:
        // Restored together with the type change below; one without the other would leave the
        // magnet pulling the wrong way.
        strength = flip.savedStrength;
        strengthAnimation.active = false;
        flip.active = false;
        if (type == 2) type = 3;
        else if (type == 3) type = 2;
        Save();
        break;
    case kStrengthDone:
        strength = strengthAnimation.target;
        strengthAnimation.active = false;
        break;
    default:
        break;
    }
}

void Game::Magnet::OnMouseDown(BaseGameObj *, float, float, int, int) {
    game->OnMagnetPressed(this);
    PlaySfx(kMagnetSfx);
    // From here on the dragger receives the mouse and forwards it, so the drag goes on when the
    // pointer leaves the magnet.
    if (MagnetDragger *relay = game->GetDragger()) relay->Begin(this);
}

void Game::Magnet::OnMouseUp(BaseGameObj *, float, float, int, int) {
    PlaySfx(kMagnetSfx);
    game->OnMagnetReleased(this);
}

void Game::Magnet::OnMouseDrag(BaseGameObj *, float, float y) {
    // std::clamp needs its lower bound first, and the rows travel in opposite directions, so the
    // ends swap.
    const float top = upperRow ? homePos.y : farPos.y, bottom = upperRow ? farPos.y : homePos.y;
    const float at = std::clamp(y, top, bottom);
    // Home gives 1, the far end 0.2 and the middle 0.6, so a dragged magnet keeps some pull.
    strength = (1 - kMinStrength) * std::fabs(at - farPos.y) / kTravel + kMinStrength;
    SetPos(homePos.x, at);
    Save();
    game->OnMagnetDragged(this);
}

void Game::Magnet::Save() const {
    SetSceneVarFloat(MagnetKey("MAGNET_DATA_PERCENT_%d", number), strength);
    SetSceneVarInt(MagnetKey("MAGNET_DATA_TYPE_%d", number), type);
}

// Strength and type are enough, as the place follows from the strength. Without stored values the
// magnet stands at home with type 0.
void Game::Magnet::Load() {
    strength = GetSceneVarFloat(MagnetKey("MAGNET_DATA_PERCENT_%d", number), 1.0f);
    SetType(GetSceneVarInt(MagnetKey("MAGNET_DATA_TYPE_%d", number), 0));
    const Vec2 at = PlaceFor(strength);
    SetPos(at.x, at.y);
}

// ---- MagnetDragger

Game::MagnetDragger::MagnetDragger(Game *owner) : BaseGameObj(owner), game(owner) {
    // A 1280 by 768 mouse area in layer 1, the layer that Begin makes current; it stays off
    // between drags so that it does not catch other clicks.
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseBlocking(true);
    SetMouseEnabled(false);
    owner->AddToRender(1, this);
}

void Game::MagnetDragger::Begin(Magnet *magnet) {
    target = magnet;
    game->SetInputLayer(1);
    SetMouseEnabled(true);
}

void Game::MagnetDragger::OnMouseDrag(BaseGameObj *, float x, float y) {
    // A leg that stands takes no more pulls: the magnet stays where the win found it.
    if (game->IsSolved()) return;
    if (Magnet *magnet = target.GetLive()) magnet->OnMouseDrag(magnet, x, y);
}

void Game::MagnetDragger::OnMouseUp(BaseGameObj *, float x, float y, int button, int clickCount) {
    // Won during the drag: the input stays blocked until the game leaves.
    if (!game->IsSolved()) game->SetInputLayer(0);
    SetMouseEnabled(false);
    if (Magnet *magnet = target.GetLive()) magnet->OnMouseUp(magnet, x, y, button, clickCount);
    target.Reset();
}

// ---- Valve

Game::Valve::Valve(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : Sprite(owner), game(owner), kind(GetIndexFromNameEndN(id, 2, 2) + 1) {
    owner->AddToRender(0, this);
    PlaceSpriteFromRecord(this, record);
    SetName(id);
    SetMouseListener(this);
    SetMouseBlocking(true);
    // Invisible until the pointer enters; a click flashes it at full alpha.
    SetAlpha(0);
}

void Game::Valve::OnMouseUp(BaseGameObj *, float, float, int, int) {
    game->OnValveAction(kind);
    SetAlpha(255);
    FadeLinear(this, 0, 0.5f);
}

void Game::Valve::OnMouseEnter(BaseGameObj *) {
    FadeLinear(this, 100, 0.25f);
    ShowWorkCursor(game);
}

void Game::Valve::OnMouseLeave(BaseGameObj *) {
    FadeLinear(this, 0, 0.5f);
    ShowArrowCursor(game);
}

// ---- Bone

Game::Bone::Bone(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : Sprite(owner), group(GetIndexFromNameEndN(id, 5, 2) + 1), index(GetIndexFromNameEndN(id, 2, 2) + 1) {
    owner->AddToRender(0, this);
    PlaceSpriteFromRecord(this, record);
    SetName(id);
}

// The pivot is kept twice: in scene coordinates for placing the chain, and in the bone's own for
// turning about it. UpdateAngle multiplies the local pair by the half sizes to get back to scene
// distances.
void Game::Bone::SetPivot(Vec2 scenePoint) {
    pivot = scenePoint;
    const Vec2 local = SceneToLocal(scenePoint.x, scenePoint.y);
    mPivotU = local.x;
    mPivotV = local.y;
    mRotateAboutCentre = false;
}

void Game::Bone::AddMagnet(Magnet *magnet, float weight) {
    magnets.emplace_back(magnet);
    weights.push_back(weight);
}

// The offset is taken from the two pivots at rest, so both must be set first: bones 1 and 2 give
// (127, 15). Clearing isRoot takes the child out of the scene's own update loop, since its parent
// turns it.
void Game::Bone::SetChild(Bone *bone) {
    child = bone;
    if (!bone) return;
    jointOffset = Vec2{bone->pivot.x - pivot.x, bone->pivot.y - pivot.y};
    bone->isRoot = false;
}

// Adds strength times weight times sign over the magnets, limits the sum to -1 to 1 and scales it
// by maxAngle and direction. With the level 0 types and every strength at 1, the kT1 weights give
// -0.4 from the upper row and -0.35 from the lower, so a bone with direction 1 stands at -0.75 of
// maxAngle. A bone without weights returns before touching its child.
void Game::Bone::UpdateAngle(double t) {
    if (weights.empty()) return;
    float sum = 0;
    for (size_t i = 0; i < magnets.size(); ++i)
        if (const Magnet *magnet = magnets[i].GetLive()) sum += magnet->strength * weights[i] * magnet->Sign();
    sum = std::clamp(sum, -1.0f, 1.0f);
    const float angle = maxAngle * sum * direction;
    aligned = std::fabs(angle) < kAlignedDegrees;
    SetAdditive(aligned);
    SetRotation(angle);
    Bone *next = child.GetLive();
    if (!next) return;
    // The child's pivot is carried round with the parent, but its angle comes from its own weights
    // and is not added to the parent's. Its position is worked back from the moved pivot.
    const Vec2 joint = Rotated(jointOffset, angle);
    next->pivot = Vec2{pivot.x + joint.x, pivot.y + joint.y};
    next->SetPos(next->pivot.x - next->mPivotU * next->mHalfWidth, next->pivot.y - next->mPivotV * next->mHalfHeight);
    next->UpdateAngle(t);
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner, true), game(owner) {
    Setup(1, 640, 384, 1280, 768);
}

// The two items can come in either order; each sets its game variable, and StartPlayWhenReady
// waits until both are set. Anything else in hand gets the answer and ends here.
void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    const std::wstring held = HeldItem(game);
    if (held == kClockworkItem) {
        CompleteHintTask(game, kTaskClockwork);
        game->GetInventoryPanel()->RemoveHeldItem();
        SetGameVarBool(BonusKeys::kPawSpiderClockwork, true);
        PlaySfx("CE_toy_store/metal_insert");
        game->RefreshVisualState(game->GetLevelCounter(), 0.5f);
    } else if (held == kPawItem) {
        CompleteHintTask(game, kTaskPaw);
        game->GetInventoryPanel()->RemoveHeldItem();
        SetGameVarBool(BonusKeys::kPawSpiderHandTemplate, true);
        game->SetLevelCounter(kLegLevel);
        game->RefreshVisualState(kLegLevel, 0.5f);
        PlaySfx("CE_toy_store/mechanical_paw_insert");
    } else {
        AnswerUnusedItem(game, L"bb_there_is_an_item_missing_here");
        return;
    }
    game->StartPlayWhenReady();
}

// ---- the scene

Game::CE_ToyStore_PawSpider_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

// Objects become puzzle pieces by parts of their ids; magnets and bones, which are looked up by
// number later, are also kept in handle lists. Other ids go to the base.
BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    const auto has = [&id](const char *part) { return id.find(part) != std::string::npos; };
    if (has("MAGNET")) {
        auto *magnet = new Magnet(this, id, record);
        magnets.emplace_back(magnet);
        return magnet;
    }
    if (has("LightButton")) return new Valve(this, id, record);
    if (has("MechanicLever")) {
        auto *bone = new Bone(this, id, record);
        bones.emplace_back(bone);
        return bone;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

int Game::GetLevelCounter() const {
    return GetSceneVarInt(kLevelKey, 0);
}

void Game::SetLevelCounter(int level) {
    SetSceneVarInt(kLevelKey, level);
}

bool Game::IsSolved() const {
    return GetGameState() == kStateSolved;
}

Game::Magnet *Game::FindMagnet(int number) const {
    for (const ObjHandle<Magnet> &held : magnets)
        if (Magnet *magnet = held.GetLive(); magnet && magnet->number == number) return magnet;
    return nullptr;
}

Game::Bone *Game::FindBone(int group, int index) const {
    for (const ObjHandle<Bone> &held : bones)
        if (Bone *bone = held.GetLive(); bone && bone->group == group && bone->index == index) return bone;
    return nullptr;
}

// Meant for a single run per scene: AddMagnet appends, so a second pass would count the magnets
// twice. Bones or magnets not found are passed over.
void Game::SetUpBones() {
    for (const LegBone &entry : kLeg) {
        Bone *bone = FindBone(kLegLevel, entry.index);
        if (!bone) continue;
        bone->SetPivot(entry.pivot);
        for (int number = 1; number <= kMagnets; ++number)
            if (Magnet *magnet = FindMagnet(number)) bone->AddMagnet(magnet, (*entry.weights)[number - 1]);
        if (entry.direction < 0) bone->InvertDirection();
    }
    // The chains once every pivot is known.
    for (const LegBone &entry : kLeg)
        if (Bone *bone = FindBone(kLegLevel, entry.index); bone && entry.child)
            bone->SetChild(FindBone(kLegLevel, entry.child));
}

void Game::Init() {
    MiniGameSceneBase::Init();
    dragger = new MagnetDragger(this);
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_toy_store.ogg", true);
    if (TextML *caption = GetTipText()) {
        caption->SetTextKey(L"BB_CE_TOY_STORE_PAW_SPIDE_MG_HINT");
        caption->mLocalU = 0;
        caption->mLocalV = 0.13f;
        caption->UpdateChildPosition();
    }
    // Set back because a win leaves the counter one higher, and RefreshVisualState would then hide
    // the pictures of the leg.
    SetLevelCounter(kLegLevel);
    bonesFrozen = false;
    SetUpBones();
    HideObject(Named(kClockworkPicture), 0);
    RefreshVisualState(GetLevelCounter(), 0);

    switch (GetGameState()) {
    case kStateInPlay:
        LoadMagnets();
        checkSuspended = false;
        break;
    case kStateSolved:
        // Already won: the saved magnets show the finished leg for 0.2 s and the game leaves.
        SetInputLayer(1);
        LoadMagnets();
        SetTimer(kEventLeave, 0.2);
        break;
    case kStateNotStarted:
        applyObj = new ApplyObj(this);
        ApplyLevelMagnetTypes(0);
        SaveMagnets();
        break;
    default:
        break;
    }
}

void Game::StartPlayWhenReady() {
    if (!GetGameVarBool(BonusKeys::kPawSpiderClockwork) || !GetGameVarBool(BonusKeys::kPawSpiderHandTemplate))
        return;
    SetGameState(kStateInPlay);
    if (ApplyObj *cover = GetApplyObj()) cover->Destroy();
    checkSuspended = false;
}

// Only roots are updated here, since a root updates its child. Angles follow the magnets even
// while the check is suspended, which lets the leg move during a skip; bonesFrozen stops them once
// the check has succeeded.
void Game::OnSceneUpdate(double) {
    // The caption keeps the size Init gave it: the base's fitting is not wanted here.
    if (!bonesFrozen)
        for (const ObjHandle<Bone> &held : bones)
            if (Bone *bone = held.GetLive(); bone && bone->group == currentLevel && bone->isRoot)
                bone->UpdateAngle(0.01);
    if (checkSuspended || GetLevelCounter() == 0) return;
    for (const ObjHandle<Bone> &held : bones)
        if (const Bone *bone = held.GetLive(); bone && bone->group == currentLevel && !bone->aligned) return;
    OnLevelSolved();
}

// Pressing a magnet without two poles clears the selection, and the turn-over button then does
// nothing.
void Game::OnMagnetPressed(Magnet *magnet) {
    selectedMagnet = magnet && magnet->IsTwoPole() ? magnet : nullptr;
}

// checkSuspended keeps the next update from solving again and raising the counter twice.
// currentLevel is left alone, so the lights and wheels set going still belong to the level just
// solved.
void Game::OnLevelSolved() {
    SetLevelCounter(GetLevelCounter() + 1);
    ShowLevelSolved(currentLevel);
    checkSuspended = true;
    bonesFrozen = true;
    SetInputLayer(1);
    if (GetLevelCounter() > kLegLevel) Win();
}

void Game::ShowLevelSolved(int level) {
    if (level != kLegLevel) return;
    for (const std::string &light : Lights(kLightsC))
        ShowObject(light, 0.5f);
    for (int n = 1; n <= kWheelsC; ++n)
        if (BaseGameObj *wheel = FindObject(Wheel('C', n))) wheel->mSpinSpeed = kWheelSpinC[n - 1];
}

void Game::Win() {
    CompleteHintTask(this, kTaskPlay);
    SetGameState(kStateSolved);
    SaveMagnets();
    SetTimer(kEventLeave, 1.5);
}

// At strength 0 the weighted sums vanish, so the leg straightens by itself within about a second.
// The check is off meanwhile, because the bones can align before kEventSlidOut and the win would
// then come twice.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    checkSuspended = true;
    SlideMagnetsOut();
}

void Game::SlideMagnetsOut() {
    for (const ObjHandle<Magnet> &held : magnets)
        if (Magnet *magnet = held.GetLive()) magnet->AnimateStrength(0.0f, 1.0f);
    SetTimer(kEventSlidOut, 1.0);
}

void Game::ApplyLevelMagnetTypes(int level) {
    for (const ObjHandle<Magnet> &held : magnets) {
        Magnet *magnet = held.GetLive();
        int type = 0;
        if (magnet && GetMagnetTypeForLevel(level, magnet->number, type)) magnet->SetType(type);
    }
}

void Game::SaveMagnets() {
    for (const ObjHandle<Magnet> &held : magnets)
        if (const Magnet *magnet = held.GetLive()) magnet->Save();
}

void Game::LoadMagnets() {
    for (const ObjHandle<Magnet> &held : magnets)
        if (Magnet *magnet = held.GetLive()) magnet->Load();
}

void Game::OnValveAction(int kind) {
    if (kind == kTurnOver) {
        Magnet *magnet = GetSelectedMagnet();
        if (!magnet || !magnet->IsTwoPole()) return;
        magnet->StartFlip(1.0f);
        SetInputLayer(1);
        SetInputLayerDelayed(0, 1.0);
    } else if (kind == kResetAll) {
        SetInputLayer(1);
        for (const ObjHandle<Magnet> &held : magnets)
            if (Magnet *magnet = held.GetLive()) magnet->AnimateStrength(1.0f, 1.0f);
        // A reset has two parts: strengths return to 1 in the first second, then two-pole magnets
        // of the wrong type flip in the next.
        SetTimer(kEventResetFlips, 1.0);
    }
}

void Game::RefreshVisualState(int level, float seconds) {
    currentLevel = level;
    for (const ObjHandle<Bone> &held : bones)
        if (Bone *bone = held.GetLive()) bone->FadeTo(bone->group == level ? 255 : 0, seconds, kEaseLinear);
    if (Bone *paw = FindBone(kLegLevel, kPawBone))
        paw->SetAlpha(GetGameVarBool(BonusKeys::kPawSpiderHandTemplate) ? 255 : 0);
    if (GetGameVarBool(BonusKeys::kPawSpiderClockwork)) ShowObject(Named(kClockworkPicture), seconds);

    const auto showAll = [&](const std::vector<std::string> &ids, bool shown) {
        for (const std::string &id : ids) {
            if (shown)
                ShowObject(id, seconds);
            else
                HideObject(id, seconds);
        }
    };
    showAll(Lights(kLightsA), level == 1);
    showAll(LevelPictures('A', kWheelsA), level == 1);
    showAll(Lights(kLightsB), level == 2);
    showAll(LevelPictures('B', kWheelsB), level == 2);
    showAll(Lights(kLightsC), level == kLegLevel);
    // The level C pictures also stand for level 0, but without the lights.
    showAll(LevelPictures('C', kWheelsC), level == kLegLevel || level == 0);

    // The lights start dark; the cast passes over ids that are not found or are not light maps.
    for (const auto &lights : {Lights(kLightsA), Lights(kLightsB), Lights(kLightsC)})
        for (const std::string &id : lights)
            if (auto *light = dynamic_cast<SceneLightMap *>(FindObject(id))) light->SetLit(false, 0.5f);
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kEventResetFlips: {
        // A leg that stood up meanwhile keeps its look and the input stays blocked.
        if (IsSolved()) break;
        bool differed = false;
        for (const ObjHandle<Magnet> &held : magnets) {
            Magnet *magnet = held.GetLive();
            int type = 0;
            if (!magnet || !GetMagnetTypeForLevel(GetLevelCounter(), magnet->number, type) || type == magnet->type)
                continue;
            magnet->StartFlip(1.0f);
            differed = true;
        }
        // Waits for the flips to end; if no type differed, the closing step runs directly in this
        // call.
        if (differed)
            SetTimer(kEventResetDone, 1.0);
        else
            OnTimer(kEventResetDone);
        break;
    }
    case kEventResetDone:
        if (IsSolved()) break;
        SetInputLayer(0);
        RefreshVisualState(GetLevelCounter(), 0);
        SaveMagnets();
        break;
    case kEventSlidOut:
        SetLevelCounter(GetLevelCounter() + 1);
        ShowLevelSolved(currentLevel);
        if (GetLevelCounter() > kLegLevel) Win();
        break;
    default:
        break;
    }
}

} // namespace Mire
