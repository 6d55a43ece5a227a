// Mire::CE_PharmacyHO: the hidden-object search in the pharmacy of the bonus chapter ("CE-Pharmacy-HO",
// played once). A hammer carried to the cow figure knocks its head off, which can then be found; a pen
// dipped into the inkwell and carried to the shield paints it, after which the shield can be found.
// Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class CE_PharmacyHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    CE_PharmacyHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;
    void OnReturnedHome(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from the scene variables over `seconds`.
    void RefreshCow(float seconds);
    void RefreshShield(float seconds);

    DreamInteractiveObjExt *GetHammer() const;
    DreamInteractiveObjExt *GetPen() const;
    DreamInteractiveObjExt *GetPaintedPen() const;

private:
    ObjHandle<DreamInteractiveObjExt> hammer, pen, paintedPen;
};

} // namespace Mire
