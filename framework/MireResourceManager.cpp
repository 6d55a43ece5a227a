/*
 * Keeps the game's resources by kind and id, loads and unloads them a group at a time, and hands
 * them out by id. The maps, one per kind, own the records; a group's list holds plain pointers to
 * them in load order. A group load goes from StartGroupLoad through repeated LoadNextGroupItem
 * calls to the DoLoad functions, which share hasFailed and onlyPicturesFailed to decide whether
 * the group goes on. Samples and streams are counted by number, so records that share one release
 * it together. Unloading keeps the records for a later load; removing a group destroys those that
 * its manifest gave.
 */
#include "framework/MireResourceManager.h"

#include "media/MireFont.h"
#include "media/MireFontCache.h"
#include "media/MireImage.h"
#include "media/MireMovie.h"
#include "media/MireMusicManager.h"
#include "media/MireSoundManager.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KResource.h"
#include "platform/MireString.h"

#include <algorithm>

namespace Mire {

namespace {

// Folds A to Z only, whatever the locale; accented and other letters still compare by case.
wchar_t FoldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

const wchar_t kRM[] = L"Mire::ResourceManager::";

} // namespace

// Orders by the first differing folded character, then by length: "Menu" and "MENU" are equal, and
// "menu" comes before "Menu2" because the first four characters match and 4 < 5.
bool GroupNameLess::operator()(const std::wstring &a, const std::wstring &b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// Equality is taken from the ordering itself, so the two can't disagree on which names are the
// same.
bool SameGroupName(const std::wstring &a, const std::wstring &b) {
    GroupNameLess less;
    return !less(a, b) && !less(b, a);
}

ResourceManagerException::ResourceManagerException(const std::wstring &text)
    : message(text), narrow(NarrowString(text)) {}

void ResourceManager::SoundRes::Unload() {
    if (sampleNum >= 0 && manager) manager->ReleaseSampleUser(sampleNum);
    // The reset to -1 makes a second Unload harmless: without it the same record would give up its
    // use twice and could release a sample others still play.
    sampleNum = -1;
}

void ResourceManager::MusicRes::Unload() {
    if (streamNum >= 0 && manager) manager->ReleaseStreamUser(streamNum);
    streamNum = -1;
}

ResourceManager::MovieRes::~MovieRes() = default;

void ResourceManager::MovieRes::Unload() {
    movie.reset();
}

ResourceManager::ResourceManager() = default;

// The records are unloaded here, while the manager's members still exist, because sound and music
// records call back into it to lower the use counts.
ResourceManager::~ResourceManager() {
    for (ResMap &map : maps) {
        for (auto &entry : map)
            entry.second->Unload();
        map.clear();
    }
}

// A manager set on this object wins over the application's; with neither the result is null, which
// callers have to check.
SoundManager *ResourceManager::Sounds() const {
    if (soundManager) return soundManager;
    SoundAppHooks *hooks = GetSoundAppHooks();
    return hooks ? hooks->GetSoundManager() : nullptr;
}

MusicManager *ResourceManager::Music() const {
    if (musicManager) return musicManager;
    SoundAppHooks *hooks = GetSoundAppHooks();
    return hooks ? hooks->GetMusicManager() : nullptr;
}

ResourceManager::ResList &ResourceManager::CurrentList() {
    // currentList is null after its group was removed, so the list is looked up again by name and
    // made anew if needed.
    if (!currentList) currentList = &groups[currentGroup];
    return *currentList;
}

const ResourceManager::ResList *ResourceManager::GetGroupList(const std::wstring &group) const {
    // Uses find, not indexing, so that asking about an unknown group doesn't create it.
    auto it = groups.find(group);
    return it == groups.end() ? nullptr : &it->second;
}

ResourceManager::BaseRes *ResourceManager::FindRes(int kind, const std::wstring &id) const {
    if (kind < 0 || kind >= ResType_Count) return nullptr;
    auto it = maps[kind].find(id);
    return it == maps[kind].end() ? nullptr : it->second.get();
}

void ResourceManager::ShowErrorBox() {
    KMiscTools::showMessageBoxW(L"ResourceManager Error", errorText.c_str());
}

// Never returns, so the GetThrow functions can use the record right after their check.
void ResourceManager::Throw(const std::wstring &message) {
    ReportError(message);
    // The failure of this lookup, even when an earlier one is still the recorded text.
    throw ResourceManagerException(Decorate(message));
}

// ---- group loading

void ResourceManager::StartGroupLoad(const std::wstring &group) {
    // Each group load starts with no failure on record; an old one would stop LoadNextGroupItem at
    // its first check.
    hasFailed = false;
    errorText.clear();
    onlyPicturesFailed = false;
    currentGroup = group;
    // Indexing creates an empty list for an unknown name, and loading such a group succeeds with
    // nothing done.
    currentList = &groups[group];
    nextItem = 0;
}

bool ResourceManager::LoadGroupPicture(ImageRes *record) {
    if (DoLoadImage(record)) return true;
    // One picture that can't be had costs only itself: the group goes on with the rest, and the log
    // says which picture it was and why (a decoder's own line, when there is one, comes just before).
    std::wstring why = lastReport;
    // A match at position 0 means the text starts with this prefix. Only then is the file looked
    // for, first under the bare path, then with each candidate extension, to tell a missing file
    // from an unreadable one.
    if (why.rfind(L"Failed to load image: ", 0) == 0) {
        const std::string path = NarrowString(record->path);
        bool found = KResource().openStream(path.c_str()) == K_RES_OK;
        for (const std::string &extension : MireImage::CandidateExtensions())
            found = found || KResource().openStream((path + extension).c_str()) == K_RES_OK;
        why += found ? L" (the file is not a picture that can be read)" : L" (no such file)";
    }
    KLog::write("%s", NarrowString(std::wstring(kRM) + L"LoadGroup : ERROR : picture '" + record->id +
                                   L"' of group '" + currentGroup + L"' skipped: " + why)
                          .c_str());
    onlyPicturesFailed = true;
    return false;
}

// Loads at most one item per call, so a caller can spread a group over several steps. False means
// either the end of the list or a failure; hasFailed tells them apart.
bool ResourceManager::LoadNextGroupItem() {
    if ((hasFailed && !onlyPicturesFailed) || !currentList) return false;
    // Any failure but a picture's stops the group.
    const auto orStop = [this](bool loaded) {
        if (!loaded) onlyPicturesFailed = false;
        return loaded;
    };
    while (nextItem < currentList->size()) {
        // The index moves on before the load, so a failed item isn't tried again. With a loaded
        // picture, a bad picture and a sound in the list, one call passes the first, logs the
        // second, loads the sound and returns true with nextItem at 3.
        BaseRes *record = (*currentList)[nextItem++];
        if (record->fromProgram) continue;
        switch (record->type) {
        case ResType_Image:
            if (!record->IsLoaded() && LoadGroupPicture(static_cast<ImageRes *>(record))) return true;
            break;
        case ResType_Sound:
            if (!record->IsLoaded()) return orStop(DoLoadSound(static_cast<SoundRes *>(record)));
            break;
        case ResType_Music:
            if (!record->IsLoaded()) return orStop(DoLoadMusic(static_cast<MusicRes *>(record)));
            break;
        case ResType_Font:
            if (!record->IsLoaded()) return orStop(DoLoadFont(static_cast<FontRes *>(record)));
            break;
        case ResType_Movie:
            if (!record->IsLoaded()) return orStop(DoLoadMovie(static_cast<MovieRes *>(record)));
            break;
        case ResType_Animation:
            // Nothing is loaded for an animation, but it counts as a step, so the caller goes on.
            return true;
        default:
            break;
        }
    }
    return false;
}

bool ResourceManager::LoadGroup(const std::wstring &group) {
    hasFailed = false;
    errorText.clear();
    StartGroupLoad(group);
    while (LoadNextGroupItem()) {
    }
    // A skipped picture that left hasFailed set also ends here: the other items stay loaded, but
    // the group isn't entered in loadedGroups.
    if (hasFailed) return false;
    loadedGroups.insert(group);
    return true;
}

bool ResourceManager::LoadResources(const std::wstring &group) {
    // The group is checked first because LoadGroup would create an unknown one and report success.
    return HasGroup(group) && LoadGroup(group);
}

bool ResourceManager::LoadFolderGroup(const std::wstring &folder) {
    // Has to build the same name as ParsePackage: with packageFolder "data/" and folder "menu" the
    // group is "data/menu".
    const std::wstring group = packageFolder + RemoveTrailingSlash(folder);
    return HasGroup(group) && LoadGroup(group);
}

void ResourceManager::UnloadFolderGroup(const std::wstring &folder) {
    UnloadGroup(packageFolder + RemoveTrailingSlash(folder));
}

void ResourceManager::OnResourceLoaded(BaseRes *) {}

bool ResourceManager::DoLoadSound(SoundRes *record) {
    SoundManager *sounds = Sounds();
    // Without a sound manager the number is -1, so that case is reported like a file that fails to
    // load.
    const int number = sounds ? sounds->FindOrLoadSample(record->path, record->volume) : -1;
    if (number < 0) return ReportError(L"Failed to load sound: " + record->path);
    record->sampleNum = number;
    // Counts records, not plays; the matching decrement is in ReleaseSampleUser, reached through
    // the record's Unload.
    ++sampleUsers[number];
    OnResourceLoaded(record);
    return true;
}

bool ResourceManager::DoLoadMusic(MusicRes *record) {
    MusicManager *music = Music();
    const int number = music ? music->AutoLoadStream(record->path, record->forceLoad) : -1;
    if (number < 0) return ReportError(L"Failed to load stream: " + record->path);
    music->SetStreamVolume(number, record->volume);
    record->streamNum = number;
    ++streamUsers[number];
    OnResourceLoaded(record);
    return true;
}

bool ResourceManager::DoLoadFont(FontRes *record) {
    SharedItemRef<MireFont> ref;
    // The 16-bit request is a setting of MireImage as a whole, not of this font, so it is switched
    // off right after the font is fetched; otherwise later pictures would be read under it.
    MireImage::SetSixteenBitRequest(record->use16Bit);
    if (fontManager) ref = fontManager->GetSharedFont(record->path, record->variant);
    MireImage::SetSixteenBitRequest(false);
    MireFont *font = ref.Get();
    // The cache keeps a font for a path whose file is missing; such a font draws nothing.
    if (!font || !font->IsOpen()) return ReportError(L"Failed to load font: " + record->path);
    record->font = ref;
    // Only outline fonts scale; a bitmap font keeps the size of its glyph table.
    if (record->trueType) font->SetPixelHeight(record->size);
    OnResourceLoaded(record);
    return true;
}

bool ResourceManager::DoLoadMovie(MovieRes *record) {
    auto movie = std::make_unique<MireMovie>();
    if (!movie->OpenFile(record->path, record->preload))
        return ReportError(std::wstring(kRM) + L"DoLoadMovie : ERROR : Failed to load Movie: " +
                           record->path);
    // The record takes the movie only once it has opened, so a failed load leaves the record as it
    // was.
    record->movie = std::move(movie);
    OnResourceLoaded(record);
    return true;
}

int ResourceManager::GetSampleUsers(int sampleNum) const {
    auto it = sampleUsers.find(sampleNum);
    return it == sampleUsers.end() ? 0 : it->second;
}

int ResourceManager::GetStreamUsers(int streamNum) const {
    auto it = streamUsers.find(streamNum);
    return it == streamUsers.end() ? 0 : it->second;
}

// Records with the same path share one sample: only the last one to let go releases it.
void ResourceManager::ReleaseSampleUser(int sampleNum) {
    auto it = sampleUsers.find(sampleNum);
    // With two users the count falls to 1 and the sample stays; the next call brings it to 0,
    // drops the entry and releases the sample. A number that was never counted is released at
    // once.
    if (it != sampleUsers.end() && --it->second > 0) return;
    if (it != sampleUsers.end()) sampleUsers.erase(it);
    if (SoundManager *sounds = Sounds()) sounds->ReleaseSample(sampleNum);
}

void ResourceManager::ReleaseStreamUser(int streamNum) {
    auto it = streamUsers.find(streamNum);
    if (it != streamUsers.end() && --it->second > 0) return;
    if (it != streamUsers.end()) streamUsers.erase(it);
    if (MusicManager *music = Music()) music->ReleaseStream(streamNum);
}

// ---- lookups

MireMovie *ResourceManager::GetMovieThrow(const std::wstring &id) {
    auto *record = static_cast<MovieRes *>(FindRes(ResType_Movie, id));
    if (!record || !record->IsLoaded())
        Throw(std::wstring(kRM) + L"GetMovieThrow : ERROR : Movie resource not found: " + id);
    // The record keeps ownership: the pointer is good only until the movie is unloaded.
    return record->movie.get();
}

SharedItemRef<MireFont> ResourceManager::GetFont(const std::wstring &id) {
    auto *record = static_cast<FontRes *>(FindRes(ResType_Font, id));
    if (!record) return {};
    // Loads the font on first use, unlike GetFontThrow, which demands one already loaded. A record
    // made by the program is never loaded from here.
    if (!record->IsLoaded() && (record->fromProgram || !DoLoadFont(record))) return {};
    return record->font;
}

SharedItemRef<MireFont> ResourceManager::GetFontThrow(const std::wstring &id) {
    auto *record = static_cast<FontRes *>(FindRes(ResType_Font, id));
    if (!record || !record->IsLoaded())
        Throw(std::wstring(kRM) + L"GetFontThrow : ERROR : Font resource not found: " + id);
    return record->font;
}

int ResourceManager::GetSoundThrow(const std::wstring &id) {
    BaseRes *record = FindRes(ResType_Sound, id);
    if (!record || !record->IsLoaded())
        Throw(std::wstring(kRM) + L"GetSoundThrow : ERROR : Sound resource not found: " + id);
    return static_cast<SoundRes *>(record)->sampleNum;
}

int ResourceManager::GetMusicThrow(const std::wstring &id) {
    BaseRes *record = FindRes(ResType_Music, id);
    if (!record || !record->IsLoaded())
        Throw(std::wstring(kRM) + L"GetMusicThrow : ERROR : Music resource not found: " + id);
    return static_cast<MusicRes *>(record)->streamNum;
}

// ---- unloading and removal

void ResourceManager::UnloadMapGroup(ResMap &map, const std::wstring &group) {
    // Atlas cells are data of the manifest: they stay until their group is removed, so that a group
    // loaded again finds them.
    for (auto &entry : map)
        if (group.empty() || SameGroupName(entry.second->resGroup, group)) entry.second->Unload();
}

// An empty name stands for all groups.
void ResourceManager::UnloadGroup(const std::wstring &group) {
    for (int kind : {ResType_Image, ResType_Sound, ResType_Music, ResType_Font, ResType_Movie})
        UnloadMapGroup(maps[kind], group);
    if (group.empty())
        loadedGroups.clear(); // every record is unloaded, so no group stays loaded
    else
        loadedGroups.erase(group);
}

// Goes through the cells of all groups, since a cell is tied to its picture only by imageId.
void ResourceManager::DeleteAtlasCells(const std::wstring &imageId) {
    ResMap &cells = maps[ResType_AtlasCell];
    for (auto it = cells.begin(); it != cells.end();) {
        if (static_cast<AtlasCellRes *>(it->second.get())->imageId == imageId)
            it = cells.erase(it);
        else
            ++it;
    }
}

void ResourceManager::RemoveGroup(const std::wstring &group) {
    // Unloading comes first, while the records still exist to give back their samples and streams.
    UnloadGroup(group);
    auto it = groups.find(group);
    if (it == groups.end()) return;
    for (BaseRes *record : it->second) {
        // Records made by the program outlive the group: they leave its list but stay in their
        // map. The range check also guards the indexing of maps below.
        if (record->fromProgram || record->type < 0 || record->type >= ResType_AtlasCell) continue;
        // The remembered picture is forgotten before its record is destroyed, or the pointer would
        // dangle.
        if (record == lastImageRes) lastImageRes = nullptr;
        if (record->type == ResType_Image && !static_cast<ImageRes *>(record)->atlasPath.empty())
            DeleteAtlasCells(record->id);
        ResMap &map = maps[record->type];
        auto found = map.find(record->id);
        // Erases only if the id still leads to this very record; erasing destroys it, so nothing
        // may use it afterwards.
        if (found != map.end() && found->second.get() == record) map.erase(found);
    }
    // The list is about to go; CurrentList finds or makes another when next asked.
    if (currentList == &it->second) currentList = nullptr;
    groups.erase(it);
}

// ---- registration and packages

void ResourceManager::SetCurrentResGroup(const std::wstring &group) {
    currentGroup = group;
    currentList = &groups[group];
}

void ResourceManager::AddImageResInfoToCurrentResGroup(const std::wstring &id, const std::wstring &path) {
    ResMap &map = maps[ResType_Image];
    // Ids are unique per kind across all groups, so a picture of the same id in another group is
    // refused too, and the first one stays.
    if (map.count(id)) {
        KMiscTools::showMessageBoxW(L"err",
                                    L"ResourceManager::AddImageResInfoToCurrentResGroup : ERROR : Resource "
                                    L"already defined.");
        return;
    }
    auto record = std::make_unique<ImageRes>();
    record->id = id;
    record->path = path;
    record->resGroup = currentGroup;
    record->manager = this;
    // The list gets its plain pointer before the move below, which leaves the local one empty.
    CurrentList().push_back(record.get());
    map[id] = std::move(record);
}

void ResourceManager::SetPackageFolder(const std::wstring &folder) {
    packageFolder = RemoveTrailingSlash(folder) + L"/";
}

bool ResourceManager::ParsePackage(const std::wstring &folder) {
    // Both names are set only while the manifest is parsed and are cleared afterwards, on failure
    // as well, so that they don't carry over to a later parse.
    packageGroup = packageFolder + RemoveTrailingSlash(folder);
    defaultPath = packageGroup + L"/";
    const bool ok = ParseResourcesFile(packageGroup + L"/resources.xml");
    packageGroup.clear();
    defaultPath.clear();
    if (!ok) ShowErrorBox();
    return ok;
}

bool ResourceManager::LoadPackage(const std::wstring &folder) {
    return ParsePackage(folder) && LoadGroup(packageFolder + RemoveTrailingSlash(folder));
}

// Returns true even when there was no such group.
bool ResourceManager::UnloadPackage(const std::wstring &folder) {
    RemoveGroup(packageFolder + RemoveTrailingSlash(folder));
    return true;
}

} // namespace Mire
