// Drawing the files of the placeholder data tree (pictures, the bitmap font, collision masks, sounds and
// clips) from their readable description; mire-datagen's help gives its form.
#pragma once

#include <map>
#include <string>

namespace MireTools {

// Files that whole descriptions drew before: a file that Draw would make by the same statements is
// linked from there (copied where no link can be made) instead of drawn again.
struct DrawnFiles {
    // The description at descriptionPath was drawn whole below dir. False when it can't be read, with
    // the reason in error.
    bool Add(const std::string &descriptionPath, const std::string &dir, std::string &error);

    std::map<std::string, std::string> byKey; // a file's path by everything its bytes depend on
};

// Draws every file the description names below outDir (folders are made as needed), with the
// TrueType files of fontDir. False at the first fault, with "WHERE: what" in error.
bool Draw(const std::string &description, const std::string &fontDir, const std::string &outDir,
          const DrawnFiles &drawn, std::string &error);

} // namespace MireTools
