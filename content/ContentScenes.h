// The content scenes: binds every coded content class to its scene id in the scene registry, so that the
// scene manager builds it. The game calls it once before its scene manager exists; tests call it before
// they start a kit.
#pragma once

namespace Mire {

void RegisterContentScenes();

} // namespace Mire
