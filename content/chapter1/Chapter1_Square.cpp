/*
 * Runs a square scene: moss to cut, ants to feed, a torn wire to tape, a net that decides which of
 * two ways out is open, and a booth close-up with two hosted mini-games. Progress is kept in scene
 * flags and game variables, and the Refresh methods derive objects, catchers, loops and hint paths
 * from them, so a handler must set its flag before it refreshes. Steps with an animation start it
 * through plays and finish in the callback, which depends on the end events being forwarded. The
 * cut-scenes share currentMonolog, and the monologue callbacks start and close the movies that
 * belong to them.
 */
#include "content/chapter1/Chapter1_Square.h"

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
#include "platform/MireRandom.h"
#include "scenes/CloseUpLoaderBase.h"
#include "objects/MagicParticleEffect.h"

namespace Mire {

namespace {

const char kPointerCloseUp[] = "Chapter1-square-pointerCU";
const char kAntsCloseUp[] = "ch1-square-antsCU";
const char kWireCloseUp[] = "CH1-square-wireCU";
const char kTicketCloseUp[] = "Ch1-square-TicketCU";

// Timer ids of this scene. OnTimer offers an id to plays first and handles these only when plays
// declines it.
enum Event { kEventLeaves = 0, kEventTapeShown = 1 };
// The leave cut-scene, the spider's sign and the falling wire.
enum Monolog { kLeaveMonolog = 949, kSpiderSignMonolog = 21, kWireMonolog = 100 };

const char kArcDistance[] = "Chapter1_Square/arc_loop_distance";
const char kArcCloseUp[] = "Chapter1_Square/close_up_arc";
const char kAntsLoop[] = "Chapter1_Square/closeup_ants";

// Scales a draw by 2^31 - 1: a draw of 0 gives 0 and a draw of 2147483647 gives 1, so the upper
// end is included.
float Random01() {
    return float(NextRandom()) / 2147483647.0f;
}

// The check makes this harmless to call from a refresh when the loop is already silent.
void FadeOutLoop(const char *name) {
    if (IsSfxPlaying(name)) FadeOutSfx(name, 5);
}

// RefreshWire runs again and again in the same state; without the check each run would start the
// loop anew.
void StartLoop(const char *name) {
    if (!IsSfxPlaying(name)) LoopSfx(name, 5);
}

// Null when the scene's panel is not an InventoryPanel, so callers test the result before using
// it.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

// The image player of ant 1..6 in the state named by kind ("IDLE", "GO").
std::string AntPlayerId(int ant, const char *kind) {
    // Ant 3 with kind "GO" gives "ANIM_ANT_3_GO".
    return "ANIM_ANT_" + std::to_string(ant) + "_" + kind;
}

// Switches all six players of one kind at once. An ant has a separate player for each kind, so a
// change of state takes two calls: hide one kind, show the other.
void AntPlayers(HoGameScene *scene, const char *kind, bool show) {
    for (int i = 1; i <= 6; ++i) {
        const std::string id = AntPlayerId(i, kind);
        if (show)
            ShowStepObject(scene, id, 0);
        else
            HideStepObject(scene, id, 0);
    }
}

} // namespace

Chapter1_Square::Chapter1_Square(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true),
      ticketBooth("CH1-sguare-Minigame-kassa", "CATCHER_SAPERMINIGAME_TP"),
      sudoku("CH1-Square-MG-sydoky", "CATCHER_MG2") {}

// The result can be null, as the spider sign's movie callback allows for; test it before use.
CutSceneMonolog *Chapter1_Square::GetMonolog() const {
    return currentMonolog.GetLive();
}

void Chapter1_Square::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Square_amb.ogg", true);
    // The first delay falls between 5 and 10; OnTimer then sets later ones between 14.1 and 24.1.
    SetTimer(kEventLeaves, 5 + 5 * Random01());
    if (GetGameVarInt(L"IS_SPIDER_DONE", 0) == 1) {
        HideStepObject(this, "Ch1-square_spider_f", 0);
        SetInPlay(this, "CATCHER_SPIDER", false);
    }
    // These three rebuild the scene from its flags at once. Passing false for opening keeps the
    // close-ups' texts from showing on entry.
    RefreshPointerCloseUp(0, false);
    RefreshAnts(0, false);
    RefreshWire(0, false);

    if (GetSceneVarBool(L"IS_FIRST_VISIT", true)) {
        // Cleared before the cut-scene starts, so the scene plays once. The next Init can then
        // reach the second-visit branch.
        SetSceneVarBool(L"IS_FIRST_VISIT", false);
        PlaySfx("Chapter1_Square/morgana_leave");
        StartSilentCutScene(this, kLeaveMonolog, currentMonolog);
        RefreshNet(2.5f);
    } else if (GetSceneVarBool(L"IS_SECOND_VISIT", true) && GetGameVarInt(L"IS_SQUARE_NET_PRESENT", 0) == 1) {
        // With the moss already taken the sign is not played and IS_SECOND_VISIT stays set, but
        // this branch is still the one chosen, so the net gets its 2.5 fade rather than appearing
        // at once.
        if (!Flag(L"IS_MOSS_TAKEN")) {
            SetSceneVarBool(L"IS_SECOND_VISIT", false);
            // The sign plays under its monologue, which ends it; the movie's end only moves the phrase on.
            plays.PlayMovie("SPIDERSIGN_MOVIE", 0, [this] {
                // If the monologue has already gone, OnMonologClosed has dealt with the movie and
                // there is no phrase left to move on.
                if (!currentMonolog.GetLive()) return;
                SkipCutScenePhrase(currentMonolog);
                FadeStep(this, "SPIDERSIGN_MOVIE", 0, 0.5f);
                RefreshNet(0.51f);
                HoMsg::ShowText(L"BB_C1_SQUARE_SPIDERRUN_CLICK", 0);
            }, false);
            PlaySfx("Chapter1_Square/spider_sign");
            MonologParts parts(1);
            MakeMonologPart(parts[0], L"", 1000, -1, true, -1);
            currentMonolog = new CutSceneMonolog(this, 2, kSpiderSignMonolog, parts, this, false, true);
        }
        RefreshNet(2.5f);
    } else {
        RefreshNet(0);
    }

    if (GetGameVarInt(L"IS_PHARMACY_DOUGHTER_KIDNAP", 0) != 0) {
        // Must come after RefreshWire, which puts CATCHER_MUSEUM_TP in play once the wire is fixed
        // and would undo this line.
        SetInPlay(this, "CATCHER_MUSEUM_TP", false);
        SetInPlay(this, "CATCHER_MUSEUM_BB", true);
        SetInPlay(this, "CATCHER_BACK_BB", true);
        // At x -5000 the back catcher is out of reach, and CATCHER_BACK_BB answers the click with
        // a text instead.
        if (BaseGameObj *back = GetBackCatcher()) back->SetPos(-5000, 0);
    } else {
        SetInPlay(this, "CATCHER_MUSEUM_BB", false);
        SetInPlay(this, "CATCHER_BACK_BB", false);
    }
    RefreshTicketBooth();
}

void Chapter1_Square::OnTimer(int timerId) {
    if (plays.OnTimer(timerId)) return;
    if (timerId == kEventLeaves) {
        if (MagicParticleEffect_ext *leaves = FindMagicParticleEffect("LISTO4KI_PSPSPSH_SQUARE1")) leaves->Play();
        // The timer is set again on each firing, which keeps the leaves coming for as long as the
        // scene gets its timers.
        SetTimer(kEventLeaves, 14.1 + 10 * Random01());
    } else if (timerId == kEventTapeShown) {
        ShowStepObject(this, "CH1-square-wireCU_isolenta_f", 0);
        // The tape is shown first, then the refresh closes the close-up after 0.25, leaving the
        // mended wire in view for a moment.
        RefreshWire(0.25f, false);
    }
}

// Does nothing unless that close-up is open. A time of 0 closes it at once; 0.25 leaves it open
// that long first.
void Chapter1_Square::CloseCloseUpAfter(const std::string &closeUpId, float seconds) {
    CloseUpLoaderBase *open = OpenCloseUp(this, closeUpId);
    if (!open) return;
    if (seconds > 0)
        open->CloseAfter(seconds);
    else
        open->Close();
}

// ---- refresh

void Chapter1_Square::RefreshPointerCloseUp(float seconds, bool opening) {
    if (opening) HoMsg::ShowText(L"BB_C1_SQUARE_POINTER_OPEN", 0);
    if (Flag(L"IS_MOSS_TAKEN")) {
        SetInPlay(this, "CATCHER_POINTER_CU", false);
        CloseCloseUpAfter(kPointerCloseUp, seconds);
    } else {
        SetInPlay(this, "CATCHER_POINTER_CU", true);
    }
}

// Follows three flags: placed shows the sugar, poisoned shows the antacid and takes the click
// catcher out of play, taken hides both and closes the close-up. With sugar placed but not yet
// poisoned, the sugar goes to 255 and the antacid to 0.
void Chapter1_Square::RefreshAnts(float seconds, bool opening) {
    if (opening) HoMsg::ShowText(L"BB_C1_SQUARE_ANTS_OPEN", 0);
    const bool taken = Flag(L"IS_ANTACID_TAKEN");
    SetInPlay(this, "CATCHER_ANTS_CU", !taken);
    // The steps below concern objects of the close-up, so they are left out while it is closed;
    // OnCloseUpOpened calls again when it opens.
    if (!OpenCloseUp(this, kAntsCloseUp)) return;
    const bool poisoned = Flag(L"IS_SUGAR_POISONED");
    SetInPlay(this, "CATCHER_ANTS_CLICK", !poisoned);
    FadeStep(this, "ch1-square-antsCU_sugarnorm_f", Flag(L"IS_SUGAR_PLACED") && !taken ? 255 : 0, seconds);
    FadeStep(this, "inv_ANTACID_o", poisoned && !taken ? 255 : 0, seconds);
    if (taken) CloseCloseUpAfter(kAntsCloseUp, seconds);
}

// Sets one of three states: whole, torn, or torn and fixed. Only the last puts CATCHER_MUSEUM_TP
// in play. isWireFixed counts only once isWireTorn is set, because torn is tested first.
void Chapter1_Square::RefreshWire(float seconds, bool opening) {
    if (opening) HoMsg::ShowText(L"BB_C1_SQUARE_WIRECLO_OPEN", 0);
    const bool torn = Flag(L"isWireTorn"), fixed = Flag(L"isWireFixed");
    MagicParticleEffect_ext *sparks = FindMagicParticleEffect("ISKRI_SQUARE_1");
    const bool wireOpen = OpenCloseUp(this, kWireCloseUp) != nullptr;
    if (!torn) {
        SetInPlay(this, "CATCHER_FAKESTREET", true);
        SetInPlay(this, "CATCHER_WIRE_CU", false);
        SetInPlay(this, "CATCHER_MUSEUM_TP", false);
        ShowStepObject(this, "ProvodVetkaShataet_VAO", 0);
        HideStepObject(this, "ProvodVetkaRozriv_VAO", 0);
        if (sparks) sparks->SetVisible(false);
    } else if (!fixed) {
        SetInPlay(this, "CATCHER_FAKESTREET", false);
        SetInPlay(this, "CATCHER_MUSEUM_TP", false);
        SetInPlay(this, "CATCHER_WIRE_CU", true);
        HideStepObject(this, "ProvodVetkaShataet_VAO", 0);
        ShowStepObject(this, "ProvodVetkaRozriv_VAO", 0);
        if (sparks) sparks->SetVisible(true);
        StartLoop(kArcDistance);
        // In the open close-up the near arc loop replaces the distant one; OnCloseUpClosed swaps
        // them back.
        if (wireOpen) {
            FadeOutLoop(kArcDistance);
            StartLoop(kArcCloseUp);
            ShowStepObject(this, "iskri1_ANIM", 0);
            ShowStepObject(this, "iskri2_ANIM", 0);
            HideStepObject(this, "CH1-square-wireCU_isolenta_f", 0);
        }
    } else {
        if (HintSystem *hints = HintsOf(this)) hints->OpenPath(L"Ch1-square", L"ch1-museum-street");
        SetInPlay(this, "CATCHER_FAKESTREET", false);
        SetInPlay(this, "CATCHER_WIRE_CU", false);
        SetInPlay(this, "CATCHER_MUSEUM_TP", true);
        HideStepObject(this, "ProvodVetkaShataet_VAO", 0);
        ShowStepObject(this, "ProvodVetkaRozriv_VAO", 0);
        if (sparks) sparks->SetVisible(false);
        FadeOutLoop(kArcDistance);
        if (wireOpen) {
            FadeOutLoop(kArcCloseUp);
            HideStepObject(this, "iskri1_ANIM", 0);
            HideStepObject(this, "iskri2_ANIM", 0);
            ShowStepObject(this, "CH1-square-wireCU_isolenta_f", 0);
            CloseCloseUpAfter(kWireCloseUp, seconds);
        }
    }
}

// Keeps the ferry and web street catchers, and their hint paths, opposite to each other. A burned
// net wins over a present one: with both variables at 1 the ferry way opens and the net fades out.
void Chapter1_Square::RefreshNet(float seconds) {
    HintSystem *hints = HintsOf(this);
    if (GetGameVarInt(L"IS_SQUARE_NET_BURNED", 0) == 1) {
        SetInPlay(this, "CATCHER_FERRY_TP", true);
        if (hints) {
            hints->OpenPath(L"Ch1-square", L"CH1-Ferry");
            hints->ClosePath(L"Ch1-square", L"Ch1-square-webstreet");
        }
        SetInPlay(this, "CATCHER_WEBSTREET_TP", false);
        HideStepObject(this, "Ch1-square_webface_f", seconds);
    } else {
        SetInPlay(this, "CATCHER_WEBSTREET_TP", true);
        SetInPlay(this, "CATCHER_FERRY_TP", false);
        if (hints) {
            hints->ClosePath(L"Ch1-square", L"CH1-Ferry");
            hints->OpenPath(L"Ch1-square", L"Ch1-square-webstreet");
        }
        // The net's picture depends on its presence, but the web street way is in play even before
        // the net appears.
        if (GetGameVarInt(L"IS_SQUARE_NET_PRESENT", 0) == 1)
            ShowStepObject(this, "Ch1-square_webface_f", seconds);
        else
            HideStepObject(this, "Ch1-square_webface_f", seconds);
    }
}

// Order matters here: the placed variables fade the pictures to 0 first, and a finished game then
// sets its own picture back to 255. With CH1_SAPPER_TICKET_PLACED set and the ticket booth game
// done, the museum ticket picture ends at 255.
void Chapter1_Square::RefreshTicketBooth() {
    if (ticketBooth.IsDone() && sudoku.IsDone()) SetInPlay(this, "CATCHER_GAMES", false);
    if (!OpenCloseUp(this, kTicketCloseUp)) return;
    if (GetGameVarInt(L"CH2_SUDOKU_BLANK_TICKET_PLACED", 0) != 0)
        FadeStep(this, "Ch1-square-TicketCU_without-ferry-ticket_f", 0, 0);
    if (GetGameVarInt(L"CH1_SAPPER_TICKET_PLACED", 0) != 0)
        FadeStep(this, "Ch1-square-TicketCU_without-museum-ticket_f", 0, 0);
    if (GetGameVarInt(L"CH2_SUDOKU_LEVER_PLACED", 0) != 0) FadeStep(this, "Ch1-square-TicketCU_without-lever_f", 0, 0);
    if (ticketBooth.IsDone()) FadeStep(this, "Ch1-square-TicketCU_without-museum-ticket_f", 255, 0);
    if (sudoku.IsDone()) FadeStep(this, "Ch1-square-TicketCU_without-ferry-ticket_f", 255, 0);
    // Each way in stays in play until its game is done.
    ticketBooth.RefreshEntry(this);
    sudoku.RefreshEntry(this);
}

// ---- catchers and close-ups

void Chapter1_Square::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_SPIDER") {
        HoMsg::ShowText(L"BB_C1_SQUARE_SPIDER_INFO", 0);
    } else if (name == "CATCHER_FAKESTREET") {
        StartSilentCutScene(this, kWireMonolog, currentMonolog);
        CompleteHintTask(this, 51);
        // No refresh here: the wire looks whole until the cut-scene closes, when OnMonologClosing
        // calls RefreshWire and shows the torn state.
        SetFlag(L"isWireTorn");
    } else if (name == "CATCHER_MUSEUM_BB") {
        HoMsg::ShowText(L"SQUARE_MUSEUM_BB", 0);
    } else if (name == "CATCHER_BACK_BB") {
        HoMsg::ShowText(L"SQUARE_BACK_BB", 0);
    }
}

void Chapter1_Square::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kPointerCloseUp) {
        RefreshPointerCloseUp(0, true);
    } else if (closeUpId == kAntsCloseUp) {
        LoopSfx(kAntsLoop, 5);
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kAntsCloseUp)) open->LowerObjectLayers();
        RefreshAnts(0, true);
    } else if (closeUpId == kWireCloseUp) {
        RefreshWire(0, true);
    } else if (closeUpId == kTicketCloseUp) {
        RefreshTicketBooth();
    }
}

void Chapter1_Square::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kAntsCloseUp) {
        FadeOutSfx(kAntsLoop, 5);
    } else if (closeUpId == kWireCloseUp) {
        FadeOutSfx(kArcCloseUp, 5);
        // RefreshWire faded the distant loop while the close-up was open, so an unfixed wire needs
        // it started again. After the repair it must stay silent.
        if (!Flag(L"isWireFixed")) LoopSfx(kArcDistance, 5);
    }
}

void Chapter1_Square::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    InventoryPanel *panel = PanelOf(this);
    if (name == "CATCHER_MOSS_CLICK") {
        if (held != L"PILOCHKA") return AnswerUnusedItem(this, L"BB_C1_SQUARE_POINTER_CLICK");
        // Hidden rather than removed, because MossCut decides at the end of the animation whether
        // the item goes back or is used up.
        if (panel) panel->HideHeldItem(0.25f);
        PlaySfx("Chapter1_Square/knife_moss");
        plays.PlayVertexAnim("PILOCHKAMOH_VAO", 0, [this] { MossCut(); });
    } else if (name == "CATCHER_ANTS_CLICK") {
        if (held != L"LUMPSUGAR") return AnswerUnusedItem(this, L"BB_C1_SQUARE_ANTS_CLICK");
        if (panel) panel->RemoveHeldItem();
        CompleteHintTask(this, 40);
        SetFlag(L"IS_SUGAR_PLACED");
        // Runs before IS_SUGAR_POISONED is set, so the sugar appears at once while the antacid is
        // held at 0, ready for its fade.
        RefreshAnts(0, false);
        PlaySfx("Chapter1_Square/ant_sugar");
        AntPlayers(this, "IDLE", false);
        for (int i = 2; i <= 6; ++i)
            if (ImagePlayer *ant = dynamic_cast<ImagePlayer *>(FindQuietly(this, AntPlayerId(i, "GO")))) {
                ant->Play(0);
                ant->FadeTo(255, 0, 0);
            }
        // The first ant's walk holds the input; the antacid fades in while they walk.
        const std::string firstAnt = AntPlayerId(1, "GO");
        plays.PlayImagePlayer(firstAnt, 0, [this] { AntsArrived(); });
        float walk = 0;
        if (auto *first = dynamic_cast<ImagePlayer *>(FindQuietly(this, firstAnt))) walk = first->GetDuration();
        // Set during the walk so the next refresh takes CATCHER_ANTS_CLICK out of play and fades
        // the antacid up to 255 over the length of the walk. If plays is no longer waiting for the
        // first ant, that long fade is skipped.
        SetFlag(L"IS_SUGAR_POISONED");
        if (plays.IsWaitingFor(firstAnt)) RefreshAnts(walk, false);
    } else if (name == "CATCHER_ISOLENTUSE") {
        if (held != L"ISOLENTA") return AnswerUnusedItem(this, L"BB_C1_SQUARE_WIRECLO_CLICK");
        if (panel) panel->RemoveHeldItem();
        CompleteHintTask(this, 52);
        // The flag is set now, but RefreshWire waits for the tape animation; until then only the
        // sparks and both arc loops fade.
        SetFlag(L"isWireFixed");
        FadeStep(this, "iskri1_ANIM", 0, 1);
        FadeStep(this, "iskri2_ANIM", 0, 1);
        PlaySfx("Chapter1_Square/Tape");
        FadeOutLoop(kArcDistance);
        FadeOutLoop(kArcCloseUp);
        // Two animations run together, but only the end of Lenta_VAO finishes the step, so this
        // one has no callback.
        plays.PlayVertexAnim("squareLentaZapl_VAO", 0, nullptr);
        plays.PlayVertexAnim("Lenta_VAO", 0, [this] { TapeLaid(); });
    }
}

// Ends the moss step begun by the click. The held item is shown again before it is returned or
// removed, which undoes the earlier hiding.
void Chapter1_Square::MossCut() {
    SetInputLayer(0);
    if (InventoryPanel *panel = PanelOf(this)) {
        panel->ShowHeldItem(0.25f);
        // The nail file has one more cut in it: the second of the moss and the cocoon uses it up.
        if (GetGameVarInt(L"isCocoonCut", 0) == 1)
            panel->RemoveHeldItem();
        else
            panel->ReturnHeldItem();
    }
    SetFlag(L"IS_MOSS_TAKEN");
    if (InventoryPanelBase *inventory = GetInventoryPanel()) inventory->AddItem(L"MOSS", 0, 0, 0, 0, false);
    // The scene flag drives this square; the game variable records the cut for the whole game, as
    // isCocoonCut does for the other one.
    SetGameVarInt(L"isMossTakenFromSquare", 1);
    CompleteHintTask(this, 39);
    RefreshPointerCloseUp(0, false);
}

// Puts the idle players back in place of the walking ones, gives input back, and refreshes with
// the poisoned flag set.
void Chapter1_Square::AntsArrived() {
    AntPlayers(this, "GO", false);
    AntPlayers(this, "IDLE", true);
    SetInputLayer(0);
    SetFlag(L"IS_SUGAR_POISONED");
    RefreshAnts(0.25f, false);
}

void Chapter1_Square::TapeLaid() {
    SetInputLayer(0);
    // The timer moves the rest of the step out of the animation's callback into OnTimer, where the
    // close-up is closed.
    SetTimer(kEventTapeShown, 0);
}

void Chapter1_Square::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"ANTACID") return;
    SetFlag(L"IS_ANTACID_TAKEN");
    CompleteHintTask(this, 41);
    // With the taken flag set, this removes the ants' catcher and closes the close-up at once.
    RefreshAnts(0, false);
}

// Without this and the two forwards below, callbacks handed to plays would not hear that their
// animation or movie has ended, and the step would hang.
void Chapter1_Square::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter1_Square::OnImagePlayerEnd(ImagePlayer *player) {
    plays.OnImagePlayerEnd(player);
}

void Chapter1_Square::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// With the ticket close-up open, points the hint at a fixed spot for the active task. Tasks 185 to
// 187 win over 42 and 43: if 186 and 42 are both active, the target is 920, 400. With none active,
// the base class answers. Both out parameters may be null.
bool Chapter1_Square::OnHintRequested(bool *showFlight, Vec2 *target) {
    if (GetOpenCloseUpId() == kTicketCloseUp)
        if (HintSystem *hints = HintsOf(this)) {
            const auto active = [&](int number) {
                const HintTask *task = hints->FindTask(number);
                return task && hints->IsTaskActive(*task, GetInventoryPanel());
            };
            Vec2 point;
            bool found = false;
            if (active(185) || active(186) || active(187))
                point = Vec2{920, 400}, found = true;
            else if (active(42) || active(43))
                point = Vec2{667, 394}, found = true;
            if (found) {
                if (showFlight) *showFlight = true;
                if (target) *target = point;
                return true;
            }
        }
    return KeySceneBase::OnHintRequested(showFlight, target);
}

// ---- monologues

void Chapter1_Square::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    if (id != kWireMonolog) return;
    // The falling wire plays over the monologue's bands, which end with it.
    if (BaseGameObj *movie = FindQuietly(this, "PROVOD_MOVIE")) {
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    // The movie sets the length of the cut-scene: its end closes the monologue, and
    // OnMonologClosing then does the tidying.
    plays.PlayMovie("PROVOD_MOVIE", 0, [this] { EndCutScene(currentMonolog); }, false);
    PlaySfx("Chapter1_Square/rain2");
}

void Chapter1_Square::OnMonologVoice(int id, int phrase) {
    if (id == kLeaveMonolog && phrase == 0)
        plays.PlayMovie("MORGANALEAVE_MOVIE", 0, [this] { SkipCutScenePhrase(currentMonolog); }, false);
}

// Tidies up however the monologue came to close, so a movie still playing is faded and closed
// here, and the state held back during the cut-scene is refreshed.
void Chapter1_Square::OnMonologClosing(int id) {
    if (id == kLeaveMonolog) {
        StopSfx("Chapter1_Square/morgana_leave");
        if (MovieObj *movie = FindMovieObj("MORGANALEAVE_MOVIE")) {
            movie->FadeTo(0, 0.2f, 0);
            movie->CloseMovie(0.2f);
        }
        RefreshNet(0.51f);
        HoMsg::ShowText(L"BB_C1_SQUARE_MORGANALEAVE", 0.5f);
        Journal::AddNote(13, true);
    } else if (id == kWireMonolog) {
        if (MovieObj *movie = FindMovieObj("PROVOD_MOVIE")) {
            movie->CloseMovie(0.3f);
            movie->FadeTo(0, 0.3f, 0);
        }
        HideStepObject(this, "ProvodVetkaShataet_VAO", 0);
        RefreshWire(0, false);
        HoMsg::ShowText(L"BB_C1_SQUARE_WIREFALL_OPEN", 0);
    }
}

void Chapter1_Square::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    if (id == kSpiderSignMonolog)
        if (MovieObj *movie = FindMovieObj("SPIDERSIGN_MOVIE")) {
            // The fade ends just before the close at 0.5, so the picture is gone by the time the
            // movie closes.
            movie->FadeTo(0, 0.49f, 0);
            movie->CloseMovie(0.5f);
        }
}

} // namespace Mire
