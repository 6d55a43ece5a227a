/*
 * Turns picture files into a texture and, on request, into an array of 32-bit pixels, and works
 * out which cel an animation shows. OpenFile reads the file and its alpha picture into memory and
 * decodes them; GetKGraphic makes the texture later, from a waiting pixel array or else from the
 * file bytes. GetBits builds the array from the same files, and the array then replaces their
 * bytes. Three flags tie this together: pixelsChanged asks for an upload of the array,
 * textureReady says the texture is current, and purge lets the memory copies go after an upload.
 */
#include "media/MireImage.h"

#include "host/HostFiles.h"
#include "host/HostPathResolver.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KImage.h"
#include "platform/KList.h"
#include "platform/KResource.h"
#include "platform/KResourceArchive.h"
#include "platform/MireString.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Mire {

namespace {

// Copied into sixteenBit when a picture is constructed, so a later change doesn't touch pictures
// that already exist.
bool gSixteenBitRequest = false;
bool gDoubleResolution = false;

bool ReadWhole(const std::string &path, std::vector<unsigned char> &bytes) {
    bytes.clear();
    if (path.empty()) return false;
    return KResource::loadWholeFile(path.c_str(), bytes);
}

// Decodes a picture file from the bytes held, or else reads it again from its path.
bool DecodePictureFile(const std::vector<unsigned char> &bytes, const std::wstring &path, KImage &image) {
    if (path.empty()) return false;
    const std::string narrow = NarrowString(path);
    // The format comes from the file's name, not from its content. The bytes may be gone after a
    // purge; reading the path again is what lets GetBits work even then.
    const KImageFormat format = KImage::getFormatFromName(narrow.c_str());
    if (!bytes.empty()) return KImage::decodeFromMemory(format, bytes.data(), bytes.size(), &image);
    std::vector<unsigned char> again;
    return ReadWhole(narrow, again) && KImage::decodeFromMemory(format, again.data(), again.size(), &image);
}

// The names in a folder, folded, for the probe for alpha pictures: most pictures have none, and one look
// at the folder costs less than asking for every candidate name. Names match as the file services match
// them, ignoring the case of ASCII letters. A folder's names are kept while its time of change stays the
// same, unless they were read within two seconds of a change (file times are coarse). Null whenever the
// folder can't be read, or containers registered with KResource could hold the files: then any name may
// be there.
std::shared_ptr<const std::set<std::wstring>> FolderNames(const std::string &givenFolder) {
    if (KList<KResourceArchive>::instance().count > 0) return nullptr;
    const std::string folder = givenFolder.empty() ? std::string(".") : givenFolder;
    struct Names {
        timespec changed{};
        bool settled = false;
        std::shared_ptr<const std::set<std::wstring>> folded;
    };
    static std::mutex lock;
    static std::map<std::string, Names> folders;
    struct stat st {};
    // The time is taken before the folder is listed. If the folder changes in between, the stored
    // time is already old and the next call lists it again.
    if (::stat(Host::ResolvePath(folder).c_str(), &st) != 0) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    Names &names = folders[folder];
    if (!names.folded || !names.settled || names.changed.tv_sec != st.st_mtim.tv_sec ||
        names.changed.tv_nsec != st.st_mtim.tv_nsec) {
        std::vector<Host::FolderEntry> entries;
        if (!Host::ListFolder(folder, entries)) {
            folders.erase(folder);
            return nullptr;
        }
        auto folded = std::make_shared<std::set<std::wstring>>();
        for (const Host::FolderEntry &entry : entries)
            folded->insert(ToLowerAscii(WidenString(entry.name)));
        names.folded = std::move(folded);
        names.changed = st.st_mtim;
        // A folder changed at second 100 and read at 102 is listed again next time; one read at
        // 103 is kept. Without this, a file added within the same time step would stay unseen.
        names.settled = st.st_mtim.tv_sec + 2 < std::time(nullptr);
    }
    return names.folded;
}

void FreeBytes(std::vector<unsigned char> &bytes) {
    bytes.clear();
    bytes.shrink_to_fit();
}

int32_t Clamp32(int64_t value) {
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

} // namespace

// ---- AnimInfo ----

void AnimInfo::Compute(int32_t beginDelay, int32_t endDelay, int32_t frames) {
    // Both values are raised to at least 1, so the total time comes out above 0 and GetCel can
    // divide by it.
    frameCount = std::max(frames, 1);
    frameDelay = std::max(frameDelay, 1);
    // Runs forward and back without repeating either end: 4 frames give 0, 1, 2, 3, 2, 1, so
    // frameCount becomes 6. A map given beforehand is replaced here; for other types, or a single
    // frame, it is kept and sets the frame count.
    if (type == ANIM_PINGPONG && frames > 1) {
        frameMap.clear();
        for (int32_t i = 0; i < frames; ++i)
            frameMap.push_back(i);
        for (int32_t i = frames - 2; i >= 1; --i)
            frameMap.push_back(i);
    }
    if (!frameMap.empty()) frameCount = Clamp32(int64_t(frameMap.size()));
    if (beginDelay > 0) {
        if (perFrameDelays.empty()) perFrameDelays.resize(1);
        perFrameDelays[0] = beginDelay;
    }
    // The last slot is found through frameCount, so this must come after the frame map has set it.
    // With 4 frames, a frame delay of 10, a begin delay of 50 and an end delay of 100, the list
    // becomes 50, 0, 0, 100; the zeros turn into 10 below, for a total time of 170.
    if (endDelay > 0) {
        if (perFrameDelays.size() < size_t(frameCount)) perFrameDelays.resize(size_t(frameCount), 0);
        perFrameDelays[size_t(frameCount) - 1] = endDelay;
    }
    if (perFrameDelays.empty()) {
        totalTime = Clamp32(int64_t(frameCount) * frameDelay);
    } else {
        perFrameDelays.resize(size_t(frameCount), 0);
        int64_t sum = 0;
        for (int32_t &delay : perFrameDelays) {
            if (delay < 1) delay = frameDelay;
            sum += delay;
        }
        totalTime = Clamp32(sum);
    }
    if (!frameMap.empty()) frameMap.resize(size_t(frameCount), 0);
}

int32_t AnimInfo::GetCel(int32_t time) const {
    // A record that was never computed has no length: it shows its first cel.
    if (totalTime <= 0) return 0;
    const int32_t count = std::max(frameCount, 1);
    int32_t index = count - 1;
    // Only ANIM_ONCE stops, on its last frame; the other types, ANIM_NONE included, start again
    // after totalTime.
    if (!(type == ANIM_ONCE && time >= totalTime)) {
        int32_t t = time % totalTime;
        // The remainder keeps the sign of a negative time: -1 in a total of 170 becomes 169.
        if (t < 0) t += totalTime;
        if (perFrameDelays.empty()) {
            index = t / std::max(frameDelay, 1) % count;
        } else {
            index = int32_t(perFrameDelays.size()) - 1;
            // Takes each delay off the time until it drops below zero: with delays 50, 10, 10,
            // 100, a time of 65 leaves 15, then 5, then -5, which is frame 2.
            for (size_t i = 0; i < perFrameDelays.size(); ++i) {
                t -= perFrameDelays[i];
                if (t < 0) {
                    index = int32_t(i);
                    break;
                }
            }
        }
    } else if (!frameMap.empty()) {
        return frameMap.back();
    }
    if (frameMap.empty()) return index;
    return size_t(index) < frameMap.size() ? frameMap[size_t(index)] : 0;
}

// ---- MireImage ----

MireImage::MireImage() : graphic(KFactory::createKGraphic()), sixteenBit(gSixteenBitRequest) {}

MireImage::MireImage(int32_t w, int32_t h) : MireImage() {
    MireImage::Create(w, h);
    MireImage::Clear();
}

MireImage::~MireImage() = default;

void DeleteMireImage(MireImage *image) {
    delete image;
}

void MireImage::SetSixteenBitRequest(bool on) {
    gSixteenBitRequest = on;
}
bool MireImage::GetSixteenBitRequest() {
    return gSixteenBitRequest;
}
void MireImage::SetDoubleResolution(bool on) {
    gDoubleResolution = on;
}
bool MireImage::GetDoubleResolution() {
    return gDoubleResolution;
}

std::vector<std::string> MireImage::CandidateExtensions() {
    std::vector<std::string> list;
    if (gDoubleResolution) list.push_back("@2x.png");
    for (const char *ext : {".png", ".gif", ".jpg", ".tga", ".bmp", ".jpf", ".jp2", ".j2k"})
        list.push_back(ext);
    return list;
}

// Sets the size without allocating; the array stays empty until Clear, SetBits or GetBits fills
// it.
void MireImage::Create(int32_t w, int32_t h) {
    pixels.clear();
    pixels.shrink_to_fit();
    width = w;
    height = h;
    BitsChanged();
}

void MireImage::Clear() {
    uint32_t *bits = GetBits();
    if (!bits) {
        if (width <= 0 || height <= 0) return;
        pixels.assign(size_t(width) * size_t(height), 0);
    } else {
        std::fill(pixels.begin(), pixels.end(), 0u);
    }
    BitsChanged();
}

KGraphic *MireImage::GetKGraphic() {
    // A waiting array comes before the file, since it may hold pixels that code changed. After a
    // failed upload the array is still there and textureReady is false, so the next call tries
    // again.
    if (pixelsChanged || (!textureReady && !pixels.empty())) {
        textureReady = UploadBits();
        pixelsChanged = false;
    }
    if (fileLoaded && !textureReady) textureReady = LoadGraphic(K_LOAD_UPLOAD);
    return graphic.get();
}

bool MireImage::OpenFile(const std::string &path, bool loadAlpha) {
    return OpenFile(WidenString(path), loadAlpha);
}

bool MireImage::OpenFile(const std::wstring &path, bool loadAlpha) {
    // A path that doesn't narrow is empty here; it must not become a search for ".png" in the working folder.
    const std::string narrow = NarrowString(path);
    std::string found;
    if (ReadWhole(narrow, fileBytes)) {
        found = narrow;
    } else if (!narrow.empty()) {
        for (const std::string &ext : CandidateExtensions())
            if (ReadWhole(narrow + ext, fileBytes)) {
                found = narrow + ext;
                break;
            }
    }
    if (found.empty()) {
        FreeBytes(fileBytes);
        return false;
    }
    filePath = WidenString(found);
    if (loadAlpha) LoadAlphaFile(filePath);
    // Decoding gives the size now, while the bytes stay in memory for the texture that GetKGraphic
    // makes at its first call.
    fileLoaded = LoadGraphic(K_LOAD_DECODE);
    // The graphic's decode replaced whatever texture it had.
    textureReady = false;
    if (fileLoaded) {
        graphic->setTextureFiltering(true);
        width = int32_t(graphic->getWidth());
        height = int32_t(graphic->getHeight());
    }
    return fileLoaded;
}

int32_t MireImage::GetCelWidth() const {
    const int32_t columns = GetNumCols();
    return columns == 0 ? 0 : GetWidth() / columns;
}

int32_t MireImage::GetCelHeight() const {
    const int32_t count = GetNumRows();
    return count == 0 ? 0 : GetHeight() / count;
}

ImageRect MireImage::GetCelRectByIndex(int32_t cel) const {
    // Cels are counted along each row: with 3 columns and 6 cels, cel 5 lies in column 2 of row 1.
    // The index first wraps at the number of cels; that number is 1 until SetNumCels changes it,
    // and every index then gives cel 0.
    cel %= std::max(GetNumCels(), 1);
    // A grid given as 0 columns is one column wide.
    const int32_t columns = std::max(GetNumCols(), 1);
    return GetCelRect(cel % columns, cel / columns);
}

ImageRect MireImage::GetCelRect(int32_t column, int32_t row) const {
    const int32_t columns = std::max(GetNumCols(), 1), count = std::max(GetNumRows(), 1);
    if (column >= columns) column %= columns;
    if (row >= count) row %= count;
    const int32_t w = GetCelWidth(), h = GetCelHeight();
    return {column * w, row * h, w, h};
}

int32_t MireImage::GetAnimCel(int32_t time) const {
    return anim.GetCel(time);
}

ImageRect MireImage::GetAnimCelRect(int32_t time) const {
    const int32_t cel = GetAnimCel(time);
    // An animation is a single strip: with fewer than 2 columns the cels lie below each other at
    // full width, otherwise beside each other at full height, and the number of rows is not used.
    if (GetNumCols() < 2) return {0, cel * GetCelHeight(), GetWidth(), GetCelHeight()};
    return {cel * GetCelWidth(), 0, GetCelWidth(), GetHeight()};
}

uint32_t *MireImage::GetBits() {
    if (!pixels.empty()) {
        purge = false;
        return pixels.data();
    }
    KImage colour, alpha;
    const bool haveColour = DecodePictureFile(fileBytes, filePath, colour);
    const bool haveAlpha = DecodePictureFile(alphaBytes, alphaPath, alpha);
    const KImage *shape = haveColour ? &colour : (haveAlpha ? &alpha : nullptr);
    // Both pictures are read with one index, so they must have the same size; otherwise no array
    // is made and the file bytes stay.
    if (!shape || (haveColour && haveAlpha && (colour.width != alpha.width || colour.height != alpha.height)))
        return nullptr;
    const size_t count = size_t(shape->width) * size_t(shape->height);
    pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The alpha picture's lowest byte (its red, or its grey level) is the alpha.
        if (haveColour && haveAlpha)
            pixels[i] = alpha.pixels[i] << 24 | (colour.pixels[i] & 0xFFFFFFu);
        else if (haveColour)
            pixels[i] = colour.pixels[i];
        else
            pixels[i] = alpha.pixels[i] << 24 | 0xFFFFFFu;
    }
    // The pixel array replaces the files; they stay while no array could be made, since the texture may
    // still have to be made from them.
    FreeBytes(fileBytes);
    FreeBytes(alphaBytes);
    // The array has the size of what was decoded, whatever size the picture was given.
    width = shape->width;
    height = shape->height;
    pixelsChanged = true;
    if (pixels.empty()) return nullptr;
    purge = false;
    return pixels.data();
}

void MireImage::SetBits(const uint32_t *source, int32_t w, int32_t h) {
    // The picture's own array may be passed in: then nothing is copied, w and h are ignored, and
    // BitsChanged has to be called for changes in it to reach the texture.
    if (source && (pixels.empty() || source != pixels.data())) {
        const size_t count = w > 0 && h > 0 ? size_t(w) * size_t(h) : 0;
        pixels.assign(source, source + count);
        width = w;
        height = h;
        pixelsChanged = true;
    }
    FreeBytes(fileBytes);
    FreeBytes(alphaBytes);
}

void MireImage::SetPurgeBits(bool flag) {
    purge = flag;
}

void MireImage::BitsChanged() {
    pixelsChanged = true;
}

void MireImage::SetWrapMode(int32_t mode) {
    // Modes outside 0 to 2 are ignored and the former one stays.
    if (mode < 0 || mode > 2) return;
    wrapMode = mode;
    if (graphic) graphic->setTextureWrapMode(mode);
}

bool MireImage::LoadGraphic(int mode) {
    if (!graphic) return false;
    const bool trueColor = !sixteenBit;
    bool result = false;
    // Works only from bytes in memory, so it returns false after PurgeBits, while GetBits can read
    // the files again.
    if (!fileBytes.empty() && !filePath.empty()) {
        const std::string name = NarrowString(filePath);
        if (!alphaBytes.empty() && !alphaPath.empty())
            result = graphic->loadImageAndMaskFromMemory(name.c_str(), fileBytes.data(), fileBytes.size(),
                                                         NarrowString(alphaPath).c_str(), alphaBytes.data(),
                                                         alphaBytes.size(), trueColor, true, mode, nullptr);
        // An alpha picture that can't serve (damaged, or another size) is no reason to lose the picture:
        // it is opened as if it had none.
        if (!result)
            result = graphic->loadImageFromMemory(name.c_str(), fileBytes.data(), fileBytes.size(), trueColor,
                                                  true, true, mode, nullptr);
    } else if (!alphaBytes.empty() && !alphaPath.empty()) {
        result = graphic->loadImageFromMemory(NarrowString(alphaPath).c_str(), alphaBytes.data(),
                                              alphaBytes.size(), trueColor, false, true, mode, nullptr);
    }
    // After a mode that uploads, the memory copies can go. A decode alone keeps the bytes, since
    // the texture is still to be made from them.
    if (result && mode != K_LOAD_DECODE && purge) PurgeBits();
    return result;
}

bool MireImage::UploadBits() {
    if (pixels.empty() || !graphic) return false;
    const bool ok =
        graphic->createFromPixelArray(pixels.data(), width, height, !sixteenBit, true, true, nullptr);
    if (ok) {
        textureReady = true;
        if (purge) PurgeBits();
    }
    return ok;
}

void MireImage::LoadAlphaFile(const std::string &path) {
    LoadAlphaFile(WidenString(path));
}

void MireImage::LoadAlphaFile(const std::wstring &path) {
    FreeBytes(alphaBytes);
    const std::wstring folder = GetFileDir(path, true);
    const std::wstring name = GetFileName(path, true);
    const std::vector<std::string> extensions = CandidateExtensions();
    const auto names = FolderNames(NarrowString(folder));
    // Names with the underscore in front are all tried before those with it behind: for hero that
    // is _hero.png, _hero.gif and so on, then hero_.png. The first file that can be read wins.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string &ext : extensions) {
            const std::wstring file = pass == 0 ? L"_" + name + WidenString(ext) : name + L"_" + WidenString(ext);
            if (names && !names->count(ToLowerAscii(file))) continue;
            const std::wstring candidate = folder + file;
            if (ReadWhole(NarrowString(candidate), alphaBytes)) {
                alphaPath = candidate;
                return;
            }
        }
}

// Drops the pixel array and the bytes of both files. The paths remain, so GetBits can decode the
// files anew, though without any changes made in the array. Clearing purge makes this a single
// order: an array built later is kept until SetPurgeBits asks again.
void MireImage::PurgeBits() {
    pixels.clear();
    pixels.shrink_to_fit();
    FreeBytes(fileBytes);
    FreeBytes(alphaBytes);
    purge = false;
}

} // namespace Mire
