/*
 * Holds a sprite that a left click moves into the inventory and a sprite that sways without end. A
 * pick-up registers its glint on entering the render, and its first timer then reads the scene
 * variable and hides an object already taken, together with its shadow. A click fades both, gives
 * the item to the panel, sets the variable and informs the close-up or, failing that, the
 * location. The branch has no timer: each finished turn or size change starts the next from its
 * done callback.
 */
#include "gameui/PickUpObject.h"

#include "framework/MireProfile.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameSceneGlints.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

namespace {

HoGameScene::GlintsDistribute *GlintsOf(QuibScene *scene) {
    auto *playable = dynamic_cast<HoGameScene *>(scene);
    return playable ? playable->GetGlints() : nullptr;
}

void ShowTakeCursor(QuibScene *scene, bool take) {
    scene->SetCursor(take ? L"ANIM_CURSOR_TAKE" : L"ANIM_CURSOR_ARROW", 28, 29, 64, 64);
}

// A fresh 0..1 at each use.
float Random01() {
    return float(CRand()) / float(kCRandMax);
}

} // namespace

PickUpObject::PickUpObject(QuibScene *scene, const std::wstring &glintName)
    : AnimSprite(scene), mGlintName(glintName) {
    SetMouseListener(this);
    SetMouseBlocking(true);
}

void PickUpObject::SetCloseUp(CloseUpLoaderBase *closeUp) {
    mCloseUp = closeUp;
}

CloseUpLoaderBase *PickUpObject::GetCloseUp() const {
    // The handle is filled only by SetCloseUp, which accepts nothing but a CloseUpLoaderBase, so
    // the cast back is valid.
    return static_cast<CloseUpLoaderBase *>(mCloseUp.Get());
}

bool PickUpObject::IsTaken() const {
    return GetSceneVarBool(TakenKey(), false);
}

// Prefix and suffix are cut independently and only where present: "inv_KEY_o" gives "KEY", and a
// plain "KEY" stays as it is.
std::wstring PickUpObject::GetItemId() const {
    std::wstring id = mName;
    if (id.rfind(L"inv_", 0) == 0) id.erase(0, 4);
    if (id.size() >= 2 && id.compare(id.size() - 2, 2, L"_o") == 0) id.erase(id.size() - 2);
    return id;
}

// The shadow's id is the object's own up to its second "_", then "_s".
BaseGameObj *PickUpObject::FindShadow() const {
    const std::string id = NarrowString(mName);
    if (CloseUpLoaderBase *closeUp = GetCloseUp()) {
        // For "inv_KEY_o" the second "_" is at index 7, so the close-up is asked for "inv_KEY". An
        // id with fewer than two has no shadow. The scene, below, gets the whole id instead.
        const size_t second = id.find('_', id.find('_') + 1);
        return second == std::string::npos ? nullptr : closeUp->FindShadow(id.substr(0, second));
    }
    auto *scene = dynamic_cast<XmlScene *>(mScene);
    return scene ? scene->FindShadow(id) : nullptr;
}

void PickUpObject::RegisterGlint() {
    if (HoGameScene::GlintsDistribute *glints = GlintsOf(mScene))
        glints->AddGlintPoint(this, mGlintName, mX, mY);
}

void PickUpObject::UnregisterGlint() {
    if (HoGameScene::GlintsDistribute *glints = GlintsOf(mScene)) glints->RemoveGlintPoint(this);
}

void PickUpObject::RemoveGlint() {
    UnregisterGlint();
    mGlintFree = true;
}

void PickUpObject::AddGlint() {
    RegisterGlint();
    mGlintFree = false;
}

void PickUpObject::OnAddedToRender() {
    RegisterGlint();
    // The restore waits for the next update, once the object has its name and close-up.
    SetTimer(0, 0);
}

void PickUpObject::OnTimer(int timerId) {
    if (timerId != 0) return;
    if (IsTaken()) {
        UnregisterGlint();
        SetMouseEnabled(false);
        SetVisible(false);
        if (BaseGameObj *shadow = FindShadow()) shadow->SetVisible(false);
    } else if (!mGlintFree) {
        // RemoveGlint called before this timer fires sets mGlintFree, which keeps the glint from
        // coming back here.
        RegisterGlint();
    }
}

void PickUpObject::OnMouseEnter(BaseGameObj *) {
    ShowTakeCursor(mScene, true);
}

void PickUpObject::OnMouseLeave(BaseGameObj *) {
    ShowTakeCursor(mScene, false);
}

void PickUpObject::OnLeftMouseDown(BaseGameObj *, float, float) {
    auto *location = dynamic_cast<KeySceneBase *>(mScene);
    if (location && !KeySceneBase::IsHandEmpty(location)) return;
    // Switched off at once, so that a second click during the quarter-second fade cannot take the
    // item twice.
    SetMouseEnabled(false);
    FadeTo(0, 0.25f, 0);
    if (BaseGameObj *shadow = FindShadow()) shadow->FadeTo(0, 0.25f, 0);
    ShowTakeCursor(mScene, false);
    const std::wstring itemId = GetItemId();
    // The panel gets the full picture name and the place on screen, while the scripts below get
    // the bare item id.
    if (InventoryPanelBase *panel = GetCurrentInventoryPanel())
        panel->AddItem(mName, mX, mY, mWidth, mHeight, false);
    // Set before the callbacks, so a script that asks IsTaken from OnItemPickedUp already gets
    // true. One callback runs at most: the close-up's takes precedence over the location's.
    SetSceneVarBool(TakenKey(), true);
    if (CloseUpLoaderBase *closeUp = GetCloseUp())
        closeUp->OnItemPickedUp(this, itemId);
    else if (location)
        location->OnItemPickedUp(itemId);
    UnregisterGlint();
}

void PickUpObject::Destroy() {
    if (mDead) return;
    AnimSprite::Destroy();
    UnregisterGlint();
}

FgBranch::FgBranch(QuibScene *scene, float pivotX, float pivotY) : AnimSprite(scene) {
    mPivotU = pivotX;
    mPivotV = pivotY;
    mRotateAboutCentre = false;
}

// Each size is drawn from the base, not from the current size, so the changes cannot add up. The
// factor runs from 0.99 to 1.01: a base width of 200 stays within 198 to 202.
void FgBranch::ResizeTo(float seconds) {
    const float width = mBaseWidth * (0.99f + 0.02f * Random01());
    const float height = mBaseHeight * (0.99f + 0.02f * Random01());
    SizeTo(seconds, 2, width, height);
}

void FgBranch::OnAddedToRender() {
    mAmplitude = 0.25f + 0.1f * Random01();
    // The size at this moment becomes the rest size, so the branch must be sized before it is
    // added to the render.
    mBaseWidth = mWidth;
    mBaseHeight = mHeight;
    const float target = mAmplitude + (0.1f * Random01() - 0.05f);
    RotateTo(target, 0.88f + 0.32f * Random01(), 2);
    ResizeTo(0.88f + 0.32f * Random01());
}

// Swings to the other side of the rest position each time.
void FgBranch::OnRotateDone() {
    // The amplitude is 0.25 to 0.35 and the offset at most 0.05 either way, so the swing stays
    // between 0.2 and 0.4 degrees. It is never zero, which keeps the sides alternating: from 0.28
    // the next target may be -0.33.
    const float swing = mAmplitude + (0.1f * Random01() - 0.05f);
    const float target = mRotation >= 0 ? -swing : swing;
    RotateTo(target, 0.88f + 0.32f * Random01(), 2);
}

void FgBranch::OnSizeTweenDone() {
    ResizeTo(0.8f + 0.4f * Random01());
}

} // namespace Mire
