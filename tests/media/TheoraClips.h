// Test videos: small Ogg Theora clips encoded with libtheoraenc from a picture that changes with every
// frame (optionally muxed with an Ogg Vorbis track), and an independent decode of them with libtheoradec
// converted to pixels by the video's colour rules. Shared by the video tests and the decode benchmark.
#pragma once

#include <theora/theoradec.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VideoTest {

struct ClipRecipe {
    int width = 32, height = 32;  // picture size
    int offsetX = 0, offsetY = 0; // picture offset in the coded frame (from the top left)
    int pixelFormat = 0;          // 0 4:2:0, 2 4:2:2, 3 4:4:4
    int frames = 12;
    int fpsNumerator = 8, fpsDenominator = 1;
    int keyframeEvery = 64;
};

// The clip as an Ogg Theora file.
std::string MakeClip(const ClipRecipe &recipe);
// Interleaves the pages of two Ogg files: every beginning-of-stream page first (those of `first` before
// those of `second`), then the other pages alternately.
std::string MuxOgg(const std::string &first, const std::string &second);

struct Frame {
    int64_t index = 0;    // 0-based frame number
    double startTime = 0; // seconds
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // red, green, blue in bytes 0-2, rows from the top
};
// Decodes the clip's Theora stream with libtheoradec, post-processing at its highest level (the level a
// video starts with), and hands each frame's planes to `frame` with the frame's granule position.
// Returns the frames decoded.
using TheoraFrameSink =
    std::function<void(const th_info &info, th_dec_ctx *decoder, ogg_int64_t granule, const th_img_plane *yuv)>;
int DecodeTheora(const std::string &clip, const TheoraFrameSink &frame);
// A clip's Theora stream read ahead: its headers taken in, its data packets kept in order, and a decoder
// at the highest post-processing level made once, which DecodeAll hands every packet (again: the first is
// a key frame), each frame's planes going to `frame` (none: they are only decoded). DecodeAll returns the
// frames decoded; none when the clip has no Theora stream.
class TheoraStream {
public:
    explicit TheoraStream(const std::string &clip);
    ~TheoraStream();
    TheoraStream(const TheoraStream &) = delete;
    TheoraStream &operator=(const TheoraStream &) = delete;
    int DecodeAll(const TheoraFrameSink &frame);

private:
    th_info info_;
    th_setup_info *setup_ = nullptr;
    th_dec_ctx *decoder_ = nullptr;
    std::vector<std::vector<unsigned char>> bytes_;
    std::vector<ogg_packet> packets_;
};
// Decodes every frame with the decoder's post-processing at its highest level (the level a video starts
// with), and converts each picture with the video's colour tables.
std::vector<Frame> ReferenceDecode(const std::string &clip);

} // namespace VideoTest
