// The cave searched as a player does it: the darkness holds five objects until the tape mends the wire
// (and stills its sizzle), the jar sails the ship out (also in the dark) and frees the ship and the lever;
// the hint points at the wire or the bulb's place while they block the object; a scene left half played
// comes back from its variables alone.
#include "content/hidden_object/CE_InsideCaveHO.h"
#include "framework/MireProfile.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace CE_InsideCaveHO_test {

const char kScene[] = "CE-InsideCave-HO";
const char kLever[] = "inv_CE-LEVER_o";
const char kShip[] = "CE-InsideCave-HO_ship_o";
const char kDarkness[] = "CE-InsideCave-HO_total-shadow_z";
const char kSizzle[] = "CE_cave_spider/sizzle_loop";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kOpen = {"CE-InsideCave-HO_fish_o", "CE-InsideCave-HO_knife_o",
                                        "CE-InsideCave-HO_kompass_o", "CE-InsideCave-HO_reedpipe_o",
                                        "CE-InsideCave-HO_glove_o"};
const std::vector<std::string> kInTheDark = {
    "CE-InsideCave-HO_suriken_o", "CE-InsideCave-HO_mouse-cather_o", "CE-InsideCave-HO_rainbow-feather_o",
    "CE-InsideCave-HO_sign-leo_o", "CE-InsideCave-HO_bracelet_o"};
const std::vector<std::string> kScriptIds = {"CE-InsideCave-HO_insulating-tape_a",
                                             "CE-InsideCave-HO_insulating-tape_s",
                                             "CE-InsideCave-HO_jar_a",
                                             "CE-InsideCave-HO_jar_s",
                                             "CE-InsideCave-HO_broken-wire-patch_f",
                                             "CE-InsideCave-HO_total-shadow_z",
                                             "CE-InsideCave-HO_without-jar-patch_f",
                                             "CATHCER_ISULATING_APP",
                                             "CATHCER_PUT_BULB",
                                             "CATHCER_CLICK_ON_DARKNIS",
                                             "SPARCL_PE",
                                             "SHIP01_VAO",
                                             kLever,
                                             kShip};

const char kNoPiece[] = "That won't work here.";
const char kTooDark[] = "It's too dark to see anything there.";
const std::vector<Mire::Vec2> kToTape = {{951, 539}};

class Cave : public ContentKit::SceneFixture<Mire::CE_InsideCaveHO> {
protected:
    Cave() : SceneFixture(kScene) {}
    void MendWire() { Carry(Scene()->GetTape(), "CATHCER_ISULATING_APP"); }
    void PutJar() { Carry(Scene()->GetJar(), "CATHCER_PUT_BULB"); }
    // The light as a re-entered scene must show it.
    void ExpectLight() {
        EXPECT_FALSE(Shown(kDarkness));
        EXPECT_FALSE(Shown("CE-InsideCave-HO_broken-wire-patch_f"));
        EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_DARKNIS"));
        EXPECT_FALSE(InPlay("CATHCER_ISULATING_APP"));
        EXPECT_EQ(Scene()->GetTape()->mAlpha, 0);
        for (const std::string &id : kInTheDark)
            EXPECT_TRUE(Clickable(id)) << id;
    }
};

TEST_F(Cave, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = kScriptIds;
    ids.insert(ids.end(), kOpen.begin(), kOpen.end());
    ids.insert(ids.end(), kInTheDark.begin(), kInTheDark.end());
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
}

TEST_F(Cave, JarInTheDarkThenTapePlaysToTheLever) {
    EXPECT_EQ(ContentKit::PanelTexts(kit),
              (std::vector<std::string>{"Lever", "Fish", "Knife", "Shuriken", "Compass", "Reed pipe",
                                        "Mousetrap", "Ship", "Glove", "Leo sign", "Bracelet",
                                        "Rainbow feather"}));
    EXPECT_EQ(kit.SfxPlays(kSizzle), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/water_cave"), 1);
    EXPECT_TRUE(ContentKit::Heard(kit, kSizzle));
    EXPECT_TRUE(Shown(kDarkness));
    EXPECT_FALSE(Shown(kShip));
    for (const std::string &id : kOpen)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // In the dark a hidden object can't be clicked: a click where it lies lands on the darkness.
    EXPECT_FALSE(ContentKit::Find(kit, kInTheDark[0]));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(kInTheDark[0], x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    EXPECT_EQ(ContentKit::RemarkText(), kTooDark);
    EXPECT_EQ(RemarkOn("CATHCER_ISULATING_APP"), kNoPiece);
    EXPECT_EQ(RemarkOn("CATHCER_PUT_BULB"), kNoPiece);
    for (const std::string &id : {kInTheDark[2], std::string(kLever), std::string(kShip)})
        EXPECT_TRUE(HintButton::Shows(kit, id, 328, 230, kToTape));

    // The jar works in the dark: the ship sails out and stops at its end, the ship and the lever free.
    PutJar();
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/pour_glass"), 1);
    EXPECT_TRUE(Flag("isBulbPut"));
    EXPECT_FALSE(Flag("isWire"));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "SHIP01_VAO"));
    EXPECT_FALSE(Shown("CE-InsideCave-HO_without-jar-patch_f"));
    EXPECT_FALSE(InPlay("CATHCER_PUT_BULB"));
    EXPECT_EQ(Scene()->GetJar()->mAlpha, 0);
    EXPECT_TRUE(Shown(kShip));
    EXPECT_TRUE(Shown(kDarkness));
    // Still dark: the hint keeps pointing at the wire.
    EXPECT_TRUE(HintButton::Shows(kit, kShip, 328, 230, kToTape));

    MendWire();
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/tape"), 1);
    // The mended wire sizzles no more; the cave's water goes on.
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kSizzle));
    EXPECT_TRUE(ContentKit::Heard(kit, "CE_cave_spider/water_cave"));
    EXPECT_TRUE(Flag("isWire"));
    EXPECT_TRUE(Mire::GetGameVarBool(L"CE_InsideCaveHO_Enabled_Light"));
    ExpectLight();
    EXPECT_TRUE(HintButton::ShowsItself(kit, kShip));
    for (const std::string &id : kInTheDark)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    EXPECT_TRUE(ContentKit::Find(kit, kShip));
    EXPECT_TRUE(ContentKit::Find(kit, kLever));
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CE-LEVER");
    EXPECT_TRUE(SearchReward::Collected(kit, "CE-InsideCave-scene", "CE-LEVER"));
    EXPECT_TRUE(HoSharedTestKit::BoxesNaming(kit, {"CE-InsideCave", "CATHCER", "SPARCL", "SHIP01", "BB_CE"})
                    .empty());
}

TEST_F(Cave, TheLightReleasesTheFiveObjectsOfTheDark) {
    // In the dark their panel lines show them locked away; the light frees them at once, and a new visit
    // finds them free.
    const std::vector<int> locked = {83, 177, 102, 255}, free = {255, 226, 155, 255};
    for (const std::string &id : kInTheDark) {
        EXPECT_TRUE(Scene()->IsObjectInClosedContainer(id)) << id;
        EXPECT_EQ(ContentKit::PanelColor(kit, ContentKit::PanelLineOf(kit, id)), locked) << id;
    }
    MendWire();
    for (const std::string &id : kInTheDark) {
        EXPECT_FALSE(Scene()->IsObjectInClosedContainer(id)) << id;
        EXPECT_EQ(ContentKit::PanelColor(kit, ContentKit::PanelLineOf(kit, id)), free) << id;
    }
    Reenter();
    for (const std::string &id : kInTheDark) {
        EXPECT_FALSE(Scene()->IsObjectInClosedContainer(id)) << id;
        EXPECT_EQ(ContentKit::PanelColor(kit, ContentKit::PanelLineOf(kit, id)), free) << id;
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    }
}

TEST_F(Cave, ReenteringRestoresTheLightAndThenTheShip) {
    MendWire();
    Reenter();
    EXPECT_EQ(kit.SfxPlays(kSizzle), 0);
    ExpectLight();
    // The light is on but the ship has not sailed: the lever shows itself, the ship the bulb's place.
    EXPECT_FALSE(Shown(kShip));
    EXPECT_FALSE(Clickable(kShip));
    EXPECT_FALSE(HoSharedTestKit::AtLastFrame(kit, "SHIP01_VAO"));
    EXPECT_TRUE(HintButton::ShowsItself(kit, kLever));
    EXPECT_TRUE(HintButton::Shows(kit, kShip, 825, 331, {{187, 115}}));

    PutJar();
    Reenter();
    ExpectLight();
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "SHIP01_VAO"));
    EXPECT_EQ(Scene()->GetJar()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_PUT_BULB"));
    EXPECT_FALSE(Shown("CE-InsideCave-HO_without-jar-patch_f"));
    EXPECT_TRUE(ContentKit::Find(kit, kShip));
    EXPECT_TRUE(ContentKit::Find(kit, kLever));
}

} // namespace CE_InsideCaveHO_test
