/*
 * Lays out a question with two buttons on the shared dialog frame and turns a press into a true or
 * false answer for the listener.
 */
#include "frontend/YesNoDlg.h"

#include "objects/QuibScene.h"
#include "objects/Sprite.h"

namespace Mire {

YesNoDlg::YesNoDlg(QuibScene *scene, int layer, int id, YesNoDlgListener *reportTo, const std::wstring &captionKey,
                   const std::wstring &textKey, const std::wstring &yesKey, const std::wstring &noKey)
    : DialogFrame(scene, layer), listener(reportTo), dialogId(id) {
    Open(true, 512);
    ShowFrame(L"IMAGE_options_confirmback", 638, 381, 422, 458);
    CreateCaption(captionKey, 638.87f, 260.877f);
    CreateBody(textKey, 165.282f, 265, 640, 377);
    Vec2 at = SceneToLocal(572, 470);
    yes = CreateButtonWithText(this, at.x, at.y, yesKey, this, kYes, guiLayer, 1);
    at = SceneToLocal(705, 470);
    no = CreateButtonWithText(this, at.x, at.y, noKey, this, kNo, guiLayer, 2);
}

// The box and its dim go at 0.22 and the input layer returns just after, at 0.25.
void YesNoDlg::Close() {
    FadeAway();
    if (dim) dim->DestroyAfter(0.22);
    DestroyAfter(0.22);
    mScene->SetInputLayerDelayed(savedInputLayer, 0.25);
}

// A null object becomes -1, since 0 is already the yes button. Close only schedules the
// destruction, so the listener and id can still be used after it.
void YesNoDlg::OnButtonClick(BaseGameObj *obj) {
    const int tag = obj ? obj->mId : -1;
    if (tag == kYes || tag == kNo) {
        Close();
        if (listener) listener->OnYesNoAnswer(dialogId, tag == kYes);
    }
    mLocked = true;
}

} // namespace Mire
