// Mire::Chapter1_StreetBeforeStation: the street before the railway station ("CH1-StreetBeforeStation"),
// reached from the compartment. In chapter 1 the machinist talks at the cab door and gives the lever, the
// nail file lies on the bench and the sunflower fills the plate with seeds; in chapter 3 the webbed train is
// freed with the flamethrower and later departs, and the ways to the entomologist's house, the forest and
// the street's search open. Steam puffs from the train and the pipes while the train stands. Main thread
// only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/BaseGameObj.h"
#include "scenes/KeySceneBase.h"

#include <utility>
#include <vector>

namespace Mire {

class AnimSprite;
class CutSceneMonolog;
class MagicParticleEffect;

class Chapter1_StreetBeforeStation : public KeySceneBase {
public:
    // An invisible object that only runs the timers of a steam effect.
    class SteamObj : public BaseGameObj {
    public:
        explicit SteamObj(QuibScene *scene) : BaseGameObj(scene) {}
        void OnTimer(int timerId) override;
        // Stops its effects at once and for good.
        void SwitchOff();

        bool active = true;
        std::vector<std::pair<float, float>> spotPositions;
        std::vector<float> spotRotations;
        float interval = 0;
        MagicParticleEffect *effectA = nullptr, *effectB = nullptr, *effectC = nullptr;
    };

    Chapter1_StreetBeforeStation(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    BaseGameObj *CreateCloseUpObject(const std::string &objectId, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologPhraseEnded(int id, int phrase) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnItemPickedUp(const std::wstring &itemId) override;

    void RefreshPilochkaCatcher();
    void RefreshSunflower(float seconds);
    void RefreshDoorCloseUp(float seconds, bool opening);
    void RefreshTrain(float seconds);
    // The object fades in to 255 over fadeSeconds once delaySeconds have passed.
    static void FadeInAfterDelay(BaseGameObj *obj, float fadeSeconds, float delaySeconds);

    SteamObj *GetTrainSteam() const { return static_cast<SteamObj *>(trainSteam.GetLive()); }
    SteamObj *GetPipeSteam() const { return static_cast<SteamObj *>(pipeSteam.GetLive()); }
    CutSceneMonolog *GetMonolog() const;

private:
    void StartMonolog(int id);
    void SeedsCollected();

    ObjHandle<AnimSprite> machinistSprite;
    ObjHandle<CutSceneMonolog> currentMonolog;
    ObjHandle<BaseGameObj> trainSteam, pipeSteam;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
