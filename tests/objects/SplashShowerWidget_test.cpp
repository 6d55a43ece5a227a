// The logo splash: its list file, the fade-in / hold / hand-over timeline on 10 ms steps, clicks that
// shorten a hold, the picture placement, and the cases without logos.
#include "objects/SplashShowerWidget.h"

#include "framework/MireWidgetManager.h"
#include "media/MireImage.h"
#include "tests/objects/MediaTestApp.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Mire::SplashShowerWidget;

// Each test runs in a working folder of its own, where the widget looks for its files.
class SplashTest : public ::testing::Test {
protected:
    SplashTest() : previous(std::filesystem::current_path()), folder(MireTest::MakeTempDir("splash")) {
        std::filesystem::current_path(folder);
    }
    ~SplashTest() override { std::filesystem::current_path(previous); }

    // A picture of w x h and a Splash element that shows it with the given times.
    std::string Logo(const std::string &name, int w, int h, const std::string &fadeIn,
                     const std::string &hold) {
        MireTest::WritePng(folder + "/" + name, w, h, true, [](int, int) { return 0xFF2040A0u; });
        return "<Splash fileName=\"" + folder + "/" + name + "\" showingTime=\"" + fadeIn +
               "\" showedTime=\"" + hold + "\"/>\n";
    }
    void WriteList(const std::string &splashes) {
        ASSERT_TRUE(
            MireTest::WriteFileBytes(folder + "/splashes.xml", "<Splashes>\n" + splashes + "</Splashes>\n"));
    }
    // Smooth updates of 10 ms until the hand-over; the number of updates it took (-1: none in 2000).
    static int StepsToHandOver(MediaTest::MediaTestApp &app, SplashShowerWidget *splash) {
        for (int step = 1; step <= 2000; ++step) {
            splash->UpdateSmooth(1.0f);
            if (app.handOvers > 0) return step;
        }
        return -1;
    }

    std::filesystem::path previous;
    std::string folder;
};

TEST_F(SplashTest, ReadsEachSplashElementOnceInFileOrder) {
    WriteList("<Splash fileName=\"a.png\" showingTime=\"1000\" showedTime=\"2500.5\"></Splash>\n"
              "<Other fileName=\"x.png\"/>\n"
              "<Group><Splash fileName=\"nested.png\" showingTime=\"1\" showedTime=\"1\"/></Group>\n"
              "<Splash fileName=\"Res/b.png\" showingTime=\" 250\" showedTime=\"0\"/>\n");
    const std::vector<Mire::SplashRecord> records = Mire::ReadSplashFile(L"splashes.xml");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fileName, L"a.png");
    EXPECT_FLOAT_EQ(records[0].showingTime, 1000);
    EXPECT_FLOAT_EQ(records[0].showedTime, 2500.5f);
    EXPECT_EQ(records[1].fileName, L"Res/b.png");
    EXPECT_FLOAT_EQ(records[1].showingTime, 250);
    EXPECT_TRUE(Mire::ReadSplashFile(L"missing.xml").empty());
}

// Two logos of 1 s fade-in and 2 s hold: full strength after 1 s, the second fades in over the first
// from 3 s, the hand-over comes at 6 s, once.
TEST_F(SplashTest, TwoLogosFadeInHoldAndHandOverAtSixSeconds) {
    WriteList(Logo("one.png", 80, 60, "1000", "2000") + Logo("two.png", 60, 60, "1000", "2000"));
    MediaTest::MediaTestApp app(800, 600, true);
    ASSERT_TRUE(app.started);
    std::filesystem::current_path(folder); // the list is read from the working folder
    auto *splash = new SplashShowerWidget(&app);
    EXPECT_TRUE(app.GetWidgetManager()->HasWidget(splash));
    ASSERT_EQ(splash->GetRecords().size(), 2u);
    ASSERT_NE(splash->GetPicture(0), nullptr);
    EXPECT_EQ(splash->GetPicture(0)->GetWidth(), 80);

    int step = 0;
    auto run = [&](int until) {
        while (step < until) {
            splash->UpdateSmooth(1.0f);
            ++step;
        }
    };
    run(50);
    EXPECT_EQ(splash->GetState(), SplashShowerWidget::kFadingIn);
    EXPECT_EQ(splash->GetAlpha(), 124); // from the 490 ms before the 50th update
    run(101);
    EXPECT_EQ(splash->GetState(), SplashShowerWidget::kHolding);
    EXPECT_EQ(splash->GetAlpha(), 255);
    run(302);
    EXPECT_EQ(splash->GetCurrentIndex(), 1);
    EXPECT_EQ(splash->GetState(), SplashShowerWidget::kFadingIn);
    EXPECT_EQ(app.handOvers, 0);
    const int handOver = StepsToHandOver(app, splash);
    EXPECT_EQ(step + handOver, 604);
    EXPECT_EQ(splash->GetState(), SplashShowerWidget::kDone);
    for (int i = 0; i < 100; ++i)
        splash->UpdateSmooth(1.0f);
    EXPECT_EQ(app.handOvers, 1);
    EXPECT_TRUE(app.GetWidgetManager()->HasWidget(splash)); // the application removes it
}

TEST_F(SplashTest, AClickEndsAHoldButNotAFadeIn) {
    WriteList(Logo("one.png", 40, 30, "100", "5000") + Logo("two.png", 40, 30, "100", "5000"));
    MediaTest::MediaTestApp app;
    auto *splash = new SplashShowerWidget(&app);
    splash->UpdateSmooth(1.0f);
    splash->MouseDown(5, 5, 1);
    EXPECT_EQ(splash->GetState(), SplashShowerWidget::kFadingIn);
    EXPECT_FLOAT_EQ(splash->GetElapsed(), 10);
    for (int i = 0; i < 11 && splash->GetState() == SplashShowerWidget::kFadingIn; ++i)
        splash->UpdateSmooth(1.0f);
    ASSERT_EQ(splash->GetState(), SplashShowerWidget::kHolding);
    for (int i = 0; i < 50; ++i)
        splash->UpdateSmooth(1.0f);
    splash->MouseDown(5, 5, -1); // the right button as well
    splash->UpdateSmooth(1.0f);
    EXPECT_EQ(splash->GetCurrentIndex(), 1);
    EXPECT_EQ(splash->GetState(), SplashShowerWidget::kFadingIn);
}

TEST_F(SplashTest, WithoutLogosTheHandOverComesAtTheFirstUpdate) {
    struct Case {
        const char *name;
        bool list, noLogosFile, noLogosFolder;
    };
    const Case cases[] = {{"no list", false, false, false},
                          {"noLogos file", true, true, false},
                          {"noLogos folder", true, false, true},
                          {"empty list", false, false, false}};
    for (const Case &c : cases) {
        std::filesystem::remove_all("noLogos");
        std::filesystem::remove("splashes.xml");
        if (c.list) WriteList(Logo("one.png", 40, 30, "1000", "1000"));
        if (std::string(c.name) == "empty list") WriteList("");
        if (c.noLogosFile) MireTest::WriteFileBytes(folder + "/noLogos", "");
        if (c.noLogosFolder) std::filesystem::create_directory("noLogos");
        MediaTest::MediaTestApp app;
        auto *splash = new SplashShowerWidget(&app);
        EXPECT_EQ(splash->GetState(), SplashShowerWidget::kDone) << c.name;
        EXPECT_TRUE(splash->GetRecords().empty()) << c.name;
        EXPECT_EQ(app.handOvers, 0) << c.name;
        splash->UpdateSmooth(1.0f);
        EXPECT_EQ(app.handOvers, 1) << c.name;
        splash->UpdateSmooth(1.0f);
        EXPECT_EQ(app.handOvers, 1) << c.name;
    }
}

// The list may name any number of logos: sixty are all shown, and a picture that can't be loaded
// still takes its time.
TEST_F(SplashTest, SixtyLogosAndAMissingPictureAllTakeTheirTurn) {
    std::string list = Logo("one.png", 20, 20, "10", "10");
    for (int i = 1; i < 60; ++i)
        list += i == 30 ? "<Splash fileName=\"missing.png\" showingTime=\"10\" showedTime=\"10\"/>\n"
                        : Logo("one.png", 20, 20, "10", "10");
    WriteList(list);
    MediaTest::MediaTestApp app(800, 600, true);
    std::filesystem::current_path(folder);
    auto *splash = new SplashShowerWidget(&app);
    ASSERT_EQ(splash->GetRecords().size(), 60u);
    EXPECT_EQ(splash->GetPicture(30), nullptr);
    EXPECT_NE(splash->GetPicture(59), nullptr);
    int lastIndex = 0;
    const int steps = StepsToHandOver(app, splash);
    lastIndex = splash->GetCurrentIndex();
    EXPECT_EQ(lastIndex, 59);
    EXPECT_EQ(steps, 60 * 4); // a fade-in and a hold of two 10 ms steps each
}

TEST_F(SplashTest, PictureScaledToTheHeightAndCentred) {
    MireTest::WriteFileBytes(folder + "/noLogos", "");
    MediaTest::MediaTestApp app(1280, 720);
    auto *splash = new SplashShowerWidget(&app);
    EXPECT_EQ(splash->GetSplashRect(800, 600), Mire::Rect(160, 0, 960, 719));
    EXPECT_EQ(splash->GetSplashRect(1280, 720), Mire::Rect(0, 0, 1280, 719));
    EXPECT_EQ(splash->GetSplashRect(100, 720), Mire::Rect(590, 0, 100, 719));
}

} // namespace
