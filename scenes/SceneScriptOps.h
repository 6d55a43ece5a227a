// What the scene's and the close-up's script operations do to an object once they have found it; the
// two differ only in where they look objects up.
#pragma once

namespace Mire {

class BaseGameObj;
class MovieObj;
class VertexAnimObj;

// Fades the object (and its shadow, either may be null) in or out; mouse input, a light map's pulse and
// a pick-up's glint point follow.
void ShowObjectAndShadow(BaseGameObj *obj, BaseGameObj *shadow, float seconds);
void HideObjectAndShadow(BaseGameObj *obj, BaseGameObj *shadow, float seconds);

constexpr int kVertexAnimPlayOn = -1;
constexpr int kVertexAnimLastFrame = -2;
// Fades in and plays from frame 0, then plays on or stops on frame stopFrame (or the last frame).
void StartVertexAnim(VertexAnimObj *obj, float seconds, int stopFrame);
// Fades in and plays the movie's stored file.
void StartMovie(MovieObj *movie, float seconds);

} // namespace Mire
