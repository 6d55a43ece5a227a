#include "tests/kit/SceneKit.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "gameui/ButtonWithText.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/GameUi.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "host/HostWindow.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/AnimSprite.h"
#include "objects/ImagePlayer.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneFolders.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"
#include "tests/framework/AppFixture.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace SceneKit {

namespace {

Kit *gKit = nullptr;

bool RecordBox(const char *caption, const char *text) {
    if (gKit) gKit->errorBoxes.push_back(std::string(caption) + ": " + text);
    return true;
}

std::string Quote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

// The sample manager of the game, recording the effects it is asked to play (delayed ones when asked).
class KitSounds : public Mire::SoundManager {
public:
    void PlaySample(int id) override {
        played.push_back(id);
        SoundManager::PlaySample(id);
    }
    using SoundManager::PlaySample;
    void LoopSample(int id, float fadeInSpeed) override {
        played.push_back(id);
        SoundManager::LoopSample(id, fadeInSpeed);
    }
    std::vector<int> played;
};

// The game's application as far as the scenes need it: a window of the scenes' size, and the hand-over
// of the application's scene-state handler, which has the manager build the requested scene.
class KitApp : public AppTest::TestApp {
public:
    // The scenes laid out wide in the test window: the whole 1280 x 768 scene space shows (at 0.8 x 1
    // in the 1024 x 768 window), as on a wide desktop.
    explicit KitApp(AppTest::TestClock &clock) : TestApp(clock) { SetWindowSize(1024, 768); }
    bool IsWideScreen() override { return true; }
    // The recording sample manager takes the place of the framework's before any sound is loaded.
    bool LoadResourcesAndStrings(const std::string &path) override {
        auto recording = std::make_unique<KitSounds>();
        sounds = recording.get();
        soundManager = std::move(recording);
        return TestApp::LoadResourcesAndStrings(path);
    }
    KitSounds *sounds = nullptr;
    // The application owns the one hint system and hands it to the scenes, as the game's does.
    Mire::HintSystemHooks *GetHintSystem() override { return &hints; }
    Mire::HintSystem hints;
    // The scenes are updated every 10 ms frame but drawn on every eighth, as a game drawing at the
    // screen's rate draws less often than it updates: the play-throughs step thousands of frames, and
    // drawing them is most of their time (drawing every fourth made the content tests a third
    // longer). The scene sorts its layers as it draws and the mouse finds objects in that order, so
    // the kit draws the frame before each input it sends, as a player always sees the frame they click
    // on; a saved frame is drawn first too. A movie advances as it is drawn, so while one plays every
    // frame is drawn, as in the game.
    void Draw(Mire::Graphics *g) override {
        if (++framesSinceDraw < kDrawEvery && !Mire::gVideoPlaying) return;
        framesSinceDraw = 0;
        TestApp::Draw(g);
    }
    void DrawNow() {
        framesSinceDraw = kDrawEvery;
        if (Mire::Graphics *g = GetGraphics()) Draw(g);
    }
    static constexpr int kDrawEvery = 8;
    int framesSinceDraw = 0;
    void GoToStartScene(Mire::Widget *finished) override {
        // As the game's application: the scene going gives its resources and vertex animations back
        // before the next one loads its own.
        if (auto *game = dynamic_cast<Mire::HoGameScene *>(finished)) game->UnloadSceneVao();
        if (GetAppScreenState() == 0 && Mire::SceneManager::Get())
            Mire::SceneManager::Get()->ShowRequestedScene();
        GetWidgetManager()->RemoveWidget(finished);
        SafeDeleteWidget(finished);
    }
};

Kit::Kit(std::string dir) : dataDir(dir.empty() ? PlaceholderTree() : std::move(dir)) {
    gKit = this;
    KMiscTools::setMessageBoxPresenter(RecordBox);
    // A player of its own: the per-user folder holds the profiles and saves.
    if (const char *home = std::getenv("XDG_DATA_HOME")) {
        hadDataHome = true;
        previousDataHome = home;
    }
    playerDir = MireTest::MakeTempDir("kitplayer");
    setenv("XDG_DATA_HOME", playerDir.c_str(), 1);
}

Kit::~Kit() {
    Stop();
    KMiscTools::setMessageBoxPresenter(nullptr);
    gKit = nullptr;
    if (hadDataHome)
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

std::string Kit::PlaceholderTree() {
    return MIRE_BINARY_DIR;
}

bool Kit::MakeTree(const std::string &sceneText, const std::string &dir, std::string &error) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(PlaceholderTree()) / "Res", to = fs::path(dir) / "Res";
    std::error_code failure;
    fs::create_directories(to, failure);
    for (const fs::directory_entry &entry : fs::directory_iterator(from, failure)) {
        if (entry.path().filename() == "Scenes") continue;
        fs::copy(entry.path(), to / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, failure);
        if (failure) break;
    }
    if (failure) {
        error = "can't copy the placeholder tree: " + failure.message();
        return false;
    }
    return MakeScenes(sceneText, to.string(), error);
}

bool Kit::MakeScenes(const std::string &sceneText, const std::string &resDir, std::string &error) {
    const std::string bin = std::string(MIRE_BINARY_DIR) + "/tools/";
    const std::string art = resDir + "/.scenes.art.txt";
    const std::string scene = bin + "mire-scene " + Quote(sceneText) + " " + Quote(resDir) + " " + Quote(art);
    const std::string draw =
        bin + "mire-datagen " + Quote(art) + " /usr/share/fonts/truetype/dejavu " + Quote(resDir);
    for (const std::string &command : {scene, draw}) {
        const int status = std::system(command.c_str());
        if (status != 0) {
            error = command + " exited with " + std::to_string(status);
            return false;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(art, ignored);
    return true;
}

bool Kit::Start() {
    if (app) return true;
    // The devices of the application tests: no driver of the system is loaded and unloaded.
    AppTest::UseHeadlessDevices();
    previousDir = std::filesystem::current_path().string();
    // The player of an earlier kit stays in memory when no player is selected: this kit's starts empty.
    if (!startedBefore) Mire::Profile::GetInstance()->Clear();
    startedBefore = true;
    clock = std::make_unique<AppTest::TestClock>();
    app = std::make_unique<KitApp>(*clock);
    app->SetDataFolder(Mire::WidenString(dataDir));
    if (!app->Init()) {
        app.reset();
        return false;
    }
    // The scenes' black cover is the dialogs' black picture.
    app->GetResourceManager()->LoadGroup(L"dialogs");
    // The item pictures, scanned once at start-up as the game does.
    if (Mire::InventoryPanel::RegisterItemImages(app->GetResourceManager(), L"Res/images/InvItems/",
                                                 app->GetStringTable()))
        app->GetResourceManager()->LoadGroup(L"InvItems");
    // Every scene folder and close-up folder brings its resource group, read before any scene loads it.
    Mire::ParseScenePackages(app->GetResourceManager());
    // The game's in-game interface builds the scenes' catchers, pick-ups, panel and buttons.
    gameUi = std::make_unique<Mire::GameUi>();
    Mire::SetGameUiFactory(gameUi.get());
    manager = new Mire::SceneManager;
    app->GetWidgetManager()->AddWidget(manager);
    app->RunFrame();
    return true;
}

void Kit::Stop() {
    if (!app) return;
    Mire::Profile::GetInstance()->Save();
    app->Shutdown();
    app.reset();
    if (Mire::GetGameUiFactory() == gameUi.get()) Mire::SetGameUiFactory(nullptr);
    gameUi.reset();
    manager = nullptr;
    lastScene.clear();
    lastRemarkStrip = nullptr;
    lastRemarkCount = 0;
    std::error_code ignored;
    std::filesystem::current_path(previousDir, ignored);
}

void Kit::Step(int steps) {
    for (int i = 0; i < steps && app; ++i) {
        const int before = app->updateSteps;
        for (int frame = 0; frame < 5 && app->updateSteps == before; ++frame) {
            clock->now += 10;
            app->RunFrame();
        }
        RecordScene();
        RecordRemark();
    }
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
    if (strip != lastRemarkStrip) lastRemarkCount = 0;
    if (strip->GetShownCount() != lastRemarkCount)
        remarks.push_back(Mire::NarrowString(strip->GetShownKey()));
    lastRemarkStrip = strip;
    lastRemarkCount = strip->GetShownCount();
}

void Kit::RecordScene() {
    const std::string id = SceneId();
    if (id != lastScene && !id.empty()) sceneChanges.push_back(id);
    lastScene = id;
}

bool Kit::EnterScene(const std::string &id) {
    if (!manager) return false;
    Mire::HoGameScene *before = Scene();
    Mire::SceneManager::GoToScene(id, 0);
    // The leaving scene fades out first; a second is more than any fade.
    return StepUntil([&] { return Scene() && Scene() != before && SceneId() == id; }, 300);
}

Mire::HoGameScene *Kit::Scene() const {
    return manager ? manager->GetCurrentScene() : nullptr;
}

std::string Kit::SceneId() const {
    Mire::HoGameScene *scene = Scene();
    return scene ? scene->GetSceneId() : std::string();
}

Mire::BaseGameObj *Kit::Object(const std::string &id) const {
    Mire::HoGameScene *scene = Scene();
    if (!scene) return nullptr;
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

bool Kit::PointOf(const std::string &objectId, int &x, int &y) const {
    return PointOfObject(Object(objectId), x, y);
}

bool Kit::PointOfObject(Mire::BaseGameObj *obj, int &x, int &y) const {
    if (!obj || obj->IsDead() || !obj->mScene) return false;
    Mire::QuibScene *scene = obj->mScene;
    // The centre, then a grid over the object's local square, until the object is hit there; objects of
    // the GUI layers stand in the GUI view.
    for (int ring = 0; ring <= 4; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const Mire::Vec2 at = obj->LocalToScene(i * 0.2f, j * 0.2f);
                if (!obj->HitTest(at.x, at.y)) continue;
                const Mire::Vec2 screen = scene->ViewToScreen(at.x, at.y, obj->mGuiLayer != 0);
                x = int(screen.x + 0.5f);
                y = int(screen.y + 0.5f);
                return true;
            }
        }
    }
    return false;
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
    if (!panel || !scene || !panel->HasItem(Mire::WidenString(itemId))) return false;
    // The panel slides open under a pointer at the bottom of the view; the item is then picked from
    // its slot like any object.
    const Mire::Vec2 bottom =
        scene->ViewToScreen(Mire::InventoryPanel::kPanelX, Mire::InventoryPanel::kOpenY + 40, true);
    MoveMouse(int(bottom.x), int(bottom.y) - 1);
    MoveMouse(int(bottom.x), int(bottom.y));
    if (!StepUntil([&] { return panel->IsOpen() && panel->IsIdle(); }, 300)) return false;
    int x = 0, y = 0;
    if (!PointOfObject(panel->GetSlotSprite(Mire::WidenString(itemId)), x, y)) return false;
    MoveMouse(x + 1, y);
    MoveMouse(x, y);
    ClickAt(x, y);
    Step(10);
    return HeldItem() == itemId;
}

bool Kit::UseItemOn(const std::string &itemId, const std::string &objectId) {
    if (HeldItem() != itemId && !HoldItem(itemId)) return false;
    // The held item follows the pointer there; the panel closes once the pointer has left it.
    return Hover(objectId) && Click(objectId);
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

bool Kit::SaveFrame(const std::string &pngPath) {
    if (!app) return false;
    app->DrawNow();
    return app->GetWindow()->saveBackBuffer(pngPath.c_str(), 3, 0, 0);
}

void Kit::MoveMouse(int x, int y) {
    app->DrawNow();
    app->GetWindow()->getHostWindow()->injectMouseMove(x, y);
    Step();
}

void Kit::ClickAt(int x, int y) {
    Host::Window *window = app->GetWindow()->getHostWindow();
    app->DrawNow();
    window->injectMouseMove(x, y);
    window->injectMouseButton(1, true, 1, x, y);
    Step();
    app->DrawNow();
    window->injectMouseButton(1, false, 1, x, y);
    Step();
}

bool Kit::Click(const std::string &objectId) {
    int x = 0, y = 0;
    if (!app || !PointOf(objectId, x, y)) return false;
    ClickAt(x, y);
    return true;
}

bool Kit::Hover(const std::string &objectId) {
    int x = 0, y = 0;
    if (!app || !PointOf(objectId, x, y)) return false;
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
    app->DrawNow();
    window->injectMouseMove(x0, y0);
    window->injectMouseButton(1, true, 1, x0, y0);
    Step();
    // Ten moves on the way, one update step each, as a hand drags.
    for (int i = 1; i <= 10; ++i) {
        app->DrawNow();
        window->injectMouseMove(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
        Step();
    }
    app->DrawNow();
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

bool Kit::EndAnimation(const std::string &objectId) {
    auto *sprite = dynamic_cast<Mire::AnimSprite *>(Object(objectId));
    if (!sprite) return false;
    sprite->OnAnimationEnd();
    return true;
}

// The player jumps to its last frame and reports its end at the next update, as a run that ends does.
bool Kit::EndImagePlayer(const std::string &objectId) {
    auto *player = dynamic_cast<Mire::ImagePlayer *>(Object(objectId));
    if (!player || !player->IsPlaying() || player->mLooped || player->GetFrameCount() == 0) return false;
    player->SetCurrentFrame(player->GetFrameCount() - 1);
    Step();
    return !player->IsPlaying();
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
    if (!app || !app->sounds || !entry) return 0;
    return int(std::count(app->sounds->played.begin(), app->sounds->played.end(), entry->sampleId));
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

Mire::HintSystem *Kit::Hints() const {
    return app ? &app->hints : nullptr;
}

bool Kit::HintTaskDone(int number) const {
    const Mire::HintTask *task = app ? app->hints.FindTask(number) : nullptr;
    return task && task->IsDone();
}

bool Kit::HintTaskActive(int number) const {
    const Mire::HintTask *task = app ? app->hints.FindTask(number) : nullptr;
    return task && app->hints.IsTaskActive(*task, Inventory());
}

bool Kit::HintPathOpen(const std::string &from, const std::string &to) const {
    return app && app->hints.IsPathOpen(Mire::WidenString(from), Mire::WidenString(to));
}

bool Kit::HintTarget(float &x, float &y, bool &elsewhere) const {
    auto *location = dynamic_cast<Mire::KeySceneBase *>(Scene());
    // With an item in hand a press asks nothing.
    if (!app || !location || !Mire::KeySceneBase::IsHandEmpty(location)) return false;
    Mire::Vec2 at;
    if (!app->hints.FindHint(at, Mire::WidenString(location->GetSceneId()),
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
