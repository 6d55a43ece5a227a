/*
 * Runs a puzzle of four gauges that must be lit at the same time. A press on a control ends in a
 * call on the scene, which changes the gauges concerned, stores their values and, except for the
 * reset, tests for the win; needles and level only follow on screen. The valve wheels and wheel
 * buttons move input to layer 1 and hand it back when their motion or timer ends. A win runs on
 * scene timers: a pause, the solved state, then the leave. The order in which gauges are created
 * also names their stored values.
 */
#include "content/minigames_ch1_ch2/Chapter2_Ferry_MiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Mire {

namespace {

const char kResetLever[] = "CH2-MGferry_reset1_a";
constexpr int kTaskWon = 154;
// Init turns 2 into 0 once the start values are stored; the win timer sets 1, and a scene entered
// with 1 only shows the stored gauges and leaves.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene timers.
constexpr int kTimerWin = 0, kTimerLeave = 2, kTimerInput = 3;

// Only the last character counts, so an id ending in "12" gives 2; an empty id or a last character
// that is no digit gives -1.
int LastDigit(const std::string &id) {
    return !id.empty() && id.back() >= '0' && id.back() <= '9' ? id.back() - '0' : -1;
}

// Layer, name, picture, centre and size of a record.
void Place(Sprite *sprite, const std::string &id, const SceneObjectRecord &record) {
    PlaceSpriteFromRecord(sprite, record);
    sprite->SetName(id);
}

// Null when the scene is of another type; the pieces then leave the game alone.
Chapter2_Ferry_MiniGame *GameOf(QuibScene *scene) {
    return dynamic_cast<Chapter2_Ferry_MiniGame *>(scene);
}

// A gauge's make-up by its number.
struct Gauge {
    bool needle;
    // Turning point of a needle, handed to the sprite as its pivot; unused by a level gauge.
    float pivotU, pivotV;
    int min, max, start;
    // Without byRange only the exact target lights the lamp. With it the range does, both ends
    // included, and target is just the value Skip sets: 225 within 220 to 238 for gauge 3.
    int target, litLow, litHigh;
    bool byRange;
    float atMin, atMax; // needle angles, or a level gauge's shown heights
    const char *lamp;
    // Needle angles for exact values, for dials whose marks are not evenly spaced. A value without
    // an entry is placed in proportion between atMin and atMax.
    std::map<int, float> angles;
};

// Numbers count from 1. The result refers to static data, so a gauge can keep the reference for
// its whole life.
const Gauge &GaugeOf(int number) {
    static const Gauge gauges[4] = {
        {true,
         0.33f,
         0.07f,
         50,
         170,
         80,
         90,
         0,
         0,
         false,
         -69.0f,
         209.0f,
         "CH2-MGferry_svetlamp1_a",
         {{50, -69.0f},
          {60, -46.0f},
          {70, -23.0f},
          {80, 0.0f},
          {90, 24.0f},
          {100, 47.0f},
          {110, 71.0f},
          {120, 95.0f},
          {130, 118.5f},
          {140, 141.6f},
          {150, 164.0f},
          {160, 186.4f},
          {170, 209.4f}}},
        {true,
         0.72f,
         -0.66f,
         0,
         11,
         0,
         7,
         0,
         0,
         false,
         0.0f,
         128.0f,
         "CH2-MGferry_svetlamp4_lm",
         {{0, 0.0f},
          {1, 11.0f},
          {2, 21.5f},
          {3, 32.3f},
          {4, 43.3f},
          {5, 53.8f},
          {6, 65.8f},
          {7, 77.8f},
          {8, 89.5f},
          {9, 103.0f},
          {10, 114.5f},
          {11, 127.4f}}},
        {true, 0.0f, -1.3f, 0, 320, 0, 225, 220, 238, true, 51.0f, -53.0f, "CH2-MGferry_svetlamp2_lm", {}},
        {false, 0, 0, 10, 100, 100, 90, 0, 0, false, 0.22f, 0.99f, "CH2-MGferry_svetlamp3_lm", {}},
    };
    // Stands in for numbers outside 1 to 4: min equals max, which Fraction has to allow for, and
    // the lamp id is null.
    static const Gauge none{true, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, nullptr, {}};
    return number >= 1 && number <= 4 ? gauges[number - 1] : none;
}

} // namespace

// ---- a gauge

class Chapter2_Ferry_MiniGame::Senssor : public Sprite {
public:
    // No lamp is linked yet, so the SetValue at the end settles only the value, the lit flag and
    // the picture. The pivot or cropping is set before it because the first pose relies on them.
    Senssor(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : Sprite(scene), mNumber(LastDigit(id)), mGauge(GaugeOf(mNumber)) {
        Place(this, id, record);
        mValue = mGauge.start;
        if (mGauge.needle) {
            mRotateAboutCentre = false;
            mPivotU = mGauge.pivotU;
            mPivotV = mGauge.pivotV;
        } else {
            mCropped = true;
        }
        SetValue(float(mValue), 0);
    }

    int GetNumber() const { return mNumber; }
    int GetValue() const { return mValue; }
    int GetStart() const { return mGauge.start; }
    int GetTarget() const { return mGauge.target; }
    bool IsLit() const { return mLit; }
    const char *GetLampId() const { return mGauge.lamp; }

    void SetLamp(SceneLightMap *lamp) { mLamp = lamp; }

    // Makes AddValue do nothing until timer 0 fires. SetValue is not held up, so the reset and
    // Skip still work on a locked gauge.
    void Lock(float seconds) {
        mLocked = true;
        SetTimer(seconds, 0);
    }
    void OnTimer(int timerId) override {
        Sprite::OnTimer(timerId);
        if (timerId == 0) mLocked = false;
    }

    // Adds to the value, holds it within the range and starts the motion. The value changes at
    // once, so saving and the win test need not wait for the needle.
    void AddValue(float amount, float seconds) {
        if (mLocked) return;
        const int wanted = int(float(mValue) + amount);
        mValue = wanted;
        // Only a gauge that already stood on the limit it is pushed against bumps; one outside its range
        // (a stored value, or one put there without a limit) goes to the limit without a bump.
        bool atLimit = false;
        if (mValue < mGauge.min) {
            // wanted - amount is the value before the push. Gauge 2 at 11 pushed by 2 gives 13,
            // and 13 - 2 is the limit 11, so it bumps; from 10 it gives 12 and simply turns to 11.
            atLimit = float(mGauge.min) == float(wanted) - amount;
            mValue = mGauge.min;
        }
        if (mValue > mGauge.max) {
            atLimit = float(mGauge.max) == float(wanted) - amount;
            mValue = mGauge.max;
        }
        UpdateState();
        // A level gauge neither bumps nor uses the given seconds; its pace comes from the updates.
        if (!mGauge.needle) {
            StartLevelTween(Level());
            return;
        }
        if (atLimit) {
            mBumping = true;
            mBump = amount < 0 ? -5.0f : 5.0f;
            // First half of the bump, 5 degrees on from the present angle; OnRotateDone makes the
            // way back.
            RotateTo(mRotation + mBump, 0.1f, kEaseElastic);
            return;
        }
        RotateTo(Angle(), seconds, kEaseSineOut);
        mBumping = false;
    }

    // Puts the gauge on a value without limiting it or minding the lock. It also drops a bump
    // under way, so that the end of this turn is not taken for the bump's first half.
    void SetValue(float value, float seconds) {
        mValue = int(value);
        UpdateState();
        if (mGauge.needle) {
            RotateTo(Angle(), seconds, kEaseLinear);
            mBumping = false;
        } else {
            StartLevelTween(Level());
        }
    }

    void OnRotateDone() override {
        if (!mBumping) return;
        // Cleared before the way back starts, or the end of that turn would swing the needle
        // again.
        mBumping = false;
        RotateTo(mRotation - mBump, 0.1f, kEaseElastic);
    }

    // Works out whether the gauge is lit and brings the lamp in line. Without a lamp only the flag
    // changes, which is why Init calls this again after linking one.
    bool UpdateState() {
        mLit = mGauge.byRange ? mGauge.litLow <= mValue && mValue <= mGauge.litHigh : mValue == mGauge.target;
        SceneLightMap *lamp = mLamp.Get();
        if (!lamp) return mLit;
        if (mLit) {
            lamp->Resume();
            // Sounds only on the change from unlit to lit; the flag keeps repeated calls on a lit
            // gauge silent.
            if (!mLightSoundPlayed) PlaySfx("CH2-FerryInside/mg_light_on");
            mLightSoundPlayed = true;
        } else {
            lamp->Pause();
            lamp->FadeTo(0, 0.1f, kEaseLinear);
            mLightSoundPlayed = false;
        }
        return mLit;
    }

    // The shown part moves to the level in 100 equal steps, one an update.
    void StartLevelTween(float level) {
        // Starts from what is shown now, so a new level may arrive in mid-move. Gauge 4 going from
        // 100 to 90 moves from 0.99 to about 0.904, roughly 0.00086 an update.
        mFillHeight = 1 - mCropTop;
        mFillTarget = level;
        mFillStep = (level - mFillHeight) * 0.01f;
        mFilling = true;
    }
    void Update(double t) override {
        Sprite::Update(t);
        if (!mFilling) return;
        mFillHeight += mFillStep;
        // The side to test depends on the direction. A step of zero takes the second test and ends
        // on the first update, and setting the exact target removes the rounding gathered on the
        // way.
        if (mFillStep > 0 ? mFillHeight >= mFillTarget : mFillHeight <= mFillTarget) {
            mFillHeight = mFillTarget;
            mFilling = false;
        }
        ShowBottomPart(mFillHeight);
    }
    bool IsFilling() const { return mFilling; }

    float Angle() const {
        const auto it = mGauge.angles.find(mValue);
        if (it != mGauge.angles.end()) return it->second;
        // Gauge 3 has no table: 160 of 320 is a fraction of 0.5, giving 51 + 0.5 * (-53 - 51) = -1
        // degree.
        return mGauge.atMin + Fraction() * (mGauge.atMax - mGauge.atMin);
    }
    // Share of the picture's height to show. Gauge 4 at 90 gives 0.22 + 80 / 90 * 0.77, about
    // 0.904.
    float Level() const { return mGauge.atMin + Fraction() * (mGauge.atMax - mGauge.atMin); }

private:
    float Fraction() const {
        // Equal limits would divide by zero; they occur in the entry for unknown numbers.
        return mGauge.max != mGauge.min ? float(mValue - mGauge.min) / float(mGauge.max - mGauge.min) : 0.0f;
    }

    // Must stay declared before mGauge, which is initialised from it.
    const int mNumber;
    const Gauge &mGauge;
    bool mLightSoundPlayed = false;
    ObjHandle<SceneLightMap> mLamp;
    bool mFilling = false;
    float mFillHeight = 0, mFillTarget = 0, mFillStep = 0;
    bool mLocked = false;
    bool mBumping = false;
    // Signed degrees of the bump, kept so that the way back takes off exactly what was added.
    float mBump = 0;
    int mValue = 0;
    bool mLit = false;
};

// ---- a valve wheel

class Chapter2_Ferry_MiniGame::RotationValve : public MiniGameCursorPiece {
public:
    // An id ending in 1 turns forward; every other id, an empty one included, turns in reverse.
    RotationValve(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : MiniGameCursorPiece(scene), mReverse(id.empty() || id.back() != '1') {
        Place(this, id, record);
    }
    void SetShadow(BaseGameObj *shadow) { mShadow = shadow; }

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        Chapter2_Ferry_MiniGame *game = GameOf(mScene);
        if (!game) return;
        // Input stays away until OnRotateDone, so mRotation is at rest whenever the next step is
        // worked out from it.
        game->SetInputLayer(1);
        // The picture turns by +60 degrees for either direction; only the direction passed to
        // TurnValve differs.
        const float target = mRotation + kStep;
        RotateTo(target, kSeconds, kEaseLinear);
        if (BaseGameObj *shadow = mShadow.Get()) shadow->RotateTo(target, kSeconds, kEaseLinear);
        game->TurnValve(mReverse ? -1 : 1, kSeconds);
    }
    void OnRotateDone() override {
        if (Chapter2_Ferry_MiniGame *game = GameOf(mScene)) game->GiveInputBack();
    }

private:
    static constexpr float kStep = 60.0f, kSeconds = 0.8f;
    ObjHandle<BaseGameObj> mShadow;
    const bool mReverse;
};

// ---- a push button of the shared wheel

class Chapter2_Ferry_MiniGame::ButtonRotationValve : public MiniGamePushButton {
public:
    // The test is the other way round from RotationValve: here the id ending in 1 is the reversed
    // one.
    ButtonRotationValve(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : MiniGamePushButton(scene), mReverse(!id.empty() && id.back() == '1') {
        Place(this, id, record);
    }
    void SetWheel(BaseGameObj *wheel, BaseGameObj *shadow) {
        mWheel = wheel;
        mWheelShadow = shadow;
    }

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        Chapter2_Ferry_MiniGame *game = GameOf(mScene);
        if (!game) return;
        game->SetInputLayer(1);
        if (BaseGameObj *wheel = mWheel.Get()) {
            // A press may come as the last turn ends: the wheel keeps to its steps.
            const float from = wheel->mRotationTween.active ? wheel->mRotationTween.target : wheel->mRotation;
            const float target = from + (mReverse ? -kStep : kStep);
            wheel->RotateTo(target, kSeconds, kEaseLinear);
            if (BaseGameObj *shadow = mWheelShadow.Get()) shadow->RotateTo(target, kSeconds, kEaseLinear);
        }
        if (BaseGameObj *pressed = GetPressedPicture()) pressed->FadeTo(255, 0.1f, kEaseLinear);
        FadeTo(0, 0.1f, kEaseLinear);
        // Lasts as long as the wheel's turn; its end restores the button's picture and gives the
        // input back.
        SetTimer(kSeconds, 0);
        game->TurnWheel(mReverse ? -1 : 1, kSeconds);
    }
    void OnTimer(int timerId) override {
        MiniGamePushButton::OnTimer(timerId);
        if (timerId != 0) return;
        if (BaseGameObj *pressed = GetPressedPicture()) pressed->FadeTo(0, 0.1f, kEaseLinear);
        FadeTo(255, 0.1f, kEaseLinear);
        if (Chapter2_Ferry_MiniGame *game = GameOf(mScene)) game->GiveInputBack();
    }

private:
    static constexpr float kStep = 60.0f, kSeconds = 0.7f;
    ObjHandle<BaseGameObj> mWheel, mWheelShadow;
    const bool mReverse;
};

// ---- a numbered button

class Chapter2_Ferry_MiniGame::Buttom : public MiniGamePushButton {
public:
    Buttom(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : MiniGamePushButton(scene) {
        Place(this, id, record);
        // The last two characters are the amount, so an id ending in "_40" adds 40. A shorter id
        // leaves it at 0.
        if (id.size() >= 2) ParseInt(id.substr(id.size() - 2), mAmount);
    }

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        FadeTo(0, 0.05f, kEaseLinear);
        if (BaseGameObj *pressed = GetPressedPicture()) pressed->FadeTo(255, 0.05f, kEaseLinear);
        SetTimer(0.15, 0);
        // Input is not moved to another layer here, so a further press can come while the needle
        // still turns. It adds to the value already reached, not to the angle shown.
        if (Chapter2_Ferry_MiniGame *game = GameOf(mScene)) game->PressButton(mAmount, 0.9f);
    }
    void OnTimer(int timerId) override {
        MiniGamePushButton::OnTimer(timerId);
        if (timerId != 0) return;
        if (Chapter2_Ferry_MiniGame *game = GameOf(mScene)) game->GiveInputBack();
        FadeTo(255, 0.05f, kEaseLinear);
        if (BaseGameObj *pressed = GetPressedPicture()) pressed->FadeTo(0, 0.05f, kEaseLinear);
    }

private:
    int mAmount = 0;
};

// ---- the reset lever

class Chapter2_Ferry_MiniGame::Valve : public MiniGameCursorPiece {
public:
    // Remembers the record's position as home. Both slides aim at places worked out from it, so
    // repeated presses cannot make the lever drift.
    Valve(const std::string &id, const SceneObjectRecord &record, QuibScene *scene)
        : MiniGameCursorPiece(scene), mHomeX(record.pos.x), mHomeY(record.pos.y) {
        Place(this, id, record);
        SetRotation(record.rotateAngle);
        mRotateAboutCentre = false;
        mPivotU = 0.87f;
        mPivotV = -0.65f;
    }

    void OnMouseDown(BaseGameObj *, float, float, int, int) override {
        if (Chapter2_Ferry_MiniGame *game = GameOf(mScene)) game->ResetSensors();
        mGoingHome = false;
        // Half a second out and, through OnMoveDone, half a second back: together the 1.0 s for
        // which ResetSensors holds the input.
        SlideTo(kEaseLogistic, 0.5f, mHomeX, mHomeY + 20);
    }
    void OnMoveDone() override {
        // Back home once; the slide home ends the press.
        if (mGoingHome) return;
        mGoingHome = true;
        SlideTo(kEaseLogistic, 0.5f, mHomeX, mHomeY);
    }

private:
    float mHomeX, mHomeY;
    // True at rest, so a move that ends without a press starts no slide.
    bool mGoingHome = true;
};

// ---- the game

Chapter2_Ferry_MiniGame::Chapter2_Ferry_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

// Chooses the class by a part of the id, and the first match wins; an id that fits none goes to
// the base.
BaseGameObj *Chapter2_Ferry_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id.find("RotationValve") != std::string::npos) return new RotationValve(id, record, this);
    if (id.find("ButtomForRot") != std::string::npos) return new ButtonRotationValve(id, record, this);
    if (id.find("ButtomUnpressed") != std::string::npos) return new Buttom(id, record, this);
    if (id == kResetLever) return new Valve(id, record, this);
    if (id.find("Sensor") != std::string::npos) {
        auto *sensor = new Senssor(id, record, this);
        // The place in this list becomes the number in the stored variable's name, so a changed
        // creation order would give stored values to the wrong gauges.
        mSensors.emplace_back(sensor);
        return sensor;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_Ferry_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/parom.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"BB_CH1_FERRY_INSIDE_MG");
    mSolved = false;

    // The numbers cross over: valve 2 takes the shadow with 1 in its id, and valve 1 the one with
    // 2.
    if (auto *valve = dynamic_cast<RotationValve *>(FindObject("CH2-MGferry_RotationValve_2")))
        valve->SetShadow(FindObject("CH2-MGferry_ventil1teni_a"));
    if (auto *valve = dynamic_cast<RotationValve *>(FindObject("CH2-MGferry_RotationValve_1")))
        valve->SetShadow(FindObject("CH2-MGferry_ventil2teni_a"));
    const char *const pressedOfWheelButton[][2] = {
        {"CH2-MGferry_ButtomForRot_1", "CH2-MGferry_buttomFirstPush"},
        {"CH2-MGferry_ButtomForRot_2", "CH2-MGferry_buttomSecondPush"}};
    for (const auto &pair : pressedOfWheelButton)
        if (auto *button = dynamic_cast<ButtonRotationValve *>(FindObject(pair[0]))) {
            button->SetPressedPicture(FindAnimSprite(pair[1]));
            button->SetWheel(FindObject("CH2-MGferry_ventel1_a"), FindObject("CH2-MGferry_ventel1ten_a"));
        }
    // The two digits pair each button with its pressed picture and are also the amount that Buttom
    // reads from its id.
    for (const char *amount : {"03", "02", "06", "07", "09", "10", "30", "40"})
        if (auto *button =
                dynamic_cast<Buttom *>(FindObject(std::string("CH2-MGferry_ButtomUnpressed_") + amount)))
            button->SetPressedPicture(FindAnimSprite(std::string("CH2-MGferry_ButtomPress_") + amount));

    for (const ObjHandle<Senssor> &handle : mSensors) {
        Senssor *sensor = handle.Get();
        // Gauges outside 1 to 4 have a null lamp id, which must not reach the lookup.
        if (!sensor || sensor->GetNumber() < 1 || sensor->GetNumber() > 4) continue;
        sensor->SetLamp(dynamic_cast<SceneLightMap *>(FindObject(sensor->GetLampId())));
        sensor->UpdateState();
    }

    switch (GetGameState()) {
    case kStateNotStarted:
        // The start values are stored before the state changes, so a later entry in play has
        // values to load.
        SaveSensors();
        SetGameState(kStateInPlay);
        break;
    case kStateInPlay:
        LoadSensors();
        break;
    case kStateSolved:
        // Already won: the values are only shown, and the leave follows after 0.2 s without
        // completing the hint task again.
        SetInputLayer(1);
        LoadSensors();
        QuibScene::SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
    LoopSfx("CH2-FerryInside/mg_gas_electr_loop", 5.0f);
}

// Null when no live gauge has the number; GetSensorValue turns that into -1 and IsSensorLit into
// false.
Chapter2_Ferry_MiniGame::Senssor *Chapter2_Ferry_MiniGame::FindSensor(int number) const {
    for (const ObjHandle<Senssor> &handle : mSensors)
        if (Senssor *sensor = handle.Get(); sensor && sensor->GetNumber() == number) return sensor;
    return nullptr;
}

int Chapter2_Ferry_MiniGame::GetSensorValue(int number) const {
    const Senssor *sensor = FindSensor(number);
    return sensor ? sensor->GetValue() : -1;
}

bool Chapter2_Ferry_MiniGame::IsSensorLit(int number) const {
    const Senssor *sensor = FindSensor(number);
    return sensor && sensor->IsLit();
}

// Pieces call this whenever their motion ends. After a win it does nothing: a valve stops after
// 0.8 s but the win timer fires at 1.0 s, and input must not return in between.
void Chapter2_Ferry_MiniGame::GiveInputBack() {
    if (!mSolved) SetInputLayer(0);
}

// Moves gauges 1 and 4 in opposite senses by unequal amounts, so the limits matter. From the start
// at 80 and 100, a reverse turn gives 70 and 100 (120 held at the limit), and a forward turn then
// gives 90 and 90, which lights both.
void Chapter2_Ferry_MiniGame::TurnValve(int direction, float seconds) {
    PlaySfx("CH2-FerryInside/mg_turn_valve");
    for (const ObjHandle<Senssor> &handle : mSensors) {
        Senssor *sensor = handle.Get();
        if (!sensor) continue;
        if (sensor->GetNumber() == 1) sensor->AddValue(direction == 1 ? 20.0f : -10.0f, seconds * 0.99f);
        if (sensor->GetNumber() == 4) sensor->AddValue(direction == 1 ? -10.0f : 20.0f, seconds * 0.58f);
    }
    SaveSensors();
    CheckWin();
}

// Direction 1 takes 1 from gauge 2, the other adds 2. From 0, four presses up give 8 and one down
// gives the target 7.
void Chapter2_Ferry_MiniGame::TurnWheel(int direction, float seconds) {
    PlaySfx("CH2-FerryInside/mg_turn_valve");
    for (const ObjHandle<Senssor> &handle : mSensors)
        if (Senssor *sensor = handle.Get(); sensor && sensor->GetNumber() == 2)
            sensor->AddValue(direction == 1 ? -1.0f : 2.0f, seconds * 0.99f);
    SaveSensors();
    CheckWin();
}

void Chapter2_Ferry_MiniGame::PressButton(int amount, float seconds) {
    PlaySfx("CH2-FerryInside/mg_button");
    for (const ObjHandle<Senssor> &handle : mSensors) {
        Senssor *sensor = handle.Get();
        if (!sensor || sensor->GetNumber() != 3) continue;
        // Passing the top drops the gauge to its bottom: 300 + 30 falls to 0, while 290 + 30 stops
        // at 320 and counts.
        if (sensor->GetValue() + amount > GaugeOf(3).max) {
            sensor->SetValue(float(GaugeOf(3).min), 1.0f);
            // Locked for as long as the needle takes to fall, so presses made meanwhile add
            // nothing.
            sensor->Lock(1.0f);
        } else {
            sensor->AddValue(float(amount), seconds * 0.99f);
        }
    }
    SaveSensors();
    CheckWin();
}

// Sets every gauge to its start and holds the input for 1.0 s, the time the needles take to get
// there.
void Chapter2_Ferry_MiniGame::ResetSensors() {
    for (const ObjHandle<Senssor> &handle : mSensors)
        if (Senssor *sensor = handle.Get()) {
            sensor->SetValue(float(sensor->GetStart()), 1.0f);
            sensor->UpdateState();
        }
    SaveSensors();
    SetInputLayer(1);
    QuibScene::SetTimer(kTimerInput, 1.0);
}

// True when no live gauge is unlit, even with an empty list; the win itself starts only if four
// gauges were created.
bool Chapter2_Ferry_MiniGame::CheckWin() {
    for (const ObjHandle<Senssor> &handle : mSensors)
        if (Senssor *sensor = handle.Get(); sensor && !sensor->IsLit()) return false;
    if (mSensors.size() == 4) {
        SetInputLayer(1);
        QuibScene::SetTimer(kTimerWin, 1.0);
        // From here on GiveInputBack leaves the input held.
        mSolved = true;
    }
    return true;
}

// Stored under the index in mSensors, which counts from 0 and need not match the gauge's number.
void Chapter2_Ferry_MiniGame::SaveSensors() {
    for (size_t i = 0; i < mSensors.size(); ++i)
        if (Senssor *sensor = mSensors[i].Get())
            SetSceneVarInt(FormatString(L"SENSORS_DATA_%d", int(i)), sensor->GetValue());
}

void Chapter2_Ferry_MiniGame::LoadSensors() {
    for (size_t i = 0; i < mSensors.size(); ++i)
        if (Senssor *sensor = mSensors[i].Get()) {
            sensor->SetValue(
                float(GetSceneVarInt(FormatString(L"SENSORS_DATA_%d", int(i)), sensor->GetStart())), 0);
            sensor->UpdateState();
        }
}

// The win timer stores the solved state before it starts the leave timer, so entering again takes
// the solved branch of Init. From the winning press to the leave takes 1.0 + 1.5 s.
void Chapter2_Ferry_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        CompleteHintTask(this, kTaskWon);
        SetGameState(kStateSolved);
        SaveSensors();
        QuibScene::SetTimer(kTimerLeave, 1.5);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerInput:
        GiveInputBack();
        break;
    default:
        break;
    }
}

// Puts the gauges on their targets and lets CheckWin run the usual win, whose timer also saves the
// values. If it starts no win, the input timer gives the input back after 1.0 s; otherwise mSolved
// makes that timer harmless.
void Chapter2_Ferry_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    for (const ObjHandle<Senssor> &handle : mSensors)
        if (Senssor *sensor = handle.Get()) {
            sensor->SetValue(float(sensor->GetTarget()), 1.0f);
            sensor->UpdateState();
        }
    SetInputLayer(1);
    QuibScene::SetTimer(kTimerInput, 1.0);
    CheckWin();
}

} // namespace Mire
