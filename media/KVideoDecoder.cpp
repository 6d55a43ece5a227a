#include "media/KVideoDecoder.h"

#include "platform/KLog.h"
#include "platform/KResource.h"

#include <theora/theora.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kChunk = 4096;

// Chroma contributions in 16.16 fixed point, rounded half up: (i - 128) x step / 65536. The red step is
// the video's own (nearly the blue one), and luma is used as stored, without range expansion.
constexpr std::array<int32_t, 256> ColourTable(int32_t step) {
    std::array<int32_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = ((i - 128) * step + 32768) >> 16;
    return table;
}
constexpr std::array<int32_t, 256> kRedFromCr = ColourTable(113443);
constexpr std::array<int32_t, 256> kGreenFromCr = ColourTable(45744);
constexpr std::array<int32_t, 256> kGreenFromCb = ColourTable(22020);
constexpr std::array<int32_t, 256> kBlueFromCb = ColourTable(113508);

inline uint32_t Clamp(int32_t value) {
    return uint32_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

struct KVideoDecoder::State {
    ogg_sync_state sync;
    ogg_page page;
    ogg_packet packet;
    ogg_stream_state stream;
    theora_info info;
    theora_comment comment;
    theora_state decoder;
    bool syncSet = false, streamSet = false, infoSet = false, decoderSet = false;
    int headers = 0;
    int ppLevel = 0, ppMax = 0, ppChange = 0;
    bool drained = true;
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
    theora_info_init(&s.info);
    theora_comment_init(&s.comment);
    s.infoSet = true;
    s.headers = 0;
    s.ppLevel = s.ppMax = s.ppChange = 0;
    latestFrameEnd_ = 0;
}

KVideoDecoder::HeaderResult KVideoDecoder::scanHeaders(const char *name) {
    State &s = *state_;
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
                theora_decode_header(&s.info, &s.comment, &s.packet) >= 0) {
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
            if (got < 0 || theora_decode_header(&s.info, &s.comment, &s.packet) < 0) {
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

bool KVideoDecoder::startDecoding(const char *name) {
    State &s = *state_;
    const theora_info &info = s.info;
    // The picture is the frame_width x frame_height region at the offset of the coded width x height.
    if (info.width == 0 || info.height == 0 || info.width > kMaxFrameSide || info.height > kMaxFrameSide ||
        info.frame_width == 0 || info.frame_height == 0 || info.offset_x + info.frame_width > info.width ||
        info.offset_y + info.frame_height > info.height || info.fps_numerator == 0 ||
        info.fps_denominator == 0) {
        KLog::write("KVideo: %s: frame size %ux%u not supported, ERROR", name, info.width, info.height);
        return false;
    }
    if (theora_decode_init(&s.decoder, &s.info) != 0) {
        KLog::write("KVideo: %s: couldn't set up the Theora decoder, ERROR", name);
        return false;
    }
    s.decoderSet = true;
    if (info.pixelformat != OC_PF_420 && info.pixelformat != OC_PF_422 && info.pixelformat != OC_PF_444)
        KLog::write("KVideo: %s: chroma sampling unknown, WARNING", name);
    if (info.frame_width != info.width || info.frame_height != info.height)
        KLog::write("KVideo: %s: frame content is %dx%d with offset (%d,%d).", name, int(info.frame_width),
                    int(info.frame_height), int(info.offset_x), int(info.offset_y));
    if (info.colorspace != OC_CS_UNSPECIFIED && info.colorspace != OC_CS_ITU_REC_470M &&
        info.colorspace != OC_CS_ITU_REC_470BG)
        KLog::write("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", name,
                    int(info.colorspace));
    pictureWidth_ = int(info.frame_width);
    pictureHeight_ = int(info.frame_height);
    offsetX_ = int(info.offset_x);
    offsetY_ = int(info.offset_y);
    frameDuration_ = double(info.fps_denominator) / double(info.fps_numerator);

    theora_control(&s.decoder, TH_DECCTL_GET_PPLEVEL_MAX, &s.ppMax, sizeof s.ppMax);
    s.ppLevel = s.ppMax;
    theora_control(&s.decoder, TH_DECCTL_SET_PPLEVEL, &s.ppLevel, sizeof s.ppLevel);
    s.ppChange = 0;
    return true;
}

KVideoDecoder::FrameResult KVideoDecoder::decodeFrame(const std::atomic<double> &currentTime,
                                                      uint32_t *pixels, double &startTime,
                                                      int32_t &frameNumber) {
    State &s = *state_;
    for (;;) {
        while (s.streamSet && s.decoderSet && ogg_stream_packetout(&s.stream, &s.packet) > 0) {
            if (s.ppChange != 0) {
                s.ppLevel += s.ppChange;
                theora_control(&s.decoder, TH_DECCTL_SET_PPLEVEL, &s.ppLevel, sizeof s.ppLevel);
                s.ppChange = 0;
            }
            // Header packets come round again after a rewind; their granule position (0) is no frame's.
            const bool header = s.packet.bytes > 0 && (s.packet.packet[0] & 0x80) != 0;
            if (s.packet.granulepos >= 0 && !header) {
                ogg_int64_t position = s.packet.granulepos;
                theora_control(&s.decoder, TH_DECCTL_SET_GRANPOS, &position, sizeof position);
            }
            if (theora_decode_packetin(&s.decoder, &s.packet) != 0) continue;
            const double end = theora_granule_time(&s.decoder, s.decoder.granulepos);
            if (end > latestFrameEnd_.load()) latestFrameEnd_ = end;
            if (end >= currentTime.load()) {
                yuv_buffer yuv;
                if (theora_decode_YUVout(&s.decoder, &yuv) != 0) continue;
                const Planes planes = {yuv.y,        yuv.u,        yuv.v,         yuv.y_width,  yuv.y_height,
                                       yuv.y_stride, yuv.uv_width, yuv.uv_height, yuv.uv_stride};
                convertFrame(planes, offsetX_, offsetY_, pictureWidth_, pictureHeight_, pixels);
                startTime = end - frameDuration_;
                frameNumber = int32_t(uint64_t(theora_granule_frame(&s.decoder, s.decoder.granulepos)));
                return kFrameDecoded;
            }
            // Too late to be shown: dropped, and the decoder gives up one step of filtering.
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

namespace {

// One row of pixels from its luma and the chroma terms of its columns (red, green and blue parts added to
// the luma). The sums are clamped to 0..255: in vector form by the saturating pack, which gives the same
// bytes as the scalar clamp.
void ConvertRow(const unsigned char *luma, const int16_t *red, const int16_t *green, const int16_t *blue,
                int width, uint32_t *out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= width; x += 8) {
        const __m128i l =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(luma + x)), zero);
        const __m128i r = _mm_add_epi16(l, _mm_loadu_si128(reinterpret_cast<const __m128i *>(red + x)));
        const __m128i g = _mm_add_epi16(l, _mm_loadu_si128(reinterpret_cast<const __m128i *>(green + x)));
        const __m128i b = _mm_add_epi16(l, _mm_loadu_si128(reinterpret_cast<const __m128i *>(blue + x)));
        const __m128i rg = _mm_unpacklo_epi8(_mm_packus_epi16(r, r), _mm_packus_epi16(g, g));
        const __m128i b0 = _mm_unpacklo_epi8(_mm_packus_epi16(b, b), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_unpacklo_epi16(rg, b0));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x + 4), _mm_unpackhi_epi16(rg, b0));
    }
#endif
    for (; x < width; ++x) {
        const int32_t l = luma[x];
        out[x] = Clamp(l + red[x]) | Clamp(l + green[x]) << 8 | Clamp(l + blue[x]) << 16;
    }
}

} // namespace

void KVideoDecoder::convertFrame(const Planes &p, int offsetX, int offsetY, int width, int height,
                                 uint32_t *pixels) {
    // Subsampling as the planes show it: halved chroma for 4:2:0 (both), 4:2:2 (across), none for 4:4:4.
    const int shiftX = p.cWidth < p.yWidth ? 1 : 0;
    const int shiftY = p.cHeight < p.yHeight ? 1 : 0;
    const size_t stride = size_t(width);
    width = std::min(width, p.yWidth - offsetX);
    height = std::min(height, p.yHeight - offsetY);
    if (width <= 0 || height <= 0) return;
    // The chroma terms of a chroma row, one per picture column, serve every luma row that shares it.
    std::vector<int16_t> terms(size_t(width) * 3);
    int16_t *red = terms.data(), *green = red + width, *blue = green + width;
    int termsRow = -1;
    for (int y = 0; y < height; ++y) {
        const int ly = offsetY + y, cy = std::min(ly >> shiftY, p.cHeight - 1);
        if (cy != termsRow) {
            termsRow = cy;
            const unsigned char *rowCb = p.cb + ptrdiff_t(cy) * p.cStride;
            const unsigned char *rowCr = p.cr + ptrdiff_t(cy) * p.cStride;
            for (int x = 0; x < width; ++x) {
                const int cx = std::min((offsetX + x) >> shiftX, p.cWidth - 1);
                const size_t cb = rowCb[cx], cr = rowCr[cx];
                red[x] = int16_t(kRedFromCr[cr]);
                green[x] = int16_t(-kGreenFromCb[cb] - kGreenFromCr[cr]);
                blue[x] = int16_t(kBlueFromCb[cb]);
            }
        }
        ConvertRow(p.y + ptrdiff_t(ly) * p.yStride + offsetX, red, green, blue, width,
                   pixels + size_t(y) * stride);
    }
}

void KVideoDecoder::rewind() {
    State &s = *state_;
    if (fromMemory_) {
        readPosition_ = 0;
    } else if (reader_->seekStream(K_SEEK_SET, 0) == K_RES_OK) {
        streamPosition_ = 0;
    }
    if (s.decoderSet) {
        // The granule position the first frame decodes to: frames count from 1 from bitstream 3.2.1 on.
        // Position 0 would number the frames from -1 and show each one a frame early.
        const theora_info &info = s.info;
        const bool countsFromOne =
            info.version_major > 3 ||
            (info.version_major == 3 &&
             (info.version_minor > 2 || (info.version_minor == 2 && info.version_subminor >= 1)));
        ogg_int64_t first = countsFromOne ? ogg_int64_t(1) << theora_granule_shift(&s.info) : 0;
        theora_control(&s.decoder, TH_DECCTL_SET_GRANPOS, &first, sizeof first);
    }
    // The header pages come round again; the decoder rejects their packets.
    if (s.syncSet) ogg_sync_reset(&s.sync);
    if (s.streamSet) ogg_stream_reset(&s.stream);
    s.drained = true;
}

void KVideoDecoder::release() {
    State &s = *state_;
    if (s.streamSet) ogg_stream_clear(&s.stream);
    if (s.decoderSet) theora_clear(&s.decoder);
    if (s.infoSet) {
        theora_comment_clear(&s.comment);
        theora_info_clear(&s.info);
    }
    if (s.syncSet) ogg_sync_clear(&s.sync);
    s.streamSet = s.decoderSet = s.infoSet = s.syncSet = false;
    s.headers = 0;
    s.drained = true;
    pictureWidth_ = pictureHeight_ = offsetX_ = offsetY_ = 0;
    preloaded_.clear();
    preloaded_.shrink_to_fit();
    fromMemory_ = false;
    readPosition_ = 0;
}
