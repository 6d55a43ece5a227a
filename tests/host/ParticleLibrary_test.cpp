// The particle library: its effect-file reader, the emitter states (stop, run, interrupted, finishing),
// loop, position and direction modes, scale, developed starts at interval 1, and the atlas frames it
// packs through the program's device, with a recording device and atlas standing in for the engine.
#include "host/particles/ParticleLibrary.h"
#include "host/particles/PtcReader.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Host::Particles::EffectFile;
using Host::Particles::ParseEffectFile;

// Follows effects from their text to the quads drawn. The PtcReader tests give text to the parser
// through Parse() and compare fields or exact messages. The ParticleLibraryTest fixture writes the
// text to a file, opens it with the Magic_ calls, loads an emitter through the shared MP_Manager
// and moves it on with Update() in milliseconds. Atlases made by RecordingDevice write what they
// are asked into one AtlasLog, which tests clear before the step they look at. The device is
// opened before the manager is initialised and closed after it is destroyed.
bool Parse(const std::string &text, EffectFile &file, std::string &error) {
    return ParseEffectFile(reinterpret_cast<const uint8_t *>(text.data()), text.size(), file, error);
}

// The second particle type and the second emitter leave most settings out, which is how the
// defaults get checked. The same text serves the file and atlas tests, so its names, sizes and
// order appear in their expected values.
const char *const kSpark = R"(ptc 1
# a fountain of sparks
emitter fountain
  position 100 200 5
  duration 2
  loop 0
  interval1 1.5
  type
    texture spark.png 16
    additive 1
    rate 50
    life 1 0.5
    area 10 4
    direction 0 30
    speed 80 20
    gravity 0 40
    size 8 2
    spin 90 10
    color 0xFFFFC040 0x00FF0000
  type
    texture smoke/puff.png
    rate 5
end
emitter second
  type
    texture spark.png 16
end
)";

TEST(PtcReader, ReadsEmittersAndTheirParticleTypes) {
    EffectFile file;
    std::string error;
    ASSERT_TRUE(Parse(kSpark, file, error)) << error;
    ASSERT_EQ(file.emitters.size(), 2u);
    const auto &e = file.emitters[0];
    EXPECT_EQ(e.name, "fountain");
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 200);
    EXPECT_EQ(e.z, 5);
    EXPECT_EQ(e.duration, 2);
    // The value written in the text; the second emitter, which has no loop line, must come out
    // looping.
    EXPECT_FALSE(e.loop);
    EXPECT_FLOAT_EQ(e.interval1, 1.5f);
    ASSERT_EQ(e.types.size(), 2u);
    const auto &t = e.types[0];
    EXPECT_EQ(t.texture, "spark.png");
    EXPECT_EQ(t.frameSize, 16);
    EXPECT_TRUE(t.additive);
    EXPECT_EQ(t.rate, 50);
    EXPECT_EQ(t.lifeVariation, 0.5f);
    EXPECT_EQ(t.areaWidth, 10);
    // The second number of the direction line is the spread. Area, gravity and size lines carry
    // two values in the same way, so these checks also catch a swapped pair.
    EXPECT_EQ(t.spread, 30);
    EXPECT_EQ(t.gravityY, 40);
    EXPECT_EQ(t.sizeEnd, 2);
    // Eight hex digits with alpha first: the start is opaque and the end, 0x00FF0000, fully
    // transparent.
    EXPECT_EQ(t.colorStart, 0xFFFFC040u);
    EXPECT_EQ(t.colorEnd, 0x00FF0000u);
    // Unwritten settings keep their defaults.
    EXPECT_EQ(e.types[1].texture, "smoke/puff.png");
    EXPECT_EQ(e.types[1].frameSize, 32);
    EXPECT_FALSE(e.types[1].additive);
    EXPECT_TRUE(file.emitters[1].loop);
}

TEST(PtcReader, RefusesMalformedFilesWithLineAndReason) {
    struct Case {
        std::string text, error;
    };
    // Errors tied to a place name a line counted from 1; those about the whole file or an
    // unfinished emitter name none. The case with a NUL byte gives its length, because a string
    // made from the literal alone would end at that byte.
    const Case cases[] = {
        {"", "line 1: the file must begin with \"ptc 1\""},
        {"ptc 2\n", "line 1: the file must begin with \"ptc 1\""},
        {"ptc 1\n", "the file holds no emitter"},
        {"ptc 1\nemitter a\n", "the emitter \"a\" has no \"end\""},
        {"ptc 1\nrate 5\n", "line 2: \"rate\" outside an emitter"},
        {"ptc 1\nemitter a\nemitter b\n", "line 3: \"emitter\" inside the emitter \"a\""},
        {"ptc 1\nemitter a\nend\nemitter a\nend\n", "line 4: a second emitter named \"a\""},
        {"ptc 1\nemitter a b\n", "line 2: \"emitter\" takes 1 values"},
        {"ptc 1\nemitter a/b\n", "line 2: the emitter name \"a/b\" has a character out of place"},
        {"ptc 1\nemitter a\nduration 0\nend\n", "line 3: \"duration\" must lie between 0.01 and 3600"},
        {"ptc 1\nemitter a\nduration nan\nend\n", "line 3: \"nan\" is not a number"},
        {"ptc 1\nemitter a\nduration 1e400\nend\n", "line 3: \"1e400\" is not a number"},
        {"ptc 1\nemitter a\nloop 2\nend\n", "line 3: \"loop\" takes 0 or 1"},
        {"ptc 1\nemitter a\nbogus 1\nend\n", "line 3: unknown emitter setting \"bogus\""},
        {"ptc 1\nemitter a\ntype\ntexture x.png\nbogus\nend\n", "line 5: unknown particle setting \"bogus\""},
        {"ptc 1\nemitter a\ntype\nrate 5\nend\n", "a particle type of \"a\" has no texture"},
        {"ptc 1\nemitter a\ntype\ntexture ../../etc/passwd\nend\n",
         "line 4: the texture name \"../../etc/passwd\" is not a plain relative file name"},
        {"ptc 1\nemitter a\ntype\ntexture /etc/passwd\nend\n",
         "line 4: the texture name \"/etc/passwd\" is not a plain relative file name"},
        {"ptc 1\nemitter a\ntype\ntexture x.png 1.5\nend\n", "line 4: the frame size must be a whole number"},
        {"ptc 1\nemitter a\ntype\ntexture x.png\ncolor 0xFF 0x00\nend\n",
         "line 5: colours are written 0xAARRGGBB"},
        {"ptc 1\nemitter a\ntype\ntexture x.png\nrate 20000\nend\n",
         "line 5: \"rate\" must lie between 0 and 10000"},
        {std::string("ptc 1\nemitter a\0\nend\n", 19), "the file is not text"},
        {"ptc 1\n" + std::string(Host::Particles::kMaxFileBytes, '#'), "the file is larger than 65536 bytes"},
    };
    for (const Case &c : cases) {
        EffectFile file;
        std::string error;
        EXPECT_FALSE(Parse(c.text, file, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused file must hand over nothing, even when the fault came after emitters that had
        // been read.
        EXPECT_TRUE(file.emitters.empty());
    }
    std::string many = "ptc 1\nemitter a\n";
    for (int i = 0; i < 9; ++i)
        many += "type\ntexture x.png\n";
    EffectFile file;
    std::string error;
    EXPECT_FALSE(Parse(many + "end\n", file, error));
    EXPECT_EQ(error, "line 19: more than 8 particle types");
}

// Records what the library asks of the engine's atlas.
struct AtlasLog {
    // Calls as text in the order they came, so a test can compare a whole sequence at once. Quads
    // are kept out of this list.
    std::vector<std::string> calls;
    std::vector<MP_PARTICLE_QUAD> quads;
    // Filled together with quads: objects[i] is the pointer that came with quads[i].
    std::vector<void *> objects;
    // Counted apart from calls, so releasing an atlas does not change a compared sequence.
    int released = 0;
};

// Draws and loads nothing; each override only writes to the log. The log is held by reference, so
// it must outlive the atlas.
class RecordingAtlas : public MP_Atlas {
public:
    RecordingAtlas(int w, int h, AtlasLog &log) : MP_Atlas(w, h, nullptr), log(log) {
        log.calls.push_back("create " + std::to_string(w) + "x" + std::to_string(h));
    }
    void ReleasePicture() override { ++log.released; }
    void LoadFrame(const MP_ATLAS_FRAME &f) override {
        // Written as file, position and size, for example "frame spark.png 2,2 16x16"; the
        // expected lists depend on this exact form.
        log.calls.push_back("frame " + f.file + " " + Rect(f.x, f.y, f.width, f.height));
    }
    void ClearRect(const MP_RECT &r) override {
        log.calls.push_back("clear " + Rect(r.x, r.y, r.width, r.height));
    }
    void BeginParticles() override { log.calls.push_back("begin"); }
    void EndParticles() override { log.calls.push_back("end"); }
    void SetAdditive(bool on) override { log.calls.push_back(on ? "additive" : "normal"); }
    void DrawParticle(const MP_PARTICLE_QUAD &quad, void *object) override {
        log.quads.push_back(quad);
        log.objects.push_back(object);
    }
    static std::string Rect(int x, int y, int w, int h) {
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
               std::to_string(h);
    }
    AtlasLog &log;
};

// Stands where the program's device would be, so atlases the library asks for are recording ones.
// They share this one log and are handed over as raw pointers that the device does not keep.
class RecordingDevice : public MP_Device {
public:
    explicit RecordingDevice(AtlasLog &log) : log(log) {}
    MP_Atlas *CreateAtlas(int w, int h, const char *) override { return new RecordingAtlas(w, h, log); }
    AtlasLog &log;
};

class TestPlatform : public MP_Platform {
public:
    // Time stands still here, so effects move only by the milliseconds given to Update().
    uint32_t GetTime() override { return 0; }
    const char *GetParticleFolder() override { return "res/particles/"; }
    const char *GetTextureFolder() override { return "res/particles/textures/"; }
};

class ParticleLibraryTest : public ::testing::Test {
protected:
    // The device comes first, because the manager makes its atlases through it. The folder is new
    // for each test.
    void SetUp() override {
        device.Open();
        MP_Manager::GetInstance().Initialization(new TestPlatform, 1.0f, 0.1f);
        folder = MireTest::MakeTempDir("ptc");
    }
    // The manager is one object shared by all tests, so it is destroyed after each. This happens
    // while log and device still exist, since the fixture's members go only after TearDown().
    void TearDown() override {
        MP_Manager::GetInstance().Destroy();
        device.Close();
    }

    // Loads the first emitter of the text as a file; the file is closed again.
    MP_Emitter *Load(const std::string &text, const char *name = nullptr) {
        // The counter gives each load a file of its own, so a test can load several effects
        // without overwriting one.
        const std::string path = folder + "/effect" + std::to_string(files++) + ".ptc";
        MireTest::WriteFileBytes(path, text);
        const HM_FILE file = Magic_OpenFile(path.c_str());
        EXPECT_NE(file, 0) << Magic_GetLastError();
        MP_FIND_DATA found;
        const char *first = Magic_FindFirst(file, &found, MP_FIND_FOLDERS | MP_FIND_EMITTERS);
        // A given name wins over the first emitter found. The result may be null, which callers
        // check where it matters.
        MP_Emitter *emitter = MP_Manager::GetInstance().LoadEmitter(file, name ? name : first);
        // After the refresh the atlas calls for the new textures are in the log; tests compare
        // them as soon as Load() returns.
        MP_Manager::GetInstance().RefreshAtlas();
        MP_Manager::GetInstance().CloseFiles();
        return emitter;
    }

    // Declared before device, which takes a reference to it on construction.
    AtlasLog log;
    RecordingDevice device{log};
    std::string folder;
    int files = 0;
};

// Ten particles a second, each living 0.5 s, for one cycle of a second unless looped.
const char *const kSteady = R"(ptc 1
emitter steady
  position 50 60
  duration 1
  loop 0
  type
    texture dot.png 8
    rate 10
    life 0.5
    speed 0
    color 0xFF808080 0xFF808080
end
)";

TEST_F(ParticleLibraryTest, StatesRunInterruptStopAndFinish) {
    MP_Emitter *e = Load(kSteady);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), "steady");
    EXPECT_EQ(e->GetState(), MP_STATE_STOP);
    e->Update(100); // a stopped emitter stands still
    EXPECT_EQ(e->GetParticleCount(), 0);

    e->SetState(MP_STATE_RUN);
    e->Update(400);
    // One birth each 100 ms makes 4 by 400 ms, and with 0.5 s to live none has died yet.
    EXPECT_EQ(e->GetParticleCount(), 4);
    EXPECT_DOUBLE_EQ(e->GetTime(), 400);

    // Interrupted: no births, the living ones play out, then the emitter stops by itself.
    e->SetState(MP_STATE_INTERRUPT);
    e->Update(250);
    EXPECT_EQ(e->GetState(), MP_STATE_INTERRUPT);
    EXPECT_LT(e->GetParticleCount(), 4);
    EXPECT_GT(e->GetParticleCount(), 0);
    // 650 ms have now passed since the interruption, longer than the 0.5 s any particle lives, so
    // the last one is gone and the emitter has stopped.
    e->Update(400);
    EXPECT_EQ(e->GetParticleCount(), 0);
    EXPECT_EQ(e->GetState(), MP_STATE_STOP);

    // Run from stop starts a fresh cycle; stop removes every particle at once.
    e->SetState(MP_STATE_RUN);
    EXPECT_DOUBLE_EQ(e->GetTime(), 0);
    e->Update(300);
    EXPECT_GT(e->GetParticleCount(), 0);
    e->SetState(MP_STATE_STOP);
    // Checked without an Update() in between: stopping clears the particles itself and doesn't
    // wait for the next step.
    EXPECT_EQ(e->GetParticleCount(), 0);
    EXPECT_EQ(e->GetState(), MP_STATE_STOP);
    // Interrupting a stopped emitter leaves it stopped.
    e->SetState(MP_STATE_INTERRUPT);
    EXPECT_EQ(e->GetState(), MP_STATE_STOP);
}

TEST_F(ParticleLibraryTest, LoopModesDecideWhetherACycleRepeats) {
    struct Case {
        int mode;
        bool fileLoops;
        bool runningAfter3s;
    };
    // Once and repeat override the file in either direction; only the from-file mode lets its loop
    // setting decide.
    const Case cases[] = {
        {MP_LOOP_ONCE, true, false},
        {MP_LOOP_REPEAT, false, true},
        {MP_LOOP_FROM_FILE, false, false},
        {MP_LOOP_FROM_FILE, true, true},
    };
    for (const Case &c : cases) {
        std::string text = kSteady;
        // Relies on kSteady holding the text "loop 0"; both strings are 6 characters long, so
        // nothing else moves.
        if (c.fileLoops) text.replace(text.find("loop 0"), 6, "loop 1");
        MP_Emitter *e = Load(text);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Magic_GetLoopMode(e->GetEmitter()), MP_LOOP_FROM_FILE);
        Magic_SetLoopMode(e->GetEmitter(), c.mode);
        e->SetState(MP_STATE_RUN);
        // 300 steps of 10 ms are 3 s, three cycles of kSteady. A single cycle and its last 0.5 s
        // particles are over by then.
        for (int i = 0; i < 300; ++i)
            e->Update(10);
        EXPECT_EQ(e->GetState(), c.runningAfter3s ? MP_STATE_RUN : MP_STATE_STOP) << c.mode << c.fileLoops;
        EXPECT_EQ(e->GetParticleCount() > 0, c.runningAfter3s);
        if (c.runningAfter3s) {
            EXPECT_NEAR(e->GetTime(), 0, 1e-6); // three whole cycles
        }
        // Unloaded so that the next case starts without this emitter.
        MP_Manager::GetInstance().UnloadEmitter(e);
    }
}

TEST_F(ParticleLibraryTest, OneCycleFinishesOnceItsLastParticleHasDied) {
    MP_Emitter *e = Load(kSteady);
    Magic_SetLoopMode(e->GetEmitter(), MP_LOOP_ONCE);
    e->SetState(MP_STATE_RUN);
    e->Update(1000); // the cycle's births are over
    EXPECT_EQ(e->GetState(), MP_STATE_RUN);
    EXPECT_GT(e->GetParticleCount(), 0);
    // The last birth falls on the end of the cycle at 1000 ms and lives until 1500. At 1490 the
    // emitter must still run; 20 ms later, at 1510, it has stopped.
    e->Update(490);
    EXPECT_EQ(e->GetState(), MP_STATE_RUN);
    e->Update(20);
    EXPECT_EQ(e->GetParticleCount(), 0);
    EXPECT_EQ(e->GetState(), MP_STATE_STOP);
}

TEST_F(ParticleLibraryTest, IntervalOneDevelopsTheEffectAsIfItHadRun) {
    // Life, speed and direction all vary, so two runs can only match if they draw the same random
    // numbers in the same order.
    const char *text = R"(ptc 1
emitter rain
  duration 10
  interval1 0.5
  type
    texture drop.png
    rate 20
    life 3 1
    speed 40 20
    direction 180 40
end
)";
    MP_Emitter *developed = Load(text);
    MP_Emitter *played = Load(text);
    ASSERT_TRUE(developed && played);
    const HM_EMITTER h = developed->GetEmitter();
    // The file writes seconds and the calls use milliseconds: 0.5 becomes 500.
    EXPECT_DOUBLE_EQ(Magic_GetInterval1(h), 500); // the file's own interval
    EXPECT_TRUE(Magic_IsInterval1(h));
    Magic_SetInterval1(h, 2000);
    EXPECT_DOUBLE_EQ(Magic_GetInterval1(h), 2000);
    // Asking for a copy file is refused as a whole; the emitter is not developed either, as the
    // count of 0 shows.
    EXPECT_FALSE(Magic_EmitterToInterval1(h, 1.0f, "copy.tmp")); // the library keeps no copies
    EXPECT_EQ(developed->GetParticleCount(), 0);
    ASSERT_TRUE(Magic_EmitterToInterval1(h, 1.0f, nullptr));
    // Developing leaves the emitter running at the interval, ready to go on from 2000 ms.
    EXPECT_EQ(developed->GetState(), MP_STATE_RUN);
    EXPECT_DOUBLE_EQ(developed->GetTime(), 2000);

    // The same effect played for 2 s step by step looks exactly the same.
    played->SetState(MP_STATE_RUN);
    for (int i = 0; i < 200; ++i)
        played->Update(10);
    // 20 births a second for 2 s make 40, so none may have died by then.
    EXPECT_EQ(developed->GetParticleCount(), 40);
    EXPECT_EQ(played->GetParticleCount(), 40);
    developed->Render(nullptr);
    // Copied before the log is cleared, because both emitters draw into the same list.
    const std::vector<MP_PARTICLE_QUAD> first = log.quads;
    log.quads.clear();
    played->Render(nullptr);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(first.size(), log.quads.size());
    for (size_t i = 0; i < first.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(first[i].corner[k].x, log.quads[i].corner[k].x);
            EXPECT_FLOAT_EQ(first[i].corner[k].y, log.quads[i].corner[k].y);
        }

    Magic_SetInterval1(h, 0);
    // An interval of 0 counts as having none.
    EXPECT_FALSE(Magic_IsInterval1(h));
    // Unknown handles are ignored.
    EXPECT_FALSE(Magic_IsInterval1(9999));
    EXPECT_FALSE(Magic_EmitterToInterval1(9999, 1.0f, nullptr));
}

// One particle each 10 ms, with no spread, no speed and a constant size, and a 5 s life that
// outlasts these tests. Positions can therefore be worked out by hand, and tests put in the one
// property they need.
const char *const kMover = R"(ptc 1
emitter mover
  duration 1
  type
    texture dot.png 8
    rate 100
    life 5
    direction 0 0
    speed 0
    size 4 4
    color 0xFFFFFFFF 0xFFFFFFFF
end
)";

// The middle of each quad drawn.
std::vector<std::pair<float, float>> Centres(const std::vector<MP_PARTICLE_QUAD> &quads) {
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre however the quad is
    // turned.
    std::vector<std::pair<float, float>> out;
    for (const auto &q : quads)
        out.emplace_back((q.corner[0].x + q.corner[2].x) / 2, (q.corner[0].y + q.corner[2].y) / 2);
    return out;
}

// Each fresh start reseeds the emitter's generator: a stopped effect run again plays exactly as it did
// the first time, whatever it drew meanwhile.
TEST_F(ParticleLibraryTest, ARestartedEmitterPlaysItsFirstRunAgain) {
    MP_Emitter *e = Load(R"(ptc 1
emitter sparks
  duration 10
  type
    texture dot.png
    rate 50
    life 2 1
    speed 40 20
    direction 90 120
end
)");
    ASSERT_NE(e, nullptr);
    // Starts the emitter, plays 300 ms in steps of 10 and returns where the particles are drawn.
    // The log is cleared before rendering, so quads of an earlier run are not counted.
    const auto run = [&] {
        e->SetState(MP_STATE_RUN);
        for (int i = 0; i < 30; ++i)
            e->Update(10);
        log.quads.clear();
        e->Render(nullptr);
        return Centres(log.quads);
    };
    const auto first = run();
    // Without this, two empty runs would compare as equal.
    ASSERT_GT(first.size(), 5u);
    for (const auto &how : {MP_STATE_STOP, MP_STATE_INTERRUPT}) {
        e->SetState(how);
        // 5 s is longer than the remaining life of particles with "life 2 1", so an interrupted
        // run ends within this one step.
        e->Update(5000); // an interrupted run plays out and stops by itself
        ASSERT_EQ(e->GetState(), MP_STATE_STOP);
        // Compared exactly, float for float: the same seed and the same steps must give the same
        // numbers.
        EXPECT_EQ(run(), first);
    }
}

TEST_F(ParticleLibraryTest, PositionModeDecidesWhetherParticlesFollowTheEmitter) {
    for (int mode = 0; mode < 2; ++mode) {
        MP_Emitter *e = Load(kMover);
        ASSERT_NE(e, nullptr);
        Magic_SetEmitterPositionMode(e->GetEmitter(), mode);
        EXPECT_EQ(Magic_GetEmitterPositionMode(e->GetEmitter()), mode);
        e->SetState(MP_STATE_RUN);
        e->Update(10); // one particle at (0, 0)
        ASSERT_EQ(e->GetParticleCount(), 1);
        MP_POSITION p;
        e->GetPosition(p);
        p.x = 300;
        p.z = 7;
        e->SetPosition(p);
        log.quads.clear();
        // No Update() comes between the move and the drawing, so in mode 0 the living particle
        // must take over the emitter's new place while it is drawn.
        e->Render(nullptr);
        ASSERT_EQ(log.quads.size(), 1u);
        const auto centre = Centres(log.quads)[0];
        // Mode 0 carries the particle along to x = 300; mode 1 leaves it at 0, where it was born.
        EXPECT_NEAR(centre.first, mode == 0 ? 300 : 0, 1e-3) << mode;
        MP_POSITION after;
        e->GetPosition(after);
        EXPECT_EQ(after.z, 7);
        MP_Manager::GetInstance().UnloadEmitter(e);
    }
}

TEST_F(ParticleLibraryTest, DirectionModeTurnsBirthsWithTheEmittersFlight) {
    std::string text = kMover;
    text.replace(text.find("speed 0"), 7, "speed 100");
    for (int mode = 0; mode < 2; ++mode) {
        MP_Emitter *e = Load(text);
        // With particles left where they were born, the distance measured below is their own
        // flight alone.
        Magic_SetEmitterPositionMode(e->GetEmitter(), 1);
        Magic_SetEmitterDirectionMode(e->GetEmitter(), mode);
        EXPECT_EQ(Magic_GetEmitterDirectionMode(e->GetEmitter()), mode);
        e->SetState(MP_STATE_RUN);
        // Moved after the start and before the first step, so the first particle is born at x = 50
        // with a flight direction already known.
        e->SetPosition(MP_POSITION{50, 0, 0}); // flies to the right
        e->Update(10);
        // 100 ms at a speed of 100 move the first particle 10 units.
        e->Update(100);
        log.quads.clear();
        e->Render(nullptr);
        ASSERT_FALSE(log.quads.empty());
        // The oldest particle has moved 10 units: up the screen, or along the flight.
        const auto oldest = Centres(log.quads).front();
        // Direction 0 points up, and y grows downwards, so the particle ends at (50, -10). In mode
        // 1 the same direction is turned along the flight and it ends at (60, 0).
        if (mode == 0) {
            EXPECT_NEAR(oldest.first, 50, 1e-3);
            EXPECT_NEAR(oldest.second, -10, 1e-3);
        } else {
            EXPECT_NEAR(oldest.first, 60, 1e-3);
            EXPECT_NEAR(oldest.second, 0, 1e-3);
        }
        MP_Manager::GetInstance().UnloadEmitter(e);
    }
}

TEST_F(ParticleLibraryTest, ScaleResizesParticles) {
    MP_Emitter *e = Load(kMover);
    const HM_EMITTER h = e->GetEmitter();
    EXPECT_EQ(Magic_GetScale(h), 1);
    e->SetState(MP_STATE_RUN);
    e->Update(10);
    // Set after the particle was born: the scale must also reach living particles when they are
    // drawn.
    Magic_SetScale(h, 2.5f);
    EXPECT_EQ(Magic_GetScale(h), 2.5f);
    Magic_SetScale(h, -1); // refused
    EXPECT_EQ(Magic_GetScale(h), 2.5f);
    e->Render(nullptr);
    ASSERT_EQ(log.quads.size(), 1u);
    const auto &q = log.quads[0];
    // Neighbouring corners give one side of the quad: size 4 times scale 2.5 is 10. The distance
    // holds at any rotation.
    const float side = std::hypot(q.corner[1].x - q.corner[0].x, q.corner[1].y - q.corner[0].y);
    EXPECT_NEAR(side, 10, 1e-3);
}

TEST_F(ParticleLibraryTest, RendersTypeByTypeThroughTheAtlasWithItsFrame) {
    MP_Emitter *e = Load(kSpark);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), "fountain");
    // One 256 x 256 atlas, one frame per texture and size, each with a pixel of padding around it.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"create 256x256", "frame spark.png 2,2 16x16",
                                                   "frame smoke/puff.png 4,24 32x32"}));
    log.calls.clear();
    e->SetState(MP_STATE_RUN);
    e->Update(200);
    int object = 0;
    e->Render(&object);
    ASSERT_GE(log.calls.size(), 6u);
    // Each type sets its blending before its own begin and end. The additive sparks come first
    // because they stand first in the file.
    EXPECT_EQ(std::vector<std::string>(log.calls.begin(), log.calls.begin() + 6),
              (std::vector<std::string>{"additive", "begin", "end", "normal", "begin", "end"}));
    ASSERT_FALSE(log.quads.empty());
    for (size_t i = 0; i < log.quads.size(); ++i) {
        EXPECT_EQ(log.objects[i], &object);
        // The sparks fade to alpha 0, so one at the very end of its life must be left out.
        EXPECT_NE(log.quads[i].color >> 24, 0u); // never a fully transparent particle
    }
    // The spark frame's texture coordinates.
    EXPECT_FLOAT_EQ(log.quads[0].corner[0].u, 2.0f / 256);
    // The 16-pixel frame starts at 2 and ends at 18 in an atlas of 256; corner 0 is on its left
    // edge and corner 2 on its bottom edge.
    EXPECT_FLOAT_EQ(log.quads[0].corner[2].v, 18.0f / 256);
}

TEST_F(ParticleLibraryTest, FramesNobodyUsesAreCleanedAndEmptyAtlasesReleased) {
    MP_Emitter *a = Load(kSpark);
    MP_Emitter *b = Load(kSteady);
    ASSERT_TRUE(a && b);
    // The three frames of both emitters fit into one atlas.
    EXPECT_EQ(MP_Manager::GetInstance().GetAtlasCount(), 1);
    log.calls.clear();
    MP_Manager::GetInstance().UnloadEmitter(a);
    MP_Manager::GetInstance().RefreshAtlas();
    // Only the two frames of the unloaded emitter are cleared. The other emitter's frame still
    // lies in the atlas, so the atlas itself must stay.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"clear 2,2 16x16", "clear 4,24 32x32"}));
    EXPECT_EQ(log.released, 0);
    // A new texture reuses a freed cell.
    log.calls.clear();
    MP_Emitter *c = Load("ptc 1\nemitter c\ntype\ntexture other.png 12\nend\n");
    ASSERT_NE(c, nullptr);
    // The 12-pixel frame goes into the cleared 16-pixel cell at 2,2, and no "create" appears, so
    // no second atlas was made.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"frame other.png 2,2 12x12"}));
    MP_Manager::GetInstance().UnloadEmitter(b);
    MP_Manager::GetInstance().UnloadEmitter(c);
    MP_Manager::GetInstance().RefreshAtlas();
    // With the last two emitters gone nothing uses the atlas, and the refresh gives it back.
    EXPECT_EQ(log.released, 1);
    EXPECT_EQ(MP_Manager::GetInstance().GetAtlasCount(), 0);
}

TEST_F(ParticleLibraryTest, FilesAndFolders) {
    const std::string path = folder + "/two.ptc";
    MireTest::WriteFileBytes(path, kSpark);
    const HM_FILE file = Magic_OpenFile(path.c_str());
    ASSERT_NE(file, 0);
    // The empty name is the top folder, the only one a file has; any other is refused.
    EXPECT_TRUE(Magic_SetCurrentFolder(file, ""));
    EXPECT_FALSE(Magic_SetCurrentFolder(file, "sub"));
    MP_FIND_DATA found;
    EXPECT_EQ(Magic_FindFirst(file, &found, MP_FIND_FOLDERS), nullptr); // the files hold no folders
    // Starts the search that Magic_FindNext() carries on in file order; a null name ends it.
    EXPECT_STREQ(Magic_FindFirst(file, &found, MP_FIND_FOLDERS | MP_FIND_EMITTERS), "fountain");
    EXPECT_STREQ(Magic_FindNext(file, &found), "second");
    EXPECT_EQ(Magic_FindNext(file, &found), nullptr);
    EXPECT_EQ(MP_Manager::GetInstance().LoadEmitter(file, "missing"), nullptr);
    Magic_CloseFile(file);
    // The handle is worthless once closed, and a search on it finds nothing.
    EXPECT_EQ(Magic_FindFirst(file, &found, 3), nullptr);

    // A failed open returns 0 as its handle and leaves the reason in Magic_GetLastError().
    EXPECT_EQ(Magic_OpenFile((folder + "/absent.ptc").c_str()), 0);
    EXPECT_EQ(Magic_GetLastError(), "can't read " + folder + "/absent.ptc");
    MireTest::WriteFileBytes(folder + "/bad.ptc", "ptc 1\nemitter\n");
    EXPECT_EQ(Magic_OpenFile((folder + "/bad.ptc").c_str()), 0);
    // The parser's own message with the path in front, so its line number can be traced to a file.
    EXPECT_EQ(Magic_GetLastError(), folder + "/bad.ptc: line 2: \"emitter\" takes 1 values");
}

TEST(ParticleLibraryText, ConvertsBetweenUtf16AndUtf8) {
    // Covers characters of one, two, three and four UTF-8 bytes; the last, U+1F600, is a surrogate
    // pair in UTF-16.
    const std::u16string text = u"Zo\u00eb \u6f22 \U0001F600";
    EXPECT_EQ(Magic_UTF16to8(text), "Zo\xc3\xab \xe6\xbc\xa2 \xf0\x9f\x98\x80");
    EXPECT_EQ(Magic_UTF8to16(Magic_UTF16to8(text)), text);
    // Half a surrogate pair has no UTF-8 form and becomes U+FFFD. A byte that is not UTF-8 does
    // the same the other way, so bad input does not survive a round trip here.
    EXPECT_EQ(Magic_UTF16to8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
    EXPECT_EQ(Magic_UTF8to16("a\xff"), u"a\ufffd");
}

} // namespace

namespace {

// Every effect of the placeholder tree is a valid file whose first emitter is named after the file (a
// blank of the file's name, which an emitter's name can't hold, as '_').
TEST(PtcReader, PlaceholderEffectsOfTheDataTreeAreValid) {
    const std::string folder = MireTest::SourceDir() + "/data/tree/particles/";
    int effects = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The folder is walked with its subfolders, which also hold textures.
        if (entry.path().extension() != ".ptc") continue;
        std::string name = entry.path().stem().string();
        std::replace(name.begin(), name.end(), ' ', '_');
        const std::string text = MireTest::ReadFileBytes(entry.path().string());
        EffectFile file;
        std::string error;
        ASSERT_TRUE(Parse(text, file, error)) << entry.path() << ": " << error;
        // Index 0 exists, because the parser refuses a file without an emitter.
        EXPECT_EQ(file.emitters[0].name, name) << entry.path();
        // A texture that is named but missing or empty fails here, with the effect and the texture
        // in the message.
        for (const auto &type : file.emitters[0].types)
            EXPECT_FALSE(MireTest::ReadFileBytes(folder + "textures/" + type.texture).empty())
                << entry.path() << ": " << type.texture;
        ++effects;
    }
    // Keeps the test from passing on an empty or misplaced folder, where the loop would check
    // nothing.
    EXPECT_GT(effects, 60);
}

} // namespace
