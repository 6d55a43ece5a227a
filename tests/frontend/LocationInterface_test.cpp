// The in-game interface of a location in the running game, every input a mouse event of the window and
// time passing in frames of a 60 Hz display: the guide button opens the strategy guide over the scene
// and its exit closes it; the open inventory keeps its clicks from the way back beneath it; a received
// item sits centred in its slot; an item's tooltip goes when the item leaves its slot.
#include "content/ContentScenes.h"
#include "framework/MireProfile.h"
#include "frontend/MainMenuScene.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/InventoryPanel.h"
#include "hints/StrategicGuideMenu.h"
#include "host/HostWindow.h"
#include "objects/Text.h"
#include "platform/KWindow.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "tests/frontend/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Mire::InventoryPanel;

// The street before the station: a location with a way back under the inventory and a nail file to take
// from the bench's close-up.
const char kPlace[] = "CH1-StreetBeforeStation";
constexpr float kSlot = InventoryPanel::kSlotWidth;
constexpr float kFirstSlotX = InventoryPanel::kStripLeft + kSlot / 2;

class LocationInterface : public MireTest::MenuFixture {
protected:
    ~LocationInterface() override {
        Stop();
        Mire::ClearSceneClasses();
    }
    // A player in the place with a pouch in the inventory.
    void Enter() {
        Mire::RegisterContentScenes();
        MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"},
                                {L"CURENT_SCENE", L"$CH1-StreetBeforeStation"},
                                {L"INVENTORY_ITEMS_COUNT", L"1"},
                                {L"INVENTORY_POS_0", L"$POUCH"},
                                {L"INVENTORY_ITEM_COUNTQQ_POUCH", L"1"}});
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        Press(menu->playButton->picture);
        ASSERT_TRUE(RunUntil([&] { return Scene() != nullptr; }, 5));
        Frames(1.5);
        ASSERT_EQ(Scene()->GetSceneId(), kPlace);
        ASSERT_EQ(Scene()->GetInputLayer(), 0);
    }
    Mire::HoGameScene *Scene() const {
        Mire::SceneManager *manager = app->GetSceneManager();
        return manager ? manager->GetCurrentScene() : nullptr;
    }
    InventoryPanel *Panel() const {
        auto *location = dynamic_cast<Mire::KeySceneBase *>(Scene());
        return location ? dynamic_cast<InventoryPanel *>(location->GetInventoryPanel()) : nullptr;
    }
    // Time in frames of 1/60 s, each drawn.
    void Frames(double seconds) {
        for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0; --i) {
            now += 17;
            app->RunFrame();
        }
    }
    bool FramesUntil(const std::function<bool()> &done, double seconds) {
        for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0 && !done(); --i) {
            now += 17;
            app->RunFrame();
        }
        return done();
    }
    Mire::Vec2 Window(float x, float y, bool gui) const { return Scene()->ViewToScreen(x, y, gui); }
    // The pointer comes to a point of the GUI view (the scene takes every second move) and rests there.
    void MoveTo(float x, float y) {
        const Mire::Vec2 at = Window(x, y, true);
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseMove(int(std::lround(at.x)) + 1, int(std::lround(at.y)));
        Frames(0.05);
        host->injectMouseMove(int(std::lround(at.x)), int(std::lround(at.y)));
        Frames(0.05);
    }
    void ClickAt(float x, float y, bool gui = true) {
        const Mire::Vec2 at = Window(x, y, gui);
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseMove(int(std::lround(at.x)), int(std::lround(at.y)));
        host->injectMouseButton(1, true, 1, int(std::lround(at.x)), int(std::lround(at.y)));
        Frames(0.05);
        host->injectMouseButton(1, false, 1, int(std::lround(at.x)), int(std::lround(at.y)));
        Frames(0.05);
    }
    void Click(Mire::BaseGameObj *obj) {
        ASSERT_NE(obj, nullptr);
        ClickAt(obj->mX, obj->mY, obj->mGuiLayer > 0);
    }
    // The pointer at the bottom of the view: the bar slides open.
    void OpenBar() {
        MoveTo(InventoryPanel::kPanelX, InventoryPanel::kOpenY + 40);
        ASSERT_TRUE(FramesUntil([&] { return Panel()->IsOpen() && Panel()->IsIdle(); }, 3));
    }
    // The nail file taken from the bench's close-up and its received-item window clicked away.
    void TakeTheNailFile() {
        Click(Scene()->FindObject("CATCHER_CLOSEUP_PILOCHKA"));
        Frames(1);
        ASSERT_EQ(Scene()->mOpenCloseUps.size(), 1u);
        Click(Scene()->mOpenCloseUps.back()->FindOptionalObject("inv_PILOCHKA_o"));
        Frames(1);
        ASSERT_EQ(Scene()->GetInputLayer(), 3); // the received-item window
        ClickAt(640, 300);
        Frames(1.5);
        ASSERT_TRUE(Panel()->HasItem(L"PILOCHKA"));
        ASSERT_TRUE(Panel()->IsIdle());
    }
    std::string RequestedScene() const { return app->GetSceneManager()->GetRequestedId(); }
};

TEST_F(LocationInterface, TheGuideButtonOpensTheGuideOverThePausedPlaceAndItsExitClosesIt) {
    Enter();
    Mire::HoGameScene *scene = Scene();
    auto *hint =
        dynamic_cast<Mire::HintPanelBtn *>(dynamic_cast<Mire::KeySceneBase *>(scene)->GetHintButton());
    ASSERT_NE(hint, nullptr);
    hint->MakeReady();
    Frames(0.2);
    ASSERT_EQ(hint->GetState(), Mire::kHintReady);

    // Where the guide button is drawn (204 x 60 about (1086, 738)): its middle and points over the skull's
    // lower part, all inside the view.
    const Mire::Vec2 points[] = {{1086, 738}, {1140, 718}, {1030, 760}};
    for (const Mire::Vec2 &at : points) {
        ClickAt(at.x, at.y);
        Frames(0.3);
        auto *guide = FindObject<Mire::StrategicGuideMenu>(scene);
        ASSERT_NE(guide, nullptr) << at.x << ", " << at.y;
        EXPECT_TRUE(scene->IsPaused());
        EXPECT_EQ(scene->GetInputLayer(), 1);
        EXPECT_EQ(guide->mAlpha, 255);
        // The skull asked for no hint.
        EXPECT_EQ(hint->GetState(), Mire::kHintReady);

        Click(guide->GetExitButton());
        Frames(0.5);
        EXPECT_EQ(FindObject<Mire::StrategicGuideMenu>(scene), nullptr);
        EXPECT_FALSE(scene->IsPaused());
        EXPECT_EQ(scene->GetInputLayer(), 0);
    }

    // With the pouch in hand the button does nothing.
    OpenBar();
    Click(Panel()->GetSlotSprite(L"POUCH"));
    Frames(0.5);
    ASSERT_EQ(Panel()->GetHeldItemId(), L"POUCH");
    ClickAt(1086, 738);
    Frames(0.3);
    EXPECT_EQ(FindObject<Mire::StrategicGuideMenu>(scene), nullptr);
    EXPECT_FALSE(scene->IsPaused());
    EXPECT_EQ(scene->GetInputLayer(), 0);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>());
}

TEST_F(LocationInterface, AClickOnTheOpenBarStaysInThePlaceAndTheWayBackAboveItLeads) {
    Enter();
    ASSERT_NE(Scene()->GetBackCatcher(), nullptr);
    OpenBar();
    // An empty slot, the dimmed arrows, the bar's frame beside the slots.
    const float stripY = Panel()->GetStrip()->mY;
    const Mire::Vec2 points[] = {
        {kFirstSlotX + 4 * kSlot, stripY}, {297, 732}, {984, 732}, {900, stripY + 25}};
    for (const Mire::Vec2 &at : points) {
        ClickAt(at.x, at.y);
        Frames(0.5);
        EXPECT_NE(RequestedScene(), "CH1-Compartment") << at.x << ", " << at.y;
        EXPECT_EQ(Scene()->GetSceneId(), kPlace);
        EXPECT_TRUE(Panel()->IsOpen());
    }
    // Just above the open bar the way back still leads back to the compartment.
    ClickAt(640, 645);
    Frames(0.2);
    EXPECT_EQ(RequestedScene(), "CH1-Compartment");
}

TEST_F(LocationInterface, AReceivedItemSitsCentredInItsSlotAndIsTakenThere) {
    Enter();
    TakeTheNailFile();
    InventoryPanel *panel = Panel();
    Mire::BaseGameObj *strip = panel->GetStrip();
    InventoryPanel::ItemInInventory *file = panel->GetSlotSprite(L"PILOCHKA");
    ASSERT_NE(file, nullptr);
    EXPECT_NEAR(file->mX, kFirstSlotX + kSlot, 0.5f);
    EXPECT_NEAR(file->mY, strip->mY, 0.5f);

    // The bar closes and opens again with the item in its place; a click on the slot's centre takes it.
    MoveTo(640, 300);
    Frames(1);
    ASSERT_TRUE(panel->IsClosed());
    OpenBar();
    EXPECT_NEAR(file->mY, strip->mY, 0.5f);
    ClickAt(kFirstSlotX + kSlot, strip->mY);
    Frames(0.5);
    EXPECT_EQ(panel->GetHeldItemId(), L"PILOCHKA");
}

TEST_F(LocationInterface, AnItemsTooltipGoesWhenTheItemIsTakenFromItsSlot) {
    Enter();
    OpenBar();
    InventoryPanel *panel = Panel();
    InventoryPanel::ItemInInventory *pouch = panel->GetSlotSprite(L"POUCH");
    ASSERT_NE(pouch, nullptr);
    MoveTo(pouch->mX, pouch->mY);
    Frames(0.1);
    Mire::Text *tooltip = panel->GetTooltip();
    ASSERT_TRUE(tooltip->mVisible);

    Click(pouch);
    Frames(0.5);
    ASSERT_EQ(panel->GetHeldItemId(), L"POUCH");
    EXPECT_FALSE(tooltip->mVisible);
    // Carried into the scene and brought back, the tooltip stays away until the pointer enters a slot.
    MoveTo(640, 300);
    Frames(0.3);
    EXPECT_FALSE(tooltip->mVisible);
    ClickAt(640, 300, true);
    Frames(1.5);
    ASSERT_EQ(panel->GetHeldItemId(), L"NOTHING");
    EXPECT_FALSE(tooltip->mVisible);
    OpenBar();
    MoveTo(pouch->mX, pouch->mY);
    Frames(0.1);
    EXPECT_TRUE(tooltip->mVisible);
}

} // namespace
