// The credits: the credit texts split into title, roles and names (a last line without a line feed
// counts); in the running game, the credits from the main menu scroll for 143 s or end 0.3 s after the
// close button is released, pass the profile through slot 4 and come back to the main menu in slot 0;
// their entries on the placeholder tree keep clear of one another, of the forest's label and of the branches
// that hang over the roll.
#include "framework/MireProfile.h"
#include "frontend/CreditsScene.h"
#include "frontend/MainMenuScene.h"
#include "gameui/PickUpObject.h"
#include "media/MireFont.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "tests/frontend/MenuFixture.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(CreditTextTest, SplitsTitleRolesAndNames) {
    struct Case {
        std::wstring text, title, roles, names;
        int lines;
    };
    const Case cases[] = {
        {L"Art|Painter Ada_Wren\nSculptor Bram  Holt\n", L"Art", L"Painter\nSculptor\n",
         L"Ada Wren\nBramHolt\n", 2},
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

// The roll as the player reads it on the placeholder tree: each text entry's title stands on one line
// above its columns, and all of it keeps clear of its neighbours, text or logo (a heading was drawn over
// the last names of the entry above it). Only the logos may lie on one another, as the roll's own table
// places them. The forest the roll passes over shows nothing but its ground where the names go (its
// label "Forest" stood among them).
TEST_F(CreditsSceneTest, EntriesKeepClearOfTheirNeighboursAndOfTheForest) {
    Mire::CreditsScene *credits = StartToCredits();
    ASSERT_NE(credits, nullptr);
    struct Band {
        std::string what;
        float top, bottom;
        bool picture;
    };
    // The height of a text's drawn lines: the line feed that ends a column's last line draws none.
    const auto drawnHeight = [](Mire::TextML *text) {
        const std::wstring whole = text->GetText();
        text->SetText(whole.substr(0, whole.find_last_not_of(L'\n') + 1));
        const float height = text->GetWrappedHeight();
        text->SetText(whole);
        return height;
    };
    std::vector<Band> bands;
    for (Mire::CreditsScene::TitleCloud *entry : credits->textEntries) {
        const std::string title = Mire::NarrowString(entry->title->GetText());
        // A text is drawn from the top of its box down, one line under another.
        const float titleTop = entry->title->mY - entry->title->mHalfHeight;
        const float titleBottom = titleTop + drawnHeight(entry->title);
        float top = titleTop, bottom = titleBottom;
        for (Mire::TextML *column : {entry->roles, entry->names}) {
            const float columnTop = column->mY - column->mHalfHeight;
            EXPECT_LE(titleBottom, columnTop) << title;
            top = std::min(top, columnTop);
            bottom = std::max(bottom, columnTop + drawnHeight(column));
        }
        bands.push_back({title, top, bottom, false});
    }
    for (Mire::AnimSprite *picture : credits->pictureEntries)
        bands.push_back({Mire::NarrowString(picture->GetImageId()), picture->mY - picture->mHalfHeight,
                         picture->mY + picture->mHalfHeight, true});
    std::vector<std::string> overlapping;
    for (size_t a = 0; a < bands.size(); ++a)
        for (size_t b = a + 1; b < bands.size(); ++b)
            if (!(bands[a].picture && bands[b].picture) && bands[a].top < bands[b].bottom &&
                bands[b].top < bands[a].bottom)
                overlapping.push_back(bands[a].what + " / " + bands[b].what);
    EXPECT_EQ(overlapping, std::vector<std::string>());

    Mire::Sprite *forest = nullptr;
    for (Mire::Sprite *sprite : FindObjects<Mire::Sprite>(credits))
        if (sprite->GetImageId() == L"IMAGE_Credits_background_f") forest = sprite;
    ASSERT_NE(forest, nullptr);
    // The roll's columns and titles together span the width: inside its frame the picture is one colour.
    std::set<uint32_t> colours;
    for (float y = 6; y < 762; y += 2)
        for (float x = 6; x < 1274; x += 2)
            colours.insert(PixelAt(forest, x, y));
    EXPECT_EQ(colours.size(), 1u);
}

// The branches hang beside the roll: no drawn part of a branch's picture, swaying a few units either way,
// comes within the width the roll's texts and logos take as they pass (the placeholder's left branch was
// an opaque rectangle over the first letters of the roles column, in the 4:3 window as in a wide one).
TEST_F(CreditsSceneTest, TheBranchesHangBesideTheRoll) {
    Mire::CreditsScene *credits = StartToCredits();
    ASSERT_NE(credits, nullptr);
    float rollLeft = 1e9f, rollRight = -1e9f;
    const auto take = [&](float left, float right) {
        rollLeft = std::min(rollLeft, left);
        rollRight = std::max(rollRight, right);
    };
    for (Mire::CreditsScene::TitleCloud *entry : credits->textEntries)
        for (Mire::TextML *text : {entry->title, entry->roles, entry->names}) {
            const std::wstring whole = text->GetText();
            const float boxLeft = text->mX - text->mHalfWidth, boxRight = text->mX + text->mHalfWidth;
            std::wistringstream lines(whole);
            for (std::wstring line; std::getline(lines, line);) {
                if (line.empty()) continue;
                // A line's width as drawn: the font's own units at the text's size.
                text->SetText(line);
                const float width =
                    text->GetTextWidth() * text->mFontSizeY / float(text->GetFont()->GetHeight());
                if (text->mAlignment == 0)
                    take(boxLeft, boxLeft + width);
                else if (text->mAlignment == 2)
                    take(boxRight - width, boxRight);
                else
                    take(text->mX - width / 2, text->mX + width / 2);
            }
            text->SetText(whole);
        }
    for (Mire::AnimSprite *picture : credits->pictureEntries)
        take(picture->mX - picture->mHalfWidth, picture->mX + picture->mHalfWidth);
    ASSERT_LT(rollLeft, rollRight);

    const float sway = 8;
    const std::vector<Mire::FgBranch *> branches = FindObjects<Mire::FgBranch>(credits);
    EXPECT_EQ(branches.size(), 3u);
    std::vector<std::string> over;
    for (Mire::FgBranch *branch : branches) {
        float drawnLeft = 1e9f, drawnRight = -1e9f;
        for (float y = branch->mY - branch->mHalfHeight; y < branch->mY + branch->mHalfHeight; y += 1)
            for (float x = branch->mX - branch->mHalfWidth; x < branch->mX + branch->mHalfWidth; x += 1)
                if (DrawsAt(branch, x, y)) {
                    drawnLeft = std::min(drawnLeft, x);
                    drawnRight = std::max(drawnRight, x);
                }
        if (drawnLeft <= drawnRight && drawnLeft - sway < rollRight && rollLeft < drawnRight + sway)
            over.push_back(Mire::NarrowString(branch->GetImageId()) + " draws from " +
                           std::to_string(int(drawnLeft)) + " to " + std::to_string(int(drawnRight)) +
                           ", the roll from " + std::to_string(int(rollLeft)) + " to " +
                           std::to_string(int(rollRight)));
    }
    EXPECT_EQ(over, std::vector<std::string>());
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
