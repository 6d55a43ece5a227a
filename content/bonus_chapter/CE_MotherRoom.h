// Mire::CE_MotherRoom: the mother's bedroom in the parents' house of the bonus chapter ("CE-MotherRoom",
// parent "CE-ParentsHouse"). Four close-ups: the leaflet with its newspaper to read and the triangle to
// take; the parrot, which drops the code for the cookies; the table with the diagnosis to read and a cache
// of six buttons whose code opens the shelf with the bunch of keys; the box, which the chisel pries open
// on the spider seal. Everything shown is rebuilt from the room's variables on every entry, the buttons
// and their press order on every opening of the table. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <vector>

namespace Mire {

class AnimSprite;
class MotionCatcher;

class CE_MotherRoom : public KeySceneBase {
public:
    CE_MotherRoom(QuibApp *app, std::string parentSceneId);

    void OnTimer(int timerId) override;
    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    void RefreshTable(float seconds, bool withRemark);
    void RefreshLeaflet(float seconds, bool withRemark);
    void RefreshParrot(float seconds, bool withRemark);
    void RefreshBox(float seconds, bool withRemark);

    static int GetButtonState();
    // The buttons pressed since the last reset, as indices 0 to 5.
    const std::vector<int> &GetPressOrder() const { return pressOrder; }

private:
    // A button of the table's cache; valid only while the table close-up is open.
    struct TableButton {
        ObjHandle<MotionCatcher> catcher;
        ObjHandle<AnimSprite> picture;
        int index;
    };

    void SetButtonUp(int index, bool up, float seconds);
    void SetButtonsFromState(float seconds);
    void PressButton(int index);
    void ShowButtons();
    void SavePressOrder();
    void LoadPressOrder();
    bool CheckSolution();
    void GiveCookies();
    void TakeSeal(bool fromPickUp);

    std::vector<TableButton> buttons;
    std::vector<int> pressOrder;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
