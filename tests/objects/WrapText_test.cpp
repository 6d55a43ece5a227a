// Line wrapping: at blanks and between characters with a plain measure, the rules around full stops and
// line feeds, and WrapTextForLanguage with a scene text as the measure, for both codes of Japanese.
#include "objects/WrapText.h"

#include "objects/EditField.h"
#include "objects/EditFieldBGO.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

float TenPerCharacter(const std::wstring &line) {
    return 10.0f * float(line.size());
}

Lines AtBlanks(const std::wstring &text, float width) {
    Lines lines;
    Mire::WrapAtBlanks(lines, text, width, TenPerCharacter);
    return lines;
}

Lines ByCharacters(const std::wstring &text, float width) {
    Lines lines;
    Mire::WrapByCharacters(lines, text, width, TenPerCharacter);
    return lines;
}

TEST(WrapTextTest, BlankWrapping) {
    EXPECT_EQ(AtBlanks(L"a bb ccc", 40), (Lines{L"a bb", L"ccc"}));
    EXPECT_EQ(AtBlanks(L"averyveryverylongword and more", 40),
              (Lines{L"averyveryverylongword", L"and", L"more"}));
    EXPECT_EQ(AtBlanks(L"line\nfeed stays", 200), (Lines{L"line\nfeed stays"}));
    EXPECT_EQ(AtBlanks(L"", 40), Lines{});
}

TEST(WrapTextTest, CharacterWrappingKeepsStopsWithTheCharacterBefore) {
    // A line is measured before its next character: it may end one character beyond the width.
    EXPECT_EQ(ByCharacters(L"abcdefg", 30), (Lines{L"abcd", L"efg "}));
    // Neither "." nor U+3002 nor U+FF01 starts a line.
    for (const wchar_t stop : {L'.', L'\u3002', L'\uFF01'}) {
        const Lines lines = ByCharacters(std::wstring(L"abcd") + stop + L"ef", 30);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::wstring(L"abcd") + stop);
        EXPECT_EQ(lines[1], L"ef ");
    }
    // Only a line feed can put one first.
    EXPECT_EQ(ByCharacters(L"ab\n\u3002c", 100), (Lines{L"ab", L"\u3002c "}));
    EXPECT_EQ(ByCharacters(L"a\n\nb", 100), (Lines{L"a", L"", L"b "}));
}

TEST(WrapTextTest, JapaneseIsWrappedByCharactersUnderBothCodes) {
    EXPECT_TRUE(Mire::WrapsByCharacters(L"jp"));
    EXPECT_TRUE(Mire::WrapsByCharacters(L"jap"));
    EXPECT_FALSE(Mire::WrapsByCharacters(L"en"));
    EXPECT_FALSE(Mire::WrapsByCharacters(L"ko-kr"));

    MediaTest::MediaTestApp app(640, 480, true);
    ASSERT_TRUE(app.started);
    auto *scene = new Mire::QuibScene(&app);
    auto *measure = new Mire::Text(scene);
    measure->AddToRender(0);
    measure->SetFont(L"FONT_VANI20", -1);
    measure->SetText(L"kept");
    const float width = Mire::MeasureTextSpaced(measure, 0.5f);
    EXPECT_GT(width, 0);
    EXPECT_EQ(measure->GetText(), L"kept");

    const std::wstring text = L"one two three four five six seven eight";
    Lines english, japanese, jp;
    Mire::WrapTextForLanguage(english, measure, L"en", text, 120, true, 0.5f);
    Mire::WrapTextForLanguage(japanese, measure, L"jap", text, 120, false, 0.5f);
    Mire::WrapTextForLanguage(jp, measure, L"jp", text, 120, false, 0.5f);
    ASSERT_GT(english.size(), 1u);
    for (const std::wstring &line : english) {
        EXPECT_NE(line.back(), L' ');
        EXPECT_NE(line.front(), L' ');
    }
    EXPECT_EQ(japanese, jp);
    EXPECT_NE(japanese, english); // breaks inside words
    Mire::WrapTextForLanguage(english, measure, L"en", text, 120, false, 0);
    EXPECT_EQ(measure->GetText(), L""); // blank wrapping leaves the measuring text empty
    delete scene;
}

TEST(TransparentEditBGOTest, DrawsTheFieldOnlyInTheScenesOrderUntilActivated) {
    MediaTest::MediaTestApp app(640, 480, true);
    auto *scene = new Mire::QuibScene(&app);
    auto *edit = new Mire::TransparentEdit(nullptr);
    auto *host = new Mire::TransparentEditBGO(scene, edit);
    EXPECT_FALSE(edit->drawn);
    EXPECT_FLOAT_EQ(host->mX, 512);
    host->AddToRender(0);
    scene->ProcessPendingLists();
    host->Activate();
    EXPECT_TRUE(edit->drawn);
    EXPECT_TRUE(host->IsDead());
    scene->Update();
    delete edit;
    delete scene;
}

} // namespace
