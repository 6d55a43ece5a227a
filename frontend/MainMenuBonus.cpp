// The main menu's way into the bonus content: the bonus-content menu over the main menu's decor, and
// over it, when the player comes back from a replayed mini-game, the mini-game replay screen.
#include "frontend/MainMenuScene.h"

#include "frontend/CeMG.h"
#include "frontend/CeMain.h"

namespace Mire {

void OpenBonusContent(MainMenuScene *scene, bool withMiniGameReplay) {
    new CeMain(scene);
    if (withMiniGameReplay) new CeMG(scene, 1);
}

void MainMenuScene::PlayFromBonusMenu() {
    OnMenuButton(playButton);
}

} // namespace Mire
