/*
 * Runs the inventory bar: it slides open and shut, shows nine places of a longer item strip, and
 * animates items as they arrive, leave, scroll or go back. Callers and mouse handlers append to
 * mRequests; ProcessQueue takes the front request when mState allows, and the Start methods set a
 * busy state. OnTimer then walks numbered steps and ends in SetState(kInventoryIdle), which pulls
 * the next request. mContents maps an id to its slot sprite and mOrder keeps the ids in slot
 * order, so both must change together. The strip object carries the slot sprites and moves
 * separately from the panel.
 */
#include "gameui/InventoryPanel.h"

#include "framework/MireProfile.h"
#include "gameui/Tutorial.h"
#include "media/MireSfxTable.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

// Item id for an empty hand. mHeldId takes this value when nothing is held, and the tests for a
// held item compare against it.
const wchar_t *const kNothing = L"NOTHING";

// Local points of the nine diaphragms on the panel.
const Vec2 kDiaphragmAt[InventoryPanel::kVisibleSlots] = {
    {-0.687f, 0.443f}, {-0.517f, 0.431f}, {-0.345f, 0.424f}, {-0.172f, 0.420f}, {-0.002f, 0.416f},
    {0.169f, 0.425f},  {0.341f, 0.440f},  {0.511f, 0.436f},  {0.682f, 0.447f}};

// Slot positions are centres, hence half a slot inward from each edge. They are scene positions of
// the first and last visible places and do not change with scrolling.
const float kFirstSlotX = InventoryPanel::kStripLeft + InventoryPanel::kSlotWidth / 2;
const float kLastSlotX = InventoryPanel::kStripRight - InventoryPanel::kSlotWidth / 2;

// An owned part of the panel, in GUI layer 4, at its local point.
template <class T> T *AddPart(InventoryPanel *panel, T *part, float width, float height, float u, float v) {
    // The scene takes the part first, as it is the one that deletes it. Attaching to the panel
    // makes the part follow the bar's slides.
    panel->mScene->AddToRender(4, part);
    part->Setup(0, panel->mX, panel->mY, width, height);
    part->AttachToParentAt(panel, u, v, false, true, true);
    return part;
}

} // namespace

InventoryPanel::InventoryPanel(QuibScene *scene) : AnimSprite(scene) {
    // Registers the panel globally. The destructor clears the pointer only while it still refers
    // to this panel, so a newer panel's registration survives.
    SetCurrentInventoryPanel(this);
    scene->AddToRender(4, this);
    SetStaticImage(L"IMAGE_GAME_SCENE_INVENTARY");
    Setup(0, kPanelX, kClosedY, 806, 146);
    // Clicks over the bar stop at the bar.
    SetMouseListener(ObjMouseListener::GetNullListener());
    SetMouseEnabled(true);

    auto *gears = new VertexAnimObj(scene);
    AddPart(this, gears, 806, 146, 0.001f, -0.539f);
    gears->PlayAnimation(L"Inventory_Gears", 0);
    gears->mLooped = true;
    gears->mFramesPerSecond = 20;
    mGears = gears;
    // Created from left to right, so an index into mDiaphragms is the visible place, 0 to 8. They
    // start closed; the used ones open at the end of the constructor.
    for (const Vec2 &at : kDiaphragmAt) {
        auto *diaphragm = AddPart(this, new AnimSprite(scene), 78, 78, at.x, at.y);
        diaphragm->SetAnimation(L"ANIM_inventory_diafragm_closed", true);
        mDiaphragms.emplace_back(diaphragm);
    }
    auto *top = AddPart(this, new AnimSprite(scene), 806, 146, 0, 0);
    top->SetStaticImage(L"IMAGE_GAME_SCENE_INVENTARY_TOP");
    mTop = top;

    auto *strip = new BaseGameObj(scene);
    scene->AddToRender(4, strip);
    const Vec2 stripAt = LocalToScene(0, 0.44f);
    // x is a centre: half of the panel's 806 is 403 and half of the strip's 10000 is 5000, so the
    // two left edges coincide. If kPanelX were 640, the strip would be centred at 5237.
    strip->Setup(0, kPanelX - 403 + 5000, stripAt.y, 10000, 146);
    mStrip = strip;
    // mStripBaseX is the strip's x at scroll position 0, and scrolling subtracts whole slots from
    // it. mStripOffsetY is the vertical gap that keeps the strip level with the panel, as the
    // strip is not attached to it. Both must be read before the first scroll or slide.
    mStripBaseX = strip->mX;
    mStripOffsetY = strip->mY - mY;

    auto *tooltip = new Text(scene);
    scene->AddToRender(4, tooltip);
    tooltip->Setup(0, 639, -10000, 1, 30);
    tooltip->SetFont(L"FONT_MINION24", -1);
    tooltip->SetOutlineFont(L"FONT_MINION24_OUTLINE");
    tooltip->SetColor(237, 217, 143, 255);
    tooltip->mAlignment = 1;
    tooltip->SetVisible(false);
    mTooltip = tooltip;

    const std::pair<const wchar_t *, Vec2> arrows[2] = {{L"IMAGE_INVENTORY_ARROW_W", {297, 808}},
                                                        {L"IMAGE_INVENTORY_ARROW_E", {984, 808}}};
    for (int i = 0; i < 2; ++i) {
        auto *arrow = new AnimSprite(scene);
        scene->AddToRender(4, arrow);
        arrow->SetStaticImage(arrows[i].first);
        arrow->Setup(0, arrows[i].second.x, arrows[i].second.y, 78, 58);
        // The arrow places are scene points, converted while the panel stands at kClosedY. Moving
        // the panel before this line would shift the arrows on the bar.
        const Vec2 at = ScenePointToObjectLocal(this, arrows[i].second.x, arrows[i].second.y);
        arrow->AttachToParent(this, false, true, true, true, at.x, at.y);
        arrow->SetMouseListener(&mScrollListener);
        // Stays disabled until UpdateTweens finds items to scroll to on that side.
        arrow->SetMouseEnabled(false);
        (i == 0 ? mLeftArrow : mRightArrow) = arrow;
    }

    mSpider = new Spider(scene, this);

    // One sprite serves for whatever item is held. It exists with an empty hand too, at alpha 0,
    // so mHeldId and not this pointer tells whether something is held.
    auto *held = new ItemInInventory(scene, this, kNothing);
    scene->AddToRender(4, held);
    held->SetMouseEnabled(false);
    held->SetAlpha(0);
    held->SetInSlot(false);
    mHeldSprite = held;

    // The diaphragms are opened from the size of mOrder, so the saved contents have to be loaded
    // first.
    LoadState();
    OpenDiaphragmsForItems();
}

// The scene owns and deletes every part, slot sprite and window; the panel lets go of the global pointer
// so that pick-ups of a later scene without a panel find none.
InventoryPanel::~InventoryPanel() {
    if (GetCurrentInventoryPanel() == this) SetCurrentInventoryPanel(nullptr);
}

// ---- InventoryPanelBase ----------------------------------------------------------------------------

void InventoryPanel::MoveHeldItem(float x, float y) {
    if (!mActive) return;
    // Tracked with an empty hand as well, since hovering is what opens the bar.
    UpdateCursorOverPanel(x, y);
    ItemInInventory *held = mHeldSprite.GetLive();
    // During a return the flight to the slot moves the sprite; following the cursor would fight
    // with it.
    if (mState == kInventoryReturning || !held) return;
    // These two tools hang off the cursor instead of being centred on it. For a screwdriver 100
    // wide, the centre goes to x + 50 - 18 = x + 32, so the cursor is 18 in from the left edge.
    if (mHeldId == L"SCREWDRIVER")
        held->SetPos(x + held->mWidth / 2 - 18, y + 55);
    else if (mHeldId == L"WRENCH")
        held->SetPos(x + held->mWidth / 2 - 16, y + 48);
    else
        held->SetPos(x, y);
}

// A left click is only noted here. Update decides its fate, after other handlers had the chance to
// call MarkClickHandled. A right click queues the return at once, without the shake.
void InventoryPanel::OnMouseDown(float, float, int button, int clickCount) {
    if (!mClicksEnabled || !mActive || clickCount > 1) return;
    if (mState != kInventoryIdle && mState != kInventorySliding) return;
    if (button == 0)
        mPendingClick = true;
    else if (button == 1)
        QueueReturnHeldItem(true);
}

// x is ignored, so the whole row counts as the bar. 73 is half the panel height of 146, and the
// hot zone starts 25 below the top edge; it moves with the panel as mY changes.
void InventoryPanel::UpdateCursorOverPanel(float, float y) {
    if (!mActive) return;
    mCursorOver = mScene->GetInputLayer() == 0 && y >= mY - 73 + 25;
}

void InventoryPanel::AddItem(const std::wstring &objectName, float x, float y, float width, float height,
                             bool instant) {
    // The new sprite stays hidden and deaf to the mouse while its request waits. HasItem reports
    // the item only after OnTimer step 7 has put it into mOrder.
    if (!instant) PlaySfx("misc/item_recieve");
    const std::wstring id = ItemIdFromObjectName(NarrowString(objectName));
    auto *sprite = new ItemInInventory(mScene, this, id);
    sprite->Setup(0, x, y, width, height);
    sprite->SetImageNarrow(SlotImageFor(id, true));
    mScene->AddToRender(4, sprite);
    sprite->SetMouseEnabled(false);
    sprite->SetVisible(false);
    sprite->SetInSlot(false);
    InventoryRequest request;
    request.kind = kInventoryRequestReceive;
    request.itemId = id;
    request.sprite = sprite;
    request.instant = instant;
    mRequests.push_back(request);
    SaveState();
    // Tries the queue now instead of at the next Update. The front request still goes first, so an
    // earlier one delays this item.
    if (instant) ProcessQueue();
}

bool InventoryPanel::HasItem(const std::wstring &itemId) {
    return std::find(mOrder.begin(), mOrder.end(), itemId) != mOrder.end();
}

float InventoryPanel::GetItemSlotX(const std::wstring &itemId) {
    // Gives 0 for an item without a live slot sprite.
    ItemInInventory *sprite = GetSlotSprite(itemId);
    return sprite ? sprite->mX : 0;
}

Vec2 InventoryPanel::GetHeldItemSize() {
    ItemInInventory *held = mHeldSprite.GetLive();
    if (mHeldId == kNothing || !held) return {};
    return {held->mWidth, held->mHeight};
}

Vec2 InventoryPanel::GetHeldItemPos() {
    ItemInInventory *held = mHeldSprite.GetLive();
    if (mHeldId == kNothing || !held) return {};
    return {held->mX, held->mY};
}

void InventoryPanel::RemoveHeldItem() {
    // The hand is emptied at once, while the slot sprite leaves later through the queue. The item
    // therefore still counts in HasItem until StartRemoval runs.
    if (mHeldId == kNothing) return;
    InventoryRequest request;
    request.kind = kInventoryRequestRemove;
    request.itemId = mHeldId;
    mRequests.push_back(request);
    mHeldId = kNothing;
    if (ItemInInventory *held = mHeldSprite.GetLive()) {
        // Stops a running fade first, or it would go on changing the alpha set on the next line.
        held->mFadeTween.active = false;
        held->SetAlpha(0);
    }
    SaveState();
}

bool InventoryPanel::RemoveItem(const std::wstring &itemId) {
    // True means the removal was queued, not that the item is gone. A second call before the queue
    // runs queues it again; StartRemoval then finds no sprite and drops the extra request.
    if (!HasItem(itemId)) return false;
    InventoryRequest request;
    request.kind = kInventoryRequestRemove;
    request.itemId = itemId;
    mRequests.push_back(request);
    SaveState();
    return true;
}

bool InventoryPanel::IsIdle() {
    return mState == kInventoryIdle && mRequests.empty();
}

void InventoryPanel::ReturnHeldItem() {
    // Marks the click as used, so that Update does not queue a second return, with the shake, for
    // the same click.
    MarkClickHandled();
    QueueReturnHeldItem(true);
}

void InventoryPanel::Activate() {
    mActive = true;
    if (Spider *spider = mSpider.GetLive()) spider->SetMouseEnabled(true);
    // Restores the pin from the saved variable, since Deactivate clears mKeepOpen.
    mKeepOpen = GetGameVarInt(L"INVENTORY_SPIDER", 0) != 0;
}

void InventoryPanel::Deactivate() {
    if (Spider *spider = mSpider.GetLive()) spider->SetMouseEnabled(false);
    // With the countdown at zero, an idle open bar starts to close at the next Update, unless
    // tutorial step 7 holds it open. Queued requests still run, as Update does not test mActive.
    mCloseCountdown = 0;
    mKeepOpen = false;
    mActive = false;
    mCursorOver = false;
}

void InventoryPanel::AddListener(InventoryPanelListener *listener) {
    if (listener) mListeners.insert(listener);
}

void InventoryPanel::RemoveListener(InventoryPanelListener *listener) {
    mListeners.erase(listener);
}

// ---- per step --------------------------------------------------------------------------------------

void InventoryPanel::Update(double t) {
    AnimSprite::Update(t);
    // Comes before the hover logic: a request that starts here takes the panel out of idle, so no
    // hover slide begins in the same step.
    ProcessQueue();
    // Pinning and tutorial step 7 act as if the cursor were over the bar.
    if (Tutorial::IsStepActive(7) || mKeepOpen) {
        mCloseCountdown = 0.2f;
        mCursorOver = true;
    }
    // The countdown delays closing. Hovering or a running request refills it to 0.2; in idle it
    // loses 0.01 per Update, so the bar begins to close after about twenty idle updates. A slide
    // leaves it as it is.
    if (mCursorOver)
        mCloseCountdown = 0.2f;
    else if (mState == kInventoryIdle)
        mCloseCountdown = std::max(0.0f, mCloseCountdown - 0.01f);
    else if (mState != kInventorySliding)
        mCloseCountdown = 0.2f;

    if (mCursorOver && mState == kInventoryIdle && !IsOpen()) {
        SlideOpen();
        mState = kInventorySliding;
        // Step 0 returns the state to idle when the 0.3 second slide is over.
        SetTimer(0.3, 0);
    } else if (!mCursorOver && mState == kInventoryIdle && !IsClosed() && mCloseCountdown < 0.01f) {
        SlideClosed();
        mState = kInventorySliding;
        SetTimer(0.3, 0);
    }

    // A left click that nobody used sends the held item back with a shake. Both flags are cleared
    // here, so they cover one step. With an empty hand, StartReturn drops the request.
    if (mPendingClick && !mClickHandled) QueueReturnHeldItem(false);
    mPendingClick = mClickHandled = false;
}

void InventoryPanel::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    // Runs before the mActive test, so the strip keeps stopping clicks while the panel is
    // inactive.
    CoverStrip();
    if (!mActive) return;
    // Repeated at each call, because sprites added later would otherwise lie on top. The last one
    // raised is the uppermost: diaphragms, frame, arrows, spider, held item, then tooltip.
    for (auto &diaphragm : mDiaphragms)
        if (BaseGameObj *obj = diaphragm.GetLive()) mScene->BringToFront(obj);
    for (BaseGameObj *obj :
         {mTop.GetLive(), mLeftArrow.GetLive(), mRightArrow.GetLive(),
          static_cast<BaseGameObj *>(mSpider.GetLive()), static_cast<BaseGameObj *>(mHeldSprite.GetLive()),
          static_cast<BaseGameObj *>(mTooltip.GetLive())})
        if (obj) mScene->BringToFront(obj);
    if (Text *tooltip = mTooltip.GetLive()) tooltip->SetVisible(mTooltipShown && mRequests.empty());
    const int count = int(mOrder.size());
    // With 12 items the last scroll position is 12 - 9 = 3, so the right arrow works at 0 to 2 and
    // is off at 3. With nine or fewer items and no scrolling, both are off.
    const bool arrowOn[2] = {mScrollPos > 0, mScrollPos < count - kVisibleSlots};
    BaseGameObj *arrows[2] = {mLeftArrow.GetLive(), mRightArrow.GetLive()};
    for (int i = 0; i < 2; ++i) {
        if (!arrows[i]) continue;
        arrows[i]->SetMouseEnabled(arrowOn[i]);
        // Clears the highlight set by OnMouseEnter, so an arrow switched off under the cursor does
        // not stay lit.
        if (!arrowOn[i]) arrows[i]->mAdditiveBlend = false;
    }
}

// The way back lies under the bar: while the bar is not closed, a click on its strip (an empty slot, a
// dimmed arrow) stops there instead of leading out of the place. The cover follows the strip's row across
// the bar's width and lies under the slot sprites and the arrows, which take their clicks as before.
void InventoryPanel::CoverStrip() {
    BaseGameObj *strip = mStrip.GetLive();
    if (!strip) return;
    const bool cover = !IsClosed();
    // The strip is 10000 wide and shifts when scrolled, so its hit area is pinned to the panel's
    // centre and width instead of its own.
    if (cover) strip->SetHitRect(kPanelX, strip->mY, mWidth, strip->mHeight);
    strip->SetMouseBlocking(cover);
    strip->SetMouseEnabled(cover);
}

// ---- the request queue -----------------------------------------------------------------------------

void InventoryPanel::SetState(InventoryPanelState state) {
    mState = state;
    // Saves before ProcessQueue, which may start the next request within this same call. Callers
    // must be done with mIncoming, mRemovedId and the like by then, or have copied them.
    if (state == kInventoryIdle) SaveState();
    ProcessQueue();
}

void InventoryPanel::ProcessQueue() {
    // Receipts, returns and scrolls may interrupt a hover slide. StartRemoval refuses that state
    // and leaves its request at the front, so those behind it wait too.
    if ((mState != kInventoryIdle && mState != kInventorySliding) || mRequests.empty()) return;
    switch (mRequests.front().kind) {
    case kInventoryRequestRemove:
        StartRemoval();
        break;
    case kInventoryRequestReceive:
        StartReceipt();
        break;
    case kInventoryRequestReturnHeld:
        StartReturn();
        break;
    case kInventoryRequestScroll:
        StartScroll();
        break;
    }
}

void InventoryPanel::QueueReturnHeldItem(bool noShake) {
    InventoryRequest request;
    request.kind = kInventoryRequestReturnHeld;
    request.noShake = noShake;
    mRequests.push_back(request);
}

void InventoryPanel::StartReceipt() {
    const InventoryRequest request = mRequests.front();
    mRequests.pop_front();
    // Cancels the end of a hover slide, which would otherwise set the panel to idle in the middle
    // of the receipt.
    KillTimer(0);
    mState = kInventoryReceiving;
    mIncoming = request.sprite.GetLive();
    if (request.instant)
        SetOpenImmediate();
    else
        SlideOpen();
    new CongratulationWindow(mScene, this, request.itemId, request.instant);
}

void InventoryPanel::StartReturn() {
    const InventoryRequest request = mRequests.front();
    mRequests.pop_front();
    // The request is already popped, so a return with an empty hand simply vanishes and does not
    // block the queue.
    if (mHeldId == kNothing) return;
    // The hand counts as empty from here on. The held sprite keeps its own id, which steps 4 and 5
    // use to find the slot.
    mHeldId = kNothing;
    mState = kInventoryReturning;
    KillTimer(0);
    // Read before the slide starts: an open bar needs no waiting time. From a closed bar, a return
    // with the shake takes 0.3 to open, three turns of 0.15 and 0.3 of flight, 1.05 seconds in
    // all.
    const bool wasOpen = IsOpen();
    SlideOpen();
    SetTimer(wasOpen ? 0.0 : 0.3, request.noShake ? 4 : 1);
}

void InventoryPanel::StartRemoval() {
    if (mState != kInventoryIdle) return;
    const InventoryRequest request = mRequests.front();
    mRequests.pop_front();
    ItemInInventory *sprite = GetSlotSprite(request.itemId);
    if (mOrder.empty() || !sprite) return;
    // Nobody sees a closed bar, so its removal skips the animation. Steps 10 and 11 still run,
    // with a duration of zero.
    mRemovalDuration = IsClosed() ? 0.0f : 0.5f;
    mRemovedSprite = sprite;
    mRemovedId = request.itemId;
    sprite->LeaveMouse();
    sprite->FadeTo(0, mRemovalDuration, 0);
    // Records the strip-local places of all slots before the item is erased. Step 11 puts the item
    // with new index i at old place i: removing B from A, B, C, D gives C the place of B and D the
    // place of C. A missing sprite gets a blank entry to keep the indices aligned.
    mRemovalPositions.clear();
    BaseGameObj *strip = mStrip.GetLive();
    for (const std::wstring &id : mOrder) {
        ItemInInventory *slot = GetSlotSprite(id);
        mRemovalPositions.push_back(strip && slot ? strip->SceneToLocal(slot->mX, slot->mY) : Vec2{});
    }
    const auto at = std::find(mOrder.begin(), mOrder.end(), request.itemId);
    // First item that has to move up. If the last item is removed, this is its own id, which is
    // gone from mOrder after the erase, so steps 10 and 11 move nothing.
    mFollowerId = at + 1 != mOrder.end() ? *(at + 1) : request.itemId;
    // Uses the count before the erase: with five items, diaphragm 4 closes. With ten or more the
    // index is past 8 and CloseDiaphragm ignores it, as all nine places stay filled.
    if (!mOrder.empty()) CloseDiaphragm(int(mOrder.size()) - 1);
    EraseItem(request.itemId);
    SetTimer(mRemovalDuration, 10);
    mState = kInventoryRemoving;
    mCollected.erase(request.itemId);
}

void InventoryPanel::StartScroll() {
    const InventoryRequest request = mRequests.front();
    mRequests.pop_front();
    const bool moved = request.left ? PageLeft() : PageRight();
    // Without movement the state stays as it was and no timer is set.
    if (moved) {
        mState = kInventoryScrolling;
        SetTimer(0.3, 0);
    }
}

// ---- panel timer steps -----------------------------------------------------------------------------

// Scrolls the item's slot into view; the target is the slot, or the end of the strip the strip scrolled
// from. False when the slot is visible but missing.
bool InventoryPanel::ReturnTarget(const std::wstring &itemId, Vec2 &target) {
    const int direction = EnsureVisible(IndexOfItem(itemId));
    BaseGameObj *arrow = mLeftArrow.GetLive();
    const float arrowY = arrow ? arrow->mY : 808;
    if (direction != 0) {
        // While the strip is still scrolling, the slot sprite's position is not final, so the
        // target is the edge place where the slot will come to rest.
        target = {direction == 1 ? kLastSlotX : kFirstSlotX, arrowY};
        return true;
    }
    ItemInInventory *slot = GetSlotSprite(itemId);
    if (!slot) return false;
    target = {slot->mX, slot->mY};
    return true;
}

void InventoryPanel::OnTimer(int step) {
    ItemInInventory *held = mHeldSprite.GetLive();
    switch (step) {
    case 0:
        SetState(kInventoryIdle);
        break;
    case 1:
    case 2:
    case 3: {
        // The shake: a turn to -15, one to 15 and one back to 0, in steps 1 to 3, before step 4
        // starts the flight.
        const float angle[3] = {-15, 15, 0};
        if (held) held->RotateTo(angle[step - 1], 0.15f, 2);
        SetTimer(0.15, step + 1);
        break;
    }
    case 4: {
        Vec2 target;
        if (held && ReturnTarget(held->GetId(), target)) FlyItemTo(held, 0.3f, false, target.x, target.y);
        SetTimer(0.3, 5);
        break;
    }
    case 5:
        if (held) {
            // The flying sprite is swapped for the slot sprite, which stayed in mContents while
            // the item was held. Fades are stopped on both so that they cannot override the new
            // alpha.
            held->mFadeTween.active = false;
            held->SetAlpha(0);
            if (ItemInInventory *slot = GetSlotSprite(held->GetId())) {
                slot->mFadeTween.active = false;
                slot->SetAlpha(255);
                slot->SetMouseEnabled(true);
            }
        }
        SetState(kInventoryIdle);
        break;
    case 6: {
        ItemInInventory *incoming = mIncoming.GetLive();
        // Has to come first, as it frees the last place that the flight aims at when the bar is
        // full.
        ScrollForNewItem();
        const int count = int(mOrder.size());
        // The panel may still be sliding, so its current y is replaced by kOpenY, which gives the
        // row where the slot will be once the bar is open.
        const float y = StripLocalY() - mY + kOpenY;
        float x = kFirstSlotX;
        if (count >= kVisibleSlots)
            x = kLastSlotX;
        else if (count > 0)
            if (ItemInInventory *last = GetSlotSprite(mOrder.back())) x = last->mX + kSlotWidth;
        if (incoming)
            FlyItemTo(incoming, 0.3f, true, x, y);
        else
            OnTimer(7);
        if (count < kVisibleSlots) OpenDiaphragm(count, false);
        break;
    }
    case 7: {
        ItemInInventory *incoming = mIncoming.GetLive();
        if (!incoming) {
            SetState(kInventoryIdle);
            break;
        }
        // The id is copied because the notification comes after mIncoming has been reset.
        const std::wstring id = incoming->GetId();
        incoming->MarkArrived();
        // The strip may have moved while the item flew (a scroll for the tenth item, a slide): the item
        // joins it at its slot, not where its flight happened to end.
        PlaceInSlot(incoming, int(mOrder.size()));
        incoming->mFadeTween.active = false;
        incoming->SetAlpha(255);
        // Comes after PlaceInSlot, which takes the count before insertion as the index of the new
        // item.
        InsertItem(id, incoming);
        incoming->SetInSlot(true);
        incoming->SetMouseEnabled(true);
        incoming->SetImageNarrow(SlotImageFor(id, false));
        SetCollectedCount(id, 1);
        // Reset before SetState, which may start another receipt and store its sprite here.
        mIncoming.Reset();
        SetState(kInventoryIdle);
        NotifyAdded(id);
        break;
    }
    case 8:
        // Path for an item that already has a slot: the sprite flies there, step 9 raises the
        // count by one, and the sprite fades and is destroyed without a new entry in mOrder.
        if (ItemInInventory *incoming = mIncoming.GetLive()) {
            Vec2 target;
            if (ReturnTarget(incoming->GetId(), target)) FlyItemTo(incoming, 0.3f, false, target.x, target.y);
        }
        SetTimer(0.55, 9);
        break;
    case 9: {
        ItemInInventory *incoming = mIncoming.GetLive();
        const std::wstring id = incoming ? incoming->GetId() : std::wstring();
        if (incoming) {
            SetCollectedCount(id, GetCollectedCount(id) + 1);
            incoming->FadeTo(0, 0.25f, 0);
            incoming->DestroyAfter(0.25);
        }
        mIncoming.Reset();
        SetState(kInventoryIdle);
        if (incoming) NotifyAdded(id);
        break;
    }
    case 10: {
        SetTimer(mRemovalDuration, 11);
        const int count = int(mOrder.size());
        const bool stripSlides = count - mScrollPos <= 8 && count > 8;
        BaseGameObj *strip = mStrip.GetLive();
        if (stripSlides && strip) strip->SlideTo(1, mRemovalDuration, strip->mX + kSlotWidth, strip->mY);
        const auto from = std::find(mOrder.begin(), mOrder.end(), mFollowerId);
        for (auto it = from; it != mOrder.end(); ++it) {
            ItemInInventory *slot = GetSlotSprite(*it);
            if (!slot) continue;
            // Followers come off the strip so that they can move relative to the items before the
            // gap. Either they slide one slot left, or they stand still while the strip brings the
            // earlier items one slot right.
            slot->DetachFromParent();
            if (!stripSlides) slot->SlideTo(1, mRemovalDuration, slot->mX - kSlotWidth, slot->mY);
        }
        break;
    }
    case 11: {
        BaseGameObj *strip = mStrip.GetLive();
        const auto from = std::find(mOrder.begin(), mOrder.end(), mFollowerId);
        for (auto it = from; it != mOrder.end(); ++it) {
            ItemInInventory *slot = GetSlotSprite(*it);
            const size_t index = size_t(it - mOrder.begin());
            if (!slot || !strip || index >= mRemovalPositions.size()) continue;
            slot->mSlideTween.active = false;
            const Vec2 local = mRemovalPositions[index];
            // The places were stored relative to the strip, so they remain valid if the strip
            // itself has moved since.
            slot->AttachToParent(strip, false, true, true, false, local.x, local.y);
        }
        if (ItemInInventory *removed = mRemovedSprite.GetLive()) removed->Destroy();
        mRemovedSprite.Reset();
        // Copied because SetState may start the next removal, which overwrites mRemovedId.
        const std::wstring id = mRemovedId;
        SetState(kInventoryIdle);
        // Iterates over a copy, since a listener may add or remove listeners in its callback. The
        // count test skips one that was removed by an earlier callback.
        for (InventoryPanelListener *listener : std::set<InventoryPanelListener *>(mListeners))
            if (mListeners.count(listener)) listener->OnItemRemoved(id);
        mRemovalPositions.clear();
        break;
    }
    default:
        break;
    }
}

void InventoryPanel::NotifyAdded(const std::wstring &itemId) {
    for (InventoryPanelListener *listener : std::set<InventoryPanelListener *>(mListeners))
        if (mListeners.count(listener)) listener->OnItemAdded(itemId);
}

void InventoryPanel::NotifyCongratulationClosed(const std::wstring &itemId) {
    for (InventoryPanelListener *listener : std::set<InventoryPanelListener *>(mListeners))
        if (mListeners.count(listener)) listener->OnCongratulationClosed(itemId);
}

// ---- open, close, held item ------------------------------------------------------------------------

bool InventoryPanel::IsOpen() const {
    // The tolerance absorbs float error at the end of a slide. In mid-slide the panel is neither
    // open nor closed.
    return std::fabs(mY - kOpenY) <= 0.01f;
}

bool InventoryPanel::IsClosed() const {
    return std::fabs(mY - kClosedY) <= 0.01f;
}

void InventoryPanel::SlideOpen() {
    SlideTo(2, 0.3f, kPanelX, kOpenY);
    // The strip gets the same duration and slide type as the panel, so the slots stay in their row
    // on the way.
    if (BaseGameObj *strip = mStrip.GetLive()) strip->SlideTo(2, 0.3f, strip->mX, kOpenY + mStripOffsetY);
}

void InventoryPanel::SlideClosed() {
    SlideTo(2, 0.3f, kPanelX, kClosedY);
    if (BaseGameObj *strip = mStrip.GetLive()) strip->SlideTo(2, 0.3f, strip->mX, kClosedY + mStripOffsetY);
}

void InventoryPanel::SetOpenImmediate() {
    // A slide still running would pull the panel away from the position set next.
    mSlideTween.active = false;
    SetPos(kPanelX, kOpenY);
    if (BaseGameObj *strip = mStrip.GetLive()) {
        strip->mSlideTween.active = false;
        strip->SetPos(strip->mX, kOpenY + mStripOffsetY);
    }
}

void InventoryPanel::OpenAndHold() {
    SetOpenImmediate();
    // Gives about a hundred idle updates before the bar closes; hovering or a request puts the
    // countdown back to 0.2.
    mCloseCountdown = 1.0f;
}

float InventoryPanel::StripLocalY() const {
    return LocalToScene(0, 0.44f).y;
}

void InventoryPanel::ShowHeldItem(float seconds) {
    // Set before the test for an empty hand, so that clicks are switched on again even when there
    // is nothing to show.
    mClicksEnabled = true;
    if (mHeldId == kNothing) return;
    if (ItemInInventory *held = mHeldSprite.GetLive()) held->FadeTo(255, seconds, 0);
}

void InventoryPanel::HideHeldItem(float seconds) {
    // Blocks OnMouseDown while the item is hidden, so no click can send it back unseen.
    mClicksEnabled = false;
    if (mHeldId == kNothing) return;
    if (ItemInInventory *held = mHeldSprite.GetLive()) held->FadeTo(0, seconds, 0);
}

InventoryPanel::ItemInInventory *InventoryPanel::GetHeldItemSprite() {
    return mHeldId == kNothing ? nullptr : mHeldSprite.GetLive();
}

// ---- contents --------------------------------------------------------------------------------------

InventoryPanel::ItemInInventory *InventoryPanel::GetSlotSprite(const std::wstring &itemId) const {
    const auto it = mContents.find(itemId);
    // Null both for an unknown id and for a sprite that no longer lives, so callers need a single
    // test.
    return it == mContents.end() ? nullptr : it->second.GetLive();
}

int InventoryPanel::IndexOfItem(const std::wstring &itemId) const {
    const auto it = std::find(mOrder.begin(), mOrder.end(), itemId);
    // A missing item gives 0, the same as the first one; use HasItem to tell them apart.
    return it == mOrder.end() ? 0 : int(it - mOrder.begin());
}

void InventoryPanel::InsertItem(const std::wstring &itemId, ItemInInventory *sprite) {
    // The id must not be in the bar yet: the map would replace its sprite, but mOrder would gain a
    // second entry.
    mContents[itemId] = sprite;
    mOrder.push_back(itemId);
}

void InventoryPanel::EraseItem(const std::wstring &itemId) {
    mContents.erase(itemId);
    const auto it = std::find(mOrder.begin(), mOrder.end(), itemId);
    if (it != mOrder.end()) mOrder.erase(it);
}

void InventoryPanel::PlaceInSlot(ItemInInventory *sprite, int index) {
    BaseGameObj *strip = mStrip.GetLive();
    if (!strip) return;
    sprite->DetachFromParent();
    sprite->mSlideTween.active = false;
    // The strip's distance from its base is the current scroll in pixels, so this holds in
    // mid-scroll too. With the strip two slots to the left, index 10 lands eight slots after the
    // first place, the ninth visible one.
    sprite->SetPos(strip->mX - mStripBaseX + kFirstSlotX + float(index) * kSlotWidth, strip->mY);
    AttachToStrip(sprite);
}

void InventoryPanel::AttachToStrip(BaseGameObj *obj) {
    BaseGameObj *strip = mStrip.GetLive();
    if (!strip) return;
    obj->DetachFromParent();
    // The local point is taken from the current scene position, so attaching does not move the
    // object.
    const Vec2 local = ScenePointToObjectLocal(strip, obj->mX, obj->mY);
    obj->AttachToParent(strip, false, true, true, false, local.x, local.y);
}

// ---- scrolling -------------------------------------------------------------------------------------

bool InventoryPanel::ScrollTo(int first, float seconds) {
    // Only the lower end is clamped; callers keep the upper end in range. False means nothing
    // moved, which StartScroll uses to stay idle.
    first = std::max(first, 0);
    if (int(mOrder.size()) <= kVisibleSlots || first == mScrollPos) return false;
    if (BaseGameObj *strip = mStrip.GetLive())
        strip->SlideTo(2, seconds, mStripBaseX - first * kSlotWidth, strip->mY);
    mScrollPos = first;
    return true;
}

void InventoryPanel::SetScrollImmediate(int first) {
    first = std::max(first, 0);
    if (int(mOrder.size()) <= kVisibleSlots) return;
    if (BaseGameObj *strip = mStrip.GetLive()) {
        // Without this a running scroll would go on and move the strip off the new position.
        strip->mSlideTween.active = false;
        strip->SetPos(mStripBaseX - first * kSlotWidth, strip->mY);
    }
    mScrollPos = first;
}

bool InventoryPanel::PageLeft() {
    // May go below zero, which ScrollTo raises to 0: from position 5, a page left ends at 0 and
    // not at -4.
    return ScrollTo(mScrollPos - kVisibleSlots, 0.3f);
}

bool InventoryPanel::PageRight() {
    const int count = int(mOrder.size());
    // Goes a full page if another full page or more remains beyond it, else to the last nine
    // items. With 20 items the positions are 0, 9 and 11, and a further call returns false.
    if (mScrollPos + 2 * kVisibleSlots < count) return ScrollTo(mScrollPos + kVisibleSlots, 0.3f);
    return ScrollTo(count - kVisibleSlots, 0.3f);
}

int InventoryPanel::EnsureVisible(int index) {
    // Scrolls by the least amount that shows the item. From position 0, index 10 gives position 2
    // and lies in the last place; the result 1 or -1 tells at which end the item comes to rest.
    if (index > mScrollPos + kVisibleSlots - 1) {
        ScrollTo(index - (kVisibleSlots - 1), 0.3f);
        return 1;
    }
    if (index < mScrollPos) {
        ScrollTo(index, 0.3f);
        return -1;
    }
    return 0;
}

void InventoryPanel::ScrollForNewItem() {
    const int count = int(mOrder.size());
    // Leaves the last place empty for the item about to join. With nine items the strip moves to
    // position 1 and the new item, index 9, takes the ninth place. ScrollTo would refuse this, as
    // it does nothing for nine items or fewer.
    if (count < kVisibleSlots) return;
    const int first = count - (kVisibleSlots - 1);
    if (BaseGameObj *strip = mStrip.GetLive())
        strip->SlideTo(2, 0.3f, mStripBaseX - first * kSlotWidth, strip->mY);
    mScrollPos = first;
}

void InventoryPanel::ScrollBtnListener::OnMouseDown(BaseGameObj *obj, float, float, int button,
                                                    int clickCount) {
    if (button != 0 || clickCount > 1 || !mPanel->mActive) return;
    // Done before the state test, so a click on an arrow does not send the held item back even if
    // no scroll is queued.
    mPanel->MarkClickHandled();
    if (mPanel->mState != kInventoryIdle && mPanel->mState != kInventoryScrolling) return;
    const auto queued =
        std::count_if(mPanel->mRequests.begin(), mPanel->mRequests.end(),
                      [](const InventoryRequest &r) { return r.kind == kInventoryRequestScroll; });
    // Up to four scrolls may wait, which limits how long the strip keeps moving after fast
    // clicking.
    if (queued > 3) return;
    InventoryRequest request;
    request.kind = kInventoryRequestScroll;
    request.page = true;
    request.left = obj == mPanel->mLeftArrow.Get();
    mPanel->mRequests.push_back(request);
}

void InventoryPanel::ScrollBtnListener::OnMouseEnter(BaseGameObj *obj) {
    obj->mAdditiveBlend = true;
}

void InventoryPanel::ScrollBtnListener::OnMouseLeave(BaseGameObj *obj) {
    obj->mAdditiveBlend = false;
}

// ---- diaphragms and pin ----------------------------------------------------------------------------

AnimSprite *InventoryPanel::GetDiaphragm(int index) const {
    return index >= 0 && index < int(mDiaphragms.size()) ? mDiaphragms[size_t(index)].GetLive() : nullptr;
}

void InventoryPanel::OpenDiaphragm(int index, bool instant) {
    if (index < 0 || index >= kVisibleSlots) {
        KMiscTools::showMessageBox("Inventory error",
                                   FormatString("Open diafragm with index %d", index).c_str());
        return;
    }
    if (AnimSprite *diaphragm = GetDiaphragm(index))
        diaphragm->SetAnimation(instant ? L"ANIM_inventory_diafragm_opened" : L"ANIM_inventory_diafragm_open",
                                true);
}

void InventoryPanel::CloseDiaphragm(int index) {
    // Silent where OpenDiaphragm reports an error, because StartRemoval passes the last item's
    // index, which may lie beyond the visible places.
    if (index < 0 || index >= kVisibleSlots) return;
    if (AnimSprite *diaphragm = GetDiaphragm(index))
        diaphragm->SetAnimation(L"ANIM_inventory_diafragm_close", true);
}

void InventoryPanel::OpenDiaphragmsForItems() {
    const int open = std::min(int(mOrder.size()), kVisibleSlots);
    for (int i = 0; i < open; ++i)
        OpenDiaphragm(i, true);
}

InventoryPanel::Spider::Spider(QuibScene *scene, InventoryPanel *panel) : AnimSprite(scene), mPanel(panel) {
    scene->AddToRender(4, this);
    // The pin state is 0 or 1 and doubles as the image cell. It comes from the saved variable, so
    // the bar stays pinned in later scenes.
    mPinState = GetGameVarInt(L"INVENTORY_SPIDER", 0) != 0 ? 1 : 0;
    SetImage(L"IMAGE_inventory_spider", mPinState);
    Setup(0, panel->mX, panel->mY, 98, 88);
    AttachToParentAt(panel, 0.001f, -0.539f, false, true, true);
    SetMouseListener(this);
    SetMouseEnabled(true);
    panel->mKeepOpen = mPinState == 1;
}

void InventoryPanel::Spider::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    // The second press of a double click is ignored, so it does not undo the first.
    if (button != 0 || clickCount != 1) return;
    mPinState = mPinState == 0 ? 1 : 0;
    SetCell(mPinState);
    mPanel->mKeepOpen = mPinState == 1;
    // Stored at once, because Activate reads the pin from this variable.
    SetGameVarInt(L"INVENTORY_SPIDER", mPinState);
    Tutorial::HideStep(9);
}

} // namespace Mire
