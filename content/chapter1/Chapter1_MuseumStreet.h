// Mire::Chapter1_MuseumStreet: the street before the museum ("ch1-museum-street", parent "Ch1-square").
// The stamped ticket and the lever open the door close-up's way up to the roof; the notice's paper hides
// the ant; the tape catches the flies over the puddle; the seeds feed the pigeon on the bench, which
// leaves the feather and the spider. The museum's own door swings open under the pointer. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class AnimSprite;
class CloseUpLoaderBase;
class VaoDoors;

class Chapter1_MuseumStreet : public KeySceneBase {
public:
    Chapter1_MuseumStreet(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnImagePlayerEnd(ImagePlayer *player) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    virtual void RefreshCloseUp(const std::string &closeUpId);
    virtual void RefreshScene();

    void SlidePlateOpen(float speed);
    void PlacePlateClosed();
    void InsertTicket(float speed);
    void RefreshPaper(float fadeSeconds);

    VaoDoors *GetMuseumDoor() const { return museumDoor.GetLive(); }
    AnimSprite *GetBenchPigeon() const { return benchPigeon.GetLive(); }
    AnimSprite *GetScenePigeon() const { return scenePigeon.GetLive(); }

private:
    // The open close-up of that id, wherever it lies in the stack; null when it is not open.
    CloseUpLoaderBase *OpenedCloseUp(const std::string &closeUpId) const;
    void UseTicketHole();
    void CatchFlies();
    void FliesCaught();
    void FeedPigeon();
    void PigeonFed();

    ObjHandle<VaoDoors> museumDoor;
    ObjHandle<AnimSprite> benchPigeon;
    ObjHandle<AnimSprite> scenePigeon;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
