// Mire::Chapter3_EntomologistHouseHO: the hidden-object search of the entomologist's house
// ("CH3-EntomologistHouse-HOdouble"), played twice. A drawer and a glass locker open once; the beetle from
// the drawer completes the locker's carving and unlocks it, scrap breaks the birdcage; in the second pass
// two gears complete a shelf that then opens, and a seed grows a flower. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class Chapter3_EntomologistHouseHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    Chapter3_EntomologistHouseHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshBelt(float seconds);
    void RefreshBird(float seconds);
    void RefreshGears(float seconds);
    void RefreshFlower(float seconds);

    // The second pass runs when the game-wide pass variable is 2.
    static bool IsSecondPass();

private:
    // Input stays on GUI layer 1 for half a second after a step of the script.
    void HoldInput();

    ObjHandle<BaseGameObj> beetle, scrap, smallGear, largeGear, seed;
    ObjHandle<BaseGameObj> drawer, locker;
};

} // namespace Mire
