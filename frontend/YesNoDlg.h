// Mire::YesNoDlg: the game's confirmation box: a caption, a wrapped question and a yes and a no button
// over a darkened screen. It adds itself and its parts to the scene, reports one answer to its listener
// and gives the input layer back a moment after it starts to fade. Main thread only.
#pragma once

#include "frontend/DialogFrame.h"
#include "gameui/ButtonWithText.h"

#include <string>

namespace Mire {

class YesNoDlgListener {
public:
    virtual ~YesNoDlgListener() = default;
    virtual void OnYesNoAnswer(int dialogId, bool yes) = 0;
};

class YesNoDlg : public DialogFrame, public ListenerBaseButton {
public:
    // Tags of the two buttons.
    enum { kYes = 0, kNo = 1 };

    YesNoDlg(QuibScene *scene, int guiLayer, int dialogId, YesNoDlgListener *listener, const std::wstring &captionKey,
             const std::wstring &textKey, const std::wstring &yesKey, const std::wstring &noKey);

    void OnButtonClick(BaseGameObj *obj) override;

    ButtonWithText *GetYesButton() const { return yes; }
    ButtonWithText *GetNoButton() const { return no; }

private:
    void Close();

    YesNoDlgListener *listener;
    int dialogId;
    ButtonWithText *yes = nullptr;
    ButtonWithText *no = nullptr;
};

} // namespace Mire
