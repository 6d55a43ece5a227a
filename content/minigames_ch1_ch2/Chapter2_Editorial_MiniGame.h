// Mire::Chapter2_Editorial_MiniGame: the type-setting machine of the editorial office
// ("CH2-Editorial-Office-Minigame-typography", parent "CH2-EditorialOffice"). A red ball put in rolls
// into disc 7; seven linked discs are turned with the pointer, and the ball crosses to a neighbour whose
// hole lines up with its own: downwards towards disc 7, which drops it out, upwards towards disc 1,
// whose latch lets it out and wins. Disc angles and the ball's disc are kept in scene variables. Main
// thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <vector>

namespace Mire {

class Chapter2_Editorial_MiniGame : public MiniGameSceneBase {
public:
    // One disc with a hole; the ball in the hole turns with it.
    class Circle : public MiniGamePiece {
    public:
        struct LinkedDisc {
            Circle *disc;
            float ratio;
            float base = 0; // the linked disc's rotation when the grab began
        };

        Circle(Chapter2_Editorial_MiniGame *game, const SceneObjectRecord &record);

        // A turns B by r, B turns A by 1 / r.
        static void Link(Circle *a, Circle *b, float ratio);
        void SetAngle(float degrees);
        void TurnTo(float degrees, float seconds);
        void TurnAndCheck(float degrees, float sweep);
        void ShowBall(float seconds);
        void HideBall(float seconds);
        void TakeBall();
        // Hands the ball on to a neighbour whose hole lines up, or lets it out of the machine.
        void CheckPass(float sweep);
        void PassBall(Circle *to, float speed);
        void DropBall();
        void ReleaseBall();
        void BeginTurn(float turnSpeed);
        void EndTurn();

        void OnTimer(int timerId) override;
        void OnRotateDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        Chapter2_Editorial_MiniGame *game;
        int number = 0;
        bool holdsBall = false;
        Sprite *holeBall = nullptr; // owned by the disc
        Sprite *freeBall = nullptr; // owned by the scene
        float startAngle = 0;
        float savedAngle = 0;
        std::vector<LinkedDisc> links;
        bool turning = false;
        float speed = 0;
    };

    // Turns the grabbed disc and its linked discs with the pointer; clicks pass through it otherwise.
    class MainRotor : public BaseGameObj, public ObjMouseListener {
    public:
        MainRotor(Chapter2_Editorial_MiniGame *game);
        void Grab(Circle *disc, float x, float y);
        void Release();
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;

        Chapter2_Editorial_MiniGame *game;
        float startAngle = 0, discStartRotation = 0, lastAngle = 0;
        int turns = 0;
        Circle *held = nullptr;
        float pressX = 0, pressY = 0;
    };

    // The ball rolling in at the top, with the cork of the inlet.
    class Ball : public Sprite {
    public:
        Ball(Chapter2_Editorial_MiniGame *game, const SceneObjectRecord &record);
        void SetCork(AnimSprite *cork);
        void Start();
        void OnTimer(int timerId) override;

        struct Keyframe {
            float x, y, width, height, seconds;
            int alpha;
        };
        Chapter2_Editorial_MiniGame *game;
        int keyframe = 0;
        AnimSprite *cork = nullptr;
        Vec2 corkClosed, corkOpen;
    };

    // Brings the discs back to their start and the ball in again.
    class ResetValve : public MiniGameGlowPiece {
    public:
        ResetValve(Chapter2_Editorial_MiniGame *game, const SceneObjectRecord &record);
        void OnMoveDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter2_Editorial_MiniGame *game;
        Vec2 home, homeSize;
    };

    // Where the red ball goes in; gone once it has.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter2_Editorial_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        Chapter2_Editorial_MiniGame *game;
    };

    Chapter2_Editorial_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    Circle *FindDisc(int number) const;
    void SaveState();
    void LoadState();
    void OnBallArrived();
    void ReturnDiscs();
    void ResetPuzzle();
    void FinishGame(float delay);

    const std::vector<Circle *> &GetDiscs() const { return discs; }
    Ball *GetBall() const { return ball; }
    MainRotor *GetRotor() const { return rotor; }
    ResetValve *GetResetValve() const { return resetValve; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    Ball *ball = nullptr;
    std::vector<Circle *> discs;
    MainRotor *rotor = nullptr;
    ResetValve *resetValve = nullptr;
    ObjHandle<ApplyObj> applyObj;
    // The latch has let the ball out: the win runs to its own leave.
    bool finishing = false;
};

} // namespace Mire
