// Mire::CeContentDlgBase: the full-screen panel under the bonus-content menu and each of its screens.
// It lives in one GUI layer of the main-menu scene, covers the whole 1280 x 768 picture and takes the
// mouse from everything beneath it; it fades in as it is made and closes in one way (Close). Its
// pictures are owned children that fade with it. Mire::CeContentDlgBase::ExitBtn is the red exit button
// most screens share. The scene owns every object; main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/BaseGameObj.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class SceneLightMap;

class CeContentDlgBase : public BaseGameObj {
public:
    CeContentDlgBase(QuibScene *scene, int guiLayer);

    // The screen's own clean-up, run first by Close.
    virtual void OnClose() {}

    // OnClose; the input goes to GUI layer 3 at once and comes back to this screen's layer 0.4 s later;
    // the screen fades out over 0.3 s and is destroyed then.
    void Close();

    // An owned child in the screen's layer at the scene point, taking the screen's colour and alpha.
    AnimSprite *AddImageSprite(const std::wstring &pictureId, float x, float y, float width, float height);
    AnimSprite *AddAnimSprite(const std::wstring &animationId, float x, float y, float width, float height);
    // Places a button picture of the screen: in its layer at the scene point, owned by the screen and
    // taking its colour (with followTurning also its rotation, mirroring and visibility), with the
    // listener, blocking the mouse beneath it.
    void AddButton(AnimSprite *button, ObjMouseListener *listener, const std::wstring &pictureId, float x,
                   float y, float width, float height, bool followTurning);
    // An additive light map pulsing between the two alphas, owned by the screen without its colour, so
    // that the screen's clean-up fades it itself.
    SceneLightMap *AddLightMap(const std::wstring &pictureId, float x, float y, float width, float height,
                               int alphaA, int alphaB, float baseSeconds, float extraSeconds);

    // Copies a data file into the user's music or pictures folder and tells the player how it went with
    // a notice in GUI layer 3: the success text, or the failure text when the copy failed (the reason is
    // in the log, and a file already there is left as it was).
    enum class SaveFolder { Music, Pictures };
    static bool SaveCopyWithNotice(QuibScene *scene, SaveFolder folder, const std::wstring &source,
                                   const std::wstring &targetName, class InfoDlgListener *listener,
                                   const std::wstring &captionKey, const std::wstring &savedKey,
                                   const std::wstring &failedKey);

    class ExitBtn : public AnimSprite, public ObjMouseListener {
    public:
        explicit ExitBtn(CeContentDlgBase *screen);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        AnimSprite *GetLight() const { return light; }
        AnimSprite *GetLabel() const { return label; }

    private:
        CeContentDlgBase *screen;
        AnimSprite *light = nullptr;
        AnimSprite *label = nullptr;
    };

protected:
    // Owned by the screen at the child's present scene place.
    void Adopt(BaseGameObj *child, bool inheritRotation, bool inheritColor);

private:
    AnimSprite *AddSprite(float x, float y, float width, float height);
};

// Pauses each light (it keeps its alpha) and fades it to 0 over 0.3 s.
void DimLights(SceneLightMap *first, SceneLightMap *second);

} // namespace Mire
