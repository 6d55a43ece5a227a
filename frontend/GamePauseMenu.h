// Mire::GamePauseMenu: the menu that the in-game menu button opens over a game scene. It stops the
// scene, darkens the screen and offers continue, options, help and exit to the main menu after a
// confirmation. A new menu is made at every press of the menu button; continue fades this one out and
// destroys it. The menu lives in GUI layer 1 of the scene, which owns it. Also here: the way from a game
// scene to the credits. Main thread only.
#pragma once

#include "frontend/SettingsScene.h"
#include "frontend/YesNoDlg.h"
#include "gameui/ButtonWithText.h"

namespace Mire {

class HoGameScene;

class GamePauseMenu : public AnimSprite, public ListenerBaseButton, public SettingsListener, public YesNoDlgListener {
public:
    static constexpr int kLayer = 1;

    explicit GamePauseMenu(HoGameScene *scene);

    void OnButtonClick(BaseGameObj *obj) override;
    void OnSettingsClosed() override;
    void OnYesNoAnswer(int dialogId, bool yes) override;

    ButtonWithText *GetContinueButton() const { return continueButton; }
    ButtonWithText *GetOptionsButton() const { return optionsButton; }
    ButtonWithText *GetHelpButton() const { return helpButton; }
    ButtonWithText *GetExitButton() const { return exitButton; }
    AnimSprite *GetDim() const { return dim; }

private:
    HoGameScene *gameScene;
    int savedInputLayer = 0;
    AnimSprite *dim = nullptr;
    ButtonWithText *continueButton = nullptr, *optionsButton = nullptr, *helpButton = nullptr,
                   *exitButton = nullptr;
};

// Leaves the running game scene for the credits with the main theme playing.
void LeaveSceneToCredits(HoGameScene *scene);

} // namespace Mire
