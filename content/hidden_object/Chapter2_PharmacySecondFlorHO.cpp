/*
 * Plays the search around the chair, where a box opens on a click and the table, rose and curtain
 * each need a carried piece. Progress is kept in scene variables; Init and the event handlers call
 * Refresh methods that turn them into sprites, click zones and container states. The table is the
 * longest chain: a click drops the handle, the knife works the drawer loose, and another click
 * opens it. Its knife step is stored on an animation marker, while the other steps are stored as
 * soon as the click or drop arrives. A toy car runs beside all this on a timer that renews itself.
 */
#include "content/hidden_object/Chapter2_PharmacySecondFlorHO.h"

#include "framework/MireProfile.h"
#include "gameui/PickUpObject.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kBoxCatcher[] = "CATCHER_BOX_CLOSE";
const char kTableCatcher[] = "CATCHER_TABLE";
const char kRoseCatcher[] = "CATCHER_ROSE";
const char kCurtainCatcher[] = "CATCHER_CURTAIN";

const char kHandleAnim[] = "RYCHKA_VAO";
const char kKnifeAnim[] = "NOG_VAO";
const char kPoisonAnim[] = "YAD_VAO";
const char kTailAnim[] = "SOBAKA_XVOST_VAO";
const char kCarAnim[] = "CAR_VAO";
// The knife's animation shows this marker once it has worked the table.
constexpr int kKnifeWorked = -200;
// Scene timer event of the toy car, which drives again every minute.
constexpr int kCarEvent = 0;
constexpr double kCarPeriod = 60.0;

const char kBranch[] = "CH2-PharmacySecondFloor-ChairHO_branch-tree-programmer-animation_f";
const char kChestClosed[] = "CH2-PharmacySecondFloor-ChairHO_chest-close-CRISPER_f";
const char kChestOpen[] = "CH2-PharmacySecondFloor-ChairHO_chest-open-CRISPER_f";
const char kEnemaPatch[] = "CH2-PharmacySecondFloor-ChairHO_enema-patch-CRISPER_z";
const char kEnema[] = "CH2-PharmacySecondFloor-ChairHO_enema-CRISPER_o";
const char kDrawerOpen[] = "CH2-PharmacySecondFloor-ChairHO_drawer-table-open-CRISPER_f";
const char kDrawerClosed[] = "CH2-PharmacySecondFloor-ChairHO_drawer-table-close-CRISPER_f";
const char kSpoon[] = "CH2-PharmacySecondFloor-ChairHO_spoon-CRISPER_o";
const char kLivingRose[] = "CH2-PharmacySecondFloor-ChairHO_still-alive-rose_z";
const char kDeadRose[] = "CH2-PharmacySecondFloor-ChairHO_dead-rose_o";
const char kCurtain[] = "CH2-PharmacySecondFloor-ChairHO_curtain_z";
const char kCurtainShadow[] = "CH2-PharmacySecondFloor-ChairHO_curtain-shadow_f";
const char kRifle[] = "CH2-PharmacySecondFloor-ChairHO_rifle_o";
const char kDog[] = "CH2-PharmacySecondFloor-ChairHO_dog_o";

const wchar_t kBoxOpened[] = L"IS_BOX_OPENED";
// 0 is the untouched table, 1 the handle fallen off, 2 the drawer worked by the knife but still
// shut, 3 the drawer open.
const wchar_t kTableState[] = L"TABLE_STATE";
const wchar_t kSpoonTaken[] = L"IsSpoonTaked";
const wchar_t kRoseDead[] = L"IS_ROSE_DEAD";
const wchar_t kCurtainOpen[] = L"IS_CURTAIN_OPEN";
const wchar_t kDogFound[] = L"Sobaka";

// Read against the range 0 to 3, with 0 for a table not touched yet.
int TableState() {
    return GetSceneVarIntIn(kTableState, 0, 0, 3);
}

void HidePiece(const ObjHandle<DreamInteractiveObj> &piece, float seconds) {
    if (DreamInteractiveObj *obj = piece.GetLive()) obj->Hide(seconds);
}

} // namespace

// Replaces the class of a single sprite, the branch, and leaves other ids to the base. Layer,
// position, size and image still come from the record, so the scene data goes on placing it.
BaseGameObj *Chapter2_PharmacySecondFlorHO::CreateObject(const std::string &id,
                                                         const SceneObjectRecord &record) {
    if (id != kBranch) return HidenSceneBase::CreateObject(id, record);
    // Sways about the middle of its right edge.
    auto *branch = new FgBranch(this, 1.0f, 0.0f);
    branch->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    branch->SetStaticImageNarrow(record.image);
    return branch;
}

// Pieces are made before the Refresh calls, which hide those already used.
void Chapter2_PharmacySecondFlorHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/apteka_2floor.ogg", true);
    knife = MakeCarriedPiece("CH2-PharmacySecondFloor-ChairHO_knife-drawer_a", kTableCatcher, this);
    poison = MakeCarriedPiece("CH2-PharmacySecondFloor-ChairHO_poison-for-rose_a", kRoseCatcher, this);
    curtainRope = MakeCarriedPiece("CH2-PharmacySecondFloor-ChairHO_curtain-rope_a", kCurtainCatcher, this);
    // Added up front because the drop handler names this marker when it plays the animation, and
    // the drawer appears only once the marker is reported.
    if (VertexAnimObj *anim = FindVertexAnimObj(kKnifeAnim)) anim->AddMarker(kKnifeWorked);
    // The tail is an animation separate from the dog, so it has to be hidden again on each entry
    // after the dog was found.
    if (GetSceneFlag(kDogFound)) HideObject(kTailAnim, 0);
    // The first drive starts now and the timer brings the next after 60 s; OnTimer sets it again
    // each time.
    SetTimer(kCarEvent, kCarPeriod);
    PlayVertexAnim(kCarAnim, 0);
    RefreshBox(0);
    RefreshTable(0);
    RefreshRose(0);
    RefreshCurtain(0);
}

// Draws either state in full. While the chest is shut the enema counts as inside a container, so
// it cannot be collected yet.
void Chapter2_PharmacySecondFlorHO::RefreshBox(float seconds) {
    const bool open = GetSceneFlag(kBoxOpened);
    if (open)
        DisableCatcher(kBoxCatcher);
    else
        EnableCatcher(kBoxCatcher);
    if (open) {
        HideObject(kChestClosed, seconds);
        ShowObject(kChestOpen, seconds);
        ShowObject(kEnemaPatch, seconds);
    } else {
        ShowObject(kChestClosed, seconds);
        HideObject(kChestOpen, seconds);
        HideObject(kEnemaPatch, seconds);
    }
    SetObjectInContainer(kEnema, !open);
}

// Draws the table for its current state. The handle's animation stays on its last frame from state
// 1 on, since the handle does not go back.
void Chapter2_PharmacySecondFlorHO::RefreshTable(float seconds) {
    // A spoon already taken must be left alone here, or state 2 would show it again.
    const bool spoonLeft = !GetSceneFlag(kSpoonTaken);
    switch (TableState()) {
    case 0:
    case 1:
        HideObject(kDrawerOpen, 0);
        HideObject(kDrawerClosed, 0);
        HideObject(kSpoon, 0);
        // Only state 1 differs from state 0 here: the handle already lies on the floor.
        if (TableState() == 1) ShowVertexAnimLastFrame(kHandleAnim, 0);
        break;
    case 2:
        ShowObject(kDrawerClosed, seconds);
        HideObject(kDrawerOpen, seconds);
        if (spoonLeft) {
            ShowObject(kSpoon, seconds);
            SetObjectInContainer(kSpoon, true);
        }
        ShowVertexAnimLastFrame(kHandleAnim, 0);
        // The zone must stay active in state 2, because the next click on it opens the drawer.
        EnableCatcher(kTableCatcher);
        HidePiece(knife, 0);
        break;
    case 3:
        HideObject(kDrawerClosed, seconds);
        ShowObject(kDrawerOpen, seconds);
        ShowVertexAnimLastFrame(kHandleAnim, 0);
        DisableCatcher(kTableCatcher);
        HidePiece(knife, 0);
        // The open drawer releases the spoon; in state 2 it was shown but still locked.
        if (spoonLeft) SetObjectInContainer(kSpoon, false);
        break;
    default:
        break;
    }
}

// Works in one direction only. With a living rose it returns at once and leaves the scene as
// loaded, poison and click zone included.
void Chapter2_PharmacySecondFlorHO::RefreshRose(float seconds) {
    if (!GetSceneFlag(kRoseDead)) return;
    HideObject(kLivingRose, seconds);
    DisableCatcher(kRoseCatcher);
    HidePiece(poison, 0);
    SetObjectInContainer(kDeadRose, false);
}

// One-way like RefreshRose: nothing is touched until the curtain is open, then the rifle behind it
// is released.
void Chapter2_PharmacySecondFlorHO::RefreshCurtain(float seconds) {
    if (!GetSceneFlag(kCurtainOpen)) return;
    HideObject(kCurtain, seconds);
    HideObject(kCurtainShadow, seconds);
    DisableCatcher(kCurtainCatcher);
    HidePiece(curtainRope, 0);
    SetObjectInContainer(kRifle, false);
}

// The box and the table answer a bare click. Any other zone, the rose and curtain among them,
// needs a piece and gets the remark.
void Chapter2_PharmacySecondFlorHO::OnCatcherClick(const std::string &name, bool success) {
    HidenSceneBase::OnCatcherClick(name, success);
    if (name == kBoxCatcher) {
        SetSceneFlag(kBoxOpened, true);
        PlaySfx("CH2-PharmacySecondFloor/open_wood_drawer");
        RefreshBox(0.25f);
    } else if (name == kTableCatcher) {
        switch (TableState()) {
        // No RefreshTable here: the handle's animation runs to the same last frame that
        // RefreshTable shows for state 1 on a later entry.
        case 0:
            SetSceneVarInt(kTableState, 1);
            PlaySfx("CH2-PharmacySecondFloor/handle_drop_on_floor");
            PlayScriptedAnim(kHandleAnim);
            break;
        case 1:
            // With the handle gone a click does nothing more; the table now waits for the knife.
            SayNoPieceRemark();
            break;
        case 2:
            SetSceneVarInt(kTableState, 3);
            RefreshTable(0.25f);
            break;
        default:
            break;
        }
    } else {
        SayNoPieceRemark();
    }
}

// Each piece stores its progress at a different point: the knife at its marker, the poison at once
// but with the picture changed after its animation, the rope at once with an immediate refresh.
void Chapter2_PharmacySecondFlorHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == knife.GetLive()) {
        // The knife works only after the handle has fallen. Dropped in state 0 it goes back home
        // and stays usable.
        if (TableState() != 1) {
            obj->ReturnHome();
            return;
        }
        obj->Hide(0.25f);
        PlaySfx("CH2-PharmacySecondFloor/knife_work");
        // The state is still 1 here and becomes 2 when the marker arrives, so a scene left before
        // that keeps the knife available.
        PlayScriptedAnim(kKnifeAnim, 0, kKnifeWorked);
    } else if (obj == poison.GetLive()) {
        obj->Hide(0);
        SetSceneFlag(kRoseDead, true);
        PlaySfx("CH2-PharmacySecondFloor/toxic_rose");
        PlayScriptedAnim(kPoisonAnim);
    } else if (obj == curtainRope.GetLive()) {
        SetSceneFlag(kCurtainOpen, true);
        PlaySfx("CH2-PharmacySecondFloor/shtora");
        RefreshCurtain(0.25f);
    }
}

// Runs while the knife is still moving, so the shut drawer fades in under the animation, not after
// it.
void Chapter2_PharmacySecondFlorHO::OnScriptedAnimMarker(const std::string &id, int markerId) {
    if (id != kKnifeAnim || markerId != kKnifeWorked) return;
    SetSceneVarInt(kTableState, 2);
    RefreshTable(0.25f);
}

// Gives input back after the handle, knife and poison animations alike; only the poison has a
// picture left to update, as the knife did so at its marker.
void Chapter2_PharmacySecondFlorHO::OnScriptedAnimEnd(const std::string &id) {
    ReturnInputLayer();
    if (id == kPoisonAnim) RefreshRose(0.25f);
}

// The timer fires once per setting, so it is set again after each drive; without that the car
// would stop after the second run.
void Chapter2_PharmacySecondFlorHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    if (timerId != kCarEvent) return;
    PlayVertexAnim(kCarAnim, 0);
    SetTimer(kCarEvent, kCarPeriod);
}

// Stores the two finds that later drawing depends on: Init hides the tail by the dog's flag, and
// RefreshTable skips a taken spoon.
void Chapter2_PharmacySecondFlorHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kDog) {
        HideObject(kTailAnim, 1);
        SetSceneFlag(kDogFound, true);
    } else if (id == kSpoon) {
        SetSceneFlag(kSpoonTaken, true);
    }
}

// The base must run first, as it settles the current object that GetCurrentObjectName then
// returns. If that object still needs a carried piece, a second hint is launched at the piece's
// present position.
bool Chapter2_PharmacySecondFlorHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const std::string chosen = GetCurrentObjectName();
    DreamInteractiveObj *tool = nullptr;
    // Only state 1 calls for the knife. In state 0 the handle has to be clicked off first, and
    // from state 2 on the knife is used up.
    if (chosen == kSpoon && TableState() == 1)
        tool = knife.GetLive();
    else if (chosen == kDeadRose && !GetSceneFlag(kRoseDead))
        tool = poison.GetLive();
    else if (chosen == kRifle && !GetSceneFlag(kCurtainOpen))
        tool = curtainRope.GetLive();
    if (tool) LaunchHint(tool->mX, tool->mY);
    return found;
}

} // namespace Mire
