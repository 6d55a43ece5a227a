// Mire::MirethorneGameUi: the game's in-game interface, with the hooks the front end fills in (the
// pause menu opened by the menu button). The application installs it for the whole run. Main thread only.
#pragma once

#include "gameui/GameUi.h"

namespace Mire {

class MirethorneGameUi : public GameUi {
public:
    void OpenPauseMenu(HoGameScene *scene) override;
};

} // namespace Mire
