// Mire::Chapter1_MuseumLaboratoryHO: the hidden-object search of the museum laboratory
// ("CH1-Museum-Laboratory-HO", played once). Three shelves hold objects until opened; a valve fills a jar
// with solvent, and the full jar, carried with the pointer, is poured out to free the mantis, the reward.
// Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"

namespace Mire {

class HoToolCover;

class Chapter1_MuseumLaboratoryHO : public HidenSceneBase {
public:
    Chapter1_MuseumLaboratoryHO(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int timerId) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;

    void RefreshDoors(float seconds);
    void RefreshValveJar(float seconds);
    void PickUpJar();

    HoToolCover *GetJarCover() const;

private:
    ObjHandle<BaseGameObj> jarCover;
};

} // namespace Mire
