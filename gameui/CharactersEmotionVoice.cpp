/*
 * Animates the mouth sprites of a talking character from the script of a voice line; the sound
 * itself is not played here. Speak loads the script and any recorded phases, then resets clocks
 * and counters. After that each Update takes at most one script entry and one phase change:
 * StepScript switches mSpeaking and sets the tempo, and StepPhases uses both to fade sprites.
 * StepExtras runs whether or not a line plays. Set mAnchor before adding phase or idle sprites,
 * and add the phase sprites before Speak, which fixes their count.
 */
#include "gameui/CharactersEmotionVoice.h"

#include "objects/Easing.h"
#include "platform/KMiscTools.h"
#include "platform/MireRandom.h"
#include "platform/MireXmlParser.h"

namespace Mire {

namespace {

const char kVoiceFolder[] = "Res/Sounds/Sfx/voices/";

// Accepts the section "Objects" or a path that ends in "/Objects": "Scene/Objects" passes,
// "MyObjects" does not. The length test keeps the subtraction from wrapping on short names.
bool InObjects(const XMLElement &element) {
    const std::wstring &section = element.section;
    return section == L"Objects" ||
           (section.size() > 8 && section.compare(section.size() - 8, 8, L"/Objects") == 0);
}

int SpeakTypeOf(const XMLElement &element) {
    if (!XMLElement::HasAttribute(&element, L"stype")) return CharactersEmotionVoice::kNoneSpeak;
    // The index found here is returned as the SpeakType, so the names must stay in the order of
    // the enum.
    static const wchar_t *const kTypes[] = {L"START_SPEAK",      L"STOP_SPEAK",   L"EMOTION_AGGRESIVE",
                                            L"EMOTION_STANDART", L"FINISH_SPEAK", L"NONE_SPEAK"};
    const std::wstring text = XMLElement::GetAttribute(&element, L"stype");
    for (int type = 0; type < 6; ++type)
        if (text == kTypes[type]) return type;
    // A missing attribute means no speech, but a name that is not in the table starts the mouth.
    return CharactersEmotionVoice::kStartSpeak;
}

int TempoOf(const XMLElement &element) {
    const std::wstring text = XMLElement::GetAttribute(&element, L"emotion", L"NONE");
    if (text == L"SLOW") return CharactersEmotionVoice::kSlow;
    if (text == L"STANDART") return CharactersEmotionVoice::kStandard;
    if (text == L"TURBO") return CharactersEmotionVoice::kTurbo;
    return CharactersEmotionVoice::kTempoOther;
}

} // namespace

CharactersEmotionVoice::CharactersEmotionVoice(QuibScene *scene) : AnimSprite(scene) {
    SetVisible(false);
}

CharactersEmotionVoice::~CharactersEmotionVoice() = default;

// Turns the scene offset into units of half the anchor's size: with an anchor 200 wide at x 300, a
// sprite at x 350 gets u = 50 / 100 = 0.5. The callers have checked the anchor for null; its width
// and height must not be zero.
void CharactersEmotionVoice::AttachToAnchor(Sprite *sprite) {
    Sprite *anchor = mAnchor.Get();
    const float u = (sprite->mX - anchor->mX) / (anchor->mWidth * 0.5f);
    const float v = (sprite->mY - anchor->mY) / (anchor->mHeight * 0.5f);
    sprite->AttachToParent(anchor, true, false, false, true, u, v);
}

void CharactersEmotionVoice::AddPhaseSprite(Sprite *sprite) {
    if (!mAnchor || !sprite) return;
    // The order of adding gives each sprite its phase number, the one recorded files refer to.
    mPhaseSprites.push_back(sprite);
    // Keeps the colour but starts invisible, until a phase fades the sprite in.
    sprite->SetColor(sprite->mRed, sprite->mGreen, sprite->mBlue, 0);
    AttachToAnchor(sprite);
}

void CharactersEmotionVoice::SetIdleSprite(Sprite *sprite) {
    if (!mAnchor || !sprite) return;
    mIdleSprite = sprite;
    AttachToAnchor(sprite);
}

void CharactersEmotionVoice::LoadScript(const std::string &lineName) {
    mLineName = lineName;
    // Cleared before the file is opened, so a missing file leaves an empty script and the mouth
    // stays still instead of repeating the last line.
    mScript.clear();
    XMLParser parser;
    if (!parser.OpenFile(kVoiceFolder + lineName + ".xml")) {
        KMiscTools::showMessageBox("Err", "Can't open scene xml");
        return;
    }
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START || element.value != L"Voice" || !InObjects(element))
            continue;
        VoiceScriptEntry entry;
        entry.speakType = SpeakTypeOf(element);
        // Without a time the entry gets -1 and is due at once. Entries are taken in file order, so
        // a late one holds back those after it.
        entry.time = XMLElement::GetAttributeFloat(&element, L"time", -1);
        entry.tempo = TempoOf(element);
        mScript.push_back(entry);
    }
}

bool CharactersEmotionVoice::LoadRecordedPhases(const std::string &lineName) {
    XMLParser parser;
    // Having no recorded file is normal and reported only by the result, which makes Speak choose
    // random phases.
    if (!parser.OpenFile(kVoiceFolder + lineName + "_s.xml")) return false;
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START || element.value != L"Object" || !InObjects(element))
            continue;
        VoicePhaseRecord record;
        record.time = XMLElement::GetAttributeFloat(&element, L"SpeakTime", -1);
        record.phase = XMLElement::GetAttributeInt(&element, L"SpeakFrame", -1);
        record.fadeTime = XMLElement::GetAttributeFloat(&element, L"SpeedSpeakTime", -1);
        record.alpha = XMLElement::GetAttributeInt(&element, L"AlphaParam", 0);
        mPhaseRecords.push_back(record);
    }
    return true;
}

void CharactersEmotionVoice::Speak(const std::string &lineName) {
    LoadScript(lineName);
    // LoadRecordedPhases appends, so the old records must go first, including those StepPhases
    // added during a random line.
    mPhaseRecords.clear();
    mReplay = LoadRecordedPhases(lineName);
    mScriptCount = int(mScript.size());
    mNextEntry = 0;
    mScriptStartTime = float(GetTime());
    mSpeaking = false;
    // Sprites added after this point are not used as phases until the next Speak.
    mPhaseCount = int(mPhaseSprites.size());
    mCurrentPhase = 0;
    mSpeechStartTime = float(GetTime());
    if (mReplay) mRecordCount = int(mPhaseRecords.size());
    mScriptRunning = true;
}

void CharactersEmotionVoice::FadePhasesOut() {
    for (int i = 0; i < mPhaseCount; ++i)
        if (Sprite *sprite = PhaseSprite(i)) sprite->FadeTo(0, mFadeTime, 0);
}

void CharactersEmotionVoice::Stop() {
    mSpeaking = false;
    mScriptRunning = false;
    FadePhasesOut();
}

// Unlike Stop, leaves the script running, so a later start entry can set the mouth moving again.
void CharactersEmotionVoice::EndPhases() {
    mSpeaking = false;
    FadePhasesOut();
}

// Tests both the count fixed by Speak and the list itself, as the list may have changed since. A
// sprite destroyed meanwhile also gives null.
Sprite *CharactersEmotionVoice::PhaseSprite(int index) const {
    return index >= 0 && index < mPhaseCount && size_t(index) < mPhaseSprites.size()
               ? mPhaseSprites[size_t(index)].Get()
               : nullptr;
}

void CharactersEmotionVoice::Update(double t) {
    AnimSprite::Update(t);
    const float now = float(GetTime());
    // Runs before the phases, so a stop entry takes effect in the same update.
    StepScript(now);
    if (mSpeaking) StepPhases(now);
    StepExtras(now);
}

void CharactersEmotionVoice::StepScript(float now) {
    // Takes one entry per update; two entries with the same time are handled in successive
    // updates.
    if (!mScriptRunning || mNextEntry >= mScriptCount || size_t(mNextEntry) >= mScript.size()) return;
    const VoiceScriptEntry &entry = mScript[size_t(mNextEntry)];
    if (!(now - mScriptStartTime > entry.time)) return;
    switch (entry.speakType) {
    case kStartSpeak:
        mSpeaking = true;
        // Makes the first random phase wait a full interval after the start.
        mLastChangeTime = now;
        if (Sprite *mouth = mClosedMouthSprite.Get()) mouth->FadeTo(0, 0.15f, 0);
        break;
    case kStopSpeak:
        EndPhases();
        if (Sprite *mouth = mClosedMouthSprite.Get()) mouth->FadeTo(255, 0.15f, 0);
        break;
    // These entries change only the tempo below, not whether the mouth moves.
    case kEmotionAggressive:
    case kEmotionStandard:
        break;
    default:
        EndPhases();
        break;
    }
    // Comes after the switch above, so a stopping mouth still fades with the previous entry's
    // time. The fade time is drawn once per entry; with the interval added, a random change comes
    // after about 0.25 to 0.35 s when slow, 0.06 to 0.51 s in turbo and 0.1 to 0.15 s otherwise.
    switch (entry.tempo) {
    case kSlow:
        mMinInterval = 0.15f;
        mFadeTime = RandomFloat(0.1f, 0.2f);
        break;
    case kTurbo:
        mMinInterval = 0.01f;
        mFadeTime = RandomFloat(0.05f, 0.5f);
        break;
    default:
        mMinInterval = 0.05f;
        mFadeTime = RandomFloat(0.05f, 0.1f);
        break;
    }
    ++mNextEntry;
}

void CharactersEmotionVoice::StepPhases(float now) {
    if (mReplay) {
        // In a replay mCurrentPhase counts records; in random mode it is the number of a sprite.
        if (mCurrentPhase >= mRecordCount || size_t(mCurrentPhase) >= mPhaseRecords.size()) return;
        const VoicePhaseRecord &record = mPhaseRecords[size_t(mCurrentPhase)];
        if (!(record.time <= now - mSpeechStartTime)) return;
        // A recorded frame that names no phase sprite (the file was made for another set of sprites) is
        // passed over whole: it neither reaches past the sprite list nor hides the frame shown before it,
        // which the next valid frame replaces.
        if (Sprite *sprite = PhaseSprite(record.phase)) {
            // Looks back past records that name no sprite: with five sprites and the phases 2, 9,
            // 1, the third record fades out sprite 2, using that sprite's own recorded time.
            for (int before = mCurrentPhase - 1; before >= 0; --before) {
                const VoicePhaseRecord &previous = mPhaseRecords[size_t(before)];
                if (Sprite *shown = PhaseSprite(previous.phase)) {
                    shown->FadeTo(0, previous.fadeTime, 0);
                    break;
                }
            }
            sprite->FadeTo(record.alpha, record.fadeTime, 0);
            mCurrentAlpha = record.alpha;
        }
        ++mCurrentPhase;
        return;
    }
    if (!(now - mLastChangeTime > mMinInterval + mFadeTime)) return;
    if (Sprite *sprite = PhaseSprite(mCurrentPhase)) sprite->FadeTo(0, mFadeTime, 0);
    if (mRandomOrder) mCurrentPhase = int(RandomFloat(0, 5));
    // The draw covers 0 to 5 whatever the number of sprites, so numbers past the list become 0:
    // with three sprites, a 3 or 4 shows sprite 0.
    if (mCurrentPhase >= mPhaseCount) mCurrentPhase = 0;
    if (Sprite *sprite = PhaseSprite(mCurrentPhase)) sprite->FadeTo(255, mFadeTime, 0);
    mCurrentAlpha = 255;
    // Logs the random phase in the same form as a loaded record, timed from the call to Speak.
    mPhaseRecords.push_back({now - mSpeechStartTime, mCurrentPhase, mFadeTime, 255});
    mLastChangeTime = now;
}

void CharactersEmotionVoice::StepExtras(float now) {
    if (Sprite *blink = mBlinkSprite.Get()) {
        // About one update in 600 starts a blink, so the rate follows the update rate. mBlinkTime
        // is the moment to hide while the sprite shows, and afterwards the start of a pause of 0.5
        // s.
        if (!mBlinkShown && now > mBlinkTime + 0.5f && int(RandomFloat(0, 600)) == 1) {
            blink->FadeTo(255, 0.05f, 0);
            mBlinkShown = true;
            mBlinkTime = now + RandomFloat(0.1f, 0.4f);
        } else if (mBlinkShown && now > mBlinkTime) {
            blink->FadeTo(0, 0.05f, 0);
            mBlinkShown = false;
        }
    }
    if (BaseGameObj *first = mJitterObjects[0].Get()) {
        if (int(400.0f * float(CRand()) / float(kCRandMax)) == 1 && !first->mMovingAlongPath &&
            !first->mSlideTween.active) {
            const float speed = RandomFloat(0.01f, 0.025f);
            // Targets lie around the fixed base, not the present position, so repeated moves
            // cannot drift away. The second object gets the same speed and target as the first.
            const float x = RandomFloat(mJitterBaseX + mJitterXMin, mJitterBaseX + mJitterXMax);
            const float y = RandomFloat(mJitterBaseY + mJitterYMin, mJitterBaseY + mJitterYMax);
            first->MoveTo(speed, true, x, y);
            if (BaseGameObj *second = mJitterObjects[1].Get()) second->MoveTo(speed, true, x, y);
        }
    }
    if (mSwayOn && int(float(mSwayChance) * float(CRand()) / float(kCRandMax)) == 1) {
        const float angle = RandomFloat(mSwayAngleMin, mSwayAngleMax);
        const float duration = RandomFloat(mSwayTimeMin, mSwayTimeMax);
        if (Sprite *anchor = mAnchor.Get()) anchor->RotateTo(angle, duration, 0);
        // Anchor, phases and idle sprite get one angle and duration, so they turn together.
        for (const ObjHandle<Sprite> &phase : mPhaseSprites)
            if (Sprite *sprite = phase.Get()) sprite->RotateTo(angle, duration, 0);
        if (Sprite *idle = mIdleSprite.Get()) idle->RotateTo(angle, duration, 0);
    }
    // The first test turns the cycling off at 0 and avoids a division by zero. The remainder 2
    // needs a chance of at least 3.
    if (mCyclingChance > 0 && NextRandom() % mCyclingChance == 2 && !mCyclingSprites.empty()) {
        if (size_t(mCyclingIndex) < mCyclingSprites.size())
            if (Sprite *sprite = mCyclingSprites[size_t(mCyclingIndex)].Get()) sprite->FadeTo(0, 0.2f, 0);
        mCyclingIndex = int(size_t(NextRandom()) % mCyclingSprites.size());
        if (Sprite *sprite = mCyclingSprites[size_t(mCyclingIndex)].Get()) sprite->FadeTo(255, 0.2f, 0);
    }
}

} // namespace Mire
