// Mire::Chapter3_ForestTrail: the forest trail behind the street before the station ("CH3-ForestTrail",
// parent "CH1-StreetBeforeStation"). Nothing here can be used until the sketch is traced in Morgana's
// child room; then it leads on to the mountains and the caves, the empty jar gathers pollen from the
// flowers, and the spade digs the knoll open for the spider figure. Everything shown is rebuilt from the
// scene's variables on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class Chapter3_ForestTrail : public KeySceneBase {
public:
    Chapter3_ForestTrail(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    void RefreshFlowers(bool withRemark);
    void RefreshKnoll(float seconds, bool justOpened);

private:
    void PollenGathered();
    void KnollDug();
    void TakeSpider();

    ScriptedPlays plays{this, true};
};

} // namespace Mire
