/*
 * Builds a monitor from four parts placed together: the screen itself, a play button, a flicker
 * light and a noise overlay. Open runs the screen's animation forward, and its end callback then
 * fades in the play button and the movie element and lets the element take the mouse. Close runs
 * the same animation backward with mOpening already cleared, so the end of a closing run reveals
 * nothing. The parts are held by handles and tested before each use.
 */
#include "gameui/JournalVisor.h"

#include "gameui/JournalWindow.h"
#include "objects/AnimSprite.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

constexpr float kAppearSeconds = 0.25f;

// Turns the child's scene position into the parent's local one, so the child stays where it was
// placed. Its position must be set before this call.
void AttachHere(BaseGameObj *child, BaseGameObj *parent) {
    const Vec2 place = parent->SceneToLocal(child->mX, child->mY);
    child->AttachToParentAt(parent, place.x, place.y, false, true, true);
}

} // namespace

JournalVisor::JournalVisor(QuibScene *scene, int guiLayer, bool left) : VertexAnimObj(scene) {
    SetListener(this);
    scene->AddToRender(guiLayer, this);
    PlayAnimation(left ? L"EkranL" : L"EkranR", 0);
    ApplyAnimationBounds();
    Stop(false);

    auto *play = new AnimSprite(scene);
    scene->AddToRender(guiLayer, play);
    play->SetStaticImageNarrow(left ? "IMAGE_journal_play-left_f" : "IMAGE_journal_play-right_f");
    play->Setup(0, left ? 406.0f : 876.0f, left ? 274.0f : 272.0f, 140, 140);
    AttachHere(play, this);
    play->SetAlpha(0);
    mPlayButton = play;

    auto *flicker = new SceneLightMap(scene);
    flicker->SetFlicker(255, 20, false);
    scene->AddToRender(guiLayer, flicker);
    // The light has no size and no image of its own; it is kept for its changing alpha, which
    // UpdateTweens copies to the noise.
    flicker->Setup(0, mX, mY, 0, 0);
    AttachHere(flicker, this);
    mFlicker = flicker;

    auto *noise = new VertexAnimObj(scene);
    scene->AddToRender(guiLayer, noise);
    noise->PlayAnimation(left ? L"EkranLPomehi" : L"EkranRPomehi", 0);
    noise->ApplyAnimationBounds();
    AttachHere(noise, this);
    mNoise = noise;
}

void JournalVisor::PlayBoth(bool reverse) {
    for (VertexAnimObj *obj : {static_cast<VertexAnimObj *>(this), mNoise.Get()}) {
        if (!obj) continue;
        obj->mReverse = reverse;
        // Starting from the current frame lets a screen that is reversed halfway go back from
        // there without a jump.
        if (!obj->GetAnimationName().empty()) obj->Play(obj->mFrame);
    }
}

void JournalVisor::Open(JournalMovie *element) {
    mOpening = true;
    mElement = element;
    if (element) {
        element->SetAlpha(0);
        element->SetMouseEnabled(false);
        element->SetPlayButton(mPlayButton.Get());
    }
    PlayBoth(false);
    // A screen without its animation (missing from the data) counts as open at once, so the movie stays
    // reachable.
    if (!IsPlaying()) OnVertexAnimEnd(this);
}

void JournalVisor::Close() {
    mElement = nullptr;
    mOpening = false;
    PlayBoth(true);
    if (AnimSprite *play = mPlayButton.Get()) play->SetAlpha(0);
}

void JournalVisor::OnVertexAnimEnd(VertexAnimObj *) {
    if (!mOpening) return;
    mOpening = false;
    if (AnimSprite *play = mPlayButton.Get()) play->FadeTo(255, kAppearSeconds, 0);
    if (JournalMovie *element = mElement.Get()) {
        mScene->BringToFront(element);
        element->FadeTo(255, kAppearSeconds, 0);
        element->SetMouseEnabled(true);
    }
}

// The order of the list is the stacking order: each call moves its object in front of the earlier
// ones, so the noise ends up over the preview and the play button.
void JournalVisor::UpdateTweens(float ticks) {
    VertexAnimObj::UpdateTweens(ticks);
    // The screen and what it shows stay above the page elements built after them.
    for (BaseGameObj *obj :
         {static_cast<BaseGameObj *>(this), static_cast<BaseGameObj *>(mElement.Get()),
          static_cast<BaseGameObj *>(mPlayButton.Get()), static_cast<BaseGameObj *>(mNoise.Get())})
        if (obj) mScene->BringToFront(obj);
    if (VertexAnimObj *noise = mNoise.Get())
        if (SceneLightMap *flicker = mFlicker.Get()) noise->SetAlpha(flicker->mAlpha);
}

} // namespace Mire
