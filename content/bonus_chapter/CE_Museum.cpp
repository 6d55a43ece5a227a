/*
 * Runs the museum hall as a set of stored flags and one light state, with refresh methods that
 * turn them into visible objects and usable catchers. A click, pick-up or drop handler first
 * writes its flag, then calls the matching refresh, so the same code serves both a live step and a
 * fresh entry through Init. Longer steps run through plays: input goes back to the player in the
 * callback at the end of the animation or movie. Taking the drug leads to the children's
 * cut-scene, whose closing changes the hall for good.
 */
#include "content/bonus_chapter/CE_Museum.h"

#include "content/BonusShared.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MapWindow.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kShowcaseCloseUp[] = "CE-Museum-ShowcaseCU";
const char kNoteCloseUp[] = "CE-Museum-ShowcaseInsideCU";
const char kTableCloseUp[] = "CE-Museum-TableCU";
const char kStairsCloseUp[] = "CE-Museum-StairsCU";

// The hall.
const char kShowcaseEntry[] = "CATCHER_CLOSEUP_SHOWCASE";
// The spelling of these ids is part of the key: objects are looked up by them and clicked names
// are compared with them exactly, so correcting a letter here alone would break the match.
const char kLitStairs[] = "CATHCER_CLICK_LIGHT_OFF";
const char kDarkStairs[] = "CATHCER_CLICK_LIGHT_ON";
const char kToRoof[] = "CATHCER_TELEPORT_TO_MUSEUM_ROOF";
const char kLeftLight[] = "CE-Museum_left-light_lm";
const char kStairsLight[] = "CE-Museum_light-stairs_f";
const char *const kBulbSparks[] = {"LAMP_1", "LAMP_2", "LAMP_3"};
const char kPosters[] = "POSTERS_NEW_VAO";
const char kPotionInHall[] = "CE-Museum_potion_f";
const char kWire[] = "inv_CE-WIRE_o";
const char kChildrenMovie[] = "BLOCK_LOCATION_MOVIE";
// The showcase.
const char kNotePicture[] = "CH1-Museum-Hall_hint_f";
const char kNoteEntry[] = "CATCHER_CLOSEUP_NOTE";
// The table.
const char kPutPotion[] = "CATHCER_PUT_POTION";
const char kBottleSource[] = "CE-Museum-TableCU_potion-bottle_o";
const char kBottleShadow[] = "CE-Museum-TableCU_shadow2_f";
const char kLeftFlask[] = "CATHCER_FINAL";
const char kTakeDrug[] = "CATHCER_FINAL_TAKE";
const char kPoured[] = "CE-Museum-TableCU_potion_a";
const char kPotionOnTable[] = "CE-Museum-TableCU_prepotion_f";
const char kPotionShadow[] = "CE-Museum-TableCU_shadow_f";
const char kLeftPour[] = "LEFT_FLASK_VAO";
const char kRightPour[] = "RIGHT_FLASK_VAO";
// The stairs.
const char kHelperSpot[] = "CATHCER_CLICK_SPIDER_APP";
const char kGoUp[] = "CATHCER_CLICK_TO_TELEPORTATION";
const char kHelperMovie[] = "HELPER_MOVIE";
const char kIdleMovie[] = "IDLE_MOVIE";

// Holds a Light value, while the other names in this group are used as yes-or-no flags. These
// strings are the keys of the stored progress, so a renamed key would lose what was saved under
// it.
const wchar_t kLightState[] = L"lightState";
const wchar_t kWentUp[] = L"IsTeleportationToMuseumRoof";
const wchar_t kWinderTaken[] = L"isTakeCE_WINDER";
const wchar_t kPawTaken[] = L"isTakeCE_PROTOTYPE_PAW";
const wchar_t kNoteTaken[] = L"isTakeJournalNote";
const wchar_t kPotionPut[] = L"isPutPotion";
const wchar_t kLeftPoured[] = L"isAppLeft";
const wchar_t kRightPoured[] = L"isAppRight";
const wchar_t kDrugTaken[] = L"isTakeProfit";
// Set when the drug is taken, and paired with the next flag, which is set when the cut-scene
// closes. Due without played means that the scene was interrupted, and Init then starts it again.
const wchar_t kChildrenDue[] = L"Is_Take_Potion_Most_Play";
const wchar_t kChildrenPlayed[] = L"Is_Take_Potion_Most_Play_AFTER_PLAY";
// Game-wide, as the stored files have it.
const wchar_t kCollapsed[] = L"CE_Museum_CollapseCome";

// What HeldItem gives for an empty hand; the click handlers compare with it before they let a
// plain click act.
const wchar_t kNothing[] = L"NOTHING";
const wchar_t kHall[] = L"CE-Museum";
const wchar_t kStreet[] = L"CE-Museum-street-scene";

// Stored as a number in the scene variable, so the values must keep their meaning. Play moves from
// 0 to 1 when the bulbs burst and from 1 to 2 when the helper has lit the stairs.
enum Light { kLit = 0, kBurst = 1, kHelperLit = 2 };
// Numbers handed to CompleteHintTask; they have to agree with the hint system's own numbering, so
// they can't be renumbered here alone.
enum Task {
    kTaskBulbs = 398,
    kTaskHelper = 399,
    kTaskPotion = 400,
    kTaskLeft = 401,
    kTaskRight = 402,
    kTaskDrug = 403,
    kTaskWire = 404,
    kTaskWinder = 405,
    kTaskPaw = 406
};
// Id of the cut-scene's monologue. OnMonologStarted and OnMonologClosing use it to ignore other
// monologues.
constexpr int kChildren = 0;
constexpr int kCollapseNote = 65, kShowcaseNote = 70;
constexpr int kWalkCursor = 1, kWalkUp = 7;
constexpr float kPosterShift = 50, kStepFade = 0.5f, kNoteFade = 0.3f, kPourFade = 0.3f, kHeldFade = 0.25f;
constexpr float kMovieRelease = 1.0f, kMovieFade = 0.25f;

// Does nothing when the catcher isn't found. A catcher inside a close-up therefore gets its cursor
// when that close-up opens, as kGoUp does, and not in Init.
void GiveWalkCursor(HoGameScene *scene, const char *catcherId) {
    if (MotionCatcher *catcher = FindStepCatcher(scene, catcherId)) {
        catcher->mCursorKind = kWalkCursor;
        catcher->mWalkDirection = kWalkUp;
    }
}

int LightState() {
    return GetSceneVarIntIn(kLightState, kLit, kLit, kHelperLit);
}

} // namespace

CE_Museum::CE_Museum(QuibApp *app, std::string parentSceneId) : KeySceneBase(app, parentSceneId, true) {}

// Null while the table close-up is closed, or when its source picture or flask wasn't found at
// opening, so callers must check the result.
DreamInteractiveObjExt *CE_Museum::GetBottle() const {
    return bottle.GetLive();
}

CutSceneMonolog *CE_Museum::GetMonolog() const {
    return monolog.GetLive();
}

void CE_Museum::Init() {
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    GiveWalkCursor(this, kLitStairs);
    // The right flask counts as poured from the start. Poured asks for both flags, so pouring the
    // left flask alone is enough to bring its closing remark.
    SetFlag(kRightPoured);
    // The shift is relative to the current position: a second call on the same object would move
    // the posters another 50.
    if (BaseGameObj *posters = FindStepObject(this, kPosters)) posters->SetPos(posters->mX + kPosterShift, posters->mY);

    RefreshShowcase(0, false);
    RefreshTable(0, false);
    RefreshCollapse();
    RefreshStairs(0);

    // A cut-scene left before its end starts again from its first phrase.
    if (Flag(kChildrenDue) && !Flag(kChildrenPlayed)) StartChildrenScene();
    // Until the children have played, the route from the hall to the street is open for hints;
    // OnMonologClosing closes it in both directions.
    if (!Flag(kChildrenPlayed))
        if (HintSystem *hints = HintsOf(this)) hints->OpenPath(kHall, kStreet);
}

// ---- refresh

void CE_Museum::RefreshShowcase(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MUSEUM_SHOWCASE_CU_OPEN", 0);
    const bool noteTaken = Flag(kNoteTaken);
    // The note's picture and entry belong to the showcase close-up, so they are touched only while
    // it is open. The next opening calls this method again and catches up.
    if (OpenCloseUp(this, kShowcaseCloseUp) && noteTaken) {
        HideStepObject(this, kNotePicture, seconds);
        SetInPlay(this, kNoteEntry, false);
    }
    // The winder, the paw and the note can be taken in any order; whichever comes last makes this
    // true. The close-up then shuts after the given time, and its entry in the hall goes out of
    // play even if the close-up is already closed.
    if (Flag(kWinderTaken) && Flag(kPawTaken) && noteTaken) {
        if (CloseUpLoaderBase *showcase = OpenCloseUp(this, kShowcaseCloseUp)) showcase->CloseAfter(seconds);
        SetInPlay(this, kShowcaseEntry, false);
    }
}

// Derives the table from three flags that are set in the order put, poured, taken. With put alone,
// the potion stands on the table and the left flask is in play; with put and poured, the poured
// picture shows and the drug can be taken; with all three, the table is empty and its catchers are
// off.
void CE_Museum::RefreshTable(float seconds, bool withRemark) {
    const bool put = Flag(kPotionPut), poured = Flag(kLeftPoured), taken = Flag(kDrugTaken);
    if (withRemark && !taken) HoMsg::ShowText(L"BB_CE_MUSEUM_TABLE_CU_OPEN", 0);
    // This picture is in the hall and not in the close-up, so it has to be updated before the
    // early return below.
    ShowOrHideStep(this, kPotionInHall, put && !taken, seconds);
    if (!OpenCloseUp(this, kTableCloseUp)) return;
    if (!put) {
        for (const char *id : {kPoured, kPotionOnTable, kPotionShadow})
            HideStepObject(this, id, seconds);
    } else if (!poured) {
        ShowStepObject(this, kPotionOnTable, seconds);
        HideStepObject(this, kPoured, seconds);
    } else {
        // The draggable bottle has done its work once its contents are poured; hiding it here also
        // covers a table reopened after the pouring.
        if (DreamInteractiveObjExt *live = bottle.GetLive()) live->Hide(seconds);
        ShowStepObject(this, kPoured, seconds);
        HideStepObject(this, kPotionOnTable, seconds);
    }
    SetInPlay(this, kPutPotion, !put);
    SetInPlay(this, kLeftFlask, put && !poured);
    SetInPlay(this, kTakeDrug, put && poured);
    // Must come last: with the drug taken, poured is still set, so the code above has just shown
    // the poured picture and put kTakeDrug in play. This step undoes both.
    if (taken) {
        for (const char *id : {kPoured, kPotionOnTable, kPotionShadow})
            HideStepObject(this, id, seconds);
        for (const char *catcher : {kPutPotion, kLeftFlask, kTakeDrug})
            SetInPlay(this, catcher, false);
    }
}

void CE_Museum::RefreshCollapse() {
    if (GetGameVarBool(kCollapsed)) {
        // Off the screen: the street can no longer be reached from here.
        if (BaseGameObj *back = GetBackCatcher()) back->SetPos(-5000, 0);
    } else {
        HideStepObject(this, kWire, 0);
    }
}

// Works in two parts: the hall's catchers and lights are set on every call, the catchers in the
// stairs close-up only while it is open. OnCloseUpOpened calls this again so that the close-up
// gets its share.
void CE_Museum::RefreshStairs(float seconds) {
    const int state = LightState();
    const bool stairsOpen = OpenCloseUp(this, kStairsCloseUp) != nullptr;
    // These two states differ only in the hall. In state 0 the lit catcher is in play and both
    // lights show; in state 1 the dark catcher replaces it and both lights are hidden. In both,
    // the helper's spot waits and the way up is shut.
    if (state == kLit || state == kBurst) {
        SetInPlay(this, kToRoof, false);
        SetInPlay(this, kLitStairs, state == kLit);
        SetInPlay(this, kDarkStairs, state == kBurst);
        ShowOrHideStep(this, kLeftLight, state == kLit, seconds);
        ShowOrHideStep(this, kStairsLight, state == kLit, seconds);
        if (stairsOpen) {
            SetInPlay(this, kGoUp, false);
            SetInPlay(this, kHelperSpot, true);
        }
    } else if (state == kHelperLit) {
        SetInPlay(this, kLitStairs, false);
        if (stairsOpen) {
            SetInPlay(this, kHelperSpot, false);
            SetInPlay(this, kGoUp, true);
        }
        // After the helper has lit the stairs, the dark catcher stays in play until the player has
        // gone up once. From then on the roof catcher takes its place and the stairs light shows;
        // the left light stays out.
        const bool wentUp = Flag(kWentUp);
        SetInPlay(this, kDarkStairs, !wentUp);
        SetInPlay(this, kToRoof, wentUp);
        if (wentUp) ShowStepObject(this, kStairsLight, seconds);
        HideStepObject(this, kLeftLight, seconds);
    }
}

// ---- the children and the collapse

void CE_Museum::StartChildrenScene() {
    // Drawn above the interface, over the hidden scene layer.
    if (BaseGameObj *movie = FindStepObject(this, kChildrenMovie)) {
        // The movie is taken out of its present render layer before it is added to layer 1, so
        // that it isn't registered in two places at once.
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    StartCutScene(this, kChildren, monolog,
                  {{L"", 3.0f}, {L"TT_CE_MUSEUM_CHILD_1", 2.0f}, {L"TT_CE_MUSEUM_CHILD_2", 2.0f}, {L"", 2.0f}});
}

// The scene waits for the drug's congratulation window to close. TableClick has already set
// kChildrenDue by then, so leaving the hall while the window is up doesn't lose the scene.
void CE_Museum::OnCongratulationClosed(std::wstring itemId) {
    if (itemId == L"CE-DRUG") StartChildrenScene();
}

void CE_Museum::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kChildren) return;
    // Has to be undone when the monologue closes, or the hall would stay hidden; OnMonologClosing
    // does so.
    HideSceneLayer = true;
    // The movie's end, or its absence, closes the monologue that carries it.
    plays.PlayMovie(kChildrenMovie, 0, [this] { EndCutScene(monolog); }, false);
    PlayVoice(L"Res/Sounds/voices/CE_Other/museum_boys.ogg");
}

// Makes the collapse permanent: it stops the voice, brings the scene layer back, fades the movie,
// then writes the journal, the game variables and the hint paths. Setting kChildrenPlayed at the
// end keeps Init from starting the scene again.
void CE_Museum::OnMonologClosing(int id) {
    if (id != kChildren) return;
    StopVoice();
    HideSceneLayer = false;
    if (auto *movie = dynamic_cast<MovieObj *>(FindStepObject(this, kChildrenMovie))) {
        movie->CloseMovie(kMovieRelease);
        movie->FadeTo(0, kMovieFade, 0);
    }
    Journal::AddNote(kCollapseNote, true);
    // The variable must be set before RefreshCollapse, which reads it to decide between moving the
    // back catcher away and hiding the wire.
    SetGameVarBool(kCollapsed, true);
    RefreshCollapse();
    // RefreshCollapse only hides the wire before the collapse and never shows it, so the wire
    // hidden on entry has to be brought back here.
    ShowStepObject(this, kWire, 0);
    SetGameVarBool(BonusKeys::kLiftWorks, true);
    HoMsg::ShowText(L"BB_CE_MUSEUM_CHILD_BLOCK", 0);
    if (HintSystem *hints = HintsOf(this)) {
        hints->ClosePath(kHall, kStreet);
        hints->ClosePath(kStreet, kHall);
    }
    Map::SetInsideCaveLocationsBlocked(false);
    SetGameVarBool(BonusKeys::kMuseumTookTheMap, true);
    SetFlag(kChildrenPlayed);
}

void CE_Museum::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// ---- close-ups and pick-ups

void CE_Museum::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kShowcaseCloseUp) {
        RefreshShowcase(0, true);
    } else if (closeUpId == kTableCloseUp) {
        auto *source = dynamic_cast<AnimSprite *>(FindStepObject(this, kBottleSource));
        BaseGameObj *flask = FindStepObject(this, kLeftFlask);
        // Both the picture and its target flask are needed to build the draggable bottle; if
        // either is missing, the table opens without it and the handle stays empty.
        if (source && flask) {
            auto *carried = new DreamInteractiveObjExt(source, this, flask, this);
            if (BaseGameObj *shadow = FindStepObject(this, kBottleShadow)) carried->SetShadow(shadow);
            bottle = carried;
        }
        // Comes after the bottle is stored in its handle, because the refresh hides the bottle
        // through that handle when the left flask is already poured.
        RefreshTable(0, true);
        SetMouseInput(this, kLeftPour, false);
    } else if (closeUpId == kStairsCloseUp) {
        GiveWalkCursor(this, kGoUp);
        // The idle helper shows only between lighting the stairs and the first walk up, since
        // going up returns the helper to the inventory.
        if (!Flag(kWentUp) && LightState() == kHelperLit) PlayIdleHelper();
        RefreshStairs(0);
    }
}

void CE_Museum::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kTableCloseUp) {
        // The bottle made at opening is destroyed with its close-up, so each opening builds a new
        // one and the old one isn't left behind.
        if (DreamInteractiveObjExt *live = bottle.GetLive()) DestroyObject(live);
        bottle = nullptr;
    } else if (closeUpId == kNoteCloseUp) {
        // The note counts as taken when its close-up is closed, not when it is opened. The refresh
        // then removes its picture and entry from the showcase, or shuts the showcase if the
        // winder and the paw are already gone.
        SetFlag(kNoteTaken);
        RefreshShowcase(kNoteFade, false);
        Journal::AddNote(kShowcaseNote, true);
    }
}

void CE_Museum::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-WINDER") {
        SetFlag(kWinderTaken);
        CompleteHintTask(this, kTaskWinder);
        RefreshShowcase(0, false);
    } else if (itemId == L"CE-PROTOTYPE-PAW") {
        SetFlag(kPawTaken);
        CompleteHintTask(this, kTaskPaw);
        RefreshShowcase(0, false);
    } else if (itemId == L"CE-WIRE") {
        CompleteHintTask(this, kTaskWire);
    }
}

// ---- catchers

void CE_Museum::OnCatcherClick(const std::string &name, bool) {
    // Works only with an empty hand. The refresh below takes this catcher out of play in the burst
    // state, so the bulbs burst once.
    if (name != kLitStairs || HeldItem(this) != kNothing) return;
    SetSceneVarInt(kLightState, kBurst);
    CompleteHintTask(this, kTaskBulbs);
    RefreshStairs(0);
    for (const char *sparks : kBulbSparks)
        if (auto *effect = dynamic_cast<MagicParticleEffect *>(FindStepObject(this, sparks))) effect->Play();
    HoMsg::ShowText(L"BB_CE_MUSEUM_IS_LIGHT_OFF", 0);
    PlaySfx("CE_museum/light_bulb");
}

void CE_Museum::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATHCER_CLICK_NOTE_TEXT") {
        if (held == kNothing) HoMsg::ShowText(L"BB_CE_MUSEU_NOTE_READ", 0);
    } else if (name == "CATHCER_CLICK_CLOSE_NOTE_PAW") {
        // The last entry in the list is the close-up opened most recently; the check for an empty
        // list guards back().
        if (held == kNothing && !mOpenCloseUps.empty()) mOpenCloseUps.back()->Close();
    } else {
        // Both handlers receive the name, but their ids don't overlap and are compared whole, so
        // at most one of them acts. CATHCER_FINAL, for example, doesn't match CATHCER_FINAL_TAKE.
        TableClick(name, held);
        StairsClick(name, held);
    }
}

void CE_Museum::TableClick(const std::string &name, const std::wstring &held) {
    if (name == kPutPotion) {
        if (held != L"CE-POTION") return AnswerUnusedItem(this, L"BB_CE_MUSEUM_TABLE_CU_PUT_POTION");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        SetFlag(kPotionPut);
        CompleteHintTask(this, kTaskPotion);
        RefreshTable(kStepFade, false);
        PlaySfx("CE_museum/put_probirka");
        // Input moves to layer 1 while the potion fades in and is returned after the same 0.5 that
        // the refresh was given.
        SetInputLayer(1);
        plays.ReturnInput(kStepFade);
    } else if (name == kLeftFlask) {
        // A click on the flask gives only a hint; the pouring itself starts in OnDropped, when the
        // bottle is dragged.
        if (held == kNothing) HoMsg::ShowText(L"BB_CE_MUSEUM_TABLE_CU_POTION_HINT", 0);
    } else if (name == kTakeDrug) {
        if (held != kNothing) return;
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-DRUG", 0, 0, 0, 0, false);
        SetFlag(kDrugTaken);
        CompleteHintTask(this, kTaskDrug);
        RefreshTable(0, false);
        // Set before the close-up closes and before the congratulation ends, so the cut-scene is
        // already recorded as owed whichever way the player leaves.
        SetFlag(kChildrenDue);
        CloseCloseUpIfOpen(this, kTableCloseUp);
    }
}

// Starts the pouring: the bottle vanishes at once, the pour animation takes its place, and Poured
// records the result when the animation ends. Input stays on layer 1 from here until Poured
// returns it.
void CE_Museum::OnDropped(DreamInteractiveObj *obj) {
    DreamInteractiveObjExt *live = bottle.GetLive();
    if (!live || obj != live) return;
    // Nothing to pour before the potion is on the table: the bottle goes back to its place.
    if (!Flag(kPotionPut)) return live->ReturnHome();
    SetInputLayer(1);
    live->Hide(0);
    PlaySfx("CE_museum/pour_liquid");
    plays.PlayVertexAnim(kLeftPour, 0, [this] { Poured(true); });
}

void CE_Museum::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Animations started through plays are handled there and run their own callback; the return
    // keeps such an end from being counted a second time below.
    if (plays.OnVertexAnimEnd(obj)) return;
    // The right flask is never started here; its end still counts as its pouring.
    if (obj && obj->GetName() == kRightPour) Poured(false);
}

// Finishes a pouring. The flag is written before the refresh, which needs it to swap the standing
// potion for the poured picture over 0.5 while the left pour animation fades out over 0.3.
void CE_Museum::Poured(bool left) {
    SetFlag(left ? kLeftPoured : kRightPoured);
    CompleteHintTask(this, left ? kTaskLeft : kTaskRight);
    RefreshTable(kStepFade, false);
    if (left) FadeStep(this, kLeftPour, 0, kPourFade);
    plays.ReturnInput();
    if (Flag(kLeftPoured) && Flag(kRightPoured)) HoMsg::ShowText(L"BB_CE_MUSEUM_TABLE_CU_AFTER_POTION_APP", 0);
}

void CE_Museum::StairsClick(const std::string &name, const std::wstring &held) {
    if (name == kHelperSpot) {
        if (held != L"CE-HELP") return AnswerUnusedItem(this, L"BB_CE_MUSEUM_HELPER_LIHGT");
        // The helper is only hidden for the length of the movie. It leaves the inventory in
        // StairsLit, together with the change of light state, so a movie that doesn't reach its
        // end changes neither.
        if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(kHeldFade);
        plays.PlayMovie(kHelperMovie, 0, [this] { StairsLit(); });
        PlaySfx("CE_museum/helper_light");
    } else if (name == kGoUp) {
        if (held != kNothing) return;
        // The helper comes back, quietly, on the way up.
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-HELP", 0, 0, 0, 0, true);
        SetFlag(kWentUp);
        // The roof catcher has been out of play until now, so it is enabled before the click is
        // made on it. The stored flag lets RefreshStairs enable it on later entries.
        SetInPlay(this, kToRoof, true);
        if (BaseGameObj *way = FindStepObject(this, kToRoof)) ClickOnPlayersBehalf(way);
    }
}

// Runs when the helper's movie ends. The state is stored before the refresh so that the helper's
// spot goes out of play and the way up comes in; input returns after the held helper has been
// removed.
void CE_Museum::StairsLit() {
    FadeStep(this, kHelperMovie, 0, kPourFade);
    SetSceneVarInt(kLightState, kHelperLit);
    CompleteHintTask(this, kTaskHelper);
    RefreshStairs(0);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    plays.ReturnInput();
    HoMsg::ShowText(L"BB_CE_MUSEUM_IS_LIGHT_ON", 0);
    PlayIdleHelper();
}

// Needs the stairs close-up open, because the movie is found and played through it; otherwise it
// does nothing. Looping is set before the start so that the helper keeps moving until the player
// leaves.
void CE_Museum::PlayIdleHelper() {
    CloseUpLoaderBase *stairs = OpenCloseUp(this, kStairsCloseUp);
    if (!stairs) return;
    if (MovieObj *idle = stairs->FindMovieObj(kIdleMovie)) {
        idle->SetLooped();
        stairs->PlayMovie(kIdleMovie, 0);
    }
}

} // namespace Mire
