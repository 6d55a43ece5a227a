// Mire::CE_Museum: the museum hall of the bonus chapter ("CE-Museum", parent the museum street). The
// showcase holds the winder, the prototype paw and a note for the journal; on the chemistry table the
// potion is put and poured into the left flask, which gives the drug; the drug brings the children's
// cut-scene, after which the hall collapses behind them (the way back to the street is gone, on the map
// too, and the wire lies free). The stair lights burst when the player walks at them; the spider's helper
// lights the stairs, and the player goes up to the roof. Everything shown is rebuilt from the hall's
// variables on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CutSceneMonolog;
class DreamInteractiveObjExt;

class CE_Museum : public KeySceneBase, public DreamInteractiveObjListener {
public:
    CE_Museum(QuibApp *app, std::string parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnCongratulationClosed(std::wstring itemId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshShowcase(float seconds, bool withRemark);
    void RefreshTable(float seconds, bool withRemark);
    void RefreshCollapse();
    void RefreshStairs(float seconds);
    void StartChildrenScene();

    DreamInteractiveObjExt *GetBottle() const;
    CutSceneMonolog *GetMonolog() const;

private:
    void TableClick(const std::string &name, const std::wstring &held);
    void StairsClick(const std::string &name, const std::wstring &held);
    void Poured(bool left);
    void StairsLit();
    void PlayIdleHelper();

    ObjHandle<DreamInteractiveObjExt> bottle;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
