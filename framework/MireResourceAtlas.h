// Reader of texture atlases: the named cells of one picture, each a rectangle in fractions of the
// picture with an optional hit polygon or collision-mask file. An atlas is an XML file (root "Atlas",
// elements "Cell") or a binary node file of the same name; the resource manager reads them while it
// parses a manifest. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Mire {

// Set once the game's start-up resources are loaded: later atlases are read from their .btl form.
extern bool gBinaryAtlases;

struct AtlasCell {
    std::wstring id;
    float left = 0, top = 0, width = 10, height = 10;
    std::wstring maskPath;
    std::wstring polygon;
};

// The .btl form of an atlas path: everything from its last '.' replaced by ".btl".
std::wstring AtlasBinaryPath(const std::wstring &atlasPath);

} // namespace Mire

// Appends the atlas's cells in file order; false only when the file can't be opened (after an error
// box). A cell with both a polygon and a mask is kept, after an error box.
bool AtlasParser(const std::wstring &atlasPath, std::vector<Mire::AtlasCell> &cells, bool binary);
