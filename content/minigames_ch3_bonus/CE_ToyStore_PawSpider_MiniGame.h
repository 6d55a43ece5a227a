// Mire::CE_ToyStore_PawSpider_MiniGame: the machine of the toy store's mechanical spider
// ("CE-ToyStore-PawSpiderMG", parent "CE-ToyStore"). The paw template and the clockwork go into the
// machine first; then the spider's jointed leg (bones hanging from pivots) has to stand straight. Ten
// magnets in two rows pull the bones: each bone turns by the sum of the magnets' strengths (their
// distance from home) times a per-bone weight, signed by the magnet's row and polarity, and the leg is
// solved once every bone stands within 4 degrees of straight. One light button turns the selected
// two-pole magnet over, the other sends every magnet home. Magnets, items and the level counter are
// scene variables; the scene owns its pieces through its layers. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <vector>

namespace Mire {

class CE_ToyStore_PawSpider_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kMagnets = 10;
    // The level whose bones make the leg; the counter passes it once the leg stands.
    static constexpr int kLegLevel = 3;
    // A bone is aligned while it stands less than this many degrees off straight.
    static constexpr float kAlignedDegrees = 4.0f;
    // How far a magnet travels from home, pixels.
    static constexpr float kTravel = 80.0f;

    class MagnetDragger;

    // A magnet of the board: dragged along its travel it changes its strength (1.0 at home, 0.2 at the
    // far end); a two-pole magnet can be turned over, which reverses its pull.
    class Magnet : public MiniGameGlowPiece {
    public:
        Magnet(CE_ToyStore_PawSpider_MiniGame *game, const std::string &id, const SceneObjectRecord &record);

        void Update(double t) override;
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;

        // Stores the type; 0 to 3 also set the picture, its size and the turn of the type.
        void SetType(int value);
        void StartFlip(float seconds);
        void AnimateStrength(float target, float seconds);
        void Save() const;
        void Load();

        bool IsTwoPole() const { return type == 2 || type == 3; }
        // +1 or -1: the row's sign times the polarity's.
        float Sign() const;
        // Where a magnet of that strength stands, on the straight line from far (0) to home (1).
        Vec2 PlaceFor(float strengthValue) const;

        CE_ToyStore_PawSpider_MiniGame *game;
        int number;
        bool upperRow;
        Vec2 homePos, farPos;
        float strength = 1.0f;
        int type = 2;
        ObjHandle<Sprite> pointer;
        struct Flip {
            float stepSeconds = 0;
            Vec2 startPos, outPos;
            float savedStrength = 0, strengthDelta = 0;
            bool active = false;
        } flip;
        struct StrengthAnimation {
            float target = 0, delta = 0;
            bool active = false;
        } strengthAnimation;
    };

    // Takes every move and the release of a magnet being dragged, wherever the pointer goes: it covers
    // the screen on the layer above the board and takes the mouse only while a magnet is held.
    class MagnetDragger : public BaseGameObj, public ObjMouseListener {
    public:
        explicit MagnetDragger(CE_ToyStore_PawSpider_MiniGame *game);

        void Begin(Magnet *magnet);
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override;

        CE_ToyStore_PawSpider_MiniGame *game;
        ObjHandle<Magnet> target;
    };

    // A light button: kind 1 turns the selected magnet over, kind 2 sends every magnet home.
    class Valve : public Sprite, public ObjMouseListener {
    public:
        Valve(CE_ToyStore_PawSpider_MiniGame *game, const std::string &id, const SceneObjectRecord &record);

        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        CE_ToyStore_PawSpider_MiniGame *game;
        int kind;
    };

    // One bone of a leg: it turns about its pivot by its magnets' pull and carries its child's pivot
    // along; the child turns by its own magnets only.
    class Bone : public Sprite {
    public:
        Bone(CE_ToyStore_PawSpider_MiniGame *game, const std::string &id, const SceneObjectRecord &record);

        virtual void UpdateAngle(double t);
        void SetPivot(Vec2 scenePoint);
        void AddMagnet(Magnet *magnet, float weight);
        void InvertDirection() { direction = -direction; }
        void SetChild(Bone *bone);

        int group, index;
        Vec2 pivot;
        std::vector<float> weights;
        std::vector<ObjHandle<Magnet>> magnets;
        float maxAngle = 60.0f;
        float direction = 1.0f;
        ObjHandle<Bone> child;
        bool isRoot = true;
        bool aligned = false;
        Vec2 jointOffset;
    };

    // Covers the board until the paw template and the clockwork are in the machine.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(CE_ToyStore_PawSpider_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        CE_ToyStore_PawSpider_MiniGame *game;
    };

    CE_ToyStore_PawSpider_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnSceneUpdate(double sceneClock) override;
    void OnTimer(int timerId) override;
    void Skip() override;

    virtual void OnMagnetPressed(Magnet *magnet);
    virtual void OnMagnetDragged(Magnet *) {}
    virtual void OnMagnetReleased(Magnet *) {}
    virtual void OnLevelSolved();

    void RefreshVisualState(int level, float seconds);
    void ShowLevelSolved(int level);
    void OnValveAction(int kind);
    Magnet *FindMagnet(int number) const;
    Bone *FindBone(int group, int index) const;
    void ApplyLevelMagnetTypes(int level);
    void SaveMagnets();
    void LoadMagnets();
    void SlideMagnetsOut();
    void Win();

    // The level counter ("VisualStateTree").
    int GetLevelCounter() const;
    int GetCurrentLevel() const { return currentLevel; }
    // Once the leg stands (or the game is skipped) the board is the player's no more.
    bool IsSolved() const;
    const std::vector<ObjHandle<Magnet>> &GetMagnets() const { return magnets; }
    const std::vector<ObjHandle<Bone>> &GetBones() const { return bones; }
    Magnet *GetSelectedMagnet() const { return selectedMagnet.GetLive(); }
    MagnetDragger *GetDragger() const { return dragger.GetLive(); }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void SetLevelCounter(int level);
    void SetUpBones();
    // The items are in: the leg can be played.
    void StartPlayWhenReady();

    ObjHandle<MagnetDragger> dragger;
    int currentLevel = 0;
    std::vector<ObjHandle<Bone>> bones;
    std::vector<ObjHandle<Magnet>> magnets;
    bool checkSuspended = true;
    bool bonesFrozen = false;
    ObjHandle<Magnet> selectedMagnet;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
