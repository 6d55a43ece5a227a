// The bonus-chapter plays shared by the places' suites and the walkthrough.
#include "tests/content/BonusPlay.h"

#include "content/hidden_object/CE_InsideCaveHO.h"
#include "content/hidden_object/CE_MorganaRoomHO.h"
#include "content/hidden_object/CE_PharmacyHO.h"
#include "content/hidden_object/CE_ToyStoreHO.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

namespace {

// Into the search through its way in, once that has been drawn since it came into play.
::testing::AssertionResult EnterTheSearch(SceneKit::Kit &kit, const char *way, const char *search) {
    kit.Step(100);
    if (!LocationKit::EnterThrough(kit, way, search))
        return ::testing::AssertionFailure() << "no way into " << search;
    kit.Step(20);
    return ::testing::AssertionSuccess();
}

// Each of the names found in its turn.
::testing::AssertionResult FindEach(SceneKit::Kit &kit, std::initializer_list<const char *> ids) {
    // The names are tried in list order and the first refusal ends the loop, so the message
    // carries that one id with the kit's reason.
    for (const char *id : ids)
        if (!Find(kit, id)) return ::testing::AssertionFailure() << id << ": " << kit.refusal;
    return ::testing::AssertionSuccess();
}

// The search complete and left for its place.
void LeaveTheSearch(SceneKit::Kit &kit, const char *place) {
    // An ASSERT that fails returns from this helper alone, not from the play that called it; the
    // plays make it their last call, so no step of theirs follows a search left incomplete.
    ASSERT_TRUE(WaitForCompletion(kit));
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, place));
    kit.Step(50);
}

} // namespace

void PlayTheMorganaRoomSearch(SceneKit::Kit &kit) {
    ASSERT_TRUE(EnterTheSearch(kit, "CATHCER_HO", "CE-MorganaRoom-HO"));
    // The scene is fetched after the entry, when it should be the search; the cast gives null for
    // another class, and the next line stops before the pointer is used.
    auto *search = dynamic_cast<Mire::CE_MorganaRoomHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(Carry(kit, search->GetSpire(), "CATCHER_DART"));
    ASSERT_TRUE(Carry(kit, search->GetDart(), "CATCHER_TARGET"));
    ASSERT_TRUE(Carry(kit, search->GetFeather(), "CATCHER_PICTURES"));
    ASSERT_TRUE(
        FindEach(kit, {"inv_CE-TWEEZERS_o", "CE-MorganaRoom-HO_star_o", "CE-MorganaRoom-HO_whistle_o",
                       "CE-MorganaRoom-HO_board_o", "CE-MorganaRoom-HO_cookies_o", "CE-MorganaRoom-HO_fly_o",
                       "CE-MorganaRoom-HO_chaplet_o", "CE-MorganaRoom-HO_autograph_o",
                       "CE-MorganaRoom-HO_soldier_o", "CE-MorganaRoom-HO_fleur-de-lis_o",
                       "CE-MorganaRoom-HO_owl_o", "CE-MorganaRoom-HO_button-in-the-flower_1"}));
    LeaveTheSearch(kit, "CE-MorganaRoom");
}

void PlayTheCaveSearch(SceneKit::Kit &kit) {
    ASSERT_TRUE(EnterTheSearch(kit, "CATHCER_HO", "CE-InsideCave-HO"));
    auto *search = dynamic_cast<Mire::CE_InsideCaveHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    // Both carries go before the list because the jar brings out the ship, whose name is among
    // those found below.
    ASSERT_TRUE(Carry(kit, search->GetJar(), "CATHCER_PUT_BULB"));
    ASSERT_TRUE(Carry(kit, search->GetTape(), "CATHCER_ISULATING_APP"));
    ASSERT_TRUE(
        FindEach(kit, {"CE-InsideCave-HO_fish_o", "CE-InsideCave-HO_knife_o", "CE-InsideCave-HO_kompass_o",
                       "CE-InsideCave-HO_reedpipe_o", "CE-InsideCave-HO_glove_o",
                       "CE-InsideCave-HO_suriken_o", "CE-InsideCave-HO_mouse-cather_o",
                       "CE-InsideCave-HO_rainbow-feather_o", "CE-InsideCave-HO_sign-leo_o",
                       "CE-InsideCave-HO_bracelet_o", "CE-InsideCave-HO_ship_o", "inv_CE-LEVER_o"}));
    LeaveTheSearch(kit, "CE-InsideCave-scene");
}

void PlayThePharmacySearch(SceneKit::Kit &kit) {
    ASSERT_TRUE(EnterTheSearch(kit, "CATHCER_HO", "CE-Pharmacy-HO"));
    auto *search = dynamic_cast<Mire::CE_PharmacyHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(Carry(kit, search->GetHammer(), "CATHCER_COW"));
    ASSERT_TRUE(Carry(kit, search->GetPen(), "CATHCER_INKWELL"));
    ASSERT_TRUE(kit.Click("CATHCER_PEN")) << kit.refusal;
    kit.Step(5);
    // The pen, picked up again, is put down on the shield.
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf("CATHCER_SHIELD", x, y));
    kit.MoveMouse(x, y);
    // The step between the move and the click gives the scene a frame with the pointer at its new
    // place before the button goes down.
    kit.Step();
    kit.ClickAt(x, y);
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
    ASSERT_TRUE(FindEach(kit, {"inv_CE-WEIGHT_o", "CE-Pharmacy-HO_cow-head_o", "CE-Pharmacy-HO_letter-a_o",
                               "CE-Pharmacy-HO_bear_o", "CE-Pharmacy-HO_spool-of-thread_o",
                               "CE-Pharmacy-HO_ring_o", "CE-Pharmacy-HO_comb_o", "CE-Pharmacy-HO_pot_o",
                               "CE-Pharmacy-HO_spider_o", "CE-Pharmacy-HO_whisker_o",
                               "CE-Pharmacy-HO_shield_o", "CE-Pharmacy-HO_binoculars_o"}));
    LeaveTheSearch(kit, "CE-Pharmacy");
}

void PlayTheCaveLock(SceneKit::Kit &kit) {
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TELEPORT_TO_DOOR_MG", "CE-InsideCave-ZamokMG"));
    kit.Step(30);
    const char disc[] = "CE-DISC-WITH-SPIDER";
    Mire::BaseGameObj *cover = ApplyObject(kit);
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(kit.UseItemOnObject(disc, cover)) << kit.refusal;
    // The disc leaving the inventory shows that the lock took it; input can still be held while it
    // is set in, hence the second wait.
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(disc); }, 100));
    ASSERT_TRUE(WaitForInput(kit));
    // The details by the numbers their ids carry, in the order the lock wants them.
    for (const int number : {1, 6, 7, 3, 4, 5, 2, 8}) {
        // The second press, number 6, gives the id "CE-InsideCave-ZamokMG_det6pol1_a".
        const std::string detail = "CE-InsideCave-ZamokMG_det" + std::to_string(number) + "pol1_a";
        ASSERT_TRUE(kit.Click(detail)) << detail << ": " << kit.refusal;
        // The last press opens the lock and ends in a change of scene, so after detail 8 the play
        // goes straight to the wait for the cave instead of waiting for input here.
        if (number != 8) {
            ASSERT_TRUE(WaitForInput(kit)) << detail;
        }
    }
    // The id alone isn't enough: the scene pointer must be non-null too, so that a caller can go
    // straight on with the cave's scene.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CE-InsideCave-scene" && kit.Scene(); }, 400));
}

void PlayTheCaveConveyor(SceneKit::Kit &kit) {
    // The entry's reset of the stations (0.7 s in, 0.8 s long) over.
    kit.Step(160);
    ASSERT_TRUE(WaitForInput(kit));
    // A press is the click and the wait for input to come back, so the next id is clicked only
    // when the last one's movement no longer holds the input.
    const auto press = [&](const std::string &what) {
        const std::string id = "CE-InsideCave-ConveyorMG_" + what + "_a";
        ASSERT_TRUE(kit.Click(id)) << id << ": " << kit.refusal;
        ASSERT_TRUE(WaitForInput(kit)) << id;
    };
    // Per station (numbered from 1 in the ids): the arrow (1 to 4) it must point with, and whether its
    // pieces start exchanged; the stations start on other arrows.
    const struct {
        int arrow;
        bool exchanged;
    } stations[] = {{4, false}, {2, true}, {3, true}, {4, true}, {1, false}};
    for (int s = 0; s < 5; ++s) {
        const std::string station = std::to_string(s + 1);
        // The ids join station and arrow as two digits: station 1 with arrow 4 gives
        // "CE-InsideCave-ConveyorMG_strelka_14_a". The exchange of station 2 is
        // "CE-InsideCave-ConveyorMG_detrazbros_21_a", pressed after the arrow.
        press("strelka_" + station + std::to_string(stations[s].arrow));
        if (stations[s].exchanged) press("detrazbros_" + station + "1");
        kit.Step(40);
    }
    // The lever comes after all five stations are set. The win takes the player back to the cave,
    // so the long wait is for the scene change and not for input.
    ASSERT_TRUE(kit.Click("CE-InsideCave-ConveyorMG_start1_a")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CE-InsideCave-scene" && kit.Scene(); }, 1500));
}

void PlayTheToyStoreSearch(SceneKit::Kit &kit) {
    // Object ids are compared as written: this way in is "CATCHER_HO", while the other searches
    // here are entered through "CATHCER_HO". Making the spellings uniform would break the lookup.
    ASSERT_TRUE(EnterTheSearch(kit, "CATCHER_HO", "CE-ToyStore-HO"));
    auto *search = dynamic_cast<Mire::CE_ToyStoreHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    // The organ-grinder and the drumstick are left out of this list, because the screwdriver and
    // the mirror have to bring them into view first.
    ASSERT_TRUE(FindEach(kit, {"CE-ToyStore-HO_cards_o", "CE-ToyStore-HO_key_o", "CE-ToyStore-HO_scorpion_o",
                               "CE-ToyStore-HO_ring_o", "CE-ToyStore-HO_watch_o", "CE-ToyStore-HO_hammer_o",
                               "CE-ToyStore-HO_heart_o", "CE-ToyStore-HO_glasses_2",
                               "CE-ToyStore-HO_spider_3", "CE-ToyStore-HO_butterfly-window_1"}));
    ASSERT_TRUE(Carry(kit, search->GetScrewdriver(), "RADIO_CLOSED"));
    ASSERT_TRUE(Find(kit, "CE-ToyStore-HO_Organ-grinder_o")) << kit.refusal;
    ASSERT_TRUE(Carry(kit, search->GetMirror(), "MIRROR_PLACE"));
    ASSERT_TRUE(Find(kit, "inv_CE-DRUMSTICK_o")) << kit.refusal;
    LeaveTheSearch(kit, "CE-ToyStore");
}

void PlayTheWatchmakerSearch(SceneKit::Kit &kit) {
    ASSERT_TRUE(EnterTheSearch(kit, "CATHCER_HO", "CE-WatchmakerWorkshop-HO"));
    ASSERT_TRUE(FindEach(kit, {"inv_CE-INK_o", "CE-WatchmakerWorkshop-HO_elehant_o",
                               "CE-WatchmakerWorkshop-HO_trident_o", "CE-WatchmakerWorkshop-HO_thermometer_o",
                               "CE-WatchmakerWorkshop-HO_feather_o", "CE-WatchmakerWorkshop-HO_compass_o",
                               "CE-WatchmakerWorkshop-HO_hat_o", "CE-WatchmakerWorkshop-HO_binoculars_o",
                               "CE-WatchmakerWorkshop-HO_coin_o"}));
    // Each opener stands beside the name it uncovers. That name is looked for only once the
    // click's input hold is over and 40 more steps have run.
    for (const auto &[opener, id] : std::vector<std::pair<const char *, const char *>>{
             {"CATHCER_OPEN_TABLE", "CE-WatchmakerWorkshop-HO_loupe-CRISPER-1-OPEN_o"},
             {"CATHCER_CLOSE_SHELF", "CE-WatchmakerWorkshop-HO_automatic-machine_o"},
             {"CATHCER_FLAG_CLICK", "CE-WatchmakerWorkshop-HO_key_o"}}) {
        ASSERT_TRUE(kit.Click(opener)) << opener << ": " << kit.refusal;
        ASSERT_TRUE(WaitForInput(kit)) << opener;
        kit.Step(40);
        ASSERT_TRUE(Find(kit, id)) << id << ": " << kit.refusal;
    }
    // The workshop's own scene id is spelled unlike the search's "CE-WatchmakerWorkshop-HO", so it
    // can't be derived from it.
    LeaveTheSearch(kit, "CE-Watchmasters-workshop-scene");
}

} // namespace ContentKit
