/*
 * Shows the players in a window and keeps two positions in that list: the highlighted one and the
 * one that was current at opening. The constructor builds the fixed parts, and RefreshList builds
 * the name buttons again from the profile files whenever players come or go. Every click arrives
 * in OnButtonClick. A click on a name only moves the highlight, while OK, Cancel and a confirmed
 * delete go through SwitchTo, which loads the player. Positions shift when a player leaves the
 * list, so PlayerLeft has to run once for each departure. Close tells the listener first and then
 * lets the window fade.
 */
#include "frontend/ProfilesWindow.h"

#include "framework/MireProfile.h"
#include "frontend/InfoDlg.h"
#include "frontend/UserNameDlg.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/KMiscTools.h"

#include <algorithm>
#include <cwctype>

namespace Mire {

namespace {

constexpr int kLayer = 2;
constexpr int kDamagedNoticeTimer = 1;
// Longer than a closing question takes to give the input back.
constexpr double kDamagedNoticeDelay = 0.3;

// The selected name takes no mouse, so it can't be clicked again until another name is selected.
// Cell 1 is the selected picture, cell 0 the normal one.
void SetNameLook(ButtonWithText *button, bool selected) {
    if (Text *caption = button->GetCaption())
        caption->SetFont(selected ? L"FONT_Arial20ItalicsOrange" : L"FONT_Arial20ItalicsBrown", 16);
    button->SetMouseEnabled(!selected);
    button->SetCell(selected ? 1 : 0);
}

// Converts one wchar_t at a time by the rules of the current C locale, so the length stays the
// same.
std::wstring Upper(const std::wstring &text) {
    std::wstring upper = text;
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return upper;
}

} // namespace

ProfilesWindow::ProfilesWindow(QuibScene *scene, ProfileWindowListener *reportTo)
    : AnimSprite(scene), listener(reportTo) {
    SetSize(410, 464);
    SetPos(640, 373);
    // The window takes the input at once, while it is still fading in. Close gives it back to
    // layer 0, not to the layer that had it before.
    scene->SetInputLayer(kLayer);

    dim = new Sprite(scene);
    scene->AddToRender(kLayer, dim);
    dim->Setup(0, 512, 384, 15000, 15000);
    dim->SetImage(L"IMAGE_FG_BLACK");
    dim->SetAlpha(0);
    dim->FadeTo(128, 1, 5);

    SetStaticImage(L"IMAGE_options_profileback");
    SetAlpha(0);
    scene->AddToRender(kLayer, this);
    FadeTo(255, 0.3f, 0);

    for (const wchar_t *name : {L"ChangePlayer_GearL", L"ChangePlayer_GearR"})
        AttachAtScenePoint(this, CreateLoopedVertexAnim(scene, kLayer, name, 0));

    // The point is converted relative to the window, which must have its place by now. The title
    // is centred on the window's x of 640.
    const Vec2 title = SceneToLocal(640, 260.643f);
    CreateDialogCaption(scene, kLayer, this, title.x, title.y, L"TT_CHANGE_PLAYER");
    okButton = CreateDialogButton(this, 786, 382, this, kOk, kLayer, 2, L"TT_OK");
    cancelButton = CreateDialogButton(this, 786, 442, this, kCancel, kLayer, 2, L"TT_CANCEL");
    addButton = CreateDialogButton(this, 493, 382, this, kAdd, kLayer, 2, L"TT_ADD");
    deleteButton = CreateDialogButton(this, 493, 442, this, kDelete, kLayer, 2, L"TT_DELETE");

    RefreshList();
    // Taken once. Adding or deleting a player changes gCurrentUserId later, but Cancel needs the
    // position from the opening, which PlayerLeft keeps right.
    startingPlayer = gCurrentUserId;
}

// Name buttons use their list position (0 to 9) as tag and the four commands use 20 to 23, so the
// two ranges can't meet as long as kNameButtons stays at 20 or below.
ButtonWithText *ProfilesWindow::GetButton(int tag) const {
    switch (tag) {
    case kOk: return okButton;
    case kCancel: return cancelButton;
    case kAdd: return addButton;
    case kDelete: return deleteButton;
    default: return tag >= 0 && tag < static_cast<int>(nameButtons.size()) ? nameButtons[tag] : nullptr;
    }
}

// Also drops the player's unsaved choice, because the selection goes back to gCurrentUserId. When
// that number has no button, no name is highlighted.
void ProfilesWindow::RefreshList() {
    for (ButtonWithText *button : nameButtons)
        button->Destroy();
    nameButtons.clear();
    playerCount = CountUserProfiles();
    selection = gCurrentUserId;
    names.clear();
    ListUserNames(names);
    // The size of names is part of the minimum so that names[i] below stays in range even if fewer
    // names than profiles were read.
    const int shown = std::min({playerCount, kNameButtons, static_cast<int>(names.size())});
    for (int i = 0; i < shown; ++i) {
        // The caption is the name itself, not a text key.
        auto *button = new ButtonWithText(kLayer, mScene, 3);
        button->SetMouseListener(this);
        button->mId = i;
        if (Text *caption = button->GetCaption()) caption->SetText(names[i]);
        // Rows are 30 apart: the first name lies at y 310, the second at 340, a tenth at 580.
        button->SetPos(640, 310 + 30.0f * i);
        AttachAtScenePoint(this, button);
        if (i == selection) SetNameLook(button, true);
        nameButtons.push_back(button);
    }
    // Delete needs at least two players, so that one is left afterwards.
    if (playerCount > 1)
        EnableButton(deleteButton);
    else
        DisableButton(deleteButton);
    if (playerCount >= kMaxPlayers)
        DisableButton(addButton);
    else
        EnableButton(addButton);
}

// Changes only the highlight; gCurrentUserId stays as it is until SwitchTo. The old name loses its
// look first, so selecting the same name twice still ends with it highlighted.
void ProfilesWindow::Select(int id) {
    if (id < 0 || id >= static_cast<int>(nameButtons.size())) return;
    if (selection >= 0 && selection < static_cast<int>(nameButtons.size()))
        SetNameLook(nameButtons[selection], false);
    SetNameLook(nameButtons[id], true);
    selection = id;
}

// The count is taken before SwitchUser because that call can remove the damaged player. Only a
// smaller count afterwards means that positions have moved. After a false result the selection has
// been reset by RefreshList, so callers must not go on using the old number.
bool ProfilesWindow::SwitchTo(int id) {
    const int count = CountUserProfiles();
    bool damaged = false;
    SwitchUser(id, &damaged);
    if (!damaged) return true;
    if (CountUserProfiles() < count) PlayerLeft(id);
    RefreshList();
    return false;
}

void ProfilesWindow::ShowDamagedNotice() {
    new InfoDlg(mScene, 3, 0, nullptr, L"CORRUPT_PROFILE_CAPTION", L"CORRUPT_PROFILE_TEXT", L"TT_OK", true);
}

void ProfilesWindow::OnTimer(int timerId) {
    // A window closed meanwhile leaves the input to the menu: a notice then would take it for good.
    if (timerId == kDamagedNoticeTimer && !mLocked) ShowDamagedNotice();
}

// With startingPlayer 3, the departure of player 1 makes it 2, that of player 3 makes it -1, and
// that of player 5 leaves it at 3. Call it with the number the player had before leaving.
void ProfilesWindow::PlayerLeft(int id) {
    // The players after it move down a number: Cancel must still find the player that was current
    // when the window opened, or none when that one is gone.
    if (id == startingPlayer)
        startingPlayer = -1;
    else if (id < startingPlayer)
        --startingPlayer;
}

void ProfilesWindow::OnButtonClick(BaseGameObj *obj) {
    const int tag = obj ? obj->mId : -1;
    switch (tag) {
    case kOk:
        if (SwitchTo(selection))
            Close();
        else
            ShowDamagedNotice();
        break;
    case kCancel:
        // With no starting player left, Cancel closes without loading anyone. So if the starting
        // player turns out damaged and leaves the list, the first Cancel shows the notice and the
        // next one closes the window.
        if (startingPlayer == -1 || SwitchTo(startingPlayer))
            Close();
        else
            ShowDamagedNotice();
        break;
    case kAdd:
        new UserNameDlg(mScene, 3, this, nullptr);
        break;
    case kDelete:
        new YesNoDlg(mScene, 3, 0, this, L"TT_DELETE_PLAYER", L"TT_DEL_PLAYER_CONFRM", L"TT_OK", L"TT_CANCEL");
        break;
    default:
        if (tag >= 0 && tag < kNameButtons) Select(tag);
        break;
    }
}

void ProfilesWindow::OnYesNoAnswer(int, bool yes) {
    if (!yes) return;
    // DeleteCurrentUser works on the current player, so the selected one has to be made current
    // first. Its number is kept for PlayerLeft, which must run before RefreshList replaces the
    // selection.
    const int deleted = selection;
    // A player damaged beyond repair has left the list already, its files kept aside. The question
    // gives the input back to the window a moment after the answer: the notice comes after that.
    if (!SwitchTo(deleted)) {
        SetTimer(kDamagedNoticeDelay, kDamagedNoticeTimer);
        return;
    }
    if (DeleteCurrentUser())
        PlayerLeft(deleted);
    else
        KMiscTools::showMessageBox("error", "while delete user profile file");
    RefreshList();
}

void ProfilesWindow::AddUser(const std::wstring &name) {
    if (!AddUserProfile(name)) KMiscTools::showMessageBox("error", "while add new user profile file");
    RefreshList();
}

// Looks through the names read by the last RefreshList, including those beyond the last button.
bool ProfilesWindow::NameExists(const std::wstring &name) const {
    const std::wstring wanted = Upper(name);
    return std::any_of(names.begin(), names.end(), [&](const std::wstring &n) { return Upper(n) == wanted; });
}

void ProfilesWindow::Close() {
    // Set before anything else, so that a damaged-profile timer still running shows no notice.
    mLocked = true;
    if (listener) {
        listener->OnCurrentPlayerChanged();
        listener->OnProfilesWindowClosed();
    }
    FadeTo(0, 0.3f, 0);
    // The dim goes after 0.2 seconds, the window after 0.28, and the input returns at 0.3, when
    // both are gone. Keep this order if you change a delay.
    DestroyAfter(0.28);
    mScene->SetInputLayerDelayed(0, 0.3);
    dim->FadeTo(0, 0.2f, 5);
    dim->DestroyAfter(0.2);
}

} // namespace Mire
