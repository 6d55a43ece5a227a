// Mire::HardMode: the game mode of the current profile (casual, advanced, hardcore), kept in the game
// variable "HARD_MODE". Readers ask whenever they need it, so a change takes effect at once. The
// front end's game-mode dialog is the only writer. Main thread only.
#pragma once

namespace Mire {

class HoGameScene;

enum GameMode : int { kGameModeCasual = 0, kGameModeAdvanced = 1, kGameModeHardcore = 2 };

class HardMode {
public:
    // 0 when the profile has no "HARD_MODE".
    static int GetMode();
    // Any value is stored unchanged.
    static void SetMode(int mode);
};

// Leaves the running game for the main menu: the scene fades out, input goes to its GUI layer 3, the
// music changes to the main theme and every sound effect stops except the mini-game win jingle.
void LeaveSceneToMainMenu(HoGameScene *scene);

} // namespace Mire
