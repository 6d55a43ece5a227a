// Mire::CE_Pharmacy: the bonus chapter's pharmacy ("CE-Pharmacy", parent the square, whose way back runs
// along the bottom edge). The book of recipes opens in two clicks onto two hint pages (the second, the
// potion's recipe, is read for the brewing games) and a ticket; the two-in-one chest opens under the
// weight onto a coin, and its peroxide fills the syringe; the helper brings the chain down within reach.
// The door leads to the chemistry shelf until its potion has been taken, then to the search. Everything
// shown is rebuilt from the scene's variables on every entry. Main thread only.
#pragma once

#include "content/BonusShared.h"
#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CutSceneMonolog;

class CE_Pharmacy : public KeySceneBase {
public:
    CE_Pharmacy(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshBookCloseUp(float seconds, bool withRemark);
    void RefreshTwoInOneCloseUp(bool withRemark);
    void RefreshExits();
    void RefreshIngredients();
    void RefreshChain();

    CutSceneMonolog *GetHelperMonolog() const;

private:
    void PutWeight();
    void DipSyringe();
    void SyringeFilled();
    void ChainDown();

    ObjHandle<CutSceneMonolog> helperMonolog;
    HostedMiniGame chemistry{BonusKeys::kChemistryGame, "CATHCER_MG"};
    ScriptedPlays plays{this, true};
};

} // namespace Mire
