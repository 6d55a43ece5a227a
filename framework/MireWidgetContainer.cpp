/*
 * Keeps a tree of widgets and runs updating, drawing and redraw marking through it. A container's
 * list goes from back to front, lower mPriority first, and later children are drawn over earlier
 * ones. Dirty marks climb to the root, which also marks those of its children that overlap the
 * changed one. Adding and removing set a child's parent and manager and pass the news down its
 * subtree. The update walks keep their place in mUpdateIterator, so a child must be taken out
 * through UnlinkChild or ReleaseChildren.
 */
#include "framework/MireWidgetContainer.h"

#include "framework/MireGraphics.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"

#include <algorithm>
#include <iterator>

namespace Mire {

int WidgetContainer::sTraverseCount = 0;

namespace {

// Applies a container's flag changes to the record for the length of one call.
class ScopedFlags {
public:
    // Saves both flag sets before changing them, so that the destructor gives the caller's flags
    // back for the next sibling. mIsOver isn't saved, so a change to it outlasts the call.
    ScopedFlags(ModalFlags *flags, const FlagsMod &mod)
        : mFlags(flags), mOver(flags->mOverFlags), mUnder(flags->mUnderFlags) {
        flags->mOverFlags = GetModFlags(flags->mOverFlags, mod);
        flags->mUnderFlags = GetModFlags(flags->mUnderFlags, mod);
    }
    ~ScopedFlags() {
        mFlags->mOverFlags = mOver;
        mFlags->mUnderFlags = mUnder;
    }
    ScopedFlags(const ScopedFlags &) = delete;
    ScopedFlags &operator=(const ScopedFlags &) = delete;

private:
    ModalFlags *mFlags;
    int mOver, mUnder;
};

// Depth-first search for whichever of a and b comes first; 0 none, 1 a, 2 b.
int FirstOf(const WidgetContainer *container, const Widget *a, const Widget *b) {
    // A child is compared before its own children are searched, so a parent comes before its
    // descendants, as it does in drawing.
    for (Widget *child : container->mWidgets) {
        if (child == a) return 1;
        if (child == b) return 2;
        if (const int found = FirstOf(child, a, b)) return found;
    }
    return 0;
}

bool Overlap(const WidgetRect &a, const WidgetRect &b) {
    // Rectangles that only touch don't overlap: x 0 with width 10 and x 10 share no column.
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
           b.mY < a.mY + a.mHeight;
}

} // namespace

WidgetContainer::~WidgetContainer() {
    // For a Widget the list is already empty here, because ~Widget releases the children first.
    ReleaseChildren();
}

void WidgetContainer::ReleaseChildren() {
    WidgetManager *manager = mWidgetManager;
    // A manager going away has already removed its children; here it is only a widget's manager.
    if (manager == this) manager = nullptr;
    // The loop runs on a copy, and the list is emptied first, so calls made from the loop find no
    // children here.
    const std::list<Widget *> children = mWidgets;
    mWidgets.clear();
    mUpdateIterator = mWidgets.end();
    // Keeps a running update walk from stepping past the end iterator.
    mUpdateIteratorModified = true;
    for (Widget *child : children) {
        if (manager && child->mWidgetManager) {
            // Told while its manager pointer is still set; the pointer is cleared last.
            child->RemovedFromManager(manager);
            manager->DisableWidget(child);
            child->mWidgetManager = nullptr;
        }
        child->mParent = nullptr;
    }
}

WidgetRect WidgetContainer::GetRect() {
    return WidgetRect{mX, mY, mWidth, mHeight};
}

bool WidgetContainer::Intersects(WidgetContainer *other) {
    return Overlap(GetRect(), other->GetRect());
}

void WidgetContainer::InsertByPriority(Widget *widget, bool beforeEqual) {
    // With priorities 0, 1, 1, 2, a new 1 goes to index 1 when beforeEqual is set and to index 3
    // otherwise.
    auto it = mWidgets.begin();
    if (beforeEqual)
        while (it != mWidgets.end() && (*it)->mPriority < widget->mPriority)
            ++it;
    else
        while (it != mWidgets.end() && (*it)->mPriority <= widget->mPriority)
            ++it;
    mWidgets.insert(it, widget);
}

void WidgetContainer::UnlinkChild(Widget *widget) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end()) return;
    // Erasing the node would invalidate the walk's iterator, so it moves on first. The flag then
    // stops the walk from advancing a second time, which would skip the next sibling.
    if (it == mUpdateIterator) {
        ++mUpdateIterator;
        mUpdateIteratorModified = true;
    }
    mWidgets.erase(it);
}

void WidgetContainer::AddWidget(Widget *widget) {
    if (!widget || HasWidget(widget)) return;
    // A widget lives in one list only: taking it from another parent keeps that parent's list clean.
    if (widget->mParent) widget->mParent->RemoveWidget(widget);
    InsertByPriority(widget, false);
    // Set before the calls below, so that OnFirstAdded and AddedToManager already see the parent
    // and manager.
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    // The mark survives removal, so moving to another parent doesn't call OnFirstAdded again.
    if (!widget->mHasAlreadyBeenAdded) {
        widget->mHasAlreadyBeenAdded = true;
        widget->OnFirstAdded();
    }
    if (mWidgetManager) {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RefreshMouseOver();
    }
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget *widget) {
    if (!HasWidget(widget)) return;
    if (WidgetManager *manager = mWidgetManager) {
        widget->RemovedFromManager(manager);
        manager->DisableWidget(widget);
        // Needs the parent pointer and the list entry, which are therefore dropped only
        // afterwards: the marking climbs through mParent and finds the neighbours in its list.
        widget->MarkDirtyFull();
        widget->mWidgetManager = nullptr;
    }
    widget->mParent = nullptr;
    UnlinkChild(widget);
}

bool WidgetContainer::HasWidget(Widget *widget) {
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive) {
    // Takes the front child anew each round, so no iterator has to survive the calls made by
    // RemoveWidget.
    while (!mWidgets.empty()) {
        Widget *widget = mWidgets.front();
        RemoveWidget(widget);
        // Has to precede the delete. With deleteWidgets but not recursive, grandchildren are not
        // deleted: ~Widget only detaches them.
        if (recursive) widget->RemoveAllWidgets(deleteWidgets, recursive);
        if (deleteWidgets) delete widget;
    }
}

bool WidgetContainer::IsBelow(Widget *a, Widget *b) {
    // False both when b comes first and when neither is found.
    return FirstOf(this, a, b) == 1;
}

void WidgetContainer::MarkAllDirty() {
    MarkDirty();
    for (Widget *child : mWidgets) {
        // Set beforehand so that the child's own MarkDirty ends at once in MarkChildDirty, without
        // climbing or searching for overlaps.
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::BringToFront(Widget *widget) {
    if (!HasWidget(widget)) return;
    UnlinkChild(widget);
    // Goes to the front of its own priority only: children of a higher priority stay above it.
    InsertByPriority(widget, false);
    widget->ZOrderChanged();
}

void WidgetContainer::BringToBack(Widget *widget) {
    if (!HasWidget(widget)) return;
    UnlinkChild(widget);
    InsertByPriority(widget, true);
    widget->ZOrderChanged();
}

void WidgetContainer::PutNextTo(Widget *widget, Widget *reference, bool after) {
    if (widget == reference || !HasWidget(widget) || !HasWidget(reference)) return;
    UnlinkChild(widget);
    auto pos = std::find(mWidgets.begin(), mWidgets.end(), reference);
    if (after) ++pos;
    // The priority order wins over the reference.
    while (pos != mWidgets.begin() && (*std::prev(pos))->mPriority > widget->mPriority)
        --pos;
    // Take children of priority 0, 1, 2 and a widget of 1. Put after the 2, it steps back to stand
    // between 1 and 2; put before the 0, it steps forward over the 0 and stands before the 1.
    while (pos != mWidgets.end() && (*pos)->mPriority < widget->mPriority)
        ++pos;
    mWidgets.insert(pos, widget);
    widget->ZOrderChanged();
}

void WidgetContainer::PutBehind(Widget *widget, Widget *reference) {
    PutNextTo(widget, reference, false);
}

void WidgetContainer::PutInfront(Widget *widget, Widget *reference) {
    PutNextTo(widget, reference, true);
}

WidgetPoint WidgetContainer::GetAbsPos() {
    // Positions are relative to the parent: (5, 5) inside a parent at (10, 20) under a root at (0,
    // 0) gives (15, 25).
    WidgetPoint p{mX, mY};
    for (WidgetContainer *c = mParent; c; c = c->mParent) {
        p.mX += c->mX;
        p.mY += c->mY;
    }
    return p;
}

void WidgetContainer::MarkDirty() {
    if (mParent)
        mParent->MarkChildDirty(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyFull() {
    if (mParent)
        mParent->MarkChildDirtyFull(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkChildDirty(WidgetContainer *child) {
    // Also ends the recursion: the flag is set before neighbours are visited, so marking that
    // comes back to this child stops here.
    if (child->mDirty) return;
    MarkDirty();
    child->mDirty = true;
    // Overlaps are worked out only among the root's children. A deeper change counts there through
    // the ancestor that is a child of the root.
    if (mParent) return;
    // What lies below shows through, so it has to be redrawn too.
    if (child->mHasTransparencies) {
        MarkChildDirtyFull(child);
        return;
    }
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end()) return;
    // Later siblings are drawn over the child, so those that overlap it must be drawn again after
    // it.
    for (++it; it != mWidgets.end(); ++it) {
        Widget *above = *it;
        if (above->mVisible && above->Intersects(child)) MarkChildDirty(above);
    }
}

void WidgetContainer::MarkChildDirtyFull(WidgetContainer *child) {
    // Unlike MarkChildDirty, there is no early return for a child already dirty: the widgets below
    // may not have been marked yet.
    MarkDirtyFull();
    child->mDirty = true;
    if (mParent) return;
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end()) return;

    // The child's visible corners, clipped to the root.
    const int left = std::max(child->mX, 0), top = std::max(child->mY, 0);
    // The corner is inclusive: a child at x 90 with width 20 in a root 100 wide gives left 90 and
    // right 99.
    const int right = std::min(child->mX + child->mWidth, mWidth) - 1;
    const int bottom = std::min(child->mY + child->mHeight, mHeight) - 1;
    auto covers = [&](Widget *w) {
        return left >= w->mX && top >= w->mY && right < w->mX + w->mWidth && bottom < w->mY + w->mHeight;
    };
    for (auto down = it; down != mWidgets.begin();) {
        --down;
        Widget *below = *down;
        if (!below->mVisible) continue;
        // An opaque widget covering the whole visible part hides everything further down, so the
        // search stops after marking it.
        if (!below->mTransparent && !below->mHasTransparencies && covers(below)) {
            below->MarkDirty();
            break;
        }
        if (below->Intersects(child)) MarkChildDirty(below);
    }
    for (auto up = std::next(it); up != mWidgets.end(); ++up) {
        Widget *above = *up;
        if (above->mVisible && above->Intersects(child)) MarkChildDirty(above);
    }
}

void WidgetContainer::AddedToManager(WidgetManager *manager) {
    // Only descendants are handled here; the container's own pointer was set by the caller.
    for (Widget *child : mWidgets) {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager *manager) {
    for (Widget *child : mWidgets) {
        child->RemovedFromManager(manager);
        manager->DisableWidget(child);
        child->mWidgetManager = nullptr;
    }
    // The manager must not go on pointing to a widget that has left it.
    if (manager->mPopupWidget == this) manager->mPopupWidget = nullptr;
}

void WidgetContainer::UpdateAll(ModalFlags *flags) {
    ScopedFlags scoped(flags, mWidgetFlagsMod);
    if (flags->GetFlags() & WIDGETFLAGS_MARK_DIRTY) MarkDirty();
    // Runs Update once for each value of mUpdateCnt, even if the walk meets this widget again, as
    // when it is brought to the front during its own update.
    if (mWidgetManager && (flags->GetFlags() & WIDGETFLAGS_UPDATE) &&
        mLastWMUpdateCount != mWidgetManager->mUpdateCnt) {
        mLastWMUpdateCount = mWidgetManager->mUpdateCnt;
        Update();
    }
    // The walk follows mUpdateIterator, which a removal of the current child moves on.
    for (mUpdateIterator = mWidgets.begin(); mUpdateIterator != mWidgets.end();) {
        mUpdateIteratorModified = false;
        Widget *child = *mUpdateIterator;
        // From the base modal widget on, mIsOver stays true for the rest of the walk, since
        // ScopedFlags doesn't restore it.
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget) flags->mIsOver = true;
        child->UpdateAll(flags);
        if (!mUpdateIteratorModified) ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
}

void WidgetContainer::UpdateAllSmooth(ModalFlags *flags, float steps) {
    ScopedFlags scoped(flags, mWidgetFlagsMod);
    if (flags->GetFlags() & WIDGETFLAGS_UPDATE) UpdateSmooth(steps);
    for (mUpdateIterator = mWidgets.begin(); mUpdateIterator != mWidgets.end();) {
        mUpdateIteratorModified = false;
        Widget *child = *mUpdateIterator;
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget) flags->mIsOver = true;
        child->UpdateAllSmooth(flags, steps);
        if (!mUpdateIteratorModified) ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
}

void WidgetContainer::DrawAll(ModalFlags *flags, Graphics *g) {
    ScopedFlags scoped(flags, mWidgetFlagsMod);
    // Comes before Draw, so that whatever the flush draws lies under this container.
    if (mWidgetManager && mWidgetManager->mMinDeferredOverlayPriority < mZOrder)
        mWidgetManager->FlushDeferredOverlayWidgets(mZOrder);
    // The rectangle is local: the parent has already translated the origin to this child's
    // position.
    if (mClip && (flags->GetFlags() & WIDGETFLAGS_CLIP)) g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty()) {
        if (flags->GetFlags() & WIDGETFLAGS_DRAW) Draw(g);
        return;
    }
    if (flags->GetFlags() & WIDGETFLAGS_DRAW) {
        // Keeps state changes made by Draw from reaching the children. A container without
        // children skips this, as its parent pops the state right after it.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget *child : mWidgets) {
        // Tested before visibility, so even a hidden base modal widget sets mIsOver for the
        // siblings after it.
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget) flags->mIsOver = true;
        if (!child->mVisible) continue;
        g->PushState();
        g->Translate(child->mX, child->mY);
        child->DrawAll(flags, g);
        child->mDirty = false;
        g->PopState();
    }
}

void WidgetContainer::TraverseAll() {
    OnTraverse();
    // Counts containers that have children: one with two childless children adds 1.
    if (!mWidgets.empty()) ++sTraverseCount;
    for (Widget *child : mWidgets)
        child->TraverseAll();
}

} // namespace Mire
