// The credits: the credit texts split into title, roles and names (a last line without a line feed
// counts); in the running game, the credits from the main menu scroll for 143 s or end 0.3 s after the
// close button is released, pass the profile through slot 4 and come back to the main menu in slot 0.
#include "framework/MireProfile.h"
#include "frontend/CreditsScene.h"
#include "frontend/MainMenuScene.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "tests/frontend/MenuFixture.h"

namespace {

TEST(CreditTextTest, SplitsTitleRolesAndNames) {
    struct Case {
        std::wstring text, title, roles, names;
        int lines;
    };
    const Case cases[] = {
        {L"Art|Painter Ada_Wren\nSculptor Bram  Holt\n", L"Art", L"Painter\nSculptor\n", L"Ada Wren\nBramHolt\n", 2},
        // The last line without its line feed is kept.
        {L"Art|Painter Ada\nSculptor Bram", L"Art", L"Painter\nSculptor\n", L"Ada\nBram\n", 2},
        {L"Old|Art|Lead_artist Cora", L"Art", L"Lead artist\n", L"Cora\n", 1},
        {L"Painter Ada\n", L"", L"Painter\n", L"Ada\n", 1},
        {L"Team|Everyone\nPainter Ada\n", L"Team", L"Everyone\nPainter\n", L"\nAda\n", 2},
        {L"Nobody|", L"Nobody", L"", L"", 0},
        {L"", L"", L"", L"", 0},
    };
    for (const Case &c : cases) {
        const Mire::CreditText credit = Mire::SplitCreditText(c.text);
        EXPECT_EQ(credit.title, c.title) << Mire::NarrowString(c.text);
        EXPECT_EQ(credit.roles, c.roles) << Mire::NarrowString(c.text);
        EXPECT_EQ(credit.names, c.names) << Mire::NarrowString(c.text);
        EXPECT_EQ(credit.lines, c.lines) << Mire::NarrowString(c.text);
    }
}

class CreditsSceneTest : public MireTest::MenuFixture {
protected:
    // A player, the main menu, then its credits button.
    Mire::CreditsScene *StartToCredits() {
        MakePlayers({L"Anna"});
        Mire::MainMenuScene *menu = StartToMainMenu();
        if (!menu) return nullptr;
        Press(menu->creditsButton->picture);
        Run(0.25);
        EXPECT_EQ(app->GetAppScreenState(), 4);
        EXPECT_EQ(menu->GetInputLayer(), 3);
        RunUntil([&] { return FindWidget<Mire::CreditsScene>() != nullptr; }, 2);
        return FindWidget<Mire::CreditsScene>();
    }
    bool Slot4FileExists() const { return std::filesystem::exists(AppFolder() + "users/User_0_Slot_4.xml"); }
};

TEST_F(CreditsSceneTest, ScrollForTheirTimeThenBackToTheMainMenuThroughSlotFour) {
    Mire::CreditsScene *credits = StartToCredits();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(app->mainMenu, nullptr);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{}); // the tree holds all the credits show
    // The texts of the entries, placed by their ids; the first logo starts just inside the screen.
    ASSERT_EQ(credits->textEntries.size(), 28u);
    EXPECT_EQ(credits->pictureEntries.size(), 5u);
    Mire::CreditsScene::TitleCloud *qa = credits->textEntries[9];
    EXPECT_EQ(qa->entryId, 61);
    EXPECT_EQ(qa->title->GetText(), L"Qa");
    EXPECT_EQ(qa->roles->GetText(), L"Placeholder\n");
    EXPECT_EQ(qa->names->GetText(), L"Bram Holt\n");
    EXPECT_EQ(Mire::CreditsScene::EntryY(61), 4001);
    EXPECT_EQ(Mire::CreditsScene::EntryY(99), -1100);
    const float startY = credits->scrollRoot->mY;

    // Frames of 100 ms, the longest the loop takes in one go; one in ten drawn still draws the roll all the
    // way up.
    const auto runFast = [&](double seconds) {
        AppTest::SparseDrawing drawing(*app, 10);
        for (int frames = int(seconds * 10 + 0.5); frames > 0; --frames) {
            now += 100;
            app->RunFrame();
        }
    };
    runFast(142.5 - credits->GetSceneClock());
    EXPECT_EQ(FindWidget<Mire::CreditsScene>(), credits);
    EXPECT_LT(credits->scrollRoot->mY, startY - 1000);
    EXPECT_FALSE(Slot4FileExists());
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() != nullptr; }, 2));
    EXPECT_TRUE(Slot4FileExists());
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");
    EXPECT_EQ(app->GetAppScreenState(), 1);
    EXPECT_EQ(FindWidget<Mire::CreditsScene>(), nullptr);
}

TEST_F(CreditsSceneTest, TheCloseButtonEndsThemAFewTenthsAfterItsRelease) {
    Mire::CreditsScene *credits = StartToCredits();
    ASSERT_NE(credits, nullptr);
    Run(2);
    Press(credits->exitButton, 3); // the right button does nothing
    Run(0.5);
    EXPECT_EQ(credits->GetInputLayer(), 0);
    Press(credits->exitButton);
    Run(0.2);
    EXPECT_EQ(credits->GetInputLayer(), 0);
    EXPECT_FALSE(Slot4FileExists());
    Run(0.2);
    EXPECT_TRUE(Slot4FileExists());
    EXPECT_EQ(credits->GetInputLayer(), 3);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() != nullptr; }, 2));
    EXPECT_EQ(FindWidget<Mire::CreditsScene>(), nullptr);
}

} // namespace
