#include "frontend/MirethorneGameUi.h"

#include "frontend/GamePauseMenu.h"
#include "hints/StrategicGuideMenu.h"

namespace Mire {

void MirethorneGameUi::OpenPauseMenu(HoGameScene *scene) {
    if (scene) new GamePauseMenu(scene);
}

// The book stops the scene and belongs to it from now on.
void MirethorneGameUi::OpenStrategicGuide(HoGameScene *scene) {
    if (scene) new StrategicGuideMenu(scene);
}

} // namespace Mire
