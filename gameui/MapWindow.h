// Mire::Map: the journal's second tab, a full-screen town map on which every open location of the current
// part of the story is a button that takes the player there; roads join pairs of open locations. The map
// states are game-wide variables "<id>_MAP_STATE" (0 closed, 1 open) that the content scenes switch
// through the static operations. Lives in its scene's GUI layer with its children; main thread only.
#pragma once

#include "gameui/JournalAndMapBtn.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class HoGameScene;
class SceneLightMap;

class Map : public AnimSprite, public JournalAndMapBtnListener {
public:
    class LocationBtn : public AnimSprite, public ObjMouseListener {
    public:
        LocationBtn(Map *map, const std::wstring &sceneId, int guiLayer, const std::wstring &imageId, float x,
                    float y, float width, float height);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        // The location the player stands in: grey and deaf.
        void SetCurrent();
        const std::wstring &GetSceneId() const { return mSceneId; }

    private:
        Map *mMap;
        std::wstring mSceneId;
    };

    Map(HoGameScene *scene, int guiLayer, float fadeSeconds);

    void OnTimer(int timerId) override;
    void OnTabClicked(JournalAndMapBtn *button) override;

    void BuildLocationButtons();
    void ShowTvPicture(const std::wstring &sceneId);
    void HideTvPicture();
    void GoToLocation(const std::wstring &sceneId);
    AnimSprite *GetTvPicture() const { return mTvPicture.Get(); }

    static void OpenLocation(const std::wstring &sceneId);
    static void CloseLocation(const std::wstring &sceneId);
    static bool GetLocationState(const std::wstring &sceneId);
    static void CloseTrainStationLocations();
    static void CloseChapter1And2Locations();
    // false remembers which museum locations are open and closes them all; true reopens those remembered.
    // Two calls with false in a row remember the closed states of the second.
    static void SetMuseumLocationsAvailable(bool available);
    static void SetInsideCaveLocationsAvailable(bool available);
    // The names the bonus-chapter scripts use (same sense: false closes).
    static void SetMuseumLocationsBlocked(bool available) { SetMuseumLocationsAvailable(available); }
    static void SetInsideCaveLocationsBlocked(bool available) { SetInsideCaveLocationsAvailable(available); }

private:
    HoGameScene *mHoScene;
    float mFadeSeconds;
    ObjHandle<JournalAndMapBtn> mMapTab, mJournalTab, mExitBtn;
    ObjHandle<AnimSprite> mTvPicture;
    ObjHandle<SceneLightMap> mLights[7]; // six lamps, then the TV noise
};

} // namespace Mire
