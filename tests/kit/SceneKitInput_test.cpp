// The kit's input as a player's: a click by id lands only where the scene hands that object the mouse,
// right and double clicks and keys go through the window, the inventory strip is paged for an item
// beyond its nine slots, players end as their own runs end, and every lookup by id that a scene's folder
// can't answer is recorded.
#include "tests/kit/SceneKit.h"

#include "framework/MireWidgetManager.h"
#include "frontend/MirethorneApp.h"
#include "gameui/InventoryPanel.h"
#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"
#include "objects/Sprite.h"
#include "objects/VertexAnimObj.h"
#include "platform/KUserInput.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "tests/framework/AppFixture.h"
#include "tests/objects/VertexAnimTestData.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RecordingListener : public Mire::ObjMouseListener {
public:
    void OnMouseDown(Mire::BaseGameObj *, float, float, int button, int clicks) override {
        seen.push_back("down " + std::to_string(button) + " " + std::to_string(clicks));
    }
    std::vector<std::string> seen;
};

// The yard's gate while the chest's close-up lies over it: covered, and not in the layer that has the
// input. The close-up's own pouch is clicked; once it is closed the gate is again.
TEST(SceneKitInput, AClickOnACoveredObjectIsRefused) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOf("PH_Yard_toHall", x, y));
    ASSERT_TRUE(kit.Click("PH_Yard_chestZoom"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Object("PH_Chest_back") != nullptr; }, 200));
    kit.Step(50);
    EXPECT_FALSE(kit.Click("PH_Yard_toHall"));
    EXPECT_NE(kit.refusal.find("PH_Yard_toHall"), std::string::npos) << kit.refusal;
    EXPECT_EQ(kit.SceneId(), "PH_Yard");
    EXPECT_FALSE(kit.Click("PH_Yard_nothing"));
    EXPECT_EQ(kit.refusal, "no such object");
    ASSERT_TRUE(kit.Click("inv_POUCH_o"));
    EXPECT_TRUE(kit.refusal.empty());
    // Once the close-up is closed (its close button, else its backdrop) the gate takes the click again.
    // The pouch's flight to the strip holds the input until it has arrived.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("POUCH") && kit.Inventory()->IsIdle(); }, 500));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() != 3; }, 300));
    Mire::HoGameScene *yard = kit.Scene();
    if (!yard->mOpenCloseUps.empty()) {
        Mire::CloseUpLoaderBase *chest = yard->mOpenCloseUps.back();
        Mire::BaseGameObj *close = chest->GetCloseButton();
        ASSERT_TRUE(close ? kit.ClickObject(close) : kit.ClickObject(chest)) << kit.refusal;
    }
    ASSERT_TRUE(kit.StepUntil([&] { return yard->mOpenCloseUps.empty(); }, 200));
    kit.Step(30);
    EXPECT_TRUE(kit.PointOf("PH_Yard_toHall", x, y)) << kit.refusal;
}

// Right and double clicks reach the object's listener with their button and count; keys and text reach
// the widget that has the focus, all through the window's events.
TEST(SceneKitInput, RightAndDoubleClicksAndKeysGoThroughTheWindow) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::BaseGameObj *door = kit.Object("PH_Yard_chestZoom");
    ASSERT_NE(door, nullptr);
    RecordingListener listener;
    door->SetMouseListener(&listener);
    ASSERT_TRUE(kit.RightClick("PH_Yard_chestZoom")) << kit.refusal;
    ASSERT_TRUE(kit.DoubleClick("PH_Yard_chestZoom")) << kit.refusal;
    // The window hands the second press of a double click on as a press and then the double click.
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"down 1 1", "down 0 1", "down 0 1", "down 0 2"}));
    door->SetMouseListener(Mire::ObjMouseListener::GetNullListener());

    auto *keys = new AppTest::RecordingWidget;
    kit.App()->GetWidgetManager()->AddWidget(keys);
    kit.App()->GetWidgetManager()->SetFocus(keys);
    kit.PressKey(41);
    kit.TypeText("k");
    // Escape arrives as the game's key code with its character.
    const std::string escape = std::to_string(int(K_VK_ESCAPE));
    EXPECT_EQ(keys->seen, (std::vector<std::string>{"key " + escape, "char 27", "keyup " + escape, "char 107"}));
    kit.App()->GetWidgetManager()->RemoveWidget(keys);
    delete keys;
}

// Twelve items: the tenth lies beyond the nine slots shown, and the strip is paged with its arrow.
TEST(SceneKitInput, AnItemBeyondTheNineSlotsIsHeld) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::InventoryPanelBase *panel = kit.Inventory();
    ASSERT_NE(panel, nullptr);
    for (int i = 1; i <= 12; ++i)
        panel->AddItem(L"KIT" + std::to_wstring(i), 0, 0, 0, 0, true);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KIT12") && panel->IsIdle(); }, 600));
    auto *strip = dynamic_cast<Mire::InventoryPanel *>(panel);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->IndexOfItem(L"KIT10"), 9);
    strip->SetScrollImmediate(0);
    ASSERT_TRUE(kit.HoldItem("KIT10"));
    EXPECT_EQ(kit.HeldItem(), "KIT10");
    EXPECT_GT(strip->GetScrollPos(), 0);
    EXPECT_FALSE(kit.HoldItem("KIT99"));
}

// A sprite that counts the ends of its runs.
class CountingSprite : public Mire::AnimSprite {
public:
    using AnimSprite::AnimSprite;
    void OnAnimationEnd() override { ++ends; }
    int ends = 0;
};

// An animation ended by the kit ends as its own run does: once, the sprite stopped; a looping one and
// a stopped one have no end to give.
TEST(SceneKitInput, EndAnimationEndsTheRunOnce) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    auto *sprite = new CountingSprite(kit.Scene());
    kit.Scene()->AddToRender(0, sprite);
    sprite->SetName("KitCounting");
    sprite->SetAnimation(L"ANIM_CURSOR_DISABLE_HIDEN_ON", true);
    kit.Step();
    ASSERT_TRUE(sprite->IsPlaying());
    sprite->mLooped = false;
    ASSERT_TRUE(kit.EndAnimationObject(sprite));
    EXPECT_FALSE(sprite->IsPlaying());
    kit.Step(int(sprite->GetAnimationLength() * 100) + 50);
    EXPECT_EQ(sprite->ends, 1);
    EXPECT_FALSE(kit.EndAnimationObject(sprite));
    sprite->SetAnimation(L"ANIM_CURSOR_DISABLE_HIDEN_ON", true);
    sprite->mLooped = true;
    kit.Step();
    EXPECT_FALSE(kit.EndAnimationObject(sprite));
    EXPECT_EQ(sprite->ends, 1);
}

// A vertex animation with a marker over frames 3 to 6: ended by the kit, it passes the marker on its way
// (shown, then hidden) and reports its end once, standing at its last frame.
class MarkerRecorder : public Mire::VertexAnimObjListener {
public:
    void OnVertexAnimEnd(Mire::VertexAnimObj *) override { seen.push_back("end"); }
    void OnVertexAnimMarkerShow(Mire::VertexAnimObj *, Mire::BaseGameObj *, int id, int) override {
        seen.push_back("show " + std::to_string(id));
    }
    void OnVertexAnimMarkerHide(Mire::VertexAnimObj *, Mire::BaseGameObj *, int id, int) override {
        seen.push_back("hide " + std::to_string(id));
    }
    std::vector<std::string> seen;
};

TEST(SceneKitInput, AVertexAnimationEndsPastItsMarkers) {
    const std::string dir = MireTest::MakeTempDir("kitvao");
    const std::string text = dir + "/world.txt";
    ASSERT_TRUE(MireTest::WriteFileBytes(text, "scene SCENE_DEFAULT\nscene Room\n"
                                               "picture ROOM_BACK 64 48 #336699 Room\n"
                                               "node\n  type \"AnimSprite\"\n  id \"Room_back\"\n"
                                               "  image \"ROOM_BACK\"\n  size.x 64\n  size.y 48\nend\n"));
    std::string error;
    ASSERT_TRUE(SceneKit::Kit::MakeTree(text, dir, error)) << error;
    MireTest::VaoDesc swing;
    swing.frames = 10;
    swing.markerZ = {{-2000, -2000, -2000, -200, -200, -200, -200, -2000, -2000, -2000}};
    MireTest::WriteVao(dir + "/Res/Scenes/Room/VAO/KitSwing.vao", swing);
    MireTest::WriteTexture(dir + "/Res/Scenes/Room/VAO/tex.png");

    SceneKit::Kit kit(dir);
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("Room"));
    auto *anim = new Mire::VertexAnimObj(kit.Scene());
    kit.Scene()->AddToRender(0, anim);
    anim->SetName("KitSwing");
    MarkerRecorder recorder;
    anim->SetListener(&recorder);
    anim->AddMarker(-200);
    anim->PlayAnimation(L"KitSwing", 0);
    kit.Step();
    ASSERT_TRUE(anim->IsPlaying());
    EXPECT_FALSE(kit.MarkerShownObject(anim, -200));
    ASSERT_TRUE(kit.EndVertexAnimationObject(anim));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"show -200", "hide -200", "end"}));
    EXPECT_EQ(anim->mFrame, 9.0f);
    EXPECT_FALSE(kit.EndVertexAnimationObject(anim));

    // Played again, the marker shows once its frames are reached.
    recorder.seen.clear();
    anim->PlayAnimation(L"KitSwing", 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MarkerShownObject(anim, -200); }, 100));
    EXPECT_GE(anim->mFrame, 3.0f);
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"show -200"});
    anim->SetListener(nullptr);
}

// A scene asking for an id its folder lacks is recorded once, with the scene; the kit's own questions
// are not. (Each record fails the test when the kit goes: this one is read and cleared.)
TEST(SceneKitInput, ALookupTheFolderCantAnswerIsRecorded) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    EXPECT_EQ(kit.Object("PH_Hall_window"), nullptr);
    EXPECT_TRUE(kit.unansweredLookups.empty());
    EXPECT_EQ(kit.Scene()->FindObject("PH_Hall_window"), nullptr);
    EXPECT_EQ(kit.Scene()->FindObject("PH_Hall_window"), nullptr);
    EXPECT_NE(kit.Scene()->FindObject("PH_Hall_door"), nullptr);
    EXPECT_EQ(kit.Scene()->FindOptionalObject("PH_Hall_door_s"), nullptr);
    EXPECT_EQ(kit.unansweredLookups, std::vector<std::string>{"PH_Hall: PH_Hall_window"});
    kit.unansweredLookups.clear();
}

} // namespace
