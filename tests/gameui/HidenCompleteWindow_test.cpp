// The hidden-object completion window across a scene change: locked for its first second, one click
// leading back to the location after 0.35 s, the window built again there handing the reward to the
// inventory, and no window in a location without a reward that the game stored (a damaged or hand-edited
// one is cleared).
#include "gameui/HidenCompleteWindow.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "gameui/InventoryPanel.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace UiTest;
using Mire::HidenCompleteWindow;

namespace {

class HoRoom : public Mire::HoGameScene {
public:
    HoRoom(Mire::QuibApp *app, const std::string &parent) : HoGameScene(app, parent) {}
    int GetSceneKind() const override { return Mire::kSceneHiddenObject; }
};

class CompletionTest : public UiSceneTest {
protected:
    CompletionTest() {
        SceneTest::MakeFolder("Res/Scenes/Loc");
        SceneTest::MakeFolder("Res/Scenes/HoRoom");
        // The pouch's pictures and those that stand in for an item without any (a rope has none).
        const std::string items = folder.Path() + "/Res/images/InvItems/";
        SceneTest::MakeFolder(items);
        for (const char *file : {"POUCH64.png", "POUCH128.png", "EMPTY64.png", "EMPTY128.png"})
            EXPECT_TRUE(MireTest::WriteFileBytes(items + file, ""));
        EXPECT_TRUE(Mire::InventoryPanel::RegisterItemImages(&resources, Mire::WidenString(items), nullptr));
        // The manager lists the scene folders as it is built.
        manager = std::make_unique<Mire::SceneManager>();
        manager->RegisterScene(
            "Loc", [this](Mire::QuibApp *a) { return Keep(new Location(a, "SCENE_NONE")); },
            Mire::kSceneLocation);
        manager->RegisterScene(
            "HoRoom", [this](Mire::QuibApp *a) { return Keep(new HoRoom(a, "Loc")); },
            Mire::kSceneHiddenObject);
    }
    ~CompletionTest() override {
        for (Mire::HoGameScene *scene : made)
            delete scene;
        Mire::InventoryPanel::ResetItemImages();
    }
    Mire::HoGameScene *Keep(Mire::HoGameScene *scene) {
        made.push_back(scene);
        return scene;
    }
    // The manager's current scene, sized to its view, after its first step.
    Mire::HoGameScene *Current() {
        Mire::HoGameScene *scene = manager->GetCurrentScene();
        scene->Resize(0, 0, 1280, 768);
        scene->OnFirstAdded();
        Run(scene);
        return scene;
    }
    static HidenCompleteWindow *WindowIn(Mire::QuibScene *scene) {
        scene->ProcessPendingLists();
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(4))
            if (auto *window = dynamic_cast<HidenCompleteWindow *>(obj); window && !window->IsDead())
                return window;
        return nullptr;
    }
    Mire::ResourceManager resources;
    std::unique_ptr<Mire::SceneManager> manager;
    std::vector<Mire::HoGameScene *> made;
};

TEST_F(CompletionTest, TheRewardCrossesTheSceneChangeIntoTheInventory) {
    manager->ChangeScene("HoRoom", 0);
    manager->Update();
    Mire::HoGameScene *room = Current();
    room->CreateBackCatcher();

    HidenCompleteWindow::Show(room, L"POUCH");
    EXPECT_EQ(Mire::GetGameVarInt(L"HIDEN_COMPLETE_WINDOW", 0), 1);
    EXPECT_EQ(Mire::GetGameVarString(L"HIDEN_COMPLETE_WINDOW_ITEM", L""), L"POUCH");
    EXPECT_EQ(room->GetInputLayer(), 2);
    HidenCompleteWindow *window = WindowIn(room);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetItemPicture()->mParent, window);

    // Locked for its first second.
    Run(room, 98);
    ClickGui(room, 300, 600);
    EXPECT_EQ(manager->GetCountdown(), -1);
    Run(room, 3);
    ClickGui(room, 300, 600);
    EXPECT_EQ(manager->GetRequestedId(), "Loc");
    EXPECT_EQ(manager->GetCountdown(), 35);
    manager->Update();
    ClickGui(room, 300, 600); // a second click does nothing
    EXPECT_EQ(manager->GetCountdown(), 34);

    while (!room->mClosing)
        manager->Update();
    manager->ShowRequestedScene();
    Mire::HoGameScene *location = Current();
    ASSERT_NE(location, room);
    HidenCompleteWindow *again = WindowIn(location);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->mAnimated);
    EXPECT_EQ(again->GetCover(), nullptr); // it cannot be clicked away
    EXPECT_EQ(ui.panelHolds, 1);
    EXPECT_EQ(again->mAlpha, 255);

    Run(location, 19);
    EXPECT_TRUE(ui.panel.items.empty());
    Run(location, 2);
    EXPECT_EQ(ui.panel.items, (std::vector<std::wstring>{L"POUCH"}));
    EXPECT_EQ(Mire::GetGameVarInt(L"HIDEN_COMPLETE_WINDOW", 1), 0);
    Run(location, 32);
    EXPECT_EQ(WindowIn(location), nullptr);
}

TEST_F(CompletionTest, WithoutItsBackCatcherTheWindowLeadsToTheSceneItWasEnteredFrom) {
    manager->ChangeScene("HoRoom", 0);
    manager->Update();
    Mire::HoGameScene *room = Current();
    ASSERT_EQ(room->GetBackCatcher(), nullptr);
    HidenCompleteWindow::Show(room, L"POUCH");
    Run(room, 101);
    ClickGui(room, 640, 300);
    EXPECT_EQ(manager->GetRequestedId(), "Loc");
    EXPECT_EQ(manager->GetCountdown(), 35);
}

// Only the window as Show stores it (1 and an item, with pictures of its own or without) comes back in the
// location; anything else is cleared, and the location keeps its input.
TEST_F(CompletionTest, OnlyAStoredWindowTheGameWroteComesBack) {
    const struct {
        const char *name;
        int pending;
        const wchar_t *item; // null: none stored
        bool restored;
    } cases[] = {
        {"no reward", 0, L"POUCH", false},
        {"a reward without its item", 1, nullptr, false},
        {"another value with a known item", 7, L"POUCH", false},
        {"a negative value with a known item", -1, L"POUCH", false},
        {"the empty hand for an item", 1, L"NOTHING", false},
        {"an empty item", 1, L"", false},
        {"the window the game wrote", 1, L"POUCH", true},
        {"a reward without pictures of its own", 1, L"ROPE", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Mire::Profile::GetInstance()->Clear();
        ui.panel.items.clear();
        Mire::SetGameVarInt(L"HIDEN_COMPLETE_WINDOW", c.pending);
        if (c.item) Mire::SetGameVarString(L"HIDEN_COMPLETE_WINDOW_ITEM", c.item);
        // What a finished search entered again asks before it completes once more.
        EXPECT_EQ(HidenCompleteWindow::IsPending(), c.restored);
        auto location = Enter<Location>("Loc");
        EXPECT_EQ(WindowIn(location.get()) != nullptr, c.restored);
        EXPECT_EQ(location->GetInputLayer(), c.restored ? 2 : 0);
        Run(location.get(), 21);
        EXPECT_EQ(ui.panel.items,
                  c.restored ? std::vector<std::wstring>{c.item} : std::vector<std::wstring>{});
        EXPECT_EQ(Mire::GetGameVarInt(L"HIDEN_COMPLETE_WINDOW", -5), 0);
        EXPECT_EQ(HidenCompleteWindow::RestoreIfOpen(location.get()), nullptr);
        Run(location.get(), 40);
    }
}

TEST_F(CompletionTest, ALocationWithoutAPanelGetsItsInputBack) {
    ui.noPanel = true;
    Mire::SetGameVarInt(L"HIDEN_COMPLETE_WINDOW", 1);
    Mire::SetGameVarString(L"HIDEN_COMPLETE_WINDOW_ITEM", L"POUCH");
    auto location = Enter<Location>("Loc");
    EXPECT_EQ(location->GetInputLayer(), 2);
    Run(location.get(), 21);
    EXPECT_EQ(location->GetInputLayer(), 0);
    EXPECT_EQ(Mire::GetGameVarInt(L"HIDEN_COMPLETE_WINDOW", 1), 0);
}

} // namespace
