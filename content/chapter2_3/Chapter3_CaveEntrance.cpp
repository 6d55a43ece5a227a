/*
 * Runs several puzzle strands side by side, each with a stored state and a Refresh method that
 * sets pictures, catchers and close-ups from it. Click handlers store the new state, play an
 * animation through the shared plays object and usually refresh when it ends. The strands meet at
 * the spider: the Morse game brings the wasp, the pollen bank sends both away, and only then can
 * the entry be unlocked. Movie frames run from StartFrame to OnMonologVoice, then FrameMovieEnded
 * if the movie plays out, and finish in OnMonologClosed.
 */
#include "content/chapter2_3/Chapter3_CaveEntrance.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kScene[] = "CH3-CaveEntrance";
const char kEntryCloseUp[] = "CH3-CaveEntrance-EntryCU";
const char kCacheCloseUp[] = "CH3-CaveEntrance-CacheCU";
const char kTreeCloseUp[] = "CH3-CaveEntrance-TreeCU";
const char kKeyCloseUp[] = "CH3-CaveEntrance-KeyCU";
const char kAlbum[] = "CH3-CaveEntrance-AdultSecretMG";
const char kMorse[] = "CH3-Radiostation-MorseCodeMG";
const char kSpiderLoop[] = "CH3-CaveEntrance/spider_loop";
const char kSpiderIdle[] = "SPIDER_IDLE_VAO";
const char kWaspIdle[] = "WASP_IDLE_VAO";
const char kStone[] = "STONE_VAO";
const char kFace[] = "FACE_VAO";
const char kBank[] = "BANK_VAO";
const char kFacePicture[] = "CH3-CaveEntrance_morgana-mother-face_f";

const wchar_t kSpiderState[] = L"spiderState";
const wchar_t kWaspState[] = L"waspState";
const wchar_t kKeyState[] = L"keyState";
const wchar_t kCacheState[] = L"cacheState";
const wchar_t kEntryOpen[] = L"isEntryOpen";
const wchar_t kFaceTaken[] = L"isFaceTaken";
const wchar_t kWaspShown[] = L"IsPlayWasp";

enum Monolog { kSpiderMet = 0, kFight = 1, kWaspComes = 10 };
enum Note { kSpiderNote = 40, kWaspNote = 42, kFightNote = 43, kCacheNote = 47 };
constexpr int kStarsOn = -200, kStarsOff = -240;
// Added to the pollen bank's animation in this order; only the first and the last are answered here.
constexpr int kBankMarkers[] = {kStarsOn, -1000, -210, -220, -230, kStarsOff};
constexpr float kFrameMovieFade = 0.25f, kFrameMovieClose = 0.24f;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// Null when the scene has no panel or one of another type, so the result is tested before use.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

void RemoveHeldItem(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

// An item the cave gives arrives as every item does: flown to its slot, with the receive sound.
void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

// Asks through a temporary object whether a game of another scene is done, so the wasp's coming
// depends on progress made outside this scene.
bool MorseWon() {
    return HostedMiniGame(kMorse, "").IsDone();
}

} // namespace

// The three movie frames: the spider met, the spider and the wasp fighting, the wasp arriving.
struct Chapter3_CaveEntrance::Frame {
    int id;
    int guiLayer;
    // Set high because a frame is ended by its movie, through FrameMovieEnded, or by the player's
    // skip, and not by this time running out.
    float seconds;
    const char *sound;
    const char *movie;
};

// Looks the id up in a static table and returns null for an id without a movie frame, which the
// monolog handlers use to ignore it. The entries live as long as the program, so a callback may
// keep the pointer until its movie ends.
const Chapter3_CaveEntrance::Frame *Chapter3_CaveEntrance::FrameOf(int id) {
    static const Frame kFrames[] = {
        {kSpiderMet, 1, 1000.5f, "CH3-CaveEntrance/spider", "SPIDER_MOVIE"},
        {kFight, 1, 10000.5f, "CH3-CaveEntrance/spiderwasp", "SPIDER_WASP_FIGHT_MOVIE"},
        {kWaspComes, 2, 1000.0f, "CH3-CaveEntrance/wasp_come", "SPIDER_WASP_COME"},
    };
    for (const Frame &frame : kFrames)
        if (frame.id == id) return &frame;
    return nullptr;
}

Chapter3_CaveEntrance::Chapter3_CaveEntrance(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), album(kAlbum, "CATCHER_MG") {}

int Chapter3_CaveEntrance::GetSpiderState() const {
    return GetSceneVarInt(kSpiderState, 0);
}

void Chapter3_CaveEntrance::SetSpiderState(int state) {
    SetSceneVarInt(kSpiderState, state);
}

int Chapter3_CaveEntrance::GetWaspState() const {
    return GetSceneVarInt(kWaspState, 0);
}

void Chapter3_CaveEntrance::SetWaspState(int state) {
    SetSceneVarInt(kWaspState, state);
}

VaoDoors *Chapter3_CaveEntrance::GetEntryDoor() const {
    return entryDoor.GetLive();
}

CutSceneMonolog *Chapter3_CaveEntrance::GetMonolog() const {
    return monolog.GetLive();
}

// Replaces three foliage pictures with FgBranch objects, each with its own pivot and a shift from
// the recorded position. A record at (100, 50) lands at (90, 40) for the left leaves, (110, 40)
// for the right and (100, 40) for the top. Every other id is built by the base scene.
BaseGameObj *Chapter3_CaveEntrance::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    static const struct {
        const char *id;
        float pivotX, pivotY, dx, dy;
    } kLeaves[] = {{"CH3-CaveEntrance_leaves-top-programmer-animation_f", 0, -0.8f, 0, -10},
                   {"CH3-CaveEntrance_leaves-left-programmer-animation_f", -1, 0.4f, -10, -10},
                   {"CH3-CaveEntrance_leaves-right-programmer-animation_f", 1, 0.2f, 10, -10}};
    for (const auto &leaves : kLeaves) {
        if (id != leaves.id) continue;
        auto *branch = new FgBranch(this, leaves.pivotX, leaves.pivotY);
        branch->Setup(record.layer, record.pos.x + leaves.dx, record.pos.y + leaves.dy, record.size.x,
                      record.size.y);
        branch->SetStaticImageNarrow(record.image);
        return branch;
    }
    return HoGameScene::CreateObject(id, record);
}

void Chapter3_CaveEntrance::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/cave_entrance.ogg", true);
    spiderLoopPlaying = false;
    // The door has to exist before RefreshEntry below, which sets whether it can be clicked.
    // Without the catcher that gives its place, no door is made.
    if (BaseGameObj *way = FindStepObject(this, "CATCHER_DOOR"))
        entryDoor = new VaoDoors(this, L"Door01", 19, *way, nullptr);

    RefreshKey(0);
    RefreshFace(0);
    RefreshEntry(0);
    RefreshCache(0);
    // A loop that may still run from the last visit is faded out by the refresh.
    if (GetSpiderState() == 2) spiderLoopPlaying = true;
    RefreshSpiderWasp(0);

    // The arrival plays once: the flag is stored before the frame starts, so leaving midway does
    // not bring it back. By this point RefreshSpiderWasp has already stored wasp state 1 but left
    // the wasp hidden, and the refresh at the frame's closing is what puts it beside the spider.
    if (MorseWon() && !Flag(kWaspShown)) {
        SetFlag(kWaspShown);
        // The wasp's arrival covers the hidden scene.
        HideSceneLayer = true;
        if (BaseGameObj *movie = FindStepObject(this, "SPIDER_WASP_COME")) {
            // The movie moves to render layer 1 so that it can show while the scene layer is
            // hidden. The layer stays hidden until OnMonologClosed clears the switch for this
            // frame.
            RemoveFromRender(movie);
            AddToRender(1, movie);
        }
        Journal::AddNote(kWaspNote, false);
        StartFrame(kWaspComes);
    }
}

// ---- refresh

void Chapter3_CaveEntrance::RefreshSpiderWasp(float seconds) {
    const int wasp = GetWaspState(), spider = GetSpiderState();
    if (spider == 0) {
        spiderLoopPlaying = false;
        HideStepObject(this, "CH3-CaveEntrance_spider-shadow_f", 0);
        SetInPlay(this, "CATCHER_SPIDER_CLICK_FIRST", true);
        SetInPlay(this, "CATCHER_SPIDER_CLICK", false);
    } else if (spider == 1) {
        // The loop is started only when the flag says it is silent, since several refreshes can
        // run while the spider is in state 1. The flag has to follow each start and fade, or the
        // sound would be started twice or never faded.
        if (!spiderLoopPlaying) {
            LoopSfx(kSpiderLoop, 0.2f);
            spiderLoopPlaying = true;
        }
        ShowStepObject(this, "CH3-CaveEntrance_spider-shadow_f", 0);
        if (VertexAnimObj *idle = FindVertexAnimObj(kSpiderIdle)) idle->Play(0);
        SetInPlay(this, "CATCHER_SPIDER_CLICK_FIRST", false);
        SetInPlay(this, "CATCHER_SPIDER_CLICK", true);
    } else {
        if (spiderLoopPlaying) {
            FadeOutSfx(kSpiderLoop, 0.1f);
            spiderLoopPlaying = false;
        }
        HideStepObject(this, "CH3-CaveEntrance_spider-shadow_f", 0);
        SetInPlay(this, "CATCHER_SPIDER_CLICK_FIRST", false);
        SetInPlay(this, "CATCHER_SPIDER_CLICK", false);
        FadeStep(this, kSpiderIdle, 0, seconds);
    }

    // The wasp comes with the first refresh after the Morse game is won; it shows from the next one.
    if (MorseWon() && wasp == 0) SetWaspState(1);
    SetInPlay(this, "CATCHER_WASP_CLICK", wasp == 1);
    ShowOrHideStep(this, "CH3-CaveEntrance_wasp-patch_f", wasp == 1, 0);
    if (wasp == 1) {
        if (VertexAnimObj *idle = FindVertexAnimObj(kWaspIdle)) idle->Play(0);
    } else if (wasp == 2) {
        FadeStep(this, kWaspIdle, 0, seconds);
    }
}

// The key is in the tree at state 0, in the grass at 1 and taken at 2, and each state has its own
// catcher in the scene, or none once taken. The seconds only delay the closing of an open
// close-up.
void Chapter3_CaveEntrance::RefreshKey(float seconds) {
    const int state = GetSceneVarInt(kKeyState, 0);
    SetInPlay(this, "CATCHER_KEY_IN_TREE", state == 0);
    SetInPlay(this, "CATCHER_KEYCU", state == 1);
    ShowOrHideStep(this, "CH3-CaveEntrance_radio-tower-key_f", state == 1, 0);
    if (state == 0) PlayVertexAnim("KEY_VAO", 0);
    // The key in the grass takes a press only while it lies there: a second press before the close-up
    // has gone would hand out a second key.
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kKeyCloseUp)) {
        SetInPlay(this, "CATCHER_KEY", state == 1);
        if (state == 2) open->CloseAfter(seconds);
    }
}

// The entry needs both the spider gone and the seal placed. With the spider at state 1 neither
// catcher is in play; at state 2 without the seal the close-up can be opened; at state 2 with it
// the close-up's catcher gives way to the door itself.
void Chapter3_CaveEntrance::RefreshEntry(float seconds) {
    const bool spiderGone = GetSpiderState() == 2, open = spiderGone && Flag(kEntryOpen);
    SetDoorClickable(entryDoor, open);
    SetInPlay(this, "CATCHER_DOOR", open);
    SetInPlay(this, "CATCHER_ENTRYCU", spiderGone && !open);
    if (!open) return;
    if (CloseUpLoaderBase *entry = OpenCloseUp(this, kEntryCloseUp)) {
        HideStepObject(this, "CH3-CaveEntrance-EntryCU_without-seal_f", seconds);
        entry->Close();
    }
}

// The face animation is shown on its first frame only while the tree's close-up is open and is
// faded out otherwise, so this has to run both when the close-up opens and after it has closed.
// Once the face is taken, the tree can no longer be opened and an open close-up is shut.
void Chapter3_CaveEntrance::RefreshFace(float seconds) {
    CloseUpLoaderBase *tree = OpenCloseUp(this, kTreeCloseUp);
    if (Flag(kFaceTaken)) {
        SetInPlay(this, "CATCHER_TREECU", false);
        if (tree) {
            SetInPlay(this, "CATCHER_FACE", false);
            tree->Close();
        }
        HideStepObject(this, kFacePicture, seconds);
        return;
    }
    SetInPlay(this, "CATCHER_TREECU", true);
    if (tree) {
        HideStepObject(this, "CH3-CaveEntrance-TreeCU_mother-face-shadow_f", 0);
        SetInPlay(this, "CATCHER_FACE", true);
        ShowVertexAnimFirstFrame(kFace, 0);
    } else {
        FadeStep(this, kFace, 0, seconds);
    }
    ShowStepObject(this, kFacePicture, seconds);
}

// The cache lacks its lever at state 0, has it at 1, and has its stone moved at 2. A won album
// game overrides the state: the cache then counts as moved and finished, whatever number is
// stored.
void Chapter3_CaveEntrance::RefreshCache(float seconds) {
    const int state = GetSceneVarInt(kCacheState, 0);
    const bool won = album.IsDone();
    if (won) {
        Journal::AddNote(kCacheNote, true);
    } else if (state == 2) {
        // Opened on every refresh between the moved stone and the won game, so it is in place
        // again after a new entry. OnHintRequested points to the album only while this path is
        // open.
        if (HintSystem *hints = HintsOf(this))
            hints->OpenPathBothWays(L"CH3-CaveEntrance", L"CH3-CaveEntrance-AdultSecretMG");
    }

    if (CloseUpLoaderBase *cache = OpenCloseUp(this, kCacheCloseUp)) {
        SetInPlay(this, "CATCHER_MG", !won && state == 2);
        SetInPlay(this, "CATCHER_LEVER", !won && state != 2);
        ShowOrHideStep(this, "CH3-CaveEntrance-CacheCU_without-lever_f", !won && state == 0, 0);
        if (won || state == 2) {
            HideStepObject(this, "CH3-CaveEntrance-CacheCU_lever-top_f", 0);
            HideStepObject(this, "CH3-CaveEntrance-CacheCU_stone_f", 0);
        }
        if (won) cache->Close();
    }

    const bool moved = won || state == 2;
    // A moved stone is set to its last frame before the fade at the end, so a slow fade shows it
    // at the end of its way and not where it began.
    if (moved)
        ShowVertexAnimLastFrame(kStone, 0);
    else
        ShowVertexAnimFirstFrame(kStone, 0);
    // The close-up stays reachable after the stone has moved, because the album game's catcher is
    // inside it. Only winning the game takes it away.
    SetInPlay(this, "CATCHER_CACHECU", !won);
    ShowOrHideStep(this, "CH3-CaveEntrance_lever-up-patch_f", !moved && state == 1, 0);
    ShowOrHideStep(this, "CH3-CaveEntrance_without-lever_f", !moved && state == 0, 0);
    if (moved) FadeStep(this, kStone, 0, seconds);
}

// ---- the movie frames

void Chapter3_CaveEntrance::StartFrame(int id) {
    if (const Frame *frame = FrameOf(id))
        StartSilentCutScene(this, id, monolog, frame->seconds, frame->guiLayer);
}

// The sound and the movie start here, when the frame reaches its phrase, and not in StartFrame. If
// the movie plays to its end, the callback goes on to FrameMovieEnded; a skip goes straight to the
// closing.
void Chapter3_CaveEntrance::OnMonologVoice(int id, int) {
    const Frame *frame = FrameOf(id);
    if (!frame) return;
    PlaySfx(frame->sound);
    plays.PlayMovie(
        frame->movie, 0, [this, frame] { FrameMovieEnded(*frame); }, false);
}

void Chapter3_CaveEntrance::FrameMovieEnded(const Frame &frame) {
    // A frame the player skipped has closed and gone by now: only a frame still running is ended.
    EndCutScene(monolog);
    FadeStep(this, frame.movie, 0, kFrameMovieFade);
    // The scene is brought up to date as the movie fades, and again when the frame closes, which
    // does no harm because the refreshes only restate the stored states. The wasp's arrival is
    // left out: its scene layer is still hidden and is handled at closing.
    if (frame.id == kSpiderMet) {
        RefreshSpiderWasp(0);
    } else if (frame.id == kFight) {
        RefreshSpiderWasp(0);
        RefreshCache(0);
        RefreshEntry(0);
    }
}

// Both endings of a frame, played out or skipped, come through here, so the work that must not be
// missed is done here: the movie closed, its sound stopped, the scene refreshed and the note
// marked new.
void Chapter3_CaveEntrance::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    const Frame *frame = FrameOf(id);
    if (!frame) return;
    if (id == kWaspComes) HideSceneLayer = false;
    if (MovieObj *movie = FindMovieObj(frame->movie)) {
        movie->FadeTo(0, kFrameMovieFade, 0);
        movie->CloseMovie(kFrameMovieClose);
    }
    if (id == kSpiderMet) {
        Journal::MarkNoteNew(kSpiderNote);
        StopSfx(frame->sound);
        RefreshSpiderWasp(0);
    } else if (id == kFight) {
        // PollenBankGiven has already stored these same values. The refreshes below depend on
        // them: state 2 removes the spider and frees the entry.
        SetSpiderState(2);
        SetWaspState(2);
        Journal::MarkNoteNew(kFightNote);
        StopSfx(frame->sound);
        RefreshSpiderWasp(0);
        RefreshCache(0);
        RefreshEntry(0);
    } else {
        StopSfx(frame->sound);
        // The first refresh to show the newly arrived wasp: its state has been 1 since Init, and
        // the scene layer is visible again.
        RefreshSpiderWasp(0);
        Journal::MarkNoteNew(kWaspNote);
    }
}

void Chapter3_CaveEntrance::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// ---- close-ups and catchers

void Chapter3_CaveEntrance::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kCacheCloseUp) {
        if (GetSceneVarInt(kCacheState, 0) < 2) Remark(L"BB_CH3_CAVEENTRANCE_CACHECU_OPEN");
        RefreshCache(0);
    } else if (closeUpId == kEntryCloseUp) {
        Remark(L"BB_CH3_CAVEENTRANCE_ENTRYCU_OPEN");
        RefreshEntry(0);
    } else if (closeUpId == kTreeCloseUp) {
        Remark(L"BB_CH3_CAVEENTRANCE_TREECU_OPEN");
        RefreshFace(0);
    } else if (closeUpId == kKeyCloseUp) {
        RefreshKey(0);
    }
}

void Chapter3_CaveEntrance::OnCloseUpClosed(const std::string &closeUpId) {
    // Only the tree needs this: with its close-up gone, RefreshFace takes its other branch and
    // fades out the face animation that the close-up had shown.
    if (closeUpId == kTreeCloseUp) RefreshFace(0);
}

void Chapter3_CaveEntrance::OnCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATCHER_KEY_IN_TREE") {
        if (held != L"CH3-SLINGSHOT") return AnswerWrongItem(this, L"BB_CH3_CAVEENTRANCE_KEY_IN_TREE_CLICK");
        // The state is stored before the shot plays, so leaving midway finds the key in the grass
        // and the slingshot used. The picture in the grass waits for the callback, which refreshes
        // when the shot is over.
        SetSceneVarInt(kKeyState, 1);
        RemoveHeldItem(this);
        CompleteHintTask(this, 206);
        FadeStep(this, "KEY_VAO", 0, 0.25f);
        plays.PlayVertexAnim("SHOTGUN_VAO", 0, [this] {
            FadeStep(this, "SHOTGUN_VAO", 0, 0.25f);
            plays.ReturnInput();
            RefreshKey(0.25f);
        });
        PlaySfx("CH3-CaveEntrance/slingshot");
    } else if (name == "CATCHER_SPIDER_CLICK_FIRST") {
        SetSpiderState(1);
        CompleteHintTask(this, 204);
        StartFrame(kSpiderMet);
        // The note is added as the frame starts but marked new only when it closes, in
        // OnMonologClosed.
        Journal::AddNote(kSpiderNote, false);
    } else if (name == "CATCHER_SPIDER_CLICK") {
        if (held == L"CH3-POLLEN-BANK") {
            // The bank works only on a wasp at state 1. Before that the player gets a remark and
            // keeps the bank, so it can be offered again later.
            if (GetWaspState() == 1)
                PollenBankGiven();
            else
                Remark(L"BB_CH3_CAVEENTRANCE_SPIDER_ADD_BANK_WITHOUT_WASP");
        } else if (held == L"NOTHING") {
            // The click animation stands in for the idle one: the idle fades out in 0.1 seconds as
            // this starts, and the callback brings it back to full opacity and plays it again.
            // Without that the spider would stay invisible after one click.
            plays.PlayVertexAnim("SPIDER_CLICK_VAO", 0, [this] {
                FadeStep(this, "SPIDER_CLICK_VAO", 0, 0.25f);
                FadeStep(this, kSpiderIdle, 255, 0);
                if (VertexAnimObj *idle = FindVertexAnimObj(kSpiderIdle)) idle->Play(0);
                plays.ReturnInput();
            });
            FadeStep(this, kSpiderIdle, 0, 0.1f);
            PlaySfx("CH3-CaveEntrance/click_on_spider");
            Remark(L"BB_CH3_CAVEENTRANCE_SPIDER_CLICK");
        } else {
            SayWrongItemRemark();
        }
    } else if (name == "CATCHER_WASP_CLICK") {
        Remark(L"BB_CH3_CAVEENTRANCE_WASP_CLICK");
    }
}

// Plays the bank's animation and then the fight frame. The markers are added before the animation
// starts, so that OnVertexAnimMarkerShow can switch the stars on and off during it.
void Chapter3_CaveEntrance::PollenBankGiven() {
    PlaySfx("CH3-CaveEntrance/pollen_spider");
    CompleteHintTask(this, 205);
    if (VertexAnimObj *bank = FindVertexAnimObj(kBank))
        for (int marker : kBankMarkers)
            bank->AddMarker(marker);
    plays.PlayVertexAnim(kBank, 0, [this] {
        FadeStep(this, kBank, 0, 0);
        // The frame holds the input itself and gives back what it found: the scene's.
        plays.ReturnInput();
        StartFrame(kFight);
        Journal::AddNote(kFightNote, false);
    });
    // Stored while the animation still runs, so a player who leaves now finds the spider and the
    // wasp gone on return. Nothing is refreshed here: both stay in view until the fight frame's
    // movie ends or the frame closes.
    SetSpiderState(2);
    SetWaspState(2);
    RemoveHeldItem(this);
}

void Chapter3_CaveEntrance::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATCHER_LEVER") {
        const int state = GetSceneVarInt(kCacheState, 0);
        // The lever takes two clicks. With the handle held at state 0 the first click sets it in
        // and stores 1; the next click stores 2 and moves the stone, whatever is held. At state 0
        // with anything else in hand, the player only gets an answer.
        if (held == L"CH3-NICHE-HANDLE" && state == 0) {
            PlaySfx("CH3-CaveEntrance/insert_lever");
            CompleteHintTask(this, 210);
            SetSceneVarInt(kCacheState, 1);
            RemoveHeldItem(this);
            RefreshCache(0.25f);
        } else if (state == 1) {
            CompleteHintTask(this, 211);
            SetSceneVarInt(kCacheState, 2);
            // The close-up is shut first because the stone that now moves belongs to the scene
            // behind it.
            CloseCloseUpIfOpen(this, kCacheCloseUp);
            PlaySfx("CH3-CaveEntrance/open_stone_door");
            plays.PlayVertexAnim(kStone, 0, [this] {
                FadeStep(this, kStone, 0, 0);
                plays.ReturnInput();
                RefreshCache(0);
            });
        } else {
            AnswerWrongItem(this, L"BB_CH3_CAVEENTRANCE_CACHECU_LEVER_CLICK");
        }
    } else if (name == "CATCHER_ENTRY_KEY") {
        if (held != L"CH3-SEAL") return AnswerWrongItem(this, L"BB_CH3_CAVEENTRANCE_ENTRYCU_KEY_CLICK");
        PlaySfx("CH3-CaveEntrance/insert_medal_3");
        CompleteHintTask(this, 209);
        // Stored before the refresh, which reads it. The refresh then fades the picture without
        // the seal for 0.25 seconds and closes the close-up, and the door follows at 0.5 seconds,
        // after that fade is over.
        SetFlag(kEntryOpen);
        RemoveHeldItem(this);
        RefreshEntry(0.25f);
        OpenDoorAfter(entryDoor, 0.5f);
    } else if (name == "CATCHER_FACE") {
        if (held != L"CH3-AWL") return AnswerWrongItem(this, L"BB_CH3_CAVEENTRANCE_TREECU_FACE_CLICK");
        // The awl is only hidden while the face comes off; it is settled in the callback together
        // with the flag, the refresh and the new item. Unlike the slingshot's shot, nothing is
        // stored before the animation ends, so a play cut short leaves the face in the tree.
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.24f);
        plays.PlayVertexAnim(kFace, 0, [this] {
            FadeStep(this, kFace, 0, 0);
            plays.ReturnInput();
            SetFlag(kFaceTaken);
            RefreshFace(0.25f);
            UseUpOrGiveBack(this, true);
            GiveItem(this, L"CH3-MORGANA-MOTHER-FACE");
            CompleteHintTask(this, 208);
        });
        PlaySfx("CH3-CaveEntrance/wood_creak");
    } else if (name == "CATCHER_KEY") {
        // Only the key lying in the grass is taken, once.
        if (GetSceneVarInt(kKeyState, 0) == 1) KeyTaken();
    }
}

void Chapter3_CaveEntrance::KeyTaken() {
    CompleteHintTask(this, 207);
    GiveItem(this, L"CH3-RADIO-TOWER-KEY");
    // State 2 has to be stored before the refresh, which then takes the key's catcher out of play
    // at once and closes the close-up 0.25 seconds later.
    SetSceneVarInt(kKeyState, 2);
    RefreshKey(0.25f);
}

// ---- animations and hints

void Chapter3_CaveEntrance::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Animations started through plays are answered by their own callbacks and stop here, so only
    // the others reach the name test below.
    if (plays.OnVertexAnimEnd(obj)) return;
    // The wasp's flight is the data's own: it may play by itself.
    if (obj && obj->GetName() == "WASP_FLY_VAO") {
        FadeStep(this, "WASP_FLY_VAO", 0, 0);
        SetInputLayer(0);
        RefreshSpiderWasp(0);
    }
}

void Chapter3_CaveEntrance::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    if (!obj || obj->GetName() != kBank) return;
    // The stars are optional: without the effect the markers pass with no answer and the bank's
    // animation goes on.
    MagicParticleEffect *stars = FindMagicParticleEffect("STARS");
    if (!stars) return;
    if (markerId == kStarsOn)
        stars->Play();
    else if (markerId == kStarsOff)
        stars->Stop(false);
}

// Points to the album game while its task is active and its path is open, at (980, 251) inside an
// open cache close-up or at (1073.88, 275) in the scene. Either output may be null. In every other
// case the base scene answers the request.
bool Chapter3_CaveEntrance::OnHintRequested(bool *showFlight, Vec2 *target) {
    HintSystem *hints = HintsOf(this);
    const HintTask *task = hints ? hints->FindTask(297) : nullptr;
    // A null hint system also leaves the task null, so testing the task first keeps the calls on
    // hints from being reached without one.
    if (task && hints->IsTaskActive(*task, GetInventoryPanel()) &&
        hints->IsPathOpen(WidenString(kScene), WidenString(kAlbum))) {
        if (showFlight) *showFlight = true;
        if (target) *target = OpenCloseUp(this, kCacheCloseUp) ? Vec2{980, 251} : Vec2{1073.88f, 275};
        // The button is not spent: it stays ready.
        return false;
    }
    return KeySceneBase::OnHintRequested(showFlight, target);
}

} // namespace Mire
