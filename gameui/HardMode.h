// Mire::HardMode: the game mode of the current profile (casual, advanced, hardcore), kept in the game
// variable "HARD_MODE", and the dialog in which the player chooses it: three rows with a title, a
// description and a check box, and an OK button. Readers ask whenever they need the mode, so a change
// takes effect at once; the dialog is the only writer. The dialog lives in GUI layer 3 of its scene,
// reports OK to its listener once, and leaves its destruction and the input layer to that listener.
// Main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

namespace Mire {

class HoGameScene;

enum GameMode : int { kGameModeCasual = 0, kGameModeAdvanced = 1, kGameModeHardcore = 2 };

class HardModeListener {
public:
    virtual ~HardModeListener() = default;
    // The new mode is stored by then.
    virtual void OnHardModeClosed() {}
};

class HardMode : public AnimSprite {
public:
    // 0 when the profile has no "HARD_MODE".
    static int GetMode();
    // Any value is stored unchanged.
    static void SetMode(int mode);

    class MyButtonListener : public ObjMouseListener {
    public:
        explicit MyButtonListener(HardMode *dialog) : owner(dialog) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        HardMode *owner;
    };
    class ModeButtonListener : public ObjMouseListener {
    public:
        explicit ModeButtonListener(HardMode *dialog) : owner(dialog) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        HardMode *owner;
    };

    HardMode(QuibScene *scene, HardModeListener *listener);

    // The mode whose box is ticked (advanced before hardcore, casual when neither is).
    int GetTickedMode() const;
    Sprite *GetBox(int mode) const { return boxes[mode >= 0 && mode < 3 ? mode : 0]; }
    BaseGameObj *GetRow(int mode) const { return rows[mode >= 0 && mode < 3 ? mode : 0]; }
    BaseGameObj *GetOkButton() const { return okButton; }
    bool IsCommitted() const { return committed; }

private:
    HardModeListener *listener;
    MyButtonListener okListener{this};
    ModeButtonListener rowListener{this};
    AnimSprite *boxes[3] = {};
    BaseGameObj *rows[3] = {};
    AnimSprite *okButton = nullptr;
    // Set by the first OK: the choice is stored and reported once, whatever presses follow.
    bool committed = false;
};

// Leaves the running game for the main menu: the scene fades out, input goes to its GUI layer 3, the
// music changes to the main theme and every sound effect stops except the mini-game win jingle.
void LeaveSceneToMainMenu(HoGameScene *scene);

} // namespace Mire
