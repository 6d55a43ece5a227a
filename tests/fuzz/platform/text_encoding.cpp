// Fuzz target for the text-encoding decoders and the line layout: the first byte picks the encoding
// (values beyond 5 included), the rest is the text. Decodes forward and backward, counts, re-encodes
// and lays the text out through a fixed-width face in every alignment.
#include "platform/KTextEncoding.h"
#include "platform/KTextLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Widths and offsets depend only on the character's value, so the same input always lays out
// alike. Some characters get width 0 before spacing: 65 % 13 is 0, while 66 gives 1.
class Face : public KTextLayoutFace {
public:
    // The text is read as 32-bit units up to a zero unit. Spacing is added per character before
    // scaling: characters 66 and 67 at spacing 1 and scale 0.5 give (2 + 3) * 0.5 = 2.5.
    float getStringWidth(const void *text, float spacing, float scale, long) override {
        float sum = 0;
        for (const uint32_t *p = static_cast<const uint32_t *>(text); *p; ++p)
            sum += getCharWidth(*p, spacing);
        return sum * scale;
    }
    float getCharWidth(uint32_t c, float spacing) override { return c ? float(c % 13) + spacing : 0; }
    float getCharXOffset(uint32_t c) override { return float(c % 3); }
    void drawStringFromLeft(const void *, int, int, float, long) override {}
    void drawStringClipped(const void *, int, int, int, int, int, int, float, long, KTextCursorCallback,
                           void *, long) override {}
    bool getCharPositionF(const void *, float x, float, float, float, long, float *left, float *right,
                          long) override {
        *left = *right = x;
        return true;
    }
    long hitTestCharF(const void *, float, float, float, float, float, bool, long) override { return 0; }
    void setExtraSpaceWidth(float) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    // Gives 0 to 6, so 6 is the one value beyond 5.
    const long encoding = data[0] % 7;
    std::vector<unsigned char> text(data + 1, data + size);
    text.resize(text.size() + 8, 0); // a zero unit ends the text in every encoding
    const int unit = KTextCodec::unitSize(encoding);
    // Whole units only: 7 text bytes at unit size 2 give 3, and the padding completes the odd
    // byte. A unit size of 0 gives 0, which still lets the loop below decode once.
    const long units = unit ? long(size - 1) / unit : 0;

    long encodingFound = 0;
    KTextCodec::detectEncoding(text.data(), long(size - 1), encodingFound);

    std::vector<uint32_t> chars;
    long index = 0;
    while (index <= units) {
        const long before = index;
        const uint32_t c = KTextCodec::decodeChar(encoding, text.data(), index, true);
        if (c == 0) break;
        if (index <= before) __builtin_trap(); // every character moves forward
        chars.push_back(c);
    }
    // Walks back from where the forward pass stopped. Each step must lower the index without
    // passing 0, which also ensures that the loop ends.
    while (index > 0) {
        const long before = index;
        KTextCodec::decodeChar(encoding, text.data(), index, false);
        if (index >= before || index < 0) __builtin_trap();
    }
    KTextCodec::countChars(encoding, text.data());

    // Room for four bytes per character plus one more unit: 3 characters get 16 bytes.
    std::vector<unsigned char> encoded(chars.size() * 4 + 4);
    long count = 0;
    for (uint32_t c : chars)
        KTextCodec::encodeChar(count, c, encoding, encoded.data());
    // The count is in units, so it is turned into bytes before it is compared; a unit size of 0
    // counts as one byte.
    if (count * (unit ? unit : 1) > long(encoded.size())) __builtin_trap();

    Face face;
    KTextLayoutPlaces places;
    for (long alignment = 0; alignment <= 5; ++alignment) {
        for (long mode = 0; mode <= 5; ++mode) {
            // Set again for each of the 36 combinations, like the places, so that all start alike.
            // It runs from 0 to 16 whatever the text's length, so it can lie past the end.
            long charIndex = long(size % 17);
            places.left = 5;
            places.top = 30;
            KTextLayout::layoutLines(&face, encoding, text.data(), 0, 0, float(size % 97), 100, alignment, 1,
                                     2, 0.5f, 12, 3, mode, charIndex, nullptr, nullptr, places);
        }
    }
    return 0;
}
