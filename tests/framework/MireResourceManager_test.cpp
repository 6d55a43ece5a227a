/*
 * Drives a resource manager through parsing, loading, unloading and removing groups, with real
 * sample and music managers behind it. Tests write small manifests and media files below a working
 * directory, parse them, and then compare what the records hold with what the two managers report
 * for the same index. A record's sampleNum or streamNum of -1 means that nothing is loaded; any
 * other value is an index into the manager that owns the sound or stream. Failures are watched
 * through the recorded failure text, the log, message boxes and exceptions, because the manager
 * treats these differently.
 */
#include "framework/MireResourceManager.h"

#include "media/KSound.h"
#include "media/MireMusicManager.h"
#include "media/MireSoundManager.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/support/FifoSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Mire::ResourceManager;
using ResourceTest::Manifest;

namespace {

// Copies character by character without any encoding, so the result is faithful for ASCII text
// only. The messages and paths compared here stay within ASCII.
std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

// A manager with real sample and music managers on the null sound output.
class ManagerTest : public ResourceTest::WorkDirTest {
protected:
    // The sound system is configured before the managers are created, and the resource manager
    // gets plain pointers to both, so they have to outlive it. Without the refill thread nothing
    // runs in the background between two checks.
    ManagerTest() {
        KSoundSetup setup;
        setup.mixer.nullOutput = true;
        setup.refillThread = false;
        KSound::configure(setup);
        sounds = std::make_unique<Mire::SoundManager>();
        music = std::make_unique<Mire::MusicManager>();
        rm = std::make_unique<ResourceManager>();
        rm->SetSoundManager(sounds.get());
        rm->SetMusicManager(music.get());
        Write("res/snd/click.wav", ResourceTest::Wav());
        Write("res/snd/other.wav", ResourceTest::Wav(200));
        Write("res/mus/theme.ogg",
              MireTest::ReadFileBytes(MireTest::SourceDir() + "/tests/data/framework/theme.ogg"));
    }
    // The members would be destroyed in the same order on their own, but only after this body,
    // which would be too late: the managers have to be gone before the sound system shuts down.
    // The final configure puts the default setup back, so that the null output doesn't leak into
    // whatever test runs next.
    ~ManagerTest() override {
        rm.reset(); // releases through the managers, so it goes first
        music.reset();
        sounds.reset();
        KSound::shutdown();
        KSound::configure(KSoundSetup());
    }
    // Overwrites the same file on each call while the manager keeps its state. A second call in
    // one test therefore acts as a further manifest for the same manager, not as a fresh start.
    bool Parse(const std::string &body) {
        Write("res/m.xml", Manifest(body));
        return rm->ParseResourcesFile(L"res/m.xml");
    }
    // The cast is unchecked: it holds because the kind passed to FindRes decides the record's
    // type. An unknown id comes back as null, and callers that dereference the result at once rely
    // on the manifest having defined it.
    ResourceManager::SoundRes *Sound(const wchar_t *id) {
        return static_cast<ResourceManager::SoundRes *>(rm->FindRes(ResourceManager::ResType_Sound, id));
    }
    ResourceManager::MusicRes *Stream(const wchar_t *id) {
        return static_cast<ResourceManager::MusicRes *>(rm->FindRes(ResourceManager::ResType_Music, id));
    }

    std::unique_ptr<Mire::SoundManager> sounds;
    std::unique_ptr<Mire::MusicManager> music;
    std::unique_ptr<ResourceManager> rm;
};

// Both groups name click.wav and theme.ogg under different ids, which lets the tests watch one
// sample and one stream being shared. The order inside the first group matters too: sound,
// animation, music, sound are the four steps that the item-by-item test counts.
const char kTwoGroups[] = "<Resources id=\"Map\"><SetDefaults path=\"res\"/>"
                          "<Sound id=\"click\" path=\"snd/click.wav\" volume=\"40\"/>"
                          "<Animation id=\"anim\" imgname=\"x\" frames=\"0-2\"/>"
                          "<Music id=\"theme\" path=\"mus/theme.ogg\" volume=\"30\"/>"
                          "<Sound id=\"other\" path=\"snd/other.wav\"/></Resources>"
                          "<Resources id=\"menu\"><SetDefaults path=\"res\"/>"
                          "<Sound id=\"click2\" path=\"snd/click.wav\"/>"
                          "<Music id=\"theme2\" path=\"mus/theme.ogg\"/>"
                          "<Music id=\"forced\" path=\"mus/theme.ogg\" forceload=\"\"/>"
                          "<Sound id=\"prog\" path=\"!program\"/></Resources>";

// Loads the group in single steps, then as a whole, and compares the indices. The group is spelled
// "Map", "MAP" and "map" on purpose, since its name must match in any case.
TEST_F(ManagerTest, GroupsLoadOneItemPerStepAndOnlyOnce) {
    ASSERT_TRUE(Parse(kTwoGroups)) << Narrow(rm->GetFailureText());
    rm->StartGroupLoad(L"MAP");
    EXPECT_TRUE(rm->LoadNextGroupItem()); // click
    EXPECT_GE(Sound(L"click")->sampleNum, 0);
    EXPECT_EQ(Stream(L"theme")->streamNum, -1);
    EXPECT_TRUE(rm->LoadNextGroupItem()); // the animation counts without loading
    EXPECT_TRUE(rm->LoadNextGroupItem()); // theme
    EXPECT_TRUE(rm->LoadNextGroupItem()); // other
    // The group has four items, so the fifth call finds nothing left and returns false. No failure
    // is involved here, although a failed load also ends in false.
    EXPECT_FALSE(rm->LoadNextGroupItem());
    EXPECT_FALSE(rm->IsGroupLoaded(L"map")); // only LoadGroup marks it

    // Both indices are kept before the whole group is loaded again; otherwise the later comparison
    // couldn't show that the records held on to what they had.
    const int click = Sound(L"click")->sampleNum;
    const int theme = Stream(L"theme")->streamNum;
    EXPECT_EQ(sounds->GetInitialSampleVolume(click), 40);
    EXPECT_EQ(music->GetCurrentStreamVolume(theme), 30);
    EXPECT_TRUE(rm->LoadGroup(L"map"));
    EXPECT_TRUE(rm->IsGroupLoaded(L"Map"));
    EXPECT_EQ(Sound(L"click")->sampleNum, click); // nothing loaded twice
    // The repeated load must not count the record a second time. With a count of 2, a single
    // unload would leave the sample behind.
    EXPECT_EQ(rm->GetSampleUsers(click), 1);
    EXPECT_EQ(rm->GetSoundThrow(L"click"), click);
    EXPECT_EQ(rm->GetMusicThrow(L"theme"), theme);
}

// LoadGroup creates a group for a name it doesn't know, marks it loaded and succeeds with an empty
// list. Callers therefore can't use its result to detect a misspelled group.
TEST_F(ManagerTest, AnUnknownGroupLoadsEmpty) {
    EXPECT_TRUE(rm->LoadGroup(L"nothing"));
    EXPECT_TRUE(rm->IsGroupLoaded(L"NOTHING"));
    ASSERT_NE(rm->GetGroupList(L"nothing"), nullptr);
    EXPECT_TRUE(rm->GetGroupList(L"nothing")->empty());
    // The scenes' form refuses a group that no manifest or load named.
    EXPECT_FALSE(rm->LoadResources(L"never"));
    // The refusal must leave no trace: a group created on the way would make the next attempt
    // behave differently.
    EXPECT_FALSE(rm->HasGroup(L"never"));
}

// Follows the user counts through two groups. The click sample starts with 2 users, click and
// click2, drops to 1 when "menu" goes and to 0 when "map" goes, and only then does its manager let
// go of it.
TEST_F(ManagerTest, SharedSamplesAndStreamsLiveUntilTheirLastRecordIsUnloaded) {
    ASSERT_TRUE(Parse(kTwoGroups));
    ASSERT_TRUE(rm->LoadGroup(L"map"));
    ASSERT_TRUE(rm->LoadGroup(L"menu")) << Narrow(rm->GetFailureText());
    const int click = Sound(L"click")->sampleNum;
    const int theme = Stream(L"theme")->streamNum;
    EXPECT_EQ(Sound(L"click2")->sampleNum, click);
    EXPECT_EQ(Stream(L"theme2")->streamNum, theme);
    EXPECT_NE(Stream(L"forced")->streamNum, theme); // a forced load makes its own stream
    EXPECT_EQ(Sound(L"prog")->sampleNum, -1);       // provided by the program: never loaded
    EXPECT_EQ(rm->GetSampleUsers(click), 2);
    EXPECT_EQ(rm->GetStreamUsers(theme), 2);

    rm->UnloadGroup(L"MENU");
    EXPECT_FALSE(rm->IsGroupLoaded(L"menu"));
    EXPECT_EQ(Sound(L"click2")->sampleNum, -1);
    EXPECT_NE(sounds->GetSample(click), nullptr); // still held by "map"
    EXPECT_NE(music->GetSoundInstance(theme), nullptr);
    EXPECT_EQ(rm->GetSampleUsers(click), 1);

    rm->UnloadGroup(L"mAp"); // group names fold case here too
    EXPECT_EQ(Sound(L"click")->sampleNum, -1);
    EXPECT_EQ(sounds->GetSample(click), nullptr);
    EXPECT_EQ(music->GetSoundInstance(theme), nullptr);
    EXPECT_EQ(rm->GetSampleUsers(click), 0);

    // The records stay, ready to load again.
    ASSERT_TRUE(rm->LoadGroup(L"map"));
    EXPECT_GE(Sound(L"click")->sampleNum, 0);
}

// Items load in manifest order: "a" succeeds, "gone" fails, and "b" is not reached, so its
// sampleNum stays -1. What was loaded before the failure stays loaded.
TEST_F(ManagerTest, AFailedLoadStopsTheGroupAndNamesThePath) {
    ASSERT_TRUE(Parse("<Resources id=\"g\"><SetDefaults path=\"res\"/>"
                      "<Sound id=\"a\" path=\"snd/click.wav\"/><Sound id=\"gone\" path=\"snd/Gone.wav\"/>"
                      "<Sound id=\"b\" path=\"snd/other.wav\"/>"
                      "<Music id=\"m\" path=\"mus/none.ogg\"/></Resources>"));
    EXPECT_FALSE(rm->LoadGroup(L"g"));
    EXPECT_EQ(Narrow(rm->GetFailureText()), "Failed to load sound: res/snd/gone.wav");
    EXPECT_FALSE(Logged("Failed to load sound: res/snd/gone.wav")); // no manager name: not logged
    EXPECT_GE(Sound(L"a")->sampleNum, 0);
    EXPECT_EQ(Sound(L"b")->sampleNum, -1);
    EXPECT_FALSE(rm->IsGroupLoaded(L"g"));
    EXPECT_FALSE(rm->LoadNextGroupItem()); // nothing more while a failure is recorded

    // The file is written in lower case because that is how the manifest's "Gone.wav" was
    // resolved. With it in place the second attempt gets past "gone" and "b" and stops at the
    // missing stream instead.
    Write("res/snd/gone.wav", ResourceTest::Wav());
    EXPECT_FALSE(rm->LoadGroup(L"g")); // the failure is cleared, the next one recorded
    EXPECT_EQ(Narrow(rm->GetFailureText()), "Failed to load stream: res/mus/none.ogg");
    EXPECT_GE(Sound(L"b")->sampleNum, 0);
}

// A FIFO in place of a sound or a stream (an open for reading would wait for a writer for good) fails
// the group at once, as a missing file does.
TEST_F(ManagerTest, AFifoInPlaceOfAFileFailsLikeAMissingOne) {
    ASSERT_TRUE(MireTest::MakeFifo(dir + "/res/snd/pipe.wav"));
    ASSERT_TRUE(MireTest::MakeFifo(dir + "/res/mus/pipe.ogg"));
    ASSERT_TRUE(Parse("<Resources id=\"s\"><SetDefaults path=\"res\"/><Sound id=\"p\" path=\"snd/pipe.wav\"/>"
                      "</Resources><Resources id=\"m\"><SetDefaults path=\"res\"/>"
                      "<Music id=\"p\" path=\"mus/pipe.ogg\"/></Resources>"));
    // Each kind has its own group because a failure stops the group: in a common one the stream
    // would never be tried after the sound had failed.
    const struct {
        const wchar_t *group;
        const char *fifo, *failure;
    } cases[] = {
        {L"s", "/res/snd/pipe.wav", "Failed to load sound: res/snd/pipe.wav"},
        {L"m", "/res/mus/pipe.ogg", "Failed to load stream: res/mus/pipe.ogg"},
    };
    for (const auto &c : cases) {
        // Starts as true, so that the check for false also fails if the load never got to store
        // its result.
        bool loaded = true;
        EXPECT_TRUE(MireTest::ReturnsWithoutAWriter(dir + c.fifo, [&] { loaded = rm->LoadGroup(c.group); }))
            << c.failure;
        EXPECT_FALSE(loaded);
        EXPECT_EQ(Narrow(rm->GetFailureText()), c.failure);
    }
}

// The sound is known from the manifest but was never loaded, and the lookup doesn't load it on
// demand. It gives the same "not found" message as an id that doesn't exist.
TEST_F(ManagerTest, ThrowingLookupsCarryTheirOwnFailure) {
    ASSERT_TRUE(Parse(kTwoGroups));
    try {
        rm->GetSoundThrow(L"click");
        FAIL() << "no throw for a sound not loaded";
    } catch (const Mire::ResourceManagerException &e) {
        EXPECT_EQ(Narrow(e.message),
                  "Mire::ResourceManager::GetSoundThrow : ERROR : Sound resource not found: click");
        EXPECT_STREQ(e.what(),
                     "Mire::ResourceManager::GetSoundThrow : ERROR : Sound resource not found: click");
    }
    // A second failure leaves the recorded text alone, but its exception tells what went wrong now.
    try {
        rm->GetMusicThrow(L"nothing");
        FAIL() << "no throw for an unknown music id";
    } catch (const Mire::ResourceManagerException &e) {
        EXPECT_EQ(Narrow(e.message),
                  "Mire::ResourceManager::GetMusicThrow : ERROR : Music resource not found: nothing");
    }
    // The recorded text still belongs to the sound lookup, because the first failure is kept. Code
    // that needs the reason for the latest failure has to take it from the exception.
    EXPECT_EQ(Narrow(rm->GetFailureText()),
              "Mire::ResourceManager::GetSoundThrow : ERROR : Sound resource not found: click");
    EXPECT_TRUE(Logged("Mire::ResourceManager::GetSoundThrow : ERROR : Sound resource not found: click"));
    // A failure left by a lookup doesn't make the next good manifest fail.
    EXPECT_TRUE(Parse("<Resources id=\"more\"><Sound id=\"x\" path=\"res/snd/click.wav\"/></Resources>"));
}

// Sets unloading against removing. Unloading leaves the records registered, the atlas cells among
// them, while removing deletes them and so frees their identifiers. No atlas.png is written, since
// nothing here loads the picture.
TEST_F(ManagerTest, AtlasCellsStayUntilTheirGroupIsRemoved) {
    Write("res/atlas.xml", "<Atlas><Cell id=\"cell\" size=\"1 1\"/></Atlas>");
    ASSERT_TRUE(
        Parse("<Resources id=\"ui\"><SetDefaults path=\"res\"/>"
              "<Image id=\"atlas\" path=\"atlas.png\" atlasXml=\"atlas.xml\"/>"
              "<Image id=\"keep\" path=\"!program\"/>"
              "<Sound id=\"s\" path=\"snd/click.wav\"/>"
              "<Animation id=\"an\" imgname=\"atlas\" frames=\"0\"/></Resources>"
              "<Resources id=\"other\"><SetDefaults path=\"res\"/><Sound id=\"o\" path=\"snd/other.wav\"/>"
              "</Resources>"));
    rm->UnloadGroup(L"UI");
    ASSERT_NE(rm->FindRes(ResourceManager::ResType_AtlasCell, L"cell"), nullptr);

    rm->RemoveGroup(L"Ui");
    EXPECT_EQ(rm->FindRes(ResourceManager::ResType_AtlasCell, L"cell"), nullptr);
    EXPECT_EQ(rm->FindRes(ResourceManager::ResType_Image, L"atlas"), nullptr);
    EXPECT_EQ(rm->FindRes(ResourceManager::ResType_Sound, L"s"), nullptr);
    EXPECT_EQ(rm->FindRes(ResourceManager::ResType_Animation, L"an"), nullptr);
    // A record provided by the program outlives its group: "keep" can still be found although the
    // list of "ui" is gone.
    EXPECT_NE(rm->FindRes(ResourceManager::ResType_Image, L"keep"), nullptr); // provided by the program
    EXPECT_NE(rm->FindRes(ResourceManager::ResType_Sound, L"o"), nullptr);
    EXPECT_EQ(rm->GetGroupList(L"ui"), nullptr);
    // The identifiers may be defined again.
    ASSERT_TRUE(Parse("<Resources id=\"ui\"><SetDefaults path=\"res\"/>"
                      "<Image id=\"atlas\" path=\"atlas.png\" atlasXml=\"atlas.xml\"/></Resources>"))
        << Narrow(rm->GetFailureText());
    EXPECT_NE(rm->FindRes(ResourceManager::ResType_AtlasCell, L"cell"), nullptr);
}

// Both groups are loaded first because they share the click sample: it can disappear only when the
// records of both have let go.
TEST_F(ManagerTest, ShutDownUnloadsEveryGroup) {
    ASSERT_TRUE(Parse(kTwoGroups));
    ASSERT_TRUE(rm->LoadGroup(L"map"));
    ASSERT_TRUE(rm->LoadGroup(L"menu"));
    // The index has to be saved, since unloading sets the record back to -1 and the sound manager
    // is asked about the old index afterwards.
    const int click = Sound(L"click")->sampleNum;
    rm->UnloadGroup(L"");
    EXPECT_EQ(Sound(L"click")->sampleNum, -1);
    EXPECT_EQ(Stream(L"forced")->streamNum, -1);
    EXPECT_EQ(sounds->GetSample(click), nullptr);
    EXPECT_FALSE(rm->IsGroupLoaded(L"map"));
    EXPECT_FALSE(rm->IsGroupLoaded(L"menu"));
}

// Registers a picture from code instead of a manifest. The second call with the same id shows an
// error box and changes nothing, so the first path and a group of one record remain.
TEST_F(ManagerTest, ProgramImagesAndDuplicates) {
    rm->SetCurrentResGroup(L"inventory");
    rm->AddImageResInfoToCurrentResGroup(L"INV_Key", L"Res/Inv/Key.PNG");
    rm->AddImageResInfoToCurrentResGroup(L"INV_Key", L"other.png");
    auto *image =
        static_cast<ResourceManager::ImageRes *>(rm->FindRes(ResourceManager::ResType_Image, L"INV_Key"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->path, L"Res/Inv/Key.PNG"); // exactly as given
    EXPECT_EQ(image->resGroup, L"inventory");
    EXPECT_TRUE(image->lookForAlpha);
    EXPECT_TRUE(image->purgeBits);
    EXPECT_EQ(image->numCels, 1);
    // A colour part of -1 means that no colorizing was asked for; 0 couldn't serve, as it is a
    // valid colour value.
    EXPECT_EQ(image->colorize[3], -1);
    EXPECT_EQ(rm->GetGroupList(L"INVENTORY")->size(), 1u);
    EXPECT_EQ(
        Boxes(),
        (std::vector<std::string>{
            "err|ResourceManager::AddImageResInfoToCurrentResGroup : ERROR : Resource already defined."}));
}

// Takes a package through its whole life. LoadPackage parses and loads, UnloadFolderGroup releases
// the sound but keeps its record, so LoadFolderGroup can bring it back without parsing, and
// UnloadPackage drops the record and the group as well. The names work with and without the
// trailing slash.
TEST_F(ManagerTest, PackagesAndFolderGroups) {
    Write("Scenes/Hall/resources.xml",
          Manifest("<Resources id=\"x\"><Sound id=\"hall\" path=\"Click.wav\"/></Resources>"));
    Write("Scenes/Hall/click.wav", ResourceTest::Wav());
    rm->SetGroupPrefix(L"Scenes");
    EXPECT_FALSE(rm->LoadFolderGroup(L"Hall/")); // not parsed yet: no such group
    ASSERT_TRUE(rm->LoadPackage(L"Hall/")) << Narrow(rm->GetFailureText());
    EXPECT_TRUE(rm->IsGroupLoaded(L"scenes/hall"));
    EXPECT_GE(Sound(L"hall")->sampleNum, 0);
    rm->UnloadFolderGroup(L"Hall");
    EXPECT_EQ(Sound(L"hall")->sampleNum, -1);
    EXPECT_TRUE(rm->LoadFolderGroup(L"Hall"));
    EXPECT_GE(Sound(L"hall")->sampleNum, 0);
    EXPECT_TRUE(rm->UnloadPackage(L"Hall/"));
    EXPECT_EQ(Sound(L"hall"), nullptr);
    EXPECT_FALSE(rm->HasGroup(L"Scenes/Hall"));
}

} // namespace

namespace {

// The movie fails while the group loads, so the record exists but stays unloaded, and the throwing
// lookup then refuses it just as it refuses an unloaded sound.
TEST_F(ManagerTest, AMissingMovieStopsTheGroup) {
    ASSERT_TRUE(Parse("<Resources id=\"g\"><Movie id=\"v\" path=\"res/V.ogv\" preload=\"\"/></Resources>"));
    EXPECT_FALSE(rm->LoadGroup(L"g"));
    EXPECT_EQ(Narrow(rm->GetFailureText()),
              "Mire::ResourceManager::DoLoadMovie : ERROR : Failed to load Movie: res/v.ogv");
    EXPECT_FALSE(rm->FindRes(ResourceManager::ResType_Movie, L"v")->IsLoaded());
    EXPECT_THROW(rm->GetMovieThrow(L"v"), Mire::ResourceManagerException);
}

} // namespace
