// Mire::CE_MuseumRoof: the rainy roof of the museum in the bonus chapter ("CE-MuseumRoof", parent
// "CE-Museum", whose way back runs along the bottom edge). Three tasks power the elevator game this roof
// hosts: the wire set on the table's battery, which the player then takes to the elevator; the assistant,
// whose video raises the weathercock; and, once both the assistant has worked and the battery sits in the
// elevator, the lightning that charges it. After the elevator is won the roof leads down to the museum
// street. Everything shown is rebuilt from the variables on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class cHeavenClouds;
class CutSceneMonolog;

class CE_MuseumRoof : public KeySceneBase {
public:
    CE_MuseumRoof(QuibApp *app, std::string parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;

    void RefreshTable(float seconds, bool withRemark);
    void RefreshRoof();

    CutSceneMonolog *GetMonolog() const;
    cHeavenClouds *GetClouds() const;

private:
    void StartLightning();
    void TakeBattery();

    ObjHandle<CutSceneMonolog> monolog;
    ObjHandle<cHeavenClouds> clouds;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
