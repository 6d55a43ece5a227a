// The widget tree and input dispatch: z-order by priority, safe removal during updates, dirty marking,
// deferred overlays, and a tree with visibility, focus, hover and capture receiving injected mouse and key
// events in order. Deleting a widget while it is in the tree leaves no reference behind (run under ASan).
#include "framework/MireGraphics.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mire::Widget;
using Mire::WidgetManager;

std::vector<std::string> gLog;

// Records every handler call as "name:event args".
class Probe : public Widget {
public:
    explicit Probe(std::string name, int x = 0, int y = 0, int w = 0, int h = 0) : mName(std::move(name)) {
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
    }
    void Note(const std::string &what) { gLog.push_back(mName + ":" + what); }
    static std::string At(int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); }

    void Update() override {
        Widget::Update();
        Note("update");
        if (mOnUpdate) mOnUpdate();
    }
    void OnFirstAdded() override { Note("first"); }
    void GotFocus() override {
        Widget::GotFocus();
        Note("focus");
    }
    void LostFocus() override {
        Widget::LostFocus();
        Note("blur");
    }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void SetHoverState(bool over) override { Note(over ? "hover on" : "hover off"); }
    void MouseMove(int x, int y) override { Note("move" + At(x, y)); }
    void MouseDownButton(int x, int y, int button, int clicks) override {
        Note("down" + At(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    }
    void MouseUpButton(int x, int y, int button, int clicks) override {
        Note("up" + At(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    }
    void MouseDrag(int x, int y) override { Note("drag" + At(x, y)); }
    void MouseWheel(int notches) override { Note("wheel " + std::to_string(notches)); }
    void KeyDown(int key) override {
        Note("keydown " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(int key) override { Note("keyup " + std::to_string(key)); }
    void KeyChar(wchar_t c) override { Note("char " + std::to_string(int(c))); }
    void Draw(Mire::Graphics *) override { Note("draw"); }
    void DrawOverlayAtPriority(Mire::Graphics *, int priority) override {
        Note("overlay " + std::to_string(priority));
    }

    std::string mName;
    std::function<void()> mOnUpdate;
};

std::vector<std::string> Names(const Mire::WidgetContainer &c) {
    std::vector<std::string> names;
    for (Widget *w : c.mWidgets)
        names.push_back(static_cast<Probe *>(w)->mName);
    return names;
}

std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(gLog);
    return out;
}

using Lines = std::vector<std::string>;

class WidgetTree : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        manager.Resize({0, 0, 640, 480}, {0, 0, 640, 480});
    }
    WidgetManager manager{nullptr};
};

TEST_F(WidgetTree, PriorityOrderAndRestacking) {
    Probe a("a"), b("b"), c("c"), back("back"), top("top");
    back.mPriority = -1;
    top.mPriority = 1;
    manager.AddWidget(&top);
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    manager.AddWidget(&c);
    manager.AddWidget(&back);
    manager.AddWidget(&a); // already a child: nothing
    EXPECT_EQ(Names(manager), (Lines{"back", "a", "b", "c", "top"}));
    EXPECT_EQ(TakeLog(), (Lines{"top:first", "a:first", "b:first", "c:first", "back:first"}));

    manager.BringToFront(&a);
    EXPECT_EQ(Names(manager), (Lines{"back", "b", "c", "a", "top"}));
    manager.BringToBack(&a);
    EXPECT_EQ(Names(manager), (Lines{"back", "a", "b", "c", "top"}));
    // The reference can't pull a widget across another priority.
    manager.PutInfront(&a, &top);
    EXPECT_EQ(Names(manager), (Lines{"back", "b", "c", "a", "top"}));
    manager.PutBehind(&a, &back);
    EXPECT_EQ(Names(manager), (Lines{"back", "a", "b", "c", "top"}));
    manager.PutBehind(&c, &b);
    EXPECT_EQ(Names(manager), (Lines{"back", "a", "c", "b", "top"}));
    EXPECT_TRUE(manager.IsBelow(&a, &b));
    EXPECT_FALSE(manager.IsBelow(&top, &a));

    // OnFirstAdded runs once per widget, also after a removal and a new addition.
    manager.RemoveWidget(&a);
    manager.AddWidget(&a);
    EXPECT_EQ(TakeLog(), Lines{});
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTree, RemovalDuringUpdateSkipsAndRepeatsNobody) {
    Probe a("a"), b("b"), c("c"), d("d");
    for (Probe *p : {&a, &b, &c, &d})
        manager.AddWidget(p);
    TakeLog();
    // b removes itself and d during its own update.
    b.mOnUpdate = [&] {
        manager.RemoveWidget(&b);
        manager.RemoveWidget(&d);
    };
    manager.UpdateFrame();
    EXPECT_EQ(TakeLog(), (Lines{"a:update", "b:update", "c:update"}));
    // The next step counts again and sees the remaining children once each.
    manager.UpdateFrame();
    EXPECT_EQ(TakeLog(), (Lines{"a:update", "c:update"}));
    EXPECT_EQ(a.mUpdateCnt, 2);
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTree, FlagsSwitchOffUpdateAndDraw) {
    Probe a("a", 0, 0, 10, 10), child("child", 0, 0, 5, 5);
    a.AddWidget(&child);
    manager.AddWidget(&a);
    TakeLog();
    a.mWidgetFlagsMod.mRemoveFlags = Mire::WIDGETFLAGS_UPDATE;
    manager.UpdateFrame();
    EXPECT_EQ(TakeLog(), Lines{}); // the removed flag reaches the child too
    a.mWidgetFlagsMod = {};
    child.mWidgetFlagsMod.mRemoveFlags = Mire::WIDGETFLAGS_DRAW;
    Mire::Graphics g;
    manager.UpdateFrame();
    EXPECT_EQ(TakeLog(), (Lines{"a:update", "child:update"}));
    EXPECT_TRUE(manager.DrawScreen(&g));
    EXPECT_EQ(TakeLog(), Lines{"a:draw"});
    EXPECT_FALSE(a.mDirty);
    EXPECT_FALSE(manager.DrawScreen(&g)); // nothing dirty
    EXPECT_EQ(g.GetStateDepth(), 0u);
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTree, DirtyMarkingInTheRoot) {
    Probe low("low", 0, 0, 100, 100), mid("mid", 50, 50, 100, 100), high("high", 120, 120, 50, 50),
        apart("apart", 300, 300, 10, 10), cover("cover", 0, 0, 640, 480);
    cover.mPriority = -1;
    for (Probe *p : {&cover, &low, &mid, &high, &apart})
        manager.AddWidget(p);
    auto clean = [&] {
        for (Probe *p : {&cover, &low, &mid, &high, &apart})
            p->mDirty = false;
    };
    clean();
    low.MarkDirty();
    // Above and intersecting, transitively; nothing below it.
    EXPECT_TRUE(low.mDirty);
    EXPECT_TRUE(mid.mDirty);
    EXPECT_TRUE(high.mDirty);
    EXPECT_FALSE(apart.mDirty);
    EXPECT_FALSE(cover.mDirty);
    clean();
    // With transparent parts the opaque widget below that covers it is redrawn too, and with it
    // everything above that one.
    mid.mHasTransparencies = true;
    mid.MarkDirty();
    EXPECT_TRUE(cover.mDirty);
    EXPECT_TRUE(low.mDirty);
    EXPECT_TRUE(high.mDirty);
    EXPECT_TRUE(apart.mDirty);
    manager.RemoveAllWidgets();
}

TEST_F(WidgetTree, DeferredOverlaysDrawLowestPriorityFirst) {
    class Deferring : public Probe {
    public:
        using Probe::Probe;
        void Draw(Mire::Graphics *) override {
            for (int p : mPriorities)
                mWidgetManager->DeferOverlay(this, p);
        }
        std::vector<int> mPriorities;
    };
    Deferring a("a", 0, 0, 10, 10), b("b", 0, 0, 10, 10);
    a.mPriorities = {5, 1};
    b.mPriorities = {5};
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    TakeLog();
    Mire::Graphics g;
    manager.DrawScreen(&g);
    EXPECT_EQ(TakeLog(), (Lines{"a:overlay 1", "a:overlay 5", "b:overlay 5"}));
    manager.RemoveAllWidgets();
}

// A panel with two buttons, a hidden one and a disabled one; a second panel above it.
class Dispatch : public WidgetTree {
protected:
    void SetUp() override {
        WidgetTree::SetUp();
        panel.AddWidget(&ok);
        panel.AddWidget(&cancel);
        panel.AddWidget(&hidden);
        panel.AddWidget(&off);
        manager.AddWidget(&panel);
        manager.AddWidget(&top);
        hidden.SetVisible(false);
        off.SetDisabled(true);
        ok.mWantsFocus = cancel.mWantsFocus = true;
        ok.mHoverStyled = true;
        ok.mTabNext = &cancel;
        cancel.mTabPrev = &ok;
        panel.mMouseVisible = false;
        TakeLog();
    }
    void TearDown() override { manager.RemoveAllWidgets(); }

    Probe panel{"panel", 100, 100, 200, 100};
    Probe ok{"ok", 10, 10, 50, 20}, cancel{"cancel", 70, 10, 50, 20};
    Probe hidden{"hidden", 10, 50, 50, 20}, off{"off", 70, 50, 50, 20};
    Probe top{"top", 250, 150, 100, 100};
};

TEST_F(Dispatch, HoverMoveAndZeroMove) {
    manager.MouseMove(115, 115);
    manager.MouseMove(115, 115); // no movement: nothing
    manager.MouseMove(116, 115);
    manager.MouseMove(175, 115); // onto cancel
    manager.MouseMove(115, 155); // the hidden widget is not hit and the panel itself isn't mouse-visible
    manager.MouseMove(260, 160); // the top panel wins over the panel below
    EXPECT_EQ(TakeLog(),
              (Lines{"ok:enter", "ok:hover on", "ok:move 5,5", "ok:move 6,5", "ok:leave", "ok:hover off",
                     "cancel:enter", "cancel:move 5,5", "cancel:leave", "top:enter", "top:move 10,10"}));
    EXPECT_EQ(manager.GetOverWidget(), &top);
    // Insets shrink the hit area.
    top.mMouseInsets = {20, 20, 0, 0};
    manager.MouseMove(261, 160);
    EXPECT_EQ(TakeLog(), Lines{"top:leave"}); // the panel's own area isn't mouse-visible
}

TEST_F(Dispatch, PressDragReleaseStayWithThePressedWidget) {
    manager.MouseMove(115, 115);
    manager.MouseDown(115, 115, 1);
    manager.MouseMove(180, 118); // over cancel: only ok hears of it
    manager.MouseMove(118, 118); // back over ok
    manager.MouseMove(180, 118);
    manager.MouseUp(180, 118, 1);
    EXPECT_EQ(TakeLog(), (Lines{"ok:enter", "ok:hover on", "ok:move 5,5", "ok:focus", "ok:down 5,5 b0 c1",
                                "ok:drag 70,8", "ok:leave", "ok:hover off", "ok:drag 8,8", "ok:enter",
                                "ok:hover on", "ok:drag 70,8", "ok:leave", "ok:hover off", "ok:up 70,8 b0 c1",
                                "cancel:enter", "cancel:move 10,8"}));
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
}

TEST_F(Dispatch, SecondButtonKeepsTheFirstPress) {
    manager.MouseDown(115, 115, 1);
    // Right button over cancel: the mouse position moves to cancel, but ok keeps the press.
    manager.MouseDown(175, 115, -1);
    manager.MouseUp(175, 115, -1);
    EXPECT_EQ(manager.GetPressedWidget(), &ok);
    manager.MouseDown(175, 115, 3);
    manager.MouseUp(175, 115, 3);
    manager.MouseUp(175, 115, 1);
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    EXPECT_EQ(TakeLog(),
              (Lines{"ok:enter", "ok:hover on", "ok:move 5,5", "ok:focus", "ok:down 5,5 b0 c1", "ok:leave",
                     "ok:hover off", "cancel:enter", "cancel:move 5,5", "ok:down 65,5 b1 c1",
                     "ok:up 65,5 b1 c1", "ok:down 65,5 b2 c1", "ok:up 65,5 b2 c1", "ok:up 65,5 b0 c1"}));
}

TEST_F(Dispatch, DisabledWidgetGetsNoClickAndNoCapture) {
    manager.MouseDown(175, 155, 2);
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    manager.MouseMove(176, 155);
    manager.MouseUp(176, 155, 1);
    EXPECT_EQ(TakeLog(), Lines{});
    // Enabled again under the mouse: it hears of the mouse at once.
    off.SetDisabled(false);
    EXPECT_EQ(TakeLog(), (Lines{"off:enter", "off:move 6,5"}));
    off.SetDisabled(true);
    EXPECT_EQ(TakeLog(), Lines{"off:leave"});
}

TEST_F(Dispatch, KeysFocusAndTab) {
    manager.KeyDown(40);
    EXPECT_TRUE(manager.IsKeyDown(40)); // recorded without a focus widget
    manager.KeyUp(40);
    EXPECT_EQ(TakeLog(), Lines{});
    manager.SetFocus(&ok);
    manager.KeyDown(23); // tab: to the next one
    manager.KeyUp(23);
    manager.KeyChar(L'x');
    manager.KeyDown(5); // shift + tab: back
    manager.KeyDown(23);
    manager.KeyUp(5);
    manager.KeyDown(8); // control + tab: no key up for the tab; the character goes nowhere
    manager.KeyUp(23);
    manager.KeyChar(wchar_t(23));
    manager.KeyUp(8);
    manager.MouseWheel(-2);
    EXPECT_EQ(TakeLog(), (Lines{"ok:focus", "ok:keydown 23", "ok:blur", "cancel:focus", "cancel:keyup 23",
                                "cancel:char 120", "cancel:keydown 5", "cancel:keydown 23", "cancel:blur",
                                "ok:focus", "ok:keyup 5", "ok:keydown 8", "ok:keyup 8", "ok:wheel -2"}));
    // A widget outside the tree can't take the focus.
    Probe stray("stray");
    manager.SetFocus(&stray);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_EQ(TakeLog(), Lines{"ok:blur"});
}

TEST_F(Dispatch, RemovingASubtreeClearsTheManagersReferences) {
    manager.MouseDown(115, 115, 1); // ok: pressed, over, focused
    TakeLog();
    manager.RemoveWidget(&panel);
    EXPECT_EQ(TakeLog(), (Lines{"ok:leave", "ok:hover off", "ok:up 5,5 b0 c1", "ok:blur"}));
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    EXPECT_EQ(manager.GetOverWidget(), nullptr);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_EQ(ok.GetManager(), nullptr);
    EXPECT_EQ(ok.GetParent(), &panel);
}

TEST_F(Dispatch, DeletedWidgetLeavesNoDanglingReference) {
    auto *doomed = new Probe("doomed", 5, 5, 30, 30);
    auto *kid = new Probe("kid", 0, 0, 10, 10);
    doomed->AddWidget(kid);
    doomed->mWantsFocus = true;
    top.AddWidget(doomed);
    manager.MouseDown(258, 158, 1); // kid, inside doomed, inside top
    manager.SetFocus(doomed);
    ok.mTabNext = doomed;
    TakeLog();

    delete doomed; // while in the tree, its child pressed and under the mouse, itself focused
    EXPECT_EQ(TakeLog(), (Lines{"kid:leave", "kid:up 3,3 b0 c1"}));
    EXPECT_TRUE(top.mWidgets.empty());
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    EXPECT_EQ(manager.GetPressedWidget(), nullptr);
    EXPECT_EQ(manager.GetOverWidget(), nullptr);
    EXPECT_EQ(kid->GetParent(), nullptr);
    EXPECT_EQ(kid->GetManager(), nullptr);

    // Everything still works, and a stale tab neighbour is refused without being touched.
    manager.SetFocus(&ok);
    manager.KeyDown(23);
    EXPECT_EQ(manager.GetFocusWidget(), nullptr);
    manager.MouseMove(258, 158);
    manager.UpdateFrame();
    Mire::Graphics g;
    manager.DrawScreen(&g);
    delete kid;
    TakeLog();

    // A deleted parent leaves its list clean, and a deleted child its parent's.
    auto *outer = new Probe("outer", 0, 0, 10, 10);
    Probe inner("inner", 0, 0, 5, 5);
    outer->AddWidget(&inner);
    delete outer;
    EXPECT_EQ(inner.GetParent(), nullptr);
    Probe holder("holder");
    auto *leaf = new Probe("leaf");
    holder.AddWidget(leaf);
    delete leaf;
    EXPECT_TRUE(holder.mWidgets.empty());
}

TEST_F(WidgetTree, WidgetsLeaveTheTreeWhenTheManagerGoes) {
    Probe a("a");
    {
        WidgetManager local(nullptr);
        local.AddWidget(&a);
        local.SetFocus(&a);
        EXPECT_EQ(a.GetManager(), &local);
    }
    EXPECT_EQ(a.GetManager(), nullptr);
    EXPECT_EQ(a.GetParent(), nullptr);
}

TEST(Widget, SmallOperations) {
    Probe w("w", 1, 2, 30, 40);
    w.SetColor(5, Mire::Color(1, 2, 3, 4));
    ASSERT_EQ(w.mColors.size(), 6u);
    EXPECT_EQ(w.mColors[0], Mire::Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(5), Mire::Color(1, 2, 3, 4));
    EXPECT_EQ(w.GetColor(9), Mire::Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColorOr(9, Mire::Color(9, 9, 9, 9)), Mire::Color(9, 9, 9, 9));
    const int three[2][3] = {{10, 20, 30}, {40, 50, 60}};
    w.SetColors3(three, 2);
    ASSERT_EQ(w.mColors.size(), 2u);
    EXPECT_EQ(w.mColors[1], Mire::Color(40, 50, 60, 255));

    w.Resize(10, 20, -1, -1);
    EXPECT_EQ(w.mX, 10);
    EXPECT_EQ(w.mY, 20);
    EXPECT_EQ(w.mWidth, 30);
    EXPECT_EQ(w.mHeight, 40);
    EXPECT_TRUE(w.Contains(10, 20));
    EXPECT_FALSE(w.Contains(40, 20));
    w.mMouseInsets = {1, 2, 3, 4};
    const Mire::WidgetRect inset = w.GetInsetRect();
    EXPECT_EQ((std::vector<int>{inset.mX, inset.mY, inset.mWidth, inset.mHeight}),
              (std::vector<int>{11, 22, 26, 34}));

    for (auto [n, digits] : {std::pair{0, 1}, {9, 1}, {10, 2}, {-5, 1}, {-500, 1}, {2147483647, 10}})
        EXPECT_EQ(w.CountDigits(n), digits) << n;

    gLog.clear();
    w.MouseDown(1, 2, -2);
    w.MouseDown(1, 2, 3);
    w.MouseUp(1, 2, 2);
    EXPECT_EQ(gLog, (Lines{"w:down 1,2 b1 c2", "w:down 1,2 b2 c1", "w:up 1,2 b0 c2"}));
}

} // namespace
