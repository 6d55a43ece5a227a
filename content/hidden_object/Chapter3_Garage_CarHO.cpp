/*
 * Drives a two-pass search scene in which clicks, one carried piece and scripted animations
 * uncover the things to find. Event handlers store a scene flag and then let a Refresh method
 * derive the catchers, covers and findable objects from the pass and the flags. Init runs the same
 * Refresh methods with a time of 0, so a scene entered again shows its stored state without fades.
 * Where an animation plays first, the flag is set at once and the Refresh waits for an animation
 * callback. Pieces, markers and catchers are matched by id, so those strings tie this code to the
 * scene data.
 */
#include "content/hidden_object/Chapter3_Garage_CarHO.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

// These ids are compared letter for letter with the name passed to OnCatcherClick, so their
// spelling is part of the key.
const char kCookiesCatcher[] = "CATHCER_COOKIES";
const char kCompartmentCatcher[] = "CATHCER_COMPARTMENT";
const char kLipsCatcher[] = "CATHCER_LIPS";
const char kHandleCatcher[] = "CATHCER_HANDLE";
const char kCupCatcher[] = "CATHCER_CUP";
const char kHeadCatcher[] = "CATHCER_HEAD";

const char kPumpAnim[] = "MEXA_VAO";
const char kPaperAnim[] = "PAPER_VAO";
const char kCupAnim[] = "CUP_VAO";
const char kHeadAnim[] = "HEAD_VAO";
const char kPuffs[] = "SHSH_PARTICLE";
const char kCrumbs[] = "CRACKER_PARTICLE";
// The pump's markers: the first puff, the imprint uncovered (with a puff), the last puff.
constexpr int kFirstPuff = -175;
// Init registers these three values on the pump and the marker handlers compare against the same
// ones. A marker that is changed or added has to be dealt with in both places.
constexpr int kLipsUncovered = -185;
constexpr int kLastPuff = -195;

const char kCookiesPatch[] = "CH3-Garage-CarHOdouble_full-cookies-patch-ho1_z";
const char kRing[] = "CH3-Garage-CarHOdouble_ring-ho1_o";
const char kCompartmentPatch[] = "CH3-Garage-CarHOdouble_close-glove-compartment-patch-ho1_f";
const char kHorse[] = "CH3-Garage-CarHOdouble_horse-ho1_o";
const char kLips[] = "CH3-Garage-CarHOdouble_imprint-of-lips-ho1_o";
const char kFursShadow[] = "CH3-Garage-CarHOdouble_furs-ho1_s";
const char kPaper[] = "inv_CH3-TRACING-PAPER_o";
const char kDice[] = "CH3-Garage-CarHOdouble_dice-ho2_o";

const wchar_t kIteration[] = L"Chapter3_Garage_CarHO_Iteration";
const wchar_t kCookiesClicked[] = L"IsCookiesClicked";
const wchar_t kCompartmentClicked[] = L"IsCompartmentClicked";
const wchar_t kLipsShown[] = L"IsLipsShown";
const wchar_t kLipsTaken[] = L"isLipsTaken";
const wchar_t kHandleClicked[] = L"IsHandleClicked";
const wchar_t kPaperTaken[] = L"isPaperTaken";
const wchar_t kCupClicked[] = L"IsCupClicked";
const wchar_t kDiceTaken[] = L"isDiceTaken";

// A missing variable reads as 0, and any value other than 2 counts as the first pass.
bool SecondPass() {
    return GetGameVarInt(kIteration, 0) == 2;
}

} // namespace

void Chapter3_Garage_CarHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/firestaion_truck.ogg", true);
    auto *text = new Text(this);
    AddToRender(0, text);
    text->SetFont(L"FONT_SEGOE_SCRIPT20", 9);
    text->mAlignment = 0;
    text->SetLetterSpacing(1.25f);
    text->SetSize(24, 30);
    text->SetPos(1018, 245);
    text->SetLayer(20);
    text->SetRotation(51.01f);
    text->SetTextKey(L"TT_CH3_GARAGE_CAR_HO_TEXT_1");
    text->SetColor(0, 0, 0, 255);
    note = text;
    furs = MakeCarriedPiece("CH3-Garage-CarHOdouble_furs-ho1_a", kLipsCatcher, this);
    // The markers have to be on the pump before OnDropped plays it, because the puffs and the
    // uncovering of the imprint hang on their callbacks.
    if (VertexAnimObj *pump = FindVertexAnimObj(kPumpAnim))
        for (int marker : {kFirstPuff, kLipsUncovered, kLastPuff})
            pump->AddMarker(marker);
    if (MagicParticleEffect_ext *puffs = FindMagicParticleEffect(kPuffs))
        puffs->MoveEmitter(puffs->mX, puffs->mY + 15);
    // These calls come after MakeCarriedPiece because RefreshLips hides the piece through the furs
    // handle, which is empty until then.
    RefreshCookies(0);
    RefreshCompartment(0);
    RefreshLips(0);
    RefreshPaper();
    RefreshCup();
    // Faint until the fur is taken off it.
    if (!GetSceneFlag(kLipsShown) && !GetSceneFlag(kLipsTaken))
        if (BaseGameObj *lips = FindObject(kLips)) lips->SetAlpha(90);
}

// In the second pass the cover goes whatever the flag says, and the locked object is left alone
// because it belongs to the first pass. In the first pass nothing changes until the flag is set,
// and then the object also leaves its container.
void Chapter3_Garage_CarHO::RefreshCover(const char *catcher, const wchar_t *clicked, const char *cover,
                                         const char *lockedObject, float seconds) {
    const bool second = SecondPass();
    if (!second && !GetSceneFlag(clicked)) return;
    DisableCatcher(catcher);
    HideObject(cover, seconds);
    if (!second) SetObjectInContainer(lockedObject, false);
}

void Chapter3_Garage_CarHO::RefreshCookies(float seconds) {
    RefreshCover(kCookiesCatcher, kCookiesClicked, kCookiesPatch, kRing, seconds);
}

void Chapter3_Garage_CarHO::RefreshCompartment(float seconds) {
    RefreshCover(kCompartmentCatcher, kCompartmentClicked, kCompartmentPatch, kHorse, seconds);
}

// The second pass clears away the fur, its shadow and the catcher even if the imprint was left
// covered in the first. In the first pass a taken imprint stops at the same point, so it is not
// released from its container or faded in again.
void Chapter3_Garage_CarHO::RefreshLips(float seconds) {
    const bool second = SecondPass();
    if (!second && !GetSceneFlag(kLipsShown)) return;
    DisableCatcher(kLipsCatcher);
    if (DreamInteractiveObj *piece = furs.GetLive()) piece->Hide(0);
    HideObject(kFursShadow, 0);
    if (second || GetSceneFlag(kLipsTaken)) return;
    SetObjectInContainer(kLips, false);
    // Init leaves the covered imprint at alpha 90, so after a drop this fade runs from 90 to 255.
    if (BaseGameObj *lips = FindObject(kLips)) lips->FadeTo(255, seconds, 0);
}

// The object is hidden first and shown again in just one case: second pass, clicked and not yet
// taken. With clicked unset the catcher stays live; with taken set the animation still rests on
// its last frame but the object remains hidden.
void Chapter3_Garage_CarHO::RefreshDrop(const char *object, const char *catcher, const wchar_t *clicked,
                                        const char *anim, const wchar_t *taken) {
    HideObject(object, 0);
    const bool second = SecondPass();
    if (!second) {
        DisableCatcher(catcher);
        return;
    }
    if (!GetSceneFlag(clicked)) return;
    DisableCatcher(catcher);
    ShowVertexAnimLastFrame(anim, 0);
    if (GetSceneFlag(taken)) return;
    SetObjectInContainer(object, false);
    ShowObject(object, 0);
}

void Chapter3_Garage_CarHO::RefreshPaper() {
    RefreshDrop(kPaper, kHandleCatcher, kHandleClicked, kPaperAnim, kPaperTaken);
}

void Chapter3_Garage_CarHO::RefreshCup() {
    RefreshDrop(kDice, kCupCatcher, kCupClicked, kCupAnim, kDiceTaken);
}

void Chapter3_Garage_CarHO::OnCatcherClick(const std::string &name, bool success) {
    HidenSceneBase::OnCatcherClick(name, success);
    if (name == kCookiesCatcher) {
        SetSceneFlag(kCookiesClicked, true);
        PlaySfx("CH3-Garage/click_cook");
        RefreshCookies(0.34f);
        PlayEffect(kCrumbs);
    } else if (name == kCompartmentCatcher) {
        SetSceneFlag(kCompartmentClicked, true);
        PlaySfx("CH3-Garage/glove_compartment");
        RefreshCompartment(0.34f);
    } else if (name == kHandleCatcher) {
        // The flag is stored before the animation, while RefreshPaper runs from OnScriptedAnimEnd.
        // Refreshing here would jump to the last frame and show the paper before it has fallen.
        // The cup below works the same way.
        SetSceneFlag(kHandleClicked, true);
        PlaySfx("CH3-Garage/lever_car");
        PlayScriptedAnim(kPaperAnim);
    } else if (name == kCupCatcher) {
        SetSceneFlag(kCupClicked, true);
        PlaySfx("CH3-Garage/dice");
        PlayScriptedAnim(kCupAnim);
    } else if (name == kHeadCatcher) {
        PlayVertexAnim(kHeadAnim, 0);
        // The catcher is off while the head moves, so a second click cannot restart the nod;
        // OnVertexAnimEnd turns it on again.
        DisableCatcher(kHeadCatcher);
    } else {
        // A click on the imprint's catcher without the fur ends up here, as does any name not
        // handled above.
        SayNoPieceRemark();
    }
}

void Chapter3_Garage_CarHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj != furs.GetLive()) return;
    // Set before the animation because RefreshLips, called at the middle marker, returns early in
    // the first pass without this flag.
    SetSceneFlag(kLipsShown, true);
    obj->Hide(0);
    PlaySfx("CH3-Garage/air_pump");
    // The marker passed here comes back through OnScriptedAnimMarker; the first and last puffs are
    // handled in OnVertexAnimMarkerShow.
    PlayScriptedAnim(kPumpAnim, 0, kLipsUncovered);
}

void Chapter3_Garage_CarHO::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId,
                                                   int frame) {
    HidenSceneBase::OnVertexAnimMarkerShow(obj, marker, markerId, frame);
    if (GetObjectId(obj) != kPumpAnim) return;
    if (markerId == kFirstPuff) {
        PlayEffect(kPuffs);
    } else if (markerId == kLastPuff) {
        // The effect may still be running from the marker before, so it is stopped and then played
        // anew.
        if (MagicParticleEffect_ext *puffs = FindMagicParticleEffect(kPuffs)) puffs->Stop(true);
        PlayEffect(kPuffs);
    }
}

void Chapter3_Garage_CarHO::OnScriptedAnimMarker(const std::string &id, int markerId) {
    if (id != kPumpAnim || markerId != kLipsUncovered) return;
    if (MagicParticleEffect_ext *puffs = FindMagicParticleEffect(kPuffs)) puffs->Stop(true);
    PlayEffect(kPuffs);
    RefreshLips(1);
}

void Chapter3_Garage_CarHO::OnScriptedAnimEnd(const std::string &id) {
    // Done before the id is looked at, so input comes back after the pump, the paper and the cup
    // alike.
    ReturnInputLayer();
    if (id == kPumpAnim) {
        if (BaseGameObj *pump = FindObject(kPumpAnim)) pump->FadeTo(0, 0.25f, 0);
    } else if (id == kPaperAnim) {
        RefreshPaper();
    } else if (id == kCupAnim) {
        RefreshCup();
    }
}

void Chapter3_Garage_CarHO::OnVertexAnimEnd(VertexAnimObj *obj) {
    HidenSceneBase::OnVertexAnimEnd(obj);
    if (GetObjectId(obj) != kHeadAnim) return;
    // The nod never ends another animation's hold on the input.
    if (!IsScriptedAnimRunning()) ReturnInputLayer();
    EnableCatcher(kHeadCatcher);
}

// Storing the flag is enough here. It keeps a later RefreshLips or RefreshDrop from offering the
// object again.
void Chapter3_Garage_CarHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kLips)
        SetSceneFlag(kLipsTaken, true);
    else if (id == kPaper)
        SetSceneFlag(kPaperTaken, true);
    else if (id == kDice)
        SetSceneFlag(kDiceTaken, true);
}

// The base picks the object first, since GetCurrentObjectName is read afterwards. While the fur
// still covers the imprint, a hint is launched at the fur; for the paper and the die the target
// moves to the catcher that releases them. The base's result is returned unchanged.
bool Chapter3_Garage_CarHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const std::string chosen = GetCurrentObjectName();
    if (chosen == kLips && !GetSceneFlag(kLipsShown)) {
        if (DreamInteractiveObj *piece = furs.GetLive()) LaunchHint(piece->mX, piece->mY);
    } else if (chosen == kPaper && !GetSceneFlag(kHandleClicked)) {
        if (BaseGameObj *handle = FindObject(kHandleCatcher); handle && target)
            *target = Vec2{handle->mX, handle->mY};
    } else if (chosen == kDice && !GetSceneFlag(kCupClicked)) {
        if (BaseGameObj *cup = FindObject(kCupCatcher); cup && target) *target = Vec2{cup->mX, cup->mY};
    }
    return found;
}

} // namespace Mire
