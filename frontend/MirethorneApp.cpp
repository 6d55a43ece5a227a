#include "frontend/MirethorneApp.h"

#include "framework/MireProfile.h"
#include "framework/MireProperties.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "frontend/LoadingScene.h"
#include "frontend/CreditsScene.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneGameUi.h"
#include "frontend/SystemBoxDialogs.h"
#include "gameui/GameUi.h"
#include "hints/HintSystem.h"
#include "media/KSound.h"
#include "media/KTrueText.h"
#include "media/MireMusicManager.h"
#include "gameui/InventoryPanel.h"
#include "objects/LightMap.h"
#include "objects/MagicParticleBinding.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/SplashShowerWidget.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneFolders.h"
#include "scenes/SceneManager.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace Mire {

namespace {

struct MusicTrack {
    int stream;
    const wchar_t *path;
};

// Loaded in this order by Init.
const MusicTrack kMusicTable[] = {
    {4, L"Res/Sounds/Music/main_theme.ogg"},     {5, L"Res/Sounds/Music/minigame_theme_4.ogg"},
    {10, L"Res/Sounds/Music/ho_theme_1_1.ogg"},  {2, L"Res/Sounds/Music/rolick_intro1_1.ogg"},
    {6, L"Res/Sounds/Music/ingame_theme_5.ogg"}, {7, L"Res/Sounds/Music/ingame_theme_6_CE.ogg"},
    {8, L"Res/Sounds/Music/7_theme.ogg"},        {9, L"Res/Sounds/Music/ingame_theme_8.ogg"},
};

constexpr float kChannelFadeSeconds = 0.3f;

MirethorneApp *Game() {
    return dynamic_cast<MirethorneApp *>(gApp);
}

// The scene the game opens: the one the player's file names ("CH1-Compartment" for a new player). One
// that can't be shown (a stale id without a folder and no generic scene, or a folder whose scene file is
// missing or can't be read) would leave the player on a black or empty screen at every start: the
// player is told, and the game goes on at the first place of the chapter, which the file names from
// then on, so that the next start says nothing. Empty when that place can't be shown either: the main
// menu then.
std::string ChooseStartScene(const SceneManager &scenes) {
    const std::string stored = NarrowString(GetGameVarString(L"CURENT_SCENE", L"CH1-Compartment"));
    if (scenes.CanShow(stored)) return stored;
    const std::string first = ChapterFirstPlace();
    const bool goesOn = !first.empty() && scenes.CanShow(first);
    const std::string text = goesOn ? FormatString("can't open scene \"%s\", the game goes on at \"%s\"",
                                                   stored.c_str(), first.c_str())
                                    : FormatString("can't open scene \"%s\"", stored.c_str());
    KLog::write("MirethorneApp: %s", text.c_str());
    KMiscTools::showMessageBox("Error", text.c_str());
    if (!goesOn) return std::string();
    SetGameVarString(L"CURENT_SCENE", WidenString(first));
    Profile::GetInstance()->Save();
    return first;
}

} // namespace

std::string ChapterFirstPlace() {
    switch (Profile::GetInstance()->GetSaveSlot()) {
    case 0:
        return GetGameVarInt(L"IS_THE_THIRD_CHAPTER_STARTED", 0) != 0 ? "CH3-Pier" : "CH1-Compartment";
    case 1:
        return "CE-MorganaRoom";
    default:
        return std::string();
    }
}

GameWindowSize ChooseGameWindowSize(int desktopWidth, int desktopHeight) {
    GameWindowSize size;
    if (desktopWidth <= 0 || desktopHeight <= 0) return size; // unknown desktop: the 4:3 window
    const float aspect = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
    if (aspect <= 1.4) return size;
    size.wideScreen = true;
    if (aspect <= 1.7) {
        if (desktopWidth <= 1280)
            size.width = 1024, size.height = 640;
        else
            size.width = 1280, size.height = 768;
    } else if (desktopWidth >= 1600) {
        size.width = 1360, size.height = 768;
    } else if (desktopWidth > 1360) {
        size.width = 1280, size.height = 720;
    } else {
        size.width = 1024, size.height = 600;
    }
    return size;
}

void MirethorneApp::FirstQuibMovieListener::OnMovieClosed() {
    if (app->mainMenu) app->mainMenu->mClosing = true;
    app->moviePlaying = false;
    if (MusicManager *music = app->GetMusicManager()) music->FadeOutAllStreams(0.3f);
}

void MirethorneApp::FirstQuibMovieListener::OnMovieFinishing() {
    new ShadowSceneWidget(FadeToBlack, nullptr, nullptr, 600, 100);
}

MirethorneApp::MirethorneApp() : hintSystem(std::make_unique<HintSystem>()) {
    SetVersionKey(L"1.0");
    SetAppId(L"Veil of Quorn: Mirethorne Collector's Edition");
    SetAppFolderName(L"VeilOfQuorn_Mirethorne_ce");
    int desktopWidth = 0, desktopHeight = 0;
    KWindow::getDesktopSize(desktopWidth, desktopHeight);
    const GameWindowSize size = ChooseGameWindowSize(desktopWidth, desktopHeight);
    SetWindowSize(size.width, size.height);
    wideScreen = size.wideScreen;
    SetColorDepth(32);
    waitForVSync = false;
    debugMode = false;
    startLoadingThread = false;
    alphaTestReference = 1;
    appScreenState = 0;
    screenFadeFlag = false;
    // The particle library lives from here to the end of the run.
    AcquireParticleLibrary(this);
    gMiniGameButtonSwitch = false;
    InitInvSqrtTable();
    // The scenes build their in-game interface through this factory while the game runs.
    gameUi = std::make_unique<MirethorneGameUi>();
    SetGameUiFactory(gameUi.get());
    systemBoxDialogs = std::make_unique<SystemBoxDialogs>(this);
}

MirethorneApp::~MirethorneApp() {
    if (GetGameUiFactory() == gameUi.get()) SetGameUiFactory(nullptr);
    hintSystem.reset();
    ReleaseParticleLibrary();
}

HintSystemHooks *MirethorneApp::GetHintSystem() {
    return hintSystem.get();
}

bool MirethorneApp::Init() {
    const auto now = static_cast<uint32_t>(std::time(nullptr));
    SeedRandomGenerator(now);
    CSeedRand(now);
    if (!MireAppBase::Init()) return false;
    // The first frame shows the first logo: everything else may wait until it is on the screen.
    KLog::write("MirethorneApp::Init: logo splash");
    splash = new SplashShowerWidget(this);
    ScheduleStartWork();
    return true;
}

void MirethorneApp::LoadAfterFirstFrame() {
    // The outline fonts draw printable ASCII and, besides, the main menu's greeting.
    const std::wstring greeting = MainMenuScene::kGreeting;
    KTrueText::buildGlyphSet(std::u16string(greeting.begin(), greeting.end()).c_str());
    KLog::write("MirethorneApp::Init: line-breaking characters");
    LoadPreEndSymbols();
    KLog::write("MirethorneApp::Init: player profiles");
    ProfileLoss loss;
    profileDamaged = CheckUserProfiles(&loss);
    profileFilesMissing = loss.missing;
    profileFilesDamaged = loss.damaged;
    noPlayerSelected = !SelectLastUser();
    KLog::write("MirethorneApp::Init: music table");
    LoadMusicTable();
    KLog::write("MirethorneApp::Init: resources and strings");
    LoadResourcesAndStrings();
    ResourceManager *resources = GetResourceManager();
    resources->SetImageManager(GetImageManager());
    KLog::write("MirethorneApp::Init: resource group map");
    resources->LoadGroup(L"map");
    KLog::write("MirethorneApp::Init: inventory pictures");
    InventoryPanel::RegisterItemImages(resources, L"Res/images/InvItems/", GetStringTable());
    KLog::write("MirethorneApp::Init: scene resource lists");
    ParseScenePackages(resources);
    KLog::write("MirethorneApp::Init: vertex animations");
    vertexAnimations = std::make_unique<VertexAnimationManager>();
    {
        // The scene manager lists the scene folders; it is made for good only after the splash.
        SceneManager folders;
        std::vector<std::wstring> paths;
        folders.GetSceneFolders(paths);
        for (const std::wstring &path : paths)
            vertexAnimations->AddFolder(path + L"/VAO");
    }
    vertexAnimations->LoadAll();
    gBinaryAtlases = true;
    KLog::write("MirethorneApp::Init: later logos");
    if (splash) splash->LoadPictures();
    KLog::write("MirethorneApp::Init: particle batch");
    CreateParticleBatch();
}

void MirethorneApp::PreShutdown() {
    // Before the start-up's work no player's file was read: there is nothing to write back. After it, the
    // player's slot is saved, and so is any slot left in this run that was damaged or removed meanwhile.
    if (!IsStartPending()) {
        Profile::GetInstance()->Save();
        Profile::GetInstance()->WriteBackLeftSlots();
    }
    WidgetManager *manager = GetWidgetManager();
    // Scenes may queue objects and widgets for deletion as they go; those are deleted at the frame's end.
    while (!manager->mWidgets.empty()) {
        Widget *widget = manager->mWidgets.front();
        manager->RemoveWidget(widget);
        if (!IsQueuedForDelete(widget)) delete widget;
    }
    ProcessDeferredDeletes();
    splash = nullptr;
    sceneManager = nullptr;
    mainMenu = nullptr;
    GetResourceManager()->UnloadGroup(L"");
}

void MirethorneApp::LoadMusicTable() {
    MusicManager *music = GetMusicManager();
    if (!gSoundAvailable || !music) return;
    for (const MusicTrack &track : kMusicTable)
        music->LoadStream(track.stream, track.path);
}

void EndOfSplash() {
    MirethorneApp *app = Game();
    if (!app) return;
    // The loading scene and the cursor need what the start-up loads after the first frame.
    app->FinishStart();
    WidgetManager *manager = app->GetWidgetManager();
    if (SplashShowerWidget *splash = app->splash) {
        app->splash = nullptr;
        manager->RemoveWidget(splash);
        app->SafeDeleteWidget(splash);
    }
    if (!app->sceneManager) {
        app->sceneManager = new SceneManager();
        app->sceneManager->Resize(0, 0, 0, 0);
        manager->AddWidget(app->sceneManager);
    }
    // From here on the scenes draw their own cursor.
    app->SetCursorImage(0, app->GetResourceManager()->GetImage(L"IMAGE_CURSOR_NONE").Get());
    app->SetCursor(0);
    KUserInput::hideMouseCursor();
    app->PlayMusicTrack(4, 0.3f, true, false);
    auto *loading = new LoadingScene(app);
    loading->Resize(0, 0, app->GetWidth(), app->GetHeight());
    manager->AddWidget(loading);
    manager->SetFocus(loading);
}

void MirethorneApp::ShowShadowOverlay() {
    new ShadowSceneWidget(FadeToBlack, nullptr, &EndOfSplash, 600, 100);
}

void MirethorneApp::GoToStartScene(Widget *closingScene) {
    if (dynamic_cast<MainMenuScene *>(closingScene)) GetResourceManager()->UnloadGroup(L"mainmenu");
    if (auto *game = dynamic_cast<HoGameScene *>(closingScene)) game->UnloadSceneVao();
    WidgetManager *manager = GetWidgetManager();
    QuibScene *next = nullptr;
    switch (appScreenState) {
    case 0:
        if (sceneManager) sceneManager->ShowRequestedScene();
        break;
    case 1:
        next = new MainMenuScene(this);
        break;
    case 4:
        next = new CreditsScene(this);
        break;
    case 2: {
        const std::string start = sceneManager ? ChooseStartScene(*sceneManager) : std::string();
        if (!start.empty()) {
            sceneManager->ChangeScene(start, 0);
            appScreenState = 0;
        } else if (sceneManager) {
            // Nothing of the story can be shown: back to the menu rather than a black screen.
            appScreenState = 1;
            next = new MainMenuScene(this);
        } else {
            appScreenState = 0;
        }
        break;
    }
    default: // nothing for an unknown state
        break;
    }
    if (next) {
        next->Resize(0, 0, GetWidth(), GetHeight());
        manager->AddWidget(next);
        manager->SetFocus(next);
    }
    if (screenFadeFlag) {
        new ShadowSceneWidget(FadeFromBlack, nullptr, nullptr, 600, 100);
        screenFadeFlag = false;
    }
    if (closingScene) {
        if (closingScene == mainMenu) mainMenu = nullptr;
        manager->RemoveWidget(closingScene);
        SafeDeleteWidget(closingScene);
    }
}

void MirethorneApp::StartMusicTrack(int streamId) {
    // The ambience and the voices end for good; tracks stay silent while the intro video plays.
    if (moviePlaying || streamId == kAmbienceStream || streamId == kVoiceStream) return;
    PlayMusicTrack(streamId, 0.3f, true, false);
}

bool MirethorneApp::IsStreamLive(int id) {
    MusicManager *music = GetMusicManager();
    // An empty stream is simply not playing (asking it would log a warning).
    return music && music->GetSoundInstance(id) && music->IsStreamPlaying(id);
}

void MirethorneApp::ApplySpecialStreamVolumes() {
    MusicManager *music = GetMusicManager();
    if (IsStreamLive(kAmbienceStream)) music->SetStreamVolume(kAmbienceStream, GetSfxVolume());
    if (IsStreamLive(kVoiceStream)) music->SetStreamVolume(kVoiceStream, GetVoiceVolume());
}

void MirethorneApp::SetMusicVolume(int volume, bool flag) {
    QuibApp::SetMusicVolume(volume, flag);
    ApplySpecialStreamVolumes();
}

void MirethorneApp::SetSfxVolume(int volume, bool keep) {
    QuibApp::SetSfxVolume(volume, keep);
    ApplySpecialStreamVolumes();
}

void MirethorneApp::EnableCustomCursors(bool on) {
    SetSettingBoolean(L"custom_cursors", on, false);
}

void MirethorneApp::SetVoiceVolume(int volume) {
    SetSettingInteger(L"VoiceVolume", volume, false);
    if (IsStreamLive(kVoiceStream)) GetMusicManager()->SetStreamVolume(kVoiceStream, volume);
}

int MirethorneApp::GetVoiceVolume() {
    int volume = 50;
    return GetSettingInteger(L"VoiceVolume", &volume) ? volume : 50;
}

void MirethorneApp::MuteSceneChannels() {
    StartChannelFade(0, kChannelFadeSeconds);
}

void MirethorneApp::RestoreSceneChannels() {
    StartChannelFade(GetMusicVolume(), kChannelFadeSeconds);
}

void MirethorneApp::StartChannelFade(int targetVolume, float seconds) {
    int loudest = -1;
    for (int id = kFirstTrack; id <= kLastTrack; ++id)
        if (IsStreamLive(id)) loudest = std::max(loudest, GetMusicManager()->GetCurrentStreamVolume(id));
    if (loudest < 0) return; // nothing plays: a fade already running goes on
    channelFade.from = loudest;
    channelFade.to = targetVolume;
    channelFade.elapsed = 0;
    channelFade.duration = seconds;
    channelFade.active = true;
}

void MirethorneApp::StepChannelFade(float ticks) {
    if (!channelFade.active) return;
    channelFade.elapsed += ticks * 0.01f;
    int value = channelFade.to;
    // A fade of no length (or a negative one) has nothing to interpolate: the target applies at once.
    // Steps summed in float fall a hair short of their total; half a millisecond counts as arrived.
    if (channelFade.elapsed >= channelFade.duration - 0.0005f || channelFade.duration <= 0) {
        channelFade.elapsed = std::max(channelFade.duration, 0.0f);
        channelFade.active = false;
    } else {
        value = static_cast<int>(channelFade.from + (channelFade.to - channelFade.from) *
                                                        channelFade.elapsed / channelFade.duration);
    }
    for (int id = kFirstTrack; id <= kLastTrack; ++id)
        if (IsStreamLive(id)) GetMusicManager()->SetStreamVolume(id, value);
}

void MirethorneApp::AppLostFocus() {
    QuibApp::AppLostFocus();
    auto *overlay = new ShadowSceneWidget(PauseOverlay, nullptr, nullptr, 400, 100);
    overlay->UpdateSmooth(1);
}

void MirethorneApp::UpdateSmooth(float ticks) {
    QuibApp::UpdateSmooth(ticks);
    StepChannelFade(ticks);
    systemBoxDialogs->Update();
}

} // namespace Mire
