// The museum store room played through the window: the blind drawn aside and the search behind it played
// once; the glove taking the bulb out of the lamp; the box opened and emptied of the train and the
// ticket in either order; the plate and the notice; the branches in front; every state rebuilt from the
// player's file, with the hint pointing where the task table says at each step.
#include "content/chapter1/Chapter1_MuseumStoreRoom.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Chapter1_MuseumStoreRoom_test {

using StoreRoom = Mire::Chapter1_MuseumStoreRoom;

const char kScene[] = "CH1-MuseumStoreRoom";
const char kSearch[] = "CH1-Museumstoreroom-ho";
const char kBox[] = "Chapter1-Museumstoreroom-lboxCU";
const char kLamp[] = "Chapter1-Museumstoreroom-lampCU";
const char kLid[] = "Chapter1-Museumstoreroom-lboxCU_box_f";
const char kLight[] = "CH1-MuseumStoreRoom_redlamp_lm";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CH1-MuseumStoreRoom_brunch1_f",
                                            "CH1-MuseumStoreRoom_brunch2_f",
                                            "CH1-MuseumStoreRoom_brunch3_f",
                                            "CH1-MuseumStoreRoom_zanavzap_f",
                                            "CATCHER_HO_CLICK",
                                            "CATCHER_STOREROOM_HO",
                                            "CATCHER_WALL_INFO",
                                            "CH1-MuseumStoreRoom_boxzap_f",
                                            "CATCHER_LBOX_CU",
                                            "CH1-MuseumStoreRoom_lampzap_f",
                                            "CH1-MuseumStoreRoom_redlamp_lm",
                                            "CATCHER_LAMP_CU",
                                            "inv_PLATE_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kBox, {"Chapter1-Museumstoreroom-lboxCU_box_f", "CATCHER_BOX", "inv_TRAINONE_o", "inv_TICKET_o"}},
    {kLamp, {"CATCHER_LAMP"}},
};

class Chapter1_MuseumStoreRoom : public PlaceFixture<StoreRoom> {
protected:
    Chapter1_MuseumStoreRoom() : PlaceFixture(kScene) {}

    void EnterWithFlags(const std::vector<const char *> &flags) {
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *flag : flags)
            SetFlag(flag);
        Enter();
    }
    bool LightShown() const {
        const Mire::BaseGameObj *light = kit.Object(kLight);
        return light && light->mVisible;
    }
    // Picks up an item of the open close-up or the scene through the window.
    void Take(const char *item) {
        ASSERT_TRUE(kit.Click(std::string("inv_") + item + "_o")) << item << ": " << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, item)) << item;
    }
};

TEST_F(Chapter1_MuseumStoreRoom, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// The branches sway about a corner off their recorded places: they stand 25 away from them.
TEST_F(Chapter1_MuseumStoreRoom, TheBranchesStandOffTheirRecordedPlaces) {
    const struct {
        const char *id;
        float dx;
    } rows[] = {{"CH1-MuseumStoreRoom_brunch1_f", -25}, {"CH1-MuseumStoreRoom_brunch2_f", 25},
                {"CH1-MuseumStoreRoom_brunch3_f", 25}};
    const std::map<std::string, std::pair<float, float>> recorded = {
        {"CH1-MuseumStoreRoom_brunch1_f", {240, 90}},
        {"CH1-MuseumStoreRoom_brunch2_f", {700, 80}},
        {"CH1-MuseumStoreRoom_brunch3_f", {1000, 110}}};
    for (const auto &row : rows) {
        const Mire::BaseGameObj *branch = kit.Object(row.id);
        ASSERT_NE(branch, nullptr) << row.id;
        EXPECT_NE(dynamic_cast<const Mire::FgBranch *>(branch), nullptr) << row.id;
        EXPECT_FLOAT_EQ(branch->mX, recorded.at(row.id).first + row.dx) << row.id;
        EXPECT_FLOAT_EQ(branch->mY, recorded.at(row.id).second - 25) << row.id;
    }
}

// The blind drawn aside opens the way into the search; the search played to its end gives the empty
// Leyden jar, and the way in is gone for good while the blind stays open.
TEST_F(Chapter1_MuseumStoreRoom, TheSearchBehindTheBlindIsPlayedOnce) {
    // Nothing else is left to do here.
    for (int task = 82; task <= 86; ++task)
        kit.Hints()->CompleteTask(task);
    EXPECT_FALSE(InPlay("CATCHER_STOREROOM_HO"));
    EXPECT_FALSE(kit.HintPathOpen(kScene, kSearch));
    EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_zanavzap_f"), 255);
    ASSERT_TRUE(kit.Click("CATCHER_HO_CLICK"));
    kit.Step(60);
    EXPECT_TRUE(Flag("IS_HO_OPENED"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/blind_open"), 1);
    EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_zanavzap_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_HO_CLICK"));
    EXPECT_TRUE(InPlay("CATCHER_STOREROOM_HO"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 87));

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_STOREROOM_HO", kSearch));
    ContentKit::PlayTheStoreRoomSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    EXPECT_TRUE(kit.HasItem("LEJDENJAREMPTY"));
    EXPECT_FALSE(InPlay("CATCHER_STOREROOM_HO"));
    EXPECT_FALSE(kit.HintPathOpen(kScene, kSearch));
    EXPECT_TRUE(kit.HintTaskDone(87));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_STOREROOM_HO"));
    EXPECT_FALSE(InPlay("CATCHER_HO_CLICK"));
    EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_zanavzap_f"), 0);
    EXPECT_TRUE(kit.HasItem("LEJDENJAREMPTY"));
    ExpectNoBox();
}

// The bulb is too hot for a bare hand and any other item; the glove takes it, is used up, and the lamp
// goes dark for good.
TEST_F(Chapter1_MuseumStoreRoom, TheGloveTakesTheBulb) {
    const std::set<std::string> random = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                          "bb_its_not_what_i_need"};
    Give("GLOVE");
    Give("PLATEWITHSEEDS");
    EXPECT_TRUE(LightShown());
    EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_lampzap_f"), 255);
    ASSERT_TRUE(Open("CATCHER_LAMP_CU", kLamp));
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUMSTOREROOM_LAMP_OPEN");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 83));

    ASSERT_TRUE(kit.Click("CATCHER_LAMP"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUMSTOREROOM_LAMP_CLICK");
    ASSERT_TRUE(kit.UseItemOn("PLATEWITHSEEDS", "CATCHER_LAMP"));
    kit.Step(5);
    EXPECT_TRUE(random.count(LastRemark())) << LastRemark();
    if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    EXPECT_TRUE(kit.HasItem("PLATEWITHSEEDS"));
    EXPECT_FALSE(Flag("IS_LAMP_TAKEN"));

    ASSERT_TRUE(kit.UseItemOn("GLOVE", "CATCHER_LAMP"));
    kit.Step();
    EXPECT_TRUE(Flag("IS_LAMP_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(83));
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/lamp_eject"), 1);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "BULB"));
    EXPECT_FALSE(kit.HasItem("GLOVE"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    EXPECT_FALSE(InPlay("CATCHER_LAMP_CU"));
    EXPECT_FALSE(LightShown());
    EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_lampzap_f"), 0);

    Reenter();
    EXPECT_TRUE(kit.HasItem("BULB"));
    EXPECT_FALSE(kit.HasItem("GLOVE"));
    EXPECT_FALSE(InPlay("CATCHER_LAMP_CU"));
    EXPECT_FALSE(LightShown());
    ExpectNoBox();
}

// The lid opened and the box emptied in either order: the first item leaves the close-up open, the
// second closes it and the box's way in for good.
TEST_F(Chapter1_MuseumStoreRoom, TheBoxGivesTheTrainAndTheTicketInEitherOrder) {
    const struct {
        const char *first, *second;
        int firstTask, secondTask;
    } orders[] = {{"TICKET", "TRAINONE", 85, 86}, {"TRAINONE", "TICKET", 86, 85}};
    for (const auto &order : orders) {
        SCOPED_TRACE(order.first);
        EnterWithFlags({});
        EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_boxzap_f"), 0);
        ASSERT_TRUE(Open("CATCHER_LBOX_CU", kBox));
        EXPECT_EQ(LastRemark(), "BB_C1_MUSEUMSTOREROOM_BOX_OPEN");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 84));
        // The lid lies over the train and the ticket.
        EXPECT_FALSE(kit.Click(std::string("inv_") + order.first + "_o") &&
                     LocationKit::WaitForItem(kit, order.first));
        EXPECT_EQ(Alpha(kLid), 255);

        ASSERT_TRUE(kit.Click("CATCHER_BOX"));
        kit.Step(40);
        EXPECT_TRUE(Flag("IS_BOX_OPENED"));
        EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/open_box"), 1);
        EXPECT_TRUE(kit.HintTaskDone(84));
        EXPECT_EQ(Alpha(kLid), 0);
        EXPECT_FALSE(InPlay("CATCHER_BOX"));
        EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_boxzap_f"), 255);

        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 86) || LocationKit::HintPointsAtTask(kit, 85));
        Take(order.first);
        EXPECT_TRUE(kit.HintTaskDone(order.firstTask));
        kit.Step(30);
        EXPECT_EQ(OpenCloseUpId(), kBox);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, order.secondTask));
        Take(order.second);
        EXPECT_TRUE(kit.HintTaskDone(order.secondTask));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
        EXPECT_FALSE(InPlay("CATCHER_LBOX_CU"));
        EXPECT_TRUE(Flag("IS_TRAIN_TAKEN"));
        EXPECT_TRUE(Flag("IS_TICKET_TAKEN"));
    }
    Reenter();
    EXPECT_TRUE(kit.HasItem("TRAINONE"));
    EXPECT_TRUE(kit.HasItem("TICKET"));
    EXPECT_FALSE(InPlay("CATCHER_LBOX_CU"));
    ExpectNoBox();
}

// The plate in the open and the notice on the wall.
TEST_F(Chapter1_MuseumStoreRoom, ThePlateAndTheNotice) {
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 82));
    Take("PLATE");
    EXPECT_TRUE(kit.HintTaskDone(82));
    ASSERT_TRUE(kit.Click("CATCHER_WALL_INFO"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_WALL_INFO");
    Reenter();
    EXPECT_TRUE(kit.HasItem("PLATE"));
    EXPECT_FALSE(Shown("inv_PLATE_o"));
    ExpectNoBox();
}

// Each state of the three threads as a restart finds it in the player's file.
TEST_F(Chapter1_MuseumStoreRoom, EveryStateIsRebuiltFromTheProfile) {
    const struct {
        const char *name;
        std::vector<const char *> flags;
        bool searchDone;
        bool blindClick, search, lampWay, light, boxWay;
        int boxPicture; // alpha of the open box in the room; once emptied, as the folder has it (shown)
        int lid;        // alpha of the lid in the open box close-up
    } rows[] = {
        {"untouched", {}, false, true, false, true, true, true, 0, 255},
        {"blind open", {"IS_HO_OPENED"}, false, false, true, true, true, true, 0, 255},
        {"search done", {"IS_HO_OPENED"}, true, false, false, true, true, true, 0, 255},
        {"bulb taken", {"IS_LAMP_TAKEN"}, false, true, false, false, false, true, 0, 255},
        {"box open", {"IS_BOX_OPENED"}, false, true, false, true, true, true, 255, 0},
        {"box half emptied", {"IS_BOX_OPENED", "IS_TICKET_TAKEN"}, false, true, false, true, true, true, 255, 0},
        {"box emptied", {"IS_BOX_OPENED", "IS_TICKET_TAKEN", "IS_TRAIN_TAKEN"}, false, true, false, true, true, false,
         255, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *flag : row.flags)
            SetFlag(flag);
        if (row.searchDone) kit.SetGameVarInt("CH1-Museumstoreroom-ho_complete_no_object_name", 1);
        Enter();
        kit.Step(30);
        EXPECT_EQ(InPlay("CATCHER_HO_CLICK"), row.blindClick);
        EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_zanavzap_f") > 0, row.blindClick);
        EXPECT_EQ(InPlay("CATCHER_STOREROOM_HO"), row.search);
        EXPECT_EQ(kit.HintTaskDone(87), row.searchDone);
        EXPECT_EQ(InPlay("CATCHER_LAMP_CU"), row.lampWay);
        EXPECT_EQ(LightShown(), row.light);
        EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_lampzap_f") > 0, row.light);
        EXPECT_EQ(InPlay("CATCHER_LBOX_CU"), row.boxWay);
        EXPECT_EQ(Alpha("CH1-MuseumStoreRoom_boxzap_f"), row.boxPicture);
        if (!row.boxWay) continue;
        ASSERT_TRUE(Open("CATCHER_LBOX_CU", kBox));
        EXPECT_EQ(Alpha(kLid), row.lid);
        EXPECT_EQ(InPlay("CATCHER_BOX"), row.lid != 0);
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    }
    ExpectNoBox();
}

} // namespace Chapter1_MuseumStoreRoom_test
