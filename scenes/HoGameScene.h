// Mire::HoGameScene: the common base of every playable scene (hidden-object scenes, locations and,
// through them, mini-games). On top of the scene built from a scene file it adds the object factory of
// scene and close-up files, the loading of the scene's own resources, vertex and frame animations, the
// black cover that fades the scene in and out, the back catcher (to the parent scene, unless the
// content leads the scene's way back elsewhere: SceneAfterEnd), the remark strip, the journal and menu
// buttons, the glints, script operations on objects by id, and the default answers of the listener
// interfaces the scene implements. Content scenes override those answers to script their puzzles. The
// scene owns what it creates through its layers; main thread only.
#pragma once

#include "objects/ImagePlayer.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CutSceneMonologListener.h"
#include "scenes/HintPanelBtnListener.h"
#include "scenes/MotionCatcherEventListener.h"
#include "scenes/SceneKind.h"
#include "scenes/XmlScene.h"

#include <string>
#include <vector>

namespace Mire {

class AnimSprite;
class BaseGameObj;
class CloseUpLoaderBase;
class MotionCatcher;
class PartEffect;

// One frame of a scene's frame animation ("Animations/<name>.btl").
struct SceneAnimationFrame {
    std::string imageId;
    float x = 0, y = 0, width = 0, height = 0;
};

class HoGameScene : public XmlScene,
                    public MotionCatcherEventListener,
                    public HintPanelBtn_listener,
                    public VertexAnimObjListener,
                    public MovieObjListener,
                    public CutSceneMonologListener,
                    public ImagePlayerListener {
public:
    class GlintsDistribute; // scenes/HoGameSceneGlints.h

    HoGameScene(QuibApp *app, const std::string &parentSceneId);
    ~HoGameScene() override;

    // Set by the scene manager right after creation; "SCENE_DEFAULT" until then.
    void SetSceneId(const std::string &id) { mHoSceneId = id; }
    const std::string &GetSceneId() const { return mHoSceneId; }
    const std::string &GetParentSceneId() const { return mParentSceneId; }

    // Virtual operations added, in slot order.
    // The way back along the bottom edge, to where the scene is left for (SceneAfterEnd with its parent);
    // none without a parent.
    virtual void CreateBackCatcher();
    virtual void OnCloseUpOpened(const std::string &closeUpId) { (void)closeUpId; }
    virtual void OnCloseUpObjectCreated(const std::string &objectId, BaseGameObj *obj) {
        (void)objectId, (void)obj;
    }
    virtual void OnCloseUpOpening(const std::wstring &closeUpId) { (void)closeUpId; }
    virtual void Reserved94(int) {}
    // Unloads the scene's resource groups and its vertex animations; the application calls it when it
    // retires the scene.
    virtual void UnloadSceneVao();
    // Collects the resource folders: the scene's own, then one per close-up folder.
    virtual void LoadSceneVao();
    // A scene that returns an object takes over the creation of that close-up object.
    virtual BaseGameObj *CreateCloseUpObject(const std::string &objectId, const SceneObjectRecord &record) {
        return (void)objectId, (void)record, nullptr;
    }
    // The class's kind: the music it plays and whether a visit is recorded for the map.
    virtual int GetSceneKind() const { return kSceneOther; }
    // The registry hands a hidden-object scene its lists of objects to find; others ignore them.
    virtual void SetHiddenObjectLists(const std::vector<std::string> &findable,
                                      const std::vector<std::string> &firstIteration) {
        (void)findable, (void)firstIteration;
    }

    // Overrides.
    void LoadScene(const std::string &sceneId) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void OnObjectsCreated() override;
    void KeyDown(int keyCode) override { (void)keyCode; }
    void KeyChar(wchar_t character) override { (void)character; }
    void KeyUp(int keyCode) override { (void)keyCode; }
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosed(int id) override;

    // The object factory of scene files (empty close-up id) and close-up files.
    BaseGameObj *CreateSceneObject(const std::wstring &closeUpId, const SceneObjectRecord &record);

    // Script operations on objects by their scene-file id; times in seconds.
    void HideObject(const std::string &id, float seconds);
    void ShowObject(const std::string &id, float seconds);
    MotionCatcher *FindCatcher(const std::string &id);
    void EnableCatcher(const std::string &id);
    void DisableCatcher(const std::string &id);
    void PlayMovie(const std::string &id, float fadeSeconds);
    void PlayVertexAnim(const std::string &id, float fadeSeconds);
    void ShowVertexAnimFirstFrame(const std::string &id, float fadeSeconds);
    void ShowVertexAnimLastFrame(const std::string &id, float fadeSeconds);
    void SayWrongItemRemark();
    static PartEffect *CreatePresetParticles(QuibScene *scene, float x, float y, float width, float height,
                                             void (*preset)(PartEffect *));
    // The name the location scripts use for it.
    static PartEffect *CreateRoomParticles(QuibScene *scene, float x, float y, float width, float height,
                                           void (*preset)(PartEffect *)) {
        return CreatePresetParticles(scene, x, y, width, height, preset);
    }
    // The first step of a scene change: the black cover fades in and every click is blocked.
    void BeginLeave();

    // The frame animations of all scenes loaded so far, by name; null when absent.
    static const std::vector<SceneAnimationFrame> *GetSceneAnimation(const std::string &name);
    static void LoadSceneAnimations(const std::string &sceneId);

    BaseGameObj *GetBackCatcher() const;
    BaseGameObj *GetJournalButton() const;
    BaseGameObj *GetMenuButton() const;
    AnimSprite *GetBlackCover() const;
    BaseGameObj *GetInputBlocker() const;
    GlintsDistribute *GetGlints() const;
    const std::vector<std::wstring> &GetResourceFolders() const { return mResourceFolders; }

    // The close-up on top of the stack of open close-ups (last opened on top).
    CloseUpLoaderBase *mCurrentCloseUp = nullptr;
    std::vector<CloseUpLoaderBase *> mOpenCloseUps;
    // Further resource groups loaded with the scene; no scene of the game adds any.
    std::vector<std::wstring> mExtraResourceGroups;

protected:
    std::string mParentSceneId;
    std::string mHoSceneId = "SCENE_DEFAULT";
    ObjHandle<BaseGameObj> mBackCatcher, mJournalButton, mMenuButton, mInputBlocker;
    ObjHandle<AnimSprite> mBlackCover;
    ObjHandle<BaseGameObj> mGlints;
    std::vector<std::wstring> mResourceFolders;
};

} // namespace Mire
