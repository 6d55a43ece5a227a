/*
 * Runs the pier from stored flags: RefreshStand and RefreshLever read them to set pictures and
 * catchers, while pick-ups, clicks and cut-scene endings change them and refresh again. A
 * cut-scene starts in Init or LeverTurned, then passes through OnMonologStarted, which plays its
 * movie, OnMonologClosing, which changes the pier, and OnMonologClosed. Beside this, the
 * creature's timers hand over to each other between rising and diving. Timer, animation-end and
 * movie-end events have to be passed on to plays, because the callbacks given to it carry the
 * lever's turn and the cut-scenes forward.
 */
#include "content/chapter1/Chapter1_Ferry.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSpriteExt.h"
#include "objects/Easing.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireRandom.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kNessy[] = "CH1-Ferry_nessy_f";
const char kStandCloseUp[] = "chapter1-ferry-CUstend";
const char kLeverCloseUp[] = "chapter1-ferry-CUmehanisnprichalivaniya";
const char kLeverAnim[] = "FerryRychka_VAO";
const char kLeavingMovie[] = "FERRY_1_MOVIE";
const char kReturnMovie[] = "FERRY_2_MOVIE";
const char kLeavingSound[] = "CH1-Ferry/ferry_1";
const char kReturnSound[] = "CH1-Ferry/ferry_2";

// Scene timers: the leaves' gust, and the creature's dive and its three places to surface.
enum Event { kEventLeaves = 0, kEventDive = 1, kEventRiseRight = 2, kEventRiseMiddle = 3, kEventRiseLeft = 4 };
// The ferry leaving after the escape, and coming back when the lever turns.
enum Monolog { kLeavingMonolog = 0, kReturnMonolog = 1 };

// Height at which a rise starts. RiseNessy lifts the creature 9 from here, to 340, and the dive
// brings it back to 349.
constexpr float kNessyY = 349;

// Scales a draw to a fraction. As a float the divisor rounds to 2147483648, and so does a draw of
// 2147483647, so the top result is exactly 1.
float Random01() {
    return float(NextRandom()) / 2147483647.0f;
}

// In this scene only the leaves' timing draws from CRand; the creature's timing and direction use
// other calls.
float GustRandom01() {
    return float(CRand()) / float(kCRandMax);
}

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// A missing object is passed over, so callers need no check of their own.
void SetVisibleStep(HoGameScene *scene, const std::string &id, bool visible) {
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->SetVisible(visible);
}

} // namespace

Chapter1_Ferry::Chapter1_Ferry(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

AnimSpriteExt *Chapter1_Ferry::GetNessy() const {
    return nessy.GetLive();
}

CutSceneMonolog *Chapter1_Ferry::GetMonolog() const {
    return ferryMonolog.GetLive();
}

// The creature has to be an AnimSpriteExt: Init casts to that type, and rising and diving use its
// mirror and clip calls. Other ids keep the base class's choice.
BaseGameObj *Chapter1_Ferry::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id != kNessy) return HoGameScene::CreateObject(id, record);
    auto *creature = new AnimSpriteExt(this);
    creature->SetStaticImageNarrow(record.image);
    creature->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    return creature;
}

void Chapter1_Ferry::Init() {
    RefreshStand(0, false);
    RefreshLever(0, false);
    PlayAmbientMusic(L"Res/Sounds/Music/pirce.ogg", true);

    nessy = dynamic_cast<AnimSpriteExt *>(FindStepObject(this, kNessy));
    // Starts with none of the creature showing, so it stays out of sight until the first rise, 5
    // to 10 seconds later.
    if (AnimSpriteExt *creature = nessy.GetLive()) creature->ShowTopPart(0);
    SetTimer(kEventRiseRight, 5 + 5 * Random01());
    // The leaves gust as on the square: first a little after the visit begins, then now and then.
    SetTimer(kEventLeaves, 5 + 5 * GustRandom01());

    // The movies play above the scene, which hides its own layers while they run.
    for (const char *id : {kLeavingMovie, kReturnMovie})
        if (BaseGameObj *movie = FindStepObject(this, id)) {
            RemoveFromRender(movie);
            AddToRender(1, movie);
        }

    // IsPlayMorgana is set before the cut-scene starts, so later visits skip this block.
    // RefreshLever has already run above without DeleteFerry; the ferry's pictures go when
    // OnMonologClosing refreshes the lever again. HideSceneLayer stays on until that same point.
    if (GetGameVarInt(L"Is_Morgana_Jamp_From_Window", 0) != 0 && !Flag(L"IsPlayMorgana")) {
        SetFlag(L"IsPlayMorgana", true);
        HideSceneLayer = true;
        StartSilentCutScene(this, kLeavingMonolog, ferryMonolog);
        SetFlag(L"DeleteFerry", true);
    }
}

// The timers started by plays are offered to it first, and one it accepts goes no further. A rise
// sets only the dive timer and a dive sets only one rise timer, so the creature has a single step
// pending at a time.
void Chapter1_Ferry::OnTimer(int timerId) {
    if (plays.OnTimer(timerId)) return;
    AnimSpriteExt *creature = nessy.GetLive();
    switch (timerId) {
    case kEventLeaves:
        if (MagicParticleEffect_ext *leaves = FindMagicParticleEffect("LISTO4KI_PSPSPSH_PAROM")) leaves->Play();
        SetTimer(kEventLeaves, 14.1 + 10 * GustRandom01());
        break;
    case kEventRiseRight:
    case kEventRiseMiddle:
    case kEventRiseLeft: {
        const float x = timerId == kEventRiseRight ? 752 : (timerId == kEventRiseMiddle ? 592 : 292);
        // The position is set before RiseNessy, which slides from wherever the creature stands.
        // This also discards the drift of the last rise and dive.
        if (creature) creature->SetPos(x, kNessyY);
        RiseNessy();
        // Counted from the start of the rise, which itself takes 3 seconds, so the creature is
        // fully up for at least 5 seconds before it dives.
        SetTimer(kEventDive, 8 + (timerId == kEventRiseRight ? 5 * Random01() : RandomFloat(5)));
        break;
    }
    case kEventDive:
        if (creature) {
            // The dive goes on in the direction of the rise. Unmirrored from the right-hand place,
            // x runs 752 to 782 while rising and 782 to 812 while diving; mirrored, it runs 752 to
            // 722 to 692.
            creature->SlideTo(kEaseLinear, 3, creature->mX + (creature->mMirrorX ? -30 : 30), creature->mY + 9);
            creature->StartClipBottomTween(3, 0);
        }
        // A remainder of 0, 1 or 2 picks timer 2, 3 or 4, so this relies on the three rise events
        // keeping consecutive numbers.
        SetTimer(kEventRiseRight + NextRandom() % 3, 5 + RandomFloat(10));
        break;
    default:
        break;
    }
}

// The facing is drawn anew for each rise and stored in the sprite, where the later dive reads it
// back through mMirrorX. The slide and the clip both last 3 seconds, so the creature emerges as it
// moves.
void Chapter1_Ferry::RiseNessy() {
    AnimSpriteExt *creature = nessy.GetLive();
    if (!creature) return;
    const bool mirrored = (NextRandom() & 1) != 0;
    creature->SetMirror(mirrored, false);
    creature->SlideTo(kEaseLinear, 3, creature->mX + (mirrored ? -30 : 30), creature->mY - 9);
    creature->StartClipBottomTween(3, 0.5f);
}

// ---- refresh

void Chapter1_Ferry::RefreshStand(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_C1_FERRY_BOARD_OPEN");
    if (Flag(L"IS_CROSS_TAKEN")) {
        SetInPlay(this, "CATCHER_STAND_CU", false);
        HideStepObject(this, "CH1-Ferry_cross_f", seconds);
    } else {
        ShowStepObject(this, "CH1-Ferry_cross_f", seconds);
    }
}

// Rebuilds the barrier, ferry, lever and lamps from flags, so it can be called repeatedly. The way
// aboard is closed first and reopened only for a turned lever.
void Chapter1_Ferry::RefreshLever(float seconds, bool withRemark) {
    SetInPlay(this, "FERRY_INSIDE", false);
    if (withRemark) Remark(L"BB_C1_FERRY_LEVER_OPEN");
    if (Flag(L"isUp")) ShowVertexAnimLastFrame("SHLAGBAYM_VAO", 0);

    // The escape sank the ferry until the pump is taken from it.
    const bool afloat =
        GetGameVarBool(L"isPumpTaken_ch2_ferryinside") || GetGameVarInt(L"Is_Morgana_Jamp_From_Window", 0) == 0;
    // With the escape made and the pump still in place, PAROMTONET_VAO is chosen and PAROM_VAO
    // hidden. DeleteFerry then hides the chosen one too, leaving neither.
    const char *shown = afloat ? "PAROM_VAO" : "PAROMTONET_VAO";
    HideStepObject(this, afloat ? "PAROMTONET_VAO" : "PAROM_VAO", 0);
    if (Flag(L"DeleteFerry"))
        HideStepObject(this, shown, 0);
    else
        ShowStepObject(this, shown, 0);

    // IS_LEVER_PRESENT stays set after the turn, so turned is tested first and present matters
    // only for a lever not yet turned.
    const bool present = Flag(L"IS_LEVER_PRESENT"), turned = Flag(L"IS_LEVER_TURNED");
    const bool closeUpOpen = OpenCloseUp(this, kLeverCloseUp) != nullptr;
    if (turned) {
        SetInPlay(this, "FERRY_INSIDE", true);
        ShowStepObject(this, "CH1-Ferry_ruchka1_f", seconds);
        HideStepObject(this, "CH1-Ferry_ruchka2_f", seconds);
    } else {
        HideStepObject(this, "CH1-Ferry_ruchka1_f", seconds);
        if (present)
            ShowStepObject(this, "CH1-Ferry_ruchka2_f", seconds);
        else
            HideStepObject(this, "CH1-Ferry_ruchka2_f", seconds);
    }
    SetVisibleStep(this, "CH1-Ferry_redlm_lm2", !turned);
    SetVisibleStep(this, "CH1-Ferry_greenlm_lm2", turned);
    SetInPlay(this, "CATCHER_LEVER_CU", !turned);
    // What follows belongs to the lever's close-up and is skipped while that is shut. Opening it
    // calls this method again, which brings it up to date.
    if (!closeUpOpen) return;
    if (present || turned)
        ShowStepObject(this, kLeverAnim, seconds);
    else
        HideStepObject(this, kLeverAnim, seconds);
    if (turned)
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kLeverCloseUp)) open->ShowVertexAnimLastFrame(kLeverAnim, 0);
    SetInPlay(this, "CATHCER_LEVER_CLICK", !turned);
}

// ---- close-ups and items

void Chapter1_Ferry::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kStandCloseUp)
        RefreshStand(0, true);
    else if (closeUpId == kLeverCloseUp)
        RefreshLever(0, true);
}

// A lever already in place is tested before the held item, so it turns whatever the player holds.
// Setting it in and turning it therefore take two clicks.
void Chapter1_Ferry::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_BOARD_TEXT") {
        Remark(L"BB_C1_FERRY_BOARD_CLICK");
    } else if (name == "CATHCER_LEVER_CLICK") {
        const std::wstring held = HeldItem(this);
        if (Flag(L"IS_LEVER_PRESENT")) {
            PlaySfx("CH1-Ferry/turn_lever");
            // The turn holds the input until it ends, at once when the animation is missing.
            plays.PlayVertexAnim(kLeverAnim, 0, [this] { LeverTurned(); });
        } else if (held == L"FERRYLEVER") {
            // The flag comes before RefreshLever, which reads it to fade the lever in on the pier
            // and in the close-up.
            SetFlag(L"IS_LEVER_PRESENT", true);
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
            RefreshLever(0.25f, false);
            PlaySfx("CH1-Ferry/insert_lever_dock");
            CompleteHintTask(this, 98);
        } else {
            AnswerUnusedItem(this, L"BB_C1_FERRY_LEVER_CLICK");
        }
    }
}

// Runs when the lever's animation ends. IS_LEVER_TURNED is not set here but in OnMonologClosing,
// so the pier keeps its old state until the return movie is over.
void Chapter1_Ferry::LeverTurned() {
    CloseCloseUpIfOpen(this, kLeverCloseUp);
    SetInputLayer(0);
    StartSilentCutScene(this, kReturnMonolog, ferryMonolog);
}

// The flag is set before the refresh that reads it, and the close-up is shut last, after its
// contents are up to date.
void Chapter1_Ferry::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"CROSS") return;
    SetFlag(L"IS_CROSS_TAKEN", true);
    CompleteHintTask(this, 97);
    RefreshStand(0, false);
    CloseCloseUpIfOpen(this, kStandCloseUp);
}

void Chapter1_Ferry::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter1_Ferry::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// ---- the cut-scenes

void Chapter1_Ferry::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    if (id != kLeavingMonolog && id != kReturnMonolog) return;
    const char *movieId = id == kLeavingMonolog ? kLeavingMovie : kReturnMovie;
    // The movie's end ends the cut-scene; without the movie it ends at once.
    plays.PlayMovie(movieId, 0, [this] { EndCutScene(ferryMonolog); }, false);
    PlaySfx(id == kLeavingMonolog ? kLeavingSound : kReturnSound);
    if (BaseGameObj *movie = FindQuietly(this, movieId)) {
        // The movie starts fully transparent and fades in over 0.3 seconds, matching the fade-out
        // in ReleaseMovie.
        movie->SetAlpha(0);
        movie->FadeTo(255, 0.3f, 0);
    }
}

// The fade takes 0.3 seconds and the release waits 1, so the picture is gone before the movie is
// closed.
void Chapter1_Ferry::ReleaseMovie(const char *movieId, const char *sound) {
    if (MovieObj *movie = FindMovieObj(movieId)) {
        movie->CloseMovie(1);
        movie->FadeTo(0, 0.3f, 0);
    }
    StopSfx(sound);
}

void Chapter1_Ferry::OnMonologClosing(int id) {
    if (id == kLeavingMonolog) {
        HideSceneLayer = false;
        ReleaseMovie(kLeavingMovie, kLeavingSound);
        RefreshLever(0, false);
        Journal::AddNote(24, true);
    } else if (id == kReturnMonolog) {
        ReleaseMovie(kReturnMovie, kReturnSound);
        // All three flags change before RefreshLever, which then shows the ferry again, sets the
        // barrier to its last frame and opens the way aboard in one pass.
        SetFlag(L"DeleteFerry", false);
        SetFlag(L"isUp", true);
        SetFlag(L"IS_LEVER_TURNED", true);
        RefreshLever(0, false);
        CompleteHintTask(this, 99);
    }
}

void Chapter1_Ferry::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    // Said once the cut-scene has closed, not in OnMonologClosing, where the scene is still being
    // restored.
    if (id == kLeavingMonolog) Remark(L"BB_C1_FERRY_LEVER_MORGANA_ESCAPE");
}

} // namespace Mire
