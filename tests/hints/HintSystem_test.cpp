#include "hints/HintSystem.h"

#include "framework/MireProfile.h"
#include "hints/HintTask.h"
#include "platform/KMiscTools.h"
#include "scenes/InventoryPanelBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Mire::HintSystem;
using Mire::HintTask;
using Mire::Vec2;

// An inventory holding the items named; an item listed as partial is there with parts missing.
class FakePanel : public Mire::InventoryPanelBase {
public:
    std::set<std::wstring> items, partial;
    void MoveHeldItem(float, float) override {}
    void OnMouseDown(float, float, int, int) override {}
    void UpdateCursorOverPanel(float, float) override {}
    void AddItem(const std::wstring &, float, float, float, float, bool) override {}
    bool HasItem(const std::wstring &id) override { return items.count(id) || partial.count(id); }
    float GetItemSlotX(const std::wstring &) override { return 0; }
    std::wstring GetHeldItemId() override { return L"NOTHING"; }
    Vec2 GetHeldItemSize() override { return {}; }
    Vec2 GetHeldItemPos() override { return {}; }
    void RemoveHeldItem() override {}
    bool RemoveItem(const std::wstring &) override { return false; }
    bool IsIdle() override { return true; }
    void MarkClickHandled() override {}
    void ReturnHeldItem() override {}
    bool IsItemComplete(const std::wstring &id) override { return items.count(id) != 0; }
};

std::vector<std::string> gBoxes;
bool RecordBox(const char *caption, const char *text) {
    gBoxes.push_back(std::string(caption) + "|" + text);
    return true;
}

class HintSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mire::Profile *profile = Mire::Profile::GetInstance();
        profile->SetSaveSlot(0);
        profile->SetUserId(-1);
        profile->Clear();
        gBoxes.clear();
        KMiscTools::setMessageBoxPresenter(RecordBox);
    }
    void TearDown() override {
        KMiscTools::setMessageBoxPresenter(nullptr);
        Mire::Profile::GetInstance()->Clear();
    }
    // What every playable scene runs as it is built.
    void ConstructScene() {
        hints.Clear();
        hints.BuildTaskTable();
        hints.BuildTransitionPoints();
        hints.OpenInitialPaths();
    }
    void AddTask(int number, const std::wstring &scene, float x, float y) {
        hints.AddTask(std::make_unique<HintTask>(number, L"T", scene, L"", x, y));
    }
    static int CountKeys(const std::wstring &prefix, bool floats) {
        int n = 0;
        const Mire::Profile *p = Mire::Profile::GetInstance();
        if (floats) {
            for (const auto &kv : p->Floats())
                if (kv.first.rfind(prefix, 0) == 0) ++n;
        } else {
            for (const auto &kv : p->Integers())
                if (kv.first.rfind(prefix, 0) == 0 && kv.second == 1) ++n;
        }
        return n;
    }

    HintSystem hints;
    FakePanel panel;
};

TEST_F(HintSystemTest, FreshProfileHolds421TasksWithSixteenDone) {
    hints.BuildTaskTable();
    ASSERT_EQ(hints.GetTasks().size(), 421u);
    const std::set<int> doneByDefault{19,  61,  104, 115, 117, 175, 250, 252,
                                      261, 266, 272, 283, 368, 375, 376, 402};
    std::set<int> done;
    for (int n = 1; n <= 423; ++n) {
        const HintTask *task = hints.FindTask(n);
        if (n == 103 || n == 339) {
            EXPECT_EQ(task, nullptr) << n;
            continue;
        }
        ASSERT_NE(task, nullptr) << n;
        if (task->IsDone()) done.insert(n);
        // Every prerequisite names a task of the table.
        for (int before : task->GetPrerequisites())
            EXPECT_NE(hints.FindTask(before), nullptr) << n << " after " << before;
    }
    EXPECT_EQ(done, doneByDefault);
    EXPECT_TRUE(Mire::Profile::GetInstance()->Integers().empty()); // reading stores nothing

    // A few rows as the game's scripts rely on them.
    EXPECT_EQ(hints.FindTask(22)->GetName(), L"UNLOCK BALUN");
    EXPECT_EQ(hints.FindTask(23)->GetName(), L"UNLOCK BALUN");
    EXPECT_EQ(hints.FindTask(18)->GetRequiredItems(), std::vector<std::wstring>{L"CH3-FLAMETHOWER"});
    EXPECT_EQ(hints.FindTask(18)->GetSceneId(), L"CH1-StreetBeforeStation");
    EXPECT_EQ(hints.FindTask(110)->GetPrerequisites(), (std::set<int>{111, 112}));
    EXPECT_EQ(hints.FindTask(297)->GetSceneId(), L"CH3-CaveEntrance-AdultSecretMG");
    EXPECT_EQ(hints.FindTask(297)->GetPrerequisites(), std::set<int>{211});
    EXPECT_EQ(hints.FindTask(211)->GetSceneId(), L"CH3-CaveEntrance");
    EXPECT_TRUE(hints.FindTask(1)->GetRequiredItems().empty());
    EXPECT_EQ(hints.FindTask(1)->GetCloseUpPositions().size(), 0u);
    EXPECT_EQ(hints.FindTask(126)->GetCloseUpPositions().size(), 2u);
    Vec2 p;
    EXPECT_TRUE(hints.FindTask(126)->GetCloseUpPosition("CH2-Pharmacy-ShelfPaperCUletter", p));

    // ReopenTask makes a done-by-default task available; the state is stored at once.
    hints.ReopenTask(19);
    EXPECT_FALSE(hints.FindTask(19)->IsDone());
    EXPECT_EQ(Mire::GetGameVarInt(L"HINT_OBJ_19", -1), 0);
}

TEST_F(HintSystemTest, SceneConstructionStoresExitPointsAndOpensInitialPaths) {
    ConstructScene();
    EXPECT_EQ(CountKeys(L"HINT_GRAPH_TRANSITION_X|", true), 158);
    EXPECT_EQ(CountKeys(L"HINT_GRAPH_TRANSITION_Y|", true), 158);
    EXPECT_EQ(CountKeys(L"HINT_GRAPH|", false), 105);

    struct Exit {
        const wchar_t *from, *to;
        float x, y;
    };
    const Exit exits[] = {
        {L"CH1-Compartment", L"CH1-StreetBeforeStation", 1107, 378.563f},
        {L"CH1-StreetBeforeStation", L"CH1-Compartment", 640, 670},       // the way back
        {L"CH3-EntomologistHouse", L"CH1-StreetBeforeStation", 764, 355}, // one way each, both given
        {L"CH1-StreetBeforeStation", L"CH3-EntomologistHouse", 894, 618},
        {L"CE-Museum-street-scene", L"CE-MuseumRoof", 408, 433},
        {L"CE-MuseumRoof", L"CE-Museum-street-scene", 738, 378},
        {L"CE-Watchmasters-workshop-scene", L"CE-WatchmasterWorkshopMG", 916, 305},
        {L"CH1-Compartment", L"CH3-Cab", 0, 0}, // no such path
    };
    for (const Exit &e : exits) {
        const Vec2 p = hints.GetTransitionPoint(e.from, e.to);
        EXPECT_FLOAT_EQ(p.x, e.x) << std::string(e.from, e.from + wcslen(e.from));
        EXPECT_FLOAT_EQ(p.y, e.y);
    }
    EXPECT_FLOAT_EQ(Mire::GetGameVarFloat(L"HINT_GRAPH_TRANSITION_X|Ch1-square|CH1-Ferry", 0), 1048.5f);

    // Initial paths exactly as the game opens them, the misspelt one included.
    EXPECT_EQ(Mire::GetGameVarInt(L"HINT_GRAPH|Ch1-square|h1-square-webstreet", -1), 1);
    EXPECT_EQ(Mire::GetGameVarInt(L"HINT_GRAPH|Ch1-square|Ch1-square-webstreet", -1), -1);
    EXPECT_TRUE(hints.IsPathOpen(L"Ch1-square-webstreet", L"Ch1-square"));
    EXPECT_TRUE(hints.IsPathOpen(L"CE-QuatskirtCity-Scene", L"CE-CaveEntrance"));
    EXPECT_TRUE(hints.IsPathOpen(L"CE-CaveEntrance", L"CE-QuatskirtCity-Scene"));
    EXPECT_TRUE(hints.IsPathOpen(L"CH2-Cellar", L"CH2-Pharmacy"));
    EXPECT_FALSE(hints.IsPathOpen(L"CH2-Pharmacy", L"CH2-Cellar"));
    EXPECT_FALSE(hints.IsPathOpen(L"CH1-Compartment", L"CH1-StreetBeforeStation"));

    // A scene that closed an initial path finds it open again after the next scene change; others keep
    // what the scenes stored.
    hints.ClosePath(L"CH2-Cellar", L"CH2-Pharmacy");
    hints.OpenPath(L"CH1-Compartment", L"CH1-StreetBeforeStation");
    EXPECT_FALSE(hints.IsPathOpen(L"CH2-Cellar", L"CH2-Pharmacy"));
    ConstructScene();
    EXPECT_TRUE(hints.IsPathOpen(L"CH2-Cellar", L"CH2-Pharmacy"));
    EXPECT_TRUE(hints.IsPathOpen(L"CH1-Compartment", L"CH1-StreetBeforeStation"));
    EXPECT_EQ(hints.GetTasks().size(), 421u);
}

TEST_F(HintSystemTest, HintInTheSceneTakesTheLowestActiveTask) {
    ConstructScene();
    Vec2 p;
    bool elsewhere = true;
    ASSERT_TRUE(hints.FindHint(p, L"CH1-Compartment", L"", elsewhere, &panel));
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(hints.GetLastHintNumber(), 1);
    EXPECT_FLOAT_EQ(p.x, 711);
    EXPECT_FLOAT_EQ(p.y, 445);

    // Completing the shown task moves on to the next one of the scene.
    hints.CompleteTask(1);
    EXPECT_EQ(Mire::GetGameVarInt(L"HINT_OBJ_1", -1), 1);
    ASSERT_TRUE(hints.FindHint(p, L"CH1-Compartment", L"", elsewhere, &panel));
    EXPECT_EQ(hints.GetLastHintNumber(), 2);
    EXPECT_FLOAT_EQ(p.x, 385.8f);

    // 103 has no task: nothing is stored and no answer changes.
    const size_t stored = Mire::Profile::GetInstance()->Integers().size();
    hints.CompleteTask(103);
    hints.ReopenTask(103);
    EXPECT_EQ(Mire::Profile::GetInstance()->Integers().size(), stored);
    EXPECT_EQ(Mire::GetGameVarInt(L"HINT_OBJ_103", -1), -1);
    ASSERT_TRUE(hints.FindHint(p, L"CH1-Compartment", L"", elsewhere, &panel));
    EXPECT_EQ(hints.GetLastHintNumber(), 2);
}

TEST_F(HintSystemTest, CloseUpShowsOnlyTasksWithAPointThere) {
    ConstructScene();
    Vec2 p;
    bool elsewhere = true;
    // Task 4 needs the key; task 5 waits for 4; task 1, active, has no close-up point.
    EXPECT_FALSE(hints.FindHint(p, L"CH1-Compartment", L"CH1-Compartment-cudoor", elsewhere, &panel));
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(hints.GetLastHintNumber(), -1);

    panel.partial.insert(L"COMPARTMENTKEY"); // there, with parts missing
    EXPECT_FALSE(hints.FindHint(p, L"CH1-Compartment", L"CH1-Compartment-cudoor", elsewhere, &panel));
    panel.items.insert(L"COMPARTMENTKEY");
    ASSERT_TRUE(hints.FindHint(p, L"CH1-Compartment", L"CH1-Compartment-cudoor", elsewhere, &panel));
    EXPECT_EQ(hints.GetLastHintNumber(), 4);
    EXPECT_FLOAT_EQ(p.x, 364.8f);
    EXPECT_FLOAT_EQ(p.y, 408.084f);

    // Task 25 has points in two close-ups, each its own.
    hints.CompleteTask(24);
    ASSERT_TRUE(hints.FindHint(p, L"CH1-InsideTrainStation", L"CH1-InsideTrainStation-CUcassajournal",
                               elsewhere, &panel));
    EXPECT_EQ(hints.GetLastHintNumber(), 25);
    EXPECT_FLOAT_EQ(p.x, 828);
    ASSERT_TRUE(
        hints.FindHint(p, L"CH1-InsideTrainStation", L"CH1-InsideTrainStation-CUcassa", elsewhere, &panel));
    EXPECT_FLOAT_EQ(p.x, 672.5f);
    // Close-up ids are compared exactly.
    EXPECT_FALSE(
        hints.FindHint(p, L"CH1-InsideTrainStation", L"ch1-insidetrainstation-cucassa", elsewhere, &panel));
}

// Graph cases on a hand-made task set, with only the paths each case opens.
TEST_F(HintSystemTest, WaysToOtherScenes) {
    Vec2 p;
    bool elsewhere = false;

    // One-way path: the cellar reaches the pharmacy, not the other way round.
    hints.OpenPath(L"CH2-Cellar", L"CH2-Pharmacy");
    hints.SetTransitionPointBothWays(L"CH2-Pharmacy", L"CH2-Cellar", 1029, 578);
    AddTask(10, L"CH2-Pharmacy", 1, 1);
    ASSERT_TRUE(hints.FindHint(p, L"CH2-Cellar", L"", elsewhere, &panel));
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(hints.GetLastHintNumber(), 10);
    EXPECT_FLOAT_EQ(p.x, 640);
    EXPECT_FLOAT_EQ(p.y, 670);
    hints.Clear();
    AddTask(10, L"CH2-Cellar", 1, 1);
    EXPECT_FALSE(hints.FindHint(p, L"CH2-Pharmacy", L"", elsewhere, &panel));
    EXPECT_EQ(hints.GetLastHintNumber(), -1);
    // No hint elsewhere from inside a close-up.
    hints.Clear();
    AddTask(10, L"CH2-Pharmacy", 1, 1);
    EXPECT_FALSE(hints.FindHint(p, L"CH2-Cellar", L"CH2-Cellar-CorpseCU", elsewhere, &panel));

    // Two steps: the exit of A towards B, nothing in B.
    hints.Clear();
    hints.OpenPath(L"CH1-Compartment", L"CH1-StreetBeforeStation");
    hints.OpenPath(L"CH1-StreetBeforeStation", L"CH1-Platform");
    hints.SetTransitionPoint(L"CH1-Compartment", L"CH1-StreetBeforeStation", 1107, 378.563f);
    hints.SetTransitionPoint(L"CH1-StreetBeforeStation", L"CH1-Platform", 893.219f, 300.606f);
    AddTask(7, L"CH1-Platform", 1, 1);
    ASSERT_TRUE(hints.FindHint(p, L"CH1-Compartment", L"", elsewhere, &panel));
    EXPECT_FLOAT_EQ(p.x, 1107);
    EXPECT_FLOAT_EQ(p.y, 378.563f);

    // A task of this scene wins whatever its number.
    AddTask(300, L"CH1-Compartment", 5, 6);
    ASSERT_TRUE(hints.FindHint(p, L"CH1-Compartment", L"", elsewhere, &panel));
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(hints.GetLastHintNumber(), 300);
}

TEST_F(HintSystemTest, EqualWaysTakeTheFirstSceneInByteOrder) {
    struct Case {
        const wchar_t *b1, *b2; // b1 sorts first
        const wchar_t *target;
    };
    const Case cases[] = {
        {L"CH2-EditorialOffice", L"CH2-Pharmacy", L"CH2-SantosHouse"},
        {L"Ch1-square", L"ch1-museum-street", L"CH1-Museum"}, // upper case before lower case
        {L"CE-Museum", L"CH1-Ferry", L"Chapter1-museum-roof"},
    };
    for (const Case &c : cases) {
        Mire::Profile::GetInstance()->Clear();
        hints.Clear();
        const std::wstring a = L"Chapter1-roadfork";
        // Opened in the opposite order, so that only the ids decide.
        hints.OpenPath(a, c.b2);
        hints.OpenPath(a, c.b1);
        hints.OpenPath(c.b2, c.target);
        hints.OpenPath(c.b1, c.target);
        hints.SetTransitionPoint(a, c.b1, 1, 1);
        hints.SetTransitionPoint(a, c.b2, 2, 2);
        Vec2 p;
        ASSERT_TRUE(hints.FindPath(a, c.target, p));
        EXPECT_FLOAT_EQ(p.x, 1);
    }
}

TEST_F(HintSystemTest, UnreachableTargetsAndSelfPaths) {
    Vec2 p;
    bool elsewhere = true;
    ConstructScene();
    // Every task of the compartment done and nothing open out of it: no answer, no box.
    for (int n = 1; n <= 13; ++n)
        hints.CompleteTask(n);
    EXPECT_FALSE(hints.FindHint(p, L"CH1-Compartment", L"", elsewhere, &panel));
    EXPECT_EQ(hints.GetLastHintNumber(), -1);
    EXPECT_FALSE(hints.FindPath(L"CH1-Platform", L"CE-Museum", p));
    EXPECT_TRUE(gBoxes.empty());

    // A scene to itself with a way out: false, quietly.
    EXPECT_FALSE(hints.FindPath(L"CH2-Cellar", L"CH2-Cellar", p));
    EXPECT_TRUE(gBoxes.empty());
    // With no way out the finder reports its own fault through the error box and still answers.
    EXPECT_FALSE(hints.FindPath(L"CH1-Compartment", L"CH1-Compartment", p));
    EXPECT_EQ(gBoxes, std::vector<std::string>{"error|bug in hint system graph path finder"});
}

TEST_F(HintSystemTest, ActiveNeedsItemsAndEveryPrerequisite) {
    auto task = std::make_unique<HintTask>(50, L"T", L"CH1-Museum", L"LABKEY", 0, 0);
    task->AddPrerequisite(40);
    task->AddPrerequisite(41); // no such task: never done
    hints.AddTask(std::move(task));
    auto before = std::make_unique<HintTask>(40, L"B", L"CH3-Pier", L"", 0, 0); // another scene
    before->SetDoneByDefault();
    hints.AddTask(std::move(before));
    panel.items.insert(L"LABKEY");
    const HintTask &t = *hints.FindTask(50);
    EXPECT_FALSE(hints.IsTaskActive(t, &panel));
    hints.AddTask(std::make_unique<HintTask>(41, L"C", L"CH3-Pier", L"", 0, 0));
    EXPECT_FALSE(hints.IsTaskActive(t, &panel));
    hints.CompleteTask(41);
    EXPECT_TRUE(hints.IsTaskActive(t, &panel));
    EXPECT_FALSE(hints.IsTaskActive(t, nullptr)); // no inventory holds nothing
    panel.items.clear();
    panel.partial.insert(L"LABKEY");
    EXPECT_FALSE(hints.IsTaskActive(t, &panel));
    panel.items.insert(L"LABKEY");
    hints.CompleteTask(50);
    EXPECT_FALSE(hints.IsTaskActive(t, &panel));
}

} // namespace
