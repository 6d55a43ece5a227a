/*
 * Shows a loading screen whose bar follows a clock, not the work done. The constructor starts the
 * slider's run and two timers: the first reads the resource list and the guide, the second hides
 * the slider, swaps the caption and opens the input. Until then the click catcher in layer 0 is
 * out of reach, because the input is at layer 1. A click then runs the leave event, which sets the
 * application's next state and closes the scene.
 */
#include "frontend/LoadingScene.h"

#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "hints/StrategicGuide.h"
#include "objects/LightMap.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

namespace {

Sprite *AddSprite(LoadingScene *scene, const wchar_t *id, float x, float y, float width, float height,
                  int layer) {
    SpriteDesc desc;
    desc.id = id;
    desc.x = x, desc.y = y, desc.width = width, desc.height = height;
    desc.layer = layer;
    return scene->CreateSprite(desc);
}

Text *AddCaption(LoadingScene *scene, const wchar_t *textKey) {
    auto *text = new Text(scene);
    // A text takes its font once it is in the scene (before, the scene warns with a box).
    scene->AddToRender(0, text);
    text->Setup(10, 640, 702, 146, 2);
    text->SetColor(237, 224, 149, 255);
    text->SetFont(L"FONT_VANI24", 24);
    text->mAlignment = 1;
    text->SetTextKey(textKey);
    return text;
}

} // namespace

LoadingScene::Progress::Progress(LoadingScene *owner) : AnimSprite(owner), scene(owner) {
    Setup(24, 663, 736, 760, 24);
    SetStaticImage(L"IMAGE_LoadingMenu_loading-full_f");
    owner->AddToRender(0, this);
}

// Cuts the bar at the slider's centre on each update. The bar's left edge is 663 - 380 = 283, so a
// slider at 300 shows 17 units and one at 663 shows 380.
void LoadingScene::Progress::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    Sprite *slider = scene->slider;
    if (slider && slider->mVisible) {
        const float left = mX - mWidth / 2;
        // A slider left of the bar's edge gives an empty width, not a negative one.
        const float width = std::max(slider->mX - left, 0.0f);
        SetHitRect(left + width / 2, mY, width, mHeight);
        SetClipRect(left + width / 2, mY, width, mHeight);
    } else {
        // At the slider's last place, 1030, the cut would show 747 of 760 units; once the slider
        // is hidden the bar is drawn whole.
        ClearHitRect();
        mClipEnabled = false;
    }
}

LoadingScene::ReCover::ReCover(LoadingScene *owner) : BaseGameObj(owner), scene(owner) {
    Setup(0, 640, 384, 1280, 768);
    owner->AddToRender(0, this);
    SetMouseListener(this);
}

void LoadingScene::ReCover::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    // Calls the event directly instead of setting a timer, so the scene starts to close within the
    // click.
    if (button == 0 && clickCount == 1) scene->OnTimer(kLeaveEvent);
}

LoadingScene::LoadingScene(QuibApp *app) : XmlScene(app) {
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    slider = AddSprite(this, L"IMAGE_LoadingMenu_slider-start_f", 300, 736, 18, 30, 23);
    // The 3 s match the ready timer, so the slider arrives as the click is offered.
    if (slider) slider->SlideTo(0, 3, 1030, 736);
    progress = new Progress(this);

    auto *light = new SceneLightMap(this);
    light->Setup(25, 584, 386, 556, 460);
    light->SetStaticImage(L"IMAGE_LoadingMenu_logo-light_lm2");
    light->SetPulse(100, 250, 0.6f, 0.3f);
    AddToRender(0, light);

    AddSprite(this, L"IMAGE_LoadingMenu_logo_f", 595, 366, 1020, 602, 27);
    AddSprite(this, L"IMAGE_LoadingMenu_background_f", 640, 384, 1280, 768, 30);
    AddSprite(this, L"IMAGE_LoadingMenu_vaultry-logo_f", 812, 450, 238, 12, 0);

    for (const wchar_t *name : {L"loadingVetkiLeft01", L"loadingVetkiRight01"}) {
        auto *branches = new VertexAnimObj(this);
        branches->SetLayer(11);
        branches->mLooped = true;
        branches->PlayAnimation(name, 0);
        branches->ApplyAnimationBounds();
        AddToRender(0, branches);
    }

    loadingText = AddCaption(this, L"TT_LOADING");
    pressText = AddCaption(this, L"TT_PRESS_KEY");
    // Both captions stand at the same point, so only one may be visible at a time.
    pressText->SetVisible(false);

    SetTimer(kLoadEvent, 0.8);
    SetTimer(kReadyEvent, 3);
    new ReCover(this);
    SetInputLayer(1);
}

LoadingScene::~LoadingScene() = default;

void LoadingScene::OnTimer(int timerId) {
    switch (timerId) {
    case kLoadEvent:
        // Without a resource manager the list is skipped, but the guide is still read.
        if (ResourceManager *resources = GetApp()->GetResourceManager())
            resources->ParseResourcesFile(L"Res/resdb/resources2.xml");
        LoadStrategicGuide(L"Res/guide/guide.xml");
        break;
    case kReadyEvent:
        if (slider) slider->SetVisible(false);
        SetInputLayer(0);
        pressText->SetVisible(true);
        loadingText->SetVisible(false);
        pressText->OscillateAlpha(255, 150, 0.3f, 0);
        break;
    case kLeaveEvent:
        GetApp()->SetAppScreenState(1);
        GetApp()->SetScreenFadeFlag(true);
        mClosing = true;
        break;
    default:
        break;
    }
}

} // namespace Mire
