// Mire::CharactersEmotionVoice: moves a talking character's mouth while its recorded voice line plays.
// The line's script file says when the mouth starts and stops and how fast it moves; its phase sprites
// fade in and out at random, or exactly as the line's recorded phase file says. Blinking, jitter, sway
// and a cycling picture set are optional extras. An invisible object of the scene's list; the sprites it
// drives belong to the scene (attached to the anchor), never to it. Main thread only.
#pragma once

#include "objects/AnimSprite.h"

#include <string>
#include <vector>

namespace Mire {

struct VoiceScriptEntry {
    int speakType = 5;
    float time = -1;
    int tempo = 3;
};

struct VoicePhaseRecord {
    float time = -1;
    int phase = -1;
    float fadeTime = -1;
    int alpha = 0;
};

class CharactersEmotionVoice : public AnimSprite {
public:
    enum SpeakType : int {
        kStartSpeak = 0,
        kStopSpeak,
        kEmotionAggressive,
        kEmotionStandard,
        kFinishSpeak,
        kNoneSpeak
    };
    enum Tempo : int { kSlow = 0, kStandard, kTurbo, kTempoOther };

    explicit CharactersEmotionVoice(QuibScene *scene);
    ~CharactersEmotionVoice() override;

    void Update(double t) override;

    void AddPhaseSprite(Sprite *sprite);
    void SetIdleSprite(Sprite *sprite);
    void Speak(const std::string &lineName);
    void Stop();
    void EndPhases();
    // Fills the script from "Res/Sounds/Sfx/voices/<line>.xml"; a missing file is reported.
    void LoadScript(const std::string &lineName);
    // Fills the phase records from "Res/Sounds/Sfx/voices/<line>_s.xml"; false when there is none.
    bool LoadRecordedPhases(const std::string &lineName);

    float mSwayAngleMin = -2, mSwayAngleMax = 2;
    float mSwayTimeMin = 3, mSwayTimeMax = 3;
    float mJitterXMin = -3, mJitterYMin = -1, mJitterXMax = 3, mJitterYMax = 1;
    int mSwayChance = 300;
    // The scene's sprites it drives: a script may destroy any of them while a line plays.
    std::vector<ObjHandle<Sprite>> mPhaseSprites;
    std::vector<ObjHandle<Sprite>> mCyclingSprites;
    ObjHandle<Sprite> mIdleSprite;
    ObjHandle<Sprite> mClosedMouthSprite;
    ObjHandle<Sprite> mBlinkSprite;
    ObjHandle<BaseGameObj> mJitterObjects[2];
    ObjHandle<Sprite> mAnchor;
    bool mSpeaking = false;
    bool mBlinkShown = false;
    int mPhaseCount = 0;
    int mCurrentPhase = 0;
    int mCyclingIndex = 0;
    int mCyclingChance = 300;
    float mLastChangeTime = 0;
    float mBlinkTime = 0;
    float mFadeTime = 0;
    float mJitterBaseX = 0, mJitterBaseY = 0;
    bool mSwayOn = true;
    bool mRandomOrder = true;
    float mMinInterval = 0;
    float mSpeechStartTime = 0;
    std::vector<VoiceScriptEntry> mScript;
    std::vector<VoicePhaseRecord> mPhaseRecords;
    bool mReplay = false;
    bool mScriptRunning = false;
    int mScriptCount = 0;
    int mNextEntry = 0;
    int mRecordCount = 0;
    float mScriptStartTime = 0;
    std::string mLineName;
    int mCurrentAlpha = 0;

private:
    void AttachToAnchor(Sprite *sprite);
    void FadePhasesOut();
    // The phase sprite a number names, or null when it names none.
    Sprite *PhaseSprite(int index) const;
    void StepScript(float now);
    void StepPhases(float now);
    void StepExtras(float now);
};

} // namespace Mire
