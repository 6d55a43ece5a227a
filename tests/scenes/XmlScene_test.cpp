// The scene built from a scene file: objects made by the factory or as still pictures, kept by id with
// their records, the start hooks, missing and empty files, the names and shadows of hidden objects, the
// cursor choices, and a scene of vertex animations played and drawn inside the running application.
#include "scenes/XmlScene.h"

#include "framework/BTLWriter.h"
#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "host/HostWindow.h"
#include "objects/AnimSprite.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "tests/objects/ObjectsFixture.h"
#include "tests/objects/VertexAnimBoxLog.h"
#include "tests/objects/VertexAnimTestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Mire::BaseGameObj;
using Mire::SceneObjectRecord;
using Mire::XmlScene;
using MireTest::BoxLog;

namespace {

// A scene whose factory builds plain objects for "Probe", vertex animations for "VertexAnimObj" (as the
// playable scenes do: played from frame 0, placed by the animation) and doors for "VaoDoors", and which
// notes its hooks.
class TestScene : public XmlScene {
public:
    using XmlScene::XmlScene;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override {
        journal.push_back("create " + id);
        if (record.type == "Probe") return new BaseGameObj(this);
        if (record.type == "VertexAnimObj") {
            auto *obj = new Mire::VertexAnimObj(this);
            obj->PlayAnimation(std::wstring(record.image.begin(), record.image.end()), 0);
            obj->ApplyAnimationBounds();
            obj->mLooped = true;
            return obj;
        }
        return nullptr;
    }
    void OnObjectCreated(const std::string &id, BaseGameObj *obj, const SceneObjectRecord &) override {
        journal.push_back("created " + id + " as " + obj->GetName());
    }
    void OnObjectsCreated() override { journal.push_back("objects created"); }
    void Init() override { journal.push_back("init"); }

    float HotSpotX() const { return mCursorOffsetX; }
    float HotSpotY() const { return mCursorOffsetY; }

    std::vector<std::string> journal;
};

void WriteScene(const std::string &path, BTLWriter &w) {
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_TRUE(MireTest::WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
}

void Node(BTLWriter &w, const char *type, const char *id) {
    w.Text(0, type);
    w.Text(1, id);
}

class SceneFromFile : public ::testing::Test {
protected:
    MireTest::InTempFolder folder;
    TestScene scene{nullptr};
};

} // namespace

TEST_F(SceneFromFile, ObjectsByIdWithTheirRecordsAndHooksInFileOrder) {
    BTLWriter w;
    Node(w, "Probe", "CH1-Hall-ho_pen_o");
    w.EndNode();
    Node(w, "Catcher", "CH1-Hall-ho_pen_s"); // a type the factory doesn't build: a still picture
    w.Text(2, "IMAGE_SHADOW");
    w.Float(3, 100);
    w.Float(4, 200);
    w.Float(5, 30);
    w.Float(6, 40);
    w.Int(7, 5);
    w.EndNode();
    Node(w, "VertexAnimObj", "door");
    w.EndNode();
    Node(w, "Probe", "dup");
    w.Float(3, 1);
    w.EndNode();
    Node(w, "Probe", "dup");
    w.Float(3, 2);
    w.EndNode();
    WriteScene("res/scenes/Hall/scene_base.btl", w);

    scene.LoadScene("Hall");
    EXPECT_EQ(scene.GetSceneId(), "Hall");
    EXPECT_EQ(Mire::GetSceneVarScope(), L"Hall");
    EXPECT_EQ(scene.journal, (std::vector<std::string>{
                                 "create CH1-Hall-ho_pen_o", "created CH1-Hall-ho_pen_o as CH1-Hall-ho_pen_o",
                                 "create CH1-Hall-ho_pen_s", "created CH1-Hall-ho_pen_s as CH1-Hall-ho_pen_s",
                                 "create door", "created door as door", "create dup", "created dup as dup",
                                 "create dup", "created dup as dup", "objects created", "init"}));
    const std::vector<BaseGameObj *> created = scene.GetCreatedObjects();
    ASSERT_EQ(created.size(), 5u);
    scene.ProcessPendingLists();
    for (BaseGameObj *obj : created)
        EXPECT_EQ(std::count(scene.GetObjectList().begin(), scene.GetObjectList().end(), obj), 1);

    // The still picture of an unbuilt type, where the record puts it.
    Mire::AnimSprite *still = scene.FindAnimSprite("CH1-Hall-ho_pen_s");
    ASSERT_TRUE(still);
    EXPECT_EQ(still, created[1]);
    EXPECT_EQ(still->mX, 100.0f);
    EXPECT_EQ(still->mY, 200.0f);
    EXPECT_EQ(still->mWidth, 30.0f);
    EXPECT_EQ(still->mHeight, 40.0f);
    EXPECT_EQ(still->mLayer, 5);
    // Typed finders answer only for their class.
    EXPECT_TRUE(scene.FindVertexAnimObj("door"));
    EXPECT_FALSE(scene.FindAnimSprite("door"));
    EXPECT_FALSE(scene.FindVertexAnimObj("CH1-Hall-ho_pen_s"));
    EXPECT_FALSE(scene.FindMovieObj("door"));
    EXPECT_FALSE(scene.FindObject("Door"));

    // Two nodes of one id: both objects stay; the id finds the later one and keeps its record.
    EXPECT_EQ(scene.FindObject("dup"), created[4]);
    bool found = false;
    EXPECT_EQ(scene.GetObjectRecord("dup", found).pos.x, 2.0f);
    EXPECT_TRUE(found);
    EXPECT_EQ(scene.GetObjectRecord("nothing", found).id, "UNKNOWN_ID");
    EXPECT_FALSE(found);
    EXPECT_EQ(scene.GetObjectId(created[3]), "dup");
    EXPECT_EQ(scene.GetObjectId(created[2]), "door");
    BaseGameObj stranger(&scene);
    EXPECT_EQ(scene.GetObjectId(&stranger), "");

    // Shadows of hidden objects.
    EXPECT_EQ(scene.FindShadow("CH1-Hall-ho_pen_o"), still);
    EXPECT_EQ(scene.FindShadow("CH1-Hall-ho_pen_3"), still);
    EXPECT_EQ(scene.FindShadowOf(created[0]), still);
    EXPECT_EQ(scene.FindShadow("CH1-Hall-ho_pen_s"), nullptr);
    EXPECT_EQ(scene.FindShadow("door"), nullptr);
    EXPECT_EQ(scene.FindShadowOf(&stranger), nullptr);

    // An object destroyed and deleted by a script is found no more.
    created[0]->Destroy();
    scene.ProcessPendingLists();
    EXPECT_EQ(scene.FindObject("CH1-Hall-ho_pen_o"), nullptr);
    EXPECT_EQ(scene.GetCreatedObjects().size(), 4u);
}

TEST_F(SceneFromFile, MissingOrEmptyFilesStillStartTheScene) {
    {
        BoxLog boxes;
        scene.LoadScene("Nowhere");
        EXPECT_EQ(boxes.Shown("BTLParser::OpenFile()", "Can't open file, Res/Scenes/Nowhere/scene_base.btl"),
                  1);
        EXPECT_EQ(boxes.Shown("Error", "can't open \"Nowhere\" scene file"), 1);
    }
    EXPECT_EQ(scene.journal, (std::vector<std::string>{"objects created", "init"}));
    EXPECT_TRUE(scene.GetCreatedObjects().empty());

    scene.journal.clear();
    BTLWriter empty;
    WriteScene("Res/Scenes/Empty/scene_base.btl", empty);
    BoxLog boxes;
    scene.LoadScene("Empty");
    EXPECT_EQ(boxes.Any(), 0);
    EXPECT_EQ(scene.journal, (std::vector<std::string>{"objects created", "init"}));

    // A node with a wrong type byte keeps what came before it and loads nothing after.
    BTLWriter broken;
    Node(broken, "Probe", "first");
    broken.EndNode();
    Node(broken, "Probe", "second");
    broken.Text(7, "not a layer");
    broken.EndNode();
    Node(broken, "Probe", "third");
    broken.EndNode();
    WriteScene("Res/Scenes/Broken/scene_base.btl", broken);
    scene.journal.clear();
    scene.LoadScene("Broken");
    EXPECT_EQ(scene.journal, (std::vector<std::string>{"create first", "created first as first",
                                                       "objects created", "init"}));
    EXPECT_EQ(boxes.Shown("BTLParser::ReadNextNode()", "Wrong atribute types, 7"), 1);
}

// ---------------------------------------------------------------------------------------------------
// In the running application.

namespace {

// The game application with the cursor and screen hooks noted.
class CursorApp : public AppTest::TestApp {
public:
    using AppTest::TestApp::TestApp;
    bool IsWideScreen() override { return wide; }
    bool IsCustomCursorsEnabled() override { return custom; }
    void UseStandardArrowCursor() override { calls.push_back("arrow"); }
    void UseStandardHandCursor() override { calls.push_back("hand"); }
    void UseWalkCursorImage(int direction) override { calls.push_back("walk " + std::to_string(direction)); }
    void UseZoomCursorImage() override { calls.push_back("zoom"); }
    bool wide = false, custom = false;
    std::vector<std::string> calls;
};

class SceneInApp : public ObjTest::SceneAppTest {
protected:
    SceneInApp() {
        Write("Res/resdb/strings.xml", "\xEF\xBB\xBF<Stringlist lang=\"en\">\n"
                                       "<Text id=\"CH1-Compartment-ho_pen_o\">Pen</Text>\n"
                                       "<Text id=\"CE-ToyStore-HO_OBJECT_GROUP_2\">Glasses</Text>\n"
                                       "<Text id=\"CE-ToyStore-HO_OBJECT_GROUP_3\">Spiders</Text>\n"
                                       "</Stringlist>\n");
    }
    void StartCursorApp() {
        // OpenGL under the test command's video driver, as the other games of the scene tests; an
        // earlier application test of the same process may have left SDL on its dummy driver, which
        // has no OpenGL: then the first renderer that works.
        for (const char *softwareDevice : {"0", "1"}) {
            auto made = std::make_unique<CursorApp>(clock);
            made->SetDataFolder(std::wstring(dataDir.begin(), dataDir.end()));
            cursorApp = made.get();
            app = std::move(made);
            setenv("MIRE_SOFTWARE_DEVICE", softwareDevice, 1);
            const bool started = app->Init();
            unsetenv("MIRE_SOFTWARE_DEVICE");
            if (started) break;
            ASSERT_STREQ(softwareDevice, "0") << "no renderer started";
        }
        app->RunFrame();
    }
    CursorApp *cursorApp = nullptr;
};

} // namespace

TEST_F(SceneInApp, HiddenObjectNamesComeFromTheirOwnOrTheirGroupsText) {
    StartCursorApp();
    TestScene scene(app.get());
    EXPECT_EQ(scene.GetObjectGroupKey("CE-ToyStore-HO_glasses_2"), L"Glasses");
    EXPECT_EQ(scene.GetObjectGroupKey("CE-ToyStore-HO_spider_3"), L"Spiders");
    EXPECT_EQ(scene.GetObjectGroupKey("CH1-Compartment-ho_pen_o"), L"Pen");
    EXPECT_EQ(scene.GetObjectGroupKey("CH1-Compartment-ho_pen_s"), L"");
    EXPECT_EQ(scene.GetObjectGroupKey("CH1-Compartment-ho_pen_x2"), L"");
    EXPECT_EQ(scene.GetObjectGroupKey("pen"), L""); // no third field: no hidden object, no lookup
    // An empty suffix counts as a number: the group key of no number, which the table lacks.
    EXPECT_EQ(scene.GetObjectGroupKey("CE-ToyStore-HO_glasses_"), L"");
    std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "CE-ToyStore-HO_OBJECT_GROUP_|no string!!!"), 1);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "pen|no string!!!"), 0);
}

TEST_F(SceneInApp, CursorsAreTheGamesOwnOrTheSystemsByTheSetting) {
    StartCursorApp();
    cursorApp->wide = true;
    TestScene scene(app.get());
    EXPECT_EQ(scene.GetSceneView().width, 1280.0f);
    EXPECT_EQ(scene.GetGuiView().width, 1280.0f);
    EXPECT_EQ(scene.GetSceneView().height, 768.0f);

    const std::vector<std::pair<const wchar_t *, std::string>> table = {
        {L"ANIM_CURSOR_ARROW", "arrow"},   {L"IMAGE_CURSOR_NONE", "arrow"},
        {L"ANIM_CURSOR_TAKE", "hand"},     {L"ANIM_CURSOR_WORK", "hand"},
        {L"ANIM_CURSOR_WALK_1", "walk 1"}, {L"ANIM_CURSOR_WALK_4", "walk 4"},
        {L"ANIM_CURSOR_WALK_9", "walk 9"}, {L"ANIM_CURSOR_WALK_5", "arrow"},
        {L"ANIM_CURSOR_BACK", "walk 2"},   {L"ANIM_CURSOR_ZOOM", "zoom"},
        {L"ANIM_CURSOR_OTHER", "arrow"},
    };
    for (const auto &[id, expected] : table) {
        cursorApp->calls.clear();
        scene.SetCursorImage(id, 5, 6, 64, 64);
        EXPECT_EQ(cursorApp->calls, std::vector<std::string>{expected}) << std::string(id, id + wcslen(id));
        EXPECT_EQ(scene.GetCursorId(), L"IMAGE_CURSOR_NONE");
    }
    // The game's own cursors: the scene's cursor shows the id; taking and working use their own hot spot.
    cursorApp->custom = true;
    cursorApp->calls.clear();
    scene.SetCursorImage(L"ANIM_CURSOR_TAKE", 5, 6, 64, 64);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_TAKE");
    EXPECT_EQ(scene.HotSpotX(), 28.0f);
    EXPECT_EQ(scene.HotSpotY(), 18.0f);
    scene.SetCursorImage(L"ANIM_CURSOR_ZOOM", 5, 6, 64, 64);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_ZOOM");
    EXPECT_EQ(scene.HotSpotX(), 5.0f);
    EXPECT_TRUE(cursorApp->calls.empty());
}

TEST_F(SceneInApp, VertexAnimationsOfTheSceneFilePlayAndDrawInTheGame) {
    // The scene's folder holds its file and its vertex animations, registered as the playable scenes do.
    MireTest::VaoDesc desc;
    desc.xCenter = 640, desc.yCenter = 384, desc.sizeX = 320, desc.sizeY = 192;
    desc.fps = 10;
    Write("Res/Scenes/Hall/VAO/README", "");
    MireTest::WriteVao(dataDir + "/Res/Scenes/Hall/VAO/CURTAIN.vao", desc);
    MireTest::WriteTexture(dataDir + "/Res/Scenes/Hall/VAO/textures/tex.png");
    BTLWriter w;
    Node(w, "VertexAnimObj", "curtain");
    w.Text(2, "curtain");
    w.EndNode();
    Node(w, "Picture", "grid"); // built by no factory: a still picture
    w.Text(2, "IMAGE_GRID");
    w.Float(3, 228);
    w.Float(4, 100);
    w.Float(5, 128);
    w.Float(6, 128);
    w.EndNode();
    const std::vector<uint8_t> bytes = w.Finish();
    Write("Res/Scenes/Hall/scene_base.btl", std::string(bytes.begin(), bytes.end()));

    StartCursorApp();
    Mire::VertexAnimationManager manager;
    manager.LoadGroup(L"SceneVAO", L"Res/Scenes/Hall/VAO/");
    auto scene = std::make_unique<TestScene>(app.get());
    scene->LoadScene("Hall");
    app->GetWidgetManager()->AddWidget(scene.get());
    Mire::VertexAnimObj *curtain = scene->FindVertexAnimObj("curtain");
    ASSERT_TRUE(curtain);
    EXPECT_TRUE(curtain->IsPlaying());
    EXPECT_EQ(curtain->mWidth, 320.0f);
    for (int i = 0; i < 20; ++i)
        Frame();
    // 10 frames a second: a tenth of a frame each 10 ms step.
    EXPECT_GT(curtain->mFrame, 0.0f);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();

    // The window shows the middle 1024 x 768 of the scene (x 128..1152) at 320 x 240: the curtain covers the middle, the grid's
    // red cell the top left.
    const std::string path = MireTest::MakeTempDir("shot") + "/frame.png";
    ASSERT_TRUE(app->GetWindow()->saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0));
    const std::string png = MireTest::ReadFileBytes(path);
    KImage image;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(png.data()),
                                         png.size(), &image));
    auto pixel = [&](int x, int y) { return image.pixels[y * image.width + x] & 0xFFFFFFu; };
    // The texture's ramps: blue 0x90 throughout, red and green above 40 everywhere.
    const uint32_t middle = pixel(160, 120);
    EXPECT_EQ(middle >> 16 & 0xFF, 0x90u) << std::hex << middle;
    EXPECT_GE(middle & 0xFF, 40u);
    EXPECT_EQ(pixel(160, 20), pixel(5, 235)) << "outside the curtain the background shows";
    EXPECT_EQ(pixel(20, 20), 0x0000FFu) << "the grid's first cell";
    app->GetWidgetManager()->RemoveWidget(scene.get());
}

// (The sound files of these games are no Ogg streams, so nothing plays: the path is what is kept.)
TEST_F(SceneInApp, AmbientMusicIsKeptUntilTheNextSceneIsMade) {
    StartCursorApp();
    auto first = std::make_unique<TestScene>(app.get());
    first->PlayAmbientMusic(L"Res/Sounds/click.wav", true);
    EXPECT_EQ(Mire::GetAmbientMusicPath(), L"Res/Sounds/click.wav");
    first.reset();
    EXPECT_EQ(Mire::GetAmbientMusicPath(), L"Res/Sounds/click.wav");
    TestScene next(app.get());
    EXPECT_EQ(Mire::GetAmbientMusicPath(), L"");
    Mire::PlayVoice(L"Res/Sounds/click.wav");
    EXPECT_FALSE(Mire::IsVoicePlaying());
    Mire::StopVoice();
}
