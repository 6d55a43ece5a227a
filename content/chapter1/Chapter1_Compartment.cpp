/*
 * Plays the train compartment, from waking up to hanging the bedsheet out of the window, as a
 * state kept in scene flags. Clicks, pick-ups and timers set flags, and RefreshScene or
 * RefreshCloseUp then derives pictures and catchers from them, so a flag has to be set before the
 * refresh or the closing that reads it. Longer steps run through timers or through plays, which
 * hears of their end by OnTimer, OnMovieEnd and OnVertexAnimEnd. Beside the scene work the camera
 * shake, on while the door is shut, and the tutorial listener, which draws the step that
 * ShowNextTutorialStep picks.
 */
#include "content/chapter1/Chapter1_Compartment.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "gameui/PickUpObject.h"
#include "gameui/TutorialVisuals.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireMatrix.h"
#include "platform/MireRandom.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

// The handlers tell the close-ups apart by comparing with these ids, so they must match the scene
// data to the letter; the key's id has its own prefix.
const char kDoorCloseUp[] = "CH1-Compartment-cudoor";
const char kKeyCloseUp[] = "Chapter1-Compartment-keyCU";
const char kWindowCloseUp[] = "CH1-Compartment-CUwindow";
const char kBarCloseUp[] = "CH1-Compartment-CUbar";
const char kBagCloseUp[] = "CH1-Compartment-CUbag";
const char kLetterCloseUp[] = "CH1-Compartment-CUbagLetter";
const char kPhotoCloseUp[] = "CH1-Compartment-CUbagPhoto";

const wchar_t kMovingMusic[] = L"Res/Sounds/Music/CH1-Compartment_amb-move.ogg";
const wchar_t kStationMusic[] = L"Res/Sounds/Music/CH1-Compartment_amb.ogg";
const wchar_t kKidnapMusic[] = L"Res/Sounds/Music/CH1-Compartment_Kidnapping.ogg";

// The webs wiped off the window with the glove, 0 to 3.
int CleanedWebs() {
    return GetSceneVarIntIn(L"NUMBER_OF_CLEANED_WEB", 0, 0, 3);
}
const char kKnockLoop[] = "Chapter1_Compartment/knock_door_loop";
const char kHeartbeat[] = "Chapter1_Compartment/heartbeat";

// Timer ids of the scene. Several of them form chains in which one event sets the timer of the
// next: 15, 16, 17, 18 for waking, 12, 13 for the tutorial's question and 8, 10, 11 for the
// knocking.
enum Event {
    kEventRefresh = 0,
    kEventKeyPulledOut = 3,
    kEventAfterKidnapping = 7,
    kEventKnockingRemark = 8,
    kEventBarOpens = 9,
    kEventKnock = 10,
    kEventKnockingOver = 11,
    kEventQueryWait = 12,
    kEventQuery = 13,
    kEventNextStep = 14,
    kEventEyesOpen = 15,
    kEventEyesClose = 16,
    kEventEyesOpenWide = 17,
    kEventAwake = 18,
};

// Both ids are 0 without a clash: one comes back only through the monologue callbacks, the other
// only through OnYesNoAnswer.
const int kKidnapMonolog = 0;
const int kTutorialQuery = 0;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// A step the player has done: it goes and never comes back.
void FinishStep(int step) {
    // A step already finished is left alone, so callers may report the same deed again, such as
    // opening the key's close-up a second time.
    if (Tutorial::IsStepDisabled(step)) return;
    Tutorial::HideStep(step);
    Tutorial::DisableStep(step);
}

// A fade of zero seconds takes effect at once. It therefore cuts across a fade still running on
// the same object, which is why refreshes are timed to come after the fades.
void SetAlpha(HoGameScene *scene, const std::string &id, int alpha) {
    FadeStep(scene, id, alpha, 0);
}

// An effect that is not in the scene is passed over.
void SetEffectVisible(HoGameScene *scene, const std::string &id, bool visible) {
    if (BaseGameObj *effect = FindStepObject(scene, id)) effect->SetVisible(visible);
}

// The last entry of mOpenCloseUps is the topmost one. With none open nothing happens, so callers
// need not check first.
void CloseTopCloseUp(HoGameScene *scene) {
    if (!scene->mOpenCloseUps.empty()) scene->mOpenCloseUps.back()->Close();
}

} // namespace

// Both helpers are made once here and kept in handles. The shake does nothing until Init starts
// it, and Init does so only while the door is still shut.
Chapter1_Compartment::Chapter1_Compartment(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {
    tutorialListener = new SceneTutorialListener(this);
    cameraShake = new CameraShake(this);
}

Chapter1_Compartment::~Chapter1_Compartment() = default;

// The handle knows only a base type; the cast holds because the constructor stores a CameraShake
// there. The result may be null, so callers test it.
Chapter1_Compartment::CameraShake *Chapter1_Compartment::GetCameraShake() const {
    return static_cast<CameraShake *>(cameraShake.GetLive());
}

Chapter1_Compartment::SceneTutorialListener *Chapter1_Compartment::GetTutorialListener() const {
    return static_cast<SceneTutorialListener *>(tutorialListener.GetLive());
}

CutSceneMonolog *Chapter1_Compartment::GetKidnapMonolog() const {
    return currentMonolog.GetLive();
}

// Null when there is no panel or when it is of another type, since dynamic_cast passes null
// through. Code that needs only the base interface uses GetInventoryPanel directly.
InventoryPanel *Chapter1_Compartment::Panel() const {
    return dynamic_cast<InventoryPanel *>(GetInventoryPanel());
}

// Swaps three foreground branches for FgBranch objects while the scene is being built and leaves
// the other ids to the base class. The first branch is shifted 25 to the left and gets -1, the
// other two 25 to the right and get 1; all three go up by 25. A record at x 100 thus lands at 75
// or at 125.
BaseGameObj *Chapter1_Compartment::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id == "CH1-Compartment_brunch1_f") {
        auto *branch = new FgBranch(this, -1.0f, 1.0f);
        branch->SetPos(record.pos.x - 25, record.pos.y - 25);
        branch->SetSize(record.size.x, record.size.y);
        branch->SetLayer(record.layer);
        branch->SetStaticImageNarrow(record.image);
        return branch;
    }
    if (id == "CH1-Compartment_brunch2_f" || id == "CH1-Compartment_brunch3_f") {
        auto *branch = new FgBranch(this, 1.0f, 1.0f);
        branch->Setup(record.layer, record.pos.x + 25, record.pos.y - 25, record.size.x, record.size.y);
        branch->SetStaticImageNarrow(record.image);
        return branch;
    }
    return HoGameScene::CreateObject(id, record);
}

// Builds an animation, starts it and stores it in the slot. The bounds are applied after
// PlayAnimation because they belong to the animation chosen there. The slot is overwritten without
// destroying what it held, so callers first make sure that it has no live object.
VertexAnimObj *Chapter1_Compartment::MakeAnimation(ObjHandle<VertexAnimObj> &slot, const wchar_t *name,
                                                   int layer, bool looped) {
    auto *obj = new VertexAnimObj(this);
    AddToRender(0, obj);
    obj->SetLayer(layer);
    if (BaseGameObj *table = FindObject("CH1-Compartment_tablezap_f"))
        obj->AttachToParent(table, false, true, false, true, 0, 0);
    obj->PlayAnimation(name, 0);
    obj->ApplyAnimationBounds();
    obj->mLooped = looped;
    obj->SetListener(this);
    slot = obj;
    return obj;
}

// Destroys the animation if it still lives and empties the slot. A second call finds nothing and
// does no harm, which lets RefreshScene call it on each pass.
void Chapter1_Compartment::DropAnimation(ObjHandle<VertexAnimObj> &slot) {
    if (VertexAnimObj *obj = slot.GetLive()) obj->Destroy();
    slot.Reset();
}

// Builds the scene on entry. The order matters: the handles are emptied and the window sprite is
// made before RefreshScene, which fills the empty animation slots and fades windowView. Music,
// shake and the opening sequence then follow from the flags.
void Chapter1_Compartment::Init() {
    CreateParticleEffect(L"dust_micro_cup", 6, 1, 0);
    if (HintSystem *hints = HintsOf(this))
        hints->OpenPathBothWays(L"CH1-InsideTrainStation", L"CH1-Platform");
    // RefreshScene makes an animation only where its slot has no live object, so the slots start
    // out empty.
    for (ObjHandle<VertexAnimObj> *slot :
         {&keyAnimation, &webRight1Animation, &webRight2Animation, &webRight3Animation, &webLeftAnimation,
          &bedsheetAnimation, &doorAnimation})
        slot->Reset();
    CreateAnimSpriteNarrow("BLINDS", 1121, 341, 320, 684, 12);
    CreateParticleEffectAt(L"par", 863, 435, 12, 1, 0);
    windowView = CreateAnimSpriteNarrow("WINDOW_MOVE", 1048, 372, 462, 741, 27);
    RefreshScene();

    // A shut door means that the train is still moving: its music plays and the camera shakes.
    // kEventAfterKidnapping makes the same change to the station's music and a still camera during
    // play.
    if (!Flag(L"IS_DOOR_OPEN")) {
        PlayAmbientMusic(kMovingMusic, true);
        if (CameraShake *shake = GetCameraShake()) shake->Start();
    } else {
        PlayAmbientMusic(kStationMusic, true);
    }

    // The tutorial's own catcher for the bedsheet lies above every blocker.
    if (BaseGameObj *bedsheet = FindObject("CATCHER_BEDSHEET")) {
        RemoveFromRender(bedsheet);
        AddToRender(4, bedsheet);
    }
    // OnStepShown switches this catcher on for step 0 and OnItemPickedUp switches it off again.
    SetInPlay(this, "CATCHER_BEDSHEET", false);

    // The first waking runs on timers: eyes open at 2.0 s, close at 2.33, open wide at 2.58, and
    // kEventAwake comes at 3.83. Only that last event sets IS_ALREADY_AWAKENING, so an entry cut
    // short before it starts the sequence afresh next time. Input layer 2 holds until the eyes are
    // open.
    if (!Flag(L"IS_ALREADY_AWAKENING")) {
        Remark(L"BB_C1_COMPARTMENT_FIRST_OPEN");
        SetInputLayer(2);
        SetTimer(kEventEyesOpen, 2.0);
        if (BaseGameObj *blur = FindStepObject(this, "CH1-Compartment_blur_f"))
            blur->Setup(1, 640, 384, 1280, 768);
        if (BaseGameObj *eyes = FindStepObject(this, "CH1-Compartment_glaz_f"))
            eyes->Setup(0, 640, 640, 1680, 1280);
        PlaySfx(kHeartbeat);
    } else {
        // After the first waking the two covers are only hidden. If the tutorial's question is
        // still unanswered, ShowNextTutorialStep asks it, and the knocking waits for the answer.
        HideObject("CH1-Compartment_blur_f", 0);
        HideObject("CH1-Compartment_glaz_f", 0);
        if (GetGameVarInt(L"IS_TUTORIAL_DLG_SHOWED", 0) == 0)
            ShowNextTutorialStep();
        else if (!Flag(L"IS_DOOR_OPEN"))
            SetTimer(kEventKnockingRemark, 0);
    }
}

// Sets pictures, catchers and hint tasks from the flags and can be called at any moment, as it
// makes no animation twice. Later blocks overrule earlier ones, so their order counts: the web
// block hides the keyhole's key shown at the top, and the finished rope switches off the window
// catcher that the web block has just switched on.
void Chapter1_Compartment::RefreshScene() {
    SetAlpha(this, "CH1-Compartment_key_f", Flag(L"IS_COMPARTMENT_KEY_AT_KEYHOLE") ? 255 : 0);

    // Before the key has fallen, a click knocks it down; afterwards the same spot leads to the
    // close-up, until the key has been taken.
    if (Flag(L"IS_KEY_DOWN")) {
        SetInPlay(this, "CATCHER_KEYCU", !Flag(L"IS_KEY_PICKUPED"));
        SetInPlay(this, "CATCHER_CLICK_TO_KEY", false);
        SetAlpha(this, "CH1-Compartment_key_o", 0);
    } else {
        SetInPlay(this, "CATCHER_KEYCU", false);
        SetInPlay(this, "CATCHER_CLICK_TO_KEY", true);
    }

    if (Flag(L"IS_COMPARTMENT_HO_OPEN")) {
        SetInPlay(this, "CATCHER_COMPARTMENT_HO_OPEN_CLICK", false);
        SetInPlay(this, "CATCHER_COMPARTMENT_HO", true);
    } else {
        // The search can be opened only once IS_COMPARTMENT_HO_ACCESSED is set, which happens in
        // the click that makes the key fall.
        SetInPlay(this, "CATCHER_COMPARTMENT_HO_OPEN_CLICK", Flag(L"IS_COMPARTMENT_HO_ACCESSED"));
        SetInPlay(this, "CATCHER_COMPARTMENT_HO", false);
        SetAlpha(this, "CH1-Compartment_zapho2_f", 0);
    }

    HintSystem *hints = HintsOf(this);
    // A completed search closes its catcher whatever the block above decided. While it is not
    // complete, a finished first round opens the catcher even if IS_COMPARTMENT_HO_OPEN is unset.
    if (GetGameVarInt(L"CH1-Compartment-ho_complete_no_object_name", 0) == 1) {
        if (hints) hints->CompleteTask(2);
        SetInPlay(this, "CATCHER_COMPARTMENT_HO", false);
    } else {
        if (hints) hints->ReopenTask(2);
        if (GetGameVarInt(L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 0) == 1)
            SetInPlay(this, "CATCHER_COMPARTMENT_HO", true);
    }

    if (Flag(L"IS_DOOR_OPEN")) SetInPlay(this, "CATCHER_DOOR_CU", false);

    // The lemonade shows only between the opening of the bar and the taking of the bottle. The
    // open shelf stays in view after that.
    if (Flag(L"IS_BAR_OPENED")) {
        if (Flag(L"IS_BOTTLE_TAKEN")) {
            SetAlpha(this, "CH1-Compartment_limonade_f", 0);
            SetInPlay(this, "CATCHER_BAR_CU", false);
        } else {
            SetAlpha(this, "CH1-Compartment_limonade_f", 255);
        }
        SetAlpha(this, "CH1-Compartment_shelfopen_f", 255);
    } else {
        SetAlpha(this, "CH1-Compartment_limonade_f", 0);
        SetAlpha(this, "CH1-Compartment_shelfopen_f", 0);
    }

    // The bedsheet is drawn as a looped animation as long as it lies there. Once it is taken, the
    // pick-up object has to lose its mouse input and its glint as well as its picture.
    if (Flag(L"IS_BEDSHEET_TAKEN")) {
        SetAlpha(this, "CH1-Compartment_bedsheetzap_f", 0);
        SetAlpha(this, "inv_BEDSHEET_o", 0);
        SetMouseInput(this, "inv_BEDSHEET_o", false);
        if (auto *pickUp = dynamic_cast<PickUpObject *>(FindStepObject(this, "inv_BEDSHEET_o")))
            pickUp->RemoveGlint();
        DropAnimation(bedsheetAnimation);
    } else if (!bedsheetAnimation.GetLive()) {
        // Made only when no live one exists; otherwise each refresh would lay another animation on
        // top.
        MakeAnimation(bedsheetAnimation, L"BEDSHEET", 8, true);
    }

    // The web flag divides the scene in two. Before the kidnapping the moving view fills the
    // window and the door can be talked through; afterwards webs, rain and dust take its place and
    // the window and bar catchers come on.
    const bool web = Flag(L"IS_WEB_AT_THE_COMPARTMENT");
    SetInPlay(this, "CATCHER_WININFO", !web);
    if (AnimSprite *view = windowView.GetLive()) view->FadeTo(web ? 0 : 255, 0, 0);
    for (const char *effect : {"DUST_MICRO_CUP", "RAIN_CUP_IN_TRAIN1", "RAIN_CUP_IN_TRAIN2",
                               "RAIN_CUP_IN_TRAIN3", "RAIN_IN_TRAIN"})
        SetEffectVisible(this, effect, web);
    SetEffectVisible(this, "OKNOM_EDET", !web);
    if (web) {
        SetAlpha(this, "CH1-Compartment_key_f", 0);
        if (!webLeftAnimation.GetLive()) MakeAnimation(webLeftAnimation, L"WEBLEFT", 6, true);
        SetInPlay(this, "CATCHER_WINDOW_CU", true);
        // The test repeats the one for the bottle above, because this line would otherwise bring
        // back the bar catcher that was switched off there.
        if (!Flag(L"IS_BOTTLE_TAKEN")) SetInPlay(this, "CATCHER_BAR_CU", true);
        SetInPlay(this, "CATCHER_CANT_OPEN_DOOR_MSG", true);
        SetInPlay(this, "CATCHER_WOMAN_OPEN_DOOR_MSG", false);
        const int cleaned = CleanedWebs();
        const struct {
            ObjHandle<VertexAnimObj> *slot;
            const wchar_t *name;
            int whileBelow;
        } pieces[] = {{&webRight3Animation, L"WEBRIGHT03", 3},
                      {&webRight2Animation, L"WEBRIGHT02", 2},
                      {&webRight1Animation, L"WEBRIGHT01", 1}};
        // A piece stays while the count is below its limit. With one web cleaned, 1 < 3 and 1 < 2
        // keep WEBRIGHT03 and WEBRIGHT02, while 1 < 1 fails and WEBRIGHT01 is dropped. At three
        // cleaned none is left.
        for (const auto &piece : pieces) {
            if (cleaned < piece.whileBelow) {
                if (!piece.slot->GetLive()) MakeAnimation(*piece.slot, piece.name, 13, true);
            } else {
                DropAnimation(*piece.slot);
            }
        }
    } else {
        SetInPlay(this, "CATCHER_WINDOW_CU", false);
        SetInPlay(this, "CATCHER_BAR_CU", false);
        SetInPlay(this, "CATCHER_CANT_OPEN_DOOR_MSG", false);
        SetInPlay(this, "CATCHER_WOMAN_OPEN_DOOR_MSG", true);
    }

    // The bedsheet rope.
    if (Flag(L"IS_BEDSHEET_TIED_DOWN") && Flag(L"IS_BEDSHEET_TIED")) {
        SetInPlay(this, "CATCHER_BEDSHEET_TOWINDOW", false);
        SetAlpha(this, "CH1-Compartment_bedsheet3_f", 0);
        SetAlpha(this, "CH1-Compartment_bedsheet2_f", 255);
        SetInPlay(this, "CATCHER_STREET_BEFORE_STATION", true);
        SetInPlay(this, "CATCHER_BEDSHEET_TIE", false);
        if (hints) hints->OpenPath(L"CH1-Compartment", L"CH1-StreetBeforeStation");
        SetInPlay(this, "CATCHER_WINDOW_CU", false);
    } else if (Flag(L"IS_BEDSHEET_TIED_DOWN")) {
        SetInPlay(this, "CATCHER_BEDSHEET_TOWINDOW", true);
        SetAlpha(this, "CH1-Compartment_bedsheet3_f", 255);
        SetAlpha(this, "CH1-Compartment_bedsheet2_f", 0);
        SetInPlay(this, "CATCHER_STREET_BEFORE_STATION", false);
        SetInPlay(this, "CATCHER_BEDSHEET_TIE", false);
    } else {
        SetInPlay(this, "CATCHER_BEDSHEET_TOWINDOW", false);
        SetAlpha(this, "CH1-Compartment_bedsheet3_f", 0);
        SetAlpha(this, "CH1-Compartment_bedsheet2_f", 0);
        SetInPlay(this, "CATCHER_STREET_BEFORE_STATION", false);
        // Tying is offered only once the bedsheet has been taken.
        SetInPlay(this, "CATCHER_BEDSHEET_TIE", Flag(L"IS_BEDSHEET_TAKEN"));
    }

    SetAlpha(this, "CH1-Compartment_bag_f", Flag(L"IS_BAG_ON_THE_SIT") ? 255 : 0);
    if (Flag(L"IS_BAG_OPEN")) {
        SetAlpha(this, "CH1-Compartment_bagopen_f", 255);
        SetAlpha(this, "CH1-Compartment_gloves_f", Flag(L"IS_GLOVE_TAKEN") ? 0 : 255);
    } else {
        // With the web in place a closed bag keeps its catcher as it is: kEventAfterKidnapping
        // switches it on, and a refresh must not undo that.
        if (!web) SetInPlay(this, "CATCHER_BAG_CU", false);
        SetAlpha(this, "CH1-Compartment_bagopen_f", 0);
        SetAlpha(this, "CH1-Compartment_gloves_f", 0);
    }
    // With letter, photo and glove all dealt with there is nothing left in the bag, so it no
    // longer opens.
    if (Flag(L"IS_LETTER_WAS_SEEN") && Flag(L"IS_PHOTO_WAS_SEEN") && Flag(L"IS_GLOVE_TAKEN"))
        SetInPlay(this, "CATCHER_BAG_CU", false);

    // The numbering is crossed between the two views: the left train hides train2 here, but shows
    // CUbar_train in the bar's close-up.
    if (Flag(L"IS_LEFT_TRAIN_PUT")) SetAlpha(this, "CH1-Compartment_train2_f", 0);
    if (Flag(L"IS_RIGHT_TRAIN_PUT")) SetAlpha(this, "CH1-Compartment_train_f", 0);
}

// Takes away the bar's door and both trains, either over a fade from the timer or at once from
// RefreshCloseUp. Mouse blocking is switched off separately, since the fade changes only the
// alpha. The open shelf in the scene itself appears with the next RefreshScene.
void Chapter1_Compartment::OpenBar(float fadeSeconds) {
    SetInPlay(this, "CATCHER_BAR_CU_TRAIN", false);
    SetMouseBlockingOf(this, "CATCHER_BAR_CU_TRAIN", false);
    for (const char *id : {"CH1-Compartment-CUbar_train_f", "CH1-Compartment-CUbar_train2_f",
                           "CH1-Compartment-CUbar_bardoor_f"}) {
        FadeStep(this, id, 0, fadeSeconds);
        SetMouseBlockingOf(this, id, false);
    }
    PlaySfx("Chapter1_Compartment/drawer_open");
    if (!Flag(L"IS_BAR_OPENED")) SetFlag(L"IS_BAR_OPENED");
}

// Shows the first step in the list that is not yet disabled, and only that one: with 2 and 0 done,
// step 9 comes next. Step 8 waits until the other six are disabled and the bedsheet is tied. As
// long as the question is unanswered, input goes to layer 1 and the question follows after 1 + 2 =
// 3 seconds instead of a step.
void Chapter1_Compartment::ShowNextTutorialStep() {
    if (GetGameVarInt(L"IS_TUTORIAL_DLG_SHOWED", 0) == 0) {
        SetInputLayer(1);
        SetTimer(kEventQueryWait, 1.0);
        return;
    }
    for (int step : {2, 0, 9, 1, 3, 7}) {
        if (Tutorial::IsStepDisabled(step)) continue;
        Tutorial::ShowStep(step, "");
        return;
    }
    if (!Tutorial::IsStepDisabled(8) && Flag(L"IS_BEDSHEET_TIED")) Tutorial::ShowStep(8, "");
}

// Both answers are remembered and both start the knocking a second later. On yes the variable has
// to be set before ShowNextTutorialStep, which would otherwise go back to asking the question.
void Chapter1_Compartment::OnYesNoAnswer(int dialogId, bool yes) {
    if (dialogId != kTutorialQuery) return;
    if (yes) {
        SetGameVarInt(L"IS_TUTORIAL_DLG_SHOWED", 1);
        ShowNextTutorialStep();
    } else {
        Tutorial::DisableAll();
        SetGameVarInt(L"IS_TUTORIAL_DLG_SHOWED", 1);
    }
    SetTimer(kEventKnockingRemark, 1.0);
}

// Answers clicks in the scene itself; those within a close-up go to OnCloseUpCatcherClick. A name
// not listed here is ignored.
void Chapter1_Compartment::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_MAPINFO") {
        Remark(L"BB_C1_COMPARTMENT_MAPINFO");
    } else if (name == "CATCHER_CUPINFO") {
        Remark(L"BB_C1_COMPARTMENT_CUPINFO");
    } else if (name == "CATCHER_WININFO") {
        Remark(L"BB_C1_COMPARTMENT_WININFO");
    } else if (name == "CATCHER_WOMAN_OPEN_DOOR_MSG") {
        Remark(L"BB_C1_COMPARTMENT_WOMAN_OPEN_DOOR_MSG");
    } else if (name == "CATCHER_CANT_OPEN_DOOR_MSG") {
        Remark(L"BB_C1_COMPARTMENT_CANT_OPEN_DOOR_MSG");
    } else if (name == "CATCHER_CLICK_TO_KEY") {
        // The flags are set before the movie starts, so the state of the key does not depend on
        // the movie's end. TrainStopped then does the visible part.
        SetFlag(L"IS_KEY_DOWN");
        CompleteHintTask(this, 1);
        SetFlag(L"IS_COMPARTMENT_HO_ACCESSED");
        FadeStep(this, "CH1-Compartment_key_o", 0, 0.5f);
        // A train stop that never ends would hold the input for good: the step ends at once without it.
        plays.PlayMovie("TRAIN_STOP_MOVIE", 0, [this] { TrainStopped(); });
        PlaySfx("Chapter1_Compartment/key_fall");
        FinishStep(2);
    } else if (name == "CATCHER_COMPARTMENT_HO_OPEN_CLICK") {
        SetFlag(L"IS_COMPARTMENT_HO_OPEN");
        FadeStep(this, "CH1-Compartment_zapho2_f", 255, 0.3f);
        PlaySfx("Chapter1_Compartment/drawer_open");
        // The refresh swaps the two search catchers. It does not disturb the fade begun above,
        // because it touches that picture only while the search is unopened.
        RefreshScene();
        ShowNextTutorialStep();
    } else if (name == "CATCHER_BEDSHEET") {
        // The item is put into the panel by hand, and OnItemPickedUp is then called to set the
        // flag, complete the hint task and finish the tutorial step.
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"BEDSHEET", 0, 0, 0, 0, false);
        OnItemPickedUp(L"BEDSHEET");
    } else if (name == "CATCHER_BEDSHEET_TIE") {
        const std::wstring held = HeldItem(this);
        // The bedsheet can be tied only after the kidnapping has brought the web. Holding it
        // earlier earns a remark of its own; any other item, or none, goes to AnswerUnusedItem.
        if (held == L"BEDSHEET" && Flag(L"IS_WEB_AT_THE_COMPARTMENT")) {
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
            CompleteHintTask(this, 9);
            SetFlag(L"IS_BEDSHEET_TIED_DOWN");
            PlaySfx("Chapter1_Compartment/sheet");
            FadeStep(this, "CH1-Compartment_bedsheet3_f", 255, 0.3f);
            // The refresh waits for the 0.3 s fade, as it sets the same picture's alpha at once.
            SetTimer(kEventRefresh, 0.3);
            ShowNextTutorialStep();
        } else if (held == L"BEDSHEET") {
            Remark(L"BB_C1_COMPARTMENT_NOWEB_ON_WINDOW");
        } else {
            AnswerUnusedItem(this, L"BB_C1_COMPARTMENT_BEDSHEET_TIED_CATCHER_CLICK");
        }
    } else if (name == "CATCHER_BEDSHEET_TOWINDOW") {
        // The bedsheet is already tied here, so no item is asked for; the condition is that all
        // three webs are gone.
        if (CleanedWebs() == 3) {
            CompleteHintTask(this, 10);
            SetFlag(L"IS_BEDSHEET_TIED");
            PlaySfx("Chapter1_Compartment/sheet");
            FadeStep(this, "CH1-Compartment_bedsheet3_f", 0, 0.3f);
            FadeStep(this, "CH1-Compartment_bedsheet2_f", 255, 0.3f);
            SetTimer(kEventRefresh, 0.3);
            ShowNextTutorialStep();
        } else {
            Remark(L"BB_C1_COMPARTMENT_WEB_ON_WINDOW");
        }
    }
}

// Runs when the train's stop has played. The movie fades for 0.5 s, and input and refresh come at
// 0.51, just after it has vanished; the refresh is what makes the key's close-up reachable.
void Chapter1_Compartment::TrainStopped() {
    FadeStep(this, "TRAIN_STOP_MOVIE", 0, 0.5f);
    SetInputLayerDelayed(0, 0.51);
    Remark(L"BB_C1_COMPARTMENT_KEY_DROP_EVENT_MSG");
    SetTimer(kEventRefresh, 0.51);
    ShowNextTutorialStep();
}

// Records a picked-up item. Each branch sets its flag before a close-up may close, because
// OnCloseUpClosed refreshes the scene from the flags. The bottle closes its close-up in any case,
// the glove only when letter and photo have both been seen.
void Chapter1_Compartment::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"BEDSHEET") {
        SetFlag(L"IS_BEDSHEET_TAKEN");
        CompleteHintTask(this, 7);
        FadeStep(this, "CH1-Compartment_bedsheetzap_f", 0, 0.2f);
        SetTimer(kEventRefresh, 0.2);
        SetInPlay(this, "CATCHER_BEDSHEET", false);
        FinishStep(0);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        // The next tutorial step comes a second later, after the refresh at 0.2 s.
        SetTimer(kEventNextStep, 1.0);
    } else if (itemId == L"GLOVE") {
        CompleteHintTask(this, 6);
        SetFlag(L"IS_GLOVE_TAKEN");
        if (Flag(L"IS_LETTER_WAS_SEEN") && Flag(L"IS_PHOTO_WAS_SEEN")) CloseTopCloseUp(this);
    } else if (itemId == L"BOTTLE") {
        CompleteHintTask(this, 13);
        SetFlag(L"IS_BOTTLE_TAKEN");
        CloseTopCloseUp(this);
    }
}

// Without this call plays would not learn that a movie is over, and the steps waiting for
// TrainStopped or for the end of the cut-scene would not follow.
void Chapter1_Compartment::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// MakeAnimation also names the scene as listener, so the ends of its animations arrive here along
// with the glove's.
void Chapter1_Compartment::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

// Picks the voice by the key of the phrase on show, not by the number passed in, so phrases can be
// added or moved without touching this table. A key that is not in it stays silent.
void Chapter1_Compartment::OnMonologVoice(int id, int) {
    if (id != kKidnapMonolog) return;
    CutSceneMonolog *monolog = currentMonolog.GetLive();
    if (!monolog) return;
    const std::wstring key = monolog->GetCurrentPhraseKey();
    static const struct {
        const wchar_t *key, *voice;
    } kVoices[] = {
        {L"CH1-Compartment_video_text1", L"Res/Sounds/voices/CH1-Compartment/train_sister_1.ogg"},
        {L"CH1-Compartment_video_text2", L"Res/Sounds/voices/CH1-Compartment/train_sister_sigh.ogg"},
        {L"CH1-Compartment_video_text3", L"Res/Sounds/voices/CH1-Compartment/train_sister_listen.ogg"},
        {L"CH1-Compartment_video_text4", L"Res/Sounds/voices/CH1-Compartment/train_sister_tellyou.ogg"},
    };
    for (const auto &voice : kVoices)
        if (key == voice.key) PlayVoice(voice.voice);
}

// Runs however the monologue comes to its end. The next event fires at 0.45 s, shortly before the
// 0.5 s fade is over, so the changed compartment is in place before the movie has quite gone.
void Chapter1_Compartment::OnMonologClosing(int id) {
    if (id != kKidnapMonolog) return;
    FadeStep(this, "SPIDERS_KIDNAP_MOVIE", 0, 0.5f);
    if (MovieObj *movie = FindMovieObj("SPIDERS_KIDNAP_MOVIE")) movie->CloseMovie(0.5f);
    SetTimer(kEventAfterKidnapping, 0.45);
}

void Chapter1_Compartment::OnTimer(int timerId) {
    // plays sees each timer first, and an id that it claims never reaches the switch. New event
    // ids therefore must not collide with the ones it uses.
    if (plays.OnTimer(timerId)) return;
    switch (timerId) {
    case kEventRefresh:
        RefreshScene();
        break;
    // Follows the key's animation started in the close-up. The pointer hidden at the click is
    // brought back into view and then removed, and the key takes its place in the inventory. The
    // flag is set before the close-up closes, so the refresh on closing already sees it.
    case kEventKeyPulledOut:
        if (InventoryPanel *panel = Panel()) {
            panel->ShowHeldItem(0.25f);
            panel->RemoveHeldItem();
            panel->AddItem(L"COMPARTMENTKEY", 0, 0, 0, 0, false);
        }
        SetFlag(L"IS_KEY_PICKUPED");
        CompleteHintTask(this, 3);
        CloseTopCloseUp(this);
        // The picture fades for 0.2 s and is then destroyed, while the handle is emptied at once
        // so that nothing takes the vanishing object for a live one.
        if (VertexAnimObj *key = keyAnimation.GetLive()) {
            key->FadeTo(0, 0.2f, 0);
            key->DestroyAfter(0.2);
        }
        keyAnimation.Reset();
        SetInputLayerDelayed(0, 0.2);
        SetTimer(kEventRefresh, 0.2);
        break;
    // Carries the story over to the webbed compartment. All the flags are set before RefreshScene
    // draws it, and IS_DOOR_OPEN also ends any knocking. The bag's catcher is switched on by hand
    // because the refresh does not do so.
    case kEventAfterKidnapping:
        SetFlag(L"IS_BAG_ON_THE_SIT");
        SetFlag(L"IS_WEB_AT_THE_COMPARTMENT");
        CompleteHintTask(this, 5);
        SetFlag(L"IS_COMPARTMENT_KEY_SECOND_TURN_DONE");
        SetFlag(L"IS_DOOR_OPEN");
        SetInPlay(this, "CATCHER_BAG_CU", true);
        Remark(L"BB_C1_COMPARTMENT_KIDNAPPING_EVENT_MSG");
        PlayAmbientMusic(kStationMusic, true);
        RefreshScene();
        Journal::AddNote(3, true);
        if (CameraShake *shake = GetCameraShake()) shake->Stop();
        ShowNextTutorialStep();
        break;
    case kEventKnockingRemark:
        Remark(L"BB_C1_COMPARTMENT_KNOCKING_EVENT_MSG");
        SetTimer(kEventKnock, 0);
        break;
    case kEventBarOpens:
        OpenBar(0.3f);
        RefreshScene();
        SetInputLayer(0);
        break;
    // Each knock sets the timer of the next one, the animation's length plus 3 seconds later: a
    // knock of 2 seconds is repeated after 5. The chain ends by itself once the door is open. An
    // existing door animation is replayed rather than made again.
    case kEventKnock: {
        if (Flag(L"IS_DOOR_OPEN")) {
            SetTimer(kEventKnockingOver, 0);
            break;
        }
        VertexAnimObj *door = doorAnimation.GetLive();
        if (!door)
            door = MakeAnimation(doorAnimation, L"DOOR", 8, false);
        else
            door->PlayAnimation(L"DOOR", 0);
        // The loop waits until the heartbeat of the waking has died away; each further knock tries
        // again, and a loop already playing is not started twice.
        if (!IsSfxPlaying(kHeartbeat) && !IsSfxPlaying(kKnockLoop)) PlaySfx(kKnockLoop);
        SetTimer(kEventKnock, door->GetDuration() + 3.0);
        break;
    }
    case kEventKnockingOver:
        StopSfx(kKnockLoop);
        DropAnimation(doorAnimation);
        break;
    case kEventQueryWait:
        SetTimer(kEventQuery, 2.0);
        break;
    case kEventQuery:
        // Input comes back before the dialog appears. The answer arrives in OnYesNoAnswer under
        // kTutorialQuery.
        SetInputLayer(0);
        new YesNoDlg(this, 1, kTutorialQuery, this, L"TT_TUTORIAL_DLG_CAPTION", L"TT_TUTORIAL_QUERY_DLG_TEXT",
                     L"TT_YES", L"TT_NO");
        break;
    case kEventNextStep:
        ShowNextTutorialStep();
        break;
    // A first blink: the lids move for 0.25 s, rest for 0.08 and close again. The closing leads
    // straight into the wide opening, as its slide and its timer both take 0.25 s.
    case kEventEyesOpen:
        if (BaseGameObj *eyes = FindStepObject(this, "CH1-Compartment_glaz_f"))
            eyes->SlideTo(5, 0.25f, 512, -54);
        SetTimer(kEventEyesClose, 0.33);
        break;
    case kEventEyesClose:
        if (BaseGameObj *eyes = FindStepObject(this, "CH1-Compartment_glaz_f"))
            eyes->SlideTo(4, 0.25f, 512, 620);
        SetTimer(kEventEyesOpenWide, 0.25);
        break;
    case kEventEyesOpenWide:
        if (BaseGameObj *eyes = FindStepObject(this, "CH1-Compartment_glaz_f"))
            eyes->SlideTo(5, 1.25f, 512, -670);
        // The blur takes 2.8 s to clear but input returns after 1.25, so the player can already
        // act while the view is still sharpening.
        FadeStep(this, "CH1-Compartment_blur_f", 0, 2.8f, 5);
        SetInputLayerDelayed(0, 1.25);
        SetTimer(kEventAwake, 1.25);
        break;
    case kEventAwake:
        SetFlag(L"IS_ALREADY_AWAKENING");
        Journal::AddNote(0, true);
        // A player who answered the tutorial's question before waking here (the answer is the player's
        // own and goes with the player) is not asked again: the knocking starts as after the answer.
        if (GetGameVarInt(L"IS_TUTORIAL_DLG_SHOWED", 0) != 0 && !Flag(L"IS_DOOR_OPEN"))
            SetTimer(kEventKnockingRemark, 1.0);
        ShowNextTutorialStep();
        break;
    default:
        break;
    }
}

// ---- the close-ups
// -----------------------------------------------------------------------------------------

void Chapter1_Compartment::OnCloseUpOpened(const std::string &closeUpId) {
    // The pictures are brought up to date before the remark is given, so the close-up does not
    // show the state it was left in.
    RefreshCloseUp(closeUpId, 0);
    if (closeUpId == kDoorCloseUp) {
        Remark(L"BB_C1_COMPARTMENT_DOOR_CU_OPEN");
    } else if (closeUpId == kKeyCloseUp) {
        Remark(L"BB_C1_COMPARTMENT_KEY_CU_OPEN");
        FinishStep(1);
        // Step 7 follows once the pointer has been won.
        if (!Tutorial::IsStepDisabled(7) &&
            GetGameVarInt(L"CH1-Compartment-ho_complete_no_object_name", 0) != 0)
            ShowNextTutorialStep();
    } else if (closeUpId == kWindowCloseUp) {
        // With the three webs gone the window has nothing left to wipe, and the remark changes
        // accordingly.
        Remark(CleanedWebs() >= 3 ? L"BB_C1_COMPARTMENT_WINDOW_CU_OPEN2"
                                  : L"BB_C1_COMPARTMENT_WINDOW_CU_OPEN");
    } else if (closeUpId == kBarCloseUp) {
        Remark(L"BB_C1_COMPARTMENT_BAR_CU_OPEN");
    } else if (closeUpId == kBagCloseUp) {
        Remark(L"BB_C1_COMPARTMENT_BAG_CU_OPEN");
    } else if (closeUpId == kLetterCloseUp || closeUpId == kPhotoCloseUp) {
        Remark(closeUpId == kLetterCloseUp ? L"BB_C1_COMPARTMENT_BAG_LETTER_CU_OPEN"
                                           : L"BB_C1_COMPARTMENT_BAG_PHOTO_CU_OPEN");
        // In the bag beneath.
        SetInPlay(this, "CATCHER_BAG_CU_PHOTO", false);
        SetInPlay(this, "CATCHER_BAG_CU_LETTER", false);
    }
    RefreshCloseUp(closeUpId, 0);
}

// Leaving a close-up by whatever way ends here. For the letter and the photo closing counts as
// having seen them, so the flags are set here as well as in the click handler. The scene is
// refreshed last, from the new flags.
void Chapter1_Compartment::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kWindowCloseUp) {
        // The glove, or whatever else is in hand, goes back to the inventory along with the
        // window.
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->ReturnHeldItem();
    } else if (closeUpId == kLetterCloseUp || closeUpId == kPhotoCloseUp) {
        if (closeUpId == kLetterCloseUp) {
            Journal::AddNote(4, true);
            SetFlag(L"IS_LETTER_WAS_SEEN");
        } else {
            PlaySfx("Chapter1_Compartment/photo");
            Journal::AddNote(2, true);
            SetFlag(L"IS_PHOTO_WAS_SEEN");
        }
        // Both catchers come on first, and the refresh of the bag then switches off those already
        // used. With only the letter seen, the photo's catcher stays on. In the reverse order the
        // letter would become clickable again.
        SetInPlay(this, "CATCHER_BAG_CU_PHOTO", true);
        SetInPlay(this, "CATCHER_BAG_CU_LETTER", true);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        RefreshCloseUp(kBagCloseUp, 0);
    }
    RefreshScene();
}

// Sets a close-up's pictures and catchers from the flags. The close-ups of the key, the letter and
// the photo have no branch and are left as they are. Only the web pieces and the window use the
// fade time; the other branches act at once.
void Chapter1_Compartment::RefreshCloseUp(const std::string &closeUpId, float fadeSeconds) {
    if (closeUpId == kDoorCloseUp) {
        // The flags of the key add up, so the latest stage is tested first. With the key inserted
        // and turned once, shown is 2: key2 appears, and key1 and key3 are hidden.
        int shown = 0;
        if (Flag(L"IS_COMPARTMENT_KEY_SECOND_TURN_DONE"))
            shown = 3;
        else if (Flag(L"IS_COMPARTMENT_KEY_FIRST_TURN_DONE"))
            shown = 2;
        else if (Flag(L"IS_COMPARTMENT_KEY_AT_KEYHOLE"))
            shown = 1;
        for (int key = 1; key <= 3; ++key)
            SetAlpha(this, "CH1-Compartment-cudoor_key" + std::to_string(key) + "_f", key == shown ? 255 : 0);
        if (shown == 3) SetInPlay(this, "CATCHER_KEY_HOLE", false);
    } else if (closeUpId == kWindowCloseUp) {
        const int cleaned = CleanedWebs();
        if (cleaned >= 1 && cleaned <= 3)
            for (int piece = 1; piece <= cleaned; ++piece)
                HideStepObject(this, "paytina" + std::to_string(piece) + "_VAO", fadeSeconds);
    } else if (closeUpId == kBagCloseUp) {
        const bool letter = Flag(L"IS_LETTER_WAS_SEEN"), photo = Flag(L"IS_PHOTO_WAS_SEEN"),
                   glove = Flag(L"IS_GLOVE_TAKEN");
        // The open bag first makes both papers clickable, and the tests below then take back the
        // ones already seen, so they have to come after it.
        if (Flag(L"IS_BAG_OPEN")) {
            SetAlpha(this, "CH1-Compartment-CUbag_close-bag_f", 0);
            SetMouseBlockingOf(this, "CH1-Compartment-CUbag_close-bag_f", false);
            SetInPlay(this, "CATCHER_BAG_CU_OPENING", false);
            SetInPlay(this, "CATCHER_BAG_CU_PHOTO", true);
            SetInPlay(this, "CATCHER_BAG_CU_LETTER", true);
        } else {
            SetInPlay(this, "CATCHER_BAG_CU_PHOTO", false);
            SetInPlay(this, "CATCHER_BAG_CU_LETTER", false);
            SetMouseInput(this, "inv_GLOVE_o", false);
            SetAlpha(this, "CH1-Compartment-CUbag_close-bag_f", 255);
        }
        if (letter) {
            SetInPlay(this, "CATCHER_BAG_CU_LETTER", false);
            SetAlpha(this, "CH1-Compartment-CUbag_leter_o", 0);
            SetMouseBlockingOf(this, "CH1-Compartment-CUbag_leter_o", false);
            SetMouseInput(this, "inv_GLOVE_o", true);
        } else {
            // The glove can be taken only after the letter has been read.
            SetMouseInput(this, "inv_GLOVE_o", false);
        }
        if (photo) {
            // Unlike the letter, the photo has no bearing on the glove.
            SetInPlay(this, "CATCHER_BAG_CU_PHOTO", false);
            SetAlpha(this, "CH1-Compartment-CUbag_foto_o", 0);
        }
        // An emptied bag closes itself. The check of the open id keeps this from closing some
        // other close-up, since the bag is also refreshed when the letter or the photo closes.
        if (letter && photo && glove && GetOpenCloseUpId() == kBagCloseUp) CloseTopCloseUp(this);
    } else if (closeUpId == kBarCloseUp) {
        // With both trains in place the bar opens twice, each time with its sound.
        const bool left = Flag(L"IS_LEFT_TRAIN_PUT"), right = Flag(L"IS_RIGHT_TRAIN_PUT");
        if (left && right)
            OpenBar(0);
        else
            SetAlpha(this, "CH1-Compartment-CUbar_train_f", left ? 255 : 0);
        if (right && left)
            OpenBar(0);
        else
            SetAlpha(this, "CH1-Compartment-CUbar_train2_f", right ? 255 : 0);
    }
}

// Answers clicks inside the close-ups. The held item is read once at the start, so the tests go by
// what was in hand at the click, even after a branch has removed it. L"NOTHING" stands for an
// empty hand.
void Chapter1_Compartment::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    const bool empty = held == L"NOTHING";
    InventoryPanel *panel = Panel();
    if (name == "CATCHER_KEY_HOLE") {
        // Three clicks lead through the door: the key goes in, then two turns with an empty hand.
        // The first turn is tested before the inserted key, because both flags are set by then and
        // the other order would repeat the first turn without end.
        if (held == L"COMPARTMENTKEY") {
            SetFlag(L"IS_COMPARTMENT_KEY_AT_KEYHOLE");
            PlaySfx("misc/insert_key");
            CompleteHintTask(this, 4);
            if (panel) panel->RemoveHeldItem();
            FadeStep(this, "CH1-Compartment-cudoor_key1_f", 255, 0.4f);
        } else if (empty && Flag(L"IS_COMPARTMENT_KEY_FIRST_TURN_DONE")) {
            StartKidnapping();
        } else if (empty && Flag(L"IS_COMPARTMENT_KEY_AT_KEYHOLE")) {
            SetFlag(L"IS_COMPARTMENT_KEY_FIRST_TURN_DONE");
            RefreshCloseUp(kDoorCloseUp, 0);
        } else {
            AnswerUnusedItem(this, L"BB_C1_COMPARTMENT_DOOR_CU_KEY_HOLE_CLICK");
        }
    } else if (name == "CATCHER_GET_THE_KEY") {
        // The key comes out only with the pointer in hand.
        if (held != L"POINTER") return AnswerUnusedItem(this, L"BB_C1_COMPARTMENT_KEY_CU_CLICK");
        if (panel) panel->HideHeldItem(0.25f);
        SetLayerOf(this, "Chapter1-Compartment-keyCU_shadow_f", 2);
        PlaySfx("Chapter1_Compartment/pointer");
        auto *key = new VertexAnimObj(this);
        AddToRender(0, key);
        key->mDepth = 21;
        key->SetLayer(3);
        if (BaseGameObj *table = FindObject("CH1-Compartment_tablezap_f"))
            key->AttachToParent(table, false, true, false, true, 0, 0);
        key->SetListener(this);
        keyAnimation = key;
        SetAlpha(this, "Chapter1-Compartment-keyCU_key_f", 0);
        key->PlayAnimation(L"KEYANDPOINTER", 0);
        key->mLooped = false;
        key->ApplyAnimationBounds();
        // Input is held until kEventKeyPulledOut, which comes 0.4 s after the animation's length.
        // That event, not the end of the animation, hands over the key.
        SetInputLayer(1);
        SetTimer(kEventKeyPulledOut, key->GetDuration() + 0.4);
        FinishStep(7);
    } else if (name == "CATCHER_BAR_CU_TRAIN") {
        // The trains are crossed: TRAINTWO is the left one, with CUbar_train and task 12, and
        // TRAINONE the right one, with CUbar_train2 and task 11. Swapping a name here means
        // changing its flag in RefreshCloseUp too.
        const bool left = held == L"TRAINTWO";
        if (left || held == L"TRAINONE") {
            CompleteHintTask(this, left ? 12 : 11);
            FadeStep(this, left ? "CH1-Compartment-CUbar_train_f" : "CH1-Compartment-CUbar_train2_f", 255,
                     0.2f);
            PlaySfx("Chapter1_Compartment/train_key");
            const bool otherIn = Flag(left ? L"IS_RIGHT_TRAIN_PUT" : L"IS_LEFT_TRAIN_PUT");
            SetFlag(left ? L"IS_LEFT_TRAIN_PUT" : L"IS_RIGHT_TRAIN_PUT");
            if (panel) panel->RemoveHeldItem();
            RefreshScene();
            // The second train opens the bar. The delay of 0.4 s lets the train's 0.2 s fade
            // finish before OpenBar fades it out again, and input is held meanwhile.
            if (otherIn) {
                SetInputLayer(1);
                SetTimer(kEventBarOpens, 0.4);
            }
        } else {
            AnswerUnusedItem(this, L"BB_C1_COMPARTMENT_BAR_CU_CLICK");
            if (empty) PlaySfx("Chapter1_Compartment/drawer_closed");
        }
    } else if (name == "CATCHER_WEB") {
        // The count is taken before the wipe. At 2 the variable becomes 3, the task is completed,
        // the animations of piece 3 play and GloveWiped is told that this was the last pass. With
        // nothing left to wipe the glove only makes its sound.
        const int cleaned = CleanedWebs();
        if (held == L"GLOVE") {
            PlaySfx("Chapter1_Compartment/glove_net");
            if (cleaned >= 3) return;
            SetSceneVarInt(L"NUMBER_OF_CLEANED_WEB", cleaned + 1);
            if (cleaned == 2) CompleteHintTask(this, 8);
            if (panel) {
                panel->MarkClickHandled();
                panel->HideHeldItem(0);
            }
            const std::string piece = std::to_string(cleaned + 1);
            // The glove's pass holds the input until it ends, and ends at once without its animation.
            plays.PlayVertexAnim("paytina" + piece + "_VAO", 0, ScriptedPlays::Step());
            plays.PlayVertexAnim("perchatki" + piece + "_VAO", 0,
                                 [this, cleaned] { GloveWiped(cleaned == 2); });
        } else if (cleaned >= 3) {
            Remark(L"BB_C1_COMPARTMENT_WINDOW_CU_TOO_HIGH_FOR_JUMP");
        } else {
            AnswerUnusedItem(this, L"BB_C1_COMPARTMENT_WINDOW_CU_CLICK");
        }
    } else if (name == "CATCHER_BAG_CU_OPENING") {
        SetFlag(L"IS_BAG_OPEN");
        PlaySfx("Chapter1_Compartment/bag_open");
        RefreshCloseUp(kBagCloseUp, 0);
    } else if (name == "CATCHER_CLICK_AT_LETTER") {
        Journal::AddNote(4, true);
        SetFlag(L"IS_LETTER_WAS_SEEN");
        // Closing leads to OnCloseUpClosed, which puts the bag's catchers in order again.
        CloseTopCloseUp(this);
    } else if (name == "CATCHER_CLICK_AT_PHOTO") {
        PlaySfx("Chapter1_Compartment/photo");
        Journal::AddNote(2, true);
        SetFlag(L"IS_PHOTO_WAS_SEEN");
        CloseTopCloseUp(this);
    }
}

// Ends one pass of the glove. The count was already raised at the click, so it now names the piece
// just played: a first wipe raises 0 to 1 and hides perchatki1. The glove stays in hand for the
// next web and goes back to the inventory only after the last.
void Chapter1_Compartment::GloveWiped(bool lastPass) {
    const std::string piece = std::to_string(CleanedWebs());
    SetAlpha(this, "perchatki" + piece + "_VAO", 0);
    if (InventoryPanel *panel = Panel()) {
        panel->ShowHeldItem(0.25f);
        if (lastPass) panel->ReturnHeldItem();
    }
    SetInputLayer(0);
    if (lastPass) Remark(L"BB_C1_COMPARTMENT_CLEAR_WINDOW_EVENT_MSG");
    RefreshCloseUp(kWindowCloseUp, 0.25f);
}

// Starts the cut-scene at the key's second turn. The third key is shown directly because
// IS_COMPARTMENT_KEY_SECOND_TURN_DONE is set only in kEventAfterKidnapping, once the monologue
// closes.
void Chapter1_Compartment::StartKidnapping() {
    SetAlpha(this, "CH1-Compartment-cudoor_key1_f", 0);
    SetAlpha(this, "CH1-Compartment-cudoor_key2_f", 0);
    SetAlpha(this, "CH1-Compartment-cudoor_key3_f", 255);
    SetInPlay(this, "CATCHER_KEY_HOLE", false);
    PlaySfx("misc/key_move");
    PlayAmbientMusic(kKidnapMusic, true);
    // IS_DOOR_OPEN is not set yet, so a knock still waiting would go on with the chain; it is
    // cancelled before the loop and the door's animation are ended.
    KillTimer(kEventKnock);
    SetTimer(kEventKnockingOver, 0);
    // The times follow the movie. Added up, the four texts begin at 9, 24.5, 29 and 36.5 seconds,
    // and the last entry runs from 46.5. Changing one duration moves everything after it.
    static const struct {
        const wchar_t *key;
        float seconds;
    } kPhrases[] = {{L"", 9.0f},
                    {L"CH1-Compartment_video_text1", 6.0f},
                    {L"", 9.5f},
                    {L"CH1-Compartment_video_text2", 4.5f},
                    {L"CH1-Compartment_video_text3", 7.5f},
                    {L"CH1-Compartment_video_text4", 10.0f},
                    {L"", 2000.0f}};
    MonologParts parts;
    for (const auto &phrase : kPhrases) {
        parts.emplace_back();
        MakeMonologPart(parts.back(), phrase.key, phrase.seconds, -1.0f, false, -1.0f);
    }
    auto *monolog = new CutSceneMonolog(this, 2, kKidnapMonolog, parts, this, true, true);
    monolog->ForceSkipText();
    // OnMonologVoice and the movie's callback reach the monologue through this handle, so it is
    // set before the movie is started.
    currentMonolog = monolog;
    // The last phrase lasts until the movie ends; without the movie the cut-scene ends at once. A player's
    // skip may have closed the monologue before the movie ends: the handle then finds it gone.
    plays.PlayMovie(
        "SPIDERS_KIDNAP_MOVIE", 0, [this] { EndCutScene(currentMonolog); }, false);
    if (!mOpenCloseUps.empty()) mOpenCloseUps.back()->CloseAfter(0);
}

// ---- the camera shake ------------------------------------------------------------------------------------

Chapter1_Compartment::CameraShake::CameraShake(QuibScene *scene) : BaseGameObj(scene) {
    scene->AddToRender(0, this);
}

// The object's own SetTimer takes the seconds first and the id second, the reverse of the scene's.
// Zero seconds bring the first shake without delay.
void Chapter1_Compartment::CameraShake::Start() {
    shakeState = kShaking;
    SetTimer(0, 0);
}

// Uses the same timer as the shaking: the next tick finds the new state, leads the camera back and
// sets no further timer.
void Chapter1_Compartment::CameraShake::Stop() {
    shakeState = kResting;
    SetTimer(0, 0);
}

// Each tick picks a random direction and scales it to a length of 2, so the shake is equally
// strong each time. From dx 30 and dy 40 come 0.6 and 0.8, then an offset of 1.2 and 1.6. The
// wider range of dy makes most directions steep.
void Chapter1_Compartment::CameraShake::OnTimer(int timerId) {
    if (timerId != 0) return;
    const float dx = float(NextRandom()) / 2147483647.0f * 200 - 100;
    const float dy = float(NextRandom()) / 2147483647.0f * 500 - 250;
    Vec2 offset;
    Vec2Normalized(offset, Vec2{dx, dy});
    offset.x *= 2;
    offset.y *= 2;
    // A 4:3 window shows the middle 1024 columns of the scene.
    const bool wide = mScene->GetApp() && mScene->GetApp()->IsWideScreen();
    // The 1024 columns in the middle of 1280 leave (1280 - 1024) / 2 = 128 on either side.
    const float left = wide ? 0.0f : 128.0f, right = wide ? 1280.0f : 1152.0f;
    if (shakeState == kShaking) {
        // The view is drawn in by 30 at the sides and 17 at top and bottom, which leaves room for
        // the offset of 2 without showing anything beyond the scene's edge.
        mScene->SetCameraZoomRect(left + 30 + offset.x, 17 + offset.y, right - 30 + offset.x, 751 + offset.y);
        mScene->StartCameraZoom(0.2f, 0);
        // The timer equals the zoom's 0.2 s, so one movement runs into the next without a pause.
        SetTimer(0.2, 0);
    } else if (shakeState == kResting) {
        mScene->SetCameraZoomRect(left, 0, right, 768);
        mScene->StartCameraZoom(0.3f, 2);
    }
}

// ---- the tutorial's steps
// ----------------------------------------------------------------------------------

namespace {

struct StepLook {
    // LookOf searches by this number, so the rows need not be in order and numbers may be missing.
    int step;
    const wchar_t *text;
    // The place of the message box, and also the point where the arrow starts.
    float boxX, boxY;
    // The arrow's target: a scene object, or the point when it has none.
    const char *target;
    // Also used when the target is named but cannot be found.
    float toX, toY;
    float gap;
    int arrowGuiLayer, arrowLayer, boxGuiLayer, boxLayer;
    // Seconds for arrow and box to appear; 0 shows them at once.
    float fadeIn;
    // Brought above the blocker for the step.
    const char *lifted;
};

// Steps without a row draw nothing, since both listener methods return early for them. Step 7 has
// no target because OnStepShown builds its two arrows itself, and step 9 gets the inventory's
// spider as target there. Step 3 points at one catcher and lifts another.
const StepLook kStepLooks[] = {
    {0, L"TT_TUTORIAL_BEDSHEET_GET", 790, 470, "inv_BEDSHEET_o", 0, 0, 10.0f, 4, 1, 4, 1, 0.25f, nullptr},
    {1, L"TT_TUTORIAL_KEY_CU", 610, 225, "CATCHER_KEYCU", 0, 0, 10.0f, 0, 1, 4, 1, 0, nullptr},
    {2, L"TT_TUTORIAL_OPEN_HIDDEN", 600, 240, nullptr, 715, 445, 35.0f, 0, 1, 4, 1, 0.25f,
     "CATCHER_CLICK_TO_KEY"},
    {3, L"TT_TUTORIAL_HIDDEN_SHOW", 790, 470, "CATCHER_COMPARTMENT_HO_OPEN_CLICK", 0, 0, 35.0f, 0, 1, 4, 1,
     0.25f, "CATCHER_COMPARTMENT_HO"},
    {7, L"TT_TUTORIAL_INV_OBJ_USE", 1000, 440, nullptr, 0, 0, 0.0f, 4, 1, 4, 1, 0.25f, "CATCHER_GET_THE_KEY"},
    {8, L"TT_TUTORIAL_GO_TO_ANOTHER_LOCATION", 790, 470, "CATCHER_STREET_BEFORE_STATION", 0, 0, 10.0f, 0, 1,
     4, 1, 0.25f, "CATCHER_STREET_BEFORE_STATION"},
    {9, L"TT_TUTORIAL_INVENTORY_BTN", 790, 470, nullptr, 592, 641, 0.0f, 4, 0, 0, 1, 0.25f, nullptr},
};

// Null for a step without a row.
const StepLook *LookOf(int step) {
    for (const StepLook &look : kStepLooks)
        if (look.step == step) return &look;
    return nullptr;
}

// The catchers a step lifts go back to the layer of every catcher of the place.
const int kCatcherLayer = 6;

// Lets go of one part of a step after a quarter of a second, faded or not, so that parts of both
// kinds vanish together. A part that is already gone is skipped.
void FadeAndDestroy(const ObjHandle<BaseGameObj> &obj, bool fade) {
    BaseGameObj *live = obj.GetLive();
    if (!live) return;
    if (fade) live->FadeTo(0, 0.25f, 0);
    live->DestroyAfter(0.25);
}

} // namespace

Chapter1_Compartment::SceneTutorialListener::SceneTutorialListener(Chapter1_Compartment *scene)
    : TutorialListenerObj(scene), owner(scene) {}

// Draws a step from its row: the cover over the scene, then arrow and box, which fade in, and last
// the catcher the player is meant to click, raised to layer 0. The handles hold the parts of one
// step at a time.
void Chapter1_Compartment::SceneTutorialListener::OnStepShown(int step, std::string) {
    const StepLook *look = LookOf(step);
    if (!look) return;
    blocker = new Tutorial::TutorialReCover(owner);
    float toX = look->toX, toY = look->toY;
    // The target's present position replaces the point in the row; if the object is missing, the
    // point stays.
    if (look->target)
        if (BaseGameObj *target = FindStepObject(owner, look->target)) toX = target->mX, toY = target->mY;
    Tutorial::TutorialArrow *second = nullptr;
    if (step == 7) {
        // One arrow comes down onto the pointer's slot, the other leads from the box to the key.
        float slotX = 0;
        // Without a panel the slot counts as 0. For a slot at 400 the arrow runs from (430, 600)
        // to (400, 700).
        if (InventoryPanelBase *panel = owner->GetInventoryPanel()) slotX = panel->GetItemSlotX(L"POINTER");
        arrow = new Tutorial::TutorialArrow(owner, slotX + 30, 600, slotX, 700, look->gap,
                                            look->arrowGuiLayer, look->arrowLayer);
        BaseGameObj *key = FindStepObject(owner, "CATCHER_GET_THE_KEY");
        second = new Tutorial::TutorialArrow(owner, look->boxX, look->boxY, key ? key->mX : 0,
                                             key ? key->mY : 0, 20.0f, 0, 1);
        secondArrow = second;
    } else {
        arrow = new Tutorial::TutorialArrow(owner, look->boxX, look->boxY, toX, toY, look->gap,
                                            look->arrowGuiLayer, look->arrowLayer);
    }
    messageBox = new Tutorial::TutorialInfoDlg(owner, look->boxX, look->boxY, look->text,
                                               L"TT_TUTORIAL_DLG_CAPTION", look->boxGuiLayer, look->boxLayer);
    // The second arrow exists only in step 7, so the list may hold a null, which the loop skips.
    for (BaseGameObj *shown :
         {arrow.GetLive(), second ? static_cast<BaseGameObj *>(second) : nullptr, messageBox.GetLive()})
        if (shown) shown->FadeTo(255, look->fadeIn, 0);
    if (step == 0) SetInPlay(owner, "CATCHER_BEDSHEET", true);
    if (step == 9) {
        auto *panel = dynamic_cast<InventoryPanel *>(owner->GetInventoryPanel());
        // The arrow was built toward the fixed point of the row and is now tied to the panel's
        // spider.
        if (auto *pointer = static_cast<Tutorial::TutorialArrow *>(arrow.GetLive()); pointer && panel)
            pointer->SetTargetObject(panel->GetSpider());
    }
    if (look->lifted) SetLayerOf(owner, look->lifted, 0);
}

// Takes a step's parts away and undoes the lifting of its catcher, which would otherwise stay
// above later covers.
void Chapter1_Compartment::SceneTutorialListener::OnStepHidden(int step) {
    const StepLook *look = LookOf(step);
    if (!look) return;
    if (step == 9) {
        // Step 9 counts as done as soon as it is hidden. It must be disabled before
        // ShowNextTutorialStep below, which would otherwise choose it again.
        Tutorial::DisableStep(9);
        if (BaseGameObj *cover = blocker.GetLive()) cover->FadeTo(0, 0.25f, 0);
    }
    FadeAndDestroy(messageBox, true);
    FadeAndDestroy(arrow, true);
    FadeAndDestroy(blocker, false);
    if (step == 7) FadeAndDestroy(secondArrow, true);
    switch (step) {
    case 1:
        // The row of step 1 names nothing to lift; Update raises this catcher, so it is put back
        // by name.
        SetLayerOf(owner, "CATCHER_KEYCU", kCatcherLayer);
        break;
    case 2:
    case 3:
    case 7:
        // These rows all name a catcher in lifted. A step whose row has none must not be added to
        // these cases.
        SetLayerOf(owner, look->lifted, kCatcherLayer);
        break;
    case 9:
        // Comes after the old parts have been given up, because showing the next step stores new
        // ones in the same handles.
        owner->ShowNextTutorialStep();
        break;
    default:
        break;
    }
}

// Works only while step 1 is active and restores its arrow and box whenever the panel is idle.
// Without a panel, or while it moves, nothing is changed.
void Chapter1_Compartment::SceneTutorialListener::Update(double t) {
    BaseGameObj::Update(t);
    // The key's step stays in view while the inventory is at rest (it fades as the panel moves).
    if (!Tutorial::IsStepActive(1)) return;
    InventoryPanelBase *panel = owner->GetInventoryPanel();
    if (!panel || !panel->IsIdle()) return;
    if (BaseGameObj *pointer = arrow.GetLive()) pointer->FadeTo(255, 0.25f, 0);
    if (BaseGameObj *box = messageBox.GetLive()) box->FadeTo(255, 0.25f, 0);
    // Raises the key's catcher above the step's cover, so the player can click through to the
    // close-up.
    if (BaseGameObj *catcher = FindQuietly(owner, "CATCHER_KEYCU")) catcher->SetLayer(0);
}

} // namespace Mire
