// Cursor numbers against custom pictures: when the picture is the pointer (system cursor hidden) and
// when the window gets a standard cursor, where the picture is drawn, and the application's own cursor.
#include "framework/MireCursor.h"

#include "framework/QuibApp.h"

#include "media/MireImage.h"
#include "platform/KUserInput.h"

#include <gtest/gtest.h>

namespace {

TEST(MireCursorTest, CustomPictureAppliesOnlyWhenOnSetAndShown) {
    Mire::MireImage picture(16, 16);
    struct Case {
        int number;
        bool picture, enabled, applies;
    } cases[] = {
        {0, true, true, true},   {3, true, false, false},  // disabled: the text beam shows
        {3, false, true, false}, {11, true, true, false},  // 11 never shows a picture
        {12, true, true, true},  {12, false, true, false}, // 12 shows its picture, else nothing
        {10, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const bool applies = Mire::ApplyCursor(c.number, c.picture ? &picture : nullptr, c.enabled, nullptr);
        EXPECT_EQ(applies, c.applies);
        EXPECT_EQ(KUserInput::isCursorHidden(), c.applies);
        EXPECT_EQ(Mire::LastAppliedCursor(), c.applies ? -1 : c.number);
    }
}

TEST(MireCursorTest, PictureIsCentredOnTheMouseInSixteenBits) {
    struct Case {
        int x, y, w, h;
        int16_t left, top;
    } cases[] = {
        {100, 100, 48, 48, 75, 75},
        {100, 50, 33, 1, 82, 48}, // 100 - 1 - 16.5 truncates
        {40000, 0, 48, 48, int16_t(39975 - 65536), -25},
    };
    for (const Case &c : cases) {
        int16_t left = 0, top = 0;
        Mire::CustomCursorOrigin(c.x, c.y, c.w, c.h, left, top);
        EXPECT_EQ(left, c.left) << c.x;
        EXPECT_EQ(top, c.top) << c.y;
    }
    Mire::MireImage picture(16, 16);
    EXPECT_FALSE(Mire::DrawCustomCursor(nullptr, 0, &picture, true)); // no window, nothing drawn
}

// The own cursor's nib is its hot spot: an opaque pixel there, transparent corners, and a white body
// inside a black outline.
TEST(MireCursorTest, OwnCursorMasksHaveTheNibAtTheHotSpot) {
    auto bit = [](const uint8_t *mask, int x, int y) { return (mask[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
    const uint8_t *andMask = Mire::OwnCursorAndMask(), *xorMask = Mire::OwnCursorXorMask();
    EXPECT_EQ(bit(andMask, Mire::kOwnCursorHotX, Mire::kOwnCursorHotY), 0);
    EXPECT_EQ(bit(xorMask, Mire::kOwnCursorHotX, Mire::kOwnCursorHotY), 0); // black
    EXPECT_EQ(bit(andMask, 15, 11), 0);
    EXPECT_EQ(bit(xorMask, 15, 11), 1); // white below the nib
    for (int corner : {0, 31}) {
        EXPECT_EQ(bit(andMask, corner, corner), 1);
        EXPECT_EQ(bit(xorMask, corner, corner), 0);
    }
    int opaqueAbove = 0;
    for (int y = 0; y < Mire::kOwnCursorHotY; ++y)
        for (int x = 0; x < 32; ++x)
            opaqueAbove += bit(andMask, x, y) == 0;
    EXPECT_EQ(opaqueAbove, 0); // nothing sticks out beyond the nib
}

// The application's operations over those rules: the number kept, the picture table, the switch.
TEST(MireCursorTest, ApplicationKeepsNumberPicturesAndSwitch) {
    Mire::QuibApp app; // no window: the cursor state alone
    Mire::MireImage text(16, 16), none(16, 16);
    app.SetCursor(3);
    app.SetCursor(13); // outside the table: 3 stays and is applied again
    EXPECT_EQ(app.GetCursor(), 3);
    EXPECT_EQ(Mire::LastAppliedCursor(), 3);

    app.SetCursorImage(3, &text);
    app.SetCursor(3);
    EXPECT_EQ(Mire::LastAppliedCursor(), 3); // custom cursors off: the text beam
    EXPECT_FALSE(KUserInput::isCursorHidden());
    app.EnableCustomCursors(true);
    EXPECT_TRUE(app.GetCustomCursorsEnabled());
    EXPECT_EQ(Mire::LastAppliedCursor(), -1); // the picture is the pointer now
    EXPECT_TRUE(KUserInput::isCursorHidden());

    app.SetCursorImage(11, &none);
    app.SetCursor(11);
    EXPECT_EQ(Mire::LastAppliedCursor(), 11); // no cursor, and no picture either
    EXPECT_FALSE(KUserInput::isCursorHidden());

    app.EnableCustomCursors(false);
    app.SetCursor(3);
    EXPECT_EQ(Mire::LastAppliedCursor(), 3); // the picture stays in the table, not drawn
    app.SetCursorImage(20, &none);           // outside the table: ignored
}

} // namespace
