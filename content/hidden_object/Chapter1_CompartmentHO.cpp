/*
 * Runs a two-pass search scene whose puzzles are solved by carrying tools onto catchers in the
 * first pass and by clicking a hat and a button in the second. Scene flags hold the progress: a
 * click sets its flag, starts animations and usually a timer, and OnTimer fades the animations out
 * and leads to RefreshObjects, which derives the look of the scene from the flags. The tool cover
 * keeps track of the carried tool and its way back. A nested listener draws the tutorial steps,
 * which the finds and clicks here close.
 */
#include "content/hidden_object/Chapter1_CompartmentHO.h"

#include "content/hidden_object/HoToolCover.h"
#include "framework/MireProfile.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
#include "gameui/Tutorial.h"
#include "gameui/TutorialVisuals.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/VertexAnimObj.h"

#include <algorithm>

namespace Mire {

namespace {

const char kApple[] = "CH1-Compartment-ho_apple_o";
const char kPointer[] = "inv_POINTER_o";
const char kCup[] = "CH1-Compartment-ho_cup_o";
const char kSugar[] = "inv_LUMPSUGAR_o";
const char kPensne[] = "CH1-Compartment-ho_pensne_o";
const char kSeeds[] = "CH1-Compartment-ho_seeds_o";
const char kPhoto[] = "CH1-Compartment-ho_photo_o";
const char kTrainBack[] = "CH1-Compartment-ho_backhotrain_f";

const wchar_t kSaddleCut[] = L"IS_SADDLE_IS_CUTTED";
const wchar_t kGlueOn[] = L"IS_GLUE_ON_THE_CUP";
const wchar_t kCupDone[] = L"IS_CUP_COMPLETED";
const wchar_t kHatMoved[] = L"IS_HAT_WAS_MOVED";
const wchar_t kPictureShot[] = L"IS_PICTURE_SHOOTED";
const wchar_t kPointerTaken[] = L"isPointerTaken";

// These values serve both as the tool numbers given to the cover and as the mode it reports for
// the carried tool. Zero must stay free, because CreateObject takes it to mean that an object is
// no tool.
enum Tool { kRazor = 1, kGlue = 2, kCupPiece = 3 };

// An unset variable reads as 0, which counts as the first pass.
bool SecondPass() {
    return GetGameVarInt(L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 0) == 1;
}

} // namespace

// The tutorial's steps 4, 5 and 6 in this scene: a blocker over the scene with the step's target in
// front of it, arrows to the target and the message box.
class Chapter1_CompartmentHO::SceneTutorialListener
    : public Tutorial::TutorialListenerObj,
      public Tutorial::TutorialReCover::TutorialReCoverListener {
public:
    explicit SceneTutorialListener(Chapter1_CompartmentHO *scene)
        : TutorialListenerObj(scene), mHoScene(scene) {}

    // Targets are looked up by id and may be missing, so each is tested before its layer is
    // changed. The parts are kept in handles for OnStepHidden to remove.
    void OnStepShown(int step, std::string) override {
        if (step < 4 || step > 6) return;
        auto *blocker = new Tutorial::TutorialReCover(mHoScene);
        blocker->mListener = this;
        blocker->SetTimer(kFadeSeconds, 0);
        cover = blocker;
        if (step == 4) {
            BaseGameObj *apple = mHoScene->FindObject(kApple);
            firstArrow = Arrow(470, 330, apple, 50);
            box = Box(470, 330, L"TT_TUTORIAL_HIDDEN_OBJ");
            if (apple) apple->SetLayer(0);
        } else if (step == 5) {
            BaseGameObj *razor = mHoScene->FindObject("CATCHER_RAZOR");
            firstArrow = Arrow(935, 330, razor, 40);
            secondArrow = Arrow(935, 330, mHoScene->FindObject("CATCHER_SADDLE_MSG"), 10);
            box = Box(935, 330, L"TT_TUTORIAL_HIDDEN_INTERACTIVE");
            if (razor) razor->SetLayer(0);
        } else {
            HintPanelBtn *button = mHoScene->GetHintButton();
            firstArrow = Arrow(935, 330, button, 35);
            box = Box(935, 330, L"TT_TUTORIAL_HINT_SHOW");
            if (button) button->MakeReady();
        }
    }

    // The arrows and the box fade for 0.25 s and are destroyed after the same time. The handles
    // are reset at once, so a following step can fill them while the old parts are still fading.
    void OnStepHidden(int step) override {
        if (step < 4 || step > 6) return;
        for (ObjHandle<BaseGameObj> *part : {&firstArrow, &secondArrow, &box})
            if (BaseGameObj *obj = part->GetLive()) obj->FadeTo(0, kFadeSeconds, 0);
        for (ObjHandle<BaseGameObj> *part : {&cover, &firstArrow, &secondArrow, &box}) {
            if (BaseGameObj *obj = part->GetLive()) obj->DestroyAfter(kFadeSeconds);
            part->Reset();
        }
        // OnHiddenObjectFound acts on this once and clears it, so its pointer branch runs at most
        // once for each hiding of step 5.
        if (step == 5) mHoScene->pointerPending = true;
    }

    // The blocker's click closes step 6 once step 5 is finished.
    void OnReCoverClicked(Tutorial::TutorialReCover *) override {
        if (!Tutorial::IsStepDisabled(6) && Tutorial::IsStepDisabled(5)) {
            Tutorial::HideStep(6);
            Tutorial::DisableStep(6);
        }
    }

private:
    static constexpr float kFadeSeconds = 0.25f;

    static void FadeIn(BaseGameObj *obj) {
        obj->SetAlpha(0);
        obj->FadeTo(255, kFadeSeconds, 0);
    }
    BaseGameObj *Arrow(float x, float y, BaseGameObj *target, float distance) {
        // Without a target the arrow gets its own start point as its end, so a missing object does
        // not stop the step from being shown.
        const float toX = target ? target->mX : x, toY = target ? target->mY : y;
        auto *arrow = new Tutorial::TutorialArrow(mHoScene, x, y, toX, toY, distance, 4, 0);
        arrow->SetTargetObject(target);
        FadeIn(arrow);
        return arrow;
    }
    BaseGameObj *Box(float x, float y, const wchar_t *textKey) {
        auto *dialog =
            new Tutorial::TutorialInfoDlg(mHoScene, x, y, textKey, L"TT_TUTORIAL_DLG_CAPTION", 4, 0);
        FadeIn(dialog);
        return dialog;
    }

    Chapter1_CompartmentHO *mHoScene;
    ObjHandle<BaseGameObj> cover, firstArrow, secondArrow, box;
};

Chapter1_CompartmentHO::Chapter1_CompartmentHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {
    // The cover has to exist before CreateObject runs for the tools. Otherwise their sprites would
    // be made but never registered with it, and they could not be carried.
    toolCover = new HoToolCover(this);
    auto *listener = new SceneTutorialListener(this);
    tutorialListener = listener;
}

Chapter1_CompartmentHO::~Chapter1_CompartmentHO() = default;

HoToolCover *Chapter1_CompartmentHO::GetToolCover() const {
    // The handle holds the base type, so a cast is needed. The result is null when the cover is
    // gone, and the callers test for that.
    return dynamic_cast<HoToolCover *>(toolCover.GetLive());
}

void Chapter1_CompartmentHO::ShowNextTutorialStep() {
    if (!Tutorial::IsStepDisabled(4))
        Tutorial::ShowStep(4, "");
    else if (!Tutorial::IsStepDisabled(5))
        Tutorial::ShowStep(5, "");
}

BaseGameObj *Chapter1_CompartmentHO::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // The three tools are built here instead of in the base class, because the cover needs their
    // sprites together with the catcher each is picked up from. The razor's id, for example, gives
    // tool 1 with CATCHER_RAZOR; other ids leave `tool` at 0 and go to the base class.
    int tool = 0;
    const char *catcher = nullptr;
    if (id == "CH1-Compartment-ho_glue_a")
        tool = kGlue, catcher = "CATCHER_GLUE";
    else if (id == "CH1-Compartment-ho_razor_a")
        tool = kRazor, catcher = "CATCHER_RAZOR";
    else if (id == "CH1-Compartment-ho_cup-kusok-1_a")
        tool = kCupPiece, catcher = "CATCHER_CUP_PIECE";
    if (!tool) return HidenSceneBase::CreateObject(id, record);
    auto *sprite = new AnimSprite(this);
    sprite->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    sprite->SetStaticImageNarrow(record.image);
    if (HoToolCover *cover = GetToolCover()) cover->SetTool(tool, sprite, catcher);
    return sprite;
}

void Chapter1_CompartmentHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/CH1-Compartment_amb.ogg", true);

    // This must precede the next line: with step 6 disabled in hardcore mode, no tutorial step is
    // started here either.
    if (HardMode::GetMode() == kGameModeHardcore) Tutorial::DisableStep(6);
    if (!Tutorial::IsStepDisabled(6)) ShowNextTutorialStep();
    if (!Tutorial::IsStepDisabled(3)) {
        Tutorial::HideStep(3);
        Tutorial::DisableStep(3);
    }

    // In the second pass the first pass's catchers are switched off and its three flags are forced
    // on, so that RefreshObjects takes the finished branches for the saddle, the glue and the cup.
    if (SecondPass()) {
        for (const char *catcher : {"CATCHER_CUP_PIECE", "CATCHER_GLUE", "CATCHER_CUP", "CATCHER_CUP_MSG",
                                    "CATCHER_RAZOR", "CATCHER_SADDLE", "CATCHER_SADDLE_MSG"})
            DisableCatcher(catcher);
        HideObject("CH1-Compartment-ho_zaplatka-stick_z", 0);
        HideObject("CH1-Compartment-ho_zaplatka-ukazki-gear_f", 0);
        SetSceneFlag(kSaddleCut, true);
        SetSceneFlag(kGlueOn, true);
        SetSceneFlag(kCupDone, true);
    } else {
        // The hat and the red button belong to the second pass, so they stay dead in the first.
        DisableCatcher("CATCHER_HAT");
        DisableCatcher("CATCHER_RED_BUTTON");
        // Above the tool cover, so that a carried tool can be used on them.
        MoveToGuiLayer("CATCHER_CUP", 1);
        MoveToGuiLayer("CATCHER_SADDLE", 1);
    }

    // This comes last because it reads the flags that the second-pass branch has just set.
    RefreshObjects();
}

// ---- animations -----------------------------------------------------------------------------------------

VertexAnimObj *Chapter1_CompartmentHO::StartAnim(ObjHandle<VertexAnimObj> &slot, const wchar_t *name,
                                                 int layer) {
    // The animation is kept in `slot` so that a later timer can fade it out, and returned so that
    // the caller can measure its length for that timer.
    VertexAnimObj *obj = StartSceneAnimation(name, FindObject(kTrainBack), layer);
    slot = obj;
    return obj;
}

// The object lives on for `seconds` while it fades, but the slot is emptied at once, so a second
// call does nothing. A nonzero `alpha` stops the fade partway before the object is destroyed.
void Chapter1_CompartmentHO::FadeOutAnim(ObjHandle<VertexAnimObj> &slot, float seconds, int alpha) {
    if (VertexAnimObj *obj = slot.GetLive()) {
        obj->FadeTo(alpha, seconds, 0);
        obj->DestroyAfter(seconds);
    }
    slot.Reset();
}

// ---- clicks ---------------------------------------------------------------------------------------------

void Chapter1_CompartmentHO::OnCatcherClick(const std::string &name, bool) {
    HoToolCover *cover = GetToolCover();
    if (!cover) return;
    // A tool can be picked up only with nothing in hand, so clicking another tool's catcher while
    // carrying one has no effect.
    const bool empty = cover->GetCarriedTool() == nullptr;
    const int mode = cover->GetToolMode();

    if (name == "CATCHER_GLUE") {
        if (empty) cover->PickUpTool(kGlue);
    } else if (name == "CATCHER_CUP_PIECE") {
        if (empty) cover->PickUpTool(kCupPiece);
    } else if (name == "CATCHER_RAZOR") {
        if (empty) cover->PickUpTool(kRazor);
    } else if (name == "CATCHER_CUP_MSG" || name == "CATCHER_SADDLE_MSG") {
        HoMsg::ShowText(L"bb_here_i_can_use_something", 0);
    } else if (name == "CATCHER_SADDLE") {
        if (mode != kRazor) return;
        // The sprite has to be fetched before ReleaseTool, which ends the carrying. It is hidden
        // because the BRITVA animation now takes over.
        if (AnimSprite *razor = cover->GetCarriedTool()) razor->SetAlpha(0);
        cover->ReleaseTool();
        // The flag is set when the cut begins, not when the animation ends, so a RefreshObjects in
        // between already shows the saddle as cut.
        SetSceneFlag(kSaddleCut, true);
        if (BaseGameObj *cloth = FindObject("CH1-Compartment-ho_zaplatka-tkan_f")) cloth->SetAlpha(0);
        SetInputLayer(2);
        if (BaseGameObj *pointer = FindObject(kPointer)) pointer->SetMouseEnabled(true);
        // The timer waits for the longer of the two animations plus a small margin: lengths of 1.5
        // and 2.0 s give 2.2 s. Input layer 2 stays set until timer 6 returns it.
        const float length = std::max(AnimationLength(StartAnim(britva, L"BRITVA", -1)),
                                      AnimationLength(StartAnim(tkan, L"TKAN", -1)));
        PlaySfx("Chapter1_Compartment/rip_cloth");
        SetTimer(6, length + 0.2);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        if (!Tutorial::IsStepDisabled(5)) {
            Tutorial::HideStep(5);
            Tutorial::DisableStep(5);
        }
    } else if (name == "CATCHER_CUP") {
        if (mode == kGlue) {
            if (AnimSprite *glue = cover->GetCarriedTool()) glue->SetAlpha(0);
            cover->ReleaseTool();
            SetSceneFlag(kGlueOn, true);
            SetInputLayer(2);
            const float clayLength = AnimationLength(StartAnim(clay, L"CLAY", -1));
            const float capLength = AnimationLength(StartAnim(clayColpachok, L"CLAYCOLPACHOK", -1));
            PlaySfx("Chapter1_Compartment/glue");
            if (BaseGameObj *glued = FindObject("CH1-Compartment-ho_zap-glue_f"))
                glued->FadeTo(255, clayLength, 0);
            // The cap's fade begins 3.5 s before its animation would end: a length of 5 s gives
            // 1.5 s. A length under 3.5 s would give a negative delay, so it is raised to 0.
            SetTimer(8, std::max(0.0f, capLength - 3.5f));
            SetTimer(7, clayLength + 0.3);
        } else if (mode == kCupPiece && GetSceneFlag(kGlueOn)) {
            for (const char *id : {"CH1-Compartment-ho_zap-glue_f", "CH1-Compartment-ho_zap-cup_f"})
                if (BaseGameObj *obj = FindObject(id)) obj->FadeTo(0, 0.4f, 0);
            // The mouse is turned on here because RefreshObjects can only turn the cup's mouse
            // input off.
            if (BaseGameObj *cup = FindObject(kCup)) cup->SetMouseEnabled(true);
            if (AnimSprite *piece = cover->GetCarriedTool()) piece->FadeTo(0, 0.5f, 0);
            cover->ReleaseTool();
            SetSceneFlag(kCupDone, true);
            PlaySfx("Chapter1_Compartment/cup_glue");
            SetInputLayer(2);
            // The delay equals the 0.4 s fade above, so RefreshObjects sets the glue and cup
            // patches to zero alpha only once they have faded out.
            SetTimer(9, 0.4);
            SetObjectInContainer(kCup, false);
        } else if (mode == kCupPiece) {
            // ReleaseTool is not called here, so the piece stays in hand until the glue is on.
            HoMsg::ShowText(L"BB_C1_COMPARTMENT_HO_NEED_USE_GLUE_FIRST", 0);
        }
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    } else if (name == "CATCHER_HAT") {
        SetSceneFlag(kHatMoved, true);
        // No timer follows this click, so no RefreshObjects does either. The fades, catchers and
        // mouse input set here must therefore match what its kHatMoved branch produces.
        for (const char *id : {kSugar, kPensne, kSeeds})
            SetObjectInContainer(id, false);
        DisableCatcher("CATCHER_HAT");
        EnableCatcher("CATCHER_RED_BUTTON");
        for (const char *id : {"CH1-Compartment-ho_zaplatka-begemot_z", "CH1-Compartment-ho_zap-pensne_z"})
            if (BaseGameObj *obj = FindObject(id)) {
                obj->SetAlpha(0);
                obj->SetMouseBlocking(false);
            }
        if (BaseGameObj *hat = FindObject("CH1-Compartment-ho_kotelok_f")) hat->FadeTo(0, 0.4f, 0);
        if (BaseGameObj *hat = FindObject("CH1-Compartment-ho_kotelok2_f")) hat->FadeTo(255, 0.4f, 0);
        for (const char *id : {kPensne, kSugar, kSeeds})
            if (BaseGameObj *obj = FindObject(id)) obj->SetMouseEnabled(true);
        PlaySfx("Chapter1_Compartment/hat");
    } else if (name == "CATCHER_RED_BUTTON") {
        // The photo leaves its container now but takes no mouse input until timer 11, when the
        // PHOTO animation has run.
        SetObjectInContainer(kPhoto, false);
        SetSceneFlag(kPictureShot, true);
        SetInputLayer(2);
        const float length = AnimationLength(StartAnim(photoLight, L"PHOTOLIGHT", 0));
        PlaySfx("Chapter1_Compartment/button_photo");
        // The next stage starts 0.2 s before the flash ends, so the two overlap: a 1 s flash gives
        // 0.8 s. Very short flashes are held at 0.
        SetTimer(10, std::max(0.0f, length - 0.2f));
    }
}

// ---- timers ---------------------------------------------------------------------------------------------

void Chapter1_CompartmentHO::OnTimer(int timerId) {
    // The base class sees every timer first. Numbers 0 to 5 bring a tool back to its place, and 6
    // to 11 end the animations that the clicks start. Some of these chain on: 10 starts 11, and 6,
    // 7 and 11 end in 13, which refreshes the objects after the last fade.
    HidenSceneBase::OnTimer(timerId);
    HoToolCover *cover = GetToolCover();
    switch (timerId) {
    case 0:
    case 1:
        if (cover) cover->ReturnStep(timerId, 6);
        break;
    case 2: {
        float travel = 0;
        int mode = 0;
        if (cover && cover->ReturnStep(2, 6, &travel, &mode)) {
            // The last return stage reports how long the tool still travels and which one it is.
            // Its catcher is enabled again only after that time, through timer 3 for the razor, 5
            // for the glue and 4 for the cup piece.
            SetTimer(mode == kRazor ? 3 : mode == kGlue ? 5 : 4, travel);
            ReturnInputLayer(0);
        }
        break;
    }
    case 3:
        EnableCatcher("CATCHER_RAZOR");
        break;
    case 4:
        EnableCatcher("CATCHER_CUP_PIECE");
        break;
    case 5:
        EnableCatcher("CATCHER_GLUE");
        break;
    case 6:
        FadeOutAnim(britva, 0.5f);
        FadeOutAnim(tkan, 0.5f);
        if (BaseGameObj *cloth = FindObject("CH1-Compartment-ho_zaplatka-tkan2_f"))
            cloth->FadeTo(255, 0.5f, 0);
        // The refresh waits as long as the fades, 0.5 s, because RefreshObjects sets alphas
        // outright and would cut the cloth's fade short.
        SetTimer(13, 0.5);
        ReturnInputLayer(0.5);
        SetObjectInContainer(kPointer, false);
        break;
    case 7:
        FadeOutAnim(clay, 0.2f);
        SetTimer(13, 0.2);
        // Input comes back at once, while the refresh still waits 0.2 s for the clay to fade.
        ReturnInputLayer(0);
        break;
    case 8:
        FadeOutAnim(clayColpachok, 0.2f);
        break;
    case 9:
        RefreshObjects();
        ReturnInputLayer(0);
        break;
    case 10: {
        FadeOutAnim(photoLight, 0.3f);
        VertexAnimObj *obj = StartAnim(photo, L"PHOTO", 7);
        if (obj) {
            // The PHOTO animation fades in over the same 0.3 s in which the flash fades out.
            obj->SetAlpha(0);
            obj->FadeTo(255, 0.3f, 0);
        }
        SetTimer(11, AnimationLength(obj));
        break;
    }
    case 11:
        // The animation only drops to alpha 200 while the real photo rises to 255 over the same
        // time, so the picture does not go dim in the middle of the change.
        FadeOutAnim(photo, 0.3f, 200);
        if (BaseGameObj *picture = FindObject(kPhoto)) {
            picture->SetMouseEnabled(true);
            picture->FadeTo(255, 0.3f, 0);
        }
        SetTimer(13, 0.3);
        ReturnInputLayer(0.3);
        break;
    case 12:
        ShowNextTutorialStep();
        break;
    case 13:
        RefreshObjects();
        break;
    default:
        break;
    }
}

// ---- state ----------------------------------------------------------------------------------------------

void Chapter1_CompartmentHO::RefreshObjects() {
    // This can be called at any time and any number of times, since it sets fixed values from the
    // flags rather than changing the current ones. It turns objects' mouse input off but never on;
    // the clicks and timer 11 do that when a puzzle is solved.
    auto alpha = [this](const char *id, int value) {
        if (BaseGameObj *obj = FindObject(id)) obj->SetAlpha(value);
    };
    auto noBlocking = [this](const char *id) {
        if (BaseGameObj *obj = FindObject(id)) obj->SetMouseBlocking(false);
    };
    auto noMouse = [this](const char *id) {
        if (BaseGameObj *obj = FindObject(id)) obj->SetMouseEnabled(false);
    };

    if (GetSceneFlag(kPointerTaken)) {
        alpha("CH1-Compartment-ho_zaplatka-ukazki-gear_f", 0);
        noBlocking("CH1-Compartment-ho_zaplatka-ukazki-gear_f");
    }

    if (GetSceneFlag(kSaddleCut)) {
        alpha("CH1-Compartment-ho_zaplatka-tkan_f", 0);
        alpha("CH1-Compartment-ho_zaplatka-tkan2_f", 255);
        alpha("CH1-Compartment-ho_razor_a", 0);
        for (const char *catcher : {"CATCHER_RAZOR", "CATCHER_SADDLE", "CATCHER_SADDLE_MSG"})
            DisableCatcher(catcher);
        SetObjectInContainer(kPointer, false);
    } else {
        // The whole cloth and the cut one are two objects, of which one is shown at a time, so
        // each branch sets both.
        alpha("CH1-Compartment-ho_zaplatka-tkan_f", 255);
        alpha("CH1-Compartment-ho_zaplatka-tkan2_f", 0);
        noMouse(kPointer);
    }

    if (GetSceneFlag(kGlueOn)) {
        DisableCatcher("CATCHER_GLUE");
        alpha("CH1-Compartment-ho_zap-glue_f", 255);
        alpha("CH1-Compartment-ho_glue_a", 0);
    } else {
        alpha("CH1-Compartment-ho_zap-glue_f", 0);
    }

    // This block must follow the glue block. A finished cup has the glue flag set too, so the glue
    // patch is first given alpha 255 there and then 0 here.
    if (GetSceneFlag(kCupDone)) {
        for (const char *id : {"CH1-Compartment-ho_cup-kusok-1_a", "CH1-Compartment-ho_zap-cup_f",
                               "CH1-Compartment-ho_zap-glue_f"})
            alpha(id, 0);
        noBlocking("CH1-Compartment-ho_zap-cup_f");
        noBlocking("CH1-Compartment-ho_zap-glue_f");
        for (const char *catcher : {"CATCHER_CUP_PIECE", "CATCHER_CUP", "CATCHER_CUP_MSG"})
            DisableCatcher(catcher);
        SetObjectInContainer(kCup, false);
    } else {
        noMouse(kCup);
    }

    // The moved hat enables the red button, so the kPictureShot test has to come after this block;
    // it disables the button again once the photo is taken.
    if (GetSceneFlag(kHatMoved)) {
        DisableCatcher("CATCHER_HAT");
        for (const char *id : {"CH1-Compartment-ho_kotelok_f", "CH1-Compartment-ho_zap-pensne_z",
                               "CH1-Compartment-ho_zaplatka-begemot_z"})
            alpha(id, 0);
        noBlocking("CH1-Compartment-ho_zap-pensne_z");
        alpha("CH1-Compartment-ho_kotelok2_f", 255);
        EnableCatcher("CATCHER_RED_BUTTON");
        for (const char *id : {kSugar, kPensne, kSeeds})
            SetObjectInContainer(id, false);
    } else {
        alpha("CH1-Compartment-ho_kotelok2_f", 0);
        alpha("CH1-Compartment-ho_kotelok_f", 255);
        for (const char *id : {kPensne, kSugar, kSeeds})
            noMouse(id);
        DisableCatcher("CATCHER_RED_BUTTON");
    }

    if (GetSceneFlag(kPictureShot)) {
        DisableCatcher("CATCHER_RED_BUTTON");
    } else {
        // Until the button is pressed, the photo is both invisible and unclickable, so it cannot
        // be found early.
        noMouse(kPhoto);
        alpha(kPhoto, 0);
    }
}

// ---- finds and hints ------------------------------------------------------------------------------------

void Chapter1_CompartmentHO::OnHiddenObjectFound(BaseGameObj *obj) {
    if (GetObjectId(obj) == kApple) {
        if (!Tutorial::IsStepDisabled(4)) {
            Tutorial::HideStep(4);
            Tutorial::DisableStep(4);
            // Step 5 follows the apple after two seconds, when timer 12 calls
            // ShowNextTutorialStep.
            SetTimer(12, 2.0);
        }
    } else if (pointerPending) {
        pointerPending = false;
        SetSceneFlag(kPointerTaken, true);
        RefreshObjects();
        ShowNextTutorialStep();
    }
}

bool Chapter1_CompartmentHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const bool hatMoved = GetSceneFlag(kHatMoved);
    // The base class picks the hint, and each row whose condition holds moves it from an object
    // still locked away to the place to act on. Rows for one object follow the order of its
    // puzzle: before the glue is on, both cup rows hold and the glue's stands first; afterwards
    // only the piece's row is left. The photo goes likewise from the hat to the button.
    RedirectHint(target, {
                             {kPointer, !GetSceneFlag(kSaddleCut), 770.82f, 248, true, 526.12f, 521},
                             {kCup, !GetSceneFlag(kGlueOn), 988.24f, 493, true, 172.24f, 258},
                             {kCup, !GetSceneFlag(kCupDone), 588.24f, 370, true, 172.24f, 258},
                             {kPensne, !hatMoved, 1024, 457},
                             {kSugar, !hatMoved, 1024, 457},
                             {kSeeds, !hatMoved, 1024, 457},
                             {kPhoto, !hatMoved, 1024, 457},
                             {kPhoto, !GetSceneFlag(kPictureShot), 1003.29f, 516},
                         });
    return found;
}

} // namespace Mire
