// Mire::Chapter3_Garage: the fire depot's garage ("CH3-Garage", parent "CH3-Firedepot"). The pliers, a
// board and a wrench to take; the oil tank, whose close-up fills the empty oiler; the table, whose close-up
// assembles the flamethrower from the balloon, the pipe, the fuel hose and the igniter (an igniter given
// before the hose lies loose and is dragged onto its mount later); the fire depot's hint paper lying there
// once read; and the two passes of the car's search, the second opened by the flamethrower. Everything
// shown is rebuilt from the variables on entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class DreamInteractiveObjExt;

class Chapter3_Garage : public KeySceneBase, public DreamInteractiveObjListener {
public:
    Chapter3_Garage(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshPliers(float seconds);
    void RefreshOilTank(float seconds, bool justOpened);
    void RefreshTable(float seconds, bool justOpened);

    // The loose igniter the player can drag onto its mount while the table's close-up is open, else null.
    DreamInteractiveObjExt *GetIgniterDragObject() const;

private:
    void AddToTable(const std::wstring &held);
    // The igniter lies loose on the table with the hose in: it is to be dragged onto its mount.
    bool IgniterLoose() const;
    void MakeIgniterDraggable();

    ObjHandle<DreamInteractiveObjExt> igniterDragObject;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
