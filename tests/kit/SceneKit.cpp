#include "tests/kit/SceneKit.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireSharedManifest.h"
#include "framework/MireSharedXml.h"
#include "framework/MireWidgetManager.h"
#include "frontend/LoadingScene.h"
#include "frontend/MirethorneApp.h"
#include "gameui/ButtonWithText.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "hints/StrategicGuide.h"
#include "host/HostFiles.h"
#include "host/HostInstanceLock.h"
#include "host/HostPathResolver.h"
#include "host/HostUtf8.h"
#include "host/HostWindow.h"
#include "host/softdevice/SoftDeviceShared.h"
#include "media/KSound.h"
#include "media/KTrueText.h"
#include "media/MireMusicManager.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/AnimSprite.h"
#include "objects/ImagePlayer.h"
#include "objects/MovieObj.h"
#include "objects/ObjHandle.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KImage.h"
#include "platform/KMiscTools.h"
#include "platform/KPictureStore.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneLookupObserver.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"
#include "tests/framework/AppFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/ArtDrawer.h"
#include "tools/SceneWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>

namespace SceneKit {

namespace {

Kit *gKit = nullptr;

// The desktop the kit's game window is chosen for: a wide one, so that the whole 1280 x 768 scene
// space shows (at 0.8 in a 1024 x 640 window).
constexpr int kDesktopWidth = 1280, kDesktopHeight = 800;
// The game draws no frame by itself: the play-throughs step thousands of update steps, and drawing them
// was most of their time, while the game advances with its updates alone. The scene sorts its layers
// and places its objects' hit bounds as it draws, and the mouse finds objects in that order, so the kit
// draws the frame before each input it sends (and before it looks for an object's point), as a player
// always sees the frame they click on; a saved frame is drawn first too. No test looks at the pixels of
// those frames, so the device fills none (it still takes and processes every draw), but for a frame a
// test saves: the pixels were most of a scene test's drawing.
constexpr int kDrawEvery = 0;

bool RecordBox(const char *caption, const char *text) {
    if (gKit) gKit->errorBoxes.push_back(std::string(caption) + ": " + text);
    return true;
}

// The player the process has in memory is forgotten, as a new process has none.
void ForgetPlayer() {
    Mire::Profile *profile = Mire::Profile::GetInstance();
    profile->SetUserId(-1);
    profile->Clear();
    profile->SetSaveSlot(0);
    Mire::gCurrentUserId = -1;
}

// The manifests and string tables every start reads, read once per process, and the records the
// manifests yield, parsed once: a file is read again only when it is another file or changed since (its
// size, or the times it was written and changed), a manifest parsed again too when an atlas or mask it
// names changed; the scene packages are listed again when a folder listed for them changed.
// The bytes of the font files the faces read, by the files' identity on disk while their stamps hold.
struct StampedFontFiles final : KFontFileShare {
    std::shared_ptr<const std::vector<unsigned char>> find(const char *path) override {
        return files.Find(Mire::WidenString(path));
    }
    void keep(const char *path, std::shared_ptr<const std::vector<unsigned char>> bytes) override {
        files.Keep(Mire::WidenString(path), std::move(bytes));
    }
    Mire::StampedStore<std::vector<unsigned char>> files;
};

struct KitShares {
    Mire::StampedXmlShare xml;
    Mire::StampedManifestShare manifests;
    StampedFontFiles fonts;
};

KitShares &Shares() {
    static KitShares shares;
    return shares;
}

// What a process holds from one game start to the next in memory, back to its state at a new process.
void ForgetProcessState() {
    ForgetPlayer();
    Mire::ForgetAppDataFolder();
    Host::ReleaseInstanceLocks();
    Mire::InventoryPanel::ResetItemImages();
    Mire::GetGuideChapters().clear();
    Mire::gBinaryAtlases = false;
}

} // namespace

// What the kit listens to in the game's layers: the samples the sample manager is asked to play, and
// the scenes' lookups by id that their folders can't answer (except the kit's own lookups).
struct Kit::Observers : Mire::SamplePlayObserver, Mire::SceneLookupObserver {
    void OnSamplePlay(int id) override { played.push_back(id); }
    void OnUnansweredLookup(const std::string &sceneId, const std::string &closeUpId,
                            const std::string &objectId) override {
        if (kitLooking) return;
        const std::string miss = sceneId + (closeUpId.empty() ? "" : "/" + closeUpId) + ": " + objectId;
        if (seen.insert(miss).second) kit->unansweredLookups.push_back(miss);
    }
    Kit *kit = nullptr;
    std::vector<int> played;
    std::set<std::string> seen;
    bool kitLooking = false;
    // The remark strip last read, by a handle: a scene's new strip is often made where the last scene's
    // freed one stood, and by its address alone it would pass for the old one.
    Mire::ObjHandle<const Mire::HoMsg> remarkStrip;
};

namespace {

// The kit's own lookups by id are questions of the test, not of the scene.
class KitLookup {
public:
    explicit KitLookup(bool &flag) : flag(flag), before(flag) { flag = true; }
    ~KitLookup() { flag = before; }

private:
    bool &flag;
    bool before;
};

} // namespace

Kit::Kit(std::string dir) : dataDir(dir.empty() ? PlaceholderTree() : std::move(dir)), drawEvery(kDrawEvery) {
    observers = std::make_unique<Observers>();
    observers->kit = this;
    // A player of its own: the per-user folder holds the profiles and saves.
    if (const char *home = std::getenv("XDG_DATA_HOME")) {
        hadDataHome = true;
        previousDataHome = home;
    }
    playerDir = MireTest::MakeTempDir("kitplayer");
    setenv("XDG_DATA_HOME", playerDir.c_str(), 1);
    // The game's folder: the tree's Res/, and no logos to wait for.
    gameDir = MireTest::MakeTempDir("kitgame");
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::filesystem::path(dataDir) / "Res",
                                              std::filesystem::path(gameDir) / "Res", ignored);
    MireTest::WriteFileBytes(gameDir + "/noLogos", "");
}

Kit::~Kit() {
    Stop();
    if (hadDataHome)
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    for (const std::string &miss : unansweredLookups)
        ADD_FAILURE() << "a scene looked up an id its folder lacks: " << miss;
}

std::string Kit::PlaceholderTree() {
    return MIRE_BINARY_DIR;
}

namespace {

// Links every file below from to the same place below to (copies it where it can't be linked), but
// copies the files of the folders named in copied and leaves out those named in skipped (folders right
// below from). A file already at a place is replaced, never written through.
bool LinkTree(const std::filesystem::path &from, const std::filesystem::path &to,
              const std::set<std::string> &skipped, const std::set<std::string> &copied,
              std::error_code &failure) {
    namespace fs = std::filesystem;
    fs::create_directories(to, failure);
    for (auto entry = fs::recursive_directory_iterator(from, failure); !failure && entry != fs::end(entry);
         entry.increment(failure)) {
        const fs::path relative = entry->path().lexically_relative(from), target = to / relative;
        const std::string top = relative.begin()->string();
        if (skipped.count(top)) {
            entry.disable_recursion_pending();
        } else if (entry->is_directory(failure)) {
            fs::create_directories(target, failure);
        } else {
            fs::remove(target, failure);
            // A link can't cross file systems (a temporary folder on its own mount): the file is copied then.
            bool linked = false;
            if (!failure && !copied.count(top)) {
                std::error_code notLinked;
                fs::create_hard_link(entry->path(), target, notLinked);
                linked = !notLinked;
            }
            if (!failure && !linked) fs::copy_file(entry->path(), target, failure);
        }
        if (failure) break;
    }
    return !failure;
}

// The files of the built tree's scene descriptions that were drawn completely (their stamp written after
// them), read once: a tree made of a scene text links those of its pictures that are drawn the same way
// (a description that can't be read only leaves its pictures to be drawn again).
const MireTools::DrawnFiles &DrawnScenes() {
    static const MireTools::DrawnFiles drawn = [] {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(MIRE_BINARY_DIR) / "data" / "scenes";
        const std::string res = std::string(MIRE_BINARY_DIR) + "/Res";
        MireTools::DrawnFiles files;
        std::error_code ignored;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder, ignored)) {
            const std::string name = entry.path().filename().string(), suffix = ".art.txt";
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix))
                continue;
            const fs::path stamp = folder / (name.substr(0, name.size() - suffix.size()) + ".stamp");
            std::error_code missing;
            const auto stamped = fs::last_write_time(stamp, missing);
            std::string unread;
            if (!missing && stamped >= fs::last_write_time(entry.path(), missing) && !missing)
                files.Add(entry.path().string(), res, unread);
        }
        return files;
    }();
    return drawn;
}

} // namespace

bool Kit::MakeTree(const std::string &sceneText, const std::string &dir, std::string &error) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(PlaceholderTree()) / "Res", to = fs::path(dir) / "Res";
    std::error_code failure;
    // The game only reads its tree: the built tree's files are linked, not copied, except the tables that
    // tests extend (resdb).
    if (!LinkTree(from, to, {"Scenes"}, {"resdb"}, failure)) {
        error = "can't copy the placeholder tree: " + failure.message();
        return false;
    }
    return MakeScenes(sceneText, to.string(), error);
}

bool Kit::MakeScenes(const std::string &sceneText, const std::string &resDir, std::string &error) {
    std::error_code unreadable;
    std::string art, fault;
    if (!std::filesystem::is_regular_file(sceneText, unreadable))
        fault = "can't read " + sceneText;
    else if (!MireTools::WriteSceneFolders(sceneText, MireTest::ReadFileBytes(sceneText), resDir, art, fault))
        fault = "scene text: " + fault;
    else if (!MireTools::Draw(art, "/usr/share/fonts/truetype/dejavu", resDir, DrawnScenes(), fault))
        fault = "art: " + fault;
    else
        return true;
    error = fault;
    return false;
}

// The test executables run side by side, each playing on its own: the device draws on the game's thread
// alone, so that a frame's bands don't wait on threads of other processes competing for the same cores.
// A player's own choice in the settings file stays as it is.
void Kit::DrawOnOneThread() const {
    const std::filesystem::path file = std::filesystem::path(GameFolder()) / "settings.xml";
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) return;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
                           "\t<Integer id=\"DrawThreads\">1</Integer>\n</Properties>\n";
}

bool Kit::Start() {
    if (app) return true;
    // The devices of the application tests (no driver of the system is loaded and unloaded) on a wide
    // desktop.
    AppTest::UseHeadlessDevices();
    Host::SetDesktopSizeOverride(kDesktopWidth, kDesktopHeight);
    // A picture decoded by one start serves every later start in the process, read-only.
    KPictureStore::installInMemory(size_t(256) << 20);
    // ... and the texture memory one start releases serves the next start's textures.
    Host::KeepTexelsAcrossDevices(size_t(128) << 20);
    Host::SetDrawsFillPixels(false);
    previousDir = std::filesystem::current_path().string();
    setenv("XDG_DATA_HOME", playerDir.c_str(), 1);
    ForgetProcessState();
    // The running kit hears the boxes and the game's layers.
    gKit = this;
    DrawOnOneThread();
    KMiscTools::setMessageBoxPresenter(RecordBox);
    if (shareParses) {
        Mire::SetXmlShare(&Shares().xml);
        Mire::SetManifestShare(&Shares().manifests);
        KTrueText::setFontFileShare(&Shares().fonts);
    }
    clock = std::make_unique<AppTest::TestClock>();
    app = std::make_unique<Mire::MirethorneApp>();
    ++starts;
    app->SetDataFolder(Mire::WidenString(gameDir));
    app->SetClock([this] { return clock->Read(); });
    // Movies play on the kit's clock, as everything else in the game does.
    movies = std::make_unique<AppTest::MoviesOnTestClock>(clock->now);
    if (!app->Init()) {
        app.reset();
        Stop();
        return false;
    }
    // The first start finds no player and makes one, as the game's new-player dialog does.
    if (app->noPlayerSelected && Mire::AddUserProfile(L"Kit")) app->noPlayerSelected = false;
    std::wstring file;
    Mire::GetUserFilePath(file, Mire::gCurrentUserId);
    playerFile = Mire::NarrowString(file);
    DrawEvery(drawEvery);
    Mire::SetSamplePlayObserver(observers.get());
    Mire::SetSceneLookupObserver(observers.get());
    observers->played.clear();
    app->PreLoop();
    // The splash hands over to the loading scene, which reads the second resource list and the guide
    // and then waits for the player. Nothing is asked of the game on the way: it runs in frames of 80 ms,
    // as on a slow machine, and so draws few of them.
    auto ready = [&] {
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            if (auto *loading = dynamic_cast<Mire::LoadingScene *>(widget))
                return loading->pressText && loading->pressText->mVisible;
        return false;
    };
    for (int frame = 0; frame < 100 && !ready(); ++frame) {
        clock->now += 80;
        app->RunFrame();
    }
    frameDrawn = false;
    return ready();
}

void Kit::Stop() {
    if (gKit != this) return;
    if (app) app->Shutdown();
    app.reset();
    KMiscTools::setMessageBoxPresenter(nullptr);
    Mire::SetXmlShare(nullptr);
    Mire::SetManifestShare(nullptr);
    KTrueText::setFontFileShare(nullptr);
    movies.reset();
    gKit = nullptr;
    Mire::SetSamplePlayObserver(nullptr);
    Mire::SetSceneLookupObserver(nullptr);
    ForgetProcessState();
    Host::SetDesktopSizeOverride(0, 0);
    Host::SetDrawsFillPixels(true);
    lastScene.clear();
    observers->remarkStrip.Reset();
    lastRemarkCount = 0;
    std::error_code ignored;
    std::filesystem::current_path(previousDir, ignored);
}

std::string Kit::GameFolder() const {
    return playerDir + "/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/";
}

void Kit::Step(int steps) {
    for (int i = 0; i < steps && app; ++i) {
        // An update step runs in a frame whose time passes the step's 10 ms; the first frames of a start
        // only begin the count.
        for (int frame = 0; frame < 3; ++frame) {
            const bool updates = app->GetUpdateAccumulator() > 0;
            clock->now += 10;
            app->RunFrame();
            if (updates) break;
        }
        frameDrawn = false;
        RecordScene();
        RecordRemark();
    }
}

void Kit::DrawEvery(int steps) {
    drawEvery = steps;
    if (app) app->SetDrawInterval(steps > 0 ? steps : std::numeric_limits<int>::max());
}

bool Kit::StepUntil(const std::function<bool()> &condition, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

void Kit::RecordRemark() {
    const Mire::HoMsg *strip = Mire::HoMsg::GetCurrent();
    if (!strip) return;
    if (observers->remarkStrip.Get() != strip) lastRemarkCount = 0;
    if (strip->GetShownCount() != lastRemarkCount)
        remarks.push_back(Mire::NarrowString(strip->GetShownKey()));
    observers->remarkStrip.Reset(strip);
    lastRemarkCount = strip->GetShownCount();
}

void Kit::RecordScene() {
    const std::string id = SceneId();
    if (id != lastScene && !id.empty()) sceneChanges.push_back(id);
    lastScene = id;
}

bool Kit::EnterScene(const std::string &id) {
    Mire::SceneManager *manager = Manager();
    if (!manager) return false;
    Mire::HoGameScene *before = Scene();
    if (!before) {
        // A screen of the front end is up: the game goes on where the player's file says.
        Mire::QuibScene *screen = nullptr;
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            if (auto *scene = dynamic_cast<Mire::QuibScene *>(widget); scene && !scene->mClosing) screen = scene;
        if (!screen) return false;
        Mire::SetGameVarString(L"CURENT_SCENE", Mire::WidenString(id));
        app->SetAppScreenState(2);
        screen->mClosing = true;
    } else {
        Mire::SceneManager::GoToScene(id, 0);
    }
    // The leaving scene fades out first; a second is more than any fade.
    return StepUntil([&] { return Scene() && Scene() != before && SceneId() == id; }, 300);
}

Mire::SceneManager *Kit::Manager() const {
    return app ? app->GetSceneManager() : nullptr;
}

Mire::HoGameScene *Kit::Scene() const {
    Mire::SceneManager *manager = Manager();
    return manager ? manager->GetCurrentScene() : nullptr;
}

std::string Kit::SceneId() const {
    Mire::HoGameScene *scene = Scene();
    return scene ? scene->GetSceneId() : std::string();
}

Mire::BaseGameObj *Kit::Object(const std::string &id) const {
    Mire::HoGameScene *scene = Scene();
    if (!scene) return nullptr;
    KitLookup quiet(observers->kitLooking);
    // The close-ups on top first: they lie over the scene.
    for (auto it = scene->mOpenCloseUps.rbegin(); it != scene->mOpenCloseUps.rend(); ++it)
        if (Mire::BaseGameObj *obj = (*it)->FindObject(id)) return obj;
    return scene->FindObject(id);
}

std::vector<std::string> Kit::BoxesNaming(const std::vector<std::string> &words) const {
    std::vector<std::string> found;
    for (const std::string &box : errorBoxes)
        for (const std::string &word : words)
            if (box.find(word) != std::string::npos) {
                found.push_back(box);
                break;
            }
    return found;
}

void Kit::DrawNow() const {
    if (!app || frameDrawn) return;
    if (Mire::Graphics *g = app->GetGraphics()) app->Draw(g);
    frameDrawn = true;
}

bool Kit::PointOf(const std::string &objectId, int &x, int &y) const {
    return PointOfObject(Object(objectId), x, y);
}

namespace {

// Whether the scene hands a mouse event at the window point to the object, as its delivery does: the
// object is in the active input layer (GUI layer 4's objects come before the scene's own while the
// scene has the input, and take the event from them), it takes the mouse and is hit there, and no
// blocking object hit there is drawn over it. Objects drawn over it that don't block get the event
// too, as in the game (the search's miss-click catcher over the whole room, for one). When it doesn't,
// why is said in `why`.
bool TakesMouseAt(Mire::QuibScene *scene, const Mire::BaseGameObj *target, int x, int y, std::string &why) {
    const float wx = float(x), wy = float(y);
    std::vector<Mire::BaseGameObj *> hits;
    auto classify = [&](const std::list<Mire::BaseGameObj *> &list, bool guiView, bool activeOnly) {
        const Mire::Vec2 p = scene->ScreenToView(wx, wy, guiView);
        for (Mire::BaseGameObj *obj : list)
            if ((!activeOnly || obj->IsMouseActive()) && obj->HitTestWindow(wx, wy, p.x, p.y)) hits.push_back(obj);
    };
    const int input = scene->GetInputLayer();
    if (input > 0) {
        classify(scene->GetGuiLayerList(input), true, true);
    } else {
        classify(scene->GetGuiLayerList(Mire::QuibScene::kGuiLayers - 1), true, true);
        if (hits.empty()) classify(scene->GetMouseEventSceneList(), false, false);
    }
    auto name = [](const Mire::BaseGameObj *obj) {
        const std::string id = obj->GetName();
        return (id.empty() ? std::string("an object without a name") : id) + " (GUI layer " +
               std::to_string(obj->mGuiLayer) + ", layer " + std::to_string(obj->mLayer) + ")";
    };
    if (target->IsDead() || !target->IsMouseActive()) {
        why = name(target) + " takes no mouse";
        return false;
    }
    if (std::find(hits.begin(), hits.end(), target) == hits.end()) {
        why = name(target) + " is not hit in the input layer " + std::to_string(input);
        return false;
    }
    for (const Mire::BaseGameObj *obj : hits)
        if (obj != target && obj->mMouseBlocking && scene->IsDrawnAbove(obj, target)) {
            why = name(target) + " lies under " + name(obj);
            return false;
        }
    return true;
}

} // namespace

bool Kit::FindPoint(const Mire::BaseGameObj *obj, const std::function<bool(int x, int y)> &accept, int &x,
                    int &y) const {
    if (!obj || obj->IsDead() || !obj->mScene) return false;
    const Mire::QuibScene *scene = obj->mScene;
    // The centre, then a grid over the object's local square; objects of the GUI layers stand in the
    // GUI view.
    for (int ring = 0; ring <= 4; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const Mire::Vec2 at = obj->LocalToScene(i * 0.2f, j * 0.2f);
                if (!obj->HitTest(at.x, at.y)) continue;
                const Mire::Vec2 screen = scene->ViewToScreen(at.x, at.y, obj->mGuiLayer != 0);
                const int px = int(screen.x + 0.5f), py = int(screen.y + 0.5f);
                if (!accept(px, py)) continue;
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

bool Kit::PointOfObject(Mire::BaseGameObj *obj, int &x, int &y) const {
    if (!obj || obj->IsDead() || !obj->mScene) {
        refusal = obj ? "the object is gone" : "no such object";
        return false;
    }
    // The delivery finds objects by the bounds and order of the last frame drawn.
    DrawNow();
    refusal = obj->GetName() + " is hit nowhere on its own area";
    if (!FindPoint(obj, [&](int px, int py) { return TakesMouseAt(obj->mScene, obj, px, py, refusal); }, x, y))
        return false;
    refusal.clear();
    return true;
}

bool Kit::SpotOf(const std::string &objectId, int &x, int &y) const {
    return SpotOfObject(Object(objectId), x, y);
}

bool Kit::SpotOfObject(const Mire::BaseGameObj *obj, int &x, int &y) const {
    DrawNow();
    return FindPoint(obj, [](int, int) { return true; }, x, y);
}

Mire::InventoryPanelBase *Kit::Inventory() const {
    auto *location = dynamic_cast<Mire::KeySceneBase *>(Scene());
    return location ? location->GetInventoryPanel() : nullptr;
}

bool Kit::HasItem(const std::string &itemId) const {
    Mire::InventoryPanelBase *panel = Inventory();
    return panel && panel->HasItem(Mire::WidenString(itemId));
}

std::string Kit::HeldItem() const {
    Mire::InventoryPanelBase *panel = Inventory();
    return panel ? Mire::NarrowString(panel->GetHeldItemId()) : std::string("NOTHING");
}

bool Kit::HoldItem(const std::string &itemId) {
    auto *panel = dynamic_cast<Mire::InventoryPanel *>(Inventory());
    Mire::HoGameScene *scene = Scene();
    const std::wstring item = Mire::WidenString(itemId);
    if (!panel || !scene || !panel->HasItem(item)) return false;
    // The panel slides open under a pointer at the bottom of the view; the item is then picked from
    // its slot like any object.
    const Mire::Vec2 bottom =
        scene->ViewToScreen(Mire::InventoryPanel::kPanelX, Mire::InventoryPanel::kOpenY + 40, true);
    MoveMouse(int(bottom.x), int(bottom.y) - 1);
    MoveMouse(int(bottom.x), int(bottom.y));
    if (!StepUntil([&] { return panel->IsOpen() && panel->IsIdle(); }, 300)) return false;
    // A slot beyond the nine shown is brought in with the strip's arrows.
    const int index = panel->IndexOfItem(item);
    for (int page = 0; page < 2 * Mire::InventoryPanel::kMaxItems / Mire::InventoryPanel::kVisibleSlots; ++page) {
        const int first = panel->GetScrollPos();
        if (index >= first && index < first + Mire::InventoryPanel::kVisibleSlots) break;
        if (!ClickObject(panel->GetArrow(index < first))) return false;
        if (!StepUntil([&] { return panel->IsIdle(); }, 300)) return false;
        if (panel->GetScrollPos() == first) return false;
    }
    int x = 0, y = 0;
    if (!PointOfObject(panel->GetSlotSprite(item), x, y)) return false;
    MoveMouse(x + 1, y);
    MoveMouse(x, y);
    ClickAt(x, y);
    Step(10);
    return HeldItem() == itemId;
}

bool Kit::UseItemOn(const std::string &itemId, const std::string &objectId) {
    return UseItemOnObject(itemId, Object(objectId));
}

bool Kit::UseItemOnObject(const std::string &itemId, Mire::BaseGameObj *obj) {
    if (!obj || (HeldItem() != itemId && !HoldItem(itemId))) return false;
    // The held item follows the pointer there; the panel closes once the pointer has left it.
    return HoverObject(obj) && ClickObject(obj);
}

namespace {

// Every object of the scene's lists that is of class T, alive and shown: GUI layers 1..4, then the
// scene's own objects.
template <class T> std::vector<T *> ObjectsOf(Mire::QuibScene *scene, int onlyGuiLayer = 0) {
    std::vector<T *> found;
    if (!scene) return found;
    auto collect = [&](const std::list<Mire::BaseGameObj *> &list) {
        for (Mire::BaseGameObj *obj : list)
            if (auto *t = dynamic_cast<T *>(obj); t && !obj->IsDead() && obj->mVisible) found.push_back(t);
    };
    for (int layer = 1; layer <= 4; ++layer)
        if (onlyGuiLayer == 0 || layer == onlyGuiLayer) collect(scene->GetGuiLayerList(layer));
    if (onlyGuiLayer == 0) collect(scene->GetObjectList());
    return found;
}

} // namespace

bool Kit::AnswerDialog(DialogAnswer answer) {
    Mire::HoGameScene *scene = Scene();
    // Dialogs take the input layer of the scene; the scene's own layer means none is up.
    if (!scene || scene->GetInputLayer() == 0) return false;
    // Yes buttons wear the yes picture; no and OK buttons the other one.
    const std::wstring picture =
        answer == DialogAnswer::Yes ? L"IMAGE_options_yes_button" : L"IMAGE_options_no_button";
    // Only the active input layer takes the mouse: the dialog on top.
    for (Mire::ButtonWithText *button : ObjectsOf<Mire::ButtonWithText>(scene, scene->GetInputLayer())) {
        if (button->GetImageId() != picture || !button->mMouseEnabled || button->mButtonDisabled) continue;
        int x = 0, y = 0;
        if (!PointOfObject(button, x, y)) continue;
        MoveMouse(x + 1, y);
        MoveMouse(x, y);
        ClickAt(x, y);
        Step(5);
        return true;
    }
    return false;
}

bool Kit::MonologueShown() const {
    return !ObjectsOf<Mire::CutSceneMonolog>(Scene()).empty();
}

bool Kit::SkipMonologues(int maxClicks) {
    for (int click = 0; click < maxClicks; ++click) {
        const std::vector<Mire::CutSceneMonolog *> shown = ObjectsOf<Mire::CutSceneMonolog>(Scene());
        if (shown.empty()) return true;
        int x = 0, y = 0;
        if (!PointOfObject(shown.back(), x, y)) {
            x = app->GetWidth() / 2;
            y = app->GetHeight() / 2;
        }
        ClickAt(x, y);
        // A phrase takes its letters in before the next click counts.
        Step(30);
    }
    return !MonologueShown();
}

Mire::HintPanelBtn *Kit::HintButton() const {
    Mire::HoGameScene *scene = Scene();
    if (auto *game = dynamic_cast<Mire::MiniGameSceneBase *>(scene))
        return dynamic_cast<Mire::HintPanelBtn *>(game->GetButton());
    auto *location = dynamic_cast<Mire::KeySceneBase *>(scene);
    return location ? dynamic_cast<Mire::HintPanelBtn *>(location->GetHintButton()) : nullptr;
}

bool Kit::WaitForHintCharge(int maxSteps) {
    return StepUntil(
        [&] {
            Mire::HintPanelBtn *button = HintButton();
            return button && button->GetState() == Mire::kHintReady;
        },
        maxSteps);
}

bool Kit::PressHintButton() {
    Mire::HintPanelBtn *button = HintButton();
    if (!button || button->GetState() != Mire::kHintReady) return false;
    if (!ClickObject(button)) return false;
    return button->GetState() != Mire::kHintReady;
}

bool Kit::HintFlight(float &x, float &y) const {
    Mire::HintPanelBtn *button = HintButton();
    Mire::HintParticleEffect *flight = button ? button->GetFlightEffect() : nullptr;
    if (!flight || flight->IsDead()) return false;
    x = flight->mTarget.x;
    y = flight->mTarget.y;
    return true;
}

bool Kit::SaveFrame(const std::string &pngPath) {
    if (!app) return false;
    // The kit's frames filled no pixels: the whole screen is drawn anew, with them.
    frameDrawn = false;
    Host::SetDrawsFillPixels(true);
    if (Mire::WidgetManager *widgets = app->GetWidgetManager()) widgets->MarkAllDirty();
    DrawNow();
    const bool saved = app->GetWindow()->saveBackBuffer(pngPath.c_str(), 3, 0, 0);
    Host::SetDrawsFillPixels(false);
    return saved;
}

long Kit::PixelsOfColour(const std::string &pngPath, uint32_t rgb) {
    const std::string bytes = MireTest::ReadFileBytes(pngPath);
    KImage frame;
    if (!KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                  bytes.size(), &frame))
        return -1;
    // The picture's bytes are red, green, blue, alpha.
    const uint32_t wanted = (rgb >> 16 & 0xFFu) | (rgb & 0xFF00u) | (rgb & 0xFFu) << 16;
    return long(std::count_if(frame.pixels, frame.pixels + size_t(frame.width) * size_t(frame.height),
                              [wanted](uint32_t p) { return (p & 0xFFFFFFu) == wanted; }));
}

void Kit::MoveMouse(int x, int y) {
    DrawNow();
    app->GetWindow()->getHostWindow()->injectMouseMove(x, y);
    Step();
}

void Kit::ClickAt(int x, int y, int button) {
    Host::Window *window = app->GetWindow()->getHostWindow();
    DrawNow();
    window->injectMouseMove(x, y);
    window->injectMouseButton(button, true, 1, x, y);
    Step();
    DrawNow();
    window->injectMouseButton(button, false, 1, x, y);
    Step();
}

bool Kit::ClickWith(Mire::BaseGameObj *obj, int button, int clicks) {
    int x = 0, y = 0;
    if (!app || !PointOfObject(obj, x, y)) return false;
    if (clicks < 2) {
        ClickAt(x, y, button);
        return true;
    }
    // The second press within the double-click time comes with a count of two.
    Host::Window *window = app->GetWindow()->getHostWindow();
    window->injectMouseMove(x, y);
    for (int count = 1; count <= clicks; ++count) {
        DrawNow();
        window->injectMouseButton(button, true, count, x, y);
        window->injectMouseButton(button, false, count, x, y);
        Step();
    }
    return true;
}

bool Kit::Click(const std::string &objectId) {
    return ClickWith(Object(objectId), 1, 1);
}

bool Kit::ClickObject(Mire::BaseGameObj *obj) {
    return ClickWith(obj, 1, 1);
}

bool Kit::RightClick(const std::string &objectId) {
    return ClickWith(Object(objectId), 2, 1);
}

bool Kit::DoubleClick(const std::string &objectId) {
    return ClickWith(Object(objectId), 1, 2);
}

void Kit::PressKey(int hidUsage) {
    if (!app) return;
    Host::Window *window = app->GetWindow()->getHostWindow();
    window->injectKey(hidUsage, true);
    Step();
    window->injectKey(hidUsage, false);
    Step();
}

void Kit::TypeText(const std::string &utf8) {
    if (!app) return;
    app->GetWindow()->getHostWindow()->injectText(utf8.c_str());
    Step();
}

bool Kit::Hover(const std::string &objectId) {
    return HoverObject(Object(objectId));
}

bool Kit::HoverObject(Mire::BaseGameObj *obj) {
    int x = 0, y = 0;
    if (!app || !PointOfObject(obj, x, y)) return false;
    // The scene passes on every second move and refreshes what lies under a resting pointer after
    // 0.15 s: the pointer arrives in two moves and rests there for 0.2 s.
    MoveMouse(x + 1, y);
    MoveMouse(x, y);
    Step(20);
    return true;
}

bool Kit::Drag(const std::string &fromId, const std::string &toId) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!app || !PointOf(fromId, x0, y0) || !PointOf(toId, x1, y1)) return false;
    Host::Window *window = app->GetWindow()->getHostWindow();
    DrawNow();
    window->injectMouseMove(x0, y0);
    window->injectMouseButton(1, true, 1, x0, y0);
    Step();
    // Ten moves on the way, one update step each, as a hand drags.
    for (int i = 1; i <= 10; ++i) {
        DrawNow();
        window->injectMouseMove(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
        Step();
    }
    DrawNow();
    window->injectMouseButton(1, false, 1, x1, y1);
    Step();
    return true;
}

// A movie that ends tells its own hook and listener (which need not be the scene), once per run; a
// looping one never ends.
bool Kit::EndMovie(const std::string &objectId) {
    auto *movie = dynamic_cast<Mire::MovieObj *>(Object(objectId));
    if (!movie || movie->mLooped || movie->IsEndReported()) return false;
    movie->mEndReported = true;
    movie->OnMovieEndHook();
    if (movie->mListener) movie->mListener->OnMovieEnd(movie);
    return true;
}

// The run is put a whole length back, so that the sprite's own next update finds it over: the sprite
// stops and reports its end, once.
bool Kit::EndAnimation(const std::string &objectId) {
    return EndAnimationObject(dynamic_cast<Mire::AnimSprite *>(Object(objectId)));
}

bool Kit::EndAnimationObject(Mire::AnimSprite *sprite) {
    if (!sprite || !sprite->IsPlaying() || sprite->mLooped) return false;
    sprite->mStartTime -= sprite->mLoopDuration;
    Step();
    return !sprite->IsPlaying();
}

// The player jumps to its last frame and reports its end at the next update, as a run that ends does.
bool Kit::EndImagePlayer(const std::string &objectId) {
    auto *player = dynamic_cast<Mire::ImagePlayer *>(Object(objectId));
    if (!player || !player->IsPlaying() || player->mLooped || player->GetFrameCount() == 0) return false;
    player->SetCurrentFrame(player->GetFrameCount() - 1);
    Step();
    return !player->IsPlaying();
}

// The animation is put a step and a half short of its last frame (its first, played backwards): its
// own next update passes the markers of the frames it skipped, and the one after ends it, as at the end
// of a whole run.
bool Kit::EndVertexAnimation(const std::string &objectId) {
    return EndVertexAnimationObject(dynamic_cast<Mire::VertexAnimObj *>(Object(objectId)));
}

bool Kit::EndVertexAnimationObject(Mire::VertexAnimObj *anim) {
    const Mire::VertexAnimation *animation = anim ? anim->GetAnimation() : nullptr;
    if (!animation || !anim->IsPlaying() || anim->mLooped || animation->frameCount < 1) return false;
    const float last = float(animation->frameCount - 1), step = 1.5f * anim->mFramesPerSecond * 0.01f;
    anim->mFrame = anim->mReverse ? std::min(anim->mFrame, step) : std::max(anim->mFrame, last - step);
    // Its end may close what holds it, the animation with it.
    const Mire::ObjHandle<Mire::VertexAnimObj> handle(anim);
    Step();
    if (handle.Get() && handle->IsPlaying()) Step();
    return !handle.Get() || !handle->IsPlaying();
}

bool Kit::MarkerShown(const std::string &objectId, int markerId) const {
    return MarkerShownObject(dynamic_cast<const Mire::VertexAnimObj *>(Object(objectId)), markerId);
}

bool Kit::MarkerShownObject(const Mire::VertexAnimObj *anim, int markerId) const {
    const Mire::VertexAnimObj::Marker *marker = anim ? anim->GetMarker(markerId) : nullptr;
    return marker && marker->mTrack != -1;
}

int Kit::GameVarInt(const std::string &name, int defaultValue) const {
    return Mire::GetGameVarInt(Mire::WidenString(name), defaultValue);
}

std::string Kit::GameVarString(const std::string &name, const std::string &defaultValue) const {
    return Mire::NarrowString(
        Mire::GetGameVarString(Mire::WidenString(name), Mire::WidenString(defaultValue)));
}

int Kit::SfxPlays(const std::string &name) const {
    const Mire::SfxEntry *entry = Mire::FindSfx(name);
    if (!app || !entry) return 0;
    return int(std::count(observers->played.begin(), observers->played.end(), entry->sampleId));
}

namespace {

// The sample of a sound effect as the game's sample manager holds it, null when it isn't loaded.
KSound *SfxSample(Mire::MirethorneApp *app, const std::string &name) {
    const Mire::SfxEntry *entry = Mire::FindSfx(name);
    Mire::SoundManager *samples = app ? app->GetSoundManager() : nullptr;
    return entry && entry->loaded && samples ? samples->GetSample(entry->sampleId) : nullptr;
}

} // namespace

bool Kit::SfxPlaying(const std::string &name) const {
    KSound *sample = SfxSample(app.get(), name);
    return sample && sample->isPlaying();
}

int Kit::SfxVolume(const std::string &name) const {
    KSound *sample = SfxSample(app.get(), name);
    return sample && sample->isPlaying() ? int(sample->getVolume()) : 0;
}

bool Kit::GameVarFlag(const std::string &name) const {
    return Mire::GetGameVarBool(Mire::WidenString(name));
}

void Kit::SetGameVarInt(const std::string &name, int value) {
    Mire::SetGameVarInt(Mire::WidenString(name), value);
}

std::vector<int> Kit::JournalNotes() const {
    std::vector<int> notes;
    for (int i = 0; i < Mire::Journal::GetAddedNotesCount(); ++i)
        notes.push_back(Mire::Journal::GetNoteByAddIndex(i));
    return notes;
}

std::string Kit::Cursor() const {
    Mire::QuibScene *scene = Scene();
    return scene ? Mire::NarrowString(scene->GetCursorId()) : std::string();
}

std::vector<int> Kit::MusicPlaying() const {
    std::vector<int> playing;
    Mire::MusicManager *music = app ? app->GetMusicManager() : nullptr;
    if (!music) return playing;
    for (int id = 0; id <= Mire::MirethorneApp::kLastTrack; ++id)
        if (music->GetSoundInstance(id) && music->IsStreamPlaying(id)) playing.push_back(id);
    return playing;
}

bool Kit::MusicLoops(int stream) const {
    Mire::MusicManager *music = app ? app->GetMusicManager() : nullptr;
    KSound *sound = music && stream >= 0 && stream < Mire::MusicManager::kStreams ? music->GetSoundInstance(stream)
                                                                                   : nullptr;
    return sound && sound->isPlaying() && sound->isLooping();
}

Mire::HintSystem *Kit::Hints() const {
    return app ? app->GetHints() : nullptr;
}

bool Kit::HintTaskDone(int number) const {
    const Mire::HintTask *task = app ? app->GetHints()->FindTask(number) : nullptr;
    return task && task->IsDone();
}

bool Kit::HintTaskActive(int number) const {
    const Mire::HintTask *task = app ? app->GetHints()->FindTask(number) : nullptr;
    return task && app->GetHints()->IsTaskActive(*task, Inventory());
}

bool Kit::HintPathOpen(const std::string &from, const std::string &to) const {
    return app && app->GetHints()->IsPathOpen(Mire::WidenString(from), Mire::WidenString(to));
}

bool Kit::HintTarget(float &x, float &y, bool &elsewhere) const {
    auto *location = dynamic_cast<Mire::KeySceneBase *>(Scene());
    // With an item in hand a press asks nothing.
    if (!app || !location || !Mire::KeySceneBase::IsHandEmpty(location)) return false;
    Mire::Vec2 at;
    if (!app->GetHints()->FindHint(at, Mire::WidenString(location->GetSceneId()),
                                   Mire::WidenString(location->GetOpenCloseUpId()), elsewhere, Inventory()))
        return false;
    x = at.x;
    y = at.y;
    return true;
}

std::vector<std::string> Kit::MissingObjectIds(const std::string &sceneId, const std::string &closeUpId,
                                               const std::vector<std::string> &ids) {
    std::vector<Mire::SceneObjectRecord> records;
    Mire::XmlScene::ReadSceneFile(sceneId, closeUpId, records);
    std::vector<std::string> missing;
    for (const std::string &id : ids) {
        bool found = false;
        for (const Mire::SceneObjectRecord &record : records)
            found = found || record.id == id;
        if (!found) missing.push_back(id);
    }
    return missing;
}

} // namespace SceneKit
