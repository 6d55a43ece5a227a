/*
 * Starts a small game application on a temporary data tree, with a dummy video driver, null sound
 * output and time that the test controls. The fixture's constructor writes the tree, empties the
 * user folder and configures the devices, so all of that is in place before MakeApp builds an
 * application. The application reads the fixture's clock by reference, while movies take their
 * time from a separate process-wide pointer that is set only while a MoviesOnTestClock lives. What
 * the application did is read back from its counters, its captured frame, the strings a recording
 * widget collects, and its log file.
 */
#include "tests/framework/AppFixture.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/KVideo.h"
#include "media/MireMusicManager.h"
#include "platform/KList.h"
#include "platform/KMiscTools.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireRandom.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/support/DecodeWait.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace AppTest {

namespace {
uint64_t NoTime(void *) {
    return 0;
}

// Borrowed from the living MoviesOnTestClock, so the variable behind it must outlive that object.
// While null, MovieNow falls back to the real elapsed milliseconds.
const uint32_t *gMovieNow = nullptr;
uint32_t MovieNow() {
    return gMovieNow ? *gMovieNow : KMiscTools::getElapsedMs();
}
// One deadline is shared by the whole walk over the movies, so several slow decoders cannot add up
// their waits. The first one to miss it fails the test and ends the walk.
void AwaitDecoders(unsigned) {
    const auto deadline = MireTest::DecodeDeadline();
    for (KVideo *video = KList<KVideo>::instance().oldest; video; video = KList<KVideo>::next(video))
        if (!MireTest::AwaitDecodeIdle(*video, deadline)) {
            ADD_FAILURE() << "a movie's decode thread never became idle";
            return;
        }
}
} // namespace

MoviesOnTestClock::MoviesOnTestClock(const uint32_t &now) {
    gMovieNow = &now;
    KVideo::setClock(&MovieNow, &AwaitDecoders);
}

// Undone in the reverse order of the constructor: the movies let go of MovieNow before the pointer
// it reads is cleared.
MoviesOnTestClock::~MoviesOnTestClock() {
    KVideo::setClock(nullptr, nullptr);
    gMovieNow = nullptr;
}

TestApp::TestApp(TestClock &clock) {
    SetVersionKey(L"1.0");
    SetAppId(L"Mire Test Game");
    SetAppFolderName(L"MireTestGame");
    SetWindowSize(320, 240);
    waitForVSync = false;
    alphaTestReference = 1;
    debugMode = false;
    startLoadingThread = false;
    // The clock is captured by reference: it must outlive the application, and a change the test
    // makes to it shows at the next reading.
    SetClock([&clock] { return clock.Read(); });
}

TestApp::~TestApp() = default;

// What the game's class does in Init: seeds, the framework, the player list, the resources.
bool TestApp::Init() {
    Mire::SeedRandomGenerator(static_cast<uint32_t>(std::time(nullptr)));
    Mire::CSeedRand(static_cast<unsigned>(std::time(nullptr)));
    if (!Mire::MireAppBase::Init()) return false;
    Mire::LoadPreEndSymbols();
    profilesDamaged = Mire::CheckUserProfiles();
    // Having no last player is not a failure: Init only notes it in the flag and goes on, as it
    // does with damaged profiles. Only the framework's own Init can make it return false.
    noPlayer = !Mire::SelectLastUser();
    LoadResourcesAndStrings();
    GetResourceManager()->LoadGroup(L"map");
    return true;
}

// What the game's class does before the framework shuts down: save the player, drop the screens,
// release the resources.
void TestApp::PreShutdown() {
    Mire::Profile::GetInstance()->Save();
    Mire::WidgetManager *manager = GetWidgetManager();
    // The front is taken anew each round because RemoveWidget shortens the list. The widgets are
    // deleted here, so one that a test leaves in the manager must be heap-allocated and not
    // deleted again by the test.
    while (!manager->mWidgets.empty()) {
        Mire::Widget *widget = manager->mWidgets.front();
        manager->RemoveWidget(widget);
        delete widget;
    }
    GetResourceManager()->UnloadGroup(L"map");
}

void TestApp::UpdateFrames() {
    ++updateSteps;
    Mire::QuibApp::UpdateFrames();
    // Tested for equality after the step has run, so the close is asked for once: with 3, at the
    // end of the third update. The count is already raised here, so 0 does not match on the first
    // update, and a negative value turns this off.
    if (closeAfterUpdates >= 0 && updateSteps == closeAfterUpdates && GetWindow())
        GetWindow()->getHostWindow()->injectClose();
}

void TestApp::UpdateSmooth(float steps) {
    smoothSteps.push_back(steps);
    Mire::QuibApp::UpdateSmooth(steps);
}

void TestApp::MakeSoundManagers() {
    Mire::SetSoundAppHooks(this);
    musicManager = std::make_unique<Mire::MusicManager>();
    soundManager = std::make_unique<Mire::SoundManager>();
}

void TestApp::DrawDebugOverlay() {
    Mire::QuibApp::DrawDebugOverlay();
    if (captureFrames) frame = MireTest::ReadBackBuffer(GetWindow());
}

uint32_t TestApp::FramePixel(int x, int y) const {
    const size_t index = size_t(y) * size_t(width) + size_t(x);
    // Before a frame is captured, or past its end, the answer is 0xFFFFFFFF. No real pixel can
    // give that, since the conversion below leaves the top byte zero.
    if (index >= frame.size()) return 0xFFFFFFFF;
    const uint32_t p = frame[index];
    // Swaps red and blue and drops alpha: 0xFF332211 becomes 0x112233.
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

void RecordingWidget::MouseMove(int x, int y) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
}
void RecordingWidget::MouseDownButton(int x, int y, int button, int clicks) {
    seen.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) +
                   " c" + std::to_string(clicks));
}
void RecordingWidget::MouseUpButton(int x, int y, int button, int clicks) {
    seen.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) +
                   " c" + std::to_string(clicks));
}
void RecordingWidget::MouseWheel(int notches) {
    seen.push_back("wheel " + std::to_string(notches));
}
void RecordingWidget::KeyDown(int keyCode) {
    seen.push_back("key " + std::to_string(keyCode));
}
void RecordingWidget::KeyUp(int keyCode) {
    seen.push_back("keyup " + std::to_string(keyCode));
}
// The character is noted as its number, so 'A' reads "char 65" and the expected strings stay plain
// ASCII.
void RecordingWidget::KeyChar(wchar_t character) {
    seen.push_back("char " + std::to_string(static_cast<int>(character)));
}

AppTreeTest::AppTreeTest()
    : dataDir(MireTest::MakeTempDir("game")), previousDir(std::filesystem::current_path()) {
    // Mixed-case folders as shipped; the lists name them in lower case.
    Write("Res/resdb/resources.xml",
          ResourceTest::Manifest("<Resources id=\"map\">\n"

                                 "<Sound id=\"SND_CLICK\" path=\"res/sounds/click.wav\"/>\n"
                                 "</Resources>\n"
                                 "<Resources id=\"later\">\n"
                                 "<Sound id=\"SND_LATER\" path=\"res/sounds/click.wav\"/>\n"
                                 "</Resources>"));
    Write("Res/Sounds/click.wav", ResourceTest::Wav());
    Write("Res/resdb/strings.xml",
          "\xEF\xBB\xBF<Stringlist lang=\"en\">\n<Text id=\"HELLO\">Hello</Text>\n</Stringlist>\n");
    Write("Res/resdb/sounds.ini", "");
    Write("Res/resdb/default.xml", "<Properties>\n<Integer id=\"Difficulty\">2</Integer>\n</Properties>\n");
    Write("Res/resdb/settings.xml",
          "<Properties>\n<Integer id=\"MusicVolume\">60</Integer>\n</Properties>\n");
    Write("Res/resdb/preEndSymbols.xml",
          "<Symbols>\n<PreEnd>.,</PreEnd>\n<PreEnd>!?)</PreEnd>\n</Symbols>\n");

    // The test game's user folder, whichever test of this process asked for the folder first: the system
    // keeps the first path it gives, and the player files' tests ask under the framework's default names.
    Mire::SetAppSubFolderName(L"1.0");
    Mire::SetAppFolderName(L"MireTestGame");
    Mire::ForgetAppDataFolder();

    // Every test starts as on a machine the game never ran on: the game's user folder is emptied. The
    // folder stays, since the system keeps its path for the whole process, and so does the instance
    // lock, which the process holds from its first start to its end.
    std::error_code error;
    // With the error code passed in, a folder that does not exist yet gives an empty walk instead
    // of an exception.
    for (const auto &entry : std::filesystem::directory_iterator(AppDataFolder(), error))
        if (entry.path().extension() != ".lock") std::filesystem::remove_all(entry.path(), error);

    UseHeadlessDevices();
}

void UseHeadlessDevices() {
    // The software device presents into a window without OpenGL (the OpenGL test asks for offscreen).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    setup.mixer.clock = NoTime;
    setup.refillThread = false;
    KSound::configure(setup);
}

AppTreeTest::~AppTreeTest() {
    std::error_code error;
    std::filesystem::current_path(previousDir, error);
}

// A failed ASSERT leaves only this function, so a constructor calling it still goes on to its next
// file.
void AppTreeTest::Write(const std::string &path, const std::string &bytes) {
    const std::filesystem::path full = std::filesystem::path(dataDir) / path;
    std::filesystem::create_directories(full.parent_path());
    ASSERT_TRUE(MireTest::WriteFileBytes(full.string(), bytes)) << path;
}

std::unique_ptr<TestApp> AppTreeTest::MakeApp() {
    auto app = std::make_unique<TestApp>(clock);
    app->SetDataFolder(std::wstring(dataDir.begin(), dataDir.end()));
    return app;
}

// Spells out the folder and version names that the constructor sets, so they must change together.
// XDG_DATA_HOME must be set before this is called.
std::string AppTreeTest::AppDataFolder() {
    return std::string(std::getenv("XDG_DATA_HOME")) + "/Quibworks/MireTestGame/1.0/";
}

std::vector<std::string> AppTreeTest::LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(MireTest::ReadFileBytes(AppDataFolder() + "log.txt"));
    std::string line;
    // The first ten characters are the time stamp. A shorter line is kept whole, and one of
    // exactly ten becomes empty.
    while (std::getline(in, line))
        lines.push_back(line.size() >= 10 ? line.substr(10) : line);
    return lines;
}

// Matches a whole message, not a part of one, and reads the file afresh at each call.
bool AppTreeTest::Logged(const std::string &line) {
    for (const std::string &l : LogLines())
        if (l == line) return true;
    return false;
}

} // namespace AppTest
