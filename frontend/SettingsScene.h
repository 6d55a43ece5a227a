// Mire::SettingsScene: the options window, a panel of game objects laid over the current scene (the
// main menu or, through the pause menu, a game scene) in one GUI layer: music, sound and voice sliders,
// the full-screen and custom-cursor boxes, the difficulty dialog and OK. Every change applies at once
// through the application. The scene owns every part; the opener keeps no pointer and may hear the close
// through Mire::SettingsListener. Main thread only.
#pragma once

#include "gameui/HardMode.h"
#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

namespace Mire {

class ButtonWithText;
class Sprite;

class SettingsListener {
public:
    virtual ~SettingsListener() = default;
    // The window starts to close.
    virtual void OnSettingsClosed() {}
};

class SettingsScene : public AnimSprite, public ObjMouseListener, public HardModeListener {
public:
    enum Slider { kNone = 0, kSound = 1, kMusic = 2, kVoice = 3 };
    // Tags of the window's buttons and boxes.
    enum { kOkTag = 0, kDifficultyTag = 1, kFullScreenTag = 2, kCursorTag = 3 };
    // A slider's knob runs from this x (0) over this length (100).
    static constexpr float kSliderLeft = 527, kSliderLength = 237;

    // Handles OK, the difficulty button and the two boxes.
    class MyButtonListener : public ObjMouseListener {
    public:
        explicit MyButtonListener(SettingsScene *window) : owner(window) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        SettingsScene *owner;
        bool pressed = false;
    };

    SettingsScene(QuibScene *scene, int guiLayer, bool dimBackground, SettingsListener *listener);

    void UpdateTweens(float ticks) override;
    void Destroy() override;
    // The sliders, through the full-screen drag catcher.
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseDrag(BaseGameObj *obj, float x, float y) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    void OnHardModeClosed() override;

    AnimSprite *GetThumb(int slider) const;
    AnimSprite *GetBar(int slider) const;
    AnimSprite *GetFullScreenBox() const { return fullScreenBox; }
    AnimSprite *GetCursorBox() const { return cursorBox; }
    ButtonWithText *GetOkButton() const { return okButton; }
    ButtonWithText *GetDifficultyButton() const { return difficultyButton; }
    HardMode *GetDifficultyDialog() const { return difficultyDialog; }
    int GetGrabbed() const { return grabbed; }
    bool IsClosing() const { return closing; }

private:
    friend class MyButtonListener;
    void Close();
    void PlaceThumb(int slider, float x);
    AnimSprite *ThumbAt(float x, float y) const;

    int guiLayer;
    Sprite *dim = nullptr;
    bool closing = false;
    bool destroyed = false;
    int savedInputLayer = 0;
    MyButtonListener buttonListener{this};
    AnimSprite *fullScreenBox = nullptr, *cursorBox = nullptr;
    BaseGameObj *dragCatcher = nullptr;
    AnimSprite *soundThumb = nullptr, *musicThumb = nullptr, *voiceThumb = nullptr;
    int grabbed = kNone;
    AnimSprite *soundBar = nullptr, *musicBar = nullptr, *voiceBar = nullptr;
    ButtonWithText *okButton = nullptr, *difficultyButton = nullptr;
    SettingsListener *listener;
    HardMode *difficultyDialog = nullptr;
};

} // namespace Mire
