// Mire::CE_PharmacyPotion_MiniGame: the pharmacy's potion mixed from twelve ingredients
// ("CE-Pharmacy-PotionMG", parent "CE-Pharmacy"). Once the acid and the syringe are in place and the
// recipe has been read, the player selects an ingredient and pours it into the jar; an ingredient poured
// right after one it reacts with empties the jar, and the tenth pour completes the potion, which the
// player takes. Each ingredient's use, the jar's level and the last two ingredients are scene variables;
// a skip leaves the potion ready. The scene owns its pieces through its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <string>
#include <vector>

namespace Mire {

class CE_PharmacyPotion_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kIngredients = 12;
    static constexpr int kPoursToComplete = 10;

    // One ingredient: a vertex animation played into the jar, or a picture carried along a path to it.
    class SubstanceObj : public BaseGameObj, public ObjMouseListener {
    public:
        SubstanceObj(CE_PharmacyPotion_MiniGame *game, int index);

        void OnMoveDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        // Its animation or its picture: what is drawn.
        BaseGameObj *Look() const;

        CE_PharmacyPotion_MiniGame *game;
        int index;
        bool enabled = true;
        std::vector<SubstanceObj *> reactsWith;
        VertexAnimObj *animation = nullptr;
        bool animated = false;
        BaseGameObj *reflex = nullptr;
        AnimSprite *picture = nullptr;
        std::vector<Vec2> path;
        float homeX = 0, homeY = 0;
        int pourLayer = 0;
    };

    // The jar: a click pours the selected ingredient.
    class BottleObj : public BaseGameObj, public ObjMouseListener {
    public:
        explicit BottleObj(CE_PharmacyPotion_MiniGame *game);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        CE_PharmacyPotion_MiniGame *game;
        int level = 0;
        std::vector<SubstanceObj *> contents;
        std::array<BaseGameObj *, 6> layers{};
        BaseGameObj *back = nullptr;
        BaseGameObj *front = nullptr;
    };

    // The finished potion over the jar's front, taken with a click.
    class TakeObj : public AnimSprite, public ObjMouseListener {
    public:
        explicit TakeObj(CE_PharmacyPotion_MiniGame *game);

        void SetActive(bool on);
        bool IsActive() const { return active; }
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        CE_PharmacyPotion_MiniGame *game;
        bool active = false;
    };

    // Takes the acid and the syringe until play can start.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(CE_PharmacyPotion_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        // Both items in place: play starts when the recipe has been read, else the player is told so.
        void StartTest();

        CE_PharmacyPotion_MiniGame *game;
    };

    CE_PharmacyPotion_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    void StartPour(SubstanceObj *substance);
    void SetEnabled(SubstanceObj *substance, bool on, float seconds);
    void SetLevel(int level, float seconds);
    void ResetJar();
    void Judge();
    void Save();
    void Load();
    bool CanFollow(const SubstanceObj *substance) const;

    SubstanceObj *GetSubstance(int index) const;
    SubstanceObj *GetSelected() const { return selectedSubstance; }
    BottleObj *GetJar() const { return jar; }
    TakeObj *GetTakeObj() const { return takeObj.GetLive(); }
    MiniGameBlinkButton *GetResetButton() const { return resetButton.GetLive(); }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void SetResetActive(bool on);
    void SetAllEnabled(bool on, float seconds);
    // No ingredient nor the jar takes the mouse any more.
    void CloseIngredients();

    ObjHandle<TakeObj> takeObj;
    BottleObj *jar = nullptr;
    ObjHandle<MiniGameBlinkButton> resetButton;
    std::vector<SubstanceObj *> substances;
    SubstanceObj *selectedSubstance = nullptr;
    ObjHandle<ApplyObj> applyObj;

    friend class SubstanceObj;
    friend class BottleObj;
    friend class TakeObj;
    friend class ApplyObj;
};

} // namespace Mire
