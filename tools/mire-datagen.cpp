// mire-datagen: draws the pictures, the bitmap font, the collision masks and the sounds of the
// placeholder data tree from a readable description (data/art.txt). Everything it writes depends only on
// the description and the font files, so two runs give the same bytes. The text form is the help below.
static const char kHelp[] = R"(usage: mire-datagen [--reuse DRAWN.txt DRAWN_DIR]... ART.txt FONT_DIR OUT_DIR [STAMP]

Reads ART.txt and writes every file it describes below OUT_DIR (folders are made as needed); FONT_DIR
holds the TrueType files that "text" and "glyphfont" name. STAMP, when given, is written last.
--reuse names a description that was drawn completely below DRAWN_DIR with the same FONT_DIR (its
STAMP written): a picture, sound, clip or mask of ART.txt made by the same statements as one there
(its path aside) is linked from there, or copied where no link can be made, instead of made again.
One statement per line; blank lines and lines starting with '#' are ignored. Colours are #rrggbb or
#rrggbbaa; coordinates are pixels from the top left; shapes are blended over what is there.

  picture PATH W H        starts a W x H picture (transparent); the statements up to "end" draw on it
    fill COLOUR
    vgradient X Y W H TOP BOTTOM
    rect X Y W H COLOUR
    frame X Y W H THICKNESS COLOUR
    ellipse CX CY RX RY COLOUR
    ring CX CY RX RY THICKNESS COLOUR
    line X0 Y0 X1 Y1 WIDTH COLOUR
    triangle X0 Y0 X1 Y1 X2 Y2 COLOUR
    arrow CX CY LENGTH DEGREES COLOUR      (0 degrees points right, 90 up)
    text X Y SIZE left|centre|right FACE COLOUR WORDS...   (Y is the baseline)
  end                     encodes the picture as PNG (JPEG when PATH ends in .jpg)
  glyphfont XML PAGE PLANE FACE SIZE PAGE_W PAGE_H NAME...   bitmap font: the glyph table XML and its
                          page picture with the printable ASCII characters in white on transparent;
                          PLANE is the page's path as the table names it (as the game asks for it)
  mask PATH COLS ROWS     collision mask of an ellipse filling COLS x ROWS points (1 inside, 0 outside)
  wav PATH MS HZ END_HZ VOLUME         16-bit mono 22050 Hz tone gliding from HZ to END_HZ, fading out
  ogg PATH MS HZ[+HZ...] VOLUME CHANNELS RATE   Ogg Vorbis chord with soft ends
  ogv PATH W H FRAMES FPS HZ VOLUME    Ogg Theora clip of moving shapes with a mono Vorbis tone as long
                          as the clip (the bonus videos)
)";

#include "host/HostFiles.h"
#include "tools/ArtDrawer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives back the exit status 1 along with printing the message, so that main can report and leave
// in a single return statement.
int Failed(const std::string &message) {
    std::fprintf(stderr, "mire-datagen: %s\n", message.c_str());
    return 1;
}

} // namespace

// Handles the command line from the left: first the --reuse groups, then the three or four fixed
// arguments. The count is checked before any file is opened, so a wrong command line ends with
// status 2 and no work done. The earlier drawings are registered next, because Draw needs the full
// set to decide what it can take over.
int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    int first = 1;
    // Each --reuse takes three entries, itself and its two operands, and first + 2 < argc makes
    // sure both operands exist. With "mire-datagen --reuse D.txt D A.txt F O", argc is 7: first
    // goes from 1 to 4, A.txt stops the loop, and left is 3. A --reuse without its second operand
    // is not skipped and is counted in left.
    while (first + 2 < argc && std::strcmp(argv[first], "--reuse") == 0)
        first += 3;
    const int left = argc - first;
    if (left != 3 && left != 4) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    MireTools::DrawnFiles drawn;
    std::string error;
    // Walks the same groups again in the same steps of three, so i is at a --reuse each time. The
    // first description that can't be added ends the run before anything is drawn.
    for (int i = 1; i < first; i += 3)
        if (!drawn.Add(argv[i + 1], argv[i + 2], error)) return Failed(error);
    // From here the fixed arguments have the same places whatever number of --reuse groups came
    // before: 0 is ART.txt, 1 FONT_DIR, 2 OUT_DIR and 3 the optional STAMP.
    char **arg = argv + first;
    std::vector<uint8_t> bytes;
    if (!Host::ReadWholeFile(arg[0], bytes)) return Failed(std::string(arg[0]) + ": cannot read");
    if (!MireTools::Draw(std::string(bytes.begin(), bytes.end()), arg[1], arg[2], drawn, error))
        return Failed(error);
    // Must stay after Draw: a run that fails returns earlier and so writes no stamp, which is what
    // --reuse relies on when it takes a description as completely drawn. The 5 is the length of
    // "done\n" without its closing zero byte.
    if (left == 4 && !Host::WriteWholeFileAtomic(arg[3], "done\n", 5, true))
        return Failed(std::string(arg[3]) + ": cannot write");
    return 0;
}
