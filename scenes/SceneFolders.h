// Listing the folders of the scene data: scene folders, close-up folders and animation files. The
// entries ".", ".." and ".SVN" (any letter case) are never listed.
#pragma once

#include <string>
#include <vector>

namespace Mire {

// The names of the folder's entries in listing order (only sub-folders with foldersOnly); empty when the
// folder does not exist.
std::vector<std::string> ListSceneEntries(const std::string &folder, bool foldersOnly);

} // namespace Mire
