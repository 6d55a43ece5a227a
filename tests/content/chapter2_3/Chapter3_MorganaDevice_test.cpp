// The room of Morgana's device played through the window: the conversation in Morgana's close-up,
// watched or skipped; Morgana clicked afterwards; the handle taken; the device's patches as its game left
// them; the spiders; and the end of the story, which plays on every visit once the device game is solved
// and asks for the credits once, whether the final video or the closing monologue ends first; all as the
// player's file keeps it.
#include "content/chapter2_3/Chapter3_MorganaDevice.h"
#include "framework/MireWidgetManager.h"
#include "frontend/CreditsScene.h"
#include "frontend/MirethorneApp.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/MovieObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Chapter3_MorganaDevice_test {

using Room = Mire::Chapter3_MorganaDevice;

const char kScene[] = "CH3-MorganaDevice";
const char kGame[] = "CH3-MorganaDevice-MG";
const char kCloseUp[] = "CH3-MorganaDevice-MorganaCU";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_CLOSEUP_MORGANA",
                                            "CATHCER_CLICK_MORGANA_CLICK",
                                            "GEAR_ANIM_1",
                                            "GEAR_ANIM_2",
                                            "FINEL_MOVIE",
                                            "CH3-MorganaDevice_mg-with-inhibitor_f",
                                            "CH3-MorganaDevice_mg-without-spiders_f",
                                            "inv_CH3-NICHE-HANDLE_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {{kCloseUp, {"CONVERSATION_MOVIE"}}};
// The spiders of the folder, by the two digits their ids end in.
const std::vector<std::string> kSpiders = {"CH3-MorganaDevice_SPIDER_C12", "CH3-MorganaDevice_SPIDER_C02",
                                           "CH3-MorganaDevice_SPIDER_C31"};

constexpr int kVoiceStream = Mire::MirethorneApp::kVoiceStream;

// The credits screen is up.
bool CreditsShown(const SceneKit::Kit &kit) {
    for (Mire::Widget *widget : kit.App()->GetWidgetManager()->mWidgets)
        if (dynamic_cast<Mire::CreditsScene *>(widget)) return true;
    return false;
}

// The room's scene text, for a folder of a test's own.
std::string RoomText() {
    return MireTest::ReadFileBytes(std::string(MIRE_SOURCE_DIR) + "/data/scenes/" + kScene + ".txt");
}

class Chapter3_MorganaDevice : public PlaceFixture<Room> {
protected:
    Chapter3_MorganaDevice() : PlaceFixture(kScene) {}

    bool VoicePlays() const {
        const std::vector<int> streams = kit.MusicPlaying();
        return std::find(streams.begin(), streams.end(), kVoiceStream) != streams.end();
    }
    // After the conversation: the close-up is closed, the note and the task are in, Morgana takes clicks.
    void ExpectConversationOver() {
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_TRUE(Flag("isOpennedCloseapP"));
        EXPECT_TRUE(kit.HintTaskDone(291));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{46});
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_MORGANA"));
        EXPECT_TRUE(InPlay("CATHCER_CLICK_MORGANA_CLICK"));
        EXPECT_EQ(Input(), 0);
    }
    // The device game solved, and the room entered afresh from the player's file.
    void SolvedAndReentered() {
        kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 1);
        Reenter();
    }
    // The ending as it begins: the room stands still under the video, the monologue above without a skip.
    void ExpectEndingRuns() {
        ASSERT_NE(Scene(), nullptr);
        EXPECT_TRUE(Flag("PlayFinalVideo"));
        EXPECT_TRUE(Scene()->IsPaused());
        Mire::BaseGameObj *movie = kit.Object("FINEL_MOVIE");
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->mGuiLayer, 1);
        Mire::CutSceneMonolog *monolog = Scene()->GetMonolog();
        ASSERT_NE(monolog, nullptr);
        EXPECT_EQ(monolog->mGuiLayer, 2);
        ASSERT_NE(monolog->GetSkipText(), nullptr);
        EXPECT_FALSE(monolog->GetSkipText()->mVisible);
        EXPECT_EQ(Input(), 2);
    }
};

TEST_F(Chapter3_MorganaDevice, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/morgana.ogg");
    auto *first = dynamic_cast<Mire::AnimSprite *>(kit.Object("GEAR_ANIM_1"));
    auto *second = dynamic_cast<Mire::AnimSprite *>(kit.Object("GEAR_ANIM_2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->mMirrorX);
    EXPECT_FALSE(second->mMirrorX);
    for (Mire::AnimSprite *gear : {first, second}) {
        EXPECT_TRUE(gear->mFrameBlending);
        EXPECT_FLOAT_EQ(gear->mBlendFraction, 1.0f);
    }
    EXPECT_FALSE(Scene()->IsPaused());
    ExpectNoBox();
}

// The digits an id ends in decide: 1 or 2 before the last never attacks, a last 2 faces the other way.
// Every spider keeps crawling, each run drawn at 15 to 20 frames a second; those that may attack do.
TEST_F(Chapter3_MorganaDevice, SpidersCrawlAndAttackAsTheirIdsSay) {
    const struct {
        const char *id;
        bool attacks, mirrored;
    } rows[] = {{"CH3-MorganaDevice_SPIDER_C12", false, true},
                {"CH3-MorganaDevice_SPIDER_C02", true, true},
                {"CH3-MorganaDevice_SPIDER_C31", true, false}};
    std::map<std::string, bool> attacked;
    for (int step = 0; step < 600; ++step) {
        kit.Step();
        for (const auto &row : rows) {
            auto *spider = dynamic_cast<Room::Spider *>(kit.Object(row.id));
            ASSERT_NE(spider, nullptr) << row.id;
            EXPECT_FALSE(spider->mLooped);
            if (spider->GetAnimationId() == L"SPIDER_ATTACK_RS") attacked[row.id] = true;
        }
    }
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        auto *spider = dynamic_cast<Room::Spider *>(kit.Object(row.id));
        EXPECT_EQ(spider->MayAttack(), row.attacks);
        EXPECT_EQ(spider->mMirrorX, row.mirrored);
        EXPECT_EQ(attacked[row.id], row.attacks);
        EXPECT_TRUE(spider->IsPlaying());
        EXPECT_GE(spider->mFps, 15.0f);
        EXPECT_LE(spider->mFps, 20.0f);
    }
    ExpectNoBox();
}

// The conversation, watched to its end or skipped: the video and the voice in the close-up, then the
// close-up closes, the note arrives and Morgana takes clicks instead, as the player's file keeps it.
TEST_F(Chapter3_MorganaDevice, TheConversationWatchedOrSkippedEndsAlike) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_MORGANA"));
        EXPECT_FALSE(InPlay("CATHCER_CLICK_MORGANA_CLICK"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 290));
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_MORGANA", kCloseUp));
        ASSERT_TRUE(kit.MonologueShown());
        ASSERT_NE(Scene()->GetMonolog(), nullptr);
        ASSERT_NE(Scene()->GetMonolog()->GetSkipText(), nullptr);
        EXPECT_TRUE(Scene()->GetMonolog()->GetSkipText()->mVisible);
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object("CONVERSATION_MOVIE"));
        ASSERT_NE(movie, nullptr);
        EXPECT_NE(movie->GetMovie(), nullptr);
        if (skipped) {
            ASSERT_TRUE(kit.SkipMonologues());
        } else {
            // The line comes after a silent two seconds, voiced; the voice stops as it ends.
            ASSERT_TRUE(kit.StepUntil([&] { return VoicePlays(); }, 400));
            EXPECT_EQ(Mire::NarrowString(Scene()->GetMonolog()->GetCurrentPhraseKey()),
                      "TT_CH3_MORGANA_DEVICE_MORGANA_MONOLOG");
            ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 2300));
        }
        kit.Step(60);
        EXPECT_FALSE(VoicePlays());
        ExpectConversationOver();
        EXPECT_EQ(kit.SfxPlays("misc/note_add"), 1);

        Reenter();
        ExpectConversationOver();
        EXPECT_EQ(kit.CreditsRequests(), 0);
        ExpectNoBox();
    }
}

// Morgana after the conversation: the empty hand draws her remark, an item in hand nothing.
TEST_F(Chapter3_MorganaDevice, MorganaAnswersTheEmptyHandOnly) {
    SetFlag("isOpennedCloseapP");
    Reenter();
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_MORGANA_CLICK"), "BB_CH3_MORGANA_DEVICE_CLICK_ON_MORGANA");
    const size_t remarks = kit.remarks.size();
    Give("CH3-NICHE-HANDLE");
    ASSERT_TRUE(kit.UseItemOn("CH3-NICHE-HANDLE", "CATHCER_CLICK_MORGANA_CLICK"));
    kit.Step(30);
    EXPECT_EQ(kit.remarks.size(), remarks);
    ExpectNoBox();
}

// Any close-up of the room closed ends the conversation: a folder with a second close-up shows it.
TEST_F(Chapter3_MorganaDevice, AnyCloseUpClosedCompletesTheConversation) {
    std::string text = RoomText();
    const std::string closeUps = "\ncloseup ";
    const size_t at = text.find(closeUps);
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\nnode\n  type \"CatcherCloseUp\"\n  id \"Kit_other_cu\"\n  pos.x 200\n  pos.y 500\n"
                    "  closeUpId \"Kit_OtherCU\"\n  frameType \"square\"\n  size.x 120\n  size.y 120\n"
                    "  layer 4\nend\n");
    text +=
        "\ncloseup Kit_OtherCU\npicture KIT_OTHER_BACK 640 480 #405060 Other\nnode\n  type \"AnimSprite\"\n"
        "  id \"Kit_OtherCU_back\"\n  pos.x 640\n  pos.y 384\n  image \"KIT_OTHER_BACK\"\n  size.x 640\n"
        "  size.y 480\n  layer 20\nend\nendcloseup\n";
    const std::string dir = ContentKit::TreeOfText("devicecloseups", "scene SCENE_DEFAULT\n" + text);
    ASSERT_FALSE(dir.empty());
    kit.Stop();
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "Kit_other_cu", "Kit_OtherCU"));
    EXPECT_FALSE(other.MonologueShown());
    ASSERT_TRUE(LocationKit::CloseCloseUp(other));
    EXPECT_TRUE(other.HintTaskDone(291));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "isOpennedCloseapP"));
    EXPECT_FALSE(LocationKit::InPlay(other, "CATCHER_CLOSEUP_MORGANA"));
    EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_CLICK_MORGANA_CLICK"));
    EXPECT_EQ(other.JournalNotes(), std::vector<int>{});
    EXPECT_EQ(LocationKit::UnexpectedBoxes(other), std::vector<std::string>{});
}

// The handle is taken from the floor and kept; the hint goes on to Morgana.
TEST_F(Chapter3_MorganaDevice, TheHandleIsTaken) {
    ASSERT_TRUE(kit.Click("inv_CH3-NICHE-HANDLE_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-NICHE-HANDLE"));
    EXPECT_TRUE(kit.HintTaskDone(290));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 291));
    Reenter();
    EXPECT_TRUE(kit.HasItem("CH3-NICHE-HANDLE"));
    EXPECT_FALSE(Shown("inv_CH3-NICHE-HANDLE_o"));
    ExpectNoBox();
}

// The patches follow what the device game put in, read under the game's own scope where it keeps them:
// the inhibitor hides its patch, the spiders theirs.
TEST_F(Chapter3_MorganaDevice, ThePatchesFollowTheDeviceGame) {
    const struct {
        bool inhibitor, spiders;
    } rows[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.inhibitor) + " " + std::to_string(row.spiders));
        Mire::SetGameVarBool(L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED",
                             row.inhibitor);
        Mire::SetGameVarBool(L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED", row.spiders);
        Reenter();
        EXPECT_EQ(Alpha("CH3-MorganaDevice_mg-with-inhibitor_f"), row.inhibitor ? 0 : 255);
        EXPECT_EQ(Alpha("CH3-MorganaDevice_mg-without-spiders_f"), row.spiders ? 0 : 255);
    }
    // Under the room's own scope they mean nothing.
    Mire::SetGameVarBool(L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED", false);
    Mire::SetGameVarBool(L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED", false);
    SetFlag("IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED");
    SetFlag("IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED");
    Reenter();
    EXPECT_EQ(Alpha("CH3-MorganaDevice_mg-with-inhibitor_f"), 255);
    EXPECT_EQ(Alpha("CH3-MorganaDevice_mg-without-spiders_f"), 255);
}

// Each state of the device game is logged once; a skipped or unfinished game plays no ending.
TEST_F(Chapter3_MorganaDevice, EveryGameStateIsLoggedOnceAndOnlyTheWinArmsTheEnding) {
    EXPECT_TRUE(Flag(std::string(kGame) + "_log_GAME_NOT_STARTED"));
    const struct {
        int state;
        const char *flag;
    } rows[] = {{0, "_log_GAME_IN_PROCESS"},
                {3, "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                {4, "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.state);
        kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", row.state);
        Reenter();
        EXPECT_TRUE(Flag(std::string(kGame) + row.flag));
        EXPECT_FALSE(Flag(std::string(kGame) + "_log_GAME_WIN"));
        EXPECT_FALSE(Flag("PlayFinalVideo"));
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(Scene()->IsPaused());
    }
    EXPECT_EQ(kit.CreditsRequests(), 0);
}

// The end of the story: back from the solved device game the final video plays above the still room under
// the closing monologue; the video ends first and closes it, the game is won and the credits come, asked
// for once. The ending is armed for good: the next visit plays it again.
TEST_F(Chapter3_MorganaDevice, TheSolvedDeviceEndsTheStoryAndLeavesForTheCredits) {
    kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 1);
    ASSERT_TRUE(kit.EnterScene(kGame));
    // The solved game goes back to the room by itself.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 800));
    kit.Step(50);
    ExpectEndingRuns();
    EXPECT_TRUE(Flag(std::string(kGame) + "_log_GAME_WIN"));
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/MorganaFinal_Video"), 1);
    EXPECT_EQ(kit.GameVarInt("IS_GAME_WIN_113"), 0);
    EXPECT_FALSE(kit.SkipMonologues(3));
    EXPECT_EQ(kit.CreditsRequests(), 0);

    ASSERT_TRUE(kit.StepUntil([&] { return kit.CreditsRequests() > 0; }, 800));
    EXPECT_EQ(kit.GameVarInt("IS_GAME_WIN_113"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return CreditsShown(kit); }, 300));
    kit.Step(100);
    EXPECT_EQ(kit.CreditsRequests(), 1);
    ExpectNoBox();

    Reenter();
    ExpectEndingRuns();
    EXPECT_EQ(kit.GameVarInt("IS_GAME_WIN_113"), 1);
}

// A final video longer than the monologue: the phrases end first, the video is hidden as the game leaves,
// and the video's end, after the monologue has gone, asks for nothing more.
TEST_F(Chapter3_MorganaDevice, TheMonologueEndingFirstLeavesOnceAndTheLateVideoEndIsHarmless) {
    std::string text = RoomText();
    const std::string image = "  image \"MorganaFinal_Video\"";
    const size_t at = text.find(image);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, image.size(), "  image \"Kit_long_final\"");
    text += "\nmovie Kit_long_final 45\n";
    const std::string dir = ContentKit::TreeOfText("devicelongvideo", "scene SCENE_DEFAULT\n" + text);
    ASSERT_FALSE(dir.empty());
    kit.Stop();
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    other.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 1);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    auto *room = dynamic_cast<Room *>(other.Scene());
    ASSERT_NE(room, nullptr);
    const Mire::ObjHandle<Mire::MovieObj> movie(dynamic_cast<Mire::MovieObj *>(other.Object("FINEL_MOVIE")));
    ASSERT_NE(movie.GetLive(), nullptr);
    const Mire::ObjHandle<Mire::CutSceneMonolog> monolog(room->GetMonolog());
    ASSERT_NE(monolog.GetLive(), nullptr);

    // Three phrases of 11, 14 and 10 seconds.
    ASSERT_TRUE(other.StepUntil([&] { return other.CreditsRequests() > 0; }, 3800));
    EXPECT_GT(other.GameVarInt("IS_GAME_WIN_113"), 0);
    ASSERT_NE(movie.GetLive(), nullptr);
    EXPECT_FALSE(movie->IsEndReported());
    // The monologue goes, and the video, still running in the room that is leaving, comes to its end.
    ASSERT_TRUE(other.StepUntil([&] { return monolog.GetLive() == nullptr; }, 100));
    Mire::MovieObj *running = movie.GetLive();
    ASSERT_NE(running, nullptr);
    EXPECT_LT(running->mAlpha, 255);
    ASSERT_FALSE(running->IsEndReported());
    // Ended as the player ends a run: marked, then its listener told.
    running->mEndReported = true;
    running->OnMovieEndHook();
    ASSERT_NE(running->mListener, nullptr);
    running->mListener->OnMovieEnd(running);
    ASSERT_TRUE(other.StepUntil([&] { return CreditsShown(other); }, 300));
    other.Step(100);
    EXPECT_EQ(other.CreditsRequests(), 1);
    EXPECT_EQ(other.GameVarInt("IS_GAME_WIN_113"), 1);
    EXPECT_EQ(LocationKit::UnexpectedBoxes(other), std::vector<std::string>{});
}

// In through the third chapter's hall door: the room as a first visit shows it, no error box.
TEST_F(Chapter3_MorganaDevice, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_Chapter3"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter3_to_CH3_MorganaDevice", kScene));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_MORGANA"));
    EXPECT_TRUE(InPlay("PH_CH3_MorganaDevice_to_MG"));
    EXPECT_TRUE(Shown("inv_CH3-NICHE-HANDLE_o"));
    EXPECT_FALSE(kit.MonologueShown());
    ExpectNoBox();
}

} // namespace Chapter3_MorganaDevice_test
