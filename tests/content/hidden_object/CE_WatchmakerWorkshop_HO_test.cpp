// The watchmaker's workshop searched as a player does it: the drawer opened for the loupe, the shelf
// door for the automatic machine, the flag pulled down for the key, every name found and the ink handed
// over; the hint points at the drawer while the loupe lies shut inside; a scene left half played comes
// back from its variables alone.
#include "content/hidden_object/CE_WatchmakerWorkshop_HO.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace CE_WatchmakerWorkshop_HO_test {

const char kScene[] = "CE-WatchmakerWorkshop-HO";
const char kInk[] = "inv_CE-INK_o";
const char kLoupe[] = "CE-WatchmakerWorkshop-HO_loupe-CRISPER-1-OPEN_o";
const char kMachine[] = "CE-WatchmakerWorkshop-HO_automatic-machine_o";
const char kKey[] = "CE-WatchmakerWorkshop-HO_key_o";
const char kOpenDrawer[] = "CE-WatchmakerWorkshop-HO_open-drawer-CRISPER-1-OPEN_f";
const char kShelfDoor[] = "CE-WatchmakerWorkshop-HO_open-door_f";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {kInk,
                                             kLoupe,
                                             "CE-WatchmakerWorkshop-HO_elehant_o",
                                             "CE-WatchmakerWorkshop-HO_trident_o",
                                             "CE-WatchmakerWorkshop-HO_thermometer_o",
                                             "CE-WatchmakerWorkshop-HO_feather_o",
                                             kMachine,
                                             "CE-WatchmakerWorkshop-HO_compass_o",
                                             "CE-WatchmakerWorkshop-HO_hat_o",
                                             "CE-WatchmakerWorkshop-HO_binoculars_o",
                                             "CE-WatchmakerWorkshop-HO_coin_o",
                                             kKey,
                                             kOpenDrawer,
                                             kShelfDoor,
                                             "CATHCER_OPEN_TABLE",
                                             "CATHCER_CLOSE_SHELF",
                                             "CATHCER_FLAG_CLICK",
                                             "Id_ofCatcherToUseItOn",
                                             "FLAGDOWN_VAO",
                                             "FLAGUP_VAO"};

// Found without opening anything.
const std::vector<std::string> kOpenFinds = {kInk,
                                             "CE-WatchmakerWorkshop-HO_elehant_o",
                                             "CE-WatchmakerWorkshop-HO_trident_o",
                                             "CE-WatchmakerWorkshop-HO_thermometer_o",
                                             "CE-WatchmakerWorkshop-HO_feather_o",
                                             "CE-WatchmakerWorkshop-HO_compass_o",
                                             "CE-WatchmakerWorkshop-HO_hat_o",
                                             "CE-WatchmakerWorkshop-HO_binoculars_o",
                                             "CE-WatchmakerWorkshop-HO_coin_o"};

class WatchmakerWorkshop : public ContentKit::SceneFixture<Mire::CE_WatchmakerWorkshop_HO> {
protected:
    WatchmakerWorkshop() : SceneFixture(kScene) {}
    void Open(const char *catcher) {
        ASSERT_TRUE(kit.Click(catcher)) << catcher;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << catcher;
        kit.Step(40);
    }
    Mire::VertexAnimObj *Anim(const char *id) { return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id)); }
};

TEST_F(WatchmakerWorkshop, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(WatchmakerWorkshop, PlaysToTheInkThroughTheWindow) {
    const std::vector<std::string> panel = {
        "Ink",     "Loupe", "Elephant",   "Trident", "Thermometer", "Feather", "Automatic machine",
        "Compass", "Hat",   "Binoculars", "Coin",    "Key"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;

    // The machine is in sight from the start, the loupe is not; neither they nor the key take a click.
    EXPECT_TRUE(Shown(kMachine));
    EXPECT_FALSE(Shown(kLoupe));
    for (const char *id : {kLoupe, kMachine, kKey})
        EXPECT_FALSE(Clickable(id)) << id;
    EXPECT_FALSE(ContentKit::Find(kit, kKey));
    EXPECT_EQ(ContentKit::PanelLineOf(kit, kKey), 11);
    for (const std::string &id : kOpenFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // The drawer: the hint shows it while the loupe lies shut inside, then the loupe itself.
    EXPECT_TRUE(HintButton::Shows(kit, kLoupe, 405, 521));
    Open("CATHCER_OPEN_TABLE");
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/open_wood_drawer"), 1);
    EXPECT_TRUE(Flag("CUPBOARD_LOUPE"));
    EXPECT_TRUE(Scene()->GetCupboard()->IsOpen());
    EXPECT_FALSE(InPlay("CATHCER_OPEN_TABLE"));
    EXPECT_EQ(Alpha(kOpenDrawer), 255);
    EXPECT_TRUE(HintButton::ShowsAt(kit, kLoupe, kit.Object(kLoupe)));
    EXPECT_TRUE(ContentKit::Find(kit, kLoupe));

    // The shelf door: input waits half a second, then the machine can be taken.
    ASSERT_TRUE(kit.Click("CATHCER_CLOSE_SHELF"));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    EXPECT_TRUE(Flag("isShelfState"));
    EXPECT_TRUE(Flag("SHELF_LOUPE"));
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/close_wood_drawer"), 1);
    EXPECT_FALSE(InPlay("CATHCER_CLOSE_SHELF"));
    EXPECT_EQ(Alpha(kShelfDoor), 0);
    EXPECT_TRUE(ContentKit::Find(kit, kMachine));

    // The flag: the key is taken only once the flag has come down.
    ASSERT_TRUE(kit.Click("CATHCER_FLAG_CLICK"));
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/curtain_move"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_NE(Anim("FLAGDOWN_VAO"), nullptr);
    EXPECT_TRUE(Anim("FLAGDOWN_VAO")->IsPlaying());
    EXPECT_TRUE(Anim("FLAGUP_VAO")->IsPlaying());
    EXPECT_FALSE(Clickable(kKey));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(5);
    EXPECT_TRUE(Flag("isFlagState"));
    EXPECT_FALSE(InPlay("CATHCER_FLAG_CLICK"));
    EXPECT_TRUE(ContentKit::Find(kit, kKey));

    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CE-INK");
    EXPECT_TRUE(SearchReward::Collected(kit, "CE-Watchmasters-workshop-scene", "CE-INK"));
    EXPECT_EQ(Var("complete_no_object_name"), 1);
    // The scene's own pictures, animations, strings and sounds were all there.
    for (const std::string &box : kit.errorBoxes)
        for (const char *word :
             {"CEWW_", "WatchmakerWorkshop", "CATHCER", "FLAG", "CE_clock_master", "CE-INK"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;
}

TEST_F(WatchmakerWorkshop, ThePlaceholderCatcherGivesTheRemarkForAMissingPiece) {
    EXPECT_EQ(RemarkOn("Id_ofCatcherToUseItOn"), "That won't work here.");
    EXPECT_TRUE(InPlay("Id_ofCatcherToUseItOn"));
}

TEST_F(WatchmakerWorkshop, ReenteringRestoresDrawerShelfAndFlagFromTheVariables) {
    ASSERT_TRUE(ContentKit::Find(kit, "CE-WatchmakerWorkshop-HO_hat_o"));
    Open("CATHCER_OPEN_TABLE");
    ASSERT_TRUE(kit.Click("CATHCER_FLAG_CLICK"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(Flag("isFlagState"));

    Reenter();
    // The flag stands at its last frames without playing again.
    for (const char *id : {"FLAGDOWN_VAO", "FLAGUP_VAO"}) {
        Mire::VertexAnimObj *flag = Anim(id);
        ASSERT_NE(flag, nullptr) << id;
        EXPECT_FALSE(flag->IsPlaying()) << id;
        EXPECT_GT(flag->mFrame, 0) << id;
    }
    EXPECT_FALSE(InPlay("CATHCER_FLAG_CLICK"));
    EXPECT_TRUE(Clickable(kKey));
    EXPECT_FALSE(InPlay("CATHCER_OPEN_TABLE"));
    EXPECT_EQ(Alpha(kOpenDrawer), 255);
    EXPECT_TRUE(Clickable(kLoupe));
    // The shelf was left shut: its door stands and the machine stays out of reach.
    EXPECT_TRUE(InPlay("CATHCER_CLOSE_SHELF"));
    EXPECT_EQ(Alpha(kShelfDoor), 255);
    EXPECT_TRUE(Shown(kMachine));
    EXPECT_FALSE(Clickable(kMachine));
    EXPECT_EQ(ContentKit::PanelLineOf(kit, "CE-WatchmakerWorkshop-HO_hat_o"), -1);

    // Play goes on from there.
    for (const char *id : {kKey, kLoupe})
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    Open("CATHCER_CLOSE_SHELF");
    EXPECT_TRUE(ContentKit::Find(kit, kMachine));

    // Once the shelf is open too, a further return keeps the machine in reach and its door away.
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_CLOSE_SHELF"));
    EXPECT_EQ(Alpha(kShelfDoor), 0);
}

} // namespace CE_WatchmakerWorkshop_HO_test
