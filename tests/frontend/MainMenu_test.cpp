// The main menu in the running game: the damaged-profile notice before the new-player dialog, a new
// player whose file can't be written, the first play (difficulty, the intro video, the first location)
// under a double click, the saved scene on later plays, a replay after the win, and the bonus-content
// notice once per player.
#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "frontend/CeMain.h"
#include "frontend/CreditsScene.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/InfoDlg.h"
#include "frontend/MainMenuScene.h"
#include "frontend/UserNameDlg.h"
#include "frontend/YesNoDlg.h"
#include "gameui/HardMode.h"
#include "host/HostWindow.h"
#include "media/MireImage.h"
#include "objects/ObjHandle.h"
#include "objects/QuibMovieWidget.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "platform/KMiscTools.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/PlayerFileKinds.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <cwctype>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using MireTest::MenuFixture;
using MainMenuTest = MenuFixture;

std::wstring CaptionOf(Mire::InfoDlg *dialog) {
    return dialog && dialog->GetCaption() ? dialog->GetCaption()->mTextKey : L"";
}

int BonusChapterWon() {
    Mire::SwitchSaveSlot(1);
    const int won = Mire::GetGameVarInt(L"IS_GAME_WIN_113", 0);
    Mire::SwitchSaveSlot(0);
    return won;
}

TEST_F(MainMenuTest, DamagedProfileNoticeComesBeforeTheNewPlayerDialog) {
    // A player file that fails its check and has no backup leaves the list at start-up.
    std::filesystem::create_directories(AppFolder() + "users");
    ASSERT_TRUE(MireTest::WriteFileBytes(AppFolder() + "users/User_0.xml", "<Profile><Integer id=\"x\">1"));
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(app->profileDamaged);
    EXPECT_TRUE(app->noPlayerSelected);
    auto *notice = FindObject<Mire::InfoDlg>(menu);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(CaptionOf(notice), L"CORRUPT_PROFILE_CAPTION");
    EXPECT_EQ(notice->GetBody()->mTextKey, L"CORRUPT_PROFILE_TEXT");
    EXPECT_EQ(FindObject<Mire::UserNameDlg>(menu), nullptr);

    Run(0.5);
    Press(notice->GetButton());
    ASSERT_TRUE(RunUntil([&] { return FindObject<Mire::UserNameDlg>(menu) != nullptr; }, 1));
    EXPECT_FALSE(app->profileDamaged);
    Mire::UserNameDlg *dialog = FindObject<Mire::UserNameDlg>(menu);
    Run(0.5);
    // The first player cannot be cancelled away.
    Press(dialog->GetCancelButton());
    Run(0.5);
    EXPECT_FALSE(dialog->IsClosing());
    Type("Anna");
    EXPECT_EQ(dialog->GetEdit()->GetText(), L"Anna");
    Press(dialog->GetOkButton());
    Run(0.5);
    EXPECT_FALSE(InScene(menu, dialog));
    EXPECT_FALSE(app->noPlayerSelected);
    EXPECT_EQ(Mire::gCurrentUserId, 0);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");
    EXPECT_EQ(menu->playerName->GetText(), L"Anna");
    EXPECT_EQ(menu->GetInputLayer(), 0);
}

// The notice says what became of the players it tells of: files that were gone (only a save slot left
// under a number), files that were damaged, or both.
TEST_F(MainMenuTest, TheNoticeSaysWhetherFilesWereMissingOrDamaged) {
    const std::string slotLeft = "<Profile>\n\t<Integer id=\"zCRC32\" value=\"-1\" />\n</Profile>\n";
    const struct {
        const char *name;
        std::vector<std::pair<std::string, std::string>> files; // below users/
        const wchar_t *text;
    } cases[] = {
        {"missing", {{"User_0_Slot_1.xml", slotLeft}}, L"CORRUPT_PROFILE_MISSING_TEXT"},
        {"damaged", {{"User_0.xml", "<Profile><Integer id=\"x\">1"}}, L"CORRUPT_PROFILE_TEXT"},
        {"the file gone, its backup cut",
         {{"bcp/User_0.xml", "<Profile><Integer id=\"x\">1"}},
         L"CORRUPT_PROFILE_TEXT"},
        {"both",
         {{"User_0.xml", "<Profile><Integer id=\"x\">1"}, {"User_1_Slot_1.xml", slotLeft}},
         L"CORRUPT_PROFILE_MISSING_DAMAGED_TEXT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(AppFolder() + "users");
        std::filesystem::create_directories(AppFolder() + "users");
        for (const auto &[name, bytes] : c.files)
            ASSERT_TRUE(MireTest::WriteFileBytes(AppFolder() + "users/" + name, bytes));
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        auto *notice = FindObject<Mire::InfoDlg>(menu);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(CaptionOf(notice), L"CORRUPT_PROFILE_CAPTION");
        EXPECT_EQ(notice->GetBody()->mTextKey, c.text);
        EXPECT_TRUE(app->noPlayerSelected);
        Stop();
    }
}

// Whatever stands at a player's file and its backup at the start, the player stays wherever a file loads (a
// link that leads to the file, with or without a backup, or a backup that restores it), and every player who
// leaves the list is told: what stood as no player file counts as damaged. No system box, and the file a
// link leads to stays as it was.
TEST_F(MainMenuTest, EveryPlayerWhoLeavesTheListIsTold) {
    using MireTest::AtPath;
    const struct {
        const char *name;
        AtPath file, backup;
        bool stays;
    } cases[] = {
        {"a link to the file, its backup intact", AtPath::LinkToFile, AtPath::File, true},
        {"a link to the file, no backup", AtPath::LinkToFile, AtPath::Gone, true},
        {"a link to a damaged copy, no backup", AtPath::LinkToDamaged, AtPath::Gone, false},
        {"a link that leads nowhere, its backup intact", AtPath::LinkNowhere, AtPath::File, true},
        {"a link to itself, no backup", AtPath::LinkToItself, AtPath::Gone, false},
        {"a link to a folder, its backup damaged", AtPath::LinkToFolder, AtPath::CutInHalf, false},
        {"a link to a FIFO, its backup intact", AtPath::LinkToFifo, AtPath::File, true},
        {"a folder, its backup a folder", AtPath::Folder, AtPath::Folder, false},
        {"a FIFO, its backup a FIFO", AtPath::Fifo, AtPath::Fifo, false},
    };
    std::mt19937 random(84);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(AppFolder() + "users");
        std::filesystem::remove_all(AppFolder() + "elsewhere");
        MakePlayers({L"Anna", L"Ben"}, {{L"OWNER", L"$Anna"}});
        const std::string file = AppFolder() + "users/User_0.xml",
                          backup = AppFolder() + "users/bcp/User_0.xml";
        ASSERT_TRUE(std::filesystem::exists(backup));
        MireTest::PutAtPath(backup, c.backup, random);
        const std::string led = MireTest::PutAtPath(file, c.file, random);
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        auto *notice = FindObject<Mire::InfoDlg>(menu);
        if (c.stays) {
            EXPECT_EQ(notice, nullptr);
        } else {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->GetBody()->mTextKey, L"CORRUPT_PROFILE_TEXT");
            EXPECT_EQ(notice->GetBody()->GetText(),
                      L"A player profile was damaged and could not be restored.");
        }
        std::vector<std::wstring> names;
        Mire::ListUserNames(names);
        EXPECT_EQ(names,
                  c.stays ? (std::vector<std::wstring>{L"Anna", L"Ben"}) : std::vector<std::wstring>{L"Ben"});
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>());
        if (c.stays) {
            ASSERT_TRUE(Mire::SwitchUser(0));
            EXPECT_EQ(Mire::GetGameVarString(L"OWNER", L""), L"Anna");
        }
        if (c.file == AtPath::LinkToFile || c.file == AtPath::LinkToDamaged) {
            EXPECT_EQ(MireTest::ReadFileBytes(MireTest::LinkTargetOf(file)), led)
                << "the file the link leads to";
        }
        Stop();
    }
}

// Game data whose string table holds only the general notice text: a start that finds a player's files
// missing, or missing and damaged, tells it with that text, never with a system box or an empty notice.
TEST_F(MainMenuTest, TheNoticeHasItsTextOnDataThatKnowsOnlyTheGeneralOne) {
    namespace fs = std::filesystem;
    // The built tree, but for a string table without the more precise texts.
    const fs::path built = fs::path(MireTest::BinaryDir()) / "Res", tree = fs::path(data) / "Res";
    fs::remove(tree);
    fs::create_directories(tree / "resdb");
    for (const fs::directory_entry &entry : fs::directory_iterator(built))
        if (entry.path().filename() != "resdb")
            fs::create_directory_symlink(entry.path(), tree / entry.path().filename());
    for (const fs::directory_entry &entry : fs::directory_iterator(built / "resdb"))
        if (entry.path().filename() != "strings.xml")
            fs::create_symlink(entry.path(), tree / "resdb" / entry.path().filename());
    std::string strings = MireTest::ReadFileBytes((built / "resdb" / "strings.xml").string());
    for (const std::string id : {"CORRUPT_PROFILE_MISSING_TEXT", "CORRUPT_PROFILE_MISSING_DAMAGED_TEXT"}) {
        const size_t at = strings.find("<Text id=\"" + id + "\">");
        ASSERT_NE(at, std::string::npos);
        strings.erase(at, strings.find('\n', at) + 1 - at);
    }
    ASSERT_TRUE(MireTest::WriteFileBytes((tree / "resdb" / "strings.xml").string(), strings));

    const std::string slotLeft = "<Profile>\n\t<Integer id=\"zCRC32\" value=\"-1\" />\n</Profile>\n";
    const std::vector<std::vector<std::pair<std::string, std::string>>> starts = {
        {{"User_0_Slot_1.xml", slotLeft}},
        {{"User_0.xml", "<Profile><Integer id=\"x\">1"}, {"User_1_Slot_1.xml", slotLeft}},
    };
    for (const auto &files : starts) {
        SCOPED_TRACE(files.size() == 1 ? "missing" : "missing and damaged");
        fs::remove_all(AppFolder() + "users");
        fs::create_directories(AppFolder() + "users");
        for (const auto &[name, bytes] : files)
            ASSERT_TRUE(MireTest::WriteFileBytes(AppFolder() + "users/" + name, bytes));
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(app->profileFilesMissing);
        auto *notice = FindObject<Mire::InfoDlg>(menu);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetBody()->mTextKey, L"CORRUPT_PROFILE_TEXT");
        EXPECT_EQ(notice->GetBody()->GetText(), L"A player profile was damaged and could not be restored.");
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>());
        Stop();
    }
}

// A save slot damaged together with its backup (the bonus chapter's here), or gone with a folder in its
// backup's place, is moved aside at the start, and the player is told with the damaged-profile notice; the
// player stays, and the slot starts empty.
TEST_F(MainMenuTest, ADamagedSaveSlotIsMovedAsideAndThePlayerIsTold) {
    const std::string slot = AppFolder() + "users/User_0_Slot_2.xml",
                      backup = AppFolder() + "users/bcp/User_0_Slot_2.xml";
    const std::string cut = "<Profile>\n\t<Integer id=\"BONUS_PROGRESS\" value=\"4\" />\n\t<Integer id=\"zCR";
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone, its backup a folder" : "cut, its backup cut");
        std::filesystem::remove_all(AppFolder() + "users");
        MakePlayers({L"Anna"});
        MakeSlot(2, {{L"BONUS_PROGRESS", L"4"}});
        if (gone) {
            std::filesystem::remove(slot);
            std::filesystem::remove(backup);
            std::filesystem::create_directories(backup + "/inside");
        } else {
            ASSERT_TRUE(MireTest::WriteFileBytes(slot, cut));
            ASSERT_TRUE(MireTest::WriteFileBytes(backup, "<Profile"));
        }
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        auto *notice = FindObject<Mire::InfoDlg>(menu);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(CaptionOf(notice), L"CORRUPT_PROFILE_CAPTION");
        EXPECT_EQ(notice->GetBody()->mTextKey, L"CORRUPT_PROFILE_TEXT");
        EXPECT_FALSE(app->noPlayerSelected);
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");
        if (gone)
            EXPECT_TRUE(
                std::filesystem::is_directory(AppFolder() + "users/removed/1/bcp/User_0_Slot_2.xml/inside"));
        else
            EXPECT_EQ(MireTest::ReadFileBytes(AppFolder() + "users/removed/1/User_0_Slot_2.xml"), cut);
        Mire::SwitchSaveSlot(2);
        EXPECT_EQ(Mire::GetGameVarInt(L"BONUS_PROGRESS", 0), 0);
        Mire::SwitchSaveSlot(0);
        Stop();
    }
}

// A folder made at the story's file, or at its backup, while the game runs costs the player nothing: the next
// save moves it aside and writes the file (the backup) all the same, so that after the exit and a new start
// the player goes on with the story the game held, never with the older backup.
TEST_F(MainMenuTest, AFolderMadeAtAPlayerFileInPlayCostsNoStep) {
    const std::string file = AppFolder() + "users/User_0.xml", backup = AppFolder() + "users/bcp/User_0.xml";
    for (const bool atTheBackup : {false, true}) {
        SCOPED_TRACE(atTheBackup ? "at the backup" : "at the file");
        std::filesystem::remove_all(AppFolder() + "users");
        MakePlayers({L"Anna"}, {{L"STORY_STEP", L"1"}});
        ASSERT_NE(StartToMainMenu(), nullptr);
        Mire::SetGameVarInt(L"STORY_STEP", 2);
        ASSERT_TRUE(Mire::Profile::GetInstance()->Save()); // the backup holds step 1
        const std::string before = MireTest::ReadFileBytes(file);
        Mire::SetGameVarInt(L"STORY_STEP", 3);
        std::filesystem::remove(atTheBackup ? backup : file);
        std::filesystem::create_directories((atTheBackup ? backup : file) + "/in-the-way");
        if (atTheBackup) {
            ASSERT_TRUE(Mire::Profile::GetInstance()->Save());
            EXPECT_TRUE(std::filesystem::is_regular_file(backup));
            EXPECT_EQ(MireTest::ReadFileBytes(backup), before);
        }
        Stop();
        EXPECT_TRUE(std::filesystem::is_directory(AppFolder() + "users/removed/1/" +
                                                  (atTheBackup ? "bcp/" : "") + "User_0.xml/in-the-way"));
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(FindObject<Mire::InfoDlg>(menu), nullptr);
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");
        EXPECT_EQ(Mire::GetGameVarInt(L"STORY_STEP", -1), 3);
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>());
        Stop();
    }
}

// A save that fails when a person ends the game (the window's close, the main menu's Exit) is told as a save
// that fails in play is, and the game ends once the box is closed: the player learns that the steps since
// the last save are lost. An end a signal asked for (a log-out's SIGTERM) may have nobody left to close a
// box: there the failure is logged alone, and the game ends without waiting.
TEST_F(MainMenuTest, AnExitSaveThatFailsIsShownWhenAPersonEndsTheGame) {
    static std::vector<std::string> shown;
    const std::string file = AppFolder() + "users/User_0.xml";
    const std::string box = "Save Error: The game could not be saved to '" + file +
                            "'. Your previous save is kept; the game tries again at the next save.";
    enum class End { WindowsClose, Exit, Term };
    for (const End end : {End::WindowsClose, End::Exit, End::Term}) {
        SCOPED_TRACE(end == End::WindowsClose ? "the window's close" : end == End::Exit ? "Exit" : "SIGTERM");
        std::filesystem::remove_all(AppFolder() + "users");
        MakePlayers({L"Anna"}, {{L"STORY_STEP", L"1"}});
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        shown.clear();
        KMiscTools::setMessageBoxPresenter([](const char *caption, const char *text) {
            shown.push_back(std::string(caption) + ": " + text);
            return true;
        });
        Mire::SetGameVarInt(L"STORY_STEP", 2);
        // A folder in the file's place, and no room to move it aside: the exit save can't be written.
        ASSERT_TRUE(MireTest::WriteFileBytes(AppFolder() + "users/removed", "no room"));
        std::filesystem::remove(file);
        std::filesystem::create_directories(file + "/in-the-way");
        if (end == End::WindowsClose) {
            app->GetWindow()->getHostWindow()->injectClose();
        } else if (end == End::Exit) {
            ASSERT_TRUE(PressThenAnswerYes(menu, menu->exitButton->picture));
        } else {
            struct sigaction caught {};
            ASSERT_EQ(sigaction(SIGTERM, nullptr, &caught), 0);
            ASSERT_NE(caught.sa_handler, SIG_DFL) << "the game catches SIGTERM";
            raise(SIGTERM);
        }
        ASSERT_TRUE(RunUntil([&] { return app->IsQuitting() || app->GetWindow()->isQuitRequested(); }, 2));
        EXPECT_EQ(shown, std::vector<std::string>());
        Stop();
        EXPECT_EQ(shown, end == End::Term ? std::vector<std::string>() : std::vector<std::string>{box});
        const std::vector<std::string> logged = MessageBoxes();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), box), 1);
        KMiscTools::setMessageBoxPresenter(nullptr);
        std::filesystem::remove(AppFolder() + "users/removed");
        std::filesystem::remove_all(file);
    }
    // The next start shows its boxes again: the signal ended the game before, not this one.
    shown.clear();
    KMiscTools::setMessageBoxPresenter([](const char *caption, const char *) {
        shown.emplace_back(caption);
        return true;
    });
    Start();
    app->MsgBox(L"Shown", L"After a new start");
    KMiscTools::setMessageBoxPresenter(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"After a new start"});
}

// A box the system can't show (made to fail here) still reaches the player: the game shows its caption
// and text in its own dialog over the scene, and writes them to standard error. Here a save that fails
// for a folder in the way of the player's file, then in the game a save that fails at the scene changes
// (told again after one went through between) and settings that fail when the window loses the focus:
// one dialog for the same text however often it comes, and the next text after the player's OK.
TEST_F(MainMenuTest, ABoxTheSystemCantShowIsShownAsTheGamesOwnDialog) {
    MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"CURENT_SCENE", L"$PH_Yard"}});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Run(0.5);
    const std::string file = AppFolder() + "users/User_0.xml", settings = AppFolder() + "settings.xml";
    // Whatever way the test ends, the boxes go to the log again and the files can be written.
    struct Restore {
        std::vector<std::string> folders;
        ~Restore() {
            KMiscTools::setMessageBoxPresenter(nullptr);
            for (const std::string &folder : folders)
                std::filesystem::remove_all(folder);
        }
    } restore{{file, settings, AppFolder() + "users/removed"}};
    // A folder in the file's place, and no room to move it aside: the save can't be written.
    ASSERT_TRUE(MireTest::WriteFileBytes(AppFolder() + "users/removed", "no room"));
    std::filesystem::remove(file);
    std::filesystem::create_directories(file + "/in-the-way");
    KMiscTools::setMessageBoxPresenter([](const char *, const char *) { return false; });
    testing::internal::CaptureStderr();
    const bool saved = Mire::Profile::GetInstance()->Save();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    const std::string text = "The game could not be saved to '" + file +
                             "'. Your previous save is kept; the game tries again at the next save.";
    EXPECT_EQ(err, "Save Error: " + text + "\n");

    Run(0.2);
    auto *dialog = FindObject<Mire::InfoDlg>(menu);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetCaption(), nullptr);
    EXPECT_EQ(dialog->GetCaption()->GetText(), L"Save Error");
    EXPECT_EQ(dialog->GetBody()->GetText(), Mire::WidenString(text));
    EXPECT_TRUE(RunUntil([&] { return dialog->GetBody()->mVisible; }, 2)); // drawn, and so readable
    EXPECT_EQ(menu->GetInputLayer(), 3);

    // The scene goes before the player pressed the button: the box comes again in the next one.
    app->SetAppScreenState(1);
    menu->mClosing = true;
    ASSERT_TRUE(RunUntil([&] {
        Mire::MainMenuScene *next = FindWidget<Mire::MainMenuScene>();
        return next && next != menu && !next->mClosing;
    }));
    menu = FindWidget<Mire::MainMenuScene>();
    ASSERT_TRUE(RunUntil([&] { return FindObject<Mire::InfoDlg>(menu) != nullptr; }, 1));
    dialog = FindObject<Mire::InfoDlg>(menu);
    EXPECT_EQ(dialog->GetBody()->GetText(), Mire::WidenString(text));
    ASSERT_TRUE(RunUntil([&] { return dialog->GetBody()->mVisible; }, 2));
    Press(dialog->GetButton());
    Run(0.5);
    EXPECT_FALSE(InScene(menu, dialog));
    EXPECT_EQ(menu->GetInputLayer(), 0);
    EXPECT_EQ(FindObject<Mire::InfoDlg>(menu), nullptr);
    std::filesystem::remove_all(file);

    // In the game: the save at a scene change goes through, then fails at each but the fourth.
    const auto dialogsUp = [&] {
        std::vector<Mire::InfoDlg *> up;
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            if (auto *scene = dynamic_cast<Mire::QuibScene *>(widget))
                for (Mire::InfoDlg *found : FindObjects<Mire::InfoDlg>(scene))
                    if (found->GetCaption() && found->GetCaption()->GetText() == L"Save Error")
                        up.push_back(found);
        return up;
    };
    const auto sceneId = [&] {
        Mire::HoGameScene *scene = app->GetSceneManager()->GetCurrentScene();
        return scene ? scene->GetSceneId() : std::string();
    };
    Press(menu->playButton->picture);
    ASSERT_TRUE(RunUntil([&] { return sceneId() == "PH_Yard"; }, 5));
    testing::internal::CaptureStderr();
    int change = 0;
    bool failed = false;
    for (const bool goesThrough : {true, false, false, true, false}) {
        SCOPED_TRACE("scene change " + std::to_string(++change));
        std::filesystem::remove_all(file);
        if (!goesThrough) std::filesystem::create_directories(file + "/in-the-way");
        failed = failed || !goesThrough;
        const std::string next = sceneId() == "PH_Yard" ? "PH_Hall" : "PH_Yard";
        app->GetSceneManager()->ChangeScene(next, 0);
        // No stop while standard error is read.
        EXPECT_TRUE(RunUntil([&] { return sceneId() == next; }, 5));
        EXPECT_EQ(std::filesystem::is_regular_file(file), goesThrough);
        EXPECT_TRUE(!failed || RunUntil([&] { return !dialogsUp().empty(); }, 2));
        Run(0.5);
        EXPECT_EQ(dialogsUp().size(), failed ? 1u : 0u);
    }
    // The settings fail too when the window loses the focus: one dialog still, the game's text in it.
    std::filesystem::create_directories(settings + "/in-the-way");
    app->GetWindow()->getHostWindow()->injectFocus(false);
    Run(0.1);
    app->GetWindow()->getHostWindow()->injectFocus(true);
    Run(0.5);
    const std::string settingsText =
        "The settings could not be saved to '" + settings +
        "'. The previous settings are kept; the game tries again at the next save.";
    // What reached the game's dialogs: the game's text twice, then the settings'.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Save Error: " + text + "\nSave Error: " + text + "\nSave Error: " + settingsText + "\n");
    std::vector<Mire::InfoDlg *> up = dialogsUp();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]->GetBody()->GetText(), Mire::WidenString(text));

    // One OK brings up the next text, and the second OK leaves none.
    for (const std::string &shown : {text, settingsText}) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(RunUntil(
            [&] {
                up = dialogsUp();
                return up.size() == 1 && up[0]->GetBody()->GetText() == Mire::WidenString(shown) &&
                       up[0]->GetButton()->mVisible;
            },
            2));
        Press(up[0]->GetButton());
        Run(0.5);
    }
    Run(1);
    EXPECT_EQ(dialogsUp().size(), 0u);
}

TEST_F(MainMenuTest, ANewPlayerWhoseFileCannotBeWrittenIsNotTakenAsCreated) {
    // A plain file where the players' folder belongs: no profile can be written.
    ASSERT_TRUE(MireTest::WriteFileBytes(AppFolder() + "users", "not a folder"));
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    // By a handle: the dialog that replaces it is often made where it stood.
    const Mire::ObjHandle<Mire::UserNameDlg> dialog(FindObject<Mire::UserNameDlg>(menu));
    ASSERT_NE(dialog.Get(), nullptr);
    Run(0.5);
    Type("Anna");
    PressReturn();
    Run(0.6);
    const std::vector<std::string> boxes = MessageBoxes();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "error: while add new user profile file"), boxes.end());
    EXPECT_TRUE(app->noPlayerSelected);
    EXPECT_EQ(Mire::gCurrentUserId, -1);
    EXPECT_FALSE(dialog.Get() && InScene(menu, dialog.Get()));
    Mire::UserNameDlg *again = FindObject<Mire::UserNameDlg>(menu);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(menu->GetInputLayer(), 1);

    std::filesystem::remove(AppFolder() + "users");
    Type("Anna");
    Press(again->GetOkButton());
    Run(0.5);
    EXPECT_FALSE(app->noPlayerSelected);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");
    EXPECT_EQ(FindObject<Mire::UserNameDlg>(menu), nullptr);
}

TEST_F(MainMenuTest, FirstPlayAsksTheDifficultyOnceUnderADoubleClickThenPlaysTheIntro) {
    MakePlayers({L"Anna"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FindObject<Mire::InfoDlg>(menu), nullptr); // nothing to announce
    Press(menu->playButton->picture, 3);                 // a right click on a menu button does nothing
    Run(0.3);
    EXPECT_EQ(FindObject<Mire::HardMode>(menu), nullptr);
    Press(menu->playButton->picture);
    EXPECT_EQ(FindObject<Mire::HardMode>(menu), nullptr); // the action waits 0.2 s
    Run(0.25);
    Mire::HardMode *difficulty = FindObject<Mire::HardMode>(menu);
    ASSERT_NE(difficulty, nullptr);
    EXPECT_EQ(menu->GetInputLayer(), 3);
    EXPECT_EQ(app->GetAppScreenState(), 2);
    EXPECT_EQ(difficulty->GetTickedMode(), Mire::kGameModeCasual);
    Run(0.3);
    Press(difficulty->GetRow(Mire::kGameModeAdvanced));
    EXPECT_EQ(difficulty->GetTickedMode(), Mire::kGameModeAdvanced);
    DoubleClick(difficulty->GetOkButton());
    Run(0.1);
    EXPECT_EQ(Mire::HardMode::GetMode(), Mire::kGameModeAdvanced);
    EXPECT_EQ(Mire::GetGameVarInt(L"IS_FIRST_PLAY_CLICK", 0), 1);
    // One first-play step: one intro video.
    EXPECT_EQ(CountWidgets<Mire::MovieWidget>(), 1);
    EXPECT_TRUE(app->moviePlaying);
    Mire::MovieWidget *movie = FindWidget<Mire::MovieWidget>();
    EXPECT_TRUE(movie->mKeepMusic);
    EXPECT_TRUE(movie->mSkipAtTop);
    EXPECT_EQ(movie->mCallbacks, app->GetFirstMovieListener());

    // The video ends: the menu closes and the first location is asked for.
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() == nullptr; }, 10));
    EXPECT_FALSE(app->moviePlaying);
    EXPECT_EQ(CountWidgets<Mire::MovieWidget>(), 0);
    EXPECT_EQ(app->GetSceneManager()->GetRequestedId(), "CH1-Compartment");
    EXPECT_EQ(app->GetAppScreenState(), 0);
}

TEST_F(MainMenuTest, LaterPlaysGoStraightToTheSavedScene) {
    MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"CURENT_SCENE", L"$PH_Yard"}});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    // The placeholder tree holds everything the menu shows: no error box.
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
    // The decor's lightning: never the same sprite twice in a row, 2 to just under 3 s apart.
    ASSERT_EQ(menu->lightning.size(), 5u);
    for (int flash = 0; flash < 40; ++flash) {
        const int before = menu->lightningIndex;
        menu->KillAllTimers();
        menu->ScheduleLightning();
        EXPECT_NE(menu->lightningIndex, before);
        EXPECT_GE(menu->lightningIndex, 0);
        EXPECT_LT(menu->lightningIndex, 5);
        ASSERT_EQ(menu->GetTimers().Count(), 1u);
        const double pause = menu->GetTimers().Pending().front().dueTime - menu->GetGuiClock();
        EXPECT_GE(pause, 2.0 - 1e-9);
        EXPECT_LT(pause, 3.0);
    }
    Press(menu->playButton->picture);
    Run(0.25);
    EXPECT_EQ(FindObject<Mire::HardMode>(menu), nullptr);
    EXPECT_EQ(menu->GetInputLayer(), 3);
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() == nullptr; }, 2));
    EXPECT_EQ(CountWidgets<Mire::MovieWidget>(), 0);
    EXPECT_EQ(app->GetSceneManager()->GetRequestedId(), "PH_Yard");
}

TEST_F(MainMenuTest, TheBonusNoticeShowsOnceAndAReplayAfterTheWinStartsAfresh) {
    MakePlayers({L"Anna"}, {{L"IS_GAME_WIN_113", L"1"},
                            {L"IS_FIRST_PLAY_CLICK", L"1"},
                            {L"HARD_MODE", L"2"},
                            {L"CURENT_SCENE", L"$PH_Hall"}});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    auto *notice = FindObject<Mire::InfoDlg>(menu);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(CaptionOf(notice), L"TT_VAULTRY_OPEN_CAPTION");
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    Run(0.5);
    Press(notice->GetButton());
    Run(0.5);
    EXPECT_EQ(menu->GetInputLayer(), 0);

    // The next visit finds the win recorded in slot 2: no notice.
    Stop();
    menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FindObject<Mire::InfoDlg>(menu), nullptr);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"PH_Hall");

    // Play after the win asks first; yes clears the slot and starts like a first play.
    ASSERT_TRUE(PressThenAnswerYes(menu, menu->playButton->picture));
    Run(0.1);
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"");
    EXPECT_EQ(Mire::GetGameVarInt(L"IS_GAME_WIN_113", 0), 0);
    EXPECT_EQ(Mire::HardMode::GetMode(), Mire::kGameModeCasual);
    Mire::HardMode *difficulty = FindObject<Mire::HardMode>(menu);
    ASSERT_NE(difficulty, nullptr);
    Run(0.3);
    Press(difficulty->GetOkButton());
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() == nullptr; }, 10));
    EXPECT_EQ(app->GetSceneManager()->GetRequestedId(), "CH1-Compartment");
}

// A player who has won the story (the bonus content is open) and plays the bonus chapter in PH_Yard.
class BonusChapterTest : public MenuFixture {
protected:
    Mire::MainMenuScene *Start(bool chapterWon) {
        MakePlayers({L"Anna"},
                    {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"HARD_MODE", L"2"}, {L"CURENT_SCENE", L"$PH_Hall"}});
        MakeSlot(2, {{L"IS_GAME_WIN_113", L"1"}});
        MakeSlot(1, {{L"IS_GAME_WIN_113", chapterWon ? L"1" : L"0"},
                     {L"IS_FIRST_PLAY_CLICK", L"1"},
                     {L"CURENT_SCENE", L"$PH_Yard"}});
        return StartToMainMenu();
    }
    // The extras button, then the bonus menu's Play.
    Mire::CeMain *PlayFromTheBonusMenu(Mire::MainMenuScene *menu) {
        Press(menu->extrasButton);
        Run(0.8);
        auto *bonus = FindObject<Mire::CeMain>(menu);
        if (bonus) Press(bonus->GetPlayButton());
        return bonus;
    }
};

// The bonus menu's Play asks in the bonus chapter's slot once that chapter is won; declined, the game
// is back in the story's slot, so the menu's own Play goes on with the story instead of offering to
// wipe the bonus chapter.
TEST_F(BonusChapterTest, DecliningItsReplayGoesBackToTheStory) {
    Mire::MainMenuScene *menu = Start(true);
    ASSERT_NE(menu, nullptr);
    Mire::CeMain *bonus = PlayFromTheBonusMenu(menu);
    ASSERT_NE(bonus, nullptr);
    Run(0.4);
    auto *question = FindObject<Mire::YesNoDlg>(menu);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 1);
    Press(question->GetNoButton());
    Run(0.5);
    EXPECT_EQ(FindObject<Mire::YesNoDlg>(menu), nullptr);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);

    Press(bonus->GetExitButton());
    Run(0.8);
    Press(menu->playButton->picture);
    Run(0.25);
    EXPECT_EQ(FindObject<Mire::YesNoDlg>(menu), nullptr);
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() == nullptr; }, 2));
    EXPECT_EQ(app->GetSceneManager()->GetRequestedId(), "PH_Hall");
    EXPECT_EQ(BonusChapterWon(), 1);
}

// The bonus chapter ends through the credits; the main menu after them announces its completion,
// once, and leaves the game in the story's slot.
TEST_F(BonusChapterTest, ItsCompletionIsAnnouncedAfterItsCredits) {
    Mire::MainMenuScene *menu = Start(false);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(PlayFromTheBonusMenu(menu), nullptr);
    Mire::SceneManager *scenes = app->GetSceneManager();
    ASSERT_TRUE(RunUntil([&] { return scenes->GetCurrentScene() != nullptr; }, 3));
    EXPECT_EQ(scenes->GetCurrentScene()->GetSceneId(), "PH_Yard");
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 1);

    // The chapter's last scene records the win and leaves for the credits.
    Mire::SetGameVarInt(L"IS_GAME_WIN_113", 1);
    Mire::LeaveSceneToCredits(scenes->GetCurrentScene());
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::CreditsScene>() != nullptr; }, 2));
    Run(1);
    Press(FindWidget<Mire::CreditsScene>()->exitButton);
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() != nullptr; }, 3));
    menu = FindWidget<Mire::MainMenuScene>();
    auto *notice = FindObject<Mire::InfoDlg>(menu);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(CaptionOf(notice), L"TT_VAULTRY_COMPLETE_CAPTION");
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    EXPECT_EQ(BonusChapterWon(), 1);

    // Once only.
    Stop();
    menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FindObject<Mire::InfoDlg>(menu), nullptr);
}

TEST_F(MainMenuTest, TheExtrasButtonOpensTheBonusMenuOverTheDecor) {
    MakePlayers({L"Anna"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Press(menu->extrasButton);
    EXPECT_EQ(menu->GetInputLayer(), 1);
    EXPECT_EQ(FindObject<Mire::CeMain>(menu), nullptr); // after the fade to black
    Run(0.4);
    ASSERT_NE(FindObject<Mire::CeMain>(menu), nullptr);
    EXPECT_TRUE(menu->HideSceneLayer);
    EXPECT_EQ(menu->GetInputLayer(), 1);
    EXPECT_TRUE(app->GetResourceManager()->HasGroup(L"ce-main"));
}

} // namespace

namespace {

// The menu's pictures that take the mouse: the five buttons and the way into the bonus content.
std::vector<std::pair<std::string, Mire::Sprite *>> MenuTakers(Mire::MainMenuScene *menu) {
    return {{"play", menu->playButton ? menu->playButton->picture : nullptr},
            {"options", menu->optionsButton ? menu->optionsButton->picture : nullptr},
            {"credits", menu->creditsButton ? menu->creditsButton->picture : nullptr},
            {"exit", menu->exitButton ? menu->exitButton->picture : nullptr},
            {"change player", menu->changePlayerButton ? menu->changePlayerButton->picture : nullptr},
            {"extras", menu->extrasButton}};
}

} // namespace

// Where the menu places its buttons, none is drawn over another or over the way into the bonus content,
// and each shows inside the part of the scene a 4:3 window shows (x 128..1152).
TEST_F(MainMenuTest, ItsButtonsLieApartInsideTheNarrowWindow) {
    MakePlayers({L"Anna"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Run(0.5);
    const auto takers = MenuTakers(menu);
    for (const auto &[name, sprite] : takers)
        ASSERT_NE(sprite, nullptr) << name;
    std::map<std::string, int> points;
    std::vector<std::string> shared;
    for (int y = 0; y < 768; y += 3) {
        for (int x = 0; x < 1280; x += 3) {
            std::string here;
            for (const auto &[name, sprite] : takers) {
                if (!MenuFixture::DrawsAt(sprite, float(x), float(y))) continue;
                if (!here.empty() && shared.size() < 5)
                    shared.push_back(here + " and " + name + " at " + std::to_string(x) + "," +
                                     std::to_string(y));
                here = name;
                if (x >= 128 && x < 1152) ++points[name];
            }
        }
    }
    EXPECT_EQ(shared, std::vector<std::string>());
    for (const auto &[name, sprite] : takers)
        EXPECT_GT(points[name], 200) << name << " hardly shows in a 4:3 window";
}

// The new player's dialog: where its name field lies, its picture is one plain colour, so nothing the
// picture carries (a label, a frame) is drawn under the name being typed.
TEST_F(MainMenuTest, TheNewPlayersNameFieldLiesOnAPlainPartOfItsDialog) {
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Mire::UserNameDlg *dialog = FindObject<Mire::UserNameDlg>(menu);
    ASSERT_NE(dialog, nullptr);
    Run(0.5);
    // The field's rectangle in the dialog's view, as the dialog places its edit field.
    const float left = 639.932f - 141 / 2.0f, top = 371.622f - 33 / 2.0f;
    const uint32_t ground = MenuFixture::PixelAt(dialog, left + 2, top + 2);
    ASSERT_NE(ground >> 24, 0u);
    int other = 0;
    for (float y = top; y < top + 33; y += 1)
        for (float x = left; x < left + 141; x += 1)
            if (MenuFixture::PixelAt(dialog, x, y) != ground) ++other;
    EXPECT_EQ(other, 0);
}

// In the game, the hint button and its plate draw nothing right of x 1152, where a 4:3 window ends.
TEST_F(MainMenuTest, TheHintButtonShowsWholeInANarrowWindow) {
    MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"CURENT_SCENE", L"$PH_Yard"}});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Press(menu->playButton->picture);
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() == nullptr; }, 2));
    Mire::HoGameScene *scene = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scene = app->GetSceneManager()->GetCurrentScene()) != nullptr; }, 3));
    Run(1);
    int hintPictures = 0;
    std::vector<std::string> beyond;
    for (Mire::Sprite *sprite : FindObjects<Mire::Sprite>(scene)) {
        if (!sprite->GetImage() || !sprite->mVisible) continue;
        std::wstring path = sprite->GetImage()->GetFilePath();
        std::transform(path.begin(), path.end(), path.begin(),
                       [](wchar_t c) { return wchar_t(std::towlower(c)); });
        if (path.find(L"gameui/hint") == std::wstring::npos) continue;
        ++hintPictures;
        for (float y = sprite->mY - sprite->mHeight / 2; y < sprite->mY + sprite->mHeight / 2; y += 1)
            for (float x = 1152; x < 1280; x += 1)
                if (MenuFixture::DrawsAt(sprite, x, y) && beyond.size() < 5)
                    beyond.push_back(std::string(path.begin(), path.end()) + " at " + std::to_string(int(x)) +
                                     "," + std::to_string(int(y)));
    }
    EXPECT_GE(hintPictures, 2);
    EXPECT_EQ(beyond, std::vector<std::string>());
}
