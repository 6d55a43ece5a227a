// Mire::Chapter3_MorganaDevice: the room of Morgana's device ("CH3-MorganaDevice", parent
// "CH3-UndergroudLake"), where the main story ends. The conversation with Morgana in her close-up, the
// niche handle to take, the device game behind it, crawling spiders and turning gears; the first visit
// after the game is solved arms the ending, which every later visit plays again: the final video under
// the closing monologue, then the game is won and leaves for the credits. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter3_MorganaDevice : public KeySceneBase {
public:
    // A decorative spider: it idles and, unless its id says otherwise, now and then attacks; every run
    // ends, and the next is drawn then.
    class Spider : public AnimSprite {
    public:
        Spider(const std::string &id, QuibScene *scene, const SceneObjectRecord &record);
        void OnAnimationEnd() override;

        bool MayAttack() const { return mayAttack; }

    private:
        std::string idleId = "SPIDER_IDLE_RS";
        std::string attackId = "SPIDER_ATTACK_RS";
        bool mayAttack = true;
    };

    Chapter3_MorganaDevice(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologPhraseEnded(int id, int phrase) override;
    void OnMonologClosing(int id) override;

    void RefreshMorganaCatchers();

    // The monologue shown now (the conversation or the ending), null once it is gone.
    CutSceneMonolog *GetMonolog() const;

private:
    void PrepareEnding();

    HostedMiniGame device;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
