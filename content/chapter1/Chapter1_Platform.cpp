/*
 * Runs the platform scene as a set of small state machines kept in variables: the cap's state in
 * capState and a scene variable, the balloon's in a scene variable of its own. Clicks, pick-ups,
 * timers and movie ends change a state first, then RefreshCap or RefreshBalloon works out from it
 * what is visible and clickable, so the same functions serve loading, play and a reopened
 * close-up. Movies and timers started through the scripted plays come back to them through OnTimer
 * and OnMovieEnd. While a motion or movie runs the input layer is raised to 1, and the step that
 * ends it must put the layer back.
 */
#include "content/chapter1/Chapter1_Platform.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/PickUpObject.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kCapCloseUp[] = "ch1-platform-hatCU";
const char kLetterCloseUp[] = "ch1-platform-hatletterCU";
const char kBalloonCloseUp[] = "Chapter1-Platform-baloonCU";
const char kNote[] = "ch1-platform-hatCU_zapiska_f";
const wchar_t kAmbience[] = L"Res/Sounds/Music/CH1-Platform_amb.ogg";

// Scene timer ids, told apart in OnTimer after the scripted plays have had the first look at the
// id.
enum Event { kEventCapMoved = 0, kEventNoteRead = 1 };
// Kept as plain numbers in the scene variable "baloonState", so a changed value would give stored
// progress another meaning.
enum BalloonState { kBoltFast = 0, kBoltUndone = 1, kBalloonTaken = 2 };

// Ties the cut-scene started in Init to the id that OnMonologClosing checks.
const int kShadowMonolog = 0;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// Sets the alpha by a fade of zero seconds, so a refresh shows its result without a transition.
void SetAlpha(HoGameScene *scene, const std::string &id, int alpha) {
    FadeStep(scene, id, alpha, 0);
}

} // namespace

Chapter1_Platform::Chapter1_Platform(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

// Null unless the first visit's cut-scene is alive, since only that branch of Init fills the
// handle.
CutSceneMonolog *Chapter1_Platform::GetShadowMonolog() const {
    return shadowMonolog.GetLive();
}

// Two ids become foreground branches instead of plain objects; the rest go to the base scene. The
// branch sits 25 to the right and 25 up from its record: one recorded at (100, 200) is set up at
// (125, 175).
BaseGameObj *Chapter1_Platform::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id != "platform_brench_f" && id != "platform_brench2_f") return HoGameScene::CreateObject(id, record);
    auto *branch = new FgBranch(this, 1.0f, -1.0f);
    branch->Setup(record.layer, record.pos.x + 25, record.pos.y - 25, record.size.x, record.size.y);
    branch->SetStaticImageNarrow(record.image);
    return branch;
}

// The door is made before the chapter 3 check, which has to switch off its clicks, and the cap's
// state is loaded before RefreshCap draws from it.
void Chapter1_Platform::Init() {
    PlayAmbientMusic(kAmbience, true);
    for (const wchar_t *effect :
         {L"CH1-Platform/listo4ki_1", L"CH1-Platform/listo4ki_2", L"CH1-Platform/rain",
          L"CH1-Platform/shshshsh", L"CH1-Platform/rain_cup_station", L"CH1-Platform/rain_cup_station2",
          L"CH1-Platform/rain_cup_station3", L"CH1-Platform/rain_cup_station4",
          L"CH1-Platform/rain_cup_station5", L"CH1-Platform/rain_cup_station6", L"CH1-Platform/water1",
          L"CH1-Platform/water2", L"CH1-Platform/water3"})
        if (MagicParticleEffect *particles = CreateParticleEffect(effect, 6, 1, 0))
            particles->StartAtInterval1(10.0f);
    SetInPlay(this, "LOCK_STATION", false);

    if (BaseGameObj *way = FindStepObject(this, "CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION")) {
        auto *door = new VaoDoors(this, L"Door", 27, *way, this);
        door->SetClickable(true);
        stationDoor = door;
    }
    // With chapter 3 begun the way inside leaves play and LOCK_STATION takes its place, so a click
    // brings the locked-door remark from OnCatcherClick. The door animation stays but no longer
    // answers clicks.
    if (GetGameVarInt(L"IS_THE_THIRD_CHAPTER_STARTED", 0) != 0) {
        SetInPlay(this, "CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION", false);
        SetInPlay(this, "LOCK_STATION", true);
        if (VaoDoors *door = stationDoor.GetLive()) door->SetClickable(false);
    }

    LoadCapState();
    RefreshCap();

    for (const char *light : {"platform_doorlmopen", "platform_doorlmclose"})
        if (BaseGameObj *obj = FindStepObject(this, light)) obj->SetAdditive(true);
    // The open door's light starts unseen; OnDoorOpenTime and OnDoorCloseTime fade it in and out.
    if (BaseGameObj *open = FindStepObject(this, "platform_doorlmopen")) open->SetAlpha(0);

    // The flag is cleared before the cut-scene starts, so leaving halfway does not replay it; the
    // other branch then supplies the journal note.
    if (GetSceneVarBool(L"isFirstVisitHere", true)) {
        SetSceneVarBool(L"isFirstVisitHere", false);
        StartSilentCutScene(this, kShadowMonolog, shadowMonolog);
        // The movie's end ends the cut-scene; without the movie it ends at once.
        plays.PlayMovie(
            "SHADOW_MOVIE", 0, [this] { EndCutScene(shadowMonolog); }, false);
        PlayAmbientMusic(L"Res/Sounds/Music/CH1-Platform_Santos.ogg", true);
    } else {
        // The cut-scene's note comes as it closes; a game left during the cut-scene still owes it.
        Journal::AddNote(15, true);
    }
    RefreshBalloon(0);
}

void Chapter1_Platform::SaveCapState() {
    SetSceneVarInt(L"CH_1_P_CAP", capState);
}

// An unset variable gives kCapLying, and the result is held to the range 0 to 3 of CapState.
void Chapter1_Platform::LoadCapState() {
    capState = GetSceneVarIntIn(L"CH_1_P_CAP", kCapLying, kCapLying, kNoteRead);
}

// Works out the cap, key and note from capState alone, first in the scene and then in the cap's
// close-up if it is open. With kCapMoved (1), for example, the moved cap, the key and the note
// show and the key takes the mouse, but the note cannot be opened yet. At kNoteRead the close-up's
// catcher is disabled too, as nothing is left to do there.
void Chapter1_Platform::RefreshCap() {
    if (capState == kNoteRead)
        DisableCatcher("CATCHER_CLOSEUP_CAP");
    else
        EnableCatcher("CATCHER_CLOSEUP_CAP");
    SetAlpha(this, "platform_hat_f", capState == kCapLying ? 255 : 0);
    SetAlpha(this, "CH1-Platform_hat2_f", capState == kCapLying ? 0 : 255);
    // The key shows through states 0 and 1 and is gone from kKeyTaken on.
    SetAlpha(this, "CH1-Platform_platform-key_f", capState <= kCapMoved ? 255 : 0);

    if (!OpenCloseUp(this, kCapCloseUp)) return;
    SetAlpha(this, "ch1-platform-hatCU_hat_f", capState == kCapLying ? 255 : 0);
    SetAlpha(this, "ch1-platform-hatCU_hat2_f-", capState == kCapLying ? 0 : 255);
    SetAlpha(this, kNote, capState == kNoteRead ? 0 : 255);
    // From kKeyTaken on the key has been picked up, so its mouse input is left alone.
    if (capState == kCapLying || capState == kCapMoved)
        SetMouseInput(this, "inv_PLATFORMKEY_o", capState == kCapMoved);
    SetInPlay(this, "CATHCER_CLICK_ON_CAP_CU", capState == kCapLying);
    // The note opens only after the key is taken, which keeps the states moving in order from 0 to
    // 3.
    SetInPlay(this, "CATCHER_CLOSEUP_LETTER", capState == kKeyTaken);
}

// The first two states change only objects of the close-up and so need it open. The taken state
// changes the scene itself and must work without it, as when Init calls this on a later visit.
void Chapter1_Platform::RefreshBalloon(float fadeSeconds) {
    const int state = GetSceneVarIntIn(L"baloonState", kBoltFast, kBoltFast, kBalloonTaken);
    const bool open = OpenCloseUp(this, kBalloonCloseUp) != nullptr;
    if (open) SetMouseInput(this, "KLUCHBOLTCLOZUP_MOVIE", false);
    if (state == kBoltFast && open) {
        SetMouseInput(this, "inv_CH3-BALLOON-HYDROGEN_o", false);
    } else if (state == kBoltUndone && open) {
        // The bolt can be undone once only: its catcher goes out of play as the balloon begins to
        // take the mouse.
        SetInPlay(this, "CATHCER_CLICK_ON_BALON_CU", false);
        SetMouseInput(this, "inv_CH3-BALLOON-HYDROGEN_o", true);
    } else if (state == kBalloonTaken) {
        HideObject("platform_gas_f", fadeSeconds);
        SetInPlay(this, "CATCHER_CLOSEUP_BALON", false);
    }
}

// Raises the input layer to 1 until OnTimer restores the saved one. There is room for one saved
// layer, so calls must not nest: a second call before the timer would save 1 and the restore would
// then leave the input shut.
void Chapter1_Platform::LockInput() {
    savedInputLayer = GetInputLayer();
    SetInputLayer(1);
}

void Chapter1_Platform::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_CLICK_CITY")
        Remark(L"BB_CH1_PLATFORM_SIGN_CLICK");
    else if (name == "LOCK_STATION")
        Remark(L"BB_CH3_PLATFORM_LOCKED_DOOR");
}

void Chapter1_Platform::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kBalloonCloseUp) {
        Remark(L"BB_CH1_PLATFORM_BALON_LOAD_CU");
        RefreshBalloon(0);
    } else if (closeUpId == kCapCloseUp) {
        Remark(L"BB_CH1_PLATFORM_CAP_LOAD_CU");
        // Both cap sprites are deaf to the mouse; the click that moves the cap is handled by the
        // catcher CATHCER_CLICK_ON_CAP_CU.
        SetMouseInput(this, "ch1-platform-hatCU_hat_f", false);
        SetMouseInput(this, "ch1-platform-hatCU_hat2_f-", false);
        RefreshCap();
    } else if (closeUpId == kLetterCloseUp) {
        // Input is held for 0.3 seconds as the close-up opens, then returns to layer 0 by itself.
        SetInputLayer(1);
        SetInputLayerDelayed(0, 0.3);
        Remark(L"BB_CH1_PLATFORM_CAPLETTER_LOAD_CU");
        // The box is only a template: it is made invisible and deaf to the mouse, and the text
        // takes its place, layer and depth. A box at (100, 50) and 300 wide gives text at (115,
        // 80) and 370 wide.
        if (BaseGameObj *box = FindStepObject(this, "ch1-platform-hatletterCU_textbox_f")) {
            box->SetAlpha(0);
            box->SetMouseEnabled(false);
            auto *text = new TextML(this);
            AddToRender(0, text);
            text->SetPos(box->mX + 15, box->mY + 30);
            text->SetSize(box->mWidth + 70, box->mHeight);
            text->SetLayer(box->mLayer);
            text->mDepth = box->mDepth;
            // 355.5 is 4.5 short of a full turn, a slight tilt.
            text->SetRotation(355.5f);
            text->mAlignment = 0;
            text->SetTextKey(L"TT_CH1_PLATFORM_CAP_TEXT");
            text->SetColor(2, 6, 39, 255);
            text->SetFont(L"FONT_SEGOE_PRINT20", 24);
            // Kept so that OnCloseUpClosed can destroy the text with the close-up.
            letterText = text;
        }
        RefreshCap();
        // The note of the cap's close-up beneath flies to where the close note lies.
        SetInPlay(this, "CATCHER_CLOSEUP_LETTER", false);
        BaseGameObj *note = FindStepObject(this, kNote);
        BaseGameObj *target = FindStepObject(this, "ch1-platform-hatletterCU_zapizka_f");
        if (note && target) {
            note->FadeTo(0, 0.9f, 0);
            // The resting place must be read before the motions below begin to change it;
            // OnCloseUpClosed sends an unread note back to these values.
            noteHomeX = note->mX;
            noteHomeY = note->mY;
            noteHomeWidth = note->mWidth;
            noteHomeHeight = note->mHeight;
            noteHomeRotation = note->mRotation;
            // Size, position and rotation take 0.5 seconds while the fade takes 0.9, so the note
            // is still fading when it arrives.
            note->SizeTo(0.5f, 1, target->mWidth, target->mHeight);
            note->SlideTo(1, 0.5f, target->mX, target->mY);
            note->mDepth = 5;
            note->RotateTo(-45, 0.5f, 1);
        }
    }
}

void Chapter1_Platform::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kCapCloseUp) {
        RefreshCap();
    } else if (closeUpId == kLetterCloseUp) {
        if (TextML *text = letterText.GetLive()) text->DestroyAfter(0);
        RefreshCap();
        SetInPlay(this, "CATCHER_CLOSEUP_LETTER", true);
        BaseGameObj *note = FindStepObject(this, kNote);
        if (!note) return;
        // RefreshCap has just made an unread note fully visible; it goes back to 0 here so that
        // the fade below starts from nothing. A read note simply stays hidden.
        note->SetAlpha(0);
        // A note put back before it was read returns to its place.
        if (capState == kNoteRead) return;
        note->FadeTo(255, 0.5f, 0);
        note->SizeTo(0.5f, 1, noteHomeWidth, noteHomeHeight);
        note->SlideTo(1, 0.5f, noteHomeX, noteHomeY);
        note->SetRotation(noteHomeRotation);
    }
}

void Chapter1_Platform::OnCloseUpCatcherClick(const std::string &name, bool) {
    // HeldItem gives "NOTHING" for an empty hand, which the cap and the note both require; the
    // balloon requires the wrench.
    const std::wstring held = HeldItem(this);
    if (name == "CATHCER_CLICK_ON_BALON_CU") {
        if (held != L"CH3-WHENCH") return AnswerUnusedItem(this, L"BB_CH1_PLATFORM_CLICK_ON_BALON_CU");
        // The wrench is only hidden while the movie shows it at work; WrenchTurned brings it back
        // and decides whether it is kept.
        if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
        // The wrench's movie holds the input until it ends, and ends at once without the movie.
        plays.PlayMovie("KLUCHBOLTCLOZUP_MOVIE", 0, [this] { WrenchTurned(); });
        PlaySfx("Chapter1_Platform/wrench_rust_02");
    } else if (name == "CATHCER_CLICK_ON_CAP_CU") {
        if (held != L"NOTHING") return Remark(L"bb_you_must_try_something_else");
        // A second click must not start the motion again or put a later state back to kCapMoved.
        if (capState != kCapLying) return;
        // Stored before the motion, so leaving the scene halfway keeps the progress. RefreshCap
        // waits for the timer, because calling it now would set the final alphas and cut the
        // cross-fade short.
        capState = kCapMoved;
        SaveCapState();
        if (OpenCloseUp(this, kCapCloseUp)) {
            BaseGameObj *lying = FindStepObject(this, "ch1-platform-hatCU_hat_f");
            BaseGameObj *moved = FindStepObject(this, "ch1-platform-hatCU_hat2_f-");
            if (lying && moved) {
                // All four coordinates are copied first because the loop moves both sprites; read
                // inside it, the target would already have been overwritten by SetPos.
                const float fromX = lying->mX, fromY = lying->mY, toX = moved->mX, toY = moved->mY;
                lying->FadeTo(0, 1, 4);
                moved->FadeTo(255, 1, 5);
                // Both sprites start at the lying cap's place and travel together while one fades
                // into the other, so they look like a single cap.
                for (BaseGameObj *cap : {lying, moved}) {
                    cap->SetPos(fromX, fromY);
                    cap->SlideTo(0, 1, toX, toY);
                }
            }
            PlaySfx("Chapter1_Platform/hat_move");
        }
        // One second, the length of the slide, after which OnTimer settles the picture and frees
        // the input.
        SetTimer(kEventCapMoved, 1);
        LockInput();
    } else if (name == "CATHCER_CLICK_ON_LETTER_OPEN_CU") {
        if (held != L"NOTHING") return Remark(L"bb_you_must_try_something_else");
        Remark(L"BB_CH1_PLATFORM_LETTER_CLICK_OM_CU");
        Journal::AddNote(1, true);
        // Must be set before the close-up closes: OnCloseUpClosed looks at kNoteRead to decide
        // whether the note flies back or stays hidden.
        capState = kNoteRead;
        SaveCapState();
        if (CloseUpLoaderBase *letter = OpenCloseUp(this, kLetterCloseUp)) letter->Close();
        SetTimer(kEventNoteRead, 0.5);
        LockInput();
    }
}

void Chapter1_Platform::WrenchTurned() {
    FadeStep(this, "KLUCHBOLTCLOZUP_MOVIE", 0, 0.2f);
    auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel());
    if (panel) panel->ShowHeldItem(0.25f);
    // Set before the test below, which needs both uses. If the tube was done earlier the wrench is
    // removed now; otherwise it goes back to the inventory.
    SetGameVarBool(L"isWHENCHOnbaloon", true);
    // The wrench leaves the inventory at its second use only.
    if (panel) {
        if (GetGameVarBool(L"isWHENCHOntube") && GetGameVarBool(L"isWHENCHOnbaloon"))
            panel->RemoveHeldItem();
        else
            panel->ReturnHeldItem();
    }
    HideStepObject(this, "KLUCHBOLTCLOZUP_MOVIE", 0.3f);
    CompleteHintTask(this, 22);
    SetInputLayer(0);
    // Stored first, since RefreshBalloon reads the state from the variable and takes only the fade
    // time as argument.
    SetSceneVarInt(L"baloonState", kBoltUndone);
    RefreshBalloon(0);
}

void Chapter1_Platform::OnTimer(int timerId) {
    if (plays.OnTimer(timerId)) return;
    // Half a second after the note's own close-up was told to close, the cap's close-up follows,
    // as its last step is done.
    if (timerId == kEventNoteRead)
        if (CloseUpLoaderBase *cap = OpenCloseUp(this, kCapCloseUp)) cap->Close();
    if (timerId == kEventCapMoved || timerId == kEventNoteRead) {
        // Pairs with LockInput; each of the two timers is set right beside a call to it.
        SetInputLayer(savedInputLayer);
        RefreshCap();
    }
}

void Chapter1_Platform::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"PLATFORMKEY") {
        CompleteHintTask(this, 20);
        // Taking the key moves the state on to kKeyTaken, and the refresh puts the note's catcher
        // in play.
        capState = kKeyTaken;
        SaveCapState();
        RefreshCap();
    } else if (itemId == L"PLATFORMGEAR") {
        CompleteHintTask(this, 21);
    } else if (itemId == L"CH3-BALLOON-HYDROGEN") {
        CompleteHintTask(this, 23);
        SetSceneVarInt(L"baloonState", kBalloonTaken);
        RefreshBalloon(0);
        if (CloseUpLoaderBase *balloon = OpenCloseUp(this, kBalloonCloseUp)) balloon->Close();
    }
}

void Chapter1_Platform::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// Ends the first visit's cut-scene whether the movie finished or the cut-scene closed earlier,
// which is why a movie that still exists is faded and closed here. The ambience replaces the
// cut-scene's music, and the note given is the one Init adds on later visits.
void Chapter1_Platform::OnMonologClosing(int id) {
    if (id != kShadowMonolog) return;
    HoMsg::ShowText(L"BB_CH1_PLATFORM_LOAD_SCENE", 0.6f);
    FadeStep(this, "SHADOW_MOVIE", 0, 0.5f);
    if (MovieObj *movie = FindMovieObj("SHADOW_MOVIE")) movie->CloseMovie(0.5f);
    PlayAmbientMusic(kAmbience, true);
    Journal::AddNote(15, true);
}

// Called by the station door, which was given this scene as its listener; using the door's own
// time keeps the light in step with the swing.
void Chapter1_Platform::OnDoorOpenTime(float seconds) {
    FadeStep(this, "platform_doorlmopen", 255, seconds);
}

void Chapter1_Platform::OnDoorCloseTime(float seconds) {
    FadeStep(this, "platform_doorlmopen", 0, seconds);
}

} // namespace Mire
