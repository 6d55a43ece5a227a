/*
 * Keeps a registry of animations under upper-case names and reads each one's data only when it is
 * first asked for. LoadAll lists the group folders and registers unloaded entries; GetAnimation
 * then fills an entry with its model, marker tracks and texture, and unloading empties it again
 * but leaves it registered. The folder callbacks return their results through shared members such
 * as currentFolder, sourceNames and compileList, so each listing must be used and cleared before
 * the next one starts. With compileSources set, LoadAll first compiles sources that have no
 * up-to-date compiled file.
 */
#include "objects/VertexAnimationManager.h"

#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "media/MireImageCache.h"
#include "objects/VertexAnimFile.h"
#include "objects/VertexAnimModel.h"
#include "objects/VertexAnimTitleProgress.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>

namespace Mire {

namespace {

VertexAnimationManager *gManager = nullptr;

constexpr wchar_t kSourceRoot[] = L"Res/VertexAnimation";
constexpr wchar_t kRoot[] = L"res/vertexanimation";

// Loading and unloading both build the path here, so folder and textureName must stay unchanged
// while a texture is held; otherwise the release would name a different image.
std::string TexturePath(const VertexAnimation &entry) {
    return Host::WideToUtf8(entry.folder + L"textures/" + entry.textureName);
}

} // namespace

// Read when LoadAll starts and again for each listed file, so it must be set before LoadAll is
// called.
bool VertexAnimationManager::compileSources = false;

VertexAnimation::VertexAnimation() = default;
VertexAnimation::~VertexAnimation() = default;
VertexAnimation::VertexAnimation(VertexAnimation &&) noexcept = default;
VertexAnimation &VertexAnimation::operator=(VertexAnimation &&) noexcept = default;

VertexAnimationManager *TheVertexAnimationManager() {
    return gManager;
}

VertexAnimationManager::VertexAnimationManager() {
    gManager = this;
}

// Unloading comes first because the texture paths are built from the entries. The check matters if
// a second manager was created later: destroying the first must not unregister the second.
VertexAnimationManager::~VertexAnimationManager() {
    UnloadAll();
    if (gManager == this) gManager = nullptr;
}

// Adds a folder to the compile step only; it registers no animations. LoadAll empties the list
// even when it does not compile, so folders must be added again before each call.
void VertexAnimationManager::AddFolder(const std::wstring &folder) {
    folders.push_back(folder);
}

// Sub-folders of a listed folder, upper-cased, so group names and their paths are upper case.
bool OnVertexAnimationFolder(const wchar_t *name, bool isFolder, void *user) {
    auto &manager = *static_cast<VertexAnimationManager *>(user);
    const std::wstring entry = name;
    if (isFolder && entry != L"." && entry != L".." && ToUpper(entry) != L".SVN")
        manager.folderNames.push_back(ToUpper(entry));
    return true;
}

// Animation files of the current folder: sources and compiled files register one name each.
bool OnVertexAnimationFile(const wchar_t *name, bool isFolder, void *user) {
    auto &manager = *static_cast<VertexAnimationManager *>(user);
    const std::wstring entry = name;
    if (isFolder || entry == L"." || entry == L"..") return true;
    const std::wstring extension = ToUpper(GetFileExtension(entry));
    if (extension != L"XML" && extension != L"VAO") return true;
    const std::wstring base = ToUpper(GetFileName(entry, true));
    // An XML entry queues a source that has no compiled file, and a VAO entry queues one whose
    // source is newer. The two conditions exclude each other, so a pair of files is queued at most
    // once. Equal write times count as up to date. Queued paths carry no extension.
    if (VertexAnimationManager::compileSources) {
        const std::string folder = manager.currentFolder, narrowBase = Host::WideToUtf8(base);
        const std::string vao = folder + narrowBase + ".vao", xml = folder + narrowBase + ".xml";
        if (extension == L"XML" && !Host::FileExists(vao))
            manager.compileList.push_back(Host::Utf8ToWide(folder) + base);
        else if (extension == L"VAO" && Host::FileExists(xml) &&
                 KMiscTools::getFileWriteTime(xml.c_str()) > KMiscTools::getFileWriteTime(vao.c_str()))
            manager.compileList.push_back(Host::Utf8ToWide(folder) + base);
    }
    // DOOR.xml and DOOR.vao both reduce to DOOR, which must be listed once.
    if (std::find(manager.sourceNames.begin(), manager.sourceNames.end(), base) == manager.sourceNames.end())
        manager.sourceNames.push_back(base);
    return true;
}

// Adds to the folders already queued by AddFolder rather than replacing them. folderNames is only
// scratch space here and is left empty for the listing in LoadAll.
void VertexAnimationManager::CollectSourceFolders() {
    if (!Host::FolderExists(Host::WideToUtf8(kSourceRoot))) return;
    folderNames.clear();
    const std::wstring root = std::wstring(kSourceRoot) + L"/";
    KMiscTools::listFolderW(this, OnVertexAnimationFolder, root.c_str());
    for (const std::wstring &name : folderNames)
        folders.push_back(root + name);
    folderNames.clear();
}

void VertexAnimationManager::CompileStaleSources() {
    compileList.clear();
    sourceNames.clear();
    std::vector<std::wstring> toCompile;
    for (const std::wstring &folder : folders) {
        currentFolder = Host::WideToUtf8(folder);
        // The file callback appends names directly to currentFolder, so the separator is required:
        // without it, folder DOORS and file GATE would give DOORSGATE.xml.
        if (currentFolder.empty() || (currentFolder.back() != '/' && currentFolder.back() != '\\'))
            currentFolder += '/';
        KMiscTools::listFolderW(this, OnVertexAnimationFile, Host::Utf8ToWide(currentFolder).c_str());
        toCompile.insert(toCompile.end(), compileList.begin(), compileList.end());
        compileList.clear();
        sourceNames.clear();
    }
    folders.clear();
    // Returning before the progress object starts keeps the window title and screen mode untouched
    // when nothing is stale.
    if (toCompile.empty()) return;
    TitleProgress progress;
    progress.Start("VAO");
    const int count = static_cast<int>(toCompile.size());
    for (int i = 0; i < count; ++i) {
        progress.Step(Host::WideToUtf8(toCompile[static_cast<size_t>(i)]), i, count);
        CompileVertexAnimation(toCompile[static_cast<size_t>(i)]);
    }
    progress.Finish();
}

// Rebuilds the whole registry, so pointers obtained from GetAnimation before this call become
// invalid. UnloadAll has to run before the maps are cleared, because clearing alone would not
// release the textures. If the root folder is missing, the registry stays empty.
void VertexAnimationManager::LoadAll() {
    // Only a compiling start looks for sources: without compiling, their listings would find nothing to do.
    if (compileSources) {
        CollectSourceFolders();
        CompileStaleSources();
    }
    folders.clear();
    UnloadAll();
    groups.clear();
    animations.clear();
    folderNames.clear();
    sourceNames.clear();
    if (!Host::FolderExists(Host::WideToUtf8(kRoot))) return;
    const std::wstring root = std::wstring(kRoot) + L"/";
    KMiscTools::listFolderW(this, OnVertexAnimationFolder, root.c_str());
    const std::vector<std::wstring> names = std::move(folderNames);
    folderNames.clear();
    for (const std::wstring &name : names)
        LoadGroup(name, root + name + L"/");
}

// Creates an empty record when the group is unknown. To test whether a group exists, use
// FindGroup, which returns null and adds nothing.
VertexAnimationGroup &VertexAnimationManager::GetGroup(const std::wstring &groupName) {
    return groups[ToUpper(groupName)];
}

const VertexAnimationGroup *VertexAnimationManager::FindGroup(const std::wstring &groupName) const {
    const auto it = groups.find(ToUpper(groupName));
    return it == groups.end() ? nullptr : &it->second;
}

// The folder must end with a separator, since file names are appended to it directly. A group that
// is already registered is reported and kept as it was; UnloadGroup has to remove it before it can
// be read again.
void VertexAnimationManager::LoadGroup(const std::wstring &groupName, const std::wstring &folder) {
    const std::wstring group = ToUpper(groupName);
    if (groups.count(group)) {
        KMiscTools::showMessageBoxW(
            L"VAO error", FormatString(L"group with name %ls is already exist", group.c_str()).c_str());
        return;
    }
    currentFolder = Host::WideToUtf8(folder);
    sourceNames.clear();
    KMiscTools::listFolderW(this, OnVertexAnimationFile, folder.c_str());
    // With compileSources set, the callback queues stale files during this listing too; they are
    // dropped here because compiling belongs to the earlier step.
    compileList.clear();
    VertexAnimationGroup &record = GetGroup(group);
    // Counts the distinct names found in the folder, including those that an earlier group keeps.
    record.animationCount = static_cast<int32_t>(sourceNames.size());
    record.loadedCount = 0;
    for (const std::wstring &name : sourceNames) {
        // The first group to register a name keeps it.
        if (animations.count(name)) continue;
        VertexAnimation entry;
        entry.groupName = group;
        entry.folder = folder;
        animations.emplace(name, std::move(entry));
    }
    sourceNames.clear();
}

void VertexAnimationManager::UnloadAnimation(VertexAnimation &entry) {
    // Makes repeated calls harmless and lowers the group's count once per load.
    if (!entry.loaded) return;
    const auto group = groups.find(entry.groupName);
    if (group != groups.end() && group->second.loadedCount > 0) --group->second.loadedCount;
    entry.model.reset();
    entry.loaded = false;
    entry.markerTracks.clear();
    entry.markerCount = 0;
    if (entry.texture) DreamImageManager::ReleaseImage(TexturePath(entry));
    entry.texture = nullptr;
}

// Compares the name exactly, so it must already be upper case. The entries stay registered, and
// GetAnimation can load them again.
void VertexAnimationManager::UnloadGroupAnimations(const std::wstring &group) {
    for (auto &[name, entry] : animations)
        if (entry.groupName == group) UnloadAnimation(entry);
}

// Also removes the entries, so pointers to them become invalid. They must be unloaded before the
// erase, which would not release their textures.
void VertexAnimationManager::UnloadGroup(const std::wstring &groupName) {
    const std::wstring group = ToUpper(groupName);
    UnloadGroupAnimations(group);
    groups.erase(group);
    std::erase_if(animations, [&](const auto &item) { return item.second.groupName == group; });
}

void VertexAnimationManager::UnloadAll() {
    for (auto &[name, entry] : animations)
        UnloadAnimation(entry);
}

// Null means the name is not registered. A registered animation whose file could not be read is
// still returned, with loaded false, so callers must check that before using the model; the next
// request tries the file again.
VertexAnimation *VertexAnimationManager::GetAnimation(const std::wstring &name) {
    const std::wstring key = ToUpper(name);
    const auto it = animations.find(key);
    if (it == animations.end()) {
        KMiscTools::showMessageBoxW(L"Error", (L"Can't find vertex animation " + name + L" file").c_str());
        return nullptr;
    }
    if (!it->second.loaded) LoadAnimation(it->second, key);
    return &it->second;
}

// The name must be the upper-case registry key, as it forms the file path. Both early returns come
// before the group's count is raised, so a failed load changes nothing.
void VertexAnimationManager::LoadAnimation(VertexAnimation &entry, const std::wstring &name) {
    const std::wstring path = entry.folder + name + L".vao";
    // Without a readable file there is nothing to build: the entry stays unloaded and draws nothing.
    if (!Host::FileExists(Host::WideToUtf8(path))) {
        KMiscTools::showMessageBoxW(L"Vao error", FormatString(L"Can't open %ls file", path.c_str()).c_str());
        return;
    }
    VaoFileData data;
    if (!ReadVertexAnimationFile(path, data)) return;

    const auto group = groups.find(entry.groupName);
    if (group != groups.end()) ++group->second.loadedCount;

    entry.model = std::make_unique<KModel_ext>();
    // These pointers refer into data.frames, which must not be changed or resized before create
    // has been called.
    std::vector<const float *> corners;
    for (const std::vector<float> &frame : data.frames)
        corners.push_back(frame.data());
    KModelMaterial material{};
    material.color[0] = material.color[1] = material.color[2] = 1.0f;
    material.transparent = 1; // no depth writes: the mesh is drawn flat, in file order
    material.picture = nullptr;
    entry.model->create(data.frameCount, data.vertexCount, corners.data(), data.faceCount, data.faces.data(),
                        &material);
    entry.model->setFrameAlphas(data.alphas.data(), static_cast<int>(data.alphas.size()));

    // The file keeps markers frame by frame; the tracks keep them marker by marker.
    entry.markerTracks.assign(static_cast<size_t>(data.markerCount), {});
    // Marker 1 takes floats 3 to 5 of each frame, so its position at frame f starts at f * 3 in
    // its track. Each frame must therefore hold at least markerCount * 3 floats.
    for (size_t m = 0; m < entry.markerTracks.size(); ++m) {
        std::vector<float> &track = entry.markerTracks[m];
        track.reserve(static_cast<size_t>(data.frameCount) * 3);
        for (const std::vector<float> &positions : data.markerPositions)
            track.insert(track.end(), positions.begin() + std::ptrdiff_t(m * 3),
                         positions.begin() + std::ptrdiff_t(m * 3 + 3));
    }
    entry.markerCount = data.markerCount;
    entry.framesPerSecond = data.framesPerSecond;
    entry.frameCount = data.frameCount;
    entry.xCenter = data.xCenter;
    entry.yCenter = data.yCenter;
    entry.sizeX = data.sizeX;
    entry.sizeY = data.sizeY;
    entry.textureName = data.textureName;
    entry.loaded = true;
    // Must follow the textureName assignment, because the path is built from it.
    entry.texture = DreamImageManager::GetImage(TexturePath(entry));
}

// Loads the animation if needed, so even this query can read files and show a message box. An
// unregistered name gives -1 for both values; GetAnimationSize works the same way.
void VertexAnimationManager::GetAnimationCenter(const std::wstring &name, float &x, float &y) {
    const VertexAnimation *entry = GetAnimation(name);
    x = entry ? entry->xCenter : -1.0f;
    y = entry ? entry->yCenter : -1.0f;
}

void VertexAnimationManager::GetAnimationSize(const std::wstring &name, float &width, float &height) {
    const VertexAnimation *entry = GetAnimation(name);
    width = entry ? entry->sizeX : -1.0f;
    height = entry ? entry->sizeY : -1.0f;
}

// Returns the upper-case keys of all registered animations, loaded or not, and loads nothing.
std::vector<std::wstring> VertexAnimationManager::GetAnimationNames() const {
    std::vector<std::wstring> names;
    for (const auto &[name, entry] : animations)
        names.push_back(name);
    return names;
}

} // namespace Mire
