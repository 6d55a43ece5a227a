// The bonus-content menu and its screens over a plain scene of the running application on the
// placeholder tree, pressed through the window's event path: locked buttons before the win, the mini-game
// tiles named for their games, the replay sandbox of slot 3, copies into the user's music and pictures
// folders (and a refused one), the concept art's circle and the video overlay's timing and its way out.
#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "frontend/CeConcept.h"
#include "frontend/CeCutSceneMonolog.h"
#include "frontend/CeMG.h"
#include "frontend/CeMain.h"
#include "frontend/CeMusic.h"
#include "frontend/CeVideo.h"
#include "frontend/CeWallpapers.h"
#include "frontend/InfoDlg.h"
#include "frontend/MirethorneApp.h"
#include "host/HostWindow.h"
#include "media/MireSfxTable.h"
#include "objects/Text.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/framework/AppFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every live object of the scene's GUI layers that is a T, in the order of the layers.
template <class T> std::vector<T *> All(Mire::QuibScene *scene) {
    std::vector<T *> found;
    for (int layer = 1; layer < Mire::QuibScene::kGuiLayers; ++layer)
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(layer))
            if (auto *match = dynamic_cast<T *>(obj); match && !obj->IsDead()) found.push_back(match);
    return found;
}

template <class T> T *Find(Mire::QuibScene *scene) {
    const std::vector<T *> found = All<T>(scene);
    return found.empty() ? nullptr : found.front();
}

// The words each "text" statement of the placeholder art (data/art.txt) draws on the picture of that file
// (a path below Res/, in any case), joined by blanks: what the picture reads.
std::string ArtText(std::string file) {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    file = lower(file);
    std::istringstream lines(MireTest::ReadFileBytes(MireTest::SourceDir() + "/data/art.txt"));
    const std::regex picture(R"(^picture (\S+) .*)"), text(R"(^\s*text(\s+\S+){6}\s+(.+?)\s*$)");
    std::string read;
    bool inPicture = false;
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, picture)) {
            const std::string path = "res/" + lower(m[1].str());
            inPicture =
                file.size() >= path.size() && file.compare(file.size() - path.size(), path.size(), path) == 0;
        } else if (line.rfind("end", 0) == 0) {
            inPicture = false;
        } else if (inPicture && std::regex_match(line, m, text)) {
            read += (read.empty() ? "" : " ") + m[2].str();
        }
    }
    return read;
}

class BonusTest : public ::testing::Test {
protected:
    BonusTest() : previous(fs::current_path()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        app = std::make_unique<Mire::MirethorneApp>();
        const std::string data = MireTest::BinaryDir();
        app->SetDataFolder(std::wstring(data.begin(), data.end()));
        app->SetClock([this] { return now; });
        EXPECT_TRUE(app->Init());
        app->PreLoop();
        EXPECT_TRUE(Mire::AddUserProfile(L"Bonus" + std::to_wstring(++players)));
        app->GetResourceManager()->LoadGroup(L"ce-main");
        scene = new Mire::XmlScene(app.get());
        scene->Resize(0, 0, app->GetWidth(), app->GetHeight());
        // The bonus screens are laid out in the wide screen's space, whatever the test window's size.
        scene->SetGuiViewSize(1280, 768);
        app->GetWidgetManager()->AddWidget(scene);
        Frames(3);
    }
    ~BonusTest() override {
        Mire::gMoviePlaying = false;
        // The game's start-up switches the atlases to their binary form for the whole process.
        Mire::gBinaryAtlases = binaryAtlases;
        app->Shutdown();
        app.reset();
        fs::current_path(previous);
    }
    void Frames(int count) {
        AppTest::SparseDrawing drawing(*app, 10);
        for (int i = 0; i < count; ++i) {
            now += 10;
            app->RunFrame();
        }
    }
    void Seconds(double seconds) { Frames(int(seconds * 100 + 0.5)); }
    void PressAt(float x, float y, int button = 1) {
        const Mire::Vec2 at = scene->ViewToScreen(x, y, true);
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseMove(int(at.x), int(at.y));
        host->injectMouseButton(button, true, 1, int(at.x), int(at.y));
        host->injectMouseButton(button, false, 1, int(at.x), int(at.y));
        Frames(2);
    }
    // Button 1 left, 2 right, 3 middle.
    void Press(const Mire::BaseGameObj *obj, int button = 1) { PressAt(obj->mX, obj->mY, button); }
    static void SetWon(bool won) {
        Mire::SwitchSaveSlot(2);
        Mire::SetGameVarInt(L"IS_GAME_WIN_113", won ? 1 : 0);
        Mire::SwitchSaveSlot(0);
    }
    // The menu, faded in, taking the mouse.
    Mire::CeMain *OpenMenu() {
        scene->SetInputLayer(1);
        auto *menu = new Mire::CeMain(scene);
        Seconds(0.4);
        return menu;
    }
    // The text key of the notice on screen, empty when none is.
    std::wstring NoticeKey() {
        auto *notice = Find<Mire::InfoDlg>(scene);
        return notice && notice->GetBody() ? notice->GetBody()->mTextKey : std::wstring();
    }
    std::string Log() const {
        const std::wstring folder = Mire::GetAppDataFolder();
        return MireTest::ReadFileBytes(std::string(folder.begin(), folder.end()) + "log.txt");
    }

    static inline int players = 0;
    const bool binaryAtlases = Mire::gBinaryAtlases;
    fs::path previous;
    uint32_t now = 1000;
    // The journal's videos play on the test's clock, their decoders keeping up with each update.
    AppTest::MoviesOnTestClock movies{now};
    std::unique_ptr<Mire::MirethorneApp> app;
    Mire::XmlScene *scene = nullptr;
};

TEST_F(BonusTest, LockedButtonsAnswerWithANoticeUntilTheStoryIsWon) {
    SetWon(false);
    Mire::SwitchSaveSlot(1); // the menu leaves the profile in slot 0 whatever came before
    Mire::CeMain *menu = OpenMenu();
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    EXPECT_EQ(menu->mAlpha, 255);
    for (Mire::CeMain::Btn *locked :
         {menu->GetPlayButton(), menu->GetMiniGamesButton(), menu->GetVideosButton()}) {
        EXPECT_TRUE(locked->IsLocked());
        EXPECT_EQ(locked->mRed, 100);
    }
    EXPECT_EQ(menu->GetCaption()->mRed, 100);
    EXPECT_FALSE(menu->GetWallpapersButton()->IsLocked());

    // Right and middle clicks do nothing; a left click on a locked button shows the notice only.
    Press(menu->GetMiniGamesButton(), 2);
    Press(menu->GetMiniGamesButton(), 3);
    EXPECT_EQ(Find<Mire::InfoDlg>(scene), nullptr);
    Press(menu->GetMiniGamesButton());
    EXPECT_EQ(NoticeKey(), L"EXTRA_OPEN_TEXT");
    EXPECT_EQ(Find<Mire::CeMG>(scene), nullptr);
    EXPECT_EQ(scene->GetInputLayer(), 3);
    Seconds(0.5);
    Press(Find<Mire::InfoDlg>(scene)->GetButton());
    Seconds(0.5);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // Unlocked screens open above the menu; their exit gives the menu the mouse after 0.4 s.
    Press(menu->GetConceptButton());
    ASSERT_NE(Find<Mire::CeConcept>(scene), nullptr);
    Seconds(0.4);
    PressAt(178, 602); // the red exit button
    EXPECT_EQ(scene->GetInputLayer(), 3);
    Seconds(0.35);
    EXPECT_EQ(Find<Mire::CeConcept>(scene), nullptr);
    Seconds(0.1);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // The menu's own exit: the main menu takes the mouse 0.6 s later.
    scene->HideSceneLayer = true;
    Press(menu->GetExitButton());
    EXPECT_FALSE(scene->HideSceneLayer);
    Seconds(0.5);
    EXPECT_NE(scene->GetInputLayer(), 0);
    Seconds(0.2);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    EXPECT_EQ(Find<Mire::CeMain>(scene), nullptr);

    SetWon(true);
    menu = OpenMenu();
    EXPECT_FALSE(menu->GetMiniGamesButton()->IsLocked());
    EXPECT_EQ(menu->GetCaption()->mRed, 255);
    Press(menu->GetMiniGamesButton());
    EXPECT_NE(Find<Mire::CeMG>(scene), nullptr);
}

TEST_F(BonusTest, ReplaySeedsTheSandboxSlotOnlyAndLeavesTheStoryAlone) {
    SetWon(true);
    Mire::SetGameVarString(L"CURENT_SCENE", L"CH2-Pharmacy");
    Mire::SetGameVarInt(L"STORY_PROGRESS", 7);
    Mire::SwitchSaveSlot(3);
    Mire::SetGameVarInt(L"LEFT_FROM_LAST_REPLAY", 1);
    Mire::SwitchSaveSlot(0);

    Mire::CeMain *menu = OpenMenu();
    Press(menu->GetMiniGamesButton());
    Seconds(0.4);
    auto *screen = Find<Mire::CeMG>(scene);
    ASSERT_NE(screen, nullptr);
    // The Sudoku tile, bottom right: through the real input path.
    Press(screen->GetTiles().back(), 2);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    Press(screen->GetTiles().back());
    EXPECT_EQ(scene->GetInputLayer(), 3);
    EXPECT_EQ(app->GetAppScreenState(), 2);
    EXPECT_TRUE(app->GetScreenFadeFlag());
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"CH1-Square-MG-sydoky");
    EXPECT_EQ(Mire::GetGameVarInt(L"LEFT_FROM_LAST_REPLAY", -1), -1);

    struct Case {
        int index;
        std::wstring scene;
        std::vector<std::wstring> games; // game variables = 1 besides "<scene>_GAME_STATE" = 0
        std::vector<std::wstring> flags; // scene variables = true in the mini-game's scope
    } cases[] = {
        {0, L"CH1-Roadfork-MG-drugstore", {L"isDrugStoreDoorCrossInserted"}, {}},
        {1, L"CH1-sguare-Minigame-kassa", {L"CH1_SAPPER_TICKET_PLACED"}, {}},
        {2,
         L"CH1-Square-MG-sydoky",
         {L"CH2_SUDOKU_BLANK_TICKET_PLACED", L"CH2_SUDOKU_LEVER_PLACED"},
         {L"CH2-BLANK-TICKET", L"CH2-LEVER-MG"}},
        {3, L"CH3-CaveEntrance-AdultSecretMG", {}, {}},
        {4, L"CH3-MorganaChildroom-albumMG", {}, {}},
        {5,
         L"CH3-MorganaDevice-MG",
         {},
         {L"IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED", L"IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED"}},
        {6, L"CH3-ParentsHouse-KeyMG", {}, {}},
        {7, L"CH3-Seafront-ButterfliesMG", {}, {L"IS_TAKE_PINK_BATERBLY", L"IS_TAKE_BLUE_BATERBLY"}},
        {8, L"CH3-UndergroudLake-MG", {}, {}},
    };
    for (const Case &c : cases) {
        Mire::SwitchSaveSlot(0);
        // A replay solved last time starts unsolved again.
        Mire::SwitchSaveSlot(3);
        Mire::SetGameVarInt(c.scene + L"_GAME_STATE", 5);
        Mire::SwitchSaveSlot(0);
        Mire::CeMG::StartMiniGameReplay(c.index, screen);
        Mire::Profile *profile = Mire::Profile::GetInstance();
        ASSERT_EQ(profile->GetSaveSlot(), 3);
        const std::string name(c.scene.begin(), c.scene.end());
        EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), c.scene) << name;
        EXPECT_EQ(Mire::GetGameVarInt(c.scene + L"_GAME_STATE", -1), 0) << name;
        for (const std::wstring &key : c.games)
            EXPECT_EQ(Mire::GetGameVarInt(key, -1), 1) << name;
        Mire::SetSceneVarScope(name);
        for (const std::wstring &flag : c.flags)
            EXPECT_TRUE(Mire::GetSceneVarBool(flag, false)) << name;
        // Nothing else: the other mini-games' variables are absent.
        EXPECT_EQ(Mire::GetGameVarInt(L"CH1_SAPPER_TICKET_PLACED", -1), c.index == 1 ? 1 : -1) << name;
        EXPECT_EQ(Mire::GetGameVarInt(L"CH2_SUDOKU_LEVER_PLACED", -1), c.index == 2 ? 1 : -1) << name;
    }
    Mire::SwitchSaveSlot(0);
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"CH2-Pharmacy");
    EXPECT_EQ(Mire::GetGameVarInt(L"STORY_PROGRESS", 0), 7);
    EXPECT_EQ(Mire::GetGameVarInt(L"CH1_SAPPER_TICKET_PLACED", -1), -1);
}

// Each tile of the mini-games screen shows the name of the game it replays: its picture is drawn with it
// (on the placeholder tree they were one blank picture).
TEST_F(BonusTest, EachMiniGameTileShowsTheNameOfItsGame) {
    SetWon(true);
    Mire::CeMain *menu = OpenMenu();
    Press(menu->GetMiniGamesButton());
    Seconds(0.4);
    auto *screen = Find<Mire::CeMG>(scene);
    ASSERT_NE(screen, nullptr);
    std::map<std::string, std::string> shown;
    for (Mire::CeMG::MgBtn *tile : screen->GetTiles()) {
        ASSERT_NE(tile->GetImage(), nullptr);
        shown[Mire::CeMG::SceneOfIndex(tile->GetIndex())] =
            ArtText(Mire::NarrowString(tile->GetImage()->GetFilePath()));
    }
    EXPECT_EQ(shown, (std::map<std::string, std::string>{
                         {"CH1-Roadfork-MG-drugstore", "Drugstore lock"},
                         {"CH1-sguare-Minigame-kassa", "Ticket machine"},
                         {"CH1-Square-MG-sydoky", "Sudoku"},
                         {"CH3-CaveEntrance-AdultSecretMG", "Cave album"},
                         {"CH3-MorganaChildroom-albumMG", "Family album"},
                         {"CH3-MorganaDevice-MG", "Morgana's device"},
                         {"CH3-ParentsHouse-KeyMG", "Keyholes"},
                         {"CH3-Seafront-ButterfliesMG", "Butterflies"},
                         {"CH3-UndergroudLake-MG", "Lake vault"},
                     }));
}

// Copies into a user folder named in the environment; the folder doesn't exist until the first copy.
class BonusCopyTest : public BonusTest {
protected:
    void UseFolder(const char *variable, const std::string &folder) {
        setenv(variable, folder.c_str(), 1);
        variables.push_back(variable);
    }
    ~BonusCopyTest() override {
        for (const char *variable : variables)
            unsetenv(variable);
    }
    // Makes the next copy into the folder fail while keeping the file there: a read-only folder, or,
    // where permissions don't bind (a superuser), a folder in place of the file.
    static void Refuse(const std::string &folder, const std::string &file) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        if (std::ofstream(folder + "/probe").good()) {
            fs::remove(folder + "/probe");
            fs::permissions(folder, fs::perms::owner_all);
            fs::remove(file);
            fs::create_directories(file + "/kept");
        }
    }
    // A copy that can't be written: the failure notice, the file there kept, the reason in the log.
    void ExpectRefusedCopy(const std::string &folder, const std::string &saved,
                           const Mire::BaseGameObj *button, const std::wstring &failedKey,
                           const std::string &function) {
        ASSERT_TRUE(MireTest::WriteFileBytes(saved, "older copy"));
        Refuse(folder, saved);
        const bool plainFile = fs::is_regular_file(saved);
        Press(button);
        EXPECT_EQ(NoticeKey(), failedKey);
        if (plainFile)
            EXPECT_EQ(MireTest::ReadFileBytes(saved), "older copy");
        else
            EXPECT_TRUE(fs::is_directory(saved + "/kept"));
        EXPECT_NE(Log().find("Mire::" + function + " : ERROR : '" + saved + "' can't be written ("),
                  std::string::npos);
        fs::permissions(folder, fs::perms::owner_all);
    }
    static std::string Data(const std::string &path) {
        return MireTest::ReadFileBytes(MireTest::BinaryDir() + "/" + path);
    }

    std::vector<const char *> variables;
};

TEST_F(BonusCopyTest, SoundtrackSavesTheMarkedTrackAndReportsARefusedCopy) {
    const std::string folder = MireTest::MakeTempDir("home") + "/My Music";
    UseFolder("XDG_MUSIC_DIR", folder.c_str());
    Mire::CeMain *menu = OpenMenu();
    Press(menu->GetMusicButton());
    Seconds(0.4);
    auto *screen = Find<Mire::CeMusic>(scene);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetTracks().size(), 7u);
    EXPECT_TRUE(screen->GetTracks()[0]->IsPlaying());

    // Back from the first line marks the last; forward from there comes round to the first again.
    Press(screen->GetBackButton());
    EXPECT_EQ(screen->GetCurrentTrackIndex(), 6);
    Seconds(0.35);
    Press(screen->GetForwardButton());
    EXPECT_EQ(screen->GetCurrentTrackIndex(), 0);

    Press(screen->GetTracks()[4]);
    EXPECT_EQ(screen->GetCurrentTrackIndex(), 4);
    Press(screen->GetSaveButton());
    const std::string saved = folder + "/VeilOfQuorn_Mirethorne_GameTheme2.mp3";
    EXPECT_EQ(MireTest::ReadFileBytes(saved), Data("Res/music/GameTheme2.mp3"));
    EXPECT_FALSE(MireTest::ReadFileBytes(saved).empty());
    EXPECT_EQ(NoticeKey(), L"music_saved");
    Seconds(0.5);
    Press(Find<Mire::InfoDlg>(scene)->GetButton());
    Seconds(0.5);

    // An existing file is replaced without asking.
    ASSERT_TRUE(MireTest::WriteFileBytes(saved, "older copy"));
    Press(screen->GetSaveButton());
    EXPECT_EQ(MireTest::ReadFileBytes(saved), Data("Res/music/GameTheme2.mp3"));
    Seconds(0.5);
    Press(Find<Mire::InfoDlg>(scene)->GetButton());
    Seconds(0.5);

    ExpectRefusedCopy(folder, saved, screen->GetSaveButton(), L"music_save_failed", "CopyFileToMusicFolder");
}

TEST_F(BonusCopyTest, WallpaperSizeButtonSavesItsSizeAndReportsARefusedCopy) {
    const std::string folder = MireTest::MakeTempDir("home") + "/Pictures of mine";
    UseFolder("XDG_PICTURES_DIR", folder.c_str());
    Mire::CeMain *menu = OpenMenu();
    Press(menu->GetWallpapersButton());
    Seconds(0.4);
    auto *screen = Find<Mire::CeWallpapers>(scene);
    ASSERT_NE(screen, nullptr);
    Mire::CeWallpapers::WallpaperObj *pharmacy = screen->GetWallpapers()[4];
    ASSERT_EQ(pharmacy->GetSceneId(), L"CH2-Pharmacy");

    Press(pharmacy->GetSizeButton(1));
    const std::string saved = folder + "/VeilOfQuorn_Mirethorne_CH2-Pharmacy-1280.jpg";
    EXPECT_EQ(MireTest::ReadFileBytes(saved), Data("Res/images/ce-wallpappers/CH2-Pharmacy-1280.jpg"));
    EXPECT_EQ(NoticeKey(), L"wallpaper_saved");
    Seconds(0.5);
    Press(Find<Mire::InfoDlg>(scene)->GetButton());
    Seconds(0.5);

    // A thumbnail opens its view; the next click anywhere, even over a size button, only closes it.
    Press(pharmacy);
    Seconds(0.35);
    EXPECT_EQ(pharmacy->GetView()->mAlpha, 255);
    EXPECT_EQ(pharmacy->GetView()->mWidth, 1280);
    Press(screen->GetWallpapers()[0]->GetSizeButton(0));
    Seconds(0.35);
    EXPECT_EQ(pharmacy->GetView()->mAlpha, 0);
    EXPECT_EQ(Find<Mire::InfoDlg>(scene), nullptr);
    EXPECT_FALSE(fs::exists(folder + "/VeilOfQuorn_Mirethorne_CH2-EditorialOffice-1024.jpg"));

    ExpectRefusedCopy(folder, saved, pharmacy->GetSizeButton(1), L"wallpaper_save_failed",
                      "CopyFileToPicturesFolder");
}

TEST_F(BonusTest, ConceptArtStepsAroundItsCircle) {
    auto *screen = new Mire::CeConcept(scene, 1);
    scene->SetInputLayer(1);
    Seconds(0.4);
    EXPECT_EQ(screen->GetPicture()->GetImageId(), L"IMAGE_MenuForConceptArt_picture-spider-and-wasp_f");
    Press(screen->GetRightButton(), 2);
    Press(screen->GetRightButton(), 3);
    EXPECT_EQ(screen->GetCurrentIndex(), 0);
    EXPECT_TRUE(screen->GetRightButton()->mVisible);

    Press(screen->GetRightButton());
    EXPECT_EQ(screen->GetCurrentIndex(), 12);
    EXPECT_EQ(screen->GetPicture()->GetImageId(), L"IMAGE_MenuForConceptArt_picture-cave_f");
    EXPECT_FALSE(screen->GetRightButton()->mVisible);
    Seconds(0.25);
    EXPECT_TRUE(screen->GetRightButton()->mVisible);
    // Forward from the last piece to the first, then thirteen presses all the way round.
    for (int i = 0; i < 14; ++i) {
        Press(screen->GetLeftButton());
        Seconds(0.25);
    }
    EXPECT_EQ(screen->GetCurrentIndex(), 0);
    EXPECT_EQ(screen->GetPicture()->GetImageId(), L"IMAGE_MenuForConceptArt_picture-spider-and-wasp_f");
    Press(screen->GetLeftButton());
    EXPECT_EQ(screen->GetCurrentIndex(), 1);
    EXPECT_EQ(screen->GetPicture()->GetImageId(), L"IMAGE_MenuForConceptArt_picture-meghanical-wasps_f");
}

struct MonologLog : Mire::CutSceneMonologListener {
    void OnMonologStarted(int id) override { Add("started", id, -1); }
    void OnMonologVoice(int id, int phrase) override { Add("voice", id, phrase); }
    void OnMonologPhraseEnded(int id, int phrase) override { Add("ended", id, phrase); }
    void OnMonologClosing(int id) override { Add("closing", id, -1); }
    void OnMonologClosed(int id) override { Add("closed", id, -1); }
    void Add(const char *what, int id, int phrase) {
        events.push_back({what, id, phrase, scene->GetGuiClock()});
    }
    struct Event {
        std::string what;
        int id, phrase;
        double at; // the GUI clock, seconds
    };
    const Event *FindEvent(const std::string &what, int phrase) const {
        for (const Event &event : events)
            if (event.what == what && event.phrase == phrase) return &event;
        return nullptr;
    }
    std::vector<Event> events;
    Mire::QuibScene *scene = nullptr;
};

std::wstring WithoutBlanks(std::wstring text) {
    std::erase(text, L' ');
    return text;
}

TEST_F(BonusTest, KidnappingVideoShowsItsSubtitlesAtTheirTimes) {
    auto *videos = new Mire::CeVideo(scene, 1);
    Seconds(0.4);
    const Mire::MonologParts &parts = videos->GetTiles()[7]->GetParts();
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts.back().textKey, L" ");

    MonologLog log;
    log.scene = scene;
    const double opened = scene->GetGuiClock();
    auto *overlay = new Mire::CeCutSceneMonolog(scene, 2, parts, &log);
    overlay->SetOneClickMode();
    // Clicks during the opening do nothing.
    Seconds(0.4);
    ASSERT_NE(log.FindEvent("started", -1), nullptr);
    const MonologLog::Event started = *log.FindEvent("started", -1);
    EXPECT_EQ(started.id, 9);
    EXPECT_NEAR(started.at - opened, 0.4, 0.015);
    EXPECT_TRUE(overlay->GetSkipText()->mVisible);

    // Subtitled parts begin 9.3, 25.4, 30.2 and 38.0 s after the movie, their letters at once.
    const double begins[] = {9.3, 25.4, 30.2, 38.0};
    const int phrases[] = {1, 3, 4, 5};
    for (int k = 0; k < 4; ++k) {
        while (scene->GetGuiClock() - started.at < begins[k] + 0.05) {
            now += 100;
            app->RunFrame();
        }
        const MonologLog::Event *voice = log.FindEvent("voice", phrases[k]);
        ASSERT_NE(voice, nullptr) << k;
        EXPECT_NEAR(voice->at - started.at, begins[k], 0.015) << k;
        if (k > 0) {
            EXPECT_NE(log.FindEvent("ended", phrases[k - 1]), nullptr) << k;
        }
        std::wstring shown;
        for (const auto &letter : overlay->GetLetters())
            if (Mire::Text *text = letter.GetLive()) shown += text->GetText();
        const std::wstring key = L"CH1-Compartment_video_text" + std::to_wstring(k + 1);
        // A line wider than the band breaks at a blank, which no letter shows.
        EXPECT_EQ(WithoutBlanks(shown), WithoutBlanks(Mire::GetLocalizedString(key))) << k;
    }
    // The video's end finishes the show at once; the overlay is gone 0.4 s later.
    overlay->Finish();
    Seconds(0.45);
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.back().what, "closed");
    EXPECT_EQ(Find<Mire::CeCutSceneMonolog>(scene), nullptr);
}

TEST_F(BonusTest, EveryWayOutOfAVideoGivesTheSoundBack) {
    auto *videos = new Mire::CeVideo(scene, 1);
    scene->SetInputLayer(1);
    Seconds(0.4);
    // The video's end (a clip of 3 s), then a click (the kidnapping, far longer).
    for (bool click : {false, true}) {
        Mire::CeVideo::JournalMovie *tile = videos->GetTiles()[click ? 7 : 0];
        Press(tile);
        EXPECT_TRUE(Mire::gMoviePlaying) << click;
        ASSERT_NE(tile->GetOverlay(), nullptr);
        Seconds(0.5);
        ASSERT_NE(tile->GetMovie()->GetMovie(), nullptr) << click; // its video plays
        if (click) PressAt(640, 384);
        const double shown = scene->GetGuiClock();
        while (Mire::gMoviePlaying && scene->GetGuiClock() - shown < 6)
            Frames(10);
        EXPECT_FALSE(Mire::gMoviePlaying) << click;
        if (click) {
            EXPECT_NEAR(scene->GetGuiClock() - shown, 0.4, 0.15);
        }
        EXPECT_FALSE(tile->IsShowing()) << click;
        EXPECT_EQ(tile->GetOverlay(), nullptr) << click;
        EXPECT_EQ(scene->GetInputLayer(), 1) << click;
    }
    // The screen going while a show runs.
    Press(videos->GetTiles()[2]);
    EXPECT_TRUE(Mire::gMoviePlaying);
    videos->Destroy();
    Frames(2);
    EXPECT_FALSE(Mire::gMoviePlaying);
}

} // namespace
