// The visuals of a tutorial step, built by the teaching scenes' listeners when Mire::Tutorial shows a
// step and faded out when it hides it: Mire::Tutorial::TutorialArrow points from a point at a point or
// an object; Mire::Tutorial::TutorialInfoDlg is the message box whose skip button finishes the whole
// tutorial; Mire::Tutorial::TutorialReCover keeps clicks from everything beneath it. All are scene
// objects owned by the scene that built them; main thread only.
#pragma once

#include "gameui/ButtonWithText.h"
#include "gameui/Tutorial.h"
#include "objects/AnimSpriteExt.h"
#include "objects/ObjHandle.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

class TextML;

class Tutorial::TutorialArrow : public VertexAnimObj {
public:
    TutorialArrow(QuibScene *scene, float fromX, float fromY, float toX, float toY, float distance,
                  int guiLayer, int objectLayer);

    // The arrow points at the object from the next update on; the from point stays.
    void SetTargetObject(BaseGameObj *target) { mTarget = target; }
    // Turns the arrow along the line from the from point to the to point and puts its front end the
    // distance short of the to point.
    void Aim();
    void UpdateTweens(float ticks) override;

    float mFromX = 0, mFromY = 0, mToX = 0, mToY = 0;
    float mDistance = 0;

private:
    ObjHandle<BaseGameObj> mTarget;
};

class Tutorial::TutorialInfoDlg : public AnimSpriteExt, public ListenerBaseButton {
public:
    TutorialInfoDlg(QuibScene *scene, float x, float y, const std::wstring &textKey,
                    const std::wstring &captionKey, int guiLayer, int objectLayer);

    void Draw(Graphics *g) override;
    // On the second drawn frame: the text takes its wrapped height and shows.
    virtual void OnMounted();
    // The skip button finishes every step.
    void OnButtonClick(BaseGameObj *obj) override;

    TextML *GetText() const { return mText.Get(); }
    ButtonWithText *GetSkipButton() const { return mSkipButton.Get(); }
    VertexAnimObj *GetGears() const { return mGears.Get(); }

private:
    ObjHandle<TextML> mText;
    ObjHandle<ButtonWithText> mSkipButton;
    ObjHandle<VertexAnimObj> mGears;
    int mDrawCount = 0;
};

class Tutorial::TutorialReCover : public BaseGameObj, public ObjMouseListener {
public:
    class TutorialReCoverListener {
    public:
        virtual ~TutorialReCoverListener() = default;
        virtual void OnReCoverClicked(TutorialReCover *blocker) { (void)blocker; }
    };

    explicit TutorialReCover(QuibScene *scene);

    // Event 0 arms the blocker: its next left single press is reported once.
    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    TutorialReCoverListener *mListener = nullptr;
    bool mArmed = false;
};

} // namespace Mire
