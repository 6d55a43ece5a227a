// Mire::Chapter3_Pier: the pier ("CH3-Pier", no parent), where the third chapter begins: the map closes
// the earlier chapters' places on the first visit. The net in the tackle close-up cut with the scissors,
// which frees a bobber; the empty bucket filled with water there; the sketch laid on the map; and the two
// passes of the pier's search ("CH3-Pier-HOdouble"), the second opened by the sketch or the water. Main
// thread only.
#pragma once

#include "content/LocationSteps.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class Chapter3_Pier : public KeySceneBase {
public:
    Chapter3_Pier(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    void RefreshTackle(float seconds, bool withRemark);
    void RefreshMap(float seconds, bool withRemark);

private:
    // The way into the search is open while a pass is: the first at once, the second once the sketch is
    // on the map.
    void RefreshSearchEntry();
    void NetCut();
    void BucketFilled();

    ScriptedPlays plays{this, true};
};

} // namespace Mire
