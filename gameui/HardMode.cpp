/*
 * Keeps the game mode as a plain integer in a game variable, and takes a running scene back to the
 * main menu by changing app state, input, tutorial, music and sounds in that order.
 */
#include "gameui/HardMode.h"

#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "media/MireMusicManager.h"
#include "scenes/GameUiFactory.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"

namespace Mire {

int HardMode::GetMode() {
    return GetGameVarInt(L"HARD_MODE", 0);
}

void HardMode::SetMode(int mode) {
    SetGameVarInt(L"HARD_MODE", mode);
}

void LeaveSceneToMainMenu(HoGameScene *scene) {
    SceneManager::LeaveToAppState(1);
    // Changing the layer cancels the hover and drops a delayed change.
    if (scene) scene->SetInputLayer(3);
    if (GameUiFactory *ui = GetGameUiFactory()) ui->ClearTutorialSteps();

    QuibApp *app = TheApp();
    MusicManager *music = app ? app->GetMusicManager() : nullptr;
    if (music) music->FadeOutAllStreams(true, 5.0f);
    if (app) app->PlayMusicTrack(4, 5.0f, true, false);

    SceneManager::StopSceneSounds();

    // When stream 4 is still silent after the first request, channels 4 to 10 are faded out and
    // the track is asked for again.
    if (music && !music->IsStreamPlaying(4)) {
        for (int channel = 4; channel <= 10; ++channel)
            music->FadeOutStream(channel, 0.3f);
        if (app) app->PlayMusicTrack(4, 0.3f, true, false);
    }
}

} // namespace Mire
