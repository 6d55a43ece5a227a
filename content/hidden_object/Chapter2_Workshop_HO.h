// Mire::Chapter2_Workshop_HO: the hidden-object search in the workshop ("CH2-Workshop-HO", played once).
// The carried spanner unbolts the spider-shaped box that holds the hammer, the reward; the carried
// blowtorch works on the owl with a short gas flame. Progress lives in "isOpenSpider" and "isDefOwl" (and
// the finds in "isTakeHammer" and "isOwlTake"), which the two refresh operations apply. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter2_Workshop_HO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void OnTimer(int timerId) override;
    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnScriptedAnimMarker(const std::string &id, int markerId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshSpider(float seconds);
    void RefreshOwl(float seconds);

    // The carried tools, null before Init or without their sprites.
    DreamInteractiveObj *GetSpanner() const { return spanner.GetLive(); }
    DreamInteractiveObj *GetBlowtorch() const { return blowtorch.GetLive(); }

private:
    ObjHandle<DreamInteractiveObj> spanner, blowtorch;
};

} // namespace Mire
