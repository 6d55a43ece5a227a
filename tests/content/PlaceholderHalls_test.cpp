// The halls of the placeholder tree, as a newcomer meets them. Each door of the rooms of mini-games,
// clicked through the window with nothing in the inventory, leads into its mini-game with what the game's
// way in needs, and the game, given those items where it waits for them, is in play; every mini-game has
// such a door. A door leads into the halls' own save slot: it starts fresh each time, and whatever is won
// or used behind it leaves the story's file as it was, whichever way the player comes back; only the
// player's own choices (the difficulty, the tutorial turned down) go through with the player. A search done
// or a game won behind its door, or left by its own way back, leads back to the hall; a place behind a door
// keeps its own ways. The hall of doors leads back to where the story was left.
#include "content/hidden_object/HidenSceneBase.h"
#include "content/minigames_ch1_ch2/Chapter1_MuseumLaboratory_MiniGame.h"
#include "content/placeholder/HallsSlot.h"
#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "frontend/YesNoDlg.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/InventoryPanel.h"
#include "gameui/MapWindow.h"
#include "gameui/Tutorial.h"
#include "gameui/TutorialVisuals.h"
#include "objects/AnimSprite.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneRegistry.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Door = ContentKit::HallDoor;

// The doors of the halls that lead into a game (not to another hall).
std::vector<Door> HallDoors() {
    std::vector<Door> doors;
    for (const char *hall : {"PH_MiniGames", "PH_MiniGames2"})
        for (const Door &door : ContentKit::HallDoorsOf(hall))
            if (door.scene.rfind("PH_", 0) != 0) doors.push_back(door);
    return doors;
}

std::vector<std::string> Items(const SceneKit::Kit &kit) {
    std::vector<std::string> items;
    if (auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory()))
        for (const std::wstring &item : panel->GetSlotOrder())
            items.emplace_back(item.begin(), item.end());
    return items;
}

Mire::MiniGameSceneBase *Game(const SceneKit::Kit &kit) {
    return dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
}

// Through the hall's door into the game (or the search, the place); the items the door handed over, in the
// order received.
std::vector<std::string> ThroughTheDoor(ContentKit::Kit &kit, const Door &door) {
    EXPECT_TRUE(kit.EnterScene(door.hall)) << door.id;
    kit.Step(40);
    const std::vector<std::string> before = Items(kit);
    EXPECT_TRUE(kit.Click(door.id)) << door.id << ": " << kit.refusal;
    EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == door.scene && kit.Scene(); }, 300)) << door.id;
    kit.Step(50);
    // A search has no inventory.
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.Inventory() || kit.Inventory()->IsIdle(); }, 300)) << door.id;
    std::vector<std::string> handed;
    for (const std::string &item : Items(kit))
        if (std::find(before.begin(), before.end(), item) == before.end()) handed.push_back(item);
    return handed;
}

// The door into the game (or the search, the place), in whichever hall it is.
Door DoorInto(const std::string &scene) {
    for (const char *hall : Mire::HallsSlot::kHalls)
        for (const Door &door : ContentKit::HallDoorsOf(hall))
            if (door.scene == scene) return door;
    ADD_FAILURE() << "no hall has a door into " << scene;
    return {};
}

// The search's completion window clicked away once it takes the click.
void CloseTheCompletionWindow(ContentKit::Kit &kit, const std::string &search) {
    for (int attempt = 0; attempt < 20 && kit.SceneId() == search; ++attempt) {
        kit.Step(50);
        kit.ClickAt(512, 384);
    }
}

// A scene's text (data/scenes/<scene>.txt), whose statements "picture <name> <w> <h> <colour> <label>"
// label the pictures the generator draws.
std::string SceneText(const std::string &scene) {
    return MireTest::ReadFileBytes(MireTest::SourceDir() + "/data/scenes/" + scene + ".txt");
}

// The label the player reads over the catcher: of the pictures shown at its middle (no back), the one drawn
// on top, as the scene's text labels it.
std::string LabelOver(SceneKit::Kit &kit, const std::string &catcherId) {
    Mire::HoGameScene *scene = kit.Scene();
    const Mire::BaseGameObj *catcher = kit.Object(catcherId);
    if (!scene || !catcher) return "(no " + catcherId + ")";
    kit.DrawNow(); // the order drawn is the last frame's
    const Mire::BaseGameObj *top = nullptr;
    for (Mire::BaseGameObj *obj : scene->GetCreatedObjects()) {
        auto *sprite = dynamic_cast<Mire::AnimSprite *>(obj);
        if (!sprite || !sprite->GetImage() || !obj->mVisible || obj->mAlpha == 0 || obj->mWidth >= 640)
            continue;
        if (std::abs(obj->mX - catcher->mX) >= obj->mWidth / 2 ||
            std::abs(obj->mY - catcher->mY) >= obj->mHeight / 2)
            continue;
        if (!top || scene->IsDrawnAbove(obj, top)) top = obj;
    }
    if (!top) return "(nothing drawn)";
    bool found = false;
    const std::string picture = scene->GetObjectRecord(scene->GetObjectId(top), found).image;
    std::smatch label;
    const std::string text = SceneText(kit.SceneId());
    return std::regex_search(text, label, std::regex("\\npicture " + picture + " \\d+ \\d+ #\\w+ ([^\\n]+)"))
               ? label[1].str()
               : "(" + picture + " has no label)";
}

// What may differ in the story's file after a door: where the player stands and the file's signature.
const std::set<std::string> kWhereThePlayerStands = {"CURENT_SCENE", "zCRC32"};

// A player whose story gave them items and told them the potion's recipe, in the hall of the first
// games.
class PlaceholderHalls : public ::testing::Test {
protected:
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
        kit.Step(40);
        for (const char *item : {"KEY", "POINTER", "BEDSHEET", "ARROW", "POUCH"})
            ContentKit::GiveItem(kit, item);
        Mire::SetGameVarBool(L"IS_POTION_READED", true);
        storyItems = Items(kit);
    }
    // Through the door: the story's file as the door saved it.
    void TakeTheDoor(const std::string &game) {
        ThroughTheDoor(kit, DoorInto(game));
        atTheDoor = ContentKit::PlayerFileEntries(kit.PlayerFile());
        EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
    }
    // Into the scene through the hall's door into `door`, walking on from there through the catcher
    // `walkOn` if any; with no door, in the story (a hall makes the story's slot current again).
    void Enter(const std::string &door, const std::string &walkOn, const std::string &scene) {
        if (!door.empty()) {
            TakeTheDoor(door);
            if (!walkOn.empty()) {
                ASSERT_TRUE(LocationKit::EnterThrough(kit, walkOn, scene)) << kit.refusal;
            }
        } else {
            ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
            kit.Step(40);
            ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
            ASSERT_TRUE(kit.EnterScene(scene));
            kit.Step(50);
        }
        ASSERT_EQ(kit.SceneId(), scene);
    }
    // The story's player chose hardcore and turned the tutorial down.
    void ChooseHardcoreWithoutTheTutorial() {
        kit.SetGameVarInt("HARD_MODE", 2);
        kit.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
        Mire::Tutorial::DisableAll();
    }
    // Back in a hall: the story's slot is current and its file is the story's as the door left it.
    void ExpectTheStoryAsItWas() {
        EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
        EXPECT_EQ(ContentKit::EntriesDiffering(atTheDoor, ContentKit::PlayerFileEntries(kit.PlayerFile()),
                                               kWhereThePlayerStands),
                  std::vector<std::string>());
        EXPECT_EQ(Items(kit), storyItems);
    }
    std::map<std::string, std::string> atTheDoor;
    std::vector<std::string> storyItems;
    ContentKit::Kit kit;
};

// Behind the door the game starts as the story first leads to it, with only what its way in needs: the
// dot key, the Morse note and the code known; nothing of the story. Won there, it is not won in the story,
// and its door starts it afresh.
TEST_F(PlaceholderHalls, ADoorStartsFreshAndWhatIsWonBehindItStaysThere) {
    const std::string morse = "CH3-Radiostation-MorseCodeMG";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        TakeTheDoor(morse);
        ASSERT_NE(Game(kit), nullptr);
        EXPECT_EQ(Items(kit), std::vector<std::string>{"CH3-DOT-BUTTON"});
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{48});
        EXPECT_EQ(kit.GameVarInt("IS_MORSECODE_HINT_TAKEN"), 1);
        EXPECT_FALSE(kit.GameVarFlag("IS_POTION_READED"));
        EXPECT_EQ(kit.GameVarInt(morse + "_GAME_STATE", -1), 2);
        // Won with its skip button behind the door, the game leads back to the hall.
        ContentKit::ClickWithItem(kit, "CH3-DOT-BUTTON", ContentKit::ApplyObject(kit));
        kit.Step(30);
        ContentKit::PressSkipButton(kit, Game(kit));
        EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
        EXPECT_NE(kit.GameVarInt(morse + "_GAME_STATE", 2), 2);
        const std::string hall = DoorInto(morse).hall;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == hall && kit.Scene(); }, 1500));
        kit.Step(40);
        ExpectTheStoryAsItWas();
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>());
        EXPECT_EQ(kit.GameVarInt("IS_MORSECODE_HINT_TAKEN"), 0);
        EXPECT_EQ(kit.GameVarInt(morse + "_GAME_STATE", -1), -1);
        EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
    }
    // What was played behind the door stays in the halls' slot.
    EXPECT_NE(ContentKit::PlayerFileEntries(kit.GameFolder() + "users/User_0_Slot_4.xml")
                  .count("Integer " + morse + "_GAME_STATE"),
              0u);
}

// A game behind a door uses what its way in gave; the story keeps its own pouch whichever way the player
// comes back: by the door back to the hall, by a restart (which resumes in the hall) or by the main menu.
TEST_F(PlaceholderHalls, TheStoryIsAsItWasWhicheverWayThePlayerComesBack) {
    const std::string plates = "CH1-InsideTrainStation-Minigame-boxes";
    const struct {
        const char *name;
        std::function<void()> leave;
    } ways[] = {
        {"the door back to the hall",
         [&] {
             ASSERT_TRUE(kit.Click("PH_MG_toMiniGames")) << kit.refusal;
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_MiniGames" && kit.Scene(); }, 300));
         }},
        {"a restart",
         [&] {
             kit.Stop();
             ASSERT_TRUE(kit.Start());
             EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "PH_MiniGames");
             ASSERT_TRUE(kit.EnterScene(kit.GameVarString("CURENT_SCENE")));
         }},
        {"the main menu",
         [&] {
             Mire::LeaveSceneToMainMenu(kit.Scene());
             ASSERT_TRUE(kit.StepUntil([&] { return !kit.Scene(); }, 300));
             kit.Step(100);
             EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
             EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "PH_MiniGames");
             ASSERT_TRUE(kit.EnterScene(kit.GameVarString("CURENT_SCENE")));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        TakeTheDoor(plates);
        EXPECT_EQ(Items(kit), std::vector<std::string>{"POUCH"});
        ContentKit::ClickWithItem(kit, "POUCH", ContentKit::ApplyObject(kit));
        kit.Step(30);
        ASSERT_FALSE(kit.HasItem("POUCH"));
        ASSERT_EQ(Game(kit)->GetGameState(), 0);
        way.leave();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        kit.Step(40);
        ExpectTheStoryAsItWas();
        EXPECT_EQ(kit.GameVarInt(plates + "_GAME_STATE", -1), -1);
    }
}

// The player's own choices go through every door as the story holds them: a hardcore player who turned
// the tutorial down plays hardcore behind the doors (the hint button never charges) and is neither shown
// the tutorial's tips in the drawer search nor asked the tutorial's question after the compartment's
// opening.
TEST_F(PlaceholderHalls, APlayersOwnChoicesGoThroughTheDoors) {
    ChooseHardcoreWithoutTheTutorial();
    TakeTheDoor("CH1-Compartment-ho");
    std::map<std::string, std::string> choices = {{"Integer HARD_MODE", "2"},
                                                  {"Integer IS_TUTORIAL_DLG_SHOWED", "1"}};
    for (int step = 0; step < 10; ++step)
        choices["Integer TUTORIAL_DISABLED_" + std::to_string(step)] = "1";
    const auto behind = ContentKit::PlayerFileEntries(kit.GameFolder() + "users/User_0_Slot_4.xml");
    for (const auto &[key, value] : choices) {
        const auto stored = behind.find(key);
        EXPECT_EQ(stored == behind.end() ? "(none)" : stored->second, value) << key;
    }
    kit.Step(300);
    EXPECT_EQ(ContentKit::OnMenu<Mire::Tutorial::TutorialInfoDlg>(kit.Scene()), nullptr);
    ASSERT_NE(ContentKit::HoScene(kit), nullptr);
    ASSERT_NE(ContentKit::HoScene(kit)->GetHintButton(), nullptr);
    EXPECT_EQ(ContentKit::HoScene(kit)->GetHintButton()->GetCharge(), 0.0f);
    ASSERT_TRUE(LocationKit::BackToTheHall(kit)) << kit.refusal;

    TakeTheDoor("CH1-Compartment");
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarFlag("CH1-Compartment_IS_ALREADY_AWAKENING"); }, 600));
    // The question would follow the awakening within 3 s.
    EXPECT_FALSE(
        kit.StepUntil([&] { return ContentKit::OnMenu<Mire::YesNoDlg>(kit.Scene()) != nullptr; }, 500));
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    // The knocking at the door that follows the answer follows the awakening instead.
    EXPECT_NE(std::find(kit.remarks.begin(), kit.remarks.end(), "BB_C1_COMPARTMENT_KNOCKING_EVENT_MSG"),
              kit.remarks.end());
}

// A search done or a game won behind its door leads back to the hall the door was in, where the story's
// slot is current again and as the door left it: the drawer search played to its end, the ticket machine
// won by play, the brew game finished (its state 4) with the cup taken. A game's own step out still leads
// where the game sends the player, behind the door: the brew game, its ingredients put in, sends the
// player into the laboratory until the brew can begin.
TEST_F(PlaceholderHalls, ASearchDoneOrAGameWonLeadsBackToItsHall) {
    ChooseHardcoreWithoutTheTutorial();
    const std::string brew = "CH1-laboratory-Minigame-vehicle";
    const auto putTheIngredientsIn = [&] {
        for (const char *item : {"FEATHER", "DUST", "LEJDENJAR", "MOSS", "BOTTLE", "ANTACID"}) {
            ContentKit::ClickWithItem(kit, item, ContentKit::ApplyObject(kit));
            kit.Step(30);
            if (kit.SceneId() == brew) ContentKit::WaitForInput(kit);
        }
    };
    const struct {
        const char *scene;
        std::function<void()> play;
        const char *leadsTo;
    } cases[] = {
        {"CH1-Compartment-ho",
         [&] {
             ContentKit::PlayTheCompartmentSearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             CloseTheCompletionWindow(kit, "CH1-Compartment-ho");
         },
         "PH_Hub"},
        {"CH1-sguare-Minigame-kassa", [&] { ContentKit::PlayTheTicketGame(kit); }, "PH_MiniGames"},
        {"CH1-laboratory-Minigame-vehicle", putTheIngredientsIn, "CH1-Museum-Laboratory"},
        // Back in from the laboratory, brewed by the recipe and run into the cup, it is finished; the cup
        // taken, it leaves.
        {"CH1-laboratory-Minigame-vehicle",
         [&] {
             using Game = Mire::Chapter1_MuseumLaboratory_MiniGame;
             putTheIngredientsIn();
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH1-Museum-Laboratory"; }, 300));
             ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LABORATORY_MINIGAME", brew)) << kit.refusal;
             auto *game = dynamic_cast<Game *>(kit.Scene());
             ASSERT_NE(game, nullptr);
             ContentKit::BrewTheRecipe(kit, {1, 6, 7, 2, 8, 4, 0});
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(kit.ClickObject(game->GetButton(Game::kValve))) << kit.refusal;
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return game->GetGameState() == 4 && game->GetInputLayer() == 0; }, 1000));
             ASSERT_TRUE(kit.ClickObject(game->GetArea(Game::kCup))) << kit.refusal;
         },
         "PH_MiniGames2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " to " + c.leadsTo);
        TakeTheDoor(c.scene);
        c.play();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == c.leadsTo && kit.Scene(); }, 1500))
            << kit.SceneId();
        kit.Step(40);
        if (Mire::HallsSlot::IsHall(c.leadsTo))
            ExpectTheStoryAsItWas();
        else
            EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
    }
}

// A game's or a search's own way back, behind the hall's door that opened it, leads back to that hall as
// its end does, with the story as the door left it. A place behind a door keeps its own ways, its way
// back among them, and so does a game the player walks on to from there. In the story a way back leads
// to the place the scene belongs to.
TEST_F(PlaceholderHalls, TheWayBackOutOfWhatADoorOpenedLeadsToItsHall) {
    ChooseHardcoreWithoutTheTutorial();
    const struct {
        const char *door;   // what the hall's door opens; empty: no door, the story
        const char *walkOn; // the catcher of the door's place the player walks on through, if any
        const char *scene;  // where the way back is taken
        const char *leadsTo;
    } cases[] = {
        {"CH1-InsideTrainStation-Minigame-boxes", "", "CH1-InsideTrainStation-Minigame-boxes",
         "PH_MiniGames"},
        {"CH1-Compartment-ho", "", "CH1-Compartment-ho", "PH_Hub"},
        {"CH1-InsideTrainStation", "", "CH1-InsideTrainStation", "CH1-Platform"},
        {"CH1-InsideTrainStation", "CATCHER_BOX_MG", "CH1-InsideTrainStation-Minigame-boxes",
         "CH1-InsideTrainStation"},
        {"", "", "CH1-InsideTrainStation-Minigame-boxes", "CH1-InsideTrainStation"},
        {"", "", "CH1-Compartment-ho", "CH1-Compartment"},
    };
    for (const auto &c : cases) {
        const bool behindADoor = *c.door != 0;
        SCOPED_TRACE(std::string(behindADoor ? "behind the door into " : "in the story, ") + c.door + " " +
                     c.scene);
        Enter(c.door, c.walkOn, c.scene);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, c.leadsTo)) << kit.SceneId() << ": " << kit.refusal;
        kit.Step(40);
        if (Mire::HallsSlot::IsHall(c.leadsTo))
            ExpectTheStoryAsItWas();
        else
            EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), behindADoor ? 4 : 0);
    }
}

// Behind a hall's door into a place, a game won or a search done in that place returns to the place, as in
// the story: only what the door itself opened leads back to the hall.
TEST_F(PlaceholderHalls, WhatIsFinishedInAPlaceBehindADoorReturnsToThePlace) {
    ChooseHardcoreWithoutTheTutorial();
    const struct {
        const char *place, *catcher, *scene;
        std::function<void()> play;
    } cases[] = {
        {"CH1-InsideTrainStation", "CATCHER_BOX_MG", "CH1-InsideTrainStation-Minigame-boxes",
         [&] {
             ContentKit::GiveItem(kit, "POUCH");
             ContentKit::PlayThePlates(kit);
         }},
        {"CH1-Museum-Laboratory", "CATCHER_LABORATORY_HO", "CH1-Museum-Laboratory-HO",
         [&] {
             ContentKit::PlayTheLaboratorySearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             CloseTheCompletionWindow(kit, "CH1-Museum-Laboratory-HO");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scene);
        TakeTheDoor(c.place);
        ASSERT_TRUE(LocationKit::EnterThrough(kit, c.catcher, c.scene)) << kit.refusal;
        c.play();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != c.scene && kit.Scene(); }, 1500));
        EXPECT_EQ(kit.SceneId(), c.place);
        EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
    }
}

// Behind the doors of the two games that brew by the potion's recipe, the recipe is read as the story has
// it read by then: the flag, and the recipe's own note in the journal.
TEST_F(PlaceholderHalls, BehindTheBrewingGamesDoorsTheRecipeIsRead) {
    Mire::SetGameVarBool(L"IS_POTION_READED", false);
    for (const char *game : {"CE-Chemestry-MG", "CE-Pharmacy-PotionMG"}) {
        SCOPED_TRACE(game);
        TakeTheDoor(game);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{71});
        EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
    }
}

// Behind a door of the bonus chapter's hall the map shows the bonus chapter's places where they lie on it,
// and takes the player to one with a click.
TEST_F(PlaceholderHalls, BehindABonusHallsDoorTheMapShowsTheBonusPlaces) {
    TakeTheDoor("CE-Square");
    // The placeholder tree has no map pictures of the places: each place its own.
    const std::string dir = MireTest::MakeTempDir("hallsmap");
    Mire::ResourceManager *resources = Mire::ResourcesOf(kit.Scene());
    ASSERT_NE(resources, nullptr);
    resources->SetCurrentResGroup(L"map");
    for (const char *id : {"CE-Square", "CE-Pharmacy"})
        for (const char *suffix : {"-loc", "-tv"}) {
            const std::string file = dir + "/" + id + suffix + ".png";
            MireTest::WritePng(file, 8, 8, true, [](int, int) { return 0xff808080u; });
            resources->AddImageResInfoToCurrentResGroup(
                Mire::WidenString(std::string("IMAGE_") + id + suffix), Mire::WidenString(file));
        }
    Mire::Map::OpenLocation(L"CE-Pharmacy");
    new Mire::Map(kit.Scene(), 1, 0);
    kit.Scene()->SetInputLayer(1);
    kit.Step(5);
    Mire::Map::LocationBtn *pharmacy = nullptr;
    for (Mire::BaseGameObj *obj : kit.Scene()->GetGuiLayerList(1))
        if (auto *button = dynamic_cast<Mire::Map::LocationBtn *>(obj);
            button && button->GetSceneId() == L"CE-Pharmacy")
            pharmacy = button;
    ASSERT_NE(pharmacy, nullptr);
    EXPECT_EQ(std::vector<float>({pharmacy->mX, pharmacy->mY, pharmacy->mWidth, pharmacy->mHeight}),
              std::vector<float>({742, 195, 94, 124}));
    ASSERT_TRUE(kit.ClickObject(pharmacy)) << kit.refusal;
    EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CE-Pharmacy" && kit.Scene(); }, 300));
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
}

// The bonus chapter plays in a slot of its own; its halls' doors lead into the halls' slot too, and back
// in a hall the bonus chapter's slot is current again, as the door left it. The main story's slot is never
// touched.
TEST_F(PlaceholderHalls, TheBonusChaptersSlotIsTheOneThatComesBack) {
    Mire::Profile::GetInstance()->Save();
    const auto mainStory = ContentKit::PlayerFileEntries(kit.PlayerFile());
    const std::string bonusFile = kit.GameFolder() + "users/User_0_Slot_1.xml";
    Mire::SwitchSaveSlot(1);
    ASSERT_TRUE(kit.EnterScene("CE-MorganaRoom"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Click("PH_to_Hub"); }, 3000)) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_Hub" && kit.Scene(); }, 300));
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 1);
    storyItems = Items(kit);
    TakeTheDoor("CE-MuseumRoof-ElevatorMG");
    atTheDoor = ContentKit::PlayerFileEntries(bonusFile);
    EXPECT_TRUE(kit.GameVarFlag("IS_LIGHTING_PLAIED"));
    ASSERT_TRUE(kit.Click("PH_MG_toMiniGames")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_MiniGames2" && kit.Scene(); }, 300));
    kit.Step(40);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 1);
    EXPECT_EQ(ContentKit::EntriesDiffering(atTheDoor, ContentKit::PlayerFileEntries(bonusFile),
                                           kWhereThePlayerStands),
              std::vector<std::string>());
    EXPECT_EQ(Items(kit), storyItems);
    EXPECT_FALSE(kit.GameVarFlag("IS_LIGHTING_PLAIED"));
    EXPECT_EQ(ContentKit::PlayerFileEntries(kit.PlayerFile()), mainStory);
    // The way back leads to the bonus chapter's place.
    ASSERT_TRUE(kit.EnterScene("PH_Hub"));
    kit.Step(40);
    ASSERT_TRUE(kit.Click("PH_Hub_to_Story")) << kit.refusal;
    EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CE-MorganaRoom" && kit.Scene(); }, 300));
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 1);
}

// The hall of doors leads back to the story's place the player left for the halls, which the halls leave
// as it was; where the story's file names none the game can go back to (a hand-edited one among them), to
// the first place of its chapter: the main story's or the bonus chapter's.
TEST_F(PlaceholderHalls, TheWayBackLeadsToWhereTheStoryWasLeft) {
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Click("PH_to_Hub"); }, 3000)) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_Hub" && kit.Scene(); }, 300));
    for (const char *link : {"PH_Hub_to_PH_MiniGames", "PH_MiniGames_to_CH1_Compartment"}) {
        kit.Step(40);
        ASSERT_TRUE(kit.Click(link)) << kit.refusal;
        kit.Step(100);
    }
    ASSERT_EQ(kit.SceneId(), "PH_Hub");
    EXPECT_EQ(kit.GameVarString("CURRENT_KEY_SCENE_LOCATION_NAME"), "Ch1-square");
    EXPECT_EQ(kit.GameVarInt("PH_Hub_MAP_STATE", -1), -1);
    const struct {
        const char *stored, *leadsTo;
        int slot = 0; // 1: the bonus chapter's
    } cases[] = {
        {"Ch1-square", "Ch1-square"},
        {"CH1-Compartment-ho", "CH1-Compartment-ho"},
        {"", "CH1-Compartment"},
        {"PH_MiniGames", "CH1-Compartment"},
        {"PH_Yard", "CH1-Compartment"},
        {"no such scene", "CH1-Compartment"},
        {"../../Res", "CH1-Compartment"},
        {"CE-Pharmacy", "CE-Pharmacy", 1},
        {"no such scene", "CE-MorganaRoom", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " in slot " + std::to_string(c.slot));
        Mire::SwitchSaveSlot(c.slot);
        ASSERT_TRUE(kit.EnterScene("PH_Hub"));
        kit.Step(40);
        Mire::SetGameVarString(L"CURRENT_KEY_SCENE_LOCATION_NAME", Mire::WidenString(c.stored));
        ASSERT_TRUE(kit.Click("PH_Hub_to_Story")) << kit.refusal;
        EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == c.leadsTo && kit.Scene(); }, 300));
        EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), c.slot);
    }
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

// A search's or a mini-game's way to its hall says where it leads: behind the hall's door that opened it,
// back to that hall; in the story, and in a game the player walked on to from a place behind a door, it
// names the hall it opens. Either way it leads there.
TEST_F(PlaceholderHalls, AWayToAHallSaysBackOnlyBehindItsDoor) {
    // A way's catcher, its picture naming the hall and the one leading back.
    const std::array<const char *, 3> kSearchWay = {"PH_to_Hub", "PH_HO_toHall_pic", "PH_HO_backway_pic"},
                                      kGameWay = {"PH_MG_toMiniGames", "PH_MG_toMiniGames_pic",
                                                  "PH_MG_backway_pic"};
    ChooseHardcoreWithoutTheTutorial();
    const std::string search = "CH1-Museum-Laboratory-HO", plates = "CH1-InsideTrainStation-Minigame-boxes",
                      lift = "CE-MuseumRoof-ElevatorMG";
    const struct {
        std::string door;   // what the hall's door opens; empty: no door, the story
        std::string walkOn; // the catcher of the door's place the player walks on through, if any
        std::string scene, way, label, leadsTo;
    } cases[] = {
        {"", "", search, "PH_to_Hub", "To the hall", "PH_Hub"},
        {search, "", search, "PH_to_Hub", "Back to the hall", "PH_Hub"},
        {"", "", plates, "PH_MG_toMiniGames", "To the mini-games", "PH_MiniGames"},
        {plates, "", plates, "PH_MG_toMiniGames", "Back to the mini-games", "PH_MiniGames"},
        {lift, "", lift, "PH_MG_toMiniGames", "Back to the mini-games", "PH_MiniGames2"},
        {"CH1-InsideTrainStation", "CATCHER_BOX_MG", plates, "PH_MG_toMiniGames", "To the mini-games",
         "PH_MiniGames"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.door.empty() ? "in the story, " : "behind the door into " + c.door + ", ") + c.scene);
        Enter(c.door, c.walkOn, c.scene);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(LabelOver(kit, c.way), c.label);
        ASSERT_TRUE(kit.Click(c.way)) << kit.refusal;
        EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == c.leadsTo && kit.Scene(); }, 300))
            << kit.SceneId();
        kit.Step(40);
    }
    // Every search and mini-game has its way and both its pictures: the game shows the one that holds.
    std::vector<std::string> without;
    for (const Mire::RegisteredScene &registered : Mire::RegisteredScenes()) {
        const bool search = registered.kind == Mire::kSceneHiddenObject;
        if (!search && registered.kind != Mire::kSceneMiniGame) continue;
        const std::string text = SceneText(registered.id);
        for (const char *id : search ? kSearchWay : kGameWay)
            if (text.find("  id \"" + std::string(id) + "\"\n") == std::string::npos)
                without.push_back(std::string(registered.id) + " " + id);
    }
    EXPECT_EQ(without, std::vector<std::string>());
}

// A place's small door to the hall of doors lies among the place's own objects, under its close-ups: an
// open close-up is drawn over it, dimming it with the place, and a click where it stands lands on the
// close-up's back, which closes the close-up; the player stays. So in the cellar too, whose close-ups
// open only in the light and whose door answers in the dark above the darkness. A close-up's back
// takes its catcher's object layer, so in every place the door lies deeper than every close-up catcher.
TEST_F(PlaceholderHalls, APlacesDoorToTheHallLiesUnderItsCloseUps) {
    ChooseHardcoreWithoutTheTutorial();
    const struct {
        const char *place, *catcher, *closeUp, *light;
    } cases[] = {
        {"Ch1-square", "CATCHER_ANTS_CU", "ch1-square-antsCU", nullptr},
        {"CH2-Cellar", "CATCHER_CLOSEUP_ICE", "CH2-Cellar-IseCU", "CH2-Cellar_IS_LIGHT_TURN_ON"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
        kit.Step(40);
        if (c.light) Mire::SetGameVarBool(Mire::WidenString(c.light), true);
        ASSERT_TRUE(kit.EnterScene(c.place));
        kit.Step(50);
        Mire::BaseGameObj *door = kit.Object(std::string(c.place) + "_toHub_pic");
        ASSERT_NE(door, nullptr);
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf("PH_to_Hub", x, y)) << kit.refusal;
        // Once the place's arrival has given the input back.
        ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::OpenCloseUp(kit, c.catcher, c.closeUp); }, 3000))
            << kit.refusal;
        kit.DrawNow(); // the order drawn is the last frame's
        EXPECT_TRUE(kit.Scene()->IsDrawnAbove(kit.Scene()->mOpenCloseUps.back(), door));
        kit.ClickAt(x, y);
        kit.Step(100);
        EXPECT_EQ(kit.SceneId(), c.place);
        EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    }
    // In the dark cellar the door answers above the darkness.
    Mire::SetGameVarBool(L"CH2-Cellar_IS_LIGHT_TURN_ON", false);
    ASSERT_TRUE(kit.EnterScene("CH2-Cellar"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub")) << kit.refusal;
    // Every place's door and its picture lie deeper (a greater object layer) than every close-up catcher.
    std::vector<std::string> over;
    for (const Mire::RegisteredScene &registered : Mire::RegisteredScenes()) {
        std::istringstream lines(SceneText(registered.id));
        const std::regex id("^  id \"([^\"]+)\""), type("^  type \"([^\"]+)\""), layer("^  layer (\\d+)");
        std::string nodeId, nodeType;
        int deepestCloseUp = -1;
        std::map<std::string, int> door;
        std::smatch m;
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, m, type)) nodeType = m[1];
            if (std::regex_search(line, m, id)) nodeId = m[1];
            if (!std::regex_search(line, m, layer)) continue;
            if (nodeType == "CatcherCloseUp") deepestCloseUp = std::max(deepestCloseUp, std::stoi(m[1]));
            if (nodeId == "PH_to_Hub" || nodeId == std::string(registered.id) + "_toHub_pic")
                door[nodeId] = std::stoi(m[1]);
        }
        for (const auto &[part, partLayer] : door)
            if (partLayer <= deepestCloseUp)
                over.push_back(std::string(registered.id) + " " + part + " " + std::to_string(partLayer) +
                               " over " + std::to_string(deepestCloseUp));
    }
    EXPECT_EQ(over, std::vector<std::string>());
}

TEST(PlaceholderHalls_MiniGames, EachDoorLeadsIntoAGameThatCanBePlayed) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    // Where a game takes its items when not anywhere over its play: the ticket machine's slot, beside the
    // board.
    const std::map<std::string, std::string> itemSpots = {
        {"CH1-sguare-Minigame-kassa", "CH1-sguare-Minigame-kassa_bilet_f"}};
    std::set<std::string> games;
    for (const Door &door : HallDoors()) {
        SCOPED_TRACE(door.id);
        games.insert(door.scene);
        kit.errorBoxes.clear();
        const std::vector<std::string> handed = ThroughTheDoor(kit, door);
        ASSERT_EQ(kit.SceneId(), door.scene);
        ASSERT_NE(Game(kit), nullptr);
        for (const std::string &item : handed) {
            if (kit.SceneId() != door.scene || Game(kit)->GetGameState() == 0 ||
                !ContentKit::ApplyObject(kit))
                break;
            const auto spot = itemSpots.find(door.scene);
            if (spot != itemSpots.end())
                ContentKit::ClickWithItemWhere(kit, item, spot->second);
            else
                ContentKit::ClickWithItem(kit, item, ContentKit::ApplyObject(kit));
            kit.Step(30);
            ContentKit::WaitForInput(kit);
        }
        // A game that sends the player out once its way in is done (the laboratory's, for its brew) is in
        // play when the player comes back in from its place, behind the door still.
        if (kit.StepUntil([&] { return kit.SceneId() != door.scene; }, 300)) {
            for (const Door &way : ContentKit::HallDoorsOf(kit.SceneId())) {
                if (way.scene == door.scene) {
                    ASSERT_TRUE(LocationKit::EnterThrough(kit, way.id, way.scene));
                }
            }
        }
        ASSERT_NE(Game(kit), nullptr);
        EXPECT_EQ(Game(kit)->GetGameState(), 0) << "handed over: " << ::testing::PrintToString(handed);
        EXPECT_FALSE(Game(kit)->ButtonIsHint()); // the skip button of a game in play
        EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
    }
    EXPECT_EQ(games.size(), 32u);
}

} // namespace
