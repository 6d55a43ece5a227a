// Mire::Chapter1_museumRoof: the museum's roof in a thunderstorm ("Chapter1-museum-roof", parent
// "ch1-museum-street"). The empty jar and the lightning rod set by the big spider, in either order, bring
// the lightning down on it once; the charged jar and the second toy train are left to take, and the
// train sends the compartment's search into its second round. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CutSceneMonolog;

class Chapter1_museumRoof : public KeySceneBase {
public:
    Chapter1_museumRoof(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosing(int id) override;

    void RefreshScene(float fadeSeconds, bool remark);
    void RefreshTrain(float fadeSeconds);

    CutSceneMonolog *GetMonolog() const;

private:
    void PlaceRod();
    void StartLightningIfDone();

    ObjHandle<CutSceneMonolog> currentMonolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
