// Mire::Chapter1_Ferry: the ferry pier ("CH1-Ferry", parent "Ch1-square"). The cross taken from the notice
// stand; the lever set into the mooring mechanism and turned, which brings the ferry back in a cut-scene
// and opens the way aboard; the ferry leaving in a cut-scene on the first visit after the escape; the
// creature surfacing now and then; the road on to the fork. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class AnimSpriteExt;
class CutSceneMonolog;

class Chapter1_Ferry : public KeySceneBase {
public:
    Chapter1_Ferry(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;

    void RefreshStand(float seconds, bool withRemark);
    void RefreshLever(float seconds, bool withRemark);
    void RiseNessy();

    AnimSpriteExt *GetNessy() const;
    CutSceneMonolog *GetMonolog() const;

private:
    void LeverTurned();
    // The movie of a cut-scene released after a second and faded out, its sound stopped.
    void ReleaseMovie(const char *movieId, const char *sound);

    ObjHandle<AnimSpriteExt> nessy;
    ObjHandle<CutSceneMonolog> ferryMonolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
