// Class-wide intrusive lists: registration order, unlinking from any position, and empty ends.
#include "platform/KList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks an intrusive list: the links (older, newer) live in the items themselves, while the list
// holds only its two ends and a count. Items are added at the newest end, and Walk follows the
// links from the oldest one, so its result shows both membership and order.
struct Item : KObjectListable {
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::vector<std::string> Walk(const KList<Item> &list) {
    std::vector<std::string> names;
    for (Item *item = list.oldest; item; item = KList<Item>::next(item))
        names.push_back(item->name);
    return names;
}

TEST(KListTest, WalksInRegistrationOrderAndUnlinksFromTheMiddle) {
    KList<Item> list;
    Item a("A"), b("B"), c("C");
    list.add(&a);
    list.add(&b);
    list.add(&c);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.count, 3);

    list.remove(&b);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.count, 2);
    // A removed item keeps no links into the list, and its neighbours are joined: c's older skips
    // b and is now a.
    EXPECT_EQ(b.newer, nullptr);
    EXPECT_EQ(b.older, nullptr);
    EXPECT_EQ(c.older, &a);

    list.remove(&a);
    EXPECT_EQ(list.oldest, &c);
    EXPECT_EQ(list.newest, &c);
    EXPECT_EQ(c.older, nullptr);
    EXPECT_EQ(list.count, 1);

    list.remove(&c);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.oldest, nullptr);
    EXPECT_EQ(list.newest, nullptr);
}

TEST(KListTest, RemovingTheNewestMovesTheNewestBack) {
    KList<Item> list;
    Item a("A"), b("B");
    list.add(&a);
    list.add(&b);
    list.remove(&b);
    EXPECT_EQ(list.newest, &a);
    EXPECT_EQ(a.newer, nullptr);
    // Adding b again after its removal must link it behind a as if new.
    list.add(&b);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"A", "B"}));
}

} // namespace
