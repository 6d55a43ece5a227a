// Image players: every frame-list example of the grammar, and playback on a scene driven by 10 ms
// frames: the end of a run, looping, stopping, sequences replaced under the position, no frame rate,
// and a run with nothing to play.
#include "objects/ImagePlayer.h"

#include "framework/MireResourceManager.h"
#include "objects/QuibScene.h"
#include "tests/framework/LogCapture.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mire::ImagePlayerData;

// A data set whose frames are named by the ids given, in order.
ImagePlayerData Frames(const std::vector<std::wstring> &ids) {
    ImagePlayerData data;
    for (const std::wstring &id : ids) {
        Mire::ImagePlayerFrame frame;
        frame.imageId = id;
        data.AddFrame(frame);
    }
    return data;
}

std::vector<std::wstring> Played(const ImagePlayerData &data) {
    std::vector<std::wstring> ids;
    for (int index : data.sequence)
        ids.push_back(data.frames[size_t(index)].imageId);
    return ids;
}

TEST(ImagePlayerDataTest, IndexListsRangesRepeatsAndWhatTheyIgnore) {
    ImagePlayerData data = Frames({L"a", L"b", L"c", L"d", L"e"});
    struct Case {
        std::wstring list;
        std::vector<int> sequence;
    };
    const Case cases[] = {
        {L"0-3,3^2,2-0", {0, 1, 2, 3, 3, 3, 2, 1, 0}},
        {L"3-3", {3}},
        {L"1-4-2", {1, 2, 3, 4, 3, 2}},
        {L" 0 ,\t1 ,, 2", {0, 1, 2}},
        {L"4,5,9-3", {4, 4, 3}},             // indices beyond the records are skipped
        {L"2^0,1^,^3,1^x", {}},              // a repeat of 0, and malformed repeats
        {L"1^2^1", std::vector<int>(21, 1)}, // further carets are dropped: "1" 21 times
        {L"-1,1--2", {}},                    // a leading minus belongs to its part
        {L"99999999999,0", {0}},
    };
    for (const Case &c : cases) {
        data.AddAnimation(c.list);
        EXPECT_EQ(data.sequence, c.sequence) << std::string(c.list.begin(), c.list.end());
    }
    // A range is walked over the frames that exist, both ways, so the tokens after it still count.
    MireTest::LogCapture log;
    data.AddAnimation(L"0-2000000000,1,2000000000-3");
    EXPECT_EQ(data.sequence, (std::vector<int>{0, 1, 2, 3, 4, 1, 4, 3}));
    for (const std::string &line : log.Lines())
        EXPECT_EQ(line.find("ImagePlayerData"), std::string::npos) << line;
    // A list that would run out of memory or time stops after 65536 items, and says so.
    data.AddAnimation(L"0^2000000000,1");
    EXPECT_EQ(data.sequence, std::vector<int>(65536, 0));
    EXPECT_TRUE(log.Has("ImagePlayerData: frame list \"0^2000000000,1\" gives more than 65536 frames; the "
                        "rest is dropped"));
}

TEST(ImagePlayerDataTest, IdListsWithNumberedRangesAndEscapedMinus) {
    ImagePlayerData data =
        Frames({L"flame_01", L"flame_02", L"flame_03", L"flame_08", L"flame_09", L"flame_10", L"door-left",
                L"myframe", L"a3", L"flame_8", L"x2y", L"x3y", L"x4y"});
    struct Case {
        std::wstring list;
        std::vector<std::wstring> played;
    };
    const Case cases[] = {
        {L"flame_01-flame_03", {L"flame_01", L"flame_02", L"flame_03"}},
        // The differing digits start after the common "flame_": no zero is kept in front of them.
        {L"flame_08-flame_10", {L"flame_8", L"flame_10"}},
        {L"door%-left", {L"door-left"}},
        {L"door-left", {}},
        {L"my frame", {L"myframe"}},
        {L"a3-a3", {}},
        {L"x2y-x4y-x3y", {L"x2y", L"x3y", L"x4y", L"x3y"}},
        {L"x2y-x4z", {}}, // the pair must end alike
        {L"myframe^2,unknown", {L"myframe", L"myframe"}},
    };
    for (const Case &c : cases) {
        data.AddAnimation(c.list);
        EXPECT_EQ(Played(data), c.played) << std::string(c.list.begin(), c.list.end());
    }
    // Ids name their numbers freely, so a huge id range stops at the item cap and says so.
    MireTest::LogCapture log;
    data.AddAnimation(L"x2y-x999999999y,a3");
    EXPECT_EQ(Played(data), (std::vector<std::wstring>{L"x2y", L"x3y", L"x4y"}));
    EXPECT_TRUE(log.Has("ImagePlayerData: frame list \"x2y-x999999999y,a3\" gives more than 65536 frames; "
                        "the rest is dropped"));
}

TEST(ImagePlayerDataTest, AddingAFrameEmptiesTheSequenceAndKnownIdsAreIgnored) {
    ImagePlayerData data = Frames({L"a", L"b"});
    data.AddAnimation(L"0,1");
    Mire::ImagePlayerFrame again;
    again.imageId = L"a";
    again.x = 99;
    data.AddFrame(again);
    EXPECT_TRUE(data.sequence.empty());
    ASSERT_EQ(data.frames.size(), 2u);
    EXPECT_EQ(data.frames[0].x, 0);
}

class RecordingPlayerListener : public Mire::ImagePlayerListener {
public:
    void OnImagePlayerEnd(Mire::ImagePlayer *player) override {
        ends.push_back(player->GetCurrentFrame());
        if (stopOnEnd) player->Stop();
    }
    std::vector<int> ends;
    bool stopOnEnd = false;
};

class ImagePlayerTest : public ::testing::Test {
protected:
    ImagePlayerTest() : app(640, 480, true) {
        app.GetResourceManager()->LoadGroup(L"menu");
        scene = new Mire::QuibScene(&app);
        player = new Mire::ImagePlayer(scene);
        // Ten frames of two real pictures, each with its own place.
        for (int i = 0; i < 10; ++i)
            player->AddFrame(L"F" + std::to_wstring(i), 3, 10000, float(100 + i), 200, 64, 48);
        player->mData.frames[0].imageId = L"IMAGE_LOGO";
        for (size_t i = 1; i < 10; ++i)
            player->mData.frames[i].imageId = i % 2 ? L"IMAGE_MENU_BACKGROUND" : L"IMAGE_LOGO";
        player->AddAnimation(L"0-9");
        player->SetListener(&listener);
        player->AddToRender(0);
        scene->ProcessPendingLists();
    }
    ~ImagePlayerTest() override { delete scene; }

    // Frames of 10 ms: the smooth update and one update step each.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene->UpdateSmooth(1.0f);
            scene->Update();
        }
    }

    MediaTest::MediaTestApp app;
    Mire::QuibScene *scene;
    Mire::ImagePlayer *player;
    RecordingPlayerListener listener;
};

TEST_F(ImagePlayerTest, TenFramesAtTenFpsEndOnceAfterNineTenthsOfASecond) {
    ASSERT_TRUE(app.started);
    EXPECT_EQ(player->GetImage(), nullptr); // stopped: nothing
    player->Play(0);
    EXPECT_EQ(player->GetImageId(), L"IMAGE_LOGO");
    EXPECT_FLOAT_EQ(player->mX, 100);
    EXPECT_EQ(player->mLayer, 3);
    EXPECT_FLOAT_EQ(player->GetDuration(), 1.0f);
    Frames(89);
    EXPECT_TRUE(listener.ends.empty());
    EXPECT_EQ(player->GetCurrentFrame(), 8);
    EXPECT_FLOAT_EQ(player->mX, 108);
    Frames(1);
    EXPECT_EQ(listener.ends, std::vector<int>{9});
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NE(player->GetImage(), nullptr); // the last frame stays
    EXPECT_FLOAT_EQ(player->mX, 109);
    Frames(50);
    EXPECT_EQ(listener.ends.size(), 1u);
}

TEST_F(ImagePlayerTest, ALoopedPlayerWrapsAndNeverEnds) {
    player->SetLooped(true);
    player->Play(5);
    Frames(200);
    EXPECT_TRUE(listener.ends.empty());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->GetCurrentFrame(), 10);
}

TEST_F(ImagePlayerTest, AListenerThatStopsThePlayerLeavesNoPicture) {
    listener.stopOnEnd = true;
    player->Play(8);
    Frames(20);
    EXPECT_EQ(listener.ends.size(), 1u);
    EXPECT_TRUE(player->IsStopped());
    EXPECT_EQ(player->GetImage(), nullptr);
}

TEST_F(ImagePlayerTest, FramesOutsideTheSequenceAndAShorterSequence) {
    player->Play(42); // beyond the sequence: frame 0
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    player->SetCurrentFrame(7);
    EXPECT_EQ(player->GetCurrentFrame(), 7);
    // A shorter sequence under a position past its end: pausing shows nothing instead of a frame that
    // isn't there.
    player->AddAnimation(L"0-2");
    player->Pause();
    EXPECT_EQ(player->GetImage(), nullptr);
    player->Play(1);
    EXPECT_NE(player->GetImage(), nullptr);
    EXPECT_FLOAT_EQ(player->GetTimeLeft(), 0.2f);
}

TEST_F(ImagePlayerTest, NoFrameRateGivesNoDurationAndNoTimeLeft) {
    player->SetFps(0);
    EXPECT_EQ(player->GetDuration(), 0);
    EXPECT_EQ(player->GetTimeLeft(), 0);
    player->Play(0);
    Frames(10);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
}

TEST_F(ImagePlayerTest, NothingToPlayEndsAtTheNextUpdate) {
    player->AddAnimation(L"nothing-here");
    EXPECT_EQ(player->GetFrameCount(), 0);
    player->Play(0);
    EXPECT_EQ(player->GetImage(), nullptr);
    Frames(1);
    EXPECT_EQ(listener.ends.size(), 1u);
    Frames(5);
    EXPECT_EQ(listener.ends.size(), 1u);
}

} // namespace
