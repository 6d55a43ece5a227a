// Mire::Chapter3_UndergroudLake: the underground lake below the cave ("CH3-UndergroudLake", parent
// "CH3-CaveEntrance"). The gem broken out of its stone with the jackhammer and taken, the cocoon cut open
// with the glass, the sister freed from it who speaks once and then gives up a spider figure, the radio
// handle lying by the water, and the disks game whose win opens the vault door to Morgana's device, with
// its sound once and shown open ever after. Everything shown is rebuilt from the scene's variables and the
// game's state on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class Chapter3_UndergroudLake : public KeySceneBase {
public:
    Chapter3_UndergroudLake(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosed(int id) override;
    void OnMonologVoice(int id, int phrase) override;

    void RefreshGem(float seconds);
    void RefreshCocoon(float seconds, bool withRemark);
    void RefreshSister();

    // The sister's monologue while it runs, null once it has gone.
    CutSceneMonolog *GetMonolog() const;
    VaoDoors *GetVaultDoor() const;

private:
    void GemBrokenOut();
    void CocoonCut();
    void PlaySisterIdle();

    ObjHandle<VaoDoors> vaultDoor;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
