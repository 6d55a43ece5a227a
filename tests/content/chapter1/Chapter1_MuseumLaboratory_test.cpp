// The museum laboratory played through the window: the ingredients of the recipe game on the table as the
// player's file has them; Jacob's arrival, once, ended by its movie or skipped; his talk, ended after its
// time even when a talk skipped before it left its timer behind; the search entered and played, the
// lightning rod, the note, the way into the recipe game; every state rebuilt from the player's file.
#include "content/chapter1/Chapter1_MuseumLaboratory.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/MovieObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter1_MuseumLaboratory_test {

using Laboratory = Mire::Chapter1_MuseumLaboratory;

const char kScene[] = "CH1-Museum-Laboratory";
const char kSearch[] = "CH1-Museum-Laboratory-HO";
const char kRecipeGame[] = "CH1-laboratory-Minigame-vehicle";
const char kNote[] = "CH1-Museum-Laboratory-noteCU";
const char kShadow[] = "CH1-Museum-Laboratory_jacobshadow_f";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CH1-Museum-Laboratory_banka_f",
                                            "CH1-Museum-Laboratory_pero_f",
                                            "CH1-Museum-Laboratory_sugar_f",
                                            "CH1-Museum-Laboratory_recept_f",
                                            "CH1-Museum-Laboratory_miska1_f",
                                            "CH1-Museum-Laboratory_miska2_f",
                                            "CH1-Museum-Laboratory_juse_f",
                                            "CH1-Museum-Laboratory_jacobshadow_f",
                                            "CATCHER_JACOB",
                                            "CATCHER_LABORATORY_HO",
                                            "CATCHER_LABORATORY_MINIGAME",
                                            "JACOBFIRST_MOVIE",
                                            "SHSHSHSH1",
                                            "inv_LIGHTNINGROD_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {{kNote, {"CATCHER_CLICK_NOTE"}}};

// The table's pictures, in the order of the variables that place them.
const char *const kTable[] = {"CH1-Museum-Laboratory_banka_f",  "CH1-Museum-Laboratory_pero_f",
                              "CH1-Museum-Laboratory_sugar_f",  "CH1-Museum-Laboratory_miska1_f",
                              "CH1-Museum-Laboratory_miska2_f", "CH1-Museum-Laboratory_juse_f",
                              "CH1-Museum-Laboratory_recept_f"};
const char *const kFive[] = {"IS_LABJAR_PLACED", "IS_LABFEATHER_PLACED", "IS_LABSUGAR_PLACED",
                             "IS_LABPOWDER_PLACED", "IS_LABMOSS_PLACED"};

class Chapter1_MuseumLaboratory : public PlaceFixture<Laboratory> {
protected:
    Chapter1_MuseumLaboratory() : PlaceFixture(kScene) {}

    // A fresh player with these game-wide variables set to 1, in the laboratory.
    void EnterWith(const std::vector<const char *> &vars, bool arrivalSeen = false) {
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *var : vars)
            kit.SetGameVarInt(var, 1);
        if (arrivalSeen) Mire::SetGameVarBool(L"CH1-Museum-Laboratory_IS_ALL_PLACED_FIRST", false);
        Enter();
    }
    static std::vector<const char *> AllPlacedWith(const char *last) {
        std::vector<const char *> vars(std::begin(kFive), std::end(kFive));
        vars.push_back(last);
        return vars;
    }
    int JacobAlpha() const {
        const Laboratory::JacobSprite *jacob = Scene()->GetJacob();
        return jacob ? jacob->mAlpha : -1;
    }
    bool Talking() const {
        const Mire::CutSceneMonolog *monolog = Scene()->GetMonolog();
        return monolog && monolog->GetId() == 12 && kit.MonologueShown();
    }
    // What the table shows: one bit a picture of kTable, shown with any alpha above 0.
    std::vector<bool> Table() const {
        std::vector<bool> shown;
        for (const char *id : kTable)
            shown.push_back(Alpha(id) > 0);
        return shown;
    }
};

TEST_F(Chapter1_MuseumLaboratory, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// Each state of the table, Jacob and the ways out as a restart finds them in the player's file.
TEST_F(Chapter1_MuseumLaboratory, EveryStateIsRebuiltFromTheProfile) {
    const struct {
        const char *name;
        std::vector<const char *> vars;
        std::vector<bool> table; // jar, feather, sugar, powder, moss, juice, recipe
        bool jacob, recipeGame;
        int jacobInLab; // "JACOB_IS_IN_THE_LAB" after the entry
    } rows[] = {
        {"nothing placed", {}, {0, 0, 0, 0, 0, 0, 0}, false, true, 0},
        {"three placed", {"IS_LABJAR_PLACED", "IS_LABMOSS_PLACED", "IS_LABKETCHUP_PLACED"},
         {1, 0, 0, 0, 1, 1, 0}, false, true, 0},
        {"all placed, Jacob waits", AllPlacedWith("IS_LABRECEIPT_PLACED"), {1, 1, 1, 1, 1, 0, 1}, true, true, 0},
        // The juice completes the set as well as the recipe does, and becomes the recipe.
        {"all placed by the juice", AllPlacedWith("IS_LABKETCHUP_PLACED"), {1, 1, 1, 1, 1, 1, 0}, true, true, 0},
        {"recipe done", [] {
             auto vars = AllPlacedWith("IS_LABRECEIPT_PLACED");
             vars.push_back("IS_LABFULLJAR_DONE");
             return vars;
         }(),
         {1, 0, 0, 0, 0, 0, 0}, false, true, 2},
        {"jar taken", [] {
             auto vars = AllPlacedWith("IS_LABRECEIPT_PLACED");
             vars.push_back("IS_LABFULLJAR_DONE");
             vars.push_back("IS_LABFULLJAR_TAKEN");
             return vars;
         }(),
         {0, 0, 0, 0, 0, 0, 0}, false, false, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EnterWith(row.vars, true);
        kit.Step(30);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_EQ(Table(), row.table);
        EXPECT_EQ(JacobAlpha(), row.jacob ? 255 : 0);
        EXPECT_EQ(InPlay("CATCHER_JACOB"), row.jacob);
        EXPECT_EQ(Alpha(kShadow) > 0, row.jacob);
        EXPECT_EQ(InPlay("CATCHER_LABORATORY_MINIGAME"), row.recipeGame);
        EXPECT_EQ(kit.HintPathOpen(kScene, kRecipeGame), row.recipeGame);
        EXPECT_EQ(kit.GameVarInt("JACOB_IS_IN_THE_LAB"), row.jacobInLab);
        EXPECT_TRUE(InPlay("CATCHER_LABORATORY_HO"));
        EXPECT_FALSE(kit.HintTaskDone(72));
        // The juice, once everything is in, is stored as the recipe, and a second entry shows it so.
        const bool allPlaced = row.vars.size() >= 6;
        EXPECT_EQ(kit.GameVarInt("IS_LABRECEIPT_PLACED"), allPlaced ? 1 : 0);
        if (allPlaced) {
            EXPECT_EQ(kit.GameVarInt("IS_LABKETCHUP_PLACED"), 0);
            Reenter();
            EXPECT_FALSE(Table()[5]);
        }
    }
    ExpectNoBox();
}

// Everything placed for the first time: Jacob comes in with his cut-scene, which ends when its movie
// does or when the player skips it; the juice turns into the recipe on the table once it is over, and
// the cut-scene never comes again.
TEST_F(Chapter1_MuseumLaboratory, JacobArrivesOnceWhenEverythingIsPlaced) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "ended by its movie");
        EnterWith(AllPlacedWith("IS_LABKETCHUP_PLACED"));
        kit.Step(5);
        ASSERT_TRUE(kit.MonologueShown());
        ASSERT_NE(Scene()->GetMonolog(), nullptr);
        EXPECT_EQ(Scene()->GetMonolog()->GetId(), 11);
        const Mire::MovieObj *movie = kit.Scene()->FindMovieObj("JACOBFIRST_MOVIE");
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(movie->GetMovie() != nullptr && !movie->IsEndReported());
        EXPECT_EQ(kit.GameVarInt("JACOB_IS_IN_THE_LAB"), 1);
        EXPECT_FALSE(Flag("IS_ALL_PLACED_FIRST"));
        EXPECT_EQ(kit.GameVarInt("IS_LABKETCHUP_PLACED"), 0);
        EXPECT_EQ(kit.GameVarInt("IS_LABRECEIPT_PLACED"), 1);
        // The first refresh follows the variables as it read them.
        EXPECT_EQ(Table(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 0}));
        EXPECT_TRUE(InPlay("CATCHER_JACOB"));
        if (skipped) {
            ASSERT_TRUE(kit.SkipMonologues());
        } else {
            ASSERT_TRUE(kit.EndMovie("JACOBFIRST_MOVIE"));
        }
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
        kit.Step(60);
        EXPECT_EQ(Scene()->GetMonolog(), nullptr);
        EXPECT_FALSE(Mire::IsVoicePlaying());
        EXPECT_EQ(Alpha("JACOBFIRST_MOVIE"), 0);
        EXPECT_EQ(Table(), (std::vector<bool>{1, 1, 1, 1, 1, 0, 1}));
        EXPECT_EQ(JacobAlpha(), 255);
        EXPECT_TRUE(InPlay("CATCHER_JACOB"));
        EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    }
    Reenter();
    kit.Step(30);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Table(), (std::vector<bool>{1, 1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(kit.GameVarInt("JACOB_IS_IN_THE_LAB"), 1);
    ExpectNoBox();
}

// The recipe brewed before the laboratory saw everything placed: Jacob stays away, yet his cut-scene
// plays, once, and the record of him is written 2 and then 1.
TEST_F(Chapter1_MuseumLaboratory, TheRecipeDoneOnArrivalStillPlaysTheCutSceneOnce) {
    auto vars = AllPlacedWith("IS_LABKETCHUP_PLACED");
    vars.push_back("IS_LABFULLJAR_DONE");
    EnterWith(vars);
    kit.Step(5);
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_EQ(kit.GameVarInt("JACOB_IS_IN_THE_LAB"), 1);
    EXPECT_EQ(JacobAlpha(), 0);
    EXPECT_FALSE(InPlay("CATCHER_JACOB"));
    ASSERT_TRUE(kit.EndMovie("JACOBFIRST_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
    kit.Step(60);
    // The refreshes after the cut-scene find Jacob gone.
    EXPECT_EQ(kit.GameVarInt("JACOB_IS_IN_THE_LAB"), 2);
    EXPECT_EQ(JacobAlpha(), 0);
    EXPECT_EQ(Table(), (std::vector<bool>{1, 0, 0, 0, 0, 0, 0}));
    Reenter();
    kit.Step(30);
    EXPECT_FALSE(kit.MonologueShown());
    ExpectNoBox();
}

using Chapter1_MuseumLaboratory_OwnKits = ContentKit::OwnKitsOnly<Chapter1_MuseumLaboratory>;

// A folder without the arrival movie: the cut-scene still ends and the input comes back.
TEST_F(Chapter1_MuseumLaboratory_OwnKits, TheArrivalEndsWithoutItsMovie) {
    const std::string dir = MireTest::MakeTempDir("laboratory_no_movie");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "JACOBFIRST_MOVIE", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    for (const char *var : AllPlacedWith("IS_LABRECEIPT_PLACED"))
        other.SetGameVarInt(var, 1);
    ASSERT_TRUE(other.EnterScene(kScene));
    ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
    other.Step(30);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_TRUE(ContentKit::InPlay(other, "CATCHER_JACOB"));
    EXPECT_FALSE(ContentKit::SceneFlag(kScene, "IS_ALL_PLACED_FIRST"));
    EXPECT_EQ(other.BoxesNaming({"JACOBFIRST_MOVIE"}).size(), 1u);
    EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": JACOBFIRST_MOVIE"});
    other.unansweredLookups.clear();
    other.Stop();
}

// Jacob's talk: he plays his talking animation and is back at his idle loop after it; the talk ends 6 s
// after it starts whether or not the player clicks, and a talk skipped early leaves nothing behind that
// cuts the next one short.
TEST_F(Chapter1_MuseumLaboratory, JacobsTalkEndsAfterItsTime) {
    EnterWith(AllPlacedWith("IS_LABRECEIPT_PLACED"), true);
    ASSERT_TRUE(kit.Click("CATCHER_JACOB"));
    kit.Step(5);
    ASSERT_TRUE(Talking());
    EXPECT_EQ(Mire::NarrowString(Scene()->GetMonolog()->GetCurrentPhraseKey()), "TT_C1_LABORATORY_JACOB_CUTSCENE_2");
    Laboratory::JacobSprite *jacob = Scene()->GetJacob();
    ASSERT_NE(jacob, nullptr);
    EXPECT_EQ(jacob->GetAnimationId(), L"ANIM_JACOB_TALK");
    EXPECT_TRUE(kit.StepUntil([&] { return Mire::IsVoicePlaying(); }, 100));
    // His talking animation over, he idles again.
    ASSERT_TRUE(kit.StepUntil([&] { return jacob->GetAnimationId() == L"ANIM_JACOB_IDLE"; }, 300));
    EXPECT_TRUE(jacob->IsPlaying());
    // Untouched, the talk ends after its 6 s.
    kit.Step(300);
    EXPECT_TRUE(Talking());
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 400));
    EXPECT_FALSE(Mire::IsVoicePlaying());

    // Skipped at 2 s, the talk is started again at once: the second one runs its full 6 s.
    ASSERT_TRUE(kit.Click("CATCHER_JACOB"));
    kit.Step(200);
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetMonolog() == nullptr; }, 200));
    ASSERT_TRUE(kit.Click("CATCHER_JACOB"));
    kit.Step(5);
    ASSERT_TRUE(Talking());
    kit.Step(500); // well past the first talk's 6 s
    EXPECT_TRUE(Talking());
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 400));
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    ExpectNoBox();
}

// The lightning rod, the note and the ways into the search and the recipe game.
TEST_F(Chapter1_MuseumLaboratory, TheRodTheNoteAndTheWaysOut) {
    ASSERT_TRUE(kit.Click("inv_LIGHTNINGROD_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "LIGHTNINGROD"));
    EXPECT_TRUE(kit.HintTaskDone(73));

    ASSERT_TRUE(Open("CATCHER_NOTE_CU", kNote));
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_NOTE"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUMLAB_NOTE_MSG");
    EXPECT_TRUE(Flag("isNoteReaden"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));

    Reenter();
    EXPECT_TRUE(kit.HasItem("LIGHTNINGROD"));
    EXPECT_FALSE(Shown("inv_LIGHTNINGROD_o"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LABORATORY_MINIGAME", kRecipeGame));
    ExpectNoBox();
}

// The search entered through its catcher and played to its end: the mantis comes back with the player,
// and the way in is gone for good.
TEST_F(Chapter1_MuseumLaboratory, TheSearchIsPlayedOnceThroughItsCatcher) {
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 72));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LABORATORY_HO", kSearch));
    ContentKit::PlayTheLaboratorySearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    EXPECT_TRUE(kit.HasItem("MANTIS"));
    EXPECT_FALSE(InPlay("CATCHER_LABORATORY_HO"));
    EXPECT_TRUE(kit.HintTaskDone(72));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 73));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_LABORATORY_HO"));
    EXPECT_TRUE(kit.HintTaskDone(72));
    EXPECT_TRUE(kit.HasItem("MANTIS"));
    ExpectNoBox();
}

} // namespace Chapter1_MuseumLaboratory_test
