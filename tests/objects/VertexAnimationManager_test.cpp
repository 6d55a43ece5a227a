// The vertex-animation manager: registration of groups from folders, loading on first use, unloading,
// the start-up compile of stale sources, and the model's frame choice.
#include "objects/VertexAnimationManager.h"

#include "objects/VertexAnimModel.h"
#include "objects/VertexAnimTitleProgress.h"
#include "tests/objects/VertexAnimBoxLog.h"
#include "tests/objects/VertexAnimTestData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>

#include "host/HostFiles.h"

using Mire::VertexAnimation;
using Mire::VertexAnimationManager;
using MireTest::BoxLog;
using MireTest::VaoDesc;

namespace {

void SetWriteTime(const std::string &path, time_t when) {
    struct utimbuf times {
        when, when
    };
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// A tree with two groups: "doors" (a compiled animation, a source beside its compiled file, a source
// alone, a text file) and "Chars", and a ".SVN" folder that is no group.
class VaoManager : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = "res/vertexanimation/";
        VaoDesc door;
        door.frames = 3;
        door.markerZ = {{-200, -200, -2000}, {-300, -300, -300}};
        MireTest::WriteVao(root + "doors/door_01.vao", door);
        MireTest::WriteTexture(root + "doors/textures/tex.png");
        MireTest::WriteVao(root + "doors/a.vao", VaoDesc{});
        ASSERT_TRUE(MireTest::WriteFileBytes(root + "doors/a.xml", "<animation/>"));
        ASSERT_TRUE(MireTest::WriteFileBytes(root + "doors/only_src.xml", "<animation/>"));
        ASSERT_TRUE(MireTest::WriteFileBytes(root + "doors/notes.txt", "not an animation"));
        MireTest::WriteVao(root + "Chars/hero.vao", VaoDesc{});
        MireTest::WriteVao(root + ".SVN/ghost.vao", VaoDesc{});
    }

    MireTest::InTempFolder folder;
    VertexAnimationManager manager;
};

} // namespace

TEST_F(VaoManager, StartUpRegistersEveryGroupFolderOnceByUpperCaseName) {
    EXPECT_EQ(Mire::TheVertexAnimationManager(), &manager);
    manager.LoadAll();
    std::vector<std::wstring> names = manager.GetAnimationNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"DOOR_01", L"HERO", L"ONLY_SRC"}));
    ASSERT_TRUE(manager.FindGroup(L"doors"));
    EXPECT_EQ(manager.FindGroup(L"DOORS")->animationCount, 3);
    EXPECT_EQ(manager.FindGroup(L"DOORS")->loadedCount, 0);
    EXPECT_TRUE(manager.FindGroup(L"CHARS"));
    EXPECT_FALSE(manager.FindGroup(L".SVN"));

    // Loaded on first use, found without regard to case.
    BoxLog boxes;
    VertexAnimation *door = manager.GetAnimation(L"door_01");
    ASSERT_TRUE(door);
    EXPECT_EQ(door, manager.GetAnimation(L"DOOR_01"));
    EXPECT_TRUE(door->loaded);
    ASSERT_TRUE(door->model);
    EXPECT_EQ(door->model->getFrameCount(), 3);
    // (The texture needs a renderer: the drawing tests show it.)
    EXPECT_EQ(door->textureName, L"tex.png");
    EXPECT_EQ(door->folder, L"res/vertexanimation/DOORS/");
    EXPECT_EQ(door->frameCount, 3);
    EXPECT_EQ(door->framesPerSecond, 25);
    EXPECT_EQ(manager.FindGroup(L"DOORS")->loadedCount, 1);
    // The tracks hold each marker's positions frame after frame.
    ASSERT_EQ(door->markerCount, 2);
    EXPECT_EQ(door->markerTracks[0], (std::vector<float>{0, 0, -200, 1, 0, -200, 2, 0, -2000}));
    EXPECT_EQ(door->markerTracks[1], (std::vector<float>{0, 10, -300, 1, 10, -300, 2, 10, -300}));
    float x = 0, y = 0;
    manager.GetAnimationCenter(L"Door_01", x, y);
    EXPECT_EQ(x, 512.0f);
    EXPECT_EQ(y, 384.0f);
    EXPECT_EQ(boxes.Shown("Vao error", "Can't open res/vertexanimation/DOORS/DOOR_01.vao file"), 0);
}

TEST_F(VaoManager, MissingNamesAndFilesAreReportedAndDrawNothing) {
    manager.LoadAll();
    BoxLog boxes;
    float w = 0, h = 0;
    manager.GetAnimationSize(L"nope", w, h);
    EXPECT_EQ(w, -1.0f);
    EXPECT_EQ(h, -1.0f);
    EXPECT_EQ(boxes.Shown("Error", "Can't find vertex animation nope file"), 1);

    // A source without its compiled file is registered, but there is nothing to load: no model is built.
    VertexAnimation *source = manager.GetAnimation(L"only_src");
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->loaded);
    EXPECT_FALSE(source->model);
    EXPECT_EQ(boxes.Shown("Vao error", "Can't open res/vertexanimation/DOORS/ONLY_SRC.vao file"), 1);
    EXPECT_EQ(manager.FindGroup(L"DOORS")->loadedCount, 0);

    // A damaged file likewise.
    ASSERT_TRUE(MireTest::WriteFileBytes("res/vertexanimation/Chars/hero.vao", "VERSION:1.1 short"));
    VertexAnimation *hero = manager.GetAnimation(L"hero");
    ASSERT_TRUE(hero);
    EXPECT_FALSE(hero->loaded);
    EXPECT_FALSE(hero->model);
    EXPECT_EQ(boxes.Shown("Error",
                          "Vertex animation res/vertexanimation/CHARS/HERO.vao is damaged: the file ends "
                          "inside its header"),
              1);
}

TEST_F(VaoManager, GroupsAreRefusedTwiceAndDroppedWhole) {
    manager.LoadGroup(L"SceneVAO", L"res/vertexanimation/doors/");
    ASSERT_TRUE(manager.GetAnimation(L"door_01"));
    {
        BoxLog boxes;
        manager.LoadGroup(L"scenevao", L"res/vertexanimation/Chars/");
        EXPECT_EQ(boxes.Shown("VAO error", "group with name SCENEVAO is already exist"), 1);
    }
    std::vector<std::wstring> names = manager.GetAnimationNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), L"HERO"), 0);
    EXPECT_TRUE(manager.GetAnimation(L"door_01")->loaded);

    manager.UnloadGroup(L"SceneVao");
    EXPECT_TRUE(manager.GetAnimationNames().empty());
    EXPECT_FALSE(manager.FindGroup(L"SCENEVAO"));
    // The texture went back to the cache: taking it again loads it afresh.
    manager.LoadGroup(L"SceneVAO", L"res/vertexanimation/Chars/");
    EXPECT_EQ(manager.GetAnimationNames(), std::vector<std::wstring>{L"HERO"});
}

TEST_F(VaoManager, UnloadingKeepsTheRegistrationAndLoadsAgainOnUse) {
    manager.LoadAll();
    VertexAnimation *door = manager.GetAnimation(L"DOOR_01");
    ASSERT_TRUE(door && door->loaded);
    manager.UnloadAll();
    EXPECT_FALSE(door->loaded);
    EXPECT_FALSE(door->model);
    EXPECT_FALSE(door->texture);
    EXPECT_TRUE(door->markerTracks.empty());
    EXPECT_EQ(manager.FindGroup(L"DOORS")->loadedCount, 0);
    EXPECT_EQ(manager.GetAnimation(L"door_01"), door);
    EXPECT_TRUE(door->loaded);
}

TEST_F(VaoManager, StartUpCompilesOnlyStaleSourcesWhenTheSwitchIsOn) {
    // Sources: one with no compiled file, one newer than its file, one as old as its file.
    const std::string src = "Res/VertexAnimation/Hall/";
    const std::string xml =
        R"(<animation version="1.1" frames_count="1" fps="10" numFaces="1" texture_name="t.png">
<texture_coords><coord u="0" v="0"/><coord u="0" v="1"/><coord u="1" v="1"/></texture_coords>
<world_center_object xCenter="1" yCenter="2" sizeX="3" sizeY="4"/>
<frame><vertex x="0" y="0"/><vertex x="0" y="1"/><vertex x="1" y="1"/></frame></animation>)";
    for (const char *name : {"fresh", "stale", "same"})
        ASSERT_TRUE(MireTest::WriteFileBytes(src + name + ".xml", xml));
    ASSERT_TRUE(MireTest::WriteFileBytes(src + "stale.vao", "old"));
    ASSERT_TRUE(MireTest::WriteFileBytes(src + "same.vao", "old"));
    SetWriteTime(src + "stale.xml", 2000000000);
    SetWriteTime(src + "stale.vao", 1000000000);
    SetWriteTime(src + "same.xml", 1000000000);
    SetWriteTime(src + "same.vao", 1000000000);

    // Off (as in the game): nothing is compiled.
    manager.LoadAll();
    EXPECT_FALSE(MireTest::ReadFileBytes(src + "fresh.vao").size());
    EXPECT_EQ(MireTest::ReadFileBytes(src + "stale.vao"), "old");

    VertexAnimationManager::compileSources = true;
    manager.LoadAll();
    VertexAnimationManager::compileSources = false;
    // Compiled files are named in upper case; the data folders ignore case.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Host::ReadWholeFile(src + "FRESH.vao", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 11), "VERSION:1.1");
    ASSERT_TRUE(Host::ReadWholeFile(src + "stale.vao", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 11), "VERSION:1.1");
    EXPECT_EQ(MireTest::ReadFileBytes(src + "same.vao"), "old");
    // The folder list is used up by the start-up scan.
    EXPECT_TRUE(manager.GetFolders().empty());
}

TEST(VaoTitleProgress, StepTextCountsFromZero) {
    EXPECT_EQ(Mire::TitleProgress::StepText("VAO", "Res/VertexAnimation/HALL/DOOR", 0, 3),
              "VAO 0% (0/3) Res/VertexAnimation/HALL/DOOR");
    EXPECT_EQ(Mire::TitleProgress::StepText("VAO", "X", 2, 3), "VAO 66% (2/3) X");
}
