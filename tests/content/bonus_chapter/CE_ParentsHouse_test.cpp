// The parents' house of the bonus chapter played through the window: the hall as first entered and the
// splinter on its floor; the photo's note, once; the handle set in and turned, which opens the mother's
// door; the bag, whose syringe stays out of reach until the triangle has opened it and whose cookies come
// only after the syringe; the back door's keys turned in any order, the third opening the door; every step
// rebuilt from the player's file; the locks still opening without the door's way; and the ways in from the
// bonus hall and from Morgana's room, and on to the mother's room and the town.
#include "content/bonus_chapter/CE_ParentsHouse.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace CE_ParentsHouse_test {

using House = Mire::CE_ParentsHouse;

const char kScene[] = "CE-ParentsHouse";
const char kPhotoCU[] = "CE-ParentsHouse-PhotoCU";
const char kHandleCU[] = "CE-ParentsHouse-HandleCU";
const char kBagCU[] = "CE-ParentsHouse-BagCU";
const char kDoorCU[] = "CE-ParentsHouse-BlackDoorCU";
const char kMotherDoor[] = "CATCHER_MOTHERROOM_DOOR";
const char kBackDoor[] = "CATCHER_BLACK_DOOR";
const char kSyringe[] = "inv_CE-SYRINGE_o";
const char kSplinter[] = "inv_CE-SPLINTER_o";
const char kHallTriangleBag[] = "CE-ParentsHouse_trianglr-close-bag-patch_f";
const char kHallClosedBag[] = "CE-ParentsHouse_close-bag-patch_f";
const char kHallCookies[] = "CE-ParentsHouse_cookies_f";
const char kKeySlot[] = "CATCHER_BACKDOOR_KEY";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_PHOTOCU",     "CATCHER_HANDLECU", "CATCHER_BAGCU",
                                            "CATCHER_BLACKDOORCU", kMotherDoor,        kBackDoor,
                                            kHallTriangleBag,      kHallClosedBag,     kHallCookies,
                                            kSplinter,             "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kPhotoCU, {"CATCHER_PHOTO"}},
    {kHandleCU,
     {"CATCHER_HANDLE", "CE-ParentsHouse-HandleCU_without-handle_f", "CE-ParentsHouse-HandleCU_not-push-handle_f"}},
    {kBagCU,
     {"CATCHER_BAG", "CATCHER_COOKIES", kSyringe, "CE-ParentsHouse-BagCU_close-bag-patch_f",
      "CE-ParentsHouse-BagCU_without-triangle-patch_f"}},
    {kDoorCU,
     {kKeySlot, "CATCHER_BACKDOOR_KEYTOP", "CATCHER_BACKDOOR_KEYCENTER", "CATCHER_BACKDOOR_KEYLOWER",
      "CE-ParentsHouse-BlackDoorCU_without-keys-patch_f", "CE-ParentsHouse-BlackDoorCU_top_f",
      "CE-ParentsHouse-BlackDoorCU_middle_f", "CE-ParentsHouse-BlackDoorCU_bottom_f",
      "CE-ParentsHouse-BlackDoorCU_top-key-patch_f", "CE-ParentsHouse-BlackDoorCU_center-key-patch_f",
      "CE-ParentsHouse-BlackDoorCU_lower-key-patch_f"}},
};

// The back door's keys: catcher, turned picture, unturned picture, task.
struct Key {
    const char *catcher, *turned, *unturned;
    int task;
};
const Key kTop = {"CATCHER_BACKDOOR_KEYTOP", "CE-ParentsHouse-BlackDoorCU_top-key-patch_f",
                  "CE-ParentsHouse-BlackDoorCU_top_f", 332};
const Key kCentre = {"CATCHER_BACKDOOR_KEYCENTER", "CE-ParentsHouse-BlackDoorCU_center-key-patch_f",
                     "CE-ParentsHouse-BlackDoorCU_middle_f", 333};
const Key kLower = {"CATCHER_BACKDOOR_KEYLOWER", "CE-ParentsHouse-BlackDoorCU_lower-key-patch_f",
                    "CE-ParentsHouse-BlackDoorCU_bottom_f", 334};

class CE_ParentsHouse : public PlaceFixture<House> {
protected:
    CE_ParentsHouse() : PlaceFixture(kScene) {}

    int State(const char *name) const { return SceneInt(name); }
    bool Closed() {
        return kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200);
    }
    // The empty hand clicks the catcher of the open close-up.
    void Press(const char *catcher) {
        ASSERT_TRUE(kit.Click(catcher)) << catcher << ": " << kit.refusal;
        kit.Step(5);
    }
    void UseOn(const char *item, const char *catcher) {
        Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << catcher << ": " << kit.refusal;
        kit.Step(5);
    }
    bool DoorMoving() const {
        Mire::VaoDoors *door = Scene()->GetDoor();
        return door && (door->IsPlaying() || door->mFrame > 0);
    }
    bool DoorTakesMouse() const {
        Mire::VaoDoors *door = Scene()->GetDoor();
        return door && door->GetClickArea() && door->GetClickArea()->IsMouseActive();
    }
};

// The hall as first entered: every close-up's way in play, both doors shut and the back door not
// answering the pointer, the bag's triangle not shown. The splinter on the floor gives its item and task
// and changes nothing else; the player's file keeps it.
TEST_F(CE_ParentsHouse, TheHallAsFirstEnteredAndTheSplinter) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_hall_room.ogg");
    for (const char *way : {"CATCHER_PHOTOCU", "CATCHER_HANDLECU", "CATCHER_BAGCU", "CATCHER_BLACKDOORCU"})
        EXPECT_TRUE(InPlay(way)) << way;
    EXPECT_FALSE(InPlay(kMotherDoor));
    EXPECT_FALSE(InPlay(kBackDoor));
    ASSERT_NE(Scene()->GetDoor(), nullptr);
    EXPECT_FALSE(DoorTakesMouse());
    EXPECT_EQ(Alpha(kHallTriangleBag), 0);
    EXPECT_EQ(Alpha(kHallClosedBag), 255);
    EXPECT_EQ(Alpha(kHallCookies), 255);

    ASSERT_TRUE(kit.Click(kSplinter)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SPLINTER"));
    EXPECT_TRUE(kit.HintTaskDone(324));
    for (const char *name : {"backDoorState", "handleState", "bagState"})
        EXPECT_EQ(State(name), 0) << name;
    EXPECT_FALSE(Flag("photoState"));
    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-SPLINTER"));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kSplinter));
    EXPECT_TRUE(InPlay("CATCHER_BAGCU"));
    ExpectNoBox();
}

// The photo answers any hand, held item or not: its remark, note 52 and its task; the close-up closes
// and can't be opened again, and the note is there once after a restart.
TEST_F(CE_ParentsHouse, ThePhotoAddsItsNoteOnce) {
    ContentKit::OnlyTasksLeft(kit, {335});
    ASSERT_TRUE(Open("CATCHER_PHOTOCU", kPhotoCU));
    EXPECT_EQ(LastRemark(), "BB_CE_PARENTSHOUSE_PHOTO_CU_OPEN");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 335));
    UseOn("CE-SPLINTER", "CATCHER_PHOTO");
    EXPECT_EQ(LastRemark(), "BB_CE_PARENTSHOUSE_PHOTO_CU_CLICK");
    EXPECT_TRUE(Flag("photoState"));
    EXPECT_TRUE(kit.HintTaskDone(335));
    EXPECT_TRUE(kit.HasItem("CE-SPLINTER"));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{52});
    EXPECT_FALSE(InPlay("CATCHER_PHOTOCU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_PHOTOCU"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{52});
    ExpectNoBox();
}

// The mother's door: the socket answers the empty hand with its remark and another item with a wrong-item
// remark; the handle goes in, a second click turns it, the close-up closes and the door's way comes into
// play. Entered again, the close-up's way stays shut and the door leads to the mother's room.
TEST_F(CE_ParentsHouse, TheHandleOpensTheMothersDoor) {
    ContentKit::OnlyTasksLeft(kit, {329, 330});
    ASSERT_TRUE(Open("CATCHER_HANDLECU", kHandleCU));
    EXPECT_EQ(LastRemark(), "BB_CE_PARENTSHOUSE_HANDLE_CU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_HANDLE"), "BB_CE_PARENTSHOUSE_HANDLE_CU_CLICK");
    ExpectWrongItemAt("CE-SPLINTER", "CATCHER_HANDLE");
    EXPECT_TRUE(kit.HasItem("CE-SPLINTER"));
    EXPECT_EQ(State("handleState"), 0);
    Give("CE-HANDLE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 329));

    ASSERT_TRUE(kit.UseItemOn("CE-HANDLE", "CATCHER_HANDLE")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(State("handleState"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_hall_room/insert_metal"), 1);
    EXPECT_TRUE(kit.HintTaskDone(329));
    EXPECT_FALSE(kit.HasItem("CE-HANDLE"));
    EXPECT_EQ(Alpha("CE-ParentsHouse-HandleCU_without-handle_f"), 0);
    EXPECT_EQ(Alpha("CE-ParentsHouse-HandleCU_not-push-handle_f"), 255);
    EXPECT_FALSE(InPlay(kMotherDoor));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 330));

    Press("CATCHER_HANDLE");
    EXPECT_EQ(State("handleState"), 2);
    EXPECT_EQ(kit.SfxPlays("CE_hall_room/turn_handle"), 1);
    EXPECT_TRUE(kit.HintTaskDone(330));
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(InPlay(kMotherDoor));
    EXPECT_FALSE(InPlay("CATCHER_HANDLECU"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CE-MotherRoom"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_HANDLECU"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kMotherDoor, "CE-MotherRoom"));
    ExpectNoBox();
}

// The bag: shut, its syringe lies in the close-up but can't be seen or taken (taken early it would skip
// the triangle and the bag's opening); the triangle goes in, a click opens the bag; the cookies wait for
// the syringe, whose taking brings them into play at once without a remark; the cookies close the bag for
// good. The opening remark comes only while the bag is not yet open on its syringe.
TEST_F(CE_ParentsHouse, TheBagOpensOnTheSyringeAndThenTheCookies) {
    ContentKit::OnlyTasksLeft(kit, {325, 326, 327, 328});
    ASSERT_TRUE(Open("CATCHER_BAGCU", kBagCU));
    EXPECT_EQ(LastRemark(), "BB_CE_PARENTSHOUSE_BAG_CU_OPEN");
    auto syringeOutOfReach = [&](const char *step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(LocationKit::TakesMouse(kit, kSyringe));
        EXPECT_EQ(Alpha(kSyringe), 0);
        EXPECT_FALSE(kit.Click(kSyringe));
        kit.Step(30);
        EXPECT_FALSE(kit.HasItem("CE-SYRINGE"));
        EXPECT_FALSE(InPlay("CATCHER_COOKIES"));
    };
    syringeOutOfReach("shut");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_BAG"), "BB_CE_PARENTSHOUSE_BAG_CU_CLICK");
    ExpectWrongItemAt("CE-SPLINTER", "CATCHER_BAG");
    EXPECT_EQ(State("bagState"), 0);
    Give("CE-TREANGLE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 325));

    ASSERT_TRUE(kit.UseItemOn("CE-TREANGLE", "CATCHER_BAG")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(State("bagState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(325));
    EXPECT_EQ(kit.SfxPlays("CE_hall_room/insert_tablet"), 1);
    EXPECT_FALSE(kit.HasItem("CE-TREANGLE"));
    EXPECT_EQ(Alpha("CE-ParentsHouse-BagCU_without-triangle-patch_f"), 0);
    EXPECT_EQ(Alpha(kHallTriangleBag), 255);
    syringeOutOfReach("triangle in");

    // Left and entered again with the triangle in: the close-up shows it, with its remark.
    Reenter();
    ASSERT_TRUE(Open("CATCHER_BAGCU", kBagCU));
    EXPECT_EQ(LastRemark(), "BB_CE_PARENTSHOUSE_BAG_CU_OPEN");
    EXPECT_EQ(Alpha("CE-ParentsHouse-BagCU_without-triangle-patch_f"), 0);
    EXPECT_EQ(Alpha("CE-ParentsHouse-BagCU_close-bag-patch_f"), 255);
    syringeOutOfReach("triangle in, entered again");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 326));

    Press("CATCHER_BAG");
    kit.Step(30);
    EXPECT_EQ(State("bagState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(326));
    EXPECT_EQ(kit.SfxPlays("CE_hall_room/open_purse"), 1);
    EXPECT_FALSE(InPlay("CATCHER_BAG"));
    EXPECT_FALSE(InPlay("CATCHER_COOKIES"));
    EXPECT_EQ(Alpha("CE-ParentsHouse-BagCU_close-bag-patch_f"), 0);
    EXPECT_EQ(Alpha(kHallClosedBag), 0);
    EXPECT_EQ(Alpha(kHallTriangleBag), 0);
    EXPECT_TRUE(LocationKit::TakesMouse(kit, kSyringe));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 327));

    const size_t remarks = kit.remarks.size();
    ASSERT_TRUE(kit.Click(kSyringe)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SYRINGE"));
    EXPECT_EQ(State("bagState"), 3);
    EXPECT_TRUE(kit.HintTaskDone(327));
    EXPECT_TRUE(InPlay("CATCHER_COOKIES"));
    EXPECT_EQ(kit.remarks.size(), remarks);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(Open("CATCHER_BAGCU", kBagCU));
    EXPECT_EQ(kit.remarks.size(), remarks);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 328));

    Press("CATCHER_COOKIES");
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-COOKIES"));
    EXPECT_EQ(State("bagState"), 4);
    EXPECT_TRUE(kit.HintTaskDone(328));
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(InPlay("CATCHER_BAGCU"));
    EXPECT_EQ(Alpha(kHallCookies), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_BAGCU"));
    for (const char *patch : {kHallCookies, kHallClosedBag, kHallTriangleBag})
        EXPECT_EQ(Alpha(patch), 0) << patch;
    EXPECT_TRUE(kit.HasItem("CE-SYRINGE"));
    EXPECT_TRUE(kit.HasItem("CE-COOKIES"));
    ExpectNoBox();
}

// The back door: the locks answer the empty hand and another item; the bunch of keys sets a key in each;
// turned lower, then top, the file holds 9 and 11, and entered again the close-up shows those two turned and
// out of play, the centre one not; the centre key stores 16 (never 15), the door opens 0.25 s later, the
// close-up closes and the door's way is in play. Entered again, the door answers the pointer and leads to
// the town.
TEST_F(CE_ParentsHouse, TheKeysTurnedLowerTopCentreOpenTheBackDoor) {
    ContentKit::OnlyTasksLeft(kit, {331, 332, 333, 334});
    ASSERT_TRUE(Open("CATCHER_BLACKDOORCU", kDoorCU));
    EXPECT_EQ(LastRemark(), "BB_CE_PARENTSHOUSE_DOOR_CU_OPEN");
    for (const Key &key : {kTop, kCentre, kLower})
        EXPECT_FALSE(InPlay(key.catcher)) << key.catcher;
    EXPECT_EQ(RemarkFor("NOTHING", kKeySlot), "BB_CE_PARENTSHOUSE_DOOR_CU_CLICK");
    ExpectWrongItemAt("CE-SPLINTER", kKeySlot);
    Give("CE-BRUNCH-OF-KEYS");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 331));

    ASSERT_TRUE(kit.UseItemOn("CE-BRUNCH-OF-KEYS", kKeySlot)) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(State("backDoorState"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_hall_room/key_insert"), 1);
    EXPECT_TRUE(kit.HintTaskDone(331));
    EXPECT_FALSE(kit.HasItem("CE-BRUNCH-OF-KEYS"));
    EXPECT_FALSE(InPlay(kKeySlot));
    EXPECT_EQ(Alpha("CE-ParentsHouse-BlackDoorCU_without-keys-patch_f"), 0);
    for (const Key &key : {kTop, kCentre, kLower}) {
        EXPECT_TRUE(InPlay(key.catcher)) << key.catcher;
        EXPECT_EQ(Alpha(key.unturned), 255) << key.unturned;
    }

    Press(kLower.catcher);
    EXPECT_EQ(State("backDoorState"), 9);
    Press(kTop.catcher);
    EXPECT_EQ(State("backDoorState"), 11);
    EXPECT_EQ(kit.SfxPlays("CE_hall_room/key_turn"), 2);
    EXPECT_TRUE(kit.HintTaskDone(332));
    EXPECT_TRUE(kit.HintTaskDone(334));

    Reenter();
    EXPECT_FALSE(InPlay(kBackDoor));
    EXPECT_FALSE(DoorTakesMouse());
    ASSERT_TRUE(Open("CATCHER_BLACKDOORCU", kDoorCU));
    EXPECT_FALSE(InPlay(kKeySlot));
    for (const Key &key : {kTop, kLower}) {
        EXPECT_FALSE(InPlay(key.catcher)) << key.catcher;
        EXPECT_EQ(Alpha(key.turned), 255) << key.turned;
        EXPECT_EQ(Alpha(key.unturned), 0) << key.unturned;
    }
    EXPECT_TRUE(InPlay(kCentre.catcher));
    EXPECT_EQ(Alpha(kCentre.turned), 0);
    EXPECT_EQ(Alpha(kCentre.unturned), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 333));

    Press(kCentre.catcher);
    EXPECT_EQ(State("backDoorState"), 16);
    EXPECT_TRUE(kit.HintTaskDone(333));
    ASSERT_TRUE(kit.StepUntil([&] { return DoorMoving(); }, 100));
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 1);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(InPlay(kBackDoor));
    EXPECT_FALSE(InPlay("CATCHER_BLACKDOORCU"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CE-QuatskirtCity-Scene"));

    Reenter();
    kit.Step(60);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    EXPECT_FALSE(InPlay("CATCHER_BLACKDOORCU"));
    EXPECT_TRUE(DoorTakesMouse());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kBackDoor, "CE-QuatskirtCity-Scene"));
    ExpectNoBox();
}

using CE_ParentsHouse_OwnKits = ContentKit::OwnKitsOnly<CE_ParentsHouse>;

// Without the back door's way in the folder there is no door to swing, yet the hall is entered and the
// third key still unlocks the locks and closes the close-up.
TEST_F(CE_ParentsHouse_OwnKits, TheLocksOpenWithoutTheDoorsWay) {
    const std::string dir = MireTest::MakeTempDir("ce_parents_house_no_back_door");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, kBackDoor, dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    other.SetGameVarInt(std::string(kScene) + "_backDoorState", 7);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_EQ(dynamic_cast<House *>(other.Scene())->GetDoor(), nullptr);
    // The renamed record would still lead off this small tree: it takes no part.
    other.Object(std::string(kBackDoor) + "_GONE")->SetMouseEnabled(false);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_BLACKDOORCU", kDoorCU)) << other.refusal;
    ASSERT_TRUE(other.Click(kLower.catcher)) << other.refusal;
    other.Step(60);
    EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "backDoorState"), 16);
    EXPECT_TRUE(LocationKit::OpenCloseUpId(other).empty());
    EXPECT_FALSE(LocationKit::InPlay(other, "CATCHER_BLACKDOORCU"));
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player: the bonus hall's door leads in, afresh, the hint points at the photo, the photo
// is clicked and the halls' file keeps it across a restart. In the story, with the photo seen, the mother's
// door open and the next task in her room, the house entered by its id as from Morgana's room shows the
// photo done and the hint pointing at the way to the mother; the way back along the bottom edge leads to
// Morgana's room.
TEST_F(CE_ParentsHouse, WalkingInFromTheBonusHallAndFromMorganasRoom) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { ContentKit::OnlyTasksLeft(kit, {335}); }));
    kit.Step(60);
    EXPECT_TRUE(InPlay("CATCHER_PHOTOCU"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 335));
    ASSERT_TRUE(Open("CATCHER_PHOTOCU", kPhotoCU));
    Press("CATCHER_PHOTO");
    ASSERT_TRUE(Closed());
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "photoState"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_335"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{52});

    // Back in the story, whose file the door left as it was.
    Mire::SwitchSaveSlot(0);
    ContentKit::OnlyTasksLeft(kit, {311});
    SetFlag("photoState");
    kit.SetGameVarInt(std::string(kScene) + "_handleState", 2);
    Enter();
    EXPECT_FALSE(InPlay("CATCHER_PHOTOCU"));
    EXPECT_TRUE(InPlay(kMotherDoor));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CE-MorganaRoom"));
    ExpectNoBox();
}

} // namespace CE_ParentsHouse_test
