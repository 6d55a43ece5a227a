// Mire::PickUpObject: a picture of a location or close-up ("inv_<ID>_o") that the player takes into the
// inventory with one click. Whether it was taken lives in the scene variable "Inventory_<name>", so a
// taken object stays gone when its scene or close-up is built again. Its own mouse listener; owned by
// its scene's layers. Mire::FgBranch: a foreground picture that sways for ever about its pivot by small
// random turns and size changes. Main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class CloseUpLoaderBase;

class PickUpObject : public AnimSprite, public LeftClickListener {
public:
    // glintName: the close-up the glint point belongs to; empty for the scene itself.
    PickUpObject(QuibScene *scene, const std::wstring &glintName);

    void UpdateTweens(float ticks) override { AnimSprite::UpdateTweens(ticks); }
    void Destroy() override;
    void OnTimer(int timerId) override;
    void OnAddedToRender() override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    void OnLeftMouseDown(BaseGameObj *obj, float x, float y) override;

    void RemoveGlint();
    void AddGlint();
    bool IsTaken() const;
    // The item id inside "inv_<ID>_o".
    std::wstring GetItemId() const;
    void SetCloseUp(CloseUpLoaderBase *closeUp);
    CloseUpLoaderBase *GetCloseUp() const;

    std::wstring mGlintName;
    bool mGlintFree = false;

private:
    std::wstring TakenKey() const { return L"Inventory_" + mName; }
    BaseGameObj *FindShadow() const;
    void RegisterGlint();
    void UnregisterGlint();

    ObjHandle<BaseGameObj> mCloseUp;
};

class FgBranch : public AnimSprite {
public:
    // The pivot in normalised local coordinates.
    FgBranch(QuibScene *scene, float pivotX, float pivotY);

    void OnRotateDone() override;
    void OnSizeTweenDone() override;
    void OnAddedToRender() override;

    float mAmplitude = 0; // degrees
    float mBaseWidth = 0, mBaseHeight = 0;

private:
    void ResizeTo(float seconds);
};

} // namespace Mire
