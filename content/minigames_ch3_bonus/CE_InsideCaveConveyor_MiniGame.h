// Mire::CE_InsideCaveConveyor_MiniGame: the spider-assembly conveyor behind the pipeline of the spider's
// cave ("CE-InsideCave-ConveyorMG", parent "CE-InsideCave-scene"). A frame travels past five stations;
// at each a plank brings two pieces up and a paw welds them on. The player turns each station's arrow and
// exchanges its pieces, then pulls the start lever: the run goes on only while the station just worked is
// set right, a wrong one resets all five. After the fifth the frame leaves and the game is won. The
// settings are scene variables; the scene owns its pieces through its layers. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <string>

namespace Mire {

class SceneLightMap;

class CE_InsideCaveConveyor_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kStations = 5, kReadyLamps = 8, kDoneLamps = 4;
    static constexpr int kPieces = 2, kArrows = 4, kPawPictures = 3, kFrameDetails = 2;
    // Button ids: the pieces 0 and 1, the arrows 10 to 13, the levers -1.
    static constexpr int kFirstArrow = 10, kLever = -1;
    // Events of a button's handler.
    static constexpr int kEnter = 0, kLeave = 1, kPress = 2, kPressOver = 3;

    class ActionObj;
    using ClickHandler = void (CE_InsideCaveConveyor_MiniGame::*)(ActionObj *);
    using EventHandler = void (CE_InsideCaveConveyor_MiniGame::*)(ActionObj *, int);

    // A clickable picture that calls the scene: a press blocks the input, plays the press look (event 2,
    // then 3 after 0.3 s) and calls the click handler, which gives the input back.
    class ActionObj : public MiniGameActionObj {
    public:
        ActionObj(CE_InsideCaveConveyor_MiniGame *game, int id, int station, bool active, ClickHandler onClick,
                  EventHandler onEvent);

        void SetActive(bool active, bool visible);
        // Place, size, layer and picture of the record, remembered as the button's home.
        void PlaceFromRecord(const SceneObjectRecord &record);

        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        int id;
        int station;
        CE_InsideCaveConveyor_MiniGame *game;
        ClickHandler clickHandler;
        EventHandler eventHandler;
        Vec2 homeSize, homePos;
    };

    // One station: its buttons, its plank with the plate and the two pieces, the welding paw and the
    // two details it puts on the frame; its animation runs on its own timers.
    class ConveyorPart : public BaseGameObj {
    public:
        ConveyorPart(CE_InsideCaveConveyor_MiniGame *game, int index, Vec2 waitPos, int startSwap, int startArrow,
                     int targetArrow);

        void SetArrow(int value, float seconds);
        void SetSwap(int value, float seconds);
        bool IsCorrect() const { return arrow == targetArrow && swap == 0; }
        void ResetStation(float seconds);
        void SetSolved(float seconds);
        void ShowPiecesBack();
        void Setup();
        void StartStation();
        void OnTimer(int timerId) override;

        ActionObj *Piece(int k) const { return buttons[size_t(k)].GetLive(); }
        ActionObj *Arrow(int k) const { return buttons[size_t(kPieces + k)].GetLive(); }
        AnimSprite *Detail(int k) const { return frameDetails[size_t(k)].GetLive(); }
        AnimSprite *Paw(int k) const { return pawFrames[size_t(k)].GetLive(); }

        int index;
        CE_InsideCaveConveyor_MiniGame *game;
        int arrow, swap, targetArrow, startSwap, startArrow;
        // Places 0 and 1 the pieces, 2 to 5 the arrows 10 to 13.
        std::array<ObjHandle<ActionObj>, kPieces + kArrows> buttons;
        ObjHandle<AnimSprite> plank, plate;
        Vec2 plankHome, waitPos, beltPos;
        std::array<ObjHandle<AnimSprite>, kPawPictures> pawFrames;
        std::array<ObjHandle<AnimSprite>, kFrameDetails> frameDetails;

    private:
        // The pieces in their own places (0) or in each other's (1), wherever the plank stands.
        void PlacePieces(int value);
        void FadePieces(int alpha, float seconds);
        void FadeDetails(int alpha, float seconds);
    };

    CE_InsideCaveConveyor_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SetLamps(bool ready, bool done, float seconds);
    void SaveState();
    void RestoreState();
    void BringFrameIn(float seconds);
    void StartRun();

    void OnResetClick(ActionObj *button);
    void OnStartClick(ActionObj *button);
    void OnArrowClick(ActionObj *button);
    void OnPieceClick(ActionObj *button);
    void OnButtonEvent(ActionObj *button, int event);

    ConveyorPart *Station(int i) const { return stations[size_t(i)].GetLive(); }
    ActionObj *GetResetButton() const { return resetButton.GetLive(); }
    ActionObj *GetStartButton() const { return startButton.GetLive(); }
    AnimSprite *GetFrame() const { return frame.GetLive(); }
    int GetStep() const { return step; }

private:
    BaseGameObj *TakeStationRecord(const std::string &id, const SceneObjectRecord &record);
    // Logs a record whose digits name no place of the game's fixed lists; the loader makes its picture.
    bool InRange(const std::string &id, int index, int size) const;
    ActionObj *MakeButton(const SceneObjectRecord &record, int id, int station, ClickHandler onClick);
    BaseGameObj *LoaderDefault(const std::string &id, const SceneObjectRecord &record);

    int step = 0;
    std::array<ObjHandle<ConveyorPart>, kStations> stations;
    std::array<ObjHandle<SceneLightMap>, kReadyLamps> readyLamps;
    std::array<ObjHandle<SceneLightMap>, kDoneLamps> doneLamps;
    ObjHandle<ActionObj> resetButton, startButton;
    ObjHandle<AnimSprite> resetCompanion;
    ObjHandle<SceneLightMap> hoverLight, wrongLight, wrongLight2, finalLight, spiderGlow;
    ObjHandle<AnimSprite> frame;
};

} // namespace Mire
