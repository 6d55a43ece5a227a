// Mire::CE_InsideCave: the spider's cave, where the bonus chapter ends ("CE-InsideCave-scene", no parent:
// the way out is the vault door). The first entry shows the way back closing and shuts the player in until
// the vault's lock game is won; inside, the hatch's valve, the box opened by the spider's assistant into the
// search, the pipeline opened by the mascot into the conveyor game, and the wounded mechanical spider that
// speaks three times and trades its gifts for medicine and a leg. A won conveyor game ends the chapter on
// the next entry with the final monologue and the credits. Everything shown is rebuilt from the scene's
// variables on every entry. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CharactersEmotionVoice;
class CutSceneMonolog;
class VaoDoors;

class CE_InsideCave : public KeySceneBase {
public:
    CE_InsideCave(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnImagePlayerEnd(ImagePlayer *player) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologPhraseEnded(int id, int phrase) override;
    void OnCongratulationClosed(std::wstring itemId) override;

    void RefreshHatch(float seconds, bool withRemark);
    void RefreshPlate(float seconds, bool withRemark);
    void RefreshPipeline(float seconds, bool withRemark);
    void RefreshSpider(float seconds, bool withRemark);

    int GetSpiderState() const;
    VaoDoors *GetDoor() const;
    CutSceneMonolog *GetMonolog() const;
    // The speaking spider's voice, only while its close-up is open.
    CharactersEmotionVoice *GetSpiderVoice() const;
    // How long the left leg takes to hand a gift over.
    float GiveSeconds();

private:
    struct Home {
        float x = 0, y = 0;
    };
    Home TakeHome(const char *pictureId) const;
    void PlaceAt(const char *pictureId, const Home &home);
    void SetSpiderState(int state);
    void StartSpiderMonolog(int id);
    void HandOver(const char *itemAnim, const char *pictureId, const Home &home);
    void SpiderCloseUpCatcher(const std::string &name, const std::wstring &held);
    void SpiderTimer(int timerId);
    void SpiderMonologClosed(int id);
    void SpiderAnimEnded(const std::string &name);
    void CreateSpiderVoice();
    void PlayMonologMovie(const char *movieId);

    Home discHome, paperHome, partHome;
    ObjHandle<VaoDoors> door;
    ObjHandle<CharactersEmotionVoice> spiderVoice;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
    HostedMiniGame lock, conveyor;
};

} // namespace Mire
