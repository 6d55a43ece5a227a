// The inventory's saved state: what the queue leads to is what is saved, a reload through the player's
// profile file rebuilds the bar, and stored values out of range are brought into range.
#include "framework/MireProfile.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "tests/gameui/InventoryFixture.h"

#include <gtest/gtest.h>

using namespace InvTest;
using Mire::GetGameVarInt;
using Mire::GetGameVarString;
using Mire::InventoryPanel;

using InventoryPersistenceTest = InventoryTest;

// Both halves work on the same profile. The first room changes the inventory and its values are
// checked there, then the profile goes out to a file and back, and a second room must rebuild the
// bar from it alone.
TEST_F(InventoryPersistenceTest, ItemsStillQueuedAreSavedAndComeBackAfterAReloadOfTheProfile) {
    SaveItems({L"SNOWSHOE", L"ROPE"});
    {
        // The inner scope destroys this room before the profile is written, so nothing of the
        // first panel can reach the second one except through stored values.
        auto room = EnterRoom();
        InventoryPanel *panel = PanelOf(room.get());
        // The item arrives under its picture name, and the id between "inv_" and "_o" is what the
        // profile holds: inv_SNOWSHOE_o is saved as SNOWSHOE.
        panel->AddItem(L"inv_SNOWSHOE_o", 0, 0, 0, 0, false);
        panel->AddItem(L"inv_POUCH_o", 0, 0, 0, 0, false);
        EXPECT_TRUE(panel->RemoveItem(L"ROPE"));
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), 2);
        // Positions close up when an item goes. ROPE held position 1, and after its removal POUCH
        // is stored there, leaving no gap.
        EXPECT_EQ(GetGameVarString(L"INVENTORY_POS_0", L""), L"SNOWSHOE");
        EXPECT_EQ(GetGameVarString(L"INVENTORY_POS_1", L""), L"POUCH");
        // The added SNOWSHOE joins the one already held, so its count becomes 2 and it takes no
        // second slot, while POUCH is new and starts at 1.
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_SNOWSHOE", 0), 2);
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_POUCH", 0), 1);
        // The fallback of -1 tells a stored 0 from a missing entry, which would otherwise pass
        // unnoticed.
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_IS_OPEN", -1), 0);
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_CLOSE_TIME", -1), 0);
        panel->OpenAndHold();
        panel->SaveState();
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_IS_OPEN", -1), 1);
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_CLOSE_TIME", -1), 1);
    } // the scene changes with the requests still waiting

    const std::wstring file = Mire::WidenString(folder.Path() + "/player.xml");
    Mire::Profile *profile = Mire::Profile::GetInstance();
    ASSERT_TRUE(profile->SaveToFile(file));
    // Emptying the profile and seeing the count fall to 0 proves that the values used below come
    // from the file and not from memory.
    profile->Clear();
    EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), 0);
    ASSERT_TRUE(profile->LoadFromFile(file));

    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    EXPECT_EQ(panel->GetSlotOrder(), (std::vector<std::wstring>{L"SNOWSHOE", L"POUCH"}));
    EXPECT_TRUE(panel->IsIdle());
    EXPECT_TRUE(panel->IsOpen());
    // The stored close time of 1 becomes the countdown, and the tolerance leaves room for the step
    // already taken off it.
    EXPECT_NEAR(panel->GetCloseCountdown(), 1.0f, 0.011f); // one update step has run
    EXPECT_EQ(room->GetInputLayer(), 0);                   // no received-item window
    EXPECT_TRUE(panel->IsItemComplete(L"SNOWSHOE"));
    Run(room.get());
    // The label reads collected over required, and SNOWSHOE needs 2 parts, so the two saved ones
    // show as "2/2".
    EXPECT_EQ(panel->GetSlotSprite(L"SNOWSHOE")->GetCountText()->GetText(), L"2/2");
    // POUCH has index 1, so its x is one whole slot plus half a slot past 330, which is the middle
    // of the second slot.
    EXPECT_NEAR(panel->GetItemSlotX(L"POUCH"), 330 + 1.5f * InventoryPanel::kSlotWidth, 0.01f);
}

TEST_F(InventoryPersistenceTest, TheSavedScrollPositionNeverLeavesEmptySlotsInView) {
    // Nine slots are in view, so the furthest first slot is the count less 9, and never below 0.
    // With 12 items the limit is 3, so a scroll to 5 is saved as 3 and one to 2 is kept; with 10
    // items the limit is 1.
    const struct { int count, first, saved; } cases[] = {{12, 5, 3}, {12, 2, 2}, {9, 0, 0}, {10, 1, 1}};
    for (const auto &c : cases) {
        std::vector<std::wstring> ids;
        for (int i = 0; i < c.count; ++i)
            ids.push_back(L"ITEM" + std::to_wstring(i));
        SaveItems(ids, 0);
        auto room = EnterRoom();
        InventoryPanel *panel = PanelOf(room.get());
        panel->SetScrollImmediate(c.first);
        panel->SaveState();
        EXPECT_EQ(GetGameVarInt(L"INVENTORY_SCROLL_POS", -1), c.saved)
            << c.count << " items from " << c.first;
    }
}

// Values a damaged or edited profile may hold.
TEST_F(InventoryPersistenceTest, StoredValuesOutOfRangeAreBroughtIntoRange) {
    // Each row spoils one kind of value. A count of 1000000 is cut to kMaxItems and -7 becomes 0,
    // which also pulls the scroll of 4 back to 0. A scroll of 500 over 12 items ends at 12 - 9 =
    // 3, and a close time of 99 gives a countdown of at most 1.
    const struct {
        int count, scroll, closeTime;
        size_t slots;
        int first;
        float countdown;
    } cases[] = {
        {1000000, 0, 0, size_t(InventoryPanel::kMaxItems), 0, 0},
        {-7, 4, 0, 0, 0, 0},
        {12, 500, 0, 12, 3, 0},
        {12, -3, 0, 12, 0, 0},
        {2, 0, 99, 2, 0, 1},
        {2, 0, -5, 2, 0, 0},
    };
    for (const auto &c : cases) {
        // Clearing keeps one row's values out of the next. It also leaves no slot entries, so the
        // count alone decides how many slots are built.
        Mire::Profile::GetInstance()->Clear();
        Mire::SetGameVarInt(L"INVENTORY_ITEMS_COUNT", c.count);
        Mire::SetGameVarInt(L"INVENTORY_SCROLL_POS", c.scroll);
        Mire::SetGameVarInt(L"INVENTORY_CLOSE_TIME", c.closeTime);
        auto room = EnterRoom();
        InventoryPanel *panel = PanelOf(room.get());
        EXPECT_EQ(panel->GetSlotOrder().size(), c.slots) << c.count;
        EXPECT_EQ(panel->GetScrollPos(), c.first) << c.scroll;
        // For a stored time of 0 or less a countdown of up to 0.2 is still accepted, so only the
        // upper bound is loosened.
        EXPECT_LE(panel->GetCloseCountdown(), std::max(c.countdown, 0.2f)) << c.closeTime;
        EXPECT_GE(panel->GetCloseCountdown(), 0.0f) << c.closeTime;
    }
    // A missing slot entry is an item "NOTHING" with the "EMPTY" picture.
    EXPECT_EQ(InventoryPanel::SlotImageFor(L"NOTHING", false), "IMAGE_EMPTY64");
}

TEST_F(InventoryPersistenceTest, CountsAndRequiredParts) {
    // Ids are matched by exact case: "snowshoe" misses the entry for SNOWSHOE and needs 1 part, as
    // POUCH does.
    const struct {
        const wchar_t *id;
        int required;
    } table[] = {
        {L"SNOWSHOE", 2}, {L"STEKLOMARK", 2}, {L"CH3-FIGURE-1-SPIDER", 9}, {L"POUCH", 1}, {L"snowshoe", 1}};
    for (const auto &row : table)
        EXPECT_EQ(InventoryPanel::GetRequiredCount(row.id), row.required) << row.id;

    SaveItems({L"CH3-FIGURE-1-SPIDER"});
    // Eight of nine parts is one short, so the item must read as incomplete until the count is set
    // to 9 below.
    Mire::SetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_CH3-FIGURE-1-SPIDER", 8);
    Mire::SetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_GONE", 3); // an item no longer held: not read
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    EXPECT_EQ(panel->GetCollectedCount(L"CH3-FIGURE-1-SPIDER"), 8);
    EXPECT_EQ(panel->GetCollectedCount(L"GONE"), 0);
    EXPECT_FALSE(panel->IsItemComplete(L"CH3-FIGURE-1-SPIDER"));
    panel->SetCollectedCount(L"CH3-FIGURE-1-SPIDER", 9);
    EXPECT_TRUE(panel->IsItemComplete(L"CH3-FIGURE-1-SPIDER"));
    // A count of 0 is kept as it is for an item still in the strip and is not raised to 1.
    panel->SetCollectedCount(L"CH3-FIGURE-1-SPIDER", 0);
    EXPECT_EQ(panel->GetCollectedCount(L"CH3-FIGURE-1-SPIDER"), 0);
    EXPECT_FALSE(panel->IsItemComplete(L"GONE"));
}

// Items put into the stored inventory between scenes come into the next scene's strip: a new item last,
// parts added to one carried already, nothing for no parts or beyond a full strip.
TEST_F(InventoryPersistenceTest, ItemsStoredBetweenScenesComeIntoTheNextStrip) {
    SaveItems({L"ROPE"});
    Mire::SetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_ROPE", 0); // a whole item may be stored without its count
    // StoreItem is called with no room or panel alive, so it has to work on the profile alone.
    InventoryPanel::StoreItem(L"CH3-FIGURE-1-SPIDER", 9);
    InventoryPanel::StoreItem(L"ROPE", 1);
    InventoryPanel::StoreItem(L"POUCH", 0);
    InventoryPanel::StoreItem(L"POUCH", -2);
    EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), 2);
    // A held item stored with a count of 0 is taken as one whole item, so adding 1 gives 2 and not
    // 1.
    EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_ROPE", 0), 2);
    auto room = EnterRoom();
    InventoryPanel *panel = PanelOf(room.get());
    EXPECT_EQ(panel->GetSlotOrder(), (std::vector<std::wstring>{L"ROPE", L"CH3-FIGURE-1-SPIDER"}));
    EXPECT_TRUE(panel->IsItemComplete(L"CH3-FIGURE-1-SPIDER"));
    EXPECT_EQ(panel->GetCollectedCount(L"ROPE"), 2);
    // The room goes before the profile is filled again, so no live panel shares the values of the
    // next part.
    room.reset();

    std::vector<std::wstring> full;
    for (int i = 0; i < InventoryPanel::kMaxItems; ++i)
        full.push_back(L"ITEM" + std::to_wstring(i));
    SaveItems(full);
    InventoryPanel::StoreItem(L"POUCH", 1);
    EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), InventoryPanel::kMaxItems);
    // A refused item must leave no trace: the fallback of -1 shows that no count was written for
    // POUCH, not even a 0.
    EXPECT_EQ(GetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_POUCH", -1), -1);
}
