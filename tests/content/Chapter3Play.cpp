#include "tests/content/Chapter3Play.h"

#include "content/hidden_object/Chapter1_StreetBeforeStationHO.h"
#include "content/hidden_object/Chapter3_Garage_CarHO.h"
#include "content/hidden_object/Chapter3_PierHO.h"
#include "content/hidden_object/Chapter3_RadiostationHO.h"
#include "content/minigames_ch3_bonus/Chapter3_MorganaDevice_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_UndergroudLake_MiniGame.h"
#include "content/minigames_ch3_bonus/PhotoAlbumMiniGame.h"
#include "objects/MovieObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ContentKit {

namespace {

// Every object of the list still named on the panel, found where it lies.
void FindListed(SceneKit::Kit &kit, const std::vector<std::string> &ids) {
    for (const std::string &id : ids) {
        if (PanelLineOf(kit, id) < 0) continue;
        ASSERT_TRUE(Find(kit, id)) << id << ": " << kit.refusal;
    }
}

// A click through the window on what the player sees under the id, then the short fades it starts.
void Press(SceneKit::Kit &kit, const std::string &id) {
    ASSERT_TRUE(kit.ClickObject(ShownObject(kit, id))) << id << ": " << kit.refusal;
    kit.Step(30);
}

void ClickAndWait(SceneKit::Kit &kit, const std::string &catcher) {
    ASSERT_TRUE(kit.Click(catcher)) << catcher << ": " << kit.refusal;
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
}

// A piece picked up with a click and dropped with a click where its target lies (over what its cover
// lays on the scene); the input comes back after what the drop starts.
void CarryByClicks(SceneKit::Kit &kit, const std::string &piece, const std::string &target) {
    Press(kit, piece);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(target, x, y)) << target;
    kit.ClickAt(x, y);
    kit.Step(30);
    ASSERT_TRUE(WaitForInput(kit)) << piece;
    kit.Step(50);
}

Mire::Chapter3_PierHO *PierSearch(SceneKit::Kit &kit) { return dynamic_cast<Mire::Chapter3_PierHO *>(kit.Scene()); }

const std::string kPier = "CH3-Pier-HOdouble_";
const std::string kCar = "CH3-Garage-CarHOdouble_";
const std::string kEnto = "CH3-EntomologistHouse-HOdouble_";

} // namespace

void PlayThePierSearch(SceneKit::Kit &kit) {
    Mire::Chapter3_PierHO *search = PierSearch(kit);
    ASSERT_NE(search, nullptr);
    FindListed(kit, {"inv_CH3-FIGURE-1-BUTTERFLY_o", kPier + "watermalon-ho1_o", kPier + "star-ho1_o",
                     kPier + "cherry-ho1_o", kPier + "horse-ho1_o", kPier + "trumpet-ho1_o",
                     kPier + "number-35-ho1_o", kPier + "number-99-ho1_o", kPier + "picture-ho1_o",
                     kPier + "frog-ho1_o"});
    ASSERT_TRUE(Carry(kit, search->GetButton(), "CATHCER_BUTTON"));
    ASSERT_TRUE(kit.Click("CATHCER_BUTTON")) << kit.refusal;
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(30);
    ASSERT_TRUE(Find(kit, kPier + "-rab-ho1_o")) << kit.refusal;
    ASSERT_TRUE(Carry(kit, search->GetRightBoard(), "CATHCER_KASATKA"));
    ASSERT_TRUE(Carry(kit, search->GetLeftBoard(), "CATHCER_KASATKA"));
    ASSERT_TRUE(Find(kit, kPier + "assembled-grampus-ho1_o")) << kit.refusal;
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayThePierSearchAgain(SceneKit::Kit &kit) {
    Mire::Chapter3_PierHO *search = PierSearch(kit);
    ASSERT_NE(search, nullptr);
    FindListed(kit, {"inv_CH3-FIGURE-1-SPIDER_o", kPier + "beetle-ho2_o", kPier + "digit-2-ho2_o",
                     kPier + "cat-ho2_o", kPier + "deer-ho2_o", kPier + "dragonfly-ho2_o", kPier + "shell-ho2_o",
                     kPier + "globe-ho2_o", kPier + "feather-ho2_o", kPier + "flower-ho2_o",
                     kPier + "origami-ho2_o"});
    ASSERT_TRUE(Carry(kit, search->GetFish(), "CATHCER_PUTFISH"));
    ASSERT_TRUE(Find(kit, kPier + "gull-click-zone-ho2_o")) << kit.refusal;
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheGarageSearch(SceneKit::Kit &kit) {
    auto *search = dynamic_cast<Mire::Chapter3_Garage_CarHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    ClickAndWait(kit, "CATHCER_COOKIES");
    ClickAndWait(kit, "CATHCER_COMPARTMENT");
    ASSERT_TRUE(DropOn(kit, search->GetFurs(), "CATHCER_LIPS"));
    ASSERT_TRUE(WaitForInput(kit));
    ASSERT_TRUE(kit.StepUntil([&] { return Alpha(kit, kCar + "imprint-of-lips-ho1_o") == 255; }, 300));
    FindListed(kit, {"inv_CH3-FUEL-HOSE_o", kCar + "boomerang-ho1_o", kCar + "ring-ho1_o", kCar + "star-ho1_o",
                     kCar + "whistle-ho1_o", kCar + "imprint-of-lips-ho1_o", kCar + "horse-ho1_o",
                     kCar + "black-cat-ho1_o", kCar + "hanger-ho1_o", kCar + "billiard-ball-ho1_o",
                     kCar + "thermometer-ho1_o", kCar + "glasses-ho1_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheGarageSearchAgain(SceneKit::Kit &kit) {
    ClickAndWait(kit, "CATHCER_HANDLE");
    ClickAndWait(kit, "CATHCER_CUP");
    FindListed(kit, {"inv_CH3-TRACING-PAPER_o", kCar + "anchor-ho2_o", kCar + "airplane-ho2_o",
                     kCar + "dice-ho2_o", kCar + "wrench-ho2_o", kCar + "spoon-ho2_o", kCar + "apple-ho2_o",
                     kCar + "thread-ho2_o", kCar + "dollar-ho2_o", kCar + "corkscrew-ho2_o",
                     kCar + "spring-ho2_o", kCar + "lantern-ho2_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheEntomologistSearch(SceneKit::Kit &kit) {
    FindListed(kit, {"inv_CH3-PENCIL_o", kEnto + "spider-ho1_o", kEnto + "camera-ho1_o", kEnto + "hat-ho1_o",
                     kEnto + "belt-ho1_o", kEnto + "net-ho1_o", kEnto + "cup-ho1_o", kEnto + "feather-ho1_o"});
    Press(kit, "CATHCER_CRISP_1_OPEN");
    CarryByClicks(kit, kEnto + "beatle-CRISPER-1-OPEN-ho1_a", "CATHCER_CRISP_2_APP");
    Press(kit, "CATHCER_CRISP_2_OPEN");
    FindListed(kit, {kEnto + "charter-ho1_o", kEnto + "magnifier-ho1_o", kEnto + "grape-ho1_o"});
    CarryByClicks(kit, kEnto + "scrap-ho1_a", "CATHCER_BIRD_APP");
    FindListed(kit, {kEnto + "bird-ho1_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheEntomologistSearchAgain(SceneKit::Kit &kit) {
    FindListed(kit, {"inv_CH3-EMPTY-JAR_o", kEnto + "binokular-ho2_o", kEnto + "corkscrew-ho2_o",
                     kEnto + "candlestick-ho2_o", kEnto + "violin-ho2_o", kEnto + "chiken-mask-ho2_o",
                     kEnto + "amber-ho2_o", kEnto + "rope-CRISPER-1-OPEN-ho2_o", kEnto + "honeycomb-ho2_o"});
    CarryByClicks(kit, kEnto + "small-gear-ho2_a", "CATHCER_SMALL_GEAR");
    CarryByClicks(kit, kEnto + "large-gear-ho2_a", "CATHCER_SMALL_GEAR");
    Press(kit, "CATHCER_GEAR_CLICK");
    ASSERT_TRUE(WaitForInput(kit));
    FindListed(kit, {kEnto + "ball-ho2_o", kEnto + "sunwatch-ho2_o"});
    CarryByClicks(kit, kEnto + "seed_a", "CATHCER_SEED_APP");
    FindListed(kit, {kEnto + "flower-ho2_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

namespace {

// The finds of each search that wait for nothing but the player's eye.
const std::vector<std::string> kStreetPlainFinds = {"inv_CH3-ROPE_o",
                                                    "CH1-StreetBeforeStation-HO_pearl_o",
                                                    "CH1-StreetBeforeStation-HO_giraffe_o",
                                                    "CH1-StreetBeforeStation-HO_number-6_o",
                                                    "CH1-StreetBeforeStation-HO_tobacco-pipe_o",
                                                    "CH1-StreetBeforeStation-HO_amanita_o",
                                                    "CH1-StreetBeforeStation-HO_dice_o",
                                                    "CH1-StreetBeforeStation-HO_train-near-semaphore_1",
                                                    "CH1-StreetBeforeStation-HO_caterpillar-top_2",
                                                    "CH1-StreetBeforeStation-HO_acorn_o"};
const std::vector<std::string> kRadioPlainFinds1 = {"CH3-Radiostation-HOdouble_grapefruit-ho1_o",
                                                    "CH3-Radiostation-HOdouble_screw-nut-ho1_o",
                                                    "CH3-Radiostation-HOdouble_brass-knuckles-ho1_o",
                                                    "CH3-Radiostation-HOdouble_hanger-hook-ho1_o",
                                                    "CH3-Radiostation-HOdouble_scorpio-ho1_o",
                                                    "CH3-Radiostation-HOdouble_divider-ho1_o",
                                                    "CH3-Radiostation-HOdouble_tie-ho1_o",
                                                    "CH3-Radiostation-HOdouble_dooor-hinge-ho1_o",
                                                    "CH3-Radiostation-HOdouble_pin-ho1_o",
                                                    "CH3-Radiostation-HOdouble_clothespins-ho1_o"};
const std::vector<std::string> kRadioPlainFinds2 = {"inv_CH3-AWL_o",
                                                    "CH3-Radiostation-HOdouble_headphones-ho2_o",
                                                    "CH3-Radiostation-HOdouble_monocle-ho2_o",
                                                    "CH3-Radiostation-HOdouble_reception-bell-ho2_o",
                                                    "CH3-Radiostation-HOdouble_rocker-blotter-ho2_o",
                                                    "CH3-Radiostation-HOdouble_tobacco-pipe-ho2_o",
                                                    "CH3-Radiostation-HOdouble_tuning-fork-ho2_o",
                                                    "CH3-Radiostation-HOdouble_card-ho2_o",
                                                    "CH3-Radiostation-HOdouble_snake-ho2_o",
                                                    "CH3-Radiostation-HOdouble_flashlight-ho2_o"};

void FindEach(SceneKit::Kit &kit, const std::vector<std::string> &ids) {
    for (const std::string &id : ids)
        ASSERT_TRUE(Find(kit, id)) << id << ": " << kit.refusal;
}

template <class Search> Search *SearchOnScreen(SceneKit::Kit &kit) {
    return dynamic_cast<Search *>(kit.Scene());
}

} // namespace

void PlayTheStreetSearch(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter1_StreetBeforeStationHO>(kit);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(Carry(kit, search->GetSpade(), "CATHCER_CLICK_SPADE_APP"));
    ASSERT_TRUE(Carry(kit, search->GetLetterBlock(), "CATHCER_CLICK_BLOCK_APP"));
    ASSERT_TRUE(Find(kit, "CH1-StreetBeforeStation-HO_word-cat_o"));
    ASSERT_TRUE(Carry(kit, search->GetScrewdriver(), "CATHCER_CLICK_SCREWDRIVER_APP"));
    ASSERT_TRUE(Find(kit, "CH1-StreetBeforeStation-HO_red-wire_o"));
    FindEach(kit, kStreetPlainFinds);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(WaitForCompletion(kit));
}

void MendTheRadioWires(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter3_RadiostationHO>(kit);
    ASSERT_NE(search, nullptr);
    int x = 0, y = 0, tx = 0, ty = 0;
    ASSERT_TRUE(kit.PointOf("CATHCER_RIB_OBJ", x, y));
    ASSERT_TRUE(kit.PointOf("CATHCER_RIB_APP", tx, ty));
    kit.ClickAt(x, y);
    kit.Step(5);
    ASSERT_EQ(search->GetTape()->GetState(), Mire::DreamInteractiveObj::kCarried);
    for (int i = 1; i <= 5; ++i) {
        kit.MoveMouse(x + (tx - x) * i / 5, y + (ty - y) * i / 5);
        kit.Step();
    }
    kit.ClickAt(tx, ty);
    kit.Step();
    EXPECT_EQ(search->GetInputLayer(), 1);
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(60);
}

void PutTheRadioLetterThrough(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter3_RadiostationHO>(kit);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(Carry(kit, search->GetLetter(), "CATHCER_LETTER_APP"));
    ASSERT_TRUE(kit.Click("CATHCER_LETTER_CLICK"));
    ASSERT_TRUE(WaitForInput(kit));
}

void PlayTheRadioSearch(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter3_RadiostationHO>(kit);
    ASSERT_NE(search, nullptr);
    if (kit.GameVarInt("Chapter3_RadiostationHO_Iteration", 1) < 2) {
        FindEach(kit, kRadioPlainFinds1);
        MendTheRadioWires(kit);
        ASSERT_TRUE(Find(kit, "inv_CH3-MAGNET_o"));
        PutTheRadioLetterThrough(kit);
        kit.Step(60);
        ASSERT_TRUE(Find(kit, "CH3-Radiostation-HOdouble_letter-ho1_o"));
    } else {
        FindEach(kit, kRadioPlainFinds2);
        ASSERT_TRUE(Carry(kit, search->GetBlades(), "CATHCER_BLADE_APP"));
        ASSERT_TRUE(Find(kit, "CH3-Radiostation-HOdouble_fan-ho2_o"));
        ASSERT_TRUE(kit.Click("CATHCER_CALENDAR_CLICK"));
        ASSERT_TRUE(WaitForInput(kit));
        ASSERT_TRUE(Find(kit, "CH3-Radiostation-HOdouble_number-18-ho2_o"));
    }
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(WaitForCompletion(kit));
}

namespace {

const char kMorse[] = "CH3-Radiostation-MorseCodeMG";
const std::string kMorseDot = std::string(kMorse) + "_dot-button_f";
const std::string kMorseDash = std::string(kMorse) + "_dush-button_f";
const std::string kMorseEnter = std::string(kMorse) + "_enter-button_f";

int GameState(const SceneKit::Kit &kit) {
    return kit.GameVarInt(kit.SceneId() + "_GAME_STATE", -1);
}

// The pointer onto an empty corner of the scene, resting there.
void MoveAway(SceneKit::Kit &kit) {
    kit.MoveMouse(4, 4);
    kit.MoveMouse(5, 4);
    kit.Step(20);
}

bool ClickObject(SceneKit::Kit &kit, Mire::BaseGameObj *obj) {
    int x = 0, y = 0;
    if (!kit.PointOfObject(obj, x, y)) return false;
    kit.ClickAt(x, y);
    return true;
}

void KeyMorse(SceneKit::Kit &kit, const std::string &code) {
    for (char symbol : code)
        PressMorseKey(kit, symbol == '.' ? kMorseDot : kMorseDash);
}

Mire::PhotoAlbumMiniGame *Album(SceneKit::Kit &kit) {
    return dynamic_cast<Mire::PhotoAlbumMiniGame *>(kit.Scene());
}

} // namespace

void PressMorseKey(SceneKit::Kit &kit, const std::string &key) {
    ASSERT_TRUE(kit.Click(key)) << key << ": " << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0 || GameState(kit) == 1; }, 600))
        << key;
}

void KeyTheMorseWords(SceneKit::Kit &kit) {
    ClickWithItem(kit, "CH3-DOT-BUTTON", ApplyObject(kit));
    ASSERT_EQ(GameState(kit), 0);
    kit.Step(60);
    for (const char *word : {"...---...", ".--.-....--.", "....--...-....-."}) {
        KeyMorse(kit, word);
        PressMorseKey(kit, kMorseEnter);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << word;
    }
    ASSERT_TRUE(kit.StepUntil([&] { return GameState(kit) == 1; }, 300));
}

void PutPhotoInto(SceneKit::Kit &kit, const std::string &slotId, int number) {
    Mire::PhotoAlbumMiniGame *album = Album(kit);
    ASSERT_NE(album, nullptr);
    Mire::PhotoAlbumMiniGame::MoveObj *photo = album->FindPhoto(number);
    ASSERT_NE(photo, nullptr) << number;
    // A photo still in its box is taken from its box picture.
    ASSERT_TRUE(ClickObject(kit, photo->boxCopy && photo->boxCopy->IsMouseActive()
                                     ? static_cast<Mire::BaseGameObj *>(photo->boxCopy)
                                     : photo))
        << number << ": " << kit.refusal;
    ASSERT_EQ(album->GetCarried(), photo) << number;
    ASSERT_TRUE(kit.Click(slotId)) << slotId << ": " << kit.refusal;
    ASSERT_EQ(album->GetCarried(), nullptr) << number;
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object("BOOK_TRIMM"));
            return album->GetInputLayer() == 0 || (movie && movie->GetMovie() && !movie->IsEndReported());
        },
        200))
        << number;
    MoveAway(kit);
}

void TurnAlbumPage(SceneKit::Kit &kit) {
    Mire::PhotoAlbumMiniGame *album = Album(kit);
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(album->GetCorner()->IsMouseActive());
    ASSERT_TRUE(ClickObject(kit, album->GetCorner()));
    kit.Step(40);
    MoveAway(kit);
}

void PlayTheFamilyAlbum(SceneKit::Kit &kit) {
    const std::string scene = "CH3-MorganaChildroom-albumMG";
    ClickWithItem(kit, "CH3-MORGANA-MOTHER-FACE", ApplyObject(kit));
    ASSERT_EQ(GameState(kit), 0);
    kit.Step(40);
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_BOX"));
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_ALBUM"));
    kit.Step(40);
    for (int tens = 1; tens <= 4; ++tens) {
        for (int units = 1; units <= 3; ++units)
            PutPhotoInto(kit, scene + "_picture-album-" + std::to_string(tens * 10 + units) + "_f",
                         tens * 10 + units);
        if (tens < 4) TurnAlbumPage(kit);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << tens;
    }
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Object("inv_CH3-SEAL_o")->IsMouseActive(); }, 300));
    ASSERT_TRUE(kit.Click("inv_CH3-SEAL_o"));
    kit.Step();
    ASSERT_EQ(GameState(kit), 1);
}

void PlayTheCaveAlbum(SceneKit::Kit &kit) {
    const std::string scene = "CH3-CaveEntrance-AdultSecretMG";
    for (int tens = 1; tens <= 3; ++tens) {
        for (int units = 1; units <= 4; ++units)
            PutPhotoInto(kit, scene + "_album-" + std::to_string(tens * 10 + units) + "_f", tens * 10 + units);
        if (tens < 3) TurnAlbumPage(kit);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << tens;
    }
    // The clip's frames come from the decoder's thread, which may lag behind the stepped clock.
    auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object("BOOK_TRIMM"));
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return !movie->GetMovie() || movie->IsEndReported(); }, 6000));
    kit.Step();
    ASSERT_TRUE(kit.Click("inv_CH3-BULB-INHIBITOR_o")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH3-BULB-INHIBITOR"); }, 800));
    ASSERT_TRUE(kit.Click("inv_CH3-FIGURE-1-SPIDER_o")) << kit.refusal;
    kit.Step();
    ASSERT_EQ(GameState(kit), 1);
}

void TurnLakeDisk(SceneKit::Kit &kit, int index, float degrees) {
    auto *game = dynamic_cast<Mire::Chapter3_UndergroudLake_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    Mire::Chapter3_UndergroudLake_MiniGame::RotationDisk *disk = game->FindDisk(index);
    ASSERT_NE(disk, nullptr) << index;
    // Held on its ring to the right of the centre, clear of the disks within.
    const float r = index == 1 ? 90.0f : index == 2 ? 160.0f : 240.0f;
    while (std::fabs(degrees) > 0.5f) {
        const float step = std::clamp(degrees, -90.0f, 90.0f);
        const float rad = step * std::numbers::pi_v<float> / 180;
        MiniGamePlay::Drag(kit, disk->mX + r, disk->mY, disk->mX + r * std::cos(rad), disk->mY + r * std::sin(rad));
        kit.Step(20); // the snap
        degrees -= step;
    }
}

void PlayTheLakeDisks(SceneKit::Kit &kit) {
    ClickWithItem(kit, "CH3-GEM", ApplyObject(kit));
    ASSERT_EQ(GameState(kit), 0);
    kit.Step(40);
    // From 120, 270 and 210 degrees to where the run's 387, 324 and 180 bring each home.
    TurnLakeDisk(kit, 1, -150);
    TurnLakeDisk(kit, 2, 120);
    TurnLakeDisk(kit, 3, -30);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(kit.Click("CH3-UndergroudLake-MG_play-button_1")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return GameState(kit) == 1; }, 900));
}

const int kDeviceSolution[9][2] = {{0, 3}, {3, 1}, {1, 5}, {2, 7}, {4, 4}, {7, 0}, {8, 2}, {5, 6}, {6, 8}};

float DeviceCellX(int col) {
    return 342.0f + 61.0f * float(col);
}

float DeviceCellY(int row) {
    return 74.0f + 60.0f * float(row);
}

void DropDeviceFigure(SceneKit::Kit &kit, int figure, float x, float y) {
    auto *game = dynamic_cast<Mire::Chapter3_MorganaDevice_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    Mire::Chapter3_MorganaDevice_MiniGame::SpiderObj *spider = game->GetBoard()->Spider(figure);
    ASSERT_NE(spider, nullptr) << figure;
    MiniGamePlay::Drag(kit, spider->mX, spider->mY, x, y);
    ASSERT_TRUE(kit.StepUntil([&] { return game->GetInputLayer() == 0 || GameState(kit) == 1; }, 100));
    kit.Step(35); // its lines light up
}

void PlayTheDevice(SceneKit::Kit &kit) {
    ClickWithItem(kit, "CH3-FIGURE-1-SPIDER", ApplyObject(kit));
    ClickWithItem(kit, "CH3-BULB-INHIBITOR", ApplyObject(kit));
    ASSERT_EQ(GameState(kit), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0; }, 600));
    kit.Step(40); // the panel slides in
    for (int i = 0; i < 9; ++i) {
        DropDeviceFigure(kit, i, DeviceCellX(kDeviceSolution[i][1]), DeviceCellY(kDeviceSolution[i][0]));
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << i;
    }
    ASSERT_TRUE(kit.StepUntil([&] { return GameState(kit) == 1; }, 100));
}

} // namespace ContentKit
