// Mire::ManifestShare: the records a resource manifest yields (and which manifests a folder tree
// holds), kept between the game's starts in one process. A manager that parses a manifest the share
// holds for the same file, unchanged, from the same state, copies the kept records instead of making
// them again from the file's elements (a copy owns no loaded item: the records are kept before anything
// is loaded). Without a share (the game's default: a single start parses each manifest once) every
// manifest is parsed. Main thread only.
#pragma once

#include "framework/MireFileStamp.h"
#include "framework/MireResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Mire {

// What a manager's parse of a manifest depends on besides the files.
struct ManifestState {
    std::wstring defaultPath, idPrefix, packageGroup, languageText, languageGroupText;
    bool binaryAtlases = false;
    bool operator==(const ManifestState &) const = default;
};

struct ParsedManifest {
    ManifestState before;
    std::wstring defaultPath, idPrefix; // as the parse left them
    // The groups the manifest's sections named, in order (a section may be empty).
    std::vector<std::wstring> sections;
    // The records in the order they were made; listed ones joined their group's list.
    std::vector<std::unique_ptr<const ResourceManager::BaseRes>> records;
    std::vector<bool> listed;
    // The other files the parse read (atlases, collision masks): the kept parse holds while they do.
    std::vector<std::wstring> alsoRead;
};

// Where parsed manifests are kept between managers. Find answers only for the same file unchanged since
// its parse was kept, and its other files unchanged too.
class ManifestShare {
public:
    virtual ~ManifestShare() = default;
    virtual std::shared_ptr<const ParsedManifest> Find(const std::wstring &path) = 0;
    virtual void Keep(const std::wstring &path, std::shared_ptr<const ParsedManifest> parsed) = 0;
    // Lists of manifests found below a folder, kept with the folders listed for them: FindList answers
    // only while none of those folders changed (an entry added, removed or renamed).
    virtual std::shared_ptr<const std::vector<std::wstring>> FindList(const std::wstring &folder) = 0;
    virtual void KeepList(const std::wstring &folder, std::shared_ptr<const std::vector<std::wstring>> list,
                          const std::vector<std::wstring> &foldersRead) = 0;
};

// The share that keeps each parse and list by its file's or folder's identity on disk, for as long as
// the stamps of everything it was read from hold.
class StampedManifestShare final : public ManifestShare {
public:
    std::shared_ptr<const ParsedManifest> Find(const std::wstring &path) override {
        return manifests.Find(path);
    }
    void Keep(const std::wstring &path, std::shared_ptr<const ParsedManifest> parsed) override {
        const std::vector<std::wstring> alsoRead = parsed->alsoRead;
        manifests.Keep(path, std::move(parsed), alsoRead);
    }
    std::shared_ptr<const std::vector<std::wstring>> FindList(const std::wstring &folder) override {
        return lists.Find(folder);
    }
    void KeepList(const std::wstring &folder, std::shared_ptr<const std::vector<std::wstring>> list,
                  const std::vector<std::wstring> &foldersRead) override {
        lists.Keep(folder, std::move(list), foldersRead);
    }

private:
    StampedStore<ParsedManifest> manifests;
    StampedStore<std::vector<std::wstring>> lists;
};

// The process's share; null (the default) parses every manifest.
void SetManifestShare(ManifestShare *share);
ManifestShare *GetManifestShare();

} // namespace Mire
