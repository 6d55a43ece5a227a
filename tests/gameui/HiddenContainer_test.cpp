// Hidden-object containers in a scene built from a scene file: the catcher's click reaches the scene and
// then opens or closes the container; the objects inside are shown and clickable only while it is open; a
// found object stays gone; the state lives in a scene variable and comes back with a new container.
#include "gameui/HiddenContainer.h"

#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/ObjMouseListener.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::BaseGameObj;
using Mire::GetSceneVarBool;
using SceneTest::WriteSceneFile;

namespace {

// A hidden-object scene as far as the containers see it: objects named "..._o" are to be found.
class HoScene : public Location, public Mire::HiddenObjectSceneHooks {
public:
    using Location::Location;
    bool IsHiddenObject(const BaseGameObj *obj) const override {
        const std::string id = GetObjectId(obj);
        return id.size() > 2 && id.substr(id.size() - 2) == "_o";
    }
    void RefreshPanel() override { ++panelRefreshes; }
    int panelRefreshes = 0;
};

class ContainerTest : public UiSceneTest {
protected:
    ContainerTest() {
        WriteSceneFile("Ho",
                       {{{"type", "CatcherClick"}, {"id", "drawer"}, {"pos", "200,200"}, {"size", "100,100"}},
                        {{"type", "CatcherClick"}, {"id", "shut"}, {"pos", "600,200"}, {"size", "100,100"}},
                        {{"type", "Object"}, {"id", "Ho_key_o"}, {"pos", "400,500"}, {"size", "60,60"}},
                        {{"type", "Object"}, {"id", "Ho_key_s"}, {"pos", "405,505"}, {"size", "60,60"}},
                        {{"type", "Object"}, {"id", "Ho_door_f"}, {"pos", "400,500"}, {"size", "200,200"}}});
    }
    std::unique_ptr<HoScene> EnterHo() {
        auto scene = Enter<HoScene>("Ho");
        // Findable objects take clicks through the hidden-object scene's listener.
        for (const char *id : {"Ho_key_o"}) {
            scene->FindObject(id)->SetMouseListener(&finder);
            scene->FindObject(id)->SetMouseEnabled(true);
        }
        // Pictures take no clicks.
        for (const char *id : {"Ho_key_s", "Ho_door_f"})
            scene->FindObject(id)->SetMouseEnabled(false);
        return scene;
    }
    Mire::ObjMouseListener finder;
};

TEST_F(ContainerTest, OneCatcherTogglesTheContainerAndItsObjectsFollow) {
    auto scene = EnterHo();
    BaseGameObj *key = scene->FindObject("Ho_key_o"), *door = scene->FindObject("Ho_door_f");
    auto *box = new Mire::HiddenObjConteiner2(scene.get(), L"BOX", scene->FindCatcher("drawer"),
                                              scene->FindCatcher("drawer"), false);
    box->AddObject(key, true);
    box->AddObject(door, false); // no mouse input: shown while open (switch)
    auto *lid = scene->FindObject("Ho_key_s");
    box->AddObjectWithState(lid, false, false, true, false); // the closed look, blocking while closed

    // Closed: the key is hidden, deaf and locked; the closed look blocks what lies beneath.
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(key->mAlpha, 0);
    EXPECT_FALSE(key->IsMouseActive());
    EXPECT_TRUE(GetSceneVarBool(L"Ho_key_o_inContainer", false));
    EXPECT_EQ(door->mAlpha, 0);
    EXPECT_EQ(lid->mAlpha, 255);
    EXPECT_TRUE(lid->mMouseBlocking);
    EXPECT_FALSE(scene->FindCatcher("drawer")->IsDisabled());

    Click(scene.get(), 200, 200);
    Run(scene.get(), 30);
    EXPECT_EQ(scene->heard, (std::vector<std::string>{"click drawer"}));
    EXPECT_TRUE(box->IsOpen());
    EXPECT_TRUE(GetSceneVarBool(L"BOX", false));
    EXPECT_EQ(key->mAlpha, 255);
    EXPECT_TRUE(key->IsMouseActive());
    EXPECT_FALSE(GetSceneVarBool(L"Ho_key_o_inContainer", true));
    EXPECT_EQ(door->mAlpha, 255);
    EXPECT_EQ(lid->mAlpha, 0);
    EXPECT_FALSE(lid->mMouseBlocking);
    EXPECT_GT(scene->panelRefreshes, 0);

    // The same catcher closes it again (it stays in play for both directions).
    Click(scene.get(), 200, 200);
    Run(scene.get(), 30);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(key->mAlpha, 0);
    EXPECT_FALSE(key->IsMouseActive());

    // Found while open (the scene takes its mouse input): it is not shown again by a close and reopen.
    box->Open(0);
    key->SetMouseEnabled(false);
    key->SetAlpha(0);
    box->Close(0);
    box->Open(0);
    EXPECT_EQ(key->mAlpha, 0);
    EXPECT_FALSE(key->IsMouseActive());
}

TEST_F(ContainerTest, StateComesBackFromTheSceneVariable) {
    {
        auto scene = EnterHo();
        auto *box = new Mire::HiddenObjConteiner2(scene.get(), L"BOX", scene->FindCatcher("drawer"),
                                                  scene->FindCatcher("shut"), false);
        EXPECT_TRUE(scene->FindCatcher("shut")->IsDisabled());
        Click(scene.get(), 200, 200);
        EXPECT_TRUE(box->IsOpen());
        EXPECT_TRUE(scene->FindCatcher("drawer")->IsDisabled());
        EXPECT_FALSE(scene->FindCatcher("shut")->IsDisabled());
        // Opening an open container changes nothing.
        BaseGameObj *key = scene->FindObject("Ho_key_o");
        box->AddObject(key, true);
        key->SetAlpha(100);
        box->Open(0.25f);
        EXPECT_EQ(key->mAlpha, 100);
    }
    auto scene = EnterHo();
    auto *box = new Mire::HiddenObjConteiner2(scene.get(), L"BOX", scene->FindCatcher("drawer"),
                                              scene->FindCatcher("shut"), false);
    EXPECT_TRUE(box->IsOpen());
    EXPECT_TRUE(scene->FindCatcher("drawer")->IsDisabled());
    box->AddObject(scene->FindObject("Ho_key_o"), true);
    EXPECT_EQ(scene->FindObject("Ho_key_o")->mAlpha, 255);

    // Starts-open inverts the stored value: a fresh one is open, and closing it stores true.
    auto *lid = new Mire::HiddenObjConteiner2(scene.get(), L"LID", nullptr, scene->FindCatcher("shut"), true);
    EXPECT_TRUE(lid->IsOpen());
    lid->Close(0);
    EXPECT_TRUE(GetSceneVarBool(L"LID", false));
    EXPECT_FALSE(lid->IsOpen());
}

TEST_F(ContainerTest, ACatcherWithoutAPreviousListenerNeitherForwardsNorOpens) {
    auto scene = EnterHo();
    auto *bare = new Mire::MotionCatcher(scene.get(), L"", nullptr, "bare", 1, 0, false);
    bare->AddToRender(0);
    auto *box = new Mire::HiddenObjConteiner2(scene.get(), L"BOX", bare, bare, false);
    box->OnCatcherClick("bare", true);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_TRUE(scene->heard.empty());
}

TEST_F(ContainerTest, OlderContainerSwapsCoversAndKeepsFoundObjectsAndShadowsHidden) {
    auto scene = EnterHo();
    BaseGameObj *key = scene->FindObject("Ho_key_o"), *shadow = scene->FindObject("Ho_key_s");
    BaseGameObj *door = scene->FindObject("Ho_door_f");
    auto *box =
        new Mire::HiddenObjectContainer(scene.get(), L"CHEST", scene->FindCatcher("drawer"),
                                        scene->FindCatcher("shut"), door, nullptr, {key, shadow}, {}, {}, {});
    // Closed (nothing stored): the cover shows and blocks, the key and its shadow are hidden.
    EXPECT_EQ(door->mAlpha, 255);
    EXPECT_TRUE(door->mMouseBlocking);
    EXPECT_EQ(key->mAlpha, 0);
    EXPECT_EQ(shadow->mAlpha, 0);
    EXPECT_TRUE(GetSceneVarBool(L"Ho_key_o_inContainer", false));

    Click(scene.get(), 200, 200);
    Run(scene.get(), 30);
    EXPECT_EQ(scene->heard, (std::vector<std::string>{"click drawer"}));
    EXPECT_TRUE(box->IsOpen());
    EXPECT_EQ(door->mAlpha, 0);
    EXPECT_FALSE(door->mMouseBlocking);
    EXPECT_EQ(key->mAlpha, 255);
    EXPECT_TRUE(key->IsMouseActive());
    EXPECT_EQ(shadow->mAlpha, 255);
    EXPECT_FALSE(GetSceneVarBool(L"Ho_key_o_inContainer", true));

    // The key is found; closing and opening again leaves it and its shadow hidden.
    key->SetMouseEnabled(false);
    key->SetAlpha(0);
    shadow->SetAlpha(0);
    Click(scene.get(), 600, 200);
    Run(scene.get(), 30);
    EXPECT_FALSE(box->IsOpen());
    box->Open(0);
    EXPECT_EQ(key->mAlpha, 0);
    EXPECT_EQ(shadow->mAlpha, 0);
}

} // namespace
