// The scene manager and registry: scene folders become ids, coded classes bind only to existing folders,
// the generic scene stands in for unknown ids, changes are counted in update steps, the music follows the
// scene's kind, leaving for the menu cancels a pending change, hidden-object scenes get their lists, the
// content's build hook hears each scene before it is loaded, its ready hook sees each built before it is
// shown, and its end hook leads finished scenes and ways back.
#include "scenes/SceneManager.h"

#include "framework/MireProfile.h"
#include "objects/AnimSprite.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneDefault.h"
#include "scenes/SceneRegistry.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeinfo>

using Mire::HoGameScene;
using Mire::SceneManager;
using namespace SceneTest;

namespace {

class SceneManagerTest : public SceneFolderTest {
protected:
    SceneManagerTest() { Mire::ClearSceneClasses(); }
    ~SceneManagerTest() override {
        Mire::ClearSceneClasses();
        for (HoGameScene *scene : made)
            delete scene;
    }
    // Scenes the manager built are owned by the widget tree in the game; here by the test.
    HoGameScene *Keep(HoGameScene *scene) {
        if (scene) made.push_back(scene);
        return scene;
    }
    std::vector<HoGameScene *> made;
};

HoGameScene *MakeLocation(Mire::QuibApp *app, const std::string &parent) {
    return new StubLocation(app, parent);
}
HoGameScene *MakeMiniGame(Mire::QuibApp *app, const std::string &parent) {
    return new StubMiniGame(app, parent);
}
HoGameScene *MakeHiddenObjectScene(Mire::QuibApp *app, const std::string &parent) {
    return new StubHiddenObjectScene(app, parent);
}
HoGameScene *MakeNothing(Mire::QuibApp *, const std::string &) {
    return nullptr;
}

TEST_F(SceneManagerTest, FoldersBecomeIdsAndOnlyExistingFoldersAreRegistered) {
    for (const char *name : {"CH1-Compartment", "SCENE_DEFAULT", "MyPlace", "myplace", ".svn", "Other.SvN2"})
        MakeFolder(std::string("Res/Scenes/") + name);
    ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/not-a-folder", "x"));
    Mire::RegisterSceneClass("CH1-Compartment", MakeLocation);
    Mire::RegisterSceneClass("CH1-Platform", MakeLocation); // no folder

    SceneManager manager;
    std::vector<std::wstring> ids = manager.GetRegisteredIds();
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"CH1-Compartment", L"MyPlace", L"Other.SvN2", L"SCENE_DEFAULT",
                                              L"myplace"}));
    EXPECT_EQ(manager.GetSceneKind("CH1-Compartment"), Mire::kSceneLocation);
    EXPECT_EQ(manager.GetSceneKind("MyPlace"), -1);
    EXPECT_FALSE(manager.HasFactory("CH1-Platform"));

    // The coded class builds its folder's scene with its parent; a folder without one is generic.
    auto *coded = Keep(manager.CreateScene("CH1-Compartment"));
    ASSERT_NE(coded, nullptr);
    EXPECT_NE(dynamic_cast<StubLocation *>(coded), nullptr);
    EXPECT_EQ(coded->GetParentSceneId(), "SCENE_NONE");
    auto *generic = Keep(manager.CreateScene("MyPlace"));
    ASSERT_NE(dynamic_cast<Mire::SCENE_DEFAULT *>(generic), nullptr);
    EXPECT_EQ(generic->GetSceneId(), "MyPlace");
    EXPECT_EQ(generic->GetParentSceneId(), "SCENE_NONE");
    EXPECT_EQ(generic->GetBackCatcher(), nullptr);

    std::vector<std::wstring> paths;
    manager.GetSceneFolders(paths);
    EXPECT_EQ(std::set<std::wstring>(paths.begin(), paths.end()),
              (std::set<std::wstring>{L"Res/Scenes/CH1-Compartment", L"Res/Scenes/MyPlace",
                                      L"Res/Scenes/Other.SvN2", L"Res/Scenes/SCENE_DEFAULT",
                                      L"Res/Scenes/myplace"}));
}

TEST_F(SceneManagerTest, NoScenesFolderMeansNoFactories) {
    SceneManager manager;
    EXPECT_TRUE(manager.GetRegisteredIds().empty());
}

TEST_F(SceneManagerTest, UnknownIdBuildsTheGenericSceneAndKeepsTheRequestedId) {
    MakeFolder("Res/Scenes/SCENE_DEFAULT");
    WriteSceneFile("SCENE_DEFAULT", {{{"type", "Object"}, {"id", "backdrop"}, {"image", "IMAGE_X"}}});
    SceneManager manager;
    manager.ChangeScene("Nowhere", 0);
    manager.ShowRequestedScene();
    HoGameScene *scene = Keep(manager.GetCurrentScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetSceneId(), "SCENE_DEFAULT");
    EXPECT_NE(scene->FindObject("backdrop"), nullptr);
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"Nowhere");
}

TEST_F(SceneManagerTest, WithoutSceneDefaultAnUnknownIdIsRefusedAndTheSceneStays) {
    MakeFolder("Res/Scenes/Here");
    SceneManager manager;
    manager.ChangeScene("Here", 0);
    manager.Update();
    HoGameScene *here = Keep(manager.GetCurrentScene());
    ASSERT_NE(here, nullptr);

    manager.ChangeScene("Nowhere", 0);
    EXPECT_EQ(boxes.Shown("Err", "can't create scene \"Nowhere\""), 1);
    EXPECT_EQ(manager.GetCountdown(), -1);
    EXPECT_EQ(here->GetInputBlocker(), nullptr); // no leaving fade started
    EXPECT_EQ(manager.CreateScene("Nowhere"), nullptr);
    EXPECT_EQ(boxes.Shown("Err", "can't create scene \"Nowhere\""), 2);
}

// The start check asks whether a scene would be built from its scene file: the file must read whole as
// the loader reads it, without a box of its own (the loader shows them when the scene is built).
TEST_F(SceneManagerTest, ASceneCanBeShownOnlyFromAFileThatReadsWhole) {
    const Attrs backdrop = {{"type", "Object"}, {"id", "backdrop"}, {"image", "IMAGE_X"}};
    const Attrs door = {{"type", "CatcherClick"}, {"id", "door"}, {"pos", "640,384"}, {"size", "100,200"}};
    WriteSceneFile("Whole", {backdrop, door});
    const std::string whole = MireTest::ReadFileBytes("Res/Scenes/Whole/scene_base.btl");
    ASSERT_GT(whole.size(), 8u);
    // A node of a key the scenes don't know is skipped by the loader, and the rest is read.
    const std::string unknownKey = std::string("\xC8\x01\x07\x00\x00\x00\xFF", 7);
    std::mt19937 random(72);
    std::string noise(4096, '\0');
    for (char &c : noise)
        c = static_cast<char>(random() & 0xFF);
    const std::map<std::string, std::string> files = {
        {"WithAnUnknownKey", whole + unknownKey},
        {"CutShort", whole.substr(0, whole.size() - 3)},
        {"NoRecord", std::string(4, '\0')},
        {"CutInItsCount", std::string(3, '\0')},
        {"Empty", std::string()},
        {"Noise", noise},
    };
    for (const auto &[id, bytes] : files) {
        MakeFolder("Res/Scenes/" + id);
        ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/" + id + "/scene_base.btl", bytes));
    }
    MakeFolder("Res/Scenes/NoFile");
    MakeFolder("Res/Scenes/AFolder/scene_base.btl");

    {
        SceneManager manager;
        const std::map<std::string, bool> shown = {
            {"Whole", true},
            {"WithAnUnknownKey", true},
            {"CutShort", false},
            // Nothing but its node count: a scene without objects.
            {"NoRecord", true},
            {"CutInItsCount", false},
            {"Empty", false},
            {"Noise", false},
            {"NoFile", false},
            {"AFolder", false},
            // An id without a folder is built by the generic scene, which has none here.
            {"Nowhere", false},
        };
        for (const auto &[id, canShow] : shown)
            EXPECT_EQ(manager.CanShow(id), canShow) << id;
        EXPECT_EQ(boxes.Any(), 0);
    }

    // The generic scene's own file answers for ids without a folder.
    MakeFolder("Res/Scenes/SCENE_DEFAULT");
    ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/SCENE_DEFAULT/scene_base.btl", noise));
    SceneManager manager;
    EXPECT_FALSE(manager.CanShow("Nowhere"));
    WriteSceneFile("SCENE_DEFAULT", {backdrop});
    EXPECT_TRUE(manager.CanShow("Nowhere"));
}

TEST_F(SceneManagerTest, AFactoryThatBuildsNothingLeavesNoScene) {
    MakeFolder("Res/Scenes/CH1-Compartment");
    Mire::RegisterSceneClass("CH1-Compartment", MakeNothing);
    SceneManager manager;
    manager.ChangeScene("CH1-Compartment", 0);
    manager.Update();
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    manager.ShowRequestedScene();
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
}

// The step on which a change of each delay happens: delays of 0 or below 0.01 s take the next step.
TEST_F(SceneManagerTest, DelaysCountDownInUpdateSteps) {
    MakeFolder("Res/Scenes/A");
    MakeFolder("Res/Scenes/B");
    const struct {
        float delay;
        int step;
    } cases[] = {{0.0f, 1}, {0.005f, 1}, {0.02f, 2}, {1.0f, 100}, {-0.5f, 1}, {-0.01f, 1}};
    for (const auto &c : cases) {
        SceneManager manager;
        manager.ChangeScene("A", 0);
        manager.Update();
        HoGameScene *a = Keep(manager.GetCurrentScene());
        ASSERT_NE(a, nullptr);
        manager.ChangeScene("B", c.delay);
        ASSERT_NE(a->GetInputBlocker(), nullptr) << c.delay;
        int step = 0;
        while (!a->mClosing && step < 200) {
            manager.Update();
            ++step;
        }
        EXPECT_EQ(step, c.step) << "delay " << c.delay;
        EXPECT_EQ(manager.GetRequestedId(), "B");
    }
}

TEST_F(SceneManagerTest, MusicChannelFollowsTheSceneKind) {
    const struct {
        const char *id;
        Mire::SceneClassConstructor make;
        int channel;
    } cases[] = {
        {"CH2-Zuma-MG", MakeMiniGame, 5},
        {"CH2-Workshop-HO", MakeHiddenObjectScene, 10},
        {"CH1-Compartment", MakeLocation, 9},
        {"CH1-Ferry", MakeLocation, 7},
        {"SomePlace", nullptr, 8},
        // The class decides, not the id's place in the location table.
        {"CH1-Museum", MakeMiniGame, 5},
    };
    for (const auto &c : cases) {
        MakeFolder(std::string("Res/Scenes/") + c.id);
        if (c.make) Mire::RegisterSceneClass(c.id, c.make);
    }
    StubApp app;
    SceneManager manager;
    for (const auto &c : cases) {
        app.channels.clear();
        HoGameScene *scene = Keep(manager.CreateScene(c.id));
        ASSERT_NE(scene, nullptr) << c.id;
        EXPECT_EQ(app.channels, std::vector<int>{c.channel}) << c.id;
    }
}

TEST_F(SceneManagerTest, LeavingForTheMenuCancelsAPendingChange) {
    MakeFolder("Res/Scenes/A");
    MakeFolder("Res/Scenes/B");
    StubApp app;
    SceneManager manager;
    manager.ChangeScene("A", 0);
    manager.Update();
    HoGameScene *a = Keep(manager.GetCurrentScene());
    ASSERT_NE(a, nullptr);

    SceneManager::GoToScene("B", 0.5f);
    SceneManager::LeaveToAppState(1);
    EXPECT_EQ(app.GetAppScreenState(), 1);
    EXPECT_TRUE(app.GetScreenFadeFlag());
    EXPECT_EQ(a->GetInputLayer(), 3);
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    for (int i = 0; i < 100; ++i)
        manager.Update();
    // No scene "B" was built behind the menu.
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    EXPECT_EQ(manager.GetCountdown(), -1);
}

TEST_F(SceneManagerTest, EnteringFromTheMenuNeitherRecordsNorSaves) {
    MakeFolder("Res/Scenes/A");
    SceneManager manager;
    manager.ChangeScene("A", 0);
    manager.Update();
    Keep(manager.GetCurrentScene());
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L"unset"), L"unset");
}

TEST_F(SceneManagerTest, OnlyTheFirstManagerIsAddressed) {
    SceneManager first;
    {
        SceneManager second;
        EXPECT_EQ(boxes.Shown("Err", "second instance of SceneManager not work!!!"), 1);
        EXPECT_EQ(SceneManager::Get(), &first);
    }
    EXPECT_EQ(SceneManager::Get(), &first);
}

TEST(SceneRegistry, HoldsTheHundredCodedIds) {
    const auto &scenes = Mire::RegisteredScenes();
    EXPECT_EQ(scenes.size(), 102u);
    std::map<Mire::SceneKind, std::set<std::string>> kinds;
    for (const auto &scene : scenes)
        kinds[scene.kind].insert(scene.id);
    EXPECT_EQ(kinds[Mire::kSceneLocation].size(), 49u);
    EXPECT_EQ(kinds[Mire::kSceneMiniGame].size(), 32u);
    EXPECT_EQ(kinds[Mire::kSceneHiddenObject].size(), 19u);
    const struct {
        const char *id, *className, *parent;
    } rows[] = {{"CH2-Zuma-MG", "Chapter2_Zuma_MiniGame", "CH2-SantosHouse"},
                {"CH1-Square-MG-sydoky", "Chapter1_Sudoku_MiniGame", "Ch1-square"},
                {"CE-WatchmakerWorkshop-HO", "CE_WatchmakerWorkshop_HO", "CE-Watchmasters-workshop-scene"},
                {"CH1-Compartment", "Chapter1_Compartment", "SCENE_NONE"}};
    for (const auto &row : rows) {
        const Mire::RegisteredScene *scene = Mire::FindRegisteredScene(row.id);
        ASSERT_NE(scene, nullptr) << row.id;
        EXPECT_STREQ(scene->className, row.className);
        EXPECT_STREQ(scene->parentId, row.parent);
    }
}

TEST_F(SceneManagerTest, HiddenObjectScenesGetTheListOfTheirIteration) {
    for (const char *id : {"CH1-Compartment-ho", "CH2-Pharmacy-HOdouble", "CH1-StreetBeforeStation-HO"}) {
        MakeFolder(std::string("Res/Scenes/") + id);
        Mire::RegisterSceneClass(id, MakeHiddenObjectScene);
    }
    SceneManager manager;
    const struct {
        const char *id;
        const wchar_t *variable;
        int value; // -1: unset
        const char *first;
        bool secondIteration;
    } cases[] = {
        {"CH1-Compartment-ho", L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", -1, "inv_POINTER_o", false},
        {"CH1-Compartment-ho", L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 1, "inv_LUMPSUGAR_o", true},
        {"CH2-Pharmacy-HOdouble", L"PharmacyHoIteration", -1, "inv_CH2-CLIP_o", false},
        {"CH2-Pharmacy-HOdouble", L"PharmacyHoIteration", 1, "inv_CH2-CLIP_o", false},
        {"CH2-Pharmacy-HOdouble", L"PharmacyHoIteration", 2, "inv_CH2-BUTTON_o", true},
        {"CH1-StreetBeforeStation-HO", L"", -1, "inv_CH3-ROPE_o", false},
    };
    for (const auto &c : cases) {
        Mire::Profile::GetInstance()->Clear();
        if (c.value >= 0) Mire::SetGameVarInt(c.variable, c.value);
        auto *scene = dynamic_cast<StubHiddenObjectScene *>(Keep(manager.CreateScene(c.id)));
        ASSERT_NE(scene, nullptr) << c.id;
        ASSERT_EQ(scene->findable.size(), 12u);
        EXPECT_EQ(scene->findable.front(), c.first) << c.id << " " << c.value;
        EXPECT_EQ(scene->firstIteration.empty(), !c.secondIteration) << c.id << " " << c.value;
    }
    const auto toyStore = Mire::HiddenObjectListsOf("CE-ToyStore-HO");
    ASSERT_EQ(toyStore.size(), 1u);
    EXPECT_EQ(toyStore[0].back(), "CE-ToyStore-HO_butterfly-window_1");
    EXPECT_EQ(Mire::HiddenObjectListsOf("CH1-Museumstoreroom-ho")[0][1],
              "Chapter1-Museumstoreroom-HO_playcard_o");
}

// What the hook hears: each scene's requested id, before the scene is loaded (the variables' scope still
// the scene's before it) and while the player's file still names the scene being left. Clearing the
// classes forgets it.
std::vector<std::string> gHeard;
void HearBuild(const std::string &id) {
    gHeard.push_back(id + " from " + Mire::NarrowString(Mire::GetGameVarString(L"CURENT_SCENE", L"")) +
                     " in scope " + Mire::NarrowString(Mire::GetSceneVarScope()));
}

TEST_F(SceneManagerTest, TheBuildHookHearsEachSceneBeforeItIsLoaded) {
    for (const char *folder : {"Res/Scenes/Here", "Res/Scenes/There", "Res/Scenes/SCENE_DEFAULT"})
        MakeFolder(folder);
    Mire::Profile::GetInstance()->Clear();
    Mire::SetSceneVarScope(std::string("Before"));
    Mire::SetSceneBuildHook(&HearBuild);
    gHeard.clear();
    SceneManager manager;
    for (const char *id : {"Here", "There", "Nowhere"}) {
        manager.ChangeScene(id, 0);
        manager.ShowRequestedScene();
        Keep(manager.GetCurrentScene());
    }
    EXPECT_EQ(gHeard, (std::vector<std::string>{"Here from  in scope Before", "There from Here in scope Here",
                                                "Nowhere from There in scope There"}));
    Mire::ClearSceneClasses();
    manager.ChangeScene("Here", 0);
    manager.ShowRequestedScene();
    Keep(manager.GetCurrentScene());
    EXPECT_EQ(gHeard.size(), 3u);
}

// What the ready hook sees: each scene built, its id named and its file's objects made, before it is the
// current scene. Clearing the classes forgets it.
std::vector<std::string> gReady;
void HearReady(HoGameScene *scene) {
    const SceneManager *manager = SceneManager::Get();
    gReady.push_back(scene->GetSceneId() + (scene->FindOptionalObject("thing") ? " with its thing" : "") +
                     (manager && manager->GetCurrentScene() == scene ? " shown" : ""));
}

TEST_F(SceneManagerTest, TheReadyHookSeesEachSceneBuiltBeforeItIsShown) {
    for (const char *id : {"Here", "There"}) {
        MakeFolder(std::string("Res/Scenes/") + id);
        WriteSceneFile(id, {{{"type", "Object"}, {"id", "thing"}, {"image", "IMAGE_X"}}});
    }
    Mire::SetSceneReadyHook(&HearReady);
    gReady.clear();
    SceneManager manager;
    for (const char *id : {"Here", "There"}) {
        manager.ChangeScene(id, 0);
        manager.ShowRequestedScene();
        Keep(manager.GetCurrentScene());
    }
    EXPECT_EQ(gReady, (std::vector<std::string>{"Here with its thing", "There with its thing"}));
    Mire::ClearSceneClasses();
    Keep(manager.CreateScene("Here"));
    EXPECT_EQ(gReady.size(), 2u);
}

// A finished scene leads where the content's end hook says, and by its way back where the hook names no
// scene, as it does without a hook; clearing the classes forgets the hook.
std::string LeadFinishedSearchToHall(const std::string &id) {
    return id == "Search" ? "Hall" : std::string();
}

TEST(SceneRegistry, AFinishedSceneLeadsWhereTheEndHookSays) {
    Mire::SetSceneEndHook(&LeadFinishedSearchToHall);
    EXPECT_EQ(Mire::SceneAfterEnd("Search", "Place"), "Hall");
    EXPECT_EQ(Mire::SceneAfterEnd("Game", "Place"), "Place");
    Mire::ClearSceneClasses();
    EXPECT_EQ(Mire::SceneAfterEnd("Search", "Place"), "Place");
}

// The way back of a scene the registry builds leads where the end hook says for that scene, asked while
// its constructor makes the back catcher and again whenever the scene makes it anew; else to its parent.
const char kGame[] = "CH1-InsideTrainStation-Minigame-boxes";
std::vector<std::string> gAsked;
std::string LeadTheGameToHall(const std::string &id) {
    gAsked.push_back(id);
    return id == kGame ? "Hall" : std::string();
}

const Mire::CatcherSetup *BackCatcherSetup(const HoGameScene *scene) {
    auto *catcher = scene ? dynamic_cast<StubCatcher *>(scene->GetBackCatcher()) : nullptr;
    return catcher ? &catcher->setup : nullptr;
}

TEST_F(SceneManagerTest, TheWayBackLeadsWhereTheEndHookSays) {
    StubUi ui;
    const struct {
        const char *id;
        Mire::SceneClassConstructor make;
        bool hooked;
        const char *leadsTo;
    } cases[] = {
        {kGame, MakeMiniGame, true, "Hall"},
        {"CH1-Platform", MakeLocation, true, "CH1-StreetBeforeStation"},
        {kGame, MakeMiniGame, false, "CH1-InsideTrainStation"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.hooked ? " hooked" : ""));
        Mire::ClearSceneClasses();
        MakeFolder(std::string("Res/Scenes/") + c.id);
        Mire::RegisterSceneClass(c.id, c.make);
        Mire::SetSceneEndHook(c.hooked ? &LeadTheGameToHall : nullptr);
        gAsked.clear();
        SceneManager manager;
        HoGameScene *scene = Keep(manager.CreateScene(c.id));
        ASSERT_NE(BackCatcherSetup(scene), nullptr);
        EXPECT_EQ(BackCatcherSetup(scene)->targetSceneId, Mire::WidenString(c.leadsTo));
        scene->CreateBackCatcher();
        ASSERT_NE(BackCatcherSetup(scene), nullptr);
        EXPECT_EQ(BackCatcherSetup(scene)->targetSceneId, Mire::WidenString(c.leadsTo));
        EXPECT_EQ(gAsked, c.hooked ? std::vector<std::string>(2, c.id) : std::vector<std::string>());
    }
    EXPECT_EQ(Mire::SceneIdInConstruction(), "");
}

} // namespace
