/*
 * Drives two chains of steps, the cow's and the shield's, whose scene flags only ever go from
 * unset to set. OnDropped records a step and plays its animation; OnScriptedAnimEnd then returns
 * the input and calls RefreshCow or RefreshShield, which rebuild the picture from the flags just
 * as Init does on entry. Finding an object sets the last flag of its chain and refreshes once
 * more. The painted pen has two forms, the ink animation's picture and a carried piece, and
 * OnCatcherClick and OnReturnedHome swap one for the other.
 */
#include "content/hidden_object/CE_PharmacyHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

#include <iterator>

namespace Mire {

namespace {

const char kCowHead[] = "CE-Pharmacy-HO_cow-head_o";
const char kShield[] = "CE-Pharmacy-HO_shield_o";
const char kPaintedPenSprite[] = "CE-Pharmacy-HO_pen-with-paint_a";
// Paired by index with kPaintMarkers, so both arrays must keep the same length and order: marker
// -210 has index 1 and hides the second patch.
const char *const kPaintPatches[] = {"CE-Pharmacy-HO_shield-paint-first-patch_f",
                                     "CE-Pharmacy-HO_shield-paint-second-patch_f",
                                     "CE-Pharmacy-HO_shield-paint-third-patch_f"};

const char kHammerAnim[] = "HAMMERBLOW_VAO";
const char kHeadAnim[] = "HEADJUMP_VAO";
const char kInkAnim[] = "FEATHERINK_VAO";
const char kPaintAnim[] = "FEATHERPAINT_VAO";

const char kCowCatcher[] = "CATHCER_COW";
const char kInkwellCatcher[] = "CATHCER_INKWELL";
const char kPenCatcher[] = "CATHCER_PEN";
const char kShieldCatcher[] = "CATHCER_SHIELD";
const char kShieldClickCatcher[] = "CATHCER_SHIELD_CLICK";

// The head jumps off at the blow's marker; each painting marker removes one paint patch.
constexpr int kHeadJumps = -200;
constexpr int kPaintMarkers[] = {-200, -210, -220};

const wchar_t kCowCanTaken[] = L"isCowCanTaken";
const wchar_t kCowTaken[] = L"isCowTaken";
// Set when the pen is inked, not when the shield is painted: saved games hold it under this name.
const wchar_t kPenInked[] = L"isShieldDecorated";
const wchar_t kShieldCanTaken[] = L"isShieldCanTaken";
const wchar_t kShieldTaken[] = L"isShieldTaken";

// Where the painted pen waits in the inkwell; a click on its catcher picks it up from there.
constexpr float kPenInInkwellX = 413, kPenInInkwellY = 292;

// This and SetAnimAlpha do nothing when the scene has no animation of that id.
void FadeAnim(XmlScene *scene, const char *id, float seconds) {
    if (VertexAnimObj *anim = scene->FindVertexAnimObj(id)) anim->FadeTo(0, seconds, 0);
}

void SetAnimAlpha(XmlScene *scene, const char *id, int alpha) {
    if (VertexAnimObj *anim = scene->FindVertexAnimObj(id)) anim->SetAlpha(alpha);
}

} // namespace

CE_PharmacyHO::CE_PharmacyHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *CE_PharmacyHO::GetHammer() const {
    return hammer.GetLive();
}

DreamInteractiveObjExt *CE_PharmacyHO::GetPen() const {
    return pen.GetLive();
}

DreamInteractiveObjExt *CE_PharmacyHO::GetPaintedPen() const {
    return paintedPen.GetLive();
}

void CE_PharmacyHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/Ambients_CE/CE_apteka.ogg", false);
    hammer = MakeCarriedPiece("CE-Pharmacy-HO_hammer_a", kCowCatcher, this);
    pen = MakeCarriedPiece("CE-Pharmacy-HO_pen_a", kInkwellCatcher, this);
    // The painted pen has no shadow object; MakeCarriedPiece finds none for it.
    paintedPen = MakeCarriedPiece(kPaintedPenSprite, kShieldCatcher, this);
    // Stays hidden until kPenCatcher is clicked; up to then the ink animation's last frame shows
    // the pen in the inkwell.
    HideObject(kPaintedPenSprite, 0);
    // Init is where the markers are registered; OnVertexAnimMarkerShow relies on them to start the
    // head's jump and to remove the paint patches.
    if (VertexAnimObj *blow = FindVertexAnimObj(kHammerAnim)) blow->AddMarker(kHeadJumps);
    if (VertexAnimObj *paint = FindVertexAnimObj(kPaintAnim))
        for (int marker : kPaintMarkers)
            paint->AddMarker(marker);
    RefreshCow(0);
    RefreshShield(0);
}

// Knows three states: figure whole, head knocked off and waiting, head found. The first returns
// early; the other two share the last lines, which put the hammer and its catcher out of use.
void CE_PharmacyHO::RefreshCow(float seconds) {
    if (!GetSceneFlag(kCowCanTaken)) {
        HideObject(kCowHead, seconds);
        SetObjectInContainer(kCowHead, true);
        EnableCatcher(kCowCatcher);
        return;
    }
    if (!GetSceneFlag(kCowTaken)) {
        // On re-entry no blow is played, so the last frames of both animations supply the picture
        // of the broken figure.
        ShowVertexAnimLastFrame(kHammerAnim, 0);
        ShowVertexAnimLastFrame(kHeadAnim, 0);
        SetObjectInContainer(kCowHead, false);
        ShowObject(kCowHead, seconds);
    } else {
        FadeAnim(this, kHeadAnim, seconds);
        FadeAnim(this, kHammerAnim, seconds);
    }
    ShowCarriedObject(hammer.GetLive(), false, 0);
    DisableCatcher(kCowCatcher);
}

void CE_PharmacyHO::RefreshShield(float seconds) {
    // Hidden in all states, since the piece is shown only while it is carried from the inkwell.
    ShowCarriedObject(paintedPen.GetLive(), false, seconds);
    // Keeps the lock and the mouse opposite: a locked shield takes no mouse input. Until the
    // shield is painted, kShieldClickCatcher answers clicks with a remark instead.
    const auto lockShield = [this](bool locked) {
        SetObjectInContainer(kShield, locked);
        if (AnimSprite *shield = FindAnimSprite(kShield)) shield->SetMouseEnabled(!locked);
    };
    // Pen not yet inked: the inkwell accepts the pen, while the painted pen can neither be picked
    // up nor be dropped on the shield.
    if (!GetSceneFlag(kPenInked)) {
        ShowCarriedObject(pen.GetLive(), true, seconds);
        lockShield(true);
        DisableCatcher(kShieldCatcher);
        EnableCatcher(kShieldClickCatcher);
        DisableCatcher(kPenCatcher);
        EnableCatcher(kInkwellCatcher);
        return;
    }
    ShowCarriedObject(pen.GetLive(), false, seconds);
    if (!GetSceneFlag(kShieldCanTaken)) {
        // Inked but not painted: the last frame puts the pen's picture in the inkwell, and the two
        // catchers let it be picked up there and used on the shield.
        ShowVertexAnimLastFrame(kInkAnim, 0);
        EnableCatcher(kPenCatcher);
        EnableCatcher(kShieldCatcher);
        lockShield(true);
    } else {
        DisableCatcher(kShieldCatcher);
        DisableCatcher(kPenCatcher);
        FadeAnim(this, kInkAnim, seconds);
        FadeAnim(this, kPaintAnim, seconds);
        DisableCatcher(kShieldClickCatcher);
        // The markers remove the patches during play; on re-entry no marker runs, so they are
        // hidden here.
        for (const char *patch : kPaintPatches)
            HideObject(patch, seconds);
        // A shield already found must not be unlocked again.
        if (!GetSceneFlag(kShieldTaken)) lockShield(false);
    }
    DisableCatcher(kInkwellCatcher);
}

void CE_PharmacyHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetHammer()) {
        PlaySfx("CE_apteka/clock");
        obj->Hide(0);
        // The flag is set before the animation, here and in the branches below, so leaving the
        // scene halfway counts the step as done, and the refresh at the animation's end reads the
        // new state.
        SetSceneFlag(kCowCanTaken, true);
        PlayScriptedAnim(kHammerAnim);
    } else if (obj == GetPen()) {
        PlaySfx("CE_apteka/brush_paint");
        obj->Hide(0);
        SetSceneFlag(kPenInked, true);
        PlayScriptedAnim(kInkAnim);
    } else if (obj == GetPaintedPen()) {
        PlaySfx("CE_apteka/painting");
        obj->Hide(0);
        SetSceneFlag(kShieldCanTaken, true);
        PlayScriptedAnim(kPaintAnim);
    }
}

void CE_PharmacyHO::OnReturnedHome(DreamInteractiveObj *obj) {
    if (obj != GetPaintedPen()) return;
    // Back into the inkwell picture.
    SetAnimAlpha(this, kInkAnim, 255);
    obj->Hide(0);
}

void CE_PharmacyHO::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) {
    HidenSceneBase::OnVertexAnimMarkerShow(obj, marker, markerId, frame);
    const std::string id = GetObjectId(obj);
    // The id has to be compared as well as the marker, because -200 is also the first of the
    // painting markers.
    if (id == kHammerAnim && markerId == kHeadJumps) {
        PlayVertexAnim(kHeadAnim, 0);
        return;
    }
    if (id != kPaintAnim) return;
    for (size_t i = 0; i < std::size(kPaintMarkers); ++i)
        if (markerId == kPaintMarkers[i]) HideObject(kPaintPatches[i], 0.25f);
}

void CE_PharmacyHO::OnScriptedAnimEnd(const std::string &id) {
    // For the ink animation, RefreshShield below asks for the last frame again, because the pen
    // must stay visible in the inkwell until it is picked up.
    FadeAnim(this, id.c_str(), 0.25f);
    ReturnInputLayer();
    if (id == kHammerAnim)
        RefreshCow(0);
    else if (id == kInkAnim || id == kPaintAnim)
        RefreshShield(0);
}

void CE_PharmacyHO::OnCatcherClick(const std::string &name, bool success) {
    HidenSceneBase::OnCatcherClick(name, success);
    if (name == kPenCatcher) {
        DreamInteractiveObjExt *piece = GetPaintedPen();
        if (!piece) return;
        piece->Show(0);
        SetAnimAlpha(this, kInkAnim, 0);
        // Passes the click on to the piece as a press at the inkwell, so the same click that hit
        // the catcher takes up the pen.
        piece->MouseDown(piece, kPenInInkwellX, kPenInInkwellY, 0, 1);
    } else if (name == kCowCatcher || name == kShieldClickCatcher || name == kInkwellCatcher ||
               name == kShieldCatcher) {
        SayNoPieceRemark();
    }
}

void CE_PharmacyHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kCowHead) {
        // Must be set before the refresh, which would otherwise show the head again instead of
        // fading the animations out.
        SetSceneFlag(kCowTaken, true);
        RefreshCow(0.5f);
    } else if (id == kShield) {
        SetSceneFlag(kShieldTaken, true);
        RefreshShield(0.5f);
    }
}

bool CE_PharmacyHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // A missing object gives 0, 0, so the rows below can be built without null checks.
    const auto at = [this](const char *id) {
        const BaseGameObj *obj = FindObject(id);
        return obj ? Vec2{obj->mX, obj->mY} : Vec2{0, 0};
    };
    const auto pieceAt = [](const BaseGameObj *piece) { return piece ? Vec2{piece->mX, piece->mY} : Vec2{0, 0}; };
    const Vec2 head = at(kCowHead), cow = at(kCowCatcher), hammerAt = pieceAt(GetHammer());
    const Vec2 shield = at(kShield), inkwell = at(kInkwellCatcher), penAt = pieceAt(GetPen());
    const Vec2 shieldCatcher = at(kShieldCatcher);
    const bool canTakeCow = GetSceneFlag(kCowCanTaken), inked = GetSceneFlag(kPenInked),
               painted = GetSceneFlag(kShieldCanTaken);
    // Rows with a plain true are fallbacks and stand after the narrower rows for their object.
    // With the pen inked and the shield unpainted, for example, neither !inked nor painted holds,
    // which leaves the last row: inkwell and shield catcher.
    RedirectHint(target, {
                             {kCowHead, canTakeCow, head.x, head.y},
                             {kCowHead, true, cow.x, cow.y, true, hammerAt.x, hammerAt.y},
                             {kShield, !inked, inkwell.x, inkwell.y, true, penAt.x, penAt.y},
                             {kShield, painted, shield.x, shield.y},
                             {kShield, true, inkwell.x, inkwell.y, true, shieldCatcher.x, shieldCatcher.y},
                         });
    return found;
}

} // namespace Mire
