// The photo album of the cave's cache played as a player meets it: photos carried into their corners with
// clicks, pages turned at the corner, a decoy blocking a page, the reset, the movie of the finished album
// and its two pick-ups, the skip, a game left half played, a second visit after one pick-up, the replay
// from the bonus menu and the way in through the hall of mini-games.
#include "content/minigames_ch3_bonus/Chapter3_AdultSecret_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_Album_MiniGame.h"
#include "framework/MireProfile.h"
#include "frontend/MirethorneApp.h"
#include "gameui/InventoryPanel.h"
#include "objects/MovieObj.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Chapter3_AdultSecret_MiniGame_test {

using Photo = Mire::PhotoAlbumMiniGame::MoveObj;
namespace Kit3 = Chapter3MiniGameKit;

const char kScene[] = "CH3-CaveEntrance-AdultSecretMG";
const char kParent[] = "CH3-CaveEntrance";
const char kCorner[] = "CH3-CaveEntrance-AdultSecretMG_corner-for-paper_f";
const char kBulb[] = "inv_CH3-BULB-INHIBITOR_o";
const char kFigure[] = "inv_CH3-FIGURE-1-SPIDER_o";

// Typed from the game's description: the photo's number, the text between "photo-" and "_a", its angle.
const struct {
    int number;
    const char *part;
    float angle;
} kPhotos[] = {
    {11, "1-inhibitor11", 29.11f},      {12, "1-tiny-spiders12", -16.26f},
    {13, "1-poison13", -15.36f},        {14, "1-pharmacist14", -15.53f},
    {21, "2-entomologist21", -15.63f},  {22, "2-spiders22", 17.58f},
    {23, "2-dead-spider23", 117.86f},   {24, "2-deadman24", 28.89f},
    {31, "3-wedding31", 43.69f},        {32, "3-destroyer-machine32", -17.35f},
    {33, "3-santos-killing33", 72.51f}, {34, "3-machine34", -1.69f},
    {41, "4-fake-butterfly41", 13.8f},  {42, "4-fake-strange-man42", -27.72f},
    {43, "4-fake-window43", -1.99f},
};

std::string PhotoId(int number) {
    for (const auto &row : kPhotos)
        if (row.number == number) return std::string(kScene) + "_photo-" + row.part + "_a";
    return std::string();
}
float AngleOf(int number) {
    for (const auto &row : kPhotos)
        if (row.number == number) return row.angle;
    return 0;
}
// The placeholder folder names its slots "…album-NN_f": the scene reads the number before "_f".
std::string SlotId(int number) {
    return std::string(kScene) + "_album-" + std::to_string(number) + "_f";
}
std::string Paper(int page) {
    return std::string(kScene) + "_paper-" + std::to_string(page) + "-for-photos_f";
}
std::string Corners(int page) {
    return std::string(kScene) + "_photo-" + std::to_string(page) + "-corners-patch_f";
}

class Chapter3_AdultSecret_MiniGame : public ContentKit::SceneFixture<Mire::Chapter3_AdultSecret_MiniGame> {
protected:
    Chapter3_AdultSecret_MiniGame() : SceneFixture(kScene) {}
    void TearDown() override { Mire::SwitchSaveSlot(0); }

    int Var(const std::string &key, int defaultValue = -1) {
        return Kit3::SceneInt(kit, kScene, key, defaultValue);
    }
    Photo *PhotoOf(int number) { return Scene()->FindPhoto(number); }
    Mire::PhotoAlbumMiniGame::MouseCatchObj *Slot(int number) {
        return dynamic_cast<Mire::PhotoAlbumMiniGame::MouseCatchObj *>(kit.Object(SlotId(number)));
    }
    // The photo is in its slot and the album takes clicks again, or the movie has started.
    bool Arrived() { return Scene()->GetInputLayer() == 0 || MoviePlaying(); }

    void Carry(int number) {
        ASSERT_TRUE(Kit3::ClickObject(kit, PhotoOf(number))) << number;
        ASSERT_EQ(Scene()->GetCarried(), PhotoOf(number)) << number;
    }
    // Carries the photo into the slot and waits for it there.
    void PutInto(int number, int slot) { ContentKit::PutPhotoInto(kit, SlotId(slot), number); }
    // The pointer moved to a point of the scene, as a hand moves it.
    void PointAt(float x, float y) {
        const Mire::Vec2 at = kit.Scene()->ViewToScreen(x, y, false);
        kit.MoveMouse(int(std::lround(at.x)) + 1, int(std::lround(at.y)));
        kit.MoveMouse(int(std::lround(at.x)), int(std::lround(at.y)));
    }
    void FillPage(int tens) {
        for (int units = 1; units <= 4; ++units)
            PutInto(tens * 10 + units, tens * 10 + units);
    }
    void TurnPage() { ContentKit::TurnAlbumPage(kit); }
    // Both pages filled and turned, the last one filled: the movie plays.
    void FinishAlbum() {
        FillPage(1);
        TurnPage();
        FillPage(2);
        TurnPage();
        FillPage(3);
    }
    bool MoviePlaying() {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object("BOOK_TRIMM"));
        return movie && movie->GetMovie() && !movie->IsEndReported();
    }
    void WatchMovie() {
        ASSERT_TRUE(MoviePlaying());
        // The clip lasts three seconds of game time, but its frames come from the decoder's thread: on a
        // busy machine that thread lags behind the stepped clock, so the bound leaves it room to catch up.
        ASSERT_TRUE(kit.StepUntil([&] { return !MoviePlaying(); }, 6000));
        kit.Step();
    }
    int CollectedFigures() {
        auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
        return panel ? panel->GetCollectedCount(L"CH3-FIGURE-1-SPIDER") : -1;
    }
};

TEST_F(Chapter3_AdultSecret_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = {kCorner, "BOOK_TRIMM", kBulb, kFigure,
                                    std::string(kScene) + "_button-reset_f"};
    for (int page = 1; page <= 3; ++page) {
        ids.push_back(Paper(page));
        ids.push_back(Corners(page));
        ids.push_back("TEXT_" + std::to_string(page));
    }
    for (const auto &row : kPhotos)
        ids.push_back(PhotoId(row.number));
    for (int tens = 1; tens <= 3; ++tens)
        for (int units = 1; units <= 4; ++units)
            ids.push_back(SlotId(tens * 10 + units));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());

    // Each record is bound to the photo of its two digits, which takes the angle of its name and stays at
    // its record's place; the reset button and the twelve slots are the scene's own pieces.
    for (const auto &row : kPhotos) {
        SCOPED_TRACE(row.number);
        Photo *photo = PhotoOf(row.number);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(kit.Object(PhotoId(row.number)), photo);
        EXPECT_EQ(photo->photoId, row.number);
        EXPECT_FLOAT_EQ(photo->placedAngle, row.angle);
        EXPECT_EQ(photo->slotId, -1);
        EXPECT_EQ(photo->mX, photo->homeX);
        EXPECT_EQ(photo->mAlpha, 255);
    }
    ASSERT_EQ(Scene()->GetSlots().size(), 12u);
    for (Mire::PhotoAlbumMiniGame::MouseCatchObj *slot : Scene()->GetSlots())
        EXPECT_EQ(kit.Object(SlotId(slot->slotId)), slot);
    EXPECT_EQ(kit.Object(std::string(kScene) + "_button-reset_f"), Scene()->GetResetBtn());
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The first visit starts the album at once on its first page; four photos in their corners let the page
// turn; the third page plays the movie, after which the two pick-ups solve the game.
TEST_F(Chapter3_AdultSecret_MiniGame, PagesFilledAndTurnedPlayTheMovieAndThePickUpsSolveIt) {
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
    EXPECT_FALSE(Scene()->GetCorner()->IsMouseActive());
    EXPECT_EQ(ContentKit::Alpha(kit, kBulb), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, kFigure), 0);

    // A carried photo turns to its angle and follows the pointer.
    Carry(12);
    EXPECT_FLOAT_EQ(PhotoOf(12)->mRotation, AngleOf(12));
    EXPECT_EQ(PhotoOf(12)->mLayer, 4);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOf(SlotId(14), x, y));
    kit.MoveMouse(x + 1, y);
    kit.MoveMouse(x, y);
    EXPECT_NEAR(PhotoOf(12)->mX, Slot(14)->mX, 2);
    EXPECT_NEAR(PhotoOf(12)->mY, Slot(14)->mY, 2);
    ASSERT_TRUE(kit.Click(SlotId(12)));
    ASSERT_TRUE(kit.StepUntil([&] { return Arrived(); }, 200));
    EXPECT_EQ(PhotoOf(12)->mX, Slot(12)->mX);
    EXPECT_EQ(PhotoOf(12)->mLayer, 9);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/insert_photo"), 1);
    EXPECT_EQ(Var("CurPos-1"), 12);

    for (int number : {11, 13, 14}) {
        EXPECT_FALSE(Scene()->GetCorner()->IsMouseActive()) << number;
        PutInto(number, number);
    }
    EXPECT_TRUE(Scene()->IsPageComplete());
    EXPECT_TRUE(Scene()->GetCorner()->IsMouseActive());
    for (int number = 11; number <= 14; ++number) {
        EXPECT_FALSE(PhotoOf(number)->IsMouseActive()) << number;
        EXPECT_FALSE(Slot(number)->IsMouseActive()) << number;
    }
    // The turned-up corner shows while the pointer rests over the corner.
    EXPECT_EQ(ContentKit::Alpha(kit, kCorner), 0);
    ASSERT_TRUE(Kit3::HoverObject(kit, Scene()->GetCorner()));
    EXPECT_EQ(ContentKit::Alpha(kit, kCorner), 255);
    Kit3::MoveAway(kit);
    EXPECT_EQ(ContentKit::Alpha(kit, kCorner), 0);

    TurnPage();
    EXPECT_EQ(Var("PROCESS_STATE"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/page_turn"), 1);
    EXPECT_FALSE(Scene()->GetCorner()->IsMouseActive());
    EXPECT_EQ(ContentKit::Alpha(kit, Paper(1)), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "TEXT_1"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, Paper(2)), 255);
    for (int number = 11; number <= 14; ++number)
        EXPECT_EQ(PhotoOf(number)->mAlpha, 0) << number;
    for (int number = 21; number <= 24; ++number)
        EXPECT_TRUE(Slot(number)->IsMouseActive()) << number;
    EXPECT_FALSE(Slot(31)->IsMouseActive());

    FillPage(2);
    TurnPage();
    EXPECT_EQ(Var("PROCESS_STATE"), 2);
    FillPage(3);
    EXPECT_TRUE(MoviePlaying());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Var("GAME_STATE"), 4);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    WatchMovie();
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "BOOK_TRIMM"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, Paper(3)), 0);
    for (const auto &row : kPhotos)
        EXPECT_EQ(PhotoOf(row.number)->mAlpha, row.number < 40 ? 0 : 255) << row.number; // decoys never fade
    EXPECT_EQ(ContentKit::Alpha(kit, kBulb), 255);
    EXPECT_FALSE(kit.HintTaskDone(297));

    ASSERT_TRUE(kit.Click(kBulb));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH3-BULB-INHIBITOR"); }, 800));
    EXPECT_EQ(Var("GAME_STATE"), 4);
    ASSERT_TRUE(kit.Click(kFigure));
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(297));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "Is-BULB-INHIBITOR_taken"));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "Is-FIGURE-1-SPIDER_taken"));
    kit.Step(140);
    EXPECT_EQ(kit.SceneId(), kScene); // 1.5 s later, not before
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kParent; }, 200));
    EXPECT_TRUE(kit.HasItem("CH3-BULB-INHIBITOR"));
    EXPECT_EQ(CollectedFigures(), 1);

    // Solved, the album sends the player straight back.
    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 40));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Any photo fits any empty slot, so a decoy keeps the page from completing until it is taken out again;
// a photo carried onto an occupied slot stays in the hand; the reset sends the open page's photos and the
// decoys home and leaves the earlier pages alone.
TEST_F(Chapter3_AdultSecret_MiniGame, ADecoyBlocksThePageAndTheResetClearsIt) {
    FillPage(1);
    TurnPage();
    PutInto(41, 21);
    for (int number : {22, 23, 24})
        PutInto(number, number);
    EXPECT_FALSE(Scene()->IsPageComplete());
    EXPECT_FALSE(Scene()->GetCorner()->IsMouseActive());

    // Onto the occupied slot: nothing but the save.
    Carry(21);
    ASSERT_TRUE(kit.Click(SlotId(22)));
    EXPECT_EQ(Scene()->GetCarried(), PhotoOf(21));
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    // The carried photo clicked again flies home, the album deaf to clicks on the way, and lies flat there.
    PointAt(640, 620);
    ASSERT_NEAR(PhotoOf(21)->mY, 620, 2);
    ASSERT_TRUE(Kit3::ClickObject(kit, PhotoOf(21)));
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Arrived(); }, 200));
    EXPECT_EQ(PhotoOf(21)->mX, PhotoOf(21)->homeX);
    EXPECT_EQ(PhotoOf(21)->mLayer, PhotoOf(21)->homeLayer);
    EXPECT_FLOAT_EQ(PhotoOf(21)->mRotation, 0);

    // The decoy taken out of its slot: the page is open again for the right photo.
    Kit3::MoveAway(kit);
    ASSERT_TRUE(kit.Click(SlotId(21)));
    EXPECT_EQ(Scene()->GetCarried(), PhotoOf(41));
    EXPECT_EQ(Var("CurPos-12"), -1);

    // The reset, with the decoy still on the pointer.
    const int photoOnPageOne = Var("CurPos-0");
    Kit3::MoveAway(kit);
    ASSERT_TRUE(Kit3::ClickObject(kit, Scene()->GetResetBtn()));
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/reset_clasp"), 1);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    for (int number : {21, 22, 23, 24, 41, 42, 43}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(PhotoOf(number)->slotId, -1);
        EXPECT_EQ(PhotoOf(number)->mX, PhotoOf(number)->homeX);
        EXPECT_TRUE(PhotoOf(number)->IsMouseActive());
    }
    for (int number = 21; number <= 24; ++number)
        EXPECT_EQ(Slot(number)->heldPhotoId, -1) << number;
    EXPECT_EQ(Slot(11)->heldPhotoId, 11);
    EXPECT_EQ(Var("CurPos-0"), photoOnPageOne);
    EXPECT_EQ(PhotoOf(11)->slotId, 11);
    EXPECT_EQ(Var("CurPos-4"), -1);
    kit.Step(40);
    EXPECT_EQ(Scene()->GetResetBtn()->mAlpha, 255);

    // The page filled after the reset turns as before.
    FillPage(2);
    EXPECT_TRUE(Scene()->GetCorner()->IsMouseActive());
}

// The cursor tells what a click would do: the work cursor over a photo and the reset button, over a
// filled slot with the hand empty and over an empty one with a photo carried, the arrow once the pointer
// leaves; over a slot where a click does nothing it stays as it was.
TEST_F(Chapter3_AdultSecret_MiniGame, TheCursorShowsWhatAClickWouldDo) {
    kit.App()->EnableCustomCursors(true); // the player's choice: the scene names the cursor it shows
    const auto cursorOver = [&](Mire::BaseGameObj *obj) {
        EXPECT_TRUE(Kit3::HoverObject(kit, obj));
        return kit.Cursor();
    };
    const std::string work = "ANIM_CURSOR_WORK", arrow = "ANIM_CURSOR_ARROW";
    EXPECT_EQ(cursorOver(PhotoOf(11)), work);
    Kit3::MoveAway(kit);
    EXPECT_EQ(kit.Cursor(), arrow);
    EXPECT_EQ(cursorOver(Slot(12)), arrow); // empty, nothing carried
    EXPECT_EQ(cursorOver(Scene()->GetResetBtn()), work);
    Kit3::MoveAway(kit);
    EXPECT_EQ(kit.Cursor(), arrow);

    PutInto(11, 11);
    Kit3::MoveAway(kit);
    EXPECT_EQ(cursorOver(Slot(11)), work); // filled, nothing carried
    Kit3::MoveAway(kit);
    Carry(12);
    EXPECT_EQ(cursorOver(Slot(11)), arrow); // filled, a photo carried
    EXPECT_EQ(cursorOver(Slot(13)), work);  // empty, a photo carried
}

// The skip plays the movie at once with the decoys sent home; the state passes 3 and rests at 4, and the
// next visit shows the cleared album with the pick-ups.
TEST_F(Chapter3_AdultSecret_MiniGame, SkipPlaysTheMovieAndTheNextVisitShowsThePickUps) {
    PutInto(11, 11);
    PutInto(42, 12);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_TRUE(Scene()->IsSkipped());
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 4);
    EXPECT_EQ(Var("PROCESS_STATE"), 2);
    EXPECT_TRUE(MoviePlaying());
    EXPECT_EQ(PhotoOf(42)->slotId, -1);
    EXPECT_EQ(PhotoOf(42)->mX, PhotoOf(42)->homeX);
    EXPECT_EQ(Var("CurPos-13"), -1);
    EXPECT_EQ(Var("CurPos-0"), 11);
    WatchMovie();
    EXPECT_EQ(ContentKit::Alpha(kit, kBulb), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, kFigure), 255);

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 4);
    EXPECT_FALSE(MoviePlaying());
    EXPECT_EQ(ContentKit::Alpha(kit, kBulb), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, kFigure), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, Paper(3)), 0);
    EXPECT_FALSE(Scene()->GetCorner()->IsMouseActive());
    for (const auto &row : kPhotos) {
        if (row.number < 40) {
            EXPECT_EQ(PhotoOf(row.number)->mAlpha, 0) << row.number;
        }
    }
    ASSERT_TRUE(kit.Click(kFigure));
    ASSERT_TRUE(
        kit.StepUntil([&] { return kit.Inventory()->IsIdle() && Scene()->GetInputLayer() == 0; }, 800));
    ASSERT_TRUE(kit.Click(kBulb));
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
}

// Left after one pick-up, the album shows only the other one on the next visit: taking it solves the
// game, and the first item is not given a second time.
TEST_F(Chapter3_AdultSecret_MiniGame, ASecondVisitShowsOnlyThePickUpNotTaken) {
    MiniGameTestKit::PressSkipButton(kit, Scene());
    WatchMovie();
    ASSERT_TRUE(kit.Click(kBulb));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH3-BULB-INHIBITOR"); }, 800));

    Reenter();
    ASSERT_EQ(Scene()->GetGameState(), 4);
    EXPECT_EQ(ContentKit::Alpha(kit, kBulb), 0);
    EXPECT_FALSE(kit.Object(kBulb)->IsMouseActive());
    EXPECT_EQ(ContentKit::Alpha(kit, kFigure), 255);
    EXPECT_TRUE(kit.Object(kFigure)->IsMouseActive());
    ASSERT_TRUE(kit.Click(kFigure));
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kParent; }, 200));
    EXPECT_TRUE(kit.HasItem("CH3-BULB-INHIBITOR"));
    EXPECT_EQ(CollectedFigures(), 1);
}

// A game left half played comes back from its variables alone: the page, the photos in their slots at
// their angles (in their own slot a layer of their own), and the photo left on the pointer back home.
TEST_F(Chapter3_AdultSecret_MiniGame, LeftHalfPlayedComesBackFromTheProfile) {
    PutInto(11, 11);
    PutInto(13, 12);
    Carry(14);

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_EQ(Scene()->GetPage(), 0);
    EXPECT_EQ(PhotoOf(11)->slotId, 11);
    EXPECT_EQ(PhotoOf(11)->mX, Slot(11)->mX);
    EXPECT_EQ(PhotoOf(11)->mLayer, 9);
    EXPECT_FLOAT_EQ(PhotoOf(11)->mRotation, AngleOf(11));
    EXPECT_EQ(PhotoOf(13)->slotId, 12);
    EXPECT_EQ(PhotoOf(13)->mLayer, 5);
    EXPECT_FLOAT_EQ(PhotoOf(13)->mRotation, AngleOf(13));
    EXPECT_EQ(PhotoOf(14)->slotId, -1);
    EXPECT_EQ(PhotoOf(14)->mX, PhotoOf(14)->homeX);
    EXPECT_FLOAT_EQ(PhotoOf(14)->mRotation, 0);

    // Play goes on from there: the wrong photo out, the right ones in.
    ASSERT_TRUE(kit.Click(SlotId(12)));
    ASSERT_EQ(Scene()->GetCarried(), PhotoOf(13));
    ASSERT_TRUE(kit.Click(SlotId(13)));
    ASSERT_TRUE(kit.StepUntil([&] { return Arrived(); }, 200));
    Kit3::MoveAway(kit);
    PutInto(12, 12);
    PutInto(14, 14);
    EXPECT_TRUE(Scene()->GetCorner()->IsMouseActive());
}

// Replayed from the bonus menu (save slot 3), the finished album keeps its state and leaves for the menu
// 0.2 s after the movie, without its pick-ups.
TEST_F(Chapter3_AdultSecret_MiniGame, ReplayFromTheBonusMenuLeavesAfterTheMovie) {
    ASSERT_TRUE(Kit3::ReplayFromBonusMenu(kit, 3, kScene));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    FinishAlbum();
    EXPECT_TRUE(MoviePlaying());
    EXPECT_EQ(Var("GAME_STATE"), 0);
    WatchMovie();
    EXPECT_EQ(ContentKit::Alpha(kit, kBulb), 0);
    kit.Step(15);
    ASSERT_EQ(kit.SceneId(), kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() == nullptr; }, 200));
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The hall of mini-games leads in; the scene's own way back leads back to the hall.
TEST_F(Chapter3_AdultSecret_MiniGame, TheHallLeadsInAndTheWayBackToTheHall) {
    ASSERT_TRUE(Kit3::EnterThroughHall(kit, kScene));
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(Kit3::ClickBackCatcher(kit));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, "PH_MiniGames");
}

// Two digits that name none of the fifteen photos ("…44_a", letters) leave the record a plain picture of
// its own; the photo its index would reach past the list is never bound to it.
TEST(PhotoAlbumMiniGame, RecordsNamingNoPhotoStayPlainPictures) {
    ContentKit::RegisterScenes();
    const std::string dir = MireTest::MakeTempDir("albumrecords");
    const auto photo = [](const std::string &id, int x) {
        return "node\n  type \"AnimSprite\"\n  id \"" + id + "\"\n  pos.x " + std::to_string(x) +
               "\n  pos.y 300\n  image \"PHOTO\"\n  size.x 80\n  size.y 60\n  layer 7\nend\n";
    };
    const std::string cave = std::string(kScene) + "_photo-";
    const std::string album = "CH3-MorganaChildroom-albumMG_in-box-photo-";
    const std::string text = std::string("scene SCENE_DEFAULT\nscene ") + kScene +
                             "\npicture PHOTO 80 60 #808080 Photo\n" + photo(cave + "1-inhibitor11_a", 100) +
                             photo(cave + "4-fake-extra44_a", 200) + photo(cave + "1-smudgedx1_a", 300) +
                             photo(cave + "1-torn10_a", 400) + "scene CH3-MorganaChildroom-albumMG\n" +
                             "picture PHOTO 80 60 #808080 Photo\n" + photo(album + "53_a", 100) +
                             photo(album + "54_a", 200) + photo(album + "54_o", 300) +
                             photo(album + "14_a", 400);
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/world.txt", text));
    std::string error;
    ASSERT_TRUE(SceneKit::Kit::MakeTree(dir + "/world.txt", dir, error)) << error;
    ContentKit::Kit kit(dir);
    ASSERT_TRUE(kit.FreshStart());

    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    auto *cache = dynamic_cast<Mire::Chapter3_AdultSecret_MiniGame *>(kit.Scene());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(kit.Object(cave + "1-inhibitor11_a"), cache->FindPhoto(11));
    for (const char *refused : {"4-fake-extra44_a", "1-smudgedx1_a", "1-torn10_a"}) {
        Mire::BaseGameObj *obj = kit.Object(cave + refused);
        ASSERT_NE(obj, nullptr) << refused;
        EXPECT_EQ(dynamic_cast<Photo *>(obj), nullptr) << refused;
        EXPECT_EQ(obj->mAlpha, 255) << refused;
    }
    for (Photo *unbound : cache->GetPhotos()) {
        if (unbound != cache->FindPhoto(11)) {
            EXPECT_EQ(unbound->photoId, 0);
        }
    }

    ASSERT_TRUE(kit.EnterScene("CH3-MorganaChildroom-albumMG"));
    kit.Step(5);
    auto *family = dynamic_cast<Mire::Chapter3_Album_MiniGame *>(kit.Scene());
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(kit.Object(album + "53_a"), family->FindPhoto(53));
    for (const std::string &refused : {album + "54_a", album + "54_o", album + "14_a"}) {
        Mire::BaseGameObj *obj = kit.Object(refused);
        ASSERT_NE(obj, nullptr) << refused;
        EXPECT_EQ(dynamic_cast<Photo *>(obj), nullptr) << refused;
        EXPECT_EQ(dynamic_cast<Mire::PhotoAlbumMiniGame::StateObj *>(obj), nullptr) << refused;
    }
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());

    const std::wstring folder = Mire::GetAppDataFolder();
    const std::string log = MireTest::ReadFileBytes(Mire::NarrowString(folder) + "log.txt");
    EXPECT_NE(log.find(std::string(kScene) + ": the record \"" + cave + "4-fake-extra44_a\" names no photo"),
              std::string::npos);
    EXPECT_NE(log.find("CH3-MorganaChildroom-albumMG: the record \"" + album + "54_o\" names no photo"),
              std::string::npos);
    // The folders made here hold a few photos only: the games' lookups of the others miss on purpose.
    kit.unansweredLookups.clear();
}

} // namespace Chapter3_AdultSecret_MiniGame_test
