/*
 * A picture button with a caption that is its own mouse listener: entering and leaving swap its
 * two pictures, and a left single click is passed to the listener given by the screen. The
 * constructor puts button and caption in the same GUI layer and attaches the caption to the
 * button. SetCurrentTab turns the button into a dimmed label, and no method here undoes it.
 */
#include "gameui/JournalAndMapBtn.h"

#include "objects/QuibScene.h"
#include "objects/Text.h"

namespace Mire {

JournalAndMapBtn::JournalAndMapBtn(QuibScene *scene, int guiLayer, JournalAndMapBtnListener *listener,
                                   float x, float y, float width, float height, const std::string &imageId,
                                   const std::string &hoverImageId, const std::wstring &captionKey)
    : AnimSprite(scene), mImageId(imageId), mHoverImageId(hoverImageId), mListener(listener) {
    mInheritAlphaOnly = true;
    scene->AddToRender(guiLayer, this);
    SetMouseListener(this);
    SetMouseBlocking(true);
    SetStaticImageNarrow(imageId);
    Setup(0, x, y, width, height);

    auto *caption = new Text(scene);
    scene->AddToRender(guiLayer, caption);
    caption->SetColor(255, 202, 105, 255);
    caption->SetFont(L"FONT_BaroccoInitial24", 16);
    caption->SetLetterSpacing(3);
    caption->mAlignment = 1;
    caption->mInheritAlphaOnly = true;
    caption->AttachToParentAt(this, 0, 0, false, true, true);
    if (!captionKey.empty()) caption->SetTextKey(captionKey);
    mCaption = caption;
}

void JournalAndMapBtn::SetCurrentTab() {
    if (Text *caption = mCaption.Get()) caption->SetColor(127, 101, 52, 255);
    SetColor(100, 100, 100, 255);
    SetMouseEnabled(false);
    // The pointer may still be on the tab with the hover picture showing, so the plain one is put
    // back.
    SetStaticImageNarrow(mImageId);
}

void JournalAndMapBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button == 0 && clickCount == 1 && mListener) mListener->OnTabClicked(this);
}

void JournalAndMapBtn::OnMouseEnter(BaseGameObj *) {
    SetStaticImageNarrow(mHoverImageId);
}

void JournalAndMapBtn::OnMouseLeave(BaseGameObj *) {
    SetStaticImageNarrow(mImageId);
}

} // namespace Mire
