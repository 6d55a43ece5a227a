/*
 * Plays a short visit whose progress is one stored stage number, which RefreshStage turns into
 * what is on screen. Closing the driver's frame moves the stage from 0 to 1 and a click on the
 * shovel moves it from 1 to 2; both handlers store the new number before they refresh, because
 * RefreshStage reads it back. In the last stage two things run side by side, the ending movie and
 * the shovel's item window, and whichever finishes second sends the player out.
 */
#include "content/chapter2_3/Chapter3_Cab.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kDriverMovie[] = "1_MOVIE";
const char kWaitMovie[] = "2_MOVIE";
const char kEndingMovie[] = "3_MOVIE";
const char kShovel[] = "CATHCER_TAKE_SHOVEL";

enum Stage { kDriverSpeaks = 0, kShovelWaits = 1, kShovelTaken = 2 };
constexpr int kDriverFrame = 0;
constexpr int kTaskShovel = 258;

int Stage() {
    return GetGameVarIntIn(StoryKeys::kCabStage, kDriverSpeaks, kDriverSpeaks, kShovelTaken);
}

} // namespace

Chapter3_Cab::Chapter3_Cab(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter3_Cab::GetMonolog() const {
    return monolog.GetLive();
}

void Chapter3_Cab::Init() {
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-StreetBeforeStation_amb.ogg", true);
    RefreshStage();
}

// A movie the script only shows; a missing one is reported and left out.
void Chapter3_Cab::PlayIfThere(const char *movieId) {
    if (FindStepObject(this, movieId)) PlayMovie(movieId, 0);
}

void Chapter3_Cab::RefreshStage() {
    switch (Stage()) {
    case kDriverSpeaks: {
        HideStepObject(this, kWaitMovie, 1.0f);
        HideStepObject(this, kEndingMovie, 1.0f);
        SetInPlay(this, kShovel, false);
        MonologParts parts(2);
        MakeMonologPart(parts[0], L"", 0.8f, -1.0f, false, -1.0f);
        MakeMonologPart(parts[1], L"TT_CH3_CAB_DRIVER_MONOLOG", 1000.0f, -1.0f, false, -1.0f);
        auto *frame = new CutSceneMonolog(this, 2, kDriverFrame, parts, this, true, true);
        frame->EnableSkip();
        // The handle is read again when the driver's movie ends, so the frame has to be stored
        // here for that movie to close its text.
        monolog = frame;
        break;
    }
    case kShovelWaits:
        HideStepObject(this, kDriverMovie, 1.0f);
        HideStepObject(this, kEndingMovie, 1.0f);
        // The waiting movie is started directly and not through plays, so its end reaches the name
        // test in OnMovieEnd, which starts it again for as long as the shovel waits.
        PlayIfThere(kWaitMovie);
        SetInPlay(this, kShovel, true);
        break;
    case kShovelTaken:
        HideStepObject(this, kDriverMovie, 1.0f);
        HideStepObject(this, kWaitMovie, 1.0f);
        SetInPlay(this, kShovel, false);
        PlayVoice(L"Res/Sounds/voices/CH3-Cab/FinalVoice.ogg");
        HoMsg::ShowText(L"TT_CH3_CAB_DRIVER_MONOLOG_END", 0);
        // The ending lets the player out, at once when it is missing.
        plays.PlayMovie(
            kEndingMovie, 0,
            [this] {
                SetInputLayer(0);
                if (!spadeWindowOpen) LetThePlayerOut();
            },
            false);
        break;
    default:
        break;
    }
}

void Chapter3_Cab::LetThePlayerOut() {
    auto *back = dynamic_cast<MotionCatcher *>(GetBackCatcher());
    // The stage is read again here, so the way back is pressed only once the shovel is taken, and
    // nothing happens in a scene without a back catcher.
    if (back && Stage() == kShovelTaken) MotionCatcher::SimulateClick(back);
}

void Chapter3_Cab::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kDriverFrame) return;
    // The driver's movie ends his text, reached through the frame's handle: a frame skipped and gone is
    // left alone. Without the movie the text waits for the player's skip.
    plays.PlayMovie(
        kDriverMovie, 0, [this] { SkipCutScenePhrase(monolog); }, false);
    PlayVoice(L"Res/Sounds/voices/CH3-Cab/talk2.ogg");
}

void Chapter3_Cab::OnMovieEnd(MovieObj *movie) {
    if (plays.OnMovieEnd(movie)) return;
    if (NarrowString(movie->mName) == kWaitMovie && Stage() == kShovelWaits) PlayIfThere(kWaitMovie);
}

void Chapter3_Cab::OnMonologClosing(int id) {
    StopVoice();
    if (id != kDriverFrame) return;
    // Stored at closing, so a skipped frame and one ended by its movie go on alike. Were the
    // refresh to run first, it would read stage 0 and build the driver's frame again.
    SetGameVarInt(StoryKeys::kCabStage, kShovelWaits);
    RefreshStage();
}

void Chapter3_Cab::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    if (id != kDriverFrame) return;
    if (auto *movie = dynamic_cast<MovieObj *>(FindStepObject(this, kDriverMovie))) movie->CloseMovie(0.3f);
}

void Chapter3_Cab::OnCatcherClick(const std::string &name, bool) {
    if (name != kShovel) return;
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CH3-SPADE", 0, 0, 0, 0, false);
    CompleteHintTask(this, kTaskShovel);
    // Set before the refresh: with the ending movie missing, its callback runs inside RefreshStage
    // and would otherwise leave while the item window is still up.
    spadeWindowOpen = true;
    SetGameVarInt(StoryKeys::kCabStage, kShovelTaken);
    RefreshStage();
}

void Chapter3_Cab::OnCongratulationClosed(std::wstring itemId) {
    if (itemId != L"CH3-SPADE") return;
    // Cleared before the test below, because the ending's callback reads it later: left true, it
    // would keep the player in the cab after the movie.
    spadeWindowOpen = false;
    // The scene waits for the ending; an ending already over (or missing) has waited for this window.
    if (plays.IsWaitingFor(kEndingMovie))
        SetInputLayer(1);
    else
        LetThePlayerOut();
}

} // namespace Mire
