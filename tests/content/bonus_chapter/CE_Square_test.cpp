// The town square played through the window: the pharmacy door's two crosses in either order, the
// second opening the door and the way into the pharmacy; the showcase's glass under three stone hits,
// each with its own sound and picture, the stone back in the hand after the first two and used up by the
// third; the acid and the red cross behind it, the second of them closing the showcase for good; the red
// cross filling the door's red slot; the left part of the square; everything rebuilt from the player's
// file; and the ways in from the bonus chapter's hall and back down into the cave.
#include "content/bonus_chapter/CE_Square.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CE_Square_test {

using Square = Mire::CE_Square;

const char kScene[] = "CE-Square";
const char kCave[] = "CE-InsideCave-scene";
const char kPharmacy[] = "CE-Pharmacy";
const char kDoorCU[] = "CE-Square-DoorCU";
const char kShowcaseCU[] = "CE-Square-ShowcaseCU";
const char kDoorEntry[] = "CATCHER_CLOSEUP_DOOR";
const char kShowcaseEntry[] = "CATCHER_CLOSEUP_SHOWCASE";
const char kToPharmacy[] = "CATHCER_TO_PHAPMACY";
const char kLeftArea[] = "CATHCER_CLICK_LEFT_AREA";
const char kInsertRed[] = "CATHCER_INSERT_RED";
const char kInsertBlue[] = "CATHCER_INSERT_BLUE";
const char kApplyStone[] = "CATHCER_APPLY_STONE";
const char kStone[] = "STONE_VAO";
const char kPatch[] = "CE-Square_crackedwindow-patch_f";
const char kAcid[] = "inv_CE-HCL_o";
const char kRedCross[] = "inv_CE-RED-CROSS_o";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kGlass = {"CH1-Square-ShowcaseCu_cracked-glass_f", "CH1-Square-ShowcaseCu_punched-glass_f",
                                         "CH1-Square-ShowcaseCu_broken-glass_f"};
const std::vector<std::string> kSceneIds = {kLeftArea, kDoorEntry, kToPharmacy, kShowcaseEntry, kPatch, "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kDoorCU, {kInsertRed, kInsertBlue, "CE-Square-DoorCU_red-cross_f", "CE-Square-DoorCU_blue-cross_f"}},
    {kShowcaseCU, {kApplyStone, kStone, kGlass[0], kGlass[1], kGlass[2], kAcid, kRedCross}},
};

// A cross's slot: the item it takes, its catcher, the picture of the cross set in, its flag, remark and task.
struct Slot {
    const char *item, *catcher, *picture, *flag, *remark;
    int task;
};
const Slot kRed = {"CE-RED-CROSS", kInsertRed, "CE-Square-DoorCU_red-cross_f", "isRedIns",
                   "BB_CE_SQUARE_DOOR_CU_INSERT_RED", 413};
const Slot kBlue = {"CE-BLUE-CROSS", kInsertBlue, "CE-Square-DoorCU_blue-cross_f", "isBlueIns",
                    "BB_CE_SQUARE_DOOR_CU_INSERT_BLUE", 412};

class CE_Square : public PlaceFixture<Square> {
protected:
    CE_Square() : PlaceFixture(kScene) {}

    // Every task but this place's done: the hint button has only these left.
    void OnlyThisPlaceLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 409 || task > 413) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    bool DoorOpensUnderThePointer() {
        const int before = kit.SfxPlays("misc/door_open");
        kit.Hover(kToPharmacy);
        kit.Step(5);
        return kit.SfxPlays("misc/door_open") > before;
    }
    // The showcase close-up's glass pictures show exactly the hits taken.
    void ExpectGlassAfter(int hits) {
        for (int stage = 0; stage < 3; ++stage)
            EXPECT_EQ(Alpha(kGlass[stage]), stage < hits ? 255 : 0) << kGlass[stage] << " after " << hits;
    }
    void ExpectItemsBehindGlass() {
        for (const char *item : {kAcid, kRedCross}) {
            EXPECT_EQ(Alpha(item), 0) << item;
            EXPECT_FALSE(LocationKit::TakesMouse(kit, item)) << item;
        }
    }
    // One stone hit through the window: the input waits for it to land; the stone is back in its slot.
    void Hit(int number) {
        SCOPED_TRACE("hit " + std::to_string(number));
        const std::string sound = "CE_city_center/hit_0" + std::to_string(number);
        Give("CE-STONE");
        ASSERT_TRUE(kit.UseItemOn("CE-STONE", kApplyStone)) << kit.refusal;
        kit.Step(2);
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays(sound), 1);
        EXPECT_EQ(SceneInt("showcaseState"), number - 1);
        Mire::VertexAnimObj *stone = ContentKit::Anim(kit, kStone);
        ASSERT_NE(stone, nullptr);
        EXPECT_TRUE(stone->IsPlaying());
        EXPECT_FALSE(LocationKit::TakesMouse(kit, kStone));
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
        EXPECT_EQ(SceneInt("showcaseState"), number);
        kit.Step(40);
        if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
        kit.Step(60);
    }
    // The stone has broken the glass: the square's patch shows the damage.
    void BreakGlass() {
        kit.SetGameVarInt(std::string(kScene) + "_showcaseState", 3);
        kit.SetGameVarInt("HINT_OBJ_410", 1);
    }
};

TEST_F(CE_Square, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_city_center.ogg");
    ExpectNoBox();
}

// The crosses go in in either order: the empty hand and another item get their remarks; a cross leaves
// the hand, holds the input half a second and shows in its slot, which takes no more; the first leaves
// the door shut and the way in out of play; the second closes the close-up, opens the door and puts the
// way into the pharmacy in play. Later entries find the door shut, opening under the pointer.
TEST_F(CE_Square, TheCrossesInEitherOrderOpenThePharmacy) {
    for (const bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red first" : "blue first");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyThisPlaceLeft();
        Enter();
        const Slot &first = redFirst ? kRed : kBlue, &second = redFirst ? kBlue : kRed;
        EXPECT_FALSE(InPlay(kToPharmacy));
        EXPECT_FALSE(DoorOpensUnderThePointer());
        Give(first.item);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, first.task));
        ASSERT_TRUE(Open(kDoorEntry, kDoorCU)) << kit.refusal;
        EXPECT_EQ(LastRemark(), "BB_CE_SQUARE_DOOR_CU_OPEN");
        for (const Slot *slot : {&kRed, &kBlue}) {
            EXPECT_EQ(Alpha(slot->picture), 0) << slot->picture;
            EXPECT_EQ(RemarkFor("NOTHING", slot->catcher), slot->remark);
            EXPECT_EQ(RemarkFor("CE-STONE", slot->catcher), "bb_you_must_try_something_else");
        }
        // The other slot's cross does not fit this one.
        EXPECT_EQ(RemarkFor(second.item, first.catcher), "bb_you_must_try_something_else");
        EXPECT_TRUE(kit.HasItem(second.item));

        for (const Slot *slot : {&first, &second}) {
            SCOPED_TRACE(slot->item);
            if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
            kit.Step(60);
            ASSERT_TRUE(kit.UseItemOn(slot->item, slot->catcher)) << kit.refusal;
            kit.Step(2);
            EXPECT_EQ(Input(), 1);
            EXPECT_EQ(kit.HeldItem(), "NOTHING");
            EXPECT_TRUE(Flag(slot->flag));
            EXPECT_TRUE(kit.HintTaskDone(slot->task));
            ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
            kit.Step(5);
            if (slot == &first) {
                // One cross in: it shows in its slot, which takes no more; the door stays shut.
                EXPECT_EQ(Alpha(slot->picture), 255);
                EXPECT_FALSE(InPlay(slot->catcher));
                EXPECT_TRUE(InPlay(second.catcher));
                EXPECT_EQ(OpenCloseUpId(), kDoorCU);
                EXPECT_FALSE(InPlay(kToPharmacy));
                EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
            }
            kit.Step(30);
            EXPECT_FALSE(kit.HasItem(slot->item));
        }
        EXPECT_EQ(kit.SfxPlays("CE_city_center/insert_cross"), 2);
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
        EXPECT_FALSE(InPlay(kDoorEntry));
        EXPECT_TRUE(InPlay(kToPharmacy));
        ExpectNoBox();
    }

    Reenter();
    EXPECT_TRUE(Flag("isRedIns"));
    EXPECT_TRUE(Flag("isBlueIns"));
    EXPECT_FALSE(InPlay(kDoorEntry));
    EXPECT_TRUE(InPlay(kToPharmacy));
    EXPECT_EQ(Scene()->GetDoor()->mFrame, 0);
    EXPECT_TRUE(DoorOpensUnderThePointer());
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->GetDoor()->IsPlaying(); }, 200));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToPharmacy, kPharmacy));
    ExpectNoBox();
}

// One cross in, left and entered again: its slot shows it and takes no other, the door stays shut and
// the close-up stays offered for the other.
TEST_F(CE_Square, OneCrossInIsRebuiltFromThePlayersFile) {
    SetFlag("isBlueIns");
    Reenter();
    EXPECT_FALSE(InPlay(kToPharmacy));
    EXPECT_FALSE(DoorOpensUnderThePointer());
    ASSERT_TRUE(Open(kDoorEntry, kDoorCU)) << kit.refusal;
    EXPECT_EQ(Alpha(kBlue.picture), 255);
    EXPECT_FALSE(InPlay(kInsertBlue));
    EXPECT_EQ(Alpha(kRed.picture), 0);
    EXPECT_TRUE(InPlay(kInsertRed));
    ExpectNoBox();
}

// Three stone hits: "hit_01", "hit_02", "hit_03" in turn, each holding the input until it lands 0.45 s
// later, the stone swung by its animation, which takes no clicks; after the first two the stone is back,
// after the third it is used up and the acid and the red cross appear. Reopened or entered again after
// one or two hits, the close-up shows exactly the glass of those hits, the items still hidden.
TEST_F(CE_Square, ThreeStoneHitsBreakTheShowcase) {
    OnlyThisPlaceLeft();
    Give("CE-STONE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 410));
    EXPECT_EQ(Alpha(kPatch), 0);
    ASSERT_TRUE(Open(kShowcaseEntry, kShowcaseCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_SQUARE_SHOWCASE_CU_OPEN");
    ExpectGlassAfter(0);
    ExpectItemsBehindGlass();
    EXPECT_EQ(RemarkFor("NOTHING", kApplyStone), "BB_CE_SQUARE_SHOWCASE_CU_STONE_APP");
    EXPECT_EQ(RemarkFor("CE-BLUE-CROSS", kApplyStone), "bb_you_must_try_something_else");

    Hit(1);
    EXPECT_TRUE(kit.HasItem("CE-STONE"));
    ExpectGlassAfter(1);
    ExpectItemsBehindGlass();
    EXPECT_EQ(Alpha(kPatch), 255);
    // Reopened after one hit.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(Open(kShowcaseEntry, kShowcaseCU)) << kit.refusal;
    ExpectGlassAfter(1);
    ExpectItemsBehindGlass();

    Hit(2);
    EXPECT_TRUE(kit.HasItem("CE-STONE"));
    EXPECT_FALSE(kit.HintTaskDone(410));
    // Entered again after two.
    Reenter();
    EXPECT_EQ(Alpha(kPatch), 255);
    ASSERT_TRUE(Open(kShowcaseEntry, kShowcaseCU)) << kit.refusal;
    ExpectGlassAfter(2);
    ExpectItemsBehindGlass();
    EXPECT_TRUE(InPlay(kApplyStone));

    Hit(3);
    for (const char *sound : {"CE_city_center/hit_01", "CE_city_center/hit_02"})
        EXPECT_EQ(kit.SfxPlays(sound), 0) << sound; // counted since the restart
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_FALSE(kit.HasItem("CE-STONE"));
    EXPECT_TRUE(kit.HintTaskDone(410));
    ExpectGlassAfter(3);
    EXPECT_FALSE(InPlay(kApplyStone));
    for (const char *item : {kAcid, kRedCross}) {
        EXPECT_EQ(Alpha(item), 255) << item;
        EXPECT_TRUE(LocationKit::TakesMouse(kit, item)) << item;
    }
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 409));
    ExpectNoBox();
}

// Behind the broken glass: taking one item leaves the showcase offered, and entered again the close-up
// has only the other, with no stone to apply; taking the second closes the close-up at once and the
// showcase is offered no more. The red cross from the showcase fills the door's red slot.
TEST_F(CE_Square, TheAcidAndTheRedCrossCloseTheShowcase) {
    OnlyThisPlaceLeft();
    BreakGlass();
    Reenter();
    ASSERT_TRUE(Open(kShowcaseEntry, kShowcaseCU)) << kit.refusal;
    ExpectGlassAfter(3);
    EXPECT_FALSE(InPlay(kApplyStone));
    ASSERT_TRUE(kit.Click(kAcid)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HCL"));
    EXPECT_TRUE(Flag("isTakeAcid"));
    EXPECT_TRUE(kit.HintTaskDone(409));
    EXPECT_EQ(OpenCloseUpId(), kShowcaseCU);
    EXPECT_TRUE(InPlay(kShowcaseEntry));

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-HCL"));
    EXPECT_TRUE(InPlay(kShowcaseEntry));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 411));
    ASSERT_TRUE(Open(kShowcaseEntry, kShowcaseCU)) << kit.refusal;
    EXPECT_FALSE(ContentKit::Shown(kit, kAcid));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kAcid));
    EXPECT_EQ(Alpha(kRedCross), 255);
    EXPECT_FALSE(InPlay(kApplyStone));
    ASSERT_TRUE(kit.Click(kRedCross)) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-RED-CROSS"));
    EXPECT_TRUE(Flag("isTakeCross"));
    EXPECT_TRUE(kit.HintTaskDone(411));
    EXPECT_FALSE(InPlay(kShowcaseEntry));

    Reenter();
    EXPECT_FALSE(InPlay(kShowcaseEntry));
    EXPECT_EQ(Alpha(kPatch), 255);
    ASSERT_TRUE(Open(kDoorEntry, kDoorCU)) << kit.refusal;
    ASSERT_TRUE(kit.UseItemOn("CE-RED-CROSS", kInsertRed)) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    EXPECT_TRUE(Flag("isRedIns"));
    EXPECT_FALSE(kit.HasItem("CE-RED-CROSS"));
    ExpectNoBox();
}

// The left part of the square answers the empty hand with its remark and an item with nothing.
TEST_F(CE_Square, TheLeftPartOfTheSquareOnlyRemarks) {
    EXPECT_EQ(RemarkFor("CE-STONE", kLeftArea), "");
    EXPECT_EQ(RemarkFor("NOTHING", kLeftArea), "BB_CE_SQUARE_LEFT_AREA");
    ExpectNoBox();
}

using CE_Square_OwnKits = ContentKit::OwnKitsOnly<CE_Square>;

// The hit lands on its timer whatever its animation: without the stone's animation (an error box names
// it) the glass still cracks and the input comes back.
TEST_F(CE_Square_OwnKits, AHitWithoutItsAnimationStillLands) {
    const std::string dir = MireTest::MakeTempDir("square_without_stone");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, kStone, dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, kShowcaseEntry, kShowcaseCU));
    MiniGameTestKit::GiveItem(other, "CE-STONE");
    ASSERT_TRUE(other.UseItemOn("CE-STONE", kApplyStone)) << other.refusal;
    ASSERT_TRUE(other.StepUntil([&] { return LocationKit::InputLayer(other) == 0; }, 100));
    other.Step(40);
    EXPECT_EQ(ContentKit::Alpha(other, kGlass[0]), 255);
    EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "showcaseState"), 1);
    EXPECT_FALSE(other.BoxesNaming({kStone}).empty());
    for (const std::string &lookup : other.unansweredLookups)
        EXPECT_NE(lookup.find(kStone), std::string::npos) << lookup;
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player through the bonus chapter's hall door, with only the square's tasks left (set
// behind the door) and the stone in hand: the hint points at the showcase. The way on leads to the museum
// street, and the way back along the bottom down into the cave.
TEST_F(CE_Square, WalkingInThroughTheBonusHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyThisPlaceLeft(); }));
    kit.Step(50);
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_city_center.ogg");
    Give("CE-STONE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 410));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TO_MUSEUM_STREET", "CE-Museum-street-scene"));
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_TRUE(kit.HasItem("CE-STONE"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kCave));
    ExpectNoBox();
}

} // namespace CE_Square_test
