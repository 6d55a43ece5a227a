/*
 * Keeps groups of scene objects in step with a container that is open or closed. ContainerCatchers
 * takes the place of the catchers' listeners and finds the old ones by catcher name; a click goes
 * to the old listener first and changes the container afterwards. HiddenObjConteiner2 holds one
 * list of flagged entries and does nothing when it is already in the requested state.
 * HiddenObjectContainer holds separate items and decorations for each side and applies its look on
 * every call. Both read their state from a scene variable and drop found items before a side is
 * hidden.
 */
#include "gameui/HiddenContainer.h"

#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/ObjMouseListener.h"
#include "objects/QuibScene.h"
#include "platform/KMiscTools.h"
#include "scenes/HoGameScene.h"

#include <algorithm>

namespace Mire {

namespace {

constexpr float kClickSeconds = 0.25f;

bool IsShown(const BaseGameObj *obj) {
    return obj->mVisible && obj->mAlpha > 0;
}

// Copies char by char without decoding, so it suits ids in plain ASCII.
std::wstring Widen(const std::string &text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace

void HidenObjectToggle(BaseGameObj *obj, HoGameScene *scene, bool inside) {
    // The cast also gives null for a null scene, so the test below covers both pointers before the
    // scene is used.
    auto *hooks = dynamic_cast<HiddenObjectSceneHooks *>(scene);
    if (!obj || !hooks) return;
    if (hooks->IsHiddenObject(obj)) SetSceneVarBool(Widen(scene->GetObjectId(obj)) + L"_inContainer", inside);
    hooks->RefreshPanel();
}

// ---- catchers -------------------------------------------------------------------------------------------

void ContainerCatchers::Install(MotionCatcher *openCatcher, MotionCatcher *closeCatcher, bool closeFirst) {
    mCloseFirst = closeFirst;
    mOpenCatcher = openCatcher;
    mCloseCatcher = closeCatcher;
    // The flags keep an absent catcher, whose saved name is empty, from matching a report with an
    // empty name.
    mHasOpen = openCatcher != nullptr;
    mHasClose = closeCatcher != nullptr;
    if (openCatcher) {
        mOpenName = openCatcher->mCatcherName;
        mOpenListener = openCatcher->mListener;
        // The old listener must be read before this line. Saving this object in its place would
        // make each forwarded report call itself without end.
        openCatcher->mListener = this;
    }
    if (closeCatcher) {
        mCloseName = closeCatcher->mCatcherName;
        // One catcher for both: its listener was already taken over above.
        mCloseListener = closeCatcher == openCatcher ? mOpenListener : closeCatcher->mListener;
        closeCatcher->mListener = this;
    }
}

void ContainerCatchers::SetCatchers(bool open) {
    MotionCatcher *toDisable = open ? mOpenCatcher.Get() : mCloseCatcher.Get();
    MotionCatcher *toEnable = open ? mCloseCatcher.Get() : mOpenCatcher.Get();
    // Disabling comes first because both pointers may be the same catcher; in the other order a
    // shared catcher would end up disabled after every change.
    if (toDisable) toDisable->Disable(true);
    if (toEnable) toEnable->Enable();
}

MotionCatcherEventListener *ContainerCatchers::FindSavedListener(const std::string &name) const {
    const bool openMatches = mHasOpen && name == mOpenName;
    const bool closeMatches = mHasClose && name == mCloseName;
    // The order matters only when two different catchers carry the same name. With one shared
    // catcher both saved listeners are the same.
    if (mCloseFirst) {
        if (closeMatches) return mCloseListener;
        if (openMatches) return mOpenListener;
    } else {
        if (openMatches) return mOpenListener;
        if (closeMatches) return mCloseListener;
    }
    return nullptr;
}

void ContainerCatchers::OnCatcherHover(const std::string &name, bool on) {
    // A catcher that had no listener before installation also gives null, and its report ends
    // here. The other forwarding methods work the same way.
    if (auto *listener = FindSavedListener(name)) listener->OnCatcherHover(name, on);
}
void ContainerCatchers::OnCatcherDrag(const std::string &name, float progress) {
    if (auto *listener = FindSavedListener(name)) listener->OnCatcherDrag(name, progress);
}
void ContainerCatchers::OnCloseUpCatcherHover(const std::string &name, bool on) {
    if (auto *listener = FindSavedListener(name)) listener->OnCloseUpCatcherHover(name, on);
}
void ContainerCatchers::OnCloseUpCatcherClick(const std::string &name, bool success) {
    if (auto *listener = FindSavedListener(name)) listener->OnCloseUpCatcherClick(name, success);
}
void ContainerCatchers::OnCloseUpCatcherDrag(const std::string &name, float progress) {
    if (auto *listener = FindSavedListener(name)) listener->OnCloseUpCatcherDrag(name, progress);
}

// ---- HiddenObjConteiner2 --------------------------------------------------------------------------------

HiddenObjConteiner2::HiddenObjConteiner2(HoGameScene *scene, const std::wstring &stateKey,
                                         MotionCatcher *openCatcher, MotionCatcher *closeCatcher,
                                         bool startsOpen)
    : BaseGameObj(scene), mHoScene(scene), mStateKey(stateKey), mStartsOpen(startsOpen) {
    mVisible = false;
    mUsesGuiClock = true;
    scene->AddToRender(0, this);
    Install(openCatcher, closeCatcher, false);
    // Needs the handles that Install has just filled. Only the catchers are set, since the entry
    // list is still empty; each object gets its look when it is added.
    SetCatchers(IsOpenNow());
}

bool HiddenObjConteiner2::IsOpenNow() const {
    // With mStartsOpen true, an unset variable reads false, and false != true gives open. Closing
    // stores false != true, which is true, and reading that back gives true != true, which is
    // closed.
    return GetSceneVarBool(mStateKey, false) != mStartsOpen;
}

void HiddenObjConteiner2::SetOpenState(bool open) {
    SetSceneVarBool(mStateKey, open != mStartsOpen);
}

void HiddenObjConteiner2::AddObject(BaseGameObj *obj, bool hideWhenClosed) {
    if (!obj || !IsShown(obj)) return;
    if (!obj->IsMouseActive()) {
        // The last three flags mean shown while open, mouse blocking while closed, and no blocking
        // while open.
        AddObjectWithState(obj, hideWhenClosed, true, true, false);
        return;
    }
    mEntries.push_back({obj, kPlain, hideWhenClosed, true, false, false});
    ApplyObjectState(mEntries.back(), IsOpenNow(), 0, true);
}

void HiddenObjConteiner2::AddObjectWithState(BaseGameObj *obj, bool f1, bool f2, bool f3, bool f4) {
    if (!obj) return;
    mEntries.push_back({obj, kSwitch, f1, f2, f3, f4});
    ApplyObjectState(mEntries.back(), IsOpenNow(), 0, true);
}

void HiddenObjConteiner2::ApplyObjectState(const Entry &entry, bool open, float seconds, bool instant) {
    (void)instant; // only nested containers, which no scene builds, tell instant changes apart
    BaseGameObj *obj = entry.object.Get();
    if (!obj) return;
    // AddObject makes plain entries with f2 true. Open then means alpha 255, mouse on and not
    // locked in the container; closed means mouse off, locked, and alpha 0 if f1 is set or 255 if
    // not.
    if (entry.kind == kPlain) {
        if (open) {
            obj->FadeTo(entry.f2 ? 255 : 0, seconds, 0);
            obj->SetMouseEnabled(entry.f2);
            HidenObjectToggle(obj, mHoScene, !entry.f2);
        } else {
            obj->FadeTo(entry.f1 ? 0 : 255, seconds, 0);
            obj->SetMouseEnabled(!entry.f2);
            HidenObjectToggle(obj, mHoScene, entry.f2);
        }
    } else if (entry.kind == kSwitch) {
        // Equal values show the object: an entry with f2 false gets alpha 255 while closed and 0
        // while open.
        obj->FadeTo(open == entry.f2 ? 255 : 0, seconds, 0);
        obj->SetMouseBlocking(open ? entry.f4 : entry.f3);
        if (!obj->GetMouseListener()) obj->SetMouseListener(ObjMouseListener::GetNullListener());
    }
}

// The argument is the state being left, not the one being entered. Entries whose object is gone
// are dropped in either case. On leaving the open state, a plain entry with f2 that has lost its
// mouse input is dropped too, so a found item is not faded back in later.
void HiddenObjConteiner2::CompactObjects(bool open) {
    std::erase_if(mEntries, [open](const Entry &entry) {
        const BaseGameObj *obj = entry.object.Get();
        if (!obj) return true;
        if (entry.kind != kPlain || obj->IsMouseActive()) return false;
        return open ? entry.f2 : !entry.f1;
    });
}

void HiddenObjConteiner2::Open(float seconds) {
    if (IsOpenNow()) return;
    CompactObjects(false);
    SetOpenState(true);
    SetCatchers(true);
    for (const Entry &entry : mEntries)
        ApplyObjectState(entry, true, seconds, false);
}

void HiddenObjConteiner2::Close(float seconds) {
    if (!IsOpenNow()) return;
    // Must run before the entries change: ApplyObjectState turns the items' mouse input off, after
    // which a found item looks the same as one shut inside.
    CompactObjects(true);
    SetOpenState(false);
    SetCatchers(false);
    for (const Entry &entry : mEntries)
        ApplyObjectState(entry, false, seconds, false);
}

void HiddenObjConteiner2::OnCatcherClick(const std::string &name, bool success) {
    MotionCatcherEventListener *previous = FindSavedListener(name);
    // Null also comes back for a catcher that had no listener before, so such a click does not
    // move the container.
    if (!previous) return;
    previous->OnCatcherClick(name, success);
    // A shared catcher has one name for both directions, so the current state decides. The first
    // test keeps two empty handles from passing as one catcher.
    if (mOpenCatcher.Get() && mOpenCatcher.Get() == mCloseCatcher.Get()) {
        if (IsOpenNow())
            Close(kClickSeconds);
        else
            Open(kClickSeconds);
    } else if (name == mOpenName) {
        Open(kClickSeconds);
    } else if (name == mCloseName) {
        Close(kClickSeconds);
    }
}

// ---- HiddenObjectContainer ------------------------------------------------------------------------------

HiddenObjectContainer::HiddenObjectContainer(HoGameScene *scene, const std::wstring &stateKey,
                                             MotionCatcher *openCatcher, MotionCatcher *closeCatcher,
                                             BaseGameObj *closedCover, BaseGameObj *openCover,
                                             const std::vector<BaseGameObj *> &openSet,
                                             const std::vector<BaseGameObj *> &closedSet,
                                             const std::vector<BaseGameObj *> &openDecorations,
                                             const std::vector<BaseGameObj *> &closedDecorations)
    : BaseGameObj(scene), mHoScene(scene), mStateKey(stateKey), mClosedCover(closedCover),
      mOpenCover(openCover) {
    mVisible = false;
    mUsesGuiClock = true;
    scene->AddToRender(0, this);
    Install(openCatcher, closeCatcher, true);
    // The given decorations must be in their lists before the sets are sorted, because sorting may
    // call RemoveShadow, which searches those lists.
    for (BaseGameObj *obj : openDecorations)
        mOpenDecorations.emplace_back(obj);
    for (BaseGameObj *obj : closedDecorations)
        mClosedDecorations.emplace_back(obj);
    const auto sort = [this](const std::vector<BaseGameObj *> &given, List &items, List &decorations) {
        for (BaseGameObj *obj : given) {
            if (!obj) {
                KMiscTools::showMessageBox("HiddenContainerError", "WrongObject");
                continue;
            }
            // An object that is already hidden joins no list, so Apply won't fade it back in, and
            // its shadow goes with it.
            if (!IsShown(obj))
                RemoveShadow(mHoScene->GetObjectId(obj));
            else if (obj->IsMouseActive())
                items.emplace_back(obj);
            else
                decorations.emplace_back(obj);
        }
    };
    sort(openSet, mOpenItems, mOpenDecorations);
    sort(closedSet, mClosedItems, mClosedDecorations);
    // Puts the stored state on screen at once. The items sorted above still have their mouse
    // input, so the clean-up in Apply keeps them.
    Apply(IsOpen(), 0);
}

bool HiddenObjectContainer::IsOpen() const {
    return GetSceneVarBool(mStateKey, false);
}

void HiddenObjectContainer::SetOpen(bool open) {
    SetSceneVarBool(mStateKey, open);
}

// Changes only the look. A caller that wants the state remembered must also call SetOpen, as
// OnCatcherClick does.
void HiddenObjectContainer::Open(float seconds) {
    Apply(true, seconds);
}

void HiddenObjectContainer::Close(float seconds) {
    Apply(false, seconds);
}

void HiddenObjectContainer::RemoveShadow(const std::string &objectName) {
    // Calling back() on an empty string is undefined, and this test rules that out.
    if (objectName.empty()) return;
    std::string shadow = objectName;
    shadow.back() = 's';
    for (List *list : {&mOpenDecorations, &mClosedDecorations}) {
        const auto it = std::find_if(list->begin(), list->end(), [&](const ObjHandle<BaseGameObj> &obj) {
            return obj.Get() && mHoScene->GetObjectId(obj.Get()) == shadow;
        });
        if (it != list->end()) {
            // Only the handle is dropped, so the shadow object stays as it is and later changes no
            // longer fade it. The search stops at the first match, with the open decorations
            // searched first.
            list->erase(it);
            return;
        }
    }
}

void HiddenObjectContainer::ApplyCover(BaseGameObj *cover, bool shown, float seconds) {
    if (!cover) return;
    cover->FadeTo(shown ? 255 : 0, seconds, 0);
    // Blocking follows visibility, so a faded-out cover does not hold the mouse back from what
    // lies under it.
    cover->SetMouseBlocking(shown);
    if (!cover->GetMouseListener()) {
        cover->SetMouseListener(ObjMouseListener::GetNullListener());
        cover->SetMouseEnabled(true);
    }
}

void HiddenObjectContainer::Apply(bool open, float seconds) {
    // Found items (their mouse input taken by the scene) of the side that is going away leave for good.
    List &leaving = open ? mClosedItems : mOpenItems;
    // Apply(true) checks the closed items here, while their mouse input is still on; the items
    // step below turns it off and would make every one look found. RemoveShadow erases from the
    // decoration lists only, so it does not disturb the list being walked.
    std::erase_if(leaving, [this](const ObjHandle<BaseGameObj> &obj) {
        if (obj.Get() && obj->IsMouseActive()) return false;
        if (obj.Get()) RemoveShadow(mHoScene->GetObjectId(obj.Get()));
        return true;
    });
    SetCatchers(open);
    ApplyCover(mClosedCover.Get(), !open, seconds);
    ApplyCover(mOpenCover.Get(), open, seconds);
    const auto items = [&](List &list, bool shown) {
        for (auto &obj : list) {
            if (!obj.Get()) continue;
            obj->FadeTo(shown ? 255 : 0, seconds, 0);
            obj->SetMouseEnabled(shown);
            // An item of the hidden side counts as locked in the container, and one of the shown
            // side as free.
            HidenObjectToggle(obj.Get(), mHoScene, !shown);
        }
    };
    items(mOpenItems, open);
    items(mClosedItems, !open);
    // Decorations only fade; their mouse settings are left alone.
    for (auto &obj : mOpenDecorations)
        if (obj.Get()) obj->FadeTo(open ? 255 : 0, seconds, 0);
    for (auto &obj : mClosedDecorations)
        if (obj.Get()) obj->FadeTo(open ? 0 : 255, seconds, 0);
}

void HiddenObjectContainer::OnCatcherClick(const std::string &name, bool success) {
    MotionCatcherEventListener *previous = FindSavedListener(name);
    if (!previous) return;
    previous->OnCatcherClick(name, success);
    // FindSavedListener lets only the two catcher names through, so a name other than the close
    // one belongs to the open catcher. The state is stored separately because Apply changes only
    // the look.
    const bool open = name != mCloseName;
    SetOpen(open);
    Apply(open, kClickSeconds);
}

} // namespace Mire
