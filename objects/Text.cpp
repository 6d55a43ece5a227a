/*
 * Measures, aligns and draws text through font faces inside a transform built from the scene's
 * view. Setters change the text, font or spacing and measure again, keeping the width in font
 * pixels. Draw derives the scale from the view, pushes a matrix and calls the virtual DrawText,
 * once for the normal pass and again for a glow, with PrepareFaces setting the face colours before
 * each. DrawText works in font pixels around the object's centre, so the single-line and wrapped
 * versions share the same scaling, turning and placement.
 */
#include "objects/Text.h"

#include "framework/MireGraphics.h"
#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "media/KText.h"
#include "media/MireFont.h"
#include "objects/QuibScene.h"
#include "platform/KMiscTools.h"
#include "platform/KTextEncoding.h"
#include "platform/MireString.h"

#include <cmath>

namespace Mire {

bool Text::sSnapToPixels = false;

namespace {
constexpr float kPi = 3.1415927f;

// Callers divide by this, so a missing font or a height of zero gives 1.
float FontHeight(MireFont *font) {
    const int height = font ? int(font->GetHeight()) : 0;
    return height > 0 ? float(height) : 1.0f;
}

// Alignment of the text code (0 left, 1 centred, 2 right) as the face's layout takes it.
long FaceAlignment(int alignment) {
    return alignment == 1 ? KTextLayout::ALIGN_CENTER : alignment == 2 ? KTextLayout::ALIGN_RIGHT
                                                                       : KTextLayout::ALIGN_LEFT;
}
} // namespace

Text::Text(QuibScene *scene) : BaseGameObj(scene) {
    mTypeTag = L"Text";
    mFont = scene ? scene->GetDefaultFont() : nullptr;
    mFontSizeX = mFontSizeY = mFont ? float(mFont->GetHeight()) : 0.0f;
    // The global switch is read once, at construction; changing it later does not affect this
    // text.
    mNeverSnap = !sSnapToPixels;
    Measure();
}

Text::~Text() = default;

// The width is taken at scale 1, in font pixels, so it depends on text, font and spacing but not
// on the font size or view. DrawText aligns in the same unit. Anything that changes one of those
// three must measure again.
void Text::Measure() {
    KTextFace *face = mFont ? mFont->GetFace() : nullptr;
    if (!face) {
        mTextWidth = 0;
        return;
    }
    const std::u16string units = WideToUtf16(mText);
    mTextWidth = face->getStringWidth(units.c_str(), mLetterSpacing, 1.0f, K_TEXT_UTF16);
}

void Text::SetText(const std::wstring &text) {
    mText = text;
    Measure();
}

// The localized string is fetched at this call and stored as plain text.
void Text::SetTextKey(const std::wstring &key) {
    mTextKey = key;
    // No key names no text: there is nothing to look up (nor to report missing).
    SetText(key.empty() ? std::wstring() : GetLocalizedString(key));
}

void Text::SetFont(const std::wstring &fontId, float size) {
    ResourceManager *resources = ResourcesOf(mScene);
    SharedItemRef<MireFont> font = resources ? resources->GetFont(fontId) : SharedItemRef<MireFont>();
    if (font.Get()) {
        mFont = font.Get();
        mFontId = fontId;
    } else {
        const std::string text = "font [" + NarrowString(fontId) + "] not exists";
        KMiscTools::showMessageBox("Error", text.c_str());
        mFont = mScene ? mScene->GetDefaultFont() : nullptr;
        mFontId = L"FONT_DEFAULT";
    }
    // A negative size gives the font's own height, which makes the scale 1.
    SetFontSize(size < 0 ? FontHeight(mFont) : size);
}

void Text::SetFontSize(float size) {
    // The message is only a warning; the size is still applied.
    if (!mAddedToRender)
        KMiscTools::showMessageBox("Warning", "Text::SetFont or Text::SetFontSize called before add to render");
    if (!mFont) return;
    mFontSizeX = mFontSizeY = size;
    Measure();
    // Size 30 with a font 24 high gives 1.25. Draw replaces this value with one that includes the
    // view's scale.
    mScale = size / FontHeight(mFont);
}

// If the font is missing, the outline pointer becomes null and the text is drawn without an
// outline, though the requested id is still recorded.
void Text::SetOutlineFont(const std::wstring &fontId) {
    ResourceManager *resources = ResourcesOf(mScene);
    SharedItemRef<MireFont> font = resources ? resources->GetFont(fontId) : SharedItemRef<MireFont>();
    mOutlineFont = font.Get();
    mOutlineFontId = fontId;
    if (!mOutlineFont) {
        const std::string text = "font [" + NarrowString(fontId) + "] not exists";
        KMiscTools::showMessageBox("Error", text.c_str());
    }
}

void Text::SetLetterSpacing(float spacing) {
    mLetterSpacing = spacing;
    Measure();
}

// Each call starts from the base colour, so repeated calls do not build up: base 100 at 0.5 gives
// 50 every time. A factor of practically 1 restores the base exactly. Alpha is not scaled.
void Text::SetBrightness(float factor) {
    if (std::fabs(factor - 1.0f) < 1e-8f) {
        for (int i = 0; i < 4; ++i)
            mOutlineColor[i] = mBaseOutlineColor[i];
        return;
    }
    for (int i = 0; i < 3; ++i)
        mOutlineColor[i] = int(float(mBaseOutlineColor[i]) * factor);
    mOutlineColor[3] = mBaseOutlineColor[3];
}

void Text::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
    if (mNeverSnap) return;
    // The comparison runs after the base class has moved the object, so snapping begins only at an
    // update that leaves the position unchanged. Rounding during motion would make slow text move
    // in jumps.
    mSnapNow = mX == mLastX && mY == mLastY;
    mLastX = mX;
    mLastY = mY;
}

// Colour and blend mode are stored in the faces, not in the text, so they are set again before
// every pass. Both faces are prepared before either is drawn, which means the text and outline
// fonts need separate faces. Faces take colours as 0..1: glow strength 128 at alpha 128 gives
// about 0.25 for the text.
void Text::PrepareFaces(bool glow) {
    const float alpha = float(mAlpha) / 255.0f;
    if (KTextFace *face = mFont ? mFont->GetFace() : nullptr) {
        if (glow) {
            face->setBlendMode(0);
            face->setColor(1, 1, 1, float(mGlowStrength) / 255.0f * alpha);
        } else {
            face->setBlendMode(mAdditiveBlend ? 0 : 1);
            face->setColor(mRed / 255.0f, mGreen / 255.0f, mBlue / 255.0f, alpha);
        }
    }
    if (KTextFace *face = mOutlineFont ? mOutlineFont->GetFace() : nullptr) {
        const float outlineAlpha = float(mOutlineColor[3]) / 255.0f;
        if (glow) {
            face->setBlendMode(0);
            face->setColor(1, 1, 1, float(mGlowStrength) / 255.0f * outlineAlpha);
        } else {
            face->setBlendMode(mAdditiveBlend ? 0 : 1);
            face->setColor(mOutlineColor[0] / 255.0f, mOutlineColor[1] / 255.0f, mOutlineColor[2] / 255.0f,
                           alpha * outlineAlpha);
        }
    }
}

void Text::Draw(Graphics *g) {
    if (!mFont || !mVisible || !mScene) return;
    const SceneView &view = mGuiLayer > 0 ? mScene->GetGuiView() : mScene->GetSceneView();
    // Both sizes use the vertical scale, so letters keep their proportions when the view is
    // stretched unevenly. Size 24 at scale 1.5 gives 36, and with a font 24 high mScale becomes
    // 1.5.
    mScreenFontSizeX = mFontSizeX * view.scaleY;
    mScreenFontSizeY = mFontSizeY * view.scaleY;
    mScale = mScreenFontSizeY / FontHeight(mFont);
    // The glyphs, in font pixels around the object's centre, go through scale, turn and placement
    // (window pixels, y downwards).
    float tx = mScreenX + g->GetTransX(), ty = mScreenY + g->GetTransY();
    if (mSnapNow) {
        tx = std::trunc(tx);
        ty = std::trunc(ty);
    }
    Matrix4 matrix, step;
    MatrixScaling(matrix, mScale, mScale, 1);
    const float radians = mRotation * kPi / 180.0f;
    if (!mRotateAboutCentre) {
        const float px = mPivotU * mScreenHalfWidth, py = mPivotV * mScreenHalfHeight;
        MatrixTranslation(step, -px, -py, 0);
        // Each step is multiplied on the right and so acts after those before it. Here the pivot,
        // given in half sizes from the centre, moves to the origin, the text turns, and the pivot
        // moves back.
        MatrixMultiply(matrix, matrix, step);
        MatrixRotationZ(step, radians);
        MatrixMultiply(matrix, matrix, step);
        MatrixTranslation(step, px, py, 0);
        MatrixMultiply(matrix, matrix, step);
    } else {
        MatrixRotationZ(step, radians);
        MatrixMultiply(matrix, matrix, step);
    }
    MatrixTranslation(step, tx, ty, 0);
    MatrixMultiply(matrix, matrix, step);
    // The window's 2D transform counts y upwards: the same transform seen with y flipped on both sides.
    Matrix4 flip;
    MatrixScaling(flip, 1, -1, 1);
    // Flipping on both sides reverses the vertical placement and the sense of rotation without
    // mirroring the glyphs. At scale 1 with no turn and ty 100, a point at -10 becomes 10, then
    // 110, then -110: the same place counted upwards.
    MatrixMultiply(matrix, flip, matrix);
    MatrixMultiply(matrix, matrix, flip);
    g->PushState();
    g->PushTransform(mTransform, matrix);
    // The faces draw without going through g, so the pushed transform is synchronized before they
    // draw, and the restored state again after PopState.
    g->SyncRenderTarget();
    PrepareFaces(false);
    DrawText(g);
    if (mGlow) {
        PrepareFaces(true);
        DrawText(g);
    }
    g->PopState();
    g->SyncRenderTarget();
}

void Text::DrawText(Graphics *g) {
    (void)g;
    const float scale = mScale > 0 ? mScale : 1.0f;
    // The rectangle is converted to font pixels because the matrix applies the scale. With a width
    // of 200 and text 120 wide, x is -100 for left, -60 for centred and -20 for right. Text wider
    // than the rectangle is not cut: centred text overhangs both sides equally.
    const float w = mScreenWidth / scale;
    float x = -w * 0.5f;
    if (mAlignment == 1)
        x += (w - mTextWidth) * 0.5f;
    else if (mAlignment == 2)
        x += w - mTextWidth;
    const float y = -(mScreenFontSizeY / scale) * 0.5f;
    const std::u16string units = WideToUtf16(mText);
    // The outline goes first so that the text covers it.
    if (KTextFace *face = mOutlineFont ? mOutlineFont->GetFace() : nullptr)
        face->drawStringScaled(units.c_str(), x, y, mLetterSpacing, 1.0f, K_TEXT_UTF16);
    if (KTextFace *face = mFont ? mFont->GetFace() : nullptr)
        face->drawStringScaled(units.c_str(), x, y, mLetterSpacing, 1.0f, K_TEXT_UTF16);
}

TextML::TextML(QuibScene *scene) : Text(scene) {
    mTypeTag = L"TextML";
}

void TextML::DrawText(Graphics *g) {
    (void)g;
    const float scale = mScale > 0 ? mScale : 1.0f;
    // Lines wrap between -hw and hw in whole font pixels and start at the rectangle's top edge,
    // unlike the single line, which is centred vertically.
    const int hw = int(std::trunc(mScreenHalfWidth / scale));
    const int top = int(std::trunc(-mScreenHalfHeight / scale));
    // Both faces use the main font's line height, so outline and text lines stay aligned even if
    // the fonts differ.
    const float lineHeight = mFont ? float(mFont->GetLineHeight()) * mLineSpacing : -1.0f;
    const std::u16string units = WideToUtf16(mText);
    const long alignment = FaceAlignment(mAlignment);
    if (KTextFace *face = mOutlineFont ? mOutlineFont->GetFace() : nullptr)
        face->drawMultiline(units.c_str(), -hw, hw, top, alignment, mLetterSpacing, lineHeight);
    if (KTextFace *face = mFont ? mFont->GetFace() : nullptr)
        face->drawMultiline(units.c_str(), -hw, hw, top, alignment, mLetterSpacing, lineHeight);
}

// Scale and wrap width come from the object's own size and the view, so no earlier Draw is needed.
// The wrapping arguments must match those in DrawText, or the height would belong to different
// line breaks. Without a face, a scene or a positive scale the result is 0.
float TextML::GetWrappedHeight() {
    KTextFace *face = mFont ? mFont->GetFace() : nullptr;
    if (!face || !mScene) return 0;
    const SceneView &view = mGuiLayer > 0 ? mScene->GetGuiView() : mScene->GetSceneView();
    const float scale = mFontSizeY * view.scaleY / FontHeight(mFont);
    if (scale <= 0 || view.scaleY <= 0) return 0;
    const int hw = int(std::trunc(view.scaleX * mHalfWidth / scale));
    const float lineHeight = float(mFont->GetLineHeight()) * mLineSpacing;
    const std::u16string units = WideToUtf16(mText);
    const long height =
        face->getMultilineHeight(units.c_str(), -hw, hw, 0, FaceAlignment(mAlignment), mLetterSpacing, lineHeight);
    // Font pixels become window pixels and then view units: font size 12, font height 24 and view
    // scale 2 give scale 1, so 100 font pixels are 50 view units.
    return float(height) * scale / view.scaleY;
}

} // namespace Mire
