// Mire::CE_WatchmasterWorkshop_MiniGame: the clockwork behind the big clock of the watchmaster's workshop
// ("CE-WatchmasterWorkshopMG", parent "CE-Watchmasters-workshop-scene"). Fifteen cogwheels of three colours
// stand on nineteen nodes of a track network: three columns of five (blue, red, green) joined by four
// junctions. The player drags a cogwheel along a track to a free neighbour; its lamp is lit while it stands
// on a node of its own colour. With all fifteen lit the catches break, the big cogwheel flies out and the
// clockwork is given. Each cogwheel's node is a scene variable, saved after every move; the scene owns the
// pieces through its layers. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <string>
#include <vector>

namespace Mire {

class SceneLightMap;

class CE_WatchmasterWorkshop_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kNodes = 19, kPieces = 15;
    // Node colours; a piece's colour is one of the three.
    static constexpr int kNoColour = 0, kBlue = 1, kRed = 2, kGreen = 3;
    // A drag that stays this close to the node picks no track; a piece this close to a track's end is there.
    static constexpr float kSnap = 7.0f;

    struct Node {
        float x = 0, y = 0;
        int colour = kNoColour;
        std::vector<int> neighbours; // in the order the tracks were linked
    };

    // A cogwheel on the track network. The piece itself is an invisible hit area the size of its cogwheel;
    // its cogwheel picture, its lamp and its dark lamp follow it. Pressed, it hands the mouse to its drag
    // cover, a full-scene catcher that follows the drag until the release.
    class CheckObj : public AnimSprite, public ObjMouseListener {
    public:
        enum State { kIdle = 0, kMoving = 1, kSettling = 2 };

        class ReCover : public BaseGameObj, public ObjMouseListener {
        public:
            explicit ReCover(CheckObj *piece);
            void OnMouseDrag(BaseGameObj *obj, float x, float y) override;
            void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
            bool IsInsidePiece(float x, float y) const;

        private:
            CheckObj *piece;
        };

        CheckObj(CE_WatchmasterWorkshop_MiniGame *game, int index, int colour, int startNode);

        void PlaceAt(int nodeIndex);
        void SetState(int newState);
        void SetLamp(bool on, float seconds);
        void Drag(float x, float y);
        void Release(float x, float y);

        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        AnimSprite *GetCogwheel() const { return cogwheel.GetLive(); }
        SceneLightMap *GetLamp() const;
        AnimSprite *GetUnlitLamp() const { return unlitLamp.GetLive(); }
        ReCover *GetDragCover() const { return dragCover.GetLive(); }

        CE_WatchmasterWorkshop_MiniGame *game;
        int index, colour, targetNode, startNode;
        int node, moveTarget = -1;
        int state = kIdle;
        bool lit = false;

    private:
        // The free neighbour whose direction lies closest to the drag's, the earlier track on a tie; -1
        // when every neighbour is taken.
        int ChooseTrack(float dx, float dy) const;
        void MoveAlongTrack(float x, float y);

        ObjHandle<AnimSprite> cogwheel;
        ObjHandle<SceneLightMap> lamp;
        ObjHandle<AnimSprite> unlitLamp;
        ObjHandle<ReCover> dragCover;
    };

    // The reset button: a press blocks the input, flashes the button in and out again and resets the
    // board; it glows while hovered.
    class ActionObj : public MiniGameBlinkButton {
    public:
        ActionObj(CE_WatchmasterWorkshop_MiniGame *game, Callback onClick);
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        ObjHandle<AnimSprite> pressPicture;
        bool placed = false;
    };

    CE_WatchmasterWorkshop_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void CheckWin(bool fromInit);
    void Reset(ActionObj *button);
    bool IsNodeOccupied(int nodeIndex) const;
    void LinkNodes(int a, int b);

    const std::vector<Node> &GetNodes() const { return nodes; }
    CheckObj *GetPiece(int k) const { return k >= 0 && k < kPieces ? pieces[size_t(k)].GetLive() : nullptr; }
    ActionObj *GetResetButton() const { return resetButton.GetLive(); }

private:
    // Every lamp as its piece's node asks; with force the lamps are set whatever they showed before.
    void UpdateLamps(float seconds, bool force);

    std::vector<Node> nodes;
    std::array<ObjHandle<CheckObj>, kPieces> pieces;
    ObjHandle<ActionObj> resetButton;
    ObjHandle<AnimSprite> blueLight;
};

} // namespace Mire
