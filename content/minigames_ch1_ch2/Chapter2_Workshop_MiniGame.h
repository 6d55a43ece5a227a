// Mire::Chapter2_Workshop_MiniGame: the table of the workshop ("CH2-Workshop-MG-table"). Number cards lie
// in a box; a device holds pairs of card slots, each pair with a lamp and its target sum. The player
// carries cards from slot to slot; a lamp lights when both slots of its pair hold cards that add up to its
// target, and every lamp lit wins. A lever flies the cards back to the first visit's layout. Which slots
// and lamps there are, their numbers, the starting layout and the solution all come from the scene file's
// ids. The scene owns the pieces through its layers; main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors need the complete text class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <utility>
#include <vector>

namespace Mire {

class Chapter2_Workshop_MiniGame : public MiniGameSceneBase {
public:
    class Chip;
    class LargeMovier;
    class Lamp;
    class Valve;

    // The lamp rule: both slots hold a card (0 is an empty slot) and the two add up to the target.
    static bool PairLights(int first, int second, int target);
    // The cards that fly when the values are put back to the targets: (from j, to i) for each slot i, in
    // order, whose target is not 0 and differs from its value, taking the first slot j not taken yet that
    // holds i's target and is itself not on its own target. Slots without such a card get no flight.
    static std::vector<std::pair<int, int>> ResetFlights(const std::vector<int> &values,
                                                         const std::vector<int> &targets);
    // A number written at the end of an id: the `count` characters starting `fromEnd` before the end,
    // read as a decimal number with an optional sign up to the first other character; 0 without digits.
    static int NumberAtEnd(const std::string &id, int fromEnd, int count);

    Chapter2_Workshop_MiniGame(QuibApp *app, const std::string &parentSceneId);
    ~Chapter2_Workshop_MiniGame() override;

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    // Tests every lamp; all lit (or none there) starts the win.
    void CheckLamps();
    void SaveCards();
    void SaveResetLayout();
    void LoadCards();
    // The lever's reset (false) or the skip's flight to the solution (true).
    void ResetCards(bool fromSkip);
    void ConnectLamps();
    void FinalLightOn();
    void FinalLightOff();
    // A card taken from the slot into the carrier at the press.
    void PickUp(Chip *slot, float x, float y);

    // The slots in the scene file's order (device and box together), and the lamps.
    int GetSlotCount() const { return int(mSlots.size()); }
    Chip *GetSlot(int index) const;
    int GetSlotValue(int index) const;
    int GetLampCount() const { return int(mLamps.size()); }
    bool IsLampLit(int index) const;
    LargeMovier *GetCarrier() const { return mCarrier.Get(); }
    // A card is in hand; the carrier's picture of it.
    bool IsCarrying() const;
    BaseGameObj *GetCardInHand() const;

private:
    // Scene timer 0 with no delay, the board shut and the lever swung back; once only.
    void StartWin();

    std::vector<ObjHandle<Chip>> mSlots;
    std::vector<ObjHandle<Lamp>> mLamps;
    ObjHandle<LargeMovier> mCarrier;
    ObjHandle<Valve> mLever;
    // The win steps are under way (set by the lamp test or by the skip's end); they never run twice.
    bool mWinStarted = false;
};

} // namespace Mire
