/*
 * Runs a search scene where clicking a catcher opens a drawer, a shelf door or a flag, and what
 * lies behind it becomes reachable. Init fills the two containers and then applies the scene flags
 * through RefreshFlag and RefreshShelf. The click path sets a flag and calls the same functions,
 * so a fresh click and a rebuilt scene end in the same state. The shelf is recorded at once on the
 * click, while the flag is recorded when its animation ends, in OnScriptedAnimEnd.
 */
#include "content/hidden_object/CE_WatchmakerWorkshop_HO.h"

#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kLoupe[] = "CE-WatchmakerWorkshop-HO_loupe-CRISPER-1-OPEN_o";
const char kOpenDrawer[] = "CE-WatchmakerWorkshop-HO_open-drawer-CRISPER-1-OPEN_f";
const char kMachine[] = "CE-WatchmakerWorkshop-HO_automatic-machine_o";
const char kShelfDoor[] = "CE-WatchmakerWorkshop-HO_open-door_f";
const char kKey[] = "CE-WatchmakerWorkshop-HO_key_o";

const char kTableCatcher[] = "CATHCER_OPEN_TABLE";
const char kShelfCatcher[] = "CATHCER_CLOSE_SHELF";
const char kFlagCatcher[] = "CATHCER_FLAG_CLICK";
const char kFlagDown[] = "FLAGDOWN_VAO";
const char kFlagUp[] = "FLAGUP_VAO";

const wchar_t kShelfState[] = L"isShelfState";
const wchar_t kFlagState[] = L"isFlagState";

// The template's names.
const char kTemplateCatcher[] = "Id_ofCatcherToUseItOn";
const char kTemplateObject[] = "ID_of_object";
const char kTemplateAnim[] = "someVaoId";
const wchar_t kTemplateUsed[] = L"isSomeObjUsed";
const wchar_t kTemplateTaken[] = L"isSomeObjTaken";

} // namespace

void CE_WatchmakerWorkshop_HO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/Ambients_CE/CE_clock_master.ogg", false);

    // Both containers are filled before the refreshes at the end of Init, because RefreshShelf
    // takes the machine out of its container again when the shelf is already open.
    auto *drawer =
        new HiddenObjConteiner2(this, L"CUPBOARD_LOUPE", FindCatcher(kTableCatcher), nullptr, false);
    cupboard = drawer;
    if (BaseGameObj *obj = FindObject(kLoupe)) drawer->AddObject(obj, true);
    if (BaseGameObj *obj = FindObject(kOpenDrawer)) drawer->AddObjectWithState(obj, false, true, true, false);

    auto *door = new HiddenObjConteiner2(this, L"SHELF_LOUPE", FindCatcher(kShelfCatcher), nullptr, false);
    shelf = door;
    if (BaseGameObj *obj = FindObject(kMachine)) door->AddObject(obj, false);
    if (BaseGameObj *obj = FindObject(kShelfDoor)) door->AddObjectWithState(obj, false, false, true, false);
    if (BaseGameObj *obj = FindObject(kMachine)) obj->FadeTo(255, 0, 0);

    RefreshFlag();
    RefreshShelf(0);
}

// With the flag unset this only blocks the machine's mouse input. With it set, the door fades over
// `seconds`: Init passes 0 for an instant result, the click passes 0.5. It does not turn the mouse
// back on, so the click handler must.
void CE_WatchmakerWorkshop_HO::RefreshShelf(float seconds) {
    if (!GetSceneFlag(kShelfState)) {
        if (BaseGameObj *obj = FindObject(kMachine)) obj->SetMouseEnabled(false);
        return;
    }
    DisableCatcher(kShelfCatcher);
    HideObject(kShelfDoor, seconds);
    SetObjectInContainer(kMachine, false);
}

void CE_WatchmakerWorkshop_HO::RefreshFlag() {
    if (!GetSceneFlag(kFlagState)) {
        if (BaseGameObj *obj = FindObject(kKey)) obj->SetMouseEnabled(false);
        return;
    }
    // Jumping to the last frame gives a rebuilt scene the pose that the played animations end in.
    for (const char *id : {kFlagDown, kFlagUp})
        if (FindVertexAnimObj(id)) ShowVertexAnimLastFrame(id, 0);
    DisableCatcher(kFlagCatcher);
    SetObjectInContainer(kKey, false);
}

void CE_WatchmakerWorkshop_HO::OnCatcherClick(const std::string &name, bool) {
    if (name == kTableCatcher) {
        PlaySfx("CE_clock_master/open_wood_drawer");
    } else if (name == kShelfCatcher) {
        // Input is held for 0.5 s, the same time the door takes to fade in RefreshShelf.
        SetInputLayer(1);
        ReturnInputLayer(0.5);
        SetSceneFlag(kShelfState, true);
        RefreshShelf(0.5f);
        if (BaseGameObj *obj = FindObject(kMachine)) obj->SetMouseEnabled(true);
        PlaySfx("CE_clock_master/close_wood_drawer");
    } else if (name == kFlagCatcher) {
        PlaySfx("CE_clock_master/curtain_move");
        // The flag state is not set here but when kFlagDown ends. kFlagUp plays beside it and
        // nothing waits for its end.
        PlayScriptedAnim(kFlagDown);
        if (FindVertexAnimObj(kFlagUp)) PlayVertexAnim(kFlagUp, 0);
    } else if (name == kTemplateCatcher) {
        SayNoPieceRemark();
    }
}

void CE_WatchmakerWorkshop_HO::OnScriptedAnimEnd(const std::string &id) {
    if (id == kFlagDown) {
        // RefreshFlag only ever turns the key's mouse input off, so it is turned on here.
        if (BaseGameObj *obj = FindObject(kKey)) obj->SetMouseEnabled(true);
        SetSceneFlag(kFlagState, true);
        RefreshFlag();
        ReturnInputLayer();
    } else if (id == kTemplateAnim) {
        RefreshTemplate(0.5f);
        ReturnInputLayer();
    }
}

void CE_WatchmakerWorkshop_HO::OnHiddenObjectFound(BaseGameObj *obj) {
    if (GetObjectId(obj) == kTemplateObject) {
        SetSceneFlag(kTemplateTaken, true);
        RefreshTemplate(0.5f);
    }
}

void CE_WatchmakerWorkshop_HO::OnDropped(DreamInteractiveObj *obj) {
    if (!obj || obj != templatePiece.GetLive()) return;
    SetSceneFlag(kTemplateUsed, true);
    PlayScriptedAnim(kTemplateAnim);
}

void CE_WatchmakerWorkshop_HO::RefreshTemplate(float seconds) {
    if (GetSceneFlag(kTemplateUsed)) DisableCatcher(kTemplateCatcher);
    if (GetSceneFlag(kTemplateTaken)) HideObject(kTemplateObject, seconds);
}

bool CE_WatchmakerWorkshop_HO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const HiddenObjConteiner2 *drawer = GetCupboard();
    // Until the drawer is open, a hint for the loupe points to the drawer at 405, 521 instead; a
    // missing container counts as closed.
    RedirectHint(target, {{kLoupe, !drawer || !drawer->IsOpen(), 405, 521}});
    return found;
}

} // namespace Mire
