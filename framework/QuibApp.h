// Mire::QuibApp: the developer's layer over the framework's application object: random seeding, the
// resource list, string table and sound-effect table loading, language-dependent defaults, the
// pre-end symbols of the line layout, the music track helper, the player's cursor choices and the hooks
// through which the scene, interface and hint layers reach the game above them. The game's application
// class derives from it; gApp points at the one object and TheApp() gives it with this type.
#pragma once

#include "framework/MireAppBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KBatch;

namespace Mire {

class HintSystemHooks;
class StringTable;
class Widget;

// Characters that may not begin a line (read from preEndSymbols.xml by LoadPreEndSymbols).
struct PreEndSymbolTable {
    static constexpr int kCapacity = 256;
    bool present = false;
    int count = 0;
    uint32_t symbols[kCapacity] = {};
};
extern PreEndSymbolTable gPreEndSymbols;
void LoadPreEndSymbols();

// The batch every particle emitter draws through; made by LoadResourcesAndStrings.
extern KBatch *gParticleBatch;

// A switch that may be set before the application exists for the mini-games' hint-or-skip button; the
// game's application clears it when it is made.
extern bool gMiniGameButtonSwitch;

class QuibApp : public MireAppBase {
public:
    QuibApp();
    ~QuibApp() override;

    bool Init() override;
    void AfterUpdate() override;
    // The framework's debug keys, then Control with 1 to 4 (4 switches the text objects' debug frames).
    bool HandleDebugKey(int keyCode) override;
    void ApplyScreenMode(bool windowedMode) override;
    void SetMusicVolume(int volume, bool flag) override;
    bool LoadProperties() override;

    // Parses the resource list (res/resdb/resources.xml for an empty path), then makes the string
    // table, the particle batch and the sound-effect table. The result is the resource list's.
    virtual bool LoadResourcesAndStrings(const std::string &path = std::string());
    virtual void HandleAppScreenState(int) {}
    virtual void ReservedHook2(int) {}
    virtual bool IsWindowedMode() { return IsWindowed(); }
    virtual void PlayMusicTrack(int streamId, float fade, bool loop, bool useSoundVolume);
    virtual void ShowShadowOverlay() {}
    virtual void OnIncrementalLoadDone() {}
    // Called by a closing scene with itself; the game class builds the next screen.
    virtual void GoToStartScene(Widget *) {}

    // Hooks the layers above the framework call; the game class gives them their meaning. The defaults
    // keep a framework-only application working: a 4:3 screen, a stored screen state and fade flag,
    // the "VoiceVolume" setting and scene music left alone.
    virtual bool IsWideScreen() { return false; }
    // The next top-level screen (0 the requested scene, 1 main menu, 2 the saved game, 4 credits) and
    // whether a fade-in is pending with it.
    virtual int GetAppScreenState() { return appScreenState; }
    virtual void SetAppScreenState(int state) { appScreenState = state; }
    virtual bool GetScreenFadeFlag() { return screenFadeFlag; }
    virtual void SetScreenFadeFlag(bool on) { screenFadeFlag = on; }
    virtual int GetVoiceVolume();
    // Fade the scene's music channels out while a voiced monologue speaks, and back afterwards.
    virtual void MuteSceneChannels() {}
    virtual void RestoreSceneChannels() {}
    // The hint system, or null when the game has none.
    virtual HintSystemHooks *GetHintSystem() { return nullptr; }

    // The player's cursor choice ("custom_cursors") and the standard cursors that stand in for the
    // scenes' animated ones when it is off.
    virtual bool IsCustomCursorsEnabled();
    virtual void UseStandardArrowCursor();
    virtual void UseStandardHandCursor();
    // The arrow with the walk picture of a direction digit 1..9 (or the zoom picture) drawn over it.
    virtual void UseWalkCursorImage(int direction);
    virtual void UseZoomCursorImage();
    // The game's own cursor pictures only: the system cursor hidden.
    virtual void HideSystemCursor();

    StringTable *GetStringTable() { return stringTable.get(); }
    const std::wstring &GetLanguage() const { return language; }
    void SetLanguage(const std::wstring &code) { language = code; }

    bool loadAllAtOnce = false;
    bool loadingAllowed = true;
    std::vector<std::wstring> incrementalGroups;
    std::vector<std::wstring> pendingNames;

protected:
    int loadingGroupIndex = 0;
    bool groupStarted = false;
    int incrementalSteps = 0;
    std::wstring language;
    std::unique_ptr<StringTable> stringTable;
    int appScreenState = 0;
    bool screenFadeFlag = false;

private:
    void ShowCursorPicture(const std::wstring &resourceId);
};

// The application object as the developer's layer; null when none exists or it is not a QuibApp.
QuibApp *TheApp();

// The text of the identifier in the application's string table; empty (after the missing-text box)
// when the table lacks it, empty without a table.
std::wstring GetLocalizedString(const std::wstring &id);

} // namespace Mire
