#include "platform/KTextLayout.h"

#include <algorithm>
#include <vector>

namespace {

struct LineStartSymbols {
    uint32_t codes[256];
    long count = 0;

    bool contains(uint32_t c) const { return std::find(codes, codes + count, c) != codes + count; }
};

LineStartSymbols &Symbols() {
    static LineStartSymbols symbols;
    return symbols;
}

// The paragraph being laid out as UTF-32, ended by a zero. It grows with the longest paragraph, so
// no character of a long paragraph is lost.
std::vector<uint32_t> &ParagraphBuffer() {
    thread_local std::vector<uint32_t> buffer;
    return buffer;
}

// The integer part, plus 1 when the fraction is 0.5 or more.
int WholePixels(float x) {
    int whole = int(x);
    if (x - float(whole) >= 0.5f) ++whole;
    return whole;
}

bool BreaksAnywhereAfter(uint32_t c) {
    return c >= 0x1000 && c <= 0xFFFF && c != 0xFEFF;
}

} // namespace

void KTextLayout::setLineStartSymbols(const uint32_t *symbols, long count) {
    LineStartSymbols &table = Symbols();
    table.count = symbols ? std::clamp(count, 0L, 256L) : 0;
    std::copy(symbols, symbols + table.count, table.codes);
}

float KTextLayout::layoutLines(KTextLayoutFace *face, long encoding, const void *text, float leftX,
                               float topY, float rightX, float bottomY, long alignment, int xOffset,
                               int yOffset, float spacing, float lineHeight, float lineSpacing, long mode,
                               long &charIndex, KTextCursorCallback callback, void *callbackData,
                               KTextLayoutPlaces &places) {
    const float width = rightX - leftX;
    const LineStartSymbols &symbols = Symbols();
    std::vector<uint32_t> &buffer = ParagraphBuffer();
    places.found = false;
    float y = topY;
    float widest = 0;
    long textIndex = 0; // units of the encoding
    long charsRead = 0; // characters of the whole text, left-out ones and line feeds included
    bool endOfText = false;

    while (!endOfText) {
        // One paragraph: up to a line feed or the end of the text.
        buffer.clear();
        const long paragraphStart = charsRead;
        for (;;) {
            const uint32_t c = decodeChar(encoding, text, textIndex, true);
            if (c == 0) {
                endOfText = true;
                break;
            }
            ++charsRead;
            if (c == '\n') break;
            if (c < 0x20 || c == 0xFEFF) continue;
            buffer.push_back(c);
        }
        const long count = long(buffer.size());
        buffer.push_back(0);
        uint32_t *chars = buffer.data();

        bool breakAnywhere = alignment == ALIGN_JUSTIFY_ANYWHERE || alignment == ALIGN_JUSTIFY_KEEP_SPACES;
        long lineStart = 0;
        do {
            // Take characters while the line still fits, remembering the latest place to break.
            float sum = -face->getCharXOffset(chars[lineStart]);
            float widestChar = 0;
            long latestBreak = -1;
            long i = lineStart;
            while (i < count && sum <= width) {
                const uint32_t c = chars[i];
                if (c == ' ' || breakAnywhere) latestBreak = i;
                const float w = face->getCharWidth(c, spacing);
                sum += w;
                widestChar = std::max(widestChar, w);
                // A symbol that may not begin a line takes the character before it along.
                if (symbols.count > 0 && sum > width && 2 * widestChar < width && symbols.contains(c) &&
                    i - 1 > lineStart)
                    latestBreak = i - 1;
                if (BreaksAnywhereAfter(c)) breakAnywhere = true;
                ++i;
            }

            long lineEnd = count;
            long next = count;
            const bool restFits = i >= count && sum <= width;
            if (!restFits && latestBreak >= 0) {
                lineEnd = next = latestBreak;
                if (alignment != ALIGN_JUSTIFY_KEEP_SPACES)
                    while (next < count && chars[next] == ' ')
                        ++next;
                // An empty line that skips nothing would come back to the same place.
                if (lineEnd == lineStart && next == lineStart) lineEnd = next = count;
            }
            if (alignment != ALIGN_JUSTIFY_KEEP_SPACES)
                while (lineEnd > lineStart && chars[lineEnd - 1] == ' ')
                    --lineEnd;
            const long lineLength = lineEnd - lineStart;

            // The line is handed to the face in place, terminated for the moment.
            const uint32_t saved = chars[lineEnd];
            chars[lineEnd] = 0;
            const uint32_t *line = chars + lineStart;

            const float naturalWidth = face->getStringWidth(line, spacing, 1, K_TEXT_UTF32);
            float extraSpacing = 0;
            float spaceWidening = 0;
            const bool justified = alignment >= ALIGN_JUSTIFY && alignment <= ALIGN_JUSTIFY_KEEP_SPACES;
            if (justified && count - lineEnd >= 2) {
                if (breakAnywhere && lineLength >= 2) {
                    extraSpacing = (width - naturalWidth) / float(lineLength - 1);
                } else {
                    const long spaces = long(std::count(line, line + lineLength, uint32_t(' ')));
                    if (spaces > 0) spaceWidening = (width - naturalWidth) / float(spaces);
                }
            }
            if (mode != MODE_LAYOUT) face->setExtraSpaceWidth(spaceWidening);
            const float lineSpacingUsed = spacing + extraSpacing;
            const float lineWidth = extraSpacing != 0
                                        ? face->getStringWidth(line, lineSpacingUsed, 1, K_TEXT_UTF32)
                                        : naturalWidth;

            float x = leftX;
            if (alignment == ALIGN_RIGHT)
                x = rightX - lineWidth;
            else if (alignment == ALIGN_CENTER)
                x = leftX + (width - lineWidth) / 2;
            const int lineX = WholePixels(x);
            if (mode == MODE_MEASURE) widest = std::max(widest, lineWidth);

            // Each character index of the paragraph belongs to one line; the last line also owns the
            // position after the paragraph's last character.
            const long firstChar = paragraphStart + lineStart;
            const long relative = charIndex - firstChar;
            const bool holdsIndex = relative >= 0 && (relative < next - lineStart ||
                                                      (next >= count && relative <= count - lineStart));

            switch (mode) {
            case MODE_DRAW:
                face->drawStringFromLeft(line, lineX, int(y), lineSpacingUsed, K_TEXT_UTF32);
                break;
            case MODE_CLIPPED: {
                const float rowTop = y + float(yOffset);
                if (rowTop < bottomY && rowTop + lineHeight > topY)
                    face->drawStringClipped(line, lineX, int(topY), int(rightX), int(bottomY), xOffset,
                                            int(y - topY) + yOffset, lineSpacingUsed,
                                            holdsIndex ? relative : -1, callback, callbackData, K_TEXT_UTF32);
                break;
            }
            case MODE_POSITION:
                if (!places.found && holdsIndex) {
                    float left = 0, right = 0;
                    if (face->getCharPositionF(line, float(lineX), 0, float(xOffset), lineSpacingUsed,
                                               relative, &left, &right, K_TEXT_UTF32)) {
                        places.found = true;
                        places.left = left;
                        places.right = right;
                        // Relative to the box, like the clipped drawing's line offsets: the edit
                        // field adds its own position when it places the caret.
                        places.top = y - topY + float(yOffset);
                        places.bottom = places.top + lineHeight;
                    }
                }
                break;
            case MODE_HIT_TEST: {
                const float bandTop = y + float(yOffset);
                if (places.top >= bandTop && places.top < bandTop + lineHeight + lineSpacing) {
                    const long hit = face->hitTestCharF(line, float(lineX), 0, float(xOffset),
                                                        lineSpacingUsed, places.left, false, K_TEXT_UTF32);
                    charIndex = hit >= 0 ? firstChar + hit : -1;
                    chars[lineEnd] = saved;
                    face->setExtraSpaceWidth(0);
                    return 0;
                }
                break;
            }
            default:
                break;
            }
            chars[lineEnd] = saved;

            y += lineHeight + lineSpacing;
            lineStart = next;
        } while (lineStart < count);
    }
    face->setExtraSpaceWidth(0);
    return mode == MODE_MEASURE ? widest : y - lineSpacing;
}
