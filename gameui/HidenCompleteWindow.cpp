#include "gameui/HidenCompleteWindow.h"

#include "framework/MireProfile.h"
#include "gameui/GameUi.h"
#include "gameui/MotionCatcher.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "platform/KLog.h"
#include "platform/MireString.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"

namespace Mire {

namespace {

const wchar_t *const kPendingKey = L"HIDEN_COMPLETE_WINDOW";
const wchar_t *const kItemKey = L"HIDEN_COMPLETE_WINDOW_ITEM";
// The value Show stores while a reward waits; 0 once it is handed over.
constexpr int kPending = 1;

// A centred gold text of the window at its local point, fading with it.
Text *AddWindowText(HidenCompleteWindow *window, Text *text, float u, float v, const std::wstring &key,
                    float size, float spacing) {
    window->mScene->AddToRender(4, text);
    text->mUsesGuiClock = true;
    text->mAlignment = 1;
    text->SetColor(255, 202, 105, 255);
    text->SetFont(L"FONT_BaroccoInitial24", size);
    text->SetLetterSpacing(spacing);
    text->SetTextKey(key);
    text->mInheritAlphaOnly = true;
    text->AttachToParentAt(window, u, v, false, true, true);
    return text;
}

} // namespace

HidenCompleteWindow::ReCover::ReCover(QuibScene *scene, HidenCompleteWindow *window)
    : BaseGameObj(scene), mWindow(window) {
    mUsesGuiClock = true;
    scene->AddToRender(2, this);
    Setup(0, 512, 384, 1024, 768);
    SetMouseListener(this);
    SetMouseEnabled(true);
    const Vec2 local = ScenePointToObjectLocal(window, 512, 384);
    AttachToParent(window, false, false, false, false, local.x, local.y);
}

void HidenCompleteWindow::ReCover::OnLeftMouseDown(BaseGameObj *, float, float) {
    if (HidenCompleteWindow *window = mWindow.GetLive()) window->Leave();
}

HidenCompleteWindow::HidenCompleteWindow(QuibScene *scene, bool animated)
    : AnimSprite(scene), mAnimated(animated) {
    scene->SetInputLayer(2);
    mUsesGuiClock = true;
    scene->AddToRender(4, this);
    Setup(0, 640, 295, 344, 458);
    SetStaticImage(L"IMAGE_HIDEN_WINDOW_COMPLETE");

    auto *location = dynamic_cast<KeySceneBase *>(scene);
    if (animated) {
        mCover = new ReCover(scene, this);
        SetAlpha(0);
        FadeTo(255, 0.3f, 0);
        SetTimer(1.0, 0);
    } else {
        SetTimer(0.2, 1);
        if (GameUi *ui = GameUi::Get(); ui && location) ui->OpenAndHoldPanel(location->GetInventoryPanel());
    }

    mItemId = GetGameVarString(kItemKey, L"NOTHING");
    GameUi *ui = GameUi::Get();
    auto *picture = new AnimSprite(scene);
    scene->AddToRender(4, picture);
    const Vec2 size = ui ? ui->LargeItemSize() : Vec2{100, 100};
    picture->Setup(0, 635, 290, size.x, size.y);
    if (const std::wstring image = ui ? ui->ItemLargeImageId(mItemId) : std::wstring(); !image.empty())
        picture->SetStaticImage(image);
    picture->mInheritAlphaOnly = true;
    const Vec2 pictureAt = ScenePointToObjectLocal(this, 635, 290);
    picture->AttachToParentAt(this, pictureAt.x, pictureAt.y, false, true, true);
    mItemPicture = picture;

    AddWindowText(this, new Text(scene), -0.03f, -0.6f, L"HIDEN_COMPLETE_WINDOW_TEXT1", 16, 3);
    const Vec2 subtitle = ScenePointToObjectLocal(this, 635, 192.976f);
    AddWindowText(this, new Text(scene), subtitle.x, subtitle.y, L"HIDEN_COMPLETE_WINDOW_TEXT2", 14, 2);
    auto *description = new TextML(scene);
    const Vec2 at = ScenePointToObjectLocal(this, 635, 388.187f);
    AddWindowText(this, description, at.x, at.y, L"INV_HINT_" + mItemId, 14, 2);
    description->SetSize(220, description->mHeight);
}

void HidenCompleteWindow::Show(QuibScene *scene, const std::wstring &itemId) {
    SetGameVarInt(kPendingKey, kPending);
    SetGameVarString(kItemKey, itemId);
    new HidenCompleteWindow(scene, true);
}

// Only a window as Show left it waits: its value and an item. Anything else (a damaged or hand-edited
// file) would hand an item that is none to the inventory for good. Whether the item has pictures of its
// own doesn't tell: a tree without them shows the "EMPTY" picture, and a reward held back there would
// leave the story stuck.
bool HidenCompleteWindow::IsPending() {
    const std::wstring item = GetGameVarString(kItemKey, L"");
    return GetGameVarInt(kPendingKey, 0) == kPending && !item.empty() && item != L"NOTHING";
}

HidenCompleteWindow *HidenCompleteWindow::RestoreIfOpen(QuibScene *scene) {
    const int pending = GetGameVarInt(kPendingKey, 0);
    if (pending == 0) return nullptr;
    if (!IsPending()) {
        // Cleared, and the place plays on.
        KLog::write("HidenCompleteWindow: the stored window (%d, item \"%s\") is not one the game wrote; "
                    "it is cleared",
                    pending, NarrowString(GetGameVarString(kItemKey, L"")).c_str());
        SetGameVarInt(kPendingKey, 0);
        return nullptr;
    }
    return new HidenCompleteWindow(scene, false);
}

void HidenCompleteWindow::OnTimer(int timerId) {
    if (timerId == 0) {
        mLocked = 0;
        return;
    }
    if (timerId != 1) return;
    FadeTo(0, 0.3f, 0);
    DestroyAfter(0.3);
    AnimSprite *picture = mItemPicture.GetLive();
    if (auto *location = dynamic_cast<KeySceneBase *>(mScene)) {
        if (InventoryPanelBase *panel = location->GetInventoryPanel()) {
            const Vec2 at = picture ? Vec2{picture->mX, picture->mY} : Vec2{635, 290};
            const Vec2 size = picture ? Vec2{picture->mWidth, picture->mHeight} : Vec2{};
            panel->AddItem(mItemId, at.x, at.y, size.x, size.y, true);
        } else {
            // No received-item window will give the input back: the location would stay locked.
            mScene->SetInputLayer(0);
        }
        SetGameVarInt(kPendingKey, 0);
    }
    if (picture) picture->Destroy();
}

void HidenCompleteWindow::Leave() {
    if (mLocked) return;
    mLocked = 1;
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    if (!scene || scene->GetSceneKind() != kSceneHiddenObject) return;
    // Without its back catcher the scene would keep the player behind the window: the way back is then
    // the scene it was entered from. The content may lead the finished search elsewhere.
    auto *back = dynamic_cast<MotionCatcherTeleport *>(scene->GetBackCatcher());
    const std::string target = SceneAfterEnd(
        scene->GetSceneId(), back ? NarrowString(back->GetTargetSceneId()) : scene->GetParentSceneId());
    if (!target.empty() && target != "SCENE_NONE") SceneManager::GoToScene(target, 0.35f);
}

} // namespace Mire
