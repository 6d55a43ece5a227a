// The telegraph key of the radio station played as a player meets it: the Morse note and the dot key as
// the two conditions, SOS, WASP and SPIDER keyed with the keys, wrong entries, a word left half keyed and
// taken up again, the skip, the solved game entered again and the way in through the hall of mini-games.
#include "content/minigames_ch3_bonus/Chapter3_Radiostation_MorseCode_MiniGame.h"
#include "framework/MireProfile.h"
#include "frontend/MirethorneApp.h"
#include "objects/AnimSprite.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3_Radiostation_MorseCode_MiniGame_test {

namespace Kit3 = Chapter3MiniGameKit;

const char kScene[] = "CH3-Radiostation-MorseCodeMG";
const char kParent[] = "CH3-Radiostation";
const char kPatchLeft[] = "CH3-Radiostation-MorseCodeMG_text-patch-left_f";
const char kPatchRight[] = "CH3-Radiostation-MorseCodeMG_text-patch-right_f";
// The placeholder folder's keys: the scene knows them by these parts of their names.
const std::string kReset = std::string(kScene) + "_reset-buttot-not-push_f";
const std::string kBack = std::string(kScene) + "_back-button_f";
const std::string kEnter = std::string(kScene) + "_enter-button_f";
const std::string kDot = std::string(kScene) + "_dot-button_f";
const std::string kDash = std::string(kScene) + "_dush-button_f";
const char kNoHint[] = "CH3-radiostation_morse_code-minigame_no_hint";
const char kInsertButton[] = "CH3-radiostation_morse_code-minigame_insert_button";
const char kWrongCode[] = "CH3-radiostation_morse_code-minigame_code_no_correct";

class Chapter3_Radiostation_MorseCode_MiniGame
    : public ContentKit::SceneFixture<Mire::Chapter3_Radiostation_MorseCode_MiniGame> {
protected:
    Chapter3_Radiostation_MorseCode_MiniGame() : SceneFixture(kScene) {}

    int State() { return Kit3::SceneInt(kit, kScene, "GAME_STATE"); }
    Mire::Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel *Lamps() {
        return Scene()->GetLampsPanel();
    }
    // Lit or lighting up.
    static bool Lit(const Mire::BaseGameObj *sprite) {
        return sprite->mFadeTween.active ? sprite->mFadeTween.target == 255 : sprite->mAlpha == 255;
    }
    int LitLamps() {
        int lit = 0;
        for (int i = 0; i < Mire::Chapter3_Radiostation_MorseCode_MiniGame::kLamps; ++i)
            if (Lit(Lamps()->GetLamp(i))) ++lit;
        return lit;
    }
    static bool RemarkDue() { return Mire::GetGameVarBool(L"Show_BBT_after_leave_MorseCodeMG"); }
    // The word the letter plates spell now (the plates lit or lighting up).
    std::string Spelt() {
        std::string word;
        for (int i = 0; i < Mire::Chapter3_Radiostation_MorseCode_MiniGame::kLetters; ++i) {
            Mire::AnimSprite *letter = Scene()->GetLettersPanel()->GetLetter(i);
            const bool lit = Lit(letter);
            const std::wstring &image =
                letter->GetAnimationId().empty() ? letter->GetImageId() : letter->GetAnimationId();
            if (lit && image.size() > 3) word += char(image[image.size() - 3]);
        }
        return word;
    }
    void NoteTaken() { kit.SetGameVarInt("IS_MORSECODE_HINT_TAKEN", 1); }
    void PutDotKeyIn() {
        MiniGameTestKit::GiveItem(kit, "CH3-DOT-BUTTON");
        MiniGameTestKit::ClickWithItem(kit, "CH3-DOT-BUTTON", Scene()->GetApplyObj());
    }
    void Start() {
        NoteTaken();
        Reenter();
        PutDotKeyIn();
        ASSERT_EQ(State(), 0);
        kit.Step(60);
    }
    // A key pressed and the board waited for until it takes clicks again.
    void Press(const std::string &key) { ContentKit::PressMorseKey(kit, key); }
    void Key(const std::string &code) {
        for (char symbol : code)
            Press(symbol == '.' ? kDot : kDash);
    }
};

TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "",
                                              {kPatchLeft, kPatchRight, kReset, kBack, kEnter, kDot, kDash}),
              std::vector<std::string>());
    for (const std::string &id : {kReset, kBack, kEnter, kDot, kDash}) {
        auto *key = dynamic_cast<Mire::Chapter3_Radiostation_MorseCode_MiniGame::ActionObj *>(kit.Object(id));
        ASSERT_NE(key, nullptr) << id;
        EXPECT_GT(key->normalWidth, 0) << id;
        EXPECT_FALSE(key->IsMouseActive()) << id;
    }
    // The plates and lamps are the scene's own, placed in their rows.
    EXPECT_FLOAT_EQ(Scene()->GetLettersPanel()->GetLetter(5)->mX, 511 + 53 * 5);
    EXPECT_FLOAT_EQ(Lamps()->GetLamp(15)->mX, 300 + 47 * 15);
    EXPECT_FLOAT_EQ(Lamps()->GetLamp(15)->mY, 586);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The dot key put in before the note is taken: the game waits, and starts by itself on the first visit
// after the note; with the note taken first, the dot key starts it at once. No win sound either way.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, TheNoteAndTheDotKeyStartTheGame) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/radiostation.ogg");
    EXPECT_EQ(Scene()->GetTipText()->mTextKey, L"CH3-radiostation_morse_code-minigame");
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kNoHint});
    EXPECT_EQ(Scene()->GetDotKey()->mAlpha, 0);
    EXPECT_EQ(ContentKit::Alpha(kit, kPatchLeft), 255);
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kNoHint});

    kit.remarks.clear();
    PutDotKeyIn();
    EXPECT_EQ(State(), 2);
    EXPECT_TRUE(kit.HintTaskDone(212));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_MORSECODE_MINIGAME_DOT_INSERTED"));
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/button_cross"), 1);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kNoHint});
    kit.Step(70);
    EXPECT_EQ(Scene()->GetDotKey()->mAlpha, 255);
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});

    NoteTaken();
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(ContentKit::Alpha(kit, kPatchLeft), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, kPatchRight), 0);
    EXPECT_TRUE(Scene()->GetDotKey()->IsMouseActive());
    EXPECT_EQ(Spelt(), "SOS");
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
}

TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, TheNoteFirstAndTheDotKeyStartsAtOnce) {
    NoteTaken();
    Reenter();
    EXPECT_EQ(kit.remarks.back(), kInsertButton);
    EXPECT_EQ(ContentKit::Alpha(kit, kPatchLeft), 0);
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kInsertButton});
    PutDotKeyIn();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
    kit.Step(60);
    EXPECT_EQ(Spelt(), "SOS");
}

// The three words keyed one after another: each right entry spells its word, makes the next one current
// 2.0 s later (spelt at 4.0 s, the keys back at 4.5 s); "WASP" counts only as the whole string. After
// "SPIDER" the game is won and leaves 3.0 s later with the radio station's remark flag set.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, SosWaspAndSpiderWinTheGame) {
    Start();
    // The word spelt at the start goes out at the first symbol keyed.
    EXPECT_EQ(Spelt(), "SOS");
    Key("...---...");
    EXPECT_EQ(Spelt(), "");
    EXPECT_EQ(LitLamps(), 9);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/tocka"), 6);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/tire"), 3);
    ASSERT_TRUE(kit.Click(kEnter));
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/morse_correct"), 1);
    EXPECT_EQ(Spelt(), "SOS");
    kit.Step(195);
    EXPECT_EQ(Lamps()->GetWordIndex(), 0);
    kit.Step(10);
    EXPECT_EQ(Lamps()->GetWordIndex(), 1);
    EXPECT_EQ(Kit3::SceneInt(kit, kScene, "level"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(200);
    EXPECT_EQ(Spelt(), "WASP");
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 60));
    EXPECT_EQ(LitLamps(), 0);

    Key(".--.-....--.");
    Press(kEnter);
    EXPECT_EQ(Lamps()->GetWordIndex(), 2);
    Key("....--...-....-.");
    EXPECT_EQ(LitLamps(), 16);
    ASSERT_TRUE(kit.Click(kEnter));
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_TRUE(kit.HintTaskDone(213));
    EXPECT_TRUE(RemarkDue());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(290);
    EXPECT_EQ(kit.SceneId(), kScene);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);

    // Solved, the key sends the player straight back without setting the remark flag again.
    Mire::SetGameVarBool(L"Show_BBT_after_leave_MorseCodeMG", false);
    ASSERT_TRUE(kit.EnterScene(kScene));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 40));
    EXPECT_FALSE(RemarkDue());
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Wrong entries: seventeen symbols (only sixteen lamps light), a correct prefix, an empty entry. Each is
// answered with the error sound, the entry emptied and the remark 2.0 s later; the word stays. Erase on an
// empty entry changes nothing but holds the keys, and a second press while a key holds them is ignored.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, WrongEntriesAreEmptiedAndTheWordStays) {
    Start();
    Key("................-");
    EXPECT_EQ(Lamps()->GetEntry().size(), 17u);
    EXPECT_EQ(LitLamps(), 16);
    const std::vector<std::string> entries = {"...", ""};
    int errors = 0;
    for (size_t round = 0; round < 3; ++round) {
        if (round > 0) Key(entries[round - 1]);
        kit.remarks.clear();
        ASSERT_TRUE(kit.Click(kEnter));
        EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/morse_error"), ++errors);
        EXPECT_EQ(Lamps()->GetEntry(), "");
        kit.Step(195);
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        EXPECT_TRUE(kit.remarks.empty());
        kit.Step(10);
        EXPECT_EQ(Scene()->GetInputLayer(), 0);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{kWrongCode});
        EXPECT_EQ(LitLamps(), 0);
        EXPECT_EQ(Lamps()->GetWordIndex(), 0);
    }

    ASSERT_TRUE(kit.Click(kBack));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 60));
    EXPECT_EQ(Lamps()->GetEntry(), "");

    ASSERT_TRUE(kit.Click(kDot));
    // While the dot is at work the scene hands the keys no click; clicks sent where they lie do nothing.
    for (const std::string &key : {std::string(kDash), std::string(kDot)}) {
        EXPECT_FALSE(kit.Click(key)) << key;
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(key, x, y)) << key;
        kit.ClickAt(x, y);
    }
    EXPECT_EQ(Lamps()->GetEntry(), ".");
    kit.Step(60);
    Press(kDash);
    Press(kBack);
    EXPECT_EQ(Lamps()->GetEntry(), ".");
    EXPECT_EQ(kit.GameVarString("CH3-Radiostation-MorseCodeMG_lampsState"), ".");

    // The reset empties the entry and spells the word again.
    Press(kReset);
    EXPECT_EQ(Lamps()->GetEntry(), "");
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/mg_button"), 1);
    EXPECT_EQ(Spelt(), "SOS");
}

// The reset spells the word to key again: its plates light up and stay lit for 5.7 s, then go out.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, TheWordIsSpeltForFiveSecondsAndSevenTenths) {
    Start();
    ASSERT_TRUE(kit.StepUntil([&] { return Spelt().empty(); }, 700)); // the first spelling is over
    kit.Step(100);
    auto platesLit = [&] {
        for (int i = 0; i < 3; ++i)
            if (Scene()->GetLettersPanel()->GetLetter(i)->mAlpha != 255) return false;
        return true;
    };
    ASSERT_TRUE(kit.Click(kReset)) << kit.refusal;
    kit.Step(100);
    EXPECT_EQ(Spelt(), "SOS");
    EXPECT_TRUE(platesLit());
    kit.Step(460); // 5.6 s after the press
    EXPECT_EQ(Spelt(), "SOS");
    EXPECT_TRUE(platesLit());
    kit.Step(20); // 5.8 s
    EXPECT_EQ(Spelt(), "");
    kit.Step(60);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Scene()->GetLettersPanel()->GetLetter(i)->mAlpha, 0) << i;
}

// The keys under the pointer: the work cursor and a glow on the dot, dash, erase and enter keys, the arrow
// and no glow off them; pressed, such a key sinks to nine tenths of its size in 0.2 s and comes back
// 0.3 s later, while the reset key, which has no glow, blinks out and back in instead.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, KeysGlowUnderThePointerAndSinkWhenPressed) {
    kit.App()->EnableCustomCursors(true); // the scene then names the game's own cursor
    Start();
    for (const std::string &id : {kDot, kDash, kBack, kEnter, kReset}) {
        SCOPED_TRACE(id);
        auto *key = dynamic_cast<Mire::Chapter3_Radiostation_MorseCode_MiniGame::ActionObj *>(kit.Object(id));
        ASSERT_NE(key, nullptr);
        Kit3::MoveAway(kit);
        ASSERT_TRUE(Kit3::HoverObject(kit, key));
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_WORK");
        EXPECT_EQ(key->mGlow, id != kReset);
        Kit3::MoveAway(kit);
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ARROW");
        EXPECT_FALSE(key->mGlow);
    }
    auto *dash = dynamic_cast<Mire::Chapter3_Radiostation_MorseCode_MiniGame::ActionObj *>(kit.Object(kDash));
    ASSERT_TRUE(kit.Click(kDash));
    kit.Step(25);
    EXPECT_FLOAT_EQ(dash->mWidth, 0.9f * dash->normalWidth);
    EXPECT_FLOAT_EQ(dash->mHeight, 0.9f * dash->normalHeight);
    kit.Step(30);
    EXPECT_FLOAT_EQ(dash->mWidth, dash->normalWidth);
    EXPECT_FLOAT_EQ(dash->mHeight, dash->normalHeight);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 60));
    ASSERT_TRUE(kit.Click(kReset));
    kit.Step(25);
    EXPECT_LT(ContentKit::Alpha(kit, kReset), 64);
    kit.Step(40);
    EXPECT_EQ(ContentKit::Alpha(kit, kReset), 255);
}

// Left in the middle of "WASP" with three symbols keyed, the game comes back with the three lamps lit at
// once and "WASP" spelt.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, LeftMidWordAndTakenUpAgain) {
    Start();
    Key("...---...");
    Press(kEnter);
    Key(".--");
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Lamps()->GetWordIndex(), 1);
    EXPECT_EQ(Lamps()->GetEntry(), ".--");
    EXPECT_EQ(LitLamps(), 3);
    EXPECT_EQ(Spelt(), "WASP");
    Key(".-....--.");
    Press(kEnter);
    EXPECT_EQ(Lamps()->GetWordIndex(), 2);
}

// The skip over a wrong entry lights the current word's code and wins 0.7 s later; the scene leaves 3.0 s
// after that.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, SkipShowsTheCodeAndWins) {
    Start();
    Key("-.-");
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Lamps()->GetEntry(), "...---...");
    EXPECT_EQ(kit.GameVarString("CH3-Radiostation-MorseCodeMG_lampsState"), "...---...");
    EXPECT_FALSE(kit.HintTaskDone(213));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(213); }, 80));
    EXPECT_EQ(LitLamps(), 9);
    EXPECT_TRUE(RemarkDue());
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
}

// Walked into from the radio station with the note read and the dot key carried: the hint button points at
// the way into the telegraph while its tasks lie inside. "SOS" keyed and "WASP" begun, the player leaves;
// after a restart the station's way leads back to "WASP" with its three symbols. The last word won sends
// the player to the station, which says its remark once and closes the way in; the player's file keeps
// the game solved and both tasks done.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, EnteredFromTheStationLeftMidWordAndWon) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    NoteTaken();
    ASSERT_TRUE(Kit3::InPlaceWithTasksLeft(kit, kParent, {212, 213}, "CH3-DOT-BUTTON"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG", kScene));
    kit.Step(40);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 212));
    MiniGameTestKit::ClickWithItem(kit, "CH3-DOT-BUTTON", Scene()->GetApplyObj());
    ASSERT_EQ(State(), 0);
    kit.Step(60);
    Key("...---...");
    Press(kEnter);
    Key(".--");
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kParent));
    kit.Step(30);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATCHER_MG"));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_FALSE(kit.HasItem("CH3-DOT-BUTTON"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_212"), 1);
    EXPECT_EQ(Kit3::SceneInt(kit, kScene, "level"), 1);
    ASSERT_TRUE(kit.EnterScene(kParent));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG", kScene));
    kit.Step(40);
    EXPECT_EQ(Lamps()->GetEntry(), ".--");
    EXPECT_EQ(LitLamps(), 3);
    EXPECT_EQ(Spelt(), "WASP");
    Key(".-....--.");
    Press(kEnter);
    Key("....--...-....-.");
    ASSERT_TRUE(kit.Click(kEnter));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kParent; }, 700));
    kit.Step(30);
    EXPECT_EQ(LocationKit::LastRemark(kit), "CH3_radiostation_morse_code_MG_win_BBT");
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATCHER_MG"));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_212"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_213"), 1);
    EXPECT_FALSE(RemarkDue());
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The hall of mini-games leads in; the scene's own way back leads back to the hall.
TEST_F(Chapter3_Radiostation_MorseCode_MiniGame, TheHallLeadsInAndTheWayBackToTheHall) {
    ASSERT_TRUE(Kit3::EnterThroughHall(kit, kScene));
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(Kit3::ClickBackCatcher(kit));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, "PH_MiniGames");
}

} // namespace Chapter3_Radiostation_MorseCode_MiniGame_test
