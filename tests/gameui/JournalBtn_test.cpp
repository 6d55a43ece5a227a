// Journal notes and the HUD buttons: the order of arrival and the states in game variables, the journal
// button's new-note marker and letter fall, its hover, its click opening the journal and pausing the
// scene, the menu button's glow and pause menu, and both buttons ignoring clicks with an item in hand.
#include "gameui/GhostItem.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/Journal.h"
#include "gameui/JournalAndMapBtn.h"

#include "framework/MireProfile.h"
#include "objects/MagicParticleEffect.h"
#include "objects/Text.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::Journal;

namespace {

class HudTest : public UiSceneTest {
protected:
    // The cast gives null when the scene has no such button, so a test should check the result
    // before using it.
    static Mire::JournalBtn *JournalOf(Location *scene) {
        return dynamic_cast<Mire::JournalBtn *>(scene->GetJournalButton());
    }
    // Letter-fall sprites now in the top layer.
    static int LetterFalls(Mire::QuibScene *scene) {
        // New objects wait in pending lists until these are processed. Without this call a letter
        // fall started just before would not be counted.
        scene->ProcessPendingLists();
        int count = 0;
        // The sprites are recognised only by their place and width, so moving or resizing the
        // letter fall means changing these numbers too. Dead objects may still be in the list and
        // are skipped.
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(4))
            if (!obj->IsDead() && obj->mX == 227 && obj->mY == 544 && obj->mWidth == 310) ++count;
        return count;
    }
};

TEST_F(HudTest, NotesKeepTheirOrderOfArrivalAndTheirStates) {
    for (int note : {5, 2, 9})
        Journal::AddNote(note, true);
    // Note 2 is in the journal already, so a second arrival must neither raise the count above 3
    // nor give it another index.
    Journal::AddNote(2, true);
    EXPECT_EQ(Journal::GetAddedNotesCount(), 3);
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_ADDED_NOTES_COUNT", 0), 3);
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_NOTE_BY_ADD_INDEX_0", -1), 5);
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_NOTE_BY_ADD_INDEX_1", -1), 2);
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_NOTE_BY_ADD_INDEX_2", -1), 9);
    EXPECT_EQ(Mire::GetGameVarInt(L"JOURNAL_NOTE_9", 0), Journal::kNoteNew);
    EXPECT_EQ(Journal::GetNoteState(3), Journal::kNoteAbsent);
    EXPECT_TRUE(Journal::IsNoteAnimationEnabled());

    Journal::MarkNoteNew(3); // not in the journal
    EXPECT_EQ(Journal::GetNoteState(3), Journal::kNoteAbsent);
    // A read note that is marked turns new again but keeps its place: note 5 arrived first and
    // stays at index 0.
    Journal::SetNoteState(5, Journal::kNoteRead);
    Journal::MarkNoteNew(5);
    EXPECT_EQ(Journal::GetNoteState(5), Journal::kNoteNew);
    EXPECT_EQ(Journal::GetNoteByAddIndex(0), 5);
}

TEST_F(HudTest, TheJournalButtonShowsNewNotesAndTheLetterFall) {
    Journal::AddNote(4, false); // before any scene: the next button finds it
    auto scene = Enter<Location>("Empty");
    Mire::JournalBtn *button = JournalOf(scene.get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsMarkerShown());
    EXPECT_TRUE(button->GetOverlay()->mVisible);

    // Note 4 is the only one, so reading it leaves nothing new. The marker goes at once, without
    // an update step in between.
    Journal::SetNoteState(4, Journal::kNoteRead);
    EXPECT_FALSE(button->IsMarkerShown());
    EXPECT_FALSE(button->GetOverlay()->mVisible);

    // The falls are compared with this starting number, so the checks hold whatever the scene
    // already has in that layer.
    const int before = LetterFalls(scene.get());
    Journal::AddNote(6, false);
    EXPECT_TRUE(button->IsMarkerShown());
    // Adding a note with false shows the marker but starts no letter fall, and it does not switch
    // the note animation off. Adding note 7 with true starts one.
    EXPECT_EQ(LetterFalls(scene.get()), before);
    EXPECT_TRUE(Journal::IsNoteAnimationEnabled());
    Journal::AddNote(7, true);
    EXPECT_EQ(LetterFalls(scene.get()), before + 1);
    Journal::SetNoteState(6, Journal::kNoteRead);
    Journal::SetNoteState(7, Journal::kNoteRead);
    // Marking a note new starts another fall. No update has run since the first one, so that
    // sprite still counts and the total is 2 above the start.
    Journal::MarkNoteNew(7);
    EXPECT_TRUE(button->IsMarkerShown());
    EXPECT_EQ(LetterFalls(scene.get()), before + 2);

    // Hovering brightens the overlay the marker shows; leaving keeps it shown.
    Move(scene.get(), 164, 687, true);
    EXPECT_TRUE(button->GetOverlay()->mGlow);
    Move(scene.get(), 640, 300, true);
    EXPECT_FALSE(button->GetOverlay()->mGlow);
    EXPECT_TRUE(button->GetOverlay()->mVisible);
    Journal::SetNoteState(7, Journal::kNoteRead);
    Move(scene.get(), 164, 687, true);
    // With all notes read, the hover alone shows the overlay, so leaving the button hides it
    // again. Above, the new note kept it visible and only the glow ended.
    EXPECT_TRUE(button->GetOverlay()->mVisible);
    Move(scene.get(), 640, 300, true);
    EXPECT_FALSE(button->GetOverlay()->mVisible);

    // Slid out with a monologue, the effects come back a second after the slide back begins.
    button->SlideOut();
    EXPECT_FALSE(button->GetLightEffect()->mVisible);
    button->SlideIn();
    // A step is a hundredth of a second: after 99 steps the second is not quite over and the
    // sparkle must still be hidden, and 3 more carry it past.
    Run(scene.get(), 99);
    EXPECT_FALSE(button->GetSparkleEffect()->mVisible);
    Run(scene.get(), 3);
    EXPECT_TRUE(button->GetSparkleEffect()->mVisible);
    EXPECT_FLOAT_EQ(button->mY, 687);

    // A deleted scene's button hears nothing more.
    scene.reset();
    // No check follows, because the point is that the call returns. A button still registered
    // after its scene is gone would be reached through a dangling pointer.
    Journal::AddNote(8, true);
}

TEST_F(HudTest, TheJournalOpensOnlyWithNotesAndAnEmptyHand) {
    auto scene = Enter<Location>("Empty");
    // No note has been added yet, so this click must open nothing.
    ClickGui(scene.get(), 164, 687);
    EXPECT_TRUE(ui.journals.empty());
    Journal::AddNote(1, true);
    ui.panel.held = L"KEY";
    ClickGui(scene.get(), 164, 687);
    EXPECT_TRUE(ui.journals.empty());
    // An empty hand is the item id "NOTHING", not an empty string.
    ui.panel.held = L"NOTHING";
    // A click passed with 2 is a double click, which the button ignores; only the single click
    // after it opens the journal.
    ClickGui(scene.get(), 164, 687, 2);
    EXPECT_TRUE(ui.journals.empty());
    ClickGui(scene.get(), 164, 687);
    ASSERT_EQ(ui.journals.size(), 1u);
    EXPECT_EQ(ui.journals[0], scene.get());
    EXPECT_EQ(ui.journalLayer, 1);
    // Opening moves the scene's input to layer 1, the layer the journal was given, and pauses the
    // scene and disables the hint button with it.
    EXPECT_EQ(scene->GetInputLayer(), 1);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(static_cast<Mire::HintPanelBtn *>(scene->GetHintButton())->IsEnabled());
}

TEST_F(HudTest, TheMenuButtonGlowsWhileHoveredAndOpensThePauseMenu) {
    auto scene = Enter<Location>("Empty");
    auto *menu = dynamic_cast<Mire::GameMenuBtn *>(scene->GetMenuButton());
    ASSERT_NE(menu, nullptr);
    Move(scene.get(), 193, 739, true);
    // The glow and the front sprite are read only after the scene has been updated with the new
    // mouse position.
    Run(scene.get());
    EXPECT_TRUE(menu->mGlow);
    EXPECT_TRUE(menu->GetFrontSprite()->mVisible);
    Move(scene.get(), 640, 300, true);
    Run(scene.get());
    EXPECT_FALSE(menu->mGlow);
    EXPECT_FALSE(menu->GetFrontSprite()->mVisible);

    ui.panel.held = L"KEY";
    ClickGui(scene.get(), 193, 739);
    EXPECT_TRUE(ui.pauseMenus.empty());
    ui.panel.held = L"NOTHING";
    ClickGui(scene.get(), 193, 739);
    // The double click must not open a second menu, so the total stays at 1.
    ClickGui(scene.get(), 193, 739, 2);
    EXPECT_EQ(ui.pauseMenus.size(), 1u);

    menu->SlideOut();
    // The button slides 100 down, from 739 to 839, and 41 steps are enough for the whole way in
    // either direction.
    Run(scene.get(), 41);
    EXPECT_FLOAT_EQ(menu->mY, 839);
    menu->SlideIn();
    Run(scene.get(), 41);
    EXPECT_FLOAT_EQ(menu->mY, 739);
}

// Records each reported button in order, so a test can compare both which tabs were reported and
// how often.
class Tabs : public Mire::JournalAndMapBtnListener {
public:
    void OnTabClicked(Mire::JournalAndMapBtn *button) override { clicked.push_back(button); }
    std::vector<Mire::JournalAndMapBtn *> clicked;
};

TEST_F(HudTest, TabButtonsReportLeftSingleClicksAndTheCurrentTabIsDeaf) {
    auto scene = Enter<Location>("Empty");
    // The buttons below are created with 1, so the scene's input layer is set to match before they
    // are clicked.
    scene->SetInputLayer(1);
    Tabs tabs;
    auto *journal = new Mire::JournalAndMapBtn(scene.get(), 1, &tabs, 400, 100, 120, 40, "IMAGE_TAB",
                                               "IMAGE_TAB_HOVER", L"TAB_JOURNAL");
    auto *exit = new Mire::JournalAndMapBtn(scene.get(), 1, &tabs, 800, 100, 120, 40, "IMAGE_TAB",
                                            "IMAGE_TAB_HOVER", L"");
    Run(scene.get());
    EXPECT_EQ(journal->GetCaption()->mTextKey, L"TAB_JOURNAL");
    // An empty key gives a caption with no text, so a button may go without a label.
    EXPECT_TRUE(exit->GetCaption()->GetText().empty());
    ClickGui(scene.get(), 400, 100);
    ClickGui(scene.get(), 400, 100, 2);
    ClickGui(scene.get(), 400, 100, 1, 1);
    // Of the three clicks only the first is reported: the second is a double click and the third
    // uses another mouse button.
    EXPECT_EQ(tabs.clicked, (std::vector<Mire::JournalAndMapBtn *>{journal}));
    // The current tab is dimmed, to 100 for the button and 127 for its caption, and its clicks are
    // dropped. The other tab still reports, so the list grows by exit alone.
    journal->SetCurrentTab();
    EXPECT_EQ(journal->mRed, 100);
    EXPECT_EQ(journal->GetCaption()->mRed, 127);
    ClickGui(scene.get(), 400, 100);
    ClickGui(scene.get(), 800, 100);
    EXPECT_EQ(tabs.clicked, (std::vector<Mire::JournalAndMapBtn *>{journal, exit}));
}

} // namespace
