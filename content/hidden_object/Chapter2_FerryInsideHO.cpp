/*
 * Runs the ferry search, in which a hammer breaks a bottle to release the sheep, and a butterfly
 * and a fish are found through invisible click zones. Dropping the hammer stores its flag and
 * starts an animation whose marker, not its end, breaks the bottle. The refresh methods and the
 * end of Init replay stored progress when the scene is entered again. Input returns whenever an
 * animation ends.
 */
#include "content/hidden_object/Chapter2_FerryInsideHO.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/ImagePlayer.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kBottleCatcher[] = "CATCHER_BOTLE";
const char kHammerAnim[] = "HUMMER_VAO";
const char kButterflyAnim[] = "BUTTERFLY_VAO";
const char kFishPlayer[] = "FISH_ImPl";
// The marker of the hammer's animation at which the bottle breaks.
constexpr int kBottleBreaks = -200;

const char kHammerShadow[] = "CH2-FerryInside-HO_hammer_s";
const char kBottle[] = "CH2-FerryInside-HO_full-bottle_z";
const char kSheep[] = "CH2-FerryInside-HO_sheep_o";
const char kButterflyZone[] = "CH2-FerryInside-HO_butterfly-click-zone_o";
const char kFishZone[] = "CH2-FerryInside-HO_fish-click-zone_2";

const wchar_t kHammerUsed[] = L"isHummerUsed";
const wchar_t kButterflyTaken[] = L"isButterflyTaken";
const wchar_t kFishTaken[] = L"isFishTaken";

// The object keeps its colour and becomes invisible (a click zone).
void MakeClear(BaseGameObj *obj) {
    if (obj) obj->SetAlpha(0);
}

} // namespace

void Chapter2_FerryInsideHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/parom.ogg", false);
    hammer = MakeCarriedPiece("CH2-FerryInside-HO_hammer_a", kBottleCatcher, this);
    // The marker has to be added before the hammer can be dropped, because the bottle breaks only
    // when OnScriptedAnimMarker is called for it.
    if (VertexAnimObj *anim = FindVertexAnimObj(kHammerAnim)) anim->AddMarker(kBottleBreaks);
    MakeClear(FindObject(kFishZone));
    RefreshHammer(0);
    RefreshButterfly(0);
    // A fish found earlier is stopped and hidden at once, without the fade played at the moment of
    // the find.
    if (GetSceneFlag(kFishTaken))
        if (auto *fish = dynamic_cast<ImagePlayer *>(FindObject(kFishPlayer))) {
            fish->Pause();
            fish->SetAlpha(0);
        }
}

// Shows the final state after the hammer was used, with the bottle gone and the sheep free. During
// play the same result is reached step by step by OnDropped and OnScriptedAnimMarker.
void Chapter2_FerryInsideHO::RefreshHammer(float seconds) {
    if (!GetSceneFlag(kHammerUsed)) return;
    if (DreamInteractiveObj *piece = hammer.GetLive()) piece->Hide(seconds);
    HideObject(kHammerShadow, 0);
    HideObject(kBottle, seconds);
    DisableCatcher(kBottleCatcher);
    SetObjectInContainer(kSheep, false);
}

void Chapter2_FerryInsideHO::RefreshButterfly(float seconds) {
    // Until it is taken, the butterfly animation stays visible and only the click zone over it is
    // made transparent.
    if (!GetSceneFlag(kButterflyTaken)) {
        MakeClear(FindObject(kButterflyZone));
        return;
    }
    if (BaseGameObj *butterfly = FindObject(kButterflyAnim)) {
        butterfly->FadeTo(0, seconds, 0);
        // Grows the butterfly by a fifth while it fades, so a width of 100 ends at 120. With a
        // duration of 0, as in Init, it has no visible flight.
        butterfly->SizeTo(seconds, 0, butterfly->mWidth * 1.2f, butterfly->mHeight * 1.2f);
    }
}

void Chapter2_FerryInsideHO::OnCatcherClick(const std::string &name, bool success) {
    HidenSceneBase::OnCatcherClick(name, success);
    if (name == kBottleCatcher) SayNoPieceRemark();
}

void Chapter2_FerryInsideHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj != hammer.GetLive()) return;
    obj->Hide(0);
    // Stored at the drop, before the animation, so the hammer counts as used even if the scene is
    // left before the bottle breaks.
    SetSceneFlag(kHammerUsed, true);
    DisableCatcher(kBottleCatcher);
    PlayScriptedAnim(kHammerAnim, 0, kBottleBreaks);
}

void Chapter2_FerryInsideHO::OnScriptedAnimMarker(const std::string &id, int markerId) {
    // Both id and marker must match, so other animations and other markers cannot break the
    // bottle.
    if (id != kHammerAnim || markerId != kBottleBreaks) return;
    PlaySfx("CH2-FerryInside/bottle_brake");
    HideObject(kBottle, 0.3f);
    SetObjectInContainer(kSheep, false);
}

// Gives input back after any scripted animation, whichever one it was.
void Chapter2_FerryInsideHO::OnScriptedAnimEnd(const std::string &id) {
    (void)id;
    ReturnInputLayer();
}

void Chapter2_FerryInsideHO::OnVertexAnimEnd(VertexAnimObj *obj) {
    HidenSceneBase::OnVertexAnimEnd(obj);
    ReturnInputLayer();
}

void Chapter2_FerryInsideHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kButterflyZone) {
        // Must be set before RefreshButterfly, which would otherwise take its early branch and
        // leave the butterfly visible.
        SetSceneFlag(kButterflyTaken, true);
        RefreshButterfly(1);
    } else if (id == kFishZone) {
        if (BaseGameObj *fish = FindObject(kFishPlayer)) fish->FadeTo(0, 1, 0);
        SetSceneFlag(kFishTaken, true);
    }
}

bool Chapter2_FerryInsideHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // While the bottle is whole, a hint for the sheep points at the hammer instead. It uses the
    // hammer's current position, so it stays right if the hammer has been moved.
    if (GetCurrentObjectName() == kSheep && !GetSceneFlag(kHammerUsed))
        if (DreamInteractiveObj *piece = hammer.GetLive()) LaunchHint(piece->mX, piece->mY);
    return found;
}

} // namespace Mire
