// Mire::Chapter3_Mountains: the mountains before the radio station, in the rain ("CH3-Mountains", parent
// "CH3-ForestTrail"). The jackhammer takes a battery, its lid is closed and it is taken; the station's
// rusty lock is oiled, the radio-tower key put in and turned, and the door opens on the way in; a rope
// and a magnet lowered into the pit pull the spider figure out; the entomologist's case gives a slingshot
// and a dot button, and his note is read. Each area is rebuilt from the scene's variables on every entry
// and every opening of its close-up. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class Chapter3_Mountains : public KeySceneBase {
public:
    Chapter3_Mountains(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnTimer(int timerId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;

    void RefreshJackhammer(float seconds, bool withRemark);
    void RefreshDoor(float seconds, bool withRemark);
    void RefreshPit(float seconds, bool withRemark);
    void RefreshCorpse(float seconds, bool withRemark);

private:
    // Input layer 1 now, back to 0 half a second later.
    void BlockInputBriefly();
    // The item in hand is taken for good and the step's variable moves on.
    bool TakeHeldItem(const wchar_t *item, const wchar_t *emptyHandRemark);
    void LockOiled();
    void FigurePulledOut();

    ScriptedPlays plays{this, true};
};

} // namespace Mire
