/*
 * Builds the visuals as scene objects that add themselves to a render layer in their constructors.
 * The arrow aims itself again at each update while its target object lives. The message box
 * creates its gears, text and skip button around itself, and a click on that button ends in
 * Tutorial::DisableAll. The blocker lays a huge mouse area over the scene and reports one press
 * for each time it is armed.
 */
#include "gameui/TutorialVisuals.h"

#include "objects/QuibScene.h"
#include "objects/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mire {

// ---- arrow ----

Tutorial::TutorialArrow::TutorialArrow(QuibScene *scene, float fromX, float fromY, float toX, float toY,
                                       float distance, int guiLayer, int objectLayer)
    : VertexAnimObj(scene) {
    scene->AddToRender(guiLayer, this);
    SetLayer(objectLayer);
    PlayAnimation(L"arrow", 0);
    mLooped = true;
    SetSize(139.5f, 65.25f);
    SetAlpha(255);
    mFromX = fromX, mFromY = fromY, mToX = toX, mToY = toY;
    mDistance = distance;
    Aim();
}

void Tutorial::TutorialArrow::Aim() {
    float dx = mToX - mFromX, dy = mToY - mFromY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points give no direction: the arrow points right rather than nowhere.
    if (length > 0) {
        dx /= length;
        dy /= length;
    } else {
        dx = 1, dy = 0;
    }
    // acos gives only 0 to 180 degrees, so the sign comes from the vertical order of the points:
    // from (0, 100) to (0, 0) it yields 90, which becomes -90. The clamp keeps a rounding error
    // just past 1 from producing NaN.
    float degrees = std::acos(std::clamp(dx, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    if (mFromY > mToY) degrees = -degrees;
    SetRotation(degrees);
    // The position is the arrow's centre, so half its width is added to the gap: width 139.5 and
    // distance 10 put the centre 79.75 before the to point.
    const float back = mWidth / 2 + mDistance;
    SetPos(mToX - dx * back, mToY - dy * back);
}

void Tutorial::TutorialArrow::UpdateTweens(float ticks) {
    VertexAnimObj::UpdateTweens(ticks);
    // Once the target is gone, the arrow stays aimed at the last point copied from it.
    if (BaseGameObj *target = mTarget.GetLive()) {
        mToX = target->mX;
        mToY = target->mY;
        Aim();
    }
}

// ---- message box ----

Tutorial::TutorialInfoDlg::TutorialInfoDlg(QuibScene *scene, float x, float y, const std::wstring &textKey,
                                           const std::wstring &captionKey, int guiLayer, int objectLayer)
    : AnimSpriteExt(scene) {
    // The snap switch is static and shared by all texts, so its earlier value is kept here and put
    // back at the end of the constructor.
    const bool snap = Text::sSnapToPixels;
    Text::sSnapToPixels = false;

    auto *gears = new VertexAnimObj(scene);
    gears->PlayAnimation(L"TYTORIAL2GEARS", 0);
    gears->ApplyAnimationBounds();
    gears->mFramesPerSecond = 20;
    gears->mLooped = true;
    scene->AddToRender(guiLayer, gears);
    gears->SetLayer(objectLayer + 1);
    mGears = gears;

    scene->AddToRender(guiLayer, this);
    SetLayer(objectLayer);
    SetStaticImageNarrow("IMAGE_helpsmall");
    SetPos(x, y);
    SetSize(486, 522);

    if (Text *caption = CreateDialogCaption(scene, guiLayer, this, 0.03f, -0.57f, captionKey))
        caption->SetLayer(objectLayer);

    auto *text = new TextML(scene);
    scene->AddToRender(guiLayer, text);
    text->SetLayer(objectLayer);
    text->SetSize(251.641f, 163);
    text->SetFont(L"FONT_Arial20ItalicsBrown", 16);
    text->mAlignment = 1;
    text->SetTextKey(textKey);
    text->mLineSpacing = 1.2f;
    text->mInheritAlphaOnly = true;
    text->AttachToParentAt(this, 0, -0.13f, false, false, true);
    text->SetVisible(false);
    mText = text;

    SetAlpha(0);

    if (ButtonWithText *skip =
            CreateDialogButton(this, x, y + 80, this, 0, guiLayer, 4, L"TT_SKIP_TUTORIAL_BTN")) {
        skip->SetLayer(objectLayer);
        mSkipButton = skip;
    }
    gears->AttachToParentAt(this, 0.058f, -0.08f, false, true, true);

    Text::sSnapToPixels = snap;
}

void Tutorial::TutorialInfoDlg::Draw(Graphics *g) {
    AnimSpriteExt::Draw(g);
    // The test is for equality, so later draws do not run OnMounted again.
    if (++mDrawCount == 2) OnMounted();
}

void Tutorial::TutorialInfoDlg::OnMounted() {
    if (TextML *text = mText.Get()) {
        text->SetSize(text->mWidth, text->GetWrappedHeight());
        text->SetVisible(true);
    }
}

void Tutorial::TutorialInfoDlg::OnButtonClick(BaseGameObj *) {
    Tutorial::DisableAll();
}

// ---- blocker ----

Tutorial::TutorialReCover::TutorialReCover(QuibScene *scene) : BaseGameObj(scene) {
    scene->AddToRender(0, this);
    // Centred on (512, 384), the area spans x from -4608 to 5632 and y from -3456 to 4224.
    Setup(1, 512, 384, 10240, 7680);
    SetMouseListener(this);
    SetMouseEnabled(true);
    SetMouseBlocking(true);
}

void Tutorial::TutorialReCover::OnTimer(int timerId) {
    if (timerId == 0) mArmed = true;
}

void Tutorial::TutorialReCover::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!mArmed || button != 0 || clickCount != 1) return;
    // Disarmed before the call, so a listener that arms the blocker again from inside the callback
    // is not overruled.
    mArmed = false;
    if (mListener) mListener->OnReCoverClicked(this);
}

} // namespace Mire
