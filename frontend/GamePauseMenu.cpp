/*
 * Holds a game scene still under a menu and routes its four buttons. The constructor stops the
 * scene, remembers its input layer and takes the input; continue undoes this, while options and
 * exit fade the menu out and open a dialog whose listener call can bring it back. The function at
 * the end is separate and sends a game scene to the credits.
 */
#include "frontend/GamePauseMenu.h"

#include "framework/QuibApp.h"
#include "frontend/HelpDlg.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/Tutorial.h"
#include "media/MireMusicManager.h"
#include "objects/VertexAnimObj.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"

namespace Mire {

GamePauseMenu::GamePauseMenu(HoGameScene *scene) : AnimSprite(scene), gameScene(scene) {
    SetGameSceneActive(scene, false);
    // Saved before it is replaced, since continue restores it.
    savedInputLayer = scene->GetInputLayer();
    scene->SetInputLayer(kLayer);

    dim = new AnimSprite(scene);
    scene->AddToRender(kLayer, dim);
    dim->SetStaticImage(L"IMAGE_FG_BLACK");
    dim->Setup(0, 640, 384, 1280, 768);
    dim->SetAlpha(0);
    dim->FadeTo(128, 0.25f, 0);

    VertexAnimObj *gears = CreateLoopedVertexAnim(scene, kLayer, L"Menu_Gears_old", 20);

    scene->AddToRender(kLayer, this);
    SetStaticImage(L"IMAGE_options_menuback");
    Setup(0, 629, 357, 408, 398);

    // SceneToLocal works from the menu's own position, so Setup has to come before this.
    const Vec2 title = SceneToLocal(641, 266);
    CreateDialogCaption(scene, kLayer, this, title.x, title.y, L"TT_P_MAIN_MENU");
    continueButton = CreateDialogButton(this, 641, 306, this, 0, kLayer, 4, L"TT_CONTINUE");
    optionsButton = CreateDialogButton(this, 641, 340, this, 0, kLayer, 4, L"TT_OPTIONS");
    helpButton = CreateDialogButton(this, 641, 374, this, 0, kLayer, 4, L"TT_HELP");
    exitButton = CreateDialogButton(this, 641, 408, this, 0, kLayer, 4, L"TT_EXIT");

    SetAlpha(0);
    FadeTo(255, 0.25f, 0);
    AttachAtScenePoint(this, gears);
}

void GamePauseMenu::OnButtonClick(BaseGameObj *obj) {
    if (obj == continueButton) {
        mLocked = true;
        FadeTo(0, 0.25f, 0);
        dim->FadeTo(0, 0.25f, 0);
        // A menu is made at every press of the menu button: a faded one goes with its parts. Its layer
        // stops being updated once the input has gone below it, so it goes as the fade ends, just before.
        DestroyAfter(0.25);
        dim->DestroyAfter(0.25);
        gameScene->SetInputLayerDelayed(savedInputLayer, 0.26);
        // The scene runs again at once, while the menu is still fading; only the input waits.
        SetGameSceneActive(gameScene, true);
    } else if (obj == optionsButton) {
        FadeTo(0, 0.25f, 0);
        new SettingsScene(gameScene, 2, false, this);
    } else if (obj == helpButton) {
        // With the input at this menu's layer 1, the help opens in layer 2. The menu is not faded
        // here, so nothing has to bring it back.
        new HelpDlg(gameScene, gameScene->GetInputLayer() + 1, L"TT_HELP", L"TT_HELP", L"TT_OK");
    } else if (obj == exitButton) {
        FadeTo(0, 0.25f, 0);
        new YesNoDlg(gameScene, 2, 1, this, L"DLG_GAME_CAPTION", L"DLG_GO_TO_MAIN_MENU", L"TT_YES", L"TT_NO");
    }
}

void GamePauseMenu::OnSettingsClosed() {
    FadeTo(255, 0.25f, 0);
}

// The id is ignored because this menu asks only one question.
void GamePauseMenu::OnYesNoAnswer(int, bool yes) {
    if (yes)
        LeaveSceneToMainMenu(gameScene);
    else
        FadeTo(255, 0.25f, 0);
}

// Both the scene and the application may be null; the steps that need them are then skipped.
void LeaveSceneToCredits(HoGameScene *scene) {
    SceneManager::LeaveToAppState(4);
    if (scene) scene->SetInputLayer(3);
    Tutorial::ClearActiveSteps();
    QuibApp *app = TheApp();
    if (MusicManager *music = app ? app->GetMusicManager() : nullptr) music->FadeOutAllStreams(0.3f);
    if (app) app->PlayMusicTrack(4, 0.3f, true, false);
}

} // namespace Mire
