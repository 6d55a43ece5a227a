/*
 * Runs two independent carry puzzles over the hidden-object base, each kept in one scene flag from
 * which a refresh method rebuilds the picture. Init makes the pieces, then refreshes both puzzles
 * with zero seconds, so the scene opens in the state its flags record. A dropped tape sets its
 * flag at once and refreshes directly. A dropped jar goes a longer way: OnDropped starts a timer,
 * OnTimer plays the ship's animation, and OnScriptedAnimEnd sets the flag and refreshes.
 */
#include "content/hidden_object/CE_InsideCaveHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kLever[] = "inv_CE-LEVER_o";
const char kShip[] = "CE-InsideCave-HO_ship_o";
const char kSuriken[] = "CE-InsideCave-HO_suriken_o";
const char kMouseCather[] = "CE-InsideCave-HO_mouse-cather_o";
const char kFeather[] = "CE-InsideCave-HO_rainbow-feather_o";
const char kSignLeo[] = "CE-InsideCave-HO_sign-leo_o";
const char kBracelet[] = "CE-InsideCave-HO_bracelet_o";
const char kNoJarPatch[] = "CE-InsideCave-HO_without-jar-patch_f";

const char kShipAnim[] = "SHIP01_VAO";
const char kTapeCatcher[] = "CATHCER_ISULATING_APP";
const char kBulbCatcher[] = "CATHCER_PUT_BULB";
const char kDarkCatcher[] = "CATHCER_CLICK_ON_DARKNIS";
const char kSizzle[] = "CE_cave_spider/sizzle_loop";

const wchar_t kWire[] = L"isWire";
const wchar_t kBulbPut[] = L"isBulbPut";

constexpr int kEventShipSails = 0;

} // namespace

CE_InsideCaveHO::CE_InsideCaveHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *CE_InsideCaveHO::GetTape() const {
    return tape.GetLive();
}

DreamInteractiveObjExt *CE_InsideCaveHO::GetJar() const {
    return jar.GetLive();
}

void CE_InsideCaveHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/Ambients_CE/CE_cave_spider.ogg", false);
    // Both pieces must be made before the refreshes below, which hide a used piece through these
    // handles.
    tape = MakeCarriedPiece("CE-InsideCave-HO_insulating-tape_a", kTapeCatcher, this);
    jar = MakeCarriedPiece("CE-InsideCave-HO_jar_a", kBulbCatcher, this);
    RefreshWire(0);
    RefreshBulb(0);
    LoopSfx("CE_cave_spider/water_cave", 5);
}

void CE_InsideCaveHO::RefreshWire(float seconds) {
    if (!GetSceneFlag(kWire)) {
        LoopSfx(kSizzle, 5);
        return;
    }
    FadeOutSfx(kSizzle, 5);
    DisableCatcher(kTapeCatcher);
    ShowCarriedObject(tape.GetLive(), false, seconds);
    HideObject("CE-InsideCave-HO_broken-wire-patch_f", seconds);
    HideObject("CE-InsideCave-HO_total-shadow_z", seconds);
    if (MagicParticleEffect_ext *sparks = FindMagicParticleEffect("SPARCL_PE")) sparks->Stop(true);
    DisableCatcher(kDarkCatcher);
    // These are the five ids that OnHintRequested redirects to the wire while it is broken; a
    // sixth object hidden by the darkness needs an entry in both places.
    for (const char *id : {kSuriken, kMouseCather, kFeather, kSignLeo, kBracelet})
        SetObjectInContainer(id, false);
}

void CE_InsideCaveHO::RefreshBulb(float seconds) {
    if (!GetSceneFlag(kBulbPut)) {
        // Until the bulb's flag is set, the animation's first frame stands in for the ship, and
        // the findable ship object stays hidden.
        HideObject(kShip, seconds);
        ShowVertexAnimFirstFrame(kShipAnim, 0);
        return;
    }
    ShowCarriedObject(jar.GetLive(), false, seconds);
    DisableCatcher(kBulbCatcher);
    ShowVertexAnimLastFrame(kShipAnim, 0);
    HideObject(kNoJarPatch, seconds);
    SetObjectInContainer(kLever, false);
    SetObjectInContainer(kShip, false);
}

void CE_InsideCaveHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetTape()) {
        PlaySfx("CE_cave_spider/tape");
        obj->Hide(0);
        // The flag goes first, because RefreshWire reads it and would otherwise only start the
        // sizzle again.
        SetSceneFlag(kWire, true);
        RefreshWire(0.5f);
        SetInputLayer(1);
        // The half second matches the fade passed to RefreshWire.
        ReturnInputLayer(0.5);
        SetGameVarBool(L"CE_InsideCaveHO_Enabled_Light", true);
    } else if (obj == GetJar()) {
        PlaySfx("CE_cave_spider/pour_glass");
        HideObject(kNoJarPatch, 0.5f);
        // The bulb's flag is not set yet: if the scene is left before the ship's animation ends,
        // the next Init finds the flag unset and the jar's puzzle starts afresh.
        SetTimer(kEventShipSails, 0.5);
        obj->Hide(0);
        SetInputLayer(1);
    }
}

void CE_InsideCaveHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    // Input stays on GUI layer 1 until the ship has sailed out.
    if (timerId == kEventShipSails) PlayScriptedAnim(kShipAnim);
}

void CE_InsideCaveHO::OnScriptedAnimEnd(const std::string &id) {
    if (id != kShipAnim) return;
    ReturnInputLayer();
    ShowObject(kShip, 0);
    // Must precede RefreshBulb, whose unset branch would hide the ship again and put the animation
    // back to its first frame.
    SetSceneFlag(kBulbPut, true);
    RefreshBulb(0);
}

void CE_InsideCaveHO::OnCatcherClick(const std::string &name, bool) {
    if (name == kDarkCatcher)
        HoMsg::ShowText(L"BB_CE_INSIDE_CAVE_HO_IS_CLICK_ON_DARKNIS", 0);
    else if (name == kTapeCatcher || name == kBulbCatcher || name == "Id_ofCatcherToUseItOn")
        SayNoPieceRemark();
}

void CE_InsideCaveHO::OnHiddenObjectFound(BaseGameObj *obj) {
    // The scene-script template's object; this cave has none, so the flag stays unset here.
    if (GetObjectId(obj) == "ID_of_object") SetSceneFlag(L"isSomeObjTaken", true);
}

bool CE_InsideCaveHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const bool dark = !GetSceneFlag(kWire);
    const float wireX = 328, wireY = 230, tapeX = 951, tapeY = 539;
    // The ship has two rows. While the wire is broken and the bulb's place is empty both
    // conditions hold, and the wire's row stands first; once the wire is mended only the last row
    // can hold, with 825, 331 and 187, 115.
    RedirectHint(target, {{kSuriken, dark, wireX, wireY, true, tapeX, tapeY},
                          {kMouseCather, dark, wireX, wireY, true, tapeX, tapeY},
                          {kFeather, dark, wireX, wireY, true, tapeX, tapeY},
                          {kSignLeo, dark, wireX, wireY, true, tapeX, tapeY},
                          {kBracelet, dark, wireX, wireY, true, tapeX, tapeY},
                          {kLever, dark, wireX, wireY, true, tapeX, tapeY},
                          {kShip, dark, wireX, wireY, true, tapeX, tapeY},
                          {kShip, !GetSceneFlag(kBulbPut), 825, 331, true, 187, 115}});
    return found;
}

} // namespace Mire
