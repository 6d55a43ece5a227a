// Mire::Chapter1_Museum: the museum hall ("CH1-Museum", parent "ch1-museum-street"). Jacob in his close-up
// (the web, the mechanical spider, the paper and the laboratory key), the laboratory door unlocked with the
// key, the store-room door opened by the insects game, and the glass case where the butterfly hatches for
// its pollen. Jacob's state, the game variable "JACOB_STATE", changes only through the setters here; the
// laboratory's recipe game moves him with the two that take no scene, while another scene is current.
// Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class Chapter1_Museum : public KeySceneBase {
public:
    // The case's regulator: dragged along its slanted track, it sets the lamp's light and the gauge's
    // needle; its drag surface covers the screen while the player holds it.
    class ButterflySlider : public AnimSprite, public ObjMouseListener {
    public:
        class ReCover : public BaseGameObj, public ObjMouseListener {
        public:
            ReCover(Chapter1_Museum *scene, ButterflySlider *slider);
            void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
            void OnMouseDrag(BaseGameObj *obj, float x, float y) override;
            void OnMouseEnter(BaseGameObj *obj) override;

            ButterflySlider *slider;
        };

        ButterflySlider(Chapter1_Museum *museum, const std::string &pictureId, float bottomX, float bottomY,
                        float width, float height, float topX, float topY);

        void UpdateTweens(float ticks) override;
        // The drag surface goes with its slider.
        void Destroy() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        void SetPosAndSave(float x, float y);
        void Disable();
        // Makes the slider draggable again (the case ready for the light).
        void EnableDrag();
        ReCover *GetReCover() const { return reCover.Get(); }

        // 0 with the slider at the bottom of its track, 1 at the top.
        static float GetLightLevel();
        // Degrees: -45 at the bottom, 205 at the top.
        static float GetArrowAngle();
        static float GetTargetAngle() { return 135.0f; }

        Chapter1_Museum *museum;
        float topX, topY, bottomX, bottomY;

    private:
        ObjHandle<ReCover> reCover;
    };

    Chapter1_Museum(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateCloseUpObject(const std::string &objectId, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologClosing(int id) override;

    void RefreshStoreRoomDoor();
    void RefreshLabDoor(float seconds, bool remark);
    void SetKeyPlaced();
    void SetKeyTurned();
    void RefreshJacob();
    void RefreshButterflies(float seconds, bool justOpened);

    static int GetJacobState();
    static void SetJacobState1(Chapter1_Museum *scene);
    static void SetJacobState2(Chapter1_Museum *scene);
    static void SetJacobState3(Chapter1_Museum *scene);
    static void SetJacobState4(Chapter1_Museum *scene);
    static void SetJacobState5(Chapter1_Museum *scene);
    // Jacob has gone to the laboratory: all six ingredients are in place there.
    static void SetJacobState6();
    // Jacob is back in the hall: the acid is brewed.
    static void SetJacobState7();

    static int GetButterflyState();
    static void SetButterflyState0(Chapter1_Museum *scene);
    static void SetButterflyState1(Chapter1_Museum *scene);
    static void SetButterflyState2(Chapter1_Museum *scene);
    static void SetButterflyState3(Chapter1_Museum *scene);
    static void SetButterflyState4(Chapter1_Museum *scene);
    static void SetButterflyState5(Chapter1_Museum *scene);
    static void SetButterflyState6(Chapter1_Museum *scene);

    // The needle angle last sent to the needle, and whether the alarm loops: both belong to this visit of
    // the hall, and a hall entered anew starts with the needle unsent and the alarm silent.
    float LastArrowTarget() const { return lastArrowTarget; }
    bool IsAlarmPlaying() const { return alarmPlaying; }

    VaoDoors *GetLaboratoryDoor() const { return laboratoryDoor.Get(); }
    VaoDoors *GetStoreRoomDoor() const { return storeRoomDoor.Get(); }
    CutSceneMonolog *GetMonolog() const;
    AnimSprite *GetJacob() const { return jacob.Get(); }

private:
    void ClickKeyhole();
    void ClickJacob();
    void StartMonolog(int number);
    // A movie of Jacob's close-up whose end closes the talk, or its phrase.
    void PlayTalkMovie(const char *id, bool wholeTalk);
    void ReleaseMovie(const char *id, float seconds, bool fade);
    void ClickCaseCatcher(const std::string &name);
    void Hatch();
    // The alarm loop fades out, when it plays.
    void StopAlarm();

    ObjHandle<VaoDoors> laboratoryDoor;
    ObjHandle<VaoDoors> storeRoomDoor;
    ObjHandle<CutSceneMonolog> currentMonolog;
    ObjHandle<AnimSprite> jacob;
    ScriptedPlays plays{this, true};
    float lastArrowTarget = -45.0f;
    bool alarmPlaying = false;
};

} // namespace Mire
