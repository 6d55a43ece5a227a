// The station clocks played as a player meets them: the cogwheel and the arrow put in through the item
// hot-spot, wheels turned and the meeting pieces swapped with clicks through the window, the win that leads
// back to the hall, the skip button, and a game left and taken up again from its saved pieces.
#include "content/MiniGameHelpers.h"
#include "content/minigames_ch1_ch2/ClocksMiniGame.h"
#include "host/HostFiles.h"
#include "objects/VertexAnimObj.h"
#include "platform/KImage.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Game = Mire::ClocksMiniGame;

const char kScene[] = "CH1-InsideTrainStation-MG-clok";
const char kLeftWheel[] = "CH1-InsideTrainStation-MG-clok_leftwheel_f";
const char kRightWheel[] = "CH1-InsideTrainStation-MG-clok_rightwheel_f";
const char kTwelfth[] = "CH1-InsideTrainStation-MG-clok_number-12_f";
constexpr int kLeft = 1, kRight = 0;

// Typed from the game's description, not read from its code or folder.
std::vector<std::string> ScriptIds() {
    std::vector<std::string> ids = {kLeftWheel,
                                    kRightWheel,
                                    "CH1-InsideTrainStation-MG-clok_wheel_f",
                                    "CH1-InsideTrainStation-MG-clok_circle-left_f",
                                    "CH1-InsideTrainStation-MG-clok_leftbutton-out_a",
                                    "CH1-InsideTrainStation-MG-clok_leftbutton-in_a",
                                    "CH1-InsideTrainStation-MG-clok_circle-right_f",
                                    "CH1-InsideTrainStation-MG-clok_rightbutton-out_a",
                                    "CH1-InsideTrainStation-MG-clok_rightbutton-in_a",
                                    "CH1-InsideTrainStation-MG-clok_centralbutton-out_a",
                                    "CH1-InsideTrainStation-MG-clok_centralbutton-in_a",
                                    "CH1-InsideTrainStation-MG-clok_centralpovorot_f"};
    for (int hour = 1; hour <= 12; ++hour) {
        char sign[64], number[64];
        std::snprintf(sign, sizeof sign, "CH1-InsideTrainStation-MG-clok_sign-%02d_f", hour);
        std::snprintf(number, sizeof number, "CH1-InsideTrainStation-MG-clok_number-%02d_f", hour);
        ids.push_back(sign);
        ids.push_back(number);
    }
    return ids;
}

// The scene object of a piece: left pieces 0..11 are the signs, right pieces 12..23 the numbers.
std::string PieceId(int identity) {
    char id[64];
    if (identity < 12)
        std::snprintf(id, sizeof id, "CH1-InsideTrainStation-MG-clok_sign-%02d_f", identity + 1);
    else
        std::snprintf(id, sizeof id, "CH1-InsideTrainStation-MG-clok_number-%02d_f", identity - 11);
    return id;
}

struct Saved {
    int kind, code, x, y;
};

class ClocksMiniGame : public ContentKit::SceneFixture<Game> {
protected:
    ClocksMiniGame() : SceneFixture(kScene) {}

    std::string PieceKey(int identity) {
        char key[80];
        std::snprintf(key, sizeof key, "%s_Obj-%03d", kScene, identity);
        return key;
    }
    Saved Read(int identity) {
        const uint32_t packed = uint32_t(kit.GameVarInt(PieceKey(identity), 0));
        return {int(packed & 15), int((packed >> 4) & 31), int((packed >> 9) & 2047), int(packed >> 22)};
    }
    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    // Where the scene file puts a piece: its own slot.
    Mire::Vec2 Home(int identity) {
        bool found = false;
        const Mire::SceneObjectRecord record = Scene()->GetObjectRecord(PieceId(identity), found);
        EXPECT_TRUE(found) << PieceId(identity);
        return record.pos;
    }
    // Stores a layout as the game saves it: slots[kind][slot] = identity; every piece at the place of its
    // slot with that slot's code. The game is then entered in play.
    void SaveLayout(const std::vector<int> (&slots)[2]) {
        for (int kind : {kLeft, kRight})
            for (int slot = 0; slot < 12; ++slot) {
                const int identity = slots[kind][size_t(slot)];
                const Mire::Vec2 at = Home(kind == kLeft ? slot : slot + 12);
                const uint32_t packed = uint32_t(kind) | uint32_t(kind == kLeft ? slot : slot + 12) << 4 |
                                        uint32_t(at.x) << 9 | uint32_t(at.y) << 22;
                kit.SetGameVarInt(PieceKey(identity), int(packed));
            }
        kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
        kit.SetGameVarInt("IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED", 1);
        kit.SetGameVarInt("IS_ARROW_IN_CLOCKS_MINI_GAME_PLACED", 1);
        Reenter();
    }
    std::vector<int> Slots(int kind) {
        std::vector<int> slots;
        for (int slot = 0; slot < 12; ++slot)
            slots.push_back(Scene()->GetSlotIdentity(kind, slot));
        return slots;
    }
    bool Green(int identity) {
        const Mire::BaseGameObj *piece = kit.Object(PieceId(identity));
        return piece && piece->mRed == 128 && piece->mGreen == 255 && piece->mBlue == 128;
    }
    void Give(const char *item) { ContentKit::GiveItem(kit, item); }
    // A click on the item hot-spot, with the item in hand ("NOTHING": the empty hand).
    void ClickHotSpot(const char *item) { ContentKit::ClickWithItem(kit, item, Scene()->GetApplyObj()); }
    std::string LastRemark() { return kit.remarks.empty() ? std::string() : kit.remarks.back(); }
    // A move by a click, then time until the board takes clicks again (or the game is won).
    void Move(Mire::BaseGameObj *target) { ContentKit::ClickTheClocks(kit, target); }
    void Turn(const char *wheel) { Move(kit.Object(wheel)); }
    void Swap() { Move(Scene()->GetCentralButton()); }
    // Steps until the game has sent the player back to the hall.
    void ExpectLeavesForTheHall() { ContentKit::ExpectLeavesFor(kit, kScene, "CH1-InsideTrainStation"); }
    void ExpectNoBoxes() {
        for (const std::string &box : kit.errorBoxes)
            for (const char *word : {"clok", "CLOK", "SHESTIRENK", "clocks", "bb_", "Obj-", "[UNKNOWN]"})
                EXPECT_EQ(box.find(word), std::string::npos) << box;
    }
};

// The fixed scramble of a new game: four pairs on the wrong wheels.
const std::vector<int> kScrambledLeft = {0, 14, 2, 21, 4, 5, 6, 7, 16, 9, 10, 12};
const std::vector<int> kScrambledRight = {11, 13, 1, 15, 8, 17, 18, 19, 20, 3, 22, 23};

TEST_F(ClocksMiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ScriptIds()), std::vector<std::string>());
    for (bool right : {false, true}) {
        Mire::VertexAnimObj *gears = Scene()->GetUpperGears(right);
        ASSERT_NE(gears, nullptr);
        EXPECT_NE(gears->GetAnimation(), nullptr) << right;
    }
    ExpectNoBoxes();
}

TEST_F(ClocksMiniGame, NewGameWaitsForTheCogwheelAndTheArrow) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Slots(kLeft), kScrambledLeft);
    EXPECT_EQ(Slots(kRight), kScrambledRight);
    for (int identity = 0; identity < 24; ++identity) {
        const bool wrongWheel = identity == 1 || identity == 3 || identity == 8 || identity == 11 ||
                                identity == 12 || identity == 14 || identity == 16 || identity == 21;
        EXPECT_EQ(Green(identity), !wrongWheel) << identity;
    }
    // Saved at once: the left piece 8 sits in right slot 4, at that slot's place.
    const Saved eight = Read(8);
    EXPECT_EQ(eight.kind, kRight);
    EXPECT_EQ(eight.code, 16);
    EXPECT_EQ(eight.x, int(Home(16).x));
    EXPECT_EQ(eight.y, int(Home(16).y));
    EXPECT_EQ(ContentKit::Alpha(kit, kTwelfth), 0);
    EXPECT_EQ(Scene()->GetUpperGears(true)->mAlpha, 0);
    EXPECT_EQ(Scene()->GetUpperGears(false)->mAlpha, 255);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);

    // Clicks on the wheels don't reach them through the hot-spot: a click where one lies lands on it.
    EXPECT_FALSE(kit.Click(kLeftWheel));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(kLeftWheel, x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-MG-clok/click_side"), 0);

    ClickHotSpot("NOTHING");
    EXPECT_EQ(LastRemark(), "bb_few_things_missing_here");
    Give("POUCH");
    ClickHotSpot("POUCH");
    EXPECT_EQ(LastRemark(), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("POUCH"));

    Give("PLATFORMGEAR");
    ClickHotSpot("PLATFORMGEAR");
    EXPECT_FALSE(kit.HasItem("PLATFORMGEAR"));
    EXPECT_EQ(kit.GameVarInt("IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED"), 1);
    EXPECT_TRUE(kit.HintTaskDone(35));
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-MG-clok/insert_gear"), 1);
    kit.Step(80);
    EXPECT_EQ(Scene()->GetUpperGears(true)->mAlpha, 255);
    EXPECT_TRUE(Scene()->GetUpperGears(true)->IsPlaying());
    EXPECT_TRUE(Scene()->GetUpperGears(false)->IsPlaying());
    EXPECT_EQ(State(), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    // The cogwheel alone does not quiet the heroine: the arrow is still missing.
    ClickHotSpot("NOTHING");
    EXPECT_EQ(LastRemark(), "bb_few_things_missing_here");

    // A new visit shows the gears running and the same scramble.
    Reenter();
    EXPECT_EQ(State(), 2);
    EXPECT_TRUE(Scene()->GetUpperGears(true)->IsPlaying());
    EXPECT_EQ(Scene()->GetUpperGears(true)->mAlpha, 255);
    EXPECT_EQ(Slots(kLeft), kScrambledLeft);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);

    Give("ARROW");
    ClickHotSpot("ARROW");
    EXPECT_EQ(kit.GameVarInt("IS_ARROW_IN_CLOCKS_MINI_GAME_PLACED"), 1);
    EXPECT_TRUE(kit.HintTaskDone(36));
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-MG-clok/mg_button"), 1);
    EXPECT_EQ(State(), 0);
    kit.Step(60);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(ContentKit::Alpha(kit, kTwelfth), 255);
    // Now the wheels take clicks.
    Turn(kRightWheel);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-MG-clok/click_side"), 1);
    ExpectNoBoxes();
}

TEST_F(ClocksMiniGame, WithOnlyTheArrowInTheHeroineAsksForTheGear) {
    Give("ARROW");
    ClickHotSpot("ARROW");
    EXPECT_EQ(State(), 2);
    kit.Step(60);
    EXPECT_EQ(ContentKit::Alpha(kit, kTwelfth), 255);
    ClickHotSpot("NOTHING");
    EXPECT_EQ(LastRemark(), "bb_clocks_minigame_i_must_insert_a_gear");
}

// The window's picture as the player sees it, read back from a saved frame: its width and its pixels
// (0xAABBGGRR), rows from the top.
struct Frame {
    int width = 0;
    std::vector<uint32_t> pixels;
};

Frame ReadFrame(SceneKit::Kit &kit) {
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    KImage image;
    std::vector<uint8_t> bytes;
    Frame frame;
    if (!kit.SaveFrame(path) || !Host::ReadWholeFile(path, bytes) ||
        !KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image)) {
        ADD_FAILURE() << "no frame";
        return frame;
    }
    frame.width = image.width;
    frame.pixels.assign(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
    return frame;
}

// A wheel's turn plays its gear, which stays shown over the wheel until the game ends: the turning gear
// hides none of the pieces of either wheel (what the window shows where a piece lies is the same with the
// scene's vertex animations hidden).
TEST_F(ClocksMiniGame, TheTurningGearHidesNoPiece) {
    SaveLayout({kScrambledLeft, kScrambledRight});
    Turn(kLeftWheel);
    Turn(kRightWheel);
    kit.Step(20);
    std::vector<Mire::VertexAnimObj *> animations;
    for (Mire::BaseGameObj *obj : Scene()->GetObjectList())
        if (auto *animation = dynamic_cast<Mire::VertexAnimObj *>(obj);
            animation && animation->mVisible && animation->mAlpha > 0)
            animations.push_back(animation);
    ASSERT_GE(animations.size(), 2u); // the two gears at least
    const Frame shown = ReadFrame(kit);
    for (Mire::VertexAnimObj *animation : animations)
        animation->SetVisible(false);
    const Frame bare = ReadFrame(kit);
    ASSERT_EQ(shown.pixels.size(), bare.pixels.size());
    ASSERT_GT(shown.width, 0);
    for (int identity = 0; identity < 24; ++identity) {
        const Mire::BaseGameObj *piece = kit.Object(PieceId(identity));
        ASSERT_NE(piece, nullptr) << identity;
        const Mire::Vec2 at = Scene()->ViewToScreen(piece->mX, piece->mY, false);
        const size_t pixel = size_t(at.y) * size_t(shown.width) + size_t(at.x);
        EXPECT_EQ(shown.pixels[pixel] & 0xffffff, bare.pixels[pixel] & 0xffffff) << PieceId(identity);
    }
}

// A wheel turns its pieces one slot on (the left one down the slots, the right one up), each taking its
// new slot's code; a click while the pieces move does nothing; a swap trades the pieces where the wheels
// meet, and the game left half-played comes back from the saved pieces.
TEST_F(ClocksMiniGame, TurnsAndSwapsAreSavedAndRestored) {
    Give("PLATFORMGEAR");
    ClickHotSpot("PLATFORMGEAR");
    Give("ARROW");
    ClickHotSpot("ARROW");
    ASSERT_EQ(State(), 0);

    ASSERT_TRUE(kit.Click(kLeftWheel));
    kit.Step(5);
    // During the move the scene hands the wheel no click; one sent where it lies does nothing.
    EXPECT_FALSE(kit.Click(kLeftWheel));
    int wheelX = 0, wheelY = 0;
    ASSERT_TRUE(kit.SpotOf(kLeftWheel, wheelX, wheelY));
    kit.ClickAt(wheelX, wheelY);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-MG-clok/click_side"), 1);
    std::vector<int> left = kScrambledLeft;
    left.push_back(left.front());
    left.erase(left.begin());
    EXPECT_EQ(Slots(kLeft), left);
    for (int slot = 0; slot < 12; ++slot) {
        const Saved piece = Read(left[size_t(slot)]);
        EXPECT_EQ(piece.kind, kLeft) << slot;
        EXPECT_EQ(piece.code, slot) << slot;
        EXPECT_EQ(piece.x, int(Home(slot).x)) << slot;
        EXPECT_EQ(piece.y, int(Home(slot).y)) << slot;
    }

    Turn(kRightWheel);
    std::vector<int> right = kScrambledRight;
    right.insert(right.begin(), right.back());
    right.pop_back();
    EXPECT_EQ(Slots(kRight), right);
    EXPECT_EQ(Read(right[0]).code, 12);

    // The pieces where the wheels meet: left slot 2 and right slot 8.
    Swap();
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-MG-clok/click_center"), 1);
    std::swap(left[2], right[8]);
    EXPECT_EQ(Slots(kLeft), left);
    EXPECT_EQ(Slots(kRight), right);
    EXPECT_EQ(Read(left[2]).kind, kLeft);
    EXPECT_EQ(Read(left[2]).code, 2);
    EXPECT_EQ(Read(right[8]).kind, kRight);
    EXPECT_EQ(Read(right[8]).code, 20);
    const Mire::BaseGameObj *swapped = kit.Object(PieceId(right[8]));
    EXPECT_NEAR(swapped->mX, Home(20).x, 1);
    EXPECT_NEAR(swapped->mY, Home(20).y, 1);

    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Slots(kLeft), left);
    EXPECT_EQ(Slots(kRight), right);
    for (int identity = 0; identity < 24; ++identity) {
        const Saved saved = Read(identity);
        const Mire::BaseGameObj *piece = kit.Object(PieceId(identity));
        EXPECT_EQ(int(piece->mX), saved.x) << identity;
        EXPECT_EQ(int(piece->mY), saved.y) << identity;
        EXPECT_EQ(Green(identity), saved.code == identity && saved.kind == (identity < 12 ? kLeft : kRight))
            << identity;
    }
    ExpectNoBoxes();
}

// One swap and one turn from the end: both made with clicks, the game is won, every piece turns green and
// the player is back in the hall; a later visit finds it solved and leaves again.
TEST_F(ClocksMiniGame, SolvedByPlayLeadsBackToTheHall) {
    std::vector<int> layout[2];
    for (int slot = 0; slot < 12; ++slot) {
        layout[kLeft].push_back((slot + 11) % 12);
        layout[kRight].push_back(slot + 12);
    }
    layout[kLeft][2] = 20;
    layout[kRight][8] = 1;
    SaveLayout(layout);
    ASSERT_EQ(State(), 0);
    EXPECT_EQ(Slots(kLeft), layout[kLeft]);
    EXPECT_FALSE(Green(1));

    Swap();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_TRUE(kit.StepUntil([&] { return Green(20); }, 60)); // the tint takes half a second
    Turn(kLeftWheel);
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(37));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(80);
    for (int identity = 0; identity < 24; ++identity) {
        EXPECT_TRUE(Green(identity)) << identity;
        EXPECT_EQ(Read(identity).code, identity) << identity;
    }
    ExpectLeavesForTheHall();

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ExpectLeavesForTheHall();
    ExpectNoBoxes();
}

// The skip button ends the game as a win (state 1): the pieces fade out, come back green in their own
// slots of their own wheels, are saved so, and the game leads back to the hall; a later visit reads it
// back solved.
TEST_F(ClocksMiniGame, SkipEndsAsAWinWithEveryPieceHome) {
    Give("PLATFORMGEAR");
    ClickHotSpot("PLATFORMGEAR");
    Give("ARROW");
    ClickHotSpot("ARROW");
    ASSERT_EQ(State(), 0);
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(37));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Object(PieceId(8))->mAlpha == 0; }, 100));
    kit.Step(200); // home at 0.8 s, the win at 2.4 s
    for (int identity = 0; identity < 24; ++identity) {
        const Mire::Vec2 home = Home(identity);
        const Mire::BaseGameObj *piece = kit.Object(PieceId(identity));
        EXPECT_EQ(piece->mX, home.x) << identity;
        EXPECT_EQ(piece->mY, home.y) << identity;
        EXPECT_EQ(piece->mAlpha, 255) << identity;
        EXPECT_TRUE(Green(identity)) << identity;
        const Saved saved = Read(identity);
        EXPECT_EQ(saved.code, identity) << identity;
        EXPECT_EQ(saved.kind, identity < 12 ? kLeft : kRight) << identity;
    }
    EXPECT_EQ(Slots(kLeft), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    ExpectLeavesForTheHall();

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetGameState(), 1);
    kit.Step(5);
    for (int identity = 0; identity < 24; ++identity)
        EXPECT_TRUE(Green(identity)) << identity;
    EXPECT_EQ(Slots(kRight), (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
    ExpectNoBoxes();
}

// A piece at y 512 or lower down the screen fills the top bit of its stored value, which the player's
// file keeps as a negative number: the folder's low pieces read back to their slots from such values, and
// after moves are stored and read back the same way.
TEST_F(ClocksMiniGame, PiecesLowOnTheScreenKeepTheirPlaceThroughThePlayersFile) {
    std::vector<int> low;
    for (int identity = 0; identity < 24; ++identity)
        if (Home(identity).y >= 512) low.push_back(identity);
    ASSERT_FALSE(low.empty());
    std::vector<int> layout[2];
    layout[kLeft] = kScrambledLeft;
    layout[kRight] = kScrambledRight;
    SaveLayout(layout);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        if (moved) {
            Turn(kLeftWheel);
            Turn(kRightWheel);
            Reenter();
        }
        int negative = 0;
        for (int identity = 0; identity < 24; ++identity) {
            const Saved saved = Read(identity);
            const Mire::BaseGameObj *piece = kit.Object(PieceId(identity));
            EXPECT_EQ(saved.y, int(Home(saved.code).y)) << identity;
            EXPECT_EQ(int(piece->mY), saved.y) << identity;
            EXPECT_EQ(int(piece->mX), saved.x) << identity;
            const bool isNegative = kit.GameVarInt(PieceKey(identity), 0) < 0;
            EXPECT_EQ(isNegative, saved.y >= 512) << identity;
            negative += isNegative;
        }
        EXPECT_EQ(negative, int(low.size()));
    }
    EXPECT_EQ(Slots(kLeft)[0], kScrambledLeft[1]);
    ExpectNoBoxes();
}

// A game in play whose saved pieces are missing or damaged starts from a new game's layout instead of
// leaving a wheel with empty or doubled slots.
TEST_F(ClocksMiniGame, DamagedSaveStartsFromTheNewLayout) {
    const struct {
        const char *what;
        int value; // stored in every piece key; 0 is "missing"
    } rows[] = {{"missing", 0}, {"unknown wheel", 7}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        for (int identity = 0; identity < 24; ++identity)
            kit.SetGameVarInt(PieceKey(identity), row.value);
        kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
        Reenter();
        EXPECT_EQ(State(), 0);
        EXPECT_EQ(Slots(kLeft), kScrambledLeft);
        EXPECT_EQ(Slots(kRight), kScrambledRight);
        EXPECT_EQ(Read(8).kind, kRight);
        EXPECT_EQ(Read(8).code, 16);
        EXPECT_EQ(Read(8).x, int(Home(16).x));
    }
}

} // namespace

namespace {

TEST(ClocksMiniGame_Names, TwoDigitIndexFromTheNameEnd) {
    const struct {
        const char *name;
        int index;
    } rows[] = {{"CH1-InsideTrainStation-MG-clok_number-12_f", 11},
                {"CH1-InsideTrainStation-MG-clok_sign-01_f", 0},
                {"CH1-InsideTrainStation-MG-clok_sign-00_f", -1},
                {"CH1-InsideTrainStation-MG-clok_sign-x1_f", -1},
                {"07_f", 6},
                {"_f", -1}};
    for (const auto &row : rows)
        EXPECT_EQ(Mire::GetTwoDigitIndexFromNameEnd(row.name), row.index) << row.name;
}

} // namespace
