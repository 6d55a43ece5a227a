/*
 * Turns hooks of scenes, objects and mouse listeners into short text lines, so a test can compare
 * a whole run with an expected list. Probes that are given the same journal share one sequence,
 * which shows the order of events between them as well as within each. The rest prepares a game:
 * the fixture's constructor writes the resource tree, StartApp launches the application on it, and
 * Frame then advances its clock and runs it frame by frame. StartApp must come before Frame,
 * Resources or Boxes, since these rely on the application or the log position it stores.
 */
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/support/TestSupport.h"

#include <cmath>

namespace ObjTest {

// Rounds instead of truncating because a clock in seconds is rarely an exact multiple of 0.01:
// 0.29 * 100 gives 28.999999999999996, which a plain cast would report as step 28.
int StepOf(const Mire::QuibScene *scene) {
    return int(std::lround(scene->GetGuiClock() * 100.0));
}

void ProbeScene::OnTimer(int timerId) {
    // Written before the callback runs, so lines that the callback causes follow the timer's own
    // line.
    journal.push_back("timer " + std::to_string(timerId) + " @" + std::to_string(StepOf(this)));
    if (onTimer) onTimer(timerId);
}

void ProbeScene::OnNamedTimer(int timerId, const std::string &name) {
    if (!name.empty()) journal.push_back("named " + std::to_string(timerId) + " " + name);
}

void ProbeScene::OnSecond(double sceneClock) {
    // The clock is written in hundredths, so a scene clock of 1.0 gives "second 100".
    journal.push_back("second " + std::to_string(std::lround(sceneClock * 100)));
}

void ProbeScene::OnObjectDeleted(Mire::BaseGameObj *obj) {
    // The name is read inside the hook, so the object must still be alive when the scene reports
    // it.
    journal.push_back("deleted " + obj->GetName());
}

void ProbeScene::OnStateReset(bool paused) {
    journal.push_back(paused ? "paused" : "resumed");
}

void ProbeScene::OnCameraZoomDone(float width, float height) {
    journal.push_back("zoom done " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
}

void ProbeScene::Step(int steps) {
    // The two updates alternate, one pair per step, rather than running in two batches; a count of
    // zero or less does nothing.
    for (int i = 0; i < steps; ++i) {
        Update();
        UpdateSmooth(1.0f);
    }
}

// The journal is borrowed and must outlive the object. In the initialiser the outer name is the
// member and the inner one the parameter.
ProbeObj::ProbeObj(Mire::QuibScene *scene, const std::string &name, Journal *journal)
    : BaseGameObj(scene), journal(journal) {
    SetName(name);
}

void ProbeObj::Add(const std::string &line) {
    // A null journal is allowed and makes the object silent.
    if (journal) journal->push_back(line + " " + GetName());
}

void ProbeObj::Update(double t) {
    // Logged ahead of the base update, so hooks raised by that update appear after "update";
    // onUpdate runs last and sees the state it left.
    if (logUpdates) Add("update");
    BaseGameObj::Update(t);
    if (onUpdate) onUpdate();
}

// Doesn't call the base class, so a probe paints nothing and the graphics argument goes unused.
void ProbeObj::Draw(Mire::Graphics *) {
    if (logDraws) Add("draw");
}

void ProbeObj::OnTimer(int timerId) {
    // An object without a scene reports step 0, which keeps StepOf from dereferencing a null
    // scene.
    Add("timer " + std::to_string(timerId) + " @" + std::to_string(mScene ? StepOf(mScene) : 0));
}

void ProbeObj::OnNamedTimer(int, const std::string &) {}
void ProbeObj::OnMoveDone() { Add("move done"); }
void ProbeObj::OnWayPointReached() { Add("way point"); }
void ProbeObj::OnRotateDone() { Add("rotate done"); }
void ProbeObj::OnSizeTweenDone() { Add("size done"); }
void ProbeObj::OnFadeDone() { Add("fade done"); }
void ProbeObj::OnColorTweenDone() { Add("colour done"); }
void ProbeObj::OnRemoved() { Add("removed"); }

void ProbeListener::OnMouseDown(Mire::BaseGameObj *obj, float x, float y, int button, int clickCount) {
    // Logged before forwarding, so anything the base class raises from this press comes later in
    // the journal. Unlike ProbeObj, the listener needs a non-null journal.
    journal->push_back("down " + obj->GetName() + " b" + std::to_string(button) + " c" + std::to_string(clickCount));
    LeftClickListener::OnMouseDown(obj, x, y, button, clickCount);
}
void ProbeListener::OnMouseUp(Mire::BaseGameObj *obj, float x, float y, int button, int clickCount) {
    journal->push_back("up " + obj->GetName());
    LeftClickListener::OnMouseUp(obj, x, y, button, clickCount);
}
void ProbeListener::OnMouseMove(Mire::BaseGameObj *obj, float, float) { journal->push_back("move " + obj->GetName()); }
void ProbeListener::OnMouseDrag(Mire::BaseGameObj *obj, float, float) { journal->push_back("drag " + obj->GetName()); }
void ProbeListener::OnMouseWheel(Mire::BaseGameObj *obj, int delta) {
    journal->push_back("wheel " + obj->GetName() + " " + std::to_string(delta));
}
void ProbeListener::OnMouseEnter(Mire::BaseGameObj *obj) { journal->push_back("enter " + obj->GetName()); }
void ProbeListener::OnMouseLeave(Mire::BaseGameObj *obj) { journal->push_back("leave " + obj->GetName()); }
void ProbeListener::OnLeftMouseDown(Mire::BaseGameObj *obj, float, float) {
    journal->push_back("left down " + obj->GetName());
}
void ProbeListener::OnLeftMouseUp(Mire::BaseGameObj *obj, float, float) {
    journal->push_back("left up " + obj->GetName());
}
void ProbeListener::OnDoubleClick(Mire::BaseGameObj *obj, float, float, int button) {
    journal->push_back("double " + obj->GetName() + " b" + std::to_string(button));
}

namespace {
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Cell n of the grid picture is a solid colour of its own.
uint32_t GridPixel(int x, int y) {
    static const uint32_t kCells[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    // Integer division picks the cell: pixel (40, 10) gives 0 * 2 + 1 = 1. Both coordinates must
    // stay within 0 to 63, or the index leaves the table.
    return kCells[(y / 32) * 2 + (x / 32)];
}
} // namespace

SceneAppTest::SceneAppTest() {
    // The process keeps the first video driver it opens a window with, so these games draw with OpenGL
    // under the driver the test command sets, as the other OpenGL tests of the process do.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Written during construction, so a derived fixture can put its own list at this path in its
    // constructor, before StartApp reads the tree.
    Write("Res/resdb/resources.xml",
          ResourceTest::Manifest(
              "<Resources id=\"map\">\n"
              "<Sound id=\"SND_CLICK\" path=\"res/sounds/click.wav\"/>\n"
              "<Font id=\"FONT_DEFAULT\" path=\"res/fonts/DejaVuSans.ttf\" size=\"20\"/>\n"
              "<Font id=\"FONT_BOLD\" path=\"res/fonts/DejaVuSans-Bold.ttf\" size=\"30\"/>\n"
              "<Image id=\"IMAGE_GRID\" path=\"res/images/grid.png\" rows=\"2\" cols=\"2\"/>\n"
              "<Image id=\"IMAGE_WIDE\" path=\"res/images/wide.png\"/>\n"
              "<Image id=\"IMAGE_SMALL\" path=\"res/images/small.png\"/>\n"
              "<Animation id=\"ANIM_LOOP\" imgname=\"IMAGE_GRID\" frames=\"0-3\" fps=\"10\" looped=\"\"/>\n"
              "<Animation id=\"ANIM_ONCE\" imgname=\"IMAGE_GRID\" frames=\"0-3\" fps=\"10\"/>\n"
              "<Animation id=\"ANIM_STILL\" imgname=\"IMAGE_GRID\" frames=\"2\" fps=\"0\"/>\n"
              "<Animation id=\"ANIM_BACK\" imgname=\"IMAGE_GRID\" frames=\"3,2\" fps=\"10\" looped=\"\"/>\n"
              "</Resources>\n"));
    Write("Res/fonts/DejaVuSans.ttf", MireTest::ReadFileBytes(kDejaVu));
    Write("Res/fonts/DejaVuSans-Bold.ttf", MireTest::ReadFileBytes(kDejaVuBold));
    // With the 2 rows and 2 columns declared above, 64 x 64 pixels make cells of 32 x 32, the size
    // GridPixel divides by.
    Write("Res/images/grid.png", ResourceTest::Png(64, 64, GridPixel));
    Write("Res/images/wide.png", ResourceTest::Png(101, 10, [](int, int) { return 0xFFFFFFFFu; }));
    Write("Res/images/small.png", ResourceTest::Png(50, 50, [](int, int) { return 0xFF00FFFFu; }));
}

SceneAppTest::~SceneAppTest() {
    // Scenes a test made are gone by now; the application releases the rest without a shut-down.
}

void SceneAppTest::StartApp() {
    app = MakeApp();
    setenv("MIRE_SOFTWARE_DEVICE", "0", 1);
    const bool started = app->Init();
    // Cleared before the assertion, which returns early on failure and would otherwise leave the
    // setting to later tests of the process.
    unsetenv("MIRE_SOFTWARE_DEVICE");
    ASSERT_TRUE(started);
    app->RunFrame(); // starts the application clock
    // Lines logged before the log opened (by earlier tests of the process) are written at its start.
    logLinesAtStart = LogLines().size();
}

void SceneAppTest::Frame(uint32_t ms) {
    // The clock moves first, so the frame runs at the new time; 0 runs a frame with no time
    // passed.
    clock.now += ms;
    app->RunFrame();
}

Mire::ResourceManager *SceneAppTest::Resources() {
    return app->GetResourceManager();
}

std::vector<std::string> SceneAppTest::Boxes() {
    const std::string prefix = "System: message box '";
    std::vector<std::string> boxes;
    const std::vector<std::string> lines = LogLines();
    for (size_t i = logLinesAtStart; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        // Searching backwards from position 0 can match only there, so this tests whether the line
        // starts with the prefix.
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t end = line.find("': ", prefix.size());
        if (end == std::string::npos) continue;
        // Adding 3 skips the quote, colon and space: "System: message box 'Error': No file"
        // becomes "Error|No file".
        boxes.push_back(line.substr(prefix.size(), end - prefix.size()) + "|" + line.substr(end + 3));
    }
    return boxes;
}

} // namespace ObjTest
