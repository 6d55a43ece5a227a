// Mire::Text shows one line of text in a scene object's rectangle and Mire::TextML a block wrapped to the
// rectangle's width; both draw with a font resource (bitmap or outline) and an optional second font under
// the text as an outline, scaled with the view, turned with the object, in its colour and alpha, and
// optionally snapped to whole pixels while standing still. Fonts stay with the resource manager.
// Main thread only.
#pragma once

#include "objects/BaseGameObj.h"

#include <string>

namespace Mire {

class MireFont;

class Text : public BaseGameObj {
public:
    explicit Text(QuibScene *scene);
    ~Text() override;

    void UpdateTweens(float ticks) override;
    void Draw(Graphics *g) override;
    void SetBrightness(float factor) override;
    virtual void DrawText(Graphics *g);
    virtual void SetText(const std::wstring &text);

    void SetTextKey(const std::wstring &key);
    const std::wstring &GetText() const { return mText; }
    // A missing font falls back to the scene's default; a negative size stands for the font's height.
    void SetFont(const std::wstring &fontId, float size);
    void SetFontSize(float size);
    void SetOutlineFont(const std::wstring &fontId);
    void SetLetterSpacing(float spacing);
    float GetTextWidth() const { return mTextWidth; }
    MireFont *GetFont() const { return mFont; }

    // New texts snap to whole pixels while they stand still when this is on (off by default); code that
    // builds pixel-exact texts turns it on around the construction.
    static bool sSnapToPixels;

    float mFontSizeX = 0, mFontSizeY = 0;
    float mScreenFontSizeX = 0, mScreenFontSizeY = 0;
    float mTextWidth = 0;
    float mScale = 1.0f;
    float mLetterSpacing = 0;
    float mLastX = 0, mLastY = 0;
    int mAlignment = 0; // 0 left, 1 centred, 2 right
    std::wstring mText;
    std::wstring mTextKey;
    bool mSnapNow = false;
    bool mNeverSnap = true;
    int mOutlineColor[4] = {0, 0, 0, 255};
    int mBaseOutlineColor[4] = {0, 0, 0, 255};
    std::wstring mFontId, mOutlineFontId;
    MireFont *mFont = nullptr;
    MireFont *mOutlineFont = nullptr;

protected:
    void Measure();
    // Colour and blend of both faces for the normal pass or the glow pass.
    void PrepareFaces(bool glow);
};

class TextML : public Text {
public:
    explicit TextML(QuibScene *scene);

    void DrawText(Graphics *g) override;
    // Height of the wrapped text in view units.
    float GetWrappedHeight();

    float mLineSpacing = 1.0f;
};

} // namespace Mire
