// Mire::Chapter1_InsideTrainStation: the station hall ("CH1-InsideTrainStation", parent "CH1-Platform").
// The lever in the switch raises the lift and opens the way to the clocks; the coin in the candy machine
// drops the pouch the plates need; the nail file opens the cash window with the journal and the coin
// behind it; after the plates the shelf opens with the platform's key and holds the letter and the clock
// hand; after the clocks the door swings open once and leads on to the square. Its six close-ups are
// operations of the same class. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class VaoDoors;
class VertexAnimObj;

class Chapter1_InsideTrainStation : public KeySceneBase {
public:
    // The exit frame of the lever close-up: lit while hovered, a click closes the close-up. It answers
    // only while its close-up is the open one.
    class FrameAnimSprite : public AnimSprite, public ObjMouseListener {
    public:
        explicit FrameAnimSprite(Chapter1_InsideTrainStation *scene);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        std::string closeUpId;
        Chapter1_InsideTrainStation *ownerScene;

    private:
        bool IsOwnCloseUpOpen() const;
    };

    Chapter1_InsideTrainStation(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    BaseGameObj *CreateCloseUpObject(const std::string &objectId, const SceneObjectRecord &record) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;

    virtual void RefreshCloseUp(std::string closeUpId);
    virtual void RefreshScene();

    VaoDoors *GetDoors() const { return doors.GetLive(); }
    VertexAnimObj *GetCoinAnim() const { return coinAnim.GetLive(); }
    VertexAnimObj *GetCandyMachineAnim() const { return candyMachineAnim.GetLive(); }
    VertexAnimObj *GetPilochkaAnim() const { return pilochkaAnim.GetLive(); }

private:
    // A vertex animation of the scene on object layer 5, a child of the main-scene object, playing.
    VertexAnimObj *MakeAnimation(const wchar_t *name, int depth, const std::string &parentId);
    // The journal's and the letter's text on their page.
    void AddPageText(const std::string &pageId, const wchar_t *textKey, float size, float x, float y);
    void CloseOpenCloseUp(float seconds);

    ObjHandle<VertexAnimObj> coinAnim, candyMachineAnim, pilochkaAnim;
    ObjHandle<VaoDoors> doors;
    HostedMiniGame boxes, clocks;
};

} // namespace Mire
