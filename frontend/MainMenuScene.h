// Mire::MainMenuScene: the main menu as it stands until the menu's own screen is built: the menu
// background and the logo over it, with the arrow cursor. The application shows it after the loading
// scene and keeps a pointer to it while it lives. Main thread only.
#pragma once

#include "scenes/XmlScene.h"

namespace Mire {

class MainMenuScene : public XmlScene {
public:
    explicit MainMenuScene(QuibApp *app);
    ~MainMenuScene() override;
};

} // namespace Mire
