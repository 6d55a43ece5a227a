/*
 * Keeps the tables of open files, loaded emitters and atlases behind the manager, and offers them
 * to the program through handles. OpenFile parses an effect, LoadEmitter copies one of its
 * descriptions into a new emitter, and RefreshAtlas then gives that emitter's textures a place in
 * an atlas; until it has run, types with a new texture aren't drawn. Atlases come from the device
 * opened last, so a device must be open before new ones can be made. The Magic_ functions look up
 * their handle on each call, so a handle whose file or emitter is gone simply finds nothing.
 */
#include "host/particles/ParticleLibrary.h"

#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "host/particles/ParticleEmitterCore.h"

#include <algorithm>
#include <cmath>

using Host::Particles::EmitterCore;

namespace {

// Not owned: set by Open, and reset when that same device closes or is destroyed.
MP_Device *gOpenedDevice = nullptr;
// Kept until the next OpenFile, which replaces it on failure and empties it on success.
std::string gLastOpenError;

// Atlases are square; a frame too large for the usual side gets an atlas of its own size.
constexpr int kAtlasSide = 256;
constexpr int kLargestAtlasSide = 4096;

// Doubles the side until the cell fits: 300 gives 512. The result can still be smaller than the
// cell, as 5000 gives 4096, so the caller has to compare the two.
int AtlasSideFor(int cell) {
    int side = kAtlasSide;
    while (side < cell && side < kLargestAtlasSide)
        side *= 2;
    return side;
}

// The pointer is good only until the emitter is unloaded, so it is looked up anew for each call
// and not stored.
EmitterCore *CoreOf(HM_EMITTER handle) {
    MP_Emitter *emitter = MP_Manager::GetInstance().FindEmitter(handle);
    return emitter ? &emitter->Core() : nullptr;
}

} // namespace

// A null file is stored as an empty string, since a std::string can't be built from null.
MP_Atlas::MP_Atlas(int w, int h, const char *f) : width(w), height(h), file(f ? f : "") {}

MP_Device::~MP_Device() {
    // Without this GetOpened would return a dangling pointer. The test leaves another device alone
    // if that one was opened later.
    if (gOpenedDevice == this) gOpenedDevice = nullptr;
}

// A device that overrides Open has to call this one too, or the manager won't find it.
bool MP_Device::Open() {
    gOpenedDevice = this;
    return true;
}

void MP_Device::Close() {
    if (gOpenedDevice == this) gOpenedDevice = nullptr;
}

MP_Device *MP_Device::GetOpened() {
    return gOpenedDevice;
}

bool MP_Platform::ReadFile(const std::string &path, std::vector<uint8_t> &bytes) {
    return Host::ReadWholeFile(path, bytes);
}

std::string MP_Platform::ToUtf8(const std::u16string &text) {
    return Magic_UTF16to8(text);
}

std::u16string MP_Platform::ToUtf16(const std::string &text) {
    return Magic_UTF8to16(text);
}

// ---- emitters ----

MP_Emitter::MP_Emitter(HM_EMITTER h, std::unique_ptr<EmitterCore> c) : handle(h), core(std::move(c)) {}

// Defined here because the header only declares EmitterCore, and unique_ptr needs the whole type
// to delete it.
MP_Emitter::~MP_Emitter() = default;

const std::string &MP_Emitter::GetName() const {
    return core->Description().name;
}
int MP_Emitter::GetState() const {
    return core->state;
}
void MP_Emitter::SetState(int state) {
    core->SetState(state);
}
void MP_Emitter::Update(double milliseconds) {
    core->Update(milliseconds);
}
void MP_Emitter::Render(void *object) {
    core->Render(object);
}
void MP_Emitter::GetPosition(MP_POSITION &position) const {
    position = core->position;
}
// Goes through MoveTo, so that living particles can be carried along and the heading updated.
void MP_Emitter::SetPosition(const MP_POSITION &position) {
    core->MoveTo(position);
}
int MP_Emitter::GetParticleCount() const {
    return core->ParticleCount();
}
double MP_Emitter::GetTime() const {
    return core->time;
}

// ---- manager ----

struct MP_Manager::OpenEffect {
    HM_FILE handle = 0;
    std::string path;
    // Emitters hold copies of their descriptions, so this can go while they still run.
    Host::Particles::EffectFile effect;
};

// Packed in shelves: rows across the picture, each filled from left to right with cells no higher
// than the row.
struct MP_Manager::Atlas {
    std::unique_ptr<MP_Atlas> picture;
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    std::vector<Shelf> shelves;
    // The first row of pixels below the lowest shelf, where the next shelf starts.
    int nextY = 0;
    std::vector<MP_RECT> freed; // cells of frames given up, reused before the shelves grow
    // Frames placed and not yet given up; at 0 RefreshAtlas deletes the atlas.
    int frames = 0;
};

struct MP_Manager::Frame {
    std::string texture;
    int frameSize = 0;
    // Stays valid while the atlases vector grows, because that vector holds pointers and the Atlas
    // objects don't move.
    Atlas *atlas = nullptr;
    MP_RECT cell; // the frame and its padding
    MP_RECT rect; // the texture's pixels
};

MP_Manager &MP_Manager::GetInstance() {
    // Never destroyed: its atlases belong to the program, whose renderer may be gone at exit.
    static MP_Manager *manager = new MP_Manager;
    return *manager;
}

MP_Manager::MP_Manager() = default;

MP_Manager::~MP_Manager() {
    Destroy();
}

// Takes ownership of the platform and deletes the one before. A scale that is NaN, infinite, zero
// or negative becomes 1, and such a padding becomes 0. Frames already placed keep their size; the
// new values count for later placements.
void MP_Manager::Initialization(MP_Platform *p, float scale, float padding) {
    platform.reset(p);
    atlasScale = std::isfinite(scale) && scale > 0 ? std::min(scale, 8.0f) : 1.0f;
    atlasPadding = std::isfinite(padding) && padding > 0 ? std::min(padding, 1.0f) : 0.0f;
}

void MP_Manager::Destroy() {
    // The emitters go first: with none left, RefreshAtlas finds every frame unused and so releases
    // every atlas.
    emitters.clear();
    RefreshAtlas();
    files.clear();
    platform.reset();
}

MP_Atlas *MP_Manager::GetAtlas(int index) const {
    return index >= 0 && index < int(atlases.size()) ? atlases[size_t(index)]->picture.get() : nullptr;
}

// Returns a new handle even for a path that is already open. Each failure leaves the file table as
// it was and records a reason.
HM_FILE MP_Manager::OpenFile(const std::string &path) {
    // The size is checked before anything is read: a file far larger than any effect file must not be
    // read whole only to be refused.
    if (Host::FileSize(path) > int64_t(Host::Particles::kMaxFileBytes)) {
        gLastOpenError = path + ": " + Host::Particles::TooLargeError();
        return 0;
    }
    std::vector<uint8_t> bytes;
    // Before Initialization and after Destroy there is no platform, so the file is read directly.
    const bool read = platform ? platform->ReadFile(path, bytes) : Host::ReadWholeFile(path, bytes);
    if (!read) {
        gLastOpenError = "can't read " + path;
        return 0;
    }
    auto file = std::make_unique<OpenEffect>();
    file->path = path;
    std::string error;
    if (!Host::Particles::ParseEffectFile(bytes.data(), bytes.size(), file->effect, error)) {
        gLastOpenError = path + ": " + error;
        return 0;
    }
    gLastOpenError.clear();
    // Numbers count upwards and aren't given out again after a close, so an old handle can't reach
    // a newer file.
    file->handle = nextFile++;
    files.push_back(std::move(file));
    return files.back()->handle;
}

void MP_Manager::CloseFile(HM_FILE file) {
    std::erase_if(files, [file](const std::unique_ptr<OpenEffect> &f) { return f->handle == file; });
}

void MP_Manager::CloseFiles() {
    files.clear();
}

MP_Manager::OpenEffect *MP_Manager::FindFile(HM_FILE file) {
    for (const auto &f : files)
        if (f->handle == file) return f.get();
    return nullptr;
}

// Each call makes a separate emitter, even for the same name. If a file repeats a name, the first
// description wins.
MP_Emitter *MP_Manager::LoadEmitter(HM_FILE file, const char *name) {
    OpenEffect *open = FindFile(file);
    if (!open || !name) return nullptr;
    for (const Host::Particles::EmitterDescription &d : open->effect.emitters) {
        if (d.name != name) continue;
        // A plain new, because the constructor is private and make_unique can't call it.
        emitters.push_back(
            std::unique_ptr<MP_Emitter>(new MP_Emitter(nextEmitter++, std::make_unique<EmitterCore>(d))));
        return emitters.back().get();
    }
    return nullptr;
}

// The pointer is compared, not followed, so null or an unknown emitter does nothing. The frames
// stay in place until RefreshAtlas.
void MP_Manager::UnloadEmitter(MP_Emitter *emitter) {
    std::erase_if(emitters, [emitter](const std::unique_ptr<MP_Emitter> &e) { return e.get() == emitter; });
}

MP_Emitter *MP_Manager::FindEmitter(HM_EMITTER handle) {
    for (const auto &e : emitters)
        if (e->GetEmitter() == handle) return e.get();
    return nullptr;
}

// Texture and size together are the key: one picture used at 32 and at 64 has two frames. The
// rectangle leaves out the padding, and on false both outputs are left as they were.
bool MP_Manager::FindFrame(const std::string &texture, int frameSize, MP_Atlas *&atlas, MP_RECT &rect) const {
    for (const Frame &f : frames)
        if (f.frameSize == frameSize && f.texture == texture && f.atlas) {
            atlas = f.atlas->picture.get();
            rect = f.rect;
            return true;
        }
    return false;
}

// Finds room in the cheapest place first: a given-up cell, an existing shelf, a new shelf, then a
// new atlas. It only reserves the space; the caller loads the picture and stores the frame.
bool MP_Manager::PlaceFrame(Frame &frame) {
    const int size = std::max(1, int(std::lround(float(frame.frameSize) * atlasScale)));
    // Rounded up to at least one pixel: a size of 64 with padding 0.05 gives 3.2, so 4, and a cell
    // of 64 + 2 * 4 = 72.
    const int pad = atlasPadding > 0 ? std::max(1, int(std::ceil(float(size) * atlasPadding))) : 0;
    const int cell = size + 2 * pad;
    // The one spot that fills in the frame and raises the atlas's count, so the two stay in step.
    auto place = [&](Atlas &atlas, int x, int y) {
        frame.atlas = &atlas;
        frame.cell = MP_RECT{x, y, cell, cell};
        frame.rect = MP_RECT{x + pad, y + pad, size, size};
        ++atlas.frames;
    };
    for (const auto &a : atlases) {
        Atlas &atlas = *a;
        for (size_t i = 0; i < atlas.freed.size(); ++i)
            if (atlas.freed[i].width >= cell && atlas.freed[i].height >= cell) {
                // The cell's corner is read before the erase removes it, and the return leaves the
                // loop before the shifted indices matter.
                place(atlas, atlas.freed[i].x, atlas.freed[i].y);
                atlas.freed.erase(atlas.freed.begin() + long(i));
                return true;
            }
        const int side = atlas.picture->GetWidth();
        // With cells of 72 in a side of 256, a shelf takes three, at 0, 72 and 144; a fourth would
        // end at 288.
        for (Atlas::Shelf &shelf : atlas.shelves)
            if (shelf.height >= cell && shelf.x + cell <= side) {
                place(atlas, shelf.x, shelf.y);
                shelf.x += cell;
                return true;
            }
        if (atlas.nextY + cell <= atlas.picture->GetHeight() && cell <= side) {
            // The new shelf is as high as this cell, and its x starts after the cell that is
            // placed at 0.
            atlas.shelves.push_back(Atlas::Shelf{atlas.nextY, cell, cell});
            place(atlas, 0, atlas.nextY);
            atlas.nextY += cell;
            return true;
        }
    }
    MP_Device *device = MP_Device::GetOpened();
    const int side = AtlasSideFor(cell);
    // No open device, a cell beyond the largest side or a device that returns null all end in
    // false.
    MP_Atlas *picture = device && cell <= side ? device->CreateAtlas(side, side, nullptr) : nullptr;
    if (!picture) return false;
    auto atlas = std::make_unique<Atlas>();
    // From here the library owns the picture that the device made.
    atlas->picture.reset(picture);
    atlas->shelves.push_back(Atlas::Shelf{0, cell, cell});
    atlas->nextY = cell;
    place(*atlas, 0, 0);
    atlases.push_back(std::move(atlas));
    return true;
}

// Call it after loading or unloading emitters. Unused frames are given up before new ones are
// placed, so new ones can take over their cells.
void MP_Manager::RefreshAtlas() {
    // A frame is needed while any loaded emitter, running or stopped, has a type with its texture
    // and size.
    auto needed = [this](const Frame &f) {
        for (const auto &e : emitters)
            for (const Host::Particles::ParticleType &t : e->Core().Description().types)
                if (t.texture == f.texture && t.frameSize == f.frameSize) return true;
        return false;
    };
    for (const Frame &f : frames)
        if (!needed(f) && f.atlas) {
            f.atlas->picture->ClearRect(f.rect);
            // The whole cell goes back, padding included, while only the picture's own pixels are
            // cleared.
            f.atlas->freed.push_back(f.cell);
            --f.atlas->frames;
        }
    // Must come before the atlases are deleted, as a frame left behind would point to an atlas
    // that is gone.
    std::erase_if(frames, [&](const Frame &f) { return !f.atlas || !needed(f); });
    for (auto &a : atlases)
        if (a->frames == 0) {
            // The program is told while the object still exists; the emptied pointer then marks
            // the atlas for removal below.
            a->picture->ReleasePicture();
            a->picture.reset();
        }
    std::erase_if(atlases, [](const std::unique_ptr<Atlas> &a) { return !a->picture; });

    for (const auto &e : emitters)
        for (const Host::Particles::ParticleType &t : e->Core().Description().types) {
            MP_Atlas *atlas = nullptr;
            MP_RECT rect;
            // Also skips a texture and size that an earlier type or emitter placed in this same
            // loop.
            if (FindFrame(t.texture, t.frameSize, atlas, rect)) continue;
            Frame frame;
            frame.texture = t.texture;
            frame.frameSize = t.frameSize;
            // A frame without room isn't recorded, so the next RefreshAtlas tries it again.
            if (!PlaceFrame(frame)) continue;
            // Loaded only once its place is known, since the program needs the rectangle in the
            // atlas.
            frame.atlas->picture->LoadFrame(MP_ATLAS_FRAME{frame.rect.x, frame.rect.y, frame.rect.width,
                                                           frame.rect.height, frame.texture});
            frames.push_back(frame);
        }
}

// ---- the Magic_ functions ----

HM_FILE Magic_OpenFile(const char *path) {
    // A null path leaves the last error as it was.
    if (!path) return 0;
    return MP_Manager::GetInstance().OpenFile(path);
}

void Magic_CloseFile(HM_FILE file) {
    MP_Manager::GetInstance().CloseFile(file);
}

// The reference is to the shared text, which the next OpenFile changes; copy it to keep it.
const std::string &Magic_GetLastError() {
    return gLastOpenError;
}

// Nothing is stored, as the root is the only folder: the answer just says whether the name leads
// there.
bool Magic_SetCurrentFolder(HM_FILE file, const char *folder) {
    if (!MP_Manager::GetInstance().FindFile(file) || !folder) return false;
    const std::string name = folder;
    return name.empty() || name == "/" || name == "..";
}

// The returned text lives in data->name, so it lasts until data is used for another search step or
// destroyed. At the end next stays put, and further calls give null again.
const char *Magic_FindNext(HM_FILE file, MP_FIND_DATA *data) {
    MP_Manager::OpenEffect *open = MP_Manager::GetInstance().FindFile(file);
    if (!open || !data || !(data->mode & MP_FIND_EMITTERS)) return nullptr;
    if (data->next >= open->effect.emitters.size()) return nullptr;
    data->name = open->effect.emitters[data->next++].name;
    data->folder = false;
    return data->name.c_str();
}

// Resets data completely first, so one structure can serve several searches.
const char *Magic_FindFirst(HM_FILE file, MP_FIND_DATA *data, int mode) {
    if (!data) return nullptr;
    *data = MP_FIND_DATA();
    data->mode = mode;
    return Magic_FindNext(file, data);
}

void Magic_SetLoopMode(HM_EMITTER emitter, int mode) {
    // The range test relies on the three modes being numbered without a gap; any other value
    // leaves the mode unchanged.
    if (EmitterCore *core = CoreOf(emitter); core && mode >= MP_LOOP_ONCE && mode <= MP_LOOP_FROM_FILE)
        core->loopMode = mode;
}

// 0 for an unknown handle looks the same as MP_LOOP_ONCE.
int Magic_GetLoopMode(HM_EMITTER emitter) {
    const EmitterCore *core = CoreOf(emitter);
    return core ? core->loopMode : 0;
}

// Any value but 0 counts as 1. It takes effect at the next move; particles already displaced stay
// where they are.
void Magic_SetEmitterPositionMode(HM_EMITTER emitter, int mode) {
    if (EmitterCore *core = CoreOf(emitter)) core->positionMode = mode ? 1 : 0;
}

int Magic_GetEmitterPositionMode(HM_EMITTER emitter) {
    const EmitterCore *core = CoreOf(emitter);
    return core ? core->positionMode : 0;
}

// Read at birth, so living particles keep the direction they have.
void Magic_SetEmitterDirectionMode(HM_EMITTER emitter, int mode) {
    if (EmitterCore *core = CoreOf(emitter)) core->directionMode = mode ? 1 : 0;
}

int Magic_GetEmitterDirectionMode(HM_EMITTER emitter) {
    const EmitterCore *core = CoreOf(emitter);
    return core ? core->directionMode : 0;
}

// 0 is allowed; negative, infinite and NaN values are ignored. Living particles change their drawn
// size and gravity at once but keep the speed they were born with.
void Magic_SetScale(HM_EMITTER emitter, float scale) {
    if (EmitterCore *core = CoreOf(emitter); core && std::isfinite(scale) && scale >= 0)
        core->scale = std::min(scale, 100.0f);
}

float Magic_GetScale(HM_EMITTER emitter) {
    const EmitterCore *core = CoreOf(emitter);
    return core ? core->scale : 0;
}

// Negative values become 0; infinite and NaN ones leave the old value.
void Magic_SetInterval1(HM_EMITTER emitter, double milliseconds) {
    // An hour at most: a developed start is simulated step by step.
    if (EmitterCore *core = CoreOf(emitter); core && std::isfinite(milliseconds))
        core->interval1 = std::clamp(milliseconds, 0.0, 3600000.0);
}

double Magic_GetInterval1(HM_EMITTER emitter) {
    const EmitterCore *core = CoreOf(emitter);
    return core ? core->interval1 : 0;
}

bool Magic_IsInterval1(HM_EMITTER emitter) {
    const EmitterCore *core = CoreOf(emitter);
    return core && core->interval1 > 0;
}

bool Magic_EmitterToInterval1(HM_EMITTER emitter, float speed, const char *stream) {
    EmitterCore *core = CoreOf(emitter);
    // Refused before anything is restarted, so the emitter goes on undisturbed.
    if (!core || stream) return false;
    return core->ToInterval1(speed);
}

// Each element of wide holds a whole code point, which takes a wchar_t of more than 16 bits.
std::string Magic_UTF16to8(const std::u16string &text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i];
        // A high half counts only with a low half right after it, and the length is tested before
        // looking there. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            wide.push_back(wchar_t(0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00)));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A half without its partner, including a high one at the very end.
            wide.push_back(wchar_t(0xFFFD));
        } else {
            wide.push_back(wchar_t(c));
        }
    }
    return Host::WideToUtf8(wide);
}

std::u16string Magic_UTF8to16(const std::string &text) {
    std::u16string out;
    for (const wchar_t wc : Host::Utf8ToWide(text)) {
        uint32_t c = uint32_t(wc);
        // Bytes that were not UTF-8 come back as U+DC80..U+DCFF, which UTF-16 can't carry alone.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            // The reverse of the joining above: 0x1F600 less 0x10000 is 0xF600, whose upper bits
            // 0x3D and lower ten bits 0x200 give 0xD83D 0xDE00.
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}
