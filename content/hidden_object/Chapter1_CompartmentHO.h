// Mire::Chapter1_CompartmentHO: the first hidden-object search, in the train compartment
// ("CH1-Compartment-ho", two passes). Pass 1: a razor cuts the saddle bag open (the pointer) and a broken cup
// is glued and fitted. Pass 2: the hat is moved aside and the camera's red button develops the photograph. It
// also teaches the search through tutorial steps 4, 5 and 6. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"

namespace Mire {

class HoToolCover;

class Chapter1_CompartmentHO : public HidenSceneBase {
public:
    Chapter1_CompartmentHO(QuibApp *app, const std::string &parentSceneId);
    ~Chapter1_CompartmentHO() override;

    void OnTimer(int timerId) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    virtual void RefreshObjects();

    // Tutorial step 4 unless finished, else step 5 unless finished.
    static void ShowNextTutorialStep();

    HoToolCover *GetToolCover() const;
    bool IsPointerPending() const { return pointerPending; }

    class SceneTutorialListener;

private:
    VertexAnimObj *StartAnim(ObjHandle<VertexAnimObj> &slot, const wchar_t *name, int layer);
    void FadeOutAnim(ObjHandle<VertexAnimObj> &slot, float seconds, int alpha = 0);

    bool pointerPending = false;
    ObjHandle<VertexAnimObj> britva, clay, clayColpachok, photo, photoLight, tkan;
    ObjHandle<BaseGameObj> tutorialListener;
    ObjHandle<BaseGameObj> toolCover;
};

} // namespace Mire
