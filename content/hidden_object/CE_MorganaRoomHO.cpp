/*
 * Keeps two puzzles, the dart's in two steps and the quill's in one, as scene flags from which
 * RefreshDart and RefreshAutograph rebuild the picture. OnDropped sets the step's flag, then
 * either refreshes directly, as for the spire, or plays an animation whose callbacks refresh
 * later. The dart's throw leads to the bullseye's animation, and that one's end shows the board.
 * The quill's animation shows the autograph at a marker, with its end as the fallback. Init must
 * make the pieces before it refreshes.
 */
#include "content/hidden_object/CE_MorganaRoomHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kBoard[] = "CE-MorganaRoom-HO_board_o";
const char kAutograph[] = "CE-MorganaRoom-HO_autograph_o";
const char kSpireHome[] = "CE-MorganaRoom-HO_spire-from-dart_a";
// Hidden once the spire is in, but its position still serves OnHintRequested as the dart's place.
const char kDartWithoutSpire[] = "CE-MorganaRoom-HO_dart-without-spire_f";
const char kFeatherHome[] = "CE-MorganaRoom-HO_feather_a";

const char kDartCatcher[] = "CATCHER_DART";
const char kTargetCatcher[] = "CATCHER_TARGET";
const char kPicturesCatcher[] = "CATCHER_PICTURES";

const char kDartAnim[] = "Dart_VAO";
const char kBullseyeAnim[] = "Bullseye_VAO";
const char kFeatherAnim[] = "Feather_VAO";
// The marker of the quill's writing at which the autograph starts to appear.
constexpr int kAutographMarker = -155;

// Set before kDartUsed in play, since RefreshDart keeps the dart's mouse off until this flag is
// true.
const wchar_t kSpireUsed[] = L"isSpireUsed";
const wchar_t kDartUsed[] = L"isDartUsed";
// Set when the board is found; saved games hold it under this name.
const wchar_t kBoardTaken[] = L"isAppleTaken";
const wchar_t kFeatherUsed[] = L"isFeatherUsed";
const wchar_t kAutographTaken[] = L"isAutographTaken";

} // namespace

CE_MorganaRoomHO::CE_MorganaRoomHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *CE_MorganaRoomHO::GetSpire() const {
    return spire.GetLive();
}

DreamInteractiveObjExt *CE_MorganaRoomHO::GetDart() const {
    return dart.GetLive();
}

DreamInteractiveObjExt *CE_MorganaRoomHO::GetFeather() const {
    return feather.GetLive();
}

void CE_MorganaRoomHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/Ambients_CE/CE_morgana_room.ogg", false);
    spire = MakeCarriedPiece(kSpireHome, kDartCatcher, this);
    dart = MakeCarriedPiece("CE-MorganaRoom-HO_dart_a", kTargetCatcher, this);
    feather = MakeCarriedPiece(kFeatherHome, kPicturesCatcher, this);
    if (VertexAnimObj *anim = FindVertexAnimObj(kFeatherAnim)) anim->AddMarker(kAutographMarker);
    RefreshDart(0);
    RefreshAutograph(0);
}

void CE_MorganaRoomHO::RefreshDart(float seconds) {
    // Starts from the unsolved picture, with the dart untouchable and the board hidden, and lets
    // the flags below undo it step by step.
    if (BaseGameObj *piece = dart.GetLive()) piece->SetMouseEnabled(false);
    HideObject(kBoard, 0);
    if (GetSceneFlag(kSpireUsed)) {
        ShowCarriedObject(spire.GetLive(), false, seconds);
        if (BaseGameObj *piece = dart.GetLive()) piece->SetMouseEnabled(true);
        DisableCatcher(kDartCatcher);
        HideObject(kDartWithoutSpire, seconds);
    }
    if (!GetSceneFlag(kDartUsed)) return;
    // The board is unlocked whenever the dart has been thrown, even if it was found before; only
    // showing it depends on kBoardTaken, so a found board does not come back on re-entry.
    SetObjectInContainer(kBoard, false);
    ShowCarriedObject(dart.GetLive(), false, 0);
    if (FindVertexAnimObj(kDartAnim)) ShowVertexAnimLastFrame(kDartAnim, 0);
    DisableCatcher(kTargetCatcher);
    HideObject(kBullseyeAnim, 0);
    if (!GetSceneFlag(kBoardTaken)) ShowObject(kBoard, seconds);
}

void CE_MorganaRoomHO::RefreshAutograph(float seconds) {
    // Hiding at once and then fading in means that a second call restarts the fade, which is why
    // OnScriptedAnimEnd checks mAutographWritten before it calls this.
    HideObject(kAutograph, 0);
    if (!GetSceneFlag(kFeatherUsed)) return;
    SetObjectInContainer(kAutograph, false);
    ShowCarriedObject(feather.GetLive(), false, 0);
    DisableCatcher(kPicturesCatcher);
    if (!GetSceneFlag(kAutographTaken)) ShowObject(kAutograph, seconds);
}

void CE_MorganaRoomHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetSpire()) {
        SetSceneFlag(kSpireUsed, true);
        PlaySfx("CE_morgana_room/insert_plastic");
        RefreshDart(0.34f);
    } else if (obj == GetDart()) {
        // Recorded before the throw is animated, so if the scene is left halfway, the next Init
        // shows the board as already freed.
        SetSceneFlag(kDartUsed, true);
        PlaySfx("CE_morgana_room/darts");
        obj->Hide(0.16f);
        PlayScriptedAnim(kDartAnim);
    } else if (obj == GetFeather()) {
        SetSceneFlag(kFeatherUsed, true);
        PlaySfx("CE_morgana_room/quill_pen");
        obj->Hide(0.16f);
        // Cleared before the animation starts, so that the end callback judges this writing alone.
        mAutographWritten = false;
        PlayScriptedAnim(kFeatherAnim, 0, kAutographMarker);
    }
}

void CE_MorganaRoomHO::OnScriptedAnimMarker(const std::string &id, int markerId) {
    if (id != kFeatherAnim || markerId != kAutographMarker) return;
    // The autograph fades in while the quill still writes.
    mAutographWritten = true;
    RefreshAutograph(0.34f);
}

void CE_MorganaRoomHO::OnScriptedAnimEnd(const std::string &id) {
    if (id == kDartAnim) {
        // Input is not returned here: the throw continues in the bullseye's animation, whose end
        // returns it and reveals the board.
        PlayScriptedAnim(kBullseyeAnim);
    } else if (id == kBullseyeAnim) {
        ReturnInputLayer();
        RefreshDart(0);
    } else if (id == kFeatherAnim) {
        ReturnInputLayer();
        HideObject(kFeatherAnim, 0);
        // An animation without its marker would leave the autograph hidden and locked until re-entry.
        if (!mAutographWritten) RefreshAutograph(0.34f);
    }
}

void CE_MorganaRoomHO::OnCatcherClick(const std::string &name, bool success) {
    HidenSceneBase::OnCatcherClick(name, success);
    if (name == kDartCatcher || name == kTargetCatcher || name == kPicturesCatcher) SayNoPieceRemark();
}

// No refresh is needed here; the flags take effect at the next one, where they keep a found object
// from being shown again.
void CE_MorganaRoomHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kBoard)
        SetSceneFlag(kBoardTaken, true);
    else if (id == kAutograph)
        SetSceneFlag(kAutographTaken, true);
}

bool CE_MorganaRoomHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const BaseGameObj *spireHome = FindObject(kSpireHome);
    const BaseGameObj *dartHome = FindObject(kDartWithoutSpire);
    // Both positions are needed for the rows, so the board's redirection is skipped if either
    // object is missing. Before the spire is used both rows hold, the spire's first; afterwards
    // only the dart's row can hold, until the dart is used too.
    if (spireHome && dartHome)
        RedirectHint(target, {{kBoard, !GetSceneFlag(kSpireUsed), spireHome->mX, spireHome->mY, true,
                               dartHome->mX, dartHome->mY},
                              {kBoard, !GetSceneFlag(kDartUsed), 618.35f, 201, true, dartHome->mX, dartHome->mY}});
    // The autograph has no row above: its hint is launched straight at the quill's sprite, as long
    // as the quill is unused and the autograph is the object currently sought.
    if (GetCurrentObjectName() == kAutograph && !GetSceneFlag(kFeatherUsed))
        if (const BaseGameObj *quill = FindObject(kFeatherHome)) LaunchHint(quill->mX, quill->mY);
    return found;
}

} // namespace Mire
