// The game's application as the benchmarks that play it drive it: its widgets and scene looked at, a
// click through the window on an object, the loading scene clicked once it takes the click, and a player
// who has played before (the menu's play button leads straight into the game).
#pragma once

#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "frontend/LoadingScene.h"
#include "frontend/MirethorneApp.h"
#include "host/HostWindow.h"
#include "objects/Text.h"
#include "platform/KWindow.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"

#include <string>

class GameDriver : public Mire::MirethorneApp {
public:
    template <class T> T *Find() {
        for (Mire::Widget *widget : GetWidgetManager()->mWidgets)
            if (auto *found = dynamic_cast<T *>(widget)) return found;
        return nullptr;
    }
    Mire::HoGameScene *Scene() { return GetSceneManager() ? GetSceneManager()->GetCurrentScene() : nullptr; }
    std::string SceneId() {
        Mire::HoGameScene *scene = Scene();
        return scene ? scene->GetSceneId() : std::string();
    }
    // A left click through the window at an object's centre (a scene object's in the scene's view), taken
    // up by the next frame.
    void ClickAt(Mire::BaseGameObj *obj, bool sceneObject) {
        Mire::Vec2 at{obj->mX, obj->mY};
        if (sceneObject) at = obj->LocalToScene(0, 0);
        const Mire::Vec2 screen = obj->mScene->ViewToScreen(at.x, at.y, obj->mGuiLayer != 0);
        Host::Window *host = GetWindow()->getHostWindow();
        host->injectMouseMove(int(screen.x), int(screen.y));
        host->injectMouseButton(1, true, 1, int(screen.x), int(screen.y));
        host->injectMouseButton(1, false, 1, int(screen.x), int(screen.y));
    }
    // The loading scene clicked once it takes the click; clicked says whether that was done.
    void ClickLoadingWhenReady(bool &clicked) {
        Mire::LoadingScene *loading = clicked ? nullptr : Find<Mire::LoadingScene>();
        if (loading && loading->pressText && loading->GetSceneClock() > 3.05) {
            ClickAt(loading->pressText, false);
            clicked = true;
        }
    }
    // Makes the player, as one who has played before, in the per-user folder; false when it can't. Before
    // Init, which then reads the player as a start does.
    static bool AddPlayerWhoPlayedBefore(const std::wstring &name) {
        if (!Mire::AddUserProfile(name)) return false;
        Mire::SetGameVarInt(L"IS_FIRST_PLAY_CLICK", 1);
        Mire::Profile::GetInstance()->Save();
        Mire::Profile::GetInstance()->SetUserId(-1);
        Mire::Profile::GetInstance()->Clear();
        Mire::gCurrentUserId = -1;
        return true;
    }
};
