// Mire::MirethorneApp: the game's one application object. It gives the game its identity and window
// size, loads what the game needs at start-up, runs the top-level screens (logo splash, loading scene,
// main menu, the game through the scene manager, credits), plays the music table and fades the music
// channels around voiced monologues. The entry point owns the object; gApp and TheApp() point at it.
#pragma once

#include "framework/QuibApp.h"
#include "objects/QuibMovieWidget.h"

#include <memory>
#include <string>

namespace Mire {

class GameUi;
class HintSystem;
class MainMenuScene;
class SceneManager;
class SplashShowerWidget;
class SystemBoxDialogs;
class VertexAnimationManager;

// Where the story of the current save slot begins again: the main story at the first place of its
// chapter (the third chapter begins at the pier, the first two share the places of the first), the
// bonus chapter at its first place. Empty for a mini-game replayed from the bonus menu, which has no
// story around it.
std::string ChapterFirstPlace();

// The window size and wide-screen flag chosen for a desktop of width x height pixels.
struct GameWindowSize {
    int width = 1024, height = 768;
    bool wideScreen = false;
};
GameWindowSize ChooseGameWindowSize(int desktopWidth, int desktopHeight);

class MirethorneApp : public QuibApp {
public:
    // Streams of the music manager with a meaning of their own: the scene's ambience (effects volume),
    // voices (voice volume), and the music table's first and last track.
    static constexpr int kAmbienceStream = 0, kVoiceStream = 1, kFirstTrack = 4, kLastTrack = 10;

    // Ends the main menu's intro video: the menu closes to its next screen and the music fades out.
    class FirstQuibMovieListener : public QuibMovieWidget_Callbacks {
    public:
        explicit FirstQuibMovieListener(MirethorneApp *owner) : app(owner) {}
        void OnMovieClosed() override;
        void OnMovieFinishing() override;
        MirethorneApp *app;
    };

    MirethorneApp();
    ~MirethorneApp() override;

    bool Init() override;
    void PreShutdown() override;
    // The music manager's report of a stream that stopped by itself: a music track plays again.
    void StartMusicTrack(int streamId) override;
    void AppLostFocus() override;
    void UpdateSmooth(float ticks) override;
    // The game has no debug keys.
    bool HandleDebugKey(int) override { return false; }
    void SetMusicVolume(int volume, bool flag) override;
    void SetSfxVolume(int volume, bool keep) override;
    void GoToStartScene(Widget *closingScene) override;
    // The splash's last logo was shown: a fade to black, then the loading scene.
    void ShowShadowOverlay() override;
    // The player's cursor choice, kept as the setting "custom_cursors".
    void EnableCustomCursors(bool on) override;
    virtual void SetVoiceVolume(int volume);
    int GetVoiceVolume() override;

    bool IsWideScreen() override { return wideScreen; }
    // The one hint system, for the whole run.
    HintSystemHooks *GetHintSystem() override;
    HintSystem *GetHints() const { return hintSystem.get(); }
    void MuteSceneChannels() override;
    void RestoreSceneChannels() override;

    // The music-channel fade: streams 4..10 that play move from the loudest one's volume to the target.
    void StartChannelFade(int targetVolume, float seconds);
    void StepChannelFade(float ticks);
    bool IsChannelFadeActive() const { return channelFade.active; }

    // Loads streams 4..10 and 2 from the music table (nothing without sound output).
    void LoadMusicTable();

    SceneManager *GetSceneManager() const { return sceneManager; }
    VertexAnimationManager *GetVertexAnimationManager() const { return vertexAnimations.get(); }
    SplashShowerWidget *GetSplash() const { return splash; }
    // The game's own dialogs for the error boxes the system couldn't show.
    SystemBoxDialogs *GetSystemBoxDialogs() const { return systemBoxDialogs.get(); }
    FirstQuibMovieListener *GetFirstMovieListener() { return &firstMovieListener; }

    // The start-up check set players or save slots aside: the main menu says so, and whether their files
    // were missing, damaged or both.
    bool profileDamaged = false;
    bool profileFilesMissing = false, profileFilesDamaged = false;
    bool noPlayerSelected = false;
    bool moviePlaying = false;
    MainMenuScene *mainMenu = nullptr;

private:
    friend void EndOfSplash();

    struct ChannelFade {
        int from = 0, to = 0;
        float elapsed = 0, duration = 0;
        bool active = false;
    };

    // What the first frame doesn't draw: line layout, player profiles, music, the resource list and
    // strings, the start-up group, the scenes' lists and animations, the later logos, the particle batch.
    void LoadAfterFirstFrame() override;
    void ApplySpecialStreamVolumes();
    bool IsStreamLive(int id);

    FirstQuibMovieListener firstMovieListener{this};
    std::unique_ptr<HintSystem> hintSystem;
    std::unique_ptr<GameUi> gameUi;
    std::unique_ptr<SystemBoxDialogs> systemBoxDialogs;
    SceneManager *sceneManager = nullptr;
    std::unique_ptr<VertexAnimationManager> vertexAnimations;
    SplashShowerWidget *splash = nullptr;
    bool wideScreen = false;
    ChannelFade channelFade;
};

// The splash-end step: the splash goes, the scene manager and the loading scene come, the theme plays.
void EndOfSplash();

} // namespace Mire
