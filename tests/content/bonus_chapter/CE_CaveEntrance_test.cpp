// The cave entrance played through the window: the heroes' video of the first arrival (watched, skipped,
// or left and so shown again), the mat laid over the thorns holding the input until the thorns' part
// ends, the hammer, the seal that opens the door a second later and then the way into the cave, the door
// that opens under the pointer on later entries, the tree's close-up never offered and the note readable
// for good; steps whose object is missing still ending; everything rebuilt from the player's file; and the
// ways in from the bonus chapter's hall and from the town.
#include "content/bonus_chapter/CE_CaveEntrance.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/VertexAnimationManager.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CE_CaveEntrance_test {

using Entrance = Mire::CE_CaveEntrance;

const char kScene[] = "CE-CaveEntrance";
const char kTown[] = "CE-QuatskirtCity-Scene";
const char kCave[] = "CE-InsideCave-scene";
const char kBushCU[] = "CE-CaveEntrance-BushCU";
const char kDoorCU[] = "CE-CaveEntrance-DoorCU";
const char kNoteCU[] = "CE-CaveEntrance-NoteCU";
const char kToCave[] = "CATHCER_TELEPORT_INSIDE_CAVE";
const char kHeroes[] = "CATHCER_CLICK_HEROES";
const char kMovie[] = "HEROES_GO_MOVIE";
const char kPutMat[] = "CATHCER_CLICK_PUT_CE_MAT";
const char kTakeHammer[] = "CATHCER_CLICK_TAKE_HAMMER";
const char kInsertSeal[] = "CATHCER_INSERT_SPIDER";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kCloseUpEntries = {"CATCHER_CLOSEUP_HEROES_NOTE", "CATCHER_CLOSEUP_BUSH",
                                                  "CATCHER_CLOSEUP_DOOR", "CATCHER_CLOSEUP_TREE"};
const std::vector<std::string> kHeroFigures = {"GEROI_1_VAO", "GEROI_2_VAO", "CE-CaveEntrance_shadow_f"};
const std::vector<std::string> kSceneIds = {kHeroes,
                                            "GEROI_1_VAO",
                                            "GEROI_2_VAO",
                                            "CE-CaveEntrance_shadow_f",
                                            kMovie,
                                            "CATCHER_CLOSEUP_HEROES_NOTE",
                                            "CATCHER_CLOSEUP_BUSH",
                                            "CATCHER_CLOSEUP_DOOR",
                                            "CATCHER_CLOSEUP_TREE",
                                            kToCave,
                                            "CE-CaveEntrance_kover_f",
                                            "CE-CaveEntrance_CUtreezap_f",
                                            "CE-CaveEntrance_CUtreespider_f",
                                            "CE-CaveEntrance-scene_paper_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kBushCU,
     {kPutMat, kTakeHammer, "CE-CaveEntrance-BushCU_mat_f", "CE-CaveEntrance-BushCU_background_f", "KOLUCHKI_VAO",
      "KOLUCHKISPOLOTENCEM_VAO", "MOLOTOKSKOLUCHKAMI_VAO", "POLOTENCE_VAO"}},
    {kDoorCU, {kInsertSeal, "CE-CaveEntrance-DoorCU_eyes-light_lm", "CE-CaveEntrance-DoorCU_spider_f"}},
    {kNoteCU, {"CATHCER_CLICK_CLOSE_NOTE"}},
};

class CE_CaveEntrance : public PlaceFixture<Entrance> {
protected:
    CE_CaveEntrance() : PlaceFixture(kScene) {}

    // The heroes' video is a first arrival's: the suite enters a place that has shown it, unless a test
    // says otherwise.
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("IsHeroesClick");
        Enter();
    }
    // Every task but this place's done: the hint button has only these left.
    void OnlyThisPlaceLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 372 || task > 377) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    void WaitForMonologGone() {
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetMonolog(); }, 400));
    }
    // The place as the heroes' video leaves it, whether watched or skipped.
    void ExpectHeroesGone() {
        EXPECT_TRUE(Flag("IsHeroesClick"));
        EXPECT_TRUE(kit.HintTaskDone(372));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{61});
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(Input(), 0);
        EXPECT_FALSE(InPlay(kHeroes));
        for (const std::string &figure : kHeroFigures)
            EXPECT_EQ(Alpha(figure), 0) << figure;
        for (const std::string &entry : kCloseUpEntries)
            EXPECT_EQ(InPlay(entry), entry != "CATCHER_CLOSEUP_TREE") << entry;
        EXPECT_FALSE(InPlay(kToCave));
    }
    bool DoorOpensUnderThePointer() {
        const int before = kit.SfxPlays("misc/door_open");
        kit.Hover(kToCave);
        kit.Step(5);
        return kit.SfxPlays("misc/door_open") > before;
    }
};

TEST_F(CE_CaveEntrance, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_cave_entrance.ogg");
    ExpectNoBox();
}

// The first arrival: the door stands open and the heroes' video plays over the hidden scene, with every
// close-up and the way in out of play. Leaving during it shows it again on the next entry; watched to its
// end or skipped by a click, it leaves the same place behind: the heroes gone, the door shut, note 61 and
// task 372, the note, bush and door close-ups offered (never the tree's). Later entries show no video.
TEST_F(CE_CaveEntrance, TheHeroesVideoOfTheFirstArrival) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        // Left before it closed: shown again.
        Reenter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_FALSE(Flag("IsHeroesClick"));
        EXPECT_TRUE(Scene()->HideSceneLayer);
        ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Shown(kit, kMovie); }, 200));
        Mire::BaseGameObj *movie = kit.Object(kMovie);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->mGuiLayer, 1);
        EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
        for (const std::string &entry : kCloseUpEntries)
            EXPECT_FALSE(InPlay(entry)) << entry;
        EXPECT_FALSE(InPlay(kToCave));
        EXPECT_FALSE(kit.Click("CATCHER_CLOSEUP_BUSH"));
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(kMovie));
        WaitForMonologGone();
        kit.Step(30);
        ExpectHeroesGone();
        EXPECT_EQ(Alpha(kMovie), 0);
    }
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    ExpectHeroesGone();
    EXPECT_FALSE(DoorOpensUnderThePointer());
    ExpectNoBox();
}

// The mat over the thorns: the empty hand and another item get their remarks; the mat plays the four
// parts and holds the input (the mat still in the inventory, unseen) until the thorns' part ends; then the
// mat is gone, task 373 done and the hammer free. The hammer is not given for an item in hand and, taken,
// closes the close-up, which is offered no more.
TEST_F(CE_CaveEntrance, TheMatFreesTheHammer) {
    OnlyThisPlaceLeft();
    Give("CE-MAT");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 373));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_BUSH", kBushCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_CAVE_ENTRANCE_BUSH_CU_OPEN");
    EXPECT_EQ(Alpha("CE-CaveEntrance-BushCU_mat_f"), 0);
    EXPECT_FALSE(InPlay(kTakeHammer));
    EXPECT_EQ(RemarkFor("NOTHING", kPutMat), "BB_CE_CAVE_ENTRANCE_BUSH_CU_MATH_CLICK");
    EXPECT_EQ(RemarkFor("CE-SEAL", kPutMat), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CE-SEAL"));

    ASSERT_TRUE(kit.UseItemOn("CE-MAT", kPutMat)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(kit.SfxPlays("CE_cave_entrance/mat_branch"), 1);
    EXPECT_EQ(Input(), 1);
    for (const char *part : {"KOLUCHKI_VAO", "KOLUCHKISPOLOTENCEM_VAO", "MOLOTOKSKOLUCHKAMI_VAO", "POLOTENCE_VAO"}) {
        Mire::VertexAnimObj *anim = ContentKit::Anim(kit, part);
        ASSERT_NE(anim, nullptr) << part;
        EXPECT_TRUE(anim->IsPlaying()) << part;
    }
    // The other parts' ends give nothing back.
    ASSERT_TRUE(kit.EndVertexAnimation("POLOTENCE_VAO"));
    kit.Step(10);
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HasItem("CE-MAT"));
    EXPECT_FALSE(Flag("isBrushUnlock"));
    ASSERT_TRUE(kit.EndVertexAnimation("KOLUCHKI_VAO"));
    kit.Step(30);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CE-MAT"));
    EXPECT_TRUE(Flag("isBrushUnlock"));
    EXPECT_TRUE(kit.HintTaskDone(373));
    EXPECT_EQ(Alpha("CE-CaveEntrance-BushCU_mat_f"), 255);
    EXPECT_EQ(Alpha("CE-CaveEntrance_kover_f"), 255);
    EXPECT_FALSE(InPlay(kPutMat));
    EXPECT_TRUE(InPlay(kTakeHammer));

    Give("CE-SEAL");
    ASSERT_TRUE(kit.UseItemOn("CE-SEAL", kTakeHammer)) << kit.refusal;
    kit.Step(5);
    EXPECT_FALSE(kit.HasItem("CE-HAMMER"));
    EXPECT_FALSE(Flag("isHammerTake"));
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    ASSERT_TRUE(kit.Click(kTakeHammer)) << kit.refusal;
    kit.Click(kTakeHammer); // a second click while the close-up closes, where the catcher still lies
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HAMMER"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    // One hammer only: taken away once, none is left.
    ASSERT_TRUE(kit.Inventory()->RemoveItem(L"CE-HAMMER"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
    EXPECT_FALSE(kit.HasItem("CE-HAMMER"));
    Give("CE-HAMMER");
    EXPECT_TRUE(kit.HintTaskDone(374));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BUSH"));

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-HAMMER"));
    EXPECT_FALSE(kit.HasItem("CE-MAT"));
    EXPECT_EQ(Alpha("CE-CaveEntrance_kover_f"), 255);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BUSH"));
    ExpectNoBox();
}

// Laid but not taken yet, the close-up opens on the laid mat: the parts on their last frames, the hammer
// free, and the hint points at it.
TEST_F(CE_CaveEntrance, ALaidMatIsRebuiltInTheCloseUp) {
    OnlyThisPlaceLeft();
    kit.SetGameVarInt("HINT_OBJ_373", 1);
    SetFlag("isBrushUnlock");
    Reenter();
    EXPECT_EQ(Alpha("CE-CaveEntrance_kover_f"), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 374));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_BUSH", kBushCU)) << kit.refusal;
    EXPECT_EQ(Alpha("CE-CaveEntrance-BushCU_mat_f"), 255);
    EXPECT_FALSE(InPlay(kPutMat));
    EXPECT_TRUE(InPlay(kTakeHammer));
    for (const char *part : {"KOLUCHKI_VAO", "KOLUCHKISPOLOTENCEM_VAO", "MOLOTOKSKOLUCHKAMI_VAO", "POLOTENCE_VAO"}) {
        Mire::VertexAnimObj *anim = ContentKit::Anim(kit, part);
        ASSERT_NE(anim, nullptr) << part;
        EXPECT_FALSE(anim->IsPlaying()) << part;
        EXPECT_FLOAT_EQ(anim->mFrame, float(anim->GetAnimation()->frameCount - 1)) << part;
    }
    ExpectNoBox();
}

// The seal: the empty hand gets its remark; set in, it leaves the hand at once and the input waits a
// second; then the input comes back, the door swings open and the way leads into the cave. On later
// entries the door is shut and opens under the pointer.
TEST_F(CE_CaveEntrance, TheSealOpensTheDoorIntoTheCave) {
    OnlyThisPlaceLeft();
    Give("CE-SEAL");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 377));
    EXPECT_FALSE(DoorOpensUnderThePointer());
    EXPECT_FALSE(kit.HintPathOpen(kScene, kCave));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_DOOR", kDoorCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_CAVE_ENTRANCE_DOOR_CU_OPEN");
    EXPECT_EQ(Alpha("CE-CaveEntrance-DoorCU_spider_f"), 0);
    EXPECT_EQ(Alpha("CE-CaveEntrance-DoorCU_eyes-light_lm"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", kInsertSeal), "BB_CE_CAVE_ENTRANCE_DOOR_CU_SPIDER_APPLY");

    ASSERT_TRUE(kit.UseItemOn("CE-SEAL", kInsertSeal)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(kit.SfxPlays("CE_cave_entrance/insert_bug"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(Flag("isDoorUnlock"));
    EXPECT_TRUE(kit.HintTaskDone(377));
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 200));
    EXPECT_FALSE(kit.HasItem("CE-SEAL"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_DOOR"));
    EXPECT_TRUE(InPlay(kToCave));
    // The hint's way into the cave opens with the door.
    EXPECT_TRUE(kit.HintPathOpen(kScene, kCave));
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->GetDoor()->IsPlaying(); }, 200));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToCave, kCave));
    ExpectNoBox();

    Reenter();
    EXPECT_TRUE(InPlay(kToCave));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kCave));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_DOOR"));
    EXPECT_EQ(Scene()->GetDoor()->mFrame, 0);
    EXPECT_TRUE(DoorOpensUnderThePointer());
    ExpectNoBox();
}

// Every entry sets "barkState" to 3, whatever was stored, so the tree's close-up is never offered and its
// pictures stay hidden. The note only ever answers with its remark, and nothing marks it read: it stays
// offered.
TEST_F(CE_CaveEntrance, TheTreeIsNeverOfferedAndTheNoteStaysReadable) {
    kit.SetGameVarInt(std::string(kScene) + "_barkState", 0);
    Reenter();
    EXPECT_EQ(SceneInt("barkState"), 3);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_TREE"));
    EXPECT_EQ(Alpha("CE-CaveEntrance_CUtreezap_f"), 0);
    EXPECT_EQ(Alpha("CE-CaveEntrance_CUtreespider_f"), 0);

    ASSERT_TRUE(Open("CATCHER_CLOSEUP_HEROES_NOTE", kNoteCU)) << kit.refusal;
    Give("CE-SEAL");
    ASSERT_TRUE(kit.UseItemOn("CE-SEAL", "CATHCER_CLICK_CLOSE_NOTE")) << kit.refusal;
    kit.Step(5);
    EXPECT_NE(LastRemark(), "BB_CE_CAVE_ENTRANCE_CLICK_NOTE");
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_CLOSE_NOTE"), "BB_CE_CAVE_ENTRANCE_CLICK_NOTE");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    Reenter();
    EXPECT_FALSE(kit.GameVarFlag(std::string(kScene) + "_isNoteRead"));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_HEROES_NOTE"));
    EXPECT_EQ(Alpha("CE-CaveEntrance-scene_paper_f"), 255);
    ExpectNoBox();
}

using CE_CaveEntrance_OwnKits = ContentKit::OwnKitsOnly<CE_CaveEntrance>;

// Steps whose object is missing still end and give the input back: the first arrival without its movie
// closes the video and lets the player in; the mat without the thorns' part is laid at once.
TEST_F(CE_CaveEntrance_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    for (const char *missing : {kMovie, "KOLUCHKI_VAO"}) {
        SCOPED_TRACE(missing);
        const std::string what = missing;
        const std::string dir = MireTest::MakeTempDir(("cave_entrance_without_" + what).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        if (what != kMovie) Mire::SetGameVarBool(L"CE-CaveEntrance_IsHeroesClick", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (what == kMovie) {
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
            EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IsHeroesClick"));
            EXPECT_EQ(other.JournalNotes(), std::vector<int>{61});
        } else {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_BUSH", kBushCU));
            MiniGameTestKit::GiveItem(other, "CE-MAT");
            ASSERT_TRUE(other.UseItemOn("CE-MAT", kPutMat)) << other.refusal;
            ASSERT_TRUE(other.StepUntil([&] { return ContentKit::SceneFlag(kScene, "isBrushUnlock"); }, 300));
            EXPECT_TRUE(other.StepUntil([&] { return !other.HasItem("CE-MAT"); }, 300));
            EXPECT_TRUE(other.HintTaskDone(373));
        }
        LocationKit::ExpectStepEndedWithout(other, missing);
        other.Stop();
    }
}

// Walking in as a player through the bonus chapter's hall door, which starts the place afresh: the heroes'
// video, then the hint points at the bush with the mat in hand; what the video left is kept in the halls'
// file across a restart. In the story, where the video was seen, the place entered from the town (by its
// id) with the mat shows no video, the mat still in hand and the bush offered, and its way back along the
// bottom leads there.
TEST_F(CE_CaveEntrance, WalkingInThroughTheBonusHallAndFromTheTown) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyThisPlaceLeft(); }));
    kit.Step(50);
    ASSERT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.SkipMonologues());
    WaitForMonologGone();
    kit.Step(30);
    Give("CE-MAT");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 373));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(kit.GameVarFlag(std::string(kScene) + "_IsHeroesClick"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{61});

    // Back in the story, whose file the door left as it was.
    Mire::SwitchSaveSlot(0);
    SetFlag("IsHeroesClick");
    ASSERT_TRUE(kit.EnterScene(kTown));
    kit.Step(50);
    Give("CE-MAT");
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(kit.HasItem("CE-MAT"));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_BUSH"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kTown));
    ExpectNoBox();
}

} // namespace CE_CaveEntrance_test
