/*
 * Keeps the cave entrance in step with a few stored flags. Each Refresh method reads its flag and
 * sets pictures, catchers and close-up pieces to match; it runs on entry, when the close-up opens,
 * and after a step has changed the flag. A step tests the held item first, stores its flag, then
 * refreshes, since a refresh made before the flag would restore the old look. Movies and
 * animations with a follow-up go through plays, which learns of their end from the two forwarding
 * handlers. The first arrival hides the scene behind a cut scene, and the closing of that cut
 * scene hands the place to the player.
 */
#include "content/bonus_chapter/CE_CaveEntrance.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

// Compared with the id given to OnCloseUpOpened and passed to OpenCloseUp, whose null result the
// refresh methods take as "no close-up to set up".
const char kBushCloseUp[] = "CE-CaveEntrance-BushCU";
const char kDoorCloseUp[] = "CE-CaveEntrance-DoorCU";
const char kTreeCloseUp[] = "CE-CaveEntrance-TreeCU";

// Looked up and compared letter for letter, so both spellings, CATHCER and CATCHER, have to stay
// as they are.
const char kHeroes[] = "CATHCER_CLICK_HEROES";
const char kToCave[] = "CATHCER_TELEPORT_INSIDE_CAVE";
const char kNoteEntry[] = "CATCHER_CLOSEUP_HEROES_NOTE";
const char kBushEntry[] = "CATCHER_CLOSEUP_BUSH";
const char kDoorEntry[] = "CATCHER_CLOSEUP_DOOR";
const char kTreeEntry[] = "CATCHER_CLOSEUP_TREE";
// Taken out of play together for the heroes' video and put back together when it closes.
const char *const kCloseUpEntries[] = {kNoteEntry, kBushEntry, kDoorEntry, kTreeEntry};

const char kHeroesMovie[] = "HEROES_GO_MOVIE";
// Hidden at once when the video closes, and on each entry after that.
const char *const kHeroFigures[] = {"GEROI_1_VAO", "GEROI_2_VAO", "CE-CaveEntrance_shadow_f"};
const char kMatOnBush[] = "CE-CaveEntrance_kover_f";
const char kNotePicture[] = "CE-CaveEntrance-scene_paper_f";
const char kCloseUpMat[] = "CE-CaveEntrance-BushCU_mat_f";
const char kBushBack[] = "CE-CaveEntrance-BushCU_background_f";
const char kPutMat[] = "CATHCER_CLICK_PUT_CE_MAT";
const char kTakeHammer[] = "CATHCER_CLICK_TAKE_HAMMER";
const char kThorns[] = "KOLUCHKI_VAO";
const char kTowel[] = "POLOTENCE_VAO";
// The mat's animation in four parts; the thorns' end is the one the step waits for.
const char *const kMatParts[] = {kThorns, "KOLUCHKISPOLOTENCEM_VAO", "MOLOTOKSKOLUCHKAMI_VAO", kTowel};
// Shown in the door's close-up while the door is unlocked, hidden there before.
const char *const kSealShown[] = {"CE-CaveEntrance-DoorCU_eyes-light_lm", "CE-CaveEntrance-DoorCU_spider_f"};

const wchar_t kHeroesSeen[] = L"IsHeroesClick";
const wchar_t kBushUnlocked[] = L"isBrushUnlock";
const wchar_t kHammerTaken[] = L"isHammerTake";
const wchar_t kDoorUnlocked[] = L"isDoorUnlock";
const wchar_t kBarkState[] = L"barkState";
const wchar_t kNoteRead[] = L"isNoteRead";

// What HeldItem gives for an empty hand: a word, not an empty string.
const wchar_t kNothing[] = L"NOTHING";

constexpr int kHeroesMonolog = 0;
constexpr int kHeroesNote = 61;
// The tree's close-up stays shut for good in this state, which every entry sets.
constexpr int kBarkShut = 3;
// kSealSeconds times the input block, the seal's fade, the close-up's closing and the door's
// opening alike, so that they finish together; change it in one place.
constexpr float kHeldFade = 0.25f, kSealSeconds = 1.0f, kMovieFade = 0.3f;
enum Task { kTaskHeroes = 372, kTaskMat = 373, kTaskHammer = 374, kTaskSeal = 377 };

// Hiding and showing the held item are called on InventoryPanel, not on the base type the scene
// returns. Null when there is no panel or it is of another kind.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

CE_CaveEntrance::CE_CaveEntrance(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

// May be null: Init makes the door only when the catcher of the way in exists.
VaoDoors *CE_CaveEntrance::GetDoor() const {
    return door.GetLive();
}

// Null until a cut scene has been started during this visit.
CutSceneMonolog *CE_CaveEntrance::GetMonolog() const {
    return monolog.GetLive();
}

void CE_CaveEntrance::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_cave_entrance.ogg", true);
    CreateParticleEffectExt(L"rain2", 7, 1, 0);
    // The leaves are already falling when the scene is first drawn.
    if (MagicParticleEffect *leaves = CreateParticleEffectExt(L"CH1-Ferry/listo4ki_parom_1", 7, 1, 0))
        leaves->StartAtInterval1(10.0f);
    // The door is built on the catcher of the way in. Both start out unusable, and RefreshDoor
    // enables them once the unlock flag is set.
    if (BaseGameObj *way = FindStepObject(this, kToCave)) door = new VaoDoors(this, L"vaoDoor", 20, *way, nullptr);
    SetDoorClickable(door, false);
    SetInPlay(this, kToCave, false);
    // Has to come before RefreshTree, which leaves the tree's entry alone in any other state.
    SetSceneVarInt(kBarkState, kBarkShut);

    // Zero seconds and no remark: the stored state appears at once and silently. The video branch
    // below comes later so that it can override what these calls put in play.
    RefreshBush(0, false);
    RefreshDoor(0, false);
    RefreshTree(0, false);
    RefreshNote(0);

    // The video is seen only once it has closed: leaving during it replays it on the next entry.
    if (!Flag(kHeroesSeen)) {
        for (const char *entry : kCloseUpEntries)
            SetInPlay(this, entry, false);
        SetInPlay(this, kToCave, false);
        // The video shows the heroes walking in, so the door stands open behind it until
        // OnMonologClosing shuts it.
        if (VaoDoors *open = door.GetLive()) open->ShowOpen();
        // Stays set until OnMonologClosing clears it; a cut scene that didn't get there would
        // leave the scene undrawn.
        HideSceneLayer = true;
        StartHeroesVideo();
    } else {
        SetInPlay(this, kHeroes, false);
        for (const char *figure : kHeroFigures)
            HideStepObject(this, figure, 0);
    }
}

// Only starts the cut scene. The movie and the voice follow in OnMonologStarted, which recognises
// it by kHeroesMonolog. Used for the first arrival and for a click on the heroes.
void CE_CaveEntrance::StartHeroesVideo() {
    StartSilentCutScene(this, kHeroesMonolog, monolog);
}

// ---- refresh

void CE_CaveEntrance::RefreshBush(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_CAVE_ENTRANCE_BUSH_CU_OPEN", 0);
    CloseUpLoaderBase *bush = OpenCloseUp(this, kBushCloseUp);
    const bool matLaid = Flag(kBushUnlocked);
    // This mat lies in the scene itself, so it is set whether or not the close-up is open.
    ShowOrHideStep(this, kMatOnBush, matLaid, seconds);
    if (bush) {
        ShowOrHideStep(this, kCloseUpMat, matLaid, seconds);
        // The hammer is free only under the mat, and only once.
        SetInPlay(this, kTakeHammer, matLaid && !Flag(kHammerTaken));
        if (matLaid) {
            // The laid mat can't be laid again, and the four parts jump to their last frames, so a
            // reopened close-up shows the result without playing it.
            SetInPlay(this, kPutMat, false);
            for (const char *part : kMatParts)
                bush->ShowVertexAnimLastFrame(part, seconds);
        }
    }
    // With the hammer gone the bush has nothing left to give, so its close-up can't be entered any
    // more.
    if (Flag(kHammerTaken)) SetInPlay(this, kBushEntry, false);
}

void CE_CaveEntrance::RefreshDoor(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_CAVE_ENTRANCE_DOOR_CU_OPEN", 0);
    const bool unlocked = Flag(kDoorUnlocked);
    // Works in one direction: nothing here locks the door again. The locked look comes from Init
    // or OnMonologClosing.
    if (unlocked) {
        SetInPlay(this, kDoorEntry, false);
        SetDoorClickable(door, true);
        SetInPlay(this, kToCave, true);
    }
    if (OpenCloseUp(this, kDoorCloseUp))
        for (const char *id : kSealShown)
            ShowOrHideStep(this, id, unlocked, seconds);
}

void CE_CaveEntrance::RefreshTree(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_CAVE_ENTRANCE_TREE_CU_OPEN", 0);
    // Any state below kBarkShut leaves the tree's entry and its two pictures untouched.
    if (GetSceneVarIntIn(kBarkState, 0, 0, kBarkShut) != kBarkShut) return;
    SetInPlay(this, kTreeEntry, false);
    HideStepObject(this, "CE-CaveEntrance_CUtreezap_f", seconds);
    HideStepObject(this, "CE-CaveEntrance_CUtreespider_f", seconds);
}

// Nothing writes the note's flag: the note stays readable for good.
void CE_CaveEntrance::RefreshNote(float seconds) {
    if (!Flag(kNoteRead)) return;
    SetInPlay(this, kNoteEntry, false);
    HideStepObject(this, kNotePicture, seconds);
}

// ---- the heroes' video

void CE_CaveEntrance::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kHeroesMonolog) return;
    // Drawn above the scene layer, which is hidden behind the video on the first arrival.
    if (BaseGameObj *movie = FindStepObject(this, kHeroesMovie)) {
        // Taken out of its present layer before it is added to layer 1, so that it isn't listed
        // twice.
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    PlayVoice(L"Res/Sounds/voices/CE_Other/Cave_Entrance_vhod_pesheru.ogg");
    // The movie's end, or its absence, closes the monologue that carries it.
    plays.PlayMovie(
        kHeroesMovie, 0,
        [this] {
            EndCutScene(monolog);
            Journal::AddNote(kHeroesNote, true);
        },
        false);
}

// plays holds the callback that closes the cut scene; without this call the movie's end would go
// unnoticed. OnVertexAnimEnd does the same for the thorns.
void CE_CaveEntrance::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void CE_CaveEntrance::OnMonologClosing(int id) {
    StopVoice();
    if (id != kHeroesMonolog) return;
    HideSceneLayer = false;
    ReleaseMovie(this, kHeroesMovie, kMovieFade);
    // Already there when the movie ran to its end: the journal keeps one.
    Journal::AddNote(kHeroesNote, true);
    // Stored at the closing, not at the start, so an entry cut short before this point counts as
    // unseen.
    SetFlag(kHeroesSeen);
    SetInPlay(this, kHeroes, false);
    for (const char *figure : kHeroFigures)
        HideStepObject(this, figure, 0);
    if (VaoDoors *closed = door.GetLive()) closed->ShowClosed();
    SetInPlay(this, kToCave, false);
    // Puts all four entries in play first; the refreshes then take out the finished ones. The tree
    // shows why the order matters: its entry comes into play here and RefreshTree shuts it again.
    // The other way round it would stay open.
    for (const char *entry : kCloseUpEntries)
        SetInPlay(this, entry, true);
    RefreshBush(0, false);
    RefreshDoor(0, false);
    RefreshTree(0, false);
    RefreshNote(0);
    CompleteHintTask(this, kTaskHeroes);
}

void CE_CaveEntrance::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
}

// ---- catchers

void CE_CaveEntrance::OnCatcherClick(const std::string &name, bool) {
    // An item in the hand makes the heroes ignore the click.
    if (name == kHeroes && HeldItem(this) == kNothing) StartHeroesVideo();
}

// The close-up's own pieces can be set only now that it is open, so the refresh made on entry is
// repeated here, this time with the remark.
void CE_CaveEntrance::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kBushCloseUp) {
        RefreshBush(0, true);
        // The towel answers anywhere on the close-up's picture.
        if (BaseGameObj *back = FindStepObject(this, kBushBack))
            if (BaseGameObj *towel = FindStepObject(this, kTowel))
                towel->SetHitRect(back->mX, back->mY, back->mWidth, back->mHeight);
    } else if (closeUpId == kDoorCloseUp) {
        RefreshDoor(0, true);
    } else if (closeUpId == kTreeCloseUp) {
        RefreshTree(0, true);
    }
}

// Each branch tests the held item before it changes anything, so a wrong item costs at most a
// remark.
void CE_CaveEntrance::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == kPutMat) {
        if (held != L"CE-MAT") return AnswerUnusedItem(this, L"BB_CE_CAVE_ENTRANCE_BUSH_CU_MATH_CLICK");
        PlaySfx("CE_cave_entrance/mat_branch");
        // The mat stays in the hand, unseen, until the thorns' part ends.
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(kHeldFade);
        // Three parts just play along; the thorns are left out here because they are started below
        // with the callback that completes the step.
        if (CloseUpLoaderBase *bush = OpenCloseUp(this, kBushCloseUp))
            for (const char *part : kMatParts)
                if (part != kThorns) bush->PlayVertexAnim(part, 0);
        // Neither the flag nor the inventory changes before MatLaid, so a step broken off here
        // leaves the mat unlaid.
        plays.PlayVertexAnim(kThorns, 0, [this] { MatLaid(); });
    } else if (name == kTakeHammer) {
        // The flag is tested as well as the hand, so a second click can't give a second hammer.
        if (held != kNothing || Flag(kHammerTaken)) return;
        SetFlag(kHammerTaken);
        RefreshBush(0, false);
        CloseCloseUpIfOpen(this, kBushCloseUp);
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-HAMMER", 0, 0, 0, 0, false);
        CompleteHintTask(this, kTaskHammer);
    } else if (name == "CATHCER_INSERT_SPIDER") {
        if (held != L"CE-SEAL") return AnswerUnusedItem(this, L"BB_CE_CAVE_ENTRANCE_DOOR_CU_SPIDER_APPLY");
        PlaySfx("CE_cave_entrance/insert_bug");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        SetInputLayer(1);
        plays.ReturnInput(kSealSeconds);
        CompleteHintTask(this, kTaskSeal);
        // Set before RefreshDoor, which reads it to decide between the locked and the unlocked
        // look.
        SetFlag(kDoorUnlocked);
        RefreshDoor(kSealSeconds, false);
        if (CloseUpLoaderBase *doorCloseUp = OpenCloseUp(this, kDoorCloseUp)) doorCloseUp->CloseAfter(kSealSeconds);
        OpenDoorAfter(door, kSealSeconds);
    } else if (name == "CATHCER_CLICK_CLOSE_NOTE") {
        if (held == kNothing) HoMsg::ShowText(L"BB_CE_CAVE_ENTRANCE_CLICK_NOTE", 0);
    }
}

void CE_CaveEntrance::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

// Second half of the mat's step, run when the thorns' animation ends. The hiding of the held item
// is undone before the mat is removed from the hand.
void CE_CaveEntrance::MatLaid() {
    if (InventoryPanel *panel = PanelOf(this)) {
        panel->ShowHeldItem(kHeldFade);
        panel->RemoveHeldItem();
    }
    CompleteHintTask(this, kTaskMat);
    SetFlag(kBushUnlocked);
    RefreshBush(0, false);
    // Comes last, so the player can click again only when the hammer's catcher is in place.
    plays.ReturnInput();
}

} // namespace Mire
