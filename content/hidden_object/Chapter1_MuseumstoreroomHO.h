// Mire::Chapter1_MuseumstoreroomHO: the hidden-object search of the museum storeroom
// ("CH1-Museumstoreroom-ho", played once). A drawer and a curtain free three objects; tweezers carried
// with the pointer pull a playing card out of its slot and a handle turns a net into a scoop net, each of
// which then becomes findable. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"

namespace Mire {

class HoToolCover;

class Chapter1_MuseumstoreroomHO : public HidenSceneBase {
public:
    Chapter1_MuseumstoreroomHO(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int timerId) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;

    // Derives drawer, curtain, card and net from the scene variables.
    virtual void RefreshObjects();

    HoToolCover *GetToolCover() const;

private:
    float cardX = 0, cardY = 0;
    ObjHandle<VertexAnimObj> firstWeb, secondWeb;
    ObjHandle<BaseGameObj> toolCover;
    int tweezersLayer = 0;
};

} // namespace Mire
