// The game's particle looks, configured in code on a freshly made Mire::PartEffect: the glint that
// shows objects to pick up, and two kinds of slow room dust. The creator calls a preset, then
// restarts the effect (and prewarms the dust). Main thread only.
#pragma once

namespace Mire {

class PartEffect;
class PartEmmiter;

// Adds emitters until the effect has one, deletes the last ones until it has exactly one.
void KeepOneEmitter(PartEffect *effect);
// The narrow picture identifier, widened.
void SetEmitterImage(PartEmmiter *emitter, const char *id);

void SetupGlintParticles(PartEffect *effect);
void SetupRoomParticles1(PartEffect *effect);
void SetupRoomParticles2(PartEffect *effect);

} // namespace Mire
