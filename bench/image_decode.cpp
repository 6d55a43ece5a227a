// Decoding PNG and JPEG pictures through the system's codecs (KImage::decodeFromMemory) against plain
// libpng and libjpeg-turbo on the same files, made here: a 1024x768 picture with smooth areas and fine
// detail, as PNG (opaque and with alpha) and as JPEG. Both sides write 8-bit RGBA pixels into a fresh
// buffer. Ratios: the library's time over the system's, medians of interleaved repetitions
// ("ratio image_decode_png 1.00").
#include "platform/KImage.h"

#include "bench/BenchTimes.h"

#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// One decoded RGBA picture is 1024 * 768 * 4 = 3,145,728 bytes.
const int kWidth = 1024, kHeight = 768;

// Paints the test picture and returns it encoded in the given format. The noise starts from a
// fixed seed, so each run paints the same pixels.
std::vector<uint8_t> MakeFile(KImageFormat format, bool alpha) {
    KImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.hasAlpha = alpha;
    image.pixels = new uint32_t[size_t(kWidth) * kHeight];
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            noise = noise * 1103515245u + 12345u;
            // Three of the top four bits, so 0 to 7. The sine and cosine terms stay within 28 to
            // 228, so red and green reach at most 235 and need no mask before packing.
            const uint32_t grain = (noise >> 28) & 7;
            const uint32_t r = uint32_t(128 + 100 * std::sin(x * 0.01)) + grain;
            const uint32_t g = uint32_t(128 + 100 * std::cos(y * 0.013)) + grain;
            const uint32_t b = uint32_t((x ^ y) & 0xFF);
            const uint32_t a = alpha ? uint32_t((x + y) & 0xFF) : 255;
            // Red goes in the lowest byte and alpha in the highest. The first pixel has grain 5,
            // red 133, green 233 and blue 0, which packs to 0xFF00E985 when opaque.
            image.pixels[size_t(y) * kWidth + x] = r | (g << 8) | (b << 16) | (a << 24);
        }
    unsigned char *data = nullptr;
    size_t size = 0;
    KImage::encodeToMemory(format, &data, &size, &image);
    // The encoded bytes are copied into the vector, so the encoder's array can be released here
    // with delete[].
    std::vector<uint8_t> file(data, data + size);
    delete[] data;
    return file;
}

// All three files are encoded on the first call and kept until the program ends, so the returned
// references stay valid. An unknown name throws std::out_of_range.
const std::vector<uint8_t> &File(const std::string &name) {
    static std::map<std::string, std::vector<uint8_t>> files = {{"png", MakeFile(K_IMAGE_PNG, false)},
                                                                {"png_alpha", MakeFile(K_IMAGE_PNG, true)},
                                                                {"jpeg", MakeFile(K_IMAGE_JPG, false)}};
    return files.at(name);
}

void System(benchmark::State &state, const std::string &name, KImageFormat format) {
    // Fetched before the loop, so encoding the files is not part of the measured time.
    const std::vector<uint8_t> &file = File(name);
    for (auto _ : state) {
        // A new image for each pass, so its construction and destruction are timed along with the
        // decoding.
        KImage image;
        if (!KImage::decodeFromMemory(format, file.data(), file.size(), &image))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels);
    }
}

// A read position over bytes owned by the caller; pos never passes size.
struct PngSource {
    const uint8_t *data;
    size_t size, pos;
};

void ReadPngBytes(png_structp png, png_bytep to, size_t count) {
    auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids the overflow that pos + count could have. png_error
    // does not return: it jumps to the setjmp in PlainPng.
    if (src->size - src->pos < count) png_error(png, "short");
    std::memcpy(to, src->data + src->pos, count);
    src->pos += count;
}

// libpng as a program would use it for 8-bit RGBA rows.
bool PlainPng(const std::vector<uint8_t> &file, std::vector<uint8_t> &out) {
    PngSource src{file.data(), file.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a fatal error by jumping back here, so this has
    // to be set before the first call that reads the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, ReadPngBytes);
    png_read_info(png, info);
    // These settings bring other PNG layouts to 8-bit RGBA. Expanding turns palette and low-depth
    // gray into full bytes, and the filler adds an alpha of 255 only where the picture has none,
    // so "png_alpha" keeps its own.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has to follow the settings above and precede the reading, so that libpng's row layout
    // matches the 4 bytes a pixel allocated below.
    png_read_update_info(png, info);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    out.resize(size_t(w) * h * 4);
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; y++)
        rows[y] = out.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// libjpeg-turbo writing the same pixels as the system: red, green, blue and an opaque alpha byte.
bool PlainJpeg(const std::vector<uint8_t> &file, std::vector<uint8_t> &out) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default output colour space, so this choice comes after it, and
    // before the start, which fixes output_components at 4.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.resize(size_t(info.output_width) * info.output_height * info.output_components);
    while (info.output_scanline < info.output_height) {
        // output_scanline advances with each row read, so it also gives the place to write: row 2
        // of a 1024-wide picture starts at byte 8192.
        JSAMPROW row = out.data() + size_t(info.output_scanline) * info.output_width * info.output_components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The timing loop shared by both plain decoders, the counterpart of System.
void Library(benchmark::State &state, const std::string &name,
             bool (*decode)(const std::vector<uint8_t> &, std::vector<uint8_t> &)) {
    const std::vector<uint8_t> &file = File(name);
    for (auto _ : state) {
        std::vector<uint8_t> pixels; // a fresh buffer each time, as the system allocates one per picture
        if (!decode(file, pixels)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

int main(int argc, char **argv) {
    // The part after the slash is both the key for File and the name looked up again when the
    // ratios are printed.
    benchmark::RegisterBenchmark("system/png", System, std::string("png"), K_IMAGE_PNG)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("library/png", Library, std::string("png"), PlainPng)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("system/png_alpha", System, std::string("png_alpha"), K_IMAGE_PNG)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("library/png_alpha", Library, std::string("png_alpha"), PlainPng)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("system/jpeg", System, std::string("jpeg"), K_IMAGE_JPG)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("library/jpeg", Library, std::string("jpeg"), PlainJpeg)
        ->Unit(benchmark::kMillisecond);
    const BenchTimes times = RunInterleaved(argc, argv, 5);
    for (const char *name : {"png", "png_alpha", "jpeg"}) {
        const double system = times.Real(std::string("system/") + name),
                     library = times.Real(std::string("library/") + name);
        // A picture without a positive time on both sides gets no ratio, which also keeps the
        // division from a zero divisor.
        if (system <= 0 || library <= 0) continue;
        std::printf("%-10s system %.3f ms, library %.3f ms\n", name, system, library);
        // Above 1 the system's codec is faster: 12 ms for the library against 10 ms for the system
        // gives 1.2.
        PrintRatio(std::string("image_decode_") + name, library / system);
    }
    return 0;
}
