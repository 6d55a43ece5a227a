// Mire::Chapter3_EntomologistHouse: the entomologist's house ("CH3-EntomologistHouse", parent
// "CH3-Seafront"). The picture dropped from the wall uncovers a secret passage whose wallpaper is scraped
// off twice before dynamite, a fuse and the blowtorch blow the wall open under a cut-scene frame; the
// locker burnt open with the same blowtorch holds a spider figure and the entomologist's notes; the Morse
// code close-up tells the radio station's game its code; and the two passes of the house's search, the
// second opened once the fuse is in. Everything shown is rebuilt from the variables on entry. Main thread
// only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter3_EntomologistHouse : public KeySceneBase {
public:
    Chapter3_EntomologistHouse(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;

    void RefreshHiddenObjectScene();
    void RefreshMorseCode(bool withRemark);
    void RefreshLocker(float seconds, bool justOpened);
    void RefreshPicture(float seconds, bool justOpened);

    // Both uses of the blowtorch (locker and fuse) are done.
    bool IsBlowtorchUsedUp() const;
    // The explosion's frame while it is up, else null.
    CutSceneMonolog *GetDynamiteMonolog() const;

private:
    void OnMorseCodeRead();
    void LightTheFuse();
    void ScrapeTheWallpaper(bool second);
    // The blowtorch's use recorded: its second use takes it from the hand, the first hides it there.
    void TakeBlowtorch();
    // The held item, hidden at the click, goes back to the inventory.
    void GiveBackHeldItem();

    ObjHandle<CutSceneMonolog> dynamiteMonolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
