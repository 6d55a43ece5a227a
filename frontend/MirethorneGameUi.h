// Mire::MirethorneGameUi: the game's in-game interface, with the hooks the front end fills in (the
// pause menu opened by the menu button, the strategy guide opened by the guide button). The application
// installs it for the whole run. Main thread only.
#pragma once

#include "gameui/GameUi.h"

namespace Mire {

class MirethorneGameUi : public GameUi {
public:
    void OpenPauseMenu(HoGameScene *scene) override;
    void OpenStrategicGuide(HoGameScene *scene) override;
};

} // namespace Mire
