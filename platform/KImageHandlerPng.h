// The PNG codec on libpng, working on whole files in memory; also reads the variant marked by a "CgBI"
// chunk (raw deflate data, blue-green-red samples, premultiplied alpha). Created by KImage for one call.
#pragma once

#include "platform/KImageHandler.h"

struct png_struct_def;
struct png_info_def;

class KImageHandlerPng : public KImageHandler {
public:
    bool decode(const unsigned char *data, size_t size, KImage *out) override;
    bool encode(unsigned char **outData, size_t *outSize, KImage *in, int quality) override;

    // libpng's callbacks reach the running call through these.
    void readBytes(unsigned char *to, size_t count);
    bool writeBytes(const unsigned char *from, size_t count);

private:
    void releaseCall();

    // State of the running call; released and cleared when the call ends, whatever its result.
    png_struct_def *png = nullptr;
    png_info_def *info = nullptr;
    bool writing = false;
    const unsigned char *source = nullptr;
    size_t sourceSize = 0, sourcePos = 0;
    unsigned char *output = nullptr;
    size_t outputCapacity = 0, outputPos = 0;
    unsigned char *converted = nullptr; // a CgBI stream rewritten as a standard PNG
    bool cgbi = false;                  // samples are blue, green, red with premultiplied alpha
    uint32_t *pixels = nullptr;
    unsigned char **rows = nullptr;
};
