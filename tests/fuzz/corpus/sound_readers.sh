#!/usr/bin/env bash
# Regenerates the corpora of the wav_reader and ogg_reader fuzz targets: small WAV files (each kind of
# chunk layout and format the reader meets) and Ogg Vorbis files made with libvorbisenc.
#   bash tests/fuzz/corpus/sound_readers.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/make.cpp" <<'CPP'
#include <vorbis/vorbisenc.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
static void put16(std::string &o, unsigned v) { o += char(v & 255); o += char((v >> 8) & 255); }
static void put32(std::string &o, unsigned v) { put16(o, v & 65535); put16(o, v >> 16); }
static void save(const std::string &path, const std::string &b) {
    FILE *f = std::fopen(path.c_str(), "wb"); std::fwrite(b.data(), 1, b.size(), f); std::fclose(f);
}
static std::string wav(int tag, int ch, int bits, int rate, const std::string &pcm, const std::string &extra) {
    std::string b = "WAVEfmt ";
    put32(b, 16); put16(b, tag); put16(b, ch); put32(b, rate); put32(b, rate * ch * bits / 8);
    put16(b, ch * bits / 8); put16(b, bits);
    b += extra + "data"; put32(b, pcm.size()); b += pcm;
    std::string o = "RIFF"; put32(o, b.size()); return o + b;
}
static std::string ogg(int ch, int frames, float quality) {
    vorbis_info vi; vorbis_info_init(&vi); vorbis_encode_init_vbr(&vi, ch, 22050, quality);
    vorbis_comment vc; vorbis_comment_init(&vc);
    vorbis_dsp_state vd; vorbis_analysis_init(&vd, &vi);
    vorbis_block vb; vorbis_block_init(&vd, &vb);
    ogg_stream_state os; ogg_stream_init(&os, 7);
    ogg_packet h0, h1, h2; vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0); ogg_stream_packetin(&os, &h1); ogg_stream_packetin(&os, &h2);
    std::string out; ogg_page og;
    auto pages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append((char *)og.header, og.header_len); out.append((char *)og.body, og.body_len);
        }
    };
    pages(true);
    float **buf = vorbis_analysis_buffer(&vd, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < ch; ++c) buf[c][i] = 0.5f * std::sin(i * 0.05f * (c + 1));
    vorbis_analysis_wrote(&vd, frames);
    vorbis_analysis_wrote(&vd, 0);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr); vorbis_bitrate_addblock(&vb);
        ogg_packet op;
        while (vorbis_bitrate_flushpacket(&vd, &op)) { ogg_stream_packetin(&os, &op); pages(false); }
    }
    pages(true);
    ogg_stream_clear(&os); vorbis_block_clear(&vb); vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc); vorbis_info_clear(&vi);
    return out;
}
int main(int, char **argv) {
    const std::string w = std::string(argv[1]) + "/", o = std::string(argv[2]) + "/";
    std::string pcm16, pcm8;
    for (int i = 0; i < 64; ++i) { put16(pcm16, unsigned(short(std::sin(i * 0.3) * 20000))); pcm8 += char(128 + i); }
    save(w + "pcm16_stereo.wav", wav(1, 2, 16, 44100, pcm16, ""));
    save(w + "pcm8_mono.wav", wav(1, 1, 8, 11025, pcm8, ""));
    save(w + "odd_chunk.wav", wav(1, 1, 16, 22050, pcm16, std::string("LIST\x05\0\0\0abcde\0", 14)));
    save(w + "float.wav", wav(3, 1, 32, 44100, pcm16, ""));
    std::string t = wav(1, 2, 16, 44100, pcm16, ""); save(w + "truncated.wav", t.substr(0, t.size() - 40));
    std::string nd = wav(1, 2, 16, 44100, "", ""); save(w + "no_data.wav", nd.substr(0, 36));
    std::string huge = wav(1, 2, 16, 44100, pcm16, ""); huge[4] = huge[5] = huge[6] = huge[7] = char(0xff);
    huge[40] = huge[41] = huge[42] = huge[43] = char(0xff); save(w + "huge_lengths.wav", huge);
    save(o + "mono.ogg", ogg(1, 3000, 0.0f));
    save(o + "stereo.ogg", ogg(2, 2000, 0.0f));
    std::string cut = ogg(1, 3000, 0.0f); save(o + "truncated.ogg", cut.substr(0, cut.size() * 2 / 3));
    std::string bad = ogg(1, 3000, 0.0f); for (size_t i = bad.size() / 2; i < bad.size(); i += 37) bad[i] ^= 0x5a;
    save(o + "corrupt.ogg", bad);
    save(o + "headers_only.ogg", cut.substr(0, 200));
    return 0;
}
CPP
c++ -std=c++20 -O1 "$work/make.cpp" -o "$work/make" $(pkg-config --cflags --libs vorbisenc vorbis ogg) -lm
mkdir -p "$here/wav_reader" "$here/ogg_reader"
"$work/make" "$here/wav_reader" "$here/ogg_reader"
