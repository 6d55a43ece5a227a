// The scene test kit on the placeholder world and on scene folders made from a scene text: folders
// written by the tools, scenes entered through the scene manager, input through the window's events,
// and what a save and a new start keep.
#include "tests/kit/SceneKit.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "frontend/MirethorneApp.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "objects/BaseGameObj.h"
#include "objects/ImagePlayer.h"
#include "objects/ObjMouseListener.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneDefault.h"
#include "scenes/SceneKind.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"
#include "tests/support/TestSupport.h"
#include "tools/ArtDrawer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class RecordingListener : public Mire::ObjMouseListener {
public:
    void OnMouseDown(Mire::BaseGameObj *obj, float, float, int button, int) override {
        seen.push_back("down " + std::to_string(button) + " " + std::to_string(obj == target));
    }
    void OnMouseUp(Mire::BaseGameObj *, float, float, int button, int) override {
        seen.push_back("up " + std::to_string(button));
    }
    void OnMouseEnter(Mire::BaseGameObj *) override { seen.push_back("enter"); }
    Mire::BaseGameObj *target = nullptr;
    std::vector<std::string> seen;
};

// The boxes that name any of the words: the world's own objects and pictures must raise none (the
// in-game interface's placeholder art is not the world's, and not all of it is drawn yet).
const std::vector<std::string> kWorldWords{
    "PH_", "KEY", "FG_BLACK", "CURSOR_NONE", "can't create scene", "animation file"};

// The hall with its closed door and nothing scripted: the doorway behind the door stays shut.
class PlainHall : public Mire::SCENE_DEFAULT {
public:
    using SCENE_DEFAULT::SCENE_DEFAULT;
    void Init() override {
        SCENE_DEFAULT::Init();
        HideObject("PH_Hall_doorway_pic", 0);
        DisableCatcher("PH_Hall_toHub");
    }
};

template <class Hall> void RegisterHall(SceneKit::Kit &kit) {
    kit.Manager()->RegisterScene(
        "PH_Hall", [](Mire::QuibApp *app) -> Mire::HoGameScene * { return new Hall(app, "SCENE_NONE"); },
        Mire::kSceneLocation);
}

// The hall as a content class would script it: the door catcher takes the key (the door opens, a journal
// note arrives), and without the key the heroine remarks that it is locked.
class KitHall : public PlainHall {
public:
    using PlainHall::PlainHall;
    void OnCatcherClick(const std::string &name, bool) override {
        Mire::InventoryPanelBase *panel = GetInventoryPanel();
        if (name != "PH_Hall_door" || !panel) return;
        if (panel->GetHeldItemId() != L"KEY") {
            Mire::HoMsg::ShowMessage(L"PH_DOOR_LOCKED", 0);
            return;
        }
        panel->RemoveHeldItem();
        panel->MarkClickHandled();
        Mire::SetGameVarInt(L"PH_HALL_DOOR_OPEN", 1);
        Mire::Journal::AddNote(3, false);
        DisableCatcher("PH_Hall_door");
        if (auto *opening = dynamic_cast<Mire::ImagePlayer *>(FindObject("PH_Hall_doorOpening")))
            opening->Play(0);
    }
    void OnImagePlayerEnd(Mire::ImagePlayer *player) override {
        if (player->GetName() == "PH_Hall_doorOpening") Mire::SetGameVarInt(L"PH_HALL_DOOR_OPEN", 2);
    }
};

void RegisterKitHall(SceneKit::Kit &kit) { RegisterHall<KitHall>(kit); }

// The ids the placeholder world's scenes are played by: typed here, not read from the files.
TEST(SceneKit, PlaceholderWorldHasEveryObjectItsPlayNeeds) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    const struct {
        const char *scene, *closeUp;
        std::vector<std::string> ids;
    } cases[] = {
        {"PH_Yard",
         "",
         {"PH_Yard_back", "PH_Yard_toHall", "PH_Yard_chestZoom", "PH_Yard_chest_pic", "inv_KEY_o"}},
        {"PH_Yard", "PH_Chest", {"PH_Chest_back", "inv_POUCH_o"}},
        {"PH_Hall", "", {"PH_Hall_back", "PH_Hall_door", "PH_Hall_doorOpening", "PH_Hall_toYard"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(c.scene, c.closeUp, c.ids), std::vector<std::string>())
            << c.scene << " " << c.closeUp;
    // The check names what is missing.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds("PH_Hall", "", {"PH_Hall_door", "PH_Hall_window"}),
              std::vector<std::string>{"PH_Hall_window"});
}

// Walking the placeholder world through the scene manager: each scene is the generic location built
// from its folder with its pictures, the scene change is recorded and a save and a new start keep the
// scene and the game variables.
TEST(SceneKit, WalksThePlaceholderWorldAndKeepsItAcrossARestart) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    EXPECT_NE(dynamic_cast<Mire::SCENE_DEFAULT *>(kit.Scene()), nullptr);
    ASSERT_NE(kit.Object("PH_Yard_back"), nullptr);
    EXPECT_EQ(kit.Object("PH_Yard_back")->mWidth, 1280.0f);
    EXPECT_EQ(kit.Object("PH_Hall_back"), nullptr);
    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    EXPECT_EQ(kit.sceneChanges, (std::vector<std::string>{"PH_Yard", "PH_Hall"}));
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "PH_Hall");
    kit.SetGameVarInt("KIT_DOOR_TRIES", 3);
    EXPECT_EQ(kit.BoxesNaming(kWorldWords), std::vector<std::string>());

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "PH_Hall");
    EXPECT_EQ(kit.GameVarInt("KIT_DOOR_TRIES"), 3);
    ASSERT_TRUE(kit.EnterScene(kit.GameVarString("CURENT_SCENE")));
    EXPECT_NE(kit.Object("PH_Hall_door"), nullptr);
    EXPECT_EQ(kit.BoxesNaming(kWorldWords), std::vector<std::string>());
}

// A click and a hover by object id go through the window's events, the widget manager and the scene
// to the object's listener, at a point where the object lies.
TEST(SceneKit, ClicksAndHoversReachTheObjectThroughTheWindow) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    RegisterHall<PlainHall>(kit);
    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    Mire::BaseGameObj *door = kit.Object("PH_Hall_door");
    ASSERT_NE(door, nullptr);
    RecordingListener listener;
    listener.target = door;
    door->SetMouseListener(&listener);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOf("PH_Hall_door", x, y));
    // The whole scene space shows, at 0.8 in the 1024 x 640 window of a 1280 x 800 desktop.
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 300);
    ASSERT_TRUE(kit.Hover("PH_Hall_door"));
    ASSERT_TRUE(kit.Click("PH_Hall_door"));
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"enter", "down 0 1", "up 0"}));
    EXPECT_FALSE(kit.Click("PH_Hall_nothing"));
    door->SetMouseListener(Mire::ObjMouseListener::GetNullListener());
}

// The frames the kit draws for its input fill no pixels; a frame it saves is drawn whole.
TEST(SceneKit, ASavedFrameIsDrawnWithItsPixels) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    const std::string dir = MireTest::MakeTempDir("kitframe");
    constexpr uint32_t kYard = 0x2B4A3A; // the yard's backdrop
    kit.Step(200);
    kit.DrawNow();
    ASSERT_TRUE(kit.App()->GetWindow()->saveBackBuffer((dir + "/input.png").c_str(), 3, 0, 0));
    EXPECT_EQ(SceneKit::Kit::PixelsOfColour(dir + "/input.png", kYard), 0);
    ASSERT_TRUE(kit.SaveFrame(dir + "/saved.png"));
    EXPECT_GT(SceneKit::Kit::PixelsOfColour(dir + "/saved.png", kYard), 1024L * 640 / 4);
}

// A scene text made into a tree of its own: folders, close-up, animation, resource groups and
// pictures, in a tree of the placeholder tree's start-up files.
TEST(SceneKit, ScenesFromATextOfTheirOwn) {
    const std::string dir = MireTest::MakeTempDir("kittree");
    const std::string text = dir + "/world.txt";
    ASSERT_TRUE(MireTest::WriteFileBytes(text,
                                         "scene SCENE_DEFAULT\n"
                                         "scene Room\n"
                                         "picture ROOM_BACK 64 48 #336699 Room\n"
                                         "node\n  type \"AnimSprite\"\n  id \"Room_back\"\n"
                                         "  image \"ROOM_BACK\"\n  size.x 64\n  size.y 48\nend\n"
                                         "animation Blink\n  frame \"ROOM_BACK\" 1 2 3 4\nend\n"
                                         "closeup Drawer\n"
                                         "picture DRAWER 32 32 #884422 Drawer\n"
                                         "node\n  type \"PickUpObj\"\n  id \"Drawer_coin\"\n  take\nend\n"
                                         "endcloseup\n"));
    std::string error;
    ASSERT_TRUE(SceneKit::Kit::MakeTree(text, dir, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir + "/Res/Scenes/PH_Yard"));
    for (const char *file :
         {"Res/Scenes/Room/scene_base.btl", "Res/Scenes/Room/resources.xml",
          "Res/Scenes/Room/images/ROOM_BACK.png", "Res/Scenes/Room/Animations/Blink.btl",
          "Res/Scenes/Room/closeups/Drawer/scene_base.btl",
          "Res/Scenes/Room/closeups/Drawer/images/DRAWER.png", "Res/Scenes/SCENE_DEFAULT/scene_base.btl"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + file)) << file;
    EXPECT_EQ(MireTest::ReadFileBytes(dir + "/Res/Scenes/Room/closeups/Drawer/resources.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n"
              "  <Resources id=\"Room/closeups/Drawer\">\n"
              "    <SetDefaults idprefix=\"\"/>\n"
              "    <Image id=\"DRAWER\" path=\"images/DRAWER.png\"/>\n"
              "  </Resources>\n</ResourceManifest>\n");

    SceneKit::Kit kit(dir);
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds("Room", "Drawer", {"Drawer_coin"}), std::vector<std::string>());
    ASSERT_TRUE(kit.EnterScene("Room"));
    const std::vector<Mire::SceneAnimationFrame> *blink = Mire::HoGameScene::GetSceneAnimation("Blink");
    ASSERT_NE(blink, nullptr);
    ASSERT_EQ(blink->size(), 1u);
    EXPECT_EQ((*blink)[0].imageId, "ROOM_BACK");
    EXPECT_EQ((*blink)[0].height, 4.0f);
    EXPECT_EQ(kit.BoxesNaming({"ROOM", "Room", "DRAWER", "Drawer", "Blink", "can't create scene"}),
              std::vector<std::string>());
}

// Bad lines of a scene text are refused with the file and line, by the tool and by the kit's own writing
// of a test's scenes.
TEST(SceneKit, ToolRefusesBadSceneTexts) {
    const std::string dir = MireTest::MakeTempDir("kitbad");
    const std::string file = dir + "/bad.txt";
    const struct {
        const char *text, *message;
    } cases[] = {
        {"picture A 1 1 #000000 A\n", ":1: a scene folder starts with: scene ID"},
        {"scene A\nclosetup B\n", ":2: unknown statement: closetup"},
        {"scene A\n\nnode\n  layer \"x\"\nend\n", ":3: in this node: line 2: not a 32-bit integer: x"},
        {"scene A\nanimation W\n  frame A 1 2\nend\n", ":3: expected: frame IMAGE X Y W H, or end"},
        {"scene A\npicture ../x 4 4 #000000 A\n", ":2: picture names are plain words"},
        {"scene A\npicture B 0 4 #000000 A\n", ":2: picture sizes must be positive"},
        {"scene A\ncloseup B\ncloseup C\n", ":3: close-ups do not nest"},
        {"scene A\nmovie clip\n", ":2: unknown statement: movie"},
        {"scene A\nmovie ../clip 2\n", ":2: movie names are plain words"},
        {"scene A\nmovie clip 0\n", ":2: movie: SECONDS must be a number above 0 and at most 600"},
        {"scene A\nmovie clip 2s\n", ":2: movie: SECONDS must be a number above 0 and at most 600"},
        {"scene A\nmovie clip 601\n", ":2: movie: SECONDS must be a number above 0 and at most 600"},
        {"scene A\nframeanim LOOP ../x\n", ":2: frame animations and pictures are named with plain words"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(MireTest::WriteFileBytes(file, c.text));
        const std::string command = std::string(MIRE_BINARY_DIR) + "/tools/mire-scene " + file + " " + dir +
                                    "/Res " + dir + "/art.txt 2>" + dir + "/err.txt";
        EXPECT_NE(std::system(command.c_str()), 0) << c.text;
        EXPECT_EQ(MireTest::ReadFileBytes(dir + "/err.txt"), "mire-scene: " + file + c.message + "\n")
            << c.text;
        std::string error;
        EXPECT_FALSE(SceneKit::Kit::MakeScenes(file, dir + "/Res", error)) << c.text;
        EXPECT_EQ(error, "scene text: " + file + c.message) << c.text;
    }
}

// A fault in an art description stops the drawing with its line, and the process that draws goes on.
TEST(SceneKit, ArtFaultsComeBackWithTheirLine) {
    const std::string dir = MireTest::MakeTempDir("kitart");
    const struct {
        const char *art, *message;
    } cases[] = {
        {"picture a.png 4 4\nfill #zz\nend\n", "line 2: bad colour #zz"},
        {"rect 0 0 1 1 #000000\n", "line 1: drawing outside a picture"},
        {"bogus 1\n", "line 1: unknown statement bogus"},
        {"picture a.png 4\n", "line 1: missing value"},
        {"picture a.png 4 4\n", "line 1: picture without end"},
        {"picture\n", "bad statement: "},
    };
    const MireTools::DrawnFiles none;
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(MireTools::Draw(c.art, "/usr/share/fonts/truetype/dejavu", dir, none, error)) << c.art;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.art << " gave " << error;
    }
}

} // namespace

namespace {


// The placeholder world played through: the key from the yard, the pouch from inside the chest's
// close-up, the gate to the hall, the key used on the hall's door; a save and a new start keep the hall
// as the current scene, the door open, the pouch in the inventory, the key used up and the note.
TEST(SceneKitWorld, TakeTheKeyAndThePouchAndOpenTheHallDoor) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    RegisterKitHall(kit);
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));

    ASSERT_TRUE(kit.Click("inv_KEY_o"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KEY"); }, 500));

    ASSERT_TRUE(kit.Click("PH_Yard_chestZoom"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Object("PH_Chest_back") != nullptr; }, 200));
    auto *yard = dynamic_cast<Mire::KeySceneBase *>(kit.Scene());
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(yard->GetOpenCloseUpId(), "PH_Chest");
    kit.Step(50);
    // The pouch lies in the close-up over its back, which blocks the mouse like every close-up object.
    ASSERT_TRUE(kit.Click("inv_POUCH_o"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("POUCH"); }, 500));
    kit.ClickAt(20, 20); // beside the close-up
    ASSERT_TRUE(kit.StepUntil([&] { return yard->mOpenCloseUps.empty(); }, 200));
    EXPECT_EQ(yard->GetOpenCloseUpId(), "");

    ASSERT_TRUE(kit.Click("PH_Yard_toHall"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_Hall"; }, 500));
    EXPECT_EQ(kit.sceneChanges, (std::vector<std::string>{"PH_Yard", "PH_Hall"}));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KEY") && kit.HasItem("POUCH"); }, 100));

    // The pouch does not open the door: it goes back to its slot, and the heroine says why.
    ASSERT_TRUE(kit.UseItemOn("POUCH", "PH_Hall_door"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HeldItem() == "NOTHING" && kit.Inventory()->IsIdle(); }, 300));
    EXPECT_TRUE(kit.HasItem("POUCH"));
    EXPECT_EQ(kit.GameVarInt("PH_HALL_DOOR_OPEN"), 0);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"PH_DOOR_LOCKED"});

    ASSERT_TRUE(kit.UseItemOn("KEY", "PH_Hall_door"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem("KEY") && kit.Inventory()->IsIdle(); }, 300));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(kit.GameVarInt("PH_HALL_DOOR_OPEN"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{3});
    // The door's six-second swing ends when the kit says so, through the player's own listener; a
    // stopped player has no end to fire.
    ASSERT_TRUE(kit.EndImagePlayer("PH_Hall_doorOpening"));
    EXPECT_EQ(kit.GameVarInt("PH_HALL_DOOR_OPEN"), 2);
    EXPECT_FALSE(kit.EndImagePlayer("PH_Hall_doorOpening"));
    EXPECT_FALSE(kit.EndImagePlayer("PH_Hall_door"));
    EXPECT_EQ(kit.BoxesNaming(kWorldWords), std::vector<std::string>());

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    RegisterKitHall(kit);
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "PH_Hall");
    ASSERT_TRUE(kit.EnterScene(kit.GameVarString("CURENT_SCENE")));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("POUCH"); }, 100));
    EXPECT_FALSE(kit.HasItem("KEY"));
    EXPECT_EQ(kit.GameVarInt("PH_HALL_DOOR_OPEN"), 2);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{3});
    // Taken things stay taken: the yard shows the key no more.
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::BaseGameObj *key = kit.Object("inv_KEY_o");
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->mVisible);
    // Nothing the world or the in-game interface shows is missing from the placeholder tree.
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

// Each kit plays with a player of its own: what one test took and set, the next doesn't see.
TEST(SceneKitWorld, EveryKitStartsWithAFreshPlayer) {
    for (int round = 0; round < 2; ++round) {
        SceneKit::Kit kit;
        ASSERT_TRUE(kit.Start());
        ASSERT_TRUE(kit.EnterScene("PH_Yard"));
        EXPECT_EQ(kit.GameVarInt("KIT_ROUND", -1), -1) << round;
        kit.SetGameVarInt("KIT_ROUND", round);
        ASSERT_TRUE(kit.Click("inv_KEY_o")) << round;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KEY"); }, 500)) << round;
    }
}

// A start that takes the manifests' records kept by an earlier start of the process holds the groups
// a start that parses every manifest itself holds, record for record.
TEST(SceneKit, AStartFromKeptParsesHasTheGroupsOfAStartThatParsesItself) {
    const std::vector<std::wstring> groups = {
        L"map", L"menu", L"mainmenu", L"credits", L"Res/Scenes/CE-CaveEntrance",
        L"Res/Scenes/CE-CaveEntrance/closeups/CE-CaveEntrance-DoorCU", L"Res/Scenes/CH2-Pharmacy"};
    auto describe = [&](bool shareParses) {
        SceneKit::Kit kit;
        kit.shareParses = shareParses;
        EXPECT_TRUE(kit.Start());
        std::vector<std::wstring> lines;
        Mire::ResourceManager *resources = kit.App()->GetResourceManager();
        for (const std::wstring &group : groups) {
            const Mire::ResourceManager::ResList *list = resources->GetGroupList(group);
            EXPECT_TRUE(list && !list->empty()) << Mire::NarrowString(group);
            lines.push_back(group);
            for (const Mire::ResourceManager::BaseRes *record : list ? *list : Mire::ResourceManager::ResList())
                lines.push_back(std::to_wstring(record->type) + L" " + record->id + L" " + record->path + L" " +
                                record->resGroup + L" " + std::to_wstring(record->IsLoaded()) +
                                (record->manager == resources ? L"" : L" foreign"));
        }
        for (int kind = 0; kind < Mire::ResourceManager::ResType_Count; ++kind)
            lines.push_back(std::to_wstring(resources->GetMap(kind).size()));
        return lines;
    };
    describe(true);
    const std::vector<std::wstring> kept = describe(true), own = describe(false);
    EXPECT_EQ(kept, own);
}

} // namespace
