// Mire::Chapter1_MuseumLaboratory: the laboratory behind the museum hall ("CH1-Museum-Laboratory", parent
// "CH1-Museum"). The recipe game's ingredients stand on its table once placed there; Jacob comes in with a
// cut-scene when all are in, talks while he waits, and leaves once the acid is brewed. Its search, the
// lightning rod and the note complete the place. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter1_MuseumLaboratory : public KeySceneBase {
public:
    // Jacob: any animation he plays is followed by his idle loop. Owned by the scene's layers.
    class JacobSprite : public AnimSprite {
    public:
        explicit JacobSprite(Chapter1_MuseumLaboratory *scene);
        void OnAnimationEnd() override;

        Chapter1_MuseumLaboratory *ownerScene;
    };

    Chapter1_MuseumLaboratory(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosed(int id) override;
    void OnMonologVoice(int id, int phrase) override;

    void RefreshScene(float seconds);

    // The monologue now running (Jacob's cut-scene or his talk), null when none is.
    CutSceneMonolog *GetMonolog() const;
    JacobSprite *GetJacob() const { return jacob.GetLive(); }

private:
    void StartMonolog(int id, const wchar_t *phrase, float seconds, float cue);

    ObjHandle<CutSceneMonolog> currentMonolog;
    ObjHandle<JacobSprite> jacob;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
