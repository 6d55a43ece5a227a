// Mire::Chapter2_FerryInsideHO: the hidden-object search inside the ferry ("CH2-FerryInside-HO", played
// once). The hammer, carried with the pointer to the bottle, smashes it in its animation and frees the
// sheep inside; the butterfly (a vertex animation) and the fish (an image player) are found through
// invisible click zones and then fade away. Progress lives in "isHummerUsed", "isButterflyTaken" and
// "isFishTaken"; the start hook rebuilds the picture from them. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter2_FerryInsideHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnScriptedAnimMarker(const std::string &id, int markerId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshHammer(float seconds);
    void RefreshButterfly(float seconds);

    // The carried hammer, null before Init or without its sprite.
    DreamInteractiveObj *GetHammer() const { return hammer.GetLive(); }

private:
    ObjHandle<DreamInteractiveObj> hammer;
};

} // namespace Mire
