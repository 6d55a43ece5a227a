// The 3D stage drawing models in a 3D pass with a camera, ambient light and two lights: a smoothed and
// faceted opaque gem, a two-sided leaf seen from behind and a transparent veil in front of the gem.
// The scene is drawn on OpenGL (offscreen video driver) and by the Direct3D 9 and Direct3D 8 windows on
// the software device, and all are compared with one committed reference frame. The untextured gem is
// drawn after the textured leaf: it must not pick up the texture left bound.
//
// The reference tests/data/platform/stage3d_scene.png was written by the OpenGL test with the system's
// own PNG encoder (run the OpenGL test once with MIRE_WRITE_REFERENCE_FRAMES=1) and checked by eye.
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KImage.h"
#include "platform/KModel.h"
#include "platform/KStage.h"
#include "platform/gl/KWindowGL.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;
// Channels may differ by this much (the rasterisers interpolate lighting and depth in their own
// precision), and at most this share of pixels may differ by more (pixels on triangle edges).
constexpr int kChannelTolerance = 8;
constexpr double kOutlierShare = 0.01;

using Matrix = std::vector<float>;

Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix Multiply(const Matrix &a, const Matrix &b) { // a applied first (row vectors)
    Matrix out(16, 0.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
    return out;
}

Matrix Translation(float x, float y, float z) {
    Matrix m = Identity();
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

Matrix RotationX(float degrees) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Matrix RotationY(float degrees) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

// Left-handed perspective, depth 0..1, looking along +z.
Matrix Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float ys = 1 / std::tan(fovYDegrees * 3.14159265f / 360), xs = ys / aspect;
    const float q = zFar / (zFar - zNear);
    return {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0};
}

// Pixels 0xAABBGGRR (KImage order), rows from the top.
std::vector<uint32_t> Checker(uint32_t a, uint32_t b, uint32_t alpha) {
    std::vector<uint32_t> px(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px[static_cast<size_t>(y * 8 + x)] = (((x / 4 + y / 4) % 2) ? b : a) | alpha << 24;
    return px;
}

// The three models of the scene and how each is placed.
struct SceneModel {
    std::vector<float> positions;
    std::vector<KModelFace> faces;
    KModelMaterial material{};
    std::vector<uint32_t> texture; // 8 x 8, or empty for none
    Matrix world;
};

KModelFace Face(int v0, int v1, int v2, int group, float s0 = 0, float t0 = 0, float s1 = 0, float t1 = 1,
                float s2 = 1, float t2 = 1) {
    return KModelFace{{v0, v1, v2}, group, 0, {s0, t0, s1, t1, s2, t2}};
}

std::vector<SceneModel> BuildScene() {
    std::vector<SceneModel> scene(3);
    // A gem: an apex above a ring of six vertexes smoothed in group 0, a faceted lower half without a
    // group. Untextured.
    SceneModel &gem = scene[1];
    gem.positions = {0, 36, 0, 0, -36, 0};
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 3;
        gem.positions.insert(gem.positions.end(), {32 * std::cos(a), 0, 32 * std::sin(a)});
    }
    for (int i = 0; i < 6; ++i) {
        const int r0 = 2 + i, r1 = 2 + (i + 1) % 6;
        gem.faces.push_back(Face(r1, 0, r0, 0));
        gem.faces.push_back(Face(r0, 1, r1, -1));
    }
    gem.material.color[0] = 0.9f, gem.material.color[1] = 0.35f, gem.material.color[2] = 0.25f;
    gem.world = Multiply(Multiply(RotationY(20), RotationX(-25)), Translation(-30, 8, 0));

    // A leaf: a two-sided textured quad turned away from the camera, so only its back shows.
    SceneModel &leaf = scene[0];
    leaf.positions = {-20, 25, 0, -20, -25, 0, 20, -25, 0, 20, 25, 0};
    leaf.faces = {Face(0, 1, 2, -1, 0, 0, 0, 1, 1, 1), Face(0, 2, 3, -1, 0, 0, 1, 1, 1, 0)};
    leaf.material.twoSided = 1;
    leaf.material.color[0] = leaf.material.color[1] = leaf.material.color[2] = 1;
    leaf.texture = Checker(0x3CA028, 0x3CC8DC, 255);
    leaf.world = Multiply(RotationY(150), Translation(45, -12, 10));

    // A veil: a transparent textured quad in front of the gem.
    SceneModel &veil = scene[2];
    veil.positions = {-35, 20, 0, -35, -20, 0, 35, -20, 0, 35, 20, 0};
    veil.faces = {Face(0, 1, 2, 0, 0, 0, 0, 1, 1, 1), Face(0, 2, 3, 0, 0, 0, 1, 1, 1, 0)};
    veil.material.transparent = 1;
    veil.material.color[0] = 0.6f, veil.material.color[1] = 0.8f, veil.material.color[2] = 1;
    veil.texture = Checker(0xFFFFFF, 0xFFB080, 120);
    veil.world = Translation(-20, -22, -30);
    return scene;
}

void SetUpStage(KStage &stage) {
    const Matrix projection = Perspective(60, float(kWidth) / kHeight, 10, 400);
    // The camera sits where one unit at z = 0 is one pixel.
    const Matrix view = Translation(0, 0, (kHeight / 2.0f) / std::tan(30 * 3.14159265f / 180));
    std::memcpy(stage.projectionMatrix, projection.data(), sizeof(float) * 16);
    std::memcpy(stage.viewMatrix, view.data(), sizeof(float) * 16);
    stage.ambientColor[0] = 0.15f, stage.ambientColor[1] = 0.15f, stage.ambientColor[2] = 0.2f;
    stage.enableAmbientLight();
    KLight sun{};
    sun.type = 1;
    sun.color[0] = 0.9f, sun.color[1] = 0.85f, sun.color[2] = 0.8f, sun.color[3] = 1;
    sun.direction[0] = -0.4f, sun.direction[1] = 0.6f, sun.direction[2] = -1;
    KLight lamp{};
    lamp.type = 0;
    lamp.color[0] = 0.5f, lamp.color[1] = 0.4f, lamp.color[2] = 0.2f, lamp.color[3] = 1;
    lamp.position[0] = 90, lamp.position[1] = -60, lamp.position[2] = -80;
    lamp.attenuation[0] = 0.6f, lamp.attenuation[1] = 0.002f;
    stage.lights[0] = sun;
    stage.lights[3] = lamp;
    stage.lightEnabled[0] = stage.lightEnabled[3] = true;
}

void CreateModel(KModel &model, const SceneModel &m, KGraphic *picture) {
    KModelMaterial material = m.material;
    material.picture = picture;
    const float *frames[] = {m.positions.data()};
    model.create(1, static_cast<int>(m.positions.size() / 3), frames, static_cast<int>(m.faces.size()),
                 m.faces.data(), &material);
}

// Decodes a PNG file into KImage pixels.
bool ReadPng(const std::string &path, KImage &image) {
    const std::string bytes = MireTest::ReadFileBytes(path);
    return KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                    bytes.size(), &image);
}

std::string ReferencePath() {
    return MireTest::SourceDir() + "/tests/data/platform/stage3d_scene.png";
}

// Compares a frame (KImage pixel order) with the reference within the tolerance.
void ExpectMatchesReference(const std::vector<uint32_t> &frame) {
    MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight, ReferencePath(), kChannelTolerance, kOutlierShare);
}

// Draws the scene through a real window of the current renderer and reads the frame back.
std::vector<uint32_t> DrawThroughWindow(KWindow &window) {
    const std::vector<SceneModel> scene = BuildScene();
    std::vector<std::unique_ptr<KGraphic>> pictures;
    std::vector<std::unique_ptr<KModel>> models;
    for (const SceneModel &m : scene) {
        KGraphic *picture = nullptr;
        if (!m.texture.empty()) {
            pictures.emplace_back(KFactory::createKGraphic());
            picture = pictures.back().get();
            EXPECT_TRUE(picture->createFromPixelArray(m.texture.data(), 8, 8, true, true, false));
        }
        models.push_back(std::make_unique<KModel>());
        CreateModel(*models.back(), m, picture);
    }
    window.setClearColor(0.1f, 0.12f, 0.2f, 1);
    window.setView2D(0, 0, 0, 1, true);
    KStage stage(&window);
    SetUpStage(stage);
    stage.beginScene();
    for (size_t i = 0; i < scene.size(); ++i)
        stage.drawModel(0, scene[i].world.data(), models[i].get());
    stage.endScene();
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    KImage image;
    if (!window.saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0) || !ReadPng(path, image)) return {};
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(kWidth) * kHeight);
}

// One OpenGL window for the test process, never closed (closing the last one unloads the driver, whose
// own left-over allocations then can't be told apart from ours).
KWindowGL *OpenGLWindow() {
    static KWindowGL *window = nullptr;
    if (!window) {
        window = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (!window->createWindowAndDevice(kWidth, kHeight, 32, true, "stage")) return nullptr;
    }
    return window;
}

TEST(Stage3D, OpenGLSceneMatchesReference) {
    KWindowGL *window = OpenGLWindow();
    ASSERT_TRUE(window);
    const std::vector<uint32_t> frame = DrawThroughWindow(*window);
    ASSERT_FALSE(frame.empty());
    ExpectMatchesReference(frame);
}

// An OpenGL window that notes the 3D calls it gets, in order.
class RecordingWindow : public KWindowGL {
public:
    RecordingWindow() : KWindowGL(true) {}
    void beginPass3D(bool clearDepth, bool depthWrite, int cullMode) override {
        note("pass %d %d %d", clearDepth, depthWrite, cullMode);
        KWindowGL::beginPass3D(clearDepth, depthWrite, cullMode);
    }
    void setMatrix(int kind, const float *matrix) override {
        note("matrix %d", kind);
        KWindowGL::setMatrix(kind, matrix);
    }
    void setAmbientLight(float r, float g, float b, float a) override {
        note("ambient %g %g %g %g", r, g, b, a);
        KWindowGL::setAmbientLight(r, g, b, a);
    }
    void setLight(int index, const KLight *light) override {
        note(light ? "light %d" : "off %d", index);
        KWindowGL::setLight(index, light);
    }
    void setMaterialColor(float r, float g, float b, float a) override {
        note("material %g %g %g %g", r, g, b, a);
        KWindowGL::setMaterialColor(r, g, b, a);
    }
    void endPass3D() override {
        note("end");
        KWindowGL::endPass3D();
    }
    void setView2D(float x, float y, float angle, float scale, bool clear) override {
        note("view %g %g %g %g %d", x, y, angle, scale, clear);
        KWindowGL::setView2D(x, y, angle, scale, clear);
    }
    std::vector<std::string> calls;

private:
    template <typename... Args> void note(const char *format, Args... args) {
        char text[96];
        std::snprintf(text, sizeof(text), format, args...);
        calls.push_back(text);
    }
};

// The recording window of this test process, never closed (see OpenGLWindow).
RecordingWindow *Recorder() {
    static RecordingWindow *window = nullptr;
    if (!window) {
        delete KFactory::createKWindow(K_OPENGL); // makes OpenGL the renderer of the pictures and batches
        window = new RecordingWindow();
        if (!window->createWindowAndDevice(kWidth, kHeight, 32, true, "stage")) return nullptr;
    }
    window->calls.clear();
    return window;
}

TEST(Stage3D, PassOrderOfTheStageAndItsModels) {
    RecordingWindow *window = Recorder();
    ASSERT_TRUE(window);
    const std::vector<SceneModel> scene = BuildScene();
    KModel opaque, transparent;
    CreateModel(opaque, scene[1], nullptr);
    CreateModel(transparent, scene[2], nullptr);
    KStage stage(window);
    SetUpStage(stage);
    window->calls.clear();
    stage.beginScene();
    stage.drawModel(0, scene[1].world.data(), &opaque);
    stage.drawModel(0, scene[2].world.data(), &transparent);
    stage.drawModel(0, scene[1].world.data(), nullptr);
    stage.endScene();
    const std::vector<std::string> expected = {
        "pass 1 1 2", "matrix 0", "matrix 1", "matrix 2", "ambient 0.15 0.15 0.2 0",
        // Slots not enabled are switched off: a light disabled since the last frame stops shining.
        "light 0", "off 1", "off 2", "light 3", "off 4", "off 5", "off 6", "off 7", "matrix 0", "matrix 1",
        // The opaque model keeps depth writes on.
        "matrix 2", "material 0.9 0.35 0.25 1", "material 1 1 1 1",
        // The transparent one draws without depth writes and turns them back on for what follows.
        "matrix 2", "pass 0 0 2", "material 0.6 0.8 1 1", "pass 0 1 2", "material 1 1 1 1",
        // No model: nothing.
        "end", "view 0 0 0 1 0"};
    EXPECT_EQ(window->calls, expected);

    // A disabled ambient light isn't sent by the next scene, and the window isn't told at once.
    window->calls.clear();
    stage.disableAmbientLight();
    EXPECT_TRUE(window->calls.empty());
    stage.beginScene();
    EXPECT_EQ(window->calls[4], "light 0");
    stage.enableAmbientLight();
    EXPECT_EQ(window->calls.back(), "ambient 0 0 0 0");
}

TEST(Stage3D, RenderDrawsTheTruncatedAndClampedFrame) {
    RecordingWindow *window = Recorder();
    ASSERT_TRUE(window);
    // Five frames of one white square, each further to the right; projection and camera are the
    // identity, so positions are in device coordinates.
    std::vector<std::vector<float>> positions(5);
    std::vector<const float *> frames;
    for (int f = 0; f < 5; ++f) {
        const float x0 = -0.9f + 0.36f * static_cast<float>(f), x1 = x0 + 0.2f;
        positions[size_t(f)] = {x0, -0.2f, 0.5f, x1, -0.2f, 0.5f, x1, 0.2f, 0.5f, x0, 0.2f, 0.5f};
        frames.push_back(positions[size_t(f)].data());
    }
    const KModelFace faces[] = {Face(0, 1, 2, -1), Face(0, 2, 3, -1)};
    KModelMaterial material{};
    material.color[0] = material.color[1] = material.color[2] = 1;
    KModel model;
    model.create(5, 4, frames.data(), 2, faces, &material);
    KStage stage(window);
    stage.ambientColor[0] = stage.ambientColor[1] = stage.ambientColor[2] = 1;
    stage.ambientLightOn = true;
    const Matrix world = Identity();
    for (auto [frame, drawn] : {std::pair{2.7f, 2}, {9.0f, 4}, {-1.0f, 0}, {4.0f, 4}, {0.99f, 0}}) {
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
        stage.beginScene();
        stage.drawModel(frame, world.data(), &model);
        stage.endScene();
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(window->readBackBufferArea(pixels));
        for (int f = 0; f < 5; ++f) {
            const int x = 16 + int(28.8f * static_cast<float>(f)), y = kHeight / 2;
            EXPECT_EQ(pixels[size_t(y * kWidth + x)], f == drawn ? 0xFFFFFFFFu : 0xFF000000u)
                << "frame " << frame << " square " << f;
        }
    }
}

TEST(Stage3D, Direct3DWindowsMatchReference) {
    // The software device needs no OpenGL: with the dummy video driver no OpenGL driver is loaded and
    // unloaded again with the window, which would leave the driver's allocations without a module.
    struct DummyVideo {
        DummyVideo() : previous(std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "") {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        ~DummyVideo() { setenv("SDL_VIDEODRIVER", previous.c_str(), 1); }
        std::string previous;
    } dummy;
    for (int type : {K_DIRECT3D9, K_DIRECT3D}) {
        SCOPED_TRACE(type);
        std::unique_ptr<KWindow> window(KFactory::createKWindow(type));
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->createWindowAndDevice(kWidth, kHeight, 32, true, "stage"));
        ExpectMatchesReference(DrawThroughWindow(*window));
    }
}

} // namespace
