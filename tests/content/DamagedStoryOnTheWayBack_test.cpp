// The story's file and its backup damaged while the player is away from the story: behind a hall's door
// (the halls' own save slot) or in a mini-game replayed from the bonus menu (the replay's slot). On the way
// back the game goes on from the story as it saved it when it left, writes it again and keeps the damaged
// pair aside; what the damaged file still reads is never played nor signed, and no start finds it.
#include "framework/MireProfile.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneApp.h"
#include "host/HostWindow.h"
#include "platform/KWindow.h"
#include "scenes/HoGameScene.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"
#include "tests/support/FifoSupport.h"
#include "tests/support/PlayerFileKinds.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using MireTest::AtPath;

TEST(DamagedStoryOnTheWayBack, TheStoryIsAsItWasWhenLeftAndTheDamagedPairIsKeptAside) {
    const std::string boxes = "CH1-InsideTrainStation-Minigame-boxes",
                      ticketMachine = "CH1-sguare-Minigame-kassa";
    const struct {
        const char *name;
        std::function<void(ContentKit::Kit &)> away, back;
    } ways[] = {
        {"a hall's door and its link back",
         [&](ContentKit::Kit &kit) { ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, boxes)); },
         [](ContentKit::Kit &kit) { ASSERT_TRUE(LocationKit::BackToTheHall(kit)) << kit.refusal; }},
        {"a replay from the bonus menu and its way out",
         [&](ContentKit::Kit &kit) {
             MiniGamePlay::ReplayFromBonusMenu(kit, ticketMachine);
             ASSERT_EQ(kit.SceneId(), ticketMachine);
         },
         [](ContentKit::Kit &kit) {
             // In a replay the way out leads to the main menu, which brings the story's slot back.
             MiniGamePlay::LeaveThroughBackCatcher(kit);
             ASSERT_TRUE(kit.StepUntil([&] { return !kit.Scene(); }, 300));
             kit.Step(100);
         }},
    };
    std::mt19937 random(78);
    ContentKit::RegisterScenes();
    for (const auto &way : ways) {
        for (const AtPath damage : {AtPath::CutInHalf, AtPath::RandomBytes}) {
            SCOPED_TRACE(std::string(way.name) +
                         (damage == AtPath::CutInHalf ? ", cut in half" : ", random bytes"));
            ContentKit::Kit kit;
            ASSERT_TRUE(kit.FreshStart());
            // A story with something in it: items carried and the recipe read.
            ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
            kit.Step(40);
            for (const char *item : {"KEY", "POINTER", "BEDSHEET"})
                ContentKit::GiveItem(kit, item);
            Mire::SetGameVarBool(L"IS_POTION_READED", true);
            const std::string file = kit.PlayerFile();
            const std::string users = file.substr(0, file.rfind('/') + 1);
            const std::string name = file.substr(users.size()), backup = users + "bcp/" + name;

            way.away(kit);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ASSERT_NE(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
            const auto atTheDoor = ContentKit::PlayerFileEntries(file);
            ASSERT_TRUE(std::filesystem::exists(backup));
            const std::string damagedFile = MireTest::PutAtPath(file, damage, random);
            const std::string damagedBackup = MireTest::PutAtPath(backup, damage, random);
            way.back(kit);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
            EXPECT_EQ(Mire::GetCurrentUserName(), L"Kit");
            EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
            // The story's file, key by key, as it was at the door.
            EXPECT_EQ(ContentKit::EntriesDiffering(atTheDoor, ContentKit::PlayerFileEntries(file),
                                                   {"CURENT_SCENE", "zCRC32"}),
                      std::vector<std::string>());

            // The damaged pair, byte for byte, where the start-up check would have put it; said in the log.
            const std::string movedTo = users + "removed/1/";
            EXPECT_TRUE(MireTest::ReadFileBytes(movedTo + name) == damagedFile) << movedTo + name;
            EXPECT_TRUE(MireTest::ReadFileBytes(movedTo + "bcp/" + name) == damagedBackup)
                << movedTo + "bcp/" + name;
            const std::string log = MireTest::ReadFileBytes(kit.GameFolder() + "log.txt");
            EXPECT_NE(log.find("Mire::SwitchSaveSlot :Error: \"" + file +
                               "\" and its backup are damaged; they were moved to \"" + movedTo +
                               "\", and the game goes on from what it saved there when it left the slot.\n"),
                      std::string::npos);

            // A new start finds the file sound and plays the story on.
            kit.Stop();
            ASSERT_TRUE(kit.Start());
            EXPECT_TRUE(Mire::Profile::GetInstance()->FileIsIntact(std::wstring(file.begin(), file.end())));
            EXPECT_EQ(Mire::GetCurrentUserName(), L"Kit");
            EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
            EXPECT_EQ(ContentKit::CarriedItems(kit),
                      (std::vector<std::string>{"KEY x1", "POINTER x1", "BEDSHEET x1"}));
        }
    }
}

// Whatever ends the visit behind a door, the story left there comes back as it was at the door when its
// file and backup were removed or replaced (a folder, a FIFO) behind it: the game closed through its
// window, or the pause menu's way to the main menu. A new start finds the player and the story, with no
// notice of a damaged profile, and what stood in the files' place lies aside.
TEST(DamagedStoryOnTheWayBack, WhateverEndsTheVisitTheStoryIsWrittenBack) {
    namespace fs = std::filesystem;
    const std::string boxes = "CH1-InsideTrainStation-Minigame-boxes";
    enum class Harm { Removed, Folder, Fifo };
    const struct {
        const char *name;
        std::function<void(ContentKit::Kit &)> leave;
    } ways[] = {
        {"the window closed",
         [](ContentKit::Kit &kit) {
             kit.App()->GetWindow()->getHostWindow()->injectClose();
             ASSERT_TRUE(kit.StepUntil([&] { return kit.App()->GetWindow()->isQuitRequested(); }, 10));
             kit.Stop(); // the main loop ends, and the application shuts down
         }},
        {"the pause menu's way to the main menu",
         [](ContentKit::Kit &kit) {
             ASSERT_TRUE(kit.ClickObject(kit.Scene()->GetMenuButton()));
             kit.Step(30);
             Mire::GamePauseMenu *menu = ContentKit::OnMenu<Mire::GamePauseMenu>(kit.Scene());
             ASSERT_NE(menu, nullptr);
             ASSERT_TRUE(kit.ClickObject(menu->GetExitButton()));
             kit.Step(30);
             ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes));
             ASSERT_TRUE(kit.StepUntil([&] { return !kit.Scene(); }, 300));
             kit.Step(100);
             EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
             kit.Stop();
         }},
    };
    ContentKit::RegisterScenes();
    for (const auto &way : ways) {
        for (const Harm harm : {Harm::Removed, Harm::Folder, Harm::Fifo}) {
            SCOPED_TRACE(std::string(way.name) + (harm == Harm::Removed  ? ", both files removed"
                                                  : harm == Harm::Folder ? ", a folder in the file's place"
                                                                         : ", FIFOs in their place"));
            ContentKit::Kit kit;
            ASSERT_TRUE(kit.FreshStart());
            ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
            kit.Step(40);
            for (const char *item : {"KEY", "POINTER"})
                ContentKit::GiveItem(kit, item);
            Mire::SetGameVarBool(L"IS_POTION_READED", true);
            const std::string file = kit.PlayerFile();
            const std::string users = file.substr(0, file.rfind('/') + 1);
            const std::string name = file.substr(users.size()), backup = users + "bcp/" + name;

            ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, boxes));
            ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
            const auto atTheDoor = ContentKit::PlayerFileEntries(file);
            ASSERT_TRUE(fs::remove(file));
            ASSERT_TRUE(fs::remove(backup));
            if (harm == Harm::Folder) {
                fs::create_directory(file);
                ASSERT_TRUE(MireTest::WriteFileBytes(backup, "<Profile>"));
            } else if (harm == Harm::Fifo) {
                ASSERT_TRUE(MireTest::MakeFifo(file));
                ASSERT_TRUE(MireTest::MakeFifo(backup));
            }
            way.leave(kit);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
            const std::string movedTo = users + "removed/1/";
            if (harm == Harm::Removed) {
                EXPECT_FALSE(fs::exists(movedTo));
            } else {
                EXPECT_EQ(fs::is_directory(movedTo + name), harm == Harm::Folder);
                EXPECT_EQ(fs::is_fifo(movedTo + "bcp/" + name), harm == Harm::Fifo);
            }

            // A new start: the player, with the story as it was at the door and nothing to tell.
            ASSERT_TRUE(kit.Start());
            EXPECT_FALSE(kit.App()->profileDamaged);
            EXPECT_FALSE(kit.App()->noPlayerSelected);
            EXPECT_EQ(Mire::GetCurrentUserName(), L"Kit");
            EXPECT_EQ(ContentKit::EntriesDiffering(atTheDoor, ContentKit::PlayerFileEntries(file),
                                                   {"CURENT_SCENE", "zCRC32"}),
                      std::vector<std::string>());
            EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
            EXPECT_EQ(ContentKit::CarriedItems(kit), (std::vector<std::string>{"KEY x1", "POINTER x1"}));
        }
    }
}

} // namespace
