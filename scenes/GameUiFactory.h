// Mire::GameUiFactory: how the scene framework builds and drives the objects of the in-game interface
// (remark strip, HUD and hint buttons, inventory panel, catchers, pick-ups, foreground branches, the
// hidden-object completion window) without linking to the layer that implements them. The in-game
// interface provides the implementation (Mire::GameUi) and the front end or a test kit installs it with
// SetGameUiFactory; with none installed, scenes build without those objects. Every operation has a
// neutral default, so an implementation overrides what it provides. Not owned by the scenes; main thread.
#pragma once

#include "platform/MireMatrix.h" // Vec2

#include <string>

namespace Mire {

class AnimSprite;
class BaseGameObj;
class CloseUpLoaderBase;
class HintPanelBtn_listener;
class HoGameScene;
class InventoryPanelBase;
class InventoryPanelListener;
class KeySceneBase;
class MotionCatcher;
class MotionCatcherEventListener;
struct SceneObjectRecord;

// Everything a catcher is built with, worked out by the scene's object factory from its record (or by
// the scene for its back catcher). The creator makes the catcher of the kind and applies every field;
// the caller then places it (position, size, layers, hit polygon, rotation) like any other object.
struct CatcherSetup {
    enum Kind { Click = 0, Teleport = 1, CloseUp = 2 };
    Kind kind = Click;
    std::wstring glintName; // the close-up the glint point belongs to; empty: the scene
    std::string name;       // reported to the listener
    MotionCatcherEventListener *listener = nullptr; // not owned; null lets the catcher act by itself
    int motionKind = 1;
    float arrowRotation = 0;
    bool sparkle = true;
    int cursorKind = -1;    // -1 keeps the catcher's own (3 click, 0 close-up, 1 or 0 teleport)
    int walkDirection = -1; // -1 keeps the catcher's own (2)
    Vec2 glintPoint;        // normalised local coordinates
    bool forcedBlockMouse = false;
    // Teleport catchers.
    std::wstring targetSceneId;
    bool hoEntrance = false;       // leads into a hidden-object scene: zoom cursor and the entrance sparkle
    bool indoor = false;           // chooses the entrance effect
    std::wstring hintFrom, hintTo; // a hint path opened and closed with the catcher; empty: none
    // Close-up catchers.
    std::wstring closeUpId;
    std::string frameType = "square";
    bool noFrame = false;
};

class GameUiFactory {
public:
    virtual ~GameUiFactory() = default;

    // Furniture every playable scene builds in its constructor.
    virtual void CreateRemarkStrip(HoGameScene *scene) { (void)scene; }
    virtual BaseGameObj *CreateJournalButton(HoGameScene *scene) { return (void)scene, nullptr; }
    virtual BaseGameObj *CreateMenuButton(HoGameScene *scene) { return (void)scene, nullptr; }
    virtual void ClearTutorialSteps() {}
    // A location's inventory panel; the panel adds the listener.
    virtual InventoryPanelBase *CreateInventoryPanel(KeySceneBase *scene, InventoryPanelListener *listener) {
        return (void)scene, (void)listener, nullptr;
    }
    // The panel as the scene's object (its render-list object); null when it is none.
    virtual BaseGameObj *GetPanelObject(InventoryPanelBase *panel) { return (void)panel, nullptr; }
    // The hint button (hintKind) or the skip button of a scene, with the prefix of its saved keys.
    virtual BaseGameObj *CreateHintButton(HoGameScene *scene, const std::wstring &keyPrefix, bool hintKind,
                                          HintPanelBtn_listener *listener) {
        return (void)scene, (void)keyPrefix, (void)hintKind, (void)listener, nullptr;
    }
    // A hint or skip button's charging on or off; false for an object that is none.
    virtual bool SetHintButtonCharging(BaseGameObj *button, bool on) { return (void)button, (void)on, false; }
    // An open hidden-object completion window of an earlier scene laid over this location again.
    virtual void RestoreCompletionWindow(KeySceneBase *scene) { (void)scene; }

    // The heroine's remark strip of the current scene.
    virtual void ShowRemark(const std::wstring &textKey, float delay) { (void)textKey, (void)delay; }
    virtual void HideRemark() {}

    // Objects of scene and close-up files. The record is the object's own (it may be null for objects the
    // scene makes in code). A pick-up and a branch are returned for the caller to place and picture.
    virtual BaseGameObj *CreateCatcher(HoGameScene *scene, const CatcherSetup &setup,
                                       const SceneObjectRecord *record) {
        return (void)scene, (void)setup, (void)record, nullptr;
    }
    virtual AnimSprite *CreatePickUp(HoGameScene *scene, const std::wstring &glintName,
                                     const SceneObjectRecord *record) {
        return (void)scene, (void)glintName, (void)record, nullptr;
    }
    virtual AnimSprite *CreateFgBranch(HoGameScene *scene, float pivotX, float pivotY,
                                       const SceneObjectRecord *record) {
        return (void)scene, (void)pivotX, (void)pivotY, (void)record, nullptr;
    }

    // Acting on them. Each answers null or false for an object that is not of the kind.
    virtual MotionCatcher *AsCatcher(BaseGameObj *obj) { return (void)obj, nullptr; }
    virtual bool EnableCatcher(BaseGameObj *obj) { return (void)obj, false; }
    virtual bool DisableCatcher(BaseGameObj *obj, bool noMouse) { return (void)obj, (void)noMouse, false; }
    virtual bool SetCatcherCursorKind(BaseGameObj *obj, int kind) { return (void)obj, (void)kind, false; }
    // Marks a catcher of a close-up: its reports use the close-up operations of the listener.
    virtual bool MarkCloseUpCatcher(BaseGameObj *obj) { return (void)obj, false; }
    // A pick-up's glint point on or off.
    virtual bool SetPickUpGlint(BaseGameObj *obj, bool on) { return (void)obj, (void)on, false; }
    // The close-up that a pick-up lies in (it tells the close-up when it is taken).
    virtual bool SetPickUpCloseUp(BaseGameObj *obj, CloseUpLoaderBase *closeUp) {
        return (void)obj, (void)closeUp, false;
    }
};

// The installed implementation, or null. Not owned: the installer keeps it alive while scenes run.
void SetGameUiFactory(GameUiFactory *factory);
GameUiFactory *GetGameUiFactory();

} // namespace Mire
