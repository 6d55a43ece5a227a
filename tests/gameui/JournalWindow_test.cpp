// The journal window: notes paired into spreads (notes 1 and 6 on spreads of their own) and numbered by
// pages, the spread it opens on (the newest unread one, else the stored one kept within the journal),
// page turns by the corners with their screens and lamps, closing, the map tab, and a movie replay that
// holds the game's sound effects until it ends, however it ends.
#include "gameui/JournalWindow.h"

#include "framework/MireProfile.h"
#include "gameui/Journal.h"
#include "gameui/MapWindow.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/Text.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::Journal;
using Mire::JournalWindow;

namespace {

using Spreads = std::vector<JournalWindow::Spread>;

TEST(JournalSpreadsTest, NotesPairIntoSpreadsAndPageNumbers) {
    EXPECT_EQ(JournalWindow::BuildSpreadList({0, 1, 2, 3, 6, 4}),
              (Spreads{{0, 73}, {1, 73}, {2, 3}, {6, 73}, {4, 73}}));
    EXPECT_EQ(JournalWindow::BuildSpreadList({}), Spreads{});
    EXPECT_EQ(JournalWindow::BuildSpreadList({6}), (Spreads{{6, 73}}));
    EXPECT_EQ(JournalWindow::BuildSpreadList({2, 5, 1}), (Spreads{{2, 5}, {1, 73}}));

    struct Case {
        int spread;
        bool right;
        const wchar_t *text;
    };
    for (const Case &c : {Case{0, false, L"1/6"}, {0, true, L"2/6"}, {2, false, L"5/6"}, {2, true, L"6/6"}})
        EXPECT_EQ(JournalWindow::PageNumberText(c.spread, c.right, 3), c.text);
}

class JournalWindowTest : public UiSceneTest {
protected:
    void SetUp() override {
        scene = Enter<Location>("Empty");
        for (int note : {0, 1, 2, 3, 6, 4})
            Journal::AddNote(note, false);
        for (int note : {0, 1, 2, 3, 6, 4})
            Journal::SetNoteState(note, Journal::kNoteRead);
        Mire::gVideoPlaying = false;
    }
    void TearDown() override { Mire::gVideoPlaying = false; }

    // As the journal button opens it: the scene's input goes to the journal's layer first.
    JournalWindow *Open() {
        scene->SetInputLayer(1);
        auto *journal = new JournalWindow(scene.get(), 1, 0.3f);
        Run(scene.get(), 40);
        return journal;
    }
    std::vector<std::wstring> Texts(JournalWindow *journal) {
        std::vector<std::wstring> texts;
        for (const auto &handle : journal->GetPageObjects())
            if (auto *text = dynamic_cast<Mire::Text *>(handle.Get())) texts.push_back(text->GetText());
        return texts;
    }
    Mire::JournalMovie *MovieOf(JournalWindow *journal) {
        for (const auto &handle : journal->GetPageObjects())
            if (auto *movie = dynamic_cast<Mire::JournalMovie *>(handle.Get())) return movie;
        return nullptr;
    }

    std::unique_ptr<Location> scene;
};

TEST_F(JournalWindowTest, OpensOnTheNewestUnreadSpreadAndMarksAllRead) {
    Mire::SetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", 4);
    Journal::MarkNoteNew(2);
    Journal::MarkNoteNew(0);
    JournalWindow *journal = Open();
    EXPECT_EQ(journal->GetCurrentSpread(), 2); // (2, 3) is newer than (0, 73)
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", -1), 2);
    for (int note : {0, 1, 2, 3, 6, 4})
        EXPECT_EQ(Journal::GetNoteState(note), Journal::kNoteRead) << note;
    const auto texts = Texts(journal);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], L"5/10");
    EXPECT_EQ(texts.back(), L"6/10");
    EXPECT_TRUE(scene->HideSceneLayer);
}

TEST_F(JournalWindowTest, StoredSpreadIsKeptOrClampedToTheLast) {
    struct Case {
        int stored, opened;
    };
    for (const Case &c : {Case{3, 3}, {-1, 0}, {12, 4}}) {
        SCOPED_TRACE(c.stored);
        Mire::SetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", c.stored);
        JournalWindow *journal = Open();
        EXPECT_EQ(journal->GetCurrentSpread(), c.opened);
        EXPECT_EQ(journal->GetPrevArrow()->mVisible, c.opened > 0);
        EXPECT_EQ(journal->GetNextArrow()->mVisible, c.opened < 4);
        EXPECT_FALSE(Texts(journal).empty());
        const Mire::ObjHandle<JournalWindow> open(journal);
        journal->OnTabClicked(journal->GetExitButton());
        EXPECT_TRUE(journal->GetPageObjects().empty());
        Run(scene.get(), 50);
        EXPECT_FALSE(open);
        EXPECT_FALSE(scene->HideSceneLayer);
        EXPECT_EQ(scene->GetInputLayer(), 0);
    }
}

TEST_F(JournalWindowTest, CornersTurnPagesWithinTheJournal) {
    Mire::SetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", 0);
    JournalWindow *journal = Open();
    Mire::ObjMouseListener *corners = journal->GetRightCurl()->mMouseListener;
    corners->OnMouseDown(journal->GetLeftCurl(), 0, 0, 0, 1); // nothing before the first
    EXPECT_EQ(journal->GetCurrentSpread(), 0);
    corners->OnMouseEnter(journal->GetRightCurl());
    EXPECT_TRUE(journal->GetRightCurl()->mVisible);
    EXPECT_EQ(journal->GetNextArrow()->mAlpha, 0);
    for (int i = 0; i < 6; ++i)
        corners->OnMouseDown(journal->GetRightCurl(), 0, 0, 0, 1);
    EXPECT_EQ(journal->GetCurrentSpread(), 4);
    // On the last spread the hovered corner shows no curl and the arrow is hidden.
    EXPECT_FALSE(journal->GetRightCurl()->mVisible);
    EXPECT_FALSE(journal->GetNextArrow()->mVisible);
    EXPECT_TRUE(journal->GetPrevArrow()->mVisible);
    EXPECT_EQ(Texts(journal).back(), L"10/10");
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", -1), 4);
}

// The check value of a player file covers only the low 16 bits of a number: a damaged file can claim
// two billion notes and note ids the journal hasn't got, and still pass its check. The journal takes
// each of its own notes once, in their order, and nothing more.
TEST_F(JournalWindowTest, CountsFromADamagedPlayerFileAreBoundedByTheJournal) {
    Mire::Profile *profile = Mire::Profile::GetInstance();
    profile->StoreChecksum();
    const std::string path = Mire::NarrowString(Mire::GetAppDataFolder()) + "journal-profile.xml";
    ASSERT_TRUE(profile->SaveToFile(Mire::WidenString(path)));
    std::string text = MireTest::ReadFileBytes(path);
    for (const auto &[from, to] : {std::pair<std::string, std::string>{"COUNT\" value=\"6\"", "COUNT\" value=\"2147418118\""},
                                   {"INDEX_2\" value=\"2\"", "INDEX_2\" value=\"65538\""}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << "\n" << text;
        text.replace(at, from.size(), to);
    }
    ASSERT_TRUE(MireTest::WriteFileBytes(path, text));
    ASSERT_TRUE(profile->LoadFromFile(Mire::WidenString(path)));
    ASSERT_TRUE(profile->HasValidChecksum());

    ASSERT_LE(Journal::GetAddedNotesCount(), 73);
    EXPECT_EQ(Journal::GetAddedNotes(), (std::vector<int>{0, 1, 3, 6, 4}));
    JournalWindow *journal = Open();
    EXPECT_EQ(Texts(journal).back(), L"2/10");
}

// The replay runs as a monologue over the journal: it holds the input and the effects while it runs,
// carries the movie's subtitles with a blank last phrase, and gives everything back however it ends.
TEST_F(JournalWindowTest, MovieReplayHoldsEffectsUntilItEndsAnyWay) {
    Mire::SetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", 0);
    JournalWindow *journal = Open();
    Mire::JournalMovie *movie = MovieOf(journal); // note 0
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->mX, 407);
    EXPECT_EQ(movie->GetSoundTrack(), L"Res/Sounds/Music/rolick_intro1_1.ogg");
    // The screen has opened (its animation is missing here, so at once): the element shows and hears.
    EXPECT_EQ(journal->GetScreen(true)->GetElement(), movie);
    EXPECT_TRUE(movie->mMouseEnabled);
    EXPECT_EQ(movie->mAlpha, 255);
    EXPECT_EQ(journal->GetScreen(true)->GetPlayButton()->mAlpha, 255);
    ASSERT_EQ(movie->GetPhrases().size(), 1u);
    EXPECT_EQ(movie->GetPhrases()[0].textKey, L" ");
    EXPECT_FLOAT_EQ(movie->GetPhrases()[0].duration, 100000);
    EXPECT_TRUE(movie->GetPhrases()[0].clickable);

    // Through the scene's own mouse path: the preview starts the replay, which holds the input and
    // the effects.
    Move(scene.get(), 407, 270, true);
    ClickGui(scene.get(), 407, 270);
    EXPECT_TRUE(movie->IsReplaying());
    ASSERT_NE(movie->GetMonolog(), nullptr);
    EXPECT_EQ(movie->GetMonolog()->GetId(), 9);
    EXPECT_TRUE(Mire::gVideoPlaying);
    EXPECT_EQ(scene->GetInputLayer(), 2);
    // The test tree has no video: the movie ends as soon as it starts, the monologue closes and gives
    // everything back.
    Run(scene.get(), 100);
    EXPECT_FALSE(movie->IsReplaying());
    EXPECT_EQ(movie->GetMonolog(), nullptr);
    EXPECT_FALSE(Mire::gVideoPlaying);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // A click anywhere once the replay shows skips it.
    movie->OnMouseDown(movie, 0, 0, 0, 1);
    ASSERT_TRUE(Mire::gVideoPlaying);
    Mire::CutSceneMonolog *monolog = movie->GetMonolog();
    Run(scene.get(), 41); // the bands are in, the first phrase shows
    ASSERT_NE(movie->GetMonolog(), nullptr);
    monolog->OnMouseDown(monolog, 0, 0, 0, 1);
    Run(scene.get(), 60);
    EXPECT_FALSE(Mire::gVideoPlaying);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // A replay whose element goes away mid-way (the journal closes under it) gives the effects back
    // too, and its monologue closes without it.
    movie->OnMouseDown(movie, 0, 0, 0, 1);
    ASSERT_TRUE(Mire::gVideoPlaying);
    const Mire::ObjHandle<Mire::CutSceneMonolog> running(movie->GetMonolog());
    const Mire::ObjHandle<Mire::JournalMovie> element(movie);
    journal->ClearPage();
    scene->ProcessPendingLists();
    EXPECT_FALSE(element);
    EXPECT_FALSE(Mire::gVideoPlaying);
    Run(scene.get(), 60);
    EXPECT_FALSE(running);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // Or the scene goes with the replay running.
    journal->ShowSpread(0, false);
    Run(scene.get(), 2);
    ASSERT_NE(MovieOf(journal), nullptr);
    MovieOf(journal)->OnMouseDown(MovieOf(journal), 0, 0, 0, 1);
    Run(scene.get(), 5);
    ASSERT_TRUE(Mire::gVideoPlaying);
    scene.reset();
    EXPECT_FALSE(Mire::gVideoPlaying);
}

// Page turns close the screens and rebuild the pages; the lamps are raised above the new pages; the
// closing fades the lamps with the book.
TEST_F(JournalWindowTest, ScreensAndLampsFollowThePages) {
    Mire::SetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", 1);
    JournalWindow *journal = Open();
    Mire::JournalVisor *left = journal->GetScreen(true);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetElement(), nullptr); // note 1 has no movie
    const struct {
        int index;
        float x, y, w, h;
    } lamps[] = {{0, 150, 378, 300, 356}, {2, 881, 681, 356, 174}, {5, 405, 91, 356, 182}};
    for (const auto &l : lamps) {
        Mire::SceneLightMap *lamp = journal->GetLamp(l.index);
        ASSERT_NE(lamp, nullptr);
        EXPECT_FLOAT_EQ(lamp->mX, l.x);
        EXPECT_FLOAT_EQ(lamp->mY, l.y);
        EXPECT_FLOAT_EQ(lamp->mWidth, l.w);
        EXPECT_FLOAT_EQ(lamp->mHeight, l.h);
        EXPECT_TRUE(lamp->IsPulse());
    }

    Mire::ObjMouseListener *corners = journal->GetLeftCurl()->mMouseListener;
    corners->OnMouseDown(journal->GetLeftCurl(), 0, 0, 0, 1);
    EXPECT_EQ(journal->GetCurrentSpread(), 0);
    EXPECT_NE(left->GetElement(), nullptr); // note 0's movie
    Run(scene.get());
    // Texts and pictures lie beneath the lamps; the movie element stays on its screen, above them.
    for (const auto &handle : journal->GetPageObjects()) {
        if (handle.Get() && handle.Get() != left->GetElement()) {
            EXPECT_TRUE(scene->IsDrawnAbove(journal->GetLamp(0), handle.Get()));
        }
    }
    EXPECT_TRUE(scene->IsDrawnAbove(left->GetElement(), journal->GetLamp(0)));
    corners->OnMouseDown(journal->GetRightCurl(), 0, 0, 0, 1);
    EXPECT_EQ(left->GetElement(), nullptr);
    EXPECT_EQ(left->GetPlayButton()->mAlpha, 0);

    journal->OnTabClicked(journal->GetExitButton());
    EXPECT_TRUE(journal->GetLamp(0)->IsPaused());
    Run(scene.get(), 15);
    EXPECT_LT(journal->GetLamp(0)->mAlpha, 255);
}

// The map tab: the map opens in the journal's layer at once, the journal goes at the next update, and the
// click that opened it does not reach the map.
TEST_F(JournalWindowTest, MapTabOpensTheMapInTheJournalsPlace) {
    JournalWindow *journal = Open();
    const Mire::ObjHandle<JournalWindow> open(journal);
    ClickGui(scene.get(), 721, 735);
    EXPECT_EQ(scene->GetInputLayer(), 2);
    scene->ProcessPendingLists();
    Mire::Map *map = nullptr;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
        if (auto *found = dynamic_cast<Mire::Map *>(obj)) map = found;
    ASSERT_NE(map, nullptr);
    Run(scene.get(), 2);
    EXPECT_FALSE(open);
    Run(scene.get(), 10);
    EXPECT_EQ(scene->GetInputLayer(), 1);
    EXPECT_TRUE(scene->HideSceneLayer);

    // And the map's journal tab brings the journal back through the interface.
    ClickGui(scene.get(), 557, 735);
    EXPECT_EQ(ui.journals.size(), 1u);
}

// The product's own path: the journal button opens the window through the interface's hook, the exit
// button closes it and gives the scene its input back.
TEST_F(JournalWindowTest, JournalButtonOpensAndExitCloses) {
    ClickGui(scene.get(), 164, 687);
    ASSERT_EQ(ui.journals.size(), 1u);
    ui.GameUi::OpenJournal(scene.get(), ui.journalLayer, 0.3f);
    scene->ProcessPendingLists();
    JournalWindow *journal = nullptr;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
        if (auto *window = dynamic_cast<JournalWindow *>(obj)) journal = window;
    ASSERT_NE(journal, nullptr);
    const Mire::ObjHandle<JournalWindow> open(journal);
    Run(scene.get(), 40);
    EXPECT_TRUE(scene->HideSceneLayer);
    EXPECT_EQ(Texts(journal).back(), L"2/10");
    EXPECT_FLOAT_EQ(journal->GetExitButton()->mX, 640);
    EXPECT_FLOAT_EQ(journal->GetExitButton()->mY, 736);
    EXPECT_FLOAT_EQ(journal->GetRightCurl()->mX, 1043);

    ClickGui(scene.get(), 640, 736);
    Run(scene.get(), 50);
    EXPECT_FALSE(open);
    EXPECT_FALSE(scene->HideSceneLayer);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    EXPECT_FALSE(scene->IsPaused());
}

} // namespace
