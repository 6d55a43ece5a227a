/*
 * Runs a search whose puzzles change with the pass: the beetle and the scrap are used in the
 * first, the gears and the seed in the second. A drop hides the piece, updates a scene variable,
 * calls the matching refresh with a half-second fade and holds the input meanwhile. The refreshes
 * turn the variables into visible objects, catcher states and released finds, and Init calls them
 * with zero seconds. A drawer and a locker are containers whose open state also steers the hints.
 */
#include "content/hidden_object/Chapter3_EntomologistHouseHO.h"

#include "framework/MireProfile.h"
#include "gameui/HiddenContainer.h"
#include "media/MireSfxTable.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

// Strings at namespace scope are initialised from top to bottom within a file, so P has to stay
// above the ids that are built from it.
const std::string P = "CH3-EntomologistHouse-HOdouble_";
const std::string kBeetle = P + "beatle-CRISPER-1-OPEN-ho1_a";
const std::string kScrap = P + "scrap-ho1_a";
const std::string kSmallGear = P + "small-gear-ho2_a";
const std::string kLargeGear = P + "large-gear-ho2_a";
const std::string kSeed = P + "seed_a";
const std::string kBird = P + "bird-ho1_o";
const std::string kFlower = P + "flower-ho2_o";
const std::string kBall = P + "ball-ho2_o";
const std::string kSunwatch = P + "sunwatch-ho2_o";
const std::string kLargeInShelf = P + "large-gear-in-the-shelf-ho2_f";
const std::string kSmallInShelf = P + "small-gear-in-the-shelf-ho2_f";
const std::string kLockerObjects[] = {P + "charter-ho1_o", P + "magnifier-ho1_o", P + "grape-ho1_o",
                                      P + "honeycomb-ho2_o"};

const wchar_t kPassVariable[] = L"Chapter3_EntomologistHouseHO_Iteration";
const wchar_t kBeltApp[] = L"isBeltApp";
const wchar_t kBirdFree[] = L"isBirdFree";
// The counter tells how far the shelf puzzle has come, while the two insert flags tell which gear
// is in, since either may go first.
const wchar_t kGearState[] = L"gearState";
const wchar_t kInsertSmall[] = L"isInsertSmall";
const wchar_t kInsertLarge[] = L"isInsertLarge";
const wchar_t kFlowerGrown[] = L"isFlower";
const wchar_t kFlowerTaken[] = L"isTakeFlower";

// Gears in the shelf: 0, 1 or 2 put in, 3 the shelf opened.
int GearState() {
    // The default is 0 and the bounds are 0 and 3, which matches the states that RefreshGears
    // handles.
    return GetSceneVarIntIn(kGearState, 0, 0, 3);
}

// The cast gives null for an empty handle, so hiding the gears or the seed does nothing in a pass
// where they were never made.
void HidePiece(const ObjHandle<BaseGameObj> &piece, float seconds) {
    if (auto *obj = dynamic_cast<DreamInteractiveObj *>(piece.GetLive())) obj->Hide(seconds);
}

} // namespace

Chapter3_EntomologistHouseHO::Chapter3_EntomologistHouseHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

// An unset variable counts as the first pass, and only the value 2 counts as the second.
bool Chapter3_EntomologistHouseHO::IsSecondPass() {
    return GetGameVarInt(kPassVariable, 1) == 2;
}

void Chapter3_EntomologistHouseHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/nasekomoved.ogg", true);
    // Both shelf pictures start hidden because RefreshGears only shows the gears that are in and
    // doesn't hide them in state 0.
    HideObject(kLargeInShelf, 0);
    HideObject(kSmallInShelf, 0);
    beetle = MakeCarriedPiece(kBeetle, "CATHCER_CRISP_2_APP", this);
    scrap = MakeCarriedPiece(kScrap, "CATHCER_BIRD_APP", this);
    if (IsSecondPass()) {
        // The second pass takes the first pass's puzzles as solved. The flags must be set before
        // RefreshBelt and RefreshBird below, which then put away the beetle and the scrap just
        // made.
        SetSceneFlag(kBeltApp, true);
        SetSceneFlag(kBirdFree, true);
        smallGear = MakeCarriedPiece(kSmallGear, "CATHCER_SMALL_GEAR", this);
        // Both gears share one catcher, so they can be dropped in either order.
        largeGear = MakeCarriedPiece(kLargeGear, "CATHCER_SMALL_GEAR", this);
        seed = MakeCarriedPiece(kSeed, "CATHCER_SEED_APP", this);
        RefreshGears(0);
        RefreshFlower(0);
    } else {
        // These catchers belong to pieces that exist only in the second pass, so they are switched
        // off here.
        for (const char *catcher : {"CATHCER_SEED_APP", "CATHCER_GEAR_CLICK", "CATHCER_SMALL_GEAR"})
            DisableCatcher(catcher);
    }
    RefreshBelt(0);
    RefreshBird(0);

    // The drawer and the locker open once and stay open.
    auto *drawerBox = new HiddenObjConteiner2(this, L"CRISPER_1", FindCatcher("CATHCER_CRISP_1_OPEN"), nullptr, false);
    // The handles are kept so that OnHintRequested can ask whether each box is open.
    drawer = drawerBox;
    auto *lockerBox = new HiddenObjConteiner2(this, L"CRISPER_2", FindCatcher("CATHCER_CRISP_2_OPEN"), nullptr, false);
    locker = lockerBox;
    const auto add = [this](HiddenObjConteiner2 *box, const std::string &id) {
        if (BaseGameObj *obj = FindObject(id)) box->AddObject(obj, true);
    };
    const auto picture = [this](HiddenObjConteiner2 *box, const std::string &id, bool shownOpen, bool blockClosed,
                                bool blockOpen) {
        if (BaseGameObj *obj = FindObject(id)) box->AddObjectWithState(obj, true, shownOpen, blockClosed, blockOpen);
    };
    add(drawerBox, P + "rope-CRISPER-1-OPEN-ho2_o");
    if (BaseGameObj *piece = beetle.GetLive()) drawerBox->AddObject(piece, true);
    picture(drawerBox, P + "rope-patch-CRISPER-1-OPEN_o", true, true, false);
    picture(drawerBox, P + "drawer-CRISPER-1-OPEN_f", true, false, false);
    picture(drawerBox, kBeetle, true, true, false);
    picture(drawerBox, P + "beatle-patch-CRISPER-1-OPEN_z", true, true, false);
    for (const std::string &id : kLockerObjects)
        add(lockerBox, id);
    // The two locker pictures carry opposite values, so one belongs to the open state and the
    // other to the closed state.
    picture(lockerBox, P + "locker-CRISPER-2-OPEN_z", true, false, true);
    picture(lockerBox, P + "locker-CRISPER-2-CLOSE_z", false, true, false);

    // In the first pass the locker can't be opened until the beetle has been used; OnDropped then
    // enables this catcher again.
    if (!GetSceneFlag(kBeltApp) && GetGameVarInt(kPassVariable, 1) == 1) DisableCatcher("CATHCER_CRISP_2_OPEN");
}

void Chapter3_EntomologistHouseHO::HoldInput() {
    // Takes the input layer and returns it after half a second, the length of the fades that the
    // callers have just started.
    SetInputLayer(1);
    ReturnInputLayer(0.5);
}

void Chapter3_EntomologistHouseHO::OnDropped(DreamInteractiveObj *obj) {
    // An empty handle yields null, so without this test a null obj would match a piece that
    // doesn't exist.
    if (!obj) return;
    if (obj == beetle.GetLive()) {
        obj->Hide(0);
        SetSceneFlag(kBeltApp, true);
        RefreshBelt(0.5f);
        HoldInput();
        EnableCatcher("CATHCER_CRISP_2_OPEN");
        PlaySfx("CH3-EntomologistHouse/insert_bug");
    } else if (obj == scrap.GetLive()) {
        obj->Hide(0);
        SetSceneFlag(kBirdFree, true);
        RefreshBird(0.5f);
        PlaySfx("CH3-EntomologistHouse/break_wood");
        HoldInput();
    } else if (obj == smallGear.GetLive() || obj == largeGear.GetLive()) {
        const bool small = obj == smallGear.GetLive();
        PlaySfx("CH3-EntomologistHouse/insert_gear");
        obj->Hide(0);
        // The counter and the flag are both written before RefreshGears reads them. With the small
        // gear first, the state goes from 0 to 1 and only that gear shows; the large one then
        // makes it 2 and the shelf becomes clickable.
        SetSceneVarInt(kGearState, GearState() + 1);
        SetSceneFlag(small ? kInsertSmall : kInsertLarge, true);
        RefreshGears(0.5f);
        HoldInput();
    } else if (obj == seed.GetLive()) {
        obj->Hide(0);
        PlaySfx("CH3-EntomologistHouse/flower");
        SetSceneFlag(kFlowerGrown, true);
        RefreshFlower(0.5f);
        HoldInput();
    }
}

void Chapter3_EntomologistHouseHO::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_GEAR_CLICK") {
        // RefreshGears enables this catcher only when both gears are in, so the state can go
        // straight to 3.
        SetSceneVarInt(kGearState, 3);
        RefreshGears(0.5f);
        PlaySfx("CH3-EntomologistHouse/open_box_wood");
        HoldInput();
    } else if (name == "CATHCER_CRISP_1_OPEN") {
        PlaySfx("CH3-EntomologistHouse/open_wood_drawer");
    } else if (name == "CATHCER_CRISP_2_OPEN") {
        PlaySfx("CH3-EntomologistHouse/open_glass_wood");
    } else if (name == "CATHCER_CRISP_2_APP" || name == "CATHCER_SMALL_GEAR" || name == "CATHCER_SEED_APP" ||
               name == "CATHCER_BIRD_APP") {
        SayNoPieceRemark();
    }
}

void Chapter3_EntomologistHouseHO::OnHiddenObjectFound(BaseGameObj *obj) {
    // Only the flower is recorded, because RefreshFlower would show it again after it was found.
    if (GetObjectId(obj) != kFlower) return;
    SetSceneFlag(kFlowerTaken, true);
    RefreshFlower(0.5f);
}

// Does nothing before the beetle is used, so the catcher and the patch keep the state the scene
// gave them.
void Chapter3_EntomologistHouseHO::RefreshBelt(float seconds) {
    if (!GetSceneFlag(kBeltApp)) return;
    HideObject(P + "locker-without-bug-patch-ho1_f", seconds);
    HidePiece(beetle, seconds);
    DisableCatcher("CATHCER_CRISP_2_APP");
}

void Chapter3_EntomologistHouseHO::RefreshBird(float seconds) {
    if (!GetSceneFlag(kBirdFree)) return;
    SetObjectInContainer(kBird, false);
    HideObject(P + "close-birdcage-patch-ho1_z", seconds);
    DisableCatcher("CATHCER_BIRD_APP");
    HidePiece(scrap, seconds);
}

void Chapter3_EntomologistHouseHO::RefreshGears(float seconds) {
    const int state = GearState();
    if (state == 0) {
        DisableCatcher("CATHCER_GEAR_CLICK");
        EnableCatcher("CATHCER_SMALL_GEAR");
    } else if (state == 1 || state == 2) {
        EnableCatcher("CATHCER_SMALL_GEAR");
        DisableCatcher("CATHCER_GEAR_CLICK");
        // The flags, not the counter, choose which pictures appear, so a stored state of 1 shows
        // the right gear.
        const bool large = GetSceneFlag(kInsertLarge), small = GetSceneFlag(kInsertSmall);
        if (large) {
            ShowObject(kLargeInShelf, seconds);
            HidePiece(largeGear, seconds);
        }
        if (small) {
            ShowObject(kSmallInShelf, seconds);
            HidePiece(smallGear, seconds);
        }
        // The catchers were set above for a shelf that still waits for a gear. With both in, they
        // are swapped, so the next click opens the shelf instead of asking for a piece.
        if (large && small) {
            DisableCatcher("CATHCER_SMALL_GEAR");
            EnableCatcher("CATHCER_GEAR_CLICK");
        }
    } else if (state == 3) {
        DisableCatcher("CATHCER_SMALL_GEAR");
        DisableCatcher("CATHCER_GEAR_CLICK");
        for (const std::string &id : {kLargeInShelf, kSmallInShelf, P + "close-shelf-with-gears-patch_z"})
            HideObject(id, seconds);
        // Init makes both gears anew in the second pass, so an opened shelf has to hide them here
        // as well.
        HidePiece(largeGear, seconds);
        HidePiece(smallGear, seconds);
        SetObjectInContainer(kBall, false);
        SetObjectInContainer(kSunwatch, false);
    }
}

void Chapter3_EntomologistHouseHO::RefreshFlower(float seconds) {
    if (!GetSceneFlag(kFlowerGrown)) {
        HideObject(kFlower, seconds);
        return;
    }
    HidePiece(seed, seconds);
    DisableCatcher("CATHCER_SEED_APP");
    SetObjectInContainer(kFlower, false);
    // A grown flower is shown only until it is found; the calls above are repeated harmlessly on
    // each refresh.
    if (!GetSceneFlag(kFlowerTaken)) ShowObject(kFlower, seconds);
}

bool Chapter3_EntomologistHouseHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const auto *drawerBox = dynamic_cast<HiddenObjConteiner2 *>(drawer.GetLive());
    const auto *lockerBox = dynamic_cast<HiddenObjConteiner2 *>(locker.GetLive());
    // A box whose handle is empty counts as closed.
    const bool drawerOpen = drawerBox && drawerBox->IsOpen(), lockerOpen = lockerBox && lockerBox->IsOpen();
    const bool belt = GetSceneFlag(kBeltApp), birdFree = GetSceneFlag(kBirdFree);
    const int gears = GearState();
    // The locker's objects first need the beetle from the drawer, then the locker opened.
    for (const std::string &id : kLockerObjects)
        RedirectHint(target, {
                                 {id.c_str(), !belt && drawerOpen, 896, 504, true, 775, 175},
                                 {id.c_str(), !belt && !drawerOpen, 849, 466},
                                 {id.c_str(), belt && !lockerOpen, 882, 183},
                             });
    // The rows run from the earliest missing step to a catch-all, so their order matters. Without
    // the belt and with the drawer closed the hint is 849, 466; with the belt set and the locker
    // closed it is 882, 183; with the locker open and the bird freed it is 383, 419.
    RedirectHint(target, {
                             {kBird.c_str(), !belt && drawerOpen, 896, 504, true, 775, 175},
                             {kBird.c_str(), !belt && !drawerOpen, 849, 466},
                             {kBird.c_str(), !lockerOpen, 882, 183},
                             {kBird.c_str(), birdFree, 383, 419},
                             {kBird.c_str(), true, 383, 419, true, 911, 234},
                             {kFlower.c_str(), !GetSceneFlag(kFlowerGrown), 895, 423, true, 666, 516},
                         });
    for (const std::string &id : {kBall, kSunwatch})
        RedirectHint(target, {
                                 {id.c_str(), gears == 0, 416, 87, true, 421, 241},
                                 {id.c_str(), gears == 1, 1029.65f, 542, true, 421, 241},
                                 {id.c_str(), gears == 2, 421, 241},
                             });
    return found;
}

} // namespace Mire
