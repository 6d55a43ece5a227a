// Mire::SceneManager: owns the set of playable scenes. It knows every scene id (one per folder under
// "Res/Scenes"), the factory that builds each (the registry binds coded classes), which scene is
// current, and how to move to the next one: a change is counted down in update steps, the current scene
// fades out and tears itself down, the application's scene-state handler has the manager build the next
// scene. A zero-size widget the application adds to its widget manager for the fixed update step; the
// static operations address the first manager constructed, while it lives. Main thread only.
#pragma once

#include "framework/MireWidget.h"
#include "scenes/SceneKind.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Mire {

class HoGameScene;
class QuibApp;

// Builds a new scene of one fixed class (the caller owns it until it hands it to the widget manager);
// null when it cannot.
using SceneFactory = std::function<HoGameScene *(QuibApp *app)>;

class SceneManager : public Widget {
public:
    SceneManager();
    ~SceneManager() override;

    // Binds a factory and a kind to an id the folder scan found; an id without a folder is ignored.
    void RegisterScene(const std::string &id, SceneFactory factory, SceneKind kind);
    // The 100 coded ids (the registry); called by the constructor after the folder scan.
    void RegisterAllScenes();
    // Lists the scene folders again; their paths "Res/Scenes/<folder>".
    void GetSceneFolders(std::vector<std::wstring> &paths);

    void Update() override;

    // Asks for a change to the scene id after the delay in seconds (negative delays count as 0).
    void ChangeScene(const std::string &id, float delay);
    static void GoToScene(const std::string &id, float delay);
    // Builds, sizes, names and loads the scene and starts its music; null when no factory can build it.
    HoGameScene *CreateScene(const std::string &id);
    // Creates the requested scene now, makes it current, records "CURENT_SCENE" and saves the profile.
    void ShowRequestedScene();
    // Fades the current scene out and hands over to another screen of the front end (application
    // screen state); nothing without a current scene.
    static void LeaveToAppState(int state);
    // The sound effects of the scene being left: fades turn into fast fade-outs, every effect but the
    // mini-game win jingle stops and idle ones are unloaded. Nothing while a journal or bonus video
    // plays (its sound is paused and comes back) or while the sound system is off.
    static void StopSceneSounds();

    // The process-wide manager, or null.
    static SceneManager *Get();

    bool HasFactory(const std::string &id) const { return mFactories.count(id) != 0; }
    // Whether a change to the id would show a scene built from its scene file: the id's own folder, or
    // the generic scene's for an id without one, holds the file and every record in it reads whole. A
    // scene without it, or built from a damaged one, would stand empty or half-built.
    bool CanShow(const std::string &id) const;
    // -1 for an id without a coded class.
    int GetSceneKind(const std::string &id) const;
    const std::vector<std::wstring> &GetRegisteredIds() const { return mRegisteredIds; }
    const std::string &GetRequestedId() const { return mRequestedId; }
    HoGameScene *GetCurrentScene() const { return mCurrentScene; }
    int GetCountdown() const { return mCountdown; }
    // The music channel a scene of this id and class plays.
    static int MusicChannelFor(const HoGameScene *scene);

private:
    void ScanSceneFolders();
    void ListSceneFolders();

    std::map<std::string, SceneFactory> mFactories;
    std::map<std::string, SceneKind> mKinds;
    std::vector<std::wstring> mRegisteredIds;
    std::vector<std::string> mFolderNames;
    std::vector<std::wstring> mFolderPaths;
    std::string mRequestedId;
    HoGameScene *mCurrentScene = nullptr;
    int mCountdown = -1;
};

} // namespace Mire
