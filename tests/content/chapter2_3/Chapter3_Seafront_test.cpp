// The seafront played through the window: the fireman's panic on the first arrival, watched or skipped;
// the bobber fixing the station door's board, after which he leaves, the fire goes out and the depot and
// parents' house doors open; his close-up with the first talk, the butterfly figure and his talk again; the
// barrow's two tools; the butterflies game hosted here, whose win opens the entomologist's house once;
// every step rebuilt from the player's file; the steps whose object is missing still ending; and the ways
// in from the chapter's hall and the pier.
#include "content/chapter2_3/Chapter3_Seafront.h"
#include "content/minigames_ch3_bonus/Chapter3_Seafront_Butterflies_MiniGame.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "frontend/MirethorneApp.h"
#include "media/KSound.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter3_Seafront_test {

using Seafront = Mire::Chapter3_Seafront;

const char kScene[] = "CH3-Seafront";
const char kDoorCU[] = "CH3-Seafront-FIreStationDoorCU";
const char kFiremanCU[] = "CH3-Seafront-FireManCU";
const char kBarrowCU[] = "CH3-Seafront-BarrowCU";
const char kGame[] = "CH3-Seafront-ButterfliesMG";
const char kButterfly[] = "inv_CH3-FIGURE-2-BUTTERFLY_o";
const char kFireLoop[] = "CH3-Seafront/firehouse_loop";
const char kDoorSound[] = "misc/door_open";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATCHER_FIREMAN_CU", "CATHCER_FIREMAN_HELP", "CATCHER_DOOR_CU",       "CATCHER_BARROW_CU",
    "CATHCER_PARENTS_HOUSE_CLOSED", "FIREDEPOT",  "PARENTS_HOUSE",         "ENTOMOLOG_HOUSE",
    "CATCHER_MG_BUTTERFLIES", "PANIC_MOVIE",      "NEED_HELP_MOVIE",       "POSHEL_TUSHIT_MOVIE",
    "FIREMAN_BEFOR_VAO",     "FIREMAN_AFTER_OPENDOOR_VAO", "CH3-Seafront_Smoke", "CANDLE_PARTICLE",
    "CH3-Seafront_house-light_lm", "CH3-Seafront_scissors_f", "CH3-Seafront_spatula_f", "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kDoorCU, {"CATHCER_ADD_BOBBER", "BOARD_VAO", "LESKA_VAO"}},
    {kFiremanCU,
     {"FIRST_MOVIE", "BUTTERFLY_REVERS_MOVIE", "FIREMAN_IDLE_MOVIE", "BUKLANIT_MOVIE", "CATHCER_BUKLANIT2",
      kButterfly}},
    {kBarrowCU, {"inv_CH3-SPATULA_o", "inv_CH3-SCISSORS_o"}},
};

class Chapter3_Seafront : public PlaceFixture<Seafront> {
protected:
    Chapter3_Seafront() : PlaceFixture(kScene) {}

    void SetUp() override {
        PlaceFixture::SetUp();
        PastThePanic();
    }
    // The first arrival's panic skipped and its frame gone.
    void PastThePanic() {
        if (!kit.MonologueShown()) return;
        ASSERT_TRUE(kit.SkipMonologues());
        ASSERT_TRUE(TalkOver());
        kit.Step(20);
    }
    bool TalkOver() {
        return kit.StepUntil([&] { return !kit.MonologueShown(); }, 400) &&
               kit.StepUntil([&] { return Scene()->GetMonolog() == nullptr; }, 200);
    }
    int TalkId() const {
        Mire::CutSceneMonolog *talk = Scene()->GetMonolog();
        return talk ? talk->GetId() : -1;
    }
    bool Playing(const char *movieId) const {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object(movieId));
        return movie && movie->GetMovie() && !movie->IsEndReported() && !movie->IsClosePending();
    }
    // The volume the fire's loop sounds at now.
    long LoopVolume() const {
        const Mire::SfxEntry *entry = Mire::FindSfx(kFireLoop);
        KSound *sound = entry ? kit.App()->GetSoundManager()->GetSample(entry->sampleId) : nullptr;
        return sound ? sound->getVolume() : 0;
    }
    // A talk's movie starts once the monologue's bands are in.
    bool TalkStarted(const char *movieId) {
        return kit.StepUntil([&] { return Playing(movieId); }, 200);
    }
    bool AnimPlaying(const char *id) const {
        Mire::VertexAnimObj *anim = ContentKit::Anim(kit, id);
        return anim && anim->IsPlaying();
    }
    void FixedBefore() {
        SetFlag("IS_CH3-BOBBER_USED");
        SetFlag("IS_DEPOT_DOOR_OPEN");
        SetFlag("IS_MORGANA_DOOR_OPEN");
    }
    // Every task but the seafront's done: the hint button has only these left.
    void OnlyTheSeafrontLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 251 || task > 254) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The bobber on the board: the board's animation ended, the close-up closed and the fireman gone to
    // put the fire out, his movie played to its end.
    void FixTheBoard() {
        Give("CH3-BOBBER");
        ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoorCU));
        ASSERT_TRUE(kit.UseItemOn("CH3-BOBBER", "CATHCER_ADD_BOBBER")) << kit.refusal;
        // The board's end closes its close-up, the animation with it.
        ASSERT_TRUE(kit.EndVertexAnimation("BOARD_VAO"));
        ASSERT_TRUE(kit.StepUntil([&] { return TalkId() == 2; }, 300));
        ASSERT_TRUE(TalkStarted("POSHEL_TUSHIT_MOVIE"));
        ASSERT_TRUE(kit.EndMovie("POSHEL_TUSHIT_MOVIE"));
        ASSERT_TRUE(TalkOver());
        kit.Step(30);
    }
};

TEST_F(Chapter3_Seafront, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firestation_entrance.ogg");
    ExpectNoBox();
}

// The first arrival: the panic shows over the hidden scene, its movie lifted above it, with its cry, voice
// and note 32; watched or skipped, the scene comes back with the fireman before the burning station, the
// fire's loop sounding and the houses shut. The panic never comes again.
TEST_F(Chapter3_Seafront, ThePanicComesOnceWatchedOrSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_EQ(TalkId(), 0);
        EXPECT_TRUE(Scene()->HideSceneLayer);
        EXPECT_TRUE(Playing("PANIC_MOVIE"));
        EXPECT_EQ(kit.Object("PANIC_MOVIE")->mGuiLayer, 1);
        EXPECT_EQ(kit.SfxPlays("CH3-Seafront/01Panic"), 1);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{32});
        EXPECT_TRUE(Flag("PANIC_MOVIE"));
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
        } else {
            ASSERT_TRUE(kit.EndMovie("PANIC_MOVIE"));
        }
        ASSERT_TRUE(TalkOver());
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_TRUE(AnimPlaying("FIREMAN_BEFOR_VAO"));
        EXPECT_GT(LoopVolume(), 0);
        EXPECT_TRUE(InPlay("CATHCER_FIREMAN_HELP"));
        EXPECT_FALSE(InPlay("CATCHER_FIREMAN_CU"));
        for (const char *way : {"FIREDEPOT", "PARENTS_HOUSE", "ENTOMOLOG_HOUSE", "CATCHER_MG_BUTTERFLIES"})
            EXPECT_FALSE(InPlay(way)) << way;
        EXPECT_EQ(Alpha("CH3-Seafront_Smoke"), 255);
        kit.Step(60);
        EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_PARENTS_HOUSE_CLOSED"), "BB_C3_SEAFRONT_PARENTS_HOUSE_CLOSED");

        Reenter();
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(kit.SfxPlays("CH3-Seafront/01Panic"), 0);
        EXPECT_TRUE(AnimPlaying("FIREMAN_BEFOR_VAO"));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{32});
        ExpectNoBox();
    }
}

// The fireman asks for help when clicked; the door's close-up answers the empty hand and a wrong item.
TEST_F(Chapter3_Seafront, TheFiremanAsksForHelpAndTheBoardWantsTheBobber) {
    ASSERT_TRUE(kit.Click("CATHCER_FIREMAN_HELP")) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(TalkId(), 1);
    ASSERT_TRUE(TalkStarted("NEED_HELP_MOVIE"));
    ASSERT_TRUE(kit.EndMovie("NEED_HELP_MOVIE"));
    ASSERT_TRUE(TalkOver());

    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoorCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_SEAFRONT_DOOR_CU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_ADD_BOBBER"), "BB_CH2_SEAFRONT_DOOR_CLICK_CU");
    EXPECT_EQ(RemarkFor("CH3-SCISSORS", "CATHCER_ADD_BOBBER"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH3-SCISSORS"));
    EXPECT_FALSE(Flag("IS_CH3-BOBBER_USED"));
    ExpectNoBox();
}

// The bobber fixes the board with the scene shut until the board's animation ends; the close-up closes,
// the fireman leaves (once), the fire is out and its loop fades; the depot and parents' house doors swing
// open and stay clickable, the butterflies game can be entered and the fireman's close-up opened. Entered
// again, the fire stays out and its loop silent, and the fireman does not leave again.
TEST_F(Chapter3_Seafront, TheBobberFixesTheBoardAndTheFireGoesOut) {
    OnlyTheSeafrontLeft();
    Give("CH3-BOBBER");
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoorCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 251));
    ASSERT_TRUE(kit.UseItemOn("CH3-BOBBER", "CATHCER_ADD_BOBBER")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Seafront/wood_up"), 1);
    EXPECT_TRUE(AnimPlaying("BOARD_VAO"));
    EXPECT_TRUE(AnimPlaying("LESKA_VAO"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    for (const char *flag : {"IS_CH3-BOBBER_USED", "IS_DEPOT_DOOR_OPEN", "IS_MORGANA_DOOR_OPEN"})
        EXPECT_TRUE(Flag(flag)) << flag;
    EXPECT_TRUE(kit.HintTaskDone(251));
    EXPECT_FALSE(kit.HintTaskDone(252));
    EXPECT_EQ(OpenCloseUpId(), kDoorCU);
    EXPECT_FALSE(kit.MonologueShown());

    // The board's end closes its close-up, objects and all: it is played to its end.
    ASSERT_TRUE(kit.StepUntil([&] { return TalkId() == 2; }, 300));
    EXPECT_FALSE(kit.HasItem("CH3-BOBBER"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_DOOR_CU"));
    ASSERT_TRUE(TalkStarted("POSHEL_TUSHIT_MOVIE"));
    EXPECT_EQ(kit.SfxPlays("CH3-Seafront/Poshel_tushit"), 1);
    ASSERT_TRUE(kit.EndMovie("POSHEL_TUSHIT_MOVIE"));
    ASSERT_TRUE(TalkOver());
    EXPECT_EQ(Input(), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return AnimPlaying("FIREMAN_AFTER_OPENDOOR_VAO"); }, 50));
    kit.Step(60);
    EXPECT_GE(kit.SfxPlays(kDoorSound), 2);
    for (const char *gone : {"CH3-Seafront_Smoke", "CANDLE_PARTICLE", "CH3-Seafront_house-light_lm",
                             "FIREMAN_BEFOR_VAO"})
        EXPECT_EQ(Alpha(gone), 0) << gone;
    for (const char *way : {"FIREDEPOT", "PARENTS_HOUSE", "CATCHER_MG_BUTTERFLIES", "CATCHER_FIREMAN_CU"})
        EXPECT_TRUE(InPlay(way)) << way;
    for (const char *shut : {"CATHCER_FIREMAN_HELP", "CATHCER_PARENTS_HOUSE_CLOSED", "ENTOMOLOG_HOUSE"})
        EXPECT_FALSE(InPlay(shut)) << shut;
    EXPECT_TRUE(LocationKit::TakesMouse(kit, "FIREDEPOT"));
    ASSERT_TRUE(kit.StepUntil([&] { return LoopVolume() == 0; }, 300));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 252));

    // A fire put out stays out, silently: its loop, started again on entry, would sound for good.
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    kit.Step(100);
    EXPECT_EQ(kit.SfxPlays(kFireLoop), 0);
    EXPECT_EQ(LoopVolume(), 0);
    EXPECT_EQ(kit.SfxPlays("CH3-Seafront/Poshel_tushit"), 0);
    EXPECT_EQ(Alpha("CH3-Seafront_Smoke"), 0);
    EXPECT_FALSE(InPlay("CATCHER_DOOR_CU"));
    for (const char *way : {"FIREDEPOT", "PARENTS_HOUSE", "CATCHER_MG_BUTTERFLIES", "CATCHER_FIREMAN_CU"})
        EXPECT_TRUE(InPlay(way)) << way;
    ASSERT_NE(Scene()->GetDepotDoor(), nullptr);
    EXPECT_TRUE(Scene()->GetDepotDoor()->GetClickArea()->IsMouseActive());
    EXPECT_TRUE(Scene()->GetParentsDoor()->GetClickArea()->IsMouseActive());
    EXPECT_FALSE(Scene()->GetEntomologistDoor()->GetClickArea()->IsMouseActive());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "FIREDEPOT", "CH3-Firedepot"));
    ExpectNoBox();
}

// The fireman's close-up: the first talk with note 33, skipped while its movie still runs; the movie's
// later end finds the talk gone and ends nothing else. The butterfly offered, taken unseen where he holds
// it, closes the close-up; then he idles and talks again when clicked. Entered again, he idles at once.
TEST_F(Chapter3_Seafront, TheFiremanGivesTheButterflyAndTalksAgain) {
    FixedBefore();
    Reenter();
    ASSERT_TRUE(Open("CATCHER_FIREMAN_CU", kFiremanCU));
    EXPECT_EQ(TalkId(), 3);
    EXPECT_TRUE(Playing("FIRST_MOVIE"));
    EXPECT_EQ(Alpha(kButterfly), 0);
    EXPECT_FALSE(InPlay("CATHCER_BUKLANIT2"));
    EXPECT_TRUE(Flag("IS_FIRST_VIDEO_PLAYED"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{32, 33}));

    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(TalkOver());
    EXPECT_TRUE(Playing("BUTTERFLY_REVERS_MOVIE"));
    // The first movie ends after its talk has gone: nothing to end, no other talk touched.
    ASSERT_TRUE(Playing("FIRST_MOVIE"));
    ASSERT_TRUE(kit.EndMovie("FIRST_MOVIE"));
    kit.Step(20);
    EXPECT_EQ(Alpha("FIRST_MOVIE"), 0);
    EXPECT_TRUE(Playing("BUTTERFLY_REVERS_MOVIE"));
    EXPECT_EQ(OpenCloseUpId(), kFiremanCU);

    ASSERT_TRUE(kit.Click(kButterfly)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-2-BUTTERFLY"));
    EXPECT_TRUE(Flag("IS_BUTTERFLY_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(252));
    EXPECT_EQ(OpenCloseUpId(), "");

    ASSERT_TRUE(Open("CATCHER_FIREMAN_CU", kFiremanCU));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(Playing("FIREMAN_IDLE_MOVIE"));
    ASSERT_TRUE(kit.Click("CATHCER_BUKLANIT2")) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(TalkId(), 4);
    ASSERT_TRUE(TalkStarted("BUKLANIT_MOVIE"));
    ASSERT_TRUE(kit.EndMovie("BUKLANIT_MOVIE"));
    ASSERT_TRUE(TalkOver());
    EXPECT_TRUE(Playing("FIREMAN_IDLE_MOVIE"));
    EXPECT_TRUE(InPlay("CATHCER_BUKLANIT2"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    Reenter();
    ASSERT_TRUE(Open("CATCHER_FIREMAN_CU", kFiremanCU));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(Playing("FIREMAN_IDLE_MOVIE"));
    EXPECT_TRUE(kit.HasItem("CH3-FIGURE-2-BUTTERFLY"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{32, 33}));
    ExpectNoBox();
}

// The barrow: the spatula taken leaves the close-up open, the scissors taken too close it for good; what
// was taken is gone from the barrow on every later entry.
TEST_F(Chapter3_Seafront, TheBarrowGivesTheSpatulaAndTheScissors) {
    ASSERT_TRUE(Open("CATCHER_BARROW_CU", kBarrowCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_SEAFRONT_BARROW_CU_OPEN");
    ASSERT_TRUE(kit.Click("inv_CH3-SPATULA_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SPATULA"));
    EXPECT_TRUE(Flag("IS_CH3-SPATULA_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(253));
    EXPECT_EQ(OpenCloseUpId(), kBarrowCU);
    EXPECT_EQ(Alpha("CH3-Seafront_spatula_f"), 0);
    EXPECT_EQ(Alpha("CH3-Seafront_scissors_f"), 255);

    Reenter();
    EXPECT_EQ(Alpha("CH3-Seafront_spatula_f"), 0);
    ASSERT_TRUE(Open("CATCHER_BARROW_CU", kBarrowCU));
    ASSERT_TRUE(kit.Click("inv_CH3-SCISSORS_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SCISSORS"));
    EXPECT_TRUE(kit.HintTaskDone(254));
    kit.Step(40);
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_BARROW_CU"));
    EXPECT_EQ(Alpha("CH3-Seafront_scissors_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_BARROW_CU"));
    EXPECT_EQ(Alpha("CH3-Seafront_scissors_f"), 0);
    EXPECT_EQ(Alpha("CH3-Seafront_spatula_f"), 0);
    EXPECT_TRUE(kit.HasItem("CH3-SPATULA"));
    EXPECT_TRUE(kit.HasItem("CH3-SCISSORS"));
}

// Rebuilt from the game's state alone: 2, 0, 3 and 4 only note themselves, the entomologist's house stays
// shut; 1 seen once marks the win, takes the game's way out of play and swings the entomologist's door
// open once, after which the house can be entered.
TEST_F(Chapter3_Seafront, TheButterfliesWinOpensTheEntomologistsHouseOnce) {
    FixedBefore();
    const struct {
        int state;
        const char *flag;
    } notes[] = {{2, "_log_GAME_NOT_STARTED"},
                 {0, "_log_GAME_IN_PROCESS"},
                 {3, "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                 {4, "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"}};
    for (const auto &note : notes) {
        SCOPED_TRACE(note.state);
        kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", note.state);
        Reenter();
        EXPECT_TRUE(Flag(std::string(kGame) + note.flag));
        EXPECT_FALSE(Flag("IS_MG_BUTTERFLIES_WIN"));
        EXPECT_FALSE(Flag("IS_ENTOMOLOG_DOOR_OPEN"));
        EXPECT_TRUE(InPlay("CATCHER_MG_BUTTERFLIES"));
        EXPECT_FALSE(InPlay("ENTOMOLOG_HOUSE"));
    }
    kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 1);
    Reenter();
    EXPECT_TRUE(Flag(std::string(kGame) + "_log_GAME_WIN"));
    EXPECT_TRUE(Flag("IS_MG_BUTTERFLIES_WIN"));
    EXPECT_TRUE(Flag("IS_ENTOMOLOG_DOOR_OPEN"));
    EXPECT_FALSE(InPlay("CATCHER_MG_BUTTERFLIES"));
    EXPECT_TRUE(InPlay("ENTOMOLOG_HOUSE"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kDoorSound) == 1; }, 100));

    Reenter();
    kit.Step(60);
    EXPECT_EQ(kit.SfxPlays(kDoorSound), 0);
    EXPECT_TRUE(Flag("IS_MG_BUTTERFLIES_WIN"));
    EXPECT_FALSE(InPlay("CATCHER_MG_BUTTERFLIES"));
    EXPECT_TRUE(InPlay("ENTOMOLOG_HOUSE"));
    EXPECT_TRUE(Scene()->GetEntomologistDoor()->GetClickArea()->IsMouseActive());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "ENTOMOLOG_HOUSE", "CH3-EntomologistHouse"));
    ExpectNoBox();
}

// With the fire out the fireman stands in his doorway and offers his close-up on every visit until the
// player has been inside the entomologist's house: entered once through its door, the seafront, started
// again from the player's file, shows him gone in and his close-up out of play.
TEST_F(Chapter3_Seafront, TheFiremanWithdrawsOnceTheEntomologistsHouseWasEntered) {
    FixedBefore();
    kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 1);
    Reenter();
    EXPECT_TRUE(AnimPlaying("FIREMAN_AFTER_OPENDOOR_VAO"));
    EXPECT_TRUE(InPlay("CATCHER_FIREMAN_CU"));
    EXPECT_FALSE(kit.GameVarFlag("IS_ENTER_ENTOMOLOGIST_HOUSE"));
    kit.Step(60); // the door swings open
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "ENTOMOLOG_HOUSE", "CH3-EntomologistHouse"));
    kit.Step(20);
    EXPECT_TRUE(kit.GameVarFlag("IS_ENTER_ENTOMOLOGIST_HOUSE"));

    Reenter();
    EXPECT_FALSE(AnimPlaying("FIREMAN_AFTER_OPENDOOR_VAO"));
    EXPECT_FALSE(InPlay("CATCHER_FIREMAN_CU"));
    EXPECT_FALSE(Clickable("CATCHER_FIREMAN_CU"));
    // The rest of the quenched seafront stands as before.
    for (const char *way : {"FIREDEPOT", "PARENTS_HOUSE", "ENTOMOLOG_HOUSE"})
        EXPECT_TRUE(InPlay(way)) << way;
    ExpectNoBox();
}

// The game entered from the seafront, whose hint points at it while only the game's tasks are left, the two
// figures put in and the game skipped, its three tasks done: the way back leads here, where the
// entomologist's door swings open.
TEST_F(Chapter3_Seafront, TheButterfliesGameIsPlayedFromHere) {
    FixedBefore();
    // Only the game's tasks left, its two figures at hand: the hint points at the way into the game.
    for (int task = 1; task <= kLastTask; ++task)
        if (task < 255 || task > 257) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Reenter();
    const char *const figures[] = {"CH3-FIGURE-1-BUTTERFLY", "CH3-FIGURE-2-BUTTERFLY"};
    for (const char *figure : figures)
        Give(figure);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG_BUTTERFLIES", kGame));
    kit.Step(50);
    auto *game = dynamic_cast<Mire::Chapter3_Seafront_Butterflies_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 255));
    for (const char *figure : figures)
        ContentKit::ClickWithItem(kit, figure, game->GetApplyObj());
    EXPECT_TRUE(kit.HintTaskDone(255));
    EXPECT_TRUE(kit.HintTaskDone(256));
    kit.Step(40);
    ContentKit::PressSkipButton(kit, game);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }, 3000));
    kit.Step(60);
    EXPECT_EQ(kit.GameVarInt(std::string(kGame) + "_GAME_STATE", 2), 1);
    EXPECT_TRUE(kit.HintTaskDone(257));
    EXPECT_TRUE(Flag("IS_MG_BUTTERFLIES_WIN"));
    EXPECT_TRUE(InPlay("ENTOMOLOG_HOUSE"));
    EXPECT_EQ(kit.SfxPlays(kDoorSound), 1);
    ExpectNoBox();
}

using Chapter3_Seafront_OwnKits = ContentKit::OwnKitsOnly<Chapter3_Seafront>;

// A step whose object is missing still ends: without the board's animation the close-up closes at once
// and the fireman leaves; without the panic's movie the first arrival's frame still closes and the scene
// comes back.
TEST_F(Chapter3_Seafront_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    {
        const std::string dir = MireTest::MakeTempDir("seafront_no_board");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "BOARD_VAO", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        Mire::SetGameVarBool(L"CH3-Seafront_PANIC_MOVIE", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, "CH3-BOBBER");
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_DOOR_CU", kDoorCU));
        ASSERT_TRUE(other.UseItemOn("CH3-BOBBER", "CATHCER_ADD_BOBBER"));
        other.Step(40);
        EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        EXPECT_TRUE(other.MonologueShown()); // the fireman leaves
        EXPECT_EQ(other.BoxesNaming({"BOARD_VAO"}).size(), 1u);
        EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": BOARD_VAO"});
        ASSERT_TRUE(other.SkipMonologues());
        ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
        other.Step(20);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_TRUE(LocationKit::InPlay(other, "FIREDEPOT"));
        other.unansweredLookups.clear();
        other.Stop();
    }
    {
        const std::string dir = MireTest::MakeTempDir("seafront_no_panic");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "PANIC_MOVIE", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
        other.Step(50);
        EXPECT_FALSE(dynamic_cast<Seafront *>(other.Scene())->HideSceneLayer);
        EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_FIREMAN_HELP"));
        EXPECT_FALSE(other.BoxesNaming({"PANIC_MOVIE"}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: the chapter's hall door leads in, where the panic of a first visit is skipped;
// with the bobber in hand and only the seafront left, the hint points at the board, the bobber fixes it and
// the halls' save keeps it. In the story, the fire put out there too, the pier's way leads in, and the way
// back leads to the pier.
TEST_F(Chapter3_Seafront, WalkingInThroughTheHallAndFromThePier) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        kit.Step(10);
        EXPECT_TRUE(kit.MonologueShown());
        PastThePanic();
        OnlyTheSeafrontLeft();
        Give("CH3-BOBBER");
    }));
    kit.Step(30);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 251));
    FixTheBoard();
    EXPECT_TRUE(InPlay("FIREDEPOT"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_CH3-BOBBER_USED"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_251"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{32});

    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    SetFlag("PANIC_MOVIE");
    SetFlag("IS_CH3-BOBBER_USED");
    ASSERT_TRUE(kit.EnterScene("CH3-Pier"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_TO_SEAFRONT", kScene));
    kit.Step(30);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Alpha("CH3-Seafront_Smoke"), 0);
    EXPECT_TRUE(InPlay("PARENTS_HOUSE"));
    EXPECT_NE(kit.Inventory(), nullptr);
    EXPECT_FALSE(kit.HasItem("CH3-BOBBER"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-Pier"));
    ExpectNoBox();
}

} // namespace Chapter3_Seafront_test
