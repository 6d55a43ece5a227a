// Movies as pictures: the graphic appears with the first frame, the size follows the frame, the movie is a
// single cel without pixels of its own, updates stop at the end until a restart, and failures are logged.
#include "media/KVideo.h"
#include "media/MireMovie.h"
#include "platform/KGraphic.h"
#include "tests/media/SoundFixtures.h"
#include "tests/media/VideoFixture.h"

#include <cmath>

using namespace VideoTest;

namespace {

class Movie : public VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        NeedWindow();
        if (IsSkipped()) return;
        ClipRecipe recipe;
        recipe.width = 40;
        recipe.height = 24;
        recipe.frames = 5;
        const std::string clip = MakeClip(recipe);
        reference = ReferenceDecode(clip);
        path = WriteClip("movie.ogv", clip);
    }
    // One update of the movie at the clock, once the decoder is idle.
    void UpdateAt(Mire::MireMovie &movie, uint32_t ms) {
        SetClock(ms);
        WaitIdle(*movie.GetVideo());
        movie.Update();
    }
    bool Showing(Mire::MireMovie &movie, int frame) {
        return movie.GetKGraphic() && Shown(movie.GetKGraphic()) == reference[size_t(frame)].rgb;
    }

    std::vector<Frame> reference;
    std::string path;
};

} // namespace

TEST_F(Movie, PlaysAsAPictureToItsEndAndAgainAfterARestart) {
    Mire::MireMovie movie;
    EXPECT_EQ(movie.GetWidth(), 0);
    EXPECT_EQ(movie.GetHeight(), 0);
    ASSERT_TRUE(movie.OpenFile(path, false));
    EXPECT_EQ(movie.GetFilePath(), std::wstring(path.begin(), path.end()));
    EXPECT_EQ(movie.GetKGraphic(), nullptr); // nothing shown yet
    movie.SetNumRows(4);
    movie.SetNumCols(3);
    EXPECT_EQ(movie.GetNumRows(), 1);
    EXPECT_EQ(movie.GetNumCols(), 1);

    UpdateAt(movie, 0);
    ASSERT_TRUE(Showing(movie, 0));
    EXPECT_EQ(movie.GetKGraphic(), movie.GetVideo()->getKGraphic());
    EXPECT_EQ(movie.GetWidth(), 40);
    EXPECT_EQ(movie.GetHeight(), 24);
    const uint32_t pixels[4] = {1, 2, 3, 4};
    movie.SetBits(pixels, 2, 2);
    EXPECT_EQ(movie.GetWidth(), 40);
    EXPECT_FALSE(movie.HasBits());

    for (int frame = 1; frame < 5; ++frame) {
        EXPECT_FALSE(movie.IsFinished());
        UpdateAt(movie, uint32_t(frame * 125));
        EXPECT_TRUE(Showing(movie, frame));
    }
    EXPECT_TRUE(movie.IsFinished());
    // Finished: updates leave the video alone and the last frame stays.
    const int slept = sleeps;
    UpdateAt(movie, 5000);
    EXPECT_EQ(sleeps, slept);
    EXPECT_TRUE(Showing(movie, 4));

    movie.Restart();
    EXPECT_FALSE(movie.IsFinished());
    UpdateAt(movie, 6000);
    EXPECT_TRUE(Showing(movie, 0));
    movie.Pause();
    UpdateAt(movie, 9000);
    EXPECT_TRUE(Showing(movie, 0));
    movie.Resume();
    UpdateAt(movie, 9125);
    EXPECT_TRUE(Showing(movie, 1));

    movie.MarkFinished();
    UpdateAt(movie, 9250);
    EXPECT_TRUE(Showing(movie, 1));
    EXPECT_TRUE(movie.IsFinished());
}

TEST_F(Movie, AFileWithoutVideoHasNoPictureNoSizeAndIsFinished) {
    Mire::MireMovie movie;
    const std::string sound =
        WriteClip("sound.ogg", SoundTest::EncodeOgg(1, 22050, SoundTest::Sine(1, 4000, 440, 0.3, 22050)));
    const std::wstring wide(sound.begin(), sound.end());
    ASSERT_TRUE(movie.OpenFile(wide, true));
    EXPECT_EQ(movie.GetFilePath(), wide);
    movie.Update();
    EXPECT_TRUE(movie.IsFinished());
    EXPECT_EQ(movie.GetKGraphic(), nullptr);
    EXPECT_EQ(movie.GetWidth(), 0);
    EXPECT_EQ(movie.GetHeight(), 0);
    movie.Restart();
    EXPECT_FALSE(movie.IsFinished());
    movie.Update();
    EXPECT_TRUE(movie.IsFinished());
}

TEST_F(Movie, FailedOpensAreLoggedAndKeepThePath) {
    Mire::MireMovie movie;
    ASSERT_TRUE(movie.OpenFile(path, true));
    const std::string missing = path + ".missing.ogv";
    EXPECT_FALSE(movie.OpenFile(missing, true));
    // A wide path that can't be narrowed opens the empty path.
    EXPECT_FALSE(movie.OpenFile(std::wstring(L"movie\u0151.ogv"), false));
    EXPECT_EQ(movie.GetFilePath(), std::wstring(path.begin(), path.end()));
    EXPECT_EQ(LogLines("Mire::"),
              (std::vector<std::string>{"Mire::MireMovie::OpenFile: Error opening Movie File: " + missing,
                                        "Mire::MireMovie::OpenFile: Error opening Movie File: "}));
}
