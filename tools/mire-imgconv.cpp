// Converts a picture to PNG through the system's own resource access and codecs, as the game would decode it:
//   mire-imgconv IN OUT.png
//   mire-imgconv --resample W H IN OUT.png     (the 16.16 box resample to W x H first)
// Exit status 0 on success, 1 for a picture that is refused (with a one-line reason), 2 for bad usage.
#include "host/HostFiles.h"
#include "platform/KImage.h"
#include "platform/KResource.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool parseSide(const char *text, int &value) {
    if (!*text || std::strlen(text) > 5) return false;
    value = 0;
    for (const char *p = text; *p; p++) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    return value >= 1 && value <= KImage::maxSide;
}

int usage() {
    std::fprintf(stderr, "usage: mire-imgconv [--resample W H] IN OUT.png\n");
    return 2;
}

int refuse(const char *in, const char *reason) {
    std::fprintf(stderr, "mire-imgconv: %s: %s\n", in, reason);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    int width = 0, height = 0;
    bool resample = false;
    int arg = 1;
    if (argc == 6 && std::strcmp(argv[1], "--resample") == 0) {
        if (!parseSide(argv[2], width) || !parseSide(argv[3], height)) return usage();
        resample = true;
        arg = 4;
    } else if (argc != 3) {
        return usage();
    }
    const char *in = argv[arg], *out = argv[arg + 1];

    const KImageFormat format = KImage::getFormatFromName(in);
    if (format == K_IMAGE_UNKNOWN) return refuse(in, "not a picture format (.bmp .gif .jpg .png .tga)");
    std::vector<unsigned char> bytes;
    if (!KResource::loadWholeFile(in, bytes)) return refuse(in, "cannot be read");
    KImage image;
    if (!KImage::decodeFromMemory(format, bytes.data(), bytes.size(), &image))
        return refuse(in, "picture refused by its codec");
    if (resample) image.resample(width, height);

    unsigned char *png = nullptr;
    size_t pngSize = 0;
    if (!KImage::encodeToMemory(K_IMAGE_PNG, &png, &pngSize, &image))
        return refuse(in, "cannot be encoded as PNG");
    const bool written = Host::WriteWholeFileAtomic(out, png, pngSize);
    delete[] png;
    if (!written) return refuse(out, "cannot be written");
    return 0;
}
