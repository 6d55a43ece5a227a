/*
 * Breaks a text into lines that fit a width, using a measure passed in as a function so that the
 * two breaking loops need to know nothing about fonts. WrapTextForLanguage picks the loop by
 * language code and supplies the measure, which puts each trial line on a scene text and reads
 * back its width.
 */
#include "objects/WrapText.h"

#include "objects/Text.h"

namespace Mire {

namespace {

bool IsStop(wchar_t c) {
    return c == L'.' || c == 0x3002 || c == 0xFF01;
}

void DropTrailingBlank(std::wstring &line) {
    if (!line.empty() && line.back() == L' ') line.pop_back();
}

// The width of a string as a scene text draws it: its measured width in screen pixels.
float StringWidth(Text *text, const std::wstring &s) {
    text->SetText(s);
    // A size of 0 or less gives a ratio of 1, so the division below can't fail. With sizes 20 and
    // 30 the ratio is 1.5, and a measured 150 at scale 1 becomes 100.
    const float screenRatio =
        text->mFontSizeY > 0 && text->mScreenFontSizeY > 0 ? text->mScreenFontSizeY / text->mFontSizeY : 1.0f;
    return text->mTextWidth * text->mScale / screenRatio;
}

} // namespace

void WrapByCharacters(std::vector<std::wstring> &lines, const std::wstring &text, float maxWidth,
                      const LineMeasure &measure) {
    // The loop runs one position past the text and looks one further ahead; the two blanks keep
    // both reads in range.
    const std::wstring padded = text + L"  ";
    std::wstring line;
    for (size_t i = 0; i <= text.size(); ++i) {
        const wchar_t c = padded[i];
        if (c == L'\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        // At 10 per character and a width of 25, the tests see 0, 10, 20 and then 30, so a line
        // takes three characters. Looking at the next character as well keeps a stop together with
        // the character before it.
        if (measure(line) <= maxWidth || IsStop(c) || IsStop(padded[i + 1])) {
            line.push_back(c);
        } else {
            lines.push_back(line);
            line.assign(1, c);
        }
    }
    if (!line.empty()) lines.push_back(line);
}

void WrapAtBlanks(std::vector<std::wstring> &lines, const std::wstring &text, float maxWidth,
                  const LineMeasure &measure) {
    std::wstring line, word;
    // The added blank completes the last word, which would otherwise never reach a line.
    for (wchar_t c : text + L" ") {
        if (c != L' ') {
            word.push_back(c);
            continue;
        }
        if (measure(line + word) <= maxWidth) {
            line += word + L" ";
        } else {
            DropTrailingBlank(line);
            // The line is empty when the very first word is already too wide; no empty line is
            // stored then.
            if (!line.empty()) lines.push_back(line);
            line = word + L" ";
        }
        word.clear();
    }
    DropTrailingBlank(line);
    if (!line.empty()) lines.push_back(line);
}

bool WrapsByCharacters(const std::wstring &language) {
    return language == L"jp" || language == L"jap";
}

float MeasureTextSpaced(Text *measuringText, float spacing) {
    const std::wstring saved = measuringText->GetText();
    float width = 0;
    for (wchar_t c : saved)
        width += StringWidth(measuringText, std::wstring(1, c));
    // Four characters of 10 with a spacing of 2 give 40 + 3 * 2 = 46.
    if (saved.size() >= 2) width += float(saved.size() - 1) * spacing;
    measuringText->SetText(saved);
    return width;
}

void WrapTextForLanguage(std::vector<std::wstring> &lines, Text *measuringText, const std::wstring &language,
                         const std::wstring &text, float maxWidth, bool measureByCharacters,
                         float letterSpacing) {
    lines.clear();
    const LineMeasure spaced = [&](const std::wstring &line) {
        measuringText->SetText(line);
        return MeasureTextSpaced(measuringText, letterSpacing);
    };
    if (WrapsByCharacters(language)) {
        WrapByCharacters(lines, text, maxWidth, spaced);
        return;
    }
    const LineMeasure whole = [&](const std::wstring &line) { return StringWidth(measuringText, line); };
    WrapAtBlanks(lines, text, maxWidth, measureByCharacters ? spaced : whole);
    measuringText->SetText(std::wstring());
}

} // namespace Mire
