// The bonus-chapter plays shared by the places' suites and the walkthrough.
#include "tests/content/BonusPlay.h"

#include "content/hidden_object/CE_MorganaRoomHO.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

namespace ContentKit {

void PlayTheMorganaRoomSearch(SceneKit::Kit &kit) {
    // The way in has been drawn since it came into play.
    kit.Step(100);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", "CE-MorganaRoom-HO"));
    kit.Step(20);
    auto *search = dynamic_cast<Mire::CE_MorganaRoomHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(Carry(kit, search->GetSpire(), "CATCHER_DART"));
    ASSERT_TRUE(Carry(kit, search->GetDart(), "CATCHER_TARGET"));
    ASSERT_TRUE(Carry(kit, search->GetFeather(), "CATCHER_PICTURES"));
    for (const char *id :
         {"inv_CE-TWEEZERS_o", "CE-MorganaRoom-HO_star_o", "CE-MorganaRoom-HO_whistle_o", "CE-MorganaRoom-HO_board_o",
          "CE-MorganaRoom-HO_cookies_o", "CE-MorganaRoom-HO_fly_o", "CE-MorganaRoom-HO_chaplet_o",
          "CE-MorganaRoom-HO_autograph_o", "CE-MorganaRoom-HO_soldier_o", "CE-MorganaRoom-HO_fleur-de-lis_o",
          "CE-MorganaRoom-HO_owl_o", "CE-MorganaRoom-HO_button-in-the-flower_1"})
        ASSERT_TRUE(Find(kit, id)) << id << ": " << kit.refusal;
    ASSERT_TRUE(WaitForCompletion(kit));
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CE-MorganaRoom"));
    kit.Step(50);
}

} // namespace ContentKit
