// Mire::Chapter2_SantosHouseHO: the hidden-object search at the work table in the Santos house
// ("CH2-SantosHouse-TableHOdouble", played twice). First pass: a magnet carried to a spoon pulls it out
// and wings carried to a butterfly complete it. Second pass: a brush cleans a cross and a vice lever
// frees a comb. Three drawers open and close in both passes and hold one object of each. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter2_SantosHouseHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    Chapter2_SantosHouseHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from the pass and the scene variables over `seconds`.
    void RefreshMagnet(float seconds);
    void RefreshButterfly(float seconds);
    void RefreshCross(float seconds);
    void RefreshLever(float seconds);

    DreamInteractiveObjExt *GetMagnet() const;
    DreamInteractiveObjExt *GetWings() const;
    DreamInteractiveObjExt *GetBrush() const;

private:
    ObjHandle<DreamInteractiveObjExt> magnet, wings, brush;
};

} // namespace Mire
