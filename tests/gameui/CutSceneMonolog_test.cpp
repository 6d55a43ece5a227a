// The monologue: the timing of its events, clicks (the first completes the letters, the second ends the
// phrase), skipping, the letter layout, requests from scripts, and the handle through which scenes reach
// a monologue that has destroyed itself.
#include "gameui/CutSceneMonolog.h"

#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "framework/QuibApp.h"
#include "host/HostWindow.h"
#include "objects/AnimSprite.h"
#include "objects/QuibScene.h"
#include "platform/KWindow.h"
#include "scenes/CutSceneMonologListener.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/objects/ObjectsFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace UiTest;
using Mire::CutSceneMonolog;
using Mire::MonologParts;

namespace {

// What the monologue tells its listener, with the 10 ms step it was told in.
class Heard : public Mire::CutSceneMonologListener {
public:
    // Each override turns one callback into a line of text, so a test can compare the whole
    // sequence, order included, with a single vector.
    void OnMonologOpened(int id) override { Add("opened", id); }
    void OnMonologStarted(int id) override { Add("started", id); }
    void OnMonologClosing(int id) override { Add("closing", id); }
    void OnMonologClosed(int id) override { Add("closed", id); }
    void OnMonologVoice(int id, int phrase) override { Add("voice", id, phrase); }
    void OnMonologPhraseEnded(int id, int phrase) override { Add("ended", id, phrase); }
    void OnMonologPhraseCue(int id, int phrase) override { Add("cue", id, phrase); }

    // Builds "<step> <what> <id>", with ".<phrase>" added when a phrase is given; the default of
    // -1 leaves it out. The cue of phrase 0 in monologue 7, heard during step 60, becomes "60 cue
    // 7.0".
    void Add(const std::string &what, int id, int phrase = -1) {
        events.push_back(std::to_string(*step) + " " + what + " " + std::to_string(id) +
                         (phrase >= 0 ? "." + std::to_string(phrase) : ""));
    }
    // Points at the test's own counter, which is read at the moment of each event. It must be set
    // before a monologue is constructed, because "opened" is reported from the constructor.
    const int *step = nullptr;
    std::vector<std::string> events;
};

class MonologTest : public UiSceneTest {
protected:
    MonologTest() { heard.step = &steps; }

    // Writes the string table into the working folder and loads it before the scene is entered, so
    // that a phrase key such as TT_HELLO can be turned into its text, "Hi you".
    std::unique_ptr<Location> EnterWithStrings() {
        std::filesystem::create_directories("res/resdb");
        EXPECT_TRUE(MireTest::WriteFileBytes("res/resdb/strings.xml",
                                             "<Stringlist lang=\"en\">\n"
                                             "  <Text id=\"TT_HELLO\">Hi you</Text>\n"
                                             "  <Text id=\"CUT_SCENE_SKIP\">Skip</Text>\n"
                                             "</Stringlist>\n"));
        app.LoadResourcesAndStrings();
        return Enter<Location>("Empty");
    }
    void Step(Mire::QuibScene *scene, int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Counted before the update runs, so an event raised in the first update carries 1,
            // and 0 is left for what the constructor reports.
            ++steps;
            Run(scene);
        }
    }
    static MonologParts Parts(std::initializer_list<Mire::MonologPart> parts) { return MonologParts(parts); }

    Heard heard;
    int steps = 0;
};

// Times are in seconds, and one second is 100 steps. The tests pass -1 for a cue or delay they do
// not set; such a cue still arrives, just before the phrase ends.
Mire::MonologPart Part(const std::wstring &key, float duration, float cue, bool clickable, float delay) {
    Mire::MonologPart part;
    Mire::MakeMonologPart(part, key, duration, cue, clickable, delay);
    return part;
}

TEST_F(MonologTest, ATimedMonologueReportsEveryPhraseOnTimeAndIsGoneAfterClosing) {
    auto scene = EnterWithStrings();
    const int inputLayer = scene->GetInputLayer();
    // Opening takes 40 steps. Phrase 0 then runs from 40 to 90 (0.5 s) with its cue 20 steps in,
    // and phrase 1 from 120 to 220 (1 s). A pause of 30 steps follows each phrase, and closing
    // takes the last 40, from 250 to 290.
    Mire::ObjHandle<CutSceneMonolog> monolog = new CutSceneMonolog(
        scene.get(), 2, 7, Parts({Part(L"", 0.5f, 0.2f, false, -1), Part(L" ", 1.0f, -1, false, 0.1f)}),
        &heard, true, true);
    // The constructor has already raised the scene's input layer to the monologue's own. The value
    // saved above must be back once it has closed.
    EXPECT_EQ(scene->GetInputLayer(), 2);
    // Ten steps more than the 290 the monologue needs, so an event reported after "closed" would
    // show up in the list too.
    Step(scene.get(), 300);
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"0 opened 7", "40 started 7", "40 voice 7.0", "60 cue 7.0",
                                        "90 ended 7.0", "120 voice 7.1", "219 cue 7.1", "220 ended 7.1",
                                        "250 closing 7", "290 closed 7"}));
    EXPECT_EQ(scene->GetInputLayer(), inputLayer);
    // The bands and the skip text went with it; the scene's handle knows.
    EXPECT_EQ(monolog.Get(), nullptr);
}

TEST_F(MonologTest, TheFirstClickCompletesTheLettersAndTheSecondEndsThePhrase) {
    auto scene = EnterWithStrings();
    // Untimed but clickable. The 5 s duration would run to step 540, so the end of the phrase seen
    // at step 41 can only come from the click.
    Mire::ObjHandle<CutSceneMonolog> monolog = new CutSceneMonolog(
        scene.get(), 2, 0, Parts({Part(L"TT_HELLO", 5.0f, -1, true, -1)}), &heard, false, true);
    // Clicks before the first phrase starts do nothing.
    ClickGui(scene.get(), 640, 384);
    // The phrase starts in step 40. One step later its letters exist but have not all appeared,
    // which is the state the first click needs.
    Step(scene.get(), 41);
    ASSERT_EQ(monolog->GetLetters().size(), 6u);
    EXPECT_EQ(monolog->GetCurrentPhraseKey(), L"TT_HELLO");
    EXPECT_TRUE(monolog->GetSkipText()->mVisible); // untimed: the skip text shows
    EXPECT_FALSE(monolog->AreLettersShown());

    ClickGui(scene.get(), 640, 384);
    EXPECT_TRUE(monolog->AreLettersShown());
    // Completing the letters is silent: the last event is still the start of the phrase.
    EXPECT_EQ(heard.events.back(), "40 voice 0.0");
    ClickGui(scene.get(), 640, 384);
    EXPECT_EQ(heard.events.back(), "41 ended 0.0");
    EXPECT_TRUE(monolog->GetLetters().empty());
    // The phrase ended at 41; the pause of 30 steps and the closing of 40 lead to 111, within the
    // 121 steps reached here.
    Step(scene.get(), 80);
    EXPECT_EQ(heard.events.back(), "111 closed 0");
    EXPECT_EQ(monolog.Get(), nullptr);
}

TEST_F(MonologTest, AnUntimedPhraseThatCannotBeClickedEndsOnlyByASkip) {
    auto scene = EnterWithStrings();
    // Neither timed, clickable nor skippable at first, so nothing but the later EnableSkip gives
    // the player a way out.
    Mire::ObjHandle<CutSceneMonolog> monolog =
        new CutSceneMonolog(scene.get(), 2, 3, Parts({Part(L"", 1.0f, -1, false, -1)}), &heard, false, false);
    Step(scene.get(), 41);
    for (int i = 0; i < 3; ++i)
        ClickGui(scene.get(), 640, 384);
    // Fifty seconds against a duration of one: an untimed monologue does not end a phrase when its
    // duration is over.
    Step(scene.get(), 5000);
    EXPECT_EQ(heard.events.back(), "40 voice 3.0");

    // With skipping enabled, one click starts the closing at once, in the same step 5041, without
    // the usual pause after a phrase. The 40 closing steps then lead to 5081.
    monolog->EnableSkip();
    ClickGui(scene.get(), 640, 384);
    EXPECT_EQ(heard.events.back(), "5041 closing 3");
    Step(scene.get(), 40);
    EXPECT_EQ(heard.events.back(), "5081 closed 3");
    EXPECT_EQ(monolog.Get(), nullptr);
}

TEST_F(MonologTest, ATimedMonologueShowsTheSkipTextOnlyWhenSkipIsAllowedAndThenSkipsOnAClick) {
    auto scene = EnterWithStrings();
    // A plain pointer is enough here: a phrase of 1000 s lasts 100000 steps, so this monologue
    // outlives the few steps of the test.
    auto *monolog = new CutSceneMonolog(scene.get(), 2, 0, Parts({Part(L"", 1000.0f, -1, false, -1)}), &heard,
                                        true, true);
    Step(scene.get(), 41);
    // Skipping is allowed, yet a timed monologue keeps its skip text hidden until ForceSkipText is
    // called, and while it is hidden a click does nothing.
    EXPECT_FALSE(monolog->GetSkipText()->mVisible);
    ClickGui(scene.get(), 640, 384);
    EXPECT_EQ(heard.events.back(), "40 voice 0.0");

    Mire::ObjHandle<CutSceneMonolog> framed = new CutSceneMonolog(
        scene.get(), 2, 1, Parts({Part(L"", 1000.0f, -1, false, -1)}), &heard, true, true);
    framed->ForceSkipText();
    Step(scene.get(), 41);
    EXPECT_TRUE(framed->GetSkipText()->mVisible);
    ClickGui(scene.get(), 640, 384);
    // One step more than the 40 that closing takes.
    Step(scene.get(), 41);
    EXPECT_EQ(framed.Get(), nullptr);
}

TEST_F(MonologTest, SkipToEndClosesAfterTheCurrentPhraseAndAnEmptyMonologueJustOpensAndCloses) {
    auto scene = EnterWithStrings();
    Mire::ObjHandle<CutSceneMonolog> monolog = new CutSceneMonolog(
        scene.get(), 2, 0,
        Parts({Part(L"TT_HELLO", 1000.0f, -1, false, -1), Part(L"TT_HELLO", 5.0f, -1, false, -1)}), &heard,
        true, true);
    Step(scene.get(), 50);
    // The request comes in the middle of the first phrase and takes effect in the next step, 51.
    // The cue still due is reported before the end, and the second phrase never starts.
    monolog->SkipToEnd();
    Step(scene.get());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"0 opened 0", "40 started 0", "40 voice 0.0",
                                                      "51 cue 0.0", "51 ended 0.0"}));
    // Exactly the 30 steps of the pause and the 40 of closing, counted from 51.
    Step(scene.get(), 70);
    EXPECT_EQ(heard.events.back(), "121 closed 0");
    EXPECT_EQ(monolog.Get(), nullptr);

    heard.events.clear();
    // The listener reads this counter through its pointer, so setting it back restarts the numbers
    // of the second monologue at 0.
    steps = 0;
    // Without phrases there is no "started" event: the 40 opening steps lead straight into the 40
    // closing ones.
    Mire::ObjHandle<CutSceneMonolog> empty = new CutSceneMonolog(scene.get(), 2, 4, {}, &heard, true, false);
    Step(scene.get(), 80);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"0 opened 4", "40 closing 4", "80 closed 4"}));
    EXPECT_EQ(empty.Get(), nullptr);
}

TEST_F(MonologTest, LettersLieSideBySideCentredAndAppearOneAfterAnother) {
    auto scene = EnterWithStrings();
    auto *monolog = new CutSceneMonolog(scene.get(), 2, 0, Parts({Part(L"TT_HELLO", 10.0f, -1, true, -1)}),
                                        &heard, true, true);
    Step(scene.get(), 41);
    const auto &letters = monolog->GetLetters();
    ASSERT_EQ(letters.size(), 6u);
    float left = 1e9f, right = -1e9f;
    for (size_t n = 0; n < letters.size(); ++n) {
        const auto *letter = letters[n].Get();
        // The space is a letter of its own, at index 2, which is why "Hi you" gives six.
        EXPECT_EQ(letter->mText, std::wstring(1, L"Hi you"[n]));
        EXPECT_EQ(letter->mY, 650);
        // Letters sit on whole coordinates. That rounding is the reason for the tolerance of 1 in
        // the checks of gaps and centre below.
        EXPECT_EQ(letter->mX, std::trunc(letter->mX));
        EXPECT_EQ(letter->mParent, monolog);
        left = std::min(left, letter->mX - letter->mWidth / 2);
        right = std::max(right, letter->mX + letter->mWidth / 2);
        // The left edge of a letter lies half a unit beyond the right edge of the one before it.
        if (n > 0) {
            const auto *before = letters[n - 1].Get();
            EXPECT_NEAR(letter->mX - letter->mWidth / 2, before->mX + before->mWidth / 2 + 0.5f, 1.0f);
        }
    }
    EXPECT_GE(right - left, 2.5f); // no font here: the gaps alone
    // The row is centred on the middle of the 1280 wide GUI view.
    EXPECT_NEAR((left + right) / 2, 640, 1.0f);
    // One step after the layout the first letter has started to appear, the last not yet.
    EXPECT_TRUE(letters[0]->IsShown());
    EXPECT_FALSE(letters[5]->IsShown());
    Step(scene.get(), 5);
    EXPECT_TRUE(monolog->AreLettersShown());
    // A letter counts as shown before it is fully opaque, so the last one gets 20 more steps to
    // finish fading in.
    Step(scene.get(), 20);
    EXPECT_EQ(letters[5]->mAlpha, 255);
}

// In the running game: the phrase's letters measured with a real font, the player's clicks arriving
// through the window, and the scene's input layer given back.
class MonologInApp : public ObjTest::SceneAppTest {
protected:
    UiTest::TestUi ui;
};

TEST_F(MonologInApp, ClicksInTheWindowCompleteTheLettersThenEndThePhrase) {
    Write("Res/resdb/strings.xml", "<Stringlist lang=\"en\">\n"
                                   "  <Text id=\"TT_HELLO\">Hello there, you</Text>\n"
                                   "  <Text id=\"CUT_SCENE_SKIP\">Skip</Text>\n"
                                   "</Stringlist>\n");
    StartApp();
    const std::filesystem::path previous = std::filesystem::current_path();
    // Scene files are found relative to the current folder, so the switch must come before the
    // scene file is written and loaded. The folder belongs to the whole process and is put back at
    // the end.
    std::filesystem::current_path(dataDir);
    SceneTest::WriteSceneFile("Loc", {});
    Mire::Profile::GetInstance()->Clear();
    auto scene = std::make_unique<UiTest::Location>(app.get(), "SCENE_NONE");
    scene->Resize(0, 0, app->GetWidth(), app->GetHeight());
    scene->SetSceneId("Loc");
    scene->LoadScene("Loc");
    app->GetWidgetManager()->AddWidget(scene.get());
    Frame();
    Heard heard;
    int steps = 0;
    // Nothing advances this counter, since Frame() drives the application by itself. Every event
    // here therefore begins with "0", and only the order and the text are compared.
    heard.step = &steps;
    Mire::ObjHandle<CutSceneMonolog> monolog =
        new CutSceneMonolog(scene.get(), 2, 5, {Part(L"TT_HELLO", 3.0f, -1, true, -1)}, &heard, true, true);
    // Enough frames to pass the opening and lay out the phrase, but too few for all 16 letters to
    // have appeared.
    for (int i = 0; i < 42; ++i)
        Frame();
    ASSERT_TRUE(monolog);
    const auto &letters = monolog->GetLetters();
    ASSERT_EQ(letters.size(), 16u);
    float left = letters.front()->mX - letters.front()->mWidth / 2;
    float right = letters.back()->mX + letters.back()->mWidth / 2;
    // The 15 gaps add up to only 7.5, so a row wider than 100 shows that the letters were measured
    // with a font.
    EXPECT_GT(right - left, 100.0f);
    EXPECT_NEAR((left + right) / 2, 640, 2.0f);
    for (size_t n = 1; n < letters.size(); ++n) {
        EXPECT_GT(letters[n]->mX, letters[n - 1]->mX);
        EXPECT_NEAR(letters[n]->mX - letters[n]->mWidth / 2,
                    letters[n - 1]->mX + letters[n - 1]->mWidth / 2 + 0.5f, 1.0f);
    }
    EXPECT_FALSE(monolog->AreLettersShown());

    Host::Window *host = app->GetWindow()->getHostWindow();
    // Input is queued in the window's own coordinates, 320 x 240 with (160, 120) in the middle;
    // the frame that follows delivers it to the scene.
    const auto click = [&] {
        host->injectMouseMove(160, 120);
        host->injectMouseButton(1, true, 1, 160, 120);
        host->injectMouseButton(1, false, 1, 160, 120);
        Frame();
    };
    click();
    EXPECT_TRUE(monolog->AreLettersShown());
    EXPECT_EQ(heard.events.back(), "0 voice 5.0");
    click();
    EXPECT_EQ(heard.events.back(), "0 ended 5.0");
    // More than the 70 steps of pause and closing.
    for (int i = 0; i < 80; ++i)
        Frame();
    EXPECT_EQ(heard.events.back(), "0 closed 5");
    EXPECT_FALSE(monolog);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    // The manager was given a plain pointer, so the scene is taken out before its unique_ptr
    // destroys it.
    app->GetWidgetManager()->RemoveWidget(scene.get());
    std::filesystem::current_path(previous);
}

} // namespace
