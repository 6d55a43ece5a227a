/*
 * Runs the webbed street as a chain of saved flags, with two refresh methods turning them into
 * catchers and pictures. The first visit opens with a movie carried by a monologue, and the
 * closing of that monologue brings the scene to the state later visits get directly from Init. The
 * net is cleared in two stages, first the spider with the sticky tape, then the strands with the
 * acid, which opens the way to the ferry. The cocoon is cut separately in its close-up. Playback
 * is started through `plays`, and its callbacks give input back and finish the step.
 */
#include "content/chapter1/Chapter1_WebStreet.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/ImagePlayer.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kCocoonCloseUp[] = "Ch1-square-webstreet-CUkokon";
const wchar_t kMusic[] = L"Res/Sounds/Music/CH1-Square-webstreet_amb.ogg";
const char kSpidersSound[] = "Chapter1_WebStreet/spiders_movie";
const wchar_t kCutSceneLine[] = L"TT_C1_WEBSTREET_MORGANA_CUTSCENE_1";
const char *const kStrands[] = {"Ch1-square-webstreet_web-01_f", "Ch1-square-webstreet_web-02_f",
                                "Ch1-square-webstreet_web-03_f"};

// Null when there is no panel or it is of another class, so callers test the result before using
// it.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

void AddItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *inventory = scene->GetInventoryPanel()) inventory->AddItem(item, 0, 0, 0, 0, false);
}

} // namespace

Chapter1_WebStreet::Chapter1_WebStreet(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter1_WebStreet::GetMonolog() const {
    return currentMonolog.GetLive();
}

void Chapter1_WebStreet::Init() {
    if (Flag(L"isFirstVisitHere", true)) {
        CompleteHintTask(this, 38);
        SetSceneVarBool(L"isFirstVisitHere", false);
        // A game variable rather than a scene one, so that other scenes can read that the net is
        // there.
        SetGameVarInt(L"IS_SQUARE_NET_PRESENT", 1);
        // The monologue comes first: a movie that is missing ends at once and has to find it running.
        MonologParts parts(2);
        MakeMonologPart(parts[0], L"", 14, 0, false, -1);
        MakeMonologPart(parts[1], kCutSceneLine, 1000, 0, false, -1);
        auto *monolog = new CutSceneMonolog(this, 2, 0, parts, this, true, true);
        monolog->ForceSkipText();
        currentMonolog = monolog;
        // No refresh or music on this path: OnMonologClosing does both when the movie has ended.
        PlaySfx(kSpidersSound);
        // The movie's end closes the monologue, whose closing starts the music.
        plays.PlayMovie("SPIDERS_MOVIE", 0, [this] { EndCutScene(currentMonolog); }, false);
    } else {
        RefreshWebAndSpider(0);
        PlayAmbientMusic(kMusic, true);
    }
    RefreshCocoon(0);
}

// ---- refresh

void Chapter1_WebStreet::RefreshCocoon(float seconds) {
    // The cut picture and its catcher are part of the close-up, so there is something to change
    // only while it is open. OnCloseUpOpened calls this method again for that reason.
    if (Flag(L"isCocoonOpen") && OpenCloseUp(this, kCocoonCloseUp)) {
        SetInPlay(this, "CATCHER_COCOON_CLICK", false);
        HideStepObject(this, "kokonRazrez", seconds);
    }
    // Both items must be gone. With the web taken and the tape still inside, the cocoon can be
    // opened again.
    if (Flag(L"isWebTaken") && Flag(L"isTapeTaken")) {
        SetInPlay(this, "CATCHER_COCOON_CU", false);
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kCocoonCloseUp)) open->Close();
    }
}

// Applies two separate flags, one for the net and one for the spider. The ferry catcher and the
// net catcher are switched as opposites, so one of them is in play at a time.
void Chapter1_WebStreet::RefreshWebAndSpider(float seconds) {
    HintSystem *hints = HintsOf(this);
    if (Flag(L"IS_NET_BURNED")) {
        SetInPlay(this, "CATCHER_FERRY", true);
        SetInPlay(this, "CATCHER_WEBACID", false);
        // The hint system's path is kept in step with the ferry catcher, so that hints do not lead
        // through a net that still stands.
        if (hints) hints->OpenPath(L"Ch1-square-webstreet", L"CH1-Ferry");
        FadeStep(this, "CNET_VAO", 0, seconds);
        for (const char *strand : kStrands)
            HideStepObject(this, strand, seconds);
    } else {
        SetInPlay(this, "CATCHER_WEBACID", true);
        SetInPlay(this, "CATCHER_FERRY", false);
        if (hints) hints->ClosePath(L"Ch1-square-webstreet", L"CH1-Ferry");
        for (const char *strand : kStrands)
            ShowStepObject(this, strand, seconds);
    }
    if (Flag(L"IS_SPIDER_TAKEN")) {
        FadeStep(this, "TAPE_VAO", 0, seconds);
        FadeStep(this, "spider_run_idle", 0, seconds);
        if (auto *idle = dynamic_cast<ImagePlayer *>(FindStepObject(this, "spider_run_idle"))) idle->Stop();
    }
}

// ---- the net

void Chapter1_WebStreet::OnCatcherClick(const std::string &name, bool) {
    if (name != "CATCHER_WEBACID") return;
    const std::wstring held = HeldItem(this);
    InventoryPanel *panel = PanelOf(this);
    // The spider comes first: until it is caught, the acid gets the same wrong-item remark as
    // other useless things.
    if (!Flag(L"IS_SPIDER_TAKEN")) {
        if (held == L"TAPEFLIES") {
            // Input stays on layer 1 through the whole chain: the tape animation, TapeStuck, the
            // fast run, and then SpiderCaught, which sets it back to 0.
            SetInputLayer(1);
            if (panel) panel->HideHeldItem(0.25f);
            PlaySfx("Chapter1_WebStreet/spider_tape");
            plays.PlayVertexAnim("TAPE_VAO", 0, [this] { TapeStuck(); });
        } else if (held == L"TAPE") {
            HoMsg::ShowText(L"BB_C1_SQUARE_WEBCLOSPIDER_TAPECLICK", 0);
        } else if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"BB_C1_SQUARE_WEBCLOSPIDER_CLICK", 0);
        } else {
            SayWrongItemRemark();
        }
        return;
    }
    if (held == L"JAKOBACID") {
        if (panel) panel->RemoveHeldItem();
        PlaySfx("Chapter1_WebStreet/superacid");
        CompleteHintTask(this, 96);
        // The flags are stored and the acid is used up before the movie starts, so leaving during
        // the movie does not lose the step: the next Init already shows the net burned.
        SetFlag(L"IS_NET_BURNED");
        SetGameVarInt(L"IS_SQUARE_NET_BURNED", 1);
        SetInputLayer(1);
        plays.PlayMovie("ACID_MOVIE", 0.5f, [this] { NetBurned(); });
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"BB_C1_SQUARE_WEBCLO_CLICK", 0);
    } else {
        SayWrongItemRemark();
    }
}

// The idle run gives way to the fast one at the frame it had reached, so the spider runs on without a jump.
void Chapter1_WebStreet::TapeStuck() {
    // Stays 0 when the idle player cannot be found, so the fast run then starts from its
    // beginning. If the idle run stood at frame 12, the fast one starts at 12.
    int frame = 0;
    if (auto *idle = dynamic_cast<ImagePlayer *>(FindStepObject(this, "spider_run_idle"))) {
        frame = idle->GetCurrentFrame();
        HideStepObject(this, "spider_run_idle", 0);
        idle->Stop();
    }
    plays.PlayImagePlayer("spider_run_fast", 0, [this] { SpiderCaught(); }, frame);
}

// Last step of the catch. The flag has to be set before the refresh, which uses it to fade out the
// tape and the idle spider.
void Chapter1_WebStreet::SpiderCaught() {
    SetInputLayer(0);
    if (InventoryPanel *panel = PanelOf(this)) {
        panel->ShowHeldItem(0.25f);
        panel->RemoveHeldItem();
    }
    HideStepObject(this, "spider_run_fast", 0);
    CompleteHintTask(this, 95);
    if (auto *idle = dynamic_cast<ImagePlayer *>(FindStepObject(this, "spider_run_idle"))) idle->Stop();
    SetFlag(L"IS_SPIDER_TAKEN");
    AddItem(this, L"MECHSPIDER");
    RefreshWebAndSpider(0.25f);
}

void Chapter1_WebStreet::NetBurned() {
    SetInputLayer(0);
    // The street is changed at once, before the movie begins to fade, so the fade uncovers the
    // street without its net.
    RefreshWebAndSpider(0);
    FadeStep(this, "ACID_MOVIE", 0, 0.5f);
}

// ---- the cocoon

void Chapter1_WebStreet::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kCocoonCloseUp) RefreshCocoon(0);
}

void Chapter1_WebStreet::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name != "CATCHER_COCOON_CLICK") return;
    const std::wstring held = HeldItem(this);
    if (held == L"PILOCHKA") {
        // The cut is stored twice: as a game variable for use outside this scene and as the scene
        // flag that RefreshCocoon reads.
        SetGameVarInt(L"isCocoonCut", 1);
        SetFlag(L"isCocoonOpen");
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
        SetInputLayer(1);
        PlaySfx("Chapter1_WebStreet/cocoon_03");
        plays.PlayVertexAnim("kokonRazrez", 0, [this] { CocoonCut(); });
        CompleteHintTask(this, 92);
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"BB_C1_SQUARE_WEBSTREETWEB_CLICK", 0);
    } else {
        SayWrongItemRemark();
    }
}

void Chapter1_WebStreet::CocoonCut() {
    // The item was hidden for the cut and the input layer raised; both are undone here before the
    // cocoon is refreshed.
    FadeStep(this, "kokonRazrez", 0, 0.25f);
    SetInputLayer(0);
    if (InventoryPanel *panel = PanelOf(this)) {
        panel->ShowHeldItem(0.25f);
        // The nail file has one more cut in it: the second of the moss and the cocoon uses it up.
        if (GetGameVarInt(L"isMossTakenFromSquare", 0) == 1)
            panel->RemoveHeldItem();
        else
            panel->ReturnHeldItem();
    }
    RefreshCocoon(0.25f);
}

void Chapter1_WebStreet::OnItemPickedUp(const std::wstring &itemId) {
    // The two items can be taken in either order; RefreshCocoon closes the close-up after the
    // second one.
    if (itemId == L"WEB") {
        SetFlag(L"isWebTaken");
        CompleteHintTask(this, 94);
    } else if (itemId == L"ISOLENTA") {
        SetFlag(L"isTapeTaken");
        CompleteHintTask(this, 93);
    } else {
        return;
    }
    RefreshCocoon(0);
}

// ---- players and the cut-scene

void Chapter1_WebStreet::OnVertexAnimEnd(VertexAnimObj *obj) {
    // This and the two handlers below pass the end of a playback to `plays`. Without them its
    // callbacks would not run, and input would stay on layer 1.
    plays.OnVertexAnimEnd(obj);
}

void Chapter1_WebStreet::OnImagePlayerEnd(ImagePlayer *player) {
    plays.OnImagePlayerEnd(player);
}

void Chapter1_WebStreet::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter1_WebStreet::OnMonologVoice(int, int) {
    // The voice belongs to the second part of the monologue, so the phrase key is compared and the
    // first part stays without it.
    if (CutSceneMonolog *monolog = currentMonolog.GetLive())
        if (monolog->GetCurrentPhraseKey() == kCutSceneLine)
            PlayVoice(L"Res/Sounds/voices/CH1-WebStreet/morgana_voice_webface.ogg");
}

// Does for the first visit what Init does on later ones, refreshing the net and starting the
// music. The refresh happens before the movie fades, so the street behind it is already right.
void Chapter1_WebStreet::OnMonologClosing(int) {
    RefreshWebAndSpider(0);
    if (MovieObj *movie = FindMovieObj("SPIDERS_MOVIE")) {
        movie->FadeTo(0, 0.5f, 0);
        movie->CloseMovie(0.5f);
    }
    StopSfx(kSpidersSound);
    Journal::AddNote(7, true);
    PlayAmbientMusic(kMusic, true);
}

} // namespace Mire
