/*
 * Runs a five-wheel lock from the moment an item is used on the door until the scene leaves.
 * CreateObject builds the valves, wheels and reset button from scene records; Init pairs them with
 * their lights and pictures and acts on the current game state. A valve press reaches ValveTurned,
 * which gets the new values from WheelsAfterPress, rolls the changed wheels, checks for the win
 * and saves. A wheel takes its new value at once while its pictures still move, so check and save
 * can follow directly. Timers chain the later steps, with the input layer at 1 until the input
 * timer sets it to 0.
 */
#include "content/minigames_ch1_ch2/Chapter1_Roadfork_MiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kCross[] = "CH1-Roadfork-MG-drugstore_krestpol1_a";
const char kLowerFlap[] = "CH1-Roadfork-MG-drugstore_stvorkpol1niz_a";
const char kUpperFlap[] = "CH1-Roadfork-MG-drugstore_stvorkpol1verx_a";
const char kResetButton[] = "CH1-Roadfork-MG-drugstore_ResetButtom_00";
const char kResetPressed[] = "CH1-Roadfork-MG-drugstore_ResetPress";

// Task 150 is completed when the cross goes in, 151 when the win timer fires.
constexpr int kTaskCross = 150, kTaskOpened = 151;
// The numbers do not follow the order of play: using the cross moves the game from 2 to 0, and the
// win timer moves it to 1.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene timers.
constexpr int kTimerWin = 0, kTimerLeave = 2, kTimerCrossSlide = 3, kTimerFlaps = 4, kTimerInput = 5;

// Indexed by wheel id. Every valve leaves wheel 0 + wheel 1 - wheel 2 - wheel 4 unchanged modulo
// 5, so new start values can reach the target only if that sum is a multiple of 5, as here: 1 + 3
// - 0 - 4 = 0.
constexpr int kStartValues[Chapter1_Roadfork_MiniGame::kWheels] = {1, 3, 0, 2, 4};
// From the start values, valves 1, 2 and 3 pressed twice and valve 4 once bring every wheel to 2,
// in any order. Wheel 1, for instance, goes 3 + 2 + 2 = 7, which wraps to 2.
constexpr int kTargetValue = 2;
// The wheels each valve rolls on, in order; -1 ends a row.
constexpr int kValveWheels[5][3] = {{0, 2, -1}, {1, 4, -1}, {1, 2, 3}, {3, -1, -1}, {3, 4, 0}};

// Shared by the animated opening and the immediate one, so that a reloaded scene shows the flaps
// where the slide left them.
constexpr float kLowerFlapOpenX = 508, kLowerFlapOpenY = 381, kUpperFlapOpenX = 586, kUpperFlapOpenY = 173;

// The decimal value of the last character of an object id; -1 when it is no digit.
int LastDigit(const std::string &id) {
    // The empty test comes first because back() needs at least one character. Only one character
    // is read, so an id ending in "_12" would give 2.
    return !id.empty() && id.back() >= '0' && id.back() <= '9' ? id.back() - '0' : -1;
}

// Layer, name, picture, place, size and turn of a record.
void PlaceFromRecord(Sprite *sprite, const std::string &id, const SceneObjectRecord &record,
                     bool withRotation) {
    sprite->SetLayer(record.layer);
    sprite->SetName(id);
    sprite->SetImageNarrow(record.image);
    sprite->SetPos(record.pos.x, record.pos.y);
    sprite->SetSize(record.size.x, record.size.y);
    if (withRotation) sprite->SetRotation(record.rotateAngle);
}

// Gives null when the scene is of another class; the pieces test for that before they call the
// game.
Chapter1_Roadfork_MiniGame *GameOf(QuibScene *scene) {
    return dynamic_cast<Chapter1_Roadfork_MiniGame *>(scene);
}

} // namespace

// ---- a valve

class Chapter1_Roadfork_MiniGame::Valve : public MiniGameGlowPiece {
public:
    // A valve keeps two places: home from the record, and pressed, 12 less in x and 37 more in y.
    // Its index comes from the id's last digit and selects the row of kValveWheels.
    Valve(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : MiniGameGlowPiece(scene), mHomeX(record.pos.x), mHomeY(record.pos.y), mPressedX(record.pos.x - 12),
          mPressedY(record.pos.y + 37), mIndex(LastDigit(id)) {
        PlaceFromRecord(this, id, record, true);
    }

    // The light is paused at alpha 0 and stays so until LightUp, which IsSolved calls once the
    // lock is solved.
    void SetLight(SceneLightMap *light) {
        mLight = light;
        if (!light) return;
        light->Pause();
        light->FadeTo(0, 0, kEaseLinear);
        const Vec2 at = SceneToLocal(mX - 10, mY - 38);
        light->AttachToParent(this, false, true, false, true, at.x, at.y);
    }
    void LightUp(float seconds) {
        SceneLightMap *light = mLight.Get();
        if (!light) return;
        light->Resume();
        light->FadeTo(255, seconds, kEaseLinear);
    }
    SceneLightMap *GetLight() const { return mLight.Get(); }
    int GetIndex() const { return mIndex; }

    // The game is told first, so the wheels roll while the valve slides. The way down and the way
    // back take 0.3 s each, which fills the 0.6 s that ValveTurned keeps input shut.
    void OnMouseDown(BaseGameObj *, float, float, int, int) override {
        if (Chapter1_Roadfork_MiniGame *game = GameOf(mScene)) game->ValveTurned(mIndex);
        SlideTo(kEaseLogistic, 0.3f, mPressedX, mPressedY);
        mGoingHome = false;
    }
    // Called at the end of both halves of the press. The flag lets the first call start the way
    // home and makes the second do nothing; without it the valve would keep starting new slides.
    void OnMoveDone() override {
        if (mGoingHome) return;
        mGoingHome = true;
        SlideTo(kEaseLogistic, 0.3f, mHomeX, mHomeY);
    }

private:
    float mHomeX, mHomeY, mPressedX, mPressedY;
    ObjHandle<SceneLightMap> mLight;
    int mIndex;
    bool mGoingHome = false;
};

// ---- a digit wheel

class Chapter1_Roadfork_MiniGame::Digit : public Sprite {
public:
    // A wheel is a stack of five pictures, one per value, with only the current one visible at
    // rest. This sprite itself stays at alpha 0 and serves as the flash during a roll. The record
    // must be applied first, because the pictures are set up at mX and mY.
    Digit(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : Sprite(scene), mId(LastDigit(id)) {
        PlaceFromRecord(this, id, record, true);
        SetAlpha(0);
        for (int value = 0; value < kValues; ++value) {
            auto *picture = new Sprite(scene);
            picture->Setup(record.layer, mX, mY, kWidth, kHeight);
            scene->AddToRender(0, picture);
            picture->SetImage(FormatString(L"IMAGE_CH1-Roadfork-MG-drugstore_Digit_%d", value));
            mPictures.emplace_back(picture);
        }
        // An id without a digit, or with one above 4, has no entry in the table and starts at 0.
        mStartValue = mId >= 0 && mId < kWheels ? kStartValues[mId] : 0;
        SetValue(mStartValue);
    }

    int GetId() const { return mId; }
    int GetValue() const { return mValue; }
    int GetStartValue() const { return mStartValue; }
    bool AtTarget() const { return mValue == kTargetValue; }

    // Shows a value without animation. Place, size, turn and alpha are all set again because a
    // roll leaves the outgoing picture shifted, shrunk and tilted.
    void SetValue(int value) {
        mValue = value;
        for (int i = 0; i < int(mPictures.size()); ++i) {
            Sprite *picture = mPictures[size_t(i)].Get();
            if (!picture) continue;
            picture->SetPos(mX, mY);
            picture->SetSize(kWidth, kHeight);
            picture->SetRotation(0);
            picture->SetAlpha(i == value ? 255 : 0);
        }
        SetAlpha(0);
    }

    // -1: the next value, 4 wrapping round to 0.
    void RollTo(int value) {
        if (value < 0) value = mValue + 1 >= kValues ? 0 : mValue + 1;
        // Too high a value is dropped before anything moves, so mValue stays within 0 to 4 here.
        if (value >= kValues) return;
        // The outgoing picture moves to y + 72 while the incoming one arrives from y - 70, so both
        // travel the same way, like one turning drum.
        if (Sprite *out = Picture(mValue)) {
            out->SlideTo(kEaseSineIn, kRollSeconds, mX - 21, mY + 72);
            out->FadeTo(0, kRollSeconds, kEaseSineIn);
            out->SizeTo(kRollSeconds, kEaseSineIn, kWidth * 0.99f, kHeight * 0.9f);
            out->RotateTo(-11.13f, kRollSeconds, kEaseSineIn);
        }
        // The picture is first put at its entry point, since its last roll out left it on the far
        // side. When value equals the current one, as Reset and Skip can ask, both branches work
        // on the same picture and these calls come last.
        if (Sprite *in = Picture(value)) {
            in->SetPos(mX + 29, mY - 70);
            in->SetAlpha(0);
            in->SetSize(kWidth * 0.99f, kHeight * 0.9f);
            in->SetRotation(11.11f);
            in->SlideTo(kEaseSineIn, kRollSeconds, mX, mY);
            in->FadeTo(255, kRollSeconds, kEaseSineIn);
            in->SizeTo(kRollSeconds, kEaseSineIn, kWidth, kHeight);
            in->RotateTo(0, kRollSeconds, kEaseSineIn);
        }
        // The flash rises for half the roll, 0.2 s, and OnFadeDone lets it fall for the other
        // half.
        FadeTo(100, kRollSeconds / 2, kEaseSineIn);
        // Set without waiting for the animation: ValveTurned, Reset and Skip read or save the
        // value right after this call.
        mValue = value;
    }

    void OnFadeDone() override {
        // Only the flash's rise is followed by its fall: a fall that ends must not start another.
        if (mAlpha > 0) FadeTo(0, kRollSeconds / 2, kEaseSineOut);
    }

private:
    static constexpr int kValues = 5;
    static constexpr float kWidth = 72, kHeight = 86, kRollSeconds = 0.4f;

    Sprite *Picture(int value) const {
        return value >= 0 && value < int(mPictures.size()) ? mPictures[size_t(value)].Get() : nullptr;
    }

    std::vector<ObjHandle<Sprite>> mPictures;
    int mValue = 0;
    int mStartValue = 0;
    const int mId;
};

// ---- the reset button

class Chapter1_Roadfork_MiniGame::Buttom : public MiniGamePushButton {
public:
    Buttom(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : MiniGamePushButton(scene) {
        PlaceFromRecord(this, id, record, false);
    }

    // The pressed picture fades in as the button fades out, and timer 0 swaps them back after 0.15
    // s, once the 0.05 s fades are over.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        FadeTo(0, 0.05f, kEaseLinear);
        if (BaseGameObj *pressed = GetPressedPicture()) pressed->FadeTo(255, 0.05f, kEaseLinear);
        SetTimer(0.15, 0);
        if (Chapter1_Roadfork_MiniGame *game = GameOf(mScene)) game->Reset();
    }
    void OnTimer(int timerId) override {
        MiniGamePushButton::OnTimer(timerId);
        if (timerId != 0) return;
        FadeTo(255, 0.05f, kEaseLinear);
        if (BaseGameObj *pressed = GetPressedPicture()) pressed->FadeTo(0, 0.05f, kEaseLinear);
    }
};

// ---- the door, where the cross is used

class Chapter1_Roadfork_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter1_Roadfork_MiniGame *game) : MiniGameApplyObj(game), mGame(game) {}

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        InventoryPanelBase *panel = mGame->GetInventoryPanel();
        // Without a panel the held item counts as "NOTHING", so the "CROSS" branch is reached only
        // with a panel and can use it unchecked.
        const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
        if (held == L"CROSS") {
            CompleteHintTask(mGame, kTaskCross);
            panel->RemoveHeldItem();
            SetGameVarInt(L"isDrugStoreDoorCrossInserted", 1);
            mGame->SetGameState(kStateInPlay);
            Destroy();
            mGame->ShowCross(true);
            PlaySfx("Chapter1-roadfork/insert_cross");
        } else if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
        } else {
            HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
        }
    }

private:
    Chapter1_Roadfork_MiniGame *mGame;
};

// ---- the game

Chapter1_Roadfork_MiniGame::Chapter1_Roadfork_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

// Kinds are told apart by a part of the id. Valves and wheels are also recorded in creation order,
// and the saved wheel values depend on that order.
BaseGameObj *Chapter1_Roadfork_MiniGame::CreateObject(const std::string &id,
                                                      const SceneObjectRecord &record) {
    if (id.find("Valve") != std::string::npos) {
        auto *valve = new Valve(id, record, this);
        mValves.emplace_back(valve);
        return valve;
    }
    if (id.find("Digit") != std::string::npos) {
        auto *digit = new Digit(id, record, this);
        mDigits.emplace_back(digit);
        return digit;
    }
    if (id.find("ResetButtom") != std::string::npos) return new Buttom(id, record, this);
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter1_Roadfork_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/apteka_entrance.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"BB_CH1_ROADFORK_MINIGAME");

    // The number at the end of the names ties valve and light together. A missing one is passed
    // over, and that valve then has no light to show at the win.
    for (int i = 0; i < kWheels; ++i) {
        auto *valve =
            dynamic_cast<Valve *>(FindObject(FormatString("CH1-Roadfork-MG-drugstore_Valve_%d", i)));
        auto *light = dynamic_cast<SceneLightMap *>(
            FindObject(FormatString("CH1-Roadfork-MG-drugstore_finalsvet_lm_%d", i)));
        if (valve && light) valve->SetLight(light);
    }
    if (auto *reset = dynamic_cast<Buttom *>(FindObject(kResetButton)))
        reset->SetPressedPicture(FindAnimSprite(kResetPressed));

    switch (GetGameState()) {
    case kStateNotStarted:
        mApply = new ApplyObj(this);
        // The start values are stored before play begins, because LoadDigits reads a missing entry
        // as 0 and would otherwise show five zeros after a reload in which no valve had been
        // pressed.
        SaveDigits();
        HideCross();
        break;
    case kStateInPlay:
        LoadDigits();
        ShowCross(false);
        // The solved wheels are saved at once and the state only at the win a second later: a game left
        // in that gap wins now instead of standing solved and shut for good.
        if (IsSolved()) SetInputLayer(1);
        break;
    case kStateSolved:
        SetInputLayer(1);
        LoadDigits();
        // A lock already solved only shows its wheels briefly, then the scene leaves.
        QuibScene::SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

std::array<int, Chapter1_Roadfork_MiniGame::kWheels>
Chapter1_Roadfork_MiniGame::WheelsAfterPress(const std::array<int, kWheels> &wheels, int valveIndex) {
    std::array<int, kWheels> values = wheels;
    if (valveIndex < 0 || valveIndex >= kWheels) return values;
    // With the start values 1, 3, 0, 2, 4, valve 4 rolls wheels 3, 4 and 0: 2 becomes 3, 4 wraps
    // to 0 and 1 becomes 2, giving 2, 3, 0, 3, 0.
    for (int wheel : kValveWheels[valveIndex])
        if (wheel >= 0) values[size_t(wheel)] = (values[size_t(wheel)] + 1) % 5;
    return values;
}

BaseGameObj *Chapter1_Roadfork_MiniGame::GetApplyObj() const {
    return mApply.GetLive();
}

int Chapter1_Roadfork_MiniGame::GetDigitValue(int id) const {
    const Digit *digit = FindDigit(id);
    return digit ? digit->GetValue() : -1;
}

// Searches by the wheel's own id, which need not equal its position in mDigits.
Chapter1_Roadfork_MiniGame::Digit *Chapter1_Roadfork_MiniGame::FindDigit(int id) const {
    for (size_t i = 0; i < mDigits.size() && i < size_t(kWheels); ++i)
        if (Digit *digit = mDigits[i].Get(); digit && digit->GetId() == id) return digit;
    return nullptr;
}

void Chapter1_Roadfork_MiniGame::HideCross() {
    HideObject(kCross, 0);
}

// The animated way takes 1.5 s with input shut: 0.5 s to appear, 0.5 s for the cross to slide and
// 0.5 s for the flaps. The other way sets the same end state at once; it moves the cross by 4 from
// where it stands, so a second call would shift it again.
void Chapter1_Roadfork_MiniGame::ShowCross(bool animated) {
    if (animated) {
        ShowObject(kCross, 0.5f);
        QuibScene::SetTimer(kTimerCrossSlide, 0.5);
        SetInputLayer(1);
        return;
    }
    ShowObject(kCross, 0);
    if (BaseGameObj *cross = FindObject(kCross)) cross->SetPos(cross->mX - 4, cross->mY);
    if (BaseGameObj *flap = FindObject(kLowerFlap)) flap->SetPos(kLowerFlapOpenX, kLowerFlapOpenY);
    if (BaseGameObj *flap = FindObject(kUpperFlap)) flap->SetPos(kUpperFlapOpenX, kUpperFlapOpenY);
}

// A missing wheel reads as -1 and may come out as 0, but FindDigit then finds nothing to roll.
void Chapter1_Roadfork_MiniGame::ValveTurned(int valveIndex) {
    std::array<int, kWheels> shown;
    for (int id = 0; id < kWheels; ++id)
        shown[size_t(id)] = GetDigitValue(id);
    const std::array<int, kWheels> next = WheelsAfterPress(shown, valveIndex);
    for (int id = 0; id < kWheels; ++id)
        if (next[size_t(id)] != shown[size_t(id)])
            if (Digit *digit = FindDigit(id)) digit->RollTo(next[size_t(id)]);
    PlaySfx("Chapter1-roadfork/button_cross");
    SetInputLayer(1);
    // Input reopens after 0.6 s, longer than the 0.4 s roll. After the solving press no such timer
    // is set, so input stays shut through the 1.0 s to the win and the 1.5 s to leaving.
    if (!IsSolved()) QuibScene::SetTimer(kTimerInput, 0.6);
    SaveDigits();
}

// The wheels roll for 0.4 s, and input returns at 0.5 s. The restored values are saved at once, so
// a reload does not bring back the old ones.
void Chapter1_Roadfork_MiniGame::Reset() {
    SetInputLayer(1);
    QuibScene::SetTimer(kTimerInput, 0.5);
    for (const ObjHandle<Digit> &handle : mDigits)
        if (Digit *digit = handle.Get()) digit->RollTo(digit->GetStartValue());
    SaveDigits();
}

// More than a test: a true result also starts the win timer and lights the valves, so call it only
// where the win should follow.
bool Chapter1_Roadfork_MiniGame::IsSolved() {
    for (const ObjHandle<Digit> &handle : mDigits)
        if (Digit *digit = handle.Get(); digit && !digit->AtTarget()) return false;
    QuibScene::SetTimer(kTimerWin, 1.0);
    for (const ObjHandle<Valve> &handle : mValves)
        if (Valve *valve = handle.Get()) valve->LightUp(1.0f);
    return true;
}

// The keys count positions in mDigits, not wheel ids. A change in the order the wheels are created
// would give saved values to the wrong wheels.
void Chapter1_Roadfork_MiniGame::SaveDigits() {
    for (size_t n = 0; n < mDigits.size(); ++n)
        if (Digit *digit = mDigits[n].Get())
            SetSceneVarInt(FormatString(L"DIGIT_DATA_%d", int(n)), digit->GetValue());
}

void Chapter1_Roadfork_MiniGame::LoadDigits() {
    for (size_t n = 0; n < mDigits.size(); ++n) {
        Digit *digit = mDigits[n].Get();
        if (!digit) continue;
        const int value = GetSceneVarInt(FormatString(L"DIGIT_DATA_%d", int(n)), 0);
        // A stored value no wheel can show would leave the wheel blank and off its five values.
        digit->SetValue(value >= 0 && value < 5 ? value : digit->GetStartValue());
    }
}

void Chapter1_Roadfork_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        // The state changes only here, 1.0 s after the solving move, while the wheel values were
        // already saved by ValveTurned.
        CompleteHintTask(this, kTaskOpened);
        SetGameState(kStateSolved);
        SaveDigits();
        QuibScene::SetTimer(kTimerLeave, 1.5);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerCrossSlide:
        // Starts from the cross's current place and ends 4 to the left, matching the immediate way
        // in ShowCross.
        if (BaseGameObj *cross = FindObject(kCross))
            cross->SlideTo(kEaseLinear, 0.5f, cross->mX - 4, cross->mY);
        QuibScene::SetTimer(kTimerFlaps, 0.5);
        break;
    case kTimerFlaps:
        if (BaseGameObj *flap = FindObject(kLowerFlap))
            flap->SlideTo(kEaseLinear, 0.5f, kLowerFlapOpenX, kLowerFlapOpenY);
        if (BaseGameObj *flap = FindObject(kUpperFlap))
            flap->SlideTo(kEaseLinear, 0.5f, kUpperFlapOpenX, kUpperFlapOpenY);
        QuibScene::SetTimer(kTimerInput, 0.5);
        break;
    case kTimerInput:
        SetInputLayer(0);
        break;
    default:
        break;
    }
}

// Because RollTo sets the values at once, IsSolved already finds every wheel at 2 and starts the
// usual win; the win timer then saves the wheels.
void Chapter1_Roadfork_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    for (const ObjHandle<Digit> &handle : mDigits)
        if (Digit *digit = handle.Get()) digit->RollTo(kTargetValue);
    IsSolved();
}

} // namespace Mire
