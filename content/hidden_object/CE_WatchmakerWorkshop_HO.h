// Mire::CE_WatchmakerWorkshop_HO: the hidden-object search in the watchmaker's workshop of the bonus
// chapter ("CE-WatchmakerWorkshop-HO", played once). A table drawer holds the loupe and a shelf door
// stands before the automatic machine, both opened by a click; a flag pulled down uncovers the key.
// Progress lives in the containers' keys and in "isShelfState" and "isFlagState", which the two refresh
// operations apply. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class CE_WatchmakerWorkshop_HO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshShelf(float seconds);
    void RefreshFlag();

    HiddenObjConteiner2 *GetCupboard() const { return cupboard.GetLive(); }
    HiddenObjConteiner2 *GetShelf() const { return shelf.GetLive(); }

private:
    // Placeholder steps kept with the scene's script; they act only on objects the folder has.
    void RefreshTemplate(float seconds);

    // The template's carried piece, which this scene never makes.
    ObjHandle<DreamInteractiveObjExt> templatePiece;
    ObjHandle<HiddenObjConteiner2> cupboard, shelf;
};

} // namespace Mire
