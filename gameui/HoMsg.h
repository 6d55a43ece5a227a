// Mire::HoMsg: the heroine's remark strip, a dark band across the top of the screen with one wrapped
// line or more of text. Every playable scene builds one; the strip built last is the current one and the
// static operations address it (nothing happens while there is none). The band and its text belong to
// the scene's layers; main thread only.
#pragma once

#include "objects/Sprite.h"

#include <string>

namespace Mire {

class TextML;

class HoMsg : public Sprite {
public:
    explicit HoMsg(QuibScene *scene);
    ~HoMsg() override;

    void OnTimer(int timerId) override;

    // Shows the remark of the text key after the delay in seconds (at once when not positive); a
    // pending hide or delayed remark is dropped.
    static void ShowMessage(const std::wstring &textKey, float delay);
    static void ShowText(const std::wstring &textKey, float delay) { ShowMessage(textKey, delay); }
    // In any mode but casual the remark is "NO_CASUAL_WRONG_ITEM1".
    static void ShowWrongItemRemark(const std::wstring &textKey, float delay);
    // Fades the remark out 0.3 s later; a delayed remark still waiting stays due.
    static void HideMessage();

    static HoMsg *GetCurrent();
    TextML *GetTextObject() const { return mText.Get(); }
    // The text key of the remark that appeared last, and how many remarks this strip has shown.
    const std::wstring &GetShownKey() const { return mShownKey; }
    int GetShownCount() const { return mShownCount; }

private:
    enum Step { kStepHide = 0, kStepShow = 2 };
    void Show(const std::wstring &textKey, float delay);
    void FitBand();

    ObjHandle<TextML> mText;
    std::wstring mPendingKey, mShownKey;
    int mShownCount = 0;
};

} // namespace Mire
