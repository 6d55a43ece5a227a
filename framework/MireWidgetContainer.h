// The tree part of every widget: a priority-ordered list of child widgets (later in the list is drawn on
// top), a position relative to the parent, dirty marking, per-widget flag changes, and the update and draw
// recursions. A container does not own its children; whoever created a widget deletes it, and a deleted
// widget leaves the tree on its own. Main thread only.
#pragma once

#include <list>

namespace Mire {

class Graphics;
class Widget;
class WidgetManager;

// Widget flags.
enum WidgetFlags : int {
    WIDGETFLAGS_UPDATE = 1,
    WIDGETFLAGS_MARK_DIRTY = 2,
    WIDGETFLAGS_DRAW = 4,
    WIDGETFLAGS_CLIP = 8,
    WIDGETFLAGS_ALLOW_MOUSE = 16,
    WIDGETFLAGS_ALLOW_FOCUS = 32,
};

struct FlagsMod {
    int mAddFlags = 0;
    int mRemoveFlags = 0;
};

// Handed down the recursions: the flags of widgets at or above the modal widget, those of widgets below
// it, and whether the walk has reached the modal widget.
struct ModalFlags {
    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = true;
    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

inline int GetModFlags(int flags, const FlagsMod &mod) {
    return (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

struct WidgetRect {
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

struct WidgetPoint {
    int mX = 0, mY = 0;
};

class WidgetContainer {
public:
    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer &) = delete;
    WidgetContainer &operator=(const WidgetContainer &) = delete;
    virtual ~WidgetContainer();

    virtual WidgetRect GetRect();
    virtual bool Intersects(WidgetContainer *other);
    virtual void AddWidget(Widget *widget);
    virtual void RemoveWidget(Widget *widget);
    virtual bool HasWidget(Widget *widget);
    virtual void DisableWidget(Widget *widget) { (void)widget; }
    virtual void RemoveAllWidgets(bool deleteWidgets = false, bool recursive = false);
    virtual void SetFocus(Widget *widget) { (void)widget; }
    virtual bool IsBelow(Widget *a, Widget *b);
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget *widget);
    virtual void BringToBack(Widget *widget);
    virtual void PutBehind(Widget *widget, Widget *reference);
    virtual void PutInfront(Widget *widget, Widget *reference);
    virtual WidgetPoint GetAbsPos();
    virtual void MarkChildDirty(WidgetContainer *child);
    virtual void MarkDirty();
    virtual void MarkChildDirtyFull(WidgetContainer *child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager *manager);
    virtual void RemovedFromManager(WidgetManager *manager);
    virtual void Update() { ++mUpdateCnt; }
    virtual void UpdateAll(ModalFlags *flags);
    virtual void UpdateSmooth(float steps) { (void)steps; }
    virtual void UpdateAllSmooth(ModalFlags *flags, float steps);
    virtual void Draw(Graphics *g) { (void)g; }
    virtual void DrawAll(ModalFlags *flags, Graphics *g);
    virtual void TraverseAll();
    virtual void OnTraverse() {}
    virtual void OnFirstAdded() {}

    const std::list<Widget *> &GetChildren() const { return mWidgets; }
    WidgetContainer *GetParent() const { return mParent; }
    WidgetManager *GetManager() const { return mWidgetManager; }

    // Containers with children visited by TraverseAll, process-wide.
    static int sTraverseCount;

    bool mHasAlreadyBeenAdded = false;
    std::list<Widget *> mWidgets;
    WidgetManager *mWidgetManager = nullptr;
    WidgetContainer *mParent = nullptr;
    bool mUpdateIteratorModified = false;
    std::list<Widget *>::iterator mUpdateIterator = mWidgets.end();
    int mLastWMUpdateCount = 0;
    int mUpdateCnt = 0;
    bool mDirty = true;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    bool mHasTransparencies = false;
    bool mClip = true;
    FlagsMod mWidgetFlagsMod;
    int mPriority = 0;
    int mZOrder = 0; // overlay priority

protected:
    friend class Widget;
    // Unlinks the list entry, moving a running update on to the next child. No calls on the widget.
    void UnlinkChild(Widget *widget);
    // Inserts by priority: after every child of equal or lower priority, or before every child of equal
    // or higher priority.
    void InsertByPriority(Widget *widget, bool beforeEqual);
    // Re-inserts the widget just before or after the reference, within its own priority.
    void PutNextTo(Widget *widget, Widget *reference, bool after);
    // Gives the children up when this container goes: they leave the tree and lose their parent.
    void ReleaseChildren();
};

} // namespace Mire
