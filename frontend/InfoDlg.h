// Mire::InfoDlg: the game's message box: a caption, a wrapped text and one button, optionally over a
// darkened screen. It adds itself and its parts to the scene (the opener keeps no pointer), reports the
// press and, once gone, its closing to a listener, and gives the input layer back. Main thread only.
#pragma once

#include "frontend/DialogFrame.h"
#include "gameui/ButtonWithText.h"

#include <string>

namespace Mire {

class InfoDlgListener {
public:
    virtual ~InfoDlgListener() = default;
    virtual void OnInfoDlgButton(int dialogId) { (void)dialogId; }
    virtual void OnInfoDlgClosed(int dialogId) { (void)dialogId; }
};

class InfoDlg : public DialogFrame, public ListenerBaseButton {
public:
    InfoDlg(QuibScene *scene, int guiLayer, int dialogId, InfoDlgListener *listener,
            const std::wstring &captionKey, const std::wstring &textKey, const std::wstring &buttonKey,
            bool dimBackground);
    // A dialog of a caption and a text as they are, not keys of the string table: a message of the
    // system's, which the game shows itself.
    static InfoDlg *WithTexts(QuibScene *scene, int guiLayer, int dialogId, InfoDlgListener *listener,
                              const std::wstring &caption, const std::wstring &text,
                              const std::wstring &buttonKey);

    void OnTimer(int timerId) override;
    void OnButtonClick(BaseGameObj *obj) override;

    ButtonWithText *GetButton() const { return button; }
    Text *GetCaption() const { return caption; }

private:
    InfoDlg(QuibScene *scene, int guiLayer, int dialogId, InfoDlgListener *listener,
            const std::wstring &caption, const std::wstring &text, const std::wstring &buttonKey,
            bool dimBackground, bool textsAreKeys);

    ButtonWithText *button = nullptr;
    InfoDlgListener *listener;
    int dialogId;
    Text *caption = nullptr;
};

} // namespace Mire
