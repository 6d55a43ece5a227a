// Mire::Chapter2_Cellar: the pharmacy's cellar ("CH2-Cellar", parent "CH2-Pharmacy"). Dark at first:
// every click in the dark asks for light; the flashlight hung on its hook plays a short skippable frame,
// after which a circle of light follows the pointer until the switch is found. Lit, the cellar gives the
// ink from behind two bottles, Morgana's picture from the body and the ice broken loose with the pick.
// Everything shown, the darkness included, is rebuilt from the scene's variables on every entry. Main
// thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class BaseGameObj;
class CutSceneMonolog;
class Sprite;

class Chapter2_Cellar : public KeySceneBase {
public:
    // Carries the light hole of the scene along with the pointer.
    class LightListnr : public ObjMouseListener {
    public:
        void OnMouseMove(BaseGameObj *obj, float x, float y) override;
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;
    };
    // Answers any press in the dark with the call for light.
    class ClickListnr : public ObjMouseListener {
    public:
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    };

    Chapter2_Cellar(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosing(int id) override;

    // Null: a step's refresh; the scene: the entry's, which builds the darkness while the light is off.
    void RefreshLight(HoGameScene *scene, float fadeSeconds);
    void BuildDarkness(HoGameScene *scene);
    void RefreshBottles(bool withRemark);
    void RefreshCorpse(bool withRemark);
    void RefreshIce(bool withRemark);

    // The circle of light, the area that moves it and the area that answers clicks in the dark; null
    // once gone.
    Sprite *GetLightHole() const;
    BaseGameObj *GetPointerTracker() const;
    BaseGameObj *GetDarkClickArea() const;
    CutSceneMonolog *GetMonolog() const;

private:
    void MoveLightHole(float x, float y);
    // The end of the flashlight's frame, by the movie's end or the frame's closing, whichever comes first.
    void FinishLamp();

    ObjHandle<Sprite> lightHole;
    ObjHandle<BaseGameObj> pointerTracker;
    ObjHandle<BaseGameObj> darkClickArea;
    ObjHandle<CutSceneMonolog> monolog;
    LightListnr lightListener;
    ClickListnr clickListener;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
