/*
 * Builds a grid of thumbnails, each with three size buttons, a hidden full picture and a hidden
 * click catcher. One WallpaperObj listens for all its clickable parts and tells them apart by the
 * object passed in. A click on the thumbnail switches the catcher on and grows the picture to full
 * screen; the next click lands on the catcher, which switches itself off and shrinks the picture
 * back. A size button copies the matching image file instead. A timer set in the constructor
 * restacks the picture and catcher once the whole screen is built.
 */
#include "frontend/CeWallpapers.h"

#include "objects/LightMap.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

// Shared by the slide, the resize and the fade, so that the three end together.
constexpr float kViewSeconds = 0.3f;
constexpr float kThumbWidth = 184, kThumbHeight = 114;

struct Wallpaper {
    const wchar_t *id;
    float x, y;
};
// The id is part of the thumbnail and picture ids and of the image file names, so a new entry
// needs resources under matching names.
const Wallpaper kWallpapers[] = {
    {L"CH2-EditorialOffice", 428, 228}, {L"CH3-MorganaChildroom", 643, 228}, {L"CH2-Workshop", 858, 228},
    {L"CH3-CaveEntrance", 428, 384},    {L"CH2-Pharmacy", 643, 382},         {L"CH2-FerryInside", 858, 382},
    {L"CH3-Garage", 428, 536},          {L"CH3-ForestTrail", 644, 535},      {L"CH3-ParentsHouse", 859, 534},
};

struct SizeButton {
    const wchar_t *picture;
    float dx;
    const wchar_t *suffix;
};
// The position here is also the index into sizeButtons, so picture, offset and suffix of a button
// stay together in one row.
const SizeButton kSizes[] = {{L"IMAGE_MenuWallpampers_1024x768_f", -70, L"-1024"},
                             {L"IMAGE_MenuWallpampers_1280x768_f", 0, L"-1280"},
                             {L"IMAGE_MenuWallpampers_1980x1080_f", 70, L"-1980"}};

} // namespace

CeWallpapers::CeWallpapers(QuibScene *scene, int guiLayer) : CeContentDlgBase(scene, guiLayer) {
    AddImageSprite(L"IMAGE_MenuWallpampers_background_f", 640, 384, 1280, 768);
    new ExitBtn(this);
    for (const Wallpaper &entry : kWallpapers) {
        const std::wstring id = entry.id;
        auto *wallpaper = new WallpaperObj(scene, guiLayer, L"IMAGE_MenuWallpampers_" + id + L"_f",
                                           L"IMAGE_MenuWallpampers_" + id + L"_", id, entry.x, entry.y);
        Adopt(wallpaper, true, true);
        wallpapers.push_back(wallpaper);
    }
    rightLight =
        AddLightMap(L"IMAGE_MenuWallpampers_right-light_lm2", 1135, 626, 290, 246, 155, 20, 1.3f, 0.5f);
    leftLight = AddLightMap(L"IMAGE_MenuWallpampers_left-light_lm2", 280, 577, 358, 358, 155, 20, 1.3f, 0.5f);
}

void CeWallpapers::OnClose() {
    DimLights(rightLight, leftLight);
}

// ---- WallpaperObj ----

CeWallpapers::WallpaperObj::WallpaperObj(QuibScene *scene, int guiLayer, const std::wstring &thumbnailId,
                                         const std::wstring &viewId, const std::wstring &identifier, float x,
                                         float y)
    : AnimSprite(scene), sceneId(identifier) {
    scene->AddToRender(guiLayer, this);
    SetStaticImage(thumbnailId);
    Setup(0, x, y, kThumbWidth, kThumbHeight);
    SetMouseListener(this);
    SetMouseBlocking(true);

    for (int i = 0; i < 3; ++i) {
        auto *button = new AnimSprite(scene);
        scene->AddToRender(guiLayer, button);
        button->SetStaticImage(kSizes[i].picture);
        // For the thumbnail at 858, 228 the buttons are centred at x 788, 858 and 928 and y 302.
        // The thumbnail ends at y 285 and the buttons begin at 287, so their click areas do not
        // overlap.
        button->Setup(0, x + kSizes[i].dx, y + 74, 54, 30);
        button->mInheritAlphaOnly = true;
        const Vec2 at = SceneToLocal(button->mX, button->mY);
        button->AttachToParent(this, false, false, true, true, at.x, at.y);
        button->SetMouseListener(this);
        button->SetMouseBlocking(true);
        sizeButtons[i] = button;
    }

    view = new AnimSprite(scene);
    scene->AddToRender(guiLayer, view);
    view->SetStaticImage(viewId);
    view->Setup(0, x, y, kThumbWidth, kThumbHeight);
    view->SetAlpha(0);
    view->AttachToParent(this, false, false, false, true, 0, 0);

    // Has no picture and is far larger than the screen, so a click anywhere hits it. It blocks the
    // mouse, so it must stay disabled while the picture is closed, or it would take the clicks
    // meant for the thumbnails.
    catcher = new BaseGameObj(scene);
    scene->AddToRender(guiLayer, catcher);
    catcher->Setup(0, 512, 384, 102400, 76800);
    catcher->SetMouseListener(this);
    catcher->SetMouseBlocking(true);
    catcher->SetMouseEnabled(false);
    const Vec2 catcherAt = SceneToLocal(512, 384);
    catcher->AttachToParent(this, false, false, false, true, catcherAt.x, catcherAt.y);

    // Restacking has to wait for a timer: the wallpapers built after this one are not in the layer
    // yet and would end up above its picture.
    SetTimer(0.01, 0);
}

void CeWallpapers::WallpaperObj::OnTimer(int timerId) {
    if (timerId != 0) return;
    // Joining the layer again puts the view and its catcher above everything else of the screen.
    for (BaseGameObj *obj : {static_cast<BaseGameObj *>(view), catcher}) {
        // The layer is read before the removal, so the return does not depend on what that leaves
        // in mGuiLayer. The view goes first and the catcher second, which leaves the catcher on
        // top to receive the closing click.
        const int layer = obj->mGuiLayer;
        mScene->RemoveFromRender(obj);
        mScene->AddToRender(layer, obj);
    }
}

void CeWallpapers::WallpaperObj::OnMouseEnter(BaseGameObj *obj) {
    if (obj == this || obj == sizeButtons[0] || obj == sizeButtons[1] || obj == sizeButtons[2])
        obj->mAdditiveBlend = true;
}

void CeWallpapers::WallpaperObj::OnMouseLeave(BaseGameObj *obj) {
    if (obj == this || obj == sizeButtons[0] || obj == sizeButtons[1] || obj == sizeButtons[2])
        obj->mAdditiveBlend = false;
}

void CeWallpapers::WallpaperObj::OnMouseDown(BaseGameObj *obj, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    if (obj == this) {
        catcher->SetMouseEnabled(true);
        view->SlideTo(0, kViewSeconds, 640, 384);
        view->SizeTo(kViewSeconds, 0, 1280, 768);
        view->FadeTo(255, kViewSeconds, 0);
        return;
    }
    if (obj == catcher) {
        catcher->SetMouseEnabled(false);
        // The target is the thumbnail's own place and size, so the picture shrinks back exactly
        // onto it.
        view->SlideTo(0, kViewSeconds, mX, mY);
        view->SizeTo(kViewSeconds, 0, mWidth, mHeight);
        view->FadeTo(0, kViewSeconds, 0);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (obj != sizeButtons[i]) continue;
        // The middle button of CH2-Workshop gives CH2-Workshop-1280.jpg, which names the source
        // file and, behind a prefix, the saved copy.
        const std::wstring name = sceneId + kSizes[i].suffix + L".jpg";
        SaveCopyWithNotice(mScene, SaveFolder::Pictures, L"Res/images/ce-wallpappers/" + name,
                           L"VeilOfQuorn_Mirethorne_" + name, this, L"wallpaper_caption_dlg",
                           L"wallpaper_saved", L"wallpaper_save_failed");
    }
}

} // namespace Mire
