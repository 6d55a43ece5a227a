// The journal and its map in the running game: opened by the journal button through the window's
// events, a note's movie replayed over it (input and sound effects held until the replay ends), the map
// tab with a button for each visited location, its TV picture on hover and travel by a click.
#include "tests/kit/SceneKit.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "gameui/Journal.h"
#include "gameui/JournalWindow.h"
#include "gameui/MapWindow.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

template <class T> T *InGuiLayer(Mire::HoGameScene *scene, int layer) {
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(layer))
        if (auto *found = dynamic_cast<T *>(obj); found && !obj->IsDead()) return found;
    return nullptr;
}

// Opens the journal with its button and waits until it covers the scene.
Mire::JournalWindow *OpenJournal(SceneKit::Kit &kit) {
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene || !kit.ClickObject(scene->GetJournalButton())) return nullptr;
    kit.StepUntil([&] { return scene->HideSceneLayer; }, 100);
    return InGuiLayer<Mire::JournalWindow>(scene, 1);
}

TEST(JournalKit, AMovieIsReplayedFromTheJournalAndTheGameGetsItsSoundBack) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    Mire::Profile::GetInstance()->Clear();
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::Journal::AddNote(0, false); // the first trailer, with its movie
    Mire::HoGameScene *scene = kit.Scene();

    Mire::JournalWindow *journal = OpenJournal(kit);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(scene->GetInputLayer(), 1);
    Mire::JournalMovie *movie = nullptr;
    for (const auto &handle : journal->GetPageObjects())
        if (auto *found = dynamic_cast<Mire::JournalMovie *>(handle.Get())) movie = found;
    ASSERT_NE(movie, nullptr);

    // The movie takes the mouse once its screen has opened.
    ASSERT_TRUE(kit.StepUntil([&] { return movie->IsMouseActive(); }, 300));
    ASSERT_TRUE(kit.ClickObject(movie)) << kit.refusal;
    ASSERT_TRUE(movie->IsReplaying());
    EXPECT_TRUE(Mire::gVideoPlaying);
    EXPECT_EQ(scene->GetInputLayer(), 2); // the monologue holds the input
    ASSERT_NE(movie->GetMonolog(), nullptr);
    // No new effect starts anywhere while the replay runs.
    const int clicksBefore = kit.SfxPlays("misc/click");
    Mire::PlaySfx("misc/click");
    EXPECT_EQ(kit.SfxPlays("misc/click"), clicksBefore);

    // The tree's movie is three seconds long on the game's clock; the replay closes behind it.
    ASSERT_TRUE(kit.StepUntil([&] { return !movie->IsReplaying(); }, 600));
    EXPECT_FALSE(Mire::gVideoPlaying);
    kit.Step(5);
    EXPECT_EQ(scene->GetInputLayer(), 1);
    Mire::PlaySfx("misc/click");
    EXPECT_EQ(kit.SfxPlays("misc/click"), clicksBefore + 1);

    ASSERT_TRUE(kit.ClickObject(journal->GetExitButton()));
    ASSERT_TRUE(kit.StepUntil([&] { return scene->GetInputLayer() == 0 && !scene->HideSceneLayer; }, 100));
    EXPECT_EQ(InGuiLayer<Mire::JournalWindow>(scene, 1), nullptr);
    EXPECT_FALSE(scene->IsPaused());
}

// Map pictures of three locations of the main story; the player has been to the station and stands
// on the square, and has never seen the street before the station.
class MapKit : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MireTest::MakeTempDir("mapkit");
        const std::string text = dir + "/world.txt";
        std::string scenes = "scene SCENE_DEFAULT\n";
        for (const char *id : kIds)
            scenes += std::string("scene ") + id + "\n";
        ASSERT_TRUE(MireTest::WriteFileBytes(text, scenes));
        std::string error;
        ASSERT_TRUE(SceneKit::Kit::MakeTree(text, dir, error)) << error;
    }
    void AddMapPictures(SceneKit::Kit &kit) {
        Mire::ResourceManager *resources = Mire::ResourcesOf(kit.Scene());
        ASSERT_NE(resources, nullptr);
        resources->SetCurrentResGroup(L"map");
        for (const char *id : kIds)
            for (const char *suffix : {"-loc", "-tv", "-tv2"}) {
                const std::string file = dir + "/map_" + id + suffix + ".png";
                MireTest::WritePng(file, 8, 8, true, [](int, int) { return 0xff808080u; });
                resources->AddImageResInfoToCurrentResGroup(
                    Mire::WidenString(std::string("IMAGE_") + id + suffix), Mire::WidenString(file));
            }
    }
    static constexpr const char *kIds[] = {"Ch1-square", "CH1-InsideTrainStation", "CH1-StreetBeforeStation"};
    std::string dir;
};

TEST_F(MapKit, LocationButtonsShowTheTvAndTakeThePlayerThere) {
    SceneKit::Kit kit(dir);
    ASSERT_TRUE(kit.Start());
    Mire::Profile::GetInstance()->Clear();
    ASSERT_TRUE(kit.EnterScene("CH1-InsideTrainStation"));
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    kit.SetGameVarInt("TRAIN_GONE", 1);
    Mire::Journal::AddNote(2, false); // the journal button opens only a journal with notes
    AddMapPictures(kit);
    Mire::HoGameScene *scene = kit.Scene();

    Mire::JournalWindow *journal = OpenJournal(kit);
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(kit.ClickObject(journal->GetMapTab()));
    kit.Step(20);
    auto *map = InGuiLayer<Mire::Map>(scene, 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(InGuiLayer<Mire::JournalWindow>(scene, 1), nullptr);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    std::vector<Mire::Map::LocationBtn *> buttons;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
        if (auto *button = dynamic_cast<Mire::Map::LocationBtn *>(obj)) buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u); // never visited: no button for the street
    EXPECT_EQ(buttons[0]->GetSceneId(), L"CH1-InsideTrainStation");
    EXPECT_FLOAT_EQ(buttons[0]->mX, 604);
    EXPECT_FLOAT_EQ(buttons[0]->mY, 328);
    EXPECT_FLOAT_EQ(buttons[0]->mWidth, 90);
    EXPECT_FLOAT_EQ(buttons[0]->mHeight, 52);
    EXPECT_EQ(buttons[1]->GetSceneId(), L"Ch1-square"); // where the player stands: grey and deaf
    EXPECT_EQ(buttons[1]->mRed, 120);
    EXPECT_FALSE(buttons[1]->mMouseEnabled);
    int roads = 0;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
        roads += obj->GetName() == "IMAGE_map_way-to-square_f";
    EXPECT_EQ(roads, 1);

    Mire::AnimSprite *tv = map->GetTvPicture();
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->mAlpha, 0);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(buttons[0], x, y));
    kit.MoveMouse(x + 1, y);
    kit.MoveMouse(x, y);
    kit.Step(35);
    EXPECT_EQ(tv->GetImageId(), L"IMAGE_CH1-InsideTrainStation-tv");
    EXPECT_EQ(tv->mAlpha, 255);
    EXPECT_TRUE(buttons[0]->mGlow);
    kit.MoveMouse(20, 20);
    kit.MoveMouse(21, 20);
    kit.Step(35);
    EXPECT_EQ(tv->mAlpha, 0);
    EXPECT_FALSE(buttons[0]->mGlow);

    // The street once open shows the picture without the train.
    Mire::Map::OpenLocation(L"CH1-StreetBeforeStation");
    map->ShowTvPicture(L"CH1-StreetBeforeStation");
    EXPECT_EQ(tv->GetImageId(), L"IMAGE_CH1-StreetBeforeStation-tv2");

    ASSERT_TRUE(kit.ClickObject(buttons[0]));
    EXPECT_EQ(scene->GetInputLayer(), 3);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH1-InsideTrainStation"; }, 200));
    EXPECT_EQ(kit.GameVarString("CURRENT_KEY_SCENE_LOCATION_NAME"), "CH1-InsideTrainStation");
}

// The main story's places keep their places on the map in every save slot that plays them: the story's,
// and one that plays either chapter (the placeholder halls') while the player stands in one of them; in
// the bonus chapter's slot they never show.
TEST_F(MapKit, TheMainStorysPlacesShowInTheSlotsThatPlayThem) {
    SceneKit::Kit kit(dir);
    ASSERT_TRUE(kit.Start());
    const struct {
        int slot;
        float x, width;
    } cases[] = {{0, 604, 90}, {4, 604, 90}, {1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        Mire::SwitchSaveSlot(c.slot);
        Mire::Profile::GetInstance()->Clear();
        ASSERT_TRUE(kit.EnterScene("CH1-InsideTrainStation"));
        ASSERT_TRUE(kit.EnterScene("Ch1-square"));
        AddMapPictures(kit);
        auto *map = new Mire::Map(kit.Scene(), 1, 0);
        kit.Step(5);
        Mire::Map::LocationBtn *station = nullptr;
        for (Mire::BaseGameObj *obj : kit.Scene()->GetGuiLayerList(1))
            if (auto *button = dynamic_cast<Mire::Map::LocationBtn *>(obj);
                button && map && button->GetSceneId() == L"CH1-InsideTrainStation")
                station = button;
        ASSERT_NE(station, nullptr);
        EXPECT_FLOAT_EQ(station->mX, c.x);
        EXPECT_FLOAT_EQ(station->mWidth, c.width);
    }
    Mire::SwitchSaveSlot(0);
}

} // namespace
