// Mire::CE_QuatskirtCity: the rainy town street of the bonus chapter ("CE-QuatskirtCity-Scene", parent the
// parents' house, whose way back runs along the bottom edge). On the first visit a group of boys blocks
// the street until their mocking movie has played; then the street leads to the cave entrance, and three
// close-ups hold its puzzles: the workshop door's chain mechanism (the railway lever lying on it, the chain
// and the winding key), the chest that the hammer opens on the chisel, and the ticket machine that takes
// the ink and then the ticket to open the toy store. Everything shown is rebuilt from the street's
// variables on every entry and in every close-up as it opens. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class CE_QuatskirtCity : public KeySceneBase {
public:
    CE_QuatskirtCity(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int eventId) override;
    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    // The chest and its close-up in line with "hammerState".
    virtual void RefreshChisel(float seconds, bool withRemark);
    // The workshop entrance, its close-up and the workshop door in line with the lever, chain and key.
    void RefreshWatchmakerEntrance(float seconds, bool withRemark);
    // The lamps, the ticket machine's close-up and the toy-store door in line with the ink and the ticket.
    void RefreshToyStoreEntrance(float seconds, bool withRemark);

    VaoDoors *GetWorkshopDoor() const;
    VaoDoors *GetToyStoreDoor() const;
    CutSceneMonolog *GetChildrenMonolog() const;

private:
    void StartBoysMonolog();
    void BoysGone();
    void PartInserted();
    void MechanismStopped();
    void InkPoured();
    void TicketIn();

    ObjHandle<VaoDoors> workshopDoor;
    ObjHandle<VaoDoors> toyStoreDoor;
    ObjHandle<CutSceneMonolog> childrenMonolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
