/*
 * Drives the locker search from a few scene variables: a flag for the egg, one for each side door,
 * and a counter for the casket. Clicks and drops change a variable and call the matching Refresh
 * method, which reads it back and sets sprites, click zones and containers; Init calls the same
 * methods with 0 seconds to rebuild the picture. Short fades are covered by moving input to layer
 * 1 and starting timer 0, whose event gives input back. The egg differs: its flag is written only
 * when its animation ends, and input returns there.
 */
#include "content/hidden_object/Chapter2_PharmacySecondFloorLockerHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "framework/MireProfile.h"
#include "gameui/HiddenContainer.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kSpiderKey[] = "inv_CH2-SPIDER-KEY_o";
const char kStar[] = "CH2-PharmacySecondFloor-LockerHO_star_o";
const char kSpoon[] = "CH2-PharmacySecondFloor-LockerHO_spoon_a";
const char kSpoonShadow[] = "CH2-PharmacySecondFloor-LockerHO_spoon_s";
const char kKey[] = "CH2-PharmacySecondFloor-LockerHO_key_a";
const char kShelfDuck[] = "CH2-PharmacySecondFloor-LockerHO_duck-in-shelf_1";
const char kSideShelves[] = "CH2-PharmacySecondFloor-LockerHO_close-side-shelves_z";
const char kRightDoor[] = "CH2-PharmacySecondFloor-LockerHO_close-lower-right-door_z";
const char kBoxPatch[] = "CH2-PharmacySecondFloor-LockerHO_close-box-patch_z";
// One sprite per casket state from 1 to 3; RefreshCasket hides them in this order as the state
// grows.
const char *const kKeyTurns[] = {"CH2-PharmacySecondFloor-LockerHO_key-1-rotation_z",
                                 "CH2-PharmacySecondFloor-LockerHO_key-2-rotation_z",
                                 "CH2-PharmacySecondFloor-LockerHO_key-3-rotation_z"};

const char kEggAnim[] = "LogkaYayco";
const char kEggCatcher[] = "CATHCER_EGG";
const char kKeyCatcher[] = "CATHCER_KEY";
const char kRotateCatcher[] = "CATHCER_ROTATE";
const char kLeftDoorCatcher[] = "CATHCER_LEFT_DOOR_OPEN";

const wchar_t kEggWorked[] = L"isEggWorked";
const wchar_t kLeftDoorWorked[] = L"isLeftDoorWorked";
const wchar_t kRightDoorWorked[] = L"isRightDoorWorked";
// 0 means no key yet, 1 that the key is in the lock, 2 and 3 that it has been turned once or
// twice, and 4 that the casket is open.
const wchar_t kCasketState[] = L"casketState";

constexpr int kCasketOpen = 4;

// Read against the range 0 to kCasketOpen, with 0 for a casket not touched yet.
int CasketState() {
    return GetSceneVarIntIn(kCasketState, 0, 0, kCasketOpen);
}

void SetInPlay(HoGameScene *scene, const char *catcher, bool on) {
    if (on)
        scene->EnableCatcher(catcher);
    else
        scene->DisableCatcher(catcher);
}

} // namespace

Chapter2_PharmacySecondFloorLockerHO::Chapter2_PharmacySecondFloorLockerHO(QuibApp *app,
                                                                           const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *Chapter2_PharmacySecondFloorLockerHO::GetSpoon() const {
    return spoon.GetLive();
}

DreamInteractiveObjExt *Chapter2_PharmacySecondFloorLockerHO::GetKey() const {
    return key.GetLive();
}

// The carried pieces have to exist before the Refresh calls, which hide the spoon and the key
// through their handles when they were used on an earlier visit.
void Chapter2_PharmacySecondFloorLockerHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/apteka_2floor.ogg", true);
    // The lights give up mouse input altogether, while the two patches after them only stop
    // blocking it.
    for (const char *light :
         {"CH2-PharmacySecondFloor-LockerHO_blue-light_lm2", "CH2-PharmacySecondFloor-LockerHO_red-light_lm"})
        if (BaseGameObj *obj = FindObject(light)) obj->SetMouseEnabled(false);
    for (const char *patch : {"CH2-PharmacySecondFloor-LockerHO_duck-in-chair-patch_z",
                              "CH2-PharmacySecondFloor-LockerHO_star-patch_z"})
        if (BaseGameObj *obj = FindObject(patch)) obj->SetMouseBlocking(false);

    spoon = MakeCarriedPiece(kSpoon, kEggCatcher, this);
    // The key has no shadow of its own.
    if (AnimSprite *source = FindAnimSprite(kKey))
        key = new DreamInteractiveObjExt(source, this, FindObject(kKeyCatcher), this);

    RefreshEgg(0);
    RefreshRightDoor(0);
    RefreshLeftDoor(0);
    RefreshCasket(0);

    // The drawer: the open drawer stands behind the binoculars and, while shut, keeps the clicks off them.
    auto *drawer = new HiddenObjConteiner2(this, L"CUPBOARD_BINOCULAR", FindCatcher("CATHCER_CB_BINOC_CLOSE"),
                                           nullptr, false);
    if (BaseGameObj *obj = FindObject("CH2-PharmacySecondFloor-LockerHO_binoculars-drawer-HALF-CRISPER_o"))
        drawer->AddObject(obj, true);
    if (BaseGameObj *obj = FindObject("CH2-PharmacySecondFloor-LockerHO_drawer-HALF-CRISPER_f"))
        drawer->AddObjectWithState(obj, false, true, true, false);

    // The lower doors work like the drawer but keep their state in their own variable. Each sprite
    // is looked up and tested, so a missing one is left out of its container.
    auto *doors = new HiddenObjConteiner2(this, L"CUPBOARD_DOWN_POS",
                                          FindCatcher("CATHCER_CB_DOWN_DOOR_CLOSE"), nullptr, false);
    if (BaseGameObj *obj = FindObject("CH2-PharmacySecondFloor-LockerHO_duck-center-doors-HALF-CRISPER_1"))
        doors->AddObject(obj, true);
    if (BaseGameObj *obj = FindObject("CH2-PharmacySecondFloor-LockerHO_center-doors-HALF-CRISPER_a"))
        doors->AddObjectWithState(obj, false, true, false, true);

    LoopSfx("CH2-PharmacySecondFloor/cat_loop", 5);
}

// The door and casket zones change state here. For the drawer and the lower doors only the sound
// is played, since the containers made in Init own those zones and their state.
void Chapter2_PharmacySecondFloorLockerHO::OnCatcherClick(const std::string &name, bool) {
    if (name == kLeftDoorCatcher) {
        // Input is held for 0.5 s, the length of the fade started below, so a second click cannot
        // land halfway through it.
        SetInputLayer(1);
        SetTimer(0, 0.5);
        SetSceneFlag(kLeftDoorWorked, true);
        RefreshLeftDoor(0.5f);
        PlaySfx("CH2-PharmacySecondFloor/open_glass_wood");
    } else if (name == kRotateCatcher) {
        SetInputLayer(1);
        SetTimer(0, 0.5);
        PlaySfx("CH2-PharmacySecondFloor/key_move");
        // Written before RefreshCasket, which reads it back. Three clicks take the state from 1 to
        // 2, 3 and 4; RefreshCasket then switches this zone off, so the count stops at 4.
        SetSceneVarInt(kCasketState, CasketState() + 1);
        RefreshCasket(0.5f);
        // The state is read again after the step, so the opening sound comes with the third turn
        // only.
        if (CasketState() == kCasketOpen) PlaySfx("CH2-PharmacySecondFloor/open_metal_small_box");
    } else if (name == kEggCatcher || name == kKeyCatcher) {
        HoMsg::ShowText(L"bb_here_i_can_use_something", 0);
    } else if (name == "CATHCER_CB_BINOC_CLOSE") {
        PlaySfx("CH2-PharmacySecondFloor/open_wood_drawer");
    } else if (name == "CATHCER_CB_DOWN_DOOR_CLOSE") {
        PlaySfx("CH2-PharmacySecondFloor/open_glass_wood");
    }
}

// The two pieces differ in when progress is stored: the spoon leaves it to the end of the egg's
// animation, the key sets the casket to 1 right here.
void Chapter2_PharmacySecondFloorLockerHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetSpoon()) {
        // Input stays on GUI layer 1 until the egg has cracked.
        PlayScriptedAnim(kEggAnim);
        obj->Hide(0.25f);
        PlaySfx("CH2-PharmacySecondFloor/spoon_egg");
    } else if (obj == GetKey()) {
        SetInputLayer(1);
        // Matches the 0.3 s fade given to RefreshCasket below; OnTimer then returns input, as it
        // does after a click.
        SetTimer(0, 0.3);
        obj->Hide(0.25f);
        SetSceneVarInt(kCasketState, 1);
        RefreshCasket(0.3f);
        PlaySfx("CH2-PharmacySecondFloor/insert_key");
    }
}

void Chapter2_PharmacySecondFloorLockerHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    if (timerId == 0) ReturnInputLayer();
}

// The flag has to be set before RefreshEgg, which would otherwise put the egg back on its first
// frame and lock the spider key again.
void Chapter2_PharmacySecondFloorLockerHO::OnScriptedAnimEnd(const std::string &id) {
    if (id != kEggAnim) return;
    ReturnInputLayer();
    SetSceneFlag(kEggWorked, true);
    RefreshEgg(0);
    // RefreshEgg turned this mouse input off while the egg was whole, and its cracked branch does
    // not turn it on. On a later entry the egg is already cracked, so it is not turned off at all.
    if (BaseGameObj *spiderKey = FindObject(kSpiderKey)) spiderKey->SetMouseEnabled(true);
}

// Whole egg: spider key locked, first frame, zone active. Cracked egg: last frame, zone off, spoon
// and its shadow gone, spider key free to be collected.
void Chapter2_PharmacySecondFloorLockerHO::RefreshEgg(float seconds) {
    if (!GetSceneFlag(kEggWorked)) {
        if (BaseGameObj *spiderKey = FindObject(kSpiderKey)) spiderKey->SetMouseEnabled(false);
        if (FindVertexAnimObj(kEggAnim)) ShowVertexAnimFirstFrame(kEggAnim, 0);
        EnableCatcher(kEggCatcher);
        SetObjectInContainer(kSpiderKey, true);
        return;
    }
    if (FindVertexAnimObj(kEggAnim)) ShowVertexAnimLastFrame(kEggAnim, 0);
    DisableCatcher(kEggCatcher);
    ShowCarriedObject(GetSpoon(), false, seconds);
    HideObject(kSpoonShadow, seconds);
    SetObjectInContainer(kSpiderKey, false);
}

void Chapter2_PharmacySecondFloorLockerHO::RefreshRightDoor(float seconds) {
    if (GetSceneFlag(kRightDoorWorked))
        HideObject(kRightDoor, seconds);
    else
        ShowObject(kRightDoor, seconds);
}

// The duck behind the shelves is released only in the open state; while the door is shut its
// container state is left as it was.
void Chapter2_PharmacySecondFloorLockerHO::RefreshLeftDoor(float seconds) {
    const bool open = GetSceneFlag(kLeftDoorWorked);
    SetInPlay(this, kLeftDoorCatcher, !open);
    if (!open) {
        ShowObject(kSideShelves, seconds);
        return;
    }
    HideObject(kSideShelves, seconds);
    SetObjectInContainer(kShelfDuck, false);
}

// Derives the whole casket from one number. The keyhole zone works only in state 0 and the turning
// zone only in states 1 to 3, so the two are not active together.
void Chapter2_PharmacySecondFloorLockerHO::RefreshCasket(float seconds) {
    const int state = CasketState();
    if (state < 0 || state > kCasketOpen) return;
    SetInPlay(this, kKeyCatcher, state == 0);
    SetInPlay(this, kRotateCatcher, state >= 1 && state < kCasketOpen);
    // State 2 hides the first two sprites. State 4 would ask for a fourth, so the bound of 3 keeps
    // the index inside kKeyTurns.
    for (int turn = 0; turn < 3 && turn < state; ++turn)
        HideObject(kKeyTurns[turn], seconds);
    // Once inserted the key stays in the lock: shown at home again it could be inserted anew and turn the
    // casket back to its first state.
    if (state >= 1) ShowCarriedObject(GetKey(), false, seconds);
    // Everything below is for the open casket: the patch over the box goes and the star can be
    // collected.
    if (state < kCasketOpen) return;
    HideObject(kBoxPatch, seconds);
    SetObjectInContainer(kStar, false);
}

// The base chooses the object; the rows below then aim the hint at the next step towards it, and
// the base's answer is passed on.
bool Chapter2_PharmacySecondFloorLockerHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // Present positions: a carried piece stands in for its sprite.
    const auto at = [this](const char *id, Vec2 &point, BaseGameObj *piece = nullptr) {
        // The carried piece is preferred because it may have been moved from the place of its
        // sprite. Without either, the point stays 0, 0 and the false result switches off the rows
        // that need it.
        BaseGameObj *obj = piece ? piece : FindObject(id);
        if (obj) point = Vec2{obj->mX, obj->mY};
        return obj != nullptr;
    };
    Vec2 spiderKey{0, 0}, spoonAt{0, 0}, star{0, 0}, keyAt{0, 0}, keyhole{0, 0}, rotate{0, 0};
    const bool haveSpiderKey = at(kSpiderKey, spiderKey), haveSpoon = at(kSpoon, spoonAt, GetSpoon());
    const bool haveStar = at(kStar, star), haveKey = at(kKey, keyAt, GetKey());
    const bool haveKeyhole = at(kKeyCatcher, keyhole), haveRotate = at(kRotateCatcher, rotate);
    const bool eggWorked = GetSceneFlag(kEggWorked), doorOpen = GetSceneFlag(kLeftDoorWorked);
    const int casket = CasketState();
    // The conditions for one object exclude each other. For the star with casket state 0, an open
    // left door gives the keyhole with the key as second point, and a shut one only the key;
    // states 1 to 3 give the turning zone, and state 4 the star itself.
    RedirectHint(target, {
                             {kSpiderKey, haveSpiderKey && eggWorked, spiderKey.x, spiderKey.y},
                             {kSpiderKey, haveSpiderKey && !eggWorked, spiderKey.x, spiderKey.y, haveSpoon,
                              spoonAt.x, spoonAt.y},
                             {kStar, haveKeyhole && casket == 0 && doorOpen, keyhole.x, keyhole.y, haveKey,
                              keyAt.x, keyAt.y},
                             {kStar, haveKey && casket == 0 && !doorOpen, keyAt.x, keyAt.y},
                             {kStar, haveRotate && casket >= 1 && casket <= 3, rotate.x, rotate.y},
                             {kStar, haveStar && casket == kCasketOpen, star.x, star.y},
                         });
    return found;
}

} // namespace Mire
