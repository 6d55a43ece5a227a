// Mire::InventoryPanel: the inventory bar at the bottom of locations and mini-games. It receives items,
// shows them in nine visible slots of a strip that scrolls sideways, lets the player take one in hand,
// sends refused items back with a shake and removes used ones, one animation at a time through its
// request queue. It keeps its contents and the counters of multi-part items in the player's game
// variables. Its parts (strip, slot sprites, held sprite, windows) are scene objects of GUI layer 4 that
// the scene owns; the panel is one of them. Main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"
#include "scenes/InventoryPanelBase.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Mire {

class ResourceManager;
class StringTable;
class Text;

enum InventoryPanelState : int {
    kInventoryReceiving = 0,
    kInventoryRemoving = 1,
    kInventoryReturning = 2,
    kInventorySliding = 3,
    kInventoryIdle = 4,
    kInventoryScrolling = 5,
};

enum InventoryRequestKind : int {
    kInventoryRequestRemove = 0,
    kInventoryRequestReceive = 1,
    kInventoryRequestReturnHeld = 2,
    kInventoryRequestScroll = 3,
};

class InventoryPanel : public AnimSprite, public InventoryPanelBase {
public:
    class ItemInInventory;
    class CongratulationWindow;
    class Spider;

    struct InventoryRequest {
        InventoryRequestKind kind = kInventoryRequestRemove;
        std::wstring itemId;
        ObjHandle<ItemInInventory> sprite; // a Receive's flying sprite
        bool instant = false;
        bool page = false, left = false;
        bool noShake = false;
    };

    class ScrollBtnListener : public ObjMouseListener {
    public:
        explicit ScrollBtnListener(InventoryPanel *panel) : mPanel(panel) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

    private:
        InventoryPanel *mPanel;
    };

    // Fixed geometry of the bar, GUI-view units.
    static constexpr float kPanelX = 639, kClosedY = 780, kOpenY = 704;
    static constexpr float kSlotWidth = 620.0f / 9.0f;
    static constexpr float kStripLeft = 330, kStripRight = 950;
    static constexpr int kVisibleSlots = 9;
    // The strip is 10000 wide: the most slots it can carry, and so the most items a saved list may name.
    static constexpr int kMaxItems = int(10000 / kSlotWidth);

    explicit InventoryPanel(QuibScene *scene);
    ~InventoryPanel() override;

    // InventoryPanelBase.
    void MoveHeldItem(float x, float y) override;
    void OnMouseDown(float x, float y, int button, int clickCount) override;
    void UpdateCursorOverPanel(float x, float y) override;
    void AddItem(const std::wstring &objectName, float x, float y, float width, float height,
                 bool instant) override;
    bool HasItem(const std::wstring &itemId) override;
    float GetItemSlotX(const std::wstring &itemId) override;
    std::wstring GetHeldItemId() override { return mHeldId; }
    Vec2 GetHeldItemSize() override;
    Vec2 GetHeldItemPos() override;
    void RemoveHeldItem() override;
    bool RemoveItem(const std::wstring &itemId) override;
    bool IsIdle() override;
    void MarkClickHandled() override { mClickHandled = true; }
    void ReturnHeldItem() override;
    void Activate() override;
    void Deactivate() override;
    void AddListener(InventoryPanelListener *listener) override;
    void RemoveListener(InventoryPanelListener *listener) override;

    // Scene object.
    void Update(double t) override;
    void UpdateTweens(float ticks) override;
    void OnTimer(int step) override;

    void ShowHeldItem(float seconds);
    void HideHeldItem(float seconds);
    ItemInInventory *GetHeldItemSprite();
    void OpenAndHold();
    void SetOpenImmediate();
    bool IsOpen() const;
    bool IsClosed() const;
    InventoryPanelState GetState() const { return mState; }
    int GetScrollPos() const { return mScrollPos; }
    const std::vector<std::wstring> &GetSlotOrder() const { return mOrder; }
    ItemInInventory *GetSlotSprite(const std::wstring &itemId) const;
    size_t GetQueueLength() const { return mRequests.size(); }
    BaseGameObj *GetStrip() const { return mStrip.Get(); }
    Spider *GetSpider() const { return mSpider.Get(); }
    BaseGameObj *GetArrow(bool left) const { return left ? mLeftArrow.Get() : mRightArrow.Get(); }
    AnimSprite *GetDiaphragm(int index) const;
    Text *GetTooltip() const { return mTooltip.Get(); }
    bool IsTooltipShown() const { return mTooltipShown; }
    float GetCloseCountdown() const { return mCloseCountdown; }

    // Scrolling; false when the strip did not move.
    bool ScrollTo(int first, float seconds);
    void SetScrollImmediate(int first);
    bool PageLeft();
    bool PageRight();
    // 0 when the slot index is visible, else the direction the strip scrolled to show it (1 right, -1 left).
    int EnsureVisible(int index);
    int IndexOfItem(const std::wstring &itemId) const;

    void OpenDiaphragm(int index, bool instant);
    void CloseDiaphragm(int index);

    // Item flight into a slot with a cross-fading ghost; notify runs step 7 on arrival.
    void FlyItemTo(ItemInInventory *sprite, float seconds, bool notify, float x, float y);
    void ShowItemHint(const std::wstring &itemId);
    void MoveItemHint(float x, float y);
    void HideItemHint();

    // Persistence and counters of multi-part items.
    void SaveState();
    void LoadState();
    int GetCollectedCount(const std::wstring &itemId) const;
    void SetCollectedCount(const std::wstring &itemId, int count);
    bool IsItemComplete(const std::wstring &itemId);
    static int GetRequiredCount(const std::wstring &itemId);
    // Puts `parts` of the item into the stored inventory (the game variables a panel loads from), between
    // scenes, while no panel holds it: the item comes last in the strip, or gains the parts when it is
    // there already. Nothing for no parts or a full strip.
    static void StoreItem(const std::wstring &itemId, int parts);

    static std::wstring ItemIdFromObjectName(const std::string &objectName);

    // Item pictures: one folder of "<ID><size>.png" files scanned once at start-up.
    static bool RegisterItemImages(ResourceManager *resources, const std::wstring &folder,
                                   StringTable *strings);
    static bool HasItemPicture(const std::wstring &itemId);
    static std::string ItemImageId(const std::wstring &itemId);
    static std::string ItemLargeImageId(const std::wstring &itemId);
    // The picture to show: the item's own, or that of "EMPTY" when it has none.
    static std::string SlotImageFor(const std::wstring &itemId, bool large);
    static Vec2 SmallItemSize();
    static Vec2 LargeItemSize();
    static bool HasItemHintText(const std::wstring &key);
    // "INV_HINT_<id>" from the string table, else "Not txt " and the id.
    static std::wstring ItemHintText(const std::wstring &itemId);
    // The registry back to its state before any registration (tests and a new start).
    static void ResetItemImages();

private:
    friend class ItemInInventory;
    friend class CongratulationWindow;
    friend class Spider;
    friend class ScrollBtnListener;

    void SetState(InventoryPanelState state);
    void ProcessQueue();
    void StartReceipt();
    void StartReturn();
    void StartRemoval();
    void StartScroll();
    void QueueReturnHeldItem(bool noShake);
    void SlideOpen();
    void SlideClosed();
    void ScrollForNewItem();
    void InsertItem(const std::wstring &itemId, ItemInInventory *sprite);
    void EraseItem(const std::wstring &itemId);
    void OpenDiaphragmsForItems();
    void CreateLoadedItems(const std::vector<std::wstring> &ids);
    void LoadCounts();
    void AttachToStrip(BaseGameObj *obj);
    // Puts the sprite at the centre of slot `index` of the strip, wherever the strip stands, and attaches it.
    void PlaceInSlot(ItemInInventory *sprite, int index);
    void CoverStrip();
    // The flight target of an item going back to its slot (steps 4 and 8).
    bool ReturnTarget(const std::wstring &itemId, Vec2 &target);
    float StripLocalY() const;
    void NotifyAdded(const std::wstring &itemId);
    void NotifyCongratulationClosed(const std::wstring &itemId);

    std::set<InventoryPanelListener *> mListeners;
    InventoryPanelState mState = kInventoryIdle;
    float mStripBaseX = 0, mStripOffsetY = 0;
    ObjHandle<BaseGameObj> mStrip;
    bool mCursorOver = false;
    float mCloseCountdown = 0.2f;
    ObjHandle<ItemInInventory> mHeldSprite;
    std::wstring mHeldId = L"NOTHING";
    std::deque<InventoryRequest> mRequests;
    std::vector<Vec2> mRemovalPositions;
    float mRemovalDuration = 0;
    std::wstring mFollowerId;
    std::wstring mRemovedId;
    ObjHandle<ItemInInventory> mRemovedSprite;
    ObjHandle<ItemInInventory> mIncoming;
    ObjHandle<BaseGameObj> mGears, mTop, mLeftArrow, mRightArrow;
    ObjHandle<Spider> mSpider;
    std::vector<ObjHandle<AnimSprite>> mDiaphragms;
    ObjHandle<Text> mTooltip;
    bool mTooltipShown = false;
    bool mActive = true;
    bool mClicksEnabled = true;
    bool mKeepOpen = false;
    bool mPendingClick = false, mClickHandled = false;
    int mScrollPos = 0;
    std::map<std::wstring, ObjHandle<ItemInInventory>> mContents;
    std::vector<std::wstring> mOrder;
    std::map<std::wstring, int> mCollected;
    ScrollBtnListener mScrollListener{this};
};

// The sprite of one item: in a slot, in hand (the held sprite) or in flight. Its own mouse listener.
class InventoryPanel::ItemInInventory : public AnimSprite, public ObjMouseListener {
public:
    ItemInInventory(QuibScene *scene, InventoryPanel *panel, const std::wstring &itemId);

    void UpdateTweens(float ticks) override;
    void OnMoveDone() override;
    void OnAddedToRender() override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    const std::wstring &GetId() const { return mItemId; }
    void SetId(const std::wstring &itemId) { mItemId = itemId; }
    void MarkArrived() { mArrived = true; }
    bool IsArrived() const { return mArrived; }
    void SetInSlot(bool inSlot) { mInSlot = inSlot; }
    Text *GetCountText() const { return mCountText.Get(); }
    // Mouse input off; the tooltip goes when the pointer was over the sprite.
    void LeaveMouse();

private:
    friend class InventoryPanel;
    std::wstring mItemId;
    InventoryPanel *mPanel;
    ObjHandle<AnimSprite> mGhost;
    bool mNotifyOnArrival = false;
    bool mArrived = false;
    bool mInSlot = true;
    ObjHandle<Text> mCountText;
};

// The window that presents an item as it enters the inventory; it holds the scene's input while it is up.
class InventoryPanel::CongratulationWindow : public AnimSprite, public ObjMouseListener {
public:
    CongratulationWindow(QuibScene *scene, InventoryPanel *panel, const std::wstring &itemId, bool instant);

    void OnTimer(int step) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    bool IsClickable() const { return mClickable; }
    AnimSprite *GetItemPicture() const { return mPicture.Get(); }
    Text *GetDescription() const { return mDescription.Get(); }

private:
    ObjHandle<InventoryPanel> mPanel;
    std::wstring mItemId;
    bool mClickable = false;
    ObjHandle<AnimSprite> mPicture;
    ObjHandle<Text> mDescription;
    ObjHandle<BaseGameObj> mCatcher;
};

// The pin: keeps the panel open across scenes (game variable "INVENTORY_SPIDER").
class InventoryPanel::Spider : public AnimSprite, public ObjMouseListener {
public:
    Spider(QuibScene *scene, InventoryPanel *panel);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    // 1 while the pin holds the panel open; also the picture's cell.
    int GetPinState() const { return mPinState; }

private:
    InventoryPanel *mPanel;
    int mPinState = 0;
};

} // namespace Mire
