// The application's settings: the shipped file under the user's, the six framework keys, typed
// accessors, writes (a failed one is logged) and the mute counts with the volumes they keep.
#include "tests/framework/AppFixture.h"

#include "framework/MireProperties.h"
#include "tests/framework/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AppSettings : public AppTest::AppTreeTest {
protected:
    AppSettings() { std::filesystem::current_path(dataDir); }
    std::string UserSettings() const { return AppDataFolder() + "settings.xml"; }
    AppTest::TestApp app{clock};
};

TEST_F(AppSettings, DefaultsStayWithoutAnySettingsFile) {
    std::filesystem::remove(dataDir + "/Res/resdb/settings.xml");
    app.ReadSettings();
    EXPECT_EQ(app.GetMusicVolume(), 85);
    EXPECT_EQ(app.GetSfxVolume(), 85);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_FALSE(app.IsVSyncActive()); // the game class's choice stays
    EXPECT_TRUE(app.IsWindowed());
}

TEST_F(AppSettings, TheUserFileOverridesOnlyWhatItHolds) {
    Write("Res/resdb/settings.xml", "<Properties>\n<Integer id=\"MusicVolume\">60</Integer>\n"
                                    "<Boolean id=\"IsWindowed\">false</Boolean>\n"
                                    "<Boolean id=\"WaitForVSync\">false</Boolean>\n</Properties>\n");
    ASSERT_TRUE(MireTest::WriteFileBytes(UserSettings(),
                                         "<Properties>\n<Integer id=\"SfxVolume\">40</Integer>\n"
                                         "<Boolean id=\"Muted\">true</Boolean>\n"
                                         "<String id=\"Name\">Ann</String>\n</Properties>\n"));
    app.ReadSettings();
    EXPECT_EQ(app.GetMusicVolume(), 60);
    EXPECT_EQ(app.GetSfxVolume(), 40);
    EXPECT_FALSE(app.IsWindowed());
    EXPECT_FALSE(app.IsVSyncActive());
    EXPECT_TRUE(app.IsMuted());

    int number = 0;
    bool flag = false;
    std::wstring text;
    EXPECT_FALSE(app.GetSettingInteger(L"Name", &number)); // only a String entry has that key
    EXPECT_TRUE(app.GetSettingString(L"Name", &text));
    EXPECT_EQ(text, L"Ann");
    EXPECT_FALSE(app.GetSettingBoolean(L"Muted", nullptr));

    // Not saved now: the file changes only at the next write.
    EXPECT_TRUE(app.SetSettingBoolean(L"Hints", true, false));
    EXPECT_EQ(MireTest::ReadFileBytes(UserSettings()).find("Hints"), std::string::npos);
    EXPECT_TRUE(app.SetSettingInteger(L"Level", 3, true));
    const std::string written = MireTest::ReadFileBytes(UserSettings());
    EXPECT_NE(written.find("<Integer id=\"Level\">3</Integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Boolean id=\"Hints\">true</Boolean>"), std::string::npos) << written;
    EXPECT_TRUE(app.GetSettingBoolean(L"Muted", &flag));
}

TEST_F(AppSettings, WithoutAStoreTheAccessorsAnswerFalse) {
    int number = 0;
    EXPECT_FALSE(app.GetSettingInteger(L"MusicVolume", &number));
    EXPECT_FALSE(app.SetSettingInteger(L"MusicVolume", 1, true));
    app.WriteSettings();
    EXPECT_FALSE(std::filesystem::exists(UserSettings()));
}

TEST_F(AppSettings, OnlyThePlayersOwnMuteIsSavedAndUnmutingRestoresTheVolumes) {
    app.ReadSettings();
    app.MakeSoundManagers();
    app.SetSfxVolume(70, false);
    app.SetMusicVolume(50, false);

    app.Mute(true); // the game's own mute, e.g. while a video plays
    app.WriteSettings();
    EXPECT_NE(MireTest::ReadFileBytes(UserSettings()).find("<Boolean id=\"Muted\">false</Boolean>"),
              std::string::npos);
    app.Mute(false); // the player's
    app.WriteSettings();
    const std::string written = MireTest::ReadFileBytes(UserSettings());
    EXPECT_NE(written.find("<Boolean id=\"Muted\">true</Boolean>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Integer id=\"SfxVolume\">70</Integer>"), std::string::npos) << written;

    app.Unmute(false);
    app.Unmute(true);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.GetSfxVolume(), 70);
    EXPECT_EQ(app.GetMusicVolume(), 50);
}

// A game started with the player's mute saved applies level 0 but keeps the volumes: they are
// written back as they were and come back when the player unmutes.
TEST_F(AppSettings, StartingMutedKeepsTheVolumes) {
    ASSERT_TRUE(MireTest::WriteFileBytes(UserSettings(),
                                         "<Properties>\n<Integer id=\"SfxVolume\">40</Integer>\n"
                                         "<Integer id=\"MusicVolume\">30</Integer>\n"
                                         "<Boolean id=\"Muted\">true</Boolean>\n</Properties>\n"));
    app.SetDataFolder(std::wstring(dataDir.begin(), dataDir.end()));
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(app.GetSfxVolume(), 40);
    EXPECT_EQ(app.GetMusicVolume(), 30);
    app.WriteSettings();
    const std::string written = MireTest::ReadFileBytes(UserSettings());
    EXPECT_NE(written.find("<Integer id=\"SfxVolume\">40</Integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Integer id=\"MusicVolume\">30</Integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Boolean id=\"Muted\">true</Boolean>"), std::string::npos) << written;

    app.Unmute(false);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.GetSfxVolume(), 40);
    EXPECT_EQ(app.GetMusicVolume(), 30);
}

TEST_F(AppSettings, AnInvalidVolumeIsStoredButNotApplied) {
    MireTest::LogCapture log;
    app.MakeSoundManagers();
    app.SetSfxVolume(140, false);
    EXPECT_EQ(app.GetSfxVolume(), 140);
    EXPECT_TRUE(log.Has("Mire::MusicSoundBase::SetGlobalSoundVolume: WARNING : Invalid sound volume."));
}

TEST_F(AppSettings, AFailedWriteIsLogged) {
    MireTest::LogCapture log;
    app.ReadSettings();
    std::filesystem::create_directories(UserSettings()); // a folder where the file should go
    app.WriteSettings();
    EXPECT_TRUE(log.Has("Mire::MireAppBase::WriteSettings : ERROR : Couldn't write the settings to '" +
                        UserSettings() + "'."));
}

} // namespace
