// Mire::GameUi: the in-game interface as the scene framework builds it (the remark strip, HUD and hint
// buttons, catchers, pick-ups, branches, the completion window) — the implementation of the scenes'
// Mire::GameUiFactory. The front end or a test kit installs one with SetGameUiFactory. Its own hooks
// reach what lies above this layer or outside these classes (pause menu, journal window, strategy
// guide, tutorial, the inventory panel's extras); their defaults do nothing, and the front end derives
// from GameUi to fill them in. Main thread only.
#pragma once

#include "scenes/GameUiFactory.h"

#include <string>

namespace Mire {

class GameUi : public GameUiFactory {
public:
    // The installed factory when it is a GameUi; null otherwise.
    static GameUi *Get();

    void CreateRemarkStrip(HoGameScene *scene) override;
    BaseGameObj *CreateJournalButton(HoGameScene *scene) override;
    BaseGameObj *CreateMenuButton(HoGameScene *scene) override;
    void ClearTutorialSteps() override;
    InventoryPanelBase *CreateInventoryPanel(KeySceneBase *scene, InventoryPanelListener *listener) override;
    BaseGameObj *GetPanelObject(InventoryPanelBase *panel) override;
    BaseGameObj *CreateHintButton(HoGameScene *scene, const std::wstring &keyPrefix, bool hintKind,
                                  HintPanelBtn_listener *listener) override;
    bool SetHintButtonCharging(BaseGameObj *button, bool on) override;
    void RestoreCompletionWindow(KeySceneBase *scene) override;
    void ShowRemark(const std::wstring &textKey, float delay) override;
    void HideRemark() override;
    BaseGameObj *CreateCatcher(HoGameScene *scene, const CatcherSetup &setup,
                               const SceneObjectRecord *record) override;
    AnimSprite *CreatePickUp(HoGameScene *scene, const std::wstring &glintName,
                             const SceneObjectRecord *record) override;
    AnimSprite *CreateFgBranch(HoGameScene *scene, float pivotX, float pivotY,
                               const SceneObjectRecord *record) override;
    MotionCatcher *AsCatcher(BaseGameObj *obj) override;
    bool EnableCatcher(BaseGameObj *obj) override;
    bool DisableCatcher(BaseGameObj *obj, bool noMouse) override;
    bool SetCatcherCursorKind(BaseGameObj *obj, int kind) override;
    bool MarkCloseUpCatcher(BaseGameObj *obj) override;
    bool SetPickUpGlint(BaseGameObj *obj, bool on) override;
    bool SetPickUpCloseUp(BaseGameObj *obj, CloseUpLoaderBase *closeUp) override;

    // Hooks of the layers above and of the inventory panel.
    virtual void OpenPauseMenu(HoGameScene *scene) { (void)scene; }
    // The journal window over the scene in the GUI layer, fading in over the seconds.
    virtual void OpenJournal(HoGameScene *scene, int guiLayer, float fadeSeconds);
    virtual void OpenStrategicGuide(HoGameScene *scene) { (void)scene; }
    virtual bool IsTutorialRunning();
    virtual bool IsTutorialStepActive(int step);
    // Hides the step and disables it for good.
    virtual void FinishTutorialStep(int step);
    // The panel opens and stays open (the completion window's hand-over).
    virtual void OpenAndHoldPanel(InventoryPanelBase *panel);
    // The large picture of an item and the size it is drawn at; an empty id shows none.
    virtual std::wstring ItemLargeImageId(const std::wstring &itemId);
    virtual Vec2 LargeItemSize();
};

} // namespace Mire
