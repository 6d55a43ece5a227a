/*
 * Builds the buttons, titles and labels of dialogs and turns mouse events into picture cells,
 * sounds and clicks. Each object joins a layer of its scene and is attached to its parent at a
 * local point. On an enabled button a press runs through OnMouseDown to OnButtonClick, the call a
 * dialog overrides. The mouse handlers share the flag mButtonDisabled with DisableButton and
 * EnableButton, and the caption colour saved by the constructor is what EnableButton puts back.
 */
#include "gameui/ButtonWithText.h"

#include "media/MireSfxTable.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

namespace {

struct ButtonLook {
    float width, height;
    const char *picture;
    const wchar_t *font;
    bool goldCaption; // kind 3 keeps the text's default colour
    float u, v;
};

// Indexed by kind, so the order of the rows is fixed. A new row also needs the bound 5 in the
// constructor raised, or its kind falls back to row 0.
constexpr ButtonLook kLooks[] = {
    {100, 40, "IMAGE_options_button", L"FONT_BaroccoInitial24", true, 0, -0.1f},
    {100, 42, "IMAGE_options_yes_button", L"FONT_BaroccoInitial24", true, -0.05f, -0.1f},
    {100, 42, "IMAGE_options_no_button", L"FONT_BaroccoInitial24", true, 0.05f, -0.1f},
    {134, 30, "IMAGE_options_nameoff", L"FONT_Arial20ItalicsBrown", false, 0, -0.1f},
    {176, 42, "IMAGE_options_menuBtn", L"FONT_BaroccoInitial24", true, 0, -0.1f},
};

// Only sprites change cells: a dialog may serve plain objects with the same listener.
void ShowCell(BaseGameObj *obj, int cell) {
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(cell);
}

// A new text of the scene in the GUI layer, attached at (u, v) taking only the parent's alpha.
Text *NewDialogText(QuibScene *scene, int guiLayer, BaseGameObj *parent, float u, float v,
                    bool inheritRotation, const std::wstring &textKey) {
    auto *text = new Text(scene);
    scene->AddToRender(guiLayer, text);
    text->SetSize(10, 10);
    text->mInheritAlphaOnly = true;
    text->AttachToParentAt(parent, u, v, inheritRotation, true, true);
    text->SetTextKey(textKey);
    text->SetColor(255, 202, 105, 255);
    return text;
}

} // namespace

ButtonWithText::ButtonWithText(int guiLayer, QuibScene *scene, int kind) : AnimSprite(scene) {
    scene->AddToRender(guiLayer, this);
    SetMouseBlocking(true);

    auto *caption = new Text(scene);
    scene->AddToRender(guiLayer, caption);
    caption->mAlignment = 1;
    caption->mInheritAlphaOnly = true;
    mCaption = caption;

    // A kind outside the table, such as -1 or 7, gets the plain look.
    const ButtonLook &look = kLooks[kind >= 0 && kind < 5 ? kind : 0];
    SetSize(look.width, look.height);
    SetStaticImageNarrow(look.picture);
    if (look.goldCaption) caption->SetColor(255, 202, 105, 255);
    caption->SetFont(look.font, 16);
    caption->SetLetterSpacing(3);
    caption->AttachToParentAt(this, look.u, look.v, false, true, true);
    caption->SetSize(mWidth, mHeight);

    // Read back after the optional gold, so kind 3 saves the text's default colour. Code that
    // recolours a caption later must update these fields too, or EnableButton restores the old
    // colour.
    mCaptionRed = caption->mRed;
    mCaptionGreen = caption->mGreen;
    mCaptionBlue = caption->mBlue;
    mCaptionAlpha = caption->mAlpha;
}

ButtonWithText::~ButtonWithText() = default;

void ListenerBaseButton::OnMouseDown(BaseGameObj *obj, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1 || obj->mButtonDisabled) return;
    ShowCell(obj, 2);
    // Tested after the cell change, so a locked dialog still shows the press but gives neither
    // sound nor click.
    if (mLocked) return;
    if (dynamic_cast<ButtonWithText *>(obj)) PlaySfx("misc/click");
    // The click comes on the press, not the release, and as the last step, so nothing here uses
    // the object after the handler has run.
    OnButtonClick(obj);
}

void ListenerBaseButton::OnMouseUp(BaseGameObj *obj, float, float, int button, int) {
    // Goes back to the hover cell, not to cell 0, which only leaving or enabling sets.
    if (button == 0 && !obj->mButtonDisabled) ShowCell(obj, 1);
}

void ListenerBaseButton::OnMouseEnter(BaseGameObj *obj) {
    if (obj->mButtonDisabled) return;
    ShowCell(obj, 1);
    if (dynamic_cast<ButtonWithText *>(obj)) PlaySfx("misc/cursor");
}

void ListenerBaseButton::OnMouseLeave(BaseGameObj *obj) {
    if (!obj->mButtonDisabled) ShowCell(obj, 0);
}

// The flag makes the four mouse handlers return early, so cell 3 stays until EnableButton. A plain
// sprite gets the flag and the cell, but has no caption to grey.
void ListenerBaseButton::DisableButton(BaseGameObj *obj) {
    obj->mButtonDisabled = true;
    ShowCell(obj, 3);
    if (auto *button = dynamic_cast<ButtonWithText *>(obj))
        if (Text *caption = button->GetCaption()) caption->SetColor(128, 128, 128, 255);
}

// Starts from cell 0 even under the pointer; the hover cell returns with the next OnMouseEnter.
void ListenerBaseButton::EnableButton(BaseGameObj *obj) {
    obj->mButtonDisabled = false;
    ShowCell(obj, 0);
    if (auto *button = dynamic_cast<ButtonWithText *>(obj))
        if (Text *caption = button->GetCaption())
            caption->SetColor(button->mCaptionRed, button->mCaptionGreen, button->mCaptionBlue,
                              button->mCaptionAlpha);
}

ButtonWithText *CreateButtonWithText(BaseGameObj *parent, float u, float v, const std::wstring &textKey,
                                     ObjMouseListener *listener, int id, int guiLayer, int kind) {
    if (!parent) return nullptr;
    auto *button = new ButtonWithText(guiLayer, parent->mScene, kind);
    button->SetMouseListener(listener);
    button->mId = id;
    if (Text *caption = button->GetCaption()) caption->SetTextKey(textKey);
    button->AttachToParent(parent, true, true, true, true, u, v);
    return button;
}

ButtonWithText *CreateDialogButton(BaseGameObj *parent, float x, float y, ObjMouseListener *listener, int tag,
                                   int guiLayer, int kind, const std::wstring &captionKey) {
    if (!parent) return nullptr;
    const Vec2 local = parent->SceneToLocal(x, y);
    return CreateButtonWithText(parent, local.x, local.y, captionKey, listener, tag, guiLayer, kind);
}

Text *CreateDialogCaption(QuibScene *scene, int guiLayer, BaseGameObj *parent, float u, float v,
                          const std::wstring &textKey) {
    Text *text = NewDialogText(scene, guiLayer, parent, u, v, true, textKey);
    text->mAlignment = 1;
    text->SetFont(L"FONT_BaroccoInitial24", 18);
    text->SetLetterSpacing(3);
    return text;
}

Text *CreateDialogLabel(QuibScene *scene, int guiLayer, BaseGameObj *parent, float u, float v, int alignment,
                        const std::wstring &textKey) {
    // Unlike a title, a label does not take its parent's rotation.
    Text *text = NewDialogText(scene, guiLayer, parent, u, v, false, textKey);
    text->mAlignment = alignment;
    text->SetFont(L"FONT_Arial16Italics", 16);
    return text;
}

void SetArial18Font(Text *text) {
    text->SetFont(L"FONT_Arial18", -1);
    text->SetLetterSpacing(2);
}

// The edges 100, 50, 300, 90 give the centre (200, 70) and the size 200 by 40. Right and bottom
// must be the larger values, or the size turns negative.
void SetObjRect(BaseGameObj *obj, float left, float top, float right, float bottom) {
    obj->SetPos((left + right) / 2, (top + bottom) / 2);
    obj->SetSize(right - left, bottom - top);
}

void AttachAtScenePoint(BaseGameObj *parent, BaseGameObj *child) {
    if (!parent || !child) return;
    // Reads the child's scene position, so place the child first, for instance with SetObjRect.
    const Vec2 at = parent->SceneToLocal(child->mX, child->mY);
    child->AttachToParent(parent, true, true, true, true, at.x, at.y);
}

VertexAnimObj *CreateLoopedVertexAnim(QuibScene *scene, int guiLayer, const std::wstring &name, float fps) {
    auto *gears = new VertexAnimObj(scene);
    gears->mLooped = true;
    gears->PlayAnimation(name, 0);
    gears->ApplyAnimationBounds();
    // Set after PlayAnimation so that the caller's rate has the last word; zero or less changes
    // nothing.
    if (fps > 0) gears->mFramesPerSecond = fps;
    scene->AddToRender(guiLayer, gears);
    return gears;
}

} // namespace Mire
