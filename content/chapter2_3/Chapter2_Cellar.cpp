/*
 * Drives a dark room that becomes lit, then three close-ups with something to find. The handlers
 * share one pattern: set a variable, complete a hint task, then have a Refresh method derive the
 * pictures and click areas from the variables. The flashlight leads to FinishLamp, the switch to
 * the lit branch of RefreshLight, and that branch opens the close-ups. Movies, the pick's
 * animation and the timed input lock go through plays, to which OnMovieEnd, OnVertexAnimEnd and
 * OnTimer hand on their events so that the follow-up steps can run.
 */
#include "content/chapter2_3/Chapter2_Cellar.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/MovieObj.h"
#include "objects/Sprite.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kBottleCloseUp[] = "CH2-Cellar-BottleCU";
const char kCorpseCloseUp[] = "CH2-Cellar-CorpseCU";
const char kIceCloseUp[] = "CH2-Cellar-IseCU";
const char kFlashlightMovie[] = "FLASHLIGHT_MOVIE";
const char kPickAnim[] = "KIRKA_VAO";
const char kFlashlightSfx[] = "CH2-Cellar/cellar_flashlight";
const char kLeftBottle[] = "CH2-Cellar-BottleCU_left-bottle_f";
const char kRightBottle[] = "CH2-Cellar-BottleCU_right-bottle_f";
const char *const kWaysIn[] = {"CATCHER_CLOSEUP_ICE", "CATCHER_CLOSEUP_CORPSE", "CATCHER_CLOSEUP_BOTTLE"};

// The state the Refresh methods draw from. The code here sets these flags and never clears them,
// so each step goes one way.
const wchar_t kLampAdded[] = L"IS_LAMP_ADDED";
const wchar_t kLightOn[] = L"IS_LIGHT_TURN_ON";
const wchar_t kLeftMoved[] = L"IS_LEFT_BOTTLE_MOVED";
const wchar_t kRightMoved[] = L"IS_RIGHT_BOTTLE_MOVED";
const wchar_t kInkTaken[] = L"IS_INK_TAKEN";
const wchar_t kPictureTaken[] = L"IS_NOTE_TAKEN";
const wchar_t kIceBroken[] = L"IS_ICE_BROKEN";
const wchar_t kIceTaken[] = L"IS_ICE_TAKEN";

enum Task {
    kTaskFlashlight = 105,
    kTaskSwitch = 106,
    kTaskPicture = 107,
    kTaskBreakIce = 108,
    kTaskTakeIce = 109,
    kTaskInk = 110,
    kTaskLeftBottle = 111,
    kTaskRightBottle = 112
};
// This and kBottleMoved are both 0 without clashing: one is a monologue id checked in
// OnMonologClosing, the other a timer id checked in OnTimer.
constexpr int kFlashlightFrame = 0;
constexpr int kBottleMoved = 0;
constexpr int kLampNote = 19;
// Used for the slide and for the input lock alike, so clicks come back when the bottle arrives.
constexpr float kBottleSlide = 0.34f;

struct Spot {
    float x, y;
};
constexpr Spot kLeftBottleAside = {683, 291};
constexpr Spot kRightBottleAside = {916, 385};
// At x = -2000 the black square to the hole's right, centred 2880 px from it and 5000 px wide,
// spans -1620 to 3380, so the room lies under black and the circle is out of view.
constexpr Spot kHoleOutOfSight = {-2000, 500};
constexpr Spot kHoleAfterFrame = {640, 380};
// Where each blow of the pick takes away a layer of the ice.
const struct {
    int marker;
    const char *patch;
} kIceBlows[] = {{-200, "CH2-Cellar-IseCU_unbroken-ise-patch_f"},
                 {-205, "CH2-Cellar-IseCU_second-kick-ise-patch_f"},
                 {-210, "CH2-Cellar-IseCU_third-kick-ise-patch_f"}};

void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

// ---- the listeners

void Chapter2_Cellar::LightListnr::OnMouseMove(BaseGameObj *obj, float x, float y) {
    // The listener keeps no scene of its own and finds it through the object it is called with, so
    // a null object or one from another kind of scene is ignored. BuildDarkness attaches it to the
    // tracker.
    if (auto *cellar = obj ? dynamic_cast<Chapter2_Cellar *>(obj->mScene) : nullptr)
        cellar->MoveLightHole(x, y);
}

void Chapter2_Cellar::LightListnr::OnMouseDrag(BaseGameObj *obj, float x, float y) {
    OnMouseMove(obj, x, y);
}

void Chapter2_Cellar::ClickListnr::OnMouseDown(BaseGameObj *, float, float, int, int) {
    HoMsg::ShowText(L"BB_CH2_CELLAR_NEED_TURN_LIGHT", 0);
}

// ---- the scene

Chapter2_Cellar::Chapter2_Cellar(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {
    plays.SetInputReturn(kBottleMoved, nullptr);
}

Sprite *Chapter2_Cellar::GetLightHole() const {
    return lightHole.GetLive();
}

BaseGameObj *Chapter2_Cellar::GetPointerTracker() const {
    return pointerTracker.GetLive();
}

BaseGameObj *Chapter2_Cellar::GetDarkClickArea() const {
    return darkClickArea.GetLive();
}

CutSceneMonolog *Chapter2_Cellar::GetMonolog() const {
    return monolog.GetLive();
}

void Chapter2_Cellar::MoveLightHole(float x, float y) {
    if (Sprite *hole = lightHole.GetLive()) hole->SetPos(x, y);
}

void Chapter2_Cellar::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/apteka_podval.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);

    auto *area = new BaseGameObj(this);
    // Centred on 640, 360, the area spans -360 to 1640 across and -640 to 1360 down. It is made on
    // every entry, lit or not; RefreshLight below destroys it again when the light is already on,
    // so the handle must be set before that call.
    area->Setup(2, 640, 360, 2000, 2000);
    area->SetMouseListener(&clickListener);
    AddToRender(0, area);
    darkClickArea = area;

    // The light opens every way in; the areas then close those whose find is already taken, which the
    // other order would open again on every entry after the light.
    RefreshLight(this, 0);
    RefreshBottles(false);
    RefreshCorpse(false);
    RefreshIce(false);
}

// ---- refresh

void Chapter2_Cellar::RefreshLight(HoGameScene *scene, float fadeSeconds) {
    const bool lampAdded = Flag(kLampAdded);
    // The switch can be clicked only between the lamp and the light: this line opens it once the
    // lamp hangs, and the lit branch shuts it.
    SetInPlay(this, "CATHCER_CLICK_LIGHT", lampAdded);
    if (lampAdded) HideStepObject(this, "CH2-Cellar_darkness_f", 0);

    if (Flag(kLightOn)) {
        SetInPlay(this, "CATHCER_CLICK_LIGHT", false);
        SetInPlay(this, "CATHCER_CLICK_ADDLAMP", false);
        HideStepObject(this, "CH2-Cellar_button-not-pressed_f", fadeSeconds);
        for (const char *way : kWaysIn)
            SetInPlay(this, way, true);
        if (BaseGameObj *area = darkClickArea.GetLive()) area->Destroy();
        darkClickArea = nullptr;
        return;
    }
    // Only the entry passes a scene. A step passes null, because a second hole, tracker and set of
    // squares would otherwise be built over the first. The hole has to exist before MoveLightHole
    // below can place it.
    if (scene) BuildDarkness(scene);
    if (lampAdded)
        SetInPlay(this, "CATHCER_CLICK_ADDLAMP", false);
    else
        MoveLightHole(kHoleOutOfSight.x, kHoleOutOfSight.y);
    for (const char *way : kWaysIn)
        SetInPlay(this, way, false);
}

// Builds a moving mask: a picture of the hole with four black squares and the lamp's light
// attached to it, so that moving the hole alone moves the whole darkness. The handles kept for the
// hole and the tracker are what the switch's click uses to remove it.
void Chapter2_Cellar::BuildDarkness(HoGameScene *scene) {
    auto *hole = new Sprite(scene);
    hole->Setup(4, 300, 300, 768, 768);
    hole->SetImageNarrow("IMAGE_CH2-Hole");
    scene->AddToRender(0, hole);
    lightHole = hole;

    auto *tracker = new BaseGameObj(scene);
    tracker->Setup(3, 640, 300, 2000, 645);
    tracker->SetMouseListener(&lightListener);
    tracker->SetMouseBlocking(true);
    scene->AddToRender(0, tracker);
    pointerTracker = tracker;

    auto *light = new SceneLightMap(scene);
    light->Setup(2, 300, 300, 768, 768);
    light->SetStaticImageNarrow("IMAGE_CH2-Lamp-light");
    scene->AddToRender(0, light);
    light->AttachToParent(hole, false, true, false, true, 0, 0);

    // Half the hole's size is a local unit: 7.5 puts each square's inner edge 380 px from the centre.
    const Spot around[] = {{-7.5f, 0}, {7.5f, 0}, {0, -7.5f}, {0, 7.5f}};
    for (const Spot &at : around) {
        auto *square = new Sprite(scene);
        // Half of 768 is 384, and 7.5 times that is 2880; less the square's half width of 2500,
        // this leaves the 380 px. That is 4 px inside the hole's own edge at 384, so no gap opens
        // between them.
        square->Setup(2, 300, 300, 5000, 5000);
        square->SetImageNarrow("IMAGE_CH2-Black-square");
        scene->AddToRender(0, square);
        square->AttachToParent(hole, false, true, false, true, at.x, at.y);
    }
}

void Chapter2_Cellar::RefreshBottles(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH2_CELLAR_BOTTLE_OPEN", 0);
    const bool inCloseUp = OpenCloseUp(this, kBottleCloseUp) != nullptr;
    // Taken ink settles everything else about the bottles, so this branch closes the close-up and
    // returns before the bottles in it are touched.
    if (Flag(kInkTaken)) {
        SetInPlay(this, "CATCHER_CLOSEUP_BOTTLE", false);
        CloseCloseUpIfOpen(this, kBottleCloseUp);
        HideStepObject(this, "CH2-Cellar_ink-bottle_f", 0);
        HideStepObject(this, "CH2-Cellar_close-bottle_f", 0);
        return;
    }
    const bool left = Flag(kLeftMoved), right = Flag(kRightMoved);
    if (left && right) HideStepObject(this, "CH2-Cellar_close-bottle_f", 0);
    if (!inCloseUp) return;
    // Both bottles have to be aside: with the left moved and the right not, true && false keeps
    // the ink out of reach.
    SetInPlay(this, "CATCHER_INK_BOTTLE", left && right);
    if (left) {
        // The same point the slide in OnCloseUpCatcherClick ends at, so a reopened close-up shows
        // the bottle where it was left.
        if (BaseGameObj *bottle = FindStepObject(this, kLeftBottle))
            bottle->SetPos(kLeftBottleAside.x, kLeftBottleAside.y);
        SetInPlay(this, "CATCHER_LEFT_BOTTLE", false);
    }
    if (right) {
        if (BaseGameObj *bottle = FindStepObject(this, kRightBottle))
            bottle->SetPos(kRightBottleAside.x, kRightBottleAside.y);
        SetInPlay(this, "CATCHER_RIGHT_BOTTLE", false);
    }
}

void Chapter2_Cellar::RefreshCorpse(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH2_CELLAR_CORPSE_OPEN", 0);
    // Out of play unless the picture is taken; it then replaces the close-up's area, and a click
    // on the body gets only a remark.
    SetInPlay(this, "CATHCER_CLICK_CORPSE", false);
    if (!Flag(kPictureTaken)) {
        HideStepObject(this, "CH2-Cellar_note-patch_f", 0);
        return;
    }
    SetInPlay(this, "CATCHER_CLOSEUP_CORPSE", false);
    SetInPlay(this, "CATHCER_CLICK_CORPSE", true);
    CloseCloseUpIfOpen(this, kCorpseCloseUp);
    ShowStepObject(this, "CH2-Cellar_note-patch_f", 0);
}

void Chapter2_Cellar::RefreshIce(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH2_CELLAR_ICE_OPEN", 0);
    if (OpenCloseUp(this, kIceCloseUp)) SetInPlay(this, "CATCHER_ICE_TAKE", false);
    if (Flag(kIceTaken)) {
        SetInPlay(this, "CATCHER_CLOSEUP_ICE", false);
        CloseCloseUpIfOpen(this, kIceCloseUp);
    }
    // A close-up closed just now has let its objects go.
    const bool inCloseUp = OpenCloseUp(this, kIceCloseUp) != nullptr;
    // Taken ice does not return early above, because the whole ice in the room must stay hidden on
    // later entries too.
    if (!Flag(kIceBroken)) return;
    if (inCloseUp) {
        for (const auto &blow : kIceBlows)
            HideStepObject(this, blow.patch, 0);
        SetInPlay(this, "CATCHER_ICE", false);
        SetInPlay(this, "CATCHER_ICE_TAKE", true);
    }
    HideStepObject(this, "CH2-Cellar_full-ise_f", 0);
}

// ---- the flashlight

void Chapter2_Cellar::FinishLamp() {
    // The movie's end and the frame's closing both end the frame; only the first has anything to do.
    if (Flag(kLampAdded)) return;
    // Settles the flashlight that HideHeldItem put out of sight when the frame began. The flag is
    // set before RefreshLight, which reads it, and the null scene keeps the existing darkness and
    // the hole's place.
    UseUpOrGiveBack(this, true);
    SetFlag(kLampAdded);
    CompleteHintTask(this, kTaskFlashlight);
    RefreshLight(nullptr, 0);
    Journal::AddNote(kLampNote, true);
}

void Chapter2_Cellar::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter2_Cellar::OnMonologClosing(int id) {
    if (id != kFlashlightFrame) return;
    // The frame may close while the movie is still running, so the movie, its mouse blocking and
    // its sound are all ended here.
    ReleaseMovie(this, kFlashlightMovie, 0.5f);
    SetMouseBlockingOf(this, kFlashlightMovie, false);
    StopSfx(kFlashlightSfx);
    MoveLightHole(kHoleAfterFrame.x, kHoleAfterFrame.y);
    FinishLamp();
}

// ---- events

void Chapter2_Cellar::OnTimer(int timerId) {
    // The refresh waits for the timer: run at once, it would set the bottle to its final place and
    // cut the slide short.
    if (plays.OnTimer(timerId) && timerId == kBottleMoved) RefreshBottles(false);
}

void Chapter2_Cellar::OnCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATHCER_CLICK_ADDLAMP") {
        if (held != L"CH2-FLASHLIGHT") return AnswerUnusedItem(this, L"BB_CH2_CELLAR_ADD_LAMP");
        PlaySfx(kFlashlightSfx);
        SetMouseBlockingOf(this, kFlashlightMovie, true);
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
        StartSilentCutScene(this, kFlashlightFrame, monolog);
        // The movie's end ends the frame, reached through its handle: a frame skipped and gone is left
        // alone. Without the movie the frame ends at once.
        plays.PlayMovie(
            kFlashlightMovie, 0,
            [this] {
                HideStepObject(this, kFlashlightMovie, 0);
                SetMouseBlockingOf(this, kFlashlightMovie, false);
                MoveLightHole(kHoleAfterFrame.x, kHoleAfterFrame.y);
                EndCutScene(monolog);
                FinishLamp();
            },
            false);
    } else if (name == "CATHCER_CLICK_LIGHT") {
        SetFlag(kLightOn);
        PlaySfx("CH2-Cellar/lamp_switch");
        CompleteHintTask(this, kTaskSwitch);
        RefreshLight(nullptr, 0.2f);
        // The hole takes its darkness and the lamp's light with it.
        if (Sprite *hole = lightHole.GetLive()) hole->Destroy();
        if (BaseGameObj *tracker = pointerTracker.GetLive()) tracker->Destroy();
        lightHole = nullptr;
        pointerTracker = nullptr;
    } else if (name == "CATHCER_CLICK_CORPSE") {
        HoMsg::ShowWrongItemRemark(L"BB_CH2_CELLAR_CORPSE_OPEN", 0);
    }
}

void Chapter2_Cellar::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_LEFT_BOTTLE" || name == "CATCHER_RIGHT_BOTTLE") {
        const bool left = name == "CATCHER_LEFT_BOTTLE";
        const Spot aside = left ? kLeftBottleAside : kRightBottleAside;
        if (BaseGameObj *bottle = FindStepObject(this, left ? kLeftBottle : kRightBottle))
            bottle->SlideTo(0, kBottleSlide, aside.x, aside.y);
        PlaySfx("CH2-Cellar/move_wood");
        SetFlag(left ? kLeftMoved : kRightMoved);
        CompleteHintTask(this, left ? kTaskLeftBottle : kTaskRightBottle);
        // Clicks are taken away for the 0.34 s of the slide, so the bottle's area, still in play
        // until the refresh, cannot be clicked twice.
        SetInputLayer(1);
        plays.ReturnInput(kBottleSlide);
    } else if (name == "CATCHER_INK_BOTTLE") {
        GiveItem(this, L"CH2-INK");
        SetFlag(kInkTaken);
        CompleteHintTask(this, kTaskInk);
        RefreshBottles(false);
    } else if (name == "CATCHER_MORGANA_PICTURE") {
        GiveItem(this, L"CH2-MORGANA-PICTURE");
        SetFlag(kPictureTaken);
        CompleteHintTask(this, kTaskPicture);
        RefreshCorpse(false);
    } else if (name == "CATCHER_ICE") {
        if (HeldItem(this) != L"CH2-PICK") return AnswerUnusedItem(this, L"BB_CH2_CELLAR_ICE_CLICK");
        PlaySfx("CH2-Cellar/ice_crack");
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        // Without the animation the ice breaks at once and the input comes back.
        plays.PlayVertexAnim(kPickAnim, 0, [this] {
            SetInputLayer(0);
            SetFlag(kIceBroken);
            CompleteHintTask(this, kTaskBreakIce);
            RefreshIce(false);
            UseUpOrGiveBack(this, true);
        });
    } else if (name == "CATCHER_ICE_TAKE") {
        SetFlag(kIceTaken);
        CompleteHintTask(this, kTaskTakeIce);
        RefreshIce(false);
        GiveItem(this, L"CH2-ISE");
    }
}

void Chapter2_Cellar::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter2_Cellar::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    CloseUpLoaderBase *ice = OpenCloseUp(this, kIceCloseUp);
    // Markers of any other animation are ignored. The pick's own stand for one blow each: -205,
    // for example, fades the second-kick patch over 0.25 s. When the animation ends, RefreshIce
    // hides all three patches, which covers a marker that never came.
    if (!ice || !obj || obj != FindQuietly(this, kPickAnim)) return;
    for (const auto &blow : kIceBlows)
        if (blow.marker == markerId) ice->HideObject(blow.patch, 0.25f);
}

void Chapter2_Cellar::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kBottleCloseUp) {
        RefreshBottles(true);
        if (BaseGameObj *bottle = FindStepObject(this, kRightBottle)) bottle->SetClipRect(797, 315, 528, 428);
    } else if (closeUpId == kCorpseCloseUp) {
        RefreshCorpse(true);
    } else if (closeUpId == kIceCloseUp) {
        // Without these markers OnVertexAnimMarkerShow would have no blow to answer, and the
        // layers would go all at once at the end. They are added on each opening, to the animation
        // found then.
        if (auto *pick = dynamic_cast<VertexAnimObj *>(FindStepObject(this, kPickAnim))) {
            for (const auto &blow : kIceBlows)
                pick->AddMarker(blow.marker);
            pick->SetMouseEnabled(false);
        }
        RefreshIce(true);
    }
}

} // namespace Mire
