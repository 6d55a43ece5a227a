// The JPEG codec on libjpeg, working on whole files in memory through its own memory source and
// destination managers. Created by KImage for one call; library errors are logged and return false.
#pragma once

#include "platform/KImageHandler.h"

class KImageHandlerJpg : public KImageHandler {
public:
    bool decode(const unsigned char *data, size_t size, KImage *out) override;
    bool encode(unsigned char **outData, size_t *outSize, KImage *in, int quality) override;
};
