// Mire::Chapter3_PierHO: the hidden-object search on the pier ("CH3-Pier-HOdouble", played twice). First
// pass: a button carried to the crab cage and pressed opens it, two boards carried to the grampus complete
// it. Second pass: a fish carried to the plate lures the gull. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter3_PierHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    Chapter3_PierHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from the pass and the scene variables over `seconds`.
    void RefreshCrab(float seconds);
    void RefreshGrampus(float seconds);
    void RefreshGull(float seconds);

    DreamInteractiveObjExt *GetButton() const;
    DreamInteractiveObjExt *GetRightBoard() const;
    DreamInteractiveObjExt *GetLeftBoard() const;
    DreamInteractiveObjExt *GetFish() const;

private:
    ObjHandle<DreamInteractiveObjExt> button, rightBoard, leftBoard, fish;
};

} // namespace Mire
