/*
 * Brings up the developer's layer of the application and feeds its loading in small steps. Init
 * runs the base class's start and then reads the pre-end symbols; LoadResourcesAndStrings builds
 * the string table that GetLocalizedString later reaches through TheApp. AfterUpdate advances
 * loading by at most one sound or one group item a call, unless everything is wanted at once, and
 * ends in OnIncrementalLoadDone. Each cursor choice sets the custom picture switch, the cursor
 * shape and the system cursor's visibility together. The particle batch and the symbol table are
 * globals, so they are shared beyond the object.
 */
#include "framework/QuibApp.h"

#include "framework/MireCursor.h"
#include "framework/MireDebug.h"
#include "framework/MireProperties.h"
#include "framework/MireResourceManager.h"
#include "framework/MireStringTable.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "media/KSound.h"
#include "media/MireImage.h"
#include "media/MireMusicManager.h"
#include "media/MireSfxTable.h"
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KMiscTools.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <ctime>

namespace Mire {

PreEndSymbolTable gPreEndSymbols;
KBatch *gParticleBatch = nullptr;
bool gMiniGameButtonSwitch = false;

QuibApp::QuibApp() {
    // A new application has a new, empty sample manager: the effect table's ids start again.
    ResetSfxTable();
}

QuibApp::~QuibApp() {
    stringTable.reset();
    // The batch is a global that this object owns. It is set to null after the delete because
    // LoadResourcesAndStrings makes a batch only when the pointer is null.
    delete gParticleBatch;
    gParticleBatch = nullptr;
}

bool QuibApp::Init() {
    // The seed counts whole seconds, so two starts within the same second draw the same random
    // sequence. The symbols are read even when the base start fails; only the base's result is
    // returned.
    CSeedRand(static_cast<unsigned>(std::time(nullptr)));
    const bool result = MireAppBase::Init();
    LoadPreEndSymbols();
    return result;
}

bool QuibApp::HandleDebugKey(int keyCode) {
    if (MireAppBase::HandleDebugKey(keyCode)) return true;
    const bool control = KUserInput::isKeyDown(kKeyControlLeft) || KUserInput::isKeyDown(kKeyControl);
    return HandleDeveloperKey(keyCode, control);
}

bool QuibApp::LoadProperties() {
    // The path is set before the base call, and language must be set before that. With "de" it
    // becomes Res/resdb/Local/de/default.xml; an empty language leaves the path as it was.
    if (!language.empty()) defaultPropertiesPath = L"Res/resdb/Local/" + language + L"/default.xml";
    return MireAppBase::LoadProperties();
}

bool QuibApp::LoadResourcesAndStrings(const std::string &path) {
    bool parsed = false;
    if (resourceManager) {
        const std::wstring list = path.empty() ? std::wstring(L"res/resdb/resources.xml") : WidenString(path);
        parsed = resourceManager->ParseResourcesFile(list);
        // A failed list is reported but does not stop the method: strings, batch and sounds are
        // still loaded, and false is returned at the end.
        if (!parsed)
            KMiscTools::showMessageBoxW(L"Resourse.xml Error!!!", resourceManager->GetFailureText().c_str());
    }

    const std::wstring strings = language.empty() ? std::wstring(L"res/resdb/strings.xml")
                                                  : L"res/resdb/local/" + language + L"/strings.xml";
    // A second call replaces the table and destroys the old one, so a pointer from GetStringTable
    // must not be kept across it.
    stringTable = std::make_unique<StringTable>(strings, L"en");

    if (!gParticleBatch) {
        gParticleBatch = KFactory::createKBatch();
        // 500 quads of the untransformed 2D vertices the emitters add.
        if (gParticleBatch) gParticleBatch->reserveQuads(500);
    }

    LoadSfxTable();
    return parsed;
}

void QuibApp::ApplyScreenMode(bool windowedMode) {
    MireAppBase::ApplyScreenMode(windowedMode);
    if (!widgetManager) return;
    for (Widget *widget : widgetManager->mWidgets)
        widget->ScreenResized(GetWidth(), GetHeight());
}

void QuibApp::SetMusicVolume(int volume, bool) {
    if (musicManager) {
        // Muting works through the global percentage, not through the stored volume. With
        // muteCount 1 and volume 40 the percentage is 0, yet 40 is still stored and given to the
        // streams, so the player's choice survives the mute.
        musicPercent = muteCount > 0 ? 0 : 100;
        KSound::setGlobalVolumes(musicPercent, sfxPercent);
    }
    musicVolume = volume;
    if (musicManager) musicManager->SetAllStreamsVolume(volume);
}

void QuibApp::PlayMusicTrack(int streamId, float fade, bool loop, bool useSoundVolume) {
    if (!gSoundAvailable || !musicManager) return;
    musicManager->SetStreamVolume(streamId, useSoundVolume ? sfxVolume : musicVolume);
    musicManager->PlayStream(streamId, loop, fade);
}

void QuibApp::AfterUpdate() {
    // This branch ignores the groups and pending names: it loads all remaining sounds in one call
    // and runs the done hook on every pass while the flag is set.
    if (loadAllAtOnce) {
        incrementalLoading = false;
        while (LoadNextSfx()) {
        }
        OnIncrementalLoadDone();
        return;
    }
    const bool groupsLeft = loadingGroupIndex < static_cast<int>(incrementalGroups.size());
    if (groupsLeft || !pendingNames.empty()) {
        // Once only pending names are left, no further group may start; the last branch of the
        // method allows loading again. Sounds go first, and a group item is tried only in a pass
        // where no sound was loaded.
        if (!groupsLeft) loadingAllowed = false;
        bool step = LoadNextSfx();
        if (!step && loadingAllowed && groupsLeft && resourceManager) {
            const std::wstring &group = incrementalGroups[loadingGroupIndex];
            if (!groupStarted) {
                resourceManager->StartGroupLoad(group);
                groupStarted = true;
            }
            step = resourceManager->LoadNextGroupItem();
            if (!step) {
                // Everything is in memory: this pass only records the group as loaded.
                if (!resourceManager->HadError()) resourceManager->LoadGroup(group);
                // The index moves on even after an error, so one bad group cannot hold up the
                // rest. With two groups it goes 0, 1, 2, and at 2 no groups are left.
                groupStarted = false;
                ++loadingGroupIndex;
            }
        }
        // With no sound and no group left, the names are dropped, which lets the next pass reach
        // the finishing lines below.
        if (!step && !groupsLeft) pendingNames.clear();
        if (step) ++incrementalSteps;
        return;
    }
    incrementalLoading = false;
    loadingAllowed = true;
    OnIncrementalLoadDone();
}

void LoadPreEndSymbols() {
    XMLParser parser;
    if (!parser.OpenFile(std::wstring(L"Res/resdb/preEndSymbols.xml"))) return;
    std::wstring text;
    XMLElement element;
    bool inPreEnd = false;
    // A start tag turns collecting on only for PreEnd, and any end tag turns it off, so text after
    // a nested element is passed over. Each accepted text replaces the one before: the last one
    // wins.
    while (parser.NextElement(&element)) {
        if (element.type == XMLElement::TYPE_START)
            inPreEnd = element.value == L"PreEnd";
        else if (element.type == XMLElement::TYPE_END)
            inPreEnd = false;
        else if (element.type == XMLElement::TYPE_TEXT && inPreEnd)
            text = element.value;
    }
    if (text.empty()) return;
    gPreEndSymbols.present = true;
    // Texts beyond the capacity are cut: 300 characters fill 256 entries and the rest are dropped.
    const int count = text.size() < PreEndSymbolTable::kCapacity ? static_cast<int>(text.size())
                                                                 : PreEndSymbolTable::kCapacity;
    gPreEndSymbols.count = count;
    for (int i = 0; i < count; ++i)
        gPreEndSymbols.symbols[i] = static_cast<uint32_t>(text[i]);
}

QuibApp *TheApp() {
    return dynamic_cast<QuibApp *>(gApp);
}

int QuibApp::GetVoiceVolume() {
    return settings ? settings->GetInteger(L"VoiceVolume", 50) : 50;
}

bool QuibApp::IsCustomCursorsEnabled() {
    // An absent setting reads as off, with the store's warning.
    return settings && settings->GetBoolean(L"custom_cursors");
}

void QuibApp::UseStandardArrowCursor() {
    // Naming the base class makes its own version run, even if a derived class overrides the
    // method.
    MireAppBase::EnableCustomCursors(false);
    SetCursor(kCursorArrow);
    KUserInput::showMouseCursor();
}

void QuibApp::UseStandardHandCursor() {
    MireAppBase::EnableCustomCursors(false);
    SetCursor(kCursorHand);
    KUserInput::showMouseCursor();
}

// The system arrow stays visible and the picture is drawn centred on the mouse over it.
void QuibApp::ShowCursorPicture(const std::wstring &resourceId) {
    SetCursor(kCursorArrow);
    KUserInput::showMouseCursor();
    // Without a resource manager the picture is null, and the arrow is still selected and shown.
    MireImage *picture = resourceManager ? resourceManager->GetImage(resourceId).Get() : nullptr;
    MireAppBase::EnableCustomCursors(true);
    SetCursorImage(kCursorArrow, picture);
    SetCursor(kCursorArrow);
    KUserInput::showMouseCursor();
}

void QuibApp::UseWalkCursorImage(int direction) {
    ShowCursorPicture(FormatString(L"IMAGE_NOT_CUSTOM_WALK_%d", direction));
}

void QuibApp::UseZoomCursorImage() {
    ShowCursorPicture(L"IMAGE_NOT_CUSTOM_ZOOM");
}

void QuibApp::HideSystemCursor() {
    MireAppBase::EnableCustomCursors(false);
    SetCursor(kCursorNone);
    KUserInput::hideMouseCursor();
}

std::wstring GetLocalizedString(const std::wstring &id) {
    QuibApp *app = TheApp();
    StringTable *table = app ? app->GetStringTable() : nullptr;
    // The two-argument overload is called here, so this is not a recursion.
    return table ? GetLocalizedString(*table, id) : std::wstring();
}

} // namespace Mire
