// ContentKit: what the content tests share on top of the scene test kit (tests/kit/SceneKit.h): the
// content scenes bound once, the hidden-object scene on screen, its panel lines, and a find played through
// the window's events. Main thread only, one kit at a time.
#pragma once

#include "objects/ObjHandle.h"
#include "tests/kit/SceneKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mire {
class DreamInteractiveObj;
class HidenSceneBase;
class HintParticleEffect;
class VertexAnimationManager;
struct Vec2;
} // namespace Mire

namespace ContentKit {

// Binds the content classes to their scene ids; call before a kit starts (its scene manager looks them
// up when it is built).
void RegisterScenes();

// The scene test kit with what the game's application adds for the content scenes: the vertex-animation
// manager, made fresh for every start and gone with the kit.
class Kit : public SceneKit::Kit {
public:
    explicit Kit(std::string dataDir = std::string());
    ~Kit();
    bool Start();
    // Starts on a profile without the game variables earlier tests of the process left behind.
    bool FreshStart();

private:
    std::unique_ptr<Mire::VertexAnimationManager> animations;
};

// The hidden-object scene the kit shows, or null.
Mire::HidenSceneBase *HoScene(const SceneKit::Kit &kit);

// The panel line (0..11) whose members hold the object, -1 when none does.
int PanelLineOf(const SceneKit::Kit &kit, const std::string &objectId);
// The text the panel line shows, as UTF-8.
std::string PanelText(const SceneKit::Kit &kit, int line);

// The colour of the panel line's text (red, green, blue, alpha); empty without the line.
std::vector<int> PanelColor(const SceneKit::Kit &kit, int line);

// Whether the scene's catcher of that name is in play; the alpha of an object (-1 without it).
bool InPlay(const SceneKit::Kit &kit, const std::string &catcherId);
int Alpha(const SceneKit::Kit &kit, const std::string &objectId);

// Clicks a listed object through the window and steps until its line has dropped it (the find's
// effect takes half a second); false when it could not be clicked or was not taken as a find.
bool Find(SceneKit::Kit &kit, const std::string &objectId);

// Takes a tool through the catcher that picks it up, clicks the catcher it is used on and waits until
// the scene takes input again; false when a click or the wait fails.
bool UseTool(SceneKit::Kit &kit, const std::string &toolCatcherId, const std::string &targetCatcherId);

// Steps until the completion window has been recorded ("HIDEN_COMPLETE_WINDOW" = 1).
bool WaitForCompletion(SceneKit::Kit &kit);

// Steps until the scene takes input on GUI layer 0 again (after a scripted animation or a tool's way
// home); false when it stays locked for five seconds.
bool WaitForInput(SceneKit::Kit &kit);

// Picks a carried object up with a click, moves it onto the catcher and clicks there (the drop); false
// when it could not be picked up. Nothing is waited for after the drop.
bool DropOn(SceneKit::Kit &kit, Mire::DreamInteractiveObj *carried, const std::string &catcherId);

// The hint effects flying in the scene (every object layer and GUI layer).
std::vector<Mire::HintParticleEffect *> HintEffects(const Mire::HidenSceneBase *scene);
// The hint flights under way, each told apart by its object's life token: a new flight may take the
// memory of one that has just ended, never its token.
std::vector<Mire::ObjLifeToken> HintFlights(const Mire::HidenSceneBase *scene);
// The targets of the hint flights under way that are not among `before`.
std::vector<Mire::Vec2> NewHintFlights(const Mire::HidenSceneBase *scene,
                                       const std::vector<Mire::ObjLifeToken> &before);

// A boolean scene variable of the scene ("<scene>_<name>").
bool SceneFlag(const std::string &sceneId, const std::string &name);

// A data tree of its own for a test's rooms (mire-scene's form), in a new temporary folder named after
// the tag; the folder, or empty (and a failure) when the tools fail.
std::string TreeOfText(const std::string &tag, const std::string &sceneText);

// The fixture of one hidden-object scene class: a fresh player, the content bound, the scene entered.
template <class SceneClass> class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(std::string id) : sceneId(std::move(id)) {}
    void SetUp() override {
        RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
    }
    void Enter() {
        ASSERT_TRUE(kit.EnterScene(sceneId));
        kit.Step(50);
        ASSERT_NE(Scene(), nullptr);
    }
    // Saves, closes and starts the game again, then enters the scene: all it shows then comes from the
    // saved variables.
    void Reenter() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        Enter();
    }
    SceneClass *Scene() { return dynamic_cast<SceneClass *>(kit.Scene()); }

    const std::string sceneId;
    Kit kit;
};

} // namespace ContentKit
