/*
 * Finds the scene and close-up folders on disk and feeds their resource lists and pictures to the
 * resource manager. ListSceneEntries does the reading for the others. ParseScenePackages has each
 * folder with a resources.xml parsed as a group, taking the list of such folders from the shared
 * manifest when it holds one. PrefetchScenePictures looks those groups up by name and hands their
 * unloaded pictures to one process-wide batch, which FinishScenePrefetch waits for and
 * DropScenePrefetch gives up.
 */
#include "scenes/SceneFolders.h"

#include "framework/MirePicturePrefetch.h"
#include "framework/MireResourceManager.h"
#include "framework/MireSharedManifest.h"
#include "media/MireImage.h"
#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"

namespace Mire {

namespace {

struct Listing {
    std::vector<std::string> names;
    bool foldersOnly = false;
};

// The narrow listing passes no user value, so the listing in progress is reached through this.
Listing *gListing = nullptr;

bool OnEntry(const char *name, bool isFolder, void *) {
    const std::string entry = name ? name : "";
    // Skipped entries answer true as well, so that the listing goes on to the next one.
    if (entry == "." || entry == ".." || ToUpper(entry) == ".SVN") return true;
    if (gListing->foldersOnly && !isFolder) return true;
    gListing->names.push_back(entry);
    return true;
}

} // namespace

std::vector<std::string> ListSceneEntries(const std::string &folder, bool foldersOnly) {
    Listing listing;
    listing.foldersOnly = foldersOnly;
    if (!FileExists(folder.c_str())) return listing.names;
    // The previous pointer comes back before the local listing dies, so a listing started inside
    // another leaves the outer one working.
    Listing *outer = gListing;
    gListing = &listing;
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    KMiscTools::listFolder(OnEntry, path.c_str());
    gListing = outer;
    return listing.names;
}

std::vector<std::wstring> SceneResourceFolders(const std::string &sceneId) {
    // A scene A with a close-up folder B gives "A" and "A/closeups/B"; a scene without close-ups
    // gives its own folder alone.
    std::vector<std::wstring> folders = {WidenString(sceneId)};
    for (const std::string &name : ListSceneEntries("Res/Scenes/" + sceneId + "/closeups/", true))
        folders.push_back(WidenString(sceneId + "/closeups/" + name));
    return folders;
}

namespace {

PicturePrefetch &Prefetch() {
    // Built at the first call and shared, so that finishing or dropping reaches the batch that was
    // started.
    static PicturePrefetch prefetch;
    return prefetch;
}

} // namespace

void PrefetchScenePictures(ResourceManager *resources, const std::string &sceneId) {
    if (!resources) return;
    std::vector<std::string> paths;
    for (const std::wstring &folder : SceneResourceFolders(sceneId)) {
        const ResourceManager::ResList *list = resources->GetGroupList(L"Res/Scenes/" + folder);
        // A folder without a parsed list has no group and adds no pictures.
        if (!list) continue;
        for (const ResourceManager::BaseRes *record : *list)
            if (record->type == ResourceManager::ResType_Image && !record->fromProgram &&
                !record->IsLoaded() && !record->path.empty() && record->path[0] != L'!')
                paths.push_back(NarrowString(record->path));
    }
    // Started even with no paths, which still gives up an earlier batch.
    Prefetch().Start(std::move(paths), MireImage::CandidateExtensions());
}

void FinishScenePrefetch() {
    Prefetch().Finish();
}

void DropScenePrefetch() {
    Prefetch().Drop();
}

namespace {

// The packages below "Res/Scenes/" that hold a resource list ("<scene>", "<scene>/closeups/<close-up>"),
// in listing order, with the folders listed to find them.
std::vector<std::wstring> FindScenePackages(std::vector<std::wstring> &foldersRead) {
    std::vector<std::wstring> packages;
    for (const std::string &scene : ListSceneEntries("Res/Scenes", true)) {
        const std::string folder = "Res/Scenes/" + scene;
        // Noted even without a resources.xml, so that adding one later counts as a change to the
        // folders read.
        foldersRead.push_back(WidenString(folder));
        if (FileExists((folder + "/resources.xml").c_str())) packages.push_back(WidenString(scene));
        // A close-up folder made later changes the scene's folder.
        const std::vector<std::string> closeUps = ListSceneEntries(folder + "/closeups", true);
        if (!closeUps.empty()) foldersRead.push_back(WidenString(folder + "/closeups"));
        for (const std::string &closeUp : closeUps) {
            const std::string sub = scene + "/closeups/" + closeUp;
            foldersRead.push_back(WidenString("Res/Scenes/" + sub));
            if (FileExists(("Res/Scenes/" + sub + "/resources.xml").c_str()))
                packages.push_back(WidenString(sub));
        }
    }
    return packages;
}

} // namespace

int ParseScenePackages(ResourceManager *resources) {
    if (!resources) return 0;
    // Package names are relative to this folder, so it is set before the first ParsePackage.
    resources->SetPackageFolder(L"Res/Scenes/");
    // Another start of the process may have listed the same unchanged folders already.
    ManifestShare *share = GetManifestShare();
    std::shared_ptr<const std::vector<std::wstring>> packages =
        share ? share->FindList(L"Res/Scenes") : nullptr;
    if (!packages) {
        std::vector<std::wstring> foldersRead;
        auto found = std::make_shared<const std::vector<std::wstring>>(FindScenePackages(foldersRead));
        if (share) share->KeepList(L"Res/Scenes", found, foldersRead);
        packages = std::move(found);
    }
    int parsed = 0;
    for (const std::wstring &package : *packages)
        if (resources->ParsePackage(package)) ++parsed;
    return parsed;
}

} // namespace Mire
