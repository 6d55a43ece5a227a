// mire-scene: writes scene files (scene_base.btl) from a readable text form that names the attributes
// of the scene-object record, for test data and the placeholder data tree. Everything else of the text
// form is mire-btl's (see `mire-btl --help`), to which the named lines are handed as key and type.
static const char kHelp[] = R"(usage: mire-scene INPUT.txt OUTPUT.btl     (INPUT "-" reads standard input)
       mire-scene --help

The text form of mire-btl, where an attribute line may begin with the name of a field of the
scene-object record instead of its key and type:

  node
    type "VertexAnimObj"
    id "CH1-Hall_door"
    image "DOOR_01"
    pos.x 512
    pos.y 384
    layer 3
    looped                  # a flag: present means true
    color 255 128 0 255
    glintPoint 0.5 -0.25
  end

Names: type id image pos.x pos.y size.x size.y layer forcedBlockMouse poly glintPoint zoom take goto
hidden noframe teleportDirection sceneId closeUpId transitToSceneActivator additiveMode lmType
baseAlpha flickedAlpha time tickTime logic locked closeupNoBlockMouse frameType hoIsInContainer
isIndoorScene playAlways playType looped changeDefaultPos minAlpha1 maxAlpha1 minAlpha2 maxAlpha2
minTime maxTime isInstantMode textID fontID rotateAngle fontSize kerning ySpacing color textAlign
scaling timeJump imageParamXml animation fps rotateCenter (keys 0 to 56 in this order, except textID
and fontID, which are 43 and 44). Numbered keys, raw bytes, count and truncate work as in mire-btl,
for damaged files.
)";

#include "framework/BTLWriter.h"
#include "host/HostFiles.h"
#include "objects/SceneObjectRecord.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The line with a leading field name replaced by "KEY TYPE"; other lines as they are.
std::string NameToKey(const std::string &line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return line;
    const size_t end = line.find_first_of(" \t#", start);
    const std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const int key = Mire::SceneObjectKeyByName(word);
    int type = 0;
    const char *name = nullptr;
    if (key < 0 || !Mire::SceneObjectKeyInfo(key, type, name)) return line;
    return line.substr(0, start) + std::to_string(key) + " " + std::to_string(type) +
           (end == std::string::npos ? std::string() : line.substr(end));
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    std::string source;
    if (std::strcmp(argv[1], "-") == 0) {
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<uint8_t> bytes;
        if (!Host::ReadWholeFile(argv[1], bytes)) {
            std::fprintf(stderr, "mire-scene: can't read %s\n", argv[1]);
            return 1;
        }
        source.assign(bytes.begin(), bytes.end());
    }
    std::string translated;
    size_t start = 0;
    while (start <= source.size()) {
        const size_t newline = source.find('\n', start);
        translated += NameToKey(source.substr(start, newline == std::string::npos ? std::string::npos
                                                                                  : newline - start));
        if (newline == std::string::npos) break;
        translated += '\n';
        start = newline + 1;
    }
    std::vector<uint8_t> out;
    std::string error;
    if (!CompileBTLText(translated, out, error)) {
        std::fprintf(stderr, "mire-scene: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!Host::WriteWholeFileAtomic(argv[2], out.data(), out.size())) {
        std::fprintf(stderr, "mire-scene: can't write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
