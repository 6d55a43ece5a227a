// Mire::Chapter2_PharmacySecondFloor: the pharmacy's upper floor ("CH2-PharmacySecondFloor", parent
// "CH2-Pharmacy"). Morgana's jump from the window shown once in a skippable frame, the cocoon cut free
// with the knife and the person in it heard and relieved of the medallion, the locker opened with the
// snake image onto its search, and the search on the chair. Everything shown is rebuilt from the scene's
// variables and the searches' completions on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter2_PharmacySecondFloor : public KeySceneBase {
public:
    Chapter2_PharmacySecondFloor(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnMonologVoice(int id, int phrase) override;

    void RefreshLocker(float fadeSeconds, bool justOpened);
    void RefreshCocoon(float fadeSeconds, bool justOpened);

    // The monologue that runs now, null once it has gone.
    CutSceneMonolog *GetMonolog() const;

private:
    void StartMonolog(int id);
    // A movie of a frame: its end ends the frame, a frame skipped before is left alone.
    void PlayFramed(const char *movieId);
    // A movie of the cocoon's close-up that loops while its state lasts.
    void PlayInCocoon(const char *movieId);

    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
