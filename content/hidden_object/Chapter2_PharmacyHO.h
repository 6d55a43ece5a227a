// Mire::Chapter2_PharmacyHO: the hidden-object search of the pharmacy ("CH2-Pharmacy-HOdouble"), played
// twice. The first pass frees a duck with the crane's water, a nut with a glass cutter and a fork behind
// the cupboard door; the second grows a crystal from two flasks poured into a jar and uncovers a
// mechanical heart with cheese hung in the mouse cage. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class SceneLightMap;

class Chapter2_PharmacyHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    Chapter2_PharmacyHO(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int timerId) override;
    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    static void SetupFirstPass(Chapter2_PharmacyHO *scene);
    static void SetupSecondPass(Chapter2_PharmacyHO *scene);
    void RefreshDuck(float seconds);
    void RefreshNut(float seconds);
    void RefreshPotions(float seconds);
    void RefreshHeart(float seconds);

    // The second pass runs when the game-wide pass variable is 2.
    static bool IsSecondPass();
    HiddenObjConteiner2 *GetCupboard() const;

private:
    void MakeCupboard();

    ObjHandle<BaseGameObj> glassCutter;
    ObjHandle<BaseGameObj> cheese, redFlask, pinkFlask;
    ObjHandle<BaseGameObj> heartLight;
    ObjHandle<BaseGameObj> cupboard;
};

} // namespace Mire
