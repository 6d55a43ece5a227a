#include "frontend/MainMenuScene.h"

#include "framework/MireResourceManager.h"
#include "frontend/MirethorneApp.h"

namespace Mire {

MainMenuScene::MainMenuScene(QuibApp *app) : XmlScene(app) {
    if (auto *game = dynamic_cast<MirethorneApp *>(app)) game->mainMenu = this;
    if (ResourceManager *resources = app ? app->GetResourceManager() : nullptr) {
        resources->LoadGroup(L"menu");
        resources->LoadGroup(L"mainmenu");
    }
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    SpriteDesc background;
    background.id = L"IMAGE_MENU_BACKGROUND";
    background.x = 640, background.y = 384, background.width = 1280, background.height = 768;
    background.layer = 30;
    CreateSprite(background);
    SpriteDesc logo;
    logo.id = L"IMAGE_LOGO";
    logo.x = 640, logo.y = 600, logo.width = 512, logo.height = 256;
    logo.layer = 20;
    CreateSprite(logo);
}

MainMenuScene::~MainMenuScene() {
    if (auto *game = dynamic_cast<MirethorneApp *>(GetApp()); game && game->mainMenu == this)
        game->mainMenu = nullptr;
}

} // namespace Mire
