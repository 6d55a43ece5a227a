/*
 * Runs a puzzle of number cards by moving plain values between slots and letting the pictures
 * follow. CreateObject turns scene ids into slots and lamps, and Init ties each lamp to the slots
 * of its pair before stored values are loaded. A press on a filled slot hands its card to the
 * carrier, which puts it into a device slot or sends it back to the box. After each such change
 * CheckLamps tests the lamps again and starts the win when none is dark. The lever and the skip
 * share one flight routine, and timers finish what it begins.
 */
#include "content/minigames_ch1_ch2/Chapter2_Workshop_MiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"

#include <cctype>
#include <cstdlib>

namespace Mire {

namespace {

const char kResetLever[] = "CH2-Workshop-MG-table_reset1_a";
const char kFinalLight[] = "CH2-Workshop-MG-table_svetfinal_lm";
constexpr int kTaskWon = 159;
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene timers.
constexpr int kTimerWin = 0, kTimerLeave = 2, kTimerLeverResetEnd = 3, kTimerSkipEnd = 4;

constexpr float kCardFade = 0.4f;
constexpr float kReturnSpeed = 11.11f;
// The slot pictures come up at 2.95 s and fade in over 0.05 s, so they are complete at 3.0 s, when
// the flying sprites reach their goals and are destroyed. The three values must change together,
// or cards vanish for a moment or show twice.
constexpr float kFlightSeconds = 3.0f, kResetSeconds = 2.95f, kShowAfterReset = 0.05f;

// A card's picture by its value; null for a value without one.
const char *PictureOf(int value) {
    switch (value) {
    case 1:
        return "IMAGE_CH2-Workshop-MG-table_f15poz1_a";
    case 2:
        return "IMAGE_CH2-Workshop-MG-table_f4poz1_a";
    case 5:
        return "IMAGE_CH2-Workshop-MG-table_f6poz1_a";
    case 6:
        return "IMAGE_CH2-Workshop-MG-table_f14poz1_a";
    case 8:
        return "IMAGE_CH2-Workshop-MG-table_f12poz1_a";
    case 9:
        return "IMAGE_CH2-Workshop-MG-table_f9poz1_a";
    case -9:
        return "IMAGE_CH2-Workshop-MG-table_f10poz1_a";
    case -8:
        return "IMAGE_CH2-Workshop-MG-table_f8poz1_a";
    case -4:
        return "IMAGE_CH2-Workshop-MG-table_f11poz1_a";
    case -3:
        return "IMAGE_CH2-Workshop-MG-table_f16poz1_a";
    default:
        return nullptr;
    }
}

Chapter2_Workshop_MiniGame *GameOf(QuibScene *scene) {
    // Null when the scene is missing or of another class, so the pieces test the result before
    // each call.
    return dynamic_cast<Chapter2_Workshop_MiniGame *>(scene);
}

} // namespace

// ---- a card slot

class Chapter2_Workshop_MiniGame::Chip : public MiniGamePiece {
public:
    Chip(QuibScene *scene, const SceneObjectRecord &record, int value, int solution, int pair)
        : MiniGamePiece(scene), value(value), solution(solution), pair(pair) {
        PlaceSpriteFromRecord(this, record);
        ShowValue(0);
    }

    // A pair of -1 marks a box slot; a device slot carries the number it shares with its lamp.
    bool IsDeviceSlot() const { return pair != -1; }
    bool Holds() const { return value != 0; }
    // Strictly inside the slot's rectangle.
    bool Contains(float x, float y) const {
        return x > mX - mHalfWidth && x < mX + mHalfWidth && y > mY - mHalfHeight && y < mY + mHalfHeight;
    }

    // For 0 there is no picture, so the old one stays in place while the slot fades out. PickUp
    // relies on this: the card just taken fades from its slot over 0.4 s.
    void ShowValue(float seconds) {
        if (const char *picture = PictureOf(value)) SetImageNarrow(picture);
        FadeTo(value != 0 ? 255 : 0, seconds, kEaseLinear);
    }

    void OnMouseDown(BaseGameObj *, float x, float y, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount) || !Holds()) return;
        if (Chapter2_Workshop_MiniGame *game = GameOf(mScene)) game->PickUp(this, x, y);
    }
    void OnMouseEnter(BaseGameObj *) override {
        SetAdditive(true);
        if (Holds()) ShowWorkCursor(mScene);
    }
    void OnMouseLeave(BaseGameObj *) override {
        SetAdditive(false);
        if (Holds()) ShowArrowCursor(mScene);
    }

    int value;
    const int solution;
    const int pair;
};

// ---- the carrier of the card in hand

class Chapter2_Workshop_MiniGame::LargeMovier : public BaseGameObj, public ObjMouseListener {
public:
    class TSprite;

    LargeMovier(QuibScene *scene, const std::vector<ObjHandle<Chip>> &slots);

    virtual void OnCardArrived();
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    // Takes the slot's card at the press.
    void Take(Chip *slot, float x, float y);
    bool IsCarrying() const { return mCarrying; }
    Sprite *GetCard() const;

private:
    void Place(Chip *slot);
    void SendBack(float x, float y);

    const float mFadeTime = kCardFade;
    ObjHandle<Sprite> mCard;
    // Where the card will land: at first the slot it came from, later the box slot that SendBack
    // chooses.
    ObjHandle<Chip> mTarget;
    // The value in hand is kept here because PickUp sets the slot to 0 at once.
    int mValue = 0;
    bool mCarrying = false;
    // A copy made at construction, so the carrier knows only the slots that existed by then.
    const std::vector<ObjHandle<Chip>> mSlots;
};

class Chapter2_Workshop_MiniGame::LargeMovier::TSprite : public Sprite {
public:
    TSprite(QuibScene *scene, LargeMovier *owner) : Sprite(scene), mOwner(owner) {}
    // The end of the card's path becomes OnCardArrived, the call that gives input back after a
    // return flight.
    void OnMoveDone() override {
        if (LargeMovier *owner = mOwner.Get()) owner->OnCardArrived();
    }

private:
    ObjHandle<LargeMovier> mOwner;
};

Chapter2_Workshop_MiniGame::LargeMovier::LargeMovier(QuibScene *scene,
                                                     const std::vector<ObjHandle<Chip>> &slots)
    : BaseGameObj(scene), mSlots(slots) {
    // The carrier spans 1280 by 768 around (640, 384) and takes the mouse only while a card is in
    // hand, so that one click decides where the card goes. Take switches the mouse on; Place and
    // SendBack switch it off.
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);
    scene->AddToRender(0, this);
    SetMouseEnabled(false);
    auto *card = new TSprite(scene, this);
    card->Setup(1, 640, 384, 10, 10);
    card->SetAlpha(0);
    card->SetAdditive(true);
    scene->AddToRender(0, card);
    card->SetMouseEnabled(false);
    mCard = card;
}

Sprite *Chapter2_Workshop_MiniGame::LargeMovier::GetCard() const {
    return mCard.Get();
}

// Copies size, picture and value from the slot, so it must run before PickUp empties that slot.
void Chapter2_Workshop_MiniGame::LargeMovier::Take(Chip *slot, float x, float y) {
    mTarget = slot;
    if (Sprite *card = mCard.Get()) {
        card->SetSize(slot->mWidth, slot->mHeight);
        card->SetImage(slot->GetImageId());
        card->FadeTo(255, mFadeTime, kEaseLinear);
        card->ClearPath();
        card->SetPos(x, y);
    }
    SetMouseEnabled(true);
    SetMouseBlocking(true);
    mValue = slot->value;
    mCarrying = true;
}

void Chapter2_Workshop_MiniGame::LargeMovier::OnMouseDown(BaseGameObj *, float x, float y, int button, int) {
    if (button != 0 || !mCarrying) return;
    // Only empty device slots are tested here. A click on a filled one, on a box slot or beside
    // the slots falls through to SendBack.
    for (const ObjHandle<Chip> &handle : mSlots) {
        Chip *slot = handle.Get();
        if (slot && slot->IsDeviceSlot() && !slot->Holds() && slot->Contains(x, y)) {
            Place(slot);
            return;
        }
    }
    SendBack(x, y);
}

void Chapter2_Workshop_MiniGame::LargeMovier::Place(Chip *slot) {
    mCarrying = false;
    SetMouseEnabled(false);
    FadeLinear(mCard.Get(), 0, 0); // also ends a fade-in still under way
    // The value is written before CheckLamps and SaveCards, since both read the slots and not the
    // carrier.
    slot->value = mValue;
    slot->ShowValue(0);
    ShowArrowCursor(mScene);
    if (Chapter2_Workshop_MiniGame *game = GameOf(mScene)) {
        game->CheckLamps();
        game->SaveCards();
    }
    PlaySfx("CH2-Workshop/mg_button");
}

// Takes the free box slot nearest to the click. Squared distances are enough for the order:
// offsets of (30, 40) give 2500 and lose to (45, 0) with 2025. On a tie the earlier slot stays. A
// box slot the card came from is empty by now and can be chosen again.
void Chapter2_Workshop_MiniGame::LargeMovier::SendBack(float x, float y) {
    float best = 0;
    Chip *nearest = nullptr;
    for (const ObjHandle<Chip> &handle : mSlots) {
        Chip *slot = handle.Get();
        if (!slot || slot->IsDeviceSlot() || slot->Holds()) continue;
        const float dx = slot->mX - x, dy = slot->mY - y, distance = dx * dx + dy * dy;
        if (!nearest || distance < best) {
            nearest = slot;
            best = distance;
        }
    }
    // A board without a free box slot takes the card back where it came from.
    if (nearest) mTarget = nearest;
    Chip *target = mTarget.Get();
    mCarrying = false;
    SetMouseEnabled(false);
    // Layer 1 holds input during the flight until OnCardArrived sets layer 0. Without a target
    // there is no flight, so that method is called directly, or input would stay shut.
    mScene->SetInputLayer(1);
    ShowArrowCursor(mScene);
    if (!target) {
        OnCardArrived();
        return;
    }
    if (Sprite *card = mCard.Get()) card->MoveTo(kReturnSpeed, true, target->mX, target->mY);
    // The slot owns the card from here on, so lamps and stored values are right during the flight.
    // Its picture waits for OnCardArrived, or the card would be seen twice.
    target->value = mValue;
    if (Chapter2_Workshop_MiniGame *game = GameOf(mScene)) {
        game->CheckLamps();
        game->SaveCards();
    }
}

void Chapter2_Workshop_MiniGame::LargeMovier::OnCardArrived() {
    mScene->SetInputLayer(0);
    FadeLinear(mCard.Get(), 0, 0); // also ends a fade-in still under way
    if (Chip *target = mTarget.Get()) target->ShowValue(0);
}

// ---- a lamp

class Chapter2_Workshop_MiniGame::Lamp : public SceneLightMap {
public:
    Lamp(QuibScene *scene, const SceneObjectRecord &record, int target, int pair)
        : SceneLightMap(scene), target(target), pair(pair) {
        Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
        SetStaticImageNarrow(record.image);
        SetMouseEnabled(false);
        // Only the low byte of each alpha is used, which keeps both within 0 to 255.
        SetFlicker(record.baseAlpha & 0xff, record.flickedAlpha & 0xff, true);
    }

    // Tests the pair and switches the light in one call. Only the first two connected slots count,
    // and a lamp with fewer stays dark.
    bool Check() {
        const Chip *first = slots.size() > 0 ? slots[0].Get() : nullptr;
        const Chip *second = slots.size() > 1 ? slots[1].Get() : nullptr;
        if (first && second && PairLights(first->value, second->value, target)) {
            LightOn();
            return true;
        }
        LightOff();
        return false;
    }
    void LightOn() {
        // Lamps are tested again after each pick-up and drop, so the sound is tied to the change
        // from dark to lit. A lamp that stays lit is silent.
        if (!lit) PlaySfx("CH2-Workshop/mg_light_on");
        Resume();
        FadeTo(255, 0.24f, kEaseLinear);
        lit = true;
    }
    void LightOff() {
        Pause();
        FadeLinear(this, 0, 0); // also ends a light-up fade still under way
        lit = false;
    }

    std::vector<ObjHandle<Chip>> slots;
    bool lit = false;
    const int target;
    const int pair;
};

// ---- the reset lever

class Chapter2_Workshop_MiniGame::Valve : public MiniGamePiece {
public:
    Valve(QuibScene *scene, const SceneObjectRecord &record)
        : MiniGamePiece(scene), mHomeRotation(record.rotateAngle) {
        PlaceSpriteFromRecord(this, record);
        SetRotation(record.rotateAngle);
        // The lever swings about the pivot set below and not about its centre.
        mRotateAboutCentre = false;
        mPivotU = 0.87f;
        mPivotV = -0.65f;
    }

    void OnMouseDown(BaseGameObj *, float, float, int, int) override {
        if (Chapter2_Workshop_MiniGame *game = GameOf(mScene)) game->ResetCards(false);
        mSwinging = true;
        RotateTo(mSwingAngle, mTurnTime, kEaseLogistic);
    }
    void OnRotateDone() override {
        if (mSwinging) RotateTo(mHomeRotation, mTurnTime, kEaseLogistic);
    }
    // Turns the lever the other way, to -23, and leaves it there: with mSwinging false,
    // OnRotateDone does not bring it home.
    void SwingBack() {
        RotateTo(-mSwingAngle, mTurnTime, kEaseLogistic);
        mSwinging = false;
    }

private:
    bool mSwinging = false;
    const float mHomeRotation;
    const float mSwingAngle = 23.0f;
    const float mTurnTime = 0.6f;
};

// ---- the rules

bool Chapter2_Workshop_MiniGame::PairLights(int first, int second, int target) {
    // The tests for 0 keep a lone card from lighting a lamp: with target 5, a 5 beside an empty
    // slot also adds up to 5. Cards can be negative, so 9 and -4 light the same lamp.
    return first != 0 && second != 0 && first + second == target;
}

// With values {8, 8, 0} and targets {8, 0, 8}, slot 0 is already right and slot 1 wants nothing.
// Slot 2 wants an 8: slot 0 is passed over because its card is at home, so the card of slot 1
// flies and the result is {(1, 2)}. The taken flags keep one card from serving two slots when
// values repeat.
std::vector<std::pair<int, int>> Chapter2_Workshop_MiniGame::ResetFlights(const std::vector<int> &values,
                                                                          const std::vector<int> &targets) {
    std::vector<std::pair<int, int>> flights;
    std::vector<bool> taken(values.size(), false);
    for (size_t i = 0; i < values.size() && i < targets.size(); ++i) {
        if (targets[i] == 0 || targets[i] == values[i]) continue;
        for (size_t j = 0; j < values.size() && j < targets.size(); ++j) {
            if (taken[j] || values[j] != targets[i] || values[j] == targets[j]) continue;
            taken[j] = true;
            flights.emplace_back(int(j), int(i));
            break;
        }
    }
    return flights;
}

int Chapter2_Workshop_MiniGame::NumberAtEnd(const std::string &id, int fromEnd, int count) {
    // The range test comes first because an id shorter than fromEnd would make the subtraction
    // below wrap around. For an id ending in "06_-4", the arguments (2, 2) read "-4" as -4 and (5,
    // 2) read "06" as 6.
    if (fromEnd < count || count <= 0 || size_t(fromEnd) > id.size()) return 0;
    const std::string part = id.substr(id.size() - size_t(fromEnd), size_t(count));
    size_t at = 0;
    bool negative = false;
    if (at < part.size() && (part[at] == '-' || part[at] == '+')) negative = part[at++] == '-';
    int number = 0;
    // The cast is needed because isdigit is undefined for negative char values.
    for (; at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])); ++at)
        number = number * 10 + (part[at] - '0');
    return negative ? -number : number;
}

// ---- the game

Chapter2_Workshop_MiniGame::Chapter2_Workshop_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

Chapter2_Workshop_MiniGame::~Chapter2_Workshop_MiniGame() = default;

BaseGameObj *Chapter2_Workshop_MiniGame::CreateObject(const std::string &id,
                                                      const SceneObjectRecord &record) {
    if (id.find("inDeviceCard") != std::string::npos) {
        // Halving gives two neighbouring numbers one pair: 6 and 7 both become 3. The order in
        // which slots are added here is their index for good, since the stored CHIP_DATA_ values
        // are found by it.
        auto *slot = new Chip(this, record, 0, NumberAtEnd(id, 2, 2), NumberAtEnd(id, 5, 2) / 2);
        mSlots.emplace_back(slot);
        return slot;
    }
    if (id.find("boxCard") != std::string::npos) {
        // A box slot starts with the card its id names. Its solution of 0 means that the skip
        // leaves the box empty.
        auto *slot = new Chip(this, record, NumberAtEnd(id, 3, 3), 0, -1);
        mSlots.emplace_back(slot);
        return slot;
    }
    if (id.find("LampConnect") != std::string::npos) {
        auto *lamp = new Lamp(this, record, NumberAtEnd(id, 2, 2), NumberAtEnd(id, 5, 2) / 2);
        mLamps.emplace_back(lamp);
        return lamp;
    }
    if (id == kResetLever) {
        auto *lever = new Valve(this, record);
        mLever = lever;
        return lever;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_Workshop_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_laboratory.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"BB_CH2_WORKSHOP_MG_HELP");
    mWinStarted = false;
    // The carrier copies the slot list, so it can only be made once CreateObject has filled it.
    mCarrier = new LargeMovier(this, mSlots);
    for (const ObjHandle<Lamp> &handle : mLamps)
        if (Lamp *lamp = handle.Get()) lamp->LightOff();
    // Must come before LoadCards, which ends in CheckLamps and so needs the lamps' slot lists.
    ConnectLamps();

    switch (GetGameState()) {
    case kStateNotStarted:
        // The slots still hold the values from their ids here. They are stored both as the current
        // layout and as the one the lever returns to, before LoadCards reads the first of them
        // back.
        SaveCards();
        SaveResetLayout();
        SetGameState(kStateInPlay);
        LoadCards();
        FinalLightOff();
        break;
    case kStateInPlay:
        LoadCards();
        FinalLightOff();
        break;
    case kStateSolved:
        SetInputLayer(1);
        LoadCards();
        QuibScene::SetTimer(kTimerLeave, 0.2);
        FinalLightOn();
        break;
    default:
        break;
    }
}

Chapter2_Workshop_MiniGame::Chip *Chapter2_Workshop_MiniGame::GetSlot(int index) const {
    // A bad index gives null here, and GetSlotValue turns that into 0, the same answer as for an
    // empty slot.
    return index >= 0 && index < GetSlotCount() ? mSlots[size_t(index)].Get() : nullptr;
}

int Chapter2_Workshop_MiniGame::GetSlotValue(int index) const {
    const Chip *slot = GetSlot(index);
    return slot ? slot->value : 0;
}

bool Chapter2_Workshop_MiniGame::IsLampLit(int index) const {
    const Lamp *lamp = index >= 0 && index < GetLampCount() ? mLamps[size_t(index)].Get() : nullptr;
    return lamp && lamp->lit;
}

bool Chapter2_Workshop_MiniGame::IsCarrying() const {
    const LargeMovier *carrier = mCarrier.Get();
    return carrier && carrier->IsCarrying();
}

BaseGameObj *Chapter2_Workshop_MiniGame::GetCardInHand() const {
    const LargeMovier *carrier = mCarrier.Get();
    return carrier ? carrier->GetCard() : nullptr;
}

void Chapter2_Workshop_MiniGame::ConnectLamps() {
    for (const ObjHandle<Lamp> &handle : mLamps) {
        Lamp *lamp = handle.Get();
        if (!lamp) continue;
        // Clearing first keeps a second call from adding slots twice. Slots join in creation
        // order, which decides the two that Check reads.
        lamp->slots.clear();
        for (const ObjHandle<Chip> &slot : mSlots)
            if (slot.Get() && slot.Get()->pair == lamp->pair) lamp->slots.push_back(slot);
    }
}

// The carrier must take the card before the value is cleared. Nothing is saved here: until the
// card has a new slot, the stored layout still shows it in the old one.
void Chapter2_Workshop_MiniGame::PickUp(Chip *slot, float x, float y) {
    PlaySfx("CH2-Workshop/mg_button");
    if (LargeMovier *carrier = mCarrier.Get()) carrier->Take(slot, x, y);
    slot->value = 0;
    slot->ShowValue(kCardFade);
    ShowWorkCursor(this);
    CheckLamps();
}

void Chapter2_Workshop_MiniGame::CheckLamps() {
    // The loop has no early exit, because Check also switches each lamp's light. Stopping at the
    // first dark lamp would leave the later ones showing an old result.
    bool all = true;
    for (const ObjHandle<Lamp> &handle : mLamps)
        if (Lamp *lamp = handle.Get(); lamp && !lamp->Check()) all = false;
    if (all) StartWin();
}

void Chapter2_Workshop_MiniGame::StartWin() {
    // Lamp tests can find everything lit more than once, and the end of the skip calls this too.
    // The flag lets only the first call set the timer and move the lever; Init clears it.
    if (mWinStarted) return;
    mWinStarted = true;
    QuibScene::SetTimer(kTimerWin, 0);
    SetInputLayer(1);
    if (Valve *lever = mLever.Get()) lever->SwingBack();
}

void Chapter2_Workshop_MiniGame::SaveCards() {
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (const Chip *slot = mSlots[i].Get())
            SetSceneVarInt(FormatString(L"CHIP_DATA_%d", int(i)), slot->value);
}

// Kept under its own names because CHIP_DATA_ changes with each move, while the lever needs the
// first layout.
void Chapter2_Workshop_MiniGame::SaveResetLayout() {
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (const Chip *slot = mSlots[i].Get())
            SetSceneVarInt(FormatString(L"CHIP_DATA_RESET%d", int(i)), slot->value);
}

void Chapter2_Workshop_MiniGame::LoadCards() {
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (Chip *slot = mSlots[i].Get()) {
            slot->value = GetSceneVarInt(FormatString(L"CHIP_DATA_%d", int(i)), 0);
            slot->ShowValue(0);
        }
    // The lamps wait until all values are in, since a pair half loaded would give a false result.
    CheckLamps();
}

void Chapter2_Workshop_MiniGame::ResetCards(bool fromSkip) {
    PlaySfx("CH2-Workshop/reset");
    // Flights are worked out from a snapshot, since the loop below sets source slots to 0 as it
    // goes.
    std::vector<int> values, targets;
    for (size_t i = 0; i < mSlots.size(); ++i) {
        const Chip *slot = mSlots[i].Get();
        values.push_back(slot ? slot->value : 0);
        targets.push_back(!slot      ? 0
                          : fromSkip ? slot->solution
                                     : GetSceneVarInt(FormatString(L"CHIP_DATA_RESET%d", int(i)), 0));
    }
    SetInputLayer(1);
    for (const auto &[from, to] : ResetFlights(values, targets)) {
        Chip *source = mSlots[size_t(from)].Get(), *destination = mSlots[size_t(to)].Get();
        if (!source || !destination) continue;
        auto *flying = new Sprite(this);
        flying->Setup(2, source->mX, source->mY, source->mWidth, source->mHeight);
        flying->SetImage(source->GetImageId());
        AddToRender(0, flying);
        flying->DestroyAfter(kFlightSeconds);
        flying->SlideTo(kEaseLogistic, kFlightSeconds, destination->mX, destination->mY);
        source->value = 0;
        source->ShowValue(kShowAfterReset);
    }
    // Sets the final values at once, also for slots that got no flight. Only the pictures wait for
    // the timer, so the save below already holds the end layout.
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (Chip *slot = mSlots[i].Get()) slot->value = targets[i];
    if (fromSkip) {
        QuibScene::SetTimer(kTimerSkipEnd, kResetSeconds);
    } else {
        QuibScene::SetTimer(kTimerLeverResetEnd, kResetSeconds);
        // The lever's lamps follow the new layout at once; after a skip they wait for
        // kTimerSkipEnd.
        CheckLamps();
    }
    SaveCards();
}

void Chapter2_Workshop_MiniGame::FinalLightOn() {
    if (auto *light = dynamic_cast<SceneLightMap *>(FindObject(kFinalLight))) {
        light->Resume();
        light->FadeTo(0, 0.1f, kEaseLinear);
    }
}

void Chapter2_Workshop_MiniGame::FinalLightOff() {
    if (auto *light = dynamic_cast<SceneLightMap *>(FindObject(kFinalLight))) {
        light->Pause();
        FadeLinear(light, 0, 0);
    }
}

void Chapter2_Workshop_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        CompleteHintTask(this, kTaskWon);
        SetGameState(kStateSolved);
        SaveCards();
        FinalLightOn();
        // Gives the finished board 1.5 s on screen before the scene is left.
        QuibScene::SetTimer(kTimerLeave, 1.5);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerLeverResetEnd:
        // The values were set by ResetCards; now the pictures catch up, and only then does input
        // open.
        for (const ObjHandle<Chip> &slot : mSlots)
            if (slot.Get()) slot.Get()->ShowValue(kShowAfterReset);
        SetInputLayer(0);
        break;
    case kTimerSkipEnd:
        for (const ObjHandle<Chip> &slot : mSlots)
            if (slot.Get()) slot.Get()->ShowValue(kShowAfterReset);
        CheckLamps();
        // The skip has stored the game as won already: a solution that leaves a lamp dark still ends.
        StartWin();
        break;
    default:
        break;
    }
}

void Chapter2_Workshop_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    // Runs the lever's flights with the solution as target. StartWin follows from the timer set
    // there.
    ResetCards(true);
}

} // namespace Mire
