// The toy store searched as a player does it: the screwdriver opens the radio over the organ grinder, the
// lens sends the airship off and sets the drumsticks playing, the key and the drumsticks are found through
// their invisible click zones; the hint follows the tools; a scene left half played comes back from its
// variables alone.
#include "content/hidden_object/CE_ToyStoreHO.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CE_ToyStoreHO_test {

const char kScene[] = "CE-ToyStore-HO";
const char kSticks[] = "inv_CE-DRUMSTICK_o";
const char kKey[] = "CE-ToyStore-HO_key_o";
const char kGrinder[] = "CE-ToyStore-HO_Organ-grinder_o";
const char kRadioCover[] = "CE-ToyStore-HO_radio-close_z";
// The picture of the lens set in its place, a different object from the mirror the player carries.
// It stays hidden until the lens has been used.
const char kMirrorInPlace[] = "CE-ToyStore-HO_mirror-02_a";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kPass = {
    "inv_CE-DRUMSTICK_o",        "CE-ToyStore-HO_cards_o",         "CE-ToyStore-HO_key_o",
    "CE-ToyStore-HO_scorpion_o", "CE-ToyStore-HO_ring_o",          "CE-ToyStore-HO_watch_o",
    "CE-ToyStore-HO_hammer_o",   "CE-ToyStore-HO_Organ-grinder_o", "CE-ToyStore-HO_heart_o",
    "CE-ToyStore-HO_glasses_2",  "CE-ToyStore-HO_spider_3",        "CE-ToyStore-HO_butterfly-window_1"};
// The ids beside those in kPass: tools, covers, catchers, animations and particles. The folder
// test checks both lists together.
const std::vector<std::string> kScriptIds = {"CE-ToyStore-HO_skrewdriwer_f",
                                             "CE-ToyStore-HO_skrewdriwer-shadow_f",
                                             "CE-ToyStore-HO_mirror-01_a",
                                             "CE-ToyStore-HO_mirror-shadow_f",
                                             "CE-ToyStore-HO_mirror-02_a",
                                             "CE-ToyStore-HO_light-01_lm",
                                             "CE-ToyStore-HO_radio-lock-01_a",
                                             "CE-ToyStore-HO_radio-lock-02_a",
                                             "CE-ToyStore-HO_radio-close_z",
                                             "CE-ToyStore-HO_radio-close-light_lm2",
                                             "RADIO_CLOSED",
                                             "MIRROR_PLACE",
                                             "Airship_goes_up_VAO",
                                             "Airship_flies_VAO",
                                             "Sticks_VAO",
                                             "Key_VAO",
                                             "FIRE_PARTICLE",
                                             "FIRE_PARTICLE_UP"};

// Expected from both tool catchers when they are clicked with an empty hand.
const char kNoPiece[] = "That won't work here.";

class ToyStore : public ContentKit::SceneFixture<Mire::CE_ToyStoreHO> {
protected:
    ToyStore() : SceneFixture(kScene) {}
    // Takes full object ids to skip. With the grinder and the drumsticks left out it finds ten
    // objects, the key among them. A miss is reported with its id and the loop goes on.
    void FindAllBut(const std::vector<std::string> &puzzles) {
        for (const std::string &id : kPass) {
            if (std::find(puzzles.begin(), puzzles.end(), id) != puzzles.end()) continue;
            EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
        }
    }
    Mire::VertexAnimObj *Anim(const char *id) { return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id)); }
    // False also stands for a missing animation, so the test that expects silence checks the alpha
    // of the same id as well.
    bool Playing(const char *id) {
        Mire::VertexAnimObj *anim = Anim(id);
        return anim && anim->IsPlaying();
    }
};

TEST_F(ToyStore, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = kScriptIds;
    ids.insert(ids.end(), kPass.begin(), kPass.end());
    // A failure prints the missing ids, because the list itself is compared.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
}

TEST_F(ToyStore, PlaysToTheDrumsticksThroughTheWindow) {
    // The key and the drumsticks are never seen as objects; only the key takes clicks before the lens.
    EXPECT_EQ(Alpha(kKey), 0);
    // Alpha 0 does not stop the clicks here: the key is taken through an invisible zone, so being
    // shown and being clickable are checked apart.
    EXPECT_TRUE(Clickable(kKey));
    EXPECT_EQ(Alpha(kSticks), 0);
    EXPECT_FALSE(Clickable(kSticks));
    // While its container counts as closed, the hint for the grinder leads to the radio and the
    // screwdriver instead of to the object.
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kGrinder));
    EXPECT_FALSE(Shown("CE-ToyStore-HO_radio-lock-02_a"));
    EXPECT_FALSE(Shown(kMirrorInPlace));
    // The place is given as a point on the screen because the target is not the object itself.
    // Each puzzle has its own pair: this point with the screwdriver, the next one with the mirror.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGrinder, 622, 422, {Scene()->GetScrewdriver()}));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kSticks, 1033, 233, {Scene()->GetMirror()}));

    // The two objects left out need tools. The key needs none, so its flag can be checked right
    // after.
    FindAllBut({kGrinder, kSticks});
    // Both remarks are asked for before the tools are used, since each catcher leaves play once it
    // has its tool.
    EXPECT_EQ(RemarkOn("RADIO_CLOSED"), kNoPiece);
    EXPECT_EQ(RemarkOn("MIRROR_PLACE"), kNoPiece);
    EXPECT_TRUE(Flag("isKeyTaken"));
    // The key object is at alpha 0 from the start, so whether its picture has gone is read from
    // the animation.
    EXPECT_EQ(Alpha("Key_VAO"), 0);

    // The radio: the lock turns, the case opens 0.6 s later and frees the organ grinder.
    Carry(Scene()->GetScrewdriver(), "RADIO_CLOSED");
    EXPECT_TRUE(Flag("isSkrewdriwerUsed"));
    EXPECT_EQ(kit.SfxPlays("CE_toy_store/case_open"), 1);
    EXPECT_EQ(Scene()->GetScrewdriver()->mAlpha, 0);
    EXPECT_FALSE(Shown(kRadioCover));
    EXPECT_FALSE(Shown("CE-ToyStore-HO_radio-lock-01_a"));
    // This picture was hidden before the screwdriver was used too. The turn of the lock must not
    // leave it behind.
    EXPECT_FALSE(Shown("CE-ToyStore-HO_radio-lock-02_a"));
    EXPECT_FALSE(InPlay("RADIO_CLOSED"));
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kGrinder));
    // With the container open, the hint changes from the radio to the grinder itself and needs no
    // tool.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kGrinder, kit.Object(kGrinder)));
    EXPECT_TRUE(ContentKit::Find(kit, kGrinder));

    // The airship: the lens lights the burner, the airship rises, flies off and the drumsticks play.
    Carry(Scene()->GetMirror(), "MIRROR_PLACE");
    EXPECT_TRUE(Flag("isMirrorUsed"));
    EXPECT_EQ(kit.SfxPlays("CE_toy_store/lens_insert"), 1);
    EXPECT_EQ(Scene()->GetMirror()->mAlpha, 0);
    EXPECT_TRUE(Shown(kMirrorInPlace));
    EXPECT_FALSE(InPlay("MIRROR_PLACE"));
    // The rise has ended and given way to the flight by the time the lens has been used. The
    // flight and the drumsticks are still playing.
    EXPECT_FALSE(Shown("Airship_goes_up_VAO"));
    EXPECT_TRUE(Playing("Airship_flies_VAO"));
    EXPECT_TRUE(Playing("Sticks_VAO"));
    EXPECT_EQ(Alpha(kSticks), 0);
    // The lens changes only whether the drumsticks take clicks. Their object stays at alpha 0 and
    // the animation is what the player sees.
    EXPECT_TRUE(Clickable(kSticks));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kSticks, kit.Object(kSticks)));
    EXPECT_TRUE(ContentKit::Find(kit, kSticks));
    EXPECT_TRUE(Flag("isSticksTaken"));
    // The animation gets time to fade after the find before its alpha is read.
    kit.Step(110);
    EXPECT_EQ(Alpha("Sticks_VAO"), 0);
    // The drumsticks are the twelfth find and so complete the search.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The object id without its prefix and suffix: inv_CE-DRUMSTICK_o gives CE-DRUMSTICK.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CE-DRUMSTICK");
    EXPECT_TRUE(SearchReward::Collected(kit, "CE-ToyStore", "CE-DRUMSTICK"));

    // The search is case-sensitive, so the scene's name is listed in both spellings, ToyStore for
    // ids and toy_store for sounds.
    for (const std::string &box : kit.errorBoxes)
        for (const char *word : {"ToyStore", "toy_store", "DRUMSTICK", "RADIO", "MIRROR", "_VAO", "PARTICLE"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;
}

// With the lens used and the radio still shut, the airship's refresh alone frees the organ grinder.
TEST_F(ToyStore, ReenteringAfterTheLensRestoresTheFlightAndTheFoundObjects) {
    // One object is found before the game is left, so the return has a find to restore as well as
    // a puzzle.
    ASSERT_TRUE(ContentKit::Find(kit, kKey));
    // The lens is used before the screwdriver here, the reverse of the full play above. Neither
    // tool may depend on the other.
    Carry(Scene()->GetMirror(), "MIRROR_PLACE");

    Reenter();
    EXPECT_EQ(Alpha("Key_VAO"), 0);
    // The radio was not touched, so its flag, cover, catcher and screwdriver must all be as at the
    // start.
    EXPECT_FALSE(Flag("isSkrewdriwerUsed"));
    EXPECT_TRUE(Shown(kRadioCover));
    EXPECT_TRUE(InPlay("RADIO_CLOSED"));
    EXPECT_EQ(Scene()->GetScrewdriver()->mAlpha, 255);
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kGrinder));
    EXPECT_EQ(Scene()->GetMirror()->mAlpha, 0);
    EXPECT_FALSE(InPlay("MIRROR_PLACE"));
    EXPECT_TRUE(Shown(kMirrorInPlace));
    EXPECT_FALSE(Shown("Airship_goes_up_VAO"));
    // The endless part comes back playing, while the rise before it is not shown again.
    EXPECT_TRUE(Playing("Airship_flies_VAO"));
    EXPECT_TRUE(Playing("Sticks_VAO"));
    EXPECT_TRUE(Clickable(kSticks));
    // An ASSERT, because the second return below makes sense only if the drumsticks were really
    // taken.
    ASSERT_TRUE(ContentKit::Find(kit, kSticks));

    // Found drumsticks stay gone.
    Reenter();
    EXPECT_FALSE(Playing("Sticks_VAO"));
    EXPECT_EQ(Alpha("Sticks_VAO"), 0);
    EXPECT_FALSE(Clickable(kSticks));
}

// The other half of the scene: the radio is done and the lens is still to be used.
TEST_F(ToyStore, ReenteringAfterTheScrewdriverRestoresTheOpenRadio) {
    Carry(Scene()->GetScrewdriver(), "RADIO_CLOSED");

    Reenter();
    EXPECT_EQ(Scene()->GetScrewdriver()->mAlpha, 0);
    EXPECT_FALSE(InPlay("RADIO_CLOSED"));
    // All four pictures of the shut radio must be gone, the light on its cover included.
    for (const char *id : {kRadioCover, "CE-ToyStore-HO_radio-lock-01_a", "CE-ToyStore-HO_radio-lock-02_a",
                           "CE-ToyStore-HO_radio-close-light_lm2"})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kGrinder));
    // Opening the radio must not free the drumsticks, which wait for the lens.
    EXPECT_FALSE(Clickable(kSticks));
    EXPECT_TRUE(InPlay("MIRROR_PLACE"));
    EXPECT_TRUE(ContentKit::Find(kit, kGrinder));
}

} // namespace CE_ToyStoreHO_test
