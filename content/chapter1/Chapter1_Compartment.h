// Mire::Chapter1_Compartment: the sleeping compartment of the moving train where a new game begins
// ("CH1-Compartment", no way back). The awakening, the tutorial query and its steps, the knocking door, the
// key dropped by the train's stop, the drawer with its search, the kidnapping cut-scene, the bag, the web
// on the window and the bedsheet that leads out to the street, and the bar that opens for two toy trains.
// Every object is set again from the game variables whenever the scene or one of its close-ups opens, so a
// visit resumes where the last one stopped. Nested: the tutorial's drawing of each step and the camera
// that shakes while the train runs. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "frontend/YesNoDlg.h"
#include "gameui/Tutorial.h"
#include "objects/ObjMouseListener.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class AnimSprite;
class CutSceneMonolog;
class InventoryPanel;

class Chapter1_Compartment : public KeySceneBase, public ObjMouseListener, public YesNoDlgListener {
public:
    class CameraShake;
    class SceneTutorialListener;

    Chapter1_Compartment(QuibApp *app, const std::string &parentSceneId);
    ~Chapter1_Compartment() override;

    // Virtual operations added, in slot order.
    virtual void RefreshCloseUp(const std::string &closeUpId, float fadeSeconds);
    virtual void RefreshScene();

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologClosing(int id) override;
    void OnYesNoAnswer(int dialogId, bool yes) override;

    // The bar's door opens in the bar close-up: the trains' catcher and pictures go, the sound plays.
    void OpenBar(float fadeSeconds);
    // The tutorial query while it is unanswered, else the first step of the compartment's order that is
    // not finished.
    void ShowNextTutorialStep();

    CameraShake *GetCameraShake() const;
    SceneTutorialListener *GetTutorialListener() const;
    CutSceneMonolog *GetKidnapMonolog() const;

private:
    // A vertex animation of the scene hung from the table, playing from frame 0.
    VertexAnimObj *MakeAnimation(ObjHandle<VertexAnimObj> &slot, const wchar_t *name, int layer, bool looped);
    void DropAnimation(ObjHandle<VertexAnimObj> &slot);
    InventoryPanel *Panel() const;
    void TrainStopped();
    void GloveWiped(bool lastPass);
    void StartKidnapping();

    ObjHandle<BaseGameObj> cameraShake;
    ObjHandle<BaseGameObj> tutorialListener;
    ObjHandle<VertexAnimObj> keyAnimation, webRight1Animation, webRight2Animation, webRight3Animation,
        webLeftAnimation, bedsheetAnimation, doorAnimation;
    ObjHandle<AnimSprite> windowView;
    ObjHandle<CutSceneMonolog> currentMonolog;
    ScriptedPlays plays{this, true};
};

// Five times a second the camera eases to a slightly zoomed view moved 2 units in a random direction
// (mostly up or down) while the train runs; stopped, it eases back to the whole view.
class Chapter1_Compartment::CameraShake : public BaseGameObj {
public:
    explicit CameraShake(QuibScene *scene);
    void Start();
    void Stop();
    void OnTimer(int timerId) override;

    static constexpr int kShaking = 0, kResting = 2;
    int shakeState = kShaking;
};

// Draws each tutorial step of the compartment: a blocker over the scene, one or two arrows and a message
// box, with the step's target brought above the blocker; hiding the step takes them away again.
class Chapter1_Compartment::SceneTutorialListener : public Tutorial::TutorialListenerObj {
public:
    explicit SceneTutorialListener(Chapter1_Compartment *owner);
    void Update(double t) override;
    void OnStepShown(int step, std::string textKey) override;
    void OnStepHidden(int step) override;

    BaseGameObj *GetBlocker() const { return blocker.GetLive(); }
    BaseGameObj *GetArrow() const { return arrow.GetLive(); }
    BaseGameObj *GetSecondArrow() const { return secondArrow.GetLive(); }
    BaseGameObj *GetMessageBox() const { return messageBox.GetLive(); }

private:
    Chapter1_Compartment *owner;
    ObjHandle<BaseGameObj> blocker, arrow, secondArrow, messageBox;
};

} // namespace Mire
