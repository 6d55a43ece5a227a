/*
 * Gives the playable scenes their common parts and loads and unloads their resources. The
 * constructor resets the hint system and builds the furniture through the GameUiFactory; that may
 * be absent, so its users check it. LoadScene gathers the folders, loads textures and frame
 * animations and then lets XmlScene load the scene, while CreateObject and OnObjectsCreated make
 * its objects and join the cross-fades. Objects the scene must find again sit in handles read with
 * GetLive. BeginLeave darkens the view and shuts out the mouse.
 */
#include "scenes/HoGameScene.h"

#include "framework/BTLParser.h"
#include "framework/MireHintSystemHooks.h"
#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "objects/AnimSprite.h"
#include "objects/AnimSpriteExt.h"
#include "objects/CrossFade.h"
#include "objects/MagicParticleEffect.h"
#include "objects/ObjMouseListener.h"
#include "objects/PartEffect.h"
#include "objects/Text.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KMiscTools.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"
#include "scenes/HoGameSceneGlints.h"
#include "scenes/SceneFolders.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SceneScriptOps.h"

#include <map>

namespace Mire {

namespace {

// Every scene's frame animations, by name; a later scene's file replaces an entry of the same name.
std::map<std::string, std::vector<SceneAnimationFrame>> &SceneAnimations() {
    // One table for all scenes, so entries stay after the scene that loaded them is gone.
    static std::map<std::string, std::vector<SceneAnimationFrame>> table;
    return table;
}

const BTLAlphabet &AnimationKeyTable() {
    // Built once and shared by the parsers: key 0 is the picture, key 1 the position and key 2 the
    // size, the last two written as pairs.
    static const BTLKeyTable<SceneAnimationFrame> table = [] {
        BTLKeyTable<SceneAnimationFrame> keys;
        keys.Add(0, &SceneAnimationFrame::imageId);
        keys.Add(1, BTL_TYPE_PAIR, [](SceneAnimationFrame &frame, const BTLValue &value) {
            frame.x = value.pair.x;
            frame.y = value.pair.y;
        });
        keys.Add(2, BTL_TYPE_PAIR, [](SceneAnimationFrame &frame, const BTLValue &value) {
            frame.width = value.pair.x;
            frame.height = value.pair.y;
        });
        return keys;
    }();
    return table;
}

bool EndsWith(const std::string &text, const std::string &end) {
    // The length is compared first because the subtraction would wrap round for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ResourceManager *Resources() {
    QuibApp *app = TheApp();
    return app ? app->GetResourceManager() : nullptr;
}

void ShowNotFound(const char *prefix, const std::string &id) {
    KMiscTools::showMessageBox("HoGameScene Error", (prefix + id + " not found!").c_str());
}

} // namespace

HoGameScene::HoGameScene(QuibApp *app, const std::string &parentSceneId) : XmlScene(app) {
    // Emptied before the tables are built and the first paths opened, so nothing of the scene
    // before is left in them. Without an app this is skipped.
    if (HintSystemHooks *hints = app ? app->GetHintSystem() : nullptr) {
        hints->Clear();
        hints->BuildTaskTable();
        hints->BuildTransitionPoints();
        hints->OpenInitialPaths();
    }
    mHoSceneId = "SCENE_DEFAULT";
    mGlints = new GlintsDistribute(this);
    GameUiFactory *ui = GetGameUiFactory();
    if (ui) ui->ClearTutorialSteps();
    mParentSceneId = parentSceneId;
    if (ui) ui->CreateRemarkStrip(this);

    // 640 and 384 are half of 1280 and 768, so the black picture lies over the view; the new scene
    // appears as it fades out in 0.35 seconds. BeginLeave uses the same object again.
    auto *cover = new AnimSprite(this);
    AddToRender(4, cover);
    cover->Setup(0, 640, 384, 1280, 768);
    cover->SetStaticImage(L"IMAGE_FG_BLACK");
    cover->FadeTo(0, 0.35f, 0);
    mBlackCover = cover;

    mCursorVisible = true;
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);

    if (ui) {
        mJournalButton = ui->CreateJournalButton(this);
        mMenuButton = ui->CreateMenuButton(this);
    }
    // The replays of the bonus content play without the journal and the menu.
    if (Profile::GetInstance()->GetSaveSlot() == 3) {
        // Moved far out of view and not destroyed, so GetJournalButton and GetMenuButton still
        // find them.
        if (BaseGameObj *button = GetJournalButton()) button->SetPos(-5000, 0);
        if (BaseGameObj *button = GetMenuButton()) button->SetPos(-5000, 0);
    }
}

HoGameScene::~HoGameScene() = default;

BaseGameObj *HoGameScene::GetBackCatcher() const {
    return mBackCatcher.GetLive();
}
BaseGameObj *HoGameScene::GetJournalButton() const {
    return mJournalButton.GetLive();
}
BaseGameObj *HoGameScene::GetMenuButton() const {
    return mMenuButton.GetLive();
}
AnimSprite *HoGameScene::GetBlackCover() const {
    return mBlackCover.GetLive();
}
BaseGameObj *HoGameScene::GetInputBlocker() const {
    return mInputBlocker.GetLive();
}
HoGameScene::GlintsDistribute *HoGameScene::GetGlints() const {
    // The plain cast holds because the constructor puts a GlintsDistribute into this handle.
    return static_cast<GlintsDistribute *>(mGlints.GetLive());
}

// Makes the way back to the parent scene. Without a parent it returns before touching anything;
// otherwise the old catcher goes first, so calling it again does not leave two. With no interface
// installed the scene ends up without one.
void HoGameScene::CreateBackCatcher() {
    if (mParentSceneId.empty() || mParentSceneId == "SCENE_NONE") return;
    if (BaseGameObj *old = GetBackCatcher()) old->Destroy();
    mBackCatcher.Reset();
    GameUiFactory *ui = GetGameUiFactory();
    if (!ui) return;
    CatcherSetup setup;
    setup.kind = CatcherSetup::Teleport;
    setup.name = "CATHER_NONE";
    // A constructor makes it before the scene manager names the scene; the content may lead it elsewhere.
    const std::string &id = SceneIdInConstruction().empty() ? GetSceneId() : SceneIdInConstruction();
    setup.targetSceneId = WidenString(SceneAfterEnd(id, mParentSceneId));
    setup.walkDirection = 2;
    setup.sparkle = false;
    setup.cursorKind = 5;
    BaseGameObj *catcher = ui->CreateCatcher(this, setup, nullptr);
    if (!catcher) return;
    catcher->Setup(0, 640, 758.673f, 712, 240);
    AddToRender(4, catcher);
    catcher->SetMouseBlocking(true);
    // The setup names no listener, so one the creator gave the catcher is kept and the null
    // listener only fills a gap.
    if (!catcher->mMouseListener) catcher->SetMouseListener(ObjMouseListener::GetNullListener());
    mBackCatcher = catcher;
}

// Appends to the folder list, which is why LoadScene empties it first; otherwise a second load
// would repeat the folders. It goes by GetSceneId, not by the id passed to LoadScene.
void HoGameScene::LoadSceneVao() {
    const std::vector<std::wstring> folders = SceneResourceFolders(GetSceneId());
    mResourceFolders.insert(mResourceFolders.end(), folders.begin(), folders.end());
}

void HoGameScene::UnloadSceneVao() {
    ResourceManager *resources = Resources();
    for (const std::wstring &group : mExtraResourceGroups)
        if (resources && !group.empty()) resources->DeleteResources(group);
    // The extra groups are forgotten here, so a later LoadScene loads only those added since; the
    // folder list stays until LoadScene clears it.
    mExtraResourceGroups.clear();
    for (const std::wstring &folder : mResourceFolders)
        if (resources) resources->UnloadFolderGroup(folder);
    if (VertexAnimationManager *vao = TheVertexAnimationManager()) vao->UnloadGroup(L"SceneVAO");
}

void HoGameScene::LoadSceneAnimations(const std::string &sceneId) {
    const std::string folder = "Res/Scenes/" + sceneId + "/Animations/";
    for (const std::string &entry : ListSceneEntries(folder, false)) {
        // Only files named "<name>.btl"; a backup such as "walk.btl.bak" is no animation.
        if (!EndsWith(entry, ".btl")) continue;
        // Cuts the four characters of the ending: "walk.btl" becomes "walk", the name
        // GetSceneAnimation is asked for.
        const std::string name = entry.substr(0, entry.size() - 4);
        const std::string path = folder + name + ".btl";
        BTLParser parser;
        parser.SetAlphabet(AnimationKeyTable());
        if (!parser.OpenFile(path.c_str())) {
            KMiscTools::showMessageBox(
                "Error", FormatString("can't open \"%s\" animation file", path.c_str()).c_str());
            // One unreadable file costs only its own animation; the others are still loaded.
            continue;
        }
        std::vector<SceneAnimationFrame> frames;
        for (;;) {
            // A new frame for each node, so a key missing from one does not take over the value of
            // the frame before.
            SceneAnimationFrame frame;
            if (!parser.ReadNextNode(frame)) break;
            frames.push_back(frame);
        }
        SceneAnimations()[name] = std::move(frames);
    }
}

// Null for an unknown name. The pointer leads into the shared table: a map keeps its entries in
// place when others are added, but loading a file of the same name replaces the frames behind it.
const std::vector<SceneAnimationFrame> *HoGameScene::GetSceneAnimation(const std::string &name) {
    const auto it = SceneAnimations().find(name);
    return it == SceneAnimations().end() ? nullptr : &it->second;
}

void HoGameScene::LoadScene(const std::string &sceneId) {
    mResourceFolders.clear();
    LoadSceneVao();
    ResourceManager *resources = Resources();
    if (resources) {
        for (const std::wstring &group : mExtraResourceGroups)
            if (!group.empty()) resources->LoadResources(group);
        // Set before the folder groups are loaded, since they are named without a path; the VAO
        // path below spells out the same prefix.
        resources->SetGroupPrefix(L"Res/Scenes/");
    }
    // The pictures decoded ahead while the scene before faded out.
    FinishScenePrefetch();
    for (size_t i = 0; i < mResourceFolders.size(); ++i) {
        if (resources) resources->LoadFolderGroup(mResourceFolders[i]);
        // Only the first folder supplies vertex animations, under the group name that
        // UnloadSceneVao unloads.
        if (i == 0)
            if (VertexAnimationManager *vao = TheVertexAnimationManager())
                vao->LoadGroup(L"SceneVAO", L"Res/Scenes/" + mResourceFolders[i] + L"/VAO/");
    }
    // Runs once all folders are loaded, and the pictures decoded ahead are dropped only after it.
    if (resources) resources->PrepareGroupTextures();
    DropScenePrefetch();
    // Before the base class loads the scene, so its frame animations are already in the table by
    // then.
    LoadSceneAnimations(sceneId);
    XmlScene::LoadScene(sceneId);
    // Only locations are remembered as the current place and marked for the map: an id "Attic"
    // would set Attic_MAP_STATE to 1.
    if (GetSceneKind() == kSceneLocation) {
        SetGameVarString(L"CURRENT_KEY_SCENE_LOCATION_NAME", WidenString(sceneId));
        SetGameVarInt(WidenString(sceneId + "_MAP_STATE"), 1);
    }
}

BaseGameObj *HoGameScene::CreateObject(const std::string &, const SceneObjectRecord &record) {
    return CreateSceneObject(std::wstring(), record);
}

// Joins each cross-fade with its two sprites, which are found by name and so must all exist
// already. For a cross-fade "lamp" it looks for lamp-1_sm with lamp-2_sm, then for lamp-1_sma with
// lamp-2_sma. The first complete pair wins; one half of each does not count. Both sprites are set
// before Start.
void HoGameScene::OnObjectsCreated() {
    for (BaseGameObj *obj : GetCreatedObjects()) {
        auto *crossFade = dynamic_cast<CrossFadeLightMap *>(obj);
        if (!crossFade) continue;
        const std::string name = GetObjectId(obj);
        bool found = false;
        const bool applyNow = GetObjectRecord(name, found).isInstantMode;
        const char *const pairs[2][2] = {{"-1_sm", "-2_sm"}, {"-1_sma", "-2_sma"}};
        bool paired = false;
        for (const auto &pair : pairs) {
            AnimSprite *first = FindAnimSprite(name + pair[0]);
            AnimSprite *second = FindAnimSprite(name + pair[1]);
            if (!first || !second) continue;
            crossFade->SetFirstObject(first);
            crossFade->SetSecondObject(second);
            crossFade->Start(applyNow);
            paired = true;
            break;
        }
        if (!paired)
            KMiscTools::showMessageBox(name.c_str(), "No initialized crossfade sprites detected in there!");
    }
}

// By default the press is spent and a flight is shown to the zero point; a scene with a real
// target overrides this. Either pointer may be null.
bool HoGameScene::OnHintRequested(bool *showFlight, Vec2 *target) {
    if (showFlight) *showFlight = true;
    if (target) *target = Vec2{};
    return true;
}

void HoGameScene::OnMonologStarted(int) {
    if (GlintsDistribute *glints = GetGlints()) glints->SetActive(false);
}

void HoGameScene::OnMonologClosed(int) {
    if (GlintsDistribute *glints = GetGlints()) glints->SetActive(true);
}

// The shadow goes by the object's id with "_s" added, so "chair" takes "chair_s" with it; it is
// looked up as optional.
void HoGameScene::HideObject(const std::string &id, float seconds) {
    HideObjectAndShadow(FindObject(id), FindOptionalObject(id + "_s"), seconds);
}

void HoGameScene::ShowObject(const std::string &id, float seconds) {
    ShowObjectAndShadow(FindObject(id), FindOptionalObject(id + "_s"), seconds);
}

// Null when no interface is installed, when the object is not found, or when it is not a catcher.
MotionCatcher *HoGameScene::FindCatcher(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *obj = FindObject(id);
    return ui && obj ? ui->AsCatcher(obj) : nullptr;
}

void HoGameScene::EnableCatcher(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    if (BaseGameObj *obj = FindObject(id); ui && obj) ui->EnableCatcher(obj);
}

void HoGameScene::DisableCatcher(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    if (BaseGameObj *obj = FindObject(id); ui && obj) ui->DisableCatcher(obj, true);
}

// An unknown id brings up a message and starts nothing; the vertex animation methods below do the
// same.
void HoGameScene::PlayMovie(const std::string &id, float fadeSeconds) {
    MovieObj *movie = FindMovieObj(id);
    if (!movie) return ShowNotFound("MovieObj: ", id);
    StartMovie(movie, fadeSeconds);
}

void HoGameScene::PlayVertexAnim(const std::string &id, float fadeSeconds) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (!obj) return ShowNotFound("VertexAnimObj: ", id);
    StartVertexAnim(obj, fadeSeconds, kVertexAnimPlayOn);
}

void HoGameScene::ShowVertexAnimFirstFrame(const std::string &id, float fadeSeconds) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (!obj) return ShowNotFound("VertexAnimObj: ", id);
    // The three vertex animation methods differ only in this last argument: play on, frame 0 or
    // the last frame.
    StartVertexAnim(obj, fadeSeconds, 0);
}

void HoGameScene::ShowVertexAnimLastFrame(const std::string &id, float fadeSeconds) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (!obj) return ShowNotFound("VertexAnimObj: ", id);
    StartVertexAnim(obj, fadeSeconds, kVertexAnimLastFrame);
}

void HoGameScene::SayWrongItemRemark() {
    static const wchar_t *const kRemarks[3] = {L"bb_you_must_try_something_else", L"bb_this_wont_help",
                                               L"bb_its_not_what_i_need"};
    // The remainder is an index into kRemarks, so the 3 has to follow the size of the array.
    const int pick = NextRandom() % 3;
    if (GameUiFactory *ui = GetGameUiFactory()) ui->ShowRemark(kRemarks[pick], 0);
}

PartEffect *HoGameScene::CreatePresetParticles(QuibScene *scene, float x, float y, float width, float height,
                                               void (*preset)(PartEffect *)) {
    auto *effect = new PartEffect(scene);
    scene->AddToRender(0, effect);
    effect->Setup(6, x, y, width, height);
    // The preset runs before Restart, so the effect starts with its settings; null leaves the
    // effect as Setup made it.
    if (preset) preset(effect);
    effect->Restart(false);
    return effect;
}

void HoGameScene::BeginLeave() {
    if (AnimSprite *cover = GetBlackCover()) {
        // Made visible again before the fade, as the cover was faded out when the scene opened.
        cover->SetVisible(true);
        cover->FadeTo(255, 0.3f, 4);
    }
    // A second call starts the fade again but adds no second blocker.
    if (GetInputBlocker()) return;
    auto *blocker = new BaseGameObj(this);
    blocker->Setup(0, 640, 384, 1280, 768);
    AddToRender(4, blocker);
    // With the null listener and mouse blocking on, the blocker takes the clicks over the whole
    // view, so nothing beneath it can be used while the scene darkens.
    blocker->SetMouseListener(ObjMouseListener::GetNullListener());
    blocker->SetMouseBlocking(true);
    mInputBlocker = blocker;
}

} // namespace Mire
