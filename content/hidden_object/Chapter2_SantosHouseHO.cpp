/*
 * Keeps the state of four small puzzles in scene flags and rebuilds the picture from them. A drop
 * or a lever click sets a flag, and the matching refresh method then hides the used piece,
 * disables its catcher and takes the locked object out of its container. The wings and the lever
 * refresh at once, while the magnet and the brush first play an animation whose end triggers the
 * refresh. Init makes the pieces and fills the drawers before it runs the refreshes with zero
 * seconds, so flags that are already set show without a fade.
 */
#include "content/hidden_object/Chapter2_SantosHouseHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "framework/MireProfile.h"
#include "gameui/HiddenContainer.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

#include <vector>

namespace Mire {

namespace {

const char kSpoon[] = "CH2-SantosHouse-TableHOdouble_spoon-ho1_o";
const char kButterfly[] = "CH2-SantosHouse-TableHOdouble_butterfly-ho1_o";
const char kCross[] = "CH2-SantosHouse-TableHOdouble_cross-ho2_o";
const char kComb[] = "CH2-SantosHouse-TableHOdouble_comb-ho2_o";
const char kMagnetShadow[] = "CH2-SantosHouse-TableHOdouble_magnet-ho1_s";
const char kWingsShadow[] = "CH2-SantosHouse-TableHOdouble_butterfly-winds-ho1_s";
const char kBrushShadow[] = "CH2-SantosHouse-TableHOdouble_brush-ho2_s";

const char kMagnetAnim[] = "MAGNET_VAO";
const char kBrushAnim[] = "BRUSH_VAO";
const char kSpoonCatcher[] = "CATCHER_SPOON";
const char kButterflyCatcher[] = "CATCHER_BUTTERFLY";
const char kCrossCatcher[] = "CATCHER_CROSS";
const char kLeverCatcher[] = "CATCHER_LEVER";

// The used flags are set on a drop or on the lever click. The taken flag exists for the spoon
// alone, because RefreshMagnet is the one refresh here that shows its object explicitly.
const wchar_t kMagnetUsed[] = L"isMagnetUsed";
const wchar_t kSpoonTaken[] = L"isSpoonTaken";
const wchar_t kWingsUsed[] = L"isWingsUsed";
const wchar_t kBrushUsed[] = L"isBrushUsed";
const wchar_t kLeverUsed[] = L"isLeverUsed";

bool InSecondPass() {
    return IsSecondPass(L"Chapter2_SantosHouseHO_Iteration");
}

} // namespace

Chapter2_SantosHouseHO::Chapter2_SantosHouseHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *Chapter2_SantosHouseHO::GetMagnet() const {
    return magnet.GetLive();
}

DreamInteractiveObjExt *Chapter2_SantosHouseHO::GetWings() const {
    return wings.GetLive();
}

DreamInteractiveObjExt *Chapter2_SantosHouseHO::GetBrush() const {
    return brush.GetLive();
}

void Chapter2_SantosHouseHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/ingeneer_room.ogg", true);
    // Passing this as the listener brings drops back to OnDropped. The catcher given with each
    // piece is the one its refresh disables when the piece has done its work.
    magnet = MakeCarriedPiece("CH2-SantosHouse-TableHOdouble_magnet-ho1_a", kSpoonCatcher, this);
    wings = MakeCarriedPiece("CH2-SantosHouse-TableHOdouble_butterfly-winds-ho1_a", kButterflyCatcher, this);
    brush = MakeCarriedPiece("CH2-SantosHouse-TableHOdouble_brush-ho2_a", kCrossCatcher, this);

    struct Picture {
        const char *id;
        bool blockClosed, blockOpen;
    };
    // One row describes a drawer: its own state key, its pair of catchers, the objects to find in
    // it and the pictures that go with it.
    struct Drawer {
        const wchar_t *stateKey;
        const char *openCatcher, *closeCatcher;
        std::vector<const char *> objects;
        std::vector<Picture> pictures;
    };
    const Drawer drawers[] = {
        {L"CUPBOARD_LEFT_TOP",
         "CATCHER_LEFT_TOP_BOX_OPEN",
         "CATCHER_LEFT_TOP_BOX_CLOSE",
         {"CH2-SantosHouse-TableHOdouble_key-HALF-3-CRISPER-ho1_o",
          "CH2-SantosHouse-TableHOdouble_weight-HALF-3-CRISPER-ho2_o"},
         {{"CH2-SantosHouse-TableHOdouble_weight-patch-HALF-3-CRISPER_z", false, false},
          {"CH2-SantosHouse-TableHOdouble_drawer-top-left-HALF-3-CRISPER_f", false, false}}},
        {L"CUPBOARD_LEFT_BOTTOM",
         "CATCHER_LEFT_BOTTOM_BOX_OPEN",
         "CATCHER_LEFT_BOTTOM_BOX_CLOSE",
         {"CH2-SantosHouse-TableHOdouble_curve-HALF-1-CRISPER-ho1_o",
          "CH2-SantosHouse-TableHOdouble_pliers-HALF-1-CRISPER-ho2_o"},
         {{"CH2-SantosHouse-TableHOdouble_curve-patch-HALF-1-CRISPER_z", true, true},
          {"CH2-SantosHouse-TableHOdouble_pliers-patch-HALF-1-CRISPER_z", true, true},
          {"CH2-SantosHouse-TableHOdouble_drawer-lower-left-HALF-1-CRISPER_f", false, false}}},
        {L"CUPBOARD_RIGHT_TOP",
         "CATCHER_RIGHT_TOP_BOX_OPEN",
         "CATCHER_RIGHT_TOP_BOX_CLOSE",
         {"CH2-SantosHouse-TableHOdouble_mousetrap-HALF-2-CRISPER-ho1_o",
          "CH2-SantosHouse-TableHOdouble_lamp-HALF-2-CRISPER-ho2_o"},
         {{"CH2-SantosHouse-TableHOdouble_patch-for-HALF-2-CRISPER_z", true, true},
          {"CH2-SantosHouse-TableHOdouble_drawer-top-right-HALF-2-CRISPER_f", false, false}}},
    };
    for (const Drawer &drawer : drawers) {
        auto *container = new HiddenObjConteiner2(this, drawer.stateKey, FindCatcher(drawer.openCatcher),
                                                  FindCatcher(drawer.closeCatcher), false);
        // An id without a sprite is skipped, so the drawer still works with the objects that
        // remain.
        for (const char *id : drawer.objects)
            if (BaseGameObj *obj = FindObject(id)) container->AddObject(obj, true);
        for (const Picture &picture : drawer.pictures)
            if (BaseGameObj *obj = FindObject(picture.id))
                container->AddObjectWithState(obj, false, true, picture.blockClosed, picture.blockOpen);
    }

    // These come after the pieces are made, because the refreshes reach them through the handles,
    // which would still be empty earlier.
    RefreshMagnet(0);
    RefreshButterfly(0);
    RefreshCross(0);
    RefreshLever(0);
}

// Handles three cases. In the second pass the magnet, its shadow, its animation and its catcher
// are put away and the spoon is left alone; with the magnet used the spoon is released; otherwise
// the magnet is offered and the spoon stays hidden.
void Chapter2_SantosHouseHO::RefreshMagnet(float seconds) {
    if (InSecondPass()) {
        ShowCarriedObject(magnet.GetLive(), false, seconds);
        HideObject(kMagnetShadow, 0);
        HideObject(kMagnetAnim, 0);
        DisableCatcher(kSpoonCatcher);
        return;
    }
    if (GetSceneFlag(kMagnetUsed)) {
        HideObject(kMagnetAnim, 0);
        ShowCarriedObject(magnet.GetLive(), false, seconds);
        HideObject(kMagnetShadow, 0);
        DisableCatcher(kSpoonCatcher);
        SetObjectInContainer(kSpoon, false);
        // A spoon that was already found must not come back: with both flags set it is hidden,
        // with only isMagnetUsed set it is shown.
        if (GetSceneFlag(kSpoonTaken))
            HideObject(kSpoon, seconds);
        else
            ShowObject(kSpoon, seconds);
        return;
    }
    ShowCarriedObject(GetMagnet(), true, seconds);
    ShowObject(kMagnetShadow, 0);
    HideObject(kSpoon, seconds);
}

// The second pass clears away the wings even if they were never used, but only a first pass with
// isWingsUsed set releases the butterfly. With neither condition the scene is left as it is.
void Chapter2_SantosHouseHO::RefreshButterfly(float seconds) {
    const bool secondPass = InSecondPass();
    if (!secondPass && !GetSceneFlag(kWingsUsed)) return;
    ShowCarriedObject(wings.GetLive(), false, seconds);
    HideObject(kWingsShadow, 0);
    DisableCatcher(kButterflyCatcher);
    HideObject("CH2-SantosHouse-TableHOdouble_butterfly-patch-ho1_z", seconds);
    if (!secondPass) SetObjectInContainer(kButterfly, false);
}

// The pass is tested before the flag, so the brush and its catcher stay inactive in the first pass
// whatever isBrushUsed holds.
void Chapter2_SantosHouseHO::RefreshCross(float seconds) {
    if (!InSecondPass()) {
        // The brush lies in sight in the first pass but can't be taken.
        if (DreamInteractiveObjExt *piece = GetBrush()) piece->SetMouseEnabled(false);
        DisableCatcher(kCrossCatcher);
        return;
    }
    if (!GetSceneFlag(kBrushUsed)) return;
    ShowCarriedObject(brush.GetLive(), false, seconds);
    HideObject("CH2-SantosHouse-TableHOdouble_cross-patch-ho2_z", 0);
    HideObject(kBrushShadow, 0);
    DisableCatcher(kCrossCatcher);
    SetObjectInContainer(kCross, false);
}

// Until the second pass the lever's catcher is off, so the click that sets isLeverUsed can't
// happen early. After that click the patch fades over the given time while the comb is released at
// once.
void Chapter2_SantosHouseHO::RefreshLever(float seconds) {
    if (!InSecondPass()) {
        DisableCatcher(kLeverCatcher);
        return;
    }
    if (!GetSceneFlag(kLeverUsed)) return;
    DisableCatcher(kLeverCatcher);
    HideObject("CH2-SantosHouse-TableHOdouble_clamped-in-vise-comb-patch_z", seconds);
    SetObjectInContainer(kComb, false);
}

void Chapter2_SantosHouseHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetMagnet()) {
        obj->Hide(0);
        // The flag is stored at the drop, not at the end of the animation. An Init that finds it
        // set therefore shows the freed spoon even if the animation never finished.
        SetSceneFlag(kMagnetUsed, true);
        PlaySfx("CH2-SantosHouse/magnet");
        PlayScriptedAnim(kMagnetAnim);
    } else if (obj == GetWings()) {
        SetSceneFlag(kWingsUsed, true);
        PlaySfx("CH2-SantosHouse/butterfly");
        RefreshButterfly(0.25f);
    } else if (obj == GetBrush()) {
        obj->Hide(0);
        SetSceneFlag(kBrushUsed, true);
        PlaySfx("CH2-SantosHouse/brush_cross");
        PlayScriptedAnim(kBrushAnim);
    }
}

void Chapter2_SantosHouseHO::OnScriptedAnimEnd(const std::string &id) {
    // This stands before the id test, so the input layer is given back for an animation that has
    // no refresh here too.
    ReturnInputLayer();
    const bool magnetAnim = id == kMagnetAnim;
    if (!magnetAnim && id != kBrushAnim) return;
    // RefreshMagnet hides its own animation but RefreshCross doesn't, so for the brush this fade
    // is what removes the picture.
    if (VertexAnimObj *anim = FindVertexAnimObj(id)) anim->FadeTo(0, 0, 0);
    if (magnetAnim)
        RefreshMagnet(0);
    else
        RefreshCross(0);
}

// The containers hold the same drawer catchers and do the opening and closing, so those names only
// need a sound here. The three piece catchers answer a bare click with a remark until a refresh
// disables them.
void Chapter2_SantosHouseHO::OnCatcherClick(const std::string &name, bool) {
    if (name == kLeverCatcher) {
        SetSceneFlag(kLeverUsed, true);
        PlaySfx("CH2-SantosHouse/squeak_metal");
        RefreshLever(0.25f);
    } else if (name == kSpoonCatcher || name == kButterflyCatcher || name == kCrossCatcher) {
        SayNoPieceRemark();
    } else if (name == "CATCHER_LEFT_TOP_BOX_OPEN" || name == "CATCHER_RIGHT_TOP_BOX_OPEN" ||
               name == "CATCHER_LEFT_BOTTOM_BOX_OPEN") {
        PlaySfx("CH2-SantosHouse/open_wood_drawer");
    } else if (name == "CATCHER_LEFT_TOP_BOX_CLOSE" || name == "CATCHER_RIGHT_TOP_BOX_CLOSE" ||
               name == "CATCHER_LEFT_BOTTOM_BOX_CLOSE") {
        PlaySfx("CH2-SantosHouse/close_wood_drawer");
    }
}

void Chapter2_SantosHouseHO::OnHiddenObjectFound(BaseGameObj *obj) {
    if (GetObjectId(obj) == kSpoon) SetSceneFlag(kSpoonTaken, true);
}

bool Chapter2_SantosHouseHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // The butterfly and cross rows reuse the position the base chose and only add the piece to it.
    // The copy is taken before RedirectHint can write to the target.
    const Vec2 kept = target ? *target : Vec2{0, 0};
    const auto at = [](const ObjHandle<DreamInteractiveObjExt> &piece, Vec2 &point) {
        DreamInteractiveObjExt *obj = piece.GetLive();
        if (obj) point = Vec2{obj->mX, obj->mY};
        return obj != nullptr;
    };
    Vec2 magnetAt{0, 0}, wingsAt{0, 0}, brushAt{0, 0};
    const bool haveMagnet = at(magnet, magnetAt), haveWings = at(wings, wingsAt),
               haveBrush = at(brush, brushAt);
    // A row applies only while its condition holds. With the magnet unused, a hint for the spoon
    // goes to 346, 377.5 with the magnet's position as second point; once isMagnetUsed is set, the
    // base's hint stands. The comb's row has no piece and so gives one fixed point.
    RedirectHint(target,
                 {
                     {kSpoon, !GetSceneFlag(kMagnetUsed), 346, 377.5f, haveMagnet, magnetAt.x, magnetAt.y},
                     {kButterfly, !GetSceneFlag(kWingsUsed), kept.x, kept.y, haveWings, wingsAt.x, wingsAt.y},
                     {kCross, !GetSceneFlag(kBrushUsed), kept.x, kept.y, haveBrush, brushAt.x, brushAt.y},
                     {kComb, !GetSceneFlag(kLeverUsed), 384.5f, 319},
                 });
    return found;
}

} // namespace Mire
