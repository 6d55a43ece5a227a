/*
 * Runs the pier from stored flags: a click or a pickup sets a flag, and RefreshTackle, RefreshMap
 * or RefreshSearchEntry then brings the close-ups and the search's catcher into line with it. Init
 * and OnCloseUpOpened call the same refreshes with no fade, so a return to the scene shows what
 * was done before. The net and the bucket go through animations, whose end leads by way of
 * OnVertexAnimEnd to NetCut or BucketFilled, where the flags are set. A flag has to be set before
 * its refresh is called, because the refreshes read nothing else.
 */
#include "content/chapter2_3/Chapter3_Pier.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MapWindow.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/SceneScriptOps.h"

namespace Mire {

namespace {

const char kTackleCloseUp[] = "CH3-Pier-FishingTackleCU";
const char kMapCloseUp[] = "CH3-Pier-MapCU";
const char kSearchEntry[] = "CATCHER_PIERHO";
const char kTackleEntry[] = "CATCHER_FishingTackleCU";
const char kNetCatcher[] = "CATHCER_SETKACLO_SETKA";
const char kWaterCatcher[] = "CATHCER_SETKACLO_WATER";
const char kMapCatcher[] = "CATHCER_MAPCLO_CLICK";
const char kNetAnim[] = "Paplavok01_VAO";
const char kBucketAnim[] = "VedroVoda01_VAO";
const char kPouringAnim[] = "VodaZatekaetVedro01_VAO";
const char kWaterAnim[] = "VodaPleshitsya01_VAO";
const char kBobber[] = "inv_CH3-BOBBER_o";
const char kSketch[] = "CH3-Pier_sketch_f";
const char kWaterSound[] = "CH3-Pier/closeup_water";

const wchar_t kIteration[] = L"Chapter3_PierHO_Iteration";
const char kSearch[] = "CH3-Pier-HOdouble";
// Set both by laying the sketch and by filling the bucket, so it does not prove that the player
// used the sketch item.
const wchar_t kSketchPlaced[] = L"isScetchPlaced";

// The input comes back a second after the sketch is laid.
constexpr int kEventInputBack = 1;
constexpr float kWaterFade = 5.0f;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// Gives null when the scene's panel is missing or of another class, so callers check it before
// use.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

Chapter3_Pier::Chapter3_Pier(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {
    // Names the timer event that ends the wait begun by plays.ReturnInput(1.0); OnTimer has to
    // pass its events on to plays for the input to come back.
    plays.SetInputReturn(kEventInputBack, nullptr);
}

void Chapter3_Pier::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/riverbank.ogg", true);
    // The variable is read before the next line sets it to 1, so the earlier places are closed on
    // the first visit and not again.
    if (GetGameVarInt(StoryKeys::kThirdChapterStarted, 0) == 0) Map::CloseChapter1And2Locations();
    SetGameVarInt(StoryKeys::kThirdChapterStarted, 1);
    if (HintSystem *hints = HintsOf(this)) hints->ClosePath(L"CH1-Platform", L"CH1-InsideTrainStation");

    RefreshTackle(0, false);
    RefreshMap(0, false);

    // The pass moves on before RefreshSearchEntry reads it under the same key; the other way
    // round, the catcher would be set for the old pass.
    const int pass = HidenSceneBase::AdvancePlacePass(kSearch, kIteration);
    if (pass == 2) CompleteHintTask(this, 267);
    if (pass == 3) CompleteHintTask(this, 268);
    RefreshSearchEntry();

    if (!Flag(L"FIRST_THOUGHT_play")) {
        SetFlag(L"FIRST_THOUGHT_play");
        Remark(L"BB_C3_PIER_FIRST_THOUGHT");
    }
}

void Chapter3_Pier::RefreshSearchEntry() {
    const int pass = HidenSceneBase::PlacePass(kIteration);
    // Pass 2 without the flag gives false, and so does pass 3 whatever the flag says, which leaves
    // the finished search shut.
    SetInPlay(this, kSearchEntry, pass == 1 || (pass == 2 && Flag(kSketchPlaced)));
}

void Chapter3_Pier::OnTimer(int timerId) {
    plays.OnTimer(timerId);
}

// ---- refresh

void Chapter3_Pier::RefreshTackle(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_C3_PIER_SETKA_OPEN");
    const bool cut = Flag(L"isScissorsUsed"), bobberTaken = Flag(L"isPoplavokTaken"),
               filled = Flag(L"isBucketUsed");
    CloseUpLoaderBase *open = OpenCloseUp(this, kTackleCloseUp);
    if (open && filled) SetInPlay(this, kWaterCatcher, false);
    // The bobber stays hidden until the net is cut, then shows until it is taken. The net's
    // catcher goes the opposite way, so a cut net takes no second click.
    if (open && cut) {
        SetInPlay(this, kNetCatcher, false);
        HideStepObject(this, kNetAnim, seconds);
        HideStepObject(this, "CH3-Pier-FishingTackleCU_strange-patch_f", seconds);
        if (bobberTaken)
            HideStepObject(this, kBobber, seconds);
        else
            ShowStepObject(this, kBobber, seconds);
    } else if (open) {
        SetInPlay(this, kNetCatcher, true);
        if (FindStepObject(this, kNetAnim)) open->ShowVertexAnimFirstFrame(kNetAnim, 0);
        HideStepObject(this, kBobber, 0);
    }
    // The two jobs can be finished in either order, so both OnItemPickedUp and BucketFilled reach
    // this test through the refresh. It also runs with the close-up shut, as in Init, where it
    // just takes the way in out of play.
    if (bobberTaken && filled) {
        SetInPlay(this, kTackleEntry, false);
        if (open) open->Close();
    }
}

void Chapter3_Pier::RefreshMap(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_C3_PIER_MAPCLO_OPEN");
    if (!Flag(kSketchPlaced)) {
        HideStepObject(this, kSketch, 0);
        return;
    }
    ShowStepObject(this, kSketch, 0);
    // What follows belongs to the open close-up. The catcher stays in play after the sketch is
    // laid, because a later click on it is still answered with a remark.
    if (!OpenCloseUp(this, kMapCloseUp)) return;
    if (MotionCatcher *place = FindStepCatcher(this, kMapCatcher)) place->mCursorKind = 0;
    HideStepObject(this, "CH3-Pier-MapCU_map-without-sketch_f", seconds);
    HideStepObject(this, "CH3-Pier-MapCU_designation-patch_f", seconds);
}

// ---- close-ups, catchers and items

void Chapter3_Pier::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kMapCloseUp) {
        RefreshMap(0, true);
    } else if (closeUpId == kTackleCloseUp) {
        RefreshTackle(0, true);
        LoopSfx(kWaterSound, kWaterFade);
        // These animations give up the mouse, as clicks in this close-up are answered through its
        // catchers.
        for (const char *id : {kWaterAnim, kPouringAnim, kBucketAnim, kNetAnim})
            SetMouseInput(this, id, false);
    }
}

void Chapter3_Pier::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kTackleCloseUp) FadeOutSfx(kWaterSound, kWaterFade);
}

void Chapter3_Pier::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"CH3-BOBBER") return;
    CompleteHintTask(this, 270);
    // Set before the refresh, which would otherwise show the bobber again; if the bucket is filled
    // already, the refresh closes the close-up.
    SetFlag(L"isPoplavokTaken");
    RefreshTackle(0.25f, false);
}

void Chapter3_Pier::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    InventoryPanel *panel = PanelOf(this);
    if (name == kMapCatcher) {
        if (Flag(kSketchPlaced)) {
            Remark(L"BB_C3_PIER_MAPCLO_CLICK_AFTER");
        } else if (held == L"CH3-SKETCH") {
            CompleteHintTask(this, 272);
            SetFlag(kSketchPlaced);
            // Setting the flag does not touch the catcher by itself; this call opens the search if
            // it is at its second pass.
            RefreshSearchEntry();
            Journal::AddNote(38, true);
            if (panel) panel->RemoveHeldItem();
            // The old map pieces fade for one second, the same time for which the input is held
            // below.
            RefreshMap(1.0f, false);
            SetInputLayer(1);
            plays.ReturnInput(1.0);
        } else {
            AnswerWrongItem(this, L"BB_C3_PIER_MAPCLO_CLICK");
        }
    } else if (name == kNetCatcher) {
        if (held != L"CH3-SCISSORS") return AnswerWrongItem(this, L"BB_C3_PIER_SETKA_SETKACLICK");
        // The scissors are just hidden while the net is cut; NetCut gives them back when the
        // animation ends.
        if (panel) panel->HideHeldItem(0.25f);
        PlaySfx("CH3-Pier/pliers_net");
        plays.PlayVertexAnim(kNetAnim, 0, [this] { NetCut(); });
    } else if (name == kWaterCatcher) {
        if (held != L"CH3-EMPTY-BUCKET") return AnswerWrongItem(this, L"BB_C3_PIER_SETKA_WATERCLICK");
        if (panel) panel->HideHeldItem(0.25f);
        PlaySfx("CH3-Pier/bucket_water");
        // Runs beside the bucket's animation with no callback of its own. The bucket's end
        // finishes the step, so a missing pouring animation does not stop it.
        if (auto *pouring = dynamic_cast<VertexAnimObj *>(FindStepObject(this, kPouringAnim)))
            StartVertexAnim(pouring, 0, kVertexAnimPlayOn);
        plays.PlayVertexAnim(kBucketAnim, 0, [this] { BucketFilled(); });
    }
}

void Chapter3_Pier::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Without this call neither NetCut nor BucketFilled would run, and the input would not be
    // given back.
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_Pier::NetCut() {
    plays.ReturnInput();
    FadeStep(this, kNetAnim, 0, 0);
    // The scissors go back into the inventory.
    UseUpOrGiveBack(this, false);
    CompleteHintTask(this, 269);
    SetFlag(L"isScissorsUsed");
    RefreshTackle(0, false);
}

void Chapter3_Pier::BucketFilled() {
    // True uses up the empty bucket, where NetCut passes false to keep the scissors; the full
    // bucket is added further down as a new item.
    UseUpOrGiveBack(this, true);
    SetFlag(L"isBucketUsed");
    HideStepObject(this, kBucketAnim, 0);
    HideStepObject(this, kPouringAnim, 0);
    plays.ReturnInput();
    // The water also opens the search's second pass and shows the sketch on the map.
    SetFlag(kSketchPlaced);
    RefreshSearchEntry();
    CompleteHintTask(this, 271);
    if (InventoryPanelBase *panel = GetInventoryPanel())
        panel->AddItem(L"CH3-WACKET-BUCKET", 0, 0, 0, 0, false);
    // Comes last because it may close the close-up, when the bobber has been taken before the
    // water.
    RefreshTackle(0, false);
}

} // namespace Mire
