/*
 * Builds the shared shell of a modal dialog. A subclass calls Open first, which takes the input
 * and makes the dim and the gears, then ShowFrame, which places the background and hangs the gears
 * on it, then the caption and body, whose scene points become offsets from the placed frame.
 * Drawing counts up to the moment the body is shown, and FadeAway starts the way out.
 */
#include "frontend/DialogFrame.h"

#include "gameui/ButtonWithText.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

DialogFrame::DialogFrame(QuibScene *scene, int layer) : AnimSpriteExt(scene), guiLayer(layer) {}

void DialogFrame::Draw(Graphics *g) {
    AnimSpriteExt::Draw(g);
    // The count passes 3 once, so OnMounted runs a single time.
    if (++drawCount == 3) OnMounted();
}

void DialogFrame::OnMounted() {
    if (!body) return;
    // The width given to CreateBody stays; only the height follows the wrapped text.
    body->SetSize(body->mWidth, body->GetWrappedHeight());
    body->SetVisible(true);
}

void DialogFrame::Open(bool dimmed, float dimX) {
    // Read before the new layer is set, as InfoDlg hands this value back on closing.
    savedInputLayer = mScene->GetInputLayer();
    mScene->SetInputLayer(guiLayer);

    SpriteDesc shade;
    shade.x = dimX, shade.y = 384, shade.width = 10240, shade.height = 7680;
    dim = new Sprite(mScene);
    dim->Setup(0, shade.x, shade.y, shade.width, shade.height);
    if (dimmed) {
        dim->SetImage(L"IMAGE_FG_BLACK");
        dim->SetAlpha(0);
        dim->FadeTo(128, 0.25f, 5);
    } else {
        // Without a picture the sprite still exists at alpha 0, so GetDim and FadeAway work the
        // same way.
        dim->SetAlpha(0);
    }
    mScene->AddToRender(guiLayer, dim);

    auto *turning = new VertexAnimObj(mScene);
    turning->mLooped = true;
    turning->PlayAnimation(L"CofirmGears", 0);
    turning->ApplyAnimationBounds();
    mScene->AddToRender(guiLayer, turning);
    gears = turning;
}

void DialogFrame::ShowFrame(const wchar_t *picture, float x, float y, float width, float height) {
    SetStaticImage(picture);
    SetPos(x, y);
    SetSize(width, height);
    SetAlpha(0);
    mScene->AddToRender(guiLayer, this);
    FadeTo(255, 0.25f, 0);
    if (gears) {
        // The frame must have its place and size by now, because the offset is measured from it.
        const Vec2 at = SceneToLocal(gears->mX, gears->mY);
        gears->AttachToParent(this, true, true, true, true, at.x, at.y);
    }
}

void DialogFrame::CreateBody(const std::wstring &textKey, float width, float height, float x, float y,
                             bool textIsKey) {
    body = new TextML(mScene);
    mScene->AddToRender(guiLayer, body);
    body->SetSize(width, height);
    body->SetFont(L"FONT_Arial20ItalicsBrown", 16);
    body->mAlignment = 1;
    body->mLineSpacing = 1.2f;
    body->mInheritAlphaOnly = true;
    if (textIsKey)
        body->SetTextKey(textKey);
    else
        body->SetText(textKey);
    const Vec2 at = SceneToLocal(x, y);
    body->AttachToParent(this, true, true, true, true, at.x, at.y);
    body->SetVisible(false);
}

Text *DialogFrame::CreateCaption(const std::wstring &captionKey, float x, float y) {
    const Vec2 at = SceneToLocal(x, y);
    return CreateDialogCaption(mScene, guiLayer, this, at.x, at.y, captionKey);
}

void DialogFrame::FadeAway() {
    if (dim) dim->FadeTo(0, 0.22f, 4);
    FadeTo(0, 0.22f, 0);
}

} // namespace Mire
