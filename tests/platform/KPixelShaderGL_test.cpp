// OpenGL pixel shaders in a real OpenGL window (the offscreen video driver, whose software rasteriser runs
// ARB fragment programs): programs change the drawn pixels, their local parameters reach them, a bad
// program or a driver without fragment programs fails creation with its log line, and unbinding, deleting
// the current shader or re-creating the window leave the renderer drawing correctly.
#include "platform/KFactory.h"
#include "platform/KLog.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KPixelShaderGL.h"
#include "platform/gl/KWindowGL.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Opaque pixels 0xAABBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

constexpr const char *kMagenta = "!!ARBfp1.0\n"
                                 "PARAM magenta = {1.0, 0.0, 1.0, 1.0};\n"
                                 "MOV result.color, magenta;\n"
                                 "END\n";
constexpr const char *kTinted = "!!ARBfp1.0\n"
                                "PARAM tint = program.local[2];\n"
                                "TEMP texel;\n"
                                "TEX texel, fragment.texcoord[0], texture[0], 2D;\n"
                                "MUL result.color, texel, tint;\n"
                                "END\n";

// One window for the whole test process, never closed: closing the last OpenGL window unloads the
// driver libraries, whose left-over allocations then escape the leak suppressions.
KWindowGL *sharedWindow = nullptr;
bool windowTried = false;

class GLPixelShaders : public ::testing::Test {
protected:
    void SetUp() override {
        KLog::open(MireTest::WidePath(logPath).c_str(), "shaders", "test");
        if (!windowTried) {
            windowTried = true;
            auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
            ASSERT_TRUE(created);
            if (created->createWindowAndDevice(kWidth, kHeight, 32, true, "shaders"))
                sharedWindow = created;
            else
                delete created;
        }
        if (!sharedWindow) GTEST_SKIP() << "no OpenGL context with this video driver";
        window = sharedWindow;
        ASSERT_TRUE(window->hasPixelShaders());
        picture.reset(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
        // Left half (200, 100, 40), right half (40, 160, 240).
        std::vector<uint32_t> px(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                px[size_t(y * 32 + x)] = x < 16 ? Rgb(200, 100, 40) : Rgb(40, 160, 240);
        ASSERT_TRUE(picture->createFromPixelArray(px.data(), 32, 32, true, false, false));
    }
    void TearDown() override {
        if (window) {
            window->setPixelShader(nullptr);
            window->restrictPixelShaders(false);
        }
    }

    // Clears to black, draws the picture 1:1 at (8, 8) and reads the frame back.
    std::vector<uint32_t> Draw() {
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
        picture->drawImageRect(0, 0, 32, 32, 8, 8, false, false);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(window->readBackBufferArea(pixels));
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t> &frame, int x, int y) {
        return frame.at(size_t(y * kWidth + x));
    }
    // The picture's own colours in both halves and black around it.
    static void ExpectFixedFunction(const std::vector<uint32_t> &frame) {
        EXPECT_EQ(At(frame, 12, 20), Rgb(200, 100, 40));
        EXPECT_EQ(At(frame, 32, 20), Rgb(40, 160, 240));
        EXPECT_EQ(At(frame, 2, 2), Rgb(0, 0, 0));
    }
    std::vector<std::string> Log() const { return MireTest::LogMessages(MireTest::ReadFileBytes(logPath)); }
    bool Logged(const std::string &line) const {
        const auto all = Log();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    std::string logPath = MireTest::MakeTempDir("log") + "/log.txt";
    KWindowGL *window = nullptr;
    std::unique_ptr<KGraphicGL> picture;
};

TEST_F(GLPixelShaders, ConstantColourProgramDrawsUntilUnbound) {
    const int before = KPixelShaderGL::list().count;
    KPixelShaderGL shader(kMagenta);
    EXPECT_EQ(KPixelShaderGL::list().count, before + 1);
    ASSERT_GE(shader.getProgram(), 0);

    window->setPixelShader(&shader);
    EXPECT_EQ(window->getPixelShader(), &shader);
    auto frame = Draw();
    EXPECT_EQ(At(frame, 12, 20), Rgb(255, 0, 255));
    EXPECT_EQ(At(frame, 32, 20), Rgb(255, 0, 255));
    EXPECT_EQ(At(frame, 39, 39), Rgb(255, 0, 255));
    // Only the picture's pixels run the program; the clear does not.
    EXPECT_EQ(At(frame, 2, 2), Rgb(0, 0, 0));
    EXPECT_EQ(At(frame, 40, 40), Rgb(0, 0, 0));

    window->setPixelShader(nullptr);
    EXPECT_EQ(window->getPixelShader(), nullptr);
    ExpectFixedFunction(Draw());
}

TEST_F(GLPixelShaders, LocalParameterModulatesTheTexture) {
    KPixelShaderGL tinted(kTinted);
    ASSERT_GE(tinted.getProgram(), 0);
    window->setPixelShader(&tinted);
    // Making another program while one draws must leave the drawing one bound.
    KPixelShaderGL magenta(kMagenta);

    struct Case {
        float tint[4];
        uint32_t left, right;
    } cases[] = {
        {{1, 1, 1, 1}, Rgb(200, 100, 40), Rgb(40, 160, 240)},
        {{0, 1, 0, 1}, Rgb(0, 100, 0), Rgb(0, 160, 0)},
        {{0.5f, 0.25f, 1, 1}, Rgb(100, 25, 40), Rgb(20, 40, 240)},
    };
    for (const Case &c : cases) {
        window->setPixelShaderConstant(2, c.tint);
        // Feeding another, unbound shader must not disturb the program that draws.
        const float red[4] = {1, 0, 0, 1};
        magenta.setConstant(2, red);
        const auto frame = Draw();
        // Rounding of the product may differ by one step between rasterisers.
        for (const auto &[x, expected] : {std::pair{12, c.left}, std::pair{32, c.right}}) {
            const uint32_t got = At(frame, x, 20);
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(int(got >> shift & 0xFF), int(expected >> shift & 0xFF), 1)
                    << "tint " << c.tint[0] << "," << c.tint[1] << "," << c.tint[2] << " x " << x;
        }
    }
    // Constants sent while no shader is current reach nothing.
    window->setPixelShader(nullptr);
    const float black[4] = {0, 0, 0, 1};
    window->setPixelShaderConstant(2, black);
    window->setPixelShader(&tinted);
    const auto frame = Draw();
    EXPECT_NEAR(int(At(frame, 12, 20) >> 8 & 0xFF), 25, 1);
}

TEST_F(GLPixelShaders, BadProgramFailsCreationWithItsLogLine) {
    KPixelShaderGL bad("!!ARBfp1.0\nMUL result.color, fragment.color;\nEND\n");
    EXPECT_EQ(bad.getProgram(), -1);
    const auto lines = Log();
    ASSERT_FALSE(lines.empty());
    // The driver's message, on one line.
    EXPECT_EQ(lines.back(),
              "OpenGL: glProgramStringARB failed at position 36 (line 2, char 33: error: syntax "
              "error, unexpected ';', expecting ','), ERROR");
    // Selecting the failed shader draws without a program.
    KPixelShaderGL good(kMagenta);
    window->setPixelShader(&good);
    window->setPixelShader(&bad);
    ExpectFixedFunction(Draw());
    // No text: nothing to make, nothing logged.
    const size_t logged = Log().size();
    KPixelShaderGL empty("");
    EXPECT_FALSE(empty.create());
    EXPECT_EQ(Log().size(), logged);
}

TEST_F(GLPixelShaders, WithoutFragmentProgramsCreationFailsCleanly) {
    window->restrictPixelShaders(true);
    EXPECT_FALSE(window->hasPixelShaders());
    KPixelShaderGL shader(kMagenta);
    EXPECT_EQ(shader.getProgram(), -1);
    EXPECT_FALSE(shader.create());
    EXPECT_TRUE(Logged("OpenGL: fragment programs are NOT supported, pixel shader not created, ERROR"));
    window->setPixelShader(&shader);
    const float red[4] = {1, 0, 0, 1};
    window->setPixelShaderConstant(0, red);
    ExpectFixedFunction(Draw());

    // Back on, the same shader can be made.
    window->restrictPixelShaders(false);
    EXPECT_TRUE(shader.create());
    window->setPixelShader(&shader);
    EXPECT_EQ(At(Draw(), 12, 20), Rgb(255, 0, 255));
}

TEST_F(GLPixelShaders, DeletingTheCurrentShaderReturnsToFixedFunction) {
    auto shader = std::make_unique<KPixelShaderGL>(kTinted);
    window->setPixelShader(shader.get());
    shader.reset();
    EXPECT_EQ(window->getPixelShader(), nullptr);
    // The window no longer reaches the deleted shader (the sanitizer would report it).
    const float red[4] = {1, 0, 0, 1};
    window->setPixelShaderConstant(2, red);
    ExpectFixedFunction(Draw());
}

TEST_F(GLPixelShaders, ProgramsAreMadeAgainForANewContext) {
    KPixelShaderGL shader(kMagenta);
    window->setPixelShader(&shader);
    // Creating the window again replaces its context: the old program names mean nothing there.
    ASSERT_TRUE(window->createWindowAndDevice(kWidth, kHeight, 32, true, "shaders"));
    EXPECT_EQ(window->getPixelShader(), nullptr);
    ASSERT_GE(shader.getProgram(), 0);
    ASSERT_TRUE(picture->createFromPixelArray(std::vector<uint32_t>(32 * 32, Rgb(9, 9, 9)).data(), 32, 32,
                                              true, false, false));
    window->setPixelShader(&shader);
    EXPECT_EQ(At(Draw(), 12, 20), Rgb(255, 0, 255));
    window->setPixelShader(nullptr);
    EXPECT_EQ(At(Draw(), 12, 20), Rgb(9, 9, 9));
}

} // namespace
