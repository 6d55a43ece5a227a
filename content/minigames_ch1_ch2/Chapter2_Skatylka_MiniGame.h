// Mire::Chapter2_Skatylka_MiniGame: the casket of Morgana's room ("CH2-Morgana-room-mg-shkatulka"). A
// spider with eight legs locks the lid; a press flips a leg and its two neighbours on the ring of eight,
// and when every leg is up the casket opens on the workshop key, whose taking wins the game. The spider's
// missing part must be put in first. The scene owns the legs and their pictures through its layers; main
// thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors need the complete text class
#include "scenes/MiniGameSceneBase.h"

#include <array>
#include <cstdint>
#include <string>

namespace Mire {

class Chapter2_Skatylka_MiniGame : public MiniGameSceneBase {
public:
    class SpiderLeg;
    class UpOrDownLeg;
    class ResetBtn;
    class Lom;
    class ApplyObj;

    static constexpr int kLegCount = 8;
    // Down flags of legs 0..7 when the game starts and after a reset.
    static constexpr std::array<bool, kLegCount> kStartPattern = {true,  false, false, true,
                                                                  false, true,  true,  true};
    // The ring's rule on a bit set of down legs (bit i = leg i): a press of the leg flips it and its two
    // neighbours.
    static uint8_t PressOnRing(uint8_t downLegs, int leg);

    Chapter2_Skatylka_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void SaveState();
    void LoadState();
    bool AllLegsUp() const;
    void SetStartPattern();
    void OpenCasket();
    // A player's press of the leg: it and its neighbours flip, the legs are saved, and the casket opens
    // 0.34 s after the last leg has gone up.
    void PressLeg(int index);
    // The reset button's work: the legs that differ from the start pattern flip back.
    void ResetLegs();

    bool IsLegDown(int index) const;
    // Bit i set: leg i is down.
    uint8_t LegsDown() const;
    BaseGameObj *GetLegPicture(int index, bool down) const;
    BaseGameObj *GetPrize() const;
    BaseGameObj *GetBlocker() const { return mBlocker.Get(); }

private:
    void AddBlocker();
    // Every leg picture out of sight, the casket open.
    void ShowOpenCasket();
    // Fades the scene object of that id (prefix added), when the scene has it.
    void FadePicture(const char *suffix, int alpha, float seconds);
    void ResumeLight(const char *suffix, bool on);

    std::array<SpiderLeg *, kLegCount> mLegs{};
    ObjHandle<BaseGameObj> mReset, mPrize, mBlocker;
};

} // namespace Mire
