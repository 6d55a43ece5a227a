/*
 * Runs the entomologist's house as steps recorded in variables and drawn by the refresh methods. A
 * click compares the held item, stores the step and, where there is something to play, starts it
 * through plays, whose end callback gives the input back and refreshes the room. Animation, movie
 * and timer events must therefore be passed on to plays, or a step would hang with its input held.
 * The locker and the fuse share one blowtorch, and its two flags decide when it leaves the hand.
 * Lighting the fuse leads through two timers and a cut scene to the refresh of the search.
 */
#include "content/chapter2_3/Chapter3_EntomologistHouse.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

#include <algorithm>

namespace Mire {

namespace {

const char kPassageCloseUp[] = "CH3-EntomologistHouse-SecretPassageCU";
const char kLockerCloseUp[] = "CH3-EntomologistHouse-LockerCU";
const char kNotesCloseUp[] = "CH3-EntomologistHouse-LockerCUnotes";
const char kMorseCloseUp[] = "CH3-EntomologistHouse-MorseCodeCU";
const char kSpider[] = "inv_CH3-FIGURE-1-SPIDER_o";
const char kLockerMovie[] = "LOCKER_MOVIE";
const char kDynamiteMovie[] = "DYNAMITE_MOV";
const char kFuse[] = "BIGFORD_FIRE";
const wchar_t kBlowtorch[] = L"CH3-BLOWTORCH";

const wchar_t kSearchComplete[] = L"CH3-EntomologistHouse-HOdouble_complete_no_object_name";
const wchar_t kSearchState[] = L"CH3-EntomologistHouse-HOdouble_state_no_object_name";
const wchar_t kSearchPass[] = L"Chapter3_EntomologistHouseHO_Iteration";

// The variables of the house's steps: integers written as 1, except the blowtorch's two booleans.
const wchar_t kPictureClicked[] = L"IS_PICTURE_CLICK";
const wchar_t kScraped[] = L"IS_PICTURE_SPATEL";
const wchar_t kScrapedTwice[] = L"IS_PICTURE_SPATEL2";
const wchar_t kDynamiteIn[] = L"IS_USE_DYNAMIT";
const wchar_t kFuseIn[] = L"IS_USE_BIGFORD";
const wchar_t kWallBlown[] = L"IS_USE_LAMP_PICTURE";
const wchar_t kLockerBurnt[] = L"IS_USE_LAMP_LOCKER";
const wchar_t kLockerOpen[] = L"IS_LOCKER_OPENED";
const wchar_t kSpiderTaken[] = L"IS_SPIDER_TAKEN";
const wchar_t kSecondPage[] = L"IS_SECOND_NOTE_PAGE_OPEN";
const wchar_t kNoteRead[] = L"IS_NOTE_READED";
const wchar_t kMorseSeen[] = L"IS_MORSE_SHOWED";

enum Task {
    kTaskPicture = 273,
    kTaskScraped = 274,
    kTaskDynamite = 275,
    kTaskFuse = 276,
    kTaskWall = 277,
    kTaskLocker = 278,
    kTaskSpider = 279,
    kTaskNote = 280,
    kTaskPage = 281,
    kTaskFirstPass = 282,
    kTaskSecondPass = 283,
    kTaskMorse = 284,
};

// Timer events: the fuse has burnt down; the room is shown blown open; the input comes back after the
// locker's movie.
enum Event { kEventFuseBurnt = 0, kEventWallOpen = 1, kEventInputBack = 2 };
constexpr int kMorseNote = 48;

// Reads the steps written as integers; a variable not yet written gives 0 and counts as not done.
// The blowtorch's kLockerBurnt and kWallBlown go through SetFlag and Flag instead, so a step has
// to be read with the call that matches its writing.
bool IsSet(const wchar_t *key) {
    return GetSceneVarInt(key, 0) != 0;
}

// A step's variable written when its click happens, with the hint task it completes (0: none).
void Mark(QuibScene *scene, const wchar_t *key, int task = 0) {
    SetSceneVarInt(key, 1);
    if (task) CompleteHintTask(scene, task);
}

void Remark(const wchar_t *key) {
    HoMsg::ShowWrongItemRemark(key, 0);
}

void SetShown(HoGameScene *scene, const char *id, bool shown) {
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->SetVisible(shown);
}

// The passage's animations play in its close-up, which is the open one while they run.
void PlayInPassage(HoGameScene *scene, const char *id) {
    // Nothing is played when the close-up is shut. No callback is attached either, so a sequence
    // that has to wait for an end goes through plays.PlayVertexAnim.
    if (CloseUpLoaderBase *passage = OpenCloseUp(scene, kPassageCloseUp)) passage->PlayVertexAnim(id, 0);
}

InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

Chapter3_EntomologistHouse::Chapter3_EntomologistHouse(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {
    // Gives plays the timer for a delayed return of the input, as in ReturnInput(0.2). OnTimer
    // must offer its events to plays for that to work.
    plays.SetInputReturn(kEventInputBack, nullptr);
}

CutSceneMonolog *Chapter3_EntomologistHouse::GetDynamiteMonolog() const {
    return dynamiteMonolog.GetLive();
}

// Each use sets its flag before asking, so the use in progress is counted. With the locker burnt
// and the wall whole the answer is false; once the fuse is lit too it is true.
bool Chapter3_EntomologistHouse::IsBlowtorchUsedUp() const {
    return AllUsesDone({Flag(kLockerBurnt), Flag(kWallBlown)});
}

// The refreshes take zero seconds and give no remark here, so a returning player finds the
// finished steps already in place.
void Chapter3_EntomologistHouse::Init() {
    SetGameVarBool(StoryKeys::kEntomologistHouseEntered, true);
    PlayAmbientMusic(L"Res/Sounds/Music/nasekomoved.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    RefreshMorseCode(false);
    RefreshLocker(0, false);
    RefreshPicture(0, false);
    RefreshHiddenObjectScene();
}

// ---- the search's passes

void Chapter3_EntomologistHouse::RefreshHiddenObjectScene() {
    // Zero means that the current pass is unfinished, or that it was just reset below, so a
    // repeated call then changes nothing.
    if (GetGameVarInt(kSearchComplete, 0) == 0) return;
    SetInPlay(this, "CATCHER_HO", false);
    CompleteHintTask(this, kTaskFirstPass);
    // Example: the first pass is finished before the fuse is in, so complete is 1 and pass is 1,
    // and the else branch completes both tasks. Once the fuse is in, the next call sets pass and
    // state to 2, complete to 0 and reopens the second task. When that pass is finished too, pass
    // is 2 and the else branch completes its task again.
    if (GetGameVarInt(StoryKeys::kSecondEntomologistSearchOpen, 0) == 1 &&
        GetGameVarInt(kSearchPass, 1) == 1) {
        // Pass 2 fails the test above, which keeps the second pass from being opened again after
        // it has been played.
        SetGameVarInt(kSearchPass, 2);
        SetGameVarInt(kSearchState, 2);
        SetGameVarInt(kSearchComplete, 0);
        SetInPlay(this, "CATCHER_HO", true);
        ReopenHintTask(this, kTaskSecondPass);
    } else {
        CompleteHintTask(this, kTaskSecondPass);
    }
}

// ---- refresh

void Chapter3_EntomologistHouse::RefreshMorseCode(bool withRemark) {
    if (IsSet(kMorseSeen)) SetInPlay(this, "CATCHER_MorseCodeCU", false);
    if (withRemark) Remark(L"CH3_ENTOMONOLIST_MORSE_BB");
}

// Rebuilds the locker in the room and in whichever of its two close-ups is open. OnCloseUpClosed
// also passes justOpened, so a locker still open after the notes are shut gives its remark again.
void Chapter3_EntomologistHouse::RefreshLocker(float seconds, bool justOpened) {
    const bool open = IsSet(kLockerOpen), spider = IsSet(kSpiderTaken), read = IsSet(kNoteRead),
               turned = IsSet(kSecondPage);
    CloseUpLoaderBase *locker = OpenCloseUp(this, kLockerCloseUp);
    CloseUpLoaderBase *notes = OpenCloseUp(this, kNotesCloseUp);
    if (justOpened && locker)
        Remark(open ? L"CH3_ENTOMOLOGIST_LOCKER_NOT_ITEM_TAKEN" : L"CH3_ENTOMOLOGIST_LOCKER_CLOSED");
    if (justOpened && notes) Remark(L"CH3_ENTOMOLOGIST_LOCKER_NOTE_BB");
    // The entry goes when both the figure and the notes are done. With the spider taken and the
    // note unread it stays, or the note could no longer be reached.
    if (spider && read) SetInPlay(this, "CATCHER_LockerCU", false);
    if (open) HideStepObject(this, "CH3-EntomologistHouse_close-locker-patch_f", seconds);

    if (locker) {
        SetMouseInput(this, kLockerMovie, false);
        // Everything is made available first and then taken away according to the variables, so
        // the showing has to come before the hiding.
        locker->ShowPickUp(kSpider, 0);
        SetInPlay(this, "CATCHER_LOCKER_NOTE", true);
        if (!open) {
            // Nothing behind the shut door is within reach.
            locker->HidePickUp(kSpider, seconds);
            SetInPlay(this, "CATCHER_LOCKER_NOTE", false);
        } else {
            HideStepObject(this, "CH3-EntomologistHouse-LockerCU_close-locker-patch_f", seconds);
            SetInPlay(this, "CATCHER_BLOWTORCH_CLICK", false);
        }
        if (spider) locker->HidePickUp(kSpider, seconds);
        if (read) SetInPlay(this, "CATCHER_LOCKER_NOTE", false);
    } else if (notes) {
        // The notes can be taken once the corner is turned: the take catcher is switched off here
        // and comes back with the second page, while the first page and its texts fade out.
        SetInPlay(this, "CATCHER_NOTE_TAKE", false);
        if (turned) {
            FadeStep(this, "CH3-EntomologistHouse-LockerCUnotes_corner_f", 0, 0);
            SetInPlay(this, "CATCHER_NOTE_TAKE", true);
            SetInPlay(this, "CATCHER_CORNER_CLICK", false);
            for (const char *id :
                 {"CH3-EntomologistHouse-LockerCUnotes_first-page_f", "TEXT_BODY1", "TEXT_BODY2"})
                FadeStep(this, id, 0, seconds);
        }
    }
}

// Rebuilds the chain from the picture to the blown wall, the room first and then the close-up if
// it is open. The steps are tested from early to late because a later one overrides catchers set
// by an earlier one.
void Chapter3_EntomologistHouse::RefreshPicture(float seconds, bool justOpened) {
    const bool clicked = IsSet(kPictureClicked), scraped = IsSet(kScraped),
               scrapedTwice = IsSet(kScrapedTwice), dynamite = IsSet(kDynamiteIn), fuse = IsSet(kFuseIn),
               blown = Flag(kWallBlown);
    CloseUpLoaderBase *passage = OpenCloseUp(this, kPassageCloseUp);
    if (justOpened) {
        // The furthest step wins. With the dynamite in and no fuse the BIGFORD remark is given,
        // and after a single scraping it is still the SHPATEL one.
        Remark(fuse           ? L"CH3_ENTOMOLOGIST_PICTURE_LAPM"
               : dynamite     ? L"CH3_ENTOMOLOGIST_PICTURE_BIGFORD"
               : scrapedTwice ? L"CH3_ENTOMOLOGIST_PICTURE_DYNAMIT"
                              : L"CH3_ENTOMOLOGIST_PICTURE_SHPATEL");
    }
    SetShown(this, "BUTTERFLY_PART1", !blown);
    SetShown(this, "BUTTERFLY_PART2", blown);
    SetShown(this, "BUTTERFLY_PART3", blown);
    if (blown) {
        SetShown(this, "vao_pautina_lustra", false);
        PlayVertexAnim("vao_lustra", 0);
    }
    if (clicked) {
        SetInPlay(this, "CATCHER_SecretPassageCU", true);
        SetInPlay(this, "CATCHER_PICTURE_CLICK", false);
        HideStepObject(this, "CH3-EntomologistHouse_picture-in-wall_f", seconds);
        HideStepObject(this, "CH3-EntomologistHouse_picture-in-floor-patch_f", seconds);
    } else {
        SetInPlay(this, "CATCHER_SecretPassageCU", false);
    }
    if (scrapedTwice) HideStepObject(this, "CH3-EntomologistHouse_full-wallpaper-patch_f", seconds);
    if (dynamite) HideStepObject(this, "CH3-EntomologistHouse_without-dynamite-patch_f", seconds);
    if (blown) {
        // Undoes what the clicked branch switched on above; in the other order a blown wall would
        // still offer its close-up.
        SetInPlay(this, "CATCHER_SecretPassageCU", false);
        for (const char *id :
             {"CH3-EntomologistHouse_before-the-explosion-patch_f", "CH3-EntomologistHouse_chair_f",
              "CH3-EntomologistHouse_jar-with-butterfly-patch_f"})
            HideStepObject(this, id, seconds);
        SetInPlay(this, "CATCHER_UP", true);
    } else {
        SetInPlay(this, "CATCHER_UP", false);
    }
    // What follows belongs to the close-up, so there is nothing more to set while it is shut.
    if (!passage) return;

    if (justOpened) {
        // The torn wallpaper's animations stay inside the hole.
        for (const char *id : {"VAO4", "VAO7"})
            if (BaseGameObj *obj = FindStepObject(this, id)) obj->SetClipRect(707, 267, 422, 460);
        // The fuse starts invisible at each opening and is faded in just below if it has been
        // inserted.
        FadeStep(this, kFuse, 0, 0);
    }
    if (fuse) FadeStep(this, kFuse, 255, seconds);
    // After one scraping the pieces rest at their last frame. VAO4 and VAO7 are not in the list,
    // as ScrapeTheWallpaper hides each of them when it ends.
    if (scraped)
        for (const char *id : {"VAO1", "VAO2", "VAO3", "VAO5", "VAO6"})
            if (FindStepObject(this, id)) passage->ShowVertexAnimLastFrame(id, 0);
    if (scrapedTwice) {
        for (const char *id : {"VAO1", "VAO2", "VAO3", "VAO5", "VAO6", "VAO8", "VAO10"})
            HideStepObject(this, id, seconds);
        SetInPlay(this, "CATCHER_SHPATEL_CLICK", false);
    }
    // The catchers hand over from step to step. Scraped twice without dynamite, the dynamite, fuse
    // and lamp catchers are 1, 0, 0; with the dynamite in they are 0, 1, 0; with the fuse in, 0,
    // 0, 1.
    SetInPlay(this, "CATCHER_DYNAMIT_CLICK", scrapedTwice && !dynamite);
    if (dynamite)
        HideStepObject(this, "CH3-EntomologistHouse-SecretPassageCU_without-dynamite-patch_f", seconds);
    SetInPlay(this, "CATCHER_BIGFORD_CLICK", dynamite && !fuse);
    SetInPlay(this, "CATCHER_LAMP_CLICK", fuse);
}

// ---- clicks

void Chapter3_EntomologistHouse::OnCatcherClick(const std::string &name, bool) {
    if (name != "CATCHER_PICTURE_CLICK") return;
    // Stored before the refresh, which reads it to uncover the passage and to take the picture's
    // catcher out of play.
    Mark(this, kPictureClicked, kTaskPicture);
    RefreshPicture(0.3f, false);
    PlaySfx("CH3-EntomologistHouse/paper_sheet");
}

// An empty hand is left alone, which is the case after TakeBlowtorch has removed the blowtorch at
// its second use.
void Chapter3_EntomologistHouse::GiveBackHeldItem() {
    if (HeldItem(this) != L"NOTHING") UseUpOrGiveBack(this, false);
}

// Each scraping chains two animations by their end callbacks, VAO4 then VAO7 the first time and
// VAO9 then VAO11 the second, while the PlayInPassage pieces run beside them unawaited. The last
// callback returns the input and refreshes.
void Chapter3_EntomologistHouse::ScrapeTheWallpaper(bool second) {
    InventoryPanel *panel = PanelOf(this);
    PlaySfx(second ? "CH3-EntomologistHouse/wallpaper_02" : "CH3-EntomologistHouse/wallpaper");
    // The hint task belongs to the second scraping, so the first passes 0. The step is stored
    // before its animations and does not depend on their ends.
    Mark(this, second ? kScrapedTwice : kScraped, second ? kTaskScraped : 0);
    SetInputLayer(1);
    if (second) {
        if (panel) panel->RemoveHeldItem();
        PlayInPassage(this, "VAO8");
        plays.PlayVertexAnim("VAO9", 0, [this] {
            HideStepObject(this, "VAO9", 0.3f);
            PlayInPassage(this, "VAO10");
            plays.PlayVertexAnim("VAO11", 0, [this] {
                HideStepObject(this, "VAO11", 0.3f);
                plays.ReturnInput();
                // Waits for the last end because the refresh hides VAO8 and VAO10, which would
                // vanish in the middle of playing if it ran earlier.
                RefreshPicture(0.3f, false);
            });
        });
        return;
    }
    if (panel) panel->HideHeldItem(0.25f);
    PlayInPassage(this, "VAO1");
    PlayInPassage(this, "VAO2");
    plays.PlayVertexAnim("VAO4", 0, [this] {
        HideStepObject(this, "VAO4", 0.3f);
        for (const char *id : {"VAO3", "VAO5", "VAO6"})
            PlayInPassage(this, id);
        plays.PlayVertexAnim("VAO7", 0, [this] {
            // The spatula has a second layer to scrape: it stays in the hand.
            if (InventoryPanel *panel = PanelOf(this)) panel->ShowHeldItem(0.25f);
            HideStepObject(this, "VAO7", 0.3f);
            plays.ReturnInput();
            RefreshPicture(0.3f, false);
        });
    });
}

// Must be called after the use's flag is set. IsBlowtorchUsedUp reads the flags, so an earlier
// call would hide the blowtorch at its second use instead of removing it.
void Chapter3_EntomologistHouse::TakeBlowtorch() {
    InventoryPanel *panel = PanelOf(this);
    if (!panel) return;
    if (IsBlowtorchUsedUp())
        panel->RemoveHeldItem();
    else
        panel->HideHeldItem(0.25f);
}

// Starts the explosion: kEventFuseBurnt opens the cut scene and kEventWallOpen then changes the
// room. The input is held at layer 1 until the first of these timers.
void Chapter3_EntomologistHouse::LightTheFuse() {
    SetFlag(kWallBlown);
    CompleteHintTask(this, kTaskWall);
    TakeBlowtorch();
    double burning = 0;
    if (auto *fuse = dynamic_cast<AnimSprite *>(FindStepObject(this, kFuse))) {
        fuse->SetAnimation(fuse->GetAnimationId(), true);
        burning = fuse->GetAnimationLength();
    }
    PlayInPassage(this, "VAO_LAMP");
    SetInputLayer(1);
    PlaySfx("CH3-EntomologistHouse/blow_dynamite");
    // Fires 0.3 before the fuse's animation ends, so a length of 2.0 gives 1.7. If no fuse sprite
    // was found, burning is 0 and the clamp turns -0.3 into 0.
    SetTimer(kEventFuseBurnt, std::max(0.0, burning - 0.3));
}

void Chapter3_EntomologistHouse::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    InventoryPanel *panel = PanelOf(this);
    if (name == "CATCHER_MORSE_CLICK") {
        // The click does no more than close. OnCloseUpClosed records the code, so it counts
        // however the close-up is left.
        CloseCloseUpIfOpen(this, kMorseCloseUp);
    } else if (name == "CATCHER_BLOWTORCH_CLICK") {
        if (held != kBlowtorch) return AnswerUnusedItem(this, L"CH3_ENTOMOLOGIST_LOCKER_LOCKED_CLICK");
        SetInputLayer(1);
        SetFlag(kLockerBurnt);
        TakeBlowtorch();
        // kLockerBurnt counts a use of the blowtorch, while kLockerOpen is what RefreshLocker
        // reads. Both are stored before the movie, but the door is redrawn when the movie ends.
        Mark(this, kLockerOpen, kTaskLocker);
        PlaySfx("CH3-EntomologistHouse/blowtorch");
        plays.PlayMovie(kLockerMovie, 0, [this] {
            GiveBackHeldItem();
            ReleaseMovie(this, kLockerMovie, 0.2f);
            // The delay equals the movie's 0.2 fade, so the input comes back when the picture is
            // gone.
            plays.ReturnInput(0.2);
            RefreshLocker(0, false);
        });
    } else if (name == "CATCHER_CORNER_CLICK") {
        Mark(this, kSecondPage, kTaskPage);
        RefreshLocker(0.3f, false);
    } else if (name == "CATCHER_NOTE_TAKE") {
        Mark(this, kNoteRead, kTaskNote);
        RefreshLocker(0, false);
        CloseCloseUpIfOpen(this, kNotesCloseUp);
        // With the spider already taken nothing is left in the locker, so it closes as well.
        // OnItemPickedUp makes the matching test for the note, so the two can be done in either
        // order.
        if (IsSet(kSpiderTaken)) CloseCloseUpIfOpen(this, kLockerCloseUp);
    } else if (name == "CATCHER_SHPATEL_CLICK") {
        if (held != L"CH3-SPATULA") return AnswerUnusedItem(this, L"CH3_ENTOMOLOGIST_PICTURE_SPATEL_CLICK");
        // The stored first scraping selects the second one; ScrapeTheWallpaper then writes the
        // variable that belongs to it.
        ScrapeTheWallpaper(IsSet(kScraped));
    } else if (name == "CATCHER_DYNAMIT_CLICK") {
        if (held != L"CH3-DYNAMITE") return AnswerUnusedItem(this, L"CH3_ENTOMOLOGIST_PICTURE_DYNAMIT_CLICK");
        if (panel) panel->RemoveHeldItem();
        Mark(this, kDynamiteIn, kTaskDynamite);
        PlaySfx("CH3-EntomologistHouse/put_hard");
        RefreshPicture(0.3f, false);
    } else if (name == "CATCHER_BIGFORD_CLICK") {
        if (held != L"CH3-BICKFORD-FUSE")
            return AnswerUnusedItem(this, L"CH3_ENTOMOLOGIST_PICTURE_BIGFORD_CLICK");
        PlaySfx("CH3-EntomologistHouse/fuse_insert");
        if (panel) panel->RemoveHeldItem();
        Mark(this, kFuseIn, kTaskFuse);
        // Allows the search's second pass, which takes effect when RefreshHiddenObjectScene next
        // runs: after the explosion's cut scene or on entry.
        SetGameVarInt(StoryKeys::kSecondEntomologistSearchOpen, 1);
        RefreshPicture(0.2f, false);
    } else if (name == "CATCHER_LAMP_CLICK") {
        if (held != kBlowtorch) return AnswerUnusedItem(this, L"CH3_ENTOMOLOGIST_PICTURE_LAMP_CLICK");
        LightTheFuse();
    }
}

// ---- ends of animations, movies and the explosion's frame

void Chapter3_EntomologistHouse::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_EntomologistHouse::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter3_EntomologistHouse::OnTimer(int timerId) {
    // plays gets each timer first and answers true for its own, such as the return of the input.
    // The explosion's two events are handled below.
    if (plays.OnTimer(timerId)) return;
    if (timerId == kEventFuseBurnt) {
        // Releases the input that LightTheFuse held, before the cut scene begins.
        SetInputLayer(0);
        StartSilentCutScene(this, 0, dynamiteMonolog);
        // The passage closes and the room changes 0.4 after the cut scene is started, not at the
        // same moment.
        SetTimer(kEventWallOpen, 0.4);
    } else if (timerId == kEventWallOpen) {
        CloseCloseUpIfOpen(this, kPassageCloseUp);
        RefreshPicture(1.0f, false);
    }
}

void Chapter3_EntomologistHouse::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    // The movie's end closes the frame; without the movie it closes at once.
    plays.PlayMovie(
        kDynamiteMovie, 0.3f, [this] { EndCutScene(dynamiteMonolog); }, false);
}

void Chapter3_EntomologistHouse::OnMonologClosing(int) {
    ReleaseMovie(this, kDynamiteMovie, 0.2f);
}

void Chapter3_EntomologistHouse::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    // The fuse has already allowed the second pass, and this call opens it without the player
    // having to leave the room.
    RefreshHiddenObjectScene();
    // Returns the blowtorch if the wall was its first use; if the locker was burnt before, it has
    // been removed and the hand is empty.
    GiveBackHeldItem();
}

// ---- close-ups and items

void Chapter3_EntomologistHouse::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kMorseCloseUp)
        RefreshMorseCode(true);
    else if (closeUpId == kLockerCloseUp || closeUpId == kNotesCloseUp)
        RefreshLocker(0, true);
    else if (closeUpId == kPassageCloseUp)
        RefreshPicture(0, true);
}

void Chapter3_EntomologistHouse::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kMorseCloseUp) {
        // Has to come before the refresh, which reads kMorseSeen to take the close-up's entry out
        // of play.
        OnMorseCodeRead();
        RefreshMorseCode(false);
    } else if (closeUpId == kNotesCloseUp) {
        // Leaving the notes after the page was turned counts as reading them. Leaving from the
        // first page does not, and the note stays available.
        if (IsSet(kSecondPage)) Mark(this, kNoteRead, kTaskNote);
        RefreshLocker(0, true);
    } else if (closeUpId == kLockerCloseUp) {
        RefreshLocker(0, true);
    }
}

void Chapter3_EntomologistHouse::OnMorseCodeRead() {
    CompleteHintTask(this, kTaskMorse);
    Mark(this, kMorseSeen);
    // A game variable, unlike kMorseSeen, because the code is needed outside this room.
    SetGameVarInt(StoryKeys::kMorseCodeKnown, 1);
    Journal::AddNote(kMorseNote, true);
}

void Chapter3_EntomologistHouse::OnItemPickedUp(const std::wstring &itemId) {
    // The item's id lacks the prefix and suffix of kSpider, which names the picture in the
    // close-up, so the two strings cannot stand in for each other.
    if (itemId != L"CH3-FIGURE-1-SPIDER") return;
    Mark(this, kSpiderTaken);
    RefreshLocker(0.3f, false);
    CompleteHintTask(this, kTaskSpider);
    if (IsSet(kNoteRead)) CloseCloseUpIfOpen(this, kLockerCloseUp);
}

} // namespace Mire
