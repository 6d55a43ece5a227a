// Mire::Chapter1_Platform: the railway platform before the station ("CH1-Platform"). A shadow cut-scene
// on the first visit; the cap lifted in its close-up with the key and the note beneath it, the note read
// in a close-up of its own; the gear; the station door that swings open under the pointer (locked once
// chapter 3 has begun); and the balloon whose bolt only the wrench undoes. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/VertexAnimObj.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class TextML;

class Chapter1_Platform : public KeySceneBase, public CutSceneDoorListener {
public:
    enum CapState { kCapLying = 0, kCapMoved = 1, kKeyTaken = 2, kNoteRead = 3 };

    Chapter1_Platform(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosing(int id) override;
    void OnDoorOpenTime(float seconds) override;
    void OnDoorCloseTime(float seconds) override;

    void SaveCapState();
    void LoadCapState();
    void RefreshCap();
    void RefreshBalloon(float fadeSeconds);

    int GetCapState() const { return capState; }
    VaoDoors *GetStationDoor() const { return stationDoor.GetLive(); }
    CutSceneMonolog *GetShadowMonolog() const;

private:
    // Keeps the input where it is to give it back when the cap's or the note's motion is over.
    void LockInput();
    void WrenchTurned();

    int savedInputLayer = 0;
    ObjHandle<CutSceneMonolog> shadowMonolog;
    ObjHandle<VaoDoors> stationDoor;
    int capState = kCapLying;
    float noteHomeX = 0, noteHomeY = 0, noteHomeWidth = 0, noteHomeHeight = 0, noteHomeRotation = 0;
    ObjHandle<TextML> letterText;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
