/*
 * Drives a location whose progress is a set of flags: handlers for clicks, drops and pick-ups
 * write a flag first, then call the refresh method that redraws the room and the open close-up
 * from those flags. A refresh can therefore run on entry, on opening a close-up or after a step,
 * with a duration of 0 when nothing should fade. The one thing not rebuilt from flags alone is the
 * draggable igniter, a live object made while the table's close-up is open and destroyed when it
 * closes.
 */
#include "content/chapter2_3/Chapter3_Garage.h"

#include "content/MiniGameHelpers.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

// Ids are matched as exact text, so the CATHCER and CATCHER spellings are not interchangeable.
const char kOilCloseUp[] = "CH3-Garage-OilTankCU";
const char kTableCloseUp[] = "CH3-Garage-TableCU";
const char kSearchEntry[] = "CATHCER_HO";
const char kFullOiler[] = "inv_CH3-FULL-OILER_o";
const char kFlamethrower[] = "inv_CH3-FLAMETHOWER_o";
const char kLooseIgniter[] = "CH3-Garage-TableCU_igniter-in-table_a";
const char kLooseIgniterShadow[] = "CH3-Garage-TableCU_igniter-in-table_s";
const char kMount[] = "CATCHER_MOUNT_IGNITER";
const char kAddItem[] = "CATCHER_TABLE_ADDITEM_CU";

const char kSearch[] = "CH3-Garage-CarHOdouble";
const wchar_t kSearchPass[] = L"Chapter3_Garage_CarHO_Iteration";

// The class sets these flags and never clears them, so they add up: once the full oiler is taken,
// the empty, made and taken flags are all set. The refresh methods count on this.
const wchar_t kEmptyOiler[] = L"IS_EMPTY_OILER";
const wchar_t kFullOilerMade[] = L"IS_FULL_OILER";
const wchar_t kFullOilerTaken[] = L"IS_FULL_OILER_TAKEN";
const wchar_t kHoseAdded[] = L"Is_CH3-FUEL-HOSE_added";
const wchar_t kIgniterOnTable[] = L"Is_CH3-IGNITER_added_on_the_table";
const wchar_t kIgniterMounted[] = L"Is_CH3-IGNITER_added";
const wchar_t kFlamethrowerTaken[] = L"Is_CH3-FLAMETHOWER_taken";

// The parts of the flamethrower laid on the table: the item, its flag, its sound, its task, its picture.
struct Part {
    const wchar_t *item, *flag;
    const char *sound;
    int task;
    const char *picture;
};
// The igniter has no row because it can end in either of two flags, depending on whether the hose
// is in. The hose row shares kHoseAdded with that choice.
const Part kParts[] = {
    {L"CH3-BALLOON-HYDROGEN", L"Is_CH3-BALLOON-HYDROGEN_added", "CH3-Garage/put_tank", 244,
     "CH3-Garage-TableCU_balloon-hydrogen_f"},
    {L"CH3-PIPE", L"Is_CH3-PIPE_added", "CH3-Garage/pipe_put", 245, "CH3-Garage-TableCU_pipe_f"},
    {L"CH3-FUEL-HOSE", kHoseAdded, "CH3-Garage/nasos_put", 246, "CH3-Garage-TableCU_fuel-hose_f"},
};
constexpr int kTaskIgniter = 247;

// A pick-up kept in play with its picture invisible: the parts drawn around it show what it is.
void ShowInvisible(HoGameScene *scene, const char *id) {
    ShowStepObject(scene, id, 0);
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->SetAlpha(0);
}

void UseUpHeldItem(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

} // namespace

Chapter3_Garage::Chapter3_Garage(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

DreamInteractiveObjExt *Chapter3_Garage::GetIgniterDragObject() const {
    return igniterDragObject.GetLive();
}

void Chapter3_Garage::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/firestaion_truck.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);

    const int pass = HidenSceneBase::AdvancePlacePass(kSearch, kSearchPass);
    // The entry is shut first and reopened only where the pass allows it: at once in pass 1, in
    // pass 2 only with the flamethrower taken, and otherwise not at all.
    SetInPlay(this, kSearchEntry, false);
    if (pass == 1) {
        SetInPlay(this, kSearchEntry, true);
    } else if (pass == 2) {
        CompleteHintTask(this, 249);
        if (Flag(kFlamethrowerTaken)) {
            SetInPlay(this, kSearchEntry, true);
            ReopenHintTask(this, 250);
        }
    } else {
        CompleteHintTask(this, 250);
    }
    igniterDragObject = nullptr;
    RefreshPliers(0);
    RefreshOilTank(0, false);
    RefreshTable(0, false);
}

// ---- refresh

void Chapter3_Garage::RefreshPliers(float seconds) {
    if (BaseGameObj *pliers = FindStepObject(this, "inv_CH3-PLIERS_o")) pliers->SetAlpha(0);
    if (Flag(L"IS_PLIERS_TAKEN")) HideStepObject(this, "PLIERS_VAO", seconds);
}

void Chapter3_Garage::RefreshOilTank(float seconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH3_GARAGE_OILTANK_CU_OPEN", 0);
    // The three flags are applied in order, later ones overriding earlier ones. With empty and
    // full set, the first block changes only the room and the second hides the other patch and
    // offers the pick-up; with taken also set, both room patches are shown again and the close-up
    // is shut off.
    const bool empty = Flag(kEmptyOiler), full = Flag(kFullOilerMade), taken = Flag(kFullOilerTaken);
    CloseUpLoaderBase *tank = OpenCloseUp(this, kOilCloseUp);
    if (tank) {
        HideStepObject(this, kFullOiler, 0);
        HideStepObject(this, "CH3-Garage-OilTankCU_empty-oiler_f", 0);
        SetInPlay(this, "CATHCER_PUSH_HANDLE", false);
    }
    if (empty) {
        HideStepObject(this, "CH3-Garage_emty-oiler-patch_f", 0);
        if (!full && tank) {
            ShowStepObject(this, "CH3-Garage-OilTankCU_empty-oiler_f", seconds);
            SetInPlay(this, "CATHCER_NEED_OILER", false);
            SetInPlay(this, "CATHCER_PUSH_HANDLE", true);
        }
    }
    if (full) {
        HideStepObject(this, "CH3-Garage_without-oiler-patch_f", 0);
        if (tank) {
            HideStepObject(this, "CH3-Garage-OilTankCU_full-oiler-patch_f", 0);
            SetInPlay(this, "CATHCER_NEED_OILER", false);
            SetInPlay(this, "CATHCER_PUSH_HANDLE", false);
            ShowInvisible(this, kFullOiler);
        }
    }
    if (taken) {
        ShowStepObject(this, "CH3-Garage_emty-oiler-patch_f", 0);
        ShowStepObject(this, "CH3-Garage_without-oiler-patch_f", 0);
        if (tank) tank->Close();
        SetInPlay(this, "CATCHER_OILTANK_CU", false);
    }
}

// The hose is part of the condition because the mount accepts the igniter only once the hose is
// in. An igniter laid down earlier is visible but cannot be dragged yet.
bool Chapter3_Garage::IgniterLoose() const {
    return Flag(kIgniterOnTable) && !Flag(kIgniterMounted) && Flag(kHoseAdded);
}

void Chapter3_Garage::RefreshTable(float seconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH3_GARAGE_TABLE_CU_OPEN", 0);
    if (Flag(kFlamethrowerTaken)) {
        SetInPlay(this, "CATCHER_TABLE_CU", false);
        HideStepObject(this, "CH3-Garage_flamethrower-patch_f", 0);
        CloseCloseUpIfOpen(this, kTableCloseUp);
    }
    if (!OpenCloseUp(this, kTableCloseUp)) return;

    HideStepObject(this, kFlamethrower, 0);
    SetInPlay(this, kMount, false);
    ShowOrHideStep(this, "CH3-Garage-TableCU_hint-paper_f", GetGameVarInt(L"isFiredepotHintReaded", 0) == 1,
                   0);
    // Stays true only if every part in the table is laid; the igniter is tested separately below.
    // Missing parts are hidden at once, while laid ones use the given duration.
    bool assembled = true;
    for (const Part &part : kParts) {
        const bool added = Flag(part.flag);
        assembled = assembled && added;
        ShowOrHideStep(this, part.picture, added, added ? seconds : 0);
    }
    // Unlike IgniterLoose(), this ignores the hose: the picture must show as soon as the igniter
    // lies there, even before it can be mounted.
    const bool loose = Flag(kIgniterOnTable) && !Flag(kIgniterMounted), mounted = Flag(kIgniterMounted);
    for (const char *id : {kLooseIgniter, kLooseIgniterShadow})
        ShowOrHideStep(this, id, loose, loose ? seconds : 0);
    ShowOrHideStep(this, "CH3-Garage-TableCU_igniter_f", mounted, mounted ? seconds : 0);
    if (IgniterLoose()) SetInPlay(this, kMount, true);
    // With the three parts and the igniter in place, the table stops taking items and the
    // flamethrower becomes the thing to pick up.
    if (assembled && mounted) {
        ShowInvisible(this, kFlamethrower);
        SetInPlay(this, kAddItem, false);
        SetInPlay(this, kMount, false);
    }
}

// ---- the igniter dragged onto its mount

void Chapter3_Garage::MakeIgniterDraggable() {
    auto *source = dynamic_cast<AnimSprite *>(FindStepObject(this, kLooseIgniter));
    BaseGameObj *mount = FindStepObject(this, kMount);
    // Without the loose igniter or its mount there is nothing to drag: the igniter stays on the table.
    if (!source || !mount) return;
    // The handle is what OnDropped() and OnCloseUpClosed() use to recognise and destroy this
    // object, so it must be set whenever one is made.
    auto *igniter = new DreamInteractiveObjExt(source, this, mount, this);
    if (BaseGameObj *shadow = FindStepObject(this, kLooseIgniterShadow)) igniter->SetShadow(shadow);
    igniterDragObject = igniter;
}

void Chapter3_Garage::OnDropped(DreamInteractiveObj *obj) {
    DreamInteractiveObjExt *igniter = igniterDragObject.GetLive();
    // Drops are accepted from the current igniter only. Setting the mounted flag before the
    // refresh makes it swap the loose picture for the mounted one and turn the mount off.
    if (!igniter || obj != igniter) return;
    igniter->Hide(0);
    SetFlag(kIgniterMounted);
    RefreshTable(0.5f, false);
}

// ---- clicks, movie, close-ups and pick-ups

void Chapter3_Garage::AddToTable(const std::wstring &held) {
    for (const Part &part : kParts) {
        if (held != part.item) continue;
        UseUpHeldItem(this);
        PlaySfx(part.sound);
        SetFlag(part.flag);
        CompleteHintTask(this, part.task);
        RefreshTable(0.5f, false);
        return;
    }
    if (held == L"CH3-IGNITER") {
        UseUpHeldItem(this);
        PlaySfx("CH3-Garage/igniter_put");
        // With the hose already in, the igniter goes straight onto its mount and no dragging is
        // needed. Given first, it is only laid on the table, and adding the hose later makes it
        // draggable.
        SetFlag(Flag(kHoseAdded) ? kIgniterMounted : kIgniterOnTable);
        RefreshTable(0.5f, false);
        CompleteHintTask(this, kTaskIgniter);
        return;
    }
    AnswerUnusedItem(this, L"BB_CH3_GARAGE_TABLE_CLICK_CU");
}

void Chapter3_Garage::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATHCER_NEED_OILER") {
        if (held != L"CH3-EMPTY-OILER")
            return AnswerUnusedItem(this, L"BB_CH3_GARAGE_OILTANK_ADD_SOMETHING_CU");
        UseUpHeldItem(this);
        PlaySfx("CH3-Garage/set_can");
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        SetFlag(kEmptyOiler);
        CompleteHintTask(this, 238);
        RefreshOilTank(0.25f, false);
    } else if (name == "CATHCER_PUSH_HANDLE") {
        PlaySfx("CH3-Garage/pump_oil");
        // Written before the movie starts, so the full oiler does not depend on the movie reaching
        // its end.
        SetFlag(kFullOilerMade);
        CompleteHintTask(this, 239);
        // The scene is shut while the oil pours; without the movie the oiler is full at once.
        plays.PlayMovie("OIL_MOVIE", 0, [this] {
            SetInputLayer(0);
            RefreshOilTank(0, false);
            HideStepObject(this, "OIL_MOVIE", 0);
        });
        // Runs right after the movie is started, not when it ends, so the handle is already out of
        // play meanwhile. The repeat in the callback does no harm, as both read the same flags.
        RefreshOilTank(0, false);
    } else if (name == kAddItem) {
        AddToTable(held);
        // Tested after every item: laying the hose beside a waiting igniter makes it draggable
        // without reopening the close-up. The live check prevents a second drag object on later
        // clicks.
        if (IgniterLoose() && !igniterDragObject.GetLive()) MakeIgniterDraggable();
    }
}

void Chapter3_Garage::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter3_Garage::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kOilCloseUp) {
        RefreshOilTank(0, true);
    } else if (closeUpId == kTableCloseUp) {
        RefreshTable(0, true);
        if (BaseGameObj *igniter = FindStepObject(this, kLooseIgniter)) igniter->SetMouseBlocking(false);
        if (IgniterLoose()) MakeIgniterDraggable();
    }
}

void Chapter3_Garage::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId != kTableCloseUp) return;
    // The drag object must not outlive the close-up, because the next opening makes a new one
    // without checking for an old one.
    if (DreamInteractiveObjExt *igniter = igniterDragObject.GetLive()) DestroyObject(igniter);
    igniterDragObject = nullptr;
}

void Chapter3_Garage::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH3-PLIERS") {
        SetFlag(L"IS_PLIERS_TAKEN");
        CompleteHintTask(this, 241);
        RefreshPliers(0.34f);
    } else if (itemId == L"CH3-FULL-OILER") {
        SetFlag(kFullOilerTaken);
        CompleteHintTask(this, 240);
        RefreshOilTank(0.34f, false);
    } else if (itemId == L"CH3-FLAMETHOWER") {
        SetFlag(kFlamethrowerTaken);
        CompleteHintTask(this, 248);
        // The taken flag is already set, so this removes the table's catcher and closes its
        // close-up at once. The lines after it open the search just as Init() does for pass 2.
        RefreshTable(0, false);
        SetInPlay(this, kSearchEntry, true);
        ReopenHintTask(this, 250);
    } else if (itemId == L"CH3-BOARD") {
        CompleteHintTask(this, 242);
    } else if (itemId == L"CH3-WHENCH") {
        CompleteHintTask(this, 243);
    }
}

} // namespace Mire
