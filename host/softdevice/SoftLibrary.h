// Entry point of the software device, standing in for the two Direct3D libraries: it says whether a
// flavour is available (MIRE_SOFTWARE_DEVICE), describes the adapter, the desktop mode and what the
// device offers, and creates devices. Owned by the renderer that opened it. Main thread only.
#pragma once

#include "host/softdevice/SoftTypes.h"

#include <memory>

namespace Host {

class SoftDevice;

class SoftLibrary {
public:
    // Whether the flavour can be opened now. MIRE_SOFTWARE_DEVICE=0 makes both unavailable, =8 leaves
    // only SoftFlavour::Eight; unset or any other value leaves both. Read at every call.
    static bool IsAvailable(SoftFlavour flavour);
    // Opens the flavour, as loading its library would; null when it is unavailable.
    static std::unique_ptr<SoftLibrary> Open(SoftFlavour flavour);

    // Replaces what libraries and devices created from now on offer (null: the device's own offer).
    // Lets tests exercise a renderer's choices of sizes and formats.
    static void OverrideCapabilities(const SoftCapabilities *caps);
    static SoftCapabilities Capabilities();

    // Threads the devices created from now on draw with (SoftDevice::setDrawThreads): 1 draws on the
    // device's thread alone, more split each frame into bands; 0 or less takes AutomaticDrawThreads of
    // this machine's cores, which is also the count before anything is set. At most kMaxDrawThreads.
    static void SetDrawThreads(int threads);
    static int DrawThreads();
    static constexpr int kMaxDrawThreads = 16;
    // The count for a machine of `cores` cores: one core stays with the game's other threads (sound,
    // video, loading), and beyond eight threads a frame's bands grow too thin to gain.
    static int AutomaticDrawThreads(int cores);

    SoftFlavour flavour() const { return flavour_; }
    // The desktop's mode: SDL's when its video subsystem is up, else 1920x1080 at 60 Hz; X8R8G8B8.
    SoftDisplayMode displayMode() const;
    SoftAdapterInfo adapterInfo() const;
    SoftCapabilities capabilities() const { return Capabilities(); }

    // Ok when the format is offered for the use, else NotAvailable.
    SoftResult checkTextureFormat(SoftFormat format) const;
    SoftResult checkRenderTargetFormat(SoftFormat format) const;
    // Ok for D16, D24X8 and D32 with any offered render-target format; NotAvailable otherwise.
    SoftResult checkDepthFormat(SoftDepthFormat depth, SoftFormat renderTarget) const;

    // Creates a device with a back buffer (and a depth buffer when asked) of the parameters. A width or
    // height of 0 takes the window's size. InvalidCall for sizes that can't be made, NotAvailable for a
    // format or depth format not offered; `out` stays null on failure. The device draws with DrawThreads.
    SoftResult createDevice(const SoftPresentParams &params, std::unique_ptr<SoftDevice> &out) const;

private:
    explicit SoftLibrary(SoftFlavour flavour) : flavour_(flavour) {}
    SoftFlavour flavour_;
};

} // namespace Host
