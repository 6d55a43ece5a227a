// The museum roof played through the window: the clouds on a seeded generator and the look of a first
// visit; the wire set on the battery (the clamp holding the input), the battery taken once; the
// assistant's video, skipped or watched, which raises the weathercock and gives the assistant back; the
// lightning, with the assistant first and with the battery first, and a lightning left half-seen; the
// elevator game's states as the roof logs them, its way in and, once it is won, the way down to the
// street; everything rebuilt from the player's file; and the ways in from the bonus chapter's hall.
#include "content/bonus_chapter/CE_MuseumRoof.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/LightMap.h"
#include "objects/MovieObj.h"
#include "objects/Sprite.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireRandom.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace CE_MuseumRoof_test {

using Roof = Mire::CE_MuseumRoof;

const char kScene[] = "CE-MuseumRoof";
const char kMuseum[] = "CE-Museum";
const char kStreet[] = "CE-Museum-street-scene";
const char kElevator[] = "CE-MuseumRoof-ElevatorMG";
const char kTableCU[] = "CE-MuseumRoof-TableCU";
const char kTableEntry[] = "TABLE_CU";
const char kNeedHelper[] = "NEED_HELPER";
const char kToGame[] = "CATHCER_MG";
const char kToStreet[] = "CATHCER_MUSEUM_STREET";
const char kBatteryPatch[] = "CE-MuseumRoof_light-battary-patch_f";
const char kRoofRight[] = "CE-MuseumRoof_right_f";
const char kWeathercock[] = "CE-MuseumRoof_weathercock_f";
const char kArbour[] = "CE-MuseumRoof_total-arbor-light_f";
const char kArbourLight[] = "CE-MuseumRoof_arbor-light_lm";
const char kHelperVideo[] = "HELPER_VIDEO";
const char kLightningVideo[] = "LIGHTING_VIDEO";
const char kTableLight[] = "CE-MuseumRoof-TableCU_total-light_Lm";
const char kWithoutWire[] = "CE-MuseumRoof-TableCU_without-wire-patch_f";
const char kClamp[] = "Zagim_VAO";
const char kAddWire[] = "ADD_WIRE";
const char kTakeBattery[] = "TAKE_BATTERY";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {kTableEntry, kNeedHelper,  kToGame,     kToStreet,      kBatteryPatch,
                                            kRoofRight,  kWeathercock, kArbour,     kArbourLight,   kHelperVideo,
                                            kLightningVideo, "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTableCU, {kTableLight, kWithoutWire, kClamp, kAddWire, kTakeBattery}}};

const std::map<std::string, std::pair<float, float>> kCloudSizes = {
    {"IMAGE_Chapter1-museum-roof_cloud1_f", {374, 242}},
    {"IMAGE_Chapter1-museum-roof_cloud2_f", {354, 280}},
    {"IMAGE_Chapter1-museum-roof_cloud3_f", {390, 296}},
    {"IMAGE_Chapter1-museum-roof_cloud4_f", {374, 280}},
    {"IMAGE_Chapter1-museum-roof_cloud5_f", {254, 234}}};

class CE_MuseumRoof : public PlaceFixture<Roof> {
protected:
    CE_MuseumRoof() : PlaceFixture(kScene) {}

    static void SetGameFlag(const wchar_t *key) { Mire::SetGameVarBool(key, true); }
    bool GameFlag(const std::string &key) const { return kit.GameVarFlag(key); }
    // A light map that shows and runs its light cycle (its alpha pulses).
    bool LightOn(const std::string &id) const {
        auto *light = dynamic_cast<Mire::SceneLightMap *>(kit.Object(id));
        return light && !light->IsPaused() && light->mAlpha > 0;
    }
    void WaitForMonologGone() {
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetMonolog(); }, 400));
    }
    // The elevator game's state as its base stores it.
    void SetGameState(int state) { kit.SetGameVarInt(std::string(kElevator) + "_GAME_STATE", state); }
    bool LogFlag(const char *suffix) const { return Flag(std::string(kElevator) + suffix); }
    // The cloud sprites alive on the roof's sky layer.
    std::vector<Mire::Sprite *> Clouds() const {
        std::vector<Mire::Sprite *> clouds;
        for (Mire::BaseGameObj *obj : kit.Scene()->GetObjectLayer(28))
            if (auto *sprite = dynamic_cast<Mire::Sprite *>(obj); sprite && !sprite->IsDead())
                clouds.push_back(sprite);
        return clouds;
    }
    // The roof as a first visit finds it, the table and the assistant aside.
    void ExpectRoofBeforeTheLightning() {
        EXPECT_EQ(Alpha(kArbour), 0);
        EXPECT_EQ(Alpha(kArbourLight), 0);
        EXPECT_FALSE(InPlay(kToStreet));
        EXPECT_TRUE(InPlay(kToGame));
    }
    // The assistant has worked: weathercock up, its catcher gone, the assistant back in the inventory.
    void ExpectAssistantDone() {
        EXPECT_TRUE(Flag("IS_HELPER_WORKED"));
        EXPECT_TRUE(kit.HintTaskDone(350));
        EXPECT_FALSE(InPlay(kNeedHelper));
        EXPECT_EQ(Alpha(kRoofRight), 0);
        EXPECT_EQ(Alpha(kWeathercock), 255);
        EXPECT_TRUE(kit.HasItem("CE-HELP"));
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_FALSE(Scene()->HideSceneLayer);
    }
    // The lightning's cut-scene: running, with its note and sound, then ended through its movie.
    void WatchLightning() {
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(GameFlag("IS_LIGHTING_PLAIED"));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{53});
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_museum_roof/thunder_strike") > 0; }, 200));
        EXPECT_EQ(kit.SfxPlays("CE_museum_roof/thunder_strike"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "CE_museum_roof/thunder_strike"));
        ASSERT_TRUE(kit.EndMovie(kLightningVideo));
        WaitForMonologGone();
        kit.Step(30);
        EXPECT_FALSE(ContentKit::Heard(kit, "CE_museum_roof/thunder_strike")); // stopped with its scene
        EXPECT_EQ(LastRemark(), "BB_CE_MUSEUMROOF_I_CAN_PLAY_MG");
        EXPECT_EQ(Alpha(kArbour), 255);
        EXPECT_TRUE(LightOn(kArbourLight));
        EXPECT_EQ(Input(), 0);
    }
    // The assistant used: its monologue opens and starts the video over the hidden scene layer.
    void UseAssistant() {
        Give("CE-HELP");
        ASSERT_TRUE(kit.UseItemOn("CE-HELP", kNeedHelper)) << kit.refusal;
        kit.Step(5);
        ASSERT_TRUE(kit.MonologueShown());
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->HideSceneLayer; }, 200));
    }
};

TEST_F(CE_MuseumRoof, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_museum_roof.ogg");
    const std::pair<int, const wchar_t *> tasks[] = {{348, L"ADD_WIRE"}, {349, L"TAKE_BATTERY"}, {350, L"CALL_HELPER"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
    ExpectNoBox();
}

// A first visit: rain, the assistant's catcher, the table and the elevator in play, the street's way out
// of play, the weathercock and the arbour's light dark. The eight clouds are drawn from the five cloud
// pictures at their sizes, in the sky's band; the same seeds give the same sky.
TEST_F(CE_MuseumRoof, AFirstVisitAndItsSeededSky) {
    EXPECT_TRUE(InPlay(kNeedHelper));
    EXPECT_TRUE(InPlay(kTableEntry));
    ExpectRoofBeforeTheLightning();
    EXPECT_EQ(Alpha(kWeathercock), 0);
    EXPECT_EQ(Alpha(kRoofRight), 255);
    EXPECT_EQ(Alpha(kBatteryPatch), 0);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(LogFlag("_log_GAME_NOT_STARTED"));

    std::vector<std::pair<float, float>> first;
    for (int visit = 0; visit < 2; ++visit) {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        // Seeded after the start, which seeds both generators from the clock.
        Mire::SeedRandomGenerator(2026);
        Mire::CSeedRand(7);
        Enter();
        const std::vector<Mire::Sprite *> clouds = Clouds();
        ASSERT_EQ(clouds.size(), 8u);
        std::vector<std::pair<float, float>> places;
        for (const Mire::Sprite *cloud : clouds) {
            const auto size = kCloudSizes.find(Mire::NarrowString(cloud->GetImageId()));
            ASSERT_NE(size, kCloudSizes.end()) << Mire::NarrowString(cloud->GetImageId());
            EXPECT_FLOAT_EQ(cloud->mWidth, size->second.first);
            EXPECT_FLOAT_EQ(cloud->mHeight, size->second.second);
            // The band is 0 to 100; a cloud drifts at most 50 up or down on its way.
            EXPECT_GE(cloud->mY, -50);
            EXPECT_LE(cloud->mY, 150);
            places.emplace_back(cloud->mX, cloud->mY);
        }
        if (visit == 0)
            first = places;
        else
            EXPECT_EQ(places, first);
    }
    ExpectNoBox();
}

// The wire on the battery: the empty hand and another item get their remarks; the wire leaves the hand,
// lights the battery and closes the clamp, which holds the input until it ends; then the battery can be
// taken, once, which closes the close-up for good. Every opening shows its remark, and every step is
// rebuilt from the player's file.
TEST_F(CE_MuseumRoof, TheWireLightsTheBatteryWhichIsTakenOnce) {
    ContentKit::OnlyTasksLeft(kit, {348, 349, 350});
    Give("CE-WIRE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 348));
    ASSERT_TRUE(Open(kTableEntry, kTableCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUMROOF_TABLE_CU_OPEN");
    EXPECT_FALSE(InPlay(kTakeBattery));
    EXPECT_EQ(Alpha(kTableLight), 0);
    EXPECT_EQ(Alpha(kWithoutWire), 255);
    EXPECT_EQ(RemarkFor("NOTHING", kAddWire), "BB_CE_MUSEUMROOF_ADD_WIRE_CU");
    EXPECT_EQ(RemarkFor("CE-HELP", kAddWire), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CE-HELP"));

    ASSERT_TRUE(kit.UseItemOn("CE-WIRE", kAddWire)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(kit.SfxPlays("CE_museum_roof/battery"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(Flag("IS_WIRE_ADDED"));
    EXPECT_TRUE(kit.HintTaskDone(348));
    EXPECT_EQ(Input(), 1);
    ASSERT_NE(ContentKit::Anim(kit, kClamp), nullptr);
    EXPECT_TRUE(ContentKit::Anim(kit, kClamp)->IsPlaying());
    kit.Step(40);
    EXPECT_TRUE(LightOn(kTableLight));
    EXPECT_EQ(Alpha(kWithoutWire), 0);
    EXPECT_EQ(Input(), 1);
    EXPECT_FALSE(kit.Click(kTakeBattery));
    ASSERT_TRUE(kit.EndVertexAnimation(kClamp));
    kit.Step(10);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(InPlay(kAddWire));
    EXPECT_TRUE(InPlay(kTakeBattery));
    EXPECT_EQ(Alpha(kBatteryPatch), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 349));

    // Rebuilt: the remark again, the clamp closed, the battery lit and waiting.
    Reenter();
    EXPECT_FALSE(kit.HasItem("CE-WIRE"));
    EXPECT_EQ(Alpha(kBatteryPatch), 255);
    ASSERT_TRUE(Open(kTableEntry, kTableCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_MUSEUMROOF_TABLE_CU_OPEN");
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, kClamp));
    EXPECT_TRUE(LightOn(kTableLight));
    EXPECT_EQ(Alpha(kWithoutWire), 0);
    EXPECT_FALSE(InPlay(kAddWire));
    EXPECT_TRUE(InPlay(kTakeBattery));

    ASSERT_TRUE(kit.Click(kTakeBattery)) << kit.refusal;
    kit.Click(kTakeBattery); // a second click while the close-up closes
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-BATTERY"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_TRUE(Flag("IS_BATTERY_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(349));
    EXPECT_EQ(Alpha(kBatteryPatch), 0);
    EXPECT_FALSE(InPlay(kTableEntry));
    // One battery only: taken away once, none is left.
    ASSERT_TRUE(kit.Inventory()->RemoveItem(L"CE-BATTERY"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
    EXPECT_FALSE(kit.HasItem("CE-BATTERY"));
    Give("CE-BATTERY");

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-BATTERY"));
    EXPECT_FALSE(InPlay(kTableEntry));
    EXPECT_FALSE(kit.Click(kTableEntry));
    EXPECT_EQ(Alpha(kBatteryPatch), 0);
    ExpectNoBox();
}

// The assistant's video: the empty hand and another item get their remarks. With the assistant the video
// plays above the hidden scene layer with its sound, the roof taking no clicks; watched to its end or
// skipped, it leaves the same roof: the weathercock up, task 350, the assistant back in the inventory.
// Without the battery in the elevator no lightning follows.
TEST_F(CE_MuseumRoof, TheAssistantRaisesTheWeathercockWatchedOrSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        ContentKit::OnlyTasksLeft(kit, {348, 349, 350});
        Enter();
        Give("CE-WIRE");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 348));
        EXPECT_EQ(RemarkFor("NOTHING", kNeedHelper), "BB_CE_MUSEUMROOF_I_NEED_HELP");
        EXPECT_EQ(RemarkFor("CE-WIRE", kNeedHelper), "bb_you_must_try_something_else");
        EXPECT_FALSE(Flag("IS_HELPER_WORKED"));

        UseAssistant();
        ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Shown(kit, kHelperVideo); }, 200));
        Mire::BaseGameObj *movie = kit.Object(kHelperVideo);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->mGuiLayer, 1);
        EXPECT_EQ(kit.SfxPlays("CE_museum_roof/helper_03"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "CE_museum_roof/helper_03"));
        EXPECT_FALSE(kit.Click(kTableEntry));
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(kHelperVideo));
        WaitForMonologGone();
        kit.Step(60);
        EXPECT_FALSE(ContentKit::Heard(kit, "CE_museum_roof/helper_03")); // stopped with its scene
        ExpectAssistantDone();
        // Its video let go at once.
        auto *video = dynamic_cast<Mire::MovieObj *>(kit.Object(kHelperVideo));
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->GetMovie(), nullptr);
        EXPECT_EQ(Input(), 0);
        EXPECT_FALSE(GameFlag("IS_LIGHTING_PLAIED"));
        ExpectRoofBeforeTheLightning();
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 348));
    }
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    ExpectAssistantDone();
    ExpectRoofBeforeTheLightning();
    ExpectNoBox();
}

// The lightning needs the assistant and the battery in the elevator. Assistant first: nothing until the
// roof is entered with the battery in; then the lightning plays once. Battery first: the lightning
// follows the assistant's video at once. A lightning left before its end counts as struck.
TEST_F(CE_MuseumRoof, TheLightningWithTheAssistantFirstOrTheBatteryFirst) {
    // The assistant first.
    SetFlag("IS_HELPER_WORKED");
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    SetGameFlag(L"IS_BATTERY_ADDED_TO_MG");
    Reenter();
    WatchLightning();
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Alpha(kArbour), 255);
    EXPECT_TRUE(LightOn(kArbourLight));
    EXPECT_EQ(kit.SfxPlays("CE_museum_roof/thunder_strike"), 0);

    // The battery first.
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    SetGameFlag(L"IS_BATTERY_ADDED_TO_MG");
    Enter();
    EXPECT_FALSE(kit.MonologueShown());
    UseAssistant();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.EndMovie(kHelperVideo); }, 200));
    ASSERT_TRUE(kit.StepUntil([&] { return GameFlag("IS_LIGHTING_PLAIED"); }, 400));
    EXPECT_TRUE(Flag("IS_HELPER_WORKED"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 100));
    WatchLightning();
    ExpectAssistantDone();

    // Left halfway: struck all the same.
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    SetFlag("IS_HELPER_WORKED");
    SetGameFlag(L"IS_BATTERY_ADDED_TO_MG");
    Enter();
    ASSERT_TRUE(kit.MonologueShown());
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(GameFlag("IS_LIGHTING_PLAIED"));
    EXPECT_EQ(Alpha(kArbour), 255);
    ExpectNoBox();
}

// The elevator game's state, logged once a state: won, it is noted the first time only and the roof then
// offers the way down to the street instead of the game; skipped (3 or 4) it only leaves its log mark.
TEST_F(CE_MuseumRoof, TheElevatorsStateAndTheWayDownToTheStreet) {
    for (const int state : {3, 4}) {
        SCOPED_TRACE(state);
        SetGameState(state);
        Reenter();
        EXPECT_TRUE(LogFlag(state == 3 ? "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"
                                       : "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"));
        EXPECT_FALSE(Flag("IS_MG_WIN"));
        EXPECT_TRUE(InPlay(kToGame));
        EXPECT_FALSE(InPlay(kToStreet));
    }
    SetGameState(0);
    Reenter();
    EXPECT_TRUE(LogFlag("_log_GAME_IN_PROCESS"));
    EXPECT_FALSE(kit.HintPathOpen(kScene, kStreet));

    SetGameState(1);
    Reenter();
    EXPECT_TRUE(LogFlag("_log_GAME_WIN"));
    EXPECT_TRUE(Flag("IS_MG_WIN"));
    EXPECT_FALSE(InPlay(kToGame));
    EXPECT_TRUE(InPlay(kToStreet));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kStreet));
    // Seen once: a later change of the flag is the roof's own, and it keeps it.
    Mire::SetGameVarBool(L"CE-MuseumRoof_IS_MG_WIN", false);
    Reenter();
    EXPECT_FALSE(Flag("IS_MG_WIN"));
    EXPECT_TRUE(InPlay(kToGame));
    Mire::SetGameVarBool(L"CE-MuseumRoof_IS_MG_WIN", true);
    Reenter();
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToStreet, kStreet));
    ExpectNoBox();
}

// Walking in as a player: through the bonus chapter's hall door, which starts the roof afresh, where the
// hint points at the table with the wire in hand; in the story, with only the elevator's tasks left, the
// hint points at the way to it, which leads into the game, whose way back leads here again. The roof's own
// way back leads into the museum.
TEST_F(CE_MuseumRoof, WalkingInThroughTheBonusHallAndIntoTheElevator) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        ContentKit::OnlyTasksLeft(kit, {348, 349, 350, 422, 423});
    }));
    kit.Step(50);
    Give("CE-WIRE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 348));
    ExpectNoBox();

    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ContentKit::OnlyTasksLeft(kit, {422, 423});
    Enter();
    Give("CE-BATTERY");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToGame, kElevator));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kMuseum));
    ExpectNoBox();
}

} // namespace CE_MuseumRoof_test
