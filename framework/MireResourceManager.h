// Mire::ResourceManager: the catalogue of the game's resources. It reads the resource manifests
// (resources.xml, scene packages, texture atlases) into one record per picture, sound, music stream,
// font, movie, frame animation and atlas cell, loads and releases them group by group and hands them
// out by identifier. The application object owns the one instance; main thread only.
#pragma once

#include "media/MireImage.h"
#include "media/MireMovie.h"
#include "media/MireSharedItem.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mire {

class SharedXmlReader;
struct ParsedManifest;
struct ManifestState;
class XMLElement;
class SoundManager;
class MusicManager;
class ImageManager;
class FontManager;
class MireFont;

// Thrown by the Get...Throw lookups; carries the failure that made it.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const std::wstring &text);
    const char *what() const noexcept override { return narrow.c_str(); }

    std::wstring message;

private:
    std::string narrow;
};

// Group names compare without regard to the case of the ASCII letters only.
struct GroupNameLess {
    bool operator()(const std::wstring &a, const std::wstring &b) const;
};
bool SameGroupName(const std::wstring &a, const std::wstring &b);

class ResourceManager {
public:
    enum ResType {
        ResType_Image = 0,
        ResType_Sound = 1,
        ResType_Music = 2,
        ResType_Font = 3,
        ResType_Movie = 4,
        ResType_Animation = 5,
        ResType_AtlasCell = 6,
        ResType_Count = 7,
    };

    struct BaseRes {
        explicit BaseRes(int kind) : type(kind) {}
        virtual ~BaseRes() = default;
        BaseRes &operator=(const BaseRes &) = delete;
        // Back to the not-loaded state; the record itself stays.
        virtual void Unload() {}
        virtual bool IsLoaded() const { return false; }
        // A copy of the record as a manifest made it, for another manager: only a record that holds
        // nothing loaded is copied (its owner is left unset).
        virtual std::unique_ptr<BaseRes> CopyUnloaded() const { return CopyIfUnloaded(*this); }

        int type;
        std::wstring id;
        std::wstring resGroup;
        std::wstring path;
        // The element's attributes, shared by the copies of the record.
        std::shared_ptr<const std::map<std::wstring, std::wstring>> attributes;
        bool fromProgram = false;                        // path "!program": never loaded from a file
        ResourceManager *manager = nullptr;              // the owner, which releases shared items

    protected:
        BaseRes(const BaseRes &) = default; // for CopyUnloaded
        template <class Res>
        std::unique_ptr<BaseRes> CopyIfUnloaded(const Res &self) const {
            if (IsLoaded()) return nullptr;
            std::unique_ptr<BaseRes> copy(new Res(self));
            copy->manager = nullptr;
            return copy;
        }
    };

    struct ImageRes : BaseRes {
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        ImageRes() : BaseRes(ResType_Image) {}
        void Unload() override { image.Release(); }
        bool IsLoaded() const override { return !image.IsEmpty(); }

        SharedItemRef<MireImage> image;
        std::wstring alphaImage;
        std::wstring alphaGrid;
        std::wstring variant;
        bool lookForAlpha = true;
        bool purgeBits = true;
        bool noBlend = false;
        int wrapMode = 0; // 0 none, 1 repeat, 2 mirror
        int rows = 1;
        int cols = 1;
        int numCels = 1;
        AnimInfo anim;
        int colorize[4] = {-1, -1, -1, -1};
        int rotation = 0;
        bool mirrorX = false;
        bool mirrorY = false;
        int hue = 0;
        std::wstring scaleX;
        std::wstring scaleY;
        std::vector<std::pair<float, float>> polygon;
        std::vector<uint8_t> collisionMask; // column by column
        int maskCols = 0;
        int maskRows = 0;
        bool use16Bit = false;
        std::wstring atlasPath;
    };

    struct SoundRes : BaseRes {
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        SoundRes() : BaseRes(ResType_Sound) {}
        void Unload() override;
        bool IsLoaded() const override { return sampleNum >= 0; }

        int sampleNum = -1;
        int volume = 100;
    };

    struct MusicRes : BaseRes {
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        MusicRes() : BaseRes(ResType_Music) {}
        void Unload() override;
        bool IsLoaded() const override { return streamNum >= 0; }

        int streamNum = -1;
        int volume = 100;
        bool forceLoad = false;
    };

    struct FontRes : BaseRes {
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        FontRes() : BaseRes(ResType_Font) {}
        void Unload() override { font.Release(); }
        bool IsLoaded() const override { return !font.IsEmpty(); }

        SharedItemRef<MireFont> font;
        std::wstring variant;
        bool trueType = false;
        int size = 0;
        bool use16Bit = false;
    };

    struct MovieRes : BaseRes {
        MovieRes() : BaseRes(ResType_Movie) {}
        ~MovieRes() override;
        void Unload() override;
        bool IsLoaded() const override { return movie != nullptr; }

        std::unique_ptr<MireMovie> movie;
        bool preload = false;
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        // The record's description; never its movie.
        MovieRes(const MovieRes &other) : BaseRes(other), preload(other.preload) {}
    };

    struct AnimationRes : BaseRes {
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        AnimationRes() : BaseRes(ResType_Animation) {}
        void Unload() override { frames.clear(); }

        std::wstring imageId;
        std::vector<int> frames;
        float fps = 15.0f;
        bool looped = false;
        bool randomStart = false;
    };

    struct AtlasCellRes : BaseRes {
        std::unique_ptr<BaseRes> CopyUnloaded() const override { return CopyIfUnloaded(*this); }
        AtlasCellRes() : BaseRes(ResType_AtlasCell) {}

        std::wstring imageId;
        float left = 0, top = 0, width = 0, height = 0;
        std::wstring polygon; // as written; the scene objects parse it
        std::vector<uint8_t> collisionMask;
        int maskCols = 0;
        int maskRows = 0;
    };

    using ResMap = std::map<std::wstring, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes *>;

    // A frame list never expands beyond this many frames.
    static constexpr size_t kMaxFrames = 65536;

    ResourceManager();
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager &) = delete;
    ResourceManager &operator=(const ResourceManager &) = delete;

    // The managers that samples and music streams are loaded through; when unset, those the
    // application's sound hooks name.
    void SetSoundManager(SoundManager *manager) { soundManager = manager; }
    void SetMusicManager(MusicManager *manager) { musicManager = manager; }
    // The image cache pictures are loaded through.
    void SetImageManager(ImageManager *manager) { imageManager = manager; }
    // The font cache fonts are loaded through.
    void SetFontManager(FontManager *manager) { fontManager = manager; }

    // Manifest parsing.
    virtual void ParseIntList(const std::wstring &text, std::vector<int> &list);
    virtual bool ParseCommonResource(const XMLElement &element, BaseRes *record, ResMap &map);
    virtual bool ParseImageResource(const XMLElement &element);
    virtual bool ParseSoundResource(const XMLElement &element);
    virtual bool ParseMusicResource(const XMLElement &element);
    virtual bool ParseFontResource(const XMLElement &element);
    virtual bool ParseMovieResource(const XMLElement &element);
    virtual bool ParseAnimationResource(const XMLElement &element);
    virtual bool ParseAtlasXml(const std::wstring &atlasPath, const std::wstring &imageId);
    virtual bool ApplySetDefaults(const XMLElement &element);
    virtual bool CheckResourceAttributes(const XMLElement &element);
    virtual bool ParseResources(XMLElement &element);

    // Loading.
    virtual bool DoLoadImage(ImageRes *record);
    virtual bool DoLoadSound(SoundRes *record);
    virtual bool DoLoadMusic(MusicRes *record);
    virtual bool DoLoadFont(FontRes *record);
    virtual bool DoLoadMovie(MovieRes *record);
    virtual void UnloadGroup(const std::wstring &group);
    virtual void UnloadMapGroup(ResMap &map, const std::wstring &group);
    virtual bool LoadGroup(const std::wstring &group);
    virtual void StartGroupLoad(const std::wstring &group);
    virtual bool LoadNextGroupItem();
    virtual void OnResourceLoaded(BaseRes *record);

    // Lookups of loaded items that never load; they record the failure and throw when the record is
    // missing or not loaded.
    virtual SharedItemRef<MireImage> GetImageThrow(const std::wstring &id);
    virtual MireMovie *GetMovieThrow(const std::wstring &id);
    virtual int GetSoundThrow(const std::wstring &id);
    virtual int GetMusicThrow(const std::wstring &id);
    virtual SharedItemRef<MireFont> GetFontThrow(const std::wstring &id);

    // Registration by the program and packages.
    virtual void SetCurrentResGroup(const std::wstring &group);
    virtual void AddImageResInfoToCurrentResGroup(const std::wstring &id, const std::wstring &path);
    virtual void RemoveGroup(const std::wstring &group);
    virtual std::wstring GetPackageFolder() { return packageFolder; }
    virtual void SetPackageFolder(const std::wstring &folder);
    virtual bool ParsePackage(const std::wstring &folder);
    virtual bool LoadPackage(const std::wstring &folder);
    virtual bool UnloadPackage(const std::wstring &folder);

    bool ParseResourcesFile(const std::wstring &path);
    // The picture, loaded now when needed (its texture made at once); empty for an unknown identifier,
    // a picture provided by the program or a failed load. An empty point list receives the polygon.
    SharedItemRef<MireImage> GetImage(const std::wstring &id,
                                      std::vector<std::pair<float, float>> *points = nullptr);
    SharedItemRef<MireImage> GetImageIfLoaded(const std::wstring &id);
    // The font, loaded now when needed; empty for an unknown identifier, a font provided by the program
    // or a failed load.
    SharedItemRef<MireFont> GetFont(const std::wstring &id);
    // Makes the textures of the loaded pictures read from files that still lack one; true.
    bool PrepareTextures();
    bool PrepareGroupTextures() { return PrepareTextures(); }
    virtual bool LoadAlphaImage(MireImage *image, ImageRes *record);
    virtual bool LoadAlphaGridImage(MireImage *image, ImageRes *record);
    std::wstring GetFailureText() const { return errorText; }
    bool HadError() const { return hasFailed; }
    bool ReportError(const std::wstring &message);
    void ShowErrorBox();

    // Names the scenes use: a group that no manifest named is refused by LoadResources; the folder
    // groups are the package folder followed by a scene folder.
    bool LoadResources(const std::wstring &group);
    void DeleteResources(const std::wstring &group) { UnloadGroup(group); }
    void SetGroupPrefix(const std::wstring &prefix) { SetPackageFolder(prefix); }
    bool LoadFolderGroup(const std::wstring &folder);
    void UnloadFolderGroup(const std::wstring &folder);
    bool HasGroup(const std::wstring &group) const { return groups.count(group) != 0; }
    bool IsGroupLoaded(const std::wstring &group) const { return loadedGroups.count(group) != 0; }

    // Pieces of the manifest grammar, open for the readers of the records.
    static std::vector<int> ParseFrameList(const std::wstring &text, bool *capped = nullptr);
    static std::vector<std::pair<float, float>> ParsePolygon(const std::wstring &text, bool *odd = nullptr);
    // A mask file: two signed 32-bit sizes, then cols x rows bytes. Anything that doesn't fit the file
    // leaves the mask empty.
    static bool LoadCollisionMask(const std::string &path, std::vector<uint8_t> &mask, int &cols, int &rows);
    // An integer the way the manifest writes them: blanks, an optional sign (when signed), digits up to
    // the first other character; no digits give 0. Beyond 32 bits it saturates and sets *overflow.
    static int ReadInt(const std::wstring &text, size_t pos = 0, bool *overflow = nullptr,
                       bool allowSign = true);
    // A decimal number at pos, read as far as it goes; false without digits.
    static bool ReadDecimal(const std::wstring &text, size_t pos, double &result);
    // A scale text ("50%", "200px", "0.5"; empty is 1) against the picture's size; false when out of range.
    static bool ParseScale(const std::wstring &text, int size, float &scale);

    // Record maps by kind; code outside finds records in them by identifier.
    ResMap &GetMap(int kind) { return maps[kind]; }
    const ResList *GetGroupList(const std::wstring &group) const;
    BaseRes *FindRes(int kind, const std::wstring &id) const;

    // Sample and stream numbers held by several records: counted, released by the last.
    int GetSampleUsers(int sampleNum) const;
    int GetStreamUsers(int streamNum) const;
    void ReleaseSampleUser(int sampleNum);
    void ReleaseStreamUser(int streamNum);

    bool alreadyDefined = false;
    bool doubleResolution = false;
    std::wstring languageText;      // replaces "($l)" in paths
    std::wstring languageGroupText; // replaces "($lg)" in paths
    ImageRes *lastImageRes = nullptr;

protected:
    bool DoParseResources();
    // The kept parse of a manifest, copied in as a parse of the file would have made it; false (and
    // nothing changed) when it was kept from another state or its records would clash with these.
    bool ApplyParsedManifest(const ParsedManifest &parsed);
    // Notes a record the manifest being read made, while its parse is recorded for the share.
    void NoteParsed(const BaseRes *record, bool listed);
    void NoteRead(const std::wstring &path);
    ManifestState ParseState() const;
    std::wstring ResolvePath(const std::wstring &value) const;
    // The message with the manifest's line and file while one is read.
    std::wstring Decorate(const std::wstring &message) const;
    ResList &CurrentList();
    void DeleteAtlasCells(const std::wstring &imageId);
    SoundManager *Sounds() const;
    MusicManager *Music() const;
    // Records the failure and throws it (the text just made, not an earlier one).
    [[noreturn]] void Throw(const std::wstring &message);
    // DoLoadImage within a group load: a failure is logged with its reason and lets the group go on.
    bool LoadGroupPicture(ImageRes *record);

    std::set<std::wstring, GroupNameLess> loadedGroups;
    ResMap maps[ResType_Count];
    std::map<std::wstring, ResList, GroupNameLess> groups;
    std::wstring currentGroup;
    std::wstring packageGroup;
    std::wstring packageFolder;
    ResList *currentList = nullptr;
    size_t nextItem = 0;
    SharedXmlReader *parser = nullptr; // while a manifest is read
    // The parse being recorded for the process's manifest share, while a manifest is read.
    struct Recording;
    Recording *recording = nullptr;
    std::wstring errorText;
    bool hasFailed = false;
    std::wstring lastReport;         // the latest failure reported, recorded or not
    bool onlyPicturesFailed = false; // the failures of this group load were pictures', which don't stop it
    std::wstring defaultPath;
    std::wstring idPrefix;
    std::map<int, int> sampleUsers;
    std::map<int, int> streamUsers;
    SoundManager *soundManager = nullptr;
    MusicManager *musicManager = nullptr;
    ImageManager *imageManager = nullptr;
    FontManager *fontManager = nullptr;
};

} // namespace Mire
