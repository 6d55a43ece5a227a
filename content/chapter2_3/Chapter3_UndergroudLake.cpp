/*
 * Drives the lake by flags that finished steps set and three Refresh methods read back, adjusting
 * the scene and, where it is open, the close-up concerned. A tool used on its catcher starts an
 * animation or a movie through plays, whose end calls GemBrokenOut or CocoonCut to use up the
 * tool, set the flag and refresh. The cut cocoon brings the sister's way into play, her close-up
 * raises the scene's one monologue, and its closing makes the spider available. The disks game
 * stands apart from this chain: Init looks at its result on entry.
 */
#include "content/chapter2_3/Chapter3_UndergroudLake.h"

#include "content/HostedMiniGame.h"
#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/XmlScene.h"

namespace Mire {

namespace {

const char kGemCloseUp[] = "CH3-UndergroudLake-GemCU";
const char kCocoonCloseUp[] = "CH3-UndergroudLake-CocoonCU";
const char kSisterCloseUp[] = "CH3-UndergroudLake-SisterCU";
const char kVaultWay[] = "CATHCER_TELEPORT_MORGANA_DEVICE";
const char kGameWay[] = "CATHCER_TELEPORT_MG";
const char kSisterWay[] = "CATCHER_CLOSEUP_SISTER";
const char kStoneCatcher[] = "CATHCER_JACKHAMMER_APP";
const char kGemCatcher[] = "CATHCER_CLICK_TAKE_DIAMOND";
const char kCocoonCatcher[] = "CATHCER_CLICK_GLASS_APP";
const char kSpiderCatcher[] = "CATHCER_TAKE_SPIDER";
const char kGemAnim[] = "diamond";
const char kCutMovie[] = "DECOCONATION_MOVIE";
const char kSpeakMovie[] = "SPEAK_MOVIE";
const char kIdleMovie[] = "SPIDER_IDLE_MOVIE";

const wchar_t kGemOut[] = L"isDiamondWork";
const wchar_t kGemTaken[] = L"isDiamondTake";
const wchar_t kCocoonCut[] = L"isCoconApp";
const wchar_t kSisterSpoke[] = L"isSisterSpeak";
const wchar_t kSpiderTaken[] = L"isSisterTake";
const wchar_t kDoorOpened[] = L"is_door_open";
const wchar_t kSpeech[] = L"TT_CH3_UNDERGROUND_LAKE_SISTER_SPEAK";

enum Task { kTaskHandle = 292, kTaskJackhammer = 293, kTaskGem = 294, kTaskGlass = 295, kTaskSpider = 296 };
constexpr int kSisterMonolog = 0;
constexpr int kSisterNote = 45;
constexpr float kItemFade = 0.25f;

void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

// The tool only goes out of sight here. It stays the held item until the step ends and
// UseUpOrGiveBack removes it.
void HideHeldItem(KeySceneBase *scene) {
    if (auto *panel = dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel())) panel->HideHeldItem(kItemFade);
}

} // namespace

Chapter3_UndergroudLake::Chapter3_UndergroudLake(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter3_UndergroudLake::GetMonolog() const {
    return monolog.GetLive();
}

VaoDoors *Chapter3_UndergroudLake::GetVaultDoor() const {
    return vaultDoor.GetLive();
}

void Chapter3_UndergroudLake::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/cave_morgana.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // One of these two ways is in play at a time: the game's until the disks are done, then the
    // vault's.
    SetInPlay(this, kVaultWay, false);
    SetInPlay(this, kGameWay, true);
    // The vault opens only through the game: its door never swings under the pointer.
    if (BaseGameObj *area = FindStepObject(this, kVaultWay)) vaultDoor = new VaoDoors(this, L"Dver01", 28, *area, nullptr);
    SetDoorClickable(vaultDoor, false);

    const HostedMiniGame disks("CH3-UndergroudLake-MG", kGameWay);
    disks.TakeNewLogState(false);
    if (disks.IsDone()) {
        SetInPlay(this, kVaultWay, true);
        SetInPlay(this, kGameWay, false);
        if (!Flag(kDoorOpened)) {
            SetFlag(kDoorOpened);
            OpenDoorAfter(vaultDoor, 0.3f);
            PlaySfx("CH3-UndergroudLake/unlock_vault");
        } else if (VaoDoors *door = vaultDoor.GetLive()) {
            door->ShowOpen();
        }
    }
    RefreshGem(0);
    RefreshCocoon(0, false);
    // Must follow RefreshCocoon, which puts the sister's way in play whenever the cocoon is cut.
    // Once the spider is taken, this call takes the way out again; in the reverse order it would
    // come back on every entry.
    RefreshSister();
}

// ---- refresh

void Chapter3_UndergroudLake::RefreshGem(float seconds) {
    CloseUpLoaderBase *open = OpenCloseUp(this, kGemCloseUp);
    // The stages build on each other: gem in the stone, gem broken out, gem taken. The scene's own
    // pictures are changed in any case, the close-up's objects only while it is open.
    if (!Flag(kGemOut)) {
        if (open) SetInPlay(this, kGemCatcher, false);
        return;
    }
    HideStepObject(this, "CH3-UndergroudLake_gem-in-stone_f", seconds);
    if (open) {
        // The finished animation is shown at its last frame, so a close-up opened later matches
        // one in which the gem has just come loose.
        if (FindStepObject(this, kGemAnim)) open->ShowVertexAnimLastFrame(kGemAnim, 0);
        SetInPlay(this, kGemCatcher, true);
        SetInPlay(this, kStoneCatcher, false);
    }
    if (!Flag(kGemTaken)) return;
    HideStepObject(this, "CH3-UndergroudLake_free-gem-patch_f", seconds);
    SetInPlay(this, "CATCHER_CLOSEUP_GEM", false);
}

void Chapter3_UndergroudLake::RefreshCocoon(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH3_UNDERGROUND_LAKE_CU_COCON_OPEN", 0);
    const bool cut = Flag(kCocoonCut);
    // One flag swaps everything. Uncut, the cocoon's catcher and the whole cocoon are there; cut,
    // the sister's way and the four objects listed below take their place.
    SetInPlay(this, "CATCHER_CLOSEUP_COCON", !cut);
    SetInPlay(this, kSisterWay, cut);
    for (const char *sister : {"CH3-UndergroudLake_vao-sister-shadow_f", "IDLE", "HEAD_ANIM", "KOKON_RAZORVAN_VAO"})
        ShowOrHideStep(this, sister, cut, seconds);
    ShowOrHideStep(this, "KOKON_CELIY_VAO", !cut, seconds);
}

void Chapter3_UndergroudLake::RefreshSister() {
    // The spider can't be taken before she has spoken, so its catcher follows kSisterSpoke.
    if (OpenCloseUp(this, kSisterCloseUp)) SetInPlay(this, kSpiderCatcher, Flag(kSisterSpoke));
    if (Flag(kSpiderTaken)) SetInPlay(this, kSisterWay, false);
}

// ---- close-ups and catchers

void Chapter3_UndergroudLake::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kGemCloseUp) {
        RefreshGem(0);
        SetMouseInput(this, kGemAnim, false);
    } else if (closeUpId == kCocoonCloseUp) {
        RefreshCocoon(0, true);
    } else if (closeUpId == kSisterCloseUp) {
        RefreshSister();
        HideStepObject(this, "CH3-UndergroudLake-SisterCU_background_f", 1.0f);
        if (Flag(kSisterSpoke)) return PlaySisterIdle();
        // Only the second part carries kSpeech, the key by which OnMonologVoice knows when to
        // start the recording. kSisterSpoke isn't set until the monologue closes.
        MonologParts parts(2);
        MakeMonologPart(parts[0], L"", 1.8f, -1.0f, false, -1.0f);
        MakeMonologPart(parts[1], kSpeech, 40.0f, -1.0f, false, -1.0f);
        auto *talk = new CutSceneMonolog(this, 2, kSisterMonolog, parts, this, true, true);
        monolog = talk;
        talk->EnableSkip();
    }
}

void Chapter3_UndergroudLake::PlaySisterIdle() {
    CloseUpLoaderBase *open = OpenCloseUp(this, kSisterCloseUp);
    // Also called when the monologue closes, by which time the close-up may be gone; then there is
    // nothing to play.
    if (!open || !FindStepObject(this, kIdleMovie)) return;
    open->PlayMovie(kIdleMovie, 0);
    if (MovieObj *idle = open->FindMovieObj(kIdleMovie)) idle->SetLooped();
}

void Chapter3_UndergroudLake::OnCloseUpCatcherClick(const std::string &name, bool) {
    // The two tool catchers are tested first and judge the held item themselves. The test for an
    // empty hand comes after them, or it would turn the tools away.
    const std::wstring held = HeldItem(this);
    if (name == kStoneCatcher) {
        if (held != L"CH3-JACKHAMMER") return AnswerUnusedItem(this, L"BB_CH3_UNDERGROUND_LAKE_CU_DIAMOND_CLICK");
        HideHeldItem(this);
        PlaySfx("CH3-UndergroudLake/jackhammer");
        plays.PlayVertexAnim(kGemAnim, 0, [this] { GemBrokenOut(); });
    } else if (name == kCocoonCatcher) {
        if (held != L"CH3-PIECE-GLASS") return AnswerUnusedItem(this, L"BB_CH3_UNDERGROUND_LAKE_CU_COCON_GLASS_APP");
        HideHeldItem(this);
        PlaySfx("CH3-UndergroudLake/cut_cocoon_02");
        plays.PlayMovie(kCutMovie, 0, [this] { CocoonCut(); });
    } else if (held != L"NOTHING") {
        // The gem and the spider are taken with the empty hand only.
        return;
    } else if (name == kGemCatcher) {
        GiveItem(this, L"CH3-GEM");
        // The flag comes before the refresh that reads it, and the refresh before the closing.
        SetFlag(kGemTaken);
        RefreshGem(0);
        CloseCloseUpIfOpen(this, kGemCloseUp);
        CompleteHintTask(this, kTaskGem);
    } else if (name == kSpiderCatcher) {
        GiveItem(this, L"CH3-FIGURE-1-SPIDER");
        SetFlag(kSpiderTaken);
        RefreshSister();
        CloseCloseUpIfOpen(this, kSisterCloseUp);
        CompleteHintTask(this, kTaskSpider);
    }
}

// The close-up stays open here, unlike after the cocoon, because the gem is taken in it next:
// RefreshGem swaps the stone's catcher for the gem's.
void Chapter3_UndergroudLake::GemBrokenOut() {
    plays.ReturnInput();
    UseUpOrGiveBack(this, true, kItemFade);
    SetFlag(kGemOut);
    RefreshGem(0.5f);
    CompleteHintTask(this, kTaskJackhammer);
}

// Closing the close-up shows the scene, where the refresh has just begun to fade the whole cocoon
// out and the sister in.
void Chapter3_UndergroudLake::CocoonCut() {
    UseUpOrGiveBack(this, true, kItemFade);
    plays.ReturnInput();
    SetFlag(kCocoonCut);
    RefreshCocoon(0.8f, false);
    CloseCloseUpIfOpen(this, kCocoonCloseUp);
    CompleteHintTask(this, kTaskGlass);
}

void Chapter3_UndergroudLake::OnItemPickedUp(const std::wstring &itemId) {
    // The gem and the spider are handed over by their catchers, which complete their own tasks, so
    // only the handle is dealt with here.
    if (itemId == L"CH3-RADIO-HANDLE") CompleteHintTask(this, kTaskHandle);
}

void Chapter3_UndergroudLake::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_UndergroudLake::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// ---- the sister's speech

void Chapter3_UndergroudLake::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    // The speech's end cuts her words short; a speech skipped before has gone, and is left alone.
    plays.PlayMovie(kSpeakMovie, 0, [this] { SkipCutScenePhrase(monolog); }, false);
}

void Chapter3_UndergroudLake::OnMonologVoice(int, int) {
    CutSceneMonolog *talk = monolog.GetLive();
    if (talk && talk->GetCurrentPhraseKey() == kSpeech) PlayVoice(L"Res/Sounds/voices/CH3-UndergroudLake/talk2.ogg");
}

// Reached after a skip as well, hence the voice is stopped here. The flag must be set before
// RefreshSister, which then puts the spider's catcher in play if the close-up is still open.
void Chapter3_UndergroudLake::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    StopVoice();
    if (OpenCloseUp(this, kSisterCloseUp)) {
        HideStepObject(this, kSpeakMovie, 1.0f);
        PlaySisterIdle();
    }
    Journal::AddNote(kSisterNote, true);
    SetFlag(kSisterSpoke);
    RefreshSister();
}

} // namespace Mire
