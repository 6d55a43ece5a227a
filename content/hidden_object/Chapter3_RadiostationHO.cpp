/*
 * Runs four puzzles: mending wires with tape, a letter put into an envelope and taken out, fan
 * blades and a calendar leaf. Progress is kept in scene variables, and the Refresh methods turn it
 * into hidden patches, catcher states and objects released from their containers. Drops and clicks
 * write the variable before refreshing and hold input on layer 1 while the picture changes. The
 * tape alone goes through a timer, so that the door opens after the wires have faded. The first
 * two puzzles belong to the first pass and the last two to the second.
 */
#include "content/hidden_object/Chapter3_RadiostationHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kMagnet[] = "inv_CH3-MAGNET_o";
const char kLetterObj[] = "CH3-Radiostation-HOdouble_letter-ho1_o";
const char kFan[] = "CH3-Radiostation-HOdouble_fan-ho2_o";
const char kNumber18[] = "CH3-Radiostation-HOdouble_number-18-ho2_o";
const char kTapeSprite[] = "CH3-Radiostation-HOdouble_insulating-tape-ho1_a";
const char kBrokenWires[] = "CH3-Radiostation-HOdouble_broken-wires-patch-ho1_f";
const char kClosedDoor[] = "CH3-Radiostation-HOdouble_close-door-patch-ho1_z";
const char kEmptyEnvelope[] = "CH3-Radiostation-HOdouble_envelope-without-letter-patch-ho1_f";
const char kLetterInEnvelopePatch[] = "CH3-Radiostation-HOdouble_letter-in-envelope-patch-ho1_z";

const char kCalendarAnim[] = "LISTKALENDARY_VAO";
const char kRibObjCatcher[] = "CATHCER_RIB_OBJ";
const char kRibAppCatcher[] = "CATHCER_RIB_APP";
const char kLetterAppCatcher[] = "CATHCER_LETTER_APP";
const char kLetterClickCatcher[] = "CATHCER_LETTER_CLICK";
const char kBladeAppCatcher[] = "CATHCER_BLADE_APP";
const char kCalendarCatcher[] = "CATHCER_CALENDAR_CLICK";

const wchar_t kRibApplied[] = L"isRibApply";
const wchar_t kLetterState[] = L"letterState";
// The blade and calendar variables are used as yes-or-no flags in spite of their names;
// letterState is the one with three values.
const wchar_t kBladeState[] = L"bladeState";
const wchar_t kCalendarState[] = L"calendarState";

// "letterState": the letter lies loose, sits in the envelope, or has been taken out findable.
constexpr int kLetterLoose = 0;
constexpr int kLetterInEnvelope = 1;
constexpr int kLetterOut = 2;

// Timer event: the mended wires open the door.
constexpr int kDoorEvent = 0;

bool InSecondPass() {
    return IsSecondPass(L"Chapter3_RadiostationHO_Iteration");
}

} // namespace

Chapter3_RadiostationHO::Chapter3_RadiostationHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *Chapter3_RadiostationHO::GetTape() const {
    return tape.GetLive();
}

DreamInteractiveObjExt *Chapter3_RadiostationHO::GetLetter() const {
    return letter.GetLive();
}

// Null throughout the first pass, because Init makes this piece in the second pass only.
DreamInteractiveObjExt *Chapter3_RadiostationHO::GetBlades() const {
    return blades.GetLive();
}

void Chapter3_RadiostationHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/radiostation.ogg", true);
    if (MotionCatcher *catcher = FindCatcher(kRibObjCatcher)) catcher->DisableCursorChange();
    tape = MakeCarriedPiece(kTapeSprite, kRibAppCatcher, this);
    if (BaseGameObj *source = FindObject(kTapeSprite)) source->SetSize(200, 200);
    letter = MakeCarriedPiece("CH3-Radiostation-HOdouble_letter-ho1_a", kLetterAppCatcher, this);
    // The variables are forced to their finished values before RefreshRib and RefreshLetter run at
    // the end of Init, so those two calls clear the first-pass puzzles away. Moved below them, the
    // forced values would not show in this visit.
    if (InSecondPass()) {
        // Whatever the first pass left undone, its puzzles show as finished now.
        SetSceneVarInt(kLetterState, kLetterOut);
        SetSceneFlag(kRibApplied, true);
        blades = MakeCarriedPiece("CH3-Radiostation-HOdouble_blades_a", kBladeAppCatcher, this);
        RefreshBlade(0);
        RefreshCalendar();
    } else {
        // The blade and calendar Refresh methods are not called in the first pass, so their
        // catchers and the fan are switched off here directly.
        DisableCatcher(kBladeAppCatcher);
        DisableCatcher(kCalendarCatcher);
        HideObject(kFan, 0);
    }
    RefreshRib(0);
    RefreshLetter(0);
}

// Does nothing until the tape is applied, since the scene's starting look already is the unmended
// state. Once it is, both tape catchers go off and the magnet leaves its container.
void Chapter3_RadiostationHO::RefreshRib(float seconds) {
    if (!GetSceneFlag(kRibApplied)) return;
    DisableCatcher(kRibObjCatcher);
    if (MagicParticleEffect_ext *fire = FindMagicParticleEffect("FIRE_PARTICLE")) fire->Stop(true);
    ShowCarriedObject(GetTape(), false, seconds);
    DisableCatcher(kRibAppCatcher);
    HideObject(kBrokenWires, seconds);
    HideObject(kClosedDoor, seconds);
    SetObjectInContainer(kMagnet, false);
}

// The state moves from 0 to 1 when the letter is dropped on the envelope and from 1 to 2 when the
// envelope is clicked. Each later state repeats the hiding of the earlier one, so a scene entered
// at 2 is complete without passing through 1.
void Chapter3_RadiostationHO::RefreshLetter(float seconds) {
    switch (GetSceneVarIntIn(kLetterState, kLetterLoose, kLetterLoose, kLetterOut)) {
    case kLetterLoose:
        DisableCatcher(kLetterClickCatcher);
        break;
    case kLetterInEnvelope:
        ShowCarriedObject(GetLetter(), false, seconds);
        DisableCatcher(kLetterAppCatcher);
        // Needed because Init refreshed with the letter loose and turned this catcher off.
        EnableCatcher(kLetterClickCatcher);
        HideObject(kEmptyEnvelope, seconds);
        break;
    case kLetterOut:
        ShowCarriedObject(GetLetter(), false, seconds);
        DisableCatcher(kLetterAppCatcher);
        DisableCatcher(kLetterClickCatcher);
        HideObject(kEmptyEnvelope, seconds);
        HideObject(kLetterInEnvelopePatch, seconds);
        SetObjectInContainer(kLetterObj, false);
        break;
    default:
        break;
    }
}

// With the flag set, this releases the fan but does not show it. That suffices from Init, where
// the fan has not been hidden; after a drop the caller has to show it.
void Chapter3_RadiostationHO::RefreshBlade(float seconds) {
    if (!GetSceneFlag(kBladeState)) {
        HideObject(kFan, seconds);
        return;
    }
    ShowCarriedObject(GetBlades(), false, 0);
    DisableCatcher(kBladeAppCatcher);
    HideObject("CH3-Radiostation-HOdouble_fan-patch_f", seconds);
    SetObjectInContainer(kFan, false);
}

// Also called at the moment of the click, before the animation plays, so it must not depend on the
// leaf having come off.
void Chapter3_RadiostationHO::RefreshCalendar() {
    if (!GetSceneFlag(kCalendarState)) return;
    DisableCatcher(kCalendarCatcher);
    if (FindVertexAnimObj(kCalendarAnim)) ShowVertexAnimLastFrame(kCalendarAnim, 0);
    SetObjectInContainer(kNumber18, false);
}

void Chapter3_RadiostationHO::OnPicked(DreamInteractiveObj *obj) {
    if (obj == GetTape()) PlaySfx("CH3-Radiostation/tape_pick");
}

void Chapter3_RadiostationHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetTape()) {
        obj->Hide(0);
        HideObject(kBrokenWires, 0.5f);
        // Stored before the timer is set, so if the scene is left within that half second, the
        // next Init finishes the job through RefreshRib.
        SetSceneFlag(kRibApplied, true);
        SetInputLayer(1);
        // The wires fade for 0.5 seconds, then OnTimer fades the door for another 0.5 and returns
        // input after that, so input is held for about 1 second in all.
        SetTimer(kDoorEvent, 0.5);
        PlaySfx("CH3-Radiostation/tape_use");
    } else if (obj == GetLetter()) {
        obj->Hide(0);
        SetSceneVarInt(kLetterState, kLetterInEnvelope);
        RefreshLetter(0.5f);
        SetInputLayer(1);
        ReturnInputLayer(0.5);
        PlaySfx("CH3-Radiostation/insert_paper_in");
    } else if (obj == GetBlades() && InSecondPass()) {
        obj->Hide(0);
        SetSceneFlag(kBladeState, true);
        RefreshBlade(0.5f);
        // Init hid the fan while the flag was unset and RefreshBlade does not bring it back, so it
        // is shown here.
        ShowObject(kFan, 0.5f);
        SetInputLayer(1);
        ReturnInputLayer(0.5);
        PlaySfx("CH3-Radiostation/plastic_insert");
    }
}

// RefreshRib waits until now because it also hides the door and releases the magnet, which should
// not happen while the wires are still fading.
void Chapter3_RadiostationHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    if (timerId != kDoorEvent) return;
    HideObject(kClosedDoor, 0.5f);
    RefreshRib(0.5f);
    PlaySfx("CH3-Radiostation/insert_paper_in");
    ReturnInputLayer(0.5);
}

void Chapter3_RadiostationHO::OnCatcherClick(const std::string &name, bool) {
    if (name == kRibObjCatcher) {
        // The press is handed on to the carried tape at the pointer's last position, so clicking
        // this catcher picks the tape up as if it had been pressed itself.
        if (DreamInteractiveObjExt *piece = GetTape()) {
            const Vec2 at = GetLastPointerPos(this);
            piece->MouseDown(piece, at.x, at.y, 0, 1);
        }
    } else if (name == kLetterClickCatcher) {
        SetSceneVarInt(kLetterState, kLetterOut);
        RefreshLetter(0.5f);
        SetInputLayer(1);
        ReturnInputLayer(0.5);
        PlaySfx("CH3-Radiostation/envelope");
    } else if (name == kCalendarCatcher && InSecondPass()) {
        SetSceneFlag(kCalendarState, true);
        // Runs before PlayScriptedAnim because it sets the same animation to its last frame; the
        // other way round it would cut into the running one. The number is released already, but
        // input stays held until OnScriptedAnimEnd.
        RefreshCalendar();
        // Input stays on GUI layer 1 until the leaf has come off.
        PlayScriptedAnim(kCalendarAnim);
        PlaySfx("CH3-Radiostation/paper_tear_short");
    } else if (name == kRibAppCatcher || name == kLetterAppCatcher || name == kBladeAppCatcher) {
        // The three catchers that expect a carried piece answer a bare click with a remark; names
        // not listed here are ignored.
        SayNoPieceRemark();
    }
}

void Chapter3_RadiostationHO::OnScriptedAnimEnd(const std::string &id) {
    if (id == kCalendarAnim) ReturnInputLayer();
}

bool Chapter3_RadiostationHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // The redirect for the magnet depends on the wires being unmended; after that the base's hint
    // stands.
    RedirectHint(target, {{kMagnet, !GetSceneFlag(kRibApplied), 832, 181, true, 336, 74}});
    const std::string chosen = GetCurrentObjectName();
    // A hint is launched for the letter only while it lies loose, and for the fan only while its
    // blades are missing. The positions are fixed numbers and not read from the pieces, so they
    // have to be changed by hand if the art moves.
    if (chosen == kLetterObj &&
        GetSceneVarIntIn(kLetterState, kLetterLoose, kLetterLoose, kLetterOut) == kLetterLoose)
        LaunchHint(223, 386);
    else if (chosen == kFan && !GetSceneFlag(kBladeState))
        LaunchHint(254, 170);
    return found;
}

} // namespace Mire
