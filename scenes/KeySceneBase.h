// Mire::KeySceneBase: the base of the locations (and, below it, of the mini-games and the generic scene
// of a folder without a class). It gives the scene its inventory panel, an optional hint button, the
// bookkeeping of the open close-up, the routing of the mouse to the panel, the hint-target search and
// the hooks for closed close-ups and taken pick-ups. Main thread only.
#pragma once

#include "scenes/HoGameScene.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

class KeySceneBase : public HoGameScene, public InventoryPanelListener {
public:
    KeySceneBase(QuibApp *app, const std::string &parentSceneId, bool withHintButton);
    ~KeySceneBase() override;

    // Virtual operations added, in slot order.
    virtual void OnCloseUpClosed(const std::string &closeUpId) { (void)closeUpId; }
    virtual void OnItemPickedUp(const std::wstring &itemId) { (void)itemId; }

    int GetSceneKind() const override { return kSceneLocation; }

    std::string GetOpenCloseUpId() const { return mOpenCloseUpId; }
    void SetOpenCloseUpId(const std::string &id) { mOpenCloseUpId = id; }
    // True when the scene's panel holds no item (also when it has no panel).
    static bool IsHandEmpty(HoGameScene *scene);
    // Null when the scene has none (or its panel object is gone).
    InventoryPanelBase *GetInventoryPanel() const;
    BaseGameObj *GetHintButton() const;

    // Mouse routing: the scene first, then the panel in GUI-view coordinates.
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;

    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnMonologOpened(int id) override;
    void OnMonologClosed(int id) override;

protected:
    std::string mOpenCloseUpId;
    InventoryPanelBase *mInventoryPanel = nullptr;
    ObjHandle<BaseGameObj> mInventoryObject; // the panel as a scene object, to know when it is gone
    bool mPanelIsObject = false;
    ObjHandle<BaseGameObj> mHintButton;
};

} // namespace Mire
