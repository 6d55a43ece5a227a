// The spider's cave played through the window: the intro that shuts the player in (watched or skipped),
// the spider's states with one live catcher each, its first talk with the temptation movie and its
// flashes, the assistant, the paper, the medicine and the leg handed over for the disc and the part; the
// hatch's valve in two turns; the box opened by the assistant into the search; the pipeline opened by the
// mascot straight into the conveyor game; the vault opened once the lock game is won; the conveyor's states
// between won and complete changing nothing, and its win ending the chapter; every step whose object is
// missing still giving the input back; every strand rebuilt from the player's file; and the way in from
// the bonus chapter's hall.
#include "content/bonus_chapter/CE_InsideCave.h"
#include "gameui/CharactersEmotionVoice.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/ImagePlayer.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CE_InsideCave_test {

using Cave = Mire::CE_InsideCave;

const char kScene[] = "CE-InsideCave-scene";
const char kHatchCU[] = "CE-InsideCave-HatchCU";
const char kPipelineCU[] = "CE-InsideCave-ConveyorCU";
const char kBoxCU[] = "CE-InsideCave-SafeCU";
const char kSpiderCU[] = "CE-InsideCave-SpiderCU";
const char kPaperCU[] = "CE-InsideCave-SpiderPaperCU";
const char kLock[] = "CE-InsideCave-ZamokMG";
const char kConveyor[] = "CE-InsideCave-ConveyorMG";
const char kSearch[] = "CE-InsideCave-HO";
const char kToEntrance[] = "CATHCER_TELEPORT_TO_CAVE_ENTRANCE";
const char kToLock[] = "CATHCER_TELEPORT_TO_DOOR_MG";
const char kToConveyor[] = "CATHCER_TELEPORT_TO_MG";
const char kToSquare[] = "CATHCER_TELEPORT_TO_SQUARE";
const char kMovieKey[] = "TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1_MOVIE";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {kToSquare,
                                            kToEntrance,
                                            kToLock,
                                            kToConveyor,
                                            "CATHCER_HO",
                                            "CATHCER_AFTER_SPIDER_SPEAK",
                                            "CATCHER_CLOSEUP_HATCH",
                                            "CATCHER_CLOSEUP_PLATE",
                                            "CATCHER_CLOSEUP_PIPELINE",
                                            "CATCHER_CLOSEUP_HO",
                                            "CATCHER_CLOSEUP_SPIDER",
                                            "CE-InsideCave-scene_open-hatch-patch_f",
                                            "CE-InsideCave-scene_open-box-without-light_f",
                                            "CE-InsideCave-scene_open-box-with-light_f",
                                            "CE-InsideCave-scene_light-of-open-box-illuminated_f",
                                            "CE-InsideCave-scene_conveyor-top_f",
                                            "CE-InsideCave-scene_conveyor-buttom_f",
                                            "INTRO_MOVIE",
                                            "PROFIT_MOVIE",
                                            "TEMPTATION_MOVIE",
                                            "BIG_SPIDER_BREATH_PE",
                                            "CaveInsideLapaRLiveSceneIDLE_VAO",
                                            "CaveInsideLapaRLiveBintSceneIDLE_VAO",
                                            "CaveInsideLapaRMechSceneIDLE_VAO",
                                            "CE-InsideCave_paper_f",
                                            "CE-InsideCave_DISC-WITH-SPIDER_f",
                                            "CE-InsideCave_SPIDER-PART_f",
                                            "PH_to_Hub"};
const std::vector<std::string> kSpiderCatchers = {"CATHCER_FIRST_SPEAK_WITH_SPIDER", "CATHCER_TAKE_HINT",
                                                  "CATHCER_APPLY_DRUG",              "CATHCER_TAKE_SPIDER_DISK",
                                                  "CATHCER_APPLY_PAW",               "CATHCER_TAKE_SPIDER_BUTT"};
std::vector<std::string> SpiderCloseUpIds() {
    std::vector<std::string> ids = kSpiderCatchers;
    for (const char *id : {"SPIDER_IDLE_IP", "SPIDER_PROFIT_IP", "CE-InsideCave-SpiderCU_head_f",
                           "CE-InsideCave-SpiderCU_mounth_f", "CE-InsideCave-SpiderCU_pincers-1_f",
                           "CE-InsideCave-SpiderCU_pincers-2_f", "CAVE_INSIDE_LAPA_R_LIVE_IDLE_VAO",
                           "CAVE_INSIDE_LAPA_R_LIVE_BINT_IDLE_VAO", "CAVE_INSIDE_LAPA_R_LIVE_LECHENIE_VAO",
                           "CAVE_INSIDE_LAPA_R_MECH_IDLE_VAO", "CAVE_INSIDE_LAPA_L_IDLE_VAO",
                           "CAVE_INSIDE_LAPA_L_GIVE_AS_VAO", "CAVE_INSIDE_SPIDER_ITEM_01_VAO",
                           "CAVE_INSIDE_SPIDER_ITEM_02_VAO", "CAVE_INSIDE_SPIDER_ITEM_03_VAO"})
        ids.push_back(id);
    return ids;
}
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kHatchCU,
     {"CATHCER_INS_VALVE", "CATHCER_ROT_VALVE", "CE-InsideCave-HatchCU_open-hatch-patch_f",
      "CE-InsideCave-HatchCU_ventil-01_f", "CE-InsideCave-HatchCU_ventil-02_f", "CE-InsideCave-HatchCU_ventil-03_f"}},
    {"CE-InsideCave-PlateCU",
     {"CATHCER_INS_SPIDER", "CE-InsideCave-PlateCU_disk_a", "CE-InsideCave-PlateCU_spider-gear_a",
      "CE-InsideCave-PlateCU_gear-01_a", "CE-InsideCave-PlateCU_gears-02_a", "CE-InsideCave-PlateCU_gear-03_a",
      "CE-InsideCave-PlateCU_gear-04_a", "CE-InsideCave-PlateCU_gear-05_a"}},
    {kPipelineCU,
     {"CATHCER_INS_MASCOT", "CE-InsideCave-ConveyorCU_background_f", "OPEN_PIPELINE_VAO",
      "INKYBATOR_NOGAZAKRITA_VAO", "INKYBATOR_NOGAOTKRITA_VAO", "INKUBATOR_MEDALEN_VAO"}},
    {kBoxCU, {"CATHCER_CLICK_OPEN_HO", "SPIDER_HELP_OPEN_HO_MOVIE"}},
    {kSpiderCU, SpiderCloseUpIds()},
    {kPaperCU, {"CATHCER_CLICK_CLOSE_HINT"}},
};

class CE_InsideCave : public PlaceFixture<Cave> {
protected:
    CE_InsideCave() : PlaceFixture(kScene) {}

    // The intro is a first visit's: the suite enters a cave that has shown it, unless a test says otherwise.
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("IsPlayIntroMovie");
        Enter();
    }
    void SetVar(const char *name, int value) { kit.SetGameVarInt(std::string(kScene) + "_" + name, value); }
    bool Playing(const char *id) const {
        Mire::VertexAnimObj *anim = ContentKit::Anim(kit, id);
        return anim && anim->IsPlaying();
    }
    bool OnGuiLayer(const std::string &id, int layer) const {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mGuiLayer == layer;
    }
    int MapState(const char *location) const { return kit.GameVarInt(std::string(location) + "_MAP_STATE"); }
    // Where the scene's file puts a picture, and so where a gift lies once handed over: 32 below it.
    static Mire::Vec2 FilePos(const char *id) {
        static const std::map<std::string, Mire::Vec2> kPositions = {{"CE-InsideCave_paper_f", {620, 440}},
                                                                     {"CE-InsideCave_DISC-WITH-SPIDER_f", {700, 440}},
                                                                     {"CE-InsideCave_SPIDER-PART_f", {780, 440}}};
        return kPositions.at(id);
    }
    // The gift has come to rest where it lies once handed over (its slide may still be ending).
    void ExpectAtHome(const char *id) {
        Mire::BaseGameObj *obj = kit.Object(id);
        ASSERT_NE(obj, nullptr) << id;
        const Mire::Vec2 home{FilePos(id).x, FilePos(id).y + 32};
        kit.StepUntil([&] { return obj->mX == home.x && obj->mY == home.y; }, 150);
        EXPECT_FLOAT_EQ(obj->mX, home.x) << id;
        EXPECT_FLOAT_EQ(obj->mY, home.y) << id;
    }
    // Every task but the cave's done: the hint button has only these left.
    void OnlyTheCaveLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 386 || task > 397) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // Ends the spider's phrase on screen with the player's clicks (the first one lays its letters out).
    void ClickThroughPhrase() {
        Mire::CutSceneMonolog *talk = Scene()->GetMonolog();
        ASSERT_NE(talk, nullptr);
        const int phrase = talk->GetPhraseIndex();
        // Apart enough not to make a double click, which the monologue does not take.
        for (int click = 0; click < 4 && Scene()->GetMonolog() == talk && talk->GetPhraseIndex() == phrase; ++click) {
            kit.ClickAt(640, 384);
            kit.Step(40);
        }
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetMonolog() != talk || talk->GetPhraseIndex() != phrase; }, 100));
    }
    void WaitForMonologGone() {
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetMonolog(); }, 400));
    }
    std::string CurrentKey() const {
        Mire::CutSceneMonolog *talk = Scene()->GetMonolog();
        return talk ? Mire::NarrowString(talk->GetCurrentPhraseKey()) : "";
    }
    void OpenSpider() { ASSERT_TRUE(Open("CATCHER_CLOSEUP_SPIDER", kSpiderCU)) << kit.refusal; }
    void CloseAndReturn() {
        if (!OpenCloseUpId().empty()) {
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        }
    }
};

TEST_F(CE_InsideCave, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_cave_spider.ogg");
    ExpectNoBox();
}

// The first entry: the intro's movie over the hidden scene, watched to its end or skipped by a click, the
// map's bonus locations closed and the way back to the cave entrance closed on the hint graph; afterwards
// the scene shows again with its note in the journal, the vault shut with the lock game's way in. Later
// entries neither show the intro nor close the map again.
TEST_F(CE_InsideCave, TheIntroShutsThePlayerIn) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        kit.SetGameVarInt("CE-Square_MAP_STATE", 1);
        kit.SetGameVarInt("CE-CaveEntrance_MAP_STATE", 1);
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Scene()->HideSceneLayer);
        EXPECT_TRUE(OnGuiLayer("INTRO_MOVIE", 1));
        EXPECT_EQ(MapState("CE-Square"), 0);
        EXPECT_EQ(MapState("CE-CaveEntrance"), 0);
        EXPECT_TRUE(kit.GameVarFlag("CE_InsideCaveHO_Deactivale_Map"));
        EXPECT_FALSE(InPlay(kToEntrance));
        EXPECT_TRUE(InPlay(kToLock));
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetMonolog() && Scene()->GetMonolog()->GetPhraseIndex() == 0 &&
                                               ContentKit::Shown(kit, "INTRO_MOVIE"); },
                                  200));
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie("INTRO_MOVIE"));
        WaitForMonologGone();
        kit.Step(30);
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_TRUE(Flag("IsPlayIntroMovie"));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{62});
        EXPECT_FALSE(kit.HintPathOpen(kScene, "CE-CaveEntrance"));
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(Alpha("INTRO_MOVIE"), 0);
    }
    kit.SetGameVarInt("CE-Square_MAP_STATE", 1);
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_FALSE(Scene()->HideSceneLayer);
    EXPECT_EQ(MapState("CE-Square"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{62});
    ExpectNoBox();
}

// Each state of the spider has exactly one of its close-up's six catchers in play, and the scene shows its
// legs and gifts as the state left them: the bandaged leg and the disc at its place in state 3, the
// mechanical leg and the part in state 5. Once done the close-up is shut and the spider answers with
// remarks.
TEST_F(CE_InsideCave, EachSpiderStateHasOneLiveCatcher) {
    for (int state = 0; state <= 5; ++state) {
        SCOPED_TRACE("state " + std::to_string(state));
        SetVar("spiderState", state);
        OpenSpider();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(InPlay(kSpiderCatchers[size_t(i)]), i == state) << kSpiderCatchers[size_t(i)];
        EXPECT_NE(Scene()->GetSpiderVoice(), nullptr);
        EXPECT_EQ(Alpha("CaveInsideLapaRLiveBintSceneIDLE_VAO"), state == 3 || state == 4 ? 255 : 0);
        EXPECT_EQ(Alpha("CaveInsideLapaRMechSceneIDLE_VAO"), state == 5 ? 255 : 0);
        EXPECT_EQ(Alpha("CAVE_INSIDE_LAPA_R_LIVE_BINT_IDLE_VAO"), state == 3 || state == 4 ? 255 : 0);
        if (state == 3) ExpectAtHome("CE-InsideCave_DISC-WITH-SPIDER_f");
        if (state == 5) ExpectAtHome("CE-InsideCave_SPIDER-PART_f");
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        EXPECT_EQ(Scene()->GetSpiderVoice(), nullptr);
    }
    // A click with an item on the first catcher does nothing.
    SetVar("spiderState", 0);
    OpenSpider();
    Give("CE-LEVER");
    ASSERT_TRUE(kit.UseItemOn("CE-LEVER", "CATHCER_FIRST_SPEAK_WITH_SPIDER")) << kit.refusal;
    kit.Step(5);
    EXPECT_FALSE(kit.MonologueShown());
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    SetVar("spiderState", 6);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SPIDER"));
    EXPECT_TRUE(InPlay("CATHCER_AFTER_SPIDER_SPEAK"));
    EXPECT_EQ(Alpha("CaveInsideLapaRMechSceneIDLE_VAO"), 255);
    EXPECT_EQ(Alpha("CaveInsideLapaRLiveSceneIDLE_VAO"), 0);
    EXPECT_EQ(Alpha("CE-InsideCave_SPIDER-PART_f"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_AFTER_SPIDER_SPEAK"), "BB_CE_INSIDE_CAVE_SPIDER_CU_AFTER_WORK");
    EXPECT_EQ(RemarkFor("CE-MASCOT", "CATHCER_AFTER_SPIDER_SPEAK"), "BB_CE_INSIDE_CAVE_SPIDER_CU_ERROR_APP_BUTT");
    ExpectNoBox();
}

// The first talk: three phrases spoken with the spider's mouth; the middle one plays the temptation movie
// with a flash at once and at 2, 4 and 6 s and lasts as long as the movie. Then the breath, the assistant
// made and given with its note, the paper handed over once its window closes, and the paper's close-up
// read, which closes the spider's close-up with the task done.
TEST_F(CE_InsideCave, TheFirstTalkGivesTheAssistantAndThePaper) {
    OnlyTheCaveLeft();
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 386));
    OpenSpider();
    EXPECT_EQ(LastRemark(), "BB_CE_INSIDE_CAVE_SPIDER_CU_OPEN");
    ASSERT_TRUE(kit.Click("CATHCER_FIRST_SPEAK_WITH_SPIDER")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetSpiderVoice()->mLineName == "spider1"; }, 100));
    EXPECT_EQ(CurrentKey(), "TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1");
    EXPECT_EQ(Scene()->GetMonolog()->GetId(), 1);
    ClickThroughPhrase();
    ASSERT_TRUE(kit.StepUntil([&] { return CurrentKey() == kMovieKey; }, 100));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_cave_spider/flash_01") == 1; }, 100));
    auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object("TEMPTATION_MOVIE"));
    ASSERT_NE(movie, nullptr);
    // The flashes, 2 s apart; the phrase waits for the movie whatever its own length.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_cave_spider/flash_02") == 1; }, 210));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_cave_spider/flash_02") == 2; }, 210));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_cave_spider/flash_03") == 1; }, 210));
    EXPECT_EQ(CurrentKey(), kMovieKey);
    ASSERT_TRUE(kit.EndMovie("TEMPTATION_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetSpiderVoice()->mLineName == "spider2"; }, 100));
    EXPECT_EQ(CurrentKey(), "TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1_b");
    ClickThroughPhrase();
    WaitForMonologGone();

    // The breath and the assistant being made, the input held until it is handed over.
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/make_assistant"), 1);
    auto *breath = dynamic_cast<Mire::MagicParticleEffect *>(kit.Object("BIG_SPIDER_BREATH_PE"));
    ASSERT_NE(breath, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return Alpha("SPIDER_PROFIT_IP") == 255; }, 150));
    ASSERT_TRUE(kit.EndImagePlayer("SPIDER_PROFIT_IP"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
    EXPECT_EQ(SceneInt("spiderState"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{63});
    // The window of the new item closed: the left leg hands the paper over.
    ASSERT_TRUE(kit.StepUntil([&] { return Playing("CAVE_INSIDE_SPIDER_ITEM_01_VAO"); }, 600));
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing("CAVE_INSIDE_LAPA_L_GIVE_AS_VAO"));
    ASSERT_TRUE(kit.EndVertexAnimation("CAVE_INSIDE_SPIDER_ITEM_01_VAO"));
    kit.Step(30);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{63});
    ExpectAtHome("CE-InsideCave_paper_f");
    EXPECT_TRUE(InPlay("CATHCER_TAKE_HINT"));
    EXPECT_FALSE(InPlay("CATHCER_FIRST_SPEAK_WITH_SPIDER"));

    ASSERT_TRUE(Open("CATHCER_TAKE_HINT", kPaperCU)) << kit.refusal;
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_CLOSE_HINT")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    EXPECT_EQ(SceneInt("spiderState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(386));

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-HELP"));
    EXPECT_EQ(Alpha("CE-InsideCave_paper_f"), 0);
    OpenSpider();
    EXPECT_TRUE(InPlay("CATHCER_APPLY_DRUG"));
    EXPECT_EQ(Alpha("CAVE_INSIDE_LAPA_L_IDLE_VAO"), 255);
    ExpectNoBox();
}

// A click through the movie's phrase ends the movie with it: the flashes still due are not heard.
TEST_F(CE_InsideCave, AClickEndsTheMoviePhraseAndItsPendingFlashes) {
    OpenSpider();
    ASSERT_TRUE(kit.Click("CATHCER_FIRST_SPEAK_WITH_SPIDER")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetSpiderVoice()->mLineName == "spider1"; }, 100));
    ClickThroughPhrase();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_cave_spider/flash_01") == 1; }, 100));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_cave_spider/flash_02") == 1; }, 210));
    ClickThroughPhrase();
    EXPECT_EQ(CurrentKey(), "TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1_b");
    kit.Step(500);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/flash_02"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/flash_03"), 0);
    EXPECT_EQ(Alpha("TEMPTATION_MOVIE"), 0);
    ExpectNoBox();
}

// The medicine heals the leg; the spider speaks and hands the disc over, taken with the empty hand; the
// mechanical leg is fitted, the spider speaks and hands its part over, taken too. The potion and the empty
// hand draw their remarks.
TEST_F(CE_InsideCave, TheMedicineAndTheLegBuyTheDiscAndThePart) {
    SetVar("spiderState", 2);
    OpenSpider();
    EXPECT_EQ(RemarkFor("CE-POTION", "CATHCER_APPLY_DRUG"), "BB_CE_INSIDE_CAVE_SPIDER_CU_ERROR_DRUG");
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APPLY_DRUG"), "BB_CE_INSIDE_CAVE_SPIDER_CU_APLLY_DRUG");
    EXPECT_EQ(RemarkFor("CE-LEVER", "CATHCER_APPLY_DRUG"), "bb_you_must_try_something_else");
    Give("CE-DRUG");
    ASSERT_TRUE(kit.UseItemOn("CE-DRUG", "CATHCER_APPLY_DRUG")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing("CAVE_INSIDE_LAPA_R_LIVE_LECHENIE_VAO"));
    ASSERT_TRUE(kit.EndVertexAnimation("CAVE_INSIDE_LAPA_R_LIVE_LECHENIE_VAO"));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetSpiderVoice()->mLineName == "spider3"; }, 100));
    EXPECT_EQ(CurrentKey(), "TT_CE_INSIDE_CAVE_SPIDER_SPEAK_2");
    ClickThroughPhrase();
    WaitForMonologGone();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing("CAVE_INSIDE_SPIDER_ITEM_02_VAO"));
    ASSERT_TRUE(kit.EndVertexAnimation("CAVE_INSIDE_SPIDER_ITEM_02_VAO"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CE-DRUG"));
    EXPECT_EQ(SceneInt("spiderState"), 3);
    EXPECT_TRUE(kit.HintTaskDone(387));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{66});
    ExpectAtHome("CE-InsideCave_DISC-WITH-SPIDER_f");
    ASSERT_TRUE(kit.Click("CATHCER_TAKE_SPIDER_DISK")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-DISC-WITH-SPIDER"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_EQ(SceneInt("spiderState"), 4);
    EXPECT_TRUE(kit.HintTaskDone(388));

    OpenSpider();
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APPLY_PAW"), "BB_CE_INSIDE_CAVE_SPIDER_CU_APLLY_PAW");
    Give("CE-PAW");
    ASSERT_TRUE(kit.UseItemOn("CE-PAW", "CATHCER_APPLY_PAW")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetSpiderVoice()->mLineName == "spider4"; }, 100));
    EXPECT_EQ(CurrentKey(), "TT_CE_INSIDE_CAVE_SPIDER_SPEAK_3");
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/give_leg"), 1);
    EXPECT_GT(Alpha("CAVE_INSIDE_LAPA_R_MECH_IDLE_VAO"), 0);
    EXPECT_LT(Alpha("CAVE_INSIDE_LAPA_R_LIVE_BINT_IDLE_VAO"), 255);
    ClickThroughPhrase();
    WaitForMonologGone();
    ASSERT_TRUE(kit.EndVertexAnimation("CAVE_INSIDE_SPIDER_ITEM_03_VAO"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CE-PAW"));
    EXPECT_EQ(SceneInt("spiderState"), 5);
    EXPECT_TRUE(kit.HintTaskDone(389));
    EXPECT_EQ(LastRemark(), "BB_CE_INSIDE_CAVE_SPIDER_CU_GIVE_BUTT");
    ASSERT_TRUE(kit.Click("CATHCER_TAKE_SPIDER_BUTT")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SPIDER-BUTT"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(kit.HintTaskDone(390));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SPIDER"));
    EXPECT_TRUE(InPlay("CATHCER_AFTER_SPIDER_SPEAK"));

    Reenter();
    EXPECT_EQ(SceneInt("spiderState"), 6);
    EXPECT_TRUE(kit.HasItem("CE-DISC-WITH-SPIDER"));
    EXPECT_TRUE(kit.HasItem("CE-SPIDER-BUTT"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{66, 69}));
    ExpectNoBox();
}

// The valve goes in, then takes two turns: the first shows it turned with its sound, the second opens the
// hole, and the hatch opens half a second later; the close-up closes and the way up to the square is open,
// also after a restart. An item on the turning valve does nothing.
TEST_F(CE_InsideCave, TheValveOpensTheHatchInTwoTurns) {
    // The spider done, the lever in the inventory: the hint points at the hatch, then at its turn.
    OnlyTheCaveLeft();
    for (int task = 386; task <= 390; ++task)
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Give("CE-LEVER");
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 392));
    EXPECT_FALSE(kit.HintPathOpen(kScene, "CE-Square"));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_HATCH", kHatchCU));
    EXPECT_EQ(LastRemark(), "BB_CE_INSIDE_CAVE_HATCH_CU_OPEN");
    EXPECT_TRUE(InPlay("CATHCER_INS_VALVE"));
    EXPECT_FALSE(InPlay("CATHCER_ROT_VALVE"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_INS_VALVE"), "BB_CE_INSIDE_CAVE_HATCH_CU_INS_VALVE");
    ASSERT_TRUE(kit.UseItemOn("CE-LEVER", "CATHCER_INS_VALVE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/insert_valve"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    kit.Step(10);
    EXPECT_FALSE(kit.HasItem("CE-LEVER"));
    EXPECT_EQ(SceneInt("hatchLogic"), 1);
    EXPECT_TRUE(kit.HintTaskDone(392));
    EXPECT_EQ(Alpha("CE-InsideCave-HatchCU_ventil-01_f"), 255);
    EXPECT_TRUE(InPlay("CATHCER_ROT_VALVE"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 393));

    Give("CE-DISC-WITH-SPIDER");
    ASSERT_TRUE(kit.UseItemOn("CE-DISC-WITH-SPIDER", "CATHCER_ROT_VALVE")) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(SceneInt("hatchLogic"), 1);
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);

    ASSERT_TRUE(kit.Click("CATHCER_ROT_VALVE")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    kit.Step(10);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/move_valve"), 1);
    EXPECT_EQ(SceneInt("hatchLogic"), 2);
    EXPECT_EQ(Alpha("CE-InsideCave-HatchCU_ventil-02_f"), 255);
    EXPECT_EQ(Alpha("CE-InsideCave-HatchCU_ventil-01_f"), 0);

    ASSERT_TRUE(kit.Click("CATHCER_ROT_VALVE")) << kit.refusal;
    kit.Step(45);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/open_hole"), 1);
    // The valve's last turn shows while the hatch is about to open.
    EXPECT_GT(Alpha("CE-InsideCave-HatchCU_ventil-03_f"), 200);
    EXPECT_LT(Alpha("CE-InsideCave-HatchCU_ventil-02_f"), 50);
    EXPECT_TRUE(kit.HintTaskDone(393));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty() && Input() == 0; }, 300));
    EXPECT_EQ(SceneInt("hatchLogic"), 3);
    EXPECT_TRUE(InPlay(kToSquare));
    // The hint's way up through the hatch opens with it.
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CE-Square"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_HATCH"));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_open-hatch-patch_f"), 255);

    Reenter();
    EXPECT_TRUE(InPlay(kToSquare));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_HATCH"));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_open-hatch-patch_f"), 255);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToSquare, "CE-Square"));
    ExpectNoBox();
}

// The assistant opens the box with its movie, the input held meanwhile, and comes back to the inventory;
// the search is then the way in, and once the search is complete (and lit) the way is shut and its task is
// done on every entry.
TEST_F(CE_InsideCave, TheAssistantOpensTheBoxIntoTheSearch) {
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_open-box-without-light_f"), 0);
    EXPECT_EQ(Alpha("CE-InsideCave-scene_open-box-with-light_f"), 0);
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_HO", kBoxCU));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_OPEN_HO"), "BB_CE_INSIDE_CAVE_APPLY_HELPER");
    Give("CE-HELP");
    ASSERT_TRUE(kit.UseItemOn("CE-HELP", "CATHCER_CLICK_OPEN_HO")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/use_spider_01"), 1);
    ASSERT_TRUE(kit.EndMovie("SPIDER_HELP_OPEN_HO_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(Flag("IsHOActivated"));
    EXPECT_TRUE(kit.HintTaskDone(391));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_HO"));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_open-box-without-light_f"), 255);

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", kSearch));
    // The search's own suite plays it; here is what its end leaves in the player's file.
    kit.SetGameVarInt("CE-InsideCave-HO_complete_no_object_name", 1);
    Mire::SetGameVarBool(L"CE_InsideCaveHO_Enabled_Light", true);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    kit.Step(30);
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(394));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_open-box-with-light_f"), 255);
    EXPECT_EQ(Alpha("CE-InsideCave-scene_light-of-open-box-illuminated_f"), 255);

    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_HO"));
    EXPECT_TRUE(kit.HasItem("CE-HELP"));
    ExpectNoBox();
}

// The mascot opens the pipeline with its animations, the input held; at their end the player is sent into
// the conveyor game without a click, the mascot used up; back in the cave the conveyor is the way in.
TEST_F(CE_InsideCave, TheMascotOpensThePipelineStraightIntoTheConveyorGame) {
    EXPECT_FALSE(InPlay(kToConveyor));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_conveyor-top_f"), 0);
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_PIPELINE", kPipelineCU));
    EXPECT_EQ(LastRemark(), "BB_CE_INSIDE_CAVE_PIPELINE_CU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_INS_MASCOT"), "BB_CE_INSIDE_CAVE_PIPELINE_CU_INS_MASCOT");
    Give("CE-MASCOT");
    ASSERT_TRUE(kit.UseItemOn("CE-MASCOT", "CATHCER_INS_MASCOT")) << kit.refusal;
    kit.Step(2);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/insert_part"), 1);
    EXPECT_TRUE(Playing("OPEN_PIPELINE_VAO"));
    EXPECT_TRUE(Playing("INKUBATOR_MEDALEN_VAO"));
    const size_t changes = kit.sceneChanges.size();
    ASSERT_TRUE(kit.EndVertexAnimation("OPEN_PIPELINE_VAO"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kConveyor; }, 300));
    EXPECT_EQ(kit.sceneChanges.size(), changes + 1);
    EXPECT_TRUE(Flag("isPipelineState"));
    EXPECT_TRUE(kit.HintTaskDone(395));

    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_FALSE(kit.HasItem("CE-MASCOT"));
    EXPECT_TRUE(InPlay(kToConveyor));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_PIPELINE"));
    EXPECT_EQ(Alpha("CE-InsideCave-scene_conveyor-top_f"), 255);
    EXPECT_EQ(Alpha("CE-InsideCave-scene_conveyor-buttom_f"), 0);
    ExpectNoBox();
}

// The lock game entered from the cave; once it is won the vault opens on the next entry with its sound and
// gives the map back, once: later entries show it open in silence. The way back to the cave entrance is
// then open.
TEST_F(CE_InsideCave, TheWonLockOpensTheVaultOnce) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt("CE-Square_MAP_STATE", 1);
    SetFlag("IsPlayIntroMovie");
    Enter();
    EXPECT_EQ(MapState("CE-Square"), 0);
    EXPECT_FALSE(InPlay(kToEntrance));
    EXPECT_FALSE(kit.HintPathOpen(kScene, "CE-CaveEntrance"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToLock, kLock));
    EXPECT_TRUE(Flag("CE-InsideCave-ZamokMG_log_GAME_NOT_STARTED"));
    // The lock game's own suite plays it; here is its win as the player's file keeps it.
    kit.SetGameVarInt("CE-InsideCave-ZamokMG_GAME_STATE", 1);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    kit.Step(60);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/unlock_vault"), 1);
    EXPECT_TRUE(Flag("Is_mVaoDoors_first_open"));
    EXPECT_EQ(MapState("CE-Square"), 1);
    EXPECT_TRUE(InPlay(kToEntrance));
    // The hint's way out of the cave, closed since the intro, is open again with the door.
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CE-CaveEntrance"));
    EXPECT_FALSE(InPlay(kToLock));
    ASSERT_NE(Scene()->GetDoor(), nullptr);

    kit.SetGameVarInt("CE-Square_MAP_STATE", 0);
    Reenter();
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/unlock_vault"), 0);
    EXPECT_EQ(MapState("CE-Square"), 0);
    EXPECT_TRUE(InPlay(kToEntrance));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToEntrance, "CE-CaveEntrance"));
    ExpectNoBox();
}

// A conveyor game or a lock game between won and complete (states 3 and 4) only writes its log mark: the
// vault stays shut and no ending starts.
TEST_F(CE_InsideCave, GamesBetweenWonAndCompleteOnlyLog) {
    for (const int state : {3, 4}) {
        SCOPED_TRACE("state " + std::to_string(state));
        const std::string mark = state == 3 ? "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"
                                            : "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY";
        kit.SetGameVarInt(std::string(kConveyor) + "_GAME_STATE", state);
        kit.SetGameVarInt(std::string(kLock) + "_GAME_STATE", state);
        Reenter();
        EXPECT_TRUE(Flag(kConveyor + mark));
        EXPECT_TRUE(Flag(kLock + mark));
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(InPlay(kToEntrance));
        EXPECT_TRUE(InPlay(kToLock));
        EXPECT_EQ(kit.CreditsRequests(), 0);
        EXPECT_EQ(kit.GameVarInt("IS_GAME_WIN_113", 0), 0);
    }
    ExpectNoBox();
}

// The next entry after the conveyor game is won: the final words over the final movie, which the player
// cannot skip; the movie's end closes them, the chapter is won and the game goes to the credits once.
TEST_F(CE_InsideCave, TheWonConveyorEndsTheChapter) {
    kit.SetGameVarInt(std::string(kConveyor) + "_GAME_STATE", 1);
    Reenter();
    ASSERT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(OnGuiLayer("PROFIT_MOVIE", 1));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->HideSceneLayer; }, 100));
    EXPECT_EQ(Scene()->GetMonolog()->GetId(), 4);
    // Clicks do not skip it.
    kit.ClickAt(640, 384);
    kit.Step(150);
    ASSERT_TRUE(kit.MonologueShown());
    EXPECT_EQ(kit.CreditsRequests(), 0);
    ASSERT_TRUE(kit.EndMovie("PROFIT_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.CreditsRequests() > 0; }, 300));
    kit.Step(20);
    EXPECT_EQ(kit.CreditsRequests(), 1);
    EXPECT_EQ(kit.GameVarInt("IS_GAME_WIN_113", 0), 1);
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt("IS_GAME_WIN_113", 0), 1);
}

using CE_InsideCave_OwnKits = ContentKit::OwnKitsOnly<CE_InsideCave>;

// Steps whose object is missing still end and give the input back: the intro without its movie closes
// and lets the player in; the pipeline without its animation still opens into the conveyor game; the
// final words without their movie still end the chapter.
TEST_F(CE_InsideCave_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    for (const char *missing : {"INTRO_MOVIE", "OPEN_PIPELINE_VAO", "PROFIT_MOVIE"}) {
        SCOPED_TRACE(missing);
        const std::string what = missing;
        const std::string dir = MireTest::MakeTempDir(("inside_cave_without_" + what).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        if (what != "INTRO_MOVIE") Mire::SetGameVarBool(L"CE-InsideCave-scene_IsPlayIntroMovie", true);
        if (what == "PROFIT_MOVIE") other.SetGameVarInt(std::string(kConveyor) + "_GAME_STATE", 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (what == "INTRO_MOVIE") {
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
            EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IsPlayIntroMovie"));
            EXPECT_EQ(LocationKit::InputLayer(other), 0);
        } else if (what == "OPEN_PIPELINE_VAO") {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_PIPELINE", kPipelineCU));
            MiniGameTestKit::GiveItem(other, "CE-MASCOT");
            ASSERT_TRUE(other.UseItemOn("CE-MASCOT", "CATHCER_INS_MASCOT")) << other.refusal;
            // The tree made here holds no conveyor game: the way there is asked for, and the cave is open.
            ASSERT_TRUE(other.StepUntil([&] { return ContentKit::SceneFlag(kScene, "isPipelineState"); }, 300));
            EXPECT_EQ(LocationKit::InputLayer(other), 0);
            EXPECT_TRUE(other.StepUntil([&] { return !other.HasItem("CE-MASCOT"); }, 300));
            EXPECT_TRUE(other.HintTaskDone(395));
        } else {
            ASSERT_TRUE(other.StepUntil([&] { return other.CreditsRequests() > 0; }, 400));
            EXPECT_EQ(other.GameVarInt("IS_GAME_WIN_113", 0), 1);
        }
        EXPECT_FALSE(other.BoxesNaming({missing}).empty());
        for (const std::string &lookup : other.unansweredLookups)
            EXPECT_NE(lookup.find(missing), std::string::npos) << lookup;
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player through the bonus chapter's hall door, which starts the cave afresh: the first
// visit's intro, then the hint points at the spider; the intro's effects are kept in the halls' file across
// a restart, so the cave entered again there shows no intro; and the hall of doors is the way back.
TEST_F(CE_InsideCave, WalkingInThroughTheBonusHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyTheCaveLeft(); }));
    kit.Step(50);
    ASSERT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 200));
    kit.Step(30);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 386));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(kit.GameVarFlag("CE-InsideCave-scene_IsPlayIntroMovie"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{62});
    Enter();
    EXPECT_FALSE(kit.MonologueShown());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));
}

} // namespace CE_InsideCave_test
