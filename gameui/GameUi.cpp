/*
 * Builds interface elements for the scenes and later operates them through base-class pointers,
 * keeping no state of its own. The creating methods pass the scene to the constructor of a
 * concrete class. The later calls get such a pointer back and use dynamic_cast to find the
 * concrete class again; null or an object of another class fails the cast, and the call then
 * changes nothing. Tutorial, remark and completion window calls go straight to static functions of
 * those classes.
 */
#include "gameui/GameUi.h"

#include "gameui/GhostItem.h"
#include "gameui/HidenCompleteWindow.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/JournalWindow.h"
#include "gameui/MotionCatcher.h"
#include "gameui/PickUpObject.h"
#include "gameui/Tutorial.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

// The cast also gives null when no factory is installed, so callers test the result before using
// it.
GameUi *GameUi::Get() {
    return dynamic_cast<GameUi *>(GetGameUiFactory());
}

// The null test matters because callers may pass the result of a failed scene cast, as JournalBtn
// can. The new window is not returned or remembered here.
void GameUi::OpenJournal(HoGameScene *scene, int guiLayer, float fadeSeconds) {
    if (scene) new JournalWindow(scene, guiLayer, fadeSeconds);
}

void GameUi::CreateRemarkStrip(HoGameScene *scene) {
    new HoMsg(scene);
}

BaseGameObj *GameUi::CreateJournalButton(HoGameScene *scene) {
    return new JournalBtn(scene);
}

BaseGameObj *GameUi::CreateMenuButton(HoGameScene *scene) {
    return new GameMenuBtn(scene);
}

// The listener is added after construction, so it hears nothing that the panel's constructor might
// announce.
InventoryPanelBase *GameUi::CreateInventoryPanel(KeySceneBase *scene, InventoryPanelListener *listener) {
    auto *panel = new InventoryPanel(scene);
    panel->AddListener(listener);
    return panel;
}

// The two base classes are bridged through InventoryPanel, which is both; a panel of another class
// gives null.
BaseGameObj *GameUi::GetPanelObject(InventoryPanelBase *panel) {
    return dynamic_cast<InventoryPanel *>(panel);
}

void GameUi::ClearTutorialSteps() {
    Tutorial::ClearActiveSteps();
}

bool GameUi::IsTutorialRunning() {
    return Tutorial::IsRunning();
}

bool GameUi::IsTutorialStepActive(int step) {
    return Tutorial::IsStepActive(step);
}

void GameUi::FinishTutorialStep(int step) {
    Tutorial::HideStep(step);
    Tutorial::DisableStep(step);
}

void GameUi::OpenAndHoldPanel(InventoryPanelBase *panel) {
    if (auto *inventory = dynamic_cast<InventoryPanel *>(panel)) inventory->OpenAndHold();
}

std::wstring GameUi::ItemLargeImageId(const std::wstring &itemId) {
    return WidenString(InventoryPanel::SlotImageFor(itemId, true));
}

Vec2 GameUi::LargeItemSize() {
    return InventoryPanel::LargeItemSize();
}

BaseGameObj *GameUi::CreateHintButton(HoGameScene *scene, const std::wstring &keyPrefix, bool hintKind,
                                      HintPanelBtn_listener *listener) {
    return new HintPanelBtn(scene, keyPrefix, hintKind, listener);
}

// False means that the object is no HintPanelBtn; it does not report whether charging is on.
bool GameUi::SetHintButtonCharging(BaseGameObj *button, bool on) {
    auto *hint = dynamic_cast<HintPanelBtn *>(button);
    if (!hint) return false;
    hint->SetChargingEnabled(on);
    return true;
}

void GameUi::RestoreCompletionWindow(KeySceneBase *scene) {
    HidenCompleteWindow::RestoreIfOpen(scene);
}

void GameUi::ShowRemark(const std::wstring &textKey, float delay) {
    HoMsg::ShowText(textKey, delay);
}

void GameUi::HideRemark() {
    HoMsg::HideMessage();
}

// The kind picks the class and its constructor arguments, then the settings common to all kinds
// are written through the base pointer. The record is not used: the setup alone describes the
// catcher.
BaseGameObj *GameUi::CreateCatcher(HoGameScene *scene, const CatcherSetup &setup,
                                   const SceneObjectRecord *record) {
    (void)record;
    MotionCatcher *catcher = nullptr;
    switch (setup.kind) {
    case CatcherSetup::Teleport: {
        // A negative direction means none was given. With -1 the constructor receives 2, while the
        // test near the end leaves mWalkDirection as the constructor set it; with 3 both receive
        // 3.
        const int direction = setup.walkDirection >= 0 ? setup.walkDirection : 2;
        auto *teleport = new MotionCatcherTeleport(scene, setup.glintName, direction, setup.targetSceneId,
                                                   setup.hoEntrance, setup.arrowRotation, setup.listener,
                                                   setup.name, setup.motionKind, setup.sparkle);
        // These fields exist on the teleport class and are not constructor arguments, so they are
        // filled in before the pointer is narrowed to MotionCatcher.
        teleport->mIndoor = setup.indoor;
        teleport->mHintFrom = setup.hintFrom;
        teleport->mHintTo = setup.hintTo;
        catcher = teleport;
        break;
    }
    case CatcherSetup::CloseUp:
        catcher = new MotionCatcherCloseUpper(scene, setup.glintName, setup.closeUpId, setup.listener,
                                              setup.arrowRotation, setup.noFrame, setup.frameType, setup.name,
                                              setup.motionKind);
        break;
    // Any kind other than the two above becomes a plain catcher, so the pointer is set on every
    // path when the shared fields are written.
    default:
        catcher = new MotionCatcher(scene, setup.glintName, setup.listener, setup.name, setup.motionKind,
                                    setup.arrowRotation, setup.sparkle);
        break;
    }
    // Zero is a real value here; only a negative one keeps what the constructor chose. The glint
    // point below has no such marker and is always copied.
    if (setup.cursorKind >= 0) catcher->mCursorKind = setup.cursorKind;
    if (setup.walkDirection >= 0) catcher->mWalkDirection = setup.walkDirection;
    catcher->mGlintPoint = setup.glintPoint;
    return catcher;
}

AnimSprite *GameUi::CreatePickUp(HoGameScene *scene, const std::wstring &glintName,
                                 const SceneObjectRecord *record) {
    (void)record;
    return new PickUpObject(scene, glintName);
}

AnimSprite *GameUi::CreateFgBranch(HoGameScene *scene, float pivotX, float pivotY,
                                   const SceneObjectRecord *record) {
    (void)record;
    return new FgBranch(scene, pivotX, pivotY);
}

// The four catcher calls below go through this virtual method, so overriding it changes what they
// all accept.
MotionCatcher *GameUi::AsCatcher(BaseGameObj *obj) {
    return dynamic_cast<MotionCatcher *>(obj);
}

// The result says whether the object is a catcher, not whether its state changed: enabling an
// enabled one still returns true.
bool GameUi::EnableCatcher(BaseGameObj *obj) {
    MotionCatcher *catcher = AsCatcher(obj);
    if (catcher) catcher->Enable();
    return catcher != nullptr;
}

bool GameUi::DisableCatcher(BaseGameObj *obj, bool noMouse) {
    MotionCatcher *catcher = AsCatcher(obj);
    if (catcher) catcher->Disable(noMouse);
    return catcher != nullptr;
}

// The kind is stored as given. A negative value does not mean "keep the present one", as it does
// in CreateCatcher.
bool GameUi::SetCatcherCursorKind(BaseGameObj *obj, int kind) {
    MotionCatcher *catcher = AsCatcher(obj);
    if (catcher) catcher->mCursorKind = kind;
    return catcher != nullptr;
}

// This only sets the flag; there is no matching call here to clear it.
bool GameUi::MarkCloseUpCatcher(BaseGameObj *obj) {
    MotionCatcher *catcher = AsCatcher(obj);
    if (catcher) catcher->mCloseUpFlag = true;
    return catcher != nullptr;
}

// Removing the glint also returns true, since the result only tells whether the object is a
// pick-up.
bool GameUi::SetPickUpGlint(BaseGameObj *obj, bool on) {
    auto *pickUp = dynamic_cast<PickUpObject *>(obj);
    if (!pickUp) return false;
    if (on)
        pickUp->AddGlint();
    else
        pickUp->RemoveGlint();
    return true;
}

bool GameUi::SetPickUpCloseUp(BaseGameObj *obj, CloseUpLoaderBase *closeUp) {
    auto *pickUp = dynamic_cast<PickUpObject *>(obj);
    if (pickUp) pickUp->SetCloseUp(closeUp);
    return pickUp != nullptr;
}

} // namespace Mire
