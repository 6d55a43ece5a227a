// Leaving a location for the main menu in the running game: the scene's sound effects stop, except
// while a journal or bonus video plays (its effects are only paused and come back after it) or while
// the sound system is off.
#include "tests/kit/SceneKit.h"

#include "gameui/HardMode.h"
#include "media/KSound.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "scenes/HoGameScene.h"

#include <gtest/gtest.h>

namespace {

KSound *Chime() {
    Mire::SoundAppHooks *hooks = Mire::GetSoundAppHooks();
    Mire::SoundManager *samples = hooks ? hooks->GetSoundManager() : nullptr;
    const Mire::SfxEntry *entry = Mire::FindSfx("misc/chime");
    return samples && entry ? samples->GetSample(entry->sampleId) : nullptr;
}

TEST(LeaveToMenuKit, TheScenesEffectsStopUnlessAVideoPlaysOrSoundIsOff) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(Mire::gSoundRunning);
    const struct {
        const char *name;
        bool video, soundOff, playsAfter; // left alone after the leave
    } cases[] = {
        {"in play", false, false, false},
        {"during a video", true, false, true},
        {"with sound off", false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kit.EnterScene("PH_Yard"));
        Mire::LoopSfx("misc/chime", 0);
        kit.Step();
        ASSERT_TRUE(Mire::IsSfxPlaying("misc/chime"));
        ASSERT_NE(Chime(), nullptr);
        const long volume = Chime()->getVolume();
        // A video holds the effects paused; the sound switched off leaves them as they are.
        if (c.video) {
            Mire::PauseAllSfx(true);
            Mire::gVideoPlaying = true;
        }
        Mire::gSoundRunning = !c.soundOff;
        Mire::LeaveSceneToMainMenu(kit.Scene());
        Mire::gSoundRunning = true;
        if (c.video) {
            Mire::gVideoPlaying = false;
            Mire::PauseAllSfx(false);
        }
        kit.Step(20); // a fast fade-out would be over, the menu not yet there
        // Left alone: still playing at its own volume (a faded-out loop plays on silently).
        EXPECT_EQ(Mire::IsSfxPlaying("misc/chime") && Chime() && Chime()->getVolume() == volume,
                  c.playsAfter);
        Mire::StopSfx("misc/chime");
        kit.Step(100);
    }
}

} // namespace
