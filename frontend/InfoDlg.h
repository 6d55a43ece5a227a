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
    InfoDlg(QuibScene *scene, int guiLayer, int dialogId, InfoDlgListener *listener, const std::wstring &captionKey,
            const std::wstring &textKey, const std::wstring &buttonKey, bool dimBackground);

    void OnTimer(int timerId) override;
    void OnButtonClick(BaseGameObj *obj) override;

    ButtonWithText *GetButton() const { return button; }
    Text *GetCaption() const { return caption; }

private:
    ButtonWithText *button = nullptr;
    InfoDlgListener *listener;
    int dialogId;
    Text *caption = nullptr;
};

} // namespace Mire
