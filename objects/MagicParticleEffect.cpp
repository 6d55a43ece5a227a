/*
 * Wraps one emitter of the particle library as a scene object. The constructor takes a hold on the
 * library and loads the emitter, and the destructor unloads it before giving the hold back. In
 * between, UpdateTweens advances the simulation and Draw renders it, passing this object along so
 * that the atlas can place the quads. When loading fails the emitter stays null, and the playback,
 * update and drawing methods pass over it.
 */
#include "objects/MagicParticleEffect.h"

#include "framework/MireGraphics.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/MagicParticleBinding.h"
#include "objects/QuibScene.h"
#include "platform/KLog.h"
#include "platform/MireString.h"

#include <algorithm>

namespace Mire {

std::string MagicParticleEffect::EffectPath(const std::string &particleFolder, const std::wstring &name) {
    // The name fire\big in the folder res/particles/ becomes res/particles/fire/big.ptc.
    std::string path = particleFolder + NarrowString(name + L".ptc");
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool MagicParticleEffect::NameStaysInFolder(const std::wstring &name) {
    // Checks each part between slashes of either kind: a/../b is refused, but a..b passes because
    // only a whole part equal to two dots counts.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find_first_of(L"/\\", start), name.size());
        if (name.compare(start, end - start, L"..") == 0) return false;
        start = end + 1;
    }
    return true;
}

MagicParticleEffect::MagicParticleEffect(QuibScene *scene, const std::wstring &name) : BaseGameObj(scene) {
    // The particles spread beyond the object's own rectangle.
    mCullOffscreen = false;
    // Taken before the manager is used and kept even if loading fails, since the destructor
    // releases it in every case.
    AcquireParticleLibrary(scene ? scene->GetApp() : nullptr);
    MP_Manager &manager = MP_Manager::GetInstance();
    MP_Platform *platform = manager.GetPlatform();
    mPath = EffectPath(platform ? platform->GetParticleFolder() : "", name);

    // Effect names come from scene files: one that climbs out of the particle folder opens nothing.
    if (!NameStaysInFolder(name)) {
        KLog::write("MagicParticleEffect: refused %s: the name leaves the particle folder", mPath.c_str());
    } else if (const HM_FILE file = Magic_OpenFile(mPath.c_str())) {
        Magic_SetCurrentFolder(file, "");
        MP_FIND_DATA found;
        // The search accepts folders as well as emitters, and only the first match is loaded.
        if (const char *first = Magic_FindFirst(file, &found, MP_FIND_FOLDERS | MP_FIND_EMITTERS))
            mEmitter = manager.LoadEmitter(file, first);
        Magic_SetCurrentFolder(file, "..");
    } else {
        KLog::write("MagicParticleEffect: can't load %s", Magic_GetLastError().c_str());
    }
    manager.RefreshAtlas();
    // Reached on failure too, so a file opened above doesn't stay open.
    manager.CloseFiles();
    if (!mEmitter) return;
    mEmitter->SetState(MP_STATE_RUN);
    MP_POSITION position;
    mEmitter->GetPosition(position);
    // The object adopts the position stored with the emitter.
    SetPos(position.x, position.y);
}

MagicParticleEffect::~MagicParticleEffect() {
    MP_Manager &manager = MP_Manager::GetInstance();
    if (mEmitter) {
        // Must come before the library is released, because the last release destroys the manager.
        manager.UnloadEmitter(mEmitter);
        mEmitter = nullptr;
        manager.RefreshAtlas();
    }
    ReleaseParticleLibrary();
}

void MagicParticleEffect::SetPos(float x, float y) {
    BaseGameObj::SetPos(x, y);
    if (!mEmitter) return;
    MP_POSITION position;
    // Read first so that only x and y are replaced.
    mEmitter->GetPosition(position);
    position.x = x;
    position.y = y;
    mEmitter->SetPosition(position);
}

void MagicParticleEffect::MoveEmitter(float x, float y) {
    SetPos(x, y);
}

void MagicParticleEffect::SetScale(float scale) {
    if (mEmitter) Magic_SetScale(mEmitter->GetEmitter(), scale);
}

void MagicParticleEffect::SetLoopMode(int mode) {
    if (mEmitter) Magic_SetLoopMode(mEmitter->GetEmitter(), mode);
}

void MagicParticleEffect::SetEmitterModes() {
    if (!mEmitter) return;
    Magic_SetEmitterPositionMode(mEmitter->GetEmitter(), 1);
    Magic_SetEmitterDirectionMode(mEmitter->GetEmitter(), 1);
}

void MagicParticleEffect::StartAtInterval1(float seconds) {
    if (!mEmitter) return;
    const HM_EMITTER emitter = mEmitter->GetEmitter();
    // Converts seconds to milliseconds: 1.5 becomes 1500.
    Magic_SetInterval1(emitter, double(seconds) * 1000.0);
    if (Magic_IsInterval1(emitter)) Magic_EmitterToInterval1(emitter, 1.0f, nullptr);
}

void MagicParticleEffect::Play() {
    if (mEmitter) mEmitter->SetState(MP_STATE_RUN);
}

void MagicParticleEffect::Stop(bool atOnce) {
    // An interrupted emitter is still advanced by UpdateTweens, while a stopped one is not.
    if (mEmitter) mEmitter->SetState(atOnce ? MP_STATE_STOP : MP_STATE_INTERRUPT);
}

void MagicParticleEffect::UpdateTweens(float ticks) {
    if (mEmitter) {
        const int state = mEmitter->GetState();
        // One tick advances the emitter by 10 ms, so 3 ticks pass 30. The object's own tweens run
        // below whatever the emitter's state.
        if (state == MP_STATE_RUN || state == MP_STATE_INTERRUPT) mEmitter->Update(double(ticks) * 10.0);
    }
    BaseGameObj::UpdateTweens(ticks);
}

void MagicParticleEffect::Draw(Graphics *g) {
    if (!g || !mVisible || !mEmitter) return;
    MP_Device_WRAP *device = GetParticleDevice();
    if (!device) return;
    g->PushState();
    g->SyncRenderTarget();
    device->graphics = g;
    device->BeginDraw();
    // The atlas receives this pointer back in DrawParticle and reads the scene, position and layer
    // from it.
    mEmitter->Render(this);
    device->EndDraw();
    g->PopState();
}

void MagicParticleEffect_ext::StopAfter(float seconds) {
    SetTimer(seconds, kStopEvent);
}

void MagicParticleEffect_ext::OnNamedTimer(int timerId, const std::string &name) {
    (void)name;
    // The timer set by StopAfter interrupts the emitter instead of halting it at once, and leaves
    // the object in place; only the destroy event removes it.
    if (timerId == kStopEvent)
        Stop(false);
    else if (timerId == kDestroyEvent)
        Destroy();
}

} // namespace Mire
