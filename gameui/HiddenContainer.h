// Hidden-object containers: invisible controllers of a drawer, box, door or lid in a hidden-object scene.
// One catcher opens, one (or the same) closes, and a set of scene objects follows the state, which is a
// scene variable so the container comes back as the player left it. Each container sits between its
// catchers and their previous listeners, forwarding every report. They neither own nor delete their
// catchers or objects and live in the scene's object list (GUI layer 0, GUI clock). Main thread only.
#pragma once

#include "objects/BaseGameObj.h"
#include "objects/ObjHandle.h"
#include "scenes/MotionCatcherEventListener.h"

#include <string>
#include <vector>

namespace Mire {

class HoGameScene;
class MotionCatcher;

// Implemented by the hidden-object scene base: which objects are to be found and the twelve name-panel
// slots that show them.
class HiddenObjectSceneHooks {
public:
    virtual ~HiddenObjectSceneHooks() = default;
    virtual bool IsHiddenObject(const BaseGameObj *obj) const = 0;
    virtual void RefreshPanel() = 0;
};

// inside: the object is locked in its container. For a hidden object of the scene the scene variable
// "<object id>_inContainer" becomes inside; the name panel is refreshed for every object. Scenes without
// the hooks ignore it.
void HidenObjectToggle(BaseGameObj *obj, HoGameScene *scene, bool inside);

// Shared by both containers: installing itself in front of the catchers and forwarding their reports.
class ContainerCatchers : public MotionCatcherEventListener {
public:
    // The previous listener of the catcher of that name; null for another name.
    MotionCatcherEventListener *FindSavedListener(const std::string &name) const;

    void OnCatcherHover(const std::string &name, bool on) override;
    void OnCatcherDrag(const std::string &name, float progress) override;
    void OnCloseUpCatcherHover(const std::string &name, bool on) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherDrag(const std::string &name, float progress) override;

protected:
    void Install(MotionCatcher *openCatcher, MotionCatcher *closeCatcher, bool closeFirst);
    // The open catcher out of play and the close catcher in play when open, the reverse when closed.
    void SetCatchers(bool open);

    ObjHandle<MotionCatcher> mOpenCatcher, mCloseCatcher;
    std::string mOpenName, mCloseName;
    MotionCatcherEventListener *mOpenListener = nullptr, *mCloseListener = nullptr;
    bool mCloseFirst = false;
    bool mHasOpen = false, mHasClose = false;
};

class HiddenObjConteiner2 : public BaseGameObj, public ContainerCatchers {
public:
    // startsOpen inverts the stored value, so that a fresh container is open.
    HiddenObjConteiner2(HoGameScene *scene, const std::wstring &stateKey, MotionCatcher *openCatcher,
                        MotionCatcher *closeCatcher, bool startsOpen);

    // Only a visible object with alpha above 0 is taken. A clickable one is a plain entry (hidden while
    // closed when hideWhenClosed), any other a switch entry shown while open.
    void AddObject(BaseGameObj *obj, bool hideWhenClosed);
    // A switch entry: f2 shown while open (else while closed), f3 / f4 mouse blocking while closed / open.
    void AddObjectWithState(BaseGameObj *obj, bool f1, bool f2, bool f3, bool f4);
    void Open(float seconds);
    void Close(float seconds);
    bool IsOpen() const { return IsOpenNow(); }
    bool IsOpenNow() const;
    void SetOpenState(bool open);

    void OnCatcherClick(const std::string &name, bool success) override;

private:
    enum EntryKind { kNested = 0, kPlain = 1, kSwitch = 2 };
    struct Entry {
        ObjHandle<BaseGameObj> object;
        int kind;
        bool f1, f2, f3, f4;
    };
    void ApplyObjectState(const Entry &entry, bool open, float seconds, bool instant);
    void CompactObjects(bool open);

    HoGameScene *mHoScene;
    std::wstring mStateKey;
    bool mStartsOpen;
    std::vector<Entry> mEntries;
};

class HiddenObjectContainer : public BaseGameObj, public ContainerCatchers {
public:
    HiddenObjectContainer(HoGameScene *scene, const std::wstring &stateKey, MotionCatcher *openCatcher,
                          MotionCatcher *closeCatcher, BaseGameObj *closedCover, BaseGameObj *openCover,
                          const std::vector<BaseGameObj *> &openSet,
                          const std::vector<BaseGameObj *> &closedSet,
                          const std::vector<BaseGameObj *> &openDecorations,
                          const std::vector<BaseGameObj *> &closedDecorations);

    // Both re-apply their look whatever the stored state.
    void Open(float seconds);
    void Close(float seconds);
    bool IsOpen() const;
    void SetOpen(bool open);
    // Drops the shadow of the named object (its id with the last letter made "s") from the decorations.
    void RemoveShadow(const std::string &objectName);

    void OnCatcherClick(const std::string &name, bool success) override;

private:
    using List = std::vector<ObjHandle<BaseGameObj>>;
    void Apply(bool open, float seconds);
    void ApplyCover(BaseGameObj *cover, bool shown, float seconds);

    HoGameScene *mHoScene;
    std::wstring mStateKey;
    ObjHandle<BaseGameObj> mClosedCover, mOpenCover;
    List mOpenItems, mClosedItems, mOpenDecorations, mClosedDecorations;
};

} // namespace Mire
