// Mire::MuseumMiniGame: the insect display case of the museum hall ("CH1-Museum-minigame-myzei", parent
// "CH1-Museum"). Once the ant, the mantis and the spider are put in, each is walked along its own track of
// way points, one edge at a time, into its compartment; with all three in, the game is solved. The
// insects' places are kept in "Insect-%d" scene variables. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // MiniGameSceneBase.h reads its tip text through a handle
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <memory>
#include <vector>

namespace Mire {

// The uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1) as {a3, a2, a1, a0}.
std::array<float, 4> CatmullRomCoefficients(float p0, float p1, float p2, float p3);
// The screen angle of to - from in degrees: 0 to the right, positive turning down.
float HeadingDegrees(const Vec2 &from, const Vec2 &to);
// The point at that distance from b in the direction of a (a negative distance goes away from a).
Vec2 PointTowards(const Vec2 &a, const Vec2 &b, float distance);

class MuseumMiniGame : public MiniGameSceneBase {
public:
    class ActionObj;
    class ApplyObj;
    class WayPoint;
    class TrackGraph;
    class InsectObj;
    class CatmullRomPath;

    static constexpr int kInsectCount = 3;
    static constexpr int kWayPointCount = 136;

    MuseumMiniGame(QuibApp *app, const std::string &parentSceneId);
    ~MuseumMiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SaveInsects();
    void LoadInsects();
    bool AreAllInsectsDone() const;
    bool AreAllInsectsPlaced() const;
    int CountPlacedInsects() const;
    void WalkInsectsToStart(float speed);
    void ResetInsects(float seconds);
    void OnResetPressed(ActionObj *button);
    void OnItemUsed(ApplyObj *spot);

    // The selection and the moves.
    void SelectInsect(InsectObj *insect);
    void OnWayPointClicked(WayPoint *point);
    // Blocks the crossings of every unfinished insect, then, with `shown`, greens the moves of the
    // selected insect.
    void ShowMoves(bool shown);
    // The insect's compartment pictures: closed shown (fading over the seconds) or open again.
    void ShowCompartment(int insect, bool closed, float closedSeconds, float openSeconds);

    TrackGraph &GetTrackGraph() const { return *graph; }
    InsectObj *GetInsect(int index) const { return insects[index]; }
    InsectObj *GetSelectedInsect() const { return selected; }
    WayPoint *GetClickedWayPoint() const { return clicked; }
    AnimSprite *GetDotTemplate() const { return dotTemplate.GetLive(); }
    AnimSprite *GetClosedPicture(int insect) const { return closedPictures[insect].GetLive(); }
    AnimSprite *GetOpenPicture(int insect) const { return openPictures[insect].GetLive(); }
    ActionObj *GetResetButton() const { return resetButton; }
    CatmullRomPath &GetPath() const { return *path; }

private:
    std::unique_ptr<TrackGraph> graph;
    std::array<InsectObj *, kInsectCount> insects{};
    std::array<ObjHandle<AnimSprite>, kInsectCount> closedPictures, openPictures;
    ObjHandle<AnimSprite> dotTemplate, resetPressed;
    ActionObj *resetButton = nullptr;
    std::unique_ptr<CatmullRomPath> path;
    InsectObj *selected = nullptr;
    WayPoint *clicked = nullptr;
};

class MuseumMiniGame::ActionObj : public MiniGameActionObj {
public:
    ActionObj(void (MuseumMiniGame::*callback)(ActionObj *), MuseumMiniGame *game, int adjustment);
};

class MuseumMiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(MuseumMiniGame *game);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    MuseumMiniGame *const game;
};

class MuseumMiniGame::WayPoint : public AnimSprite, public ObjMouseListener {
public:
    WayPoint(int index, MuseumMiniGame *game);
    void SetActive(bool active);

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    MuseumMiniGame *const game;
    const int index;
    std::vector<WayPoint *> neighbours;
    std::array<int, 2> links{-1, -1};
    bool blocked = false;
    bool active = false;
    bool tailSide = false;
};

// The three tracks' way points, their edges and the crossings between tracks. Owned by the scene; the
// way points are scene objects.
class MuseumMiniGame::TrackGraph {
public:
    explicit TrackGraph(MuseumMiniGame *game) : game(game) {}
    // The way points, edges and crossing links of the case.
    void Build();

    void AddWayPoint(int index);
    void Connect(int a, int b);
    void AddCrossing(int index, int link);
    void SetCrossingsBlocked(int a, int b, bool blocked);
    void ActivateNeighbours(int index, bool tailSide);
    void ResetWayPoints();
    WayPoint *Get(int index) const;
    const std::vector<WayPoint *> &GetWayPoints() const { return wayPoints; }

private:
    MuseumMiniGame *game;
    std::vector<WayPoint *> wayPoints;
};

class MuseumMiniGame::InsectObj : public AnimSprite, public MiniGameCursorListener {
public:
    InsectObj(int index, MuseumMiniGame *game);

    void SetHead(int wayPoint);
    void FadeWithStep(int alpha, float seconds);
    BaseGameObj *ApplyRecord(const SceneObjectRecord &record);
    void ResetHome(float seconds);
    // The step sprite follows the body from now on (at the insect's final place).
    void AttachStep();
    void BlockCrossings(bool blocked);

    void UpdateTweens(float ticks) override;
    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    MuseumMiniGame *const game;
    const int index;
    AnimSprite *step = nullptr;
    WayPoint *head = nullptr;
    WayPoint *tail = nullptr;
    bool facing = true;
    bool backward = false;
    bool swinging = false;
    bool gliding = false;
    bool restart = false;
    bool finished = false;
    float clock = 0, duration = 0;
    float radius = 0;
    Vec2 pivot;
    float swingFrom = 0, swingTo = 0, swingAngle = 0;
    float heading = 0;
    Vec2 pathPoint;
    Vec2 home;
};

class MuseumMiniGame::CatmullRomPath {
public:
    void Clear();
    void Add(const Vec2 &point) { points.push_back(point); }
    void BuildSegment();
    Vec2 Evaluate(float t) const;

    std::vector<Vec2> points;
    std::array<float, 4> xs{}, ys{};
    int segment = 0;
};

} // namespace Mire
