// Mire::Chapter1_StreetBeforeStationHO: the hidden-object search in the street before the railway station
// ("CH1-StreetBeforeStation-HO", played once). Three tools are carried with the pointer: the spade clears
// the heap of leaves, after which the letter block completes the word on the sign (it becomes findable),
// and the screwdriver opens the little door with the red wire behind it (findable too; the red signal
// light goes out). Progress lives in "shovelState" and "isWireOpen"; the refresh operations rebuild the
// picture from them, so a re-entered scene looks as it was left. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter1_StreetBeforeStationHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshShovel(float seconds);
    void RefreshWire(float seconds);

    // The carried tools, null before Init or without their sprites.
    DreamInteractiveObj *GetSpade() const { return spade.GetLive(); }
    DreamInteractiveObj *GetLetterBlock() const { return letterBlock.GetLive(); }
    DreamInteractiveObj *GetScrewdriver() const { return screwdriver.GetLive(); }

private:
    ObjHandle<DreamInteractiveObj> spade, letterBlock, screwdriver;
};

} // namespace Mire
