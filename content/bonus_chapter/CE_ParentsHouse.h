// Mire::CE_ParentsHouse: the hall of the parents' house in the bonus chapter ("CE-ParentsHouse", parent
// "CE-MorganaRoom"). The photo, clicked once for its note; the mother's door, whose handle is set in and
// turned; the bag, whose clasp takes the triangle and opens on the syringe and then the cookies; the back
// door, whose three locks take the bunch of keys and open once every key has turned; the glass splinter on
// the floor. Everything shown is rebuilt from the hall's four variables on every entry and in every
// close-up as it opens. Main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class VaoDoors;

class CE_ParentsHouse : public KeySceneBase {
public:
    CE_ParentsHouse(QuibApp *app, std::string parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;

    static int GetBackDoorState();
    static int GetHandleState();
    static int GetBagState();

    void RefreshBlackDoor(float seconds, bool withRemark);
    void RefreshPhoto(float seconds, bool withRemark);
    void RefreshHandle(float seconds, bool withRemark);
    void RefreshBag(float seconds, bool withRemark);

    // The back door, null when the hall has no way through it.
    VaoDoors *GetDoor() const;

private:
    void TurnKey(int flag, int task);

    ObjHandle<VaoDoors> door;
};

} // namespace Mire
