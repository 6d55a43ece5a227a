// Mire::DialogFrame: what the game's modal dialogs (Mire::InfoDlg, Mire::YesNoDlg) share. A dialog is
// a game object in one GUI layer of the scene that opens it: the frame is its background picture. While
// it is open its layer is the scene's input layer, and it gives the input back as it closes. It lays a
// dim over the screen and turning gears on itself, and shows its text only once it has been drawn three
// times (OnMounted), when the text can be measured in place. The scene owns every part. Main thread only.
#pragma once

#include "objects/AnimSpriteExt.h"

#include <string>

namespace Mire {

class Graphics;
class Sprite;
class Text;
class TextML;

class DialogFrame : public AnimSpriteExt {
public:
    DialogFrame(QuibScene *scene, int guiLayer);

    void Draw(Graphics *g) override;
    // Once, after the third draw: the body is sized to its wrapped text and shown.
    virtual void OnMounted();

    int GetDrawCount() const { return drawCount; }
    TextML *GetBody() const { return body; }
    Sprite *GetDim() const { return dim; }
    int GetSavedInputLayer() const { return savedInputLayer; }

protected:
    // The scene's input layer is kept and this dialog's layer takes the input; the dim is made (with a
    // picture fading to half only when dimmed) and the gears turn.
    void Open(bool dimmed, float dimX);
    // The frame's picture, place and size, fading in; then the gears are attached to it.
    void ShowFrame(const wchar_t *picture, float x, float y, float width, float height);
    // The text of the key (or, when textIsKey is false, the text itself), hidden until OnMounted,
    // centred at the scene point.
    void CreateBody(const std::wstring &textKey, float width, float height, float x, float y,
                    bool textIsKey = true);
    // A title at the scene point.
    Text *CreateCaption(const std::wstring &captionKey, float x, float y);
    // The fade-out of the dim and the frame.
    void FadeAway();

    int guiLayer;
    int savedInputLayer = 0;
    Sprite *dim = nullptr;
    TextML *body = nullptr;

private:
    BaseGameObj *gears = nullptr;
    int drawCount = 0;
};

} // namespace Mire
