// Mire::CE_ToyStoreHO: the hidden-object search in the toy store of the bonus chapter ("CE-ToyStore-HO",
// played once). The screwdriver opens the radio case and frees the organ grinder; the lens put into its
// place lights the toy airship's burner, the airship rises and flies off and the drumsticks (the reward)
// start to play. The key and the drumsticks are found through invisible objects over their animations.
// Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class CE_ToyStoreHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void Init() override;
    void OnTimer(int timerId) override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from the scene variables over `seconds`.
    void RefreshRadio(float seconds);
    void RefreshMirror(float seconds);
    void RefreshKey(float seconds);

    // The carried pieces, null before Init or without their sprites.
    DreamInteractiveObjExt *GetScrewdriver() const;
    DreamInteractiveObjExt *GetMirror() const;

private:
    ObjHandle<DreamInteractiveObjExt> screwdriver, mirror;
};

} // namespace Mire
