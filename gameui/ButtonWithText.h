// The building blocks of the in-game dialogs: Mire::ButtonWithText, a four-cell picture button with a
// centred caption in five looks; Mire::ListenerBaseButton, the mouse listener a dialog derives from to
// give its buttons hover, press and disabled pictures, their sounds and one click call; and the
// functions that hang buttons, titles and labels on a dialog. Objects belong to their scene's layers;
// main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class Text;
class VertexAnimObj;

class ButtonWithText : public AnimSprite {
public:
    // Kinds: 0 plain, 1 yes, 2 no / OK, 3 name field, 4 menu.
    ButtonWithText(int guiLayer, QuibScene *scene, int kind);
    ~ButtonWithText() override;

    Text *GetCaption() const { return mCaption.Get(); }

    // Restored by ListenerBaseButton::EnableButton.
    int mCaptionRed = 0, mCaptionGreen = 0, mCaptionBlue = 0, mCaptionAlpha = 255;

private:
    ObjHandle<Text> mCaption;
};

class ListenerBaseButton : public ObjMouseListener {
public:
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    virtual void OnButtonClick(BaseGameObj *obj) { (void)obj; }
    virtual void DisableButton(BaseGameObj *obj);
    virtual void EnableButton(BaseGameObj *obj);

    // Set by a dialog as it starts to close: presses still show, but nothing is called.
    bool mLocked = false;
};

// A button of the kind attached to the parent (owned) at local (u, v); null, creating nothing, without a
// parent.
ButtonWithText *CreateButtonWithText(BaseGameObj *parent, float u, float v, const std::wstring &textKey,
                                     ObjMouseListener *listener, int id, int guiLayer, int kind);
// The same button placed at the scene point (x, y) of the parent; the tag becomes its id.
ButtonWithText *CreateDialogButton(BaseGameObj *parent, float x, float y, ObjMouseListener *listener, int tag,
                                   int guiLayer, int kind, const std::wstring &captionKey);
// A dialog title, taking only its parent's alpha.
Text *CreateDialogCaption(QuibScene *scene, int guiLayer, BaseGameObj *parent, float u, float v,
                          const std::wstring &textKey);
// A dialog label; alignment 0 left, 1 centred, 2 right.
Text *CreateDialogLabel(QuibScene *scene, int guiLayer, BaseGameObj *parent, float u, float v, int alignment,
                        const std::wstring &textKey);
void SetArial18Font(Text *text);
// Centres the object in the rectangle and sizes it to it.
void SetObjRect(BaseGameObj *obj, float left, float top, float right, float bottom);
// Attaches the child (owned) where it stands, following the parent's rotation, visibility and colour.
void AttachAtScenePoint(BaseGameObj *parent, BaseGameObj *child);
// A vertex animation (a dialog's turning gears, a decor's waves) looped from frame 0, placed and sized by its own bounds,
// in the GUI layer; fps 0 keeps the animation's own rate.
VertexAnimObj *CreateLoopedVertexAnim(QuibScene *scene, int guiLayer, const std::wstring &name, float fps);

} // namespace Mire
