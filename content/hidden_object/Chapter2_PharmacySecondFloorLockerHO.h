// Mire::Chapter2_PharmacySecondFloorLockerHO: the hidden-object search at the locker on the second floor
// of the pharmacy ("CH2-PharmacySecondFloor-LockerHO", played once). A spoon carried to an egg cracks it
// and frees the spider key, the reward; a key carried to a casket and turned three times frees a star; a
// side door hides a duck, and a drawer and a pair of lower doors open on a click. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter2_PharmacySecondFloorLockerHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    Chapter2_PharmacySecondFloorLockerHO(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int timerId) override;
    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its part of the picture from the scene variables over `seconds`.
    void RefreshEgg(float seconds);
    void RefreshRightDoor(float seconds);
    void RefreshLeftDoor(float seconds);
    void RefreshCasket(float seconds);

    DreamInteractiveObjExt *GetSpoon() const;
    DreamInteractiveObjExt *GetKey() const;

private:
    ObjHandle<DreamInteractiveObjExt> spoon, key;
};

} // namespace Mire
