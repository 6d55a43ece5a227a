/*
 * Builds a one-button message box on the dialog frame and closes it in two steps. Both public ways
 * in, by string keys or by ready texts, meet in the private constructor. A press starts the fade
 * and tells the listener; a timer then destroys the dialog, returns the input layer and reports
 * the closing.
 */
#include "frontend/InfoDlg.h"

#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "objects/Text.h"

namespace Mire {

InfoDlg::InfoDlg(QuibScene *scene, int layer, int id, InfoDlgListener *reportTo,
                 const std::wstring &captionKey, const std::wstring &textKey, const std::wstring &buttonKey,
                 bool dimBackground)
    : InfoDlg(scene, layer, id, reportTo, captionKey, textKey, buttonKey, dimBackground, true) {}

InfoDlg *InfoDlg::WithTexts(QuibScene *scene, int layer, int id, InfoDlgListener *reportTo,
                            const std::wstring &caption, const std::wstring &text,
                            const std::wstring &buttonKey) {
    return new InfoDlg(scene, layer, id, reportTo, caption, text, buttonKey, true, false);
}

InfoDlg::InfoDlg(QuibScene *scene, int layer, int id, InfoDlgListener *reportTo,
                 const std::wstring &captionText, const std::wstring &text, const std::wstring &buttonKey,
                 bool dimBackground, bool textsAreKeys)
    : DialogFrame(scene, layer), listener(reportTo), dialogId(id) {
    Open(dimBackground, 640);
    ShowFrame(L"IMAGE_options_infoback", 639, 383, 472, 442);
    if (!captionText.empty()) {
        // A ready text has no key, so the caption is made with an empty one and then given the
        // text itself.
        caption = CreateCaption(textsAreKeys ? captionText : std::wstring(), 640.038f, 252.474f);
        if (!textsAreKeys) caption->SetText(captionText);
        caption->SetLetterSpacing(1);
    }
    CreateBody(text, 165.622f, 170.003f, 641, 377, textsAreKeys);
    const Vec2 at = SceneToLocal(640, 481);
    button = CreateButtonWithText(this, at.x, at.y, buttonKey, this, 0, guiLayer, 2);
}

void InfoDlg::OnButtonClick(BaseGameObj *) {
    FadeAway();
    // 0.25 s outlasts the 0.22 s of FadeAway, so the parts have faded before they go.
    SetTimer(0.25, 0);
    if (listener) listener->OnInfoDlgButton(dialogId);
    mLocked = true;
}

void InfoDlg::OnTimer(int timerId) {
    if (timerId != 0) return;
    if (dim) dim->Destroy();
    dim = nullptr;
    QuibScene *scene = mScene;
    InfoDlgListener *reportTo = listener;
    const int id = dialogId;
    Destroy();
    scene->SetInputLayer(savedInputLayer);
    // Reported last, so a dialog opened by the listener starts from the restored input layer.
    if (reportTo) reportTo->OnInfoDlgClosed(id);
}

} // namespace Mire
