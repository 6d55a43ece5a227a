// The remark strip: a remark fading in, a click in the location hiding it 0.3 s later, a new remark
// cancelling the hide or a delayed remark, the wrong-item remark by game mode, and the strip of a scene
// that is gone.
#include "gameui/HoMsg.h"

#include "gameui/HardMode.h"
#include "objects/Text.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::HoMsg;

namespace {

using RemarkTest = UiSceneTest;

TEST_F(RemarkTest, ARemarkFadesInAndAClickInTheLocationHidesIt) {
    auto scene = Enter<Location>("Empty");
    HoMsg *strip = HoMsg::GetCurrent();
    ASSERT_NE(strip, nullptr);
    Mire::TextML *text = strip->GetTextObject();
    EXPECT_EQ(strip->mAlpha, 0);

    HoMsg::ShowText(L"BB_DOOR_LOCKED", 0);
    EXPECT_EQ(text->mTextKey, L"BB_DOOR_LOCKED");
    Run(scene.get(), 31);
    EXPECT_EQ(text->mAlpha, 255);
    EXPECT_EQ(strip->mAlpha, 160);
    EXPECT_FLOAT_EQ(strip->mY, strip->mHeight / 2); // the band hangs from the top edge

    Click(scene.get(), 100, 300);
    Run(scene.get(), 29);
    EXPECT_EQ(text->mAlpha, 255);
    Run(scene.get(), 13);
    EXPECT_EQ(text->mAlpha, 0);
    EXPECT_EQ(strip->mAlpha, 0);

    // A new remark within the 0.3 s of a hide cancels it and fades in from nothing.
    HoMsg::ShowText(L"BB_ONE", 0);
    Run(scene.get(), 31);
    Click(scene.get(), 100, 300);
    Run(scene.get(), 10);
    HoMsg::ShowText(L"BB_TWO", 0);
    EXPECT_EQ(text->mAlpha, 0);
    Run(scene.get(), 60);
    EXPECT_EQ(text->mTextKey, L"BB_TWO");
    EXPECT_EQ(text->mAlpha, 255);
}

TEST_F(RemarkTest, ALaterRemarkReplacesADelayedOne) {
    auto scene = Enter<Location>("Empty");
    HoMsg::ShowText(L"BB_LATER", 1.0f);
    Run(scene.get(), 50);
    EXPECT_EQ(HoMsg::GetCurrent()->GetTextObject()->mAlpha, 0);
    HoMsg::ShowText(L"BB_NOW", 0);
    Run(scene.get(), 150);
    EXPECT_EQ(HoMsg::GetCurrent()->GetTextObject()->mTextKey, L"BB_NOW");
    EXPECT_EQ(HoMsg::GetCurrent()->GetTextObject()->mAlpha, 255);
    // The dropped remark never appeared: one remark shown, the later one.
    EXPECT_EQ(HoMsg::GetCurrent()->GetShownCount(), 1);
    EXPECT_EQ(HoMsg::GetCurrent()->GetShownKey(), L"BB_NOW");
}

// Scripts delay remarks by 0.5 to 3 s; a click in the location during the wait hides what is shown but
// doesn't cancel the remark that is due.
TEST_F(RemarkTest, AClickDuringADelayedRemarksWaitKeepsItDue) {
    auto scene = Enter<Location>("Empty");
    HoMsg::ShowText(L"BB_LATER", 0.5f);
    Run(scene.get(), 10);
    Click(scene.get(), 100, 300); // its hide comes at 0.4 s, before the remark
    Run(scene.get(), 80);
    HoMsg *strip = HoMsg::GetCurrent();
    EXPECT_EQ(strip->GetShownKey(), L"BB_LATER");
    EXPECT_EQ(strip->GetShownCount(), 1);
    EXPECT_EQ(strip->GetTextObject()->mAlpha, 255);
}

TEST_F(RemarkTest, TheWrongItemRemarkIsTheScenesOwnOnlyInCasualMode) {
    auto scene = Enter<Location>("Empty");
    const struct {
        int mode;
        const wchar_t *shown;
    } rows[] = {{0, L"BB_NOT_THIS"}, {1, L"NO_CASUAL_WRONG_ITEM1"}, {2, L"NO_CASUAL_WRONG_ITEM1"}};
    for (const auto &row : rows) {
        Mire::HardMode::SetMode(row.mode);
        HoMsg::ShowWrongItemRemark(L"BB_NOT_THIS", 0);
        EXPECT_EQ(HoMsg::GetCurrent()->GetTextObject()->mTextKey, row.shown) << row.mode;
    }
}

TEST_F(RemarkTest, TheStripOfASceneThatIsGoneIsNoLongerAddressed) {
    auto scene = Enter<Location>("Empty");
    EXPECT_NE(HoMsg::GetCurrent(), nullptr);
    scene.reset();
    EXPECT_EQ(HoMsg::GetCurrent(), nullptr);
    HoMsg::ShowText(L"BB_NOBODY", 0);
    HoMsg::HideMessage();
}

} // namespace
