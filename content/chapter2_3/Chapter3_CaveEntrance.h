// Mire::Chapter3_CaveEntrance: the cave entrance at the end of the forest trail ("CH3-CaveEntrance",
// parent "CH3-ForestTrail"). The spider guarding the stone door, met in a movie frame; the wasp that
// arrives once the radio's Morse game is won and, fed the pollen bank, fights the spider away; the key
// shot down from the tree and taken from the grass; the carved face prised off with the awl; the seal
// that unlocks the door to the underground lake; the cache's lever that opens the way to the photo album.
// Each strand is rebuilt from the scene's variables on every entry. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class Chapter3_CaveEntrance : public KeySceneBase {
public:
    Chapter3_CaveEntrance(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologClosed(int id) override;

    // 0 not met yet, 1 guarding the door, 2 gone.
    int GetSpiderState() const;
    void SetSpiderState(int state);
    // 0 not come yet, 1 beside the spider, 2 gone.
    int GetWaspState() const;
    void SetWaspState(int state);

    void RefreshKey(float seconds);
    void RefreshEntry(float seconds);
    void RefreshFace(float seconds);
    void RefreshCache(float seconds);
    void RefreshSpiderWasp(float seconds);

    VaoDoors *GetEntryDoor() const;
    CutSceneMonolog *GetMonolog() const;

private:
    struct Frame;
    static const Frame *FrameOf(int id);
    void StartFrame(int id);
    void FrameMovieEnded(const Frame &frame);
    void PollenBankGiven();
    void KeyTaken();

    bool spiderLoopPlaying = false;
    ObjHandle<VaoDoors> entryDoor;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
    HostedMiniGame album;
};

} // namespace Mire
