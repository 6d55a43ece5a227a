// SceneKit: the scene test kit. It starts the game's application headless on a data tree (the
// placeholder tree by default, or one made from scene texts by mire-scene and mire-datagen), hosts the
// scene manager, the in-game interface and the hint system as the game does, and drives the scenes as a
// player would: enter a scene by id, click, hover and drag objects by id through the window's events,
// hold inventory items and use them on objects, answer dialogs, click through monologues, step time in
// 10 ms updates, fire the ends of players. Observers record what the player would see: scene changes,
// error boxes, remarks, game variables, the inventory, journal notes, hint tasks, paths and targets, and
// the sound effects played.
// Every kit plays with a player of its own (a fresh per-user folder, kept across Stop and Start), so tests
// of one process don't see each other's saves. Content classes registered with RegisterSceneClass before
// Start build their scenes. One kit at a time; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppTest {
struct TestClock;
}

namespace Mire {
class BaseGameObj;
class GameUi;
class HintSystem;
class InventoryPanelBase;
class HoGameScene;
class SceneManager;
} // namespace Mire

namespace SceneKit {

class KitApp;

class Kit {
public:
    // dataDir holds the Res/ tree; empty: the placeholder tree of the build.
    explicit Kit(std::string dataDir = std::string());
    ~Kit();
    Kit(const Kit &) = delete;
    Kit &operator=(const Kit &) = delete;

    // The placeholder tree the build generates (data/), beside the game.
    static std::string PlaceholderTree();
    // Writes the scene folders of a scene text (mire-scene's form) below resDir ("…/Res") and draws
    // their pictures; false with the tools' exit in error.
    static bool MakeScenes(const std::string &sceneText, const std::string &resDir, std::string &error);
    // A data tree in dir: the placeholder tree's start-up files, pictures and sounds, with the scenes of
    // the scene text instead of the placeholder world.
    static bool MakeTree(const std::string &sceneText, const std::string &dir, std::string &error);

    // Starts the application, its scene manager and the scene folders' resource groups.
    bool Start();
    // Saves the player and closes the application (the data stays); Start again reloads.
    void Stop();
    bool Running() const { return app != nullptr; }

    // Scenes. EnterScene asks the manager for the scene and steps until it is current.
    bool EnterScene(const std::string &id);
    Mire::HoGameScene *Scene() const;
    std::string SceneId() const;
    Mire::SceneManager *Manager() const { return manager; }
    // A scene object (of the scene or one of its open close-ups) by its id, or null.
    Mire::BaseGameObj *Object(const std::string &id) const;

    // Time: one update step is 10 ms of game time.
    void Step(int steps = 1);
    // Steps until the condition holds; false when it still doesn't after maxSteps.
    bool StepUntil(const std::function<bool()> &condition, int maxSteps = 3000);

    // Input through the window's events. The object's point is the first point of its area (centre
    // first) that the object itself is hit at; false when the object is missing or can't be hit.
    bool Click(const std::string &objectId);
    bool Hover(const std::string &objectId);
    bool Drag(const std::string &fromId, const std::string &toId);
    void MoveMouse(int x, int y);
    void ClickAt(int x, int y);
    // The window point of an object, false when there is none.
    bool PointOf(const std::string &objectId, int &x, int &y) const;
    bool PointOfObject(Mire::BaseGameObj *obj, int &x, int &y) const;

    // The inventory of the current location (null without one). Item ids as the panel has them.
    Mire::InventoryPanelBase *Inventory() const;
    bool HasItem(const std::string &itemId) const;
    // "NOTHING" for the empty hand.
    std::string HeldItem() const;
    // Opens the panel with the pointer and takes the item from its slot; true once it is held.
    bool HoldItem(const std::string &itemId);
    // Holds the item, brings it over the object and clicks there; true when the click was made (whether
    // the object took the item is the scene's answer: HasItem, HeldItem, game variables).
    bool UseItemOn(const std::string &itemId, const std::string &objectId);

    // The dialog on screen (the topmost input layer of the current scene): presses its yes, no or OK
    // button through the window's events; false when no such button is shown.
    enum class DialogAnswer { Yes, No, Ok };
    bool AnswerDialog(DialogAnswer answer);
    // Clicks through the monologues on screen until none is left; false when one still runs after
    // maxClicks clicks.
    bool SkipMonologues(int maxClicks = 100);
    bool MonologueShown() const;

    // Writes the window's back buffer as it stands to a PNG file (to look at a scene); false on failure.
    bool SaveFrame(const std::string &pngPath);

    // Ends of players, as each player reports it to its listener; false for a missing, looping or
    // (image players) stopped one.
    bool EndMovie(const std::string &objectId);
    bool EndAnimation(const std::string &objectId);
    bool EndImagePlayer(const std::string &objectId);

    // Observers.
    std::vector<std::string> sceneChanges; // ids of the scenes made current, in order
    std::vector<std::string> errorBoxes;   // "caption: text" of every box shown while the kit lives
    // The error boxes shown so far that name any of the words.
    std::vector<std::string> BoxesNaming(const std::vector<std::string> &words) const;
    int GameVarInt(const std::string &name, int defaultValue = 0) const;
    std::string GameVarString(const std::string &name, const std::string &defaultValue = "") const;
    void SetGameVarInt(const std::string &name, int value);
    // How often the sound effect of sounds.ini was played (or looped) since the start.
    int SfxPlays(const std::string &name) const;
    // Text keys of the heroine's remarks in the order they appeared (recorded at each update step).
    std::vector<std::string> remarks;
    // The player's journal notes in the order they were added.
    std::vector<int> JournalNotes() const;

    // The game's hint system as the scenes use it (null before Start).
    Mire::HintSystem *Hints() const;
    bool HintTaskDone(int number) const;
    // Not done, its items complete and its prerequisites done: the hint button may point at it.
    bool HintTaskActive(int number) const;
    bool HintPathOpen(const std::string &from, const std::string &to) const;
    // Where a press of the hint button would point now, in the scene's view; elsewhere when the point is
    // the exit towards another scene. False when a press would point nowhere (item in hand, no task).
    bool HintTarget(float &x, float &y, bool &elsewhere) const;

    // The object ids among `ids` that the scene's (or its close-up's) placeholder file lacks.
    static std::vector<std::string> MissingObjectIds(const std::string &sceneId, const std::string &closeUpId,
                                                     const std::vector<std::string> &ids);

private:
    void RecordScene();
    void RecordRemark();

    std::string dataDir;
    std::string playerDir, previousDataHome;
    bool hadDataHome = false;
    bool startedBefore = false;
    const void *lastRemarkStrip = nullptr;
    int lastRemarkCount = 0;
    std::string previousDir;
    std::unique_ptr<AppTest::TestClock> clock;
    std::unique_ptr<KitApp> app;
    std::unique_ptr<Mire::GameUi> gameUi;
    Mire::SceneManager *manager = nullptr;
    std::string lastScene;
};

} // namespace SceneKit
