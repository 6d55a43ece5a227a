// The sprite of one inventory item: its flight into a slot, picking it up, cropping at the ends of the
// visible strip, the count text of multi-part items and the item tooltip it drives.
#include "gameui/InventoryPanel.h"

#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "platform/MireString.h"

namespace Mire {

InventoryPanel::ItemInInventory::ItemInInventory(QuibScene *scene, InventoryPanel *panel,
                                                 const std::wstring &itemId)
    : AnimSprite(scene), mItemId(itemId), mPanel(panel) {
    SetMouseListener(this);
}

void InventoryPanel::FlyItemTo(ItemInInventory *sprite, float seconds, bool notify, float x, float y) {
    if (AnimSprite *old = sprite->mGhost.GetLive()) old->Destroy();
    const Vec2 size = SmallItemSize();
    auto *ghost = new AnimSprite(mScene);
    mScene->AddToRender(sprite->mGuiLayer ? sprite->mGuiLayer : 4, ghost);
    ghost->Setup(sprite->mLayer, sprite->mX, sprite->mY, sprite->mWidth, sprite->mHeight);
    ghost->SetImageNarrow(SlotImageFor(sprite->GetId(), false));
    ghost->SetAlpha(0);
    sprite->DetachFromParent();
    for (BaseGameObj *obj : {static_cast<BaseGameObj *>(sprite), static_cast<BaseGameObj *>(ghost)}) {
        obj->SlideTo(4, seconds, x, y);
        obj->SizeTo(seconds, 1, size.x, size.y);
    }
    sprite->FadeTo(0, seconds, 0);
    ghost->FadeTo(255, seconds, 0);
    sprite->mGhost = ghost;
    sprite->mNotifyOnArrival = notify;
}

void InventoryPanel::ItemInInventory::OnMoveDone() {
    if (AnimSprite *ghost = mGhost.GetLive()) {
        // The sprite takes the ghost's end. A ghost updated after the sprite in this frame has not taken its
        // last step yet: its tweens' targets are where it ends, not where it stands.
        const SizeTween &size = ghost->mSizeTween;
        const SlideTween &slide = ghost->mSlideTween;
        SetSize(size.active ? size.targetWidth : ghost->mWidth,
                size.active ? size.targetHeight : ghost->mHeight);
        SetPos(slide.active ? slide.targetX : ghost->mX, slide.active ? slide.targetY : ghost->mY);
        ghost->Destroy();
    }
    mGhost.Reset();
    const bool notify = mNotifyOnArrival;
    mNotifyOnArrival = false;
    if (notify) mPanel->OnTimer(7);
}

void InventoryPanel::ItemInInventory::OnAddedToRender() {
    if (mCountText.Get()) return;
    auto *text = new Text(mScene);
    mScene->AddToRender(mGuiLayer ? mGuiLayer : 4, text);
    text->Setup(mLayer, mX, mY, mWidth, mHeight / 2);
    text->SetFont(L"FONT_MINION24", 17);
    text->SetLetterSpacing(2);
    text->mAlignment = 1;
    text->AttachToParent(this, false, false, false, true, 0, 0);
    mCountText = text;
}

void InventoryPanel::ItemInInventory::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    if (this == mPanel->mHeldSprite.Get() && mPanel->mState != kInventoryReturning &&
        mPanel->mHeldId == L"NOTHING" && !mFadeTween.active)
        SetAlpha(0);

    bool cropped = false;
    if (mArrived && mWidth > 0) {
        const float left = mX - mWidth / 2, right = mX + mWidth / 2;
        if (left < kStripLeft) {
            LeaveMouse();
            ShowRightPart(1 - (kStripLeft - left) / mWidth);
            cropped = true;
        } else if (right > kStripRight) {
            LeaveMouse();
            ShowLeftPart(1 - (right - kStripRight) / mWidth);
            cropped = true;
        } else {
            // A dimmed sprite (its item in hand) and one being removed stay without input.
            if (mPanel->mHeldId != mItemId && this != mPanel->mRemovedSprite.Get()) SetMouseEnabled(true);
            SetCrop(0, 0, 1, 1);
        }
    }

    Text *text = mCountText.GetLive();
    if (!text) return;
    const int required = GetRequiredCount(mItemId);
    if (required < 2 || !mInSlot) {
        text->SetText(std::wstring());
    } else {
        text->SetText(FormatString(L"%d/%d", mPanel->GetCollectedCount(mItemId), required));
        text->mLocalU = mItemId == L"CH3-FIGURE-1-SPIDER" ? -0.23f : 0;
        text->mLocalV = mItemId == L"CH3-FIGURE-1-SPIDER" ? -0.65f : 0;
        text->SetSize(mWidth, mHeight / 2);
        UpdateChildPosition(text);
    }
    text->SetVisible(mInSlot && !cropped);
}

void InventoryPanel::ItemInInventory::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    InventoryPanel *panel = mPanel;
    if (button != 0 || clickCount != 1) return;
    if (!panel->mActive || (panel->mState != kInventoryIdle && panel->mState != kInventorySliding)) return;
    if (!panel->mRequests.empty() || panel->mHeldId != L"NOTHING" || this == panel->mHeldSprite.Get()) return;
    LeaveMouse();
    panel->MarkClickHandled();
    if (ItemInInventory *held = panel->mHeldSprite.GetLive()) {
        const Vec2 size = LargeItemSize();
        held->SetSize(size.x, size.y);
        held->SetId(mItemId);
        held->SetImageNarrow(SlotImageFor(mItemId, true));
        held->mRotation = 0;
        held->FadeTo(255, 0.5f, 0);
    }
    panel->mHeldId = mItemId;
    FadeTo(100, 0.5f, 0);
}

// The item leaves its slot (taken in hand, used up, cropped at the end of the strip): it takes no mouse,
// and the tooltip it shows goes with it. The scene tells no leave to an object without input, so the
// sprite forgets the pointer itself and is entered afresh once it takes the mouse again.
void InventoryPanel::ItemInInventory::LeaveMouse() {
    SetMouseEnabled(false);
    if (!mHovered) return;
    mHovered = false;
    if (mArrived) mPanel->HideItemHint();
}

void InventoryPanel::ItemInInventory::OnMouseEnter(BaseGameObj *) {
    if (mArrived) mPanel->ShowItemHint(mItemId);
}

void InventoryPanel::ItemInInventory::OnMouseMove(BaseGameObj *, float x, float y) {
    if (mArrived) mPanel->MoveItemHint(x, y);
}

void InventoryPanel::ItemInInventory::OnMouseLeave(BaseGameObj *) {
    if (mArrived) mPanel->HideItemHint();
}

void InventoryPanel::ShowItemHint(const std::wstring &itemId) {
    Text *tooltip = mTooltip.GetLive();
    if (!tooltip) return;
    tooltip->SetText(ItemHintText(itemId));
    mTooltipShown = true;
    tooltip->SetPos(639, -10000);
}

void InventoryPanel::MoveItemHint(float x, float y) {
    Text *tooltip = mTooltip.GetLive();
    if (!tooltip) return;
    const float half = tooltip->GetTextWidth() / 2;
    if (x + half > 1024)
        x = 1024 - half;
    else if (x - half < 0)
        x = half;
    tooltip->SetPos(x, y - 20);
}

void InventoryPanel::HideItemHint() {
    mTooltipShown = false;
    if (Text *tooltip = mTooltip.GetLive()) tooltip->SetPos(639, -10000);
}

} // namespace Mire
