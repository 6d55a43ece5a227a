// The inventory bar in a location built by the real in-game interface: receiving through the window,
// further parts, the tenth item, scrolling by the arrows, taking an item in hand and getting it back with
// and without the shake, removals closed and open, cropping, count texts, the tooltip and the pin.
#include "framework/MireProfile.h"
#include "gameui/Tutorial.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "tests/gameui/InventoryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace InvTest;
using Mire::InventoryPanel;

namespace {

constexpr float kSlot = InventoryPanel::kSlotWidth;
// Sprite positions are centres, so the first and last visible places lie half a slot inside the
// strip's edges at 330 and 950.
constexpr float kFirstX = 330 + kSlot / 2;
constexpr float kLastX = 950 - kSlot / 2;

// Passes over windows already marked dead, so null means that no live window is in layer 4. It
// doesn't process the scene's pending lists, so the tests run a step between AddItem and the
// search.
InventoryPanel::CongratulationWindow *FindWindow(Mire::QuibScene *scene) {
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(4))
        if (auto *window = dynamic_cast<InventoryPanel::CongratulationWindow *>(obj);
            window && !window->IsDead())
            return window;
    return nullptr;
}

// Numbers start at 0: Items(L"ITEM", 9) gives ITEM0 to ITEM8, and an item added after them gets
// index 9.
std::vector<std::wstring> Items(const std::wstring &prefix, int count) {
    std::vector<std::wstring> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(prefix + std::to_wstring(i));
    return ids;
}

} // namespace

// The test application has no pictures: every picture and animation asked for shows up as its box.
class InventoryBarTest : public InventoryTest {
protected:
    // The text must match the box exactly, and the two texts differ: the image box has a dash
    // before "not found", the animation box has none.
    bool AskedImage(const std::string &id) const {
        return boxes.Shown("Error!!!", "Image - [" + id + "] - not found!!!") > 0;
    }
    // Returns the number of boxes, not a yes or no, so a test can also prove that an animation was
    // asked for exactly once or not at all.
    int AskedAnimation(const std::string &id) const {
        return boxes.Shown("Error!!!", "Animation - [" + id + "] not found!!!");
    }
};

TEST_F(InventoryBarTest, AReceivedItemIsPresentedThenFliesIntoTheFirstSlot) {
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Mire::GetCurrentInventoryPanel(), panel);
    EXPECT_TRUE(panel->IsIdle());

    panel->AddItem(L"inv_POUCH_o", 500, 400, 80, 80, false);
    // The request counts at once, before any step has run; the state and the window are looked at
    // only after the next step.
    EXPECT_FALSE(panel->IsIdle());
    Run(room.get());
    EXPECT_EQ(panel->GetState(), Mire::kInventoryReceiving);
    EXPECT_EQ(room->GetInputLayer(), 3);
    InventoryPanel::CongratulationWindow *window = FindWindow(room.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDescription()->GetText(), L"Not txt POUCH");
    EXPECT_TRUE(AskedImage("IMAGE_POUCH128"));

    // A press before the window is ready counts for nothing.
    ClickGui(room.get(), 100, 100);
    // The window is still locked after the first 0.3 s and open to clicks after the second. The
    // single "closed POUCH" at the end confirms that the early press had no effect.
    Seconds(room.get(), 0.3);
    EXPECT_FALSE(window->IsClickable());
    Seconds(room.get(), 0.3);
    EXPECT_TRUE(window->IsClickable());
    // Being presented is not yet being in the bar: the panel has the item only after the window
    // was clicked away and the 0.3 s flight has ended.
    EXPECT_FALSE(panel->HasItem(L"POUCH"));
    ClickGui(room.get(), 100, 700);
    Seconds(room.get(), 0.4);

    EXPECT_TRUE(panel->HasItem(L"POUCH"));
    InventoryPanel::ItemInInventory *slot = panel->GetSlotSprite(L"POUCH");
    ASSERT_NE(slot, nullptr);
    EXPECT_NEAR(slot->mX, kFirstX, 0.01f);
    EXPECT_NEAR(panel->GetItemSlotX(L"POUCH"), kFirstX, 0.01f);
    EXPECT_TRUE(AskedImage("IMAGE_POUCH64"));
    EXPECT_EQ(slot->mAlpha, 255);
    EXPECT_EQ(panel->GetCollectedCount(L"POUCH"), 1);
    EXPECT_EQ(AskedAnimation("ANIM_inventory_diafragm_open"), 1);
    EXPECT_EQ(room->GetInputLayer(), 0);
    EXPECT_EQ(FindWindow(room.get()), nullptr);
    // The order matters to scenes: the closing of the window is reported first, the arrival of the
    // item second.
    EXPECT_EQ(room->heard, (std::vector<std::wstring>{L"closed POUCH", L"added POUCH"}));
    EXPECT_EQ(panel->GetState(), Mire::kInventoryIdle);
}

TEST_F(InventoryBarTest, TheWindowClosesByItselfAndAnInstantItemSkipsIt) {
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    panel->AddItem(L"POUCH", 0, 0, 0, 0, false);
    // The window stays for 3 s and the flight takes 0.3 s, so at 2.9 s nothing has arrived, and at
    // 3.4 s the item is in its slot.
    Seconds(room.get(), 2.9);
    EXPECT_FALSE(panel->HasItem(L"POUCH"));
    Seconds(room.get(), 0.5);
    EXPECT_TRUE(panel->HasItem(L"POUCH"));
    EXPECT_EQ(room->GetInputLayer(), 0);

    // Instant: opened and closed within the call, the flight under way at once.
    panel->AddItem(L"inv_SNOWSHOE_o", 0, 0, 0, 0, true);
    EXPECT_TRUE(panel->IsOpen());
    Run(room.get());
    InventoryPanel::CongratulationWindow *window = FindWindow(room.get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsClickable());
    // With the step before it this makes 0.25 s, still inside the 0.3 s flight. Neither notice for
    // SNOWSHOE has come by then, not even "closed", although the window closed within the call.
    // The next 0.1 s takes it to 0.35 s, past the landing.
    Seconds(room.get(), 0.24);
    EXPECT_EQ(room->heard.back(), L"added POUCH");
    Seconds(room.get(), 0.1);
    EXPECT_TRUE(panel->HasItem(L"SNOWSHOE"));
    EXPECT_EQ(room->heard, (std::vector<std::wstring>{L"closed POUCH", L"added POUCH", L"closed SNOWSHOE",
                                                      L"added SNOWSHOE"}));
    EXPECT_NEAR(panel->GetSlotSprite(L"SNOWSHOE")->mX, kFirstX + kSlot, 0.01f);
}

TEST_F(InventoryBarTest, AFurtherPartRaisesTheCountWithoutANewSlot) {
    // Both are saved with a count of one. SNOWSHOE consists of two parts and shows "1/2"; POUCH is
    // complete with one and shows no count at all.
    SaveItems({L"SNOWSHOE", L"POUCH"});
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Run(room.get());
    EXPECT_FALSE(panel->IsItemComplete(L"SNOWSHOE"));
    EXPECT_TRUE(panel->IsItemComplete(L"POUCH"));
    EXPECT_EQ(panel->GetSlotSprite(L"SNOWSHOE")->GetCountText()->GetText(), L"1/2");
    EXPECT_EQ(panel->GetSlotSprite(L"POUCH")->GetCountText()->GetText(), L"");

    panel->AddItem(L"inv_SNOWSHOE_o", 0, 0, 0, 0, true);
    Run(room.get());
    ASSERT_NE(FindWindow(room.get()), nullptr);
    Seconds(room.get(), 0.6);
    // The second part joins the slot of the first: the order keeps its two entries, while the
    // window is shown and the scene is told as for a new item.
    EXPECT_EQ(panel->GetSlotOrder(), (std::vector<std::wstring>{L"SNOWSHOE", L"POUCH"}));
    EXPECT_EQ(panel->GetCollectedCount(L"SNOWSHOE"), 2);
    EXPECT_TRUE(panel->IsItemComplete(L"SNOWSHOE"));
    EXPECT_EQ(room->heard.back(), L"added SNOWSHOE");
    // The slot's text gets another 0.3 s after the count was checked, so the two need not change
    // in the same step.
    Seconds(room.get(), 0.3);
    EXPECT_EQ(panel->GetSlotSprite(L"SNOWSHOE")->GetCountText()->GetText(), L"2/2");
    EXPECT_EQ(Mire::GetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_SNOWSHOE", 0), 2);
}

TEST_F(InventoryBarTest, TheTenthItemScrollsTheStripAndLandsInTheLastVisibleSlot) {
    SaveItems(Items(L"ITEM", 9));
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    // Nine saved items fill all nine diaphragms, and each is drawn as already opened when the
    // panel is built, before the first step.
    EXPECT_EQ(AskedAnimation("ANIM_inventory_diafragm_opened"), 9);
    Run(room.get());
    EXPECT_FALSE(panel->GetArrow(true)->IsMouseActive());
    EXPECT_FALSE(panel->GetArrow(false)->IsMouseActive());

    panel->AddItem(L"POUCH", 0, 0, 0, 0, true);
    Seconds(room.get(), 0.5);
    // The new item has index 9. Scrolled by one, it takes visible place 9 - 1 = 8, the last one,
    // and ITEM0 moves one slot out to the left.
    EXPECT_EQ(panel->GetScrollPos(), 1);
    EXPECT_NEAR(panel->GetSlotSprite(L"POUCH")->mX, kLastX, 0.01f);
    EXPECT_NEAR(panel->GetSlotSprite(L"ITEM0")->mX, kFirstX - kSlot, 0.01f);
    // Diaphragms are numbered 0 to 8, so opening one by the item's index 9 would bring up the
    // error box. The last diaphragm is open already, hence no opening animation either.
    EXPECT_EQ(boxes.Shown("Inventory error", "Open diafragm with index 9"), 0);
    EXPECT_EQ(AskedAnimation("ANIM_inventory_diafragm_open"), 0);
    EXPECT_TRUE(panel->GetArrow(true)->IsMouseActive());
    EXPECT_FALSE(panel->GetArrow(false)->IsMouseActive());

    // The slot sprite that lies half outside the window is cut and takes no input.
    InventoryPanel::ItemInInventory *first = panel->GetSlotSprite(L"ITEM0");
    EXPECT_FALSE(first->mMouseEnabled);
    // Its centre lies half a slot to the left of the edge at 330, so nearly the whole width is
    // cut; 1 would be all of it.
    EXPECT_GT(first->mCropLeft, 0.99f);
}

// The game's frames: the 10 ms update steps their time holds, then one smooth update (slides, fades,
// flights) of as many ticks, and the draw.
class FramedBarTest : public InventoryBarTest {
protected:
    // The number of frames is rounded down: 3.5 s in frames of 45 ms makes 77 frames, or 3.465 s.
    // Waits need that much to spare.
    void Frames(Mire::QuibScene *scene, int frameMs, double seconds) {
        for (int i = int(seconds * 1000 / frameMs); i > 0; --i) {
            // Time short of a full step is carried over. With frames of 17 ms the first runs one
            // step and leaves 7 ms, the second has 24 ms and runs two, leaving 4 ms.
            for (owed += frameMs; owed >= 10; owed -= 10)
                scene->Update();
            scene->UpdateSmooth(float(frameMs) / 10);
            scene->Draw(&g);
        }
    }
    // Kept in the fixture rather than in Frames, so the remainder also carries from one call to
    // the next.
    double owed = 0;
};

// A flight and the strip's scroll end in frames of the display, not in 10 ms steps: the item must still
// end centred in its slot. Frames of 10 ms, of a 60 Hz and a 30 Hz display, and slow ones; the tenth
// item flies while the strip scrolls to make room for it.
TEST_F(FramedBarTest, EveryReceivedItemEndsCentredInItsSlotWhateverTheFrameRate) {
    for (int frameMs : {10, 17, 33, 45}) {
        SCOPED_TRACE(frameMs);
        // The room of the previous round is destroyed before this, so the ten items it saved are
        // wiped and the new panel starts empty.
        Mire::Profile::GetInstance()->Clear();
        auto room = EnterRoom();
        InventoryPanel *panel = PanelOf(room.get());
        for (int n = 0; n < 10; ++n) {
            // The window closes by itself after 3 s; then the item flies for 0.3 s.
            panel->AddItem(L"inv_ITEM" + std::to_wstring(n) + L"_o", 500, 400, 80, 80, false);
            Frames(room.get(), frameMs, 3.5);
            // Stops the test if an item is late; the loop below reads the order by index up to 9.
            ASSERT_EQ(panel->GetSlotOrder().size(), size_t(n + 1));
        }
        EXPECT_EQ(panel->GetScrollPos(), 1);
        const Mire::BaseGameObj *strip = panel->GetStrip();
        for (int i = 0; i < 10; ++i) {
            const InventoryPanel::ItemInInventory *item =
                panel->GetSlotSprite(panel->GetSlotOrder()[size_t(i)]);
            // The strip is scrolled by one, hence i - 1: ITEM0 is one slot left of the first
            // place, ITEM1 in the first, ITEM9 eight slots further, in the last.
            EXPECT_NEAR(item->mX, kFirstX + float(i - 1) * kSlot, 0.01f) << i;
            EXPECT_NEAR(item->mY, strip->mY, 0.01f) << i;
        }
    }
}

TEST_F(InventoryBarTest, TheTooltipGoesWhenItsItemLeavesTheSlot) {
    SaveItems({L"POUCH", L"SNOWSHOE"});
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    panel->OpenAndHold();
    Run(room.get());
    const Mire::Text *tooltip = panel->GetTooltip();
    // Goes through the scene's mouse path and then runs a step before the tooltip is looked at.
    // The position is read afresh on each call, since slots can move between calls.
    auto pointAt = [&](const std::wstring &id) {
        const InventoryPanel::ItemInInventory *item = panel->GetSlotSprite(id);
        Move(room.get(), item->mX, item->mY, true);
        Run(room.get());
    };

    // Taken in hand.
    pointAt(L"POUCH");
    ASSERT_TRUE(tooltip->mVisible);
    const InventoryPanel::ItemInInventory *pouch = panel->GetSlotSprite(L"POUCH");
    ClickGui(room.get(), pouch->mX, pouch->mY);
    Run(room.get());
    ASSERT_EQ(panel->GetHeldItemId(), L"POUCH");
    EXPECT_FALSE(tooltip->mVisible);
    panel->ReturnHeldItem();
    // Gives the returning item time to reach its slot, so the second case begins with the bar at
    // rest.
    Seconds(room.get(), 1);

    // Used up by the scene while the pointer rests on it.
    pointAt(L"SNOWSHOE");
    ASSERT_TRUE(tooltip->mVisible);
    // The pointer isn't moved after this, so the tooltip has to go without the mouse ever leaving
    // the item.
    panel->RemoveItem(L"SNOWSHOE");
    Seconds(room.get(), 1);
    EXPECT_FALSE(panel->HasItem(L"SNOWSHOE"));
    EXPECT_FALSE(tooltip->mVisible);
}

TEST_F(InventoryBarTest, TheArrowsPageThroughTheStripAtMostFourRequestsAhead) {
    SaveItems(Items(L"ITEM", 12));
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Run(room.get());
    Mire::BaseGameObj *left = panel->GetArrow(true), *right = panel->GetArrow(false);
    EXPECT_FALSE(left->IsMouseActive());
    EXPECT_TRUE(right->IsMouseActive());

    // Through the scene's mouse path.
    ClickGui(room.get(), 984, 808);
    Run(room.get());
    EXPECT_EQ(panel->GetState(), Mire::kInventoryScrolling);
    // Twelve items with nine in view allow a scroll of at most 12 - 9 = 3. The new position is set
    // as soon as the slide begins, not when it ends.
    EXPECT_EQ(panel->GetScrollPos(), 3);
    Seconds(room.get(), 0.35);
    EXPECT_EQ(panel->GetState(), Mire::kInventoryIdle);
    // 5236 is the strip's position when unscrolled; each scroll step moves it one slot to the
    // left.
    EXPECT_NEAR(panel->GetStrip()->mX, 5236 - 3 * kSlot, 0.01f);
    EXPECT_EQ(Mire::GetGameVarInt(L"INVENTORY_SCROLL_POS", -1), 3);
    EXPECT_TRUE(left->IsMouseActive());
    EXPECT_FALSE(right->IsMouseActive());

    // Six presses with no step in between, so none is worked off meanwhile: four are queued and
    // the other two are dropped.
    for (int i = 0; i < 6; ++i)
        left->GetMouseListener()->OnMouseDown(left, 0, 0, 0, 1);
    EXPECT_EQ(panel->GetQueueLength(), 4u);
    Seconds(room.get(), 2);
    // There are more requests than the strip has room for; scrolling stops at 0, and the queue
    // still empties.
    EXPECT_EQ(panel->GetScrollPos(), 0);
    EXPECT_TRUE(panel->IsIdle());
}

TEST_F(InventoryBarTest, AnItemInHandComesBackWithAShakeUnlessTheSceneTookTheClick) {
    SaveItems({L"POUCH", L"ROPE"});
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Run(room.get());
    InventoryPanel::ItemInInventory *slot = panel->GetSlotSprite(L"POUCH");
    ClickGui(room.get(), slot->mX, slot->mY);
    EXPECT_EQ(panel->GetHeldItemId(), L"POUCH");
    InventoryPanel::ItemInInventory *held = panel->GetHeldItemSprite();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(AskedImage("IMAGE_POUCH128"));
    Seconds(room.get(), 0.6);
    // The slot isn't emptied while its item is in hand: it stays as a faint picture and becomes
    // opaque again when the item is back.
    EXPECT_EQ(slot->mAlpha, 100);
    EXPECT_EQ(held->mAlpha, 255);
    EXPECT_EQ(panel->GetState(), Mire::kInventoryIdle); // the pick-up click was handled
    Move(room.get(), 300, 300, true);
    EXPECT_NEAR(panel->GetHeldItemPos().x, 300, 1);
    EXPECT_NEAR(panel->GetHeldItemPos().y, 300, 1);
    EXPECT_FLOAT_EQ(panel->GetHeldItemSize().x, 128);

    // A second slot can't be taken while the hand is full.
    InventoryPanel::ItemInInventory *rope = panel->GetSlotSprite(L"ROPE");
    // Calls the slot's handler directly; the pointer itself is at 300, 300 and carries the pouch.
    rope->OnMouseDown(rope, 0, 0, 0, 1);
    EXPECT_EQ(panel->GetHeldItemId(), L"POUCH");

    // Nothing in the scene takes this click: shake, then the flight home.
    ClickGui(room.get(), 300, 300);
    std::vector<float> turns;
    for (int i = 0; i < 150; ++i) {
        Run(room.get());
        // A turn lasts several steps, so a target is noted only when it differs from the last one.
        // The shake then reads as left, right and back to upright.
        if (held->mRotationTween.active && (turns.empty() || turns.back() != held->mRotationTween.target))
            turns.push_back(held->mRotationTween.target);
    }
    EXPECT_EQ(turns, (std::vector<float>{-15, 15, 0}));
    EXPECT_EQ(panel->GetHeldItemId(), L"NOTHING");
    // The panel has let go of the sprite, yet the test goes on reading it through its old pointer:
    // it must be hidden here, not deleted.
    EXPECT_EQ(panel->GetHeldItemSprite(), nullptr);
    EXPECT_EQ(held->mAlpha, 0);
    EXPECT_EQ(slot->mAlpha, 255);
    EXPECT_TRUE(slot->mMouseEnabled);
    Seconds(room.get(), 0.5);
    EXPECT_TRUE(panel->IsIdle());

    // A right click sends it back without the shake.
    slot->OnMouseDown(slot, 0, 0, 0, 1);
    Seconds(room.get(), 0.6);
    ClickGui(room.get(), 300, 300, 1, 1);
    turns.clear();
    for (int i = 0; i < 100; ++i) {
        Run(room.get());
        // Repeated targets are kept this time, since a single turning step is already enough to
        // fail the check.
        if (held->mRotationTween.active) turns.push_back(held->mRotationTween.target);
    }
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(slot->mAlpha, 255);
    Seconds(room.get(), 0.5);
    EXPECT_TRUE(panel->IsIdle());
}

TEST_F(InventoryBarTest, UsedItemsLeaveAtOnceWhenClosedAndSlideWhenOpen) {
    SaveItems({L"A", L"B", L"C", L"D"});
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Run(room.get());
    InventoryPanel::ItemInInventory *a = panel->GetSlotSprite(L"A");
    a->OnMouseDown(a, 0, 0, 0, 1);
    panel->RemoveHeldItem();
    EXPECT_EQ(panel->GetHeldItemId(), L"NOTHING");
    // The hand and the saved count change within the call, before any step; the slot itself is
    // given up in the steps that follow.
    EXPECT_EQ(Mire::GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), 3);
    Run(room.get(), 3);
    EXPECT_FALSE(panel->HasItem(L"A"));
    EXPECT_EQ(room->heard, (std::vector<std::wstring>{L"removed A"}));
    // With the panel closed there is no slide: three steps after the removal B already stands in
    // the first place. Three items are left, so one diaphragm closes.
    EXPECT_NEAR(panel->GetSlotSprite(L"B")->mX, kFirstX, 0.01f);
    EXPECT_EQ(AskedAnimation("ANIM_inventory_diafragm_close"), 1);
    EXPECT_FALSE(panel->RemoveItem(L"A"));

    panel->OpenAndHold();
    EXPECT_TRUE(panel->RemoveItem(L"B"));
    Run(room.get());
    EXPECT_EQ(panel->GetState(), Mire::kInventoryRemoving);
    Seconds(room.get(), 0.3);
    // Part of the way through, C is still more than a pixel from its goal, which proves a slide
    // and not a jump.
    EXPECT_GT(panel->GetSlotSprite(L"C")->mX, kFirstX + 1);
    Seconds(room.get(), 0.8);
    EXPECT_NEAR(panel->GetSlotSprite(L"C")->mX, kFirstX, 0.01f);
    EXPECT_NEAR(panel->GetSlotSprite(L"D")->mX, kFirstX + kSlot, 0.01f);
    EXPECT_EQ(room->heard.back(), L"removed B");
    EXPECT_TRUE(panel->IsIdle());
}

TEST_F(InventoryBarTest, RemovingWhileTheLastNineShowSlidesTheWholeStrip) {
    // Scrolled by 3, the bar shows ITEM3 to ITEM11, so no item is left on the right to fill a gap.
    SaveItems(Items(L"ITEM", 12), 3);
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Run(room.get());
    EXPECT_EQ(panel->GetScrollPos(), 3);
    panel->OpenAndHold();
    panel->RemoveItem(L"ITEM11");
    Seconds(room.get(), 1.2);
    // Eleven items allow a scroll of only 11 - 9 = 2, so the strip moves one slot to the right,
    // and ITEM10 lands in place 10 - 2 = 8, the last.
    EXPECT_NEAR(panel->GetStrip()->mX, 5236 - 2 * kSlot, 0.01f);
    EXPECT_NEAR(panel->GetSlotSprite(L"ITEM10")->mX, kLastX, 0.01f);
    EXPECT_EQ(panel->GetSlotOrder().size(), 11u);
}

TEST_F(InventoryBarTest, TheTooltipNamesTheItemAndTheCountSitsWhereTheItemWantsIt) {
    SaveItems({L"CH3-FIGURE-1-SPIDER"});
    // Must follow SaveItems, which sets the count to 1, and come before the room is entered.
    Mire::SetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_CH3-FIGURE-1-SPIDER", 4);
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Run(room.get());
    InventoryPanel::ItemInInventory *spider = panel->GetSlotSprite(L"CH3-FIGURE-1-SPIDER");
    Mire::Text *count = spider->GetCountText();
    EXPECT_EQ(count->GetText(), L"4/9");
    EXPECT_FLOAT_EQ(count->mLocalU, -0.23f);
    EXPECT_FLOAT_EQ(count->mLocalV, -0.65f);
    EXPECT_TRUE(count->mVisible);

    spider->OnMouseEnter(spider);
    Run(room.get());
    Mire::Text *tooltip = panel->GetTooltip();
    EXPECT_EQ(tooltip->GetText(), L"Not txt CH3-FIGURE-1-SPIDER");
    EXPECT_TRUE(tooltip->mVisible);
    spider->OnMouseMove(spider, 400, 500);
    // The tooltip sits 20 above the pointer's height of 500.
    EXPECT_FLOAT_EQ(tooltip->mY, 480);
    // Never while a request waits.
    panel->AddItem(L"POUCH", 0, 0, 0, 0, false);
    // One smooth tick without a 10 ms update: the tooltip must be hidden by then, though the
    // pointer hasn't left the item.
    room->UpdateSmooth(1.0f);
    EXPECT_FALSE(tooltip->mVisible);
    spider->OnMouseLeave(spider);
    EXPECT_FALSE(panel->IsTooltipShown());

    // Its left edge at 300 with width 64: only the right 34/64 shows, no input, no count.
    spider->DetachFromParent();
    spider->SetSize(64, 64);
    spider->SetPos(332, spider->mY);
    Run(room.get());
    // The window begins at 330, so 30 of the 64 pixels are cut, about 0.47. The tolerance of 0.02
    // is a little more than one pixel.
    EXPECT_NEAR(spider->mCropLeft, 30.0f / 64, 0.02f);
    EXPECT_FALSE(spider->mMouseEnabled);
    EXPECT_FALSE(count->mVisible);
}

TEST_F(InventoryBarTest, ThePinAndTutorialStepSevenKeepThePanelOpen) {
    SaveItems({L"POUCH"});
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    Seconds(room.get(), 0.5);
    EXPECT_TRUE(panel->IsClosed());

    Mire::Tutorial::ShowStep(9, "TT_TUTORIAL_INVENTORY_BTN");
    InventoryPanel::Spider *pin = panel->GetSpider();
    // One press does three things: it pins the panel, stores that for later scenes and ends
    // tutorial step 9.
    pin->OnMouseDown(pin, 0, 0, 0, 1);
    EXPECT_EQ(pin->GetPinState(), 1);
    EXPECT_EQ(Mire::GetGameVarInt(L"INVENTORY_SPIDER", 0), 1);
    EXPECT_FALSE(Mire::Tutorial::IsStepActive(9));
    Seconds(room.get(), 2);
    EXPECT_TRUE(panel->IsOpen());

    // Across scenes, the pin still set.
    room.reset();
    // Assigning alone would build the new room before destroying the old one, and two panels would
    // exist at once; hence the reset first.
    room = EnterRoom();
    panel = PanelOf(room.get());
    EXPECT_EQ(panel->GetSpider()->GetPinState(), 1);
    Seconds(room.get(), 1);
    EXPECT_TRUE(panel->IsOpen());
    pin = panel->GetSpider();
    pin->OnMouseDown(pin, 0, 0, 0, 1);
    // The panel counts the cursor as over it until the cursor moves.
    Seconds(room.get(), 1);
    EXPECT_TRUE(panel->IsOpen());
    Move(room.get(), 300, 300, true);
    Seconds(room.get(), 1);
    EXPECT_TRUE(panel->IsClosed());

    Mire::Tutorial::ShowStep(7, "TT_TUTORIAL_INV_OBJ_USE");
    Seconds(room.get(), 1);
    EXPECT_TRUE(panel->IsOpen());
    Mire::Tutorial::HideStep(7);
    // Not the point used before, so that the cursor really moves and the panel stops counting it
    // as over the bar.
    Move(room.get(), 310, 300, true);
    Seconds(room.get(), 1);
    EXPECT_TRUE(panel->IsClosed());

    // Off while a monologue runs: clicks are ignored.
    panel->Deactivate();
    panel->OnMouseDown(300, 300, 1, 1);
    EXPECT_EQ(panel->GetQueueLength(), 0u);
    // The tutorial's steps are reached through static calls and don't belong to the room, so they
    // are cleared before the next test.
    Mire::Tutorial::ClearActiveSteps();
}

TEST_F(InventoryBarTest, ADiaphragmOutsideTheBarIsRefusedWithTheBox) {
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    panel->OpenDiaphragm(9, true);
    panel->OpenDiaphragm(-1, false);
    EXPECT_EQ(boxes.Shown("Inventory error", "Open diafragm with index 9"), 1);
    EXPECT_EQ(boxes.Shown("Inventory error", "Open diafragm with index -1"), 1);
    panel->CloseDiaphragm(12); // ignored
    EXPECT_EQ(InventoryPanel::ItemIdFromObjectName("inv_CH3-GEM_o"), L"CH3-GEM");
    EXPECT_EQ(InventoryPanel::ItemIdFromObjectName("POUCH"), L"POUCH");
    // Prefix and suffix together need six characters, but this name has five, with the underscore
    // shared by both. It is therefore left as it is.
    EXPECT_EQ(InventoryPanel::ItemIdFromObjectName("inv_o"), L"inv_o");
}

// The scene may change while an item is being presented or is flying in: nothing outlives its scene.
TEST_F(InventoryBarTest, ASceneClosedDuringAReceiptLeavesTheItemSaved) {
    // After 0.1 s the window is still locked, so the click is ignored and the room goes while the
    // item is being presented. After 0.7 s the click closes the window, and the five steps end
    // inside the flight.
    for (double wait : {0.1, 0.7}) {
        auto room = EnterRoom();
        InventoryPanel *panel = PanelOf(room.get());
        panel->AddItem(L"inv_POUCH_o", 500, 400, 80, 80, false);
        Seconds(room.get(), wait);
        ClickGui(room.get(), 100, 100);
        Run(room.get(), 5);
        room.reset();
        EXPECT_EQ(Mire::GetCurrentInventoryPanel(), nullptr);
        // The item is in the saved inventory although it never reached its slot, so the next
        // room's panel has it from the start.
        EXPECT_EQ(Mire::GetGameVarString(L"INVENTORY_POS_0", L""), L"POUCH") << wait;
        room = EnterRoom();
        EXPECT_TRUE(PanelOf(room.get())->HasItem(L"POUCH")) << wait;
        // Otherwise the second round would find the pouch saved by the first, and its checks would
        // hold without a receipt of its own.
        Mire::Profile::GetInstance()->Clear();
    }
}
