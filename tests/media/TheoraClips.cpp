/*
 * Builds small Theora clips in memory and decodes them again, so that a player's output can be
 * compared with a known result. MakeClip feeds computed planes to the encoder and gathers the
 * resulting Ogg pages in a string, and MuxOgg can merge two such strings page by page.
 * TheoraStream takes a clip apart once, keeping its data packets and a ready decoder, and
 * DecodeAll runs those packets through the decoder. ReferenceDecode sits on top and turns each
 * decoded frame into packed RGB pixels of the visible picture area.
 */
#include "tests/media/TheoraClips.h"

#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace VideoTest {

namespace {

// The page's header and body are separate buffers owned by libogg and reused by later calls, so
// they are copied out at once.
void AppendPage(std::string &out, const ogg_page &page) {
    out.append(reinterpret_cast<const char *>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char *>(page.body), size_t(page.body_len));
}

// A picture that moves with the frame number in every plane, so a wrong frame, offset or chroma position
// shows in the pixels.
unsigned char Sample(int plane, int x, int y, int frame) {
    switch (plane) {
    case 0: {
        // 6 x 6 bright squares repeat every 16 pixels and move 2 right and 1 up with each frame.
        // The mask also wraps negative values of x - frame * 2 correctly, which % would not.
        const bool square = ((x - frame * 2) & 15) < 6 && ((y + frame) & 15) < 6;
        return (unsigned char)(square ? 235 : 16 + ((x * 5 + y * 3 + frame * 7) % 200));
    }
    case 1:
        return (unsigned char)(64 + ((x * 9 + frame * 11) % 128));
    default:
        return (unsigned char)(64 + ((y * 13 + x * 3 + frame * 5) % 128));
    }
}

// Splits a file into whole pages by their headers alone. It expects the bytes to start on a page
// boundary and each page to follow the last directly. Byte 26 holds the segment count and the
// table after it the segment sizes: two segments of 255 and 10 give 27 + 2 + 265 = 294 bytes.
std::vector<std::string> Pages(const std::string &bytes) {
    std::vector<std::string> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        const size_t segments = (unsigned char)bytes[at + 26];
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            size += (unsigned char)bytes[at + 27 + i];
        pages.push_back(bytes.substr(at, size));
        at += size;
    }
    return pages;
}

bool Beginning(const std::string &page) {
    // Byte 5 of an Ogg page header holds the flags; bit 2 marks the first page of a logical
    // stream.
    return (page[5] & 2) != 0;
}

// The video's chroma step: (c - 128) x step / 65536 rounded half up.
int Step(int c, double step) {
    // floor keeps the rounding the same on both sides of zero, where a plain cast would cut
    // towards it. With step 113443, c = 130 gives 3.46 and so 3, and c = 127 gives -1.73 and so
    // -2.
    return int(std::floor((c - 128) * step / 65536.0 + 0.5));
}

int Clamp(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

} // namespace

std::string MakeClip(const ClipRecipe &recipe) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 blocks, so the frame is rounded up to hold offset plus picture:
    // offset 4 and width 32 give 48.
    info.frame_width = uint32_t((recipe.offsetX + recipe.width + 15) & ~15);
    info.frame_height = uint32_t((recipe.offsetY + recipe.height + 15) & ~15);
    info.pic_width = uint32_t(recipe.width);
    info.pic_height = uint32_t(recipe.height);
    info.pic_x = uint32_t(recipe.offsetX);
    info.pic_y = uint32_t(recipe.offsetY);
    info.pixel_fmt = th_pixel_fmt(recipe.pixelFormat);
    info.colorspace = TH_CS_UNSPECIFIED;
    info.fps_numerator = uint32_t(recipe.fpsNumerator);
    info.fps_denominator = uint32_t(recipe.fpsDenominator);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.quality = 40;
    // The low 6 bits of a granule position count the frames since the last key frame, which leaves
    // room for a key frame interval of up to 64.
    info.keyframe_granule_shift = 6;
    th_enc_ctx *encoder = th_encode_alloc(&info);
    if (!encoder) throw std::runtime_error("libtheoraenc refused the clip");
    int interval = recipe.keyframeEvery;
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);

    ogg_stream_state stream;
    // Every clip made here has serial number 77, so a track muxed with one needs a different
    // number to be told apart.
    ogg_stream_init(&stream, 77);
    std::string out;
    ogg_page page;
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) { // the identification header alone on the beginning-of-stream page
            while (ogg_stream_flush(&stream, &page))
                AppendPage(out, page);
            first = false;
        }
    }
    // Flushing the remaining headers makes the first video packet start on a fresh page, as the
    // Ogg mapping of Theora requires.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    // Shifts from luma to chroma size: 4:2:0 halves both directions, 4:2:2 only the width, 4:4:4
    // neither.
    const int hx = recipe.pixelFormat == TH_PF_444 ? 0 : 1;
    const int hy = recipe.pixelFormat == TH_PF_420 ? 1 : 0;
    const int fw = int(info.frame_width), fh = int(info.frame_height);
    std::vector<unsigned char> planes[3];
    for (int frame = 0; frame < recipe.frames; ++frame) {
        th_ycbcr_buffer buffer;
        // The planes cover the whole coded frame, margins included, so a reader that ignores the
        // picture offset gets different pixels.
        for (int p = 0; p < 3; ++p) {
            const int w = p ? fw >> hx : fw, h = p ? fh >> hy : fh;
            planes[p].assign(size_t(w * h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    planes[p][size_t(y * w + x)] = Sample(p, x, y, frame);
            buffer[p].width = w;
            buffer[p].height = h;
            buffer[p].stride = w;
            buffer[p].data = planes[p].data();
        }
        th_encode_ycbcr_in(encoder, buffer);
        // The flag on the last frame marks the end of the stream in its packet. pageout gives only
        // pages that are full enough, so the flush after the loop writes what is left.
        while (th_encode_packetout(encoder, frame == recipe.frames - 1, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                AppendPage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

std::string MuxOgg(const std::string &first, const std::string &second) {
    const std::vector<std::string> a = Pages(first), b = Pages(second);
    std::string out;
    std::vector<std::string> restA, restB;
    for (const std::string &p : a)
        Beginning(p) ? (void)out.append(p) : restA.push_back(p);
    for (const std::string &p : b)
        Beginning(p) ? (void)out.append(p) : restB.push_back(p);
    // When one file runs out, the other's pages follow on: three pages against one give A0 B0 A1
    // A2.
    for (size_t i = 0; i < std::max(restA.size(), restB.size()); ++i) {
        if (i < restA.size()) out += restA[i];
        if (i < restB.size()) out += restB[i];
    }
    return out;
}

TheoraStream::TheoraStream(const std::string &clip) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char *buffer = ogg_sync_buffer(&sync, long(clip.size()));
    std::memcpy(buffer, clip.data(), clip.size());
    ogg_sync_wrote(&sync, long(clip.size()));

    th_info_init(&info_);
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    bool haveStream = false;
    int headers = 0;
    ogg_page page;
    ogg_packet packet;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // Each starting page gets a stream state of its own, because its track is not known yet.
        // The first one that libtheora accepts is kept; other tracks, such as Vorbis, are cleared.
        if (ogg_page_bos(&page)) {
            ogg_stream_state probe;
            ogg_stream_init(&probe, ogg_page_serialno(&page));
            ogg_stream_pagein(&probe, &page);
            if (!haveStream && ogg_stream_packetout(&probe, &packet) == 1 &&
                th_decode_headerin(&info_, &comment, &setup_, &packet) > 0) {
                // The plain copy hands the probe's buffers over to stream, so the probe must not
                // be cleared on this branch.
                stream = probe;
                haveStream = true;
                headers = 1;
            } else {
                ogg_stream_clear(&probe);
            }
            continue;
        }
        // pagein rejects pages with another serial number, which is how the other tracks' pages
        // are skipped.
        if (!haveStream || ogg_stream_pagein(&stream, &page) != 0) continue;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            if (headers < 3) {
                if (th_decode_headerin(&info_, &comment, &setup_, &packet) < 0) break;
                // The decoder can be made only after the third header, which completes the setup
                // data.
                if (++headers == 3) {
                    decoder_ = th_decode_alloc(&info_, setup_);
                    int level = 0;
                    th_decode_ctl(decoder_, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof level);
                    th_decode_ctl(decoder_, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
                }
                continue;
            }
            // The packet points into the stream's own memory, which later pages reuse, so the
            // bytes are copied now.
            bytes_.emplace_back(packet.packet, packet.packet + packet.bytes);
            packets_.push_back(packet);
        }
    }
    // The kept packets still point into the stream's buffer, which is freed just below. Each is
    // turned to its own copy, relying on both vectors having the same order.
    for (size_t i = 0; i < packets_.size(); ++i)
        packets_[i].packet = bytes_[i].data();
    if (haveStream) ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    ogg_sync_clear(&sync);
}

TheoraStream::~TheoraStream() {
    if (decoder_) th_decode_free(decoder_);
    th_setup_free(setup_);
    th_info_clear(&info_);
}

int TheoraStream::DecodeAll(const TheoraFrameSink &frame) {
    if (!decoder_) return 0;
    int frames = 0;
    for (ogg_packet &packet : packets_) {
        ogg_int64_t granule = 0;
        // Only errors are negative. A packet that repeats the previous frame returns a positive
        // code, so it is still delivered and counted.
        if (th_decode_packetin(decoder_, &packet, &granule) < 0) continue;
        th_ycbcr_buffer yuv;
        th_decode_ycbcr_out(decoder_, yuv);
        // The planes belong to the decoder and change with the next packet, so a sink must copy
        // what it wants to keep.
        if (frame) frame(info_, decoder_, granule, yuv);
        ++frames;
    }
    return frames;
}

int DecodeTheora(const std::string &clip, const TheoraFrameSink &frame) {
    return TheoraStream(clip).DecodeAll(frame);
}

std::vector<Frame> ReferenceDecode(const std::string &clip) {
    std::vector<Frame> frames;
    DecodeTheora(clip, [&frames](const th_info &info, th_dec_ctx *decoder, ogg_int64_t granule,
                                 const th_img_plane *yuv) {
        Frame frame;
        // The granule time is the end of the frame, so one frame's duration is taken off: at 8
        // frames a second the first gives 0.125 - 0.125 = 0.
        frame.index = th_granule_frame(decoder, granule);
        frame.startTime =
            th_granule_time(decoder, granule) - double(info.fps_denominator) / double(info.fps_numerator);
        frame.width = int(info.pic_width);
        frame.height = int(info.pic_height);
        const int hx = info.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int hy = info.pixel_fmt == TH_PF_420 ? 1 : 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // Picture coordinates are moved into the coded frame before the chroma shift. With
                // pic_x 3 in 4:2:0 the first pixel takes chroma column 1, not 0.
                const int px = int(info.pic_x) + x, py = int(info.pic_y) + y;
                const int luma = yuv[0].data[py * yuv[0].stride + px];
                const int cb = yuv[1].data[(py >> hy) * yuv[1].stride + (px >> hx)];
                const int cr = yuv[2].data[(py >> hy) * yuv[2].stride + (px >> hx)];
                // Luma is used as it is, without stretching 16-235 to the full range. Luma 100, cb
                // 128 and cr 138 give red 117, green 93 and blue 100.
                const int r = Clamp(luma + Step(cr, 113443));
                const int g = Clamp(luma - Step(cb, 22020) - Step(cr, 45744));
                const int b = Clamp(luma + Step(cb, 113508));
                frame.rgb.push_back(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16);
            }
        }
        frames.push_back(std::move(frame));
    });
    return frames;
}

} // namespace VideoTest
