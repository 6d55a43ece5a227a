/*
 * Decides which scene is on screen, builds it and starts its music. The constructor maps the scene
 * folders to factories, generic ones first and coded ones over them. ChangeScene stores the wanted
 * id and starts a countdown that Update runs down; Update then marks the current scene as closing,
 * or builds the new one itself when there is none. ShowRequestedScene builds the stored id in
 * place of the current scene. Both build through CreateScene, which falls back to SCENE_DEFAULT
 * for an unknown id. The static calls reach the manager through gSceneManager.
 */
#include "scenes/SceneManager.h"

#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "framework/QuibApp.h"
#include "media/KSound.h"
#include "media/MireMusicManager.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/ShadowSceneWidget.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneDefault.h"
#include "scenes/SceneFolders.h"
#include "scenes/SceneRegistry.h"
#include "scenes/XmlSceneFile.h"

#include <cmath>
#include <set>

namespace Mire {

namespace {

SceneManager *gSceneManager = nullptr;

const char *const kScenesFolder = "Res/Scenes";

// Coded locations by music channel: mostly indoor places on 9, outdoor ones on 7.
const char *const kChannel9[] = {"CH1-Compartment",
                                 "CH1-InsideTrainStation",
                                 "CH1-Museum",
                                 "CH1-Museum-Laboratory",
                                 "CH1-MuseumStoreRoom",
                                 "CH2-Workshop",
                                 "CH2-Cellar",
                                 "CH2-EditorialOffice",
                                 "CH2-MorganaRoom",
                                 "CH2-Pharmacy",
                                 "CH2-PrintingOffice",
                                 "CH2-SantosHouse",
                                 "CH2-PharmacySecondFloor",
                                 "CH3-Cab",
                                 "CH3-EntomologistHouse",
                                 "CH3-Firedepot",
                                 "CH3-Garage",
                                 "CH3-MorganaChildroom",
                                 "CH3-MorganaDevice",
                                 "CH3-ParentsHouse",
                                 "CH3-Radiostation",
                                 "CH3-UndergroudLake",
                                 "CH3-CaveEntrance",
                                 "CH3-ForestTrail",
                                 "CH3-Mountains",
                                 "CE-InsideCave-scene",
                                 "CE-MorganaRoom",
                                 "CE-MotherRoom",
                                 "CE-Museum",
                                 "CE-ParentsHouse",
                                 "CE-Pharmacy",
                                 "CE-ToyStore",
                                 "CE-Watchmasters-workshop-scene"};
const char *const kChannel7[] = {"CH1-Ferry",
                                 "ch1-museum-street",
                                 "CH1-Platform",
                                 "Ch1-square",
                                 "Ch1-square-webstreet",
                                 "CH1-StreetBeforeStation",
                                 "Chapter1-museum-roof",
                                 "Chapter1-roadfork",
                                 "CH2-FerryInside",
                                 "CH3-Pier",
                                 "CH3-Seafront",
                                 "CE-CaveEntrance",
                                 "CE-Museum-street-scene",
                                 "CE-MuseumRoof",
                                 "CE-QuatskirtCity-Scene",
                                 "CE-Square"};

// Compares the text exactly as written, so an id that differs in letter case from its table entry
// is not found.
bool InTable(const std::string &id, const char *const *begin, const char *const *end) {
    for (const char *const *it = begin; it != end; ++it)
        if (id == *it) return true;
    return false;
}

HoGameScene *MakeGenericScene(QuibApp *app) {
    return new SCENE_DEFAULT(app, "SCENE_NONE");
}

WidgetManager *Widgets() {
    QuibApp *app = TheApp();
    return app ? app->GetWidgetManager() : nullptr;
}

void ShowAndFocus(HoGameScene *scene) {
    if (WidgetManager *widgets = Widgets()) {
        widgets->AddWidget(scene);
        widgets->SetFocus(scene);
    }
}

} // namespace

SceneManager::SceneManager() {
    // RegisterScene accepts only ids already in mFactories, so the folders must be scanned before
    // the coded scenes register.
    ScanSceneFolders();
    RegisterAllScenes();
    for (const auto &entry : mFactories)
        mRegisteredIds.push_back(WidenString(entry.first));
    // A second manager reports itself and stays out of gSceneManager, so GoToScene keeps using the
    // first.
    if (gSceneManager) {
        KMiscTools::showMessageBox("Err", "second instance of SceneManager not work!!!");
        return;
    }
    gSceneManager = this;
}

SceneManager::~SceneManager() {
    // GoToScene after the manager is gone would reach freed memory.
    if (gSceneManager == this) gSceneManager = nullptr;
    DropScenePrefetch();
}

SceneManager *SceneManager::Get() {
    return gSceneManager;
}

// The two lists run in parallel: mFolderPaths[i] is mFolderNames[i] with "Res/Scenes/" in front.
void SceneManager::ListSceneFolders() {
    mFolderNames = ListSceneEntries(kScenesFolder, true);
    mFolderPaths.clear();
    for (const std::string &name : mFolderNames)
        mFolderPaths.push_back(WidenString(std::string(kScenesFolder) + "/" + name));
}

// Gives every listed folder the generic factory, overwriting whatever it had; run after
// registration it would undo the coded scenes.
void SceneManager::ScanSceneFolders() {
    ListSceneFolders();
    for (const std::string &name : mFolderNames)
        mFactories[name] = MakeGenericScene;
}

void SceneManager::GetSceneFolders(std::vector<std::wstring> &paths) {
    // Reads the disk again but leaves mFactories alone: a folder added since the start is listed
    // here yet has no factory.
    ListSceneFolders();
    paths = mFolderPaths;
}

void SceneManager::RegisterScene(const std::string &id, SceneFactory factory, SceneKind kind) {
    auto it = mFactories.find(id);
    // An id without a folder is ignored, as is an empty factory, so mKinds gets entries only for
    // ids that can be built.
    if (it == mFactories.end() || !factory) return;
    it->second = std::move(factory);
    mKinds[id] = kind;
}

bool SceneManager::CanShow(const std::string &id) const {
    // Picks the same fallback as CreateScene, so the file checked is that of the scene that would
    // be built.
    const std::string built = HasFactory(id) ? id : std::string("SCENE_DEFAULT");
    return HasFactory(built) && SceneFileReadsWhole(built);
}

// A folder served by the generic scene and an unknown id both give -1, which equals kSceneOther.
int SceneManager::GetSceneKind(const std::string &id) const {
    const auto it = mKinds.find(id);
    return it == mKinds.end() ? -1 : it->second;
}

void SceneManager::ChangeScene(const std::string &id, float delay) {
    // A change to a scene that can't be built would leave the player behind a black cover: stay.
    if (!HasFactory(id) && !HasFactory("SCENE_DEFAULT")) {
        KLog::write("SceneManager::ChangeScene: no scene \"%s\" and no SCENE_DEFAULT folder", id.c_str());
        KMiscTools::showMessageBox("Err", FormatString("can't create scene \"%s\"", id.c_str()).c_str());
        return;
    }
    if (mCurrentScene) mCurrentScene->BeginLeave();
    // A second change before the countdown ends replaces the id and restarts the wait, so the last
    // request wins.
    mRequestedId = id;
    // The new scene's pictures decode while the current one fades out.
    if (HasFactory(id)) {
        QuibApp *app = TheApp();
        PrefetchScenePictures(app ? app->GetResourceManager() : nullptr, id);
    }
    // Negative delays would never count down to the change after the leaving fade.
    if (!(delay > 0.0f)) delay = 0.0f;
    // Counted in updates: 0.5 gives 50, and the 50th Update makes the change. Both 0 and 1 end at
    // the next Update.
    mCountdown = static_cast<int>(delay * 100.0f);
}

void SceneManager::GoToScene(const std::string &id, float delay) {
    if (gSceneManager) gSceneManager->ChangeScene(id, delay);
}

void SceneManager::Update() {
    Widget::Update();
    // At -1 no change is waiting.
    if (mCountdown <= -1) return;
    --mCountdown;
    if (mCountdown > 0) return;
    mCountdown = -1;
    if (mCurrentScene) {
        // The wanted id stays in mRequestedId for ShowRequestedScene; building here would put up a
        // second scene beside the closing one.
        mCurrentScene->mClosing = true;
        return;
    }
    HoGameScene *scene = CreateScene(mRequestedId);
    if (!scene) return;
    mCurrentScene = scene;
    ShowAndFocus(scene);
}

// The kind decides first, so the tables matter for the remaining scenes: "CH1-Museum" gives 9,
// "CH1-Ferry" 7 and an unlisted id 8. The scene id must be set by then, or the tables can't match.
int SceneManager::MusicChannelFor(const HoGameScene *scene) {
    switch (scene->GetSceneKind()) {
    case kSceneMiniGame:
        return 5;
    case kSceneHiddenObject:
        return 10;
    default:
        break;
    }
    const std::string &id = scene->GetSceneId();
    if (InTable(id, std::begin(kChannel9), std::end(kChannel9))) return 9;
    if (InTable(id, std::begin(kChannel7), std::end(kChannel7))) return 7;
    return 8;
}

void SceneManager::StopSceneSounds() {
    QuibApp *app = TheApp();
    // While a video plays or the sound is not running, nothing is stopped or released.
    if (!app || gVideoPlaying || !gSoundRunning) return;
    if (SoundManager *sound = app->GetSoundManager()) sound->FadeOutAllFades();
    // The win jingle of a mini-game plays on into what comes next.
    const std::set<std::string> keep = {"MISC/MINIGAME_WIN"};
    StopAllSfxExcept(&keep);
    ReleaseIdleSfx();
}

HoGameScene *SceneManager::CreateScene(const std::string &requestedId) {
    QuibApp *app = TheApp();
    StopSceneSounds();
    RunSceneBuildHook(requestedId);

    std::string id = requestedId;
    auto it = mFactories.find(id);
    if (it == mFactories.end()) {
        // From here on id names the scene that is built, so a fallback scene carries the id
        // SCENE_DEFAULT and loads under it.
        id = "SCENE_DEFAULT";
        it = mFactories.find(id);
    }
    if (it == mFactories.end()) {
        KLog::write("SceneManager::CreateScene: no scene \"%s\" and no SCENE_DEFAULT folder",
                    requestedId.c_str());
        KMiscTools::showMessageBox("Err",
                                   FormatString("can't create scene \"%s\"", requestedId.c_str()).c_str());
        return nullptr;
    }
    HoGameScene *scene = it->second ? it->second(app) : nullptr;
    if (!scene) {
        KLog::write("SceneManager::CreateScene: the factory of \"%s\" built no scene", id.c_str());
        return nullptr;
    }
    // Size and id are in place before the file is loaded, and the ready hook runs after the load.
    if (app) scene->Resize(0, 0, app->GetWidth(), app->GetHeight());
    scene->SetSceneId(id);
    scene->LoadScene(id);
    RunSceneReadyHook(scene);

    if (app) {
        // Channels 4 to 10 cover every value MusicChannelFor returns, so the old scene's music
        // fades whichever of them it used.
        if (MusicManager *music = app->GetMusicManager())
            for (int channel = 4; channel <= 10; ++channel)
                music->FadeOutStream(channel, 0.3f);
        app->PlayMusicTrack(MusicChannelFor(scene), 0.3f, true, false);
    }
    return scene;
}

void SceneManager::ShowRequestedScene() {
    // Cleared first so that a failed build leaves no pointer to the old scene.
    mCurrentScene = nullptr;
    HoGameScene *scene = CreateScene(mRequestedId.empty() ? std::string("SCENE_DEFAULT") : mRequestedId);
    if (!scene) return;
    mCurrentScene = scene;
    // Records the id asked for even when SCENE_DEFAULT was built for it, and only after a build
    // that worked.
    SetGameVarString(L"CURENT_SCENE", WidenString(mRequestedId));
    ShowAndFocus(scene);
    Profile::GetInstance()->Save();
}

void SceneManager::LeaveToAppState(int state) {
    SceneManager *manager = gSceneManager;
    if (!manager || !manager->mCurrentScene) return;
    HoGameScene *scene = manager->mCurrentScene;
    if (QuibApp *app = TheApp()) {
        app->SetAppScreenState(state);
        app->SetScreenFadeFlag(true);
    }
    scene->SetInputLayer(3);
    // The fade lives in the widget tree; with none, the scene closes at its next update.
    if (Widgets())
        new ShadowSceneWidget(FadeToBlack, scene, nullptr, 600, 100);
    else
        scene->mClosing = true;
    // The fade or the closing flag now takes the scene away; with the pointer cleared, Update
    // builds the next requested scene directly.
    manager->mCurrentScene = nullptr;
    // A change still counting down would otherwise build a scene over the menu.
    manager->mCountdown = -1;
}

} // namespace Mire
