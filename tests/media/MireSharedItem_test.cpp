// Counted references to cache entries: copies, assignment (also to the same entry), moves, release and
// destruction keep the count equal to the number of live references and never delete the item.
#include "media/MireSharedItem.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

struct Tracked {
    explicit Tracked(int *deaths) : deaths(deaths) {}
    ~Tracked() { ++*deaths; }
    int *deaths;
};

using Entry = Mire::SharedItem<Tracked>;
using Ref = Mire::SharedItemRef<Tracked>;

TEST(SharedItemRef, CountFollowsLiveReferencesAndNeverDeletesTheItem) {
    int deaths = 0;
    Tracked item(&deaths);
    Entry entry(&item);
    Entry other;
    {
        Ref a(&entry);
        EXPECT_EQ(1, entry.refCount.load());
        EXPECT_EQ(&item, a.Get());
        Ref b(a);
        EXPECT_EQ(2, entry.refCount.load());
        Ref c;
        EXPECT_TRUE(c.IsEmpty());
        EXPECT_EQ(nullptr, c.Get());
        c = b;
        EXPECT_EQ(3, entry.refCount.load());
        c.Assign(c); // the same entry: no change
        EXPECT_EQ(3, entry.refCount.load());
        Ref d(&other);
        c.Assign(d); // moves from entry to other
        EXPECT_EQ(2, entry.refCount.load());
        EXPECT_EQ(2, other.refCount.load());
        EXPECT_EQ(nullptr, c.Get()); // other's item failed to load
        Ref moved(std::move(a));
        EXPECT_EQ(2, entry.refCount.load());
        EXPECT_TRUE(a.IsEmpty());
        moved.Release();
        moved.Release(); // releasing an empty reference changes nothing
        EXPECT_EQ(1, entry.refCount.load());
        EXPECT_TRUE(moved.IsEmpty());
        b = Ref(); // assigning the empty reference lets go
        EXPECT_EQ(0, entry.refCount.load());
        EXPECT_EQ(&entry, Ref(&entry).GetEntry());
    }
    EXPECT_EQ(0, entry.refCount.load());
    EXPECT_EQ(0, other.refCount.load());
    EXPECT_EQ(0, deaths);
}

// Holders on other threads take and drop references without the cache's lock: no count may be lost.
TEST(SharedItemRef, CountsSurviveConcurrentCopiesAndReleases) {
    int deaths = 0;
    Tracked item(&deaths);
    Entry entry(&item);
    const Ref held(&entry);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&held] {
            for (int i = 0; i < 20000; ++i) {
                Ref copy(held);
                Ref other;
                other = copy;
                copy.Release();
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(1, entry.refCount.load());
}

} // namespace
