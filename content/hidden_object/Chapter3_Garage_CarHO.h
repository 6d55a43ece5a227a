// Mire::Chapter3_Garage_CarHO: the hidden-object search in the car in the garage ("CH3-Garage-CarHOdouble",
// played twice; "Chapter3_Garage_CarHO_Iteration" = 2 is the second pass). Pass 1: the cookies and the
// glove compartment open with a click, the carried fur uncovers the lipstick imprint during the pump's
// animation. Pass 2: the lever drops the tracing paper, the cup spills the die. A head nods when clicked
// and a hand-written note lies on the dashboard. The five refresh operations apply the pass and the
// scene variables. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter3_Garage_CarHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    using HidenSceneBase::HidenSceneBase;

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnScriptedAnimMarker(const std::string &id, int markerId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshCookies(float seconds);
    void RefreshCompartment(float seconds);
    void RefreshLips(float seconds);
    void RefreshPaper();
    void RefreshCup();

    // The carried fur, null before Init or without its sprite; the note made at the start.
    DreamInteractiveObj *GetFurs() const { return furs.GetLive(); }
    BaseGameObj *GetNote() const { return note.GetLive(); }

private:
    // One of the click-opened covers of the first pass (cookies, glove compartment).
    void RefreshCover(const char *catcher, const wchar_t *clicked, const char *cover,
                      const char *lockedObject, float seconds);
    // One of the animated puzzles of the second pass (lever, cup).
    void RefreshDrop(const char *object, const char *catcher, const wchar_t *clicked, const char *anim,
                     const wchar_t *taken);

    ObjHandle<DreamInteractiveObj> furs;
    ObjHandle<BaseGameObj> note;
};

} // namespace Mire
