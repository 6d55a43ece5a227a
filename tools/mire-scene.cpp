// mire-scene: writes whole scene folders for test data and the placeholder data tree from one readable
// text: each folder's scene_base.btl (mire-btl's scene form), its close-ups, scene animations, the
// folder's resource group and the description of its placeholder pictures, which mire-datagen draws.
static const char kHelp[] =
    R"(usage: mire-scene INPUT.txt RES_DIR ART.txt     (INPUT "-" reads standard input)
       mire-scene --help

INPUT describes one or more scene folders; they are written below RES_DIR (the "Res" folder), and
ART.txt receives their placeholder pictures in mire-datagen's form (run `mire-datagen ART.txt FONT_DIR
RES_DIR` next). Statements, one a line; a '#' followed by a blank, or ending the line, starts a
comment (a colour's '#' does not):

  scene ID                 starts the folder Scenes/ID; what follows belongs to it
  picture NAME W H COLOUR [LABEL...]
                           a placeholder picture: a W x H rectangle of COLOUR (#rrggbb or #rrggbbaa)
                           with a light frame and LABEL, if any, written in its middle (not on a
                           translucent COLOUR: an overlay shows no label over the pictures beneath;
                           a back whose middle other pictures cover takes none), stored as
                           images/NAME.png of the current folder and listed in the folder's
                           resources.xml as the image NAME (the id the records' "image" names)
  cells NAME W H COLOUR...  a placeholder picture of one row of W x H cells, one for each COLOUR, each
                           labelled with its number from 0, listed as the image NAME with its columns,
                           so that a sprite shows one cell at a time
  node ... end             one object of the current folder's scene_base.btl: mire-btl's node, whose
                           attribute lines may name the scene-object record's fields (see
                           `mire-btl --help`, --scene); positions are the object's centre; object
                           layer 0 is drawn on top, so a back takes a high layer (below what the player
                           clicks: in a close-up every object blocks the mouse)
  closeup NAME             the statements up to "endcloseup" make the close-up folder
                           Scenes/ID/closeups/NAME (its own scene_base.btl, pictures and resources.xml)
  endcloseup
  vao NAME FRAMES FPS X Y W H [MARKER@FRAME...]
                           Scenes/ID/VAO/NAME.vao, a vertex animation of FRAMES frames at FPS: one
                           W x H picture (textures/NAME.png: a frame, clear inside, with NAME small in
                           its top left corner) centred on X Y, nudged a little in every other frame;
                           its source NAME.xml stays beside it. Each
                           MARKER@FRAME (e.g. -200@5) adds a marker track that shows the marker id
                           (-999 to -100) from that frame on
  frameanim NAME PICTURE [SECONDS]
                           a looping frame animation NAME of the folder's picture PICTURE (one frame),
                           listed in the folder's resources.xml for the sprites the scripts make; with
                           SECONDS it plays once, for that long, and then reports its end
  movie NAME SECONDS       Scenes/ID/video/NAME.ogv, a small Theora clip of SECONDS (4 frames a second)
                           with a quiet tone: the file a "MovieObj" record whose image is NAME plays,
                           in the scene or in one of its close-ups (the scene's folder holds them all)
  animation NAME           Scenes/ID/Animations/NAME.btl, a scene animation; up to "end" its frames:
    frame IMAGE X Y W H    the picture id of the frame, where its centre stands in the scene and its size
  end

Example, a room with the close-up of a box:
  scene Hall
  picture HALL_BACK 1024 768 #2b4a3a Hall
  node
    type "AnimSprite"
    id "Hall_back"
    image "HALL_BACK"
    pos.x 512
    pos.y 384
    size.x 1024
    size.y 768
    layer 30
  end
  closeup Box
  picture BOX_BACK 400 300 #5a4030 Box
  endcloseup
)";

#include "host/HostFiles.h"
#include "tools/SceneWriter.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Fills source with the whole text and returns false only when a named file can't be read.
// Standard input gives true even if it is empty, so an empty text is passed on to
// WriteSceneFolders and not reported here as a read failure. The caller prints the message, since
// it knows the tool's name and the path.
bool ReadSource(const char *path, std::string &source) {
    // Only the exact name "-" means standard input; a real file of that name can still be given as
    // "./-".
    if (std::strcmp(path, "-") == 0) {
        // Reads character by character from the stream buffer, so line ends and blanks stay in the
        // text. They matter, because statements are split by lines and faults are reported by line
        // number.
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    // ReadWholeFile fills a byte vector, so the text is copied over into the string; going by
    // begin and end keeps its full length even if a zero byte is in it.
    std::vector<uint8_t> bytes;
    if (!Host::ReadWholeFile(path, bytes)) return false;
    source.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

// Reads the description, has WriteSceneFolders make the folders below RES_DIR while it collects
// the picture descriptions in memory, and writes those to ART.txt at the end. A fault on the way
// returns 1 before ART.txt is touched, so a description from an earlier run stays as it was. Wrong
// usage gives 2, and the help text then goes to stderr, so that it doesn't mix with normal output.
int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Exactly three arguments are needed. A lone --help was handled above; together with other
    // arguments it is not treated as an option.
    if (argc != 4) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    std::string source;
    if (!ReadSource(argv[1], source)) {
        std::fprintf(stderr, "mire-scene: can't read %s\n", argv[1]);
        return 1;
    }
    // WriteSceneFolders appends to art, so it has to start empty for ART.txt to hold just the
    // pictures of this run.
    std::string art, error;
    // The input's name goes along only for the messages. Faults come back as "INPUT:LINE: what",
    // for example "hall.txt:12: ..." or, for standard input, "-:12: ...", which is why the line
    // below prints the error without adding the path again.
    if (!MireTools::WriteSceneFolders(argv[1], source, argv[2], art, error)) {
        std::fprintf(stderr, "mire-scene: %s\n", error.c_str());
        return 1;
    }
    // Comes last, when art is complete. If this write fails, the scene folders are already in
    // place below RES_DIR and only the description for mire-datagen is lacking, so the status must
    // still be 1.
    if (!Host::WriteWholeFileAtomic(argv[3], art.data(), art.size())) {
        std::fprintf(stderr, "mire-scene: can't write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
