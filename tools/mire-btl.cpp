// mire-btl: writes binary node files (.btl: scene files, scene animations, texture atlases) from a
// readable text form, for test data and the placeholder data tree. The output is exactly the format
// the game's node reader reads. The text form is the help text below.
static const char kHelp[] =
    R"(usage: mire-btl [--scene] INPUT.txt OUTPUT.btl     (INPUT "-" reads standard input)
       mire-btl --help

Writes a binary node file (.btl) from its text form. One statement per line; blank lines and
everything after a '#' outside quotes are ignored.

  count N            the 32-bit node count written at offset 0 (default: the number of nodes)
  node               opens a node
  KEY TYPE VALUE...  one attribute of the open node; KEY is 0 to 254
  end                closes the node (writes the end byte 255)
  raw HH HH ...      bytes written as they are, two hexadecimal digits each (damaged files)
  truncate N         keeps only the first N bytes of the whole file (count included)

TYPE is a name or a type code 0 to 255:
  flag   0   no value: the attribute's presence means true
  int    1   N       signed 32-bit integer: decimal with optional '-', or 0x and hex digits
  float  2   F       32-bit float, '.' as the point (exponents, inf and nan allowed)
  text   3   "..."   the bytes, then a 0 byte; escapes \\ \" \n \t \r \xHH
                     (\x00 ends the text early when it is read)
  pair   4   X Y     two 32-bit floats
  bytes  5   B0 B1 B2 B3   four bytes 0 to 255, read back as four integers (a colour: r g b a)
  6..255             a type code the readers do not know; no value bytes

Numbers are little-endian in the file; there are no fill bytes anywhere.

Example, one frame of a scene animation:
  node
    0 text "Scenes/Hall/door_01"
    1 pair 120.5 64
    2 pair 32 48
  end

With --scene (scene files, scene_base.btl) an attribute line may begin with the name of a field of
the scene-object record instead of its key and type:
  node
    type "VertexAnimObj"
    id "CH1-Hall_door"
    pos.x 512
    looped                  # a flag: present means true
    color 255 128 0 255
  end
The names: type id image pos.x pos.y size.x size.y layer forcedBlockMouse poly glintPoint zoom take
goto hidden noframe teleportDirection sceneId closeUpId transitToSceneActivator additiveMode lmType
baseAlpha flickedAlpha time tickTime logic locked closeupNoBlockMouse frameType hoIsInContainer
isIndoorScene playAlways playType looped changeDefaultPos minAlpha1 maxAlpha1 minAlpha2 maxAlpha2
minTime maxTime isInstantMode textID fontID rotateAngle fontSize kerning ySpacing color textAlign
scaling timeJump imageParamXml animation fps rotateCenter (keys 0 to 56 in this order, except textID
and fontID, which are 43 and 44).
)";

#include "framework/BTLWriter.h"
#include "host/HostFiles.h"
#include "tools/SceneNames.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Runs as one pipeline: the source text is read whole, optionally rewritten by SceneNamesToKeys,
// compiled into a byte vector, and only then written out. Each step returns at its first failure,
// so a source that can't be read or compiled never reaches the write of OUTPUT. The exit status is
// 0 on success or help, 1 for a failed read, compile or write, and 2 for a wrong command line.
int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // The option counts only as the first argument of a command line with exactly two more behind
    // it; the argc test also comes first so that argv[1] is there to compare.
    const bool scene = argc == 4 && std::strcmp(argv[1], "--scene") == 0;
    // Dropping one entry from the front lets both forms share the code below: for "mire-btl
    // --scene a.txt b.btl" argc goes from 4 to 3 and argv[1] becomes a.txt, argv[2] b.btl. After
    // this argv[0] is "--scene", so the messages spell out the tool's name instead of using it.
    if (scene) ++argv, --argc;
    // A four-entry command line whose first argument isn't --scene was not shifted, so it still
    // has argc 4 and ends here.
    if (argc != 3) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    std::string source;
    if (std::strcmp(argv[1], "-") == 0) {
        // The stream buffer iterators copy every character, blanks and line ends included;
        // formatted reading with >> would skip them and join the statements. The default-made
        // iterator stands for end of input.
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<uint8_t> bytes;
        if (!Host::ReadWholeFile(argv[1], bytes)) {
            std::fprintf(stderr, "mire-btl: can't read %s\n", argv[1]);
            return 1;
        }
        source.assign(bytes.begin(), bytes.end());
    }
    // The names must be replaced before compiling, as the compiler is called the same way in both
    // forms and isn't told about --scene.
    if (scene) source = SceneNamesToKeys(source);
    std::vector<uint8_t> out;
    std::string error;
    if (!CompileBTLText(source, out, error)) {
        std::fprintf(stderr, "mire-btl: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!Host::WriteWholeFileAtomic(argv[2], out.data(), out.size())) {
        std::fprintf(stderr, "mire-btl: can't write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
