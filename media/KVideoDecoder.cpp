#include "media/KVideoDecoder.h"

#include "host/softdevice/SoftKernels.h"
#include "platform/KLog.h"
#include "platform/KResource.h"

#include <dlfcn.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

constexpr int kChunk = 4096;

// The decoder library, opened with the first video: the game's start loads neither it nor the libraries it
// brings with it. Each call found under its own name with the library's prefix.
#define MIRE_THEORA_CALLS(X)                                                                                 \
    X(info_init) X(info_clear) X(comment_init) X(comment_clear) X(decode_headerin) X(decode_alloc)           \
        X(setup_free) X(decode_ctl) X(decode_packetin) X(decode_ycbcr_out) X(decode_free) X(granule_time)    \
            X(granule_frame)

struct TheoraCalls {
#define MIRE_THEORA_MEMBER(name) decltype(&::th_##name) name;
    MIRE_THEORA_CALLS(MIRE_THEORA_MEMBER)
#undef MIRE_THEORA_MEMBER
};

// Null (and the reason logged once) when the library or one of its calls can't be found.
const TheoraCalls *Theora() {
    static const TheoraCalls *const calls = []() -> const TheoraCalls * {
        void *library = dlopen("libtheoradec.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            KLog::write("KVideo: the Theora library can't be opened (%s), ERROR", dlerror());
            return nullptr;
        }
        static TheoraCalls found;
        bool all = true;
        const auto bind = [&](auto &call, const char *name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            if (!call) KLog::write("KVideo: the Theora library has no %s, ERROR", name);
            all = all && call;
        };
#define MIRE_THEORA_BIND(name) bind(found.name, "th_" #name);
        MIRE_THEORA_CALLS(MIRE_THEORA_BIND)
#undef MIRE_THEORA_BIND
        return all ? &found : nullptr;
    }();
    return calls;
}
#undef MIRE_THEORA_CALLS

} // namespace

struct KVideoDecoder::State {
    ogg_sync_state sync;
    ogg_page page;
    ogg_packet packet;
    ogg_stream_state stream;
    th_info info;
    th_comment comment;
    th_setup_info *setup = nullptr;
    th_dec_ctx *decoder = nullptr;
    bool syncSet = false, streamSet = false, infoSet = false;
    int headers = 0;
    int ppLevel = 0, ppMax = 0, ppChange = 0;
    bool drained = true;
    ogg_int64_t granule = 0; // the granule position of the frame decoded last
    // The frame being decoded: whether it is shown (decided at its first finished stripe, or after the
    // decode when no stripe comes), the clock it is held against and the pixels it is converted into.
    enum Decision { kUndecided, kShown, kDropped } decision = kUndecided;
    const std::atomic<double> *currentTime = nullptr;
    uint32_t *target = nullptr;
    bool previousShown = false; // the frame before it in the stream went into pixels
};

KVideoDecoder::KVideoDecoder() : state_(std::make_unique<State>()), reader_(std::make_unique<KResource>()) {}

KVideoDecoder::~KVideoDecoder() {
    release();
}

int KVideoDecoder::headersRead() const {
    return state_->headers;
}

int KVideoDecoder::postProcessingLevel() const {
    return state_->ppLevel;
}

bool KVideoDecoder::openFile(const char *path, bool preload) {
    release();
    reader_ = std::make_unique<KResource>(); // drops the previous stream
    if (reader_->openStream(path) != K_RES_OK) return false;
    long size = 0;
    if (reader_->seekStream(K_SEEK_END, 0) != K_RES_OK || reader_->tellStream(size) != K_RES_OK || size < 0 ||
        reader_->seekStream(K_SEEK_SET, 0) != K_RES_OK) {
        reader_ = std::make_unique<KResource>();
        return false;
    }
    if (!preload) {
        streamSize_ = size;
        streamPosition_ = 0;
        return true;
    }
    // A preload that can't read every byte would play a cut or garbled file: the open fails instead.
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    const bool read = size == 0 || reader_->readStream(bytes.data(), (unsigned long)size) == K_RES_OK;
    reader_ = std::make_unique<KResource>();
    if (!read) return false;
    useMemory(std::move(bytes));
    return true;
}

void KVideoDecoder::useMemory(std::vector<unsigned char> bytes) {
    preloaded_ = std::move(bytes);
    fromMemory_ = true;
    readPosition_ = 0;
}

int KVideoDecoder::readData() {
    State &s = *state_;
    char *buffer = ogg_sync_buffer(&s.sync, kChunk);
    if (!buffer) return 0;
    long count = 0;
    if (fromMemory_) {
        count = long(std::min<size_t>(kChunk, preloaded_.size() - readPosition_));
        if (count > 0) std::memcpy(buffer, preloaded_.data() + readPosition_, size_t(count));
        readPosition_ += size_t(count);
    } else {
        count = std::min<long>(kChunk, streamSize_ - streamPosition_);
        if (count <= 0 || reader_->readStream(buffer, (unsigned long)count) != K_RES_OK) count = 0;
        streamPosition_ += count;
    }
    ogg_sync_wrote(&s.sync, count);
    return int(count);
}

// Hands every complete page to the Theora stream (which keeps only its own); true when any came.
bool KVideoDecoder::takePages() {
    State &s = *state_;
    bool any = false;
    while (ogg_sync_pageout(&s.sync, &s.page) > 0) {
        if (s.streamSet) ogg_stream_pagein(&s.stream, &s.page);
        s.drained = false;
        any = true;
    }
    return any;
}

void KVideoDecoder::resetStates() {
    State &s = *state_;
    s.drained = true;
    ogg_sync_init(&s.sync);
    s.syncSet = true;
    Theora()->info_init(&s.info);
    Theora()->comment_init(&s.comment);
    s.infoSet = true;
    s.headers = 0;
    s.ppLevel = s.ppMax = s.ppChange = 0;
    latestFrameEnd_ = 0;
}

KVideoDecoder::HeaderResult KVideoDecoder::scanHeaders(const char *name) {
    State &s = *state_;
    if (!Theora()) {
        KLog::write("KVideo: %s: no Theora decoder, ERROR", name);
        return kHeadersFailed;
    }
    resetStates();
    // Beginning-of-stream pages come first; the first one whose packet is a Theora header is the video.
    bool beginnings = true;
    while (beginnings) {
        if (readData() == 0) break;
        while (ogg_sync_pageout(&s.sync, &s.page) > 0) {
            if (!ogg_page_bos(&s.page)) {
                if (s.streamSet) ogg_stream_pagein(&s.stream, &s.page);
                beginnings = false;
                break;
            }
            ogg_stream_state probe;
            ogg_stream_init(&probe, ogg_page_serialno(&s.page));
            ogg_stream_pagein(&probe, &s.page);
            if (s.headers == 0 && ogg_stream_packetout(&probe, &s.packet) == 1 &&
                Theora()->decode_headerin(&s.info, &s.comment, &s.setup, &s.packet) > 0) {
                std::memcpy(&s.stream, &probe, sizeof probe); // the stream takes over the probe's buffers
                s.streamSet = true;
                s.headers = 1;
            } else {
                ogg_stream_clear(&probe);
            }
        }
    }
    if (s.headers == 0) return kNoVideoStream;

    while (s.headers < 3) {
        int got;
        while (s.headers < 3 && (got = ogg_stream_packetout(&s.stream, &s.packet)) != 0) {
            if (got < 0 || Theora()->decode_headerin(&s.info, &s.comment, &s.setup, &s.packet) <= 0) {
                KLog::write("KVideo: %s: error parsing Theora stream headers; corrupt stream?", name);
                return kHeadersFailed;
            }
            ++s.headers;
        }
        // Pages after the last header stay in the sync state for the first decode step.
        if (s.headers == 3) break;
        if (ogg_sync_pageout(&s.sync, &s.page) > 0) {
            ogg_stream_pagein(&s.stream, &s.page);
        } else if (readData() == 0) {
            KLog::write("KVideo: %s: end of file while searching for codec headers, ERROR", name);
            return kHeadersFailed;
        }
    }
    return kHeadersRead;
}

// The decoder's stripe callback and the conversion of decoded rows into the frame's pixels.
struct KVideoDecoder::Stripes {
    static void Decoded(void *context, th_ycbcr_buffer yuv, int fragmentRow, int fragmentRowEnd) {
        auto &decoder = *static_cast<KVideoDecoder *>(context);
        if (!decoder.frameShown()) return;
        // Picture rows of the finished luma rows (fragment rows are 8 pixels high).
        const int first = std::max(0, fragmentRow * 8 - decoder.offsetY_);
        const int end = std::min(decoder.pictureHeight_, fragmentRowEnd * 8 - decoder.offsetY_);
        if (first < end) Convert(decoder, yuv, first, end);
    }

    static void Convert(KVideoDecoder &decoder, const th_img_plane *yuv, int firstRow, int endRow) {
        const Planes planes = {yuv[0].data,   yuv[1].data,  yuv[2].data,   yuv[0].width, yuv[0].height,
                               yuv[0].stride, yuv[1].width, yuv[1].height, yuv[1].stride};
        convertRows(planes, decoder.offsetX_, decoder.offsetY_, decoder.pictureWidth_, decoder.pictureHeight_,
                    firstRow, endRow, decoder.state_->target);
    }
};

bool KVideoDecoder::startDecoding(const char *name) {
    State &s = *state_;
    const th_info &info = s.info;
    // The picture is the pic_width x pic_height region at the offset of the coded frame_width x frame_height.
    if (info.frame_width == 0 || info.frame_height == 0 || info.frame_width > kMaxFrameSide ||
        info.frame_height > kMaxFrameSide || info.pic_width == 0 || info.pic_height == 0 ||
        info.pic_x + info.pic_width > info.frame_width || info.pic_y + info.pic_height > info.frame_height ||
        info.fps_numerator == 0 || info.fps_denominator == 0) {
        KLog::write("KVideo: %s: frame size %ux%u not supported, ERROR", name, info.frame_width,
                    info.frame_height);
        return false;
    }
    s.decoder = Theora()->decode_alloc(&s.info, s.setup);
    if (s.setup) Theora()->setup_free(s.setup);
    s.setup = nullptr;
    if (!s.decoder) {
        KLog::write("KVideo: %s: couldn't set up the Theora decoder, ERROR", name);
        return false;
    }
    if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444)
        KLog::write("KVideo: %s: chroma sampling unknown, WARNING", name);
    if (info.pic_width != info.frame_width || info.pic_height != info.frame_height)
        KLog::write("KVideo: %s: frame content is %dx%d with offset (%d,%d).", name, int(info.pic_width),
                    int(info.pic_height), int(info.pic_x), int(info.pic_y));
    if (info.colorspace != TH_CS_UNSPECIFIED && info.colorspace != TH_CS_ITU_REC_470M &&
        info.colorspace != TH_CS_ITU_REC_470BG)
        KLog::write("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", name,
                    int(info.colorspace));
    pictureWidth_ = int(info.pic_width);
    pictureHeight_ = int(info.pic_height);
    offsetX_ = int(info.pic_x);
    offsetY_ = int(info.pic_y);
    frameDuration_ = double(info.fps_denominator) / double(info.fps_numerator);

    Theora()->decode_ctl(s.decoder, TH_DECCTL_GET_PPLEVEL_MAX, &s.ppMax, sizeof s.ppMax);
    s.ppLevel = s.ppMax;
    Theora()->decode_ctl(s.decoder, TH_DECCTL_SET_PPLEVEL, &s.ppLevel, sizeof s.ppLevel);
    s.ppChange = 0;
    // Rows are converted as the decoder finishes them, while they are still in cache.
    th_stripe_callback stripes{this, &Stripes::Decoded};
    Theora()->decode_ctl(s.decoder, TH_DECCTL_SET_STRIPE_CB, &stripes, sizeof stripes);
    s.granule = 0;
    s.previousShown = false;
    return true;
}

// Whether the frame just decoded (whose granule position the decoder has set) is shown: it ends at or
// after the clock. Decided once per frame; the clock is read then.
bool KVideoDecoder::frameShown() {
    State &s = *state_;
    if (s.decision == State::kUndecided) {
        const double end = Theora()->granule_time(s.decoder, s.granule);
        if (end > latestFrameEnd_.load()) latestFrameEnd_ = end;
        s.decision = end >= s.currentTime->load() ? State::kShown : State::kDropped;
    }
    return s.decision == State::kShown;
}

KVideoDecoder::FrameResult KVideoDecoder::decodeFrame(const std::atomic<double> &currentTime,
                                                      uint32_t *pixels, double &startTime,
                                                      int32_t &frameNumber) {
    State &s = *state_;
    s.currentTime = &currentTime;
    s.target = pixels;
    for (;;) {
        while (s.streamSet && s.decoder && ogg_stream_packetout(&s.stream, &s.packet) > 0) {
            if (s.ppChange != 0) {
                s.ppLevel += s.ppChange;
                Theora()->decode_ctl(s.decoder, TH_DECCTL_SET_PPLEVEL, &s.ppLevel, sizeof s.ppLevel);
                s.ppChange = 0;
            }
            // Header packets come round again after a rewind; their granule position (0) is no frame's.
            const bool header = s.packet.bytes > 0 && (s.packet.packet[0] & 0x80) != 0;
            if (s.packet.granulepos >= 0 && !header) {
                ogg_int64_t position = s.packet.granulepos;
                Theora()->decode_ctl(s.decoder, TH_DECCTL_SET_GRANPOS, &position, sizeof position);
            }
            s.decision = State::kUndecided;
            const int decoded = Theora()->decode_packetin(s.decoder, &s.packet, &s.granule);
            if (decoded < 0) continue;
            // A frame the stream repeats (an empty packet) comes without stripes.
            const bool repeat = decoded == TH_DUPFRAME;
            const bool converted = s.decision != State::kUndecided;
            if (frameShown()) {
                const bool repeatsShown = repeat && s.previousShown;
                if (!converted && !repeatsShown) {
                    th_ycbcr_buffer yuv;
                    if (Theora()->decode_ycbcr_out(s.decoder, yuv) != 0) {
                        s.previousShown = false;
                        continue;
                    }
                    Stripes::Convert(*this, yuv, 0, pictureHeight_);
                }
                s.previousShown = true;
                startTime = Theora()->granule_time(s.decoder, s.granule) - frameDuration_;
                frameNumber = int32_t(uint64_t(Theora()->granule_frame(s.decoder, s.granule)));
                return repeatsShown ? kFrameRepeated : kFrameDecoded;
            }
            // Too late to be shown: dropped, and the decoder gives up one step of filtering.
            s.previousShown = false;
            s.ppChange = s.ppLevel > 0 ? -1 : 0;
        }
        s.drained = true;
        // Pages already buffered come before more data: the end of the file may have been read during the
        // header scan, and its frames still have to be decoded.
        if (takePages()) continue;
        if (readData() == 0) return kEndOfData;
        takePages();
    }
}

void KVideoDecoder::convertFrame(const Planes &p, int offsetX, int offsetY, int width, int height,
                                 uint32_t *pixels) {
    convertRows(p, offsetX, offsetY, width, height, 0, height, pixels);
}

void KVideoDecoder::convertRows(const Planes &p, int offsetX, int offsetY, int width, int height,
                                int firstRow, int endRow, uint32_t *pixels) {
    // Subsampling as the planes show it: halved chroma for 4:2:0 (both), 4:2:2 (across), none for 4:4:4.
    const int shiftX = p.cWidth < p.yWidth ? 1 : 0;
    const int shiftY = p.cHeight < p.yHeight ? 1 : 0;
    const size_t stride = size_t(width);
    width = std::min(width, p.yWidth - offsetX);
    endRow = std::min({endRow, height, p.yHeight - offsetY});
    if (width <= 0 || firstRow >= endRow) return;
    // The row kernel takes the chroma sample of each pair of columns from an even column on: an odd first
    // column has its sample alone, and columns past the last sample take the last one, a pixel at a time.
    const int lead = std::min(width, offsetX & shiftX);
    const int body = std::max(lead, std::min(width, (p.cWidth << shiftX) - offsetX));
    for (int y = std::max(firstRow, 0); y < endRow; ++y) {
        const int ly = offsetY + y, cy = std::min(ly >> shiftY, p.cHeight - 1);
        // The next row takes the same chroma row when the chroma is halved downwards and this row is even
        // (or both lie past the last chroma row): one pass converts both.
        const bool pair = y + 1 < endRow && std::min((ly + 1) >> shiftY, p.cHeight - 1) == cy;
        const unsigned char *luma = p.y + ptrdiff_t(ly) * p.yStride + offsetX;
        const unsigned char *luma2 = pair ? luma + p.yStride : nullptr;
        const unsigned char *cb = p.cb + ptrdiff_t(cy) * p.cStride, *cr = p.cr + ptrdiff_t(cy) * p.cStride;
        uint32_t *out = pixels + size_t(y) * stride;
        uint32_t *out2 = pair ? out + stride : nullptr;
        const auto at = [](auto *row, int x) { return row ? row + x : nullptr; };
        for (int x = 0; x < width; ++x) {
            if (x == lead) {
                const int cx = (offsetX + lead) >> shiftX;
                Host::SoftKernels::VideoRows(luma + lead, at(luma2, lead), cb + cx, cr + cx, shiftX, body - lead,
                                             out + lead, at(out2, lead));
                x = body;
                if (x >= width) break;
            }
            const int cx = std::min((offsetX + x) >> shiftX, p.cWidth - 1);
            Host::SoftKernels::VideoRows(luma + x, at(luma2, x), cb + cx, cr + cx, 0, 1, out + x, at(out2, x));
        }
        if (pair) ++y;
    }
}

void KVideoDecoder::rewind() {
    State &s = *state_;
    if (fromMemory_) {
        readPosition_ = 0;
    } else if (reader_->seekStream(K_SEEK_SET, 0) == K_RES_OK) {
        streamPosition_ = 0;
    }
    if (s.decoder) {
        // The granule position the first frame decodes to: frames count from 1 from bitstream 3.2.1 on.
        // Position 0 would number the frames from -1 and show each one a frame early.
        const th_info &info = s.info;
        const bool countsFromOne =
            info.version_major > 3 ||
            (info.version_major == 3 &&
             (info.version_minor > 2 || (info.version_minor == 2 && info.version_subminor >= 1)));
        ogg_int64_t first = countsFromOne ? ogg_int64_t(1) << info.keyframe_granule_shift : 0;
        Theora()->decode_ctl(s.decoder, TH_DECCTL_SET_GRANPOS, &first, sizeof first);
    }
    // The header pages come round again; the decoder rejects their packets.
    if (s.syncSet) ogg_sync_reset(&s.sync);
    if (s.streamSet) ogg_stream_reset(&s.stream);
    s.drained = true;
    s.previousShown = false;
}

void KVideoDecoder::release() {
    State &s = *state_;
    if (s.streamSet) ogg_stream_clear(&s.stream);
    if (s.decoder) Theora()->decode_free(s.decoder);
    s.decoder = nullptr;
    if (s.setup) Theora()->setup_free(s.setup);
    s.setup = nullptr;
    if (s.infoSet) {
        Theora()->comment_clear(&s.comment);
        Theora()->info_clear(&s.info);
    }
    if (s.syncSet) ogg_sync_clear(&s.sync);
    s.streamSet = s.infoSet = s.syncSet = false;
    s.headers = 0;
    s.drained = true;
    pictureWidth_ = pictureHeight_ = offsetX_ = offsetY_ = 0;
    preloaded_.clear();
    preloaded_.shrink_to_fit();
    fromMemory_ = false;
    readPosition_ = 0;
}
