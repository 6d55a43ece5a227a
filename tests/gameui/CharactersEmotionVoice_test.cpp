// The talking character: script files read into entries, the mouth moving between the start and stop
// entries at the tempo's pace, recorded phases replayed (frames naming no phase sprite passed over), a
// missing script reported, and the sprites attached to the anchor.
#include "gameui/CharactersEmotionVoice.h"

#include "objects/QuibScene.h"
#include "platform/MireRandom.h"
#include "tests/framework/LogCapture.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace UiTest;
using Mire::CharactersEmotionVoice;

namespace {

// The scripts are written below the current directory, where the voice looks them up by line name.
// The sprites in phases are plain pointers to objects of the scene, so they may be used only while
// that scene lives and they have not been destroyed.
class VoiceTest : public UiSceneTest {
protected:
    void WriteVoice(const std::string &name, const std::string &entries) {
        std::filesystem::create_directories("Res/Sounds/Sfx/voices");
        ASSERT_TRUE(MireTest::WriteFileBytes("Res/Sounds/Sfx/voices/" + name + ".xml",
                                             "<Objects>\n" + entries + "</Objects>\n"));
    }
    Mire::Sprite *AddSprite(Mire::QuibScene *scene, float x, float y) {
        auto *sprite = new Mire::Sprite(scene);
        scene->AddToRender(0, sprite);
        sprite->Setup(0, x, y, 40, 40);
        return sprite;
    }
    // A spider's head with its mouth and two pincers, the sway off as the close-up has it.
    CharactersEmotionVoice *MakeSpider(Mire::QuibScene *scene) {
        auto *voice = new CharactersEmotionVoice(scene);
        scene->AddToRender(0, voice);
        // The anchor has to be set before the phase sprites are added, because AddPhaseSprite does
        // nothing without one. Its size must be final by then too, as the sprites' relative places
        // are measured against it.
        voice->mAnchor = AddSprite(scene, 400, 300);
        voice->mAnchor->SetSize(200, 100);
        for (int i = 0; i < 2; ++i) {
            phases.push_back(AddSprite(scene, 450 + 50 * float(i), 325));
            voice->AddPhaseSprite(phases.back());
        }
        voice->mSwayOn = false;
        return voice;
    }
    std::vector<Mire::Sprite *> phases;
};

TEST_F(VoiceTest, ScriptEntriesAreReadWithTheirTypesTimesAndTempos) {
    auto scene = Enter<Location>("Empty");
    // Nine elements that cover the known names, an unreadable time, missing attributes, an unknown
    // type and a foreign element.
    WriteVoice("spider1", "<Voice stype=\"START_SPEAK\" time=\"0.5\" emotion=\"SLOW\"/>\n"
                          "<Voice stype=\"STOP_SPEAK\" time=\"2\" emotion=\"STANDART\"/>\n"
                          "<Voice stype=\"EMOTION_AGGRESIVE\" time=\"x\" emotion=\"TURBO\"/>\n"
                          "<Voice stype=\"EMOTION_STANDART\" emotion=\"NONE\"/>\n"
                          "<Voice stype=\"FINISH_SPEAK\" time=\"3\" emotion=\"FAST\"/>\n"
                          "<Voice stype=\"NONE_SPEAK\"/>\n"
                          "<Voice time=\"4\"/>\n"
                          "<Voice stype=\"SHOUT\" time=\"5\"/>\n"
                          "<Other stype=\"START_SPEAK\"/>\n");
    CharactersEmotionVoice voice(scene.get());
    voice.LoadScript("spider1");
    EXPECT_EQ(voice.mLineName, "spider1");
    // A missing or unreadable time becomes -1. SLOW, STANDART and TURBO give tempo 0, 1 and 2;
    // FAST, NONE and a missing emotion all give 3. A missing type reads as 5, the same as
    // NONE_SPEAK, but the unknown SHOUT reads as 0, the same as START_SPEAK. The Other element
    // adds no entry, which leaves eight.
    const struct {
        int type;
        float time;
        int tempo;
    } expected[] = {{0, 0.5f, 0}, {1, 2, 1},  {2, -1, 2}, {3, -1, 3},
                    {4, 3, 3},    {5, -1, 3}, {5, 4, 3},  {0, 5, 3}};
    ASSERT_EQ(voice.mScript.size(), std::size(expected));
    for (size_t i = 0; i < voice.mScript.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(voice.mScript[i].speakType, expected[i].type);
        EXPECT_FLOAT_EQ(voice.mScript[i].time, expected[i].time);
        EXPECT_EQ(voice.mScript[i].tempo, expected[i].tempo);
    }
}

TEST_F(VoiceTest, TheMouthMovesBetweenStartAndStopAtTheSlowPace) {
    auto scene = Enter<Location>("Empty");
    WriteVoice("spider1", "<Voice stype=\"START_SPEAK\" time=\"0.5\" emotion=\"SLOW\"/>\n"
                          "<Voice stype=\"EMOTION_AGGRESIVE\" time=\"1.0\" emotion=\"SLOW\"/>\n"
                          "<Voice stype=\"STOP_SPEAK\" time=\"2.0\" emotion=\"SLOW\"/>\n");
    CharactersEmotionVoice *voice = MakeSpider(scene.get());
    // The intervals and fades are random, so a fixed seed keeps the run repeatable.
    Mire::CSeedRand(7);
    Run(scene.get());
    voice->Speak("spider1");
    // Only spider1.xml was written. A recording, named with _s after the line name as in the
    // replay test below, is what switches replay on.
    EXPECT_FALSE(voice->mReplay);
    int startedAt = -1;
    // Runs one step at a time to find the step in which the mouth starts. The limit of 260 ends
    // the loop if it never does, and startedAt then stays -1 and fails the checks.
    for (int step = 1; step <= 260 && startedAt < 0; ++step) {
        Run(scene.get());
        if (voice->mSpeaking) startedAt = step;
    }
    // A step lasts 0.01 s, so the entry at 0.5 s is due at step 50; two steps of slack are
    // allowed.
    EXPECT_GE(startedAt, 50);
    EXPECT_LE(startedAt, 52);
    EXPECT_FLOAT_EQ(voice->mMinInterval, 0.15f);
    EXPECT_GE(voice->mFadeTime, 0.1f);
    EXPECT_LE(voice->mFadeTime, 0.2f);
    // Brings the line to about 1.5 s, past the emotion entry at 1.0 and before the stop at 2.0.
    // The 60 steps that follow pass the stop.
    Run(scene.get(), 100); // the emotion entry keeps the mouth moving
    EXPECT_TRUE(voice->mSpeaking);
    Run(scene.get(), 60);
    EXPECT_FALSE(voice->mSpeaking);
    // The stop entry closes the mouth but does not end the script, unlike a call of Stop at the
    // end of this test.
    EXPECT_TRUE(voice->mScriptRunning);

    const auto &changes = voice->mPhaseRecords;
    ASSERT_GE(changes.size(), 4u);
    for (size_t i = 1; i < changes.size(); ++i) {
        // Two changes lie at least the minimum interval plus the shortest fade apart, 0.15 + 0.1 =
        // 0.25 s. The 0.011 taken off allows for one step of rounding.
        EXPECT_GT(changes[i].time - changes[i - 1].time, 0.15f + 0.1f - 0.011f);
        EXPECT_LT(changes[i].phase, 2);
        EXPECT_EQ(changes[i].alpha, 255);
    }
    // No change may start after the stop at 2.0 s, with two steps of slack.
    EXPECT_LE(changes.back().time, 2.02f);
    // 0.3 s is longer than the longest fade of 0.2 s, so a phase still showing at the stop has
    // faded out by now.
    Run(scene.get(), 30);
    for (Mire::Sprite *sprite : phases)
        EXPECT_EQ(sprite->mAlpha, 0);

    // Speaking the same line again starts its script from the beginning: 70 steps are 0.7 s, past
    // the start at 0.5 s.
    voice->Speak("spider1");
    Run(scene.get(), 70);
    EXPECT_TRUE(voice->mSpeaking);
    voice->Stop();
    EXPECT_FALSE(voice->mSpeaking);
    EXPECT_FALSE(voice->mScriptRunning);
}

// The sprites belong to the scene: a script that destroys them while the line plays leaves a voice that
// drives what is left (AddressSanitizer watches every sprite it would touch).
TEST_F(VoiceTest, SpritesDestroyedWhileALinePlaysAreLeftAlone) {
    auto scene = Enter<Location>("Empty");
    WriteVoice("spider1", "<Voice stype=\"START_SPEAK\" time=\"0.2\" emotion=\"TURBO\"/>\n"
                          "<Voice stype=\"STOP_SPEAK\" time=\"1.5\" emotion=\"TURBO\"/>\n");
    CharactersEmotionVoice *voice = MakeSpider(scene.get());
    // Fills the other sprite slots and turns on cycling and sway, so that the voice has more than
    // the mouth phases to drive when the sprites go.
    voice->mClosedMouthSprite = AddSprite(scene.get(), 420, 320);
    voice->mBlinkSprite = AddSprite(scene.get(), 380, 280);
    voice->mCyclingSprites = {AddSprite(scene.get(), 400, 300)};
    voice->mJitterObjects[0] = AddSprite(scene.get(), 400, 300);
    voice->mCyclingChance = 3;
    voice->mSwayOn = true;
    voice->mSwayChance = 2;
    Mire::CSeedRand(7);
    voice->Speak("spider1");
    // 0.3 s, just past the start at 0.2 s, so the sprites are destroyed in mid-speech.
    Run(scene.get(), 30);
    ASSERT_TRUE(voice->mSpeaking);
    // The whole list is built before the first Destroy, so each pointer is taken while its sprite
    // still exists. The casts give the list one element type.
    for (Mire::BaseGameObj *obj :
         {static_cast<Mire::BaseGameObj *>(phases[0]), static_cast<Mire::BaseGameObj *>(phases[1]),
          static_cast<Mire::BaseGameObj *>(voice->mClosedMouthSprite.Get()),
          static_cast<Mire::BaseGameObj *>(voice->mBlinkSprite.Get()),
          static_cast<Mire::BaseGameObj *>(voice->mCyclingSprites[0].Get()), voice->mJitterObjects[0].Get()})
        obj->Destroy();
    // Two more seconds carry the line past its stop at 1.5 s with the sprites gone.
    Run(scene.get(), 200);
    EXPECT_FALSE(voice->mSpeaking);
    // The voice's handle reads as null once its sprite is destroyed; that is how a lost sprite can
    // be told from a live one.
    EXPECT_EQ(voice->mClosedMouthSprite.Get(), nullptr);
}

TEST_F(VoiceTest, RecordedPhasesReplayAndFramesNamingNoSpriteArePassedOver) {
    auto scene = Enter<Location>("Empty");
    WriteVoice("spider2", "<Voice stype=\"START_SPEAK\"/>\n");
    // The recording has four frames for a voice with two phase sprites, 0 and 1: the second names
    // sprite 7 and the last names none.
    WriteVoice("spider2_s",
               "<Object SpeakTime=\"0.1\" SpeakFrame=\"1\" SpeedSpeakTime=\"0.05\" AlphaParam=\"200\"/>\n"
               "<Object SpeakTime=\"0.3\" SpeakFrame=\"7\" SpeedSpeakTime=\"0.05\" AlphaParam=\"90\"/>\n"
               "<Object SpeakTime=\"0.5\" SpeakFrame=\"0\" SpeedSpeakTime=\"0.05\" AlphaParam=\"120\"/>\n"
               "<Object SpeakTime=\"0.7\" SpeedSpeakTime=\"0.05\" AlphaParam=\"50\"/>\n");
    CharactersEmotionVoice *voice = MakeSpider(scene.get());
    Run(scene.get());
    voice->Speak("spider2");
    ASSERT_TRUE(voice->mReplay);
    // Frames are counted as read, including the two that will change nothing.
    EXPECT_EQ(voice->mRecordCount, 4);
    // At 0.2 s the first frame, due at 0.1 s with a fade of 0.05 s, has fully reached its alpha of
    // 200.
    Run(scene.get(), 20);
    EXPECT_EQ(phases[1]->mAlpha, 200);
    EXPECT_EQ(phases[0]->mAlpha, 0);
    Run(scene.get(), 20); // the frame of sprite 7 changes nothing
    EXPECT_EQ(phases[1]->mAlpha, 200);
    // At 0.6 s the third frame has taken over: sprite 0 rises to its own 120 while sprite 1 fades
    // to 0.
    Run(scene.get(), 20);
    EXPECT_EQ(phases[0]->mAlpha, 120);
    EXPECT_EQ(phases[1]->mAlpha, 0);
    Run(scene.get(), 40); // nor does a frame without a sprite number
    // The position moves past skipped frames as well, so after 1 s it equals the record count.
    EXPECT_EQ(voice->mCurrentPhase, 4);
    EXPECT_EQ(phases[0]->mAlpha, 120);
    EXPECT_EQ(phases[1]->mAlpha, 0);
}

TEST_F(VoiceTest, AMissingScriptIsReportedAndTheSpritesHangOnTheAnchor) {
    auto scene = Enter<Location>("Empty");
    CharactersEmotionVoice *voice = new CharactersEmotionVoice(scene.get());
    scene->AddToRender(0, voice);
    Mire::Sprite *loose = AddSprite(scene.get(), 10, 10);
    voice->AddPhaseSprite(loose); // nothing without an anchor
    EXPECT_TRUE(voice->mPhaseSprites.empty());
    // The refused sprite is left untouched; an accepted one is made invisible, as the check of
    // phases[0] shows.
    EXPECT_EQ(loose->mAlpha, 255);

    // A second voice takes over the pointer; the first one stays in the scene without an anchor.
    voice = MakeSpider(scene.get());
    EXPECT_EQ(phases[0]->mParent, voice->mAnchor.Get());
    EXPECT_EQ(phases[0]->mAlpha, 0);
    // Places are relative to the anchor's centre in half sizes: (450 - 400) / 100 = 0.5 across and
    // (325 - 300) / 50 = 0.5 down.
    EXPECT_FLOAT_EQ(phases[0]->mLocalU, 0.5f);
    EXPECT_FLOAT_EQ(phases[0]->mLocalV, 0.5f);
    Mire::Sprite *idle = AddSprite(scene.get(), 300, 250);
    // The idle sprite hangs on the anchor like the phases but stays visible, since it shows while
    // nobody speaks.
    voice->SetIdleSprite(idle);
    EXPECT_EQ(idle->mParent, voice->mAnchor.Get());
    EXPECT_EQ(idle->mAlpha, 255);

    // Capturing starts just before the call, so the count covers this failed script alone.
    MireTest::LogCapture log;
    voice->Speak("nobody");
    EXPECT_EQ(log.Count(MireTest::BoxLine("Err", "Can't open scene xml")), 1u);
    Run(scene.get(), 50);
    EXPECT_FALSE(voice->mSpeaking);
}

} // namespace
