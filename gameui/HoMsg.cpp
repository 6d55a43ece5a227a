/*
 * Shows one remark at a time as a dark band with text, both starting transparent. Show stores the
 * key and either waits on a timer or runs the show step directly; that step fades both in and fits
 * the band to the text. Hiding is a timer step of its own.
 */
#include "gameui/HoMsg.h"

#include "gameui/HardMode.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"

namespace Mire {

namespace {
ObjHandle<HoMsg> gCurrentStrip;
} // namespace

HoMsg::HoMsg(QuibScene *scene) : Sprite(scene) {
    scene->AddToRender(4, this);
    Setup(0, 640, 16, 1280, 32);
    SetImage(L"IMAGE_FG_BLACK");
    SetAlpha(0);

    auto *text = new TextML(scene);
    scene->AddToRender(4, text);
    text->Setup(0, 640, 32, 1024, 64);
    text->SetFont(L"FONT_VANI24", -1);
    text->mAlignment = 1;
    text->SetAlpha(0);
    mText = text;
    gCurrentStrip = this;
}

HoMsg::~HoMsg() = default;

HoMsg *HoMsg::GetCurrent() {
    return gCurrentStrip.GetLive();
}

void HoMsg::Show(const std::wstring &textKey, float delay) {
    KillAllTimers();
    // The text turns transparent before its key changes, so the new wording isn't seen during the
    // delay.
    if (TextML *text = mText.GetLive()) {
        text->SetAlpha(0);
        text->SetTextKey(textKey);
    }
    mPendingKey = textKey;
    if (delay > 0)
        SetTimer(delay, kStepShow);
    else
        OnTimer(kStepShow);
}

void HoMsg::OnTimer(int timerId) {
    TextML *text = mText.GetLive();
    if (timerId == kStepHide) {
        if (text) text->FadeTo(0, 0.1f, 0);
        FadeTo(0, 0.1f, 0);
    } else if (timerId == kStepShow) {
        if (text) text->FadeTo(255, 0.3f, 0);
        FadeTo(160, 0.3f, 0);
        FitBand();
        // Recorded only now, so a remark dropped during its delay isn't counted as shown.
        mShownKey = mPendingKey;
        ++mShownCount;
    }
}

// The band grows downwards from the top edge with longer remarks.
void HoMsg::FitBand() {
    TextML *text = mText.GetLive();
    if (!text) return;
    // A wrapped height of 50 gives a band 60 high centred at y 30, which keeps its top edge at 0.
    const float height = text->GetWrappedHeight() + 10;
    SetSize(mWidth, height);
    SetPos(mX, height / 2);
}

void HoMsg::ShowMessage(const std::wstring &textKey, float delay) {
    if (HoMsg *strip = GetCurrent()) strip->Show(textKey, delay);
}

void HoMsg::ShowWrongItemRemark(const std::wstring &textKey, float delay) {
    ShowMessage(HardMode::GetMode() == kGameModeCasual ? textKey : L"NO_CASUAL_WRONG_ITEM1", delay);
}

void HoMsg::HideMessage() {
    // Only the hide is scheduled: a remark still waiting for its delay (a click during the wait) comes.
    if (HoMsg *strip = GetCurrent()) strip->SetTimer(0.3, kStepHide);
}

} // namespace Mire
