/*
 * Converts between wide strings and UTF-8 so that any byte string survives the way to wide and
 * back. Utf8ToWide hides each byte it can't decode in a lone low surrogate, and WideToUtf8 turns
 * that surrogate into the same byte again; the two ranges must therefore stay in step.
 */
#include "host/HostUtf8.h"

#include <cstdint>

namespace Host {

std::string WideToUtf8(const std::wstring &text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        // Tested before the general surrogate case below, which would replace it: U+DCE9 gives the
        // byte 0xE9.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(static_cast<char>(c - 0xDC00));
            continue;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 becomes 0xC3 0xA9: the top bits 3 go into the lead byte, the low six bits
            // 0x29 into the next.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring Utf8ToWide(const std::string &text) {
    std::wstring out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t c = 0, minimum = 0;
        // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values beyond
        // U+10FFFF, so both leave length at 0.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        // The length is checked first, so the loop can't read past the end of the text.
        bool valid = length > 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            const uint8_t b = static_cast<uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms fail the minimum: E0 80 80 gives 0, below 0x800. Encoded surrogates are
        // refused too, so U+DC80..U+DCFF in the result can only mean stray bytes.
        valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (valid) {
            out.push_back(static_cast<wchar_t>(c));
            i += length;
        } else {
            // One byte is consumed, not the whole failed sequence, so decoding resumes at the very
            // next byte.
            out.push_back(static_cast<wchar_t>(0xDC00 + lead));
            ++i;
        }
    }
    return out;
}

} // namespace Host
