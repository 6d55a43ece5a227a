// The steps the content scripts share. A scripted animation, movie or image player that holds the input
// until it ends goes through ScriptedPlays, which also ends the step at once when the object is missing
// or has nothing to play, so missing content never locks a scene. The movie cut-scenes' silent monologue,
// the answer to a held item a catcher has no use for, and lookups by id that log and skip a missing
// object complete the set. Everything works on the scene and its open close-ups; main thread only.
#pragma once

#include "objects/ObjHandle.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Mire {

// A place's step flags: the boolean variables of the current scene's scope.
bool Flag(const wchar_t *key, bool defaultValue = false);
void SetFlag(const wchar_t *key, bool value = true);

class BaseGameObj;
class CloseUpLoaderBase;
class CutSceneMonolog;
class HintSystem;
class HoGameScene;
class cHeavenClouds;
class ImagePlayer;
class MotionCatcher;
class MovieObj;
class QuibScene;
class VaoDoors;
class VertexAnimObj;

// What a scene waits for, owned by the scene. The scene forwards its listener operations (and the
// timer event of a delayed return of the input) here; each answers true when the event was one of
// these steps and has been handled.
class ScriptedPlays {
public:
    using Step = std::function<void()>;

    // boxForMissing: a missing object also raises the content error box, once per id.
    ScriptedPlays(HoGameScene *scene, bool boxForMissing);

    // Input goes to GUI layer 1 and the object (of the open close-ups first, then of the scene) plays
    // from its start; onEnd runs when it ends, and at once when it is missing or has no frames. With
    // onMarker, the marker of the vertex animation reaches it once, before the end at the latest.
    void PlayVertexAnim(const std::string &id, float fadeSeconds, Step onEnd, int markerId = 0,
                        Step onMarker = Step());
    // lockInput false: the input stays where it is (a cut-scene's monologue holds it).
    void PlayMovie(const std::string &id, float fadeSeconds, Step onEnd, bool lockInput = true);
    // startFrame: where the run begins (a frame outside the sequence starts it at the first).
    void PlayImagePlayer(const std::string &id, float fadeSeconds, Step onEnd, int startFrame = 0);

    // Input back to GUI layer 0, now or after the delay (through the scene's timer event set here).
    // While the hold answers true at that moment the input stays where it is.
    void SetInputReturn(int timerEvent, std::function<bool()> hold);
    void ReturnInput(double delaySeconds = 0);

    bool OnVertexAnimEnd(VertexAnimObj *obj);
    bool OnVertexAnimMarker(VertexAnimObj *obj, int markerId);
    bool OnMovieEnd(MovieObj *movie);
    bool OnImagePlayerEnd(ImagePlayer *player);
    bool OnTimer(int timerEvent);

    bool IsWaiting() const { return !mWaits.empty(); }
    bool IsWaitingFor(const std::string &id) const;

private:
    struct Wait {
        std::string id;
        ObjHandle<BaseGameObj> object;
        int marker = 0;
        Step onEnd, onMarker; // onMarker is empty once the marker has been reported
    };
    void Begin(const std::string &id, BaseGameObj *obj, Step onEnd, int marker, Step onMarker);
    bool Finish(BaseGameObj *obj);
    void Missing(const char *kind, const std::string &id);

    HoGameScene *mScene;
    bool mBoxForMissing;
    int mReturnEvent = 0;
    bool mHasReturnEvent = false;
    std::function<bool()> mHold;
    std::vector<Wait> mWaits;
    std::set<std::string> mReported;
};

// A phrase of a cut-scene's monologue: its text key (empty for silence) and how long it lasts.
struct CutScenePhrase {
    const wchar_t *key;
    float seconds;
};
// A timed monologue of these phrases (each seconds, -1, not clickable, -1) on its GUI layer (2 unless a
// place's frame sits lower) with the scene as its listener, the interface slid away and the skip offered;
// kept in the handle.
CutSceneMonolog *StartCutScene(HoGameScene *scene, int id, ObjHandle<CutSceneMonolog> &slot,
                               const std::vector<CutScenePhrase> &phrases, int guiLayer = 2);
// The carrier of a movie cut-scene: a monologue of one silent phrase (seconds, -1, 0, -1) on its GUI
// layer with the scene as its listener, both flags set and the skip text forced; kept in the handle.
CutSceneMonolog *StartSilentCutScene(HoGameScene *scene, int id, ObjHandle<CutSceneMonolog> &slot,
                                     float seconds = 1000.0f, int guiLayer = 2);
// Skips the monologue to its end, or its current phrase, when it still runs: a player's skip may have
// closed it already, and a closed monologue destroys itself soon after.
void EndCutScene(const ObjHandle<CutSceneMonolog> &slot);
void SkipCutScenePhrase(const ObjHandle<CutSceneMonolog> &slot);

// The held item ("NOTHING" for the empty hand, also when the scene has no inventory).
std::wstring HeldItem(HoGameScene *scene);
// A step that works with the held item: it fades out of the hand (nothing for the empty hand) while the
// step runs; at the end it fades back in and leaves the game, or goes back to its slot.
void HideHeldForStep(HoGameScene *scene);
void EndHeldForStep(HoGameScene *scene, bool usedUp);
// The answer to a held item the catcher has no use for: the empty hand gets the catcher's own remark
// as a wrong-item remark, any other item "bb_you_must_try_something_else".
void AnswerUnusedItem(HoGameScene *scene, const std::wstring &emptyHandRemark);
// The same, where any other item draws one of the random wrong-item remarks instead.
void AnswerWrongItem(HoGameScene *scene, const std::wstring &emptyHandRemark);

// The object of that id in the open close-ups (top first) or in the scene; null, with a log line,
// when none has it. FindQuietly does not log; FindOptional is for an id that may well be absent (a
// shadow), and no lookup observer hears of its miss.
BaseGameObj *FindStepObject(HoGameScene *scene, const std::string &id);
BaseGameObj *FindQuietly(HoGameScene *scene, const std::string &id);
BaseGameObj *FindOptional(HoGameScene *scene, const std::string &id);
MotionCatcher *FindStepCatcher(HoGameScene *scene, const std::string &id);
// These skip the step, with a log line, when the object is missing.
void FadeStep(HoGameScene *scene, const std::string &id, int alpha, float seconds, int easing = 0);
// The object and its shadow fade in with mouse input, or out without it.
void ShowStepObject(HoGameScene *scene, const std::string &id, float seconds);
void HideStepObject(HoGameScene *scene, const std::string &id, float seconds);
void ShowOrHideStep(HoGameScene *scene, const std::string &id, bool shown, float seconds);
void SetInPlay(HoGameScene *scene, const std::string &id, bool inPlay);
void SetMouseInput(HoGameScene *scene, const std::string &id, bool on);
void SetMouseBlockingOf(HoGameScene *scene, const std::string &id, bool on);
void SetLayerOf(HoGameScene *scene, const std::string &id, int layer);
// The game's hint system, null without one.
HintSystem *HintsOf(const QuibScene *scene);
// The task is open again for the hints (nothing without a hint system).
void ReopenHintTask(const QuibScene *scene, int task);
// A movie that has done its part fades out over the seconds and lets its video go; a missing one is
// reported and skipped.
void ReleaseMovie(HoGameScene *scene, const std::string &id, float seconds);

// A door of the scene built on a vertex animation, which may be missing: whether hovering its way through
// opens it, and its opening after a delay (which blocks the hover reaction until it has swung open).
void SetDoorClickable(const ObjHandle<VaoDoors> &door, bool on);
void OpenDoorAfter(const ObjHandle<VaoDoors> &door, float seconds);

// The open close-up when it is the one of that id, else null.
CloseUpLoaderBase *OpenCloseUp(HoGameScene *scene, const std::string &closeUpId);
// Closes that close-up when it is the open one.
void CloseCloseUpIfOpen(HoGameScene *scene, const std::string &closeUpId);

// The museum roof's sky (chapter 1's roof and the bonus chapter's): eight clouds of its five pictures
// drifting through the band at the top, on the given object layer.
cHeavenClouds *SpawnMuseumRoofSky(HoGameScene *scene, int cloudLayer);

} // namespace Mire
