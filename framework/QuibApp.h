// Mire::QuibApp: the developer's layer over the framework's application object: random seeding, the
// resource list, string table and sound-effect table loading, language-dependent defaults, the
// pre-end symbols of the line layout and the music track helper. The game's application class derives
// from it; gApp points at the one object.
#pragma once

#include "framework/MireAppBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KBatch;

namespace Mire {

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

class QuibApp : public MireAppBase {
public:
    QuibApp();
    ~QuibApp() override;

    bool Init() override;
    void AfterUpdate() override;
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
};

// The text of the identifier in the application's string table; empty (after the missing-text box)
// when the table lacks it, empty without a table.
std::wstring GetLocalizedString(const std::wstring &id);

} // namespace Mire
