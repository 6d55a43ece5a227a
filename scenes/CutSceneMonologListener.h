// Mire::CutSceneMonologListener: what a monologue tells its listener (every playable scene is one);
// the monologue id it was started with comes first. All empty by default; never owned by the monologue.
#pragma once

namespace Mire {

class CutSceneMonologListener {
public:
    virtual ~CutSceneMonologListener() = default;
    virtual void OnMonologOpened(int id) { (void)id; }
    virtual void OnMonologStarted(int id) { (void)id; }
    virtual void OnMonologClosing(int id) { (void)id; }
    virtual void OnMonologClosed(int id) { (void)id; }
    virtual void OnMonologVoice(int id, int phrase) { (void)id, (void)phrase; }
    virtual void OnMonologPhraseEnded(int id, int phrase) { (void)id, (void)phrase; }
    virtual void OnMonologPhraseCue(int id, int phrase) { (void)id, (void)phrase; }
};

} // namespace Mire
