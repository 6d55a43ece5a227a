// The particle library: effects read from ".ptc" files (our own text format, docs/particles.md), each a
// set of named emitters that spawn, move and fade textured particles. The program reaches it through
// the manager (one per process: loads emitters from files, packs their textures into atlases), the
// emitters (run, move, render) and the Magic_ functions on file and emitter handles; the library
// reaches the program through three classes the program derives: the platform (time, folders, text
// conversion, file removal), the device (makes atlases) and the atlas (holds texture frames in a
// picture and draws particle quads). Everything runs on the main thread. Times are milliseconds,
// positions scene units, angles degrees (0 up the screen, 90 to the right).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host::Particles {
class EmitterCore;
}

using HM_FILE = int;    // an open effect file; 0 is none
using HM_EMITTER = int; // a loaded emitter; 0 is none

struct MP_POSITION {
    float x = 0, y = 0, z = 0;
};

// Emitter states: stopped (no particles), running, interrupted (no new particles; the living ones play
// out, then the emitter stops by itself).
enum : int { MP_STATE_STOP = 0, MP_STATE_RUN = 1, MP_STATE_INTERRUPT = 2 };

// Loop modes: one cycle of emission and then finish, repeat the cycle for ever, or do as the file says.
enum : int { MP_LOOP_ONCE = 0, MP_LOOP_REPEAT = 1, MP_LOOP_FROM_FILE = 2 };

// Kinds asked of Magic_FindFirst (bits): folders, emitters.
enum : int { MP_FIND_FOLDERS = 1, MP_FIND_EMITTERS = 2 };

struct MP_FIND_DATA {
    std::string name;
    bool folder = false;
    size_t next = 0; // where Magic_FindNext goes on
    int mode = 0;
};

// A rectangle of an atlas picture, in pixels.
struct MP_RECT {
    int x = 0, y = 0, width = 0, height = 0;
};

// A texture to be put into a rectangle of an atlas; file is relative to the platform's texture folder.
struct MP_ATLAS_FRAME {
    int x = 0, y = 0, width = 0, height = 0;
    std::string file;
};

// One particle as drawn: four corners (top-left, top-right, bottom-right, bottom-left before turning)
// in scene units with u, v from 0 to 1 across the atlas, and one colour 0xAARRGGBB. The library never
// hands over a particle whose alpha is 0.
struct MP_VERTEX {
    float x = 0, y = 0, u = 0, v = 0;
};
struct MP_PARTICLE_QUAD {
    MP_VERTEX corner[4];
    uint32_t color = 0xFFFFFFFFu;
};

// A picture of texture frames that the program keeps; the library packs frames into it, cleans
// rectangles it no longer uses and draws its particles through it.
class MP_Atlas {
public:
    // file: a picture file to use as it is, or null for a blank picture of width x height.
    MP_Atlas(int width, int height, const char *file);
    virtual ~MP_Atlas() = default;
    MP_Atlas(const MP_Atlas &) = delete;
    MP_Atlas &operator=(const MP_Atlas &) = delete;

    // Called before the library deletes the atlas.
    virtual void ReleasePicture() {}
    virtual void LoadFrame(const MP_ATLAS_FRAME &) {}
    // The rectangle is free again: its pixels must no longer show anything.
    virtual void ClearRect(const MP_RECT &) {}
    virtual void BeginParticles() {}
    virtual void EndParticles() {}
    // object: what the program handed to MP_Emitter::Render.
    virtual void DrawParticle(const MP_PARTICLE_QUAD &, void *) {}
    // Comes before BeginParticles; stays until the next call.
    virtual void SetAdditive(bool) {}

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::string &GetFile() const { return file; }

private:
    int width, height;
    std::string file;
};

// The program's drawing device. The one opened last is the one the manager makes atlases with.
class MP_Device {
public:
    MP_Device() = default;
    virtual ~MP_Device();
    MP_Device(const MP_Device &) = delete;
    MP_Device &operator=(const MP_Device &) = delete;

    virtual bool Open();
    virtual void Close();
    virtual bool BeginDraw() { return true; }
    virtual void EndDraw() {}
    virtual bool IsDeviceLost() { return false; }
    // A new atlas owned by the library; null when none can be made.
    virtual MP_Atlas *CreateAtlas(int width, int height, const char *file) = 0;

    static MP_Device *GetOpened();
};

// Services of the program. Folders end with '/'.
class MP_Platform {
public:
    virtual ~MP_Platform() = default;

    virtual uint32_t GetTime() = 0;
    virtual const char *GetParticleFolder() = 0;
    virtual const char *GetTextureFolder() = 0;
    // Where the library may keep temporary files; null: it keeps none.
    virtual const char *GetTempFolder() { return nullptr; }
    // The bytes of an effect file; false when it can't be read.
    virtual bool ReadFile(const std::string &path, std::vector<uint8_t> &bytes);
    virtual std::string ToUtf8(const std::u16string &text);
    virtual std::u16string ToUtf16(const std::string &text);
    // The library asks only for its own temporary files to be removed.
    virtual bool RemoveFile(const char *) { return false; }
};

class MP_Manager;

// An emitter loaded from a file, owned by the manager.
class MP_Emitter {
public:
    ~MP_Emitter();
    MP_Emitter(const MP_Emitter &) = delete;
    MP_Emitter &operator=(const MP_Emitter &) = delete;

    HM_EMITTER GetEmitter() const { return handle; }
    const std::string &GetName() const;

    int GetState() const;
    // RUN from STOP starts a fresh cycle at time 0; RUN from INTERRUPT resumes the emission; STOP
    // removes every particle; INTERRUPT ends the emission.
    void SetState(int state);
    // Advances by the time in steps of at most 10 ms. Nothing happens while stopped.
    void Update(double milliseconds);
    // Hands every living particle to its atlas, type by type, oldest first.
    void Render(void *object);

    void GetPosition(MP_POSITION &position) const;
    void SetPosition(const MP_POSITION &position);

    int GetParticleCount() const;
    // Milliseconds into the current cycle.
    double GetTime() const;

    Host::Particles::EmitterCore &Core() { return *core; }

private:
    friend class MP_Manager;
    MP_Emitter(HM_EMITTER handle, std::unique_ptr<Host::Particles::EmitterCore> core);

    HM_EMITTER handle;
    std::unique_ptr<Host::Particles::EmitterCore> core;
};

class MP_Manager {
public:
    static MP_Manager &GetInstance();

    // Takes the platform. atlasScale multiplies every frame size; atlasPadding is the gap left around
    // each frame, as a share of the frame's side (at least one pixel).
    void Initialization(MP_Platform *platform, float atlasScale, float atlasPadding);
    // Unloads every emitter, deletes the atlases, closes the files and deletes the platform.
    void Destroy();
    MP_Platform *GetPlatform() { return platform.get(); }

    // The emitter of that name at the file's root, loaded as a new emitter (stopped); null when the
    // file has none of that name.
    MP_Emitter *LoadEmitter(HM_FILE file, const char *name);
    // Deletes the emitter; its atlas frames are given up at the next RefreshAtlas.
    void UnloadEmitter(MP_Emitter *emitter);
    MP_Emitter *FindEmitter(HM_EMITTER handle);
    // Puts the textures of every loaded emitter into atlases, cleans the frames nobody uses and deletes
    // atlases left empty.
    void RefreshAtlas();
    void CloseFiles();

    int GetEmitterCount() const { return int(emitters.size()); }
    int GetAtlasCount() const { return int(atlases.size()); }
    MP_Atlas *GetAtlas(int index) const;
    // The atlas and rectangle of a texture at a frame size; false when it has none.
    bool FindFrame(const std::string &texture, int frameSize, MP_Atlas *&atlas, MP_RECT &rect) const;

    // The file table behind the Magic_ file functions.
    HM_FILE OpenFile(const std::string &path);
    void CloseFile(HM_FILE file);
    struct OpenEffect;
    OpenEffect *FindFile(HM_FILE file);

private:
    MP_Manager();
    ~MP_Manager();
    struct Atlas;
    struct Frame;
    bool PlaceFrame(Frame &frame);

    std::unique_ptr<MP_Platform> platform;
    float atlasScale = 1, atlasPadding = 0;
    std::vector<std::unique_ptr<MP_Emitter>> emitters;
    std::vector<std::unique_ptr<Atlas>> atlases;
    std::vector<Frame> frames;
    std::vector<std::unique_ptr<OpenEffect>> files;
    HM_FILE nextFile = 1;
    HM_EMITTER nextEmitter = 1;
};

// Effect files. Magic_OpenFile reads the file (through the platform once the manager is initialised);
// 0 when it can't be read or isn't a valid effect file.
HM_FILE Magic_OpenFile(const char *path);
void Magic_CloseFile(HM_FILE file);
// "" or "/" is the root, ".." goes up (the root stays the root); the files hold no other folders.
bool Magic_SetCurrentFolder(HM_FILE file, const char *folder);
// The first (next) entry of the current folder of the kinds asked; null when there is none.
const char *Magic_FindFirst(HM_FILE file, MP_FIND_DATA *data, int mode);
const char *Magic_FindNext(HM_FILE file, MP_FIND_DATA *data);
// The reason the last Magic_OpenFile failed.
const std::string &Magic_GetLastError();

// Emitter settings; unknown handles are ignored (false, 0).
void Magic_SetLoopMode(HM_EMITTER emitter, int mode);
int Magic_GetLoopMode(HM_EMITTER emitter);
// Position mode 0: moving the emitter carries its living particles along; 1: they stay where they
// were born, so a moving emitter leaves a trail.
void Magic_SetEmitterPositionMode(HM_EMITTER emitter, int mode);
int Magic_GetEmitterPositionMode(HM_EMITTER emitter);
// Direction mode 0: particles leave in the file's directions; 1: the directions turn with the
// emitter's last movement (direction 0 then points where the emitter went).
void Magic_SetEmitterDirectionMode(HM_EMITTER emitter, int mode);
int Magic_GetEmitterDirectionMode(HM_EMITTER emitter);
void Magic_SetScale(HM_EMITTER emitter, float scale);
float Magic_GetScale(HM_EMITTER emitter);
// Interval 1: how far into its life a developed start puts the effect.
void Magic_SetInterval1(HM_EMITTER emitter, double milliseconds);
double Magic_GetInterval1(HM_EMITTER emitter);
bool Magic_IsInterval1(HM_EMITTER emitter); // interval 1 lies after the start
// Restarts the emitter and runs it to interval 1 at once, leaving it running. speed scales the
// simulation step (1 steps as Update does). stream must be null: the library keeps no copies.
bool Magic_EmitterToInterval1(HM_EMITTER emitter, float speed, const char *stream);

// Text conversion; invalid sequences become U+FFFD.
std::string Magic_UTF16to8(const std::u16string &text);
std::u16string Magic_UTF8to16(const std::string &text);
