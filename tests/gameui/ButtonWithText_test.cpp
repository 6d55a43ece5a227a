// Dialog buttons through a dialog's mouse path in its GUI layer: hover, press and release cells and one
// click call, presses that are not left single clicks, disabled and locked buttons, the five looks, the
// creators, and the game mode's variable.
#include "gameui/ButtonWithText.h"

#include "framework/MireProfile.h"
#include "gameui/HardMode.h"
#include "media/MireImage.h"
#include "objects/Text.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::ButtonWithText;

namespace {

// Keeps the ids in call order, so a test can check both which button called and how often.
class Dialog : public Mire::ListenerBaseButton {
public:
    void OnButtonClick(Mire::BaseGameObj *obj) override { clicks.push_back(obj->mId); }
    std::vector<int> clicks;
};

// The button holds pointers to the dialog and the grid. Both are fixture members, so they outlive
// the scene, which is a local of each test.
class DialogButtonTest : public UiSceneTest {
protected:
    // A dialog panel in GUI layer 1 taking the mouse, and a button of kind 2 below its centre.
    ButtonWithText *MakeButton(Location *scene) {
        scene->SetInputLayer(1);
        auto *panel = new Mire::BaseGameObj(scene);
        scene->AddToRender(1, panel);
        panel->Setup(0, 640, 384, 400, 300);
        // The offset counts in half sizes of the panel: 0.5 of half of 300 is 75, so the button's
        // centre lies at y = 384 + 75 = 459, the point the tests aim at.
        ButtonWithText *button = Mire::CreateButtonWithText(panel, 0, 0.5f, L"TT_OK", &dialog, 7, 1, 2);
        Run(scene);
        // The four cells of the look: normal, hovered, pressed, disabled.
        grid.SetNumCols(2);
        grid.SetNumRows(2);
        button->mImage = &grid;
        // The 64 x 64 grid in two columns and two rows has cells of 32 x 32. Cells are numbered
        // from 0, so normal is 0 and disabled is 3.
        button->mCellWidth = button->mCellHeight = 32;
        return button;
    }
    Dialog dialog;
    Mire::MireImage grid{64, 64};
};

TEST_F(DialogButtonTest, HoverPressAndReleaseShowTheirCellsAndClickOnce) {
    auto scene = Enter<Location>("Empty");
    ButtonWithText *button = MakeButton(scene.get());
    EXPECT_FLOAT_EQ(button->mY, 459);
    EXPECT_EQ(button->mId, 7);
    EXPECT_EQ(button->GetCaption()->mTextKey, L"TT_OK");

    Move(scene.get(), 640, 459, true);
    EXPECT_EQ(button->GetCell(), 1);
    // A press without its release, since the pressed cell can be seen only while the button is
    // held.
    scene->MouseDownButton(int(scene->ViewToScreen(640, 459, true).x),
                           int(scene->ViewToScreen(640, 459, true).y), 0, 1);
    EXPECT_EQ(button->GetCell(), 2);
    Click(scene.get(), 640, 459, 1, 0, true);
    EXPECT_EQ(button->GetCell(), 1);
    // One call comes from the bare press above and one from the full click, hence two entries.
    EXPECT_EQ(dialog.clicks, (std::vector<int>{7, 7}));

    // A right press and a double click's second press call nothing and show nothing.
    Click(scene.get(), 640, 459, 1, 1, true);
    // Here the button comes before the click count, so 0, 2 is a left press with count 2. Click
    // takes them the other way round: 1, 1 above is a single right click.
    scene->MouseDownButton(int(scene->ViewToScreen(640, 459, true).x),
                           int(scene->ViewToScreen(640, 459, true).y), 0, 2);
    EXPECT_EQ(button->GetCell(), 1);
    EXPECT_EQ(dialog.clicks.size(), 2u);

    // Well outside the button, and outside the panel too, which covers x 440 to 840 and y 234 to
    // 534.
    Move(scene.get(), 100, 100, true);
    EXPECT_EQ(button->GetCell(), 0);
}

TEST_F(DialogButtonTest, DisabledButtonsIgnoreTheMouseAndLockedDialogsCallNothing) {
    auto scene = Enter<Location>("Empty");
    ButtonWithText *button = MakeButton(scene.get());
    Mire::Text *caption = button->GetCaption();
    // Disabling goes through the dialog and changes both the cell and the caption, which turns
    // grey. The move and click after it must leave cell 3 in place.
    dialog.DisableButton(button);
    EXPECT_EQ(button->GetCell(), 3);
    EXPECT_EQ(caption->mRed, 128);
    Move(scene.get(), 640, 459, true);
    Click(scene.get(), 640, 459, 1, 0, true);
    EXPECT_EQ(button->GetCell(), 3);
    EXPECT_TRUE(dialog.clicks.empty());

    dialog.EnableButton(button);
    // The pointer still rests on the button from the move above, yet enabling shows the normal
    // cell, not the hovered one.
    EXPECT_EQ(button->GetCell(), 0);
    EXPECT_EQ(caption->mRed, 255);
    EXPECT_EQ(caption->mGreen, 202);
    EXPECT_EQ(caption->mBlue, 105);

    // The lock sits on the dialog, not on the button: a press still shows cell 2, but the dialog
    // gets no call.
    dialog.mLocked = true;
    const Mire::Vec2 at = scene->ViewToScreen(640, 459, true);
    scene->MouseDownButton(int(at.x), int(at.y), 0, 1);
    EXPECT_EQ(button->GetCell(), 2);
    EXPECT_TRUE(dialog.clicks.empty());
}

TEST_F(DialogButtonTest, LooksCreatorsAndTheGameMode) {
    auto scene = Enter<Location>("Empty");
    const struct {
        int kind;
        float width, height;
        int red;
    } looks[] = {
        {0, 100, 40, 255}, {1, 100, 42, 255}, {2, 100, 42, 255}, {3, 134, 30, 255}, {4, 176, 42, 255}};
    for (const auto &look : looks) {
        // The look alone sets size and colours in the constructor, so no panel or update is needed
        // before checking them. Kind 3 is the only one with a green of 255.
        auto *button = new ButtonWithText(1, scene.get(), look.kind);
        EXPECT_FLOAT_EQ(button->mWidth, look.width) << look.kind;
        EXPECT_FLOAT_EQ(button->mHeight, look.height) << look.kind;
        EXPECT_EQ(button->mCaptionRed, look.red);
        EXPECT_EQ(button->mCaptionGreen, look.kind == 3 ? 255 : 202) << look.kind;
        EXPECT_FLOAT_EQ(button->GetCaption()->mWidth, look.width);
    }
    // Without a parent panel no button is made, and the caller gets null.
    EXPECT_EQ(Mire::CreateButtonWithText(nullptr, 0, 0, L"TT_OK", &dialog, 1, 1, 0), nullptr);

    auto *panel = new Mire::BaseGameObj(scene.get());
    scene->AddToRender(1, panel);
    Mire::Text *title = Mire::CreateDialogCaption(scene.get(), 1, panel, 0, -0.5f, L"TT_TITLE");
    EXPECT_EQ(title->mTextKey, L"TT_TITLE");
    EXPECT_EQ(title->mAlignment, 1);
    EXPECT_EQ(title->mLetterSpacing, 3);
    EXPECT_TRUE(title->mInheritAlphaOnly);
    Mire::Text *label = Mire::CreateDialogLabel(scene.get(), 1, panel, 0, 0, 2, L"TT_LABEL");
    EXPECT_EQ(label->mAlignment, 2);
    EXPECT_FALSE(label->mInheritRotation);
    panel->Setup(0, 640, 384, 400, 300);
    // Unlike the offsets of CreateButtonWithText, this position is absolute: 700, 500 comes back
    // unchanged although the panel's centre is 640, 384.
    ButtonWithText *ok = Mire::CreateDialogButton(panel, 700, 500, &dialog, 3, 1, 2, L"TT_OK");
    EXPECT_FLOAT_EQ(ok->mX, 700);
    EXPECT_FLOAT_EQ(ok->mY, 500);
    EXPECT_EQ(ok->mId, 3);
    // The arguments are left, top, right and bottom. The centre becomes (100 + 300) / 2 = 200 by
    // (50 + 250) / 2 = 150, and the width 300 - 100 = 200.
    Mire::SetObjRect(panel, 100, 50, 300, 250);
    EXPECT_FLOAT_EQ(panel->mX, 200);
    EXPECT_FLOAT_EQ(panel->mY, 150);
    EXPECT_FLOAT_EQ(panel->mWidth, 200);

    EXPECT_EQ(Mire::HardMode::GetMode(), Mire::kGameModeCasual);
    // The number is stored as given in the game variable, without being limited to the named
    // modes.
    Mire::HardMode::SetMode(7);
    EXPECT_EQ(Mire::GetGameVarInt(L"HARD_MODE", 0), 7);
}

} // namespace
