/*
 * Runs three small puzzles, for the crab, the grampus and the gull, as states derived from the
 * pass and the scene flags. A drop, a click, the end of an animation or a find sets a flag and
 * then calls the puzzle's Refresh method, which works out again what is visible, which catcher is
 * live and whether the prize has left its container. The flag has to be set first, because the
 * Refresh methods read nothing else about the event. Init calls all three with a time of 0 to
 * restore a scene entered again.
 */
#include "content/hidden_object/Chapter3_PierHO.h"

#include "content/hidden_object/HoCarriedObjects.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kCrab[] = "CH3-Pier-HOdouble_-rab-ho1_o";
const char kGrampus[] = "CH3-Pier-HOdouble_assembled-grampus-ho1_o";
const char kGull[] = "CH3-Pier-HOdouble_gull-click-zone-ho2_o";
const char kCrabPatch[] = "CH3-Pier-HOdouble_crab-patch_z";
const char kPlate[] = "CH3-Pier-HOdouble_fish-in-the-plate-ho2_f";

const char kCageAnim[] = "KrabKarzina_VAO";
const char kGullLandsAnim[] = "ChaykaLetit02_VAO";
const char kGullPecksAnim[] = "ChaykaVtikaet01_VAO";
// OnCatcherClick receives these ids as plain strings and the carried pieces are bound to them in
// Init, so the odd spellings must stay the same as in the scene.
const char kButtonCatcher[] = "CATHCER_BUTTON";
const char kGrampusCatcher[] = "CATHCER_KASATKA";
const char kFishCatcher[] = "CATHCER_PUTFISH";

const wchar_t kButtonPlaced[] = L"isButtonPlaced";
const wchar_t kButtonPressed[] = L"isButtonPressed";
const wchar_t kCrabTaken[] = L"isCrabTaken";
const wchar_t kFirstPartPlaced[] = L"isFirstPartPlaced";
const wchar_t kSecondPartPlaced[] = L"isSecondPartPlaced";
const wchar_t kGrampusTaken[] = L"isKasatkaTaken";
const wchar_t kFishPlaced[] = L"isFishPlaced";
const wchar_t kGullTaken[] = L"isChaykaTaken";

// Asked again at each refresh and not cached, so the Refresh methods follow the variable's current
// value.
bool InSecondPass() {
    return IsSecondPass(L"Chapter3_PierHO_Iteration");
}

} // namespace

Chapter3_PierHO::Chapter3_PierHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

DreamInteractiveObjExt *Chapter3_PierHO::GetButton() const {
    return button.GetLive();
}

DreamInteractiveObjExt *Chapter3_PierHO::GetRightBoard() const {
    return rightBoard.GetLive();
}

DreamInteractiveObjExt *Chapter3_PierHO::GetLeftBoard() const {
    return leftBoard.GetLive();
}

DreamInteractiveObjExt *Chapter3_PierHO::GetFish() const {
    return fish.GetLive();
}

void Chapter3_PierHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/riverbank.ogg", true);
    // The boards have no shadow objects; MakeCarriedPiece finds none for them.
    button = MakeCarriedPiece("CH3-Pier-HOdouble_button-ho1_a", kButtonCatcher, this);
    // Both boards share one catcher, so they can be dropped in either order; OnDropped tells them
    // apart by pointer.
    rightBoard = MakeCarriedPiece("CH3-Pier-HOdouble_right-board-grampus-ho1_a", kGrampusCatcher, this);
    leftBoard = MakeCarriedPiece("CH3-Pier-HOdouble_left-board-gampus-ho1_a", kGrampusCatcher, this);
    fish = MakeCarriedPiece("CH3-Pier-HOdouble_fish-for-gull_a", kFishCatcher, this);
    // The pieces must exist by now, as the Refresh methods show or hide them through the handles
    // filled above.
    RefreshCrab(0);
    RefreshGrampus(0);
    RefreshGull(0);
}

// The first pass has three steps. With neither flag set, the button is on offer and the catcher
// awaits it. With placed alone, the button is gone but the catcher stays enabled, because the next
// click on it presses the button. With both set, the cage rests on its last frame, the catcher is
// off and the crab shows unless taken.
void Chapter3_PierHO::RefreshCrab(float seconds) {
    if (InSecondPass()) {
        ShowCarriedObject(button.GetLive(), false, seconds);
        HideObject(kCrabPatch, 0);
        DisableCatcher(kButtonCatcher);
        return;
    }
    const bool placed = GetSceneFlag(kButtonPlaced), pressed = GetSceneFlag(kButtonPressed);
    if (pressed) {
        SetObjectInContainer(kCrab, false);
        if (FindVertexAnimObj(kCageAnim)) ShowVertexAnimLastFrame(kCageAnim, 0);
    }
    if (placed) {
        HideObject("CH3-Pier-HOdouble_without-button-ho1_f", seconds);
        ShowCarriedObject(button.GetLive(), false, seconds);
        if (pressed) {
            HideObject("CH3-Pier-HOdouble_button-not-pressed-ho1_f", seconds);
            ShowObject(kCrabPatch, seconds);
            DisableCatcher(kButtonCatcher);
            if (GetSceneFlag(kCrabTaken))
                HideObject(kCrab, seconds);
            else
                ShowObject(kCrab, seconds);
            // Leaves before the lines below, which would enable the catcher again and hide the
            // crab.
            return;
        }
    }
    if (!placed) ShowCarriedObject(button.GetLive(), true, seconds);
    EnableCatcher(kButtonCatcher);
    HideObject(kCrabPatch, 0);
    HideObject(kCrab, 0);
}

// The two flags are independent. With the left board alone placed, first is false and second is
// true: the left patch is hidden, the right board stays available and the catcher remains enabled
// for it.
void Chapter3_PierHO::RefreshGrampus(float seconds) {
    if (InSecondPass()) {
        ShowCarriedObject(rightBoard.GetLive(), false, seconds);
        ShowCarriedObject(leftBoard.GetLive(), false, seconds);
        DisableCatcher(kGrampusCatcher);
        return;
    }
    const bool first = GetSceneFlag(kFirstPartPlaced), second = GetSceneFlag(kSecondPartPlaced);
    if (first) {
        // Nested in the test for the first board, so the grampus leaves its container only when
        // both boards are in place.
        if (second) SetObjectInContainer(kGrampus, false);
        ShowCarriedObject(rightBoard.GetLive(), false, seconds);
        HideObject("CH3-Pier-HOdouble_right-board-grampus-patch-ho1_f", 0);
    }
    if (second) {
        ShowCarriedObject(leftBoard.GetLive(), false, seconds);
        HideObject("CH3-Pier-HOdouble_left-board-grampus-patch-ho1_f", 0);
    }
    if (first && second) {
        DisableCatcher(kGrampusCatcher);
        if (GetSceneFlag(kGrampusTaken))
            HideObject(kGrampus, seconds);
        else
            ShowObject(kGrampus, seconds);
        return;
    }
    EnableCatcher(kGrampusCatcher);
    // While a board is missing, the grampus takes no mouse input, so a half-built one cannot be
    // picked by a click.
    if (BaseGameObj *grampus = FindObject(kGrampus)) grampus->SetMouseEnabled(false);
}

// Unlike the other two puzzles, this one belongs to the second pass, so the first pass hides
// everything and turns the catcher off.
void Chapter3_PierHO::RefreshGull(float seconds) {
    if (!InSecondPass()) {
        HideObject(kPlate, 0);
        HideObject(kGull, 0);
        ShowCarriedObject(fish.GetLive(), false, seconds);
        DisableCatcher(kFishCatcher);
        return;
    }
    if (!GetSceneFlag(kFishPlaced)) {
        ShowCarriedObject(fish.GetLive(), true, seconds);
        EnableCatcher(kFishCatcher);
        HideObject(kPlate, seconds);
        HideObject(kGull, seconds);
        return;
    }
    SetObjectInContainer(kGull, false);
    DisableCatcher(kFishCatcher);
    ShowCarriedObject(fish.GetLive(), false, seconds);
    ShowObject(kPlate, seconds);
    const bool taken = GetSceneFlag(kGullTaken);
    if (taken)
        HideObject(kGull, seconds);
    else
        ShowObject(kGull, seconds);
    VertexAnimObj *pecks = FindVertexAnimObj(kGullPecksAnim);
    // The plate and the gull are already set at this point, so without this animation the puzzle
    // can still be finished.
    if (!pecks) return;
    PlayVertexAnim(kGullPecksAnim, 0);
    // When the gull has been taken, its animation fades along with the findable object: over 0.2
    // seconds after a find, and with a time of 0 from Init.
    if (taken) pecks->FadeTo(0, seconds, 0);
}

void Chapter3_PierHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == GetButton()) {
        PlaySfx("CH3-Pier/ho_insert_button");
        obj->Hide(0);
        SetSceneFlag(kButtonPlaced, true);
        RefreshCrab(0.25f);
    } else if (obj == GetRightBoard() || obj == GetLeftBoard()) {
        PlaySfx("CH3-Pier/wood_log");
        obj->Hide(0);
        SetSceneFlag(obj == GetRightBoard() ? kFirstPartPlaced : kSecondPartPlaced, true);
        RefreshGrampus(0.25f);
    } else if (obj == GetFish()) {
        // No flag is set here, unlike for the button and the boards. OnScriptedAnimEnd sets it
        // once the gull has landed, so until then a call to RefreshGull would still treat the fish
        // as not placed.
        obj->Hide(0);
        ShowObject(kPlate, 0.2f);
        PlaySfx("CH3-Pier/seagull");
        // Input stays on GUI layer 1 until the gull has landed.
        PlayScriptedAnim(kGullLandsAnim);
    }
}

void Chapter3_PierHO::OnScriptedAnimEnd(const std::string &id) {
    if (id == kCageAnim) {
        ReturnInputLayer();
        SetSceneFlag(kButtonPressed, true);
        // A time of 0 swaps in the crab and its patch without a fade, right where the cage
        // animation ended.
        RefreshCrab(0);
    } else if (id == kGullLandsAnim) {
        // The landing animation is hidden because RefreshGull starts the pecking one in its place.
        if (VertexAnimObj *anim = FindVertexAnimObj(id)) anim->SetVisible(false);
        ReturnInputLayer();
        SetSceneFlag(kFishPlaced, true);
        RefreshGull(0.25f);
    }
}

void Chapter3_PierHO::OnCatcherClick(const std::string &name, bool) {
    if (name == kButtonCatcher && GetSceneFlag(kButtonPlaced)) {
        PlaySfx("CH3-Pier/chain_crab");
        PlayScriptedAnim(kCageAnim);
        return;
    }
    // A click on the button's catcher before the button is placed also comes here, like a bare
    // click on the other two catchers.
    HoMsg::ShowText(L"NO_CASUAL_WRONG_ITEM1", 0);
}

// The flag goes in first so that the refresh takes the branch that hides the found object, over 1
// second for the crab and the grampus and 0.2 for the gull.
void Chapter3_PierHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kCrab) {
        SetSceneFlag(kCrabTaken, true);
        RefreshCrab(1);
    } else if (id == kGrampus) {
        SetSceneFlag(kGrampusTaken, true);
        RefreshGrampus(1);
    } else if (id == kGull) {
        SetSceneFlag(kGullTaken, true);
        RefreshGull(0.2f);
    }
}

bool Chapter3_PierHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const std::string chosen = GetCurrentObjectName();
    // Both helpers accept a null object, so a missing sprite or a piece that is gone leaves the
    // base's hint as it was.
    const auto pointAt = [target](const BaseGameObj *obj) {
        if (target && obj) *target = Vec2{obj->mX, obj->mY};
    };
    const auto flyTo = [this](const BaseGameObj *obj) {
        if (obj) LaunchHint(obj->mX, obj->mY);
    };
    // The grampus hint launches once for each board still missing: two launches at the start, one
    // after the first drop, none when both are in.
    if (chosen == kGrampus) {
        pointAt(FindObject(kGrampus));
        if (!GetSceneFlag(kFirstPartPlaced)) flyTo(GetRightBoard());
        if (!GetSceneFlag(kSecondPartPlaced)) flyTo(GetLeftBoard());
    } else if (chosen == kCrab) {
        // The crab needs two steps. Before the button is placed, the hint launches at the button
        // and targets the catcher; once it is placed, only the target is moved; once it is
        // pressed, the base's target stands.
        if (!GetSceneFlag(kButtonPressed)) pointAt(FindObject(kButtonCatcher));
        if (!GetSceneFlag(kButtonPlaced)) flyTo(GetButton());
    } else if (chosen == kGull && !GetSceneFlag(kFishPlaced)) {
        pointAt(FindObject(kFishCatcher));
        flyTo(GetFish());
    }
    return found;
}

} // namespace Mire
