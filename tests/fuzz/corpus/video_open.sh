#!/usr/bin/env bash
# Regenerates the corpus of the video_open fuzz target: small Ogg Theora clips made by the video tests'
# clip writer (4:2:0, an odd size with a picture offset, 4:4:4, one muxed with the Vorbis corpus file
# mono.ogg), a truncated clip and a clip with a damaged frame packet.
#   bash tests/fuzz/corpus/video_open.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/make.cpp" <<'CPP'
#include "tests/media/TheoraClips.h"
#include <cstdio>
#include <fstream>
#include <iterator>
using namespace VideoTest;
static void save(const std::string &path, const std::string &b) {
    std::ofstream(path, std::ios::binary) << b;
}
int main(int, char **argv) {
    const std::string out = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    const std::string vorbis((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ClipRecipe a; a.width = 16; a.height = 16; a.frames = 3;
    save(out + "/yuv420.ogv", MakeClip(a));
    ClipRecipe b; b.width = 13; b.height = 9; b.offsetX = 3; b.offsetY = 5; b.frames = 3;
    save(out + "/odd_offset.ogv", MakeClip(b));
    ClipRecipe c; c.width = 16; c.height = 16; c.pixelFormat = 3; c.frames = 2;
    save(out + "/yuv444.ogv", MakeClip(c));
    save(out + "/with_vorbis.ogv", MuxOgg(vorbis, MakeClip(a)));
    const std::string clip = MakeClip(a);
    save(out + "/truncated.ogv", clip.substr(0, clip.size() * 2 / 3));
    std::string damaged = clip;
    for (size_t i = damaged.size() - 200; i < damaged.size(); i += 7) damaged[i] ^= 0x5a;
    save(out + "/damaged.ogv", damaged);
}
CPP
c++ -std=c++20 -I"$root" "$work/make.cpp" "$root/tests/media/TheoraClips.cpp" -o "$work/make" \
    $(pkg-config --cflags --libs theoraenc theoradec ogg)
"$work/make" "$here/video_open" "$here/ogg_reader/mono.ogg"
