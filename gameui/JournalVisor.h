// Mire::JournalVisor: one of the journal's two screens, a vertex-animated monitor that opens to offer a
// page's movie for replay (its play button and the movie preview appear once it has opened) and closes
// again on a page turn. A flickering light drives the alpha of its noise overlay. Lives in the journal's
// GUI layer as the journal's child; main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

class AnimSprite;
class JournalMovie;
class SceneLightMap;

class JournalVisor : public VertexAnimObj, public VertexAnimObjListener {
public:
    JournalVisor(QuibScene *scene, int guiLayer, bool left);

    // Opens the screen for the element (or none); the element stays hidden and deaf until it has opened.
    void Open(JournalMovie *element);
    void Close();

    void UpdateTweens(float ticks) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    bool IsOpening() const { return mOpening; }
    JournalMovie *GetElement() const { return mElement.Get(); }
    AnimSprite *GetPlayButton() const { return mPlayButton.Get(); }
    VertexAnimObj *GetNoise() const { return mNoise.Get(); }

private:
    // Plays the screen and its noise from where they stand, forward or backward.
    void PlayBoth(bool reverse);

    ObjHandle<SceneLightMap> mFlicker;
    ObjHandle<VertexAnimObj> mNoise;
    bool mOpening = false;
    ObjHandle<JournalMovie> mElement;
    ObjHandle<AnimSprite> mPlayButton;
};

} // namespace Mire
