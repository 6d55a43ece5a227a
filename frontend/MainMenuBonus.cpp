// The main menu's way into the bonus content: the bonus-content menu over the main menu's decor, and
// over it, when the player comes back from a replayed mini-game, the mini-game replay screen.
#include "frontend/MainMenuScene.h"

#if __has_include("frontend/CeMain.h") && __has_include("frontend/CeMG.h")
#include "frontend/CeMG.h"
#include "frontend/CeMain.h"
#define MIRE_HAS_BONUS_CONTENT 1
#endif

namespace Mire {

void OpenBonusContent(MainMenuScene *scene, bool withMiniGameReplay) {
#ifdef MIRE_HAS_BONUS_CONTENT
    new CeMain(scene);
    if (withMiniGameReplay) new CeMG(scene, 1);
#else
    (void)scene, (void)withMiniGameReplay;
#endif
}

} // namespace Mire
