// Mire::MiniGameSceneBase: the base of the mini-game scenes. The game state lives in the scene variable
// "GAME_STATE" (saved as "<scene id>_GAME_STATE") and is the contract between a mini-game, the location
// that hosts it and the bonus menu that replays it: 2 not started, 0 in play, 1 solved, 3 skipped,
// 4 finished. The state decides the scene's button (hint or skip kind), the bottom panel with its tip
// text and whether the inventory is usable. Main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/Text.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class MiniGameSceneBase : public KeySceneBase {
public:
    // stayInScene: a solved game gives the scene back to the player and a skip is saved as 3.
    MiniGameSceneBase(QuibApp *app, const std::string &parentSceneId, bool stayInScene);

    // Virtual operation added: mini-games move their pieces into place first, then call this.
    virtual void Skip();

    int GetSceneKind() const override { return kSceneMiniGame; }
    void Init() override;
    void OnSceneUpdate(double sceneClock) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;

    int GetGameState() const { return mGameState; }
    void SetGameState(int state);

    AnimSprite *GetPanel() const { return mPanel.GetLive(); }
    TextML *GetTipText() const { return mTipText.GetLive(); }
    BaseGameObj *GetButton() const { return mButton.GetLive(); }
    bool IsPanelShown() const { return mPanelShown; }
    // The corner button is the hint button (not started, finished) rather than the skip button (in play).
    bool ButtonIsHint() const { return mButtonIsHint; }

protected:
    void UpdateHintButton();
    void ShowPanel();
    void LowerBackCatcher();

private:
    void ReplaceButton(bool hintKind);
    void CreateButton(bool hintKind);
    void BringButtonsToFront();
    void PlaceBackCatcher(int guiLayer);

    int mGameState = 2;
    bool mStayInScene;
    ObjHandle<AnimSprite> mPanel;
    bool mPanelShown = false;
    ObjHandle<TextML> mTipText;
    ObjHandle<BaseGameObj> mButton;
    bool mButtonIsHint = false;
};

} // namespace Mire
