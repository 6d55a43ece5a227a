// Mire::MainMenuScene: the title screen. Five text buttons drawn over pictures (play, options, credits,
// exit, change player), the current player's name, the button to the bonus content and a night decor
// that never stands still (lanterns, lightning taking turns, water, rain, a creature that surfaces now
// and then). From here the player starts, resumes or replays the story, opens the options, the credits,
// the profiles window or the bonus content, or quits; at its start it tells about a damaged profile,
// asks a new player for a name and announces the bonus content once the story has been won. The
// application builds it for screen state 1 and keeps a pointer to it while it lives. Main thread only.
#pragma once

#include "frontend/CeMain.h"
#include "frontend/InfoDlg.h"
#include "frontend/ProfilesWindow.h"
#include "frontend/UserNameDlg.h"
#include "frontend/YesNoDlg.h"
#include "gameui/HardMode.h"
#include "objects/AnimSprite.h"
#include "objects/MovieObj.h"
#include "objects/ObjMouseListener.h"
#include "scenes/XmlScene.h"

#include <string>
#include <vector>

namespace Mire {

class AnimSpriteExt;
class SceneLightMap;
class Sprite;
class Text;
class TextML;

class MainMenuScene : public XmlScene,
                      public ProfileWindowListener,
                      public YesNoDlgListener,
                      public UserNameDlgListener,
                      public MovieObjListener,
                      public InfoDlgListener,
                      public HardModeListener,
                      public CeMain::PlayTarget {
public:
    // The fixed greeting above the player's name, drawn with the button font.
    static constexpr const wchar_t *kGreeting = L"你好，";

    // A picture that takes the mouse, with its caption; the action runs 0.2 s after the press.
    class TextBtn : public BaseGameObj, public ObjMouseListener {
    public:
        TextBtn(MainMenuScene *scene, Sprite *picture, const std::wstring &textKey, float rotation,
                float fontSize);
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        // The caption at the picture's centre plus the offset.
        void SetTextPos(float dx, float dy);

        MainMenuScene *scene;
        Sprite *picture;
        TextML *text;
    };

    // The way into the bonus content: it lights while hovered.
    class ExtrasBtn : public AnimSprite, public ObjMouseListener {
    public:
        explicit ExtrasBtn(MainMenuScene *scene);
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        MainMenuScene *scene;
        SceneLightMap *light;
    };

    // Timer events of the scene.
    enum {
        kDamagedNoticeEvent = 0,
        kNewPlayerEvent = 1,
        kHideUnderVideoEvent = 2,
        kLightningEvent = 3,
        kCreatureDiveEvent = 4,
        kCreatureSurfaceEvent = 5, // 5, 6 and 7: the three places it surfaces at
    };
    // Dialog ids of the questions the menu asks.
    enum { kExitQuestion = 0, kReplayQuestion = 1 };

    explicit MainMenuScene(QuibApp *app);
    ~MainMenuScene() override;

    void OnTimer(int timerId) override;
    // Lightning: another sprite than the last one flashes 2 to 3 s later.
    virtual void ScheduleLightning();
    virtual void OnMenuButton(TextBtn *button);
    void SurfaceCreature();

    void OnCurrentPlayerChanged() override;
    void OnProfilesWindowClosed() override;
    void OnYesNoAnswer(int dialogId, bool yes) override;
    void OnUserNameEntered(const std::wstring &name) override;
    void OnInfoDlgClosed(int dialogId) override;
    void OnHardModeClosed() override;
    // The bonus menu's play button: the bonus chapter starts or resumes from save slot 1.
    void PlayFromBonusMenu() override;

    TextBtn *creditsButton = nullptr, *optionsButton = nullptr, *exitButton = nullptr;
    Text *playerName = nullptr;
    TextBtn *changePlayerButton = nullptr;
    std::wstring buttonFont = L"FONT_BaroccoInitial24";
    int buttonColor[4] = {255, 202, 105, 255};
    std::vector<Sprite *> lightning;
    int lightningIndex = 0;
    int lightningPauseMin = 2000, lightningPauseMax = 3000;
    int lightningFade = 1000;
    AnimSpriteExt *creature = nullptr;
    ExtrasBtn *extrasButton = nullptr;
    TextBtn *playButton = nullptr;

private:
    void CreateDecorBackground();
    void CreateCreature();
    void CreateLightning();
    void CreateDecorForeground();
    TextBtn *CreateTextButton(int row);
    void PlayAction();
    void BonusContentSteps();
};

} // namespace Mire
