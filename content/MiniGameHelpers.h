// What the mini-games share: digits read from the end of record names, plane geometry, the dormant light
// map made from a record, and the click controls whose behaviour several games' pieces have in common
// (action objects, item hot spots, glowing push buttons). A game's nested piece classes derive from these
// bases so that each behaviour has one body. Pieces are scene objects owned by their scene; main thread
// only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "platform/MireMatrix.h"

#include <functional>
#include <string>
#include <vector>

namespace Mire {

class HoGameScene;
class SceneLightMap;
class VertexAnimObj;
struct SceneObjectRecord;

// The digit at position size - fromEnd of the name; 0 when that character is no digit or the name is
// shorter than fromEnd.
int GetNumberFromNameEnd(const std::string &name, int fromEnd);
// GetNumberFromNameEnd minus 1: the zero-based index that a one-based digit in a name stands for.
int GetIndexFromNameEnd(const std::string &name, int fromEnd);
// The `count` characters that start `fromEnd` characters before the end of the name, read as a number,
// minus 1; -1 when they are no number or the name is too short for them.
int GetIndexFromNameEndN(const std::string &name, int fromEnd, int count);
// The two characters before the last two, read as a number, minus 1 ("…07_a" gives 6); -1 when they are
// no number or the name is shorter than four.
int GetTwoDigitIndexFromName(const std::string &name);
// The same reader under the name some games call it by.
inline constexpr auto &GetTwoDigitIndexFromNameEnd = GetTwoDigitIndexFromName;

float Distance2D(float x1, float y1, float x2, float y2);
// Even-odd crossing test with half-open edges: of an axis-aligned rectangle the edges with the smaller x
// and y count as inside, those with the larger x and y as outside. An empty polygon contains nothing.
bool IsInsidePolygon(const std::vector<Vec2> &polygon, float x, float y);

// A pulsing light map of the record (alphas, times, place, layer, picture), added on GUI layer 0, dark
// and paused until the caller resumes it. Unnamed; the scene owns it.
SceneLightMap *CreateLightMapFromDesc(QuibScene *scene, const SceneObjectRecord &record);

// A button's pressed look, its cover: present in the scene but transparent (alpha 0, colour kept) until
// the button is down.
void HideCover(BaseGameObj *cover);
// Adds the holder's cover picture to the scene (as AddObjectFromDesc), placed from the record, and hides
// it; returns the cover.
AnimSprite *AddCoverObjectFromDesc(AnimSprite *cover, const SceneObjectRecord &record);

// Marks the hint task done in the game's hint system; nothing without one.
void CompleteHintTask(QuibScene *scene, int number);
// Leaves for the parent scene as a click on the back catcher would, when the catcher takes mouse input; a
// mini-game won leaves for where a finished scene leads (SceneAfterEnd).
void LeaveThroughBackCatcher(HoGameScene *scene);
// A left click on the object at its own position, as its mouse listener hears a player's; nothing without
// the object or its listener.
void ClickOnPlayersBehalf(BaseGameObj *obj);

// Fades the object (if any) to the alpha over the seconds, linearly.
void FadeLinear(BaseGameObj *obj, int alpha, float seconds);

// The pointer over a clickable piece ("ANIM_CURSOR_WORK") and off it ("ANIM_CURSOR_ARROW").
void ShowWorkCursor(QuibScene *scene);
void ShowArrowCursor(QuibScene *scene);
// The pieces of the mini-games answer only a single click of the left button.
inline bool IsSingleLeftClick(int button, int clickCount) {
    return button == 0 && clickCount == 1;
}

// The listener side of a piece whose hover shows the work cursor and whose leave shows the arrow.
class MiniGameCursorListener : public ObjMouseListener {
public:
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    bool workCursorOnHover = true;
};

// A picture with its own mouse listener that stops clicks from reaching what lies behind it. The
// listener side goes before the sprite side when a piece is deleted.
class MiniGamePiece : public Sprite, public ObjMouseListener {
public:
    explicit MiniGamePiece(QuibScene *scene);
};

// A piece whose hover shows the work cursor and whose leave the arrow, without a glow.
class MiniGameCursorPiece : public MiniGamePiece {
public:
    using MiniGamePiece::MiniGamePiece;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
};

// Layer, centre, size and picture of a scene-file record.
void PlaceSpriteFromRecord(Sprite *sprite, const SceneObjectRecord &record);

// A piece that glows while hovered: work cursor and additive drawing, both undone when the pointer
// leaves.
class MiniGameGlowPiece : public MiniGamePiece {
public:
    using MiniGamePiece::MiniGamePiece;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
};

// A glowing push button whose pressed look is a separate scene object, hidden until the button is down.
class MiniGamePushButton : public MiniGameGlowPiece {
public:
    using MiniGameGlowPiece::MiniGameGlowPiece;
    // Remembers the picture and hides it at once.
    void SetPressedPicture(BaseGameObj *picture);
    BaseGameObj *GetPressedPicture() const { return mPressedPicture.Get(); }

protected:
    ObjHandle<BaseGameObj> mPressedPicture;
};

// A reset button made from its record: a single left click fades it out (and its light picture) and
// back in a quarter second later, then calls its game back; hovering lights the light picture.
class MiniGameResetButton : public MiniGamePiece {
public:
    MiniGameResetButton(QuibScene *scene, const SceneObjectRecord &record, std::function<void()> onPress);

    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    ObjHandle<BaseGameObj> pressedPicture, lightPicture;
    // Set: a press fades the button out for good.
    bool keepOut = false;

private:
    std::function<void()> mOnPress;
};

// A clickable picture that calls its game back on a single left click while it is active. Hovering shows
// the take or the work cursor and leaving the arrow, while the hover cursor is on.
class MiniGameActionObj : public AnimSprite, public ObjMouseListener {
public:
    using Callback = std::function<void(MiniGameActionObj *)>;

    // Inactive, not yet in the scene, hover cursor on.
    MiniGameActionObj(QuibScene *scene, Callback callback);

    void Activate() { SetActive(true); }
    // The flag and the object's mouse input together.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    void SetTakeCursor(bool take) { mTakeCursor = take; }
    void SetHoverCursor(bool hover) { mHoverCursor = hover; }

    // Adds the object to the scene with the record's place, layer and picture.
    void ApplyRecord(const SceneObjectRecord &record);
    // As ApplyRecord without the picture: an invisible hot spot.
    void PlaceAsHotSpot(const SceneObjectRecord &record);

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

protected:
    Callback mCallback;
    bool mActive = false;
    bool mTakeCursor = false;
    bool mHoverCursor = true;
};

// Where a mini-game's starting items are used: an invisible hot spot over the play area (centre
// (640, 300), 1280 x 645, object layer 0, GUI layer 0) that blocks the pieces behind it. The scene's back
// catcher and the doors of its folder are put on top of it so that the ways out stay open. Some games'
// hot spots show the work cursor while hovered.
class MiniGameApplyObj : public BaseGameObj, public MiniGameCursorListener {
public:
    explicit MiniGameApplyObj(HoGameScene *scene, bool workCursor = false);
};

// A clickable picture whose click blocks the scene's input and blinks the picture once (out and in over
// 0.5 s each) before calling its game back, which gives the input back when its work is done. Hovering
// may also make it glow.
class MiniGameBlinkButton : public MiniGameActionObj {
public:
    using MiniGameActionObj::MiniGameActionObj;

    void SetGlowOnHover(bool glow) { mGlowOnHover = glow; }

    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

private:
    bool mGlowOnHover = false;
};

// A vertex animation of the scene that waits on its first frame: the scene hears its events, its place
// and size are the animation's own, and it is on GUI layer 0. Without that animation it stays empty.
VertexAnimObj *CreateStoppedVertexAnim(HoGameScene *scene, const std::wstring &animation);

// An object that is active takes the mouse and an inactive one doesn't: the flag and the object's mouse
// input set together.
void SetActiveWithMouse(BaseGameObj *obj, bool &activeFlag, bool active);

// A carried piece changes hands at most once per press. Every object under the pointer hears a press (the
// full-scene carrier and the piece beneath it alike, in either order), so the press that drops a piece
// would otherwise pick it, or the piece under it, up again, and the press that picks one up would drop
// it at once. The carrier and its pieces share one latch and ask it before they pick up or drop.
class CarryPressLatch {
public:
    // True when the press being delivered may pick up or drop; it then can't do so again. Calls outside
    // a window press (scripts, direct listener calls) always may.
    bool Take();

private:
    unsigned mPress = 0;
};

} // namespace Mire
