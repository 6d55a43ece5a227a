// The content classes are bound to the ids the game's registry knows as hidden-object scenes.
#include "content/ContentScenes.h"
#include "scenes/SceneRegistry.h"

#include <gtest/gtest.h>

TEST(ContentScenes, BindsEveryRegisteredClassToAHiddenObjectId) {
    Mire::RegisterContentScenes();
    for (const char *id : {"CH1-Compartment-ho", "CH1-Museum-Laboratory-HO"}) {
        const Mire::RegisteredScene *entry = Mire::FindRegisteredScene(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->kind, Mire::kSceneHiddenObject) << id;
        EXPECT_NE(Mire::FindSceneClass(id), nullptr) << id;
    }
}
