#include "framework/MireProfile.h"

#include "framework/MireProperties.h"
#include "host/HostFiles.h"
#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
#include "platform/MireRandom.h"
#include "tests/framework/LogCapture.h"
#include "tests/support/FifoSupport.h"
#include "tests/support/PlayerFileKinds.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Mire::Profile;

std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

std::wstring Wide(const std::string &text) {
    return std::wstring(text.begin(), text.end());
}

// The check value computed independently: the units of each text, low byte first.
struct CrcInput {
    std::vector<unsigned char> bytes;
    CrcInput &Text(const std::string &ascii) {
        for (char c : ascii)
            Unit(uint16_t(c));
        return *this;
    }
    CrcInput &Unit(uint16_t u) {
        bytes.push_back(u & 0xFF);
        bytes.push_back(u >> 8);
        return *this;
    }
    int Value() const { return int32_t(Mire::ComputeCrc32(bytes.size(), bytes.data())); }
};

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(Folder() + "users");
        std::filesystem::remove_all(Folder() + "elsewhere");
        std::filesystem::remove(Folder() + "BestTime.xml");
        Profile *profile = Profile::GetInstance();
        profile->SetSaveSlot(0);
        profile->SetUserId(-1);
        profile->Clear();
        Mire::gCurrentUserId = -1;
        Mire::SetUserListSettings(&settings);
        Mire::SetSceneVarScope(L"");
    }
    void TearDown() override { Mire::SetUserListSettings(nullptr); }

    static std::string Folder() { return Narrow(Mire::GetAppDataFolder()); }
    static std::string Main(int id) { return Folder() + "users/User_" + std::to_string(id) + ".xml"; }
    static std::string Backup(int id) { return Folder() + "users/bcp/User_" + std::to_string(id) + ".xml"; }
    static std::string Slot(int id, int slot, bool backup = false) {
        return Folder() + (backup ? "users/bcp/User_" : "users/User_") + std::to_string(id) + "_Slot_" +
               std::to_string(slot) + ".xml";
    }
    static bool Exists(const std::string &path) { return std::filesystem::exists(path); }
    static std::string Read(const std::string &path) { return MireTest::ReadFileBytes(path); }

    // Players named in order, each saved twice so that each has a backup, and one value of its own.
    void MakePlayers(const std::vector<std::wstring> &names) {
        for (const std::wstring &name : names) {
            ASSERT_TRUE(Mire::AddUserProfile(name));
            Mire::SetGameVarString(L"Owner", name);
            ASSERT_TRUE(Profile::GetInstance()->Save());
        }
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        Mire::ListUserNames(names);
        return names;
    }
    // Every file below users/ (temporary files included) with its content.
    static std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(Folder() + "users"))
            if (entry.is_regular_file()) files[entry.path().string()] = Read(entry.path().string());
        return files;
    }
    // A folder at the path, which a save can't replace, and a plain file where the folders of what is set
    // aside go, so that it can't be moved aside either: every save of that file fails.
    static void BlockWithAFolder(const std::string &path) {
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/inside");
        if (!Exists(Folder() + "users/removed"))
            ASSERT_TRUE(MireTest::WriteFileBytes(Folder() + "users/removed", "no room"));
    }
    // The start-up check as a new start runs it, no player current yet: what it found lost.
    static Mire::ProfileLoss CheckAsAtAStart() {
        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        Mire::ProfileLoss loss;
        EXPECT_EQ(Mire::CheckUserProfiles(&loss), loss.missing || loss.damaged);
        return loss;
    }
    static std::string Removed(int n, const std::string &name) {
        return Folder() + "users/removed/" + std::to_string(n) + "/" + name;
    }
    // Whether the damage check found the first player's file damaged (lines logged before the
    // capture began, while no log was open, may name other players).
    static bool Damaged(const MireTest::LogCapture &log) {
        return log.Has(
            "Mire::CheckUserProfiles :Warning: player file 0 is damaged; restoring it from its backup.");
    }

    Mire::MireProperties settings;
};

TEST_F(ProfileTest, NewPlayerFileAndCheckValue) {
    Profile *profile = Profile::GetInstance();
    ASSERT_TRUE(profile->CreateUser(0, L"Ann"));
    EXPECT_FALSE(Exists(Backup(0))); // nothing to back up yet
    const int crc = CrcInput().Text("UserName").Text("Ann").Value();
    const std::string first = "\xEF\xBB\xBF<Profile>\n\t<Integer id=\"zCRC32\" value=\"" +
                              std::to_string(crc) +
                              "\" />\n\t<String id=\"UserName\" value=\"Ann\" />\n</Profile>\n";
    EXPECT_EQ(Read(Main(0)), first);
    ASSERT_TRUE(profile->Save());
    EXPECT_EQ(Read(Backup(0)), first);
    EXPECT_EQ(Read(Main(0)), first);

    // Every kind, in the file's order (Integer, Float, String, Bool) and the check value's order
    // (Integer, Bool, String, Float); a value under "zCRC32" is replaced by the next save.
    profile->SetInteger(L"zCRC32", 5);
    profile->SetInteger(L"b", -3);
    profile->SetInteger(L"big", 0x12345);
    profile->SetFloat(L"f", 0.1);
    profile->SetFloat(L"neg", -70000.75);
    profile->SetFloat(L"tiny", 0.0000001);
    profile->SetFloat(L"wide", 16777217.0);
    profile->SetBool(L"t", true);
    profile->SetString(L"q", L"<\"x\" & 'y'>");
    ASSERT_TRUE(profile->Save());
    const int crc2 = CrcInput()
                         .Text("b")
                         .Unit(0xFFFD)
                         .Text("big")
                         .Unit(0x2345)
                         .Text("t")
                         .Unit(1)
                         .Text("UserName")
                         .Text("Ann")
                         .Text("q")
                         .Text("<\"x\" & 'y'>")
                         .Text("f")
                         .Unit(0)
                         .Text("neg")
                         .Unit(uint16_t(-70000 & 0xFFFF))
                         .Text("tiny")
                         .Unit(0)
                         .Text("wide")
                         .Unit(0) // 16777217 is held as 16777216: the check takes what the file holds
                         .Value();
    EXPECT_EQ(Read(Main(0)), "\xEF\xBB\xBF<Profile>\n"
                             "\t<Integer id=\"b\" value=\"-3\" />\n"
                             "\t<Integer id=\"big\" value=\"74565\" />\n"
                             "\t<Integer id=\"zCRC32\" value=\"" +
                                 std::to_string(crc2) +
                                 "\" />\n"
                                 "\t<Float id=\"f\" value=\"0.100000\" />\n"
                                 "\t<Float id=\"neg\" value=\"-70000.750000\" />\n"
                                 "\t<Float id=\"tiny\" value=\"0.000000\" />\n"
                                 "\t<Float id=\"wide\" value=\"16777216.000000\" />\n"
                                 "\t<String id=\"UserName\" value=\"Ann\" />\n"
                                 "\t<String id=\"q\" value=\"&lt;&quot;x&quot; &amp; &apos;y&apos;&gt;\" />\n"
                                 "\t<Bool id=\"t\" value=\"1\" />\n"
                                 "</Profile>\n");
    EXPECT_EQ(Read(Backup(0)), first);

    ASSERT_TRUE(profile->LoadUser(0, true));
    EXPECT_EQ(profile->GetFloat(L"f", 9), 0.1);
    EXPECT_EQ(profile->GetFloat(L"wide", 9), 16777216.0); // narrowed to single precision
    EXPECT_EQ(profile->GetFloat(L"tiny", 9), 0.0);
    EXPECT_EQ(profile->GetString(L"q", L""), L"<\"x\" & 'y'>");
    EXPECT_EQ(profile->GetUserName(), L"Ann");
}

TEST_F(ProfileTest, ReadingRulesOfHandWrittenFiles) {
    const std::string path = MireTest::MakeTempDir("profile") + "/p.xml";
    ASSERT_TRUE(MireTest::WriteFileBytes(
        path, "<Profile>\n"
              "<Integer id=\"dup\" value=\"1\"/><Integer id=\"dup\" value=\"2\"/>\n"
              "<Integer id=\"lead\" value=\"  -12abc\"/>\n"
              "<Integer id=\"huge\" value=\"99999999999\"/>\n"
              "<Integer id=\"none\" value=\"x\"/><Integer id=\"novalue\"/>\n"
              "<Float id=\"f\" value=\"2.5e1xyz\"/><Float id=\"nf\" value=\"abc\"/>\n"
              "<Bool id=\"b1\" value=\"True\"/><Bool id=\"b2\" value=\"yes\"/>\n"
              "<Bool id=\"b3\" value=\"TRUE\"/><Bool id=\"b4\" value=\"on\"/>\n"
              "<Other><String id=\"nested\" value=\"kept\"/></Other>\n"
              "<String id=\"s\" value=\"a\" <broken\n"
              "<String id=\"after\" value=\"lost\"/>\n"));
    Profile *profile = Profile::GetInstance();
    profile->SetInteger(L"old", 1);
    ASSERT_TRUE(profile->LoadFromFile(Wide(path)));
    EXPECT_EQ(profile->GetInteger(L"old", -1), -1);
    EXPECT_EQ(profile->GetInteger(L"dup", 0), 1);
    EXPECT_EQ(profile->GetInteger(L"lead", 0), -12);
    EXPECT_EQ(profile->GetInteger(L"huge", 0), 2147483647);
    EXPECT_EQ(profile->GetInteger(L"none", -1), 0);
    EXPECT_EQ(profile->GetInteger(L"novalue", -1), -1);
    EXPECT_EQ(profile->GetFloat(L"f", 0), 25.0);
    EXPECT_EQ(profile->GetFloat(L"nf", -1), 0.0);
    EXPECT_FALSE(profile->GetBool(L"b1", true));
    EXPECT_TRUE(profile->GetBool(L"b2", false));
    EXPECT_TRUE(profile->GetBool(L"b3", false));
    EXPECT_FALSE(profile->GetBool(L"b4", true));
    EXPECT_EQ(profile->GetString(L"nested", L""), L"kept");
    EXPECT_EQ(profile->GetString(L"after", L"absent"), L"absent");
    EXPECT_FALSE(profile->LoadFromFile(Wide(path + ".missing")));
    EXPECT_TRUE(profile->Integers().empty());
}

TEST_F(ProfileTest, PathForms) {
    Profile *profile = Profile::GetInstance();
    std::wstring path;
    profile->SetSaveSlot(3);
    profile->GetFilePath(path, 2);
    EXPECT_EQ(Narrow(path), Slot(2, 3));
    profile->GetBackupPath(path, 2);
    EXPECT_EQ(Narrow(path), Slot(2, 3, true));
    profile->GetFilePath(path, 1000);
    EXPECT_EQ(Narrow(path), Folder() + "BestTime.xml");
    profile->GetBackupPath(path, 1000);
    EXPECT_EQ(Narrow(path), Slot(1000, 3, true));
    Mire::GetUserFilePath(path, 4);
    EXPECT_EQ(Narrow(path), Main(4));
    EXPECT_EQ(profile->GetSaveSlot(), 3);
    profile->SetSaveSlot(0);
    profile->GetBackupPath(path, 7);
    EXPECT_EQ(Narrow(path), Backup(7));
    EXPECT_FALSE(profile->Save()); // no player
}

TEST_F(ProfileTest, ThreePlayersVariablesAndSaveSlots) {
    MakePlayers({L"Ann", L"Bob", L"Cid"});
    EXPECT_EQ(Mire::CountUserProfiles(), 3);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
    EXPECT_EQ(Mire::gCurrentUserId, 2);
    EXPECT_EQ(settings.GetInteger(L"LastUserId"), 2);

    ASSERT_TRUE(Mire::SwitchUser(0));
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
    Mire::SetSceneVarScope("CH1-Compartment");
    Mire::SetSceneVarInt(L"STATE", 3);
    Mire::SetSceneVarBool(L"IS_OPEN", true);
    Mire::SetSceneVarFloat(L"ANGLE", 0.1f);
    Mire::SetGameVarString(L"CURENT_SCENE", L"CH1-Compartment");
    ASSERT_TRUE(Mire::SwitchUser(1)); // saves Ann
    EXPECT_EQ(Mire::GetGameVarInt(L"CH1-Compartment_STATE", -1), -1);
    ASSERT_TRUE(Mire::SwitchUser(0));
    EXPECT_EQ(Mire::GetSceneVarInt(L"STATE", 0), 3);
    EXPECT_TRUE(Mire::GetSceneVarBool(L"IS_OPEN", false));
    EXPECT_EQ(Mire::GetSceneVarFloat(L"ANGLE", 0), 0.1f);
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"CH1-Compartment");

    // A slot without a file starts empty (no name in it) and is written at once; slots above 4 are 4.
    ASSERT_TRUE(Mire::SwitchSaveSlot(7));
    EXPECT_EQ(Profile::GetInstance()->GetSaveSlot(), 4);
    EXPECT_TRUE(Exists(Slot(0, 4)));
    EXPECT_EQ(Mire::GetSceneVarInt(L"STATE", -1), -1);
    EXPECT_EQ(Mire::GetGameVarString(L"UserName", L"none"), L"none");
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
    Mire::SetGameVarInt(L"REPLAY", 9);
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    EXPECT_EQ(Mire::GetSceneVarInt(L"STATE", 0), 3);
    EXPECT_EQ(Mire::GetGameVarInt(L"REPLAY", -1), -1);
    ASSERT_TRUE(Mire::SwitchSaveSlot(4));
    EXPECT_EQ(Mire::GetGameVarInt(L"REPLAY", -1), 9);
}

TEST_F(ProfileTest, DamagedFileIsRestoredSilentlyFromItsBackup) {
    MakePlayers({L"Ann", L"Bob", L"Cid"});
    const std::string good = Read(Main(1));
    std::string damaged = good;
    damaged.replace(damaged.find("Bob"), 3, "Bxb");
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(1), damaged));
    MireTest::LogCapture log;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Read(Main(1)), Read(Backup(1)));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
    EXPECT_TRUE(
        log.Has("Mire::CheckUserProfiles :Warning: player file 1 is damaged; restoring it from its backup."));
    for (const std::string &line : log.Lines())
        EXPECT_EQ(line.find("System: message box"), std::string::npos) << line;
    EXPECT_EQ(Profile::GetInstance()->GetUserId(), -1);
}

TEST_F(ProfileTest, StoredInitialValueCountsAsValid) {
    MakePlayers({L"Ann"});
    ASSERT_TRUE(MireTest::WriteFileBytes(
        Main(0), "<Profile><Integer id=\"zCRC32\" value=\"" + std::to_string(int32_t(Mire::kCrc32Initial)) +
                     "\"/><String id=\"UserName\" value=\"Edited\"/></Profile>"));
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Edited"}));
}

// A start checks the players' files and then loads the current one: the load takes what the check read
// only while the file holds the same bytes, and only once.
TEST_F(ProfileTest, TheLoadAfterTheCheckReadsTheFileAsItStandsThen) {
    MakePlayers({L"Ann"});
    Profile *profile = Profile::GetInstance();
    Mire::CheckUserProfiles();
    ASSERT_TRUE(profile->LoadUser(0, true));
    EXPECT_EQ(Mire::GetGameVarString(L"Owner", L""), L"Ann");
    EXPECT_TRUE(profile->HasValidChecksum());

    Mire::CheckUserProfiles();
    ASSERT_TRUE(MireTest::WriteFileBytes(
        Main(0), "<Profile><Integer id=\"zCRC32\" value=\"" + std::to_string(int32_t(Mire::kCrc32Initial)) +
                     "\"/><String id=\"UserName\" value=\"Edited\"/></Profile>"));
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(profile->LoadUser(0, true));
        EXPECT_EQ(Mire::GetGameVarString(L"UserName", L""), L"Edited") << load;
        EXPECT_EQ(Mire::GetGameVarString(L"Owner", L"none"), L"none") << load;
    }
}

TEST_F(ProfileTest, PlayerDamagedBeyondRepairIsDeletedAndLaterOnesMoveWithTheirBackups) {
    MakePlayers({L"Ann", L"Bob", L"Cid"});
    ASSERT_TRUE(Mire::SwitchSaveSlot(1)); // Cid gets a save slot, with a backup after a second save
    Mire::SetGameVarInt(L"InSlot", 1);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    const std::string cid = Read(Main(2)), cidBackup = Read(Backup(2)), cidSlot = Read(Slot(2, 1));
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(1), "not a profile"));
    ASSERT_TRUE(MireTest::WriteFileBytes(Backup(1), ""));

    ASSERT_TRUE(MireTest::WriteFileBytes(Slot(1, 2), "Bob's slot"));

    Mire::gCurrentUserId = -1; // a fresh start
    MireTest::LogCapture log;
    EXPECT_TRUE(Mire::CheckUserProfiles());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Cid"}));
    // Bob leaves the list, but his files are kept together in a folder of their own.
    EXPECT_EQ(Read(Removed(1, "User_1.xml")), "not a profile");
    EXPECT_EQ(Read(Removed(1, "bcp/User_1.xml")), "");
    EXPECT_EQ(Read(Removed(1, "User_1_Slot_2.xml")), "Bob's slot");
    EXPECT_TRUE(
        log.Has("Mire::CheckUserProfiles :Error: player file 1 and its backup are damaged; the player's "
                "files were moved to \"" +
                Folder() + "users/removed/1/\"."));
    EXPECT_EQ(Read(Main(1)), cid);
    EXPECT_EQ(Read(Backup(1)), cidBackup);
    EXPECT_EQ(Read(Slot(1, 1)), cidSlot);
    EXPECT_TRUE(Exists(Slot(1, 1, true)));
    for (const std::string &gone : {Main(2), Backup(2), Slot(2, 1), Slot(2, 1, true), Slot(1, 2)})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_EQ(settings.GetInteger(L"LastUserId"), 1);
    EXPECT_TRUE(Mire::SelectLastUser());
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Cid");
    EXPECT_EQ(Mire::GetGameVarString(L"Owner", L""), L"Cid");

    // A later damage of Cid's file restores Cid, not the deleted player.
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(1), "garbage"));
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Cid"}));
}

// A player whose file and backup are both damaged while the game runs is never played when chosen: it
// leaves the list as at start-up (or stays, when its files can't be moved aside), and the player that
// was current stays current, under its new number.
TEST_F(ProfileTest, ChoosingAPlayerDamagedBeyondRepairKeepsTheCurrentOne) {
    const struct {
        const char *name;
        int current;
        bool blocked; // nothing can be moved aside
        int currentAfter;
        std::vector<std::wstring> names;
    } cases[] = {
        {"the current player after it", 2, false, 1, {L"Ann", L"Cid"}},
        {"the current player before it", 0, false, 0, {L"Ann", L"Cid"}},
        {"files that can't be moved aside", 2, true, 2, {L"Ann", L"ErrorUserName", L"Cid"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakePlayers({L"Ann", L"Bob", L"Cid"});
        ASSERT_TRUE(Mire::SwitchUser(c.current));
        const std::wstring name = c.current == 0 ? L"Ann" : L"Cid";
        // What is left of Bob's file still reads: his name is gone.
        std::string bob = Read(Main(1));
        bob = bob.substr(0, bob.find("Owner") + 8);
        ASSERT_TRUE(MireTest::WriteFileBytes(Main(1), bob));
        ASSERT_TRUE(MireTest::WriteFileBytes(Backup(1), "<Profile"));
        if (c.blocked) {
            ASSERT_TRUE(MireTest::WriteFileBytes(Folder() + "users/removed", "in the way"));
        }

        MireTest::LogCapture log;
        bool damaged = false;
        EXPECT_FALSE(Mire::SwitchUser(1, &damaged));
        EXPECT_TRUE(damaged);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Mire::gCurrentUserId, c.currentAfter);
        EXPECT_EQ(settings.GetInteger(L"LastUserId"), c.currentAfter);
        EXPECT_EQ(Mire::GetCurrentUserName(), name);
        EXPECT_EQ(Mire::GetGameVarString(L"Owner", L""), name);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        if (c.blocked) {
            EXPECT_TRUE(log.Has("Mire::SwitchUser :Error: player file 1 and its backup are damaged, and its "
                                "files couldn't be moved aside; the player stays."));
            EXPECT_EQ(Read(Main(1)), bob);
        } else {
            EXPECT_TRUE(log.Has("Mire::SwitchUser :Error: player file 1 and its backup are damaged; the "
                                "player's files were moved to \"" +
                                Folder() + "users/removed/1/\"."));
            EXPECT_EQ(Read(Removed(1, "User_1.xml")), bob);
            EXPECT_EQ(Read(Removed(1, "bcp/User_1.xml")), "<Profile");
        }
        EXPECT_NE(Read(Main(c.currentAfter)).find("value=\"" + Narrow(name) + "\""), std::string::npos);
    }
}

TEST_F(ProfileTest, TwoOfFivePlayersLost) {
    MakePlayers({L"A", L"B", L"C", L"D", L"E"});
    for (int id : {1, 3}) {
        ASSERT_TRUE(MireTest::WriteFileBytes(Main(id), "x"));
        ASSERT_TRUE(MireTest::WriteFileBytes(Backup(id), "y"));
    }
    EXPECT_TRUE(Mire::CheckUserProfiles());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"C", L"E"}));
    EXPECT_EQ(settings.GetInteger(L"LastUserId"), 2);
    // The highest number goes first: D's files are the first set aside.
    EXPECT_EQ(Read(Removed(1, "User_3.xml")), "x");
    EXPECT_EQ(Read(Removed(2, "bcp/User_1.xml")), "y");
}

// Six decimals round 0.99999994 up to "1.000000" and 16777217 is held as 16777216: the check value
// takes each Float as the file holds it, so the file still checks after a restart, and saving the
// reloaded values again keeps it so.
TEST_F(ProfileTest, FloatsCheckAsTheFileHoldsThem) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarFloat(L"Angle", 0.99999994f);
    Profile::GetInstance()->SetFloat(L"Wide", 16777217.0);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    const std::string saved = Read(Main(0));
    ASSERT_NE(saved.find("<Float id=\"Angle\" value=\"1.000000\" />"), std::string::npos) << saved;

    MireTest::LogCapture log;
    Mire::gCurrentUserId = -1; // a restart
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Read(Main(0)), saved); // not rolled back to the backup
    ASSERT_TRUE(Mire::SelectLastUser());
    EXPECT_EQ(Mire::GetGameVarFloat(L"Angle", 0), 1.0f);
    EXPECT_TRUE(Profile::GetInstance()->HasValidChecksum());
    Mire::SetGameVarFloat(L"Angle", 0.99999994f);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    ASSERT_TRUE(Profile::GetInstance()->Save()); // the backup now holds it too
    Mire::gCurrentUserId = -1;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann"}));
    EXPECT_FALSE(Damaged(log));
}

// A file whose check value was computed from the Floats as read (hand-made, or saved before the
// check took them as written) stays valid.
TEST_F(ProfileTest, FloatsCheckedAsReadStayValid) {
    MakePlayers({L"Ann"});
    const int crc = CrcInput().Text("UserName").Text("Ann").Text("f").Unit(0).Value();
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(0), "<Profile><Integer id=\"zCRC32\" value=\"" +
                                                      std::to_string(crc) +
                                                      "\"/><Float id=\"f\" value=\"0.9999999999\"/>"
                                                      "<String id=\"UserName\" value=\"Ann\"/></Profile>"));
    MireTest::LogCapture log;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_FALSE(Damaged(log));
}

// Bytes outside Unicode in a value read as one U+FFFD each, and an F5 lead swallows nothing: the
// writer saves exactly that, so the saved file matches its own check value after a reload.
TEST_F(ProfileTest, InvalidUtf8InAVariableSurvivesSaveAndReload) {
    MakePlayers({L"Ann"});
    ASSERT_TRUE(MireTest::WriteFileBytes(
        Main(0), "\xEF\xBB\xBF<Profile><Integer id=\"zCRC32\" value=\"" +
                     std::to_string(int32_t(Mire::kCrc32Initial)) + // hand-edited: counts as checked
                     "\"/><String id=\"UserName\" value=\"Ann\"/><String id=\"Note\" value=\"a\xF5"
                     "bc\xF4\x90\x80\x80"
                     "d\"/></Profile>"));
    Profile *profile = Profile::GetInstance();
    ASSERT_TRUE(profile->LoadUser(0, true));
    const std::wstring note = L"a\uFFFDbc\uFFFD\uFFFD\uFFFD\uFFFDd";
    EXPECT_EQ(Mire::GetGameVarString(L"Note", L""), note);
    ASSERT_TRUE(profile->Save()); // with a check value of its own now
    ASSERT_TRUE(profile->Save());
    const std::string saved = Read(Main(0));

    MireTest::LogCapture log;
    Mire::gCurrentUserId = -1;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_FALSE(Damaged(log));
    EXPECT_EQ(Read(Main(0)), saved);
    ASSERT_TRUE(profile->LoadUser(0, true));
    EXPECT_EQ(Mire::GetGameVarString(L"Note", L""), note);
    EXPECT_TRUE(profile->HasValidChecksum());
    // A character beyond Unicode set by code is checked as the U+FFFD the file receives.
    Mire::SetGameVarString(L"Odd", std::wstring(1, wchar_t(0x140000)));
    ASSERT_TRUE(profile->Save());
    ASSERT_TRUE(profile->LoadUser(0, true));
    EXPECT_EQ(Mire::GetGameVarString(L"Odd", L""), L"\uFFFD");
    EXPECT_TRUE(profile->HasValidChecksum());
}

// A damaged main file brings back its own backup only: an intact save slot keeps its newer state,
// and a damaged one is restored with it.
TEST_F(ProfileTest, OnlyDamagedFilesAreRestored) {
    MakePlayers({L"Ann"});
    ASSERT_TRUE(Mire::SwitchSaveSlot(1));
    Mire::SetGameVarInt(L"InSlot", 1);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    Mire::SetGameVarInt(L"InSlot", 2);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    const std::string slot = Read(Slot(0, 1)), slotBackup = Read(Slot(0, 1, true));
    ASSERT_NE(slot, slotBackup);
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(0), "garbage"));
    Mire::gCurrentUserId = -1;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Read(Main(0)), Read(Backup(0)));
    EXPECT_EQ(Read(Slot(0, 1)), slot);

    ASSERT_TRUE(MireTest::WriteFileBytes(Main(0), "garbage"));
    ASSERT_TRUE(MireTest::WriteFileBytes(Slot(0, 1), "garbage too"));
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Read(Main(0)), Read(Backup(0)));
    EXPECT_EQ(Read(Slot(0, 1)), slotBackup);
}

// What a damaged slot file still reads (here a value before a cut) is never played nor signed: with no
// backup to restore it (a damaged one, or none at all), the file and its backup are moved aside, the player
// is told, and the slot starts empty. Whether the damage is found by the start-up check or by the load of a
// slot that was not left by the player current now. The log calls the backup damaged only where one stood.
TEST_F(ProfileTest, ADamagedSaveSlotIsSetAsideAndNeverSigned) {
    const std::string cut =
        "<Profile>\n\t<Integer id=\"BONUS\" value=\"5\" />\n\t<Integer id=\"zCRC32\" value=\"7";
    for (const bool atStartUp : {true, false})
        for (const bool backupStood : {true, false}) {
            SCOPED_TRACE(testing::Message() << (atStartUp ? "found at start-up" : "found by the load")
                                            << (backupStood ? ", its backup damaged" : ", no backup"));
            SetUp();
            MakePlayers({L"Ann", L"Bob"});
            ASSERT_TRUE(Mire::SwitchUser(0));
            ASSERT_TRUE(Mire::SwitchSaveSlot(2));
            Mire::SetGameVarInt(L"BONUS", 5);
            ASSERT_TRUE(Mire::SwitchSaveSlot(0));
            // Another player in between: what Ann's slot held when she left it is not kept for her.
            ASSERT_TRUE(Mire::SwitchUser(1));
            ASSERT_TRUE(Mire::SwitchUser(0));
            ASSERT_TRUE(MireTest::WriteFileBytes(Slot(0, 2), cut));
            if (backupStood) {
                ASSERT_TRUE(MireTest::WriteFileBytes(Slot(0, 2, true), "garbage"));
            } else {
                std::filesystem::remove(Slot(0, 2, true));
            }
            const std::string pair = backupStood
                                         ? " and its backup are damaged; they were moved to \""
                                         : " is damaged and its backup is missing; it was moved to \"";
            MireTest::LogCapture log;
            if (atStartUp) {
                Mire::gCurrentUserId = -1;
                Profile::GetInstance()->SetUserId(-1);
                EXPECT_TRUE(Mire::CheckUserProfiles());
                EXPECT_TRUE(log.Has("Mire::CheckUserProfiles :Error: save slot 2 of player 0" + pair +
                                    Folder() + "users/removed/1/\"."));
                ASSERT_TRUE(Mire::SwitchUser(0));
            }
            // The slot as the game opens it.
            ASSERT_TRUE(Mire::SwitchSaveSlot(2));
            EXPECT_EQ(Mire::GetGameVarInt(L"BONUS", -1), -1);
            EXPECT_EQ(Read(Removed(1, "User_0_Slot_2.xml")), cut);
            EXPECT_EQ(Exists(Removed(1, "bcp/User_0_Slot_2.xml")), backupStood);
            if (backupStood) {
                EXPECT_EQ(Read(Removed(1, "bcp/User_0_Slot_2.xml")), "garbage");
            }
            EXPECT_FALSE(Exists(Slot(0, 2, true)));
            if (!atStartUp) {
                EXPECT_TRUE(log.Has("Mire::Profile::LoadUser :Error: \"" + Slot(0, 2) + "\"" + pair +
                                    Folder() + "users/removed/1/\"."));
                EXPECT_TRUE(log.Has(MireTest::BoxLine(
                    "Damaged Save",
                    "The saved game in '" + Slot(0, 2) + "' is damaged, and " +
                        (backupStood ? "its backup could not restore it" : "it has no backup to restore it") +
                        ". It was moved to '" + Folder() +
                        "users/removed/1/'; this part of the game starts again from its "
                        "beginning.")));
            }
            for (const std::string &line : log.Lines()) {
                if (!backupStood) {
                    EXPECT_EQ(line.find("its backup are damaged"), std::string::npos) << line;
                }
            }
            // Both players stay, and the slot's new file is sound.
            EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
            EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Slot(0, 2))));
            EXPECT_EQ(Read(Slot(0, 2)).find("BONUS"), std::string::npos);
        }
}

using MireTest::AtPath;

// What was moved aside stands there as it stood at the slot's path.
void ExpectMovedAside(const std::string &movedPath, AtPath kind, const std::string &bytes) {
    namespace fs = std::filesystem;
    const fs::file_status status = fs::symlink_status(movedPath);
    switch (kind) {
    case AtPath::Folder:
        EXPECT_TRUE(fs::is_directory(status)) << movedPath;
        EXPECT_EQ(MireTest::ReadFileBytes(movedPath + "/inside.txt"), "a file in the folder");
        break;
    case AtPath::Fifo:
        EXPECT_TRUE(fs::is_fifo(status)) << movedPath;
        break;
    case AtPath::LinkToFile:
    case AtPath::LinkToDamaged:
    case AtPath::LinkNowhere:
    case AtPath::LinkToItself:
    case AtPath::LinkToFolder:
    case AtPath::LinkToFifo:
        EXPECT_TRUE(fs::is_symlink(status)) << movedPath;
        break;
    default:
        EXPECT_TRUE(fs::is_regular_file(status)) << movedPath;
        EXPECT_EQ(MireTest::ReadFileBytes(movedPath), bytes) << movedPath;
    }
}

// A story's file and its backup damaged while the player is in another slot (cut in half, random bytes,
// gone, or a folder, a FIFO or a link in their place; both, or one damaged and the other gone) never come
// back as a sound game, nor does the next save sign what they still read: the game goes on from what it
// saved when it left the story, writes that again at once and keeps whatever stood there aside as the
// start-up check does, and the log says what was moved where. With the backup intact, the game goes on
// from the backup as after any damage.
TEST_F(ProfileTest, AStoryDamagedWhileAwayGoesOnFromWhatWasSavedWhenItWasLeft) {
    const struct {
        const char *name;
        int slot; // the story's: 0 the main story, 1 the bonus chapter
        AtPath file, backup;
    } cases[] = {
        {"cut in half", 0, AtPath::CutInHalf, AtPath::CutInHalf},
        {"random bytes", 0, AtPath::RandomBytes, AtPath::RandomBytes},
        {"both files gone", 0, AtPath::Gone, AtPath::Gone},
        {"a folder with a damaged backup", 0, AtPath::Folder, AtPath::CutInHalf},
        {"a FIFO with a FIFO backup", 0, AtPath::Fifo, AtPath::Fifo},
        {"a link that leads nowhere with its backup gone", 0, AtPath::LinkNowhere, AtPath::Gone},
        {"the file gone, the backup damaged", 0, AtPath::Gone, AtPath::RandomBytes},
        {"the file damaged, the backup gone", 0, AtPath::CutInHalf, AtPath::Gone},
        {"the bonus chapter cut in half", 1, AtPath::CutInHalf, AtPath::CutInHalf},
        {"an intact backup", 0, AtPath::RandomBytes, AtPath::File},
        {"a folder with an intact backup", 0, AtPath::Folder, AtPath::File},
    };
    std::mt19937 random(78);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakePlayers({L"Ann"});
        if (c.slot != 0) {
            ASSERT_TRUE(Mire::SwitchSaveSlot(c.slot));
        }
        // Enough of a story that half of the file leaves some of it and drops the rest.
        for (int step = 0; step < 20; ++step)
            Mire::SetGameVarInt(L"STEP_" + std::to_wstring(step), step * 7);
        Mire::SetGameVarString(L"CURENT_SCENE", L"Ch1-square");
        Mire::SetGameVarBool(L"IS_POTION_READED", true);
        Mire::SetGameVarFloat(L"ANGLE", 0.25f);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        const std::string file = c.slot == 0 ? Main(0) : Slot(0, c.slot);
        const std::string backup = c.slot == 0 ? Backup(0) : Slot(0, c.slot, true);
        const std::string name = std::filesystem::path(file).filename().string();

        ASSERT_TRUE(Mire::SwitchSaveSlot(4)); // through a door
        const std::string atTheDoor = Read(file);
        ASSERT_EQ(Read(backup), atTheDoor);
        const std::string damagedFile = MireTest::PutAtPath(file, c.file, random);
        const std::string damagedBackup = MireTest::PutAtPath(backup, c.backup, random);
        Mire::SetGameVarInt(L"BEHIND_THE_DOOR", 1);
        MireTest::LogCapture log;
        ASSERT_TRUE(Mire::SwitchSaveSlot(c.slot)); // and back

        // What it was at the door, in memory, and on disk at once, sound.
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
        EXPECT_EQ(Mire::GetGameVarInt(L"STEP_19", -1), 133);
        EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"Ch1-square");
        EXPECT_TRUE(Mire::GetGameVarBool(L"IS_POTION_READED"));
        EXPECT_EQ(Mire::GetGameVarFloat(L"ANGLE", 0), 0.25f);
        EXPECT_EQ(Mire::GetGameVarInt(L"BEHIND_THE_DOOR", -1), -1);
        if (c.backup != AtPath::File) {
            EXPECT_EQ(Read(file), atTheDoor);
            EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(file)));
            EXPECT_EQ(Read(backup), atTheDoor);
        }
        ASSERT_TRUE(Profile::GetInstance()->Save()); // as the next scene saves it
        EXPECT_EQ(Read(file), atTheDoor);
        for (const std::string &line : log.Lines())
            EXPECT_EQ(line.find("System: message box"), std::string::npos) << line;

        // Whatever stood there is kept aside as it was, as the start-up check keeps it, and the log
        // names what was moved.
        const std::string movedTo = Folder() + "users/removed/1/";
        const bool fileThere = c.file != AtPath::Gone, backupThere = c.backup != AtPath::Gone;
        const std::string goesOn = "the game goes on from what it saved there when it left the slot.";
        const std::string head = "Mire::SwitchSaveSlot :Error: \"" + file + "\" ";
        if (c.backup == AtPath::File) {
            EXPECT_TRUE(log.Has("Mire::Profile::LoadUser :Warning: \"" + file +
                                "\" is damaged; the game goes on from its backup."));
            // A folder in the file's place would refuse every save: it goes alone.
            EXPECT_EQ(log.Has("Mire::Profile::LoadUser :Error: \"" + file +
                              "\" is a folder, not a player file; it was moved to \"" + movedTo + "\"."),
                      c.file == AtPath::Folder);
            if (c.file == AtPath::Folder) ExpectMovedAside(movedTo + name, c.file, damagedFile);
            EXPECT_EQ(Exists(movedTo), c.file == AtPath::Folder);
        } else if (!fileThere && !backupThere) {
            EXPECT_TRUE(log.Has(head + "and its backup are missing; " + goesOn));
            EXPECT_FALSE(Exists(movedTo));
        } else if (fileThere && backupThere) {
            EXPECT_TRUE(log.Has(head + "and its backup are damaged; they were moved to \"" + movedTo +
                                "\", and " + goesOn));
        } else if (fileThere) {
            EXPECT_TRUE(log.Has(head + "is damaged and its backup is missing; it was moved to \"" + movedTo +
                                "\", and " + goesOn));
        } else {
            EXPECT_TRUE(log.Has(head + "is missing and its backup \"" + backup +
                                "\" is damaged; it was moved to \"" + movedTo + "\", and " + goesOn));
        }
        if (c.backup != AtPath::File) {
            if (fileThere) ExpectMovedAside(movedTo + name, c.file, damagedFile);
            if (backupThere) ExpectMovedAside(movedTo + "bcp/" + name, c.backup, damagedBackup);
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(movedTo + name)), fileThere);
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(movedTo + "bcp/" + name)),
                      backupThere);
        }

        // A new start finds nothing damaged, and the story as it was at the door.
        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        EXPECT_FALSE(Mire::CheckUserProfiles());
        ASSERT_TRUE(Mire::SelectLastUser());
        ASSERT_TRUE(Mire::SwitchSaveSlot(c.slot));
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
        EXPECT_EQ(Mire::GetGameVarInt(L"STEP_0", -1), 0);
        EXPECT_EQ(Mire::GetGameVarInt(L"STEP_19", -1), 133);
        EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"Ch1-square");
    }
}

// The story damaged or gone while the player is in another slot is written back whenever the game leaves
// the player, not only when it switches back: another player chosen, another player made, the game
// closing (its exit saves, then writes back what was left), or a third slot entered (after which a game
// killed before its exit has the story on disk all the same). Each leaves the story as it was at the door
// on disk, with its backup, the damaged pair aside, so that a new start finds the player and the story.
TEST_F(ProfileTest, LeavingThePlayerWritesBackAStoryDamagedWhileAway) {
    const struct {
        const char *name;
        std::function<void()> leave;
    } ways[] = {
        {"another player chosen", [] { ASSERT_TRUE(Mire::SwitchUser(1)); }},
        {"another player made", [] { ASSERT_TRUE(Mire::AddUserProfile(L"Cy")); }},
        {"a third slot entered", [] { ASSERT_TRUE(Mire::SwitchSaveSlot(2)); }},
        {"the game closing",
         [] {
             ASSERT_TRUE(Profile::GetInstance()->Save());
             Profile::GetInstance()->WriteBackLeftSlots();
         }},
    };
    for (const AtPath damage : {AtPath::Gone, AtPath::RandomBytes, AtPath::Folder}) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(way.name) + (damage == AtPath::Gone     ? ", removed"
                                                  : damage == AtPath::Folder ? ", a folder"
                                                                             : ", random bytes"));
            SetUp();
            MakePlayers({L"Ann", L"Bob"});
            ASSERT_TRUE(Mire::SwitchUser(0));
            Mire::SetGameVarInt(L"STORY_STEP", 12);
            ASSERT_TRUE(Mire::SwitchSaveSlot(4)); // through a door
            const std::string atTheDoor = Read(Main(0));
            std::mt19937 random(81);
            MireTest::PutAtPath(Main(0), damage, random);
            MireTest::PutAtPath(Backup(0), damage == AtPath::Folder ? AtPath::CutInHalf : damage, random);
            Mire::SetGameVarInt(L"BEHIND_THE_DOOR", 1);
            MireTest::LogCapture log;
            way.leave();
            ASSERT_FALSE(HasFatalFailure());

            EXPECT_EQ(Read(Main(0)), atTheDoor);
            EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Main(0))));
            EXPECT_EQ(Read(Backup(0)), atTheDoor);
            EXPECT_TRUE(log.Has("Mire::SwitchSaveSlot :Error: \"" + Main(0) + "\" and its backup are " +
                                (damage == AtPath::Gone ? "missing; "
                                                        : "damaged; they were moved to \"" + Folder() +
                                                              "users/removed/1/\", and ") +
                                "the game goes on from what it saved there when it left the slot."));
            // The slot the player was in when the game left it stays as it was saved.
            EXPECT_NE(Read(Slot(0, 4)).find("BEHIND_THE_DOOR"), std::string::npos);

            Mire::gCurrentUserId = -1;
            Profile::GetInstance()->SetUserId(-1);
            Mire::ProfileLoss loss;
            EXPECT_FALSE(Mire::CheckUserProfiles(&loss));
            EXPECT_FALSE(loss.missing || loss.damaged);
            ASSERT_TRUE(Mire::SwitchUser(0));
            EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
            EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 12);
        }
    }
}

// A player chosen again, or another one taking its number, starts with nothing kept of the slots that the
// player before left: a player moved down into a deleted player's number never starts a slot from the
// deleted player's values, even where its own files of that slot are gone.
TEST_F(ProfileTest, WhatWasKeptOfTheSlotsIsForgottenWithThePlayer) {
    MakePlayers({L"Ann", L"Bob"});
    ASSERT_TRUE(Mire::SwitchUser(0));
    ASSERT_TRUE(Mire::SwitchSaveSlot(4));
    Mire::SetGameVarInt(L"ANNS_OWN", 7);
    ASSERT_TRUE(Mire::SwitchSaveSlot(0)); // Ann's slot 4 is kept as she left it
    ASSERT_TRUE(Mire::DeleteCurrentUser());
    ASSERT_EQ(Names(), std::vector<std::wstring>{L"Bob"});
    ASSERT_EQ(Mire::GetCurrentUserName(), L"Bob");
    ASSERT_FALSE(Exists(Slot(0, 4)));
    MireTest::LogCapture log;
    ASSERT_TRUE(Mire::SwitchSaveSlot(4));
    EXPECT_EQ(Mire::GetGameVarInt(L"ANNS_OWN", -1), -1);
    EXPECT_EQ(Read(Slot(0, 4)).find("ANNS_OWN"), std::string::npos);
    for (const std::string &line : log.Lines())
        EXPECT_EQ(line.find("Mire::SwitchSaveSlot :Error:"), std::string::npos) << line;
}

// The lines of the start-up check (its prefix taken off) and of the way back, in the order written.
std::vector<std::string> LinesOf(const MireTest::LogCapture &log, const std::string &prefix) {
    std::vector<std::string> lines;
    for (const std::string &line : log.Lines())
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// Every folder below users/removed/ that a log line names exists: no line tells of a move that didn't happen.
void ExpectEveryFolderNamedExists(const MireTest::LogCapture &log) {
    for (const std::string &line : log.Lines()) {
        for (size_t at = line.find("users/removed/"); at != std::string::npos;
             at = line.find("users/removed/", at + 1)) {
            const size_t open = line.rfind('"', at), close = line.find('"', at);
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::string named = line.substr(open + 1, close - open - 1);
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(named))) << line;
        }
    }
}

// At start-up, anything at a player file's path that is no regular file (a folder, a FIFO, a link) is
// moved aside before the check, so that it counts as a file that is gone: an intact backup restores the
// file silently, a damaged one is set aside with the player told, and a number with nothing else left
// has its leftovers moved where the log says.
TEST_F(ProfileTest, TheStartUpCheckMovesAsideWhatIsNoPlayerFile) {
    namespace fs = std::filesystem;
    std::mt19937 random(81);
    const struct {
        const char *name;
        std::function<void()> damage;
        std::vector<std::string> logged; // paths below Folder()
        bool missing, damaged;
        std::vector<std::wstring> names;
        bool slotLost; // player 0's save slot
    } cases[] = {
        {"a folder at the main file, its backup intact",
         [&] { MireTest::PutAtPath(Main(0), AtPath::Folder, random); },
         {"Error: \"users/User_0.xml\" is a folder, not a player file; it was moved to \"users/removed/1/\".",
          "Warning: player file 0 was missing; it was restored from its backup."},
         false,
         false,
         {L"Ann", L"Bob"},
         false},
        {"a link that leads nowhere at the main file, its backup intact",
         [&] { MireTest::PutAtPath(Main(1), AtPath::LinkNowhere, random); },
         {"Error: \"users/User_1.xml\" is a link that leads nowhere, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Warning: player file 1 was missing; it was restored from its backup."},
         false,
         false,
         {L"Ann", L"Bob"},
         false},
        {"a folder at a save slot, its backup intact",
         [&] { MireTest::PutAtPath(Slot(0, 1), AtPath::Folder, random); },
         {"Error: \"users/User_0_Slot_1.xml\" is a folder, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Warning: save slot 1 of player 0 is damaged; restoring it from its backup."},
         false,
         false,
         {L"Ann", L"Bob"},
         false},
        {"a FIFO at a save slot, its backup damaged",
         [&] {
             MireTest::PutAtPath(Slot(0, 1), AtPath::Fifo, random);
             MireTest::PutAtPath(Slot(0, 1, true), AtPath::CutInHalf, random);
         },
         {"Error: \"users/User_0_Slot_1.xml\" is a special file, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Error: save slot 1 of player 0 and its backup are damaged; they were moved to "
          "\"users/removed/2/\"."},
         false,
         true,
         {L"Ann", L"Bob"},
         true},
        {"a folder at a save slot, no backup",
         [&] {
             MireTest::PutAtPath(Slot(0, 1), AtPath::Folder, random);
             fs::remove(Slot(0, 1, true));
         },
         {"Error: \"users/User_0_Slot_1.xml\" is a folder, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Error: save slot 1 of player 0 is damaged, and it has no backup to restore it."},
         false,
         true,
         {L"Ann", L"Bob"},
         true},
        {"a FIFO as the backup of a player without a file",
         [&] { ASSERT_TRUE(MireTest::MakeFifo(Folder() + "users/bcp/User_2.xml")); },
         {"Error: \"users/bcp/User_2.xml\" is a special file, not a player file; it was moved to "
          "\"users/removed/1/bcp/\".",
          "Error: player 2 has neither a player file nor a backup that restores it; it left the list."},
         false,
         true,
         {L"Ann", L"Bob"},
         false},
        {"the last player's file cut in half, no backup",
         [&] {
             MireTest::PutAtPath(Main(1), AtPath::CutInHalf, random);
             fs::remove(Backup(1));
         },
         {"Error: player file 1 is damaged and its backup is missing; the player's files were moved to "
          "\"users/removed/1/\"."},
         false,
         true,
         {L"Ann"},
         false},
        {"the last player's files gone but a save slot",
         [&] {
             fs::remove(Main(1));
             fs::remove(Backup(1));
         },
         {"Error: player file 1 and its backup are missing; the files left under its number were moved to "
          "\"users/removed/1/\"."},
         true,
         false,
         {L"Ann"},
         false},
        {"the last player's file gone, its backup cut",
         [&] {
             fs::remove(Main(1));
             MireTest::PutAtPath(Backup(1), AtPath::CutInHalf, random);
         },
         {"Error: player file 1 is missing and its backup is damaged; the files left under its number were "
          "moved to \"users/removed/1/\"."},
         false,
         true,
         {L"Ann"},
         false},
        {"a save slot gone, its backup a FIFO",
         [&] {
             fs::remove(Slot(0, 1));
             MireTest::PutAtPath(Slot(0, 1, true), AtPath::Fifo, random);
         },
         {"Error: \"users/bcp/User_0_Slot_1.xml\" is a special file, not a player file; it was moved to "
          "\"users/removed/1/bcp/\".",
          "Error: save slot 1 of player 0 is missing, and it has no backup to restore it."},
         false,
         true,
         {L"Ann", L"Bob"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakePlayers({L"Ann", L"Bob"});
        for (const int id : {0, 1}) {
            ASSERT_TRUE(Mire::SwitchUser(id));
            ASSERT_TRUE(Mire::SwitchSaveSlot(1));
            Mire::SetGameVarInt(L"SLOT_STEP", 3 + id);
            ASSERT_TRUE(Profile::GetInstance()->Save()); // a backup of the slot
            ASSERT_TRUE(Mire::SwitchSaveSlot(0));
        }
        c.damage();
        ASSERT_FALSE(HasFatalFailure());
        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        MireTest::LogCapture log;
        Mire::ProfileLoss loss;
        EXPECT_EQ(Mire::CheckUserProfiles(&loss), c.missing || c.damaged);
        EXPECT_EQ(loss.missing, c.missing);
        EXPECT_EQ(loss.damaged, c.damaged);
        std::vector<std::string> expected;
        for (std::string line : c.logged) {
            for (size_t at = line.find("\"users/"); at != std::string::npos;
                 at = line.find("\"users/", at + 1))
                line.insert(at + 1, Folder());
            expected.push_back(line);
        }
        EXPECT_EQ(LinesOf(log, "Mire::CheckUserProfiles :"), expected);
        ExpectEveryFolderNamedExists(log);
        EXPECT_EQ(Names(), c.names);
        // Every player plays on, its save slot restored where its backup was intact.
        for (int id = 0; id < int(c.names.size()); ++id) {
            ASSERT_TRUE(Mire::SwitchUser(id));
            ASSERT_TRUE(Mire::SwitchSaveSlot(1));
            EXPECT_EQ(Mire::GetGameVarInt(L"SLOT_STEP", -1), id == 0 && c.slotLost ? -1 : 3 + id) << id;
            ASSERT_TRUE(Mire::SwitchSaveSlot(0));
            EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Main(id))));
            EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Slot(id, 1))));
        }
    }
}

// What stands at the story's path is read one way by the start-up check and by the way back from another
// save slot: a link that leads to a regular file is that file (and it stays, whether or not a backup is
// there; a save replaces the link, never the file it leads to); a link to a damaged file is a damaged file;
// a folder, a FIFO, and a link that leads nowhere, to itself, to a folder or to a FIFO are no player file,
// moved aside unopened. A player that has no file to play after the check leaves the list, and is told.
TEST_F(ProfileTest, WhatStandsAtAPlayerFilesPathIsReadOneWay) {
    const std::string nowhere = "is a link that leads nowhere, not a player file; it was moved to ";
    const std::string goesOn = "the game goes on from what it saved there when it left the slot.";
    const std::string renumbered = "Warning: player 1 is player 0 now, closing a gap in the list.";
    const struct {
        const char *name;
        AtPath file, backup;
        bool stays;                       // at start-up; a player who leaves counts as damaged
        std::vector<std::string> started; // the start-up check's lines, paths below Folder()
        std::vector<std::string> back;    // the way back's lines
    } cases[] = {
        {"a link to the file, its backup intact", AtPath::LinkToFile, AtPath::File, true, {}, {}},
        {"a link to the file, no backup", AtPath::LinkToFile, AtPath::Gone, true, {}, {}},
        {"a link to a damaged copy, no backup",
         AtPath::LinkToDamaged,
         AtPath::Gone,
         false,
         {"Error: player file 0 is damaged and its backup is missing; the player's files were moved to "
          "\"users/removed/1/\"."},
         {"Error: \"users/User_0.xml\" is damaged and its backup is missing; it was moved to "
          "\"users/removed/1/\", and " +
          goesOn}},
        {"a link that leads nowhere, its backup intact",
         AtPath::LinkNowhere,
         AtPath::File,
         true,
         {"Error: \"users/User_0.xml\" " + nowhere + "\"users/removed/1/\".",
          "Warning: player file 0 was missing; it was restored from its backup."},
         {"Warning: \"users/User_0.xml\" is damaged; the game goes on from its backup.",
          "Error: \"users/User_0.xml\" " + nowhere + "\"users/removed/1/\"."}},
        {"a link to itself, no backup",
         AtPath::LinkToItself,
         AtPath::Gone,
         false,
         {"Error: \"users/User_0.xml\" " + nowhere + "\"users/removed/1/\".",
          "Error: player 0 has neither a player file nor a backup that restores it; it left the list.",
          renumbered},
         {"Error: \"users/User_0.xml\" is damaged and its backup is missing; it was moved to "
          "\"users/removed/1/\", and " +
          goesOn}},
        {"a link to a folder, its backup damaged",
         AtPath::LinkToFolder,
         AtPath::CutInHalf,
         false,
         {"Error: \"users/User_0.xml\" is a link to a folder, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Error: player 0 has neither a player file nor a backup that restores it; it left the list, and "
          "the "
          "files left under its number were moved to \"users/removed/2/\".",
          renumbered},
         {"Error: \"users/User_0.xml\" and its backup are damaged; they were moved to \"users/removed/1/\", "
          "and " +
          goesOn}},
        {"a link to a FIFO, its backup intact",
         AtPath::LinkToFifo,
         AtPath::File,
         true,
         {"Error: \"users/User_0.xml\" is a link to a special file, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Warning: player file 0 was missing; it was restored from its backup."},
         {"Warning: \"users/User_0.xml\" is damaged; the game goes on from its backup.",
          "Error: \"users/User_0.xml\" is a link to a special file, not a player file; it was moved to "
          "\"users/removed/1/\"."}},
        {"a folder, no backup",
         AtPath::Folder,
         AtPath::Gone,
         false,
         {"Error: \"users/User_0.xml\" is a folder, not a player file; it was moved to \"users/removed/1/\".",
          "Error: player 0 has neither a player file nor a backup that restores it; it left the list.",
          renumbered},
         {"Error: \"users/User_0.xml\" is damaged and its backup is missing; it was moved to "
          "\"users/removed/1/\", and " +
          goesOn}},
        {"a FIFO, its backup a FIFO",
         AtPath::Fifo,
         AtPath::Fifo,
         false,
         {"Error: \"users/User_0.xml\" is a special file, not a player file; it was moved to "
          "\"users/removed/1/\".",
          "Error: \"users/bcp/User_0.xml\" is a special file, not a player file; it was moved to "
          "\"users/removed/1/bcp/\".",
          "Error: player 0 has neither a player file nor a backup that restores it; it left the list.",
          renumbered},
         {"Error: \"users/User_0.xml\" and its backup are damaged; they were moved to \"users/removed/1/\", "
          "and " +
          goesOn}},
    };
    // Paths in the expected lines are below the application's folder.
    const auto expand = [](std::vector<std::string> lines) {
        for (std::string &line : lines)
            for (size_t at = line.find("\"users/"); at != std::string::npos;
                 at = line.find("\"users/", at + 1))
                line.insert(at + 1, Folder());
        return lines;
    };
    std::mt19937 random(84);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = MireTest::LinkTargetOf(Main(0));
        // At start-up.
        SetUp();
        MakePlayers({L"Ann", L"Bob"});
        MireTest::PutAtPath(Backup(0), c.backup, random);
        const std::string at = MireTest::PutAtPath(Main(0), c.file, random);
        const bool leadsToAFile = c.file == AtPath::LinkToFile || c.file == AtPath::LinkToDamaged;
        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        {
            MireTest::LogCapture log;
            Mire::ProfileLoss loss;
            EXPECT_EQ(Mire::CheckUserProfiles(&loss), !c.stays);
            EXPECT_FALSE(loss.missing);
            EXPECT_EQ(loss.damaged, !c.stays);
            EXPECT_EQ(LinesOf(log, "Mire::CheckUserProfiles :"), expand(c.started));
            ExpectEveryFolderNamedExists(log);
        }
        EXPECT_EQ(Names(),
                  c.stays ? (std::vector<std::wstring>{L"Ann", L"Bob"}) : std::vector<std::wstring>{L"Bob"});
        if (!c.stays) ExpectMovedAside(Folder() + "users/removed/1/User_0.xml", c.file, at);
        ASSERT_TRUE(Mire::SwitchUser(0));
        EXPECT_EQ(Mire::GetGameVarString(L"Owner", L""), c.stays ? L"Ann" : L"Bob");
        ASSERT_TRUE(Profile::GetInstance()->Save());
        EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Main(0))));
        if (leadsToAFile) {
            EXPECT_EQ(Read(target), at) << "the file the link leads to";
        }

        // On the way back to the story from another save slot.
        SetUp();
        MakePlayers({L"Ann"});
        Mire::SetGameVarInt(L"STORY_STEP", 12);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        ASSERT_TRUE(Mire::SwitchSaveSlot(4));
        const std::string atTheDoor = Read(Main(0));
        MireTest::PutAtPath(Backup(0), c.backup, random);
        const std::string there = MireTest::PutAtPath(Main(0), c.file, random);
        {
            MireTest::LogCapture log;
            ASSERT_TRUE(Mire::SwitchSaveSlot(0));
            std::vector<std::string> back = LinesOf(log, "Mire::Profile::LoadUser :");
            for (const std::string &line : LinesOf(log, "Mire::SwitchSaveSlot :"))
                back.push_back(line);
            EXPECT_EQ(back, expand(c.back));
        }
        EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 12);
        if (!c.back.empty() && c.back[0].find("goes on from its backup") == std::string::npos)
            ExpectMovedAside(Folder() + "users/removed/1/User_0.xml", c.file, there);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        EXPECT_EQ(Read(Main(0)), atTheDoor);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Main(0))));
        if (leadsToAFile) {
            EXPECT_EQ(Read(target), there) << "the file the link leads to";
        }
    }
}

// The start-up check restores a damaged save slot from its backup as it restores a main file: silently,
// the player's other files untouched.
TEST_F(ProfileTest, TheStartUpCheckRestoresADamagedSaveSlotFromItsBackup) {
    MakePlayers({L"Ann", L"Bob"});
    ASSERT_TRUE(Mire::SwitchSaveSlot(1)); // Bob's slot, saved twice to have a backup
    Mire::SetGameVarInt(L"InSlot", 1);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    const std::string backup = Read(Slot(1, 1, true)), main = Read(Main(1));
    ASSERT_TRUE(MireTest::WriteFileBytes(Slot(1, 1), "garbage"));
    Mire::gCurrentUserId = -1;
    MireTest::LogCapture log;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Read(Slot(1, 1)), backup);
    EXPECT_EQ(Read(Main(1)), main);
    EXPECT_TRUE(log.Has("Mire::CheckUserProfiles :Warning: save slot 1 of player 1 is damaged; restoring it "
                        "from its backup."));
    EXPECT_FALSE(Exists(Folder() + "users/removed"));
}

// Runs in a child whose files can't grow past a few bytes. It doesn't ignore the file-size signal
// itself: the platform's start-up did, so the write fails instead of ending the process. Exits
// with the check's result.
void CheckWithFileSizeLimit() {
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(Mire::CheckUserProfiles() ? 1 : 0);
}

// A full disk while restoring: nothing on disk changes, no temporary file stays, and the player
// stays in the list until a later start can restore it.
TEST_F(ProfileTest, ARestoreThatCantBeWrittenChangesNothing) {
    MakePlayers({L"Ann", L"Bob"});
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(1), "garbage"));
    const std::map<std::string, std::string> before = Files();
    EXPECT_EXIT(CheckWithFileSizeLimit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(Files(), before);

    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Read(Main(1)), Read(Backup(1)));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
}

// A start on a nearly full disk, in a child whose files can't grow past 64 bytes: the damage check,
// the choice of the last player and a save, as the game makes them. Exits 0 when the player was
// played from its backup.
void StartAndSaveWithFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    Mire::CheckUserProfiles();
    const bool selected = Mire::SelectLastUser();
    const bool fromBackup = Mire::GetCurrentUserName() == L"Ann" && Mire::GetGameVarInt(L"Progress", 0) == 1;
    Profile::GetInstance()->Save();
    std::_Exit(selected && fromBackup ? 0 : 1);
}

// A damaged main file that the disk keeps from being restored: the game goes on from the intact
// backup, and no save puts the damaged file in the backup's place, so a later start restores the
// player. An empty file and a readable one that fails its check alike.
TEST_F(ProfileTest, ADamagedFileThatCantBeRestoredNeverReplacesItsBackup) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarInt(L"Progress", 1);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    ASSERT_TRUE(Profile::GetInstance()->Save());
    const std::string backup = Read(Backup(0));
    for (const std::string &damaged :
         {std::string(), std::string("<Profile><Integer id=\"x\" value=\"1\"/>")}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(MireTest::WriteFileBytes(Main(0), damaged));
        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        EXPECT_EXIT(StartAndSaveWithFileSizeLimit(), testing::ExitedWithCode(0), "");
        EXPECT_EQ(Read(Main(0)), damaged);
        EXPECT_EQ(Read(Backup(0)), backup);

        // The same start with room on the disk: restored, and the save after it keeps the progress.
        MireTest::LogCapture log;
        Mire::gCurrentUserId = -1;
        EXPECT_FALSE(Mire::CheckUserProfiles());
        EXPECT_EQ(Read(Main(0)), backup);
        ASSERT_TRUE(Mire::SelectLastUser());
        EXPECT_EQ(Mire::GetGameVarInt(L"Progress", 0), 1);
    }

    // Played on from a backup while the file can't be restored, the next save writes the file again.
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(0), ""));
    MireTest::LogCapture log;
    Mire::gCurrentUserId = -1;
    Profile::GetInstance()->SetUserId(-1);
    ASSERT_TRUE(Mire::SelectLastUser());
    EXPECT_TRUE(log.Has("Mire::Profile::LoadUser :Warning: \"" + Main(0) +
                        "\" is damaged; the game goes on from its backup."));
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
    Mire::SetGameVarInt(L"Progress", 2);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    EXPECT_TRUE(
        log.Has("Mire::Profile::BackupFile :Warning: \"" + Main(0) + "\" is damaged; its backup is kept."));
    EXPECT_EQ(Read(Backup(0)), backup);
    ASSERT_TRUE(Profile::GetInstance()->LoadUser(0, true));
    EXPECT_TRUE(Profile::GetInstance()->HasValidChecksum());
    EXPECT_EQ(Mire::GetGameVarInt(L"Progress", 0), 2);
}

// Players behind a missing main file are listed again: a main file with an intact backup comes back
// from it, what is left of a number without either is set aside, and the later players move down,
// the last player's number with them.
TEST_F(ProfileTest, EveryPlayerWhoseFilesExistIsListedAgain) {
    MakePlayers({L"A", L"B", L"C", L"D", L"E", L"F"});
    ASSERT_TRUE(Mire::SwitchUser(3));
    ASSERT_TRUE(Mire::SwitchSaveSlot(1)); // D's save slot
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    ASSERT_TRUE(Mire::SwitchUser(5));
    const std::string c = Read(Main(2)), dSlot = Read(Slot(3, 1)), f = Read(Main(5));
    std::filesystem::remove(Main(2)); // C: the backup is intact
    std::filesystem::remove(Main(3)); // D: only a save slot is left
    std::filesystem::remove(Backup(3));
    for (const std::string &path : {Main(4), Backup(4)}) // E: nothing is left
        std::filesystem::remove(path);
    ASSERT_EQ(Mire::CountUserProfiles(), 2);

    Mire::gCurrentUserId = -1;
    MireTest::LogCapture log;
    EXPECT_TRUE(Mire::CheckUserProfiles()); // the menu tells of the player set aside
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"B", L"C", L"F"}));
    EXPECT_EQ(Read(Main(2)), c);
    EXPECT_EQ(Read(Main(3)), f);
    EXPECT_EQ(Read(Removed(1, "User_3_Slot_1.xml")), dSlot);
    EXPECT_FALSE(Exists(Main(4)));
    EXPECT_TRUE(
        log.Has("Mire::CheckUserProfiles :Warning: player file 2 was missing; it was restored from its "
                "backup."));
    EXPECT_TRUE(log.Has("Mire::CheckUserProfiles :Error: player file 3 and its backup are missing; the files "
                        "left under its number were moved to \"" +
                        Folder() + "users/removed/1/\"."));
    EXPECT_TRUE(
        log.Has("Mire::CheckUserProfiles :Warning: player 5 is player 3 now, closing a gap in the list."));
    EXPECT_EQ(settings.GetInteger(L"LastUserId"), 3);
    ASSERT_TRUE(Mire::SelectLastUser());
    EXPECT_EQ(Mire::GetCurrentUserName(), L"F");

    // A gap with nothing in it closes silently.
    std::filesystem::rename(Main(3), Main(6));
    std::filesystem::rename(Backup(3), Backup(6));
    Mire::gCurrentUserId = -1;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"B", L"C", L"F"}));
}

// Runs in a child whose files can't grow past a few bytes and that a write past that ends, as a kill
// during a save does.
void SaveKilledByTheFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    Profile::GetInstance()->Save();
    std::_Exit(0);
}

// A save ended during its write leaves its temporary file (and a restore its staged copy); the next
// start removes them and leaves everything else.
TEST_F(ProfileTest, StartingRemovesWhatInterruptedSavesLeft) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarString(L"Note", std::wstring(100, L'n'));
    EXPECT_EXIT(SaveKilledByTheFileSizeLimit(), testing::KilledBySignal(SIGXFSZ), "");
    const auto temporaries = [] {
        std::vector<std::string> found;
        for (const auto &[path, bytes] : Files())
            if (path.find(".xml.tmp-") != std::string::npos || path.find(".xml.restore") != std::string::npos)
                found.push_back(path);
        return found;
    };
    ASSERT_EQ(temporaries().size(), 1u);
    ASSERT_TRUE(MireTest::WriteFileBytes(Main(0) + ".restore", "staged"));
    ASSERT_TRUE(MireTest::WriteFileBytes(Folder() + "users/bcp/User_0.xml.tmp-a1B2c3", "partial"));
    ASSERT_TRUE(MireTest::WriteFileBytes(Folder() + "users/notes.tmp-kept", "not ours"));
    const std::string file = Read(Main(0));

    Mire::gCurrentUserId = -1;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_TRUE(Exists(Folder() + "users/notes.tmp-kept"));
    EXPECT_EQ(Read(Main(0)), file);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann"}));
}

// A save killed between its write and its rename leaves the whole file in its temporary file (a write-back
// killed before its rename leaves the story in its staged copy). At the next start such a leftover takes the
// place of a file that fails the check with its backup (gone, damaged, or no player file), the newest of two
// that pass, and the player plays on; beside a file that passes, or a damaged one whose backup restores it,
// the file stays (or comes back from the backup) and the leftover goes.
TEST_F(ProfileTest, AnIntactLeftoverTakesThePlaceOfAFileThatFailsWithItsBackup) {
    const struct {
        const char *name;
        AtPath file, backup;
        const char *leftover;      // below users/, the story at step 13
        const char *olderLeftover; // below users/, written an hour before, the story at step 14; or null
        int step;                  // the story's, after the start
    } cases[] = {
        {"beside a gone pair", AtPath::Gone, AtPath::Gone, "User_0.xml.tmp-Ab12Cd", nullptr, 13},
        {"beside a damaged pair", AtPath::CutInHalf, AtPath::RandomBytes, "User_0.xml.tmp-Ab12Cd", nullptr,
         13},
        {"beside a folder and a gone backup", AtPath::Folder, AtPath::Gone, "User_0.xml.tmp-Ab12Cd", nullptr,
         13},
        {"a restore's staged copy beside a gone pair", AtPath::Gone, AtPath::Gone, "User_0.xml.restore",
         nullptr, 13},
        {"the newer of two beside a gone pair", AtPath::Gone, AtPath::Gone, "User_0.xml.restore",
         "User_0.xml.tmp-Ab12Cd", 13},
        {"beside an intact file", AtPath::File, AtPath::Gone, "User_0.xml.tmp-Ab12Cd", nullptr, 11},
        {"beside a damaged file whose backup restores it", AtPath::CutInHalf, AtPath::File,
         "User_0.xml.tmp-Ab12Cd", nullptr, 12},
    };
    std::mt19937 random(84);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakePlayers({L"Ann", L"Bob"});
        ASSERT_TRUE(Mire::SwitchUser(0));
        // Four saves: the older leftover's story, the leftover's, the backup's and the file's.
        std::map<int, std::string> saved;
        for (const int step : {14, 13, 12, 11}) {
            Mire::SetGameVarInt(L"STORY_STEP", step);
            ASSERT_TRUE(Profile::GetInstance()->Save());
            saved[step] = Read(Main(0));
        }
        const std::string leftover = Folder() + "users/" + c.leftover;
        ASSERT_TRUE(MireTest::WriteFileBytes(leftover, saved[13]));
        if (c.olderLeftover) {
            const std::string older = Folder() + "users/" + c.olderLeftover;
            ASSERT_TRUE(MireTest::WriteFileBytes(older, saved[14]));
            std::filesystem::last_write_time(older, std::filesystem::last_write_time(leftover) -
                                                        std::chrono::hours(1));
        }
        // A partial write of the backup, as a kill during the backup's own write leaves it.
        ASSERT_TRUE(
            MireTest::WriteFileBytes(Folder() + "users/bcp/User_0.xml.tmp-Zz99Yy", saved[13].substr(0, 40)));
        MireTest::PutAtPath(Backup(0), c.backup, random);
        const std::string there = MireTest::PutAtPath(Main(0), c.file, random);

        MireTest::LogCapture log;
        const Mire::ProfileLoss loss = CheckAsAtAStart();
        EXPECT_FALSE(loss.missing || loss.damaged);
        std::vector<std::string> expected;
        if (c.backup == AtPath::File) {
            expected.push_back("Warning: player file 0 is damaged; restoring it from its backup.");
        } else if (c.file != AtPath::File) {
            std::string line = "Warning: \"" + Main(0) + "\" and its backup are missing or damaged; \"" +
                               leftover + "\", left whole by an interrupted save, takes its place";
            if (c.file != AtPath::Gone)
                line += std::string(", and what stood there (") +
                        (c.file == AtPath::Folder ? "a folder" : "a damaged file") + ") was moved to \"" +
                        Removed(1, "") + "\"";
            expected.push_back(line + ".");
        }
        EXPECT_EQ(LinesOf(log, "Mire::CheckUserProfiles :"), expected);
        if (c.backup != AtPath::File && (c.file == AtPath::CutInHalf || c.file == AtPath::Folder))
            ExpectMovedAside(Removed(1, "User_0.xml"), c.file, there);
        EXPECT_EQ(Read(Main(0)), saved[c.step]);
        for (const auto &[path, bytes] : Files())
            EXPECT_TRUE(path.find(".tmp-") == std::string::npos && path.find(".restore") == std::string::npos)
                << path;
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
        ASSERT_TRUE(Mire::SwitchUser(0));
        EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), c.step);
    }
}

// A write-back or a restore stages its copy as "<file>.restore", and that copy is itself written through a
// temporary file: a game ended after the temporary is whole and before its rename leaves the only whole story
// at "<file>.restore.tmp-XXXXXX". The next start takes it for the player file it was staged for, the main
// file's as a save slot's, beside a damaged pair.
TEST_F(ProfileTest, AStagedCopysOwnTemporaryIsALeftoverOfThePlayerFile) {
    std::mt19937 random(91);
    for (const int slot : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "save slot " << slot);
        SetUp();
        MakePlayers({L"Ann", L"Bob"});
        ASSERT_TRUE(Mire::SwitchUser(0));
        ASSERT_TRUE(Mire::SwitchSaveSlot(slot));
        Mire::SetGameVarInt(L"STORY_STEP", 13);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        const std::string file = slot == 0 ? Main(0) : Slot(0, slot),
                          backup = slot == 0 ? Backup(0) : Slot(0, slot, true);
        const std::string story = Read(file), leftover = file + ".restore.tmp-Qw12Er";
        ASSERT_TRUE(Mire::SwitchSaveSlot(0));
        ASSERT_TRUE(MireTest::WriteFileBytes(leftover, story));
        MireTest::PutAtPath(file, AtPath::CutInHalf, random);
        MireTest::PutAtPath(backup, AtPath::RandomBytes, random);

        MireTest::LogCapture log;
        const Mire::ProfileLoss loss = CheckAsAtAStart();
        EXPECT_FALSE(loss.missing || loss.damaged);
        EXPECT_TRUE(log.Has("Mire::CheckUserProfiles :Warning: \"" + file +
                            "\" and its backup are missing or damaged; \"" + leftover +
                            "\", left whole by an interrupted save, takes its place, and what stood there (a "
                            "damaged file) was moved to \"" +
                            Removed(1, "") + "\"."));
        EXPECT_EQ(Read(file), story);
        EXPECT_FALSE(Exists(leftover));
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
        ASSERT_TRUE(Mire::SwitchUser(0));
        ASSERT_TRUE(Mire::SwitchSaveSlot(slot));
        EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 13);
    }
}

// A leftover that holds the only whole story is removed only once it stands in its file's place: with no room
// to move the damaged pair aside it stays as it was, and the next start with room puts it there. Only a
// regular file is a leftover of the game's: a link (to the story, outside the game's folder), a folder or a
// FIFO at a leftover's name is moved aside as what it is, never taken for the player's file, and what the
// link leads to is never opened.
TEST_F(ProfileTest, ALeftoverStaysUntilItStandsInPlaceAndOnlyTheGamesOwnAreLeftovers) {
    std::mt19937 random(87);
    const auto start = [] {
        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        Mire::CheckUserProfiles();
    };
    MakePlayers({L"Ann", L"Bob"});
    ASSERT_TRUE(Mire::SwitchUser(0));
    Mire::SetGameVarInt(L"STORY_STEP", 13);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    const std::string story = Read(Main(0)), leftover = Main(0) + ".tmp-Ab12Cd";
    ASSERT_TRUE(MireTest::WriteFileBytes(leftover, story));
    MireTest::PutAtPath(Main(0), AtPath::CutInHalf, random);
    MireTest::PutAtPath(Backup(0), AtPath::RandomBytes, random);
    ASSERT_TRUE(MireTest::WriteFileBytes(Folder() + "users/removed", "no room"));
    {
        MireTest::LogCapture log;
        start();
        EXPECT_EQ(Read(leftover), story);
        EXPECT_TRUE(log.Has("Mire::CheckUserProfiles :Error: \"" + Main(0) +
                            "\" and its backup are missing or damaged; \"" + leftover +
                            "\", left whole by an interrupted save, stays for the next start: what stands in "
                            "its place couldn't be moved aside."));
    }
    std::filesystem::remove(Folder() + "users/removed");
    {
        MireTest::LogCapture log;
        start();
        EXPECT_TRUE(log.Has("Mire::CheckUserProfiles :Warning: \"" + Main(0) +
                            "\" and its backup are missing or damaged; \"" + leftover +
                            "\", left whole by an interrupted save, takes its place, and what stood there (a "
                            "damaged file) was moved to \"" +
                            Removed(1, "") + "\"."));
    }
    EXPECT_FALSE(Exists(leftover));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
    ASSERT_TRUE(Mire::SwitchUser(0));
    EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 13);

    const struct {
        AtPath kind;
        const char *named;
    } kinds[] = {
        {AtPath::LinkToFile, "a link"}, {AtPath::Folder, "a folder"}, {AtPath::Fifo, "a special file"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.named);
        SetUp();
        MakePlayers({L"Ann", L"Bob"});
        ASSERT_TRUE(Mire::SwitchUser(0));
        Mire::SetGameVarInt(L"STORY_STEP", 13);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        const std::string held = Read(Main(0));
        ASSERT_TRUE(MireTest::WriteFileBytes(leftover, held));
        MireTest::PutAtPath(leftover, k.kind, random);
        std::filesystem::remove(Main(0));
        std::filesystem::remove(Backup(0));
        const std::string target = MireTest::LinkTargetOf(leftover);
        const int watch = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        if (k.kind == AtPath::LinkToFile) ASSERT_GE(inotify_add_watch(watch, target.c_str(), IN_OPEN), 0);

        MireTest::LogCapture log;
        start();
        EXPECT_EQ(LinesOf(log, "Mire::CheckUserProfiles :"),
                  (std::vector<std::string>{
                      "Error: \"" + leftover + "\" is " + k.named +
                          ", not a leftover of the game's; it was moved to \"" + Removed(1, "") + "\".",
                      "Warning: player 1 is player 0 now, closing a gap in the list."}));
        ExpectMovedAside(Removed(1, "User_0.xml.tmp-Ab12Cd"), k.kind, "");
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"Bob"});
        char events[256];
        EXPECT_LT(read(watch, events, sizeof events), 0) << "what the link leads to was opened";
        close(watch);
        if (k.kind == AtPath::LinkToFile) EXPECT_EQ(Read(target), held);
    }
}

// A file of 4 GiB (sparse) at a player's file, its backup intact, or at a leftover's name beside an intact
// pair, is damaged without being read: the start reads far less than one such file, and the player keeps
// the story.
TEST_F(ProfileTest, AFileFarLargerThanAnyTheGameWritesIsNeverRead) {
    for (const bool atTheFile : {true, false}) {
        SCOPED_TRACE(atTheFile ? "at the player's file" : "at a leftover's name");
        SetUp();
        MakePlayers({L"Ann"});
        Mire::SetGameVarInt(L"STORY_STEP", 5);
        ASSERT_TRUE(Profile::GetInstance()->Save());
        ASSERT_TRUE(Profile::GetInstance()->Save()); // the backup holds the story too
        const std::string huge = atTheFile ? Main(0) : Main(0) + ".tmp-Ab12Cd";
        ASSERT_TRUE(MireTest::WriteFileBytes(huge, ""));
        std::filesystem::resize_file(huge, uint64_t(4) << 30);

        Mire::gCurrentUserId = -1;
        Profile::GetInstance()->SetUserId(-1);
        MireTest::LogCapture log;
        const uint64_t before = MireTest::BytesReadSoFar();
        EXPECT_FALSE(Mire::CheckUserProfiles());
        ASSERT_TRUE(Mire::SelectLastUser());
        EXPECT_LT(MireTest::BytesReadSoFar() - before, uint64_t(Mire::kLargestAppDataFileBytes));
        EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 5);
        EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Main(0))));
        EXPECT_FALSE(Exists(Main(0) + ".tmp-Ab12Cd"));
        EXPECT_EQ(LinesOf(log, "Mire::CheckUserProfiles :"),
                  atTheFile
                      ? std::vector<std::string>{"Warning: player file 0 is damaged; restoring it from its "
                                                 "backup."}
                      : std::vector<std::string>{});
    }
}

// The way back through a door to a story whose file and backup were damaged meanwhile writes the story whole
// beside its file, and waits for it to reach the disk, while the damaged pair still stands; only then is the
// pair moved aside and the story put in place, so that a game ended in between leaves the story for the next
// start. On a full disk nothing is moved: the pair stays where it was, the game goes on from the story it
// holds, and the player is told of the story's file, though a box told of the door's own slot before.
std::string gStaged;
std::vector<std::string> gAtTheStagedWrite; // the pair, and whether anything was moved aside yet
std::vector<std::string> gBoxesShown;

void ComeBackOnAFullDisk(const std::string &story, const std::string &door) {
    std::signal(SIGXFSZ, SIG_IGN);
    KMiscTools::setMessageBoxPresenter([](const char *caption, const char *text) {
        gBoxesShown.push_back(std::string(caption) + ": " + text);
        return true;
    });
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    Mire::SetGameVarInt(L"BEHIND_THE_DOOR", 1);
    const bool doorSaved = Profile::GetInstance()->Save();
    const bool back = Mire::SwitchSaveSlot(0);
    const auto box = [](const std::string &path) {
        return "Save Error: The game could not be saved to '" + path +
               "'. Your previous save is kept; the game tries again at the next save.";
    };
    const bool told = gBoxesShown == std::vector<std::string>{box(door), box(story)};
    std::_Exit(!doorSaved && !back && told && Mire::GetGameVarInt(L"STORY_STEP", -1) == 12 ? 0 : 1);
}

TEST_F(ProfileTest, TheWayBackWritesTheStoryBeforeItMovesTheDamagedPairAside) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarInt(L"STORY_STEP", 12);
    ASSERT_TRUE(Mire::SwitchSaveSlot(4)); // through a door
    const std::string atTheDoor = Read(Main(0));
    std::mt19937 random(87);
    const std::string damaged = MireTest::PutAtPath(Main(0), AtPath::CutInHalf, random);
    const std::string damagedBackup = MireTest::PutAtPath(Backup(0), AtPath::RandomBytes, random);

    EXPECT_EXIT(ComeBackOnAFullDisk(Main(0), Slot(0, 4)), testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read(Main(0)), damaged);
    EXPECT_EQ(Read(Backup(0)), damagedBackup);
    EXPECT_FALSE(Exists(Folder() + "users/removed"));
    EXPECT_FALSE(Exists(Main(0) + ".restore"));

    gStaged = Main(0) + ".restore";
    gAtTheStagedWrite.clear();
    Host::SetDiskSyncObserver([](const std::string &path) {
        if (path != gStaged || !gAtTheStagedWrite.empty()) return;
        const std::string folder = Narrow(Mire::GetAppDataFolder());
        gAtTheStagedWrite = {MireTest::ReadFileBytes(folder + "users/User_0.xml"),
                             MireTest::ReadFileBytes(folder + "users/bcp/User_0.xml"),
                             std::filesystem::exists(folder + "users/removed") ? "moved" : "nothing moved"};
    });
    const bool back = Mire::SwitchSaveSlot(0);
    Host::SetDiskSyncObserver(nullptr);
    EXPECT_TRUE(back);
    EXPECT_EQ(gAtTheStagedWrite, (std::vector<std::string>{damaged, damagedBackup, "nothing moved"}));
    EXPECT_EQ(Read(Main(0)), atTheDoor);
    EXPECT_EQ(Read(Backup(0)), atTheDoor);
    EXPECT_EQ(Read(Removed(1, "User_0.xml")), damaged);
    EXPECT_EQ(Read(Removed(1, "bcp/User_0.xml")), damagedBackup);
    EXPECT_FALSE(Exists(Main(0) + ".restore"));
    EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 12);
}

// A save that fails all the same (a folder at the story's file that can't be moved aside) never brings an
// older backup back over the story the game holds: through a door and back, the game goes on from what it
// held, and the next save with the way clear writes it.
TEST_F(ProfileTest, ASaveThatFailsNeverBringsBackAnOlderBackup) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarInt(L"STORY_STEP", 2);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    Mire::SetGameVarInt(L"STORY_STEP", 3);
    ASSERT_TRUE(Profile::GetInstance()->Save()); // the backup holds step 2
    Mire::SetGameVarInt(L"STORY_STEP", 4);       // a step only the game holds
    BlockWithAFolder(Main(0));
    Mire::SwitchSaveSlot(4);
    Mire::SwitchSaveSlot(0);
    EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 4);

    std::filesystem::remove_all(Main(0));
    std::filesystem::remove(Folder() + "users/removed");
    ASSERT_TRUE(Profile::GetInstance()->Save());
    Mire::gCurrentUserId = -1;
    Profile::GetInstance()->SetUserId(-1);
    EXPECT_FALSE(Mire::CheckUserProfiles());
    ASSERT_TRUE(Mire::SelectLastUser());
    EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 4);
}

// A zero character can't stand in a file (the reader's text ends there): in a key or a value it is
// kept as U+FFFD, in memory as in the file, so the file matches its check value and the player stays.
TEST_F(ProfileTest, AZeroCharacterIsKeptAsTheFileHoldsIt) {
    MakePlayers({L"Ann"});
    const std::wstring zero(1, L'\0');
    Mire::SetGameVarString(L"Note", L"a" + zero + L"b");
    Mire::SetGameVarInt(L"Key" + zero, 7);
    Mire::SetGameVarBool(L"Later", true); // after the zero in the file
    EXPECT_EQ(Mire::GetGameVarString(L"Note", L""), L"a\uFFFDb");
    ASSERT_TRUE(Profile::GetInstance()->Save());
    ASSERT_TRUE(Profile::GetInstance()->Save());

    Mire::gCurrentUserId = -1;
    MireTest::LogCapture log;
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_FALSE(Damaged(log));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann"}));
    ASSERT_TRUE(Mire::SelectLastUser());
    EXPECT_EQ(Mire::GetGameVarString(L"Note", L""), L"a\uFFFDb");
    EXPECT_EQ(Mire::GetGameVarInt(L"Key" + zero, 0), 7);
    EXPECT_EQ(Mire::GetGameVarInt(L"Key\uFFFD", 0), 7);
    EXPECT_TRUE(Mire::GetGameVarBool(L"Later"));
}

// Renumbering moves a player's files together or not at all: a target that can't be replaced (a
// folder in its place) leaves every file of the player where it was. Deleting is the same.
TEST_F(ProfileTest, AFailedMoveLeavesEveryFileOfThePlayerInPlace) {
    MakePlayers({L"A", L"B"});
    ASSERT_TRUE(Mire::SwitchSaveSlot(1));
    ASSERT_TRUE(Profile::GetInstance()->Save()); // a slot file with its backup
    Profile *profile = Profile::GetInstance();
    ASSERT_TRUE(profile->LoadUser(1, true));
    const std::map<std::string, std::string> before = Files();
    ASSERT_EQ(before.size(), 6u);
    for (const std::string &blocked : {Slot(2, 1), Main(2)}) {
        std::filesystem::create_directories(blocked + "/in-the-way");
        EXPECT_FALSE(profile->MoveUserFiles(1, 2)) << blocked;
        std::filesystem::remove_all(blocked);
        EXPECT_EQ(Files(), before) << blocked;
    }
    EXPECT_TRUE(profile->MoveUserFiles(1, 2));
    // A deletion that can't take the main file away takes nothing.
    std::filesystem::create_directories(Main(7) + "/in-the-way");
    ASSERT_TRUE(MireTest::WriteFileBytes(Slot(7, 1), "slot"));
    ASSERT_TRUE(MireTest::WriteFileBytes(Backup(7), "backup"));
    EXPECT_FALSE(profile->DeleteUserFiles(7));
    EXPECT_TRUE(Exists(Slot(7, 1)));
    EXPECT_TRUE(Exists(Backup(7)));
    for (const std::string &moved : {Main(2), Backup(2), Slot(2, 1), Slot(2, 1, true)})
        EXPECT_EQ(Read(moved), before.at(moved == Main(2)      ? Main(1)
                                         : moved == Backup(2)  ? Backup(1)
                                         : moved == Slot(2, 1) ? Slot(1, 1)
                                                               : Slot(1, 1, true)))
            << moved;
}

// A new player takes the number of a player whose main file is gone: the files left under that
// number are set aside, not inherited.
TEST_F(ProfileTest, ANewPlayerStartsWithoutFilesLeftUnderItsNumber) {
    MakePlayers({L"A", L"B", L"C"});
    ASSERT_TRUE(Mire::SwitchSaveSlot(1));
    Mire::SetGameVarInt(L"InSlot", 1);
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    const std::string oldSlot = Read(Slot(2, 1)), oldBackup = Read(Backup(2));
    std::filesystem::remove(Main(2));
    Mire::gCurrentUserId = -1;
    Profile::GetInstance()->SetUserId(-1);

    MireTest::LogCapture log;
    ASSERT_TRUE(Mire::AddUserProfile(L"D"));
    EXPECT_EQ(Mire::gCurrentUserId, 2);
    EXPECT_FALSE(Exists(Slot(2, 1)));
    EXPECT_FALSE(Exists(Slot(2, 1, true)));
    EXPECT_NE(Read(Backup(2)), oldBackup); // D's own first version
    ASSERT_TRUE(Mire::SwitchSaveSlot(1));
    EXPECT_EQ(Mire::GetGameVarInt(L"InSlot", -1), -1);
    EXPECT_EQ(Read(Removed(1, "User_2_Slot_1.xml")), oldSlot);
    EXPECT_EQ(Read(Removed(1, "bcp/User_2.xml")), oldBackup);
    EXPECT_TRUE(log.Has("Mire::AddUserProfile :Warning: files left under player number 2 were moved to \"" +
                        Folder() + "users/removed/1/\"."));

    // What is no player file in the next number's place (a folder made while the game runs) would refuse
    // the new player's first save: it goes aside too.
    std::filesystem::create_directory(Main(3));
    ASSERT_TRUE(Mire::AddUserProfile(L"E"));
    EXPECT_EQ(Mire::gCurrentUserId, 3);
    EXPECT_TRUE(Profile::GetInstance()->FileIsIntact(Wide(Main(3))));
    EXPECT_TRUE(std::filesystem::is_directory(Removed(2, "User_3.xml")));
}

// Runs in a child process whose files may not grow past a few bytes: exits 0 when the save
// reported failure.
void SaveWithFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(Profile::GetInstance()->Save() ? 1 : 0);
}

std::vector<std::string> gSynced;

// A save waits for the disk twice over: the backup and the file, each after its write and its
// folder after the rename, so that a power cut at any moment leaves one good copy.
TEST_F(ProfileTest, ASaveWaitsUntilTheBackupTheFileAndTheirFoldersAreOnTheDisk) {
    MakePlayers({L"Ann"});
    gSynced.clear();
    Host::SetDiskSyncObserver([](const std::string &path) { gSynced.push_back(path); });
    Mire::SetGameVarInt(L"Progress", 1);
    const bool saved = Profile::GetInstance()->Save();
    Host::SetDiskSyncObserver(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(gSynced,
              (std::vector<std::string>{Backup(0), Folder() + "users/bcp", Main(0), Folder() + "users"}));
}

TEST_F(ProfileTest, FailedWriteIsReportedAndKeepsFileAndBackup) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarInt(L"Progress", 1);
    ASSERT_TRUE(Profile::GetInstance()->Save());
    const std::string file = Read(Main(0)), backup = Read(Backup(0));
    ASSERT_NE(file, backup);
    Mire::SetGameVarInt(L"Progress", 2);
    EXPECT_EXIT(SaveWithFileSizeLimit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read(Main(0)), file);
    EXPECT_EQ(Read(Backup(0)), backup);

    // A folder where the file should be, which can't be moved aside: the failure is logged.
    MireTest::LogCapture log;
    BlockWithAFolder(Main(5));
    Profile::GetInstance()->SetUserId(5);
    EXPECT_FALSE(Profile::GetInstance()->Save());
    EXPECT_TRUE(log.Has("Mire::Profile::Save :Error: Failed to write profile \"" + Main(5) + "\"."));
    EXPECT_FALSE(Profile::GetInstance()->SaveToFile(Wide(Main(0) + "/inside.xml")));
}

// A save that fails (here a folder where the file should be, with no room to move it aside) tells the
// player once for each file; the next save tries again, and after one that succeeds a new failure is
// told again.
TEST_F(ProfileTest, AFailedSaveTellsThePlayerOnce) {
    MakePlayers({L"Ann"});
    Profile *profile = Profile::GetInstance();
    const auto box = [](const std::string &path) {
        return MireTest::BoxLine("Save Error", "The game could not be saved to '" + path +
                                                   "'. Your previous save is kept; the game tries again at "
                                                   "the next save.");
    };
    MireTest::LogCapture log;
    profile->SetUserId(5);
    BlockWithAFolder(Main(5));
    EXPECT_FALSE(profile->Save());
    EXPECT_FALSE(profile->Save());
    EXPECT_EQ(log.Count(box(Main(5))), 1u);
    // Another file's failure is told though this one's was.
    profile->SetUserId(6);
    BlockWithAFolder(Main(6));
    EXPECT_FALSE(profile->Save());
    EXPECT_EQ(log.Count(box(Main(6))), 1u);
    profile->SetUserId(5);
    std::filesystem::remove_all(Main(5));
    EXPECT_TRUE(profile->Save());
    std::filesystem::remove(Main(5));
    BlockWithAFolder(Main(5));
    EXPECT_FALSE(profile->Save());
    EXPECT_EQ(log.Count(box(Main(5))), 2u);
    for (const auto &[path, bytes] : Files())
        EXPECT_EQ(path.find(".tmp-"), std::string::npos) << path;
}

TEST_F(ProfileTest, DeletingPlayersRenumbersTheRest) {
    MakePlayers({L"A", L"B", L"C", L"D"});
    ASSERT_TRUE(Mire::SwitchUser(1));
    EXPECT_TRUE(Mire::DeleteCurrentUser());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"C", L"D"}));
    EXPECT_EQ(Mire::gCurrentUserId, 1);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"C");
    EXPECT_EQ(settings.GetInteger(L"LastUserId"), 1);
    EXPECT_FALSE(Exists(Backup(3)));

    ASSERT_TRUE(Mire::SwitchUser(2));
    EXPECT_TRUE(Mire::DeleteCurrentUser());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(Mire::gCurrentUserId, 1);
    EXPECT_EQ(settings.GetInteger(L"LastUserId"), 1);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"C");
}

TEST_F(ProfileTest, SelectLastUser) {
    EXPECT_FALSE(Mire::CheckUserProfiles());
    EXPECT_FALSE(Mire::SelectLastUser());
    MakePlayers({L"A", L"B", L"C"});
    for (int last : {7, -1}) {
        Mire::gCurrentUserId = -1;
        settings.SetInteger(L"LastUserId", last);
        EXPECT_TRUE(Mire::SelectLastUser());
        EXPECT_EQ(Mire::gCurrentUserId, 2);
    }
    settings.SetInteger(L"LastUserId", 0);
    EXPECT_TRUE(Mire::SelectLastUser());
    EXPECT_EQ(Mire::GetCurrentUserName(), L"A");
    EXPECT_FALSE(Mire::SwitchUser(5));

    // A gap ends the list.
    std::filesystem::rename(Main(2), Main(3));
    EXPECT_EQ(Mire::CountUserProfiles(), 2);
}

TEST(ProfileGap, AFailedMoveHidesNobodyAndOverwritesNobody) {
    MireTest::LogCapture log;
    std::vector<std::pair<int, int>> moves;
    auto mover = [&moves](int from, int to) {
        moves.emplace_back(from, to);
        return from != 2;
    };
    EXPECT_FALSE(Mire::CloseUserNumberGap(1, 5, mover));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 3}}));
    EXPECT_EQ(log.Count(MireTest::BoxLine("Error", "MoveUserId")), 1u);

    moves.clear();
    EXPECT_TRUE(Mire::CloseUserNumberGap(0, 3, [&moves](int from, int to) {
        moves.emplace_back(from, to);
        return true;
    }));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
}

TEST_F(ProfileTest, ResetKeepsNameAndIdentity) {
    MakePlayers({L"Ann"});
    Mire::SetGameVarInt(L"x", 1);
    Mire::ResetCurrentProfile();
    EXPECT_EQ(Mire::GetKqfUserId(), L"ERROR_ID");
    Mire::SetKqfUserId(L"K-42");
    Mire::SetGameVarBool(L"flag", true);
    Mire::ResetCurrentProfile();
    ASSERT_TRUE(Profile::GetInstance()->LoadUser(0, true));
    EXPECT_EQ(Mire::GetKqfUserId(), L"K-42");
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
    EXPECT_FALSE(Mire::GetGameVarBool(L"flag"));
    EXPECT_EQ(Mire::GetGameVarInt(L"x", -1), -1);
}

TEST_F(ProfileTest, GameVariableNames) {
    Mire::SetSceneVarInt(L"X", 1);
    EXPECT_EQ(Mire::GetGameVarInt(L"_X", 0), 1); // no scene loaded yet
    Mire::SetSceneVarScope(L"CH2-Pharmacy");
    Mire::SetSceneVarInt(L"STATE", 4);
    EXPECT_EQ(Mire::GetGameVarInt(L"CH2-Pharmacy_STATE", 0), 4);
    Mire::SetGameVarInt(L"CH2-Pharmacy_STATE", 5);
    EXPECT_EQ(Mire::GetSceneVarInt(L"STATE", 0), 5);
    Mire::SetSceneVarBool(L"isOpen", true);
    EXPECT_FALSE(Mire::GetSceneVarBool(L"ISOPEN", false));
    EXPECT_EQ(Mire::GetSceneVarInt(L"isOpen", 7), 7); // an Int and a Bool of one name are apart
    Mire::SetSceneVarScope(std::string("Sc\xE9ne"));
    EXPECT_EQ(Mire::GetSceneVarScope(), L"Sc\u00E9ne");
    Mire::SetGameVarFloat(L"F", 0.1f);
    EXPECT_EQ(Mire::GetGameVarFloat(L"F", 0), 0.1f);
    EXPECT_EQ(Mire::GetGameVarFloat(L"G", 2.5f), 2.5f);
    EXPECT_EQ(Mire::GetSceneVarFloat(L"F", -1.0f), -1.0f);
    EXPECT_FALSE(Mire::GetGameVarBool(L"never"));
    EXPECT_EQ(Mire::GetProfileInt(L"never"), 0);
    Mire::SetProfileInt(L"HO_count", 3);
    EXPECT_EQ(Mire::GetGameVarInt(L"HO_count", 0), 3);
    EXPECT_EQ(Mire::GetGameVarString(L"S", L"dflt"), L"dflt");
}

// The bounded reads of a count, state or index from the player's file (here a file that passes its check,
// as a hand-edited one can): a value outside the range reads as the default, a number too large for 32
// bits as the largest, and a value without a number as 0, as the file's reading rules have it.
TEST_F(ProfileTest, BoundedReadsGiveTheDefaultForAStoredValueOutsideTheRange) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    const struct {
        const char *entry; // the Integer's value, or a whole entry of another type ('@' the key)
        int lowest, highest, expected;
    } cases[] = {
        {"3", 0, 5, 3},
        {"0", 0, 5, 0},
        {"5", 0, 5, 5},
        {"-1", 0, 5, 9},
        {"6", 0, 5, 9},
        {"-2147483648", 0, 5, 9},
        {"-2147483648", kMin, 0, kMin},
        {"2147483647", 0, 5, 9},
        {"2147483647", 0, kMax, kMax},
        {"99999999999", -5, 5, 9},
        {"-99999999999", kMin, kMax, kMin},
        {"abc", 1, 5, 9},
        {"abc", 0, 5, 0},
        {"", 1, 5, 9},
        {"<String id=\"@\" value=\"3\"/>", 0, 5, 9},
        {nullptr, 0, 5, 9},
    };
    MakePlayers({L"Ann"});
    Profile *profile = Profile::GetInstance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "none stored");
        std::string entries;
        for (const std::string key : {"N", "SC_N"}) {
            if (!c.entry) continue;
            std::string line =
                c.entry[0] == '<' ? c.entry : "<Integer id=\"@\" value=\"" + std::string(c.entry) + "\"/>";
            line.replace(line.find('@'), 1, key);
            entries += line;
        }
        ASSERT_TRUE(MireTest::WriteFileBytes(
            Main(0), "<Profile><Integer id=\"zCRC32\" value=\"" +
                         std::to_string(int32_t(Mire::kCrc32Initial)) + "\"/>" + entries +
                         "<String id=\"UserName\" value=\"Ann\"/></Profile>"));
        ASSERT_TRUE(profile->LoadUser(0, true));
        EXPECT_EQ(Mire::GetGameVarIntIn(L"N", 9, c.lowest, c.highest), c.expected);
        Mire::SetSceneVarScope(L"SC");
        EXPECT_EQ(Mire::GetSceneVarIntIn(L"N", 9, c.lowest, c.highest), c.expected);
        Mire::SetSceneVarScope(L"");
    }
}

TEST(ProfileKeys, OrderedByUtf16Units) {
    Mire::Utf16KeyLess less;
    EXPECT_TRUE(less(L"a", L"ab"));
    EXPECT_TRUE(less(L"B", L"a"));
    // A character beyond U+FFFF starts with a surrogate (D800..DBFF), below U+E000.
    EXPECT_TRUE(less(L"\U0001F600", L"\uE000"));
    EXPECT_FALSE(less(L"\uE000", L"\U0001F600"));
}

} // namespace
