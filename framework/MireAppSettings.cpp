// The application's machine settings (settings.xml over the shipped defaults), its typed setting
// accessors, the default properties and the global music and effect volumes.
#include "framework/MireAppBase.h"

#include "framework/MireProfile.h"
#include "framework/MireProperties.h"
#include "framework/MireSaveNotice.h"
#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "host/softdevice/SoftLibrary.h"
#include "media/KSound.h"
#include "media/MireMusicManager.h"
#include "platform/KLog.h"
#include "platform/MireAppData.h"

namespace Mire {

namespace {
const wchar_t kShippedSettings[] = L"res/resdb/settings.xml";
const wchar_t kSettingsFile[] = L"settings.xml";

std::wstring UserSettingsPath() {
    const std::wstring folder = GetAppDataFolder();
    return folder.empty() ? std::wstring() : folder + kSettingsFile;
}
} // namespace

void MireAppBase::ReadSettings() {
    if (!settings) settings = std::make_unique<MireProperties>();
    // The player list keeps "LastUserId" among the settings.
    SetUserListSettings(settings.get());
    {
        MirePropertiesParser parser(settings.get());
        parser.ParsePropertiesFile(kShippedSettings);
    }
    const std::wstring userPath = UserSettingsPath();
    if (!userPath.empty()) {
        // Writes the process's end interrupted (the settings', the best times') left their temporaries.
        Host::RemoveInterruptedWrites(Host::WideToUtf8(GetAppDataFolder()));
        MirePropertiesParser parser(settings.get());
        // A file far larger than the game ever writes there is damaged, and is not read.
        const bool tooLarge = Host::FileSize(Host::WideToUtf8(userPath)) > kLargestAppDataFileBytes;
        if (tooLarge ||
            (!parser.ParsePropertiesFile(userPath) && Host::FileExists(Host::WideToUtf8(userPath)))) {
            // A damaged file keeps every value that could be read. The player who played last is the
            // one whose files were written last.
            KLog::write("Mire::MireAppBase::ReadSettings : WARNING : '%s' is damaged; the settings that could "
                        "be read are kept.",
                        Host::WideToUtf8(userPath).c_str());
            if (!settings->HasInteger(L"LastUserId")) settings->SetInteger(L"LastUserId", LastSavedUserId());
        }
    }
    ApplyVolumeSettings();
    // Threads of the software device's drawing; 0 or none leaves the count to the machine's cores.
    int drawThreads = 0;
    GetSettingInteger(L"DrawThreads", &drawThreads);
    Host::SoftLibrary::SetDrawThreads(drawThreads);
}

void MireAppBase::ApplyVolumeSettings() {
    const MireProperties &store = *settings;
    if (store.HasBoolean(L"IsWindowed")) windowed = store.GetBoolean(L"IsWindowed", windowed);
    if (store.HasInteger(L"MusicVolume")) musicVolume = store.GetInteger(L"MusicVolume", musicVolume);
    if (store.HasInteger(L"SfxVolume")) sfxVolume = store.GetInteger(L"SfxVolume", sfxVolume);
    if (store.HasBoolean(L"Muted")) muteCount = store.GetBoolean(L"Muted", false) ? 1 : 0;
    if (store.HasBoolean(L"WaitForVSync")) waitForVSync = store.GetBoolean(L"WaitForVSync", waitForVSync);
    if (store.HasBoolean(L"IsBuferedRender"))
        bufferedRender = store.GetBoolean(L"IsBuferedRender", bufferedRender);
}

bool MireAppBase::WriteSettingsFile() {
    const std::wstring path = UserSettingsPath();
    MirePropertiesWriter writer(settings.get());
    const bool written = !path.empty() && writer.WritePropertiesFile(path);
    // The writer says why; this says that the player's settings are not saved.
    if (!written)
        KLog::write("Mire::MireAppBase::WriteSettings : ERROR : Couldn't write the settings to '%s'.",
                    Host::WideToUtf8(path).c_str());
    ReportSaveResult(SaveKind::Settings, written, path);
    return written;
}

void MireAppBase::WriteSettings() {
    if (!settings) return;
    settings->SetBoolean(L"IsWindowed", windowed);
    settings->SetInteger(L"MusicVolume", musicVolume);
    settings->SetInteger(L"SfxVolume", sfxVolume);
    // A mute the game made itself (automatic) is not the player's choice and is not saved.
    settings->SetBoolean(L"Muted", muteCount > autoMuteCount);
    settings->SetBoolean(L"WaitForVSync", IsVSyncActive());
    settings->SetBoolean(L"IsBuferedRender", bufferedRender);
    WriteSettingsFile();
}

bool MireAppBase::LoadProperties() {
    if (!defaults) defaults = std::make_unique<MireProperties>();
    MirePropertiesParser parser(defaults.get());
    return parser.ParsePropertiesFile(defaultPropertiesPath);
}

bool MireAppBase::GetSettingStringVector(const std::wstring &key, std::vector<std::wstring> *value) {
    if (!settings || !value || !settings->HasStringVector(key)) return false;
    *value = settings->GetStringVector(key);
    return true;
}

bool MireAppBase::GetSettingString(const std::wstring &key, std::wstring *value) {
    if (!settings || !value || !settings->HasString(key)) return false;
    *value = settings->GetString(key, L"");
    return true;
}

bool MireAppBase::GetSettingInteger(const std::wstring &key, int *value) {
    if (!settings || !value || !settings->HasInteger(key)) return false;
    *value = settings->GetInteger(key, 0);
    return true;
}

bool MireAppBase::GetSettingBoolean(const std::wstring &key, bool *value) {
    if (!settings || !value || !settings->HasBoolean(key)) return false;
    *value = settings->GetBoolean(key, false);
    return true;
}

bool MireAppBase::SetSettingString(const std::wstring &key, const std::wstring &value, bool saveNow) {
    if (!settings) return false;
    settings->SetString(key, value);
    if (saveNow) WriteSettingsFile();
    return true;
}

bool MireAppBase::SetSettingInteger(const std::wstring &key, int value, bool saveNow) {
    if (!settings) return false;
    settings->SetInteger(key, value);
    if (saveNow) WriteSettingsFile();
    return true;
}

bool MireAppBase::SetSettingBoolean(const std::wstring &key, bool value, bool saveNow) {
    if (!settings) return false;
    settings->SetBoolean(key, value);
    if (saveNow) WriteSettingsFile();
    return true;
}

void MireAppBase::SetSfxVolume(int volume, bool keep) {
    sfxVolume = volume;
    if (soundManager) {
        const int level = muteCount > 0 ? 0 : volume;
        if (muteCount <= 0 && (volume < 0 || volume > 100)) {
            KLog::write("Mire::MusicSoundBase::SetGlobalSoundVolume: WARNING : Invalid sound volume.");
        } else {
            sfxPercent = level;
            KSound::setGlobalVolumes(musicPercent, sfxPercent);
            sfxVolume = level;
        }
    }
    if (keep) sfxVolume = volume;
}

void MireAppBase::SetMusicVolume(int volume, bool keep) {
    const int before = musicVolume;
    musicVolume = volume;
    if (musicManager) {
        const int level = muteCount > 0 ? 0 : volume;
        if (muteCount <= 0 && (volume < 0 || volume > 100)) {
            KLog::write("Mire::MusicSoundBase::SetGlobalMusicVolume: WARNING : Invalid music volume.");
        } else {
            musicPercent = level;
            KSound::setGlobalVolumes(musicPercent, sfxPercent);
            musicVolume = level;
        }
    }
    if (keep) musicVolume = before;
}

// Muting applies level 0 but keeps the player's volumes, so that unmuting brings them back.
void MireAppBase::Mute(bool automatic) {
    ++muteCount;
    if (automatic) ++autoMuteCount;
    SetMusicVolume(musicVolume, true);
    SetSfxVolume(sfxVolume, true);
}

void MireAppBase::Unmute(bool automatic) {
    if (muteCount > 0) {
        --muteCount;
        if (automatic && autoMuteCount > 0) --autoMuteCount;
    }
    SetMusicVolume(musicVolume, true);
    SetSfxVolume(sfxVolume, true);
}

} // namespace Mire
