// Mire::Tutorial: the steps (0 to 9) of the tutorial that teaches the first minutes of play. It keeps
// which steps are shown, remembers in the player's game variables which are finished for good
// ("TUTORIAL_DISABLED_<n>"), and tells registered listeners when a step is to be shown or hidden; the
// teaching scenes' listeners build and remove the visuals. Process-wide, main thread only.
#pragma once

#include "objects/BaseGameObj.h"

#include <string>

namespace Mire {

class Tutorial {
public:
    class TutorialListener {
    public:
        virtual ~TutorialListener() = default;
        virtual void OnStepShown(int step, std::string textKey) { (void)step, (void)textKey; }
        virtual void OnStepHidden(int step) { (void)step; }
    };

    // The base of the scenes' tutorial listeners: in GUI layer 4, registered while it is in its scene.
    class TutorialListenerObj : public BaseGameObj, public TutorialListener {
    public:
        explicit TutorialListenerObj(QuibScene *scene);
        ~TutorialListenerObj() override;
        void OnRemoved() override;
    };

    // The visuals the teaching scenes build for a step (gameui/TutorialVisuals.h): a pointing arrow, a
    // message box with a skip button, and a blocker that keeps clicks from the scene beneath.
    class TutorialArrow;
    class TutorialInfoDlg;
    class TutorialReCover;

    static constexpr int kStepCount = 10;

    // Plays "misc/tutorial_app"; a step neither finished nor active becomes active and is announced.
    static void ShowStep(int step, const std::string &textKey);
    static void HideStep(int step);
    static bool IsStepActive(int step);
    static bool IsRunning();
    // Every active step becomes idle without notice (the visuals die with their scene).
    static void ClearActiveSteps();
    static void DisableStep(int step);
    static bool IsStepDisabled(int step);
    static void DisableAll();
    static void AddListener(TutorialListener *listener);
    static void RemoveListener(TutorialListener *listener);
};

} // namespace Mire
