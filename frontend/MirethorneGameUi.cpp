#include "frontend/MirethorneGameUi.h"

#include "frontend/GamePauseMenu.h"

namespace Mire {

void MirethorneGameUi::OpenPauseMenu(HoGameScene *scene) {
    if (scene) new GamePauseMenu(scene);
}

} // namespace Mire
