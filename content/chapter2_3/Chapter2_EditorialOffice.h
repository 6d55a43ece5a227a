// Mire::Chapter2_EditorialOffice: the editorial office ("CH2-EditorialOffice", parent "Chapter1-roadfork").
// The door to the printing office stays shut until the type-setting game hosted here is won, then swings
// open once by itself; the clip opens the table's drawer with the paper roll and the dossier; cup and
// lemon go into the squeezer in either order and its lever presses the juice. The knife lies about. Every
// step lives in the scene's variables, so a visit rebuilds the office from them alone. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class VaoDoors;

class Chapter2_EditorialOffice : public KeySceneBase {
public:
    Chapter2_EditorialOffice(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;

    void RefreshDoor();
    void RefreshTable();
    void RefreshSqueezer(float seconds);

    VaoDoors *GetDoor() const { return door.GetLive(); }

private:
    void ClickKey();
    void ClickLemon();
    void ClickCup();
    void ClickLever();
    // The cup and the lemon both in: the lever can press.
    void CheckSqueezerFull();

    ObjHandle<VaoDoors> door;
    HostedMiniGame typography;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
