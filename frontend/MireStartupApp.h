// Mire::StartupApp: the start-up stand-in for the game's application class. It does in the
// framework's hooks what the game's class will do (identity, window, resources, profiles, no debug
// keys) and shows the logo splashes and then a title screen made of the placeholder tree's pictures,
// so that the game runs whole until the front end brings Mire::MirethorneApp. The entry point owns the
// one object.
#pragma once

#include "framework/QuibApp.h"

namespace Mire {

class SplashShowerWidget;

class StartupApp : public QuibApp {
public:
    StartupApp();

    bool Init() override;
    void PreShutdown() override;
    // The game passes no debug key on: none of the framework's debug keys acts (Ctrl+D still toggles
    // the debug mode, which then shows nothing).
    bool HandleDebugKey(int) override { return false; }
    // The splash's hand-over: a fade to black, then the title screen.
    void ShowShadowOverlay() override;

    // The framework's volumes, then streams 0 (ambience, at the effects volume) and 1 (voices, at the
    // voice volume) again when they play: they don't follow the music volume.
    void SetMusicVolume(int volume, bool flag) override;
    void SetSfxVolume(int volume, bool keep) override;
    // A music track that ended is played again; the ambience and voice streams 0 and 1 are not.
    void StartMusicTrack(int streamId) override;

    bool profilesDamaged = false;
    bool noPlayer = false;
    // The logo splash until its fade to black has ended.
    SplashShowerWidget *splash = nullptr;

    static constexpr int kAmbienceStream = 0, kVoiceStream = 1;

private:
    void ApplySpecialStreamVolumes();
};

} // namespace Mire
