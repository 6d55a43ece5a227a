/*
 * Turns a cursor number into what shows at the mouse: a host cursor given to the window, or a
 * picture drawn into the frame. ApplyCursor makes the choice and DrawCustomCursor repeats the same
 * test when drawing, so both need the same number, picture and switch, or the pointer could vanish
 * or show twice. Host cursors are made on first request and cached by number in file-wide arrays,
 * which have no lock, until ReleaseCursorHandles empties them.
 */
#include "framework/MireCursor.h"

#include "host/HostCursor.h"
#include "media/MireImage.h"
#include "platform/KGraphic.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"

#include <array>

namespace Mire {

namespace {

// The application's own cursor: a quill-like pointer whose nib (the hot spot) is at column 15, row 10.
// 'X' black, 'o' white, '.' transparent.
constexpr const char *kOwnCursorArt[32] = {
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
    "...............X................", // 10: the nib
    "..............XoX...............", //
    "..............XoX...............", //
    ".............XoooX..............", //
    ".............XoooX..............", //
    "............XoooooX.............", //
    "............XoooooX.............", //
    "...........XoooXoooX............", //
    "...........XooXXXooX............", //
    "..........XoooXXXoooX...........", //
    "..........XoooooooooX...........", //
    "...........XoooooooX............", //
    "............XoooooX.............", //
    ".............XoooX..............", //
    "..............XoX...............", //
    "..............XoX...............", //
    "..............XoX...............", //
    "..............XXX...............", //
    "................................", //
    "................................", //
    "................................", //
    "................................", //
};

// The drawing packed at one bit per pixel, four bytes per row. Black sets neither mask, white only
// the XOR bit and transparent only the AND bit.
struct OwnMasks {
    std::array<uint8_t, 128> andMask{}, xorMask{};
    OwnMasks() {
        for (int row = 0; row < 32; ++row) {
            for (int col = 0; col < 32; ++col) {
                const char c = kOwnCursorArt[row][col];
                const int byte = row * 4 + col / 8;
                // The leftmost pixel is the highest bit. The nib at row 10, column 15 lands in
                // byte 10 * 4 + 1 = 41, bit 0x01.
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (col % 8));
                if (c == '.') andMask[byte] |= bit;
                if (c == 'o') xorMask[byte] |= bit;
            }
        }
    }
};

const OwnMasks &Masks() {
    // Built on the first call and kept to the program's end, so the pointers handed out by the two
    // mask functions stay valid.
    static const OwnMasks masks;
    return masks;
}

std::array<void *, kCursorCount> gHandles{};
std::array<bool, kCursorCount> gMade{};
// Starts at -2, which no call of ApplyCursor with a valid number stores.
int gLastApplied = -2;

void *MakeHandle(int number) {
    using Shape = Host::SystemCursorShape;
    // Indexed by cursor number, 0 to 10. The entry for 2 only holds the place, and 11 and 12 have
    // none, so the special numbers must return before the lookup.
    static const Shape kStandard[] = {Shape::Arrow,      Shape::Hand,    Shape::Arrow,    Shape::TextBeam,
                                      Shape::NotAllowed, Shape::SizeAll, Shape::SizeNESW, Shape::SizeNS,
                                      Shape::SizeNWSE,   Shape::SizeWE,  Shape::Wait};
    if (number == kCursorOwn)
        return Host::CreateMaskCursor(OwnCursorAndMask(), OwnCursorXorMask(), 32, 32, kOwnCursorHotX,
                                      kOwnCursorHotY);
    if (number == kCursorNone || number == kCursorNone2) {
        // 8 x 8 pixels, one byte per row: AND bits all set and XOR bits all clear make every pixel
        // transparent.
        static const uint8_t blankAnd[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, blankXor[8] = {};
        return Host::CreateMaskCursor(blankAnd, blankXor, 8, 8, 0, 0);
    }
    return Host::CreateSystemCursor(kStandard[number]);
}

} // namespace

const uint8_t *OwnCursorAndMask() {
    return Masks().andMask.data();
}

const uint8_t *OwnCursorXorMask() {
    return Masks().xorMask.data();
}

void *CursorHandle(int number) {
    if (number < 0 || number >= kCursorCount) return nullptr;
    if (!gMade[number]) {
        gHandles[number] = MakeHandle(number);
        // A driver without cursors is asked again later (the window may not be open yet).
        gMade[number] = gHandles[number] != nullptr;
    }
    return gHandles[number];
}

// Clearing gMade lets a later CursorHandle call make the cursor anew instead of returning a freed
// handle.
void ReleaseCursorHandles() {
    for (int i = 0; i < kCursorCount; ++i) {
        Host::FreeCursor(gHandles[i]);
        gHandles[i] = nullptr;
        gMade[i] = false;
    }
}

// Tests only for 11, so 12 passes when a picture is set. A true result also guarantees that the
// picture is not null, which DrawCustomCursor relies on.
bool CustomCursorApplies(int number, const MireImage *picture, bool customEnabled) {
    return customEnabled && picture && number != kCursorNone;
}

bool ApplyCursor(int number, const MireImage *picture, bool customEnabled, KWindow *window) {
    if (CustomCursorApplies(number, picture, customEnabled)) {
        KUserInput::hideMouseCursor();
        gLastApplied = -1;
        return true;
    }
    // Undoes the hiding from an earlier custom picture, even when there is no window to receive a
    // cursor.
    KUserInput::showMouseCursor();
    if (window) window->setCursor(CursorHandle(number));
    // Records the number asked for, even if the window was null or CursorHandle returned null.
    gLastApplied = number;
    return false;
}

int LastAppliedCursor() {
    return gLastApplied;
}

void CustomCursorOrigin(int mouseX, int mouseY, int width, int height, int16_t &left, int16_t &top) {
    // Width 33 with the mouse at 100 gives 100 - 1 - 16.5 = 82.5, so left is 82. The cast cuts
    // toward zero, so at mouse 5 the result -12.5 becomes -12, not -13.
    left = static_cast<int16_t>(
        static_cast<int>(static_cast<float>(mouseX) - 1.0f - static_cast<float>(width) * 0.5f));
    top = static_cast<int16_t>(
        static_cast<int>(static_cast<float>(mouseY) - 1.0f - static_cast<float>(height) * 0.5f));
}

bool DrawCustomCursor(KWindow *window, int number, MireImage *picture, bool customEnabled) {
    if (!window || !window->isMouseInside() || !CustomCursorApplies(number, picture, customEnabled))
        return false;
    KGraphic *graphic = picture->GetKGraphic();
    // A picture can be set and still have nothing to draw; the system cursor stays as ApplyCursor
    // left it.
    if (!graphic || picture->GetWidth() <= 0) return false;
    int16_t left = 0, top = 0;
    // The mouse position is read at drawing time, so the picture follows the mouse without another
    // ApplyCursor call.
    CustomCursorOrigin(KUserInput::getMouseX(), KUserInput::getMouseY(), picture->GetWidth(),
                       picture->GetHeight(), left, top);
    graphic->drawImageAlpha(0, 0, static_cast<float>(picture->GetWidth()),
                            static_cast<float>(picture->GetHeight()), left, top, false, false);
    return true;
}

} // namespace Mire
