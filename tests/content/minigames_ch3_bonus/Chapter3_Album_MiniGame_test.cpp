// Morgana's family album played as a player meets it: the face put in, the box and the album opened with a
// click each, photos carried from the box into the slots of the open page, pages turned at the corner, a
// decoy blocking a page, the reset, the cover opening on the seal, the skip, a game left half played, the
// replay from the bonus menu and the way in through the hall of mini-games.
#include "content/minigames_ch3_bonus/Chapter3_Album_MiniGame.h"
#include "framework/MireProfile.h"
#include "objects/VertexAnimObj.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3_Album_MiniGame_test {

using Photo = Mire::PhotoAlbumMiniGame::MoveObj;
using Slot = Mire::PhotoAlbumMiniGame::MouseCatchObj;
namespace Kit3 = Chapter3MiniGameKit;

const char kScene[] = "CH3-MorganaChildroom-albumMG";
const char kParent[] = "CH3-MorganaChildroom";
const char kFacePatch[] = "CH3-MorganaChildroom-albumMG_morgana-mother-face-patch_f";
const char kBoxCover[] = "CH3-MorganaChildroom-albumMG_box-cover-close_f";
const char kClosedAlbum[] = "CH3-MorganaChildroom-albumMG_close-album_f";
const char kCorner[] = "CH3-MorganaChildroom-albumMG_corner-for-all-pages_f";
const char kReset[] = "CH3-MorganaChildroom-albumMG_button-not-pressed_f";
const char kResetPressed[] = "CH3-MorganaChildroom-albumMG_button-pressed_f";
const char kResetLight[] = "CH3-MorganaChildroom-albumMG_button-light_f";
const char kCover[] = "OPENCOVER_VAO";
const char kSeal[] = "inv_CH3-SEAL_o";
const char kTurnPage[] = "CH3-MorganaChildroom/turn_page";
const char *const kPages[3] = {"CH3-MorganaChildroom-albumMG_album-first-page_f",
                               "CH3-MorganaChildroom-albumMG_album-second-page_f",
                               "CH3-MorganaChildroom-albumMG_album-third-page_f"};
const int kNumbers[15] = {11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53};

// The placeholder folder's names: the scene reads the two digits before the last two characters.
std::string PhotoId(int number) {
    return std::string(kScene) + "_in-box-photo-" + std::to_string(number) + "_a";
}
std::string BoxCopyId(int number) {
    return std::string(kScene) + "_in-box-photo-" + std::to_string(number) + "_o";
}
std::string SlotId(int number) {
    return std::string(kScene) + "_picture-album-" + std::to_string(number) + "_f";
}

class Chapter3_Album_MiniGame : public ContentKit::SceneFixture<Mire::Chapter3_Album_MiniGame> {
protected:
    Chapter3_Album_MiniGame() : SceneFixture(kScene) {}
    void TearDown() override { Mire::SwitchSaveSlot(0); }

    int Var(const std::string &key, int defaultValue = -1) {
        return Kit3::SceneInt(kit, kScene, key, defaultValue);
    }
    Photo *PhotoOf(int number) { return Scene()->FindPhoto(number); }
    Slot *SlotOf(int number) { return dynamic_cast<Slot *>(kit.Object(SlotId(number))); }
    bool Arrived() { return Scene()->GetInputLayer() == 0; }

    void PutFaceIn() {
        MiniGameTestKit::GiveItem(kit, "CH3-MORGANA-MOTHER-FACE");
        MiniGameTestKit::ClickWithItem(kit, "CH3-MORGANA-MOTHER-FACE", Scene()->GetApplyObj());
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(40);
    }
    void OpenBoxAndAlbum() {
        ASSERT_TRUE(kit.Click("CATHCER_CLICK_BOX"));
        ASSERT_TRUE(kit.Click("CATHCER_CLICK_ALBUM"));
        kit.Step(40);
    }
    void TakeFromBox(int number) {
        ASSERT_TRUE(kit.Click(BoxCopyId(number))) << number;
        ASSERT_EQ(Scene()->GetCarried(), PhotoOf(number)) << number;
    }
    void PutInto(int number, int slot) { ContentKit::PutPhotoInto(kit, SlotId(slot), number); }
    void FillPage(int tens) {
        for (int units = 1; units <= 3; ++units)
            PutInto(tens * 10 + units, tens * 10 + units);
    }
    void TurnPage() { ContentKit::TurnAlbumPage(kit); }
    void FillAlbum() {
        for (int tens = 1; tens <= 4; ++tens) {
            FillPage(tens);
            if (tens < 4) TurnPage();
        }
    }
    Mire::VertexAnimObj *Cover() { return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(kCover)); }
    bool SealTakesClicks() { return kit.Object(kSeal)->IsMouseActive(); }
};

TEST_F(Chapter3_Album_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = {kFacePatch,
                                    kBoxCover,
                                    kClosedAlbum,
                                    kCorner,
                                    kReset,
                                    kResetPressed,
                                    kResetLight,
                                    kCover,
                                    kSeal,
                                    "CATHCER_CLICK_BOX",
                                    "CATHCER_CLICK_ALBUM",
                                    "TEXT_1",
                                    "TEXT_2",
                                    "TEXT_3"};
    for (const char *page : kPages)
        ids.push_back(page);
    for (int number : kNumbers) {
        ids.push_back(PhotoId(number));
        ids.push_back(BoxCopyId(number));
        if (number < 50) ids.push_back(SlotId(number));
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());

    // Each photo is bound with its box picture; it lies invisible on the picture's centre at layer 28.
    for (int number : kNumbers) {
        SCOPED_TRACE(number);
        Photo *photo = PhotoOf(number);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(kit.Object(PhotoId(number)), photo);
        EXPECT_EQ(photo->photoId, number);
        ASSERT_NE(photo->boxCopy, nullptr);
        EXPECT_EQ(kit.Object(BoxCopyId(number)), photo->boxCopy);
        EXPECT_EQ(photo->boxCopy->photo, photo);
        EXPECT_EQ(photo->homeLayer, 28);
        EXPECT_EQ(photo->mX, photo->boxCopy->mX);
        EXPECT_EQ(photo->mAlpha, 0);
    }
    EXPECT_EQ(Scene()->GetSlots().size(), 12u);
    EXPECT_EQ(kit.Object(kReset), Scene()->GetResetBtn());
    EXPECT_EQ(Scene()->GetResetBtn()->mHitPolygon.size(), 6u);
    EXPECT_EQ(Scene()->GetResetBtn()->lightPicture.Get(), kit.Object(kResetLight));
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Until the face is put in, every click on the play area answers with a remark; the face starts the game
// without the win sound.
TEST_F(Chapter3_Album_MiniGame, TheFaceStartsTheGame) {
    EXPECT_EQ(Var("GAME_STATE"), 2);
    EXPECT_EQ(ContentKit::Alpha(kit, kFacePatch), 255);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_FALSE(Scene()->GetResetBtn()->IsMouseActive());
    for (int number : kNumbers)
        EXPECT_EQ(PhotoOf(number)->boxCopy->mAlpha, 0) << number;

    kit.remarks.clear();
    // The catcher lies under what takes the play area's clicks until the face is in: clicked where it lies.
    int boxX = 0, boxY = 0;
    ASSERT_TRUE(kit.SpotOf("CATHCER_CLICK_BOX", boxX, boxY));
    kit.ClickAt(boxX, boxY);
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"});
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATHCER_CLICK_BOX"));
    MiniGameTestKit::GiveItem(kit, "CH3-SEAL");
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "CH3-SEAL", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("CH3-SEAL"));
    EXPECT_EQ(Var("GAME_STATE"), 2);
    EXPECT_FALSE(kit.HintTaskDone(298));

    PutFaceIn();
    EXPECT_FALSE(kit.HasItem("CH3-MORGANA-MOTHER-FACE"));
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_TRUE(kit.HintTaskDone(298));
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaChildroom/insert_wood"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, kFacePatch), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
}

// The album opened before the box has its first page's slots ready but nothing to put in; four full pages
// open the cover on the seal (the turn-page sound plays on every refresh of pages 2 to 4), and the seal
// solves the game.
TEST_F(Chapter3_Album_MiniGame, FourPagesOpenTheCoverAndTheSealSolvesIt) {
    PutFaceIn();
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_ALBUM"));
    kit.Step(40);
    EXPECT_EQ(Var("PROCESS_STATE"), 1);
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_ALBUM_OPEN"));
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_CLICK_ALBUM"));
    EXPECT_EQ(ContentKit::Alpha(kit, kClosedAlbum), 0);
    for (int number : {11, 12, 13})
        EXPECT_TRUE(SlotOf(number)->IsMouseActive()) << number;
    EXPECT_FALSE(SlotOf(21)->IsMouseActive());
    EXPECT_FALSE(PhotoOf(11)->boxCopy->IsMouseActive());

    ASSERT_TRUE(kit.Click("CATHCER_CLICK_BOX"));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_BOX_OPEN"));
    EXPECT_TRUE(Scene()->GetResetBtn()->IsMouseActive());
    for (int number : kNumbers) {
        EXPECT_EQ(PhotoOf(number)->boxCopy->mAlpha, 255) << number;
        EXPECT_TRUE(PhotoOf(number)->boxCopy->IsMouseActive()) << number;
    }

    // A photo taken from the box shows where its box picture was, which is empty now.
    TakeFromBox(12);
    EXPECT_EQ(PhotoOf(12)->mAlpha, 255);
    EXPECT_EQ(PhotoOf(12)->mLayer, 4);
    EXPECT_EQ(PhotoOf(12)->boxCopy->mAlpha, 0);
    ASSERT_TRUE(kit.Click(SlotId(12)));
    ASSERT_TRUE(kit.StepUntil([&] { return Arrived(); }, 200));
    EXPECT_EQ(PhotoOf(12)->mX, SlotOf(12)->mX);
    EXPECT_EQ(PhotoOf(12)->mLayer, 5);
    Kit3::MoveAway(kit);
    PutInto(11, 11);
    PutInto(13, 13);
    EXPECT_TRUE(Scene()->GetCorner()->IsMouseActive());
    EXPECT_EQ(kit.SfxPlays(kTurnPage), 0);
    ASSERT_TRUE(Kit3::HoverObject(kit, Scene()->GetCorner()));
    EXPECT_EQ(ContentKit::Alpha(kit, kCorner), 255);
    TurnPage();
    EXPECT_EQ(Var("PROCESS_STATE"), 2);
    EXPECT_EQ(kit.SfxPlays(kTurnPage), 1);
    EXPECT_EQ(ContentKit::Alpha(kit, kPages[0]), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "TEXT_1"), 0);
    for (int number : {11, 12, 13})
        EXPECT_EQ(PhotoOf(number)->mAlpha, 0) << number;

    FillPage(2);
    EXPECT_EQ(kit.SfxPlays(kTurnPage), 2); // the completing arrival refreshes page 2 too
    TurnPage();
    FillPage(3);
    TurnPage();
    EXPECT_EQ(kit.SfxPlays(kTurnPage), 5);
    PutInto(41, 41);
    PutInto(42, 42);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    PutInto(43, 43);
    EXPECT_EQ(kit.SfxPlays(kTurnPage), 6);
    EXPECT_EQ(Var("GAME_STATE"), 4);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaChildroom/medal_move"), 1);
    EXPECT_FALSE(Scene()->GetResetBtn()->IsMouseActive());
    EXPECT_EQ(Scene()->GetResetBtn()->mAlpha, 0);
    EXPECT_FALSE(SealTakesClicks());
    ASSERT_NE(Cover(), nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return SealTakesClicks(); }, 300));
    EXPECT_FALSE(kit.HintTaskDone(299));

    ASSERT_TRUE(kit.Click(kSeal));
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(299));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    // The scene standing in for the child room holds the seal from the player's file.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory() != nullptr; }, 100));
    EXPECT_TRUE(kit.HasItem("CH3-SEAL"));

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(ContentKit::Alpha(kit, kSeal), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 40));
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// A decoy in a slot keeps the page from completing; a carried photo clicked again flies back into the
// box; the reset on page 2 sends the photos of page 2 and later (the decoys too) back into the box and
// empties slots 21 to 23, while page 1 keeps its photos.
TEST_F(Chapter3_Album_MiniGame, ADecoyBlocksThePageAndTheResetEmptiesIt) {
    PutFaceIn();
    OpenBoxAndAlbum();
    FillPage(1);
    TurnPage();
    PutInto(52, 21);
    PutInto(22, 22);
    PutInto(23, 23);
    EXPECT_FALSE(Scene()->GetCorner()->IsMouseActive());

    TakeFromBox(21);
    ASSERT_TRUE(Kit3::ClickObject(kit, PhotoOf(21)));
    ASSERT_TRUE(kit.StepUntil([&] { return Arrived(); }, 200));
    EXPECT_EQ(PhotoOf(21)->mAlpha, 0);
    EXPECT_FALSE(PhotoOf(21)->IsMouseActive());
    EXPECT_EQ(PhotoOf(21)->boxCopy->mAlpha, 255);
    EXPECT_TRUE(PhotoOf(21)->boxCopy->IsMouseActive());
    EXPECT_EQ(PhotoOf(21)->mLayer, 28);

    Kit3::MoveAway(kit);
    ASSERT_TRUE(Kit3::ClickObject(kit, Scene()->GetResetBtn()));
    kit.Step(40);
    for (int number : {21, 22, 23, 52}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(PhotoOf(number)->slotId, -1);
        EXPECT_EQ(PhotoOf(number)->mAlpha, 0);
        EXPECT_EQ(PhotoOf(number)->mX, PhotoOf(number)->boxCopy->mX);
        EXPECT_EQ(PhotoOf(number)->boxCopy->mAlpha, 255);
    }
    for (int number : {21, 22, 23})
        EXPECT_EQ(SlotOf(number)->heldPhotoId, -1) << number;
    for (int number : {11, 12, 13})
        EXPECT_EQ(PhotoOf(number)->slotId, number) << number;
    EXPECT_EQ(Var("CurPos-0"), 11);
    EXPECT_EQ(Var("CurPos-13"), -1);
    EXPECT_EQ(Scene()->GetResetBtn()->mAlpha, 255);
    FillPage(2);
    EXPECT_TRUE(Scene()->GetCorner()->IsMouseActive());
}

// The skip fills the album at once (page 4's photos slide in), opens the cover and stores 3, then 4; the
// next visit shows the open cover with the seal ready.
TEST_F(Chapter3_Album_MiniGame, SkipFillsTheAlbumAndTheNextVisitShowsTheSeal) {
    PutFaceIn();
    OpenBoxAndAlbum();
    PutInto(11, 11);
    PutInto(51, 12);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_TRUE(Scene()->IsSkipped());
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 4);
    EXPECT_EQ(Var("PROCESS_STATE"), 4);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaChildroom/medal_move"), 1);
    for (int number : kNumbers) {
        SCOPED_TRACE(number);
        EXPECT_EQ(PhotoOf(number)->slotId, number < 50 ? number : -1);
        EXPECT_FALSE(PhotoOf(number)->IsMouseActive());
        EXPECT_EQ(PhotoOf(number)->boxCopy->mAlpha, number > 50 ? 255 : 0);
    }
    kit.Step(40);
    for (int number : {41, 42, 43}) {
        EXPECT_EQ(PhotoOf(number)->mX, SlotOf(number)->mX) << number;
        EXPECT_EQ(PhotoOf(number)->mAlpha, 255) << number;
    }
    for (int number : {11, 21, 33})
        EXPECT_EQ(PhotoOf(number)->mAlpha, 0) << number;
    EXPECT_EQ(ContentKit::Alpha(kit, kBoxCover), 0);
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_CLICK_BOX"));
    ASSERT_TRUE(kit.StepUntil([&] { return SealTakesClicks(); }, 300));

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 4);
    EXPECT_TRUE(SealTakesClicks());
    ASSERT_NE(Cover(), nullptr);
    EXPECT_EQ(Cover()->mAlpha, 255);
    EXPECT_EQ(ContentKit::Alpha(kit, kPages[2]), 0);
    for (int number : {41, 42, 43})
        EXPECT_EQ(PhotoOf(number)->mX, SlotOf(number)->mX) << number;
    ASSERT_TRUE(kit.Click(kSeal));
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
}

// A decoy in a slot of the last page goes back into the box on a skip, and the photo of that slot takes
// its place: the album is complete, the cover opens and the seal solves the game.
TEST_F(Chapter3_Album_MiniGame, SkipOverADecoyOnTheLastPageStillOpensTheCover) {
    PutFaceIn();
    OpenBoxAndAlbum();
    for (int tens = 1; tens <= 3; ++tens) {
        FillPage(tens);
        TurnPage();
    }
    PutInto(53, 41);
    PutInto(42, 42);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(Var("GAME_STATE"), 4);
    EXPECT_EQ(SlotOf(41)->heldPhotoId, 41);
    EXPECT_EQ(PhotoOf(53)->slotId, -1);
    EXPECT_EQ(PhotoOf(53)->boxCopy->mAlpha, 255);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaChildroom/medal_move"), 1);
    kit.Step(40);
    EXPECT_EQ(PhotoOf(41)->mX, SlotOf(41)->mX);
    ASSERT_TRUE(kit.StepUntil([&] { return SealTakesClicks(); }, 300));
    ASSERT_TRUE(kit.Click(kSeal));
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
}

// Left half played, the album comes back open on its page with the photos in their slots; the photo left
// on the pointer is back in the box.
TEST_F(Chapter3_Album_MiniGame, LeftHalfPlayedComesBackFromTheProfile) {
    PutFaceIn();
    OpenBoxAndAlbum();
    FillPage(1);
    TurnPage();
    PutInto(23, 21);
    TakeFromBox(22);

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetPage(), 2);
    EXPECT_EQ(ContentKit::Alpha(kit, kClosedAlbum), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, kBoxCover), 0);
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_CLICK_BOX"));
    EXPECT_EQ(ContentKit::Alpha(kit, kPages[0]), 0);
    EXPECT_EQ(PhotoOf(23)->slotId, 21);
    EXPECT_EQ(PhotoOf(23)->mX, SlotOf(21)->mX);
    EXPECT_EQ(PhotoOf(23)->boxCopy->mAlpha, 0);
    EXPECT_EQ(PhotoOf(22)->slotId, -1);
    EXPECT_EQ(PhotoOf(22)->mAlpha, 0);
    EXPECT_EQ(PhotoOf(22)->boxCopy->mAlpha, 255);
    EXPECT_TRUE(PhotoOf(22)->boxCopy->IsMouseActive());
    for (int number : {21, 22, 23})
        EXPECT_TRUE(SlotOf(number)->IsMouseActive()) << number;

    // The wrong photo taken out and the right ones put in.
    ASSERT_TRUE(kit.Click(SlotId(21)));
    ASSERT_EQ(Scene()->GetCarried(), PhotoOf(23));
    ASSERT_TRUE(kit.Click(SlotId(23)));
    ASSERT_TRUE(kit.StepUntil([&] { return Arrived(); }, 200));
    Kit3::MoveAway(kit);
    PutInto(21, 21);
    PutInto(22, 22);
    EXPECT_TRUE(Scene()->GetCorner()->IsMouseActive());
}

// Replayed from the bonus menu (save slot 3, state 0), the album keeps its state when full and leaves for
// the menu 0.2 s after the cover starts to open.
TEST_F(Chapter3_Album_MiniGame, ReplayFromTheBonusMenuLeavesAsTheCoverOpens) {
    ASSERT_TRUE(Kit3::ReplayFromBonusMenu(kit, 4, kScene));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    OpenBoxAndAlbum();
    for (int tens = 1; tens <= 3; ++tens) {
        FillPage(tens);
        TurnPage();
    }
    PutInto(41, 41);
    PutInto(42, 42);
    TakeFromBox(43);
    ASSERT_TRUE(kit.Click(SlotId(43)));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH3-MorganaChildroom/medal_move") == 1; }, 200));
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(15);
    ASSERT_EQ(kit.SceneId(), kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() == nullptr; }, 200));
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The hall of mini-games leads in; the scene's own way back leads back to the hall.
TEST_F(Chapter3_Album_MiniGame, TheHallLeadsInAndTheWayBackToTheHall) {
    ASSERT_TRUE(Kit3::EnterThroughHall(kit, kScene));
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(Kit3::ClickBackCatcher(kit));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, "PH_MiniGames");
}

} // namespace Chapter3_Album_MiniGame_test
