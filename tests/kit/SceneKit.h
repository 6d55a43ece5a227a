// SceneKit: the scene test kit. It runs the game's own application (Mire::MirethorneApp with its
// in-game interface, hint system, music table and vertex animations) headless on a data tree (the
// placeholder tree by default, or one made from scene texts by mire-scene and mire-datagen), with
// only its clock and its data folder given: the game starts as a process does, through its splash
// into the loading scene, and goes on into a scene by id. The kit drives the scenes as a player
// would: click, right- and double-click, hover and drag objects by id through the window's events,
// press keys, hold inventory items (paging the strip) and use them on objects, press the hint button,
// answer dialogs, click through monologues, step time in 10 ms updates, end players. Observers record
// what the player would see and hear: scene changes, error boxes, remarks, game variables, the
// inventory, journal notes, hint tasks, the cursor, the music and the sound effects played, and every
// lookup by object id a scene makes that its folder can't answer (each one fails the test).
// Every kit has a player of its own in a per-user folder of its own: Stop saves the player to its file
// and the next Start begins as a new process would, reading that file back. Content classes
// registered with RegisterSceneClass before Start build their scenes. One kit at a time; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppTest {
class MoviesOnTestClock;
struct TestClock;
} // namespace AppTest

namespace Mire {
class AnimSprite;
class BaseGameObj;
class HintPanelBtn;
class HintSystem;
class InventoryPanelBase;
class HoGameScene;
class MirethorneApp;
class SceneManager;
class VertexAnimObj;
} // namespace Mire

namespace SceneKit {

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
    // their pictures, as mire-scene and mire-datagen do, in this process; false with the fault in error.
    static bool MakeScenes(const std::string &sceneText, const std::string &resDir, std::string &error);
    // A data tree in dir: the placeholder tree's start-up files, pictures and sounds, with the scenes of
    // the scene text instead of the placeholder world. Its files are links to the built tree's, except
    // the tables of resdb (copies) and the scene folders: a test that changes another file replaces it
    // (removes it first) instead of writing into it.
    static bool MakeTree(const std::string &sceneText, const std::string &dir, std::string &error);

    // Starts the game as a process does: the player's file read (a player made at the first start,
    // as the game's new-player dialog does), the splash, the loading scene until it is ready.
    bool Start();
    // Closes the game: it saves the player to its file. The files stay for the next Start.
    void Stop();
    // Whether a start reuses what earlier starts of the process read and parsed from files that stayed
    // as they were (XML readings, manifests' records, the lists of scene packages, font files); off,
    // every start reads and parses everything itself, as a new process does.
    bool shareParses = true;
    bool Running() const { return app != nullptr; }
    // How many games this kit has started so far: a game that went on keeps its number, one started
    // again by Stop and Start has the next (its address may well be the last game's).
    int Starts() const { return starts; }
    Mire::MirethorneApp *App() const { return app.get(); }
    // The player's file and this kit's per-user folder of the game (the log, the settings, players).
    const std::string &PlayerFile() const { return playerFile; }
    std::string GameFolder() const;

    // Scenes. EnterScene asks the manager for the scene and steps until it is current; from the front
    // end's screens (the loading scene, the main menu) the game goes on in that scene, as it does for
    // a player whose file names it.
    bool EnterScene(const std::string &id);
    Mire::HoGameScene *Scene() const;
    std::string SceneId() const;
    Mire::SceneManager *Manager() const;
    // A scene object (of the scene or one of its open close-ups) by its id, or null.
    Mire::BaseGameObj *Object(const std::string &id) const;

    // Time: one update step is 10 ms of game time.
    void Step(int steps = 1);
    // The game draws a frame by itself once in so many update steps (0: never), besides the frame the
    // kit draws before each input.
    void DrawEvery(int steps);
    // Steps until the condition holds; false when it still doesn't after maxSteps.
    bool StepUntil(const std::function<bool()> &condition, int maxSteps = 3000);

    // Input through the window's events. An object's point is the first point of its area (centre
    // first) where the scene hands that object the mouse: it is in the active input layer, takes the
    // mouse and is hit there, and no blocking object is drawn over it there. False when the object is
    // missing or there is no such point (covered, or in a layer that doesn't have the input).
    bool Click(const std::string &objectId);
    bool ClickObject(Mire::BaseGameObj *obj);
    bool RightClick(const std::string &objectId);
    bool DoubleClick(const std::string &objectId);
    bool Hover(const std::string &objectId);
    bool HoverObject(Mire::BaseGameObj *obj);
    bool Drag(const std::string &fromId, const std::string &toId);
    void MoveMouse(int x, int y);
    // button 1 left, 2 right, 3 middle.
    void ClickAt(int x, int y, int button = 1);
    // A key pressed and released (its USB HID usage, e.g. 41 Escape, 40 Return), and text typed.
    void PressKey(int hidUsage);
    void TypeText(const std::string &utf8);
    // The window point of an object, false when there is none; refusal then says why (the object that
    // covers it, or the layer that has the input).
    bool PointOf(const std::string &objectId, int &x, int &y) const;
    bool PointOfObject(Mire::BaseGameObj *obj, int &x, int &y) const;
    // A window point where the object itself is hit (centre first), whatever lies over it or has the
    // input: where a carried piece is dropped on it, or where a click lands on what covers it. False
    // when it is hit nowhere.
    bool SpotOf(const std::string &objectId, int &x, int &y) const;
    bool SpotOfObject(const Mire::BaseGameObj *obj, int &x, int &y) const;

    // The inventory of the current location (null without one). Item ids as the panel has them.
    Mire::InventoryPanelBase *Inventory() const;
    bool HasItem(const std::string &itemId) const;
    // "NOTHING" for the empty hand.
    std::string HeldItem() const;
    // Opens the panel with the pointer, pages the strip with its arrows until the item's slot shows and
    // takes the item from its slot; true once it is held.
    bool HoldItem(const std::string &itemId);
    // Holds the item, brings it over the object and clicks there; true when the click was made (whether
    // the object took the item is the scene's answer: HasItem, HeldItem, game variables).
    bool UseItemOn(const std::string &itemId, const std::string &objectId);
    bool UseItemOnObject(const std::string &itemId, Mire::BaseGameObj *obj);

    // The dialog on screen (the topmost input layer of the current scene): presses its yes, no or OK
    // button through the window's events; false when no such button is shown.
    enum class DialogAnswer { Yes, No, Ok };
    bool AnswerDialog(DialogAnswer answer);
    // Clicks through the monologues on screen until none is left; false when one still runs after
    // maxClicks clicks.
    bool SkipMonologues(int maxClicks = 100);
    bool MonologueShown() const;

    // The hint button of the scene (in a mini-game its button of either kind), or null.
    Mire::HintPanelBtn *HintButton() const;
    // Steps until the button has charged; false when it still hasn't after maxSteps.
    bool WaitForHintCharge(int maxSteps = 30000);
    // Presses the charged button through the window; true when the press was taken (the charge spent).
    bool PressHintButton();
    // The point the hint flight under way goes to, in the scene's view; false without one.
    bool HintFlight(float &x, float &y) const;

    // Draws the frame with its pixels (the kit's other frames fill none) and writes it to a PNG file (to
    // look at a scene); false on failure.
    bool SaveFrame(const std::string &pngPath);
    // The pixels of colour 0xRRGGBB in a PNG file (a saved frame); -1 when the file can't be read.
    static long PixelsOfColour(const std::string &pngPath, uint32_t rgb);

    // Ends of players, each ended as its own run ends (its listener told once, by the player): false
    // for a missing, looping or stopped one. A vertex animation passes its markers on the way.
    bool EndMovie(const std::string &objectId);
    bool EndAnimation(const std::string &objectId);
    bool EndAnimationObject(Mire::AnimSprite *sprite);
    bool EndImagePlayer(const std::string &objectId);
    bool EndVertexAnimation(const std::string &objectId);
    bool EndVertexAnimationObject(Mire::VertexAnimObj *anim);
    // Whether the vertex animation's marker object of that identifier is shown (its track reached it).
    bool MarkerShown(const std::string &objectId, int markerId) const;
    bool MarkerShownObject(const Mire::VertexAnimObj *anim, int markerId) const;

    // Observers.
    std::vector<std::string> sceneChanges; // ids of the scenes made current, in order
    std::vector<std::string> errorBoxes;   // "caption: text" of every box shown while the kit lives
    // "<scene>[/<close-up>]: <id>" of every lookup a scene made that its folder could not answer, each
    // once. Each one left here when the kit goes fails the test.
    std::vector<std::string> unansweredLookups;
    // Why the last PointOf (and so the last Click, Hover, UseItemOn...) found no point; empty after one
    // that found it.
    mutable std::string refusal;
    // The error boxes shown so far that name any of the words.
    std::vector<std::string> BoxesNaming(const std::vector<std::string> &words) const;
    int GameVarInt(const std::string &name, int defaultValue = 0) const;
    std::string GameVarString(const std::string &name, const std::string &defaultValue = "") const;
    void SetGameVarInt(const std::string &name, int value);
    // A boolean game variable (false when unset).
    bool GameVarFlag(const std::string &name) const;
    // How often the sound effect of sounds.ini was played (or looped) since the start.
    int SfxPlays(const std::string &name) const;
    // Whether the sound effect plays now (a voice of its sample plays in the mixer), and the volume
    // (0..100) it plays at, 0 when it doesn't play. The kit's mixer stands still, so a sound started
    // plays until it is stopped; a loop faded out plays on at volume 0 (the game lets it end silently).
    bool SfxPlaying(const std::string &name) const;
    int SfxVolume(const std::string &name) const;
    // Text keys of the heroine's remarks in the order they appeared (recorded at each update step).
    std::vector<std::string> remarks;
    // The player's journal notes in the order they were added.
    std::vector<int> JournalNotes() const;
    // The cursor the scene draws at the pointer (its picture or animation id).
    std::string Cursor() const;
    // The music streams that play (the scene's ambience 0, voices 1, the music table's 2 and 4..10).
    std::vector<int> MusicPlaying() const;
    // Whether that music stream plays in a loop (false when it doesn't play).
    bool MusicLoops(int stream) const;

    // The game's hint system as the scenes use it (null before Start).
    Mire::HintSystem *Hints() const;
    bool HintTaskDone(int number) const;
    // Not done, its items complete and its prerequisites done: the hint button may point at it.
    bool HintTaskActive(int number) const;
    bool HintPathOpen(const std::string &from, const std::string &to) const;
    // Where a press of the hint button would point now, in the scene's view; elsewhere when the point is
    // the exit towards another scene. False when a press would point nowhere (item in hand, no task).
    bool HintTarget(float &x, float &y, bool &elsewhere) const;

    // Draws the frame the next input lands on, unless it is drawn already: the game draws no frame by
    // itself here, and the scene finds objects under the mouse by the frame last drawn. For a test that
    // hands events to the scene itself instead of through the window.
    void DrawNow() const;

    // The object ids among `ids` that the scene's (or its close-up's) placeholder file lacks.
    static std::vector<std::string> MissingObjectIds(const std::string &sceneId, const std::string &closeUpId,
                                                     const std::vector<std::string> &ids);

private:
    void DrawOnOneThread() const;
    struct Observers;
    void RecordScene();
    void RecordRemark();
    // The first point of the object's area (centre first) where it is hit and `accept` agrees.
    bool FindPoint(const Mire::BaseGameObj *obj, const std::function<bool(int x, int y)> &accept, int &x,
                   int &y) const;
    bool ClickWith(Mire::BaseGameObj *obj, int button, int clicks);

    std::string dataDir, gameDir;
    std::string playerDir, previousDataHome, playerFile;
    bool hadDataHome = false;
    int lastRemarkCount = 0;
    int starts = 0;
    mutable bool frameDrawn = false;
    int drawEvery;
    std::string previousDir;
    std::unique_ptr<AppTest::TestClock> clock;
    std::unique_ptr<AppTest::MoviesOnTestClock> movies;
    std::unique_ptr<Observers> observers;
    std::unique_ptr<Mire::MirethorneApp> app;
    std::string lastScene;
};

} // namespace SceneKit
