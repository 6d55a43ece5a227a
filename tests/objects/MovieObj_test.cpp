// Scene movies: the end of a run told once (again after a replay), looping, the delayed release and its
// cancellation, switching files, the focus pause, and files that can't be played. A stand-in movie
// finishes after a set number of drawn frames, so no test waits for a real video.
#include "objects/MovieObj.h"

#include "media/MireMovie.h"
#include "objects/QuibScene.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Finishes after `length` updates; records what the object asked of it.
class StandInMovie : public Mire::MireMovie {
public:
    explicit StandInMovie(std::vector<std::string> &log, int runLength) : calls(log), length(runLength) {}
    void Update() override {
        if (++shown >= length) finishedRun = true;
    }
    bool IsFinished() const override { return finishedRun; }
    void Restart() override {
        calls.push_back("restart");
        shown = 0;
        finishedRun = false;
    }
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }

    std::vector<std::string> &calls;
    int length;
    int shown = 0;
    bool finishedRun = false;
};

class EndListener : public Mire::MovieObjListener {
public:
    void OnMovieEnd(Mire::MovieObj *) override { ++ends; }
    int ends = 0;
};

class MovieObjTest : public ::testing::Test {
protected:
    MovieObjTest() : app(320, 240, true) {
        scene = new Mire::QuibScene(&app);
        movie = new Mire::MovieObj(scene);
        movie->Setup(0, 160, 120, 100, 80);
        movie->SetListener(&listener);
        movie->AddToRender(0);
        scene->ProcessPendingLists();
    }
    ~MovieObjTest() override { delete scene; }

    // Gives the object a stand-in movie for the file, as an opened one.
    StandInMovie *Open(const std::wstring &file, int length) {
        movie->SetMovieFileName(file);
        auto standIn = std::make_unique<StandInMovie>(calls, length);
        StandInMovie *raw = standIn.get();
        movie->mMovie = std::move(standIn);
        return raw;
    }
    // Frames of 10 ms: update step, smooth update and drawing.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene->Update();
            scene->UpdateSmooth(1.0f);
            scene->Draw(app.GetGraphics());
        }
    }

    MediaTest::MediaTestApp app;
    Mire::QuibScene *scene;
    Mire::MovieObj *movie;
    EndListener listener;
    std::vector<std::string> calls;
};

TEST_F(MovieObjTest, EndIsToldOncePerRunAndAgainAfterAReplay) {
    ASSERT_TRUE(app.started);
    Open(L"Res/video/fire.ogv", 5);
    Frames(4);
    EXPECT_EQ(listener.ends, 0);
    Frames(1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(movie->IsEndReported());
    Frames(20);
    EXPECT_EQ(listener.ends, 1);
    movie->Play();
    EXPECT_EQ(calls, std::vector<std::string>{"restart"});
    Frames(5);
    EXPECT_EQ(listener.ends, 2);
}

TEST_F(MovieObjTest, ALoopedMovieRestartsAndIsNeverReported) {
    Open(L"Res/video/fire.ogv", 3);
    movie->SetLooped();
    Frames(10);
    EXPECT_EQ(listener.ends, 0);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(MovieObjTest, DelayedCloseIsCancelledByPlayAndReleasesOtherwise) {
    StandInMovie *standIn = Open(L"Res/video/fire.ogv", 1000);
    movie->CloseMovie(0.5f);
    EXPECT_TRUE(movie->IsClosePending());
    Frames(30);
    movie->Play();
    EXPECT_FALSE(movie->IsClosePending());
    EXPECT_EQ(movie->GetMovie(), standIn);
    EXPECT_EQ(calls, std::vector<std::string>{"restart"});
    Frames(60);
    EXPECT_EQ(movie->GetMovie(), standIn);

    movie->CloseMovie(0.5f);
    Frames(49);
    EXPECT_EQ(movie->GetMovie(), standIn);
    Frames(2);
    EXPECT_EQ(movie->GetMovie(), nullptr);
    movie->CloseMovie(0); // nothing to close
    EXPECT_EQ(movie->GetMovie(), nullptr);
}

TEST_F(MovieObjTest, FocusPausesAndResumesTheVideo) {
    Open(L"Res/video/fire.ogv", 1000);
    scene->AppLostFocus();
    scene->AppGotFocus();
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(MovieObjTest, PlayMovieRewindsTheSameFileAndReplacesAnother) {
    StandInMovie *first = Open(L"Res/video/a.ogv", 1000);
    movie->PlayMovie(L"Res/video/a.ogv");
    EXPECT_EQ(movie->GetMovie(), first);
    EXPECT_EQ(calls, std::vector<std::string>{"restart"});
    movie->PlayMovie(L"Res/video/missing.ogv");
    EXPECT_NE(movie->GetMovie(), first);
    EXPECT_EQ(movie->GetFileName(), L"Res/video/missing.ogv");
}

// A file that can't be opened must not leave a scene waiting for its end.
TEST_F(MovieObjTest, AMovieThatCannotBeOpenedEndsAtTheNextUpdate) {
    movie->PlayMovie(L"Res/video/missing.ogv");
    EXPECT_TRUE(
        MediaTest::Logged("Mire::MireMovie::OpenFile: Error opening Movie File: Res/video/missing.ogv"));
    EXPECT_EQ(listener.ends, 0);
    scene->Update();
    EXPECT_EQ(listener.ends, 1);
    Frames(10);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(MovieObjTest, PlayWithoutAFileNameOpensNothing) {
    movie->Play();
    EXPECT_TRUE(MediaTest::Logged("System: message box 'Err': No movie path set, silly. Use "
                                  "PlayMovie(fileName) or SetMovieFileName(fileName) before!"));
    EXPECT_EQ(movie->GetMovie(), nullptr);
    Frames(3);
    EXPECT_EQ(listener.ends, 0);
}

} // namespace
