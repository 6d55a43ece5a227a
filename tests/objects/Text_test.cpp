// Text objects on a small game's fonts: fonts and their fallback, sizes, measuring, string-table keys,
// outline brightness, pixel snapping and wrapped heights.
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireGraphics.h"
#include "media/MireFont.h"
#include "objects/Text.h"

#include <gtest/gtest.h>

#include <cmath>

using Mire::Text;
using Mire::TextML;
using ObjTest::ProbeScene;

namespace {

// Checks text objects inside a running scene: font choice and size, measured width, string-table
// lookup, outline colour, pixel snapping and wrapping. Each test starts the application, builds a
// probe scene on it and lets Add create a text, place it and hand it to the scene. The tests then
// change the text and compare its members, its measurements or the list of message boxes. The
// application must exist before the scene, and the scene is released before the application goes.
class TextTest : public ObjTest::SceneAppTest {
protected:
    void SetUp() override {
        StartApp();
        scene = std::make_unique<ProbeScene>(app.get());
        ASSERT_NE(scene->GetDefaultFont(), nullptr);
    }
    void TearDown() override { scene.reset(); }
    // The text is set up before it joins layer 0, with the same box each time; the wrapping test
    // relies on its width of 400. Tests use the returned pointer without deleting it.
    template <class T> T *Add() {
        auto *text = new T(scene.get());
        text->Setup(0, 512, 384, 400, 100);
        scene->AddToRender(0, text);
        return text;
    }
    std::unique_ptr<ProbeScene> scene;
};

TEST_F(TextTest, AMissingFontFallsBackToTheDefaultAfterOneBox) {
    Text *text = Add<Text>();
    EXPECT_EQ(text->mTypeTag, L"Text");
    EXPECT_FLOAT_EQ(text->mFontSizeY, float(scene->GetDefaultFont()->GetHeight()));
    // The unknown font costs one box and is replaced, id included, but the requested size of 30
    // still applies.
    text->SetFont(L"FONT_NONE", 30);
    EXPECT_EQ(text->GetFont(), scene->GetDefaultFont());
    EXPECT_EQ(text->mFontId, L"FONT_DEFAULT");
    EXPECT_FLOAT_EQ(text->mFontSizeY, 30);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error|font [FONT_NONE] not exists"}));

    text->SetFont(L"FONT_BOLD", -1);
    EXPECT_NE(text->GetFont(), scene->GetDefaultFont());
    EXPECT_FLOAT_EQ(text->mFontSizeY, float(text->GetFont()->GetHeight())) << "a negative size is the font's own";
    EXPECT_FLOAT_EQ(text->mScale, 1.0f);
    text->SetOutlineFont(L"FONT_GONE");
    // Unlike the main font, a missing outline font has no substitute: the text simply has no
    // outline font.
    EXPECT_EQ(text->mOutlineFont, nullptr);
    EXPECT_EQ(Boxes().back(), "Error|font [FONT_GONE] not exists");
}

TEST_F(TextTest, SizesSetBeforeAddingWarnAndStillApply) {
    // This text never joins the scene, so the test owns it.
    auto text = std::make_unique<Text>(scene.get());
    text->SetFontSize(12);
    EXPECT_FLOAT_EQ(text->mFontSizeX, 12);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Warning|Text::SetFont or Text::SetFontSize called before add to render"}));
}

TEST_F(TextTest, TextsAreMeasuredWithTheirLetterSpacingAndComeFromTheStringTable) {
    Text *text = Add<Text>();
    text->SetText(L"Hello");
    const float plain = text->GetTextWidth();
    EXPECT_GT(plain, 20);
    text->SetLetterSpacing(2);
    // Five letters at 2 pixels make 10. The tolerance also admits 8, a measure that leaves out the
    // space after the last letter.
    EXPECT_NEAR(text->GetTextWidth(), plain + 10, 2.01f) << "two pixels after each character";
    text->SetTextKey(L"HELLO");
    EXPECT_EQ(text->GetText(), L"Hello");
    EXPECT_EQ(text->mTextKey, L"HELLO");
    text->SetTextKey(L"NO_SUCH_KEY");
    EXPECT_EQ(text->GetText(), L"");
    // The list holds only the failed lookup, captioned with its key, so finding HELLO showed no
    // box.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"NO_SUCH_KEY|no string!!!"}));
}

TEST_F(TextTest, BrightnessScalesTheOutlineColourAndOneRestoresIt) {
    Text *text = Add<Text>();
    for (int i = 0; i < 4; ++i)
        text->mBaseOutlineColor[i] = 200;
    text->SetBrightness(0.5f);
    EXPECT_EQ(text->mOutlineColor[0], 100);
    // The fourth component keeps its 200; only the first three are scaled.
    EXPECT_EQ(text->mOutlineColor[3], 200);
    // Full brightness works from the base colour. Scaling the current 100 by one would leave it at
    // 100.
    text->SetBrightness(1.0f);
    EXPECT_EQ(text->mOutlineColor[2], 200);
}

TEST_F(TextTest, ASnappingTextSnapsWhileStillAndNotWhileItSlides) {
    // The switch is static and is on only while the first text is created, so each text must keep
    // the setting it was made with.
    Text::sSnapToPixels = true;
    Text *snapping = Add<Text>();
    Text::sSnapToPixels = false;
    Text *plain = Add<Text>();
    scene->Step(2);
    EXPECT_TRUE(snapping->mSnapNow);
    EXPECT_FALSE(plain->mSnapNow);
    snapping->SlideTo(0, 1.0f, 0, 0);
    scene->Step(2);
    EXPECT_FALSE(snapping->mSnapNow);
    // By now the slide has had 112 steps and is over, so snapping returns.
    scene->Step(110);
    EXPECT_TRUE(snapping->mSnapNow);
    scene->Draw(app->GetGraphics()); // draws through the window's transform and gives it back
}

TEST_F(TextTest, WrappedLinesStandTheirLineSpacingApart) {
    TextML *text = Add<TextML>();
    EXPECT_EQ(text->mTypeTag, L"TextML");
    text->SetText(L"one two three four five six seven eight nine ten eleven twelve");
    const float single = text->GetWrappedHeight();
    text->mLineSpacing = 1.5f;
    const float spaced = text->GetWrappedHeight();
    const float line = float(text->GetFont()->GetLineHeight());
    EXPECT_GT(single, line * 1.5f) << "the text needs more than one line";
    // Only lines after the first move. With a line height of 20, three lines would grow by 2 x 10
    // = 20, and 20 / 10 gives 2 further lines.
    const float lines = (spaced - single) / (0.5f * line);
    EXPECT_NEAR(lines, std::round(lines), 0.05f) << "each further line moved by half a line height";
    EXPECT_GE(std::round(lines), 1);
    scene->Step();
    scene->Draw(app->GetGraphics());
}

} // namespace
