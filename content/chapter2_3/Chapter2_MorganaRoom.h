// Mire::Chapter2_MorganaRoom: Morgana's room in the Santos house ("CH2-MorganaRoom", parent
// "CH2-SantosHouse"). The mirror broken with the hammer opens the niche of the picture board; the room's
// picture follows the board's game and the casket's game from their states alone: the niche and the
// handle, the casket and the workshop key, and the spider's missing part once the casket has it. Main
// thread only.
#pragma once

#include "content/LocationSteps.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class Chapter2_MorganaRoom : public KeySceneBase {
public:
    Chapter2_MorganaRoom(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;

    void RefreshCasket();
    void RefreshMirror(bool justOpened);

private:
    void MirrorBroken();

    ScriptedPlays plays{this, true};
};

} // namespace Mire
