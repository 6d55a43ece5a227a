// Mire::JournalAndMapBtn: the tab buttons ("journal", "map") and the exit button of the journal and map
// screens, a picture with a hover picture and a caption, reporting left single clicks to the screen
// through Mire::JournalAndMapBtnListener. Lives in its scene's layers; main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class JournalAndMapBtn;
class Text;

class JournalAndMapBtnListener {
public:
    virtual ~JournalAndMapBtnListener() = default;
    virtual void OnTabClicked(JournalAndMapBtn *button) { (void)button; }
};

class JournalAndMapBtn : public AnimSprite, public ObjMouseListener {
public:
    // An empty caption key leaves the caption empty.
    JournalAndMapBtn(QuibScene *scene, int guiLayer, JournalAndMapBtnListener *listener, float x, float y,
                     float width, float height, const std::string &imageId, const std::string &hoverImageId,
                     const std::wstring &captionKey);

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    // Marks the tab of the screen that is showing: dimmed and deaf to the mouse.
    void SetCurrentTab();
    Text *GetCaption() const { return mCaption.Get(); }

private:
    std::string mImageId, mHoverImageId;
    JournalAndMapBtnListener *mListener;
    ObjHandle<Text> mCaption;
};

} // namespace Mire
