/*
 * Handles a screwdriver puzzle that opens the radio, a mirror puzzle that sends up the airship,
 * and a key that needs no tool. A drop records its flag and starts a timer with input on layer 1;
 * OnTimer then opens the radio directly or plays the airship's rise, whose end calls
 * RefreshMirror. The refresh methods rebuild the picture from the flags, and Init runs them last,
 * after the pieces, the marker and the burner are set up. The drumsticks and the key are drawn by
 * animations, with transparent objects over them taking the click.
 */
#include "content/hidden_object/CE_ToyStoreHO.h"

#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kRadioCatcher[] = "RADIO_CLOSED";
const char kMirrorCatcher[] = "MIRROR_PLACE";

const char kGrinder[] = "CE-ToyStore-HO_Organ-grinder_o";
const char kSticks[] = "inv_CE-DRUMSTICK_o";
const char kKey[] = "CE-ToyStore-HO_key_o";
const char kFirstLock[] = "CE-ToyStore-HO_radio-lock-01_a";
const char kSecondLock[] = "CE-ToyStore-HO_radio-lock-02_a";
const char kMirrorInPlace[] = "CE-ToyStore-HO_mirror-02_a";
const char kMirrorLight[] = "CE-ToyStore-HO_light-01_lm";

const char kAirshipUp[] = "Airship_goes_up_VAO";
const char kAirshipFlies[] = "Airship_flies_VAO";
// This animation and kKeyAnim are what the player sees of the drumsticks and the key; when the
// object is found, its animation has to be faded as well.
const char kSticksAnim[] = "Sticks_VAO";
const char kKeyAnim[] = "Key_VAO";
const char kBurner[] = "FIRE_PARTICLE";
const char kBurnerUp[] = "FIRE_PARTICLE_UP";
// The marker of the airship's rise that carries the burner.
constexpr int kBurnerMarker = -200;

constexpr int kEventCaseOpen = 0;
constexpr int kEventAirshipUp = 1;

const wchar_t kScrewdriverUsed[] = L"isSkrewdriwerUsed";
const wchar_t kMirrorUsed[] = L"isMirrorUsed";
const wchar_t kSticksTaken[] = L"isSticksTaken";
const wchar_t kKeyTaken[] = L"isKeyTaken";

// Invisible, though the mouse still reaches it.
void MakeClear(BaseGameObj *obj) {
    if (obj) obj->SetColor(obj->mRed, obj->mGreen, obj->mBlue, 0);
}

// A found object's animation fades away, growing a little.
void FadeAndGrow(BaseGameObj *anim, float seconds) {
    if (!anim) return;
    anim->FadeTo(0, seconds, 0);
    // Grows by a fifth over the same time as the fade: 100 by 50 becomes 120 by 60. The refreshes
    // in Init pass zero seconds, so an object found earlier does not linger on re-entry.
    anim->SizeTo(seconds, 0, anim->mWidth * 1.2f, anim->mHeight * 1.2f);
}

} // namespace

DreamInteractiveObjExt *CE_ToyStoreHO::GetScrewdriver() const {
    return screwdriver.GetLive();
}

DreamInteractiveObjExt *CE_ToyStoreHO::GetMirror() const {
    return mirror.GetLive();
}

void CE_ToyStoreHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/Ambients_CE/CE_toy_store.ogg", false);
    // The pieces' shadows are named apart from their sprites.
    screwdriver = MakeCarriedPiece("CE-ToyStore-HO_skrewdriwer_f", kRadioCatcher, this);
    if (DreamInteractiveObjExt *piece = screwdriver.GetLive())
        piece->SetShadow(FindObject("CE-ToyStore-HO_skrewdriwer-shadow_f"));
    mirror = MakeCarriedPiece("CE-ToyStore-HO_mirror-01_a", kMirrorCatcher, this);
    if (DreamInteractiveObjExt *piece = mirror.GetLive())
        piece->SetShadow(FindObject("CE-ToyStore-HO_mirror-shadow_f"));

    MagicParticleEffect_ext *burner = FindMagicParticleEffect(kBurner);
    if (burner) burner->SetLoopMode(2);
    VertexAnimObj *rise = FindVertexAnimObj(kAirshipUp);
    // Has to come before GetMarker below, which looks up this same marker to attach the burner.
    if (rise) rise->AddMarker(kBurnerMarker);
    if (burner && rise)
        if (BaseGameObj *marker = rise->GetMarker(kBurnerMarker)) {
            burner->AttachToParent(marker, false, true, false, true, 0, 0);
            // Kept still until a dropped mirror plays it.
            burner->Stop(true);
            burner->SetPos(552, 283);
        }

    RefreshRadio(0);
    RefreshMirror(0);
    RefreshKey(0);
}

void CE_ToyStoreHO::RefreshRadio(float seconds) {
    // The second lock belongs to the short time between the screwdriver's drop and the opening of
    // the case, so a refresh begins by hiding it.
    HideObject(kSecondLock, 0);
    if (!GetSceneFlag(kScrewdriverUsed)) return;
    SetObjectInContainer(kGrinder, false);
    if (DreamInteractiveObjExt *piece = screwdriver.GetLive()) piece->Hide(0);
    DisableCatcher(kRadioCatcher);
    for (const char *id :
         {kFirstLock, kSecondLock, "CE-ToyStore-HO_radio-close_z", "CE-ToyStore-HO_radio-close-light_lm2"})
        HideObject(id, seconds);
}

void CE_ToyStoreHO::RefreshMirror(float seconds) {
    BaseGameObj *sticks = FindObject(kSticks);
    // The drumsticks start out transparent and untouchable; the mouse is given back below once the
    // mirror is in place, unless they were already found.
    MakeClear(sticks);
    if (sticks) sticks->SetMouseEnabled(false);
    HideObject(kMirrorInPlace, 0);
    HideObject(kMirrorLight, 0);
    if (!GetSceneFlag(kMirrorUsed)) return;
    const bool sticksTaken = GetSceneFlag(kSticksTaken);
    if (sticks && !sticksTaken) sticks->SetMouseEnabled(true);
    SetObjectInContainer(kGrinder, false);
    // The rise gives way to the flying airship, and its burner to the upper one. On re-entry this
    // leads straight to the airship in flight, without playing the rise.
    if (VertexAnimObj *rise = FindVertexAnimObj(kAirshipUp)) rise->Stop(false);
    HideObject(kAirshipUp, 0);
    PlayVertexAnim(kAirshipFlies, 0);
    StopEffect(kBurner);
    if (MagicParticleEffect_ext *burnerUp = FindMagicParticleEffect(kBurnerUp)) {
        burnerUp->SetLoopMode(1);
        burnerUp->Play();
    }
    ShowObject(kMirrorInPlace, seconds);
    ShowObject(kMirrorLight, seconds);
    if (DreamInteractiveObjExt *piece = mirror.GetLive()) piece->Hide(0);
    DisableCatcher(kMirrorCatcher);
    if (!sticksTaken)
        PlayVertexAnim(kSticksAnim, 0);
    else // found on an earlier visit: the drumsticks are gone
        FadeAndGrow(FindObject(kSticksAnim), seconds);
}

void CE_ToyStoreHO::RefreshKey(float seconds) {
    // The unfound key is merely made transparent: its mouse is left on, since no puzzle stands
    // before it.
    if (!GetSceneFlag(kKeyTaken))
        MakeClear(FindObject(kKey));
    else
        FadeAndGrow(FindObject(kKeyAnim), seconds);
}

void CE_ToyStoreHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == screwdriver.GetLive()) {
        obj->Hide(0.2f);
        SetSceneFlag(kScrewdriverUsed, true);
        HideObject(kFirstLock, 0.34f);
        ShowObject(kSecondLock, 0.34f);
        // The locks cross-fade in 0.34 s, so about a quarter of a second remains with the second
        // lock fully shown before the case opens.
        SetTimer(kEventCaseOpen, 0.6);
        SetInputLayer(1);
    } else if (obj == mirror.GetLive()) {
        // Recorded at the drop, so leaving during the rise counts the puzzle as solved.
        // RefreshMirror must not be called here, because it would stop the rise and go straight to
        // the flight.
        SetSceneFlag(kMirrorUsed, true);
        PlaySfx("CE_toy_store/lens_insert");
        PlayEffect(kBurner);
        // Gives the burner a second to burn before the airship lifts.
        SetTimer(kEventAirshipUp, 1);
        SetInputLayer(1);
        ShowObject(kMirrorInPlace, 0.34f);
        ShowObject(kMirrorLight, 0.34f);
        obj->Hide(0);
        DisableCatcher(kMirrorCatcher);
    }
}

void CE_ToyStoreHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    if (timerId == kEventCaseOpen) {
        PlaySfx("CE_toy_store/case_open");
        RefreshRadio(0.34f);
        // The radio's step ends here; the mirror's timer below returns no input, as that is left
        // to OnScriptedAnimEnd.
        ReturnInputLayer();
    } else if (timerId == kEventAirshipUp) {
        // The burner rides on the rise's marker; the input stays with layer 1 until the rise ends.
        PlayScriptedAnim(kAirshipUp);
    }
}

void CE_ToyStoreHO::OnScriptedAnimEnd(const std::string &id) {
    if (id != kAirshipUp) return;
    ReturnInputLayer();
    RefreshMirror(0);
}

void CE_ToyStoreHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kSticks) {
        SetSceneFlag(kSticksTaken, true);
        // Fades just the animation: a full RefreshMirror would start the flight and the upper
        // burner anew. RefreshKey has no such side effects, so the key's branch can call it.
        FadeAndGrow(FindObject(kSticksAnim), 1);
    } else if (id == kKey) {
        SetSceneFlag(kKeyTaken, true);
        RefreshKey(1);
    }
}

void CE_ToyStoreHO::OnCatcherClick(const std::string &name, bool) {
    if (name == kRadioCatcher || name == kMirrorCatcher) SayNoPieceRemark();
}

bool CE_ToyStoreHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const DreamInteractiveObjExt *tool = screwdriver.GetLive();
    const DreamInteractiveObjExt *lens = mirror.GetLive();
    // A piece that no longer exists turns its row's flag to false and its coordinates to 0, so the
    // pointers are not followed when null. The row itself still applies while its puzzle is
    // unsolved, with the fixed position of the radio or of the mirror's place.
    RedirectHint(target, {{kGrinder, !GetSceneFlag(kScrewdriverUsed), 622, 422, tool != nullptr,
                           tool ? tool->mX : 0, tool ? tool->mY : 0},
                          {kSticks, !GetSceneFlag(kMirrorUsed), 1033, 233, lens != nullptr,
                           lens ? lens->mX : 0, lens ? lens->mY : 0}});
    return found;
}

} // namespace Mire
