/*
 * Runs the whole game inside a test, with a dummy video driver, silent sound and a clock that
 * moves when the fixture adds to `now`. The constructor prepares a data folder and clears saved
 * players, Start boots the app on that folder, and the input helpers inject mouse, text and key
 * events into the host window. Each of those helpers then advances the clock and runs a frame, so
 * the app has had a turn with the input before the test looks at the scene. The profile singleton
 * and other globals outlive the app, so the current player is reset between stages.
 */
#include "tests/frontend/MenuFixture.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceAtlas.h"
#include "frontend/LoadingScene.h"
#include "frontend/MainMenuScene.h"
#include "frontend/YesNoDlg.h"
#include "hints/StrategicGuide.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/MireImage.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/Sprite.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>

namespace MireTest {

namespace {

// While time passes without input, one frame in this many is drawn (and the last one).
constexpr int kDrawEvery = 10;

// The current player is recorded twice, in the profile singleton and in gCurrentUserId, so both
// must go back to -1 together.
void ForgetCurrentPlayer() {
    Mire::Profile *profile = Mire::Profile::GetInstance();
    profile->SetUserId(-1);
    profile->Clear();
    profile->SetSaveSlot(0);
    Mire::gCurrentUserId = -1;
}

// Ints, or strings when the value starts with '$'.
void SetVariables(const std::map<std::wstring, std::wstring> &variables) {
    // "12" sets the int 12, "$12" the string "12", and "$" alone an empty string. An empty or
    // non-numeric value without the '$' makes std::stoi throw.
    for (const auto &[key, value] : variables) {
        if (!value.empty() && value[0] == L'$')
            Mire::SetGameVarString(key, value.substr(1));
        else
            Mire::SetGameVarInt(key, std::stoi(value));
    }
}

} // namespace

MenuFixture::MenuFixture() : previous(std::filesystem::current_path()), data(MakeTempDir("data")) {
    // The resource folder is linked rather than copied. A link target is stored as given, so
    // BinaryDir() has to be an absolute path for the link to resolve from inside the data folder.
    std::filesystem::create_directory_symlink(BinaryDir() + "/Res", data + "/Res");
    std::filesystem::copy_file(BinaryDir() + "/splashes.xml", data + "/splashes.xml");
    WriteFileBytes(data + "/noLogos", "");
    // Set before the app exists, because SDL reads this variable when its video subsystem starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    // Mixer time stands still at 0 and no refill thread runs, so sound adds no timing of its own
    // to a test.
    setup.mixer.clock = [](void *) -> uint64_t { return 0; };
    setup.refillThread = false;
    KSound::configure(setup);
    Mire::GetGuideChapters().clear();
    app = std::make_unique<Mire::MirethorneApp>();
    folder = Mire::NarrowString(Mire::GetAppDataFolder());
    // The error code overloads report failures through `ec` instead of throwing; its value is
    // ignored, so files that are already absent do no harm.
    std::error_code ec;
    std::filesystem::remove_all(folder + "users", ec);
    std::filesystem::remove(folder + "settings.xml", ec);
    std::filesystem::remove(folder + "log.txt", ec);
    ForgetCurrentPlayer();
}

// Stop goes first so that the app has shut down before its files are deleted and the working
// directory is put back.
MenuFixture::~MenuFixture() {
    Stop();
    ForgetCurrentPlayer();
    // Later tests in this process find no players of this one.
    std::error_code ec;
    std::filesystem::remove_all(folder + "users", ec);
    std::filesystem::remove(folder + "settings.xml", ec);
    std::filesystem::current_path(previous);
}

// All the named players receive the same variables. A failed ASSERT_TRUE returns from this method
// alone, so the calling test carries on unless it checks for the failure.
void MenuFixture::MakePlayers(const std::vector<std::wstring> &names,
                              const std::map<std::wstring, std::wstring> &variables) {
    for (const std::wstring &name : names) {
        ASSERT_TRUE(Mire::AddUserProfile(name));
        SetVariables(variables);
        Mire::Profile::GetInstance()->Save();
    }
    ForgetCurrentPlayer();
}

// Works on user 0, so a player must exist already. Save is not called here as it is in
// MakePlayers: the method counts on the switch back to slot 0 to store the values.
void MenuFixture::MakeSlot(int slot, const std::map<std::wstring, std::wstring> &variables) {
    ASSERT_TRUE(Mire::SwitchUser(0));
    ASSERT_TRUE(Mire::SwitchSaveSlot(slot));
    SetVariables(variables);
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    ForgetCurrentPlayer();
}

void MenuFixture::Start() {
    // A game starts with text atlases; a game run earlier in this process (another test's, or this one's
    // before a restart) left the switch on.
    Mire::gBinaryAtlases = false;
    // The constructor has already built the first app; a new one is needed only after Stop, which
    // allows a restart on the same data folder and saved players.
    if (!app) app = std::make_unique<Mire::MirethorneApp>();
    app->SetDataFolder(std::wstring(data.begin(), data.end()));
    // The lambda reads `now` through `this` at every call, so the fixture must outlive the app.
    // Start does not reset `now`, so time continues across a restart.
    app->SetClock([this] { return now; });
    ASSERT_TRUE(app->Init());
    app->PreLoop();
}

Mire::MainMenuScene *MenuFixture::StartToMainMenu() {
    Start();
    if (!RunUntil([&] { return FindWidget<Mire::LoadingScene>() != nullptr; })) return nullptr;
    Mire::LoadingScene *loading = FindWidget<Mire::LoadingScene>();
    if (!RunUntil([&] { return loading->GetSceneClock() > 3.05; })) return nullptr;
    Press(loading->pressText);
    RunUntil([&] { return FindWidget<Mire::MainMenuScene>() != nullptr; }, 1);
    // The fade from black lies over the menu until it has cleared.
    RunUntil([&] { return FindWidget<Mire::ShadowSceneWidget>() == nullptr; }, 2);
    // Looked up afresh, so the two waits above need no check of their own: if the menu never came,
    // this returns null.
    return FindWidget<Mire::MainMenuScene>();
}

// Does nothing when the app is already gone, so a test may call it and leave the destructor to
// call it again.
void MenuFixture::Stop() {
    if (!app) return;
    app->Shutdown();
    app.reset();
    ForgetCurrentPlayer();
}

// Frames are 50 ms apart, 20 to the second, and the added 0.5 rounds to the nearest frame: 0.25 s
// gives 5.5, cut to 5 frames or 250 ms.
void MenuFixture::Run(double seconds) {
    AppTest::SparseDrawing drawing(*app, kDrawEvery);
    for (int frames = static_cast<int>(seconds * 20 + 0.5); frames > 0; --frames) {
        now += 50;
        app->RunFrame();
    }
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no time. A limit of 1 second allows 21 frames, since the count runs from 20 down to
// 0.
bool MenuFixture::RunUntil(const std::function<bool()> &done, double seconds) {
    AppTest::SparseDrawing drawing(*app, kDrawEvery);
    for (int frames = static_cast<int>(seconds * 20); frames >= 0; --frames) {
        if (done()) return true;
        now += 50;
        app->RunFrame();
    }
    return done();
}

// Returns a snapshot of pointers, which stays iterable if the scene's lists change later but does
// not keep the objects alive. GUI layers are gathered from 1 upwards, after the main object list.
std::vector<Mire::BaseGameObj *> MenuFixture::AllObjects(Mire::QuibScene *scene) {
    std::vector<Mire::BaseGameObj *> all(scene->GetObjectList().begin(), scene->GetObjectList().end());
    for (int layer = 1; layer < Mire::QuibScene::kGuiLayers; ++layer)
        all.insert(all.end(), scene->GetGuiLayerList(layer).begin(), scene->GetGuiLayerList(layer).end());
    return all;
}

// Local coordinates run from -1 up to but not including 1 across the sprite and are scaled onto
// its source rectangle: with mX 64 and mWidth 32, local x 0 reads column 64 + 0.5 * 32 = 80. A
// point outside, a missing image or missing bits gives 0, which DrawsAt takes as nothing drawn.
uint32_t MenuFixture::PixelAt(Mire::Sprite *sprite, float x, float y) {
    const Mire::Vec2 local = sprite->SceneToLocal(x, y);
    if (local.x < -1 || local.x >= 1 || local.y < -1 || local.y >= 1 || !sprite->GetImage()) return 0;
    Mire::MireImage *image = sprite->GetImage();
    const uint32_t *bits = image->GetBits();
    if (!bits) return 0;
    const int column = int(sprite->mSource.mX + (local.x + 1) * 0.5f * sprite->mSource.mWidth);
    const int row = int(sprite->mSource.mY + (local.y + 1) * 0.5f * sprite->mSource.mHeight);
    if (column < 0 || row < 0 || column >= image->GetWidth() || row >= image->GetHeight()) return 0;
    return bits[size_t(row) * size_t(image->GetWidth()) + size_t(column)];
}

bool MenuFixture::DrawsAt(Mire::Sprite *sprite, float x, float y) {
    // The top byte is the pixel's alpha; values up to 10 count as invisible.
    return (PixelAt(sprite, x, y) >> 24) > 10;
}

// `obj` is compared by address and never dereferenced, so a pointer to an object that has since
// been deleted may be passed.
bool MenuFixture::InScene(Mire::QuibScene *scene, const Mire::BaseGameObj *obj) const {
    for (const Mire::BaseGameObj *o : AllObjects(scene))
        if (o == obj && !o->IsDead()) return true;
    return false;
}

// Aims at the object's own position, using the GUI view for layers above 0. Button down and up are
// both injected before a single frame, and the clock moves just 10 ms.
void MenuFixture::Press(Mire::BaseGameObj *obj, int button, int clicks) {
    ASSERT_NE(obj, nullptr);
    const Mire::Vec2 at = obj->mScene->ViewToScreen(obj->mX, obj->mY, obj->mGuiLayer > 0);
    Host::Window *host = app->GetWindow()->getHostWindow();
    host->injectMouseMove(int(at.x), int(at.y));
    host->injectMouseButton(button, true, clicks, int(at.x), int(at.y));
    host->injectMouseButton(button, false, clicks, int(at.x), int(at.y));
    now += 10;
    app->RunFrame();
}

// Gives the question five frames to appear. If none is found it returns false, with the first
// press already made.
bool MenuFixture::PressThenAnswerYes(Mire::QuibScene *scene, Mire::BaseGameObj *obj) {
    Press(obj);
    Run(0.25);
    auto *question = FindObject<Mire::YesNoDlg>(scene);
    if (!question) return false;
    Run(0.4); // the question's buttons answer once it has faded in
    Press(question->GetYesButton());
    return true;
}

void MenuFixture::DoubleClick(Mire::BaseGameObj *obj) {
    ASSERT_NE(obj, nullptr);
    const Mire::Vec2 at = obj->mScene->ViewToScreen(obj->mX, obj->mY, obj->mGuiLayer > 0);
    Host::Window *host = app->GetWindow()->getHostWindow();
    host->injectMouseMove(int(at.x), int(at.y));
    host->injectMouseButton(1, true, 1, int(at.x), int(at.y));
    host->injectMouseButton(1, false, 1, int(at.x), int(at.y));
    // The second pair carries click count 2. Press with `clicks` set to 2 would send that pair
    // without the first click before it.
    host->injectMouseButton(1, true, 2, int(at.x), int(at.y));
    host->injectMouseButton(1, false, 2, int(at.x), int(at.y));
    now += 10;
    app->RunFrame();
}

void MenuFixture::Drag(Mire::QuibScene *scene, bool guiView, float fromX, float fromY, float toX, float toY) {
    Host::Window *host = app->GetWindow()->getHostWindow();
    const Mire::Vec2 from = scene->ViewToScreen(fromX, fromY, guiView);
    const Mire::Vec2 to = scene->ViewToScreen(toX, toY, guiView);
    host->injectMouseMove(int(from.x), int(from.y));
    host->injectMouseButton(1, true, 1, int(from.x), int(from.y));
    now += 10;
    // The button press gets a frame to itself, so the app handles it before the pointer starts to
    // move.
    app->RunFrame();
    for (int step = 1; step <= 4; ++step) {
        // Four equal steps, the last landing exactly on the target: from x 100 to 200 the pointer
        // visits 125, 150, 175 and 200.
        const float f = step / 4.0f;
        host->injectMouseMove(int(from.x + (to.x - from.x) * f), int(from.y + (to.y - from.y) * f));
        now += 10;
        app->RunFrame();
    }
    host->injectMouseButton(1, false, 1, int(to.x), int(to.y));
    now += 10;
    app->RunFrame();
}

void MenuFixture::Type(const char *text) {
    app->GetWindow()->getHostWindow()->injectText(text);
    now += 10;
    app->RunFrame();
}

void MenuFixture::PressReturn() {
    Host::Window *host = app->GetWindow()->getHostWindow();
    host->injectKey(40, true);
    host->injectKey(40, false);
    now += 10;
    app->RunFrame();
}

// Turns a log line such as "System: message box 'Title': text" into "Title: text", in log order.
// Only the rest of the marker's own line is taken, so a message that spans lines is cut at its
// first line break.
std::vector<std::string> MenuFixture::MessageBoxes() const {
    const std::string log = ReadFileBytes(folder + "log.txt");
    const std::string marker = "System: message box '";
    std::vector<std::string> boxes;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = log.find('\n', start);
        // With no newline after the marker, `end` is npos and the oversized length is clamped by
        // substr to the end of the log.
        std::string line = log.substr(start, end - start);
        const size_t quote = line.find("': ");
        if (quote != std::string::npos) line = line.substr(0, quote) + ": " + line.substr(quote + 3);
        boxes.push_back(line);
    }
    return boxes;
}

} // namespace MireTest
