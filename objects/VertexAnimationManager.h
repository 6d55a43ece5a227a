// The vertex-animation manager: every vertex animation of the game by upper-case name, registered in
// groups that correspond to folders ("res/vertexanimation/<GROUP>/" at start-up, a scene's own folder as
// "SceneVAO" while it lives). An animation's file is read and its model and texture made only when it is
// first asked for. The application owns the one manager from Init to shut-down; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KModel_ext;

namespace Mire {

class MireImage;

// One registered animation; owned by the manager's map.
struct VertexAnimation {
    VertexAnimation();
    ~VertexAnimation();
    VertexAnimation(VertexAnimation &&) noexcept;
    VertexAnimation &operator=(VertexAnimation &&) noexcept;

    bool loaded = false;
    std::unique_ptr<KModel_ext> model; // null while not loaded
    int32_t framesPerSecond = 0;
    int32_t frameCount = 0;
    float xCenter = 0, yCenter = 0, sizeX = 0, sizeY = 0;
    std::wstring groupName; // upper case
    std::wstring textureName;
    std::wstring folder;          // ends in "/"
    MireImage *texture = nullptr; // held in the shared image cache while loaded
    int32_t markerCount = 0;
    // markerCount tracks of frameCount (x, y, z) triples: marker m's position in every frame.
    std::vector<std::vector<float>> markerTracks;
};

struct VertexAnimationGroup {
    int32_t animationCount = 0;
    int32_t loadedCount = 0;
};

class VertexAnimationManager {
public:
    // Registers itself as the one manager (TheVertexAnimationManager).
    VertexAnimationManager();
    ~VertexAnimationManager();
    VertexAnimationManager(const VertexAnimationManager &) = delete;
    VertexAnimationManager &operator=(const VertexAnimationManager &) = delete;

    // A folder that may hold sources to compile at start-up.
    void AddFolder(const std::wstring &folder);
    // Start-up: compiles stale sources (development switch only), forgets everything, then registers
    // every sub-folder of "res/vertexanimation/" as a group.
    void LoadAll();
    // Registers every animation file of the folder (ending in "/") under the group. A group name that
    // is registered already is refused with the "VAO error" box.
    void LoadGroup(const std::wstring &groupName, const std::wstring &folder);
    void UnloadGroup(const std::wstring &groupName);
    void UnloadAll();

    // The entry of the name, loading it on first use; null (after the box) when it is not registered.
    // An entry whose file couldn't be read comes back not loaded and without a model: it draws nothing.
    VertexAnimation *GetAnimation(const std::wstring &name);
    // (xCenter, yCenter) and (sizeX, sizeY) through GetAnimation; (-1, -1) when not registered.
    void GetAnimationCenter(const std::wstring &name, float &x, float &y);
    void GetAnimationSize(const std::wstring &name, float &width, float &height);

    // The group record (created empty when missing); null for GetGroupIfAny when missing.
    VertexAnimationGroup &GetGroup(const std::wstring &groupName);
    const VertexAnimationGroup *FindGroup(const std::wstring &groupName) const;
    // Registered names, for tests and debugging.
    std::vector<std::wstring> GetAnimationNames() const;
    const std::vector<std::wstring> &GetFolders() const { return folders; }

    // Development switch: compile sources newer than their .vao files at start-up. Off in the game;
    // nothing but tests turns it on.
    static bool compileSources;

private:
    friend bool OnVertexAnimationFolder(const wchar_t *name, bool isFolder, void *user);
    friend bool OnVertexAnimationFile(const wchar_t *name, bool isFolder, void *user);

    void CollectSourceFolders();
    void CompileStaleSources();
    void LoadAnimation(VertexAnimation &entry, const std::wstring &name);
    void UnloadAnimation(VertexAnimation &entry);
    void UnloadGroupAnimations(const std::wstring &groupName);

    std::map<std::wstring, VertexAnimationGroup> groups;
    std::map<std::wstring, VertexAnimation> animations;
    std::vector<std::wstring> folders;
    // Working lists of a scan.
    std::vector<std::wstring> folderNames;
    std::vector<std::wstring> sourceNames;
    std::vector<std::wstring> compileList;
    std::string currentFolder;
};

// The one manager, null when none exists.
VertexAnimationManager *TheVertexAnimationManager();

} // namespace Mire
