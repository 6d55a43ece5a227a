// The scene texts' movies and frame animations: a "movie" line writes the clip a movie record plays, in the
// scene's folder also for a close-up's record, and the kit ends it as the clip would; a "frameanim" line
// lists a frame animation the scripts make sprites of; bad lines are refused with their file and line;
// movies, in the scene and full-screen, run to their ends with no frame drawn.
#include "media/MireMovie.h"
#include "objects/AnimSprite.h"
#include "objects/MovieObj.h"
#include "objects/QuibMovieWidget.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char kText[] =
    "scene SCENE_DEFAULT\n"
    "scene Cinema\n"
    "picture CINEMA_BACK 64 48 #223344 Cinema\n"
    "picture CINEMA_POSTER 32 32 #884422 Poster\n"
    "frameanim POSTER_LOOP CINEMA_POSTER\n"
    "movie reel 1.5\n"
    "node\n  type \"MovieObj\"\n  id \"Reel\"\n  image \"reel\"\n  size.x 64\n  size.y 48\nend\n"
    "node\n  type \"CatcherCloseUp\"\n  id \"Cinema_screenZoom\"\n  pos.x 300\n  pos.y 300\n"
    "  closeUpId \"Screen\"\n  size.x 100\n  size.y 100\nend\n"
    "closeup Screen\n"
    "picture SCREEN_BACK 64 48 #101010 Screen\n"
    "movie trailer 0.5\n"
    "node\n  type \"MovieObj\"\n  id \"Trailer\"\n  image \"trailer\"\n  size.x 64\n  size.y 48\nend\n"
    "endcloseup\n";

// A location that reports its movies' ends.
class Cinema : public Mire::KeySceneBase {
public:
    using KeySceneBase::KeySceneBase;
    void OnMovieEnd(Mire::MovieObj *movie) override { ended.push_back(movie->GetName()); }
    static std::vector<std::string> ended;
};
std::vector<std::string> Cinema::ended;

void RegisterCinema(ContentKit::Kit &kit) {
    kit.Manager()->RegisterScene(
        "Cinema", [](Mire::QuibApp *app) -> Mire::HoGameScene * { return new Cinema(app, "SCENE_NONE", true); },
        Mire::kSceneLocation);
}

TEST(SceneTextMovie, MoviesAndFrameAnimationsOfASceneText) {
    const std::string dir = MireTest::MakeTempDir("cinema");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/cinema.txt", kText));
    std::string error;
    ASSERT_TRUE(SceneKit::Kit::MakeTree(dir + "/cinema.txt", dir, error)) << error;
    // Every clip lives in the scene's own folder, where movie records look for them.
    for (const char *clip : {"Res/Scenes/Cinema/video/reel.ogv", "Res/Scenes/Cinema/video/trailer.ogv"})
        EXPECT_GT(std::filesystem::file_size(dir + "/" + clip), 0u) << clip;
    EXPECT_FALSE(std::filesystem::exists(dir + "/Res/Scenes/Cinema/closeups/Screen/video"));

    Cinema::ended.clear();
    {
        ContentKit::Kit kit(dir);
        ASSERT_TRUE(kit.Start());
        RegisterCinema(kit);
        ASSERT_TRUE(kit.EnterScene("Cinema"));
        kit.Step(20);
        Mire::HoGameScene *scene = kit.Scene();
        ASSERT_NE(scene, nullptr);
        auto *poster = scene->CreateAnimSpriteNarrow("POSTER_LOOP", 100, 100, 32, 32, 5);
        ASSERT_NE(poster, nullptr);
        EXPECT_TRUE(poster->mLooped);
        scene->PlayMovie("Reel", 0);
        kit.Step(5);
        auto *reel = dynamic_cast<Mire::MovieObj *>(kit.Object("Reel"));
        ASSERT_NE(reel, nullptr);
        EXPECT_NE(reel->GetMovie(), nullptr);
        ASSERT_TRUE(kit.EndMovie("Reel"));
        EXPECT_FALSE(kit.EndMovie("Reel"));
        // The close-up's movie plays from the scene's folder too, and ends by itself.
        ASSERT_TRUE(kit.Click("Cinema_screenZoom"));
        kit.Step(60);
        ASSERT_FALSE(scene->mOpenCloseUps.empty());
        scene->mOpenCloseUps.back()->PlayMovie("Trailer", 0);
        ASSERT_TRUE(kit.StepUntil([] { return Cinema::ended.size() == 2; }, 300));
        EXPECT_EQ(Cinema::ended, (std::vector<std::string>{"Reel", "Trailer"}));
        EXPECT_EQ(kit.BoxesNaming({"reel", "trailer", "Reel", "Trailer", "POSTER", "Cinema"}),
                  std::vector<std::string>());
    }
}

class VideoClosed : public Mire::QuibMovieWidget_Callbacks {
public:
    void OnMovieClosed() override { closed = true; }
    bool closed = false;
};

// A hidden window or a machine that skips frames draws none: a scene's movie still runs to its end and
// tells it, and the full-screen video still ends and closes.
TEST(SceneTextMovie, MoviesEndWithNoFrameDrawn) {
    const std::string dir = MireTest::MakeTempDir("cinema-undrawn");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/cinema.txt", kText));
    std::string error;
    ASSERT_TRUE(SceneKit::Kit::MakeTree(dir + "/cinema.txt", dir, error)) << error;
    Cinema::ended.clear();
    ContentKit::Kit kit(dir);
    kit.DrawEvery(0);
    ASSERT_TRUE(kit.Start());
    RegisterCinema(kit);
    ASSERT_TRUE(kit.EnterScene("Cinema"));
    kit.Scene()->PlayMovie("Reel", 0);
    EXPECT_TRUE(kit.StepUntil([] { return !Cinema::ended.empty(); }, 600));
    EXPECT_EQ(Cinema::ended, std::vector<std::string>{"Reel"});

    VideoClosed video;
    auto *widget = new Mire::MovieWidget(L"Res/Scenes/Cinema/video/reel.ogv", {}, &video, 100, 100, 0.2f);
    ASSERT_FALSE(widget->GetMovie()->IsFinished());
    EXPECT_TRUE(kit.StepUntil([&] { return video.closed; }, 600));
}

} // namespace
