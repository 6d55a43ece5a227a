// Mire::Chapter2_PharmacySecondFlorHO: the hidden-object search at the armchair on the pharmacy's second
// floor ("CH2-PharmacySecondFloor-ChairHO", played once). A chest opens with a click; the table's drawer
// opens in three steps (the handle knocked off, the carried knife worked into the table, a click); the
// carried poison kills the rose and the carried rope pulls the curtain down, each releasing what lay
// behind. The dog's tail stops once the dog is found, a toy car drives every minute and a branch sways.
// Every step lives in scene variables that the four refresh operations apply. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter2_PharmacySecondFlorHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void OnTimer(int timerId) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnScriptedAnimMarker(const std::string &id, int markerId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshBox(float seconds);
    void RefreshTable(float seconds);
    void RefreshRose(float seconds);
    void RefreshCurtain(float seconds);

    // The carried pieces, null before Init or without their sprites.
    DreamInteractiveObj *GetKnife() const { return knife.GetLive(); }
    DreamInteractiveObj *GetPoison() const { return poison.GetLive(); }
    DreamInteractiveObj *GetCurtainRope() const { return curtainRope.GetLive(); }

private:
    ObjHandle<DreamInteractiveObj> knife, poison, curtainRope;
};

} // namespace Mire
