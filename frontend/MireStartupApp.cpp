/*
 * Runs the application from start to shutdown: it seeds the random generators, reads the profiles,
 * loads two picture groups and shows the logo splash. ShowShadowOverlay then starts a fade to
 * black, whose end callback swaps the splash for a title screen and fades back in. The application
 * object holds the splash pointer that Init sets and the callback clears. Volume changes pass
 * through the base class first, then set the ambience and voice streams again.
 */
#include "frontend/MireStartupApp.h"

#include "framework/MireGraphics.h"
#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "media/MireImage.h"
#include "media/MireMusicManager.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/SplashShowerWidget.h"
#include "platform/MireRandom.h"

#include <cstdlib>
#include <ctime>

namespace Mire {

namespace {

// The title screen: the menu background with the logo over it, filling the window.
class TitleScreen : public Widget {
public:
    explicit TitleScreen(ResourceManager *resources)
        : background(resources->GetImageIfLoaded(L"IMAGE_MENU_BACKGROUND")),
          logo(resources->GetImageIfLoaded(L"IMAGE_LOGO")) {}

    void Draw(Graphics *g) override {
        if (MireImage *picture = background.Get()) g->DrawImageStretched(picture, 0, 0, mWidth, mHeight);
        // The logo is centred across and ends 40 units above the bottom edge: a 400 by 200 picture
        // in a 1024 by 768 window lands at 312, 528.
        if (MireImage *picture = logo.Get())
            g->DrawImage(picture, (mWidth - picture->GetWidth()) / 2, mHeight - picture->GetHeight() - 40);
    }

private:
    SharedItemRef<MireImage> background;
    SharedItemRef<MireImage> logo;
};

// The end of the splash's fade to black: the logos give way to the title screen, which fades in.
void EndSplash() {
    auto *app = static_cast<StartupApp *>(gApp);
    if (SplashShowerWidget *splash = app->splash) {
        app->splash = nullptr;
        app->GetWidgetManager()->RemoveWidget(splash);
        app->SafeDeleteWidget(splash);
    }
    // The title looks its pictures up once, as it is built, and takes only loaded ones, so Init
    // must have loaded their group by now; Draw skips a picture that is absent.
    auto *title = new TitleScreen(app->GetResourceManager());
    title->Resize(0, 0, app->GetWidth(), app->GetHeight());
    app->GetWidgetManager()->AddWidget(title);
    app->GetWidgetManager()->SetFocus(title);
    new ShadowSceneWidget(FadeFromBlack, nullptr, nullptr, 600, 100);
}

} // namespace

StartupApp::StartupApp() {
    SetVersionKey(L"1.0");
    SetAppId(L"Veil of Quorn: Mirethorne Collector's Edition");
    SetAppFolderName(L"VeilOfQuorn_Mirethorne_ce");
    SetWindowSize(1024, 768);
    waitForVSync = false;
    alphaTestReference = 1;
    debugMode = false;
    startLoadingThread = false;
}

bool StartupApp::Init() {
    SeedRandomGenerator(static_cast<uint32_t>(std::time(nullptr)));
    CSeedRand(static_cast<unsigned>(std::time(nullptr)));
    // A failure here ends Init before any profile is read or the splash exists.
    if (!MireAppBase::Init()) return false;
    LoadPreEndSymbols();
    profilesDamaged = CheckUserProfiles();
    noPlayer = !SelectLastUser();
    LoadResourcesAndStrings();
    ResourceManager *resources = GetResourceManager();
    // Pictures load through the application's image cache.
    resources->SetImageManager(GetImageManager());
    resources->LoadGroup(L"map");
    // Set between the two loads, so the flag is on for the second group but isn't set here for the
    // first.
    gBinaryAtlases = true;
    resources->LoadGroup(L"menu");

    splash = new SplashShowerWidget(this);
    return true;
}

void StartupApp::ShowShadowOverlay() {
    new ShadowSceneWidget(FadeToBlack, nullptr, &EndSplash, 600, 100);
}

void StartupApp::SetMusicVolume(int volume, bool flag) {
    QuibApp::SetMusicVolume(volume, flag);
    ApplySpecialStreamVolumes();
}

void StartupApp::SetSfxVolume(int volume, bool keep) {
    QuibApp::SetSfxVolume(volume, keep);
    ApplySpecialStreamVolumes();
}

void StartupApp::ApplySpecialStreamVolumes() {
    MusicManager *music = GetMusicManager();
    if (!music) return;
    // An empty stream is simply not playing (asking it would log a warning).
    auto playing = [music](int id) { return music->GetSoundInstance(id) && music->IsStreamPlaying(id); };
    if (playing(kAmbienceStream)) music->SetStreamVolume(kAmbienceStream, GetSfxVolume());
    if (playing(kVoiceStream)) music->SetStreamVolume(kVoiceStream, GetVoiceVolume());
}

void StartupApp::StartMusicTrack(int streamId) {
    if (streamId == kAmbienceStream || streamId == kVoiceStream) return;
    PlayMusicTrack(streamId, 0.3f, true, false);
}

void StartupApp::PreShutdown() {
    Profile::GetInstance()->Save();
    WidgetManager *manager = GetWidgetManager();
    // The front is read afresh on each pass, so no iterator outlives a removal; the loop ends only
    // because RemoveWidget shortens the list.
    while (!manager->mWidgets.empty()) {
        Widget *widget = manager->mWidgets.front();
        manager->RemoveWidget(widget);
        delete widget;
    }
    // The groups go after the widgets, since a title screen holds references to its pictures until
    // it is deleted.
    GetResourceManager()->UnloadGroup(L"menu");
    GetResourceManager()->UnloadGroup(L"map");
}

} // namespace Mire
