// Availability, capabilities, video memory, device loss and reset, and presentation of the software device.
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftPixelShader.h"
#include "host/softdevice/SoftSurface.h"
#include "host/softdevice/SoftVertexBuffer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Host;

namespace {

// Exercises a software rendering device through its public calls: a test opens a library for one
// flavour, fills in present parameters, creates a device, then checks result codes and resource
// state as it makes, loses and releases things. The helper here returns null both when the library
// cannot be opened and when creation fails, so callers assert on it before use. The environment
// variable and the capability override are shared by the whole process, so the tests that change
// them put them back for those that follow.
std::unique_ptr<SoftDevice> MakeDevice(int w = 32, int h = 32, bool depth = false) {
    auto lib = SoftLibrary::Open(SoftFlavour::Nine);
    if (!lib) return nullptr;
    SoftPresentParams p;
    p.width = w;
    p.height = h;
    p.autoDepth = depth;
    std::unique_ptr<SoftDevice> dev;
    lib->createDevice(p, dev);
    return dev;
}

// Both ways of asking are checked for each value, IsAvailable and a real Open, so the two cannot
// drift apart. "8" leaves only flavour Eight, while "9" still leaves both.
TEST(SoftLibraryTest, EnvironmentSwitchDecidesWhichFlavoursExist) {
    struct Case {
        const char *value; // null: unset
        bool nine, eight;
    };
    const Case cases[] = {
        {nullptr, true, true}, {"0", false, false}, {"8", false, true}, {"9", true, true}, {"", true, true}};
    for (const Case &c : cases) {
        if (c.value)
            setenv("MIRE_SOFTWARE_DEVICE", c.value, 1);
        else
            unsetenv("MIRE_SOFTWARE_DEVICE");
        // Names the value in failure messages, since the assertions below share the same lines for
        // every case. A null pointer cannot be streamed as text, hence the substitute word.
        SCOPED_TRACE(c.value ? c.value : "unset");
        EXPECT_EQ(SoftLibrary::IsAvailable(SoftFlavour::Nine), c.nine);
        EXPECT_EQ(SoftLibrary::IsAvailable(SoftFlavour::Eight), c.eight);
        EXPECT_EQ(SoftLibrary::Open(SoftFlavour::Nine) != nullptr, c.nine);
        auto eight = SoftLibrary::Open(SoftFlavour::Eight);
        ASSERT_EQ(eight != nullptr, c.eight);
        if (eight) {
            EXPECT_EQ(eight->flavour(), SoftFlavour::Eight);
        }
    }
    // Leaves the variable unset, so later tests in this process can open either flavour.
    unsetenv("MIRE_SOFTWARE_DEVICE");
}

TEST(SoftLibraryTest, DescribesAdapterFormatsAndRefusesBadDevices) {
    auto lib = SoftLibrary::Open(SoftFlavour::Eight);
    ASSERT_TRUE(lib);
    EXPECT_STREQ(lib->adapterInfo().description, "Mirethorne software device");
    EXPECT_EQ(lib->displayMode().format, SoftFormat::X8R8G8B8);
    EXPECT_GT(lib->displayMode().width, 0);
    // The cast walks the enum by number, so it relies on the format values running without gaps
    // from 0 to kSoftFormatCount - 1.
    for (int f = 0; f < kSoftFormatCount; ++f) {
        EXPECT_EQ(lib->checkTextureFormat(static_cast<SoftFormat>(f)), SoftResult::Ok);
        EXPECT_EQ(lib->checkRenderTargetFormat(static_cast<SoftFormat>(f)), SoftResult::Ok);
    }
    // The expected split follows the stencil bits: the formats that carry some (S1, S8, S4) are
    // refused, and the depth-only ones are accepted.
    struct DepthCase {
        SoftDepthFormat f;
        SoftResult r;
    };
    // Only the first entry names its type. The loop deduces the element type from it, and the
    // nested braces of the others convert to that type.
    for (const DepthCase &c : {DepthCase{SoftDepthFormat::D16, SoftResult::Ok},
                               {SoftDepthFormat::D15S1, SoftResult::NotAvailable},
                               {SoftDepthFormat::D24X8, SoftResult::Ok},
                               {SoftDepthFormat::D32, SoftResult::Ok},
                               {SoftDepthFormat::D24S8, SoftResult::NotAvailable},
                               {SoftDepthFormat::D24X4S4, SoftResult::NotAvailable}})
        EXPECT_EQ(lib->checkDepthFormat(c.f, SoftFormat::X8R8G8B8), c.r) << int(c.f);
    std::unique_ptr<SoftDevice> dev;
    SoftPresentParams p; // no size, no window
    EXPECT_EQ(lib->createDevice(p, dev), SoftResult::InvalidCall);
    EXPECT_FALSE(dev);
    // The same parameters are mended one fault at a time. With a size given, the refusal changes
    // from InvalidCall to NotAvailable because of the stencil format, and switching to D16 then
    // lets creation succeed.
    p.width = p.height = 16;
    p.autoDepth = true;
    p.depthFormat = SoftDepthFormat::D24S8;
    EXPECT_EQ(lib->createDevice(p, dev), SoftResult::NotAvailable);
    p.depthFormat = SoftDepthFormat::D16;
    ASSERT_EQ(lib->createDevice(p, dev), SoftResult::Ok);
    EXPECT_EQ(dev->flavour(), SoftFlavour::Eight);
    ASSERT_TRUE(dev->depthBuffer());
    EXPECT_EQ(dev->depthBuffer()->width(), 16);
}

TEST(SoftLibraryTest, OverriddenCapabilitiesLimitTextures) {
    SoftCapabilities caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 256;
    caps.powerOfTwoOnly = true;
    caps.squareOnly = true;
    // Textures and render targets have separate masks, so A8R8G8B8 is accepted as a plain texture
    // yet refused as a target in the cases below.
    caps.textureFormats = FormatBit(SoftFormat::A8R8G8B8) | FormatBit(SoftFormat::R5G6B5);
    caps.renderTargetFormats = FormatBit(SoftFormat::X8R8G8B8);
    SoftLibrary::OverrideCapabilities(&caps);
    auto lib = SoftLibrary::Open(SoftFlavour::Nine);
    EXPECT_EQ(lib->checkTextureFormat(SoftFormat::A4R4G4B4), SoftResult::NotAvailable);
    EXPECT_EQ(lib->checkTextureFormat(SoftFormat::R5G6B5), SoftResult::Ok);
    EXPECT_EQ(lib->checkRenderTargetFormat(SoftFormat::A8R8G8B8), SoftResult::NotAvailable);
    SoftPresentParams p;
    p.width = p.height = 16;
    std::unique_ptr<SoftDevice> dev;
    ASSERT_EQ(lib->createDevice(p, dev), SoftResult::Ok);
    struct Case {
        int w, h;
        SoftFormat f;
        bool rt;
        SoftResult r;
    };
    // Each refused row breaks a single rule, so its result points at that rule: 512x512 is square
    // and a power of two, 64x32 has two powers of two, and 48x48 is square. Size and shape faults
    // give InvalidCall, format faults NotAvailable.
    const Case cases[] = {
        {256, 256, SoftFormat::A8R8G8B8, false, SoftResult::Ok},
        {512, 512, SoftFormat::A8R8G8B8, false, SoftResult::InvalidCall}, // too large
        {64, 32, SoftFormat::A8R8G8B8, false, SoftResult::InvalidCall},   // not square
        {48, 48, SoftFormat::A8R8G8B8, false, SoftResult::InvalidCall},   // not a power of two
        {64, 64, SoftFormat::A4R4G4B4, false, SoftResult::NotAvailable},  // format not offered
        {64, 64, SoftFormat::X8R8G8B8, true, SoftResult::Ok},
        {64, 64, SoftFormat::A8R8G8B8, true, SoftResult::NotAvailable},
    };
    for (const Case &c : cases) {
        std::shared_ptr<SoftTexture> t;
        const SoftPool pool = c.rt ? SoftPool::Default : SoftPool::Managed;
        EXPECT_EQ(dev->createTexture(c.w, c.h, 1, c.f, pool, c.rt, t), c.r) << c.w << "x" << c.h;
        // The pointer is new in each round, so this also shows that a refused call leaves it null.
        EXPECT_EQ(t != nullptr, c.r == SoftResult::Ok);
    }
    // Null drops the override, and the next line confirms that the restrictive flag went with it.
    SoftLibrary::OverrideCapabilities(nullptr);
    EXPECT_FALSE(SoftLibrary::Capabilities().powerOfTwoOnly);
}

TEST(SoftDeviceBudgetTest, VideoMemoryIsChargedAndRunsOut) {
    SoftCapabilities caps;
    // This comes to 16384 + 3072 = 19456 bytes. Once the 64x64 texture takes 16384, at most 3072
    // remain, too little for the 4096 bytes of a 32x32 target.
    caps.videoMemoryBytes = 64 * 64 * 4 + 16 * 16 * 4 * 3; // back buffer 16x16 and a little more
    SoftLibrary::OverrideCapabilities(&caps);
    auto dev = MakeDevice(16, 16);
    // The override is lifted as soon as the device exists, ahead of the assertion that could end
    // the test early. The refusal below shows that the device goes on using the budget it was
    // created with.
    SoftLibrary::OverrideCapabilities(nullptr);
    ASSERT_TRUE(dev);
    // Read after creation, so whatever the device charged for itself is already out and the later
    // checks compare differences only.
    const uint64_t before = dev->availableTextureMemory();
    std::shared_ptr<SoftTexture> a, b, c;
    ASSERT_EQ(dev->createTexture(64, 64, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, a),
              SoftResult::Ok);
    EXPECT_EQ(dev->availableTextureMemory(), before - 64 * 64 * 4);
    EXPECT_EQ(dev->createTexture(32, 32, 1, SoftFormat::A8R8G8B8, SoftPool::Default, true, b),
              SoftResult::OutOfVideoMemory);
    // A managed texture past the budget is still made, as a driver pages managed textures: it stays in
    // system memory, uncharged, and its texels are there.
    std::shared_ptr<SoftTexture> paged;
    ASSERT_EQ(dev->createTexture(64, 64, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, paged),
              SoftResult::Ok);
    EXPECT_EQ(dev->availableTextureMemory(), before - 64 * 64 * 4);
    SoftLockedRect locked;
    ASSERT_EQ(paged->lock(0, locked), SoftResult::Ok);
    EXPECT_EQ(paged->unlock(0), SoftResult::Ok);
    // System memory is not video memory.
    EXPECT_EQ(dev->createTexture(32, 32, 1, SoftFormat::A8R8G8B8, SoftPool::SystemMemory, false, c),
              SoftResult::Ok);
    // Dropping the last reference gives back exactly 16384 bytes. The paged texture is still held,
    // so the full figure also shows that it does not move into the freed space. The 4096-byte
    // target refused earlier now fits.
    a.reset();
    EXPECT_EQ(dev->availableTextureMemory(), before);
    EXPECT_EQ(dev->createTexture(32, 32, 1, SoftFormat::A8R8G8B8, SoftPool::Default, true, b),
              SoftResult::Ok);
}

TEST(SoftDeviceResetTest, ProvokedLossDropsWorkUntilResetAndKeepsManagedTextures) {
    auto dev = MakeDevice(8, 8);
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->status(), SoftResult::Ok);
    std::shared_ptr<SoftTexture> managed, target;
    std::shared_ptr<SoftVertexBuffer> buffer;
    std::shared_ptr<SoftPixelShader> shader;
    ASSERT_EQ(dev->createTexture(4, 4, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, managed),
              SoftResult::Ok);
    ASSERT_EQ(dev->createTexture(4, 4, 1, SoftFormat::A8R8G8B8, SoftPool::Default, true, target),
              SoftResult::Ok);
    ASSERT_EQ(dev->createVertexBuffer(256, SoftPool::Default, buffer), SoftResult::Ok);
    // The shader is only held and checked for loss here; it is never bound or drawn with.
    const uint32_t tokens[2] = {0xFFFF0200, 0x0000FFFF};
    ASSERT_EQ(dev->createPixelShader(tokens, 2, shader), SoftResult::Ok);
    SoftLockedRect lr;
    ASSERT_EQ(managed->lock(0, lr), SoftResult::Ok);
    // Fills 64 bytes in one run, 4 rows of 4 texels at 4 bytes each, which covers the texture
    // exactly when its rows are packed at 16 bytes.
    std::memset(lr.bits, 0x5A, 4 * 4 * 4);
    managed->unlock(0);
    // A colour other than black, so that the check on the new back buffer after the reset can tell
    // fresh contents from old ones.
    dev->clear(nullptr, 0, true, false, 0xFF112233, 1);

    // The first two status polls after this report DeviceLost and the third DeviceNotReset, in
    // line with the argument of 2. Keep the number and order of the polls below when adding
    // checks.
    dev->provokeLoss(2);
    EXPECT_TRUE(target->isLost());
    EXPECT_TRUE(buffer->isLost());
    EXPECT_TRUE(shader->isLost());
    EXPECT_FALSE(managed->isLost());
    EXPECT_EQ(target->lock(0, lr), SoftResult::DeviceLost);
    void *p = nullptr;
    EXPECT_EQ(buffer->lock(0, 0, p), SoftResult::DeviceLost);
    EXPECT_EQ(dev->status(), SoftResult::DeviceLost);
    // While the device is still lost, a reset is refused with DeviceLost. Once it has moved on to
    // DeviceNotReset, the refusal becomes InvalidCall and concerns resources still held.
    EXPECT_EQ(dev->reset(dev->presentParams()), SoftResult::DeviceLost);
    EXPECT_EQ(dev->status(), SoftResult::DeviceLost);
    EXPECT_EQ(dev->present(), SoftResult::DeviceLost);
    // Clears and draws are dropped while lost.
    dev->clear(nullptr, 0, true, false, 0xFFFFFFFF, 1);
    EXPECT_EQ(dev->status(), SoftResult::DeviceNotReset);
    // Polling again does not change the state; only a successful reset leaves it.
    EXPECT_EQ(dev->status(), SoftResult::DeviceNotReset);

    // Default-pool resources still held make the reset fail; the device keeps waiting for one.
    EXPECT_EQ(dev->reset(dev->presentParams()), SoftResult::InvalidCall);
    EXPECT_EQ(dev->status(), SoftResult::DeviceNotReset);
    // Being lost does not release a resource, so the holders must let go. The managed texture
    // stays held throughout and does not stand in the way.
    target.reset();
    buffer.reset();
    shader.reset();
    // With the other handles gone, this reference is what makes the next reset fail.
    std::shared_ptr<SoftSurface> kept = dev->backBuffer();
    EXPECT_EQ(dev->reset(dev->presentParams()), SoftResult::InvalidCall); // the back buffer is held too
    kept.reset();
    ASSERT_EQ(dev->reset(dev->presentParams()), SoftResult::Ok);
    EXPECT_EQ(dev->status(), SoftResult::Ok);
    // The three refused attempts above are not counted.
    EXPECT_EQ(dev->resetCount(), 1);
    EXPECT_EQ(dev->present(), SoftResult::Ok);

    // The managed texture kept its texels; the new back buffer starts empty; default resources are made anew.
    ASSERT_EQ(managed->lock(0, lr, nullptr, true), SoftResult::Ok);
    // With 16-byte rows, byte 17 lies in the second row, so the check reaches past the first.
    EXPECT_EQ(lr.bits[17], 0x5A);
    managed->unlock(0);
    // Opaque black, neither the 0xFF112233 cleared before the loss nor the white of the clear
    // dropped during it.
    EXPECT_EQ(dev->backBuffer()->argb()[0], 0xFF000000u);
    ASSERT_EQ(dev->createTexture(4, 4, 1, SoftFormat::A8R8G8B8, SoftPool::Default, true, target),
              SoftResult::Ok);
    EXPECT_FALSE(target->isLost());
}

TEST(SoftDeviceResetTest, ResetChangesTheBackBufferAndRestoresDefaultState) {
    auto dev = MakeDevice(8, 8, true);
    ASSERT_TRUE(dev);
    std::shared_ptr<SoftTexture> managed;
    dev->createTexture(4, 4, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, managed);
    dev->setTexture(0, managed); // the device's own bindings never block a reset
    // Moves the state away from its defaults, so the checks after the reset have something to see
    // undone.
    dev->renderState().blendEnable = true;
    dev->renderState().cull = SoftCull::None;
    // The scene is left open on purpose: the reset is accepted inside it and closes it.
    dev->beginScene();
    SoftPresentParams p = dev->presentParams();
    // The new width and height differ from the old 8 and from each other, so a stale or swapped
    // dimension would show. The copied parameters still ask for automatic depth, so the depth
    // buffer follows the new size.
    p.width = 20;
    p.height = 10;
    p.vsync = false;
    ASSERT_EQ(dev->reset(p), SoftResult::Ok);
    EXPECT_EQ(dev->backBuffer()->width(), 20);
    EXPECT_EQ(dev->depthBuffer()->height(), 10);
    EXPECT_EQ(dev->viewport().width, 20);
    EXPECT_FALSE(dev->renderState().blendEnable);
    EXPECT_EQ(dev->renderState().cull, SoftCull::CounterClockwise);
    EXPECT_FALSE(dev->texture(0));
    EXPECT_FALSE(dev->inScene());
    EXPECT_EQ(dev->renderTarget(), dev->backBuffer());
    // A device destroyed before its resources leaves them lost but safe to release.
    std::shared_ptr<SoftTexture> orphan;
    dev->createTexture(4, 4, 1, SoftFormat::A8R8G8B8, SoftPool::Default, true, orphan);
    // This is the smart pointer's reset, which destroys the device, not the device's own reset
    // with parameters.
    dev.reset();
    EXPECT_TRUE(orphan->isLost());
    EXPECT_FALSE(managed->isLost());
}

TEST(SoftDevicePresentTest, PresentsToAnSdlWindowWithAndWithoutVsync) {
    // Must come before the video subsystem starts, as SDL picks its driver then. The dummy driver
    // lets the test run without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window *window = SDL_CreateWindow("soft", 0, 0, 40, 30, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // The inner block makes the device go away before the window it presents to is destroyed.
        auto lib = SoftLibrary::Open(SoftFlavour::Nine);
        SoftPresentParams p;
        p.window = window; // size from the window
        std::unique_ptr<SoftDevice> dev;
        ASSERT_EQ(lib->createDevice(p, dev), SoftResult::Ok);
        EXPECT_EQ(dev->backBuffer()->width(), 40);
        dev->beginScene();
        dev->clear(nullptr, 0, true, false, 0xFF336699, 1);
        EXPECT_EQ(dev->present(), SoftResult::InvalidCall); // inside a scene
        dev->endScene();
        EXPECT_EQ(dev->present(), SoftResult::Ok);
        // An explicit size takes the place of the window's: the back buffer becomes 80x60, twice
        // the 40x30 window on each axis.
        p.width = 80; // scaled to the window
        p.height = 60;
        p.vsync = false;
        ASSERT_EQ(dev->reset(p), SoftResult::Ok);
        EXPECT_EQ(dev->present(), SoftResult::Ok);
        EXPECT_EQ(dev->present(), SoftResult::Ok);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
