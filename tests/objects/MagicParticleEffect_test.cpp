// The particle-library binding on a scene without an application: effects found by name under
// "res/particles/" (separators made '/'), their first emitter played from where the file puts it, the
// states, interval start, scale, loop and flight modes, the extended effect's timers, effects whose file
// can't be used, the platform's folders and its refusal to remove files, the atlas's frames, and the
// library's life. (Frames copied into the atlas need a renderer: PartEffectRendering_test.cpp.)
#include "objects/MagicParticleBinding.h"
#include "objects/MagicParticleEffect.h"
#include "objects/QuibScene.h"

#include "media/MireImage.h"
#include "tests/framework/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mire::MagicParticleEffect;
using Mire::MagicParticleEffect_ext;

// The first emitter gives the numbers the tests count with: a rate of 20 a second is one birth
// every 50 ms, and a life of 2 s outlasts the short runs below. The second has another name and no
// position, so picking it by mistake shows at once.
const char *const kTwoEmitters = R"(ptc 1
emitter first
  position 200 150 3
  duration 10
  type
    texture spark.png 16
    rate 20
    life 2
    speed 10
end
emitter second
  type
    texture spark.png 16
end
)";

class MagicParticleTest : public ::testing::Test {
protected:
    // Effects ask for paths relative to the working folder, so the test moves into a fresh folder
    // before it makes anything. The files go under "Res/Particles" while the effects ask for
    // "res/particles": the tests need a lookup that ignores case.
    void SetUp() override {
        previous = std::filesystem::current_path();
        root = MireTest::MakeTempDir("effects");
        std::filesystem::current_path(root);
        MireTest::WriteFileBytes(root + "/Res/Particles/hint_fly.ptc", kTwoEmitters);
        MireTest::WriteFileBytes(root + "/Res/Particles/CH1-Platform/listo4ki_1.ptc",
                                 "ptc 1\nemitter leaves\nposition 10 20\ntype\ntexture leaf.png\nend\n");
        MireTest::WriteFileBytes(root + "/Res/Particles/broken.ptc", "ptc 1\nemitter\n");
        scene = std::make_unique<Mire::QuibScene>(nullptr);
    }
    // The scene goes while the working folder is still the test's own; the old folder comes back
    // last.
    void TearDown() override {
        scene.reset();
        std::filesystem::current_path(previous);
    }
    // The caller gets a plain pointer and must not delete it, since the effect is in the scene's
    // lists. Processing the pending lists here puts it there without running a frame, so a test
    // starts with the emitter's time at 0.
    template <class T = MagicParticleEffect> T *Make(const std::wstring &name) {
        auto *effect = new T(scene.get(), name);
        effect->AddToRender(0);
        scene->ProcessPendingLists();
        return effect;
    }

    std::filesystem::path previous;
    std::string root;
    std::unique_ptr<Mire::QuibScene> scene;
};

// Each backslash becomes exactly one slash and nothing is collapsed: two backslashes between a and
// b give "a//b", not "a/b".
TEST(MagicParticlePath, SeparatorsBecomeSlashesAndNoCharacterIsLost) {
    struct Case {
        const wchar_t *name;
        const char *path;
    };
    const Case cases[] = {
        {L"hint_fly", "res/particles/hint_fly.ptc"},
        {L"CH1-Platform/listo4ki_1", "res/particles/CH1-Platform/listo4ki_1.ptc"},
        {L"CH1-Platform\\listo4ki_1", "res/particles/CH1-Platform/listo4ki_1.ptc"},
        {L"a\\b\\c", "res/particles/a/b/c.ptc"},
        {L"a\\\\b", "res/particles/a//b.ptc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MagicParticleEffect::EffectPath("res/particles/", c.name), c.path);
    // Only a whole ".." part leaves the folder; dots inside a name don't.
    for (const wchar_t *inside : {L"hint_fly", L"a..b/c", L"..x", L"x..", L"/a", L"a//b"})
        EXPECT_TRUE(MagicParticleEffect::NameStaysInFolder(inside));
    // The rule looks at the parts and does not resolve the path: "a\.." would end in the particle
    // folder itself, yet it is refused like the names that really climb out.
    for (const wchar_t *outside : {L"..", L"../x", L"a/../../x", L"a\\..", L"a\\..\\..\\x"})
        EXPECT_FALSE(MagicParticleEffect::NameStaysInFolder(outside));
}

TEST_F(MagicParticleTest, PlaysTheFirstEmitterOfItsFileWhereTheFilePutsIt) {
    MagicParticleEffect *effect = Make(L"hint_fly");
    EXPECT_EQ(effect->GetFilePath(), "res/particles/hint_fly.ptc");
    MP_Emitter *emitter = effect->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetName(), "first");
    EXPECT_EQ(emitter->GetState(), MP_STATE_RUN);
    EXPECT_EQ(effect->mX, 200);
    EXPECT_EQ(effect->mY, 150);
    EXPECT_FALSE(effect->mCullOffscreen);
    // The file describes two emitters but only the first is created, so the manager counts one.
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), 1);

    // The emitter follows the object and keeps its z.
    effect->SetPos(400, 300);
    MP_POSITION p;
    emitter->GetPosition(p);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 300);
    EXPECT_EQ(p.z, 3);
    // MoveEmitter goes the other way round from SetPos: it is given the emitter's place, and the
    // object's own position has to follow.
    effect->MoveEmitter(410, 315);
    emitter->GetPosition(p);
    EXPECT_EQ(p.x, 410);
    EXPECT_EQ(effect->mY, 315);

    // Names with folders, written with either separator.
    MagicParticleEffect *leaves = Make(L"CH1-Platform\\listo4ki_1");
    ASSERT_NE(leaves->GetEmitter(), nullptr);
    EXPECT_EQ(leaves->GetEmitter()->GetName(), "leaves");
    EXPECT_EQ(leaves->mX, 10);
}

TEST_F(MagicParticleTest, StatesFollowPlayAndStopAndTimeFollowsTheFrames) {
    MagicParticleEffect *effect = Make(L"hint_fly");
    MP_Emitter *emitter = effect->GetEmitter();
    // A tick is 10 ms, so 25 ticks are 250 ms, and at one birth per 50 ms that makes 5 particles.
    effect->UpdateTweens(25); // 250 ms
    EXPECT_DOUBLE_EQ(emitter->GetTime(), 250);
    EXPECT_EQ(emitter->GetParticleCount(), 5);

    effect->Stop(false); // interrupted: no births, the living ones play out
    EXPECT_EQ(emitter->GetState(), MP_STATE_INTERRUPT);
    effect->UpdateTweens(10);
    EXPECT_EQ(emitter->GetParticleCount(), 5);
    EXPECT_DOUBLE_EQ(emitter->GetTime(), 350);

    // Births missed during the interruption are not made up: the 50 ms after Play add one particle
    // to the 5, although the emitter's clock has reached 400 ms, which would have meant 8 without
    // the pause.
    effect->Play(); // resumes the emission
    EXPECT_EQ(emitter->GetState(), MP_STATE_RUN);
    effect->UpdateTweens(5);
    EXPECT_EQ(emitter->GetParticleCount(), 6);

    // The hard stop drops the living particles and sets the time back to 0, so the later Play
    // counts from the start: 10 ticks give 100 ms.
    effect->Stop(true);
    EXPECT_EQ(emitter->GetState(), MP_STATE_STOP);
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    effect->UpdateTweens(100); // a stopped emitter is not advanced
    EXPECT_DOUBLE_EQ(emitter->GetTime(), 0);
    effect->Play();
    effect->UpdateTweens(10);
    EXPECT_DOUBLE_EQ(emitter->GetTime(), 100);
}

TEST_F(MagicParticleTest, SettingsReachTheEmitter) {
    MagicParticleEffect *effect = Make(L"hint_fly");
    // The settings are read back through the library's own handle, so the test sees what arrived
    // there and not what the effect remembers.
    const HM_EMITTER h = effect->GetEmitter()->GetEmitter();
    effect->SetScale(0.5f);
    EXPECT_EQ(Magic_GetScale(h), 0.5f);
    effect->SetLoopMode(0);
    EXPECT_EQ(Magic_GetLoopMode(h), 0);
    // Checked before SetEmitterModes, so that the 1 expected afterwards can only come from that
    // call.
    EXPECT_EQ(Magic_GetEmitterPositionMode(h), 0);
    effect->SetEmitterModes();
    EXPECT_EQ(Magic_GetEmitterPositionMode(h), 1);
    EXPECT_EQ(Magic_GetEmitterDirectionMode(h), 1);

    // A start at interval 1 of 2 s: the library is asked for 2000 ms and the effect is developed.
    effect->SetLoopMode(1);
    // Seconds go in and milliseconds come out. The 40 particles are 2 s at 20 a second, all
    // present at once because their life is 2 s as well.
    effect->StartAtInterval1(2);
    EXPECT_DOUBLE_EQ(Magic_GetInterval1(h), 2000);
    EXPECT_DOUBLE_EQ(effect->GetEmitter()->GetTime(), 2000);
    EXPECT_EQ(effect->GetEmitter()->GetParticleCount(), 40);
    // The time stays at the 2000 ms left by the call before; an interval of 0 does not rewind the
    // emitter.
    effect->StartAtInterval1(0); // no interval: nothing is developed
    EXPECT_DOUBLE_EQ(effect->GetEmitter()->GetTime(), 2000);
}

TEST_F(MagicParticleTest, ExtendedEffectStopsAndGoesOnItsTimers) {
    auto *effect = Make<MagicParticleEffect_ext>(L"hint_fly");
    MP_Emitter *emitter = effect->GetEmitter();
    effect->StopAfter(1.5f);
    // One second of emission gives the emitter living particles. Without them the soft stop
    // checked below could not be told from a hard one, which leaves none.
    effect->UpdateTweens(100);
    effect->Update(1.49);
    EXPECT_EQ(emitter->GetState(), MP_STATE_RUN);
    effect->Update(1.5);
    EXPECT_EQ(emitter->GetState(), MP_STATE_INTERRUPT); // stopped softly
    EXPECT_GT(emitter->GetParticleCount(), 0);
    EXPECT_FALSE(effect->IsDead());
    // Stopping does not end the object, so its removal needs a timer of its own. 1.6 falls short
    // of 2.0 and leaves the effect alive; 2.0 reaches it.
    effect->SetTimer(2.0, MagicParticleEffect::kDestroyEvent);
    effect->Update(1.6);
    EXPECT_FALSE(effect->IsDead());
    effect->Update(2.0);
    EXPECT_TRUE(effect->IsDead());
}

TEST_F(MagicParticleTest, AnEffectWhoseFileCantBeUsedHasNoEmitter) {
    // A good effect file beside the particle folder, which names from scene files may not reach; and an
    // effect file of two terabytes (sparse), which is refused by its size before anything is read.
    MireTest::WriteFileBytes(root + "/Res/outside.ptc", kTwoEmitters);
    MireTest::WriteFileBytes(root + "/Res/Particles/huge.ptc", "ptc 1\n");
    // The cast comes before the shift because 1 << 41 does not fit a 32-bit int. The result is
    // 2,199,023,255,552 bytes, far over the limit of 65536.
    std::filesystem::resize_file(root + "/Res/Particles/huge.ptc", uintmax_t(1) << 41);
    MireTest::LogCapture log;
    for (const wchar_t *name :
         {L"missing", L"broken", L"../outside", L"CH1-Platform\\..\\..\\outside", L"huge"}) {
        // A refused or unreadable file still yields an object in the scene, so callers must expect
        // a null emitter, not a null effect.
        MagicParticleEffect *effect = Make(name);
        EXPECT_EQ(effect->GetEmitter(), nullptr);
        // Every operation is harmless.
        effect->SetPos(5, 6);
        effect->SetScale(2);
        effect->SetLoopMode(1);
        effect->SetEmitterModes();
        effect->StartAtInterval1(1);
        effect->Play();
        effect->UpdateTweens(10);
        effect->Stop(false);
        effect->Stop(true);
        effect->Draw(nullptr);
        // The object keeps its own position even with no emitter to pass it to.
        EXPECT_EQ(effect->mX, 5);
    }
    EXPECT_TRUE(log.Has("MagicParticleEffect: can't load can't read res/particles/missing.ptc"));
    EXPECT_TRUE(log.Has(
        "MagicParticleEffect: can't load res/particles/broken.ptc: line 2: \"emitter\" takes 1 values"));
    EXPECT_TRUE(
        log.Has("MagicParticleEffect: refused res/particles/../outside.ptc: the name leaves the particle "
                "folder"));
    // The message shows the path after its separators were changed, so the name written with
    // backslashes is logged with slashes.
    EXPECT_TRUE(log.Has("MagicParticleEffect: refused res/particles/CH1-Platform/../../outside.ptc: the name "
                        "leaves the particle folder"));
    EXPECT_TRUE(log.Has(
        "MagicParticleEffect: can't load res/particles/huge.ptc: the file is larger than 65536 bytes"));
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), 0);
}

// The first effect opens the library and the last one closes it. After the first of the two is
// gone the platform must still be there for the other; after both, the atlases, platform and
// device are gone too.
TEST_F(MagicParticleTest, TheLibraryLivesWhileEffectsDo) {
    EXPECT_EQ(Mire::GetParticleDevice(), nullptr);
    MagicParticleEffect *a = Make(L"hint_fly");
    MagicParticleEffect *b = Make(L"CH1-Platform/listo4ki_1");
    EXPECT_NE(Mire::GetParticleDevice(), nullptr);
    EXPECT_EQ(MP_Device::GetOpened(), Mire::GetParticleDevice());
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), 2);
    a->Destroy();
    scene->ProcessPendingLists();
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), 1);
    EXPECT_NE(MP_Manager::GetInstance().GetPlatform(), nullptr);
    b->Destroy();
    scene->ProcessPendingLists();
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), 0);
    EXPECT_EQ(MP_Manager::GetInstance().GetAtlasCount(), 0);
    EXPECT_EQ(MP_Manager::GetInstance().GetPlatform(), nullptr);
    EXPECT_EQ(Mire::GetParticleDevice(), nullptr);
}

TEST_F(MagicParticleTest, PlatformFoldersAndFileRemoval) {
    MireTest::LogCapture log;
    MP_Platform_QUIB platform;
    EXPECT_STREQ(platform.GetParticleFolder(), "res/particles/");
    EXPECT_STREQ(platform.GetTextureFolder(), "res/particles/textures/");
    EXPECT_EQ(platform.GetTempFolder(), nullptr);
    // U+00E9 takes two bytes in UTF-8, C3 A9. The hex escape ends at the "t" only because that is
    // no hex digit; a letter from a to f there would become part of the escape.
    EXPECT_EQ(platform.ToUtf8(u"\u00e9t\u00e9"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(platform.ToUtf16("\xc3\xa9"), u"\u00e9");
    // The library has no temporary files, so it may remove nothing: not even files of the game.
    const std::string victim = root + "/Res/Particles/hint_fly.ptc";
    // The victim is a real effect file written by SetUp, so reading it afterwards proves that the
    // refusal left it in place.
    EXPECT_FALSE(platform.RemoveFile(victim.c_str()));
    EXPECT_FALSE(MireTest::ReadFileBytes(victim).empty());
    EXPECT_TRUE(log.Has("MP_Platform_QUIB::RemoveFile: refused to remove " + victim));
    EXPECT_FALSE(platform.RemoveFile(nullptr));
}

TEST_F(MagicParticleTest, AMissingTextureIsReportedAndLeavesTheFrame) {
    MireTest::LogCapture log;
    // No effect exists here to open the library, so the test holds it itself and must release it.
    // The inner block destroys the atlas before that release.
    Mire::AcquireParticleLibrary(nullptr);
    {
        MP_Atlas_WRAP atlas(16, 16, nullptr);
        // 256 is the whole 16 x 16 picture. The first pixel lies inside the frame at 0, 0, so
        // finding its colour unchanged shows that the failed load neither cleared nor overwrote
        // it.
        std::fill(atlas.GetPicture()->GetBits(), atlas.GetPicture()->GetBits() + 256, 0xFF112233u);
        atlas.LoadFrame(MP_ATLAS_FRAME{0, 0, 8, 8, "none.png"});
        EXPECT_TRUE(log.Has(MireTest::BoxLine("DreamImageManager Error",
                                              "Image: res/particles/textures/none.png not found!")));
        EXPECT_TRUE(log.Has(MireTest::BoxLine(
            "ERROR", "PARTICLE TEXTURE WAS NOT LOADED := res/particles/textures/none.png")));
        EXPECT_EQ(atlas.GetPicture()->GetBits()[0], 0xFF112233u);
    }
    Mire::ReleaseParticleLibrary();
}

} // namespace
