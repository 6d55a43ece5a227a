#include "platform/KImageHandlerJpg.h"

#include "platform/KImage.h"
#include "platform/KLog.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <new>

namespace {

// Error manager of one call: a fatal library error returns to the call's recovery point.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf recovery;
};

void onError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    KLog::write("Jpeg: library error: %s", message);
    longjmp(reinterpret_cast<ErrorManager *>(info->err)->recovery, 1);
}

struct MemorySource {
    jpeg_source_mgr pub;
    const JOCTET *data;
    size_t length;
};

const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr info) {
    auto *src = reinterpret_cast<MemorySource *>(info->src);
    src->pub.next_input_byte = src->data;
    src->pub.bytes_in_buffer = src->length;
}

// Called only when the data has run out: a cut picture ends with a made-up end marker and decodes as
// far as its data goes.
boolean fillInputBuffer(j_decompress_ptr info) {
    std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = endOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    while (size_t(count) > info->src->bytes_in_buffer) {
        count -= long(info->src->bytes_in_buffer);
        fillInputBuffer(info);
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

struct MemoryDestination {
    jpeg_destination_mgr pub;
    JOCTET *buffer;
    size_t length;
};

void initDestination(j_compress_ptr info) {
    auto *dest = reinterpret_cast<MemoryDestination *>(info->dest);
    if (!dest->buffer) {
        std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
        ERREXIT(info, JERR_BUFFER_SIZE);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->length;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    std::fputs("jmem_dest: empty_output_buffer: buffer should not ever be full\n", stderr);
    ERREXIT(info, JERR_BUFFER_SIZE);
    return FALSE;
}

void termDestination(j_compress_ptr info) {
    auto *dest = reinterpret_cast<MemoryDestination *>(info->dest);
    std::fprintf(stderr, "jmem_dest: term_destination: datacount %li\n",
                 long(dest->length - dest->pub.free_in_buffer));
}

} // namespace

// Makes the decompressor read from memory. The record comes from the library's permanent pool once
// per decompressor and is reused by later calls.
static void jpeg_memory_src(j_decompress_ptr info, const unsigned char *data, size_t length) {
    if (!info->src)
        info->src = static_cast<jpeg_source_mgr *>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(MemorySource)));
    auto *src = reinterpret_cast<MemorySource *>(info->src);
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
    src->data = data;
    src->length = length;
}

// Makes the compressor write into the given, already allocated memory.
static void jpeg_memory_dest(j_compress_ptr info, unsigned char *buffer, size_t length) {
    if (!buffer) {
        std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
        ERREXIT(info, JERR_BUFFER_SIZE);
    }
    if (!info->dest)
        info->dest = static_cast<jpeg_destination_mgr *>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    auto *dest = reinterpret_cast<MemoryDestination *>(info->dest);
    dest->pub.init_destination = initDestination;
    dest->pub.empty_output_buffer = emptyOutputBuffer;
    dest->pub.term_destination = termDestination;
    dest->buffer = buffer;
    dest->length = length;
}

namespace {

// The decode proper. Kept apart from anything with a destructor, since a library error jumps back
// into it; what it allocated is reached through the call record.
struct DecodeCall {
    jpeg_decompress_struct info;
    ErrorManager error;
    uint32_t *pixels = nullptr;
};

bool runDecode(DecodeCall &call, const unsigned char *data, size_t size, KImage *out) {
    jpeg_decompress_struct &info = call.info;
    info.err = jpeg_std_error(&call.error.pub);
    call.error.pub.error_exit = onError;
    if (setjmp(call.error.recovery)) {
        delete[] call.pixels;
        call.pixels = nullptr;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_memory_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Huffman coding spends at least a bit on each 8 x 8 block (a progressive first scan), so a file
    // holds at most 512 pixels a byte; arithmetic coding can do better, and gets a far looser bound. A
    // truncated file decodes as far as its data goes, but a picture its bytes could never have held
    // would only cost the time and memory of a whole picture made up.
    const uint64_t pixels = uint64_t(info.image_width) * info.image_height;
    if (!KImageHandler::checkSize("Jpeg", info.image_width, info.image_height) ||
        !KImageHandler::checkBacked("Jpeg", info.image_width, info.image_height,
                                    pixels / (info.arith_code ? 8192 : 512), size)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The library widens grey and colour samples to red, green, blue and an opaque alpha itself, the
    // same samples its plain RGB output gives, so rows land in the pixels directly.
    const bool known = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
                       info.jpeg_color_space == JCS_RGB;
    if (known) info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const int components = known ? (info.jpeg_color_space == JCS_GRAYSCALE ? 1 : 3) : info.output_components;
    if (components != 1 && components != 3) {
        KLog::write("Jpeg: unsupported number of color components (%d)", components);
        jpeg_destroy_decompress(&info);
        return false;
    }
    call.pixels = KImage::allocPixelsToFill(int32_t(info.output_width), int32_t(info.output_height));
    if (!call.pixels) {
        KLog::write("Jpeg: not enough memory for %ux%u pixels", info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(call.pixels + size_t(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out->adopt(int32_t(info.output_width), int32_t(info.output_height), false, call.pixels);
    call.pixels = nullptr;
    jpeg_destroy_decompress(&info);
    return true;
}

struct EncodeCall {
    jpeg_compress_struct info;
    ErrorManager error;
    unsigned char *buffer = nullptr;
};

bool runEncode(EncodeCall &call, unsigned char **outData, size_t *outSize, const KImage *in, int quality) {
    jpeg_compress_struct &info = call.info;
    info.err = jpeg_std_error(&call.error.pub);
    // A library error while encoding is logged and fails the call, like one while decoding.
    call.error.pub.error_exit = onError;
    if (setjmp(call.error.recovery)) {
        delete[] call.buffer;
        call.buffer = nullptr;
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    const size_t length = size_t(in->width) * size_t(in->height) * 6 + 4096;
    call.buffer = new (std::nothrow) unsigned char[length];
    jpeg_memory_dest(&info, call.buffer, length);
    info.image_width = JDIMENSION(in->width);
    info.image_height = JDIMENSION(in->height);
    // Red, green, blue taken straight from the pixels; the alpha byte is skipped by the library.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(in->pixels + size_t(info.next_scanline) * size_t(in->width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    *outSize = length - info.dest->free_in_buffer;
    *outData = call.buffer;
    call.buffer = nullptr;
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool KImageHandlerJpg::decode(const unsigned char *data, size_t size, KImage *out) {
    DecodeCall call{};
    return runDecode(call, data, size, out);
}

bool KImageHandlerJpg::encode(unsigned char **outData, size_t *outSize, KImage *in, int quality) {
    if (!checkEncodable("Jpeg", in)) return false;
    EncodeCall call{};
    return runEncode(call, outData, outSize, in, quality);
}
