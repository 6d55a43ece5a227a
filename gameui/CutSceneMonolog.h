// Mire::CutSceneMonolog: a short cut-scene of spoken phrases over the running scene. Black bands slide in,
// each phrase's text appears letter by letter in the lower band while the listener plays its voice, and
// the bands slide out again. The monologue plays no sound itself; it mutes the scene's channels while it
// runs and takes the scene's input. It lives in a GUI layer of its scene and destroys itself after
// closing: scenes keep an ObjHandle<CutSceneMonolog>, never a plain pointer. Main thread only.
#pragma once

#include "objects/AnimSpriteExt.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "objects/Text.h"

#include <string>
#include <vector>

namespace Mire {

class AnimSprite;
class CutSceneMonologListener;

// One phrase. An empty key (or a single blank) shows no text; a negative cue fires at the end; a negative
// text delay lays the letters out at once.
struct MonologPart {
    std::wstring textKey;
    float duration = 0;
    float cueTime = -1;
    bool clickable = false;
    float textDelay = -1;
};
using MonologParts = std::vector<MonologPart>;

void MakeMonologPart(MonologPart &out, const std::wstring &textKey, float duration, float cueTime,
                     bool clickable, float textDelay);

// The factories through which overlays make their scene elements, in this order.
class CreateObjectToVectorCallBack {
public:
    virtual ~CreateObjectToVectorCallBack() = default;
    virtual AnimSprite *CreateSpriteObject() { return nullptr; }
    virtual Text *CreateTextObject() { return nullptr; }
};

class CutSceneMonolog : public AnimSpriteExt, public ObjMouseListener, public CreateObjectToVectorCallBack {
public:
    // Untimed, every phrase waits for a click (or a skip). hideHud slides the journal, menu and hint
    // buttons away while it runs.
    CutSceneMonolog(QuibScene *scene, int guiLayer, int id, const MonologParts &parts,
                    CutSceneMonologListener *listener, bool timed, bool hideHud);

    // A click skips the whole monologue, and the skip text shows at every phrase.
    void AllowSkip();
    void EnableSkip() { AllowSkip(); }
    void ForceSkipText() { AllowSkip(); }
    // Closes the whole monologue now: the bands slide out and the listener hears the closing.
    void Skip();
    // The listener hears nothing more (it is going away); the monologue still closes as usual.
    void DetachListener() { mListener = nullptr; }
    // Ends the current phrase at the next update.
    void SkipPhrase();
    // Drops the phrases after the current one, which ends at the next update.
    void SkipToEnd();
    std::wstring GetCurrentPhraseKey() const;

    void ShowLetters();
    void FadeOutLetters();
    bool AreLettersShown() const;

    void UpdateTweens(float ticks) override;
    void OnNamedTimer(int timerId, const std::string &name) override;
    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    Text *CreateTextObject() override;

    class Letter : public Text {
    public:
        explicit Letter(QuibScene *scene) : Text(scene) {}
        void ScheduleAppear(float delay, float duration);
        void ShowNow(float duration);
        void FadeOut(float seconds);
        bool IsShown() const { return mShown; }
        void OnTimer(int timerId) override;

        float mAppearDuration = 0.2f;
        bool mShown = false;
        bool mFadingOut = false;
    };

    int GetId() const { return mId; }
    int GetPhraseIndex() const { return mPhrase; }
    Text *GetSkipText() const { return mSkipText.Get(); }
    AnimSprite *GetTopBand() const { return mTopBand.Get(); }
    AnimSprite *GetBottomBand() const { return mBottomBand.Get(); }
    const std::vector<ObjHandle<Letter>> &GetLetters() const { return mLetters; }

private:
    enum Event : int { kNextPhrase = 1, kPhraseEnd = 2, kCue = 800, kClosed = 801 };

    void CloseBands();
    void EndPhraseNow();
    void LayoutPhrase(const MonologPart &part);
    // One row of letters centred on x = 640 at the scene height y; returns its width.
    float LayoutLetters(const std::wstring &line, float y);
    void SlideHud(bool away);

    MonologParts mParts;
    int mPhrase = 0;
    int mId;
    CutSceneMonologListener *mListener;
    bool mTimed, mHideHud;
    bool mHudAway = false;
    bool mSkipAllowed = false;
    bool mStarted = false, mStartReported = false;
    bool mPhraseShowing = false, mPhraseClickable = false;
    bool mCueFired = false, mSkipPhraseRequest = false;
    bool mBandsClosing = false;
    int mPreviousInputLayer = 0;
    std::vector<ObjHandle<Letter>> mLetters;
    ObjHandle<AnimSprite> mTopBand, mBottomBand;
    ObjHandle<Text> mSkipText, mMeasure;
};

} // namespace Mire
