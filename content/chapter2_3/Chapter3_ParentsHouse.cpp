/*
 * Takes the player through putting out a fire, loosening two parts with tools, searching the ashes
 * and unlocking a door, with the progress kept in scene variables and flags. The tube and the
 * chair share one set of methods driven by a table each, so what differs between them lies in the
 * table. The fire's last step is a cut scene: the bucket starts it, the movie's end closes it, and
 * the closing stores the result. The ashes and the door both wait for that result. Progress is
 * stored before the refresh methods run, because they draw from it.
 */
#include "content/chapter2_3/Chapter3_ParentsHouse.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/SceneScriptOps.h"

namespace Mire {

// A part of the room held fast until a tool loosens it in its close-up, then taken: the tube on its bolt
// and the chair's spring go the same way.
struct FastenedPart {
    // The way is the room's catcher into the close-up and goes out of play once the part is taken.
    // The apply and take catchers lie inside the close-up and follow each other.
    const char *closeUp, *way, *applyCatcher, *takeCatcher;
    // The state key names a scene variable holding a Fastening value. The tool is what has to be
    // in hand, the item what the player gets.
    const wchar_t *stateKey, *openRemark, *applyRemark, *tool, *item;
    const char *sound;
    const char *anim;       // the tool at work: its end loosens the part
    const char *alongAnim;  // plays with it, or null
    const char *loosePatch; // gone once loosened
    const char *takenPatch; // gone once taken
    // The hint tasks completed by loosening and by taking, in that order.
    int looseTask, takenTask;
    bool (*recordToolUse)(); // records the use here; true when the tool is used up
};

namespace {

const char kAshesCloseUp[] = "CH3-ParentsHouse-TheAshesCU";
const char kChildRoomWay[] = "CATHCER_T_MORGANA_CHILDREN_ROOM";
const char kKeyGameWay[] = "CATHCER_T_MG";
const char kBoardCatcher[] = "CATHCER_PUT_BOARD";
const char kBucketCatcher[] = "CATHCER_APP_BUCKET";
const char kAshesWay[] = "CATCHER_CLOSEUP_ASHES";
const char kFireMovie[] = "FIRE_OFF_MOVIE";
const char kFloorPatch[] = "CH3-ParentsHouse_floor-without-board-patch_f";
const char kFireLoop[] = "CH3-ParentsHouse/fire_loop";
const char kFireOutSound[] = "CH3-ParentsHouse/roilk_fire";
// The fire, then its glow from the last light to the first, then the patch over the floor.
const char *const kFireSprites[] = {"fire_Animation",
                                    "CH3-ParentsHouse_smoldering-4_lm2",
                                    "CH3-ParentsHouse_smoldering-3_lm2",
                                    "CH3-ParentsHouse_smoldering-2_lm2",
                                    "CH3-ParentsHouse_smoldering-1_lm2",
                                    "CH3-ParentsHouse_fire-time-patch_f"};

const wchar_t kFireState[] = L"fireStates";
const wchar_t kIgniterTaken[] = L"isTake_IGNITER";
const wchar_t kKeysTaken[] = L"isTake_BUNCH_OF_KEYS";
// Set together with the fire's last step. RefreshDoor() reads this flag, while RefreshAshes()
// reads the step, so both have to be written when the fire goes out.
const wchar_t kFireOut[] = L"isDoorLogicUnlock";
const wchar_t kDoorUnlocked[] = L"isDoorUnlocked";

// The order matters to the player: the bucket has no catcher in play until the board is laid.
enum Fire { kBurning = 0, kBoardLaid = 1, kPutOut = 2 };
// Fast is 0, so a part nobody has touched starts there.
enum Fastening { kFast = 0, kLoose = 1, kTaken = 2 };
enum Task {
    kTaskBolt = 216,
    kTaskTube = 217,
    kTaskCut = 218,
    kTaskSpring = 219,
    kTaskBoard = 220,
    kTaskWater = 221,
    kTaskIgniter = 222,
    kTaskKeys = 223
};

bool RecordWrenchUse() {
    // The wrench still has the balloon to loosen unless that is done already.
    SetGameVarBool(StoryKeys::kWrenchOnTube, true);
    // With the tube done and the balloon not, the uses are true and false, so the answer is false
    // and the wrench goes back to the player.
    return AllUsesDone({true, GetGameVarBool(StoryKeys::kWrenchOnBalloon)});
}
// No other use is looked up for the scissors, so they are spent after the chair.
bool ScissorsUsedUp() {
    return true;
}

// The values are matched to the struct's members by position, so a member added or moved there has
// to be added or moved in both tables. The null is the missing second animation.
const FastenedPart kTube = {"CH3-ParentsHouse-TubeCU",
                            "CATCHER_CLOSEUP_TUBE",
                            "CATHCER_APPLY_WHENCH",
                            "CATHCER_TAKE_TUBE",
                            L"isTubeState",
                            L"BB_CH3_PARENT_HOUSE_TUBE_CU_OPEN",
                            L"BB_CH3_PARENT_HOUSE_TUBE_CU_WRENCH_CLICK",
                            L"CH3-WHENCH",
                            L"CH3-PIPE",
                            "CH3-ParentsHouse/wrench_rust",
                            "KLUCH_BOLT_VAO",
                            nullptr,
                            "CH3-ParentsHouse_bolt-patch_f",
                            "CH3-ParentsHouse_tube-patch_f",
                            kTaskBolt,
                            kTaskTube,
                            RecordWrenchUse};
// Unlike the tube, the chair has a second animation that runs beside the first.
const FastenedPart kChair = {"CH3-ParentsHouse-ChairCU",
                             "CATCHER_CLOSEUP_CHAIR",
                             "CATHCER_APPLY_SCISSORS",
                             "CATHCER_TAKE_SPRING",
                             L"chairState",
                             L"BB_CH3_PARENT_HOUSE_CHAIR_CU_OPEN",
                             L"BB_CH3_PARENT_HOUSE_CHAIR_CU_APP_CLICK",
                             L"CH3-SCISSORS",
                             L"CH3-SPRING",
                             "CH3-ParentsHouse/spring_cut",
                             "NOGNICI_KRESLO_VAO",
                             "NOGNICI_KRESLO_DOWN_VAO",
                             "CH3-ParentsHouse_full-chair-patch_f",
                             "CH3-ParentsHouse_spring-patch_f",
                             kTaskCut,
                             kTaskSpring,
                             ScissorsUsedUp};

constexpr int kFireOutFrame = 0;
// Compared with the key game's log state, not with the flags of this room.
constexpr int kGameWon = 1;
constexpr float kLoopFade = 5.0f;

int SceneInt(const wchar_t *key) {
    return GetSceneVarIntIn(key, 0, 0, 2);
}

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// Takes the item out of sight while its animation or movie runs; UseUpOrGiveBack() settles later
// whether it is spent.
void HideHeld(KeySceneBase *scene) {
    if (auto *panel = dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel())) panel->HideHeldItem(0.25f);
}

void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

} // namespace

Chapter3_ParentsHouse::Chapter3_ParentsHouse(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), keyGame("CH3-ParentsHouse-KeyMG", kKeyGameWay) {}

CutSceneMonolog *Chapter3_ParentsHouse::GetMonolog() const {
    return monolog.GetLive();
}

VaoDoors *Chapter3_ParentsHouse::GetDoor() const {
    return door.GetLive();
}

void Chapter3_ParentsHouse::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/firehouse.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    if (BaseGameObj *way = FindStepObject(this, kChildRoomWay)) {
        // Built on the position of the way's own object, so without that object the room gets no
        // door. The handle is kept for RefreshDoor() and for opening it after the win.
        auto *childRoomDoor = new VaoDoors(this, L"RDoor", 29, *way, nullptr);
        childRoomDoor->mX += 5;
        door = childRoomDoor;
    }
    // Only the win has a consequence here; the other states are merely noted once.
    if (keyGame.TakeNewLogState() == kGameWon) {
        // The flag is set and the door refreshed before the opening is started, so the door is
        // already the unlocked one when it moves 0.3 s later.
        SetFlag(kDoorUnlocked);
        RefreshDoor();
        OpenDoorAfter(door, 0.3f);
    }
    RefreshTube(0, false);
    RefreshChair(0, false);
    RefreshFire(0);
    RefreshAshes(0);
    RefreshDoor();
}

// ---- refresh

void Chapter3_ParentsHouse::RefreshTube(float seconds, bool withRemark) {
    RefreshFastened(kTube, seconds, withRemark);
}

void Chapter3_ParentsHouse::RefreshChair(float seconds, bool withRemark) {
    RefreshFastened(kChair, seconds, withRemark);
}

// Draws one part from its table and its stored state. The room's patches are handled whether or
// not the close-up is open, its catchers and animations just while it is.
void Chapter3_ParentsHouse::RefreshFastened(const FastenedPart &part, float seconds, bool withRemark) {
    if (withRemark) Remark(part.openRemark);
    CloseUpLoaderBase *open = OpenCloseUp(this, part.closeUp);
    switch (SceneInt(part.stateKey)) {
    case kFast:
        // The tool's catcher is left in play; the part cannot be taken yet.
        if (open) SetInPlay(this, part.takeCatcher, false);
        break;
    case kLoose:
        HideStepObject(this, part.loosePatch, seconds);
        if (!open) break;
        SetInPlay(this, part.applyCatcher, false);
        SetInPlay(this, part.takeCatcher, true);
        // A close-up opened again shows the tool's work as finished, without playing it. The tube
        // has no second animation, hence the null test.
        for (const char *anim : {part.anim, part.alongAnim})
            if (anim && FindStepObject(this, anim)) open->ShowVertexAnimLastFrame(anim, 0);
        break;
    case kTaken:
        SetInPlay(this, part.way, false);
        // Both patches go, because a room entered anew at this state has not been through the
        // loose one.
        HideStepObject(this, part.loosePatch, seconds);
        HideStepObject(this, part.takenPatch, seconds);
        break;
    default:
        break;
    }
}

void Chapter3_ParentsHouse::RefreshFire(float seconds) {
    switch (SceneInt(kFireState)) {
    case kBurning:
        // While the fire burns with no board laid, just the board's catcher is on offer.
        SetInPlay(this, kBucketCatcher, false);
        LoopSfx(kFireLoop, kLoopFade);
        break;
    case kBoardLaid:
        HideStepObject(this, kFloorPatch, seconds);
        SetInPlay(this, kBoardCatcher, false);
        SetInPlay(this, kBucketCatcher, true);
        LoopSfx(kFireLoop, kLoopFade);
        break;
    case kPutOut:
        FadeOutSfx(kFireLoop, kLoopFade);
        // Repeated from the step before, as a later visit comes straight here with the floor patch
        // showing again.
        HideStepObject(this, kFloorPatch, seconds);
        SetInPlay(this, kBoardCatcher, false);
        SetInPlay(this, kBucketCatcher, false);
        // The flames are a particle effect apart from the sprites below, so they are stopped on
        // their own; the effect may be absent.
        if (MagicParticleEffect *fire = FindMagicParticleEffect("PARENTHOUSE_FIRE_PE")) fire->Stop(true);
        for (const char *id : kFireSprites)
            HideStepObject(this, id, seconds);
        break;
    default:
        break;
    }
}

void Chapter3_ParentsHouse::RefreshAshes(float seconds) {
    // Put in play first and taken out again by the tests below. The ashes can be opened just while
    // the fire is out and at least one of the two items is still there.
    SetInPlay(this, kAshesWay, true);
    const bool igniter = Flag(kIgniterTaken), keys = Flag(kKeysTaken);
    if (igniter) HideStepObject(this, "CH3-ParentsHouse_igniter-patch_f", seconds);
    if (keys) HideStepObject(this, "CH3-ParentsHouse_bunch-of-keys-patch_f", seconds);
    if (igniter && keys) {
        SetInPlay(this, kAshesWay, false);
        // With the second item taken there is nothing left to do in the close-up, so it is shut as
        // well.
        CloseCloseUpIfOpen(this, kAshesCloseUp);
    }
    if (SceneInt(kFireState) != kPutOut) SetInPlay(this, kAshesWay, false);
}

// Before the fire is out neither way is in play. With the fire out, a locked door leads to the key
// game and an unlocked one to the children's room, so the two are not offered together.
void Chapter3_ParentsHouse::RefreshDoor() {
    const bool fireOut = Flag(kFireOut), unlocked = Flag(kDoorUnlocked);
    SetInPlay(this, kChildRoomWay, fireOut && unlocked);
    SetInPlay(this, kKeyGameWay, fireOut && !unlocked);
    SetDoorClickable(door, fireOut && unlocked);
}

// ---- catchers

void Chapter3_ParentsHouse::OnCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == kBoardCatcher) {
        if (held == L"CH3-BOARD") {
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
            SetInputLayer(1);
            // The input blocked in the line above comes back after 0.5 s, the same time the floor
            // patch takes to fade.
            plays.ReturnInput(0.5);
            CompleteHintTask(this, kTaskBoard);
            SetSceneVarInt(kFireState, kBoardLaid);
            RefreshFire(0.5f);
            PlaySfx("CH3-ParentsHouse/board");
        } else if (held == L"CH3-WACKET-BUCKET" || held == L"NOTHING") {
            // The water is no use before the floor is covered: the board remark tells what comes first.
            HoMsg::ShowWrongItemRemark(L"BB_CH3_PARENT_HOUSE_PUT_BOARD", 0);
        } else {
            Remark(L"bb_you_must_try_something_else");
        }
    } else if (name == kBucketCatcher) {
        // An empty hand or another item is answered here and the fire stays as it is.
        if (held != L"CH3-WACKET-BUCKET") return AnswerUnusedItem(this, L"BB_CH3_PARENT_HOUSE_PUT_BACKET");
        HideHeld(this);
        // The stored step stays at the laid board until this cut scene closes; OnMonologClosing()
        // writes the last step and uses up the hidden bucket.
        StartSilentCutScene(this, kFireOutFrame, monolog);
    }
}

void Chapter3_ParentsHouse::OnCloseUpCatcherClick(const std::string &name, bool) {
    // Each part has two catchers, and the one clicked picks both the table and the action. Other
    // names fall through with no effect.
    for (const FastenedPart *part : {&kTube, &kChair}) {
        if (name == part->applyCatcher) return LoosenWithTool(*part);
        if (name == part->takeCatcher) return TakeLoosened(*part);
    }
}

void Chapter3_ParentsHouse::LoosenWithTool(const FastenedPart &part) {
    if (HeldItem(this) != part.tool) return AnswerUnusedItem(this, part.applyRemark);
    HideHeld(this);
    PlaySfx(part.sound);
    // What plays alongside does not end the step.
    if (part.alongAnim)
        if (auto *along = dynamic_cast<VertexAnimObj *>(FindStepObject(this, part.alongAnim)))
            StartVertexAnim(along, 0, kVertexAnimPlayOn);
    // The callback runs after this method has returned. It can keep the pointer because both
    // tables are constants that last as long as the program.
    const FastenedPart *loosened = &part;
    plays.PlayVertexAnim(part.anim, 0, [this, loosened] {
        plays.ReturnInput();
        // The use is recorded first, and its answer tells whether the tool is spent or handed
        // back.
        UseUpOrGiveBack(this, loosened->recordToolUse());
        CompleteHintTask(this, loosened->looseTask);
        // The change is stored at the animation's end, not at the click, and then drawn with 0
        // seconds, as the animation has already shown it.
        SetSceneVarInt(loosened->stateKey, kLoose);
        RefreshFastened(*loosened, 0, false);
    });
}

void Chapter3_ParentsHouse::TakeLoosened(const FastenedPart &part) {
    // An item in hand blocks the taking, without a remark.
    if (HeldItem(this) != L"NOTHING") return;
    GiveItem(this, part.item);
    CompleteHintTask(this, part.takenTask);
    // Shut before the state is stored, since the taken state leaves the close-up's own objects
    // alone. The room's patch then fades over 0.5 s.
    CloseCloseUpIfOpen(this, part.closeUp);
    SetSceneVarInt(part.stateKey, kTaken);
    RefreshFastened(part, 0.5f, false);
}

// ---- close-ups and items

void Chapter3_ParentsHouse::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTube.closeUp) {
        RefreshTube(0, true);
        // The tool's animation is kept from taking the mouse over the close-up.
        SetMouseInput(this, kTube.anim, false);
    } else if (closeUpId == kChair.closeUp) {
        RefreshChair(0, true);
        // The chair needs this for three objects: both animations and the patch that goes with
        // them.
        for (const char *id : {kChair.alongAnim, kChair.anim, "CH3-ParentsHouse-ChairCU_vao-patch_f"})
            SetMouseInput(this, id, false);
    }
}

void Chapter3_ParentsHouse::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH3-IGNITER") {
        CompleteHintTask(this, kTaskIgniter);
        SetFlag(kIgniterTaken);
    } else if (itemId == L"CH3-BUNCH-OF-KEYS") {
        CompleteHintTask(this, kTaskKeys);
        SetFlag(kKeysTaken);
    } else {
        // Other items, such as the tube or the spring, change nothing in the ashes and skip the
        // refresh.
        return;
    }
    RefreshAshes(0);
}

// ---- the fire-out frame

void Chapter3_ParentsHouse::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Passes the end on to the scripted plays, which then run the callback LoosenWithTool() left
    // with them.
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_ParentsHouse::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter3_ParentsHouse::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kFireOutFrame) return;
    // The movie's end closes the frame; after a skip the frame has gone and the handle answers null.
    plays.PlayMovie(
        kFireMovie, 0, [this] { EndCutScene(monolog); }, false);
    // Started apart from the movie, so OnMonologClosing() has to stop it when the frame ends
    // early.
    PlaySfx(kFireOutSound);
}

// Everything the fire's end changes is written here and not at the movie's end, so a skipped movie
// leaves the room in the same state as one watched through.
void Chapter3_ParentsHouse::OnMonologClosing(int id) {
    if (id != kFireOutFrame) return;
    ReleaseMovie(this, kFireMovie, 0.3f);
    StopSfx(kFireOutSound);
    // Goes before both refreshes: the first clears the flames by it, the second opens the way to
    // the ashes.
    SetSceneVarInt(kFireState, kPutOut);
    RefreshFire(0);
    RefreshAshes(0);
    CompleteHintTask(this, kTaskWater);
    // Has to be set before RefreshDoor(), which until then keeps both the key game and the
    // children's room closed.
    SetFlag(kFireOut);
    RefreshDoor();
    // The bucket is used up.
    UseUpOrGiveBack(this, true);
}

} // namespace Mire
