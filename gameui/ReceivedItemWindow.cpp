// The window that presents an item entering the inventory (Mire::InventoryPanel::CongratulationWindow).
#include "gameui/InventoryPanel.h"

#include "objects/QuibScene.h"
#include "objects/Text.h"

namespace Mire {

namespace {

// A centred gold text of the window.
template <class T>
T *AddWindowText(InventoryPanel::CongratulationWindow *window, T *text, float x, float y, float size,
                 float spacing) {
    window->mScene->AddToRender(4, text);
    text->Setup(0, x, y, text->mWidth, 30);
    text->mAlignment = 1;
    text->SetColor(255, 202, 105, 255);
    text->SetFont(L"FONT_BaroccoInitial24", size);
    text->SetLetterSpacing(spacing);
    // AttachToParent takes the place in the window's own coordinates, so the scene point is
    // converted first; the window must already be set up.
    const Vec2 at = ScenePointToObjectLocal(window, x, y);
    text->AttachToParent(window, false, true, true, true, at.x, at.y);
    return text;
}

} // namespace

InventoryPanel::CongratulationWindow::CongratulationWindow(QuibScene *scene, InventoryPanel *panel,
                                                           const std::wstring &itemId, bool instant)
    : AnimSprite(scene), mPanel(panel), mItemId(itemId) {
    // Drops the current hover before input moves to layer 3, where the click catcher below is
    // placed. If layer 3 is already active, the hover is left alone.
    if (scene->GetInputLayer() != 3) scene->CancelHover(true);
    scene->SetInputLayer(3);

    scene->AddToRender(4, this);
    SetStaticImage(L"IMAGE_HIDEN_WINDOW_COMPLETE");
    Setup(0, 639, 295, 344, 458);
    SetAlpha(0);

    const Vec2 size = LargeItemSize();
    auto *picture = new AnimSprite(scene);
    scene->AddToRender(4, picture);
    picture->Setup(0, 639, 290, size.x, size.y);
    // This picture stands in for the real item until step 0 of OnTimer swaps them.
    picture->SetImageNarrow(SlotImageFor(itemId, true));
    const Vec2 pictureAt = ScenePointToObjectLocal(this, 639, 290);
    picture->AttachToParent(this, false, true, true, true, pictureAt.x, pictureAt.y);
    mPicture = picture;

    const Vec2 titleAt = LocalToScene(-0.03f, -0.6f);
    AddWindowText(this, new Text(scene), titleAt.x, titleAt.y, 16, 2)
        ->SetTextKey(L"HIDEN_COMPLETE_WINDOW_TEXT1");
    AddWindowText(this, new Text(scene), 639, 192.976f, 14, 1)->SetTextKey(L"HIDEN_COMPLETE_WINDOW_TEXT2");
    auto *description = AddWindowText(this, new TextML(scene), 639, 388.187f, 14, 1);
    description->SetSize(220, description->mHeight);
    description->SetText(ItemHintText(itemId));
    mDescription = description;

    // An object with no picture, centred on the screen and larger than it, that reports to the
    // window, so a click anywhere can close it. It is not attached to the window, which is why
    // step 2 destroys it separately.
    auto *catcher = new BaseGameObj(scene);
    scene->AddToRender(3, catcher);
    catcher->Setup(0, 639, 384, 1280, 7680);
    catcher->SetMouseListener(this);
    catcher->SetMouseEnabled(true);
    mCatcher = catcher;

    FadeTo(255, 0.3f, 0);
    // Step 0 must run before step 1, because it sets mClickable, without which the closing press
    // is ignored. Normally the window becomes clickable after 0.51 s, once the 0.3 s fade-in is
    // over, and closes by itself at 3 s. An instant window still takes its fade-out time to go.
    if (instant) {
        OnTimer(0);
        OnTimer(1);
    } else {
        SetTimer(0.51, 0);
        SetTimer(3.0, 1);
    }
}

void InventoryPanel::CongratulationWindow::OnTimer(int step) {
    InventoryPanel *panel = mPanel.GetLive();
    switch (step) {
    case 0: {
        AnimSprite *picture = mPicture.GetLive();
        if (picture) picture->SetVisible(false);
        // Set before the test for the incoming item, so the window can be closed even when there
        // is none.
        mClickable = true;
        ItemInInventory *incoming = panel ? panel->mIncoming.GetLive() : nullptr;
        if (!incoming) break;
        incoming->SetVisible(true);
        if (picture) {
            // The real item takes over the exact place and size of the picture just hidden, so the
            // swap does not show as a jump.
            incoming->SetPos(picture->mX, picture->mY);
            incoming->SetSize(picture->mWidth, picture->mHeight);
        }
        // Drawn above the window from now on.
        mScene->BringToFront(incoming);
        break;
    }
    case 1:
        // The automatic close goes through the click path. If the player has already clicked,
        // mClickable is false and this does nothing.
        OnMouseDown(this, 0, 0, 0, 1);
        break;
    case 2: {
        if (BaseGameObj *catcher = mCatcher.GetLive()) {
            catcher->SetMouseEnabled(false);
            catcher->Destroy();
        }
        // mScene and mItemId are still read after this call, so Destroy must not free the window
        // at once. The panel is told last, when input is back on layer 0.
        Destroy();
        if (mScene->GetInputLayer() != 0) mScene->CancelHover(true);
        mScene->SetInputLayer(0);
        if (panel) panel->NotifyCongratulationClosed(mItemId);
        break;
    }
    default:
        break;
    }
}

void InventoryPanel::CongratulationWindow::OnMouseDown(BaseGameObj *, float, float, int button,
                                                       int clickCount) {
    if (button != 0 || clickCount != 1 || !mClickable) return;
    // Cleared first, so further clicks during the fade-out cannot run the panel's step again.
    mClickable = false;
    // Runs the panel's timer step directly instead of waiting for a timer; the step depends on
    // whether the panel already holds this item.
    if (InventoryPanel *panel = mPanel.GetLive()) panel->OnTimer(panel->HasItem(mItemId) ? 8 : 6);
    FadeTo(0, 0.25f, 0);
    // Slightly longer than the 0.25 s fade, so the window is fully transparent before step 2
    // removes it.
    SetTimer(0.29, 2);
}

} // namespace Mire
