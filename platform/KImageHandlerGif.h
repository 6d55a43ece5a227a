// The GIF codec (decoding only, with its own LZW decompressor), working on whole files in memory. Created by
// KImage for one call; the canvas is capped, and tables and every read are bounded by the file's own data.
#pragma once

#include "platform/KImageHandler.h"

class KImageHandlerGif : public KImageHandler {
public:
    bool decode(const unsigned char *data, size_t size, KImage *out) override;
    bool encode(unsigned char **outData, size_t *outSize, KImage *in, int quality) override;
};
