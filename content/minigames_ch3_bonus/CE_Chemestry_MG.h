// Mire::CE_Chemestry_MG: the potion brewed on the pharmacy's shelf ("CE-Chemestry-MG", parent
// "CE-Pharmacy"). The acid and the syringe with peroxide are put in place from the inventory; once the
// recipe has been read, a click pours a bottle into the jar, and six bottles in the recipe's order raise
// the jar layer by layer to the potion, which the player takes. Any other bottle spoils the mixture and
// the jar is emptied 2.3 s later. Progress and the poured bottles are scene variables. The scene owns
// its pieces through its layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <map>
#include <memory>
#include <string>

namespace Mire {

class ScriptedPlays;

class CE_Chemestry_MG : public MiniGameSceneBase {
public:
    static constexpr int kSteps = 6;

    // Takes the acid and the syringe until play can start.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(CE_Chemestry_MG *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        CE_Chemestry_MG *game;
    };

    // The reset button: released, it shrinks and grows back, and the jar is emptied while the game is in
    // play.
    class Valve : public Sprite, public ObjMouseListener {
    public:
        Valve(CE_Chemestry_MG *game, const std::string &id, const SceneObjectRecord &record);

        void OnTimer(int timerId) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        bool IsBusy() const { return busy; }

        CE_Chemestry_MG *game;
        float restWidth, restHeight, pressedWidth, pressedHeight;
        float pressSeconds = 1.0f;
        float callDelay = 0;
        int callParameter = -1;
        bool busy = false;

    private:
        bool Responds() const;
    };

    CE_Chemestry_MG(QuibApp *app, const std::string &parentSceneId);
    ~CE_Chemestry_MG() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;
    // Empties the jar when the game is in play; the argument is not used.
    virtual void ResetIfInPlay(int parameter);

    void OnCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnVertexAnimMarkerHide(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;

    void RefreshJar(float seconds);
    void RefreshBottles(bool keepAnimations);
    void Reset();
    void CheckStep();
    void Fail();

    const std::string &GetCurrentBottle() const { return currentBottle; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    // The potion is ready: no reset may empty the jar any more.
    void PotionReady();
    // Play starts once both items are in and the recipe has been read.
    bool ReadyToPlay() const;
    void HideJar(float seconds);
    // The marker of a bottle's pour: its particles, and the step judged.
    void BottlePours(const char *animation);
    // The end of the pour: the shelf in line with the flags and open again.
    void BottlePoured(const char *animation);

    std::unique_ptr<ScriptedPlays> plays;
    std::string currentBottle;
    std::map<std::string, int> bottleLayers;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
