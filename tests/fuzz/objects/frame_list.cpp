// Fuzz target for the image players' frame lists: the input, taken as Latin-1 text, is read in both
// modes against a few frame records, and every index of the sequence must name a record.
#include "objects/ImagePlayerData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Mire::ImagePlayerData frames;
    for (const wchar_t *id : {L"a1", L"a2", L"a3", L"door-left", L"x10y"}) {
        Mire::ImagePlayerFrame frame;
        frame.imageId = id;
        frames.AddFrame(frame);
    }
    const std::wstring list(data, data + size);
    frames.AddAnimation(list);
    frames.AddAnimationByIndex(list);
    for (int index : frames.sequence)
        if (index < 0 || size_t(index) >= frames.frames.size()) std::abort();
    frames.AddAnimationById(list);
    for (int index : frames.sequence)
        if (index < 0 || size_t(index) >= frames.frames.size()) std::abort();
    return 0;
}
