// Mire::ProfilesWindow: the list of players over the main menu, with buttons to choose one, add one
// (through Mire::UserNameDlg), delete one after a confirmation, and confirm or cancel. The chosen player
// is loaded only on OK; Cancel goes back to the player that was current when the window opened. A player
// whose files were damaged while the game ran leaves the list when it is chosen (Mire::SwitchUser), and
// the window stays open with the damaged-profile notice of the start-up check over it. The window and
// its parts live in GUI layer 2 of the scene, which owns them; the opener keeps no pointer and hears
// every close through Mire::ProfileWindowListener. Main thread only.
#pragma once

#include "frontend/YesNoDlg.h"
#include "gameui/ButtonWithText.h"

#include <string>
#include <vector>

namespace Mire {

class Sprite;

class ProfileWindowListener {
public:
    virtual ~ProfileWindowListener() = default;
    // Both are called, in this order, every time the window closes.
    virtual void OnCurrentPlayerChanged() {}
    virtual void OnProfilesWindowClosed() {}
};

class ProfilesWindow : public AnimSprite, public ListenerBaseButton, public YesNoDlgListener {
public:
    static constexpr int kMaxPlayers = 7;
    // The window has room for this many names; players beyond them are not shown.
    static constexpr int kNameButtons = 10;
    enum { kOk = 20, kCancel = 21, kAdd = 22, kDelete = 23 };

    ProfilesWindow(QuibScene *scene, ProfileWindowListener *listener);

    void OnButtonClick(BaseGameObj *obj) override;
    void OnYesNoAnswer(int dialogId, bool yes) override;
    void OnTimer(int timerId) override;

    // Rebuilds the name buttons from the player files; the selection becomes the current player.
    void RefreshList();
    // Creates the player (it becomes current) and rebuilds the list; a failure is shown in a box.
    void AddUser(const std::wstring &name);
    // Whether a listed name equals the name in any letter case.
    bool NameExists(const std::wstring &name) const;

    int GetSelection() const { return selection; }
    int GetStartingPlayer() const { return startingPlayer; }
    int GetPlayerCount() const { return playerCount; }
    const std::vector<ButtonWithText *> &GetNameButtons() const { return nameButtons; }
    ButtonWithText *GetButton(int tag) const;
    Sprite *GetDim() const { return dim; }

private:
    void Select(int id);
    // Makes the player current; false when its files were damaged beyond repair: the list is shown
    // again without it, and the player is to be told (ShowDamagedNotice).
    bool SwitchTo(int id);
    // The damaged-profile notice of the start-up check, over the window.
    void ShowDamagedNotice();
    // Keeps the player of the opening when a player leaves the list and the later ones move down.
    void PlayerLeft(int id);
    void Close();

    Sprite *dim = nullptr;
    int playerCount = 0;
    int selection = -1;
    int startingPlayer = -1;
    ButtonWithText *okButton = nullptr, *cancelButton = nullptr, *addButton = nullptr, *deleteButton = nullptr;
    std::vector<ButtonWithText *> nameButtons;
    std::vector<std::wstring> names;
    ProfileWindowListener *listener;
};

} // namespace Mire
