// Fuzz target: the WAV reader over arbitrary bytes. The PCM it finds must lie inside the input.
#include "media/KSoundWav.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    KSoundWavInfo info;
    if (KSoundReadWav(data, size, info) && info.pcm &&
        (info.pcm < data || info.pcm + info.pcmBytes > data + size))
        std::abort();
    return 0;
}
