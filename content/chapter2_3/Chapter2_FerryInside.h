// Mire::Chapter2_FerryInside: the inside of the ferry ("CH2-FerryInside", parent "CH1-Ferry"). The water
// pumped out while the listing ferry rights itself; the engine cooled with ice; the net thrown over the
// swaying doll in a cut-scene, cut with the knife and the blank ticket taken; the ferry ticket punched and
// the valve lever pulled, which leads into the ferry's control panel; the search behind "CATHCER_HO"; and,
// once the panel is solved, the closing cut-scene at every visit and the way on to the moorage.
// Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VertexAnimObj;

class Chapter2_FerryInside : public KeySceneBase {
public:
    // A picture that sways in a figure of eight about where the scene file puts it; the ferry also lists
    // while water is aboard, and rolls its tilt animation forwards and backwards as it passes the level.
    class Ferry : public AnimSprite {
    public:
        // Sway modes: still, swaying and listing, swaying only.
        enum Mode { kStill = 0, kListing = 1, kSwaying = 2 };

        Ferry(QuibScene *scene, const std::string &id, const SceneObjectRecord &record);

        void Update(double t) override;

        void SetSwayMode(int mode) { this->mode = mode; }
        // The list runs down to nothing over that many seconds.
        void StartLevelling(float seconds);
        void SetTiltAnimation(VertexAnimObj *animation) { tilt = animation; }
        int GetSwayMode() const { return mode; }

        float baseX = 0, baseY = 0, baseRotation = 0;
        float swayAmplitude = 10.0f, rotationAmplitude = 0.5f, swaySpeed = 0.5f;
        float listX = 5.0f, listY = 18.0f, listRotation = -1.0f;
        float levelX = 0, levelY = 0, levelRotation = 0;
        bool levelling = false;

    private:
        int mode = kStill;
        ObjHandle<VertexAnimObj> tilt;
    };

    Chapter2_FerryInside(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshPump(float seconds);
    void RefreshNet(float seconds);
    void RefreshDoll(float seconds, bool withRemark);
    void RefreshEngine(float seconds, bool withRemark);
    void RefreshPuncher(float seconds, bool withRemark);

    Ferry *GetFerry() const { return ferry.GetLive(); }
    Ferry *GetDoll() const { return doll.GetLive(); }
    CutSceneMonolog *GetMonolog() const;

private:
    void StartFinalCutScene();
    void PumpingDone();
    void NetCut();
    void TicketPunched();
    void EngineCooled();
    void ValvePulled();
    void FinalCutSceneClosing();
    // The held item fades out while its use plays.
    void HideHeldItem();
    void KeepHeldItem();

    ObjHandle<CutSceneMonolog> monolog;
    ObjHandle<Ferry> ferry, doll;
    HostedMiniGame panelGame{"CH2-MGferry", "CATHCER_MG_FERRY"};
    ScriptedPlays plays{this, true};
};

} // namespace Mire
