// The 3D stage drawing models in a 3D pass with a camera, ambient light and two lights: a smoothed and
// faceted opaque gem, a two-sided leaf seen from behind and a transparent veil in front of the gem.
// The scene is drawn on OpenGL (offscreen video driver) and on the software device through the Direct3D
// windows' 3D pass, and both are compared with one committed reference frame.
//
// The reference tests/data/platform/stage3d_scene.png was written by the OpenGL test with the system's
// own PNG encoder (run it once with MIRE_WRITE_STAGE3D_REFERENCE=1) and checked by eye.
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftSurface.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KImage.h"
#include "platform/KModel.h"
#include "platform/KStage.h"
#include "platform/d3d9/KStageD3D9.h"
#include "platform/gl/KWindowGL.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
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
constexpr double kOutlierShare = 0.02;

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
    SceneModel &gem = scene[0];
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
    SceneModel &leaf = scene[1];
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
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    KImage expected;
    ASSERT_TRUE(ReadPng(ReferencePath(), expected));
    ASSERT_EQ(expected.width, kWidth);
    ASSERT_EQ(expected.height, kHeight);
    int outliers = 0, worst = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(int(frame[size_t(i)] >> (c * 8) & 0xFF) -
                                           int(expected.pixels[i] >> (c * 8) & 0xFF)));
        worst = std::max(worst, diff);
        outliers += diff > kChannelTolerance;
    }
    EXPECT_LE(outliers, int(kWidth * kHeight * kOutlierShare)) << "worst channel difference " << worst;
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
    if (std::getenv("MIRE_WRITE_STAGE3D_REFERENCE")) {
        KImage image;
        image.adopt(kWidth, kHeight, false, KImage::allocPixels(kWidth, kHeight));
        std::copy(frame.begin(), frame.end(), image.pixels);
        unsigned char *data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image));
        MireTest::WriteFileBytes(ReferencePath(), std::string(reinterpret_cast<char *>(data), size));
        delete[] data;
        GTEST_SKIP() << "reference written to " << ReferencePath();
    }
    ExpectMatchesReference(frame);
}

TEST(Stage3D, Direct3DWindowsMatchReference) {
    for (int type : {K_DIRECT3D9, K_DIRECT3D}) {
        SCOPED_TRACE(type);
        std::unique_ptr<KWindow> window(KFactory::createKWindow(type));
        ASSERT_TRUE(window);
        if (!window->createWindowAndDevice(kWidth, kHeight, 32, true, "stage"))
            GTEST_SKIP() << "no Direct3D window on the software device in this build";
        ExpectMatchesReference(DrawThroughWindow(*window));
    }
}

} // namespace
