/*
 * Turns an ordinary message box into the help screen. The base constructor builds the whole
 * dialog, then this one swaps the picture, enlarges the frame, moves the caption and button and
 * adds the explanations at fixed scene points. Closing is left to InfoDlg, which runs here with no
 * listener.
 */
#include "frontend/HelpDlg.h"

#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

namespace {

struct Topic {
    const wchar_t *textKey;
    float x, y, width;
};

const Topic kTopicTable[HelpDlg::kTopics] = {
    {L"TT_mCursorTextID", 502, 203, 212},   {L"TT_mHandTextID", 502, 284, 212},
    {L"TT_mFingerTextID", 502, 360, 212},   {L"TT_mZooTT_mTextID", 502, 444, 212},
    {L"TT_mDirectionTextID", 502, 531, 212}, {L"TT_mHintTextID", 871, 207, 212},
    {L"TT_mJournalTextID", 871, 300, 212},  {L"TT_mInvTextID", 879, 422, 196},
    {L"TT_mHOTextID", 879, 508, 196},
};

// Stores the child's new offset and has the parent place it again. Null is accepted because
// InfoDlg makes no caption for an empty text.
void MoveChild(BaseGameObj *parent, BaseGameObj *child, float u, float v) {
    if (!child) return;
    child->mLocalU = u;
    child->mLocalV = v;
    parent->UpdateChildPosition(child);
}

} // namespace

HelpDlg::HelpDlg(QuibScene *scene, int layer, const std::wstring &captionKey, const std::wstring &textKey,
                 const std::wstring &buttonKey)
    : InfoDlg(scene, layer, 1, nullptr, captionKey, textKey, buttonKey, false) {
    MoveChild(this, GetCaption(), 0, -0.7f);

    SetStaticImage(L"IMAGE_infohelp_help-back_f");
    SetLayer(0);
    SetPos(644, 355);
    SetSize(830, 666);
    // The frame has just grown from 472 by 442 to 830 by 666, so the inherited children are placed
    // anew from their offsets.
    for (BaseGameObj *child : mChildren)
        UpdateChildPosition(child);

    for (int i = 0; i < kTopics; ++i) {
        const Topic &topic = kTopicTable[i];
        auto *text = new TextML(scene);
        scene->AddToRender(layer, text);
        text->SetFont(L"FONT_MINION24", 18);
        text->mAlignment = 1;
        text->SetColor(167, 156, 141, 255);
        text->SetSize(topic.width, 6);
        text->SetTextKey(topic.textKey);
        text->SetPos(topic.x, topic.y);
        AttachAtScenePoint(this, text);
        topics[i] = text;
    }

    if (ButtonWithText *ok = GetButton()) {
        const Vec2 at = SceneToLocal(639, 614);
        ok->SetSize(100, 40);
        ok->SetLayer(0);
        MoveChild(this, ok, at.x, at.y);
    }
    if (Sprite *shade = GetDim()) shade->SetVisible(false);

    // One layer below the dialog but not under 0: layer 2 gives 1, layer 0 stays 0.
    AttachAtScenePoint(this, CreateLoopedVertexAnim(scene, layer > 0 ? layer - 1 : 0, L"HelpGears", 0));
}

} // namespace Mire
