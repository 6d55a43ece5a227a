/*
 * Gives the bonus screens their common frame: fading in and out, building child parts, saving a
 * copy of a file and the exit button. A derived constructor adds its parts through the helpers,
 * which take scene coordinates and attach each part to the screen. A press on ExitBtn calls Close,
 * which lets the derived class react through OnClose before the screen fades and is destroyed.
 */
#include "frontend/CeContentDlgBase.h"

#include "framework/MireAppBase.h"
#include "frontend/InfoDlg.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

constexpr float kFadeSeconds = 0.3f;
// This layer serves twice: notices are shown in it, and Close points the input at it while the
// screen fades.
constexpr int kNoticeLayer = 3;

} // namespace

CeContentDlgBase::CeContentDlgBase(QuibScene *scene, int guiLayer) : BaseGameObj(scene) {
    scene->AddToRender(guiLayer, this);
    SetMouseBlocking(true);
    Setup(0, 640, 384, 1280, 768);
    // The screen starts fully transparent and reaches 255 in 0.3 seconds.
    SetAlpha(0);
    FadeTo(255, kFadeSeconds, 0);
}

void CeContentDlgBase::Close() {
    OnClose();
    // Nothing takes the mouse while the screen fades; then whatever lies beneath in this layer does.
    mScene->SetInputLayer(kNoticeLayer);
    // Input returns after 0.4 seconds, 0.1 later than the destruction set below, so the closing
    // screen is gone before its layer takes the mouse again.
    mScene->SetInputLayerDelayed(mGuiLayer, kFadeSeconds + 0.1);
    FadeTo(0, kFadeSeconds, 0);
    DestroyAfter(kFadeSeconds);
}

void CeContentDlgBase::Adopt(BaseGameObj *child, bool inheritRotation, bool inheritColor) {
    // The child must already stand at its scene position, because its local place is worked out
    // from mX and mY here.
    const Vec2 at = SceneToLocal(child->mX, child->mY);
    child->AttachToParent(this, inheritRotation, true, inheritColor, true, at.x, at.y);
}

// The sprite is placed but not yet attached; the callers below set its picture or animation and
// then call Adopt.
AnimSprite *CeContentDlgBase::AddSprite(float x, float y, float width, float height) {
    auto *sprite = new AnimSprite(mScene);
    mScene->AddToRender(mGuiLayer, sprite);
    sprite->SetPos(x, y);
    sprite->SetSize(width, height);
    return sprite;
}

AnimSprite *CeContentDlgBase::AddImageSprite(const std::wstring &pictureId, float x, float y, float width,
                                             float height) {
    AnimSprite *sprite = AddSprite(x, y, width, height);
    sprite->SetStaticImage(pictureId);
    Adopt(sprite, true, true);
    return sprite;
}

AnimSprite *CeContentDlgBase::AddAnimSprite(const std::wstring &animationId, float x, float y, float width,
                                            float height) {
    AnimSprite *sprite = AddSprite(x, y, width, height);
    sprite->mLooped = true;
    sprite->SetAnimation(animationId, true);
    Adopt(sprite, true, true);
    return sprite;
}

void CeContentDlgBase::AddButton(AnimSprite *button, ObjMouseListener *listener,
                                 const std::wstring &pictureId, float x, float y, float width, float height,
                                 bool followTurning) {
    mScene->AddToRender(mGuiLayer, button);
    button->SetStaticImage(pictureId);
    button->Setup(0, x, y, width, height);
    const Vec2 at = SceneToLocal(x, y);
    // Adopt is not used because it fixes the second flag to true, while here followTurning decides
    // both of the first two.
    button->AttachToParent(this, followTurning, followTurning, true, true, at.x, at.y);
    button->SetMouseListener(listener);
    button->SetMouseBlocking(true);
}

SceneLightMap *CeContentDlgBase::AddLightMap(const std::wstring &pictureId, float x, float y, float width,
                                             float height, int alphaA, int alphaB, float baseSeconds,
                                             float extraSeconds) {
    auto *light = new SceneLightMap(mScene);
    light->SetStaticImage(pictureId);
    light->Setup(0, x, y, width, height);
    // The pulse is set before the light joins the scene, which starts it.
    light->SetPulse(alphaA, alphaB, baseSeconds, extraSeconds);
    mScene->AddToRender(mGuiLayer, light);
    // A light takes neither rotation nor colour from the screen, so the screen's fade does not dim
    // it; DimLights does that.
    Adopt(light, false, false);
    return light;
}

void DimLights(SceneLightMap *first, SceneLightMap *second) {
    for (SceneLightMap *light : {first, second}) {
        // Either light may be null, so a screen with a single lamp can use this too.
        if (!light) continue;
        light->Pause();
        light->FadeTo(0, kFadeSeconds, 0);
    }
}

bool CeContentDlgBase::SaveCopyWithNotice(QuibScene *scene, SaveFolder folder, const std::wstring &source,
                                          const std::wstring &targetName, InfoDlgListener *listener,
                                          const std::wstring &captionKey, const std::wstring &savedKey,
                                          const std::wstring &failedKey) {
    // Any folder other than Music means the pictures folder. The notice appears whether the copy
    // succeeds or fails, with only the text key differing, and the return value reports the copy.
    const bool copied = folder == SaveFolder::Music ? CopyFileToMusicFolder(source, targetName)
                                                    : CopyFileToPicturesFolder(source, targetName);
    new InfoDlg(scene, kNoticeLayer, 0, listener, captionKey, copied ? savedKey : failedKey, L"TT_OK", false);
    return copied;
}

// ---- ExitBtn ----

CeContentDlgBase::ExitBtn::ExitBtn(CeContentDlgBase *owner) : AnimSprite(owner->mScene), screen(owner) {
    QuibScene *scene = owner->mScene;
    const int layer = owner->mGuiLayer;
    // The button is placed and attached first, since the label and glow below are positioned
    // relative to it.
    owner->AddButton(this, this, L"IMAGE_MenuForConceptArt_big-red-button-not-push_f", 178, 602, 60, 60,
                     true);

    label = new AnimSprite(scene);
    scene->AddToRender(layer, label);
    label->SetStaticImage(L"IMAGE_MenuForConceptArt_exit-button_f");
    label->Setup(0, 205, 665, 116, 80);
    light = new AnimSprite(scene);
    scene->AddToRender(layer, light);
    light->SetStaticImage(L"IMAGE_MenuForConceptArt_button-exit-light_f");
    light->Setup(0, 208, 668, 194, 176);
    light->mAdditiveBlend = true;
    light->SetAlpha(0);
    for (AnimSprite *part : {label, light}) {
        // SceneToLocal is the button's own here, so both parts hang on the button and not directly
        // on the screen. Only the label inherits its colour; the glow keeps a separate alpha,
        // which hovering fades between 0 and 255.
        const Vec2 at = SceneToLocal(part->mX, part->mY);
        part->AttachToParent(this, true, true, part == label, true, at.x, at.y);
        // A press on the label or the glow is a press on the button.
        part->SetMouseListener(this);
        part->SetMouseBlocking(true);
    }
}

void CeContentDlgBase::ExitBtn::OnMouseEnter(BaseGameObj *) {
    PlaySfx("misc/cursor");
    // The label and the glow report here as well, so hovering over any of the three parts lights
    // the button.
    light->FadeTo(255, kFadeSeconds, 0);
    mAdditiveBlend = true;
}

void CeContentDlgBase::ExitBtn::OnMouseLeave(BaseGameObj *) {
    light->FadeTo(0, kFadeSeconds, 0);
    mAdditiveBlend = false;
}

void CeContentDlgBase::ExitBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    // One close only, whichever of the three parts is pressed again.
    for (BaseGameObj *part : {static_cast<BaseGameObj *>(this), static_cast<BaseGameObj *>(label),
                              static_cast<BaseGameObj *>(light)})
        part->SetMouseEnabled(false);
    PlaySfx("misc/click");
    // Close only schedules the destruction, 0.3 seconds ahead, so the glow can still be used
    // afterwards. It is faded by hand because it does not inherit colour.
    screen->Close();
    light->FadeTo(0, kFadeSeconds, 0);
    mAdditiveBlend = false;
}

} // namespace Mire
