// ContentKit: the one kit of the content tests, on top of the scene test kit (tests/kit/SceneKit.h):
// the content scenes bound once, one fixture for a scene class (the game started on a player of its
// own, the scene entered, re-entered through the player's file), and what the scenes' tests share:
// finds on the hidden-object panel, carried pieces and tools dropped on their catchers, waiting for
// input and for the completion, the hint's choice and its flights, mini-game play with items and the
// skip button, the way back to the parent scene, and what the player sees (alphas, remarks, catchers
// in play, vertex animations at their ends). Main thread only, one kit at a time; checks report
// through GoogleTest. How a scene's test is written: tests/content/README.md.
#pragma once

#include "objects/ObjHandle.h"
#include "tests/kit/SceneKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Mire {
class BaseGameObj;
class DreamInteractiveObj;
class HidenSceneBase;
class HintPanelBtn;
class HintParticleEffect;
class MiniGameSceneBase;
class QuibScene;
class Widget;
class VertexAnimObj;
struct Vec2;
} // namespace Mire

namespace ContentKit {

// Binds the content classes to their scene ids; call before a kit starts (its scene manager looks them
// up when it is built).
void RegisterScenes();

// The scene test kit of the content tests.
class Kit : public SceneKit::Kit {
public:
    explicit Kit(std::string dataDir = std::string());
    // Starts, then empties the player's game variables.
    bool FreshStart();

    // The credits observer: how often the game was sent to the credits (the application state 4 that
    // Mire::LeaveSceneToCredits asks for) while this kit ran. The state is watched after every step this
    // kit takes and at each question; steps taken through the scene kit's own calls are seen at the next
    // of these, so a request the game takes back before then, or repeats within a step, counts once.
    int CreditsRequests();
    void Step(int steps = 1);
    bool StepUntil(const std::function<bool()> &condition, int maxSteps = 3000);

private:
    void WatchCredits();

    int creditsRequests = 0;
    int lastAppState = 0;
};

// ---- The hidden-object scene on screen.

// The hidden-object scene the kit shows, or null.
Mire::HidenSceneBase *HoScene(const SceneKit::Kit &kit);
// The panel line (0..11) whose members hold the object, -1 when none does.
int PanelLineOf(const SceneKit::Kit &kit, const std::string &objectId);
// The text the panel line shows, as UTF-8; the texts of the twelve lines.
std::string PanelText(const SceneKit::Kit &kit, int line);
std::vector<std::string> PanelTexts(const SceneKit::Kit &kit);
// The colour of the panel line's text (red, green, blue, alpha); empty without the line.
std::vector<int> PanelColor(const SceneKit::Kit &kit, int line);

// ---- What the player sees.

// Whether the scene's catcher of that name is in play.
bool InPlay(const SceneKit::Kit &kit, const std::string &catcherId);
// The object's alpha, -1 without it.
int Alpha(const SceneKit::Kit &kit, const std::string &objectId);
// Visible with an alpha above 0; taking the mouse.
bool Shown(const SceneKit::Kit &kit, const std::string &id);
bool Clickable(const SceneKit::Kit &kit, const std::string &id);
// The carried piece the scene made from the scene object, or null.
Mire::DreamInteractiveObj *Piece(const SceneKit::Kit &kit, const std::string &id);
// What shows the scene object: its carried piece when it has one, else the object itself.
Mire::BaseGameObj *ShownObject(const SceneKit::Kit &kit, const std::string &id);
// The alpha what shows the object is drawn with, 0 when it is invisible; -1 when it is missing.
int ShownAlpha(const SceneKit::Kit &kit, const std::string &id);
// The text of the remark on screen, empty without one.
std::string RemarkText();
// Clicks the catcher through the window and gives the text of the remark it brings up ("no click" when
// it can't be clicked).
std::string RemarkOn(SceneKit::Kit &kit, const std::string &catcher);
// A boolean scene variable of the scene ("<scene>_<name>").
bool SceneFlag(const std::string &sceneId, const std::string &name);
// Every task of the hint table marked done but those open (left as they are): the hint button has only
// those left.
void OnlyTasksLeft(SceneKit::Kit &kit, std::initializer_list<int> open);
// The error boxes shown so far that name any of the words.
std::vector<std::string> BoxesNaming(const SceneKit::Kit &kit, const std::vector<std::string> &words);
// A vertex animation of the scene, or null; whether it stands still at its last frame.
Mire::VertexAnimObj *Anim(const SceneKit::Kit &kit, const std::string &id);
bool AtLastFrame(const SceneKit::Kit &kit, const std::string &id);
// Whether the sound effect is heard: it plays at a volume above 0.
bool Heard(const SceneKit::Kit &kit, const std::string &sound);
// Steps until the sound effect is heard no more (stopped, or faded out to volume 0); false when it still
// is after maxSteps.
bool FallsSilent(SceneKit::Kit &kit, const std::string &sound, int maxSteps = 300);

// ---- Play.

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
// DropOn, then steps until the scene takes input again and 0.6 s more; false when the piece could not
// be picked up or the input stays locked.
bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *piece, const std::string &catcherId);

// ---- The hint.

// The hint effects flying in the scene (every object layer and GUI layer).
std::vector<Mire::HintParticleEffect *> HintEffects(const Mire::HidenSceneBase *scene);
// The hint flights under way, each told apart by its object's life token: a new flight may take the
// memory of one that has just ended, never its token.
std::vector<Mire::ObjLifeToken> HintFlights(const Mire::HidenSceneBase *scene);
// The targets of the hint flights under way that are not among `before`.
std::vector<Mire::Vec2> NewHintFlights(const Mire::HidenSceneBase *scene,
                                       const std::vector<Mire::ObjLifeToken> &before);
// Asks the hint of the kit's scene until the base's own choice falls on the object; false when it never
// does. target receives the point the hint shows; secondFlights, when given, the targets of the further
// hint effects that request launched (seen after one update step).
bool HintFor(SceneKit::Kit &kit, const std::string &objectId, Mire::Vec2 &target,
             std::vector<Mire::Vec2> *secondFlights = nullptr);
// The hint for the object shows (x, y) and sends its further effects exactly to `second`.
::testing::AssertionResult HintShows(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                     const std::vector<Mire::Vec2> &second = {});
// The hint for the object shows the object itself and launches nothing more.
::testing::AssertionResult HintShowsItself(SceneKit::Kit &kit, const std::string &objectId);
// The hint for the object points at (x, y) and sends one more flight to each of the `extra` objects,
// and no other.
void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  std::initializer_list<const Mire::BaseGameObj *> extra);
void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  const Mire::BaseGameObj *second = nullptr);
// The same, pointing at the present position of `to`.
void ExpectHint(SceneKit::Kit &kit, const std::string &objectId, const Mire::BaseGameObj *to,
                const Mire::BaseGameObj *second = nullptr);

// ---- Mini-games.

// The game's hot-spot that lies over its play until the item it waits for is used (a
// Mire::MiniGameApplyObj), or null without one.
Mire::BaseGameObj *ApplyObject(const SceneKit::Kit &kit);

// Puts the item into the inventory and waits until the panel is at rest.
void GiveItem(SceneKit::Kit &kit, const std::string &item);
// Holds the item ("NOTHING": the empty hand), brings it over the object and clicks there.
void ClickWithItem(SceneKit::Kit &kit, const std::string &item, Mire::BaseGameObj *target);
// The same where the object lies, whatever covers it: a game's cover that waits for the item takes the
// click.
void ClickWithItemWhere(SceneKit::Kit &kit, const std::string &item, const std::string &objectId);
// The game's button, which must be of the skip kind, charged and shown; null (and a failure) otherwise.
Mire::HintPanelBtn *ChargeSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game);
// The skip button charged and pressed through the window.
void PressSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game);
// Steps until the game has left, through its way back to the parent scene.
void ExpectLeavesFor(SceneKit::Kit &kit, const std::string &gameId, const std::string &parentId);

// ---- Screens of the front end.

// The application's top-level widgets, and every object of a scene in any of its layers.
std::vector<Mire::Widget *> ScreenWidgets(const SceneKit::Kit &kit);
std::vector<Mire::BaseGameObj *> ObjectsOf(Mire::QuibScene *scene);
// The widget of that class among the application's, or null.
template <class W> W *OnScreen(const SceneKit::Kit &kit) {
    for (Mire::Widget *each : ScreenWidgets(kit))
        if (auto *found = dynamic_cast<W *>(each)) return found;
    return nullptr;
}
// An object of that class in any layer of the scene (a menu, or a game scene's pause menu), or null.
template <class T> T *OnMenu(Mire::QuibScene *menu) {
    for (Mire::BaseGameObj *obj : ObjectsOf(menu))
        if (auto *found = dynamic_cast<T *>(obj); found && !found->IsDead()) return found;
    return nullptr;
}

// ---- The placeholder tree's halls.

// A door of a hall: its catcher, and the scene it leads to.
struct HallDoor {
    std::string hall, id, scene;
};
// The doors of the hall's scene text (data/scenes/<hall>.txt), in its order: every teleport or click
// catcher that names a scene.
std::vector<HallDoor> HallDoorsOf(const std::string &hall);
// The items the player carries, each with its parts ("POINTER x1"), in slot order, as the player's
// game variables hold them (the strip's saved state, or the player's file after a start).
std::vector<std::string> CarriedItems(const SceneKit::Kit &kit);

// A player's file as it stands on disk, one entry per stored value: "<kind> <key>" ("Integer CURENT_SCENE")
// to the value's text. Empty for a missing file.
std::map<std::string, std::string> PlayerFileEntries(const std::string &path);
// Where two such files differ, but for the keys named (as "<key>", of any kind): one line per entry,
// "<kind> <key>: <before> -> <after>", "(none)" for a missing side.
std::vector<std::string> EntriesDiffering(const std::map<std::string, std::string> &before,
                                          const std::map<std::string, std::string> &after,
                                          const std::set<std::string> &keysLeftOut);

// A data tree of its own for a test's rooms (mire-scene's form), in a new temporary folder named after
// the tag; the folder, or empty (and a failure) when the tools fail.
std::string TreeOfText(const std::string &tag, const std::string &sceneText);

// A scene id as the name of a test of a table of scenes: letters and digits kept, every other character
// "_".
std::string TestNameOf(const std::string &sceneId);

// ---- The fixture of one scene class: the content bound, a player of its own, the scene entered.

template <class SceneClass> class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(std::string id) : sceneId(std::move(id)) {}
    void SetUp() override {
        RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
    }
    // Enters the scene and lets it settle for enterSteps.
    void Enter() {
        ASSERT_TRUE(kit.EnterScene(sceneId));
        kit.Step(enterSteps);
        ASSERT_NE(Scene(), nullptr);
    }
    // Saves, closes and starts the game again, then enters the scene: all it shows then comes from the
    // player's file.
    void Reenter() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        Enter();
    }
    SceneClass *Scene() const { return dynamic_cast<SceneClass *>(kit.Scene()); }

    // The scene's variables ("<scene>_<name>").
    int SceneInt(const std::string &name) const { return kit.GameVarInt(sceneId + "_" + name); }
    int Var(const std::string &name) const { return SceneInt(name); }
    bool Flag(const std::string &name) const { return SceneFlag(sceneId, name); }
    // What the player sees, as the free functions above.
    bool InPlay(const std::string &catcher) const { return ContentKit::InPlay(kit, catcher); }
    int Alpha(const std::string &id) const { return ContentKit::Alpha(kit, id); }
    bool Shown(const std::string &id) const { return ContentKit::Shown(kit, id); }
    bool Clickable(const std::string &id) const { return ContentKit::Clickable(kit, id); }
    Mire::DreamInteractiveObj *Piece(const std::string &id) const { return ContentKit::Piece(kit, id); }
    Mire::BaseGameObj *ShownObject(const std::string &id) const { return ContentKit::ShownObject(kit, id); }
    int ShownAlpha(const std::string &id) const { return ContentKit::ShownAlpha(kit, id); }
    // The shown piece or object takes the mouse and can be seen.
    bool Reachable(const std::string &id) const;
    // The text key of the last remark shown.
    std::string Remark() const { return kit.remarks.empty() ? std::string() : kit.remarks.back(); }
    std::string RemarkOn(const std::string &catcher) { return ContentKit::RemarkOn(kit, catcher); }

    // A click through the window on what the player sees under the id (the carried piece made from a
    // scene object, else the object), then time enough for the short fades it starts.
    void Press(const std::string &id) {
        ASSERT_TRUE(kit.ClickObject(ShownObject(id))) << id << ": " << kit.refusal;
        kit.Step(30);
    }
    // A click where the object lies, whatever covers it (a carried tool's cover lies over the scene:
    // the drop lands there), then the same time.
    void PressSpot(const std::string &id) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(id, x, y)) << id;
        kit.ClickAt(x, y);
        kit.Step(30);
    }
    // A carried piece picked up and dropped on its catcher (see ContentKit::Carry).
    void Carry(Mire::DreamInteractiveObj *piece, const std::string &catcher) {
        ASSERT_TRUE(ContentKit::Carry(kit, piece, catcher)) << catcher;
    }
    // A piece picked up with a click and dropped with a click on its target; the input comes back after
    // what the drop starts.
    void Carry(const std::string &piece, const std::string &target) {
        Press(piece);
        PressSpot(target);
        ASSERT_TRUE(WaitForInput(kit)) << piece;
        kit.Step(50);
    }
    void FindAll(const std::vector<std::string> &ids) {
        for (const std::string &id : ids)
            ASSERT_TRUE(Find(kit, id)) << id << ": " << kit.refusal;
    }
    // Asks for hints until the base picks the object; false when it never does.
    bool HintFor(const std::string &id, Mire::Vec2 &target) { return ContentKit::HintFor(kit, id, target); }
    // The hint for the object points at (x, y); at the scene object's place.
    void ExpectHint(const std::string &id, float x, float y);
    void ExpectHintAt(const std::string &id, const std::string &targetId);
    // What the location does once a pass of a scene played twice is complete: it hands over the reward
    // and sets the pass variable, so that the next visit draws the next pass; then the visit.
    void RearmAndRevisit(const std::wstring &passVariable, int value);
    // No error box of the run names any of the words (the scene's own pictures, catchers, strings...).
    void ExpectNoBoxNaming(const std::vector<std::string> &words) const {
        for (const std::string &box : kit.BoxesNaming(words))
            ADD_FAILURE() << box;
    }

    const std::string sceneId;
    // Update steps the scene settles for after it is entered.
    int enterSteps = 50;
    Kit kit;
};

// A scene's fixture for tests that play only on kits of their own (on trees made without an object,
// say): its own game is never started, its helpers stay at hand.
template <class Fixture> class OwnKitsOnly : public Fixture {
protected:
    void SetUp() override { RegisterScenes(); }
};

// The fixture's members that need the scene classes' headers.
bool Reachable(const SceneKit::Kit &kit, const std::string &id);
void ExpectHintPoint(SceneKit::Kit &kit, const std::string &id, float x, float y);
void ExpectHintAtObject(SceneKit::Kit &kit, const std::string &id, const std::string &targetId);
void RearmScene(SceneKit::Kit &kit, const std::string &sceneId, const std::wstring &passVariable, int value);

template <class SceneClass> bool SceneFixture<SceneClass>::Reachable(const std::string &id) const {
    return ContentKit::Reachable(kit, id);
}

template <class SceneClass> void SceneFixture<SceneClass>::ExpectHint(const std::string &id, float x, float y) {
    ExpectHintPoint(kit, id, x, y);
}

template <class SceneClass>
void SceneFixture<SceneClass>::ExpectHintAt(const std::string &id, const std::string &targetId) {
    ExpectHintAtObject(kit, id, targetId);
}

template <class SceneClass>
void SceneFixture<SceneClass>::RearmAndRevisit(const std::wstring &passVariable, int value) {
    RearmScene(kit, sceneId, passVariable, value);
    Reenter();
}

// The fixture by its earlier name, for a hidden-object scene played through the base's interface.
template <> Mire::HidenSceneBase *SceneFixture<Mire::HidenSceneBase>::Scene() const;
class HoSceneTest : public SceneFixture<Mire::HidenSceneBase> {
protected:
    explicit HoSceneTest(std::string id) : SceneFixture(std::move(id)) { enterSteps = 5; }
};

} // namespace ContentKit

// The names the content tests had before the kits became this one (tests/content/README.md): the same
// functions, and the fixture under its earlier names.
namespace MiniGameTestKit {
using namespace ContentKit;
} // namespace MiniGameTestKit

namespace HoSharedKit {
using namespace ContentKit;
template <class SceneClass> class HoSceneTest : public SceneFixture<SceneClass> {
protected:
    using SceneFixture<SceneClass>::SceneFixture;
};
inline std::string Remark() { return RemarkText(); }
} // namespace HoSharedKit

namespace HoSharedTestKit {
using namespace ContentKit;
template <class SceneClass> class SceneTest : public SceneFixture<SceneClass> {
protected:
    using SceneFixture<SceneClass>::SceneFixture;
};
} // namespace HoSharedTestKit
