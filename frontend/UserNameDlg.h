// Mire::UserNameDlg: the dialog in which a new player types a name (1 to 8 ASCII letters or digits).
// Opened by the profiles window, which then creates the player and refuses a name that exists in any
// letter case, or by the main menu for the first player, which it cannot cancel; the main menu's
// listener creates that profile itself. The dialog and its dim live in one GUI layer of the scene; the
// text field is a widget of the widget manager shown inside the scene, deleted when the dialog closes.
// Main thread only.
#pragma once

#include "frontend/InfoDlg.h"
#include "gameui/ButtonWithText.h"
#include "objects/EditField.h"

#include <string>

namespace Mire {

class ProfilesWindow;
class Sprite;
class TransparentEditBGO;

class UserNameDlgListener {
public:
    virtual ~UserNameDlgListener() = default;
    virtual void OnUserNameEntered(const std::wstring &name) { (void)name; }
};

class UserNameDlg : public AnimSprite, public EditListener, public ListenerBaseButton, public InfoDlgListener {
public:
    static constexpr int kMaxNameLength = 8;
    enum { kOk = 100, kCancel = 101 };
    // The highest GUI layer that can take the mouse.
    static constexpr int kTopInputLayer = 3;

    UserNameDlg(QuibScene *scene, int guiLayer, ProfilesWindow *parentWindow, UserNameDlgListener *listener);
    // A dialog that goes with its scene, unanswered, takes its text field along.
    ~UserNameDlg() override;

    // Return in the field acts as OK.
    void OnTextEntered(int id, const std::wstring &text) override;
    bool FilterChar(int id, wchar_t character) override;
    bool FilterText(int id, const std::wstring &text) override;
    void OnButtonClick(BaseGameObj *obj) override;
    void OnInfoDlgButton(int dialogId) override;

    TransparentEdit *GetEdit() const { return edit; }
    ButtonWithText *GetOkButton() const { return ok; }
    ButtonWithText *GetCancelButton() const { return cancel; }
    bool IsClosing() const { return closing; }

private:
    void Accept();
    void Close();
    // The text field leaves the widget manager and is deleted at the end of the frame.
    void ReleaseEdit();

    int guiLayer;
    int savedInputLayer = 0;
    ButtonWithText *ok = nullptr, *cancel = nullptr;
    Sprite *dim = nullptr;
    TransparentEdit *edit = nullptr;
    TransparentEditBGO *editHost = nullptr;
    ProfilesWindow *parentWindow;
    bool closing = false;
    UserNameDlgListener *listener;
};

} // namespace Mire
