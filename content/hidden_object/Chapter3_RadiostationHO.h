// Mire::Chapter3_RadiostationHO: the hidden-object search in the radio station ("CH3-Radiostation-HOdouble",
// played twice). First pass: tape on the broken wires puts the fire out and opens the door before the
// magnet; the letter put into the envelope comes out findable with a click. Second pass: the blades go
// onto the fan and the calendar leaf is torn off to uncover the number 18. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter3_RadiostationHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    Chapter3_RadiostationHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnPicked(DreamInteractiveObj *obj) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from its scene variable over `seconds`.
    void RefreshRib(float seconds);
    void RefreshLetter(float seconds);
    void RefreshBlade(float seconds);
    void RefreshCalendar();

    DreamInteractiveObjExt *GetTape() const;
    DreamInteractiveObjExt *GetLetter() const;
    // Null in the first pass.
    DreamInteractiveObjExt *GetBlades() const;

private:
    ObjHandle<DreamInteractiveObjExt> tape, letter, blades;
};

} // namespace Mire
