// Mire::Chapter3_Firedepot: the fire depot ("CH3-Firedepot", parent "CH3-Seafront"). The locker whose wire
// the pliers cut, over the empty bucket and the dynamite; the garage door whose lock takes the spring and
// then leads to the garage; the blowtorch on the table and the paper of hints under it, which the garage
// shows again once read. Everything shown is rebuilt from the scene's variables on every entry. Main
// thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class VaoDoors;

class Chapter3_Firedepot : public KeySceneBase {
public:
    Chapter3_Firedepot(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;

    void RefreshTable(float fadeSeconds, bool justOpened);
    void RefreshDoor(float fadeSeconds, bool justOpened);
    void RefreshLocker(float fadeSeconds, bool justOpened);

    VaoDoors *GetGarageDoor() const;

private:
    void HintRead();

    ObjHandle<VaoDoors> garageDoor;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
