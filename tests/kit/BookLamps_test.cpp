// The journal and its map opened through the window on the placeholder tree: each lights its six lamps
// from pictures the tree has, so neither raises an error box, however often it is opened.
#include "tests/kit/SceneKit.h"

#include "gameui/Journal.h"
#include "gameui/JournalWindow.h"
#include "gameui/MapWindow.h"
#include "media/MireImage.h"
#include "objects/LightMap.h"
#include "scenes/HoGameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T> T *InGuiLayer(Mire::HoGameScene *scene, int layer) {
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(layer))
        if (auto *found = dynamic_cast<T *>(obj); found && !obj->IsDead()) return found;
    return nullptr;
}

// The lights of the book on screen that have their picture.
int LitLamps(Mire::HoGameScene *scene) {
    int lit = 0;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
        if (auto *lamp = dynamic_cast<Mire::SceneLightMap *>(obj); lamp && !obj->IsDead())
            lit += lamp->GetImage() != nullptr;
    return lit;
}

TEST(BookLamps, TheJournalAndTheMapOpenWithoutAnErrorBox) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(kit.EnterScene(visit ? "PH_Hall" : "PH_Yard"));
        Mire::Journal::AddNote(2, false); // the journal button opens only a journal with notes
        Mire::HoGameScene *scene = kit.Scene();
        kit.Step(20);
        kit.errorBoxes.clear();
        ASSERT_TRUE(kit.ClickObject(scene->GetJournalButton())) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return scene->HideSceneLayer; }, 100));
        Mire::JournalWindow *journal = InGuiLayer<Mire::JournalWindow>(scene, 1);
        ASSERT_NE(journal, nullptr);
        kit.Step(20);
        EXPECT_EQ(kit.errorBoxes, std::vector<std::string>()) << "journal, visit " << visit;
        EXPECT_GE(LitLamps(scene), 6);

        ASSERT_TRUE(kit.ClickObject(journal->GetMapTab())) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return InGuiLayer<Mire::Map>(scene, 1) != nullptr; }, 100));
        kit.Step(20);
        EXPECT_EQ(kit.errorBoxes, std::vector<std::string>()) << "map, visit " << visit;
        EXPECT_GE(LitLamps(scene), 6);
    }
}

} // namespace
