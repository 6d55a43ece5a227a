// The journal window: notes paired into spreads (notes 1 and 6 on spreads of their own) and numbered by
// pages, the spread it opens on (the newest unread one, else the stored one kept within the journal),
// page turns by the corners, closing, and a movie replay that holds the game's sound effects until it
// ends, however it ends.
#include "gameui/JournalWindow.h"

#include "framework/MireProfile.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/Text.h"
#include "tests/gameui/GameUiFixture.h"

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

TEST_F(JournalWindowTest, MovieReplayHoldsEffectsUntilItEndsAnyWay) {
    Mire::SetGameVarInt(L"JOURNAL_LAST_OPENED_Razvorot", 0);
    JournalWindow *journal = Open();
    Mire::JournalMovie *movie = MovieOf(journal); // note 0
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->mX, 407);
    EXPECT_EQ(movie->GetSoundTrack(), L"Res/Sounds/Music/rolick_intro1_1.ogg");

    // Through the scene's own mouse path: the preview starts the replay, which holds the input and
    // the effects.
    Move(scene.get(), 407, 270, true);
    ClickGui(scene.get(), 407, 270);
    EXPECT_TRUE(movie->IsReplaying());
    EXPECT_TRUE(Mire::gVideoPlaying);
    EXPECT_EQ(scene->GetInputLayer(), 2);
    // The test tree has no video: the movie ends at its first update and gives everything back.
    Run(scene.get());
    EXPECT_FALSE(movie->IsReplaying());
    EXPECT_FALSE(Mire::gVideoPlaying);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // A click on the replay skips it.
    movie->OnMouseDown(movie, 0, 0, 0, 1);
    ASSERT_TRUE(Mire::gVideoPlaying);
    movie->OnMouseDown(movie->GetMovieObj(), 0, 0, 0, 1);
    EXPECT_FALSE(Mire::gVideoPlaying);

    // A replay whose element goes away mid-way (a page turn) gives the effects back too.
    movie->OnMouseDown(movie, 0, 0, 0, 1);
    ASSERT_TRUE(Mire::gVideoPlaying);
    const Mire::ObjHandle<Mire::JournalMovie> element(movie);
    journal->ShowSpread(1, false);
    scene->ProcessPendingLists();
    EXPECT_FALSE(element);
    EXPECT_FALSE(Mire::gVideoPlaying);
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
