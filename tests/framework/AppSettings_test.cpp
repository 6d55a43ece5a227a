// The application's settings: the shipped file under the user's, the six framework keys, typed
// accessors, writes (a failed one is logged) and the mute counts with the volumes they keep.
#include "tests/framework/AppFixture.h"

#include "framework/MireProfile.h"
#include "framework/MireProperties.h"
#include "platform/MireAppData.h"
#include "tests/framework/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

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

// Two players, Ann and Bob, made in a first run that closes with Ann selected; Bob played a minute
// before her.
class DamagedSettings : public AppTest::AppTreeTest {
protected:
    DamagedSettings() {
        ForgetThePlayer();
        auto first = MakeApp();
        EXPECT_TRUE(first->Init());
        EXPECT_TRUE(Mire::AddUserProfile(L"Ann"));
        EXPECT_TRUE(Mire::AddUserProfile(L"Bob"));
        EXPECT_TRUE(Mire::SwitchUser(0));
        first->Shutdown();
        const std::string bob = AppDataFolder() + "users/User_1.xml";
        std::filesystem::last_write_time(bob, std::filesystem::last_write_time(bob) - std::chrono::minutes(1));
        ForgetThePlayer();
    }
    ~DamagedSettings() override {
        if (app) app->Shutdown();
        ForgetThePlayer();
    }
    // A new process knows no player yet.
    static void ForgetThePlayer() {
        Mire::gCurrentUserId = -1;
        Mire::Profile::GetInstance()->SetUserId(-1);
    }
    void Start(const std::string &settings) {
        ASSERT_TRUE(MireTest::WriteFileBytes(AppDataFolder() + "settings.xml", settings));
        app = MakeApp();
        ASSERT_TRUE(app->Init());
    }
    std::unique_ptr<AppTest::TestApp> app;
};

// One value that can't be read costs only itself: the values after it and the selected player stay.
TEST_F(DamagedSettings, AValueThatCantBeReadCostsOnlyItself) {
    Start("<Properties>\n<Integer id=\"MusicVolume\">loud</Integer>\n<Integer id=\"SfxVolume\">30</Integer>\n"
          "<Integer id=\"LastUserId\">1</Integer>\n<String id=\"Language\">fr</String>\n</Properties>\n");
    EXPECT_EQ(app->GetMusicVolume(), 60); // the shipped file's
    EXPECT_EQ(app->GetSfxVolume(), 30);
    std::wstring language;
    EXPECT_TRUE(app->GetSettingString(L"Language", &language));
    EXPECT_EQ(language, L"fr");
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Bob");
    EXPECT_TRUE(Logged("Mire::MireAppBase::ReadSettings : WARNING : '" + AppDataFolder() +
                       "settings.xml' is damaged; the settings that could be read are kept."));
}

// A settings file that holds nothing (a crash right after it was replaced) keeps the player who
// played last, whose files were written last; a missing file is a first start and picks the last.
TEST_F(DamagedSettings, AnEmptyFileKeepsThePlayerWhoPlayedLast) {
    Start("");
    EXPECT_FALSE(app->noPlayer);
    EXPECT_EQ(Mire::gCurrentUserId, 0);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
    app->Shutdown();
    app.reset();
    ForgetThePlayer();
    std::filesystem::remove(AppDataFolder() + "settings.xml");
    app = MakeApp();
    ASSERT_TRUE(app->Init());
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Bob");
}

// A settings file of 4 GiB (sparse) is damaged without being read: the start reads far less than it, and
// keeps the player who played last.
TEST_F(DamagedSettings, AFileFarLargerThanAnyTheGameWritesIsNeverRead) {
    const std::string settings = AppDataFolder() + "settings.xml";
    ASSERT_TRUE(MireTest::WriteFileBytes(settings, ""));
    std::filesystem::resize_file(settings, uint64_t(4) << 30);
    const uint64_t before = MireTest::BytesReadSoFar();
    app = MakeApp();
    ASSERT_TRUE(app->Init());
    EXPECT_LT(MireTest::BytesReadSoFar() - before, uint64_t(Mire::kLargestAppDataFileBytes));
    EXPECT_TRUE(Logged("Mire::MireAppBase::ReadSettings : WARNING : '" + settings +
                       "' is damaged; the settings that could be read are kept."));
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
    app->Shutdown();
    app.reset();
    EXPECT_LT(std::filesystem::file_size(settings), uint64_t(Mire::kLargestAppDataFileBytes));
}

// Temporary files of settings writes the process's end interrupted go at the next start.
TEST_F(AppSettings, StartingRemovesTheTemporariesOfInterruptedWrites) {
    ASSERT_TRUE(MireTest::WriteFileBytes(UserSettings() + ".tmp-Xy12Z9", "<Prop"));
    ASSERT_TRUE(MireTest::WriteFileBytes(AppDataFolder() + "BestTime.xml.tmp-000000", ""));
    app.ReadSettings();
    EXPECT_FALSE(std::filesystem::exists(UserSettings() + ".tmp-Xy12Z9"));
    EXPECT_FALSE(std::filesystem::exists(AppDataFolder() + "BestTime.xml.tmp-000000"));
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
