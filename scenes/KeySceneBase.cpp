/*
 * Ties a scene to its inventory panel. Mouse events go to the scene's own handler first and then,
 * converted to view coordinates, to the panel; an open monologue switches the panel off until it
 * closes. A hint request searches for a target with the open close-up and the panel taken into
 * account. The handlers ask GetInventoryPanel instead of using mInventoryPanel, since the panel
 * object can go before the scene does.
 */
#include "scenes/KeySceneBase.h"

#include "framework/MireHintSystemHooks.h"
#include "framework/QuibApp.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"

namespace Mire {

KeySceneBase::KeySceneBase(QuibApp *app, const std::string &parentSceneId, bool withHintButton)
    : HoGameScene(app, parentSceneId) {
    mOpenCloseUpId.clear();
    CreateBackCatcher();
    GameUiFactory *ui = GetGameUiFactory();
    // Without a factory the scene keeps a null panel and no hint button, which the methods below
    // accept.
    if (!ui) return;
    mInventoryPanel = ui->CreateInventoryPanel(this, this);
    mInventoryObject = ui->GetPanelObject(mInventoryPanel);
    // Tells a panel that was never a scene object from one whose object has gone: the handle is
    // null in both cases.
    mPanelIsObject = mInventoryObject.Get() != nullptr;
    if (withHintButton) mHintButton = ui->CreateHintButton(this, std::wstring(), true, this);
    ui->RestoreCompletionWindow(this);
    // Raised last so that the panel and the hint button made above don't cover them.
    if (BaseGameObj *button = GetJournalButton()) BringToFront(button);
    if (BaseGameObj *button = GetMenuButton()) BringToFront(button);
}

KeySceneBase::~KeySceneBase() = default;

InventoryPanelBase *KeySceneBase::GetInventoryPanel() const {
    // A panel that is a scene object is gone with it.
    if (mPanelIsObject && !mInventoryObject.Get()) return nullptr;
    return mInventoryPanel;
}

BaseGameObj *KeySceneBase::GetHintButton() const {
    return mHintButton.GetLive();
}

bool KeySceneBase::IsHandEmpty(HoGameScene *scene) {
    auto *location = dynamic_cast<KeySceneBase *>(scene);
    InventoryPanelBase *panel = location ? location->GetInventoryPanel() : nullptr;
    return !panel || panel->GetHeldItemId() == L"NOTHING";
}

void KeySceneBase::MouseDownButton(int x, int y, int button, int clickCount) {
    if (clickCount == 1)
        if (GameUiFactory *ui = GetGameUiFactory()) ui->HideRemark();
    QuibScene::MouseDownButton(x, y, button, clickCount);
    // Fetched after the scene's handler, which can have marked the click as handled or destroyed
    // the panel.
    if (InventoryPanelBase *panel = GetInventoryPanel()) {
        const Vec2 p = ScreenToView(float(x), float(y), true);
        panel->OnMouseDown(p.x, p.y, button, clickCount);
    }
}

void KeySceneBase::MouseMove(int x, int y) {
    QuibScene::MouseMove(x, y);
    if (InventoryPanelBase *panel = GetInventoryPanel()) {
        const Vec2 p = ScreenToView(float(x), float(y), true);
        panel->MoveHeldItem(p.x, p.y);
    }
}

void KeySceneBase::MouseDrag(int x, int y) {
    QuibScene::MouseDrag(x, y);
    if (InventoryPanelBase *panel = GetInventoryPanel()) {
        const Vec2 p = ScreenToView(float(x), float(y), true);
        panel->UpdateCursorOverPanel(p.x, p.y);
    }
}

bool KeySceneBase::OnHintRequested(bool *showFlight, Vec2 *target) {
    InventoryPanelBase *panel = GetInventoryPanel();
    // An item in the hand ends the request before showFlight or target is written.
    if (panel && panel->GetHeldItemId() != L"NOTHING") return false;
    QuibApp *app = GetApp();
    HintSystemHooks *hints = app ? app->GetHintSystem() : nullptr;
    Vec2 point;
    bool elsewhere = false;
    const bool found = hints && hints->FindHint(point, WidenString(GetSceneId()), WidenString(mOpenCloseUpId),
                                                elsewhere, panel);
    if (showFlight) *showFlight = found;
    if (found) {
        if (target) *target = point;
        // A target elsewhere still fills in showFlight and target, but the answer is false.
        return !elsewhere;
    }
    if (GameUiFactory *ui = GetGameUiFactory())
        ui->ShowRemark(mOpenCloseUpId.empty() ? L"TT_HINT_KEY_SCENE_NONE" : L"TT_HINT_CLOSE_UP_NONE", 0);
    return false;
}

void KeySceneBase::OnMonologOpened(int) {
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->Deactivate();
}

void KeySceneBase::OnMonologClosed(int id) {
    HoGameScene::OnMonologClosed(id);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->Activate();
}

} // namespace Mire
