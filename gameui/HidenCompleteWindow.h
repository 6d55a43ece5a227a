// Mire::HidenCompleteWindow: the window that closes a finished hidden-object scene. It shows the reward
// item; a click leaves for the scene the player came from, where the window is built again for a moment
// and the item flies into the inventory. "HIDEN_COMPLETE_WINDOW" and "HIDEN_COMPLETE_WINDOW_ITEM" carry
// the reward across the scene change (and across quitting in between). Owned by its scene's layers; main
// thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class HidenCompleteWindow : public AnimSprite {
public:
    // The full-screen click catcher of the window in the hidden-object scene.
    class ReCover : public BaseGameObj, public LeftClickListener {
    public:
        ReCover(QuibScene *scene, HidenCompleteWindow *window);
        void OnLeftMouseDown(BaseGameObj *obj, float x, float y) override;

    private:
        ObjHandle<HidenCompleteWindow> mWindow;
    };

    HidenCompleteWindow(QuibScene *scene, bool animated);
    void OnTimer(int timerId) override;

    // Records the pending reward and shows the window that waits for the click.
    static void Show(QuibScene *scene, const std::wstring &itemId);
    // Whether a reward waits to be handed over: the window as Show stores it, with an item (one without
    // pictures of its own too).
    static bool IsPending();
    // Builds the hand-over window when a reward is pending; null otherwise. A stored window that Show
    // didn't leave (another value, no item or "NOTHING") is cleared instead.
    static HidenCompleteWindow *RestoreIfOpen(QuibScene *scene);

    // 1 while clicks are not accepted.
    int mLocked = 1;
    bool mAnimated = false;
    AnimSprite *GetItemPicture() const { return mItemPicture.GetLive(); }
    BaseGameObj *GetCover() const { return mCover.GetLive(); }

private:
    void Leave();

    std::wstring mItemId;
    ObjHandle<AnimSprite> mItemPicture;
    ObjHandle<BaseGameObj> mCover;
};

} // namespace Mire
