/*
 * Runs one found object's farewell: press off, smoke, fade and growth, then a stroke and a sparkle
 * across its panel line. PlayFoundEffect starts it all and calls OnTimer(0) itself, so the find is
 * in the profile before the half-second timer 1 lets the scene drop the object from its line. The
 * caller sets slotRef beforehand, because both the line effects and that later update work through
 * it.
 */
#include "content/hidden_object/HidenObj.h"

#include "content/hidden_object/HidenSceneBaseParts.h"
#include "framework/MireGraphics.h"
#include "framework/MireProfile.h"
#include "objects/Text.h"
#include "platform/MireString.h"

using namespace Mire;

HidenObj::HidenObj(HidenSceneBase *scene, bool inContainerFlag)
    : AnimSprite(scene), owner(scene), inContainer(inContainerFlag) {}

HidenObj::~HidenObj() = default;

void HidenObj::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
}

void HidenObj::DrawDebug(Graphics *g) {
    if (!kDrawDebugOutlines || !g) return;
    g->PushState();
    g->SetColor(Color(0, 255, 0, 255));
    const Vec2 corners[4] = {LocalToScene(-1, -1), LocalToScene(1, -1), LocalToScene(1, 1),
                             LocalToScene(-1, 1)};
    for (int i = 0; i < 4; ++i)
        g->DrawLine(int(corners[i].x), int(corners[i].y), int(corners[(i + 1) % 4].x),
                    int(corners[(i + 1) % 4].y));
    g->PopState();
}

// The variable carries the object's id, so renaming an object in the scene file loses its stored
// lock.
static std::wstring ContainerKey(const HidenObj *obj) {
    return WidenString(obj->owner->GetObjectId(obj)) + L"_inContainer";
}

bool HidenObj::IsInClosedContainer() const {
    if (!inContainer) return false;
    return GetSceneVarBool(ContainerKey(this), true);
}

// The stored value means "still locked", so opening writes false.
void HidenObj::SetContainerOpen(bool open) {
    SetSceneVarBool(ContainerKey(this), !open);
}

void HidenObj::PlayFoundEffect(float tx, float ty) {
    SetMouseEnabled(false);
    targetPos = Vec2{tx, ty};
    new HidenSceneBase::SmokePaw(mScene, mX, mY);
    FadeTo(0, 1.0f, 0);
    SizeTo(1.0f, 0, mWidth * 1.2f, mHeight * 1.2f);
    // Called directly, not through the timer, so the early return below cannot skip storing the
    // find.
    OnTimer(0);
    SetTimer(0.5, 1);
    Text *text = slotRef ? slotRef->text.GetLive() : nullptr;
    if (!text) return;
    const float x = text->mX, y = text->mY, w = text->mWidth;
    // The text's x is its centre: at 410 with a width of 100 the sweep runs from 360 to 460.
    new HidenSceneBase::FireLine(mScene, 1.0f, 3.0f, x - w / 2, y, x + w / 2, y);
    if (MagicParticleEffect_ext *sweep =
            owner->CreateParticleEffectExtAt(L"hint_text", x - w / 2, y, 1, 0, 4)) {
        sweep->SlideTo(0, 1.0f, x + w / 2, y);
        sweep->StopAfter(1.0f);
        sweep->DestroyAfter(3.0);
    }
}

void HidenObj::OnTimer(int timerId) {
    if (timerId == 0) {
        // The find is stored before the completion check, so a completion that follows sees it.
        const int pass = owner->GetPassState();
        // For pass 3 this turns the listed value 7 into the found value 6.
        SetProfileInt(WidenString(owner->GetObjectId(this)), 2 * pass);
        owner->CheckAllFound();
    } else if (timerId == 1) {
        owner->ForgetFoundMember(this);
    }
}

namespace Mire {

HidenSceneBase::SmokePaw::SmokePaw(QuibScene *scene, float x, float y)
    : MagicParticleEffect(scene, L"give_up") {
    scene->AddToRender(4, this);
    Play();
    SetPos(x + 30, y - 20);
    DestroyAfter(5.0);
}

HidenSceneBase::FireLine::FireLine(QuibScene *scene, float revealSeconds, float fadeSeconds, float x1,
                                   float y1, float x2, float)
    : AnimSpriteExt(scene), mFadeSeconds(fadeSeconds) {
    scene->AddToRender(4, this);
    SetStaticImage(L"IMAGE_hidden_line");
    SetSize(148, 11);
    SetPos((x1 + x2) / 2, y1);
    SetCrop(0, 0, 0, 1);
    StartClipRightTween(revealSeconds + 0.1f, 1);
    // Event 0 completes the stroke and starts the fade, event 1 destroys it: with 1 and 3 seconds
    // it lives 4.
    BaseGameObj::SetTimer(revealSeconds, 0);
}

void HidenSceneBase::FireLine::OnTimer(int timerId) {
    if (timerId == 0) {
        SetCrop(0, 0, 1, 1);
        FadeTo(0, mFadeSeconds, 0);
        BaseGameObj::SetTimer(mFadeSeconds, 1);
    } else if (timerId == 1) {
        Destroy();
    }
}

} // namespace Mire
