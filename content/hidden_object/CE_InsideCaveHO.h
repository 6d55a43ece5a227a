// Mire::CE_InsideCaveHO: the hidden-object search inside the cave of the bonus chapter ("CE-InsideCave-HO",
// played once). Until insulating tape is carried to the broken wire, darkness hides five objects while
// sparks fly and the wire sizzles; independently a jar carried to the bulb's place sails the ship out,
// after which the ship and the lever can be found. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class CE_InsideCaveHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    CE_InsideCaveHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from the scene variables over `seconds`.
    void RefreshWire(float seconds);
    void RefreshBulb(float seconds);

    DreamInteractiveObjExt *GetTape() const;
    DreamInteractiveObjExt *GetJar() const;

private:
    ObjHandle<DreamInteractiveObjExt> tape, jar;
};

} // namespace Mire
