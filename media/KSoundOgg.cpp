/*
 * Decodes Ogg Vorbis from a block of memory by giving vorbisfile callbacks that read, seek and
 * tell within that block. open builds a Decoder and keeps it only once the stream and its format
 * are accepted, so a non-null decoder means there is a stream to read. read and rewind move
 * through that one stream, while decodeWhole runs a decoder of its own and gathers the PCM. The
 * bytes are not copied, so they must stay in place until close.
 */
#include "media/KSoundOgg.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The memory reader behind the decoder's four callbacks.
struct KSoundOgg::Decoder {
    OggVorbis_File file{};
    const uint8_t *data = nullptr;
    size_t size = 0;
    size_t position = 0;
    int channels = 0;
    long rate = 0;

    static size_t Read(void *destination, size_t elementSize, size_t count, void *source) {
        auto *self = static_cast<Decoder *>(source);
        if (elementSize == 0 || count == 0) return 0;
        const size_t wanted = elementSize * count < elementSize ? SIZE_MAX : elementSize * count;
        // Near the end fewer bytes are copied: with 100 left, a request for 4096 returns 100 and
        // the next one returns 0.
        const size_t n = std::min(wanted, self->size - self->position);
        std::memcpy(destination, self->data + self->position, n);
        self->position += n;
        return n;
    }

    static int Seek(void *source, ogg_int64_t offset, int whence) {
        auto *self = static_cast<Decoder *>(source);
        long double target = 0;
        if (whence == SEEK_SET)
            target = static_cast<long double>(offset);
        else if (whence == SEEK_CUR)
            target = static_cast<long double>(self->position) + offset;
        else if (whence == SEEK_END)
            target = static_cast<long double>(self->size) + offset;
        // A target outside the data stops at its nearest edge, so position never exceeds size and
        // the subtraction in Read can't wrap.
        target = std::clamp<long double>(target, 0, static_cast<long double>(self->size));
        self->position = static_cast<size_t>(target);
        return 0;
    }

    static long Tell(void *source) { return static_cast<long>(static_cast<Decoder *>(source)->position); }

    static int Close(void *source) {
        static_cast<Decoder *>(source)->position = 0;
        return 0;
    }
};

KSoundOgg::KSoundOgg() = default;

KSoundOgg::~KSoundOgg() {
    close();
}

bool KSoundOgg::open(const uint8_t *data, size_t size) {
    close();
    if (!data || size == 0) return false;
    auto d = std::make_unique<Decoder>();
    d->data = data;
    d->size = size;
    const ov_callbacks callbacks = {&Decoder::Read, &Decoder::Seek, &Decoder::Close, &Decoder::Tell};
    if (ov_open_callbacks(d.get(), &d->file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info *info = ov_info(&d->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        // The stream is already open here, so vorbisfile's own storage has to be freed before d
        // goes away.
        ov_clear(&d->file);
        return false;
    }
    d->channels = info->channels;
    d->rate = info->rate;
    // Only the owning pointer moves; the Decoder keeps its address, which vorbisfile holds as its
    // data source.
    decoder = std::move(d);
    return true;
}

void KSoundOgg::close() {
    if (!decoder) return;
    ov_clear(&decoder->file);
    decoder.reset();
}

bool KSoundOgg::isOpen() const {
    return decoder != nullptr;
}

int KSoundOgg::channels() const {
    return decoder ? decoder->channels : 0;
}

long KSoundOgg::samplesPerSecond() const {
    return decoder ? decoder->rate : 0;
}

long KSoundOgg::read(uint8_t *destination, int bytes) {
    if (!decoder) return -1;
    if (bytes <= 0) return 0;
    int section = 0;
    // 16-bit signed little-endian, whatever the machine.
    return ov_read(&decoder->file, reinterpret_cast<char *>(destination), bytes, 0, 2, 1, &section);
}

bool KSoundOgg::rewind() {
    return decoder && ov_time_seek(&decoder->file, 0.0) == 0;
}

bool KSoundOgg::decodeWhole(const uint8_t *data, size_t size, uint32_t blockBytes, uint32_t maxBytes,
                            std::vector<uint8_t> &pcm, int &channels, long &samplesPerSecond) {
    pcm.clear();
    KSoundOgg ogg;
    if (blockBytes == 0 || !ogg.open(data, size)) return false;
    channels = ogg.channels();
    samplesPerSecond = ogg.samplesPerSecond();
    std::vector<uint8_t> block(blockBytes);
    for (;;) {
        uint32_t filled = 0;
        long n = 0;
        // One ov_read may give less than asked, so a block is filled over several calls. With
        // blocks of 4096, 10000 bytes of PCM are added as 4096, 4096 and 1808.
        while (filled < blockBytes &&
               (n = ogg.read(block.data() + filled, static_cast<int>(blockBytes - filled))) > 0)
            filled += static_cast<uint32_t>(n);
        // The limit is checked before the block is added. After this failure channels and
        // samplesPerSecond stay set.
        if (n < 0 || pcm.size() + filled > maxBytes) {
            pcm.clear();
            return false;
        }
        pcm.insert(pcm.end(), block.begin(), block.begin() + filled);
        if (n == 0) return true;
    }
}
