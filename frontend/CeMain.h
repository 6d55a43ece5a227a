// Mire::CeMain: the bonus-content menu the main menu lays over its own scene (GUI layer 1). Seven text
// buttons open the bonus screens, start the bonus chapter or go back; play, mini-games and videos stay
// greyed until the player has won the main story (the win record in save slot 2), and a press on a
// greyed button only shows a notice. The scene owns the menu and its parts; main thread only.
#pragma once

#include "frontend/CeContentDlgBase.h"
#include "objects/ObjHandle.h"
#include "objects/Text.h"

namespace Mire {

class SceneLightMap;

class CeMain : public CeContentDlgBase {
public:
    // What the scene under the menu does for the bonus-chapter button: its own play action, as if its
    // play button had been pressed (the profile is already in save slot 1 then).
    class PlayTarget {
    public:
        virtual ~PlayTarget() = default;
        virtual void PlayFromBonusMenu() = 0;
    };

    class Btn : public Text, public ObjMouseListener {
    public:
        Btn(CeMain *menu, int guiLayer, const std::wstring &textKey, bool lockable, float x, float y);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        bool IsLocked() const { return lockable && !unlocked; }
        AnimSprite *GetLight() const { return light; }

    private:
        CeMain *menu;
        AnimSprite *light = nullptr;
        bool lockable;
        bool unlocked = false;
    };

    explicit CeMain(QuibScene *scene);

    void OnClose() override;
    virtual void OnButtonClicked(Btn *button);

    // The main story has been won: "IS_GAME_WIN_113" is 1 in save slot 2. Read through slot 2 and back;
    // the profile is in slot 0 afterwards, whichever slot it was in before.
    static bool IsStoryWon();

    Btn *GetPlayButton() const { return play; }
    Btn *GetWallpapersButton() const { return wallpapers; }
    Btn *GetMusicButton() const { return music; }
    Btn *GetConceptButton() const { return conceptArt; }
    Btn *GetMiniGamesButton() const { return miniGames; }
    Btn *GetVideosButton() const { return videos; }
    Btn *GetExitButton() const { return exit; }
    Text *GetCaption() const { return caption; }

private:
    Btn *play = nullptr, *wallpapers = nullptr, *music = nullptr, *conceptArt = nullptr, *miniGames = nullptr,
        *videos = nullptr, *exit = nullptr;
    SceneLightMap *redLamp = nullptr, *rightLamp = nullptr, *leftLamp = nullptr;
    ObjHandle<BaseGameObj> dust;
    Text *caption = nullptr;
};

} // namespace Mire
