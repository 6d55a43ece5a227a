// Availability, description and device creation of the software device.
#include "host/softdevice/SoftLibrary.h"

#include "host/softdevice/SoftDevice.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace Host {

namespace {

// Empty until OverrideCapabilities stores a set. The format checks and createDevice all read
// through Capabilities, so one override changes them together.
std::optional<SoftCapabilities> &Override() {
    static std::optional<SoftCapabilities> caps;
    return caps;
}

int gDrawThreads = 0; // 0: automatic

bool DepthOffered(SoftDepthFormat f) {
    return f == SoftDepthFormat::D16 || f == SoftDepthFormat::D24X8 || f == SoftDepthFormat::D32;
}

} // namespace

// The environment is read afresh on each call and compared as exact text: "0" refuses both
// flavours, "8" leaves only Eight, and other text, even an empty string, refuses nothing.
bool SoftLibrary::IsAvailable(SoftFlavour flavour) {
    const char *setting = std::getenv("MIRE_SOFTWARE_DEVICE");
    if (!setting) return true;
    if (std::strcmp(setting, "0") == 0) return false;
    if (std::strcmp(setting, "8") == 0) return flavour == SoftFlavour::Eight;
    return true;
}

std::unique_ptr<SoftLibrary> SoftLibrary::Open(SoftFlavour flavour) {
    if (!IsAvailable(flavour)) return nullptr;
    return std::unique_ptr<SoftLibrary>(new SoftLibrary(flavour));
}

// Copies the set, so the caller's object need not outlive the call; null brings back the defaults.
void SoftLibrary::OverrideCapabilities(const SoftCapabilities *caps) {
    if (caps)
        Override() = *caps;
    else
        Override().reset();
}

SoftCapabilities SoftLibrary::Capabilities() {
    return Override() ? *Override() : SoftCapabilities{};
}

// Zero or a negative count means automatic. createDevice reads the count once, so a change here
// does not reach devices already made.
void SoftLibrary::SetDrawThreads(int threads) {
    gDrawThreads = std::min(std::max(threads, 0), kMaxDrawThreads);
}

int SoftLibrary::DrawThreads() {
    if (gDrawThreads > 0) return gDrawThreads;
    // The cores this process may run on: a process held to a few of them by its affinity must not crowd
    // them with threads counted for the whole machine.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // If the affinity call fails, hardware_concurrency stands in; it may return 0 for unknown,
    // which AutomaticDrawThreads turns into one thread.
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return AutomaticDrawThreads(cores);
}

// Leaves one core free within limits: 1 core gives 1 thread, 4 give 3, and 16 give 8.
int SoftLibrary::AutomaticDrawThreads(int cores) {
    return std::clamp(cores - 1, 1, 8);
}

SoftDisplayMode SoftLibrary::displayMode() const {
    SoftDisplayMode mode;
    mode.width = 1920;
    mode.height = 1080;
    SDL_DisplayMode desktop;
    // Without SDL video running, or if the query fails, the 1920 by 1080 set above stands. SDL
    // reports a refresh rate of 0 when it is unknown, so that keeps the mode's default.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode.width = desktop.w;
        mode.height = desktop.h;
        if (desktop.refresh_rate > 0) mode.refreshRate = desktop.refresh_rate;
    }
    return mode;
}

SoftAdapterInfo SoftLibrary::adapterInfo() const {
    SoftAdapterInfo info;
    std::strncpy(info.description, "Mirethorne software device", sizeof info.description - 1);
    return info;
}

SoftResult SoftLibrary::checkTextureFormat(SoftFormat format) const {
    return (Capabilities().textureFormats & FormatBit(format)) ? SoftResult::Ok : SoftResult::NotAvailable;
}

SoftResult SoftLibrary::checkRenderTargetFormat(SoftFormat format) const {
    return (Capabilities().renderTargetFormats & FormatBit(format)) ? SoftResult::Ok
                                                                    : SoftResult::NotAvailable;
}

// The depth formats are a fixed list that an override does not alter; only the render target half
// depends on Capabilities.
SoftResult SoftLibrary::checkDepthFormat(SoftDepthFormat depth, SoftFormat renderTarget) const {
    if (!DepthOffered(depth)) return SoftResult::NotAvailable;
    return checkRenderTargetFormat(renderTarget);
}

SoftResult SoftLibrary::createDevice(const SoftPresentParams &params,
                                     std::unique_ptr<SoftDevice> &out) const {
    // Cleared first, so every failure below leaves out null, and a device it held is released
    // before the new one is built.
    out.reset();
    SoftPresentParams p = params;
    // One missing dimension replaces both: 800 by 0 takes the window's whole size, not just its
    // height.
    if ((p.width <= 0 || p.height <= 0) && p.window) SDL_GetWindowSize(p.window, &p.width, &p.height);
    if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384) return SoftResult::InvalidCall;
    if (checkRenderTargetFormat(p.format) != SoftResult::Ok) return SoftResult::NotAvailable;
    if (p.autoDepth && checkDepthFormat(p.depthFormat, p.format) != SoftResult::Ok)
        return SoftResult::NotAvailable;
    // Gets p rather than params, so the device sees the size taken from the window.
    out = std::make_unique<SoftDevice>(flavour_, Capabilities(), p);
    out->setDrawThreads(DrawThreads());
    return SoftResult::Ok;
}

} // namespace Host
