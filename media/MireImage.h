// The framework's picture: one file (with an optional separate alpha picture) decoded into a KGraphic of
// the renderer in use, optionally held as a pixel array that code reads and changes, and cut into a grid
// of cels with optional animation timing. Pictures are normally owned by the image cache (MireImageCache.h)
// and shared through counted references; the texture is made only at the first GetKGraphic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KGraphic;

namespace Mire {

struct ImageRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ImageRect &) const = default;
};

enum AnimType : int32_t { ANIM_NONE = 0, ANIM_ONCE = 1, ANIM_PINGPONG = 2, ANIM_LOOP = 3 };

// Cel timing of a picture, in the unit of the frame delays given by the resource list.
struct AnimInfo {
    int32_t type = ANIM_NONE;
    int32_t frameDelay = 1;
    int32_t frameCount = 1;
    std::vector<int32_t> perFrameDelays;
    std::vector<int32_t> frameMap; // cel of each frame; empty: frame i shows cel i
    int32_t totalTime = 0;

    // Completes the record after type, frame delay, per-frame delays and frame map were filled in.
    void Compute(int32_t beginDelay, int32_t endDelay, int32_t frames);
    // The cel shown at a time; 0 while there is no total time (never computed).
    int32_t GetCel(int32_t time) const;
};

class MireImage {
public:
    MireImage();
    // A blank picture of that size (every pixel 0) that code fills.
    MireImage(int32_t width, int32_t height);
    // Virtual: movie pictures derive from this class and are deleted through it.
    virtual ~MireImage();
    MireImage(const MireImage &) = delete;
    MireImage &operator=(const MireImage &) = delete;

    virtual void Create(int32_t width, int32_t height);
    virtual void Clear();
    virtual int32_t GetWidth() const { return width; }
    virtual int32_t GetHeight() const { return height; }
    virtual int32_t GetNumRows() const { return rows; }
    virtual int32_t GetNumCols() const { return cols; }
    virtual int32_t GetNumCels() const { return cels; }
    // Brings the texture up to date first; null only when no renderer was chosen.
    virtual KGraphic *GetKGraphic();
    virtual bool OpenFile(const std::string &path, bool loadAlpha);
    virtual bool OpenFile(const std::wstring &path, bool loadAlpha);
    virtual int32_t GetCelWidth() const;
    virtual int32_t GetCelHeight() const;
    virtual ImageRect GetCelRectByIndex(int32_t cel) const;
    virtual ImageRect GetCelRect(int32_t column, int32_t row) const;
    virtual int32_t GetAnimCel(int32_t time) const;
    virtual ImageRect GetAnimCelRect(int32_t time) const;
    // width x height pixels (alpha in bits 24-31), decoded from the files when needed; null when they
    // can't be had. Pixels asked for survive the next upload.
    virtual uint32_t *GetBits();
    virtual void SetBits(const uint32_t *pixels, int32_t width, int32_t height);
    virtual void SetPurgeBits(bool purge);
    virtual void BitsChanged();
    virtual void SetWrapMode(int32_t mode);
    virtual int32_t GetWrapMode() const { return wrapMode; }
    virtual bool GetNoBlend() const { return noBlend; }
    virtual void SetNoBlend(bool flag) { noBlend = flag; }
    virtual void SetNumRows(int32_t n) { rows = n; }
    virtual void SetNumCols(int32_t n) { cols = n; }
    virtual void SetNumCels(int32_t n) { cels = n; }
    virtual void SetAnimInfo(const AnimInfo &info) { anim = info; }
    virtual AnimInfo GetAnimInfo() const { return anim; }
    // Load mode of KGraphic (KGraphicLoadMode): decodes, uploads or both from the file bytes.
    virtual bool LoadGraphic(int mode);
    virtual bool UploadBits();
    virtual void LoadAlphaFile(const std::string &path);
    virtual void LoadAlphaFile(const std::wstring &path);
    virtual void PurgeBits();

    const std::wstring &GetFilePath() const { return filePath; }
    const std::wstring &GetAlphaPath() const { return alphaPath; }
    bool IsFileLoaded() const { return fileLoaded; }
    bool IsTextureReady() const { return textureReady; }
    bool HasFileBytes() const { return !fileBytes.empty(); }
    bool HasAlphaBytes() const { return !alphaBytes.empty(); }
    bool HasBits() const { return !pixels.empty(); }
    bool GetPurgeBits() const { return purge; }
    bool IsSixteenBit() const { return sixteenBit; }

    // Set by the resource manager around the load of a resource marked "16bit": pictures constructed
    // meanwhile make their textures without true colour.
    static void SetSixteenBitRequest(bool on);
    static bool GetSixteenBitRequest();
    // The double-resolution switch: only while it is on are "@2x.png" files looked for. Nothing turns
    // it on in this game.
    static void SetDoubleResolution(bool on);
    static bool GetDoubleResolution();
    // File endings tried after a path, in the order of trial ("@2x.png" first when double resolution).
    static std::vector<std::string> CandidateExtensions();

protected:
    std::wstring filePath;
    std::wstring alphaPath;
    int32_t width = 0, height = 0;
    int32_t rows = 1, cols = 1, cels = 1;
    AnimInfo anim;
    bool fileLoaded = false;
    bool textureReady = false;
    std::vector<unsigned char> fileBytes;
    std::vector<unsigned char> alphaBytes;
    bool noBlend = false;
    std::vector<uint32_t> pixels;
    bool pixelsChanged = false;
    bool purge = true;
    std::unique_ptr<KGraphic> graphic;
    int32_t wrapMode = 0;
    bool sixteenBit = false;
};

// Destroys and frees a picture made with new; null is allowed.
void DeleteMireImage(MireImage *image);

} // namespace Mire
