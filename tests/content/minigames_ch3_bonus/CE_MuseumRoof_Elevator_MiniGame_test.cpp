// The museum roof's elevator panel played through the window: the battery put in before and after the
// roof's lightning; the board's shortest lightable chains, computed here from the link table, lit lamp by
// lamp to the win and down to the museum street; a seventeenth lamp refused; a cut chain switching off
// what no longer reaches "A1"; the reset lever; the skip; a solved panel entered again; and the ways in
// from the roof and from the hall of mini-games.
#include "content/minigames_ch3_bonus/CE_MuseumRoof_Elevator_MiniGame.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/LightMap.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace CE_MuseumRoof_Elevator_MiniGame_test {

using Game = Mire::CE_MuseumRoof_Elevator_MiniGame;
using Chain = std::vector<std::string>;

const char kScene[] = "CE-MuseumRoof-ElevatorMG";
const char kRoof[] = "CE-MuseumRoof";
const char kStreet[] = "CE-Museum-street-scene";
const char kLever[] = "CE-MuseumRoof-ElevatorMG_reset-lever-programmer-animation_f";
const char kCounter[] = "TEXT_BOX_1";
const char kNoBattery[] = "TEXT_BOX_2";
const char kEmptySlot[] = "CE-MuseumRoof-ElevatorMG_without-battery_f";
const char kEndLight[] = "CE-MuseumRoof-ElevatorMG_end-light_lm2";
const char kToStreet[] = "CATHCER_TELEPORT_TO_MUSEM_STREET";
const char *const kMarks[] = {"CE-MuseumRoof-ElevatorMG_for-first-five-steps_f",
                              "CE-MuseumRoof-ElevatorMG_for-second-five-steps_f",
                              "CE-MuseumRoof-ElevatorMG_for-third-five-steps_f"};

// The board's links, typed from the game's description: a lamp lights next to a lit lamp of its own list,
// and the win follows the lists from "A1" to "E8".
const std::map<std::string, std::vector<std::string>> kBoard = {
    {"A1", {"B1"}},       {"A2", {"B2", "A3"}},       {"A3", {"A2", "A4"}},       {"A4", {"A3", "B4"}},
    {"A5", {"B5", "A6"}}, {"A6", {"A5", "B6", "A7"}}, {"A7", {"A6", "A8"}},       {"A8", {"A7", "B8"}},
    {"B1", {"A1", "B3", "C1"}}, {"B2", {"B1", "A2"}}, {"B3", {"C3", "B4"}},       {"B4", {"B3", "A4", "B5"}},
    {"B5", {"B4", "A5"}}, {"B6", {"A6", "C6"}},       {"B7", {"C7", "B8"}},       {"B8", {"B7", "A8"}},
    {"C1", {"B1", "C2"}}, {"C2", {"C1", "D2"}},       {"C3", {"B3", "C4"}},       {"C4", {"C3", "D4"}},
    {"C5", {"D5", "C6"}}, {"C6", {"C5", "B6"}},       {"C7", {"B7", "C8", "D7"}}, {"C8", {"C7", "D8"}},
    {"D1", {"D2", "E1"}}, {"D2", {"D1", "C2", "D3"}}, {"D3", {"D2", "E3", "D4"}}, {"D4", {"D3", "C4", "D5"}},
    {"D5", {"D4", "E5", "C5"}}, {"D6", {"E6", "D7"}}, {"D7", {"D6", "C7", "E7"}}, {"D8", {"C8", "E8"}},
    {"E1", {"D1", "E2"}}, {"E2", {"E1", "E3"}},       {"E3", {"E2", "D3"}},       {"E4", {"E5"}},
    {"E5", {"E4", "D5", "E6"}}, {"E6", {"E5", "D6", "E7"}}, {"E7", {"E6", "D7"}}, {"E8", {"D8"}},
};

// The order in which a player can light the set from "A1", each lamp next to one already lit; empty when
// some lamp of the set can never be lit.
Chain LightingOrder(const Chain &lamps) {
    std::set<std::string> lit = {"A1"};
    Chain order;
    for (bool progress = true; progress;) {
        progress = false;
        for (const std::string &lamp : lamps) {
            if (lit.count(lamp)) continue;
            const std::vector<std::string> &list = kBoard.at(lamp);
            if (std::none_of(list.begin(), list.end(), [&](const std::string &n) { return lit.count(n) > 0; }))
                continue;
            lit.insert(lamp);
            order.push_back(lamp);
            progress = true;
        }
    }
    return order.size() + 1 == lamps.size() ? order : Chain();
}

// Every simple path from "A1" to "E8" along the lists that a player can light, with at most maxLamps lamps.
std::vector<Chain> LightableChains(size_t maxLamps) {
    std::vector<Chain> found;
    Chain path = {"A1"};
    std::function<void()> walk = [&] {
        if (path.back() == "E8") {
            if (!LightingOrder(path).empty()) found.push_back(path);
            return;
        }
        if (path.size() == maxLamps) return;
        for (const std::string &next : kBoard.at(path.back())) {
            if (std::find(path.begin(), path.end(), next) != path.end()) continue;
            path.push_back(next);
            walk();
            path.pop_back();
        }
    };
    walk();
    return found;
}

// The shortest lightable chains of the board.
std::vector<Chain> ShortestChains() {
    for (size_t lamps = 2; lamps <= kBoard.size(); ++lamps)
        if (std::vector<Chain> chains = LightableChains(lamps); !chains.empty()) return chains;
    return {};
}

class CE_MuseumRoof_Elevator_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_MuseumRoof_Elevator_MiniGame() : SceneFixture(kScene) {}

    int State() const { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    static void BatteryIn() { Mire::SetGameVarBool(L"IS_BATTERY_ADDED_TO_MG", true); }
    static void LightningStruck() { Mire::SetGameVarBool(L"IS_LIGHTING_PLAIED", true); }
    // The battery in and the lightning struck: the board in play on the next entry.
    void StartPlay() {
        BatteryIn();
        LightningStruck();
        Reenter();
        ASSERT_EQ(State(), 0);
    }
    Game::Lamp *Lamp(const std::string &name) const { return Scene()->FindLamp(name); }
    bool Lit(const std::string &name) const { return Lamp(name) && Lamp(name)->IsLit(); }
    std::vector<std::string> LitLamps() const {
        std::vector<std::string> lit;
        for (const Game::Lamp *lamp : Scene()->GetLamps())
            if (lamp->IsLit()) lit.push_back(lamp->GetLampName());
        std::sort(lit.begin(), lit.end());
        return lit;
    }
    // A click on the lamp where the player sees it: its light, which lies in front of it.
    bool ClickLamp(const std::string &name) {
        Game::Lamp *lamp = Lamp(name);
        if (!lamp || !lamp->GetGlow()) return false;
        const bool clicked = kit.ClickObject(lamp->GetGlow());
        kit.Step(5);
        return clicked;
    }
    void LightInOrder(const Chain &order) {
        for (const std::string &name : order)
            ASSERT_TRUE(ClickLamp(name)) << name << ": " << kit.refusal;
    }
    std::string Counter() const {
        auto *text = dynamic_cast<Mire::Text *>(kit.Object(kCounter));
        return text ? Mire::NarrowString(text->GetText()) : std::string("missing");
    }
    // A light map that shows and runs its light cycle (its alpha pulses).
    bool LightOn(const std::string &id) const {
        auto *light = dynamic_cast<Mire::SceneLightMap *>(kit.Object(id));
        return light && !light->IsPaused() && light->mAlpha > 0;
    }
    bool LampSaved(const std::string &name) const { return ContentKit::SceneFlag(kScene, "LAMP_DATA_" + name); }
    bool LeftFor(const std::string &scene) const { return kit.Manager()->GetRequestedId() == scene; }
    void ExpectNoBoxes() const {
        EXPECT_EQ(kit.BoxesNaming({"Lamp", "IMAGE", "Elevator", "TEXT_BOX", "CATHCER"}), std::vector<std::string>());
    }
};

TEST_F(CE_MuseumRoof_Elevator_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {kLever, kCounter, kNoBattery, kEmptySlot, kEndLight, kToStreet};
    ids.insert(ids.end(), std::begin(kMarks), std::end(kMarks));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    // Forty lamps, each with its column's picture and light at the column's size.
    const std::map<char, std::pair<float, float>> glowSizes = {
        {'A', {78, 72}}, {'B', {80, 68}}, {'C', {80, 72}}, {'D', {88, 82}}, {'E', {94, 82}}};
    ASSERT_EQ(Scene()->GetLamps().size(), kBoard.size());
    for (const auto &[name, list] : kBoard) {
        const Game::Lamp *lamp = Lamp(name);
        ASSERT_NE(lamp, nullptr) << name;
        EXPECT_EQ(Mire::NarrowString(lamp->GetImageId()), "IMAGE_" + name.substr(0, 1)) << name;
        ASSERT_NE(lamp->GetGlow(), nullptr) << name;
        EXPECT_EQ(Mire::NarrowString(lamp->GetGlow()->GetImageId()), "IMAGE_" + name.substr(0, 1) + "_lm") << name;
        EXPECT_FLOAT_EQ(lamp->GetGlow()->mWidth, glowSizes.at(name[0]).first) << name;
        EXPECT_FLOAT_EQ(lamp->GetGlow()->mHeight, glowSizes.at(name[0]).second) << name;
        EXPECT_EQ(lamp->GetNeighbours().size(), list.size()) << name;
    }
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_museum_roof.ogg");
    const std::pair<int, const wchar_t *> tasks[] = {{422, L"Add batarry"}, {423, L"Play"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
    ExpectNoBoxes();
}

// The board's shortest lightable chains have sixteen lamps, "A1" included, and differ only between "E6"
// and "D7", through "E7" or through "D6": exactly what the battery allows.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, TheShortestChainsFitTheBattery) {
    const std::vector<Chain> chains = ShortestChains();
    ASSERT_EQ(chains.size(), 2u);
    std::set<std::string> through;
    for (const Chain &chain : chains) {
        EXPECT_EQ(chain.size(), size_t(Game::kMaxLit));
        for (const char *lamp : {"E7", "D6"})
            if (std::find(chain.begin(), chain.end(), lamp) != chain.end()) through.insert(lamp);
    }
    EXPECT_EQ(through, (std::set<std::string>{"D6", "E7"}));
}

// A lamp shows only once it is lit, so the board draws every lamp where it stands: with the battery in,
// each unlit lamp lies over a picture of its own on the board, and the player sees where the next lamp of
// a chain is to be clicked. (Before, the board showed "A1" alone, and nothing told the player where any
// other lamp was.)
TEST_F(CE_MuseumRoof_Elevator_MiniGame, EveryLampIsSeenOnTheBoardBeforeItIsLit) {
    StartPlay();
    ASSERT_TRUE(Lit("A1"));
    std::vector<std::string> unseen;
    for (const Game::Lamp *lamp : Scene()->GetLamps()) {
        if (lamp->IsLit()) continue;
        const bool seen = std::any_of(Scene()->GetObjectList().begin(), Scene()->GetObjectList().end(), [&](Mire::BaseGameObj *obj) {
            auto *picture = dynamic_cast<Mire::Sprite *>(obj);
            // A picture drawn under the lamp, no larger than a lamp's place on the board.
            return picture && picture != lamp && picture != lamp->GetGlow() && picture->GetImage() && picture->mVisible &&
                   picture->mAlpha > 0 && picture->mWidth <= 2 * lamp->mWidth && picture->mHeight <= 2 * lamp->mHeight &&
                   std::abs(picture->mX - lamp->mX) < picture->mWidth / 2 && std::abs(picture->mY - lamp->mY) < picture->mHeight / 2;
        });
        if (!seen) unseen.push_back(lamp->GetLampName());
    }
    EXPECT_EQ(unseen.size(), 0u) << unseen.size() << " lamps unseen, the first " << (unseen.empty() ? "" : unseen.front());
    // The pictures only show the lamps: a click there still lights the lamp next to "A1".
    EXPECT_TRUE(ClickLamp("B1"));
    EXPECT_TRUE(Lit("B1"));
}

// Entered first, the battery's slot covers the board: the empty hand and another item get their remarks.
// Put in before the lightning, the battery lights "A1" and sends the player back to the roof; the panel
// then waits for energy. After the lightning the board is in play on entry.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, TheBatteryBeforeTheLightning) {
    EXPECT_EQ(State(), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(ContentKit::Alpha(kit, kEmptySlot), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, kNoBattery), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, kCounter), 0);
    EXPECT_FALSE(Lit("A1"));
    EXPECT_FALSE(ClickLamp("B1"));
    ContentKit::GiveItem(kit, "CE-HELP");
    const std::pair<const char *, const char *> refused[] = {{"NOTHING", "bb_there_is_an_item_missing_here"},
                                                             {"CE-HELP", "bb_you_must_try_something_else"}};
    for (const auto &[item, remark] : refused) {
        kit.remarks.clear();
        ContentKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{remark}) << item;
        if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
        kit.Step(30);
    }

    ContentKit::GiveItem(kit, "CE-BATTERY");
    ContentKit::ClickWithItem(kit, "CE-BATTERY", Scene()->GetApplyObj());
    EXPECT_EQ(kit.SfxPlays("CE_museum_roof/insert_battery"), 1);
    EXPECT_TRUE(kit.GameVarFlag("IS_BATTERY_ADDED_TO_MG"));
    EXPECT_TRUE(kit.HintTaskDone(422));
    EXPECT_TRUE(LeftFor(kRoof));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kRoof; }, 300));
    EXPECT_FALSE(kit.HasItem("CE-BATTERY"));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE", 2), 2);

    // Back without the lightning: "A1" lit, the slot still over the board, and the battery wants energy.
    Reenter();
    EXPECT_EQ(State(), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    kit.Step(60);
    EXPECT_TRUE(Lit("A1"));
    EXPECT_EQ(ContentKit::Alpha(kit, kEmptySlot), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, kCounter), 255);
    for (const char *mark : kMarks)
        EXPECT_EQ(ContentKit::Alpha(kit, mark), 0) << mark;
    kit.remarks.clear();
    ContentKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_CE_MUSEUM_ROOF_MG_NEED_ENERGY"});
    EXPECT_FALSE(LampSaved("A1"));

    LightningStruck();
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_TRUE(Lit("A1"));
    EXPECT_EQ(Counter(), "15");
    EXPECT_TRUE(ClickLamp("B1"));
    EXPECT_TRUE(Lit("B1"));
    ExpectNoBoxes();
}

// After the lightning the battery starts the board at once: the slot is gone and the lamps take clicks.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, TheBatteryAfterTheLightning) {
    LightningStruck();
    ContentKit::GiveItem(kit, "CE-BATTERY");
    ContentKit::ClickWithItem(kit, "CE-BATTERY", Scene()->GetApplyObj());
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    kit.Step(10);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(kit.SceneId(), kScene);
    EXPECT_TRUE(Lit("A1"));
    EXPECT_TRUE(ClickLamp("B1"));
    EXPECT_EQ(LitLamps(), (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(Counter(), "14");
    ExpectNoBoxes();
}

// Each computed chain, lit lamp by lamp as a player can, counts down to 0 and wins: the win sound, the
// elevator's light, task 423, the board blocked, and 1.5 s later the way down to the street. Entered again,
// the solved panel shows its chain and leaves for the street at once.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, AComputedChainWinsAndLeadsToTheStreet) {
    const std::vector<Chain> chains = ShortestChains();
    ASSERT_EQ(chains.size(), 2u);
    for (const Chain &chain : chains) {
        SCOPED_TRACE(chain[10]);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        StartPlay();
        const Chain order = LightingOrder(chain);
        ASSERT_EQ(order.size(), 15u);
        // A lamp with no lit lamp in its list stays dark.
        EXPECT_TRUE(ClickLamp(order[1]));
        EXPECT_FALSE(Lit(order[1]));
        LightInOrder(Chain(order.begin(), order.end() - 1));
        EXPECT_EQ(Counter(), "1");
        EXPECT_EQ(State(), 0);
        // Fifteen lamps lit: two marks spent, the third still there.
        kit.Step(60);
        EXPECT_EQ(ContentKit::Alpha(kit, kMarks[0]), 0);
        EXPECT_EQ(ContentKit::Alpha(kit, kMarks[1]), 0);
        EXPECT_EQ(ContentKit::Alpha(kit, kMarks[2]), 255);
        const double won = kit.Scene()->GetGuiClock();
        ASSERT_TRUE(ClickLamp(order.back()));
        EXPECT_EQ(Counter(), "0");
        EXPECT_EQ(State(), 1);
        EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
        EXPECT_EQ(kit.SfxPlays("CE_museum_roof/mg_button"), 15);
        EXPECT_TRUE(kit.HintTaskDone(423));
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        kit.Step(60);
        EXPECT_TRUE(LightOn(kEndLight));
        EXPECT_EQ(ContentKit::Alpha(kit, kMarks[2]), 0);
        for (const std::string &lamp : chain)
            EXPECT_EQ(LampSaved(lamp), lamp != "A1") << lamp;
        ASSERT_TRUE(kit.StepUntil([&] { return LeftFor(kStreet); }, 300));
        EXPECT_NEAR(kit.Scene()->GetGuiClock() - won, 1.5, 0.03);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStreet; }, 300));
        ExpectNoBoxes();
    }

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    std::vector<std::string> saved(chains.back().begin() + 1, chains.back().end());
    std::sort(saved.begin(), saved.end());
    std::vector<std::string> lit = LitLamps();
    EXPECT_EQ(lit, saved);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftFor(kStreet); }, 60));
}

// Sixteen lamps lit without the chain closed: the counter shows 0 and a seventeenth lamp is refused with
// the battery's remark, nothing changed.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, ASeventeenthLampIsRefused) {
    StartPlay();
    const Chain chain = ShortestChains().front();
    Chain order = LightingOrder(chain);
    const std::string last = order.back();
    order.pop_back();
    // One lamp off the chain, next to a lit one ("E4" lists "E5").
    LightInOrder(order);
    ASSERT_TRUE(ClickLamp("E4"));
    ASSERT_EQ(LitLamps().size(), 16u);
    EXPECT_EQ(Counter(), "0");
    const int presses = kit.SfxPlays("CE_museum_roof/mg_button");
    kit.remarks.clear();
    ASSERT_TRUE(ClickLamp(last));
    EXPECT_FALSE(Lit(last));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_CE_MUSEUM_ROOF_ELEVATOR_MG_NOT_ENOUGH_BATTERY"});
    EXPECT_EQ(kit.SfxPlays("CE_museum_roof/mg_button"), presses);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(LitLamps().size(), 16u);
    // Freed by switching the stray lamp off, the last lamp wins.
    ASSERT_TRUE(ClickLamp("E4"));
    ASSERT_TRUE(ClickLamp(last));
    EXPECT_EQ(State(), 1);
}

// Switching off a lamp in the middle of a lit chain switches off, in the same click, every lamp that no
// longer reaches "A1" through lit lamps, and keeps those that still do; the player's file keeps the
// board. "A1" never goes off and is never saved.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, CuttingAChainSwitchesOffWhatNoLongerReachesA1) {
    StartPlay();
    const Chain chain = ShortestChains().front();
    const Chain order = LightingOrder(chain);
    LightInOrder(Chain(order.begin(), order.begin() + 10));
    // A branch off the chain that hangs on "D3", and one on "D5".
    ASSERT_TRUE(ClickLamp("E3"));
    ASSERT_TRUE(ClickLamp("C5"));
    ASSERT_EQ(LitLamps().size(), 13u);
    ASSERT_TRUE(Lit("D4"));

    ASSERT_TRUE(ClickLamp("D4"));
    kit.Step(60);
    std::vector<std::string> expected = {"A1", "B1", "C1", "C2", "D2", "D3", "E3"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LitLamps(), expected);
    for (const std::string &lamp : chain)
        EXPECT_EQ(LampSaved(lamp), lamp != "A1" && Lit(lamp)) << lamp;
    EXPECT_EQ(Counter(), "9");

    ASSERT_TRUE(ClickLamp("A1"));
    EXPECT_TRUE(Lit("A1"));
    EXPECT_FALSE(LampSaved("A1"));
    Reenter();
    EXPECT_EQ(LitLamps(), expected);
    EXPECT_EQ(Counter(), "9");
}

// The reset lever switches every lamp off but "A1", with its sound and the board blocked for half a
// second; the lever turns down and back.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, ResetKeepsA1) {
    StartPlay();
    const Chain order = LightingOrder(ShortestChains().front());
    LightInOrder(Chain(order.begin(), order.begin() + 6));
    Game::Valve *lever = Scene()->GetValve();
    ASSERT_NE(lever, nullptr);
    const float home = lever->mRotation;
    ASSERT_TRUE(kit.Click(kLever)) << kit.refusal;
    const double pressed = kit.Scene()->GetGuiClock();
    EXPECT_EQ(kit.SfxPlays("CE_museum_roof/reset_mg"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(LitLamps(), std::vector<std::string>{"A1"});
    EXPECT_EQ(Counter(), "15");
    EXPECT_TRUE(lever->IsBusy());
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - pressed, 0.5, 0.03);
    // Down in 0.6 s, then back home in as long.
    ASSERT_TRUE(kit.StepUntil([&] { return !lever->IsBusy(); }, 100));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - pressed, 0.6, 0.03);
    EXPECT_NEAR(lever->mRotation, -90, 1);
    kit.Step(70);
    EXPECT_NEAR(lever->mRotation, home, 0.01);
    for (const std::string &lamp : order)
        EXPECT_FALSE(LampSaved(lamp)) << lamp;
    EXPECT_TRUE(ClickLamp("B1"));
    EXPECT_TRUE(Lit("B1"));
}

// The skip lights a shortest chain and wins as play does.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, TheSkipLightsAShortestChain) {
    StartPlay();
    ASSERT_TRUE(ClickLamp("B1"));
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    kit.Step(60);
    Chain lit = LitLamps();
    bool isShortest = false;
    for (Chain chain : ShortestChains()) {
        std::sort(chain.begin(), chain.end());
        isShortest = isShortest || chain == lit;
    }
    EXPECT_TRUE(isShortest);
    EXPECT_EQ(Counter(), "0");
    EXPECT_TRUE(kit.HintTaskDone(423));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStreet; }, 300));
}

// The ways in: from the roof through its elevator, and from the hall of mini-games; the way back leads to
// where the player came from: the roof, the hall.
TEST_F(CE_MuseumRoof_Elevator_MiniGame, EnteredFromTheRoofAndFromTheHall) {
    ASSERT_TRUE(kit.EnterScene(kRoof));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_MG", kScene));
    kit.Step(50);
    EXPECT_NE(Scene()->GetApplyObj(), nullptr);
    MiniGamePlay::LeaveThroughBackCatcher(kit);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kRoof; }, 300));
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames2_to_CE_MuseumRoof_ElevatorMG", kScene,
                                                  "PH_MiniGames2"),
              "PH_MiniGames2");
    ExpectNoBoxes();
}

} // namespace CE_MuseumRoof_Elevator_MiniGame_test
