// Mire::Chapter1_Square: the town square before the station ("Ch1-square", parent
// "CH1-InsideTrainStation"). The leave cut-scene on the first visit and the spider's sign on a later one
// while the net stands; the fake street whose live wire falls in a cut-scene and is taped; the moss cut
// with the nail file; the ants fed sugar for the antacid; the ticket booth hosting the ticket game and
// the sudoku; the web street or, once the net is burned, the ferry. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter1_Square : public KeySceneBase {
public:
    Chapter1_Square(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnImagePlayerEnd(ImagePlayer *player) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnMonologStarted(int id) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;

    void RefreshPointerCloseUp(float seconds, bool opening);
    void RefreshAnts(float seconds, bool opening);
    void RefreshWire(float seconds, bool opening);
    void RefreshNet(float seconds);
    void RefreshTicketBooth();

    CutSceneMonolog *GetMonolog() const;

private:
    void CloseCloseUpAfter(const std::string &closeUpId, float seconds);
    void MossCut();
    void AntsArrived();
    void TapeLaid();

    ObjHandle<CutSceneMonolog> currentMonolog;
    ScriptedPlays plays{this, true};
    HostedMiniGame ticketBooth, sudoku;
};

} // namespace Mire
