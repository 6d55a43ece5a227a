// Listing the folders of the scene data: scene folders, close-up folders and animation files. The
// entries ".", ".." and ".SVN" (any letter case) are never listed.
#pragma once

#include <string>
#include <vector>

namespace Mire {

// The names of the folder's entries in listing order (only sub-folders with foldersOnly); empty when the
// folder does not exist.
std::vector<std::string> ListSceneEntries(const std::string &folder, bool foldersOnly);

class ResourceManager;
// Reads the resource list of every scene folder and close-up folder below "Res/Scenes/" into the
// manager as a group of its own ("Res/Scenes/<scene>", "Res/Scenes/<scene>/closeups/<close-up>"), so
// that a scene loads its folders' groups by name when it is built. The package folder becomes
// "Res/Scenes/". The number of folders whose list was read.
int ParseScenePackages(ResourceManager *resources);

// The resource folders of a scene, below "Res/Scenes/": its own, then one per close-up folder.
std::vector<std::wstring> SceneResourceFolders(const std::string &sceneId);
// Starts decoding the pictures of the scene's folder groups that are not loaded yet, on a thread of
// their own, while the scene being left fades out; loading the groups then finds them decoded. An
// earlier batch still pending is given up.
void PrefetchScenePictures(ResourceManager *resources, const std::string &sceneId);
// Waits until the pictures started ahead are decoded.
void FinishScenePrefetch();
// Gives up the pictures decoded ahead that no load took.
void DropScenePrefetch();

} // namespace Mire
