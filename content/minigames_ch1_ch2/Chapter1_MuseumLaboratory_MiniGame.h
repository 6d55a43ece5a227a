// Mire::Chapter1_MuseumLaboratory_MiniGame: the laboratory's recipe table ("CH1-laboratory-Minigame-vehicle",
// parent "CH1-Museum-Laboratory"), played in two visits. First six ingredients are put on the table, which
// sends Jacob to the laboratory (his story state 6) and the scene back to the laboratory. Then seven steps
// are brewed in a fixed order out of nine possible ones; a wrong step while a burner burns boils over and
// undoes every step taken. The finished liquid runs through the valve into the cup, and the cup taken is
// "JAKOBACID" (Jacob's state 7). Each step taken is kept in a scene flag, so a later visit rebuilds the
// steps. The pieces are scene objects owned by the scene; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <vector>

namespace Mire {

class MagicParticleEffect;
class VertexAnimObj;

class Chapter1_MuseumLaboratory_MiniGame : public MiniGameSceneBase {
public:
    class ApplyObj;
    class ActiveObj;
    class ActiveButton;
    class ActiveSpoon;
    class ActiveCatcher;
    class InteractiveCatcher;

    static constexpr int kStepCount = 9;
    static constexpr int kRecipeLength = 7;
    // Yellow burner, small spoon of moss, sugar, violet burner, feather, big spoon of pollen, red burner.
    static const std::array<int, kRecipeLength> kRecipe;

    // What the steps taken so far say of the brew: a wrong entry, a right beginning, or the whole recipe.
    enum class Verdict { Wrong, Partial, Complete };
    // The steps compared with the recipe entry by entry from the first, over at most its length.
    static Verdict JudgeSteps(const std::vector<int> &played);
    // The steps whose flags are set, in the order a later visit rebuilds them: the recipe's order, then
    // the two steps that never belong to it.
    static std::vector<int> StepsFromFlags(const std::array<bool, kStepCount> &flags);
    // The scene flag that keeps the step (0..8).
    static const wchar_t *StepFlag(int step);

    // The pieces, burners, valve and target areas by what they are.
    enum Piece { kBigSpoon, kSmallSpoon, kSugar, kFeather, kRedBurner, kYellowBurner, kVioletBurner, kValve };
    enum Area { kMossJar, kPollenJar, kPot, kCup };

    Chapter1_MuseumLaboratory_MiniGame(QuibApp *app, const std::string &parentSceneId);
    ~Chapter1_MuseumLaboratory_MiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;
    void OnCongratulationClosed(std::wstring itemId) override;
    void OnItemAdded(std::wstring itemId) override;

    void RefreshAcid();
    void ResetRecipe();
    void CheckRecipe();
    bool IsAnyBurnerOn() const;
    void SaveStepFlags();
    void RestoreSteps();

    const std::vector<int> &GetPlayedSteps() const { return playedSteps; }
    bool IsAcidTaken() const { return acidTaken; }
    bool IsSkipMode() const { return skipMode; }
    InteractiveCatcher *GetCarrier() const { return carrier; }
    ApplyObj *GetApplyObj() const;
    ActiveObj *GetPiece(Piece piece) const;
    ActiveButton *GetButton(Piece piece) const;
    ActiveCatcher *GetArea(Area area) const;

private:
    friend class ApplyObj;
    friend class ActiveObj;
    friend class ActiveButton;
    friend class ActiveCatcher;
    friend class InteractiveCatcher;

    enum Effect { kFire1, kFire2, kFire3, kSteam, kBoil, kSparks, kWrong, kEffectCount };

    void PlayEffect(Effect effect);
    void StopEffect(Effect effect);
    // The flask's water in the colour a burner heats it to (0.25 s).
    void ColourWater(Piece burner);
    // The step events 0 to 8 and the ends of their animations.
    void RunStep(int step);
    void EndStepAnimation(int step, int event);
    // A vertex animation attached to the background, started from its first frame.
    VertexAnimObj *MakeStepAnimation(const wchar_t *name, int layer);
    void TakeCup();
    void LeaveAfterEnd();

    std::vector<int> playedSteps;
    bool acidTaken = false;
    bool cupClicked = false;
    bool skipMode = false;
    InteractiveCatcher *carrier = nullptr;
    std::array<ActiveObj *, kValve + 1> pieces{};
    std::array<ActiveCatcher *, kCup + 1> areas{};
    std::array<ObjHandle<VertexAnimObj>, kStepCount> stepAnimations;
    ObjHandle<VertexAnimObj> liquid;
    ObjHandle<AnimSprite> cupAnimation;
    std::array<ObjHandle<MagicParticleEffect>, kEffectCount> effects;
    ObjHandle<ApplyObj> applyObj;
};

// Where the six ingredients are used: lies over the table until all of them are in.
class Chapter1_MuseumLaboratory_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter1_MuseumLaboratory_MiniGame *game);
    // Shows what lies on the table; returns how many ingredients do (0..6). With all six, ends the stage.
    int RefreshIngredients();
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    Chapter1_MuseumLaboratory_MiniGame *const game;
};

// A piece the player carries (the sugar, the feather; the spoons and buttons derive from it).
class Chapter1_MuseumLaboratory_MiniGame::ActiveObj : public AnimSprite, public MiniGameCursorListener {
public:
    ActiveObj(Chapter1_MuseumLaboratory_MiniGame *game, Piece kind, const SceneObjectRecord &record);

    // Used: out of play and hidden; not used: home again and shown.
    virtual void SetUsed(bool used);
    // What moves with the hand.
    virtual BaseGameObj *GetVisual() { return this; }
    bool IsUsed() const { return used; }
    void SetHeld(bool on) { held = on; }
    bool IsHeld() const { return held; }
    void SetShadow(AnimSprite *picture) { shadow = picture; }
    AnimSprite *GetShadow() const { return shadow.Get(); }
    void ShowShadow(bool shown);

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    Chapter1_MuseumLaboratory_MiniGame *const game;
    const Piece kind;
    float homeX = 0, homeY = 0;
    int homeLayer = 0;

protected:
    bool held = false;
    bool used = false;
    ObjHandle<AnimSprite> shadow;
};

// A burner or the valve: pressed once, it stays down until the game releases it.
class Chapter1_MuseumLaboratory_MiniGame::ActiveButton : public ActiveObj {
public:
    using ActiveObj::ActiveObj;

    void SetUsed(bool) override {}
    void SetPressedPicture(AnimSprite *picture);
    AnimSprite *GetPressedPicture() const { return pressedPicture.Get(); }
    void Press();
    void Unpress();
    bool IsPressed() const { return pressed; }

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

private:
    bool pressed = false;
    ObjHandle<AnimSprite> pressedPicture;
    float fadeTime = 0;
};

// A spoon: carried as its loaded picture.
class Chapter1_MuseumLaboratory_MiniGame::ActiveSpoon : public ActiveObj {
public:
    using ActiveObj::ActiveObj;

    BaseGameObj *GetVisual() override;
    void SetLoadedPicture(AnimSprite *picture);
    void ShowLoaded();
    void ShowEmpty();

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

private:
    ObjHandle<AnimSprite> loadedPicture;
    float fadeTime = 0;
};

// A target area over a jar, the pot or the cup, a little larger than its picture.
class Chapter1_MuseumLaboratory_MiniGame::ActiveCatcher : public AnimSprite, public ObjMouseListener {
public:
    ActiveCatcher(Chapter1_MuseumLaboratory_MiniGame *game, Area kind, const SceneObjectRecord &record);

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    Chapter1_MuseumLaboratory_MiniGame *const game;
    const Area kind;
};

// The hand: while a piece is carried it lies over the whole table, moves the piece with the pointer and
// sends it home on a click.
class Chapter1_MuseumLaboratory_MiniGame::InteractiveCatcher : public BaseGameObj, public ObjMouseListener {
public:
    explicit InteractiveCatcher(Chapter1_MuseumLaboratory_MiniGame *game);

    void Take(ActiveObj *piece);
    void Release();
    void MarkHeldUsed();
    ActiveObj *GetHeld() const { return held; }
    void StartReturn();

    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseDrag(BaseGameObj *obj, float x, float y) override { OnMouseMove(obj, x, y); }

    Chapter1_MuseumLaboratory_MiniGame *const game;

private:
    ActiveObj *held = nullptr;
    int homeLayer = 0;
    float homeX = 0, homeY = 0;
    bool returning = false;
};

} // namespace Mire
