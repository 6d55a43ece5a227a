// Mire::Chapter2_PrintingOffice: the printing office ("CH2-PrintingOffice", parent "CH2-EditorialOffice").
// The first visit shows the body in a movie; the bag by the body opens by its two latches and holds the
// dossier and the flashlight; the newspaper on the stand hides the snake symbol the screwdriver frees; the
// press hosted here, once printed, gives the number 615. Every step lives in the scene's variables, so a
// visit rebuilds the office from them alone. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter2_PrintingOffice : public KeySceneBase {
public:
    Chapter2_PrintingOffice(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshMachine(float seconds);
    void RefreshCorpse(float seconds, bool justOpened);
    void RefreshNewspaperStand(float seconds, bool justOpened);

    CutSceneMonolog *GetMonolog() const;

private:
    void OpenLatch(const wchar_t *flag, int task);
    void ClickSymbol();

    ObjHandle<CutSceneMonolog> corpseMonolog;
    HostedMiniGame press;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
