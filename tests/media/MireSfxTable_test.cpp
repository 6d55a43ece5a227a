// The sound-effect table: reading sounds.ini (options in any case and order, glued values, values that
// are not numbers, blank and long lines, repeated names, more than 1023 effects), playing by name in
// any case with the music lowered while the effect plays, held effects, and pausing all effects.
#include "media/KSound.h"
#include "media/MireSfxTable.h"
#include "tests/media/ManagerFixture.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

using namespace SoundTest;

namespace {

class SfxTableTest : public ManagerTest {
protected:
    SfxTableTest() : previous(std::filesystem::current_path()) {
        const std::string root = MireTest::MakeTempDir("game");
        std::filesystem::create_directories(root + "/res/resdb");
        std::filesystem::create_directories(root + "/Res/Sounds/Sfx/misc");
        std::filesystem::current_path(root);
        Mire::gVideoPlaying = false;
    }
    ~SfxTableTest() override {
        std::filesystem::current_path(previous);
        Mire::gVideoPlaying = false;
    }
    void Table(const std::string &text) {
        MireTest::WriteFileBytes("res/resdb/sounds.ini", text);
        Mire::LoadSfxTable();
    }
    static void Effect(const std::string &file, int frames) {
        MireTest::WriteFileBytes("Res/Sounds/Sfx/" + file,
                                 MakeWav(2, 16, 44100, PcmBytes(Sine(2, frames, 300, 0.4))));
    }
    std::filesystem::path previous;
};

} // namespace

TEST_F(SfxTableTest, LinesAndOptions) {
    Table("misc/Open_Note \t v50  P100\tm30 t2.5\r\n"
          "\n  \t \r\n"
          "misc/plain\n"
          "misc/glued V80P30\n"
          "misc/noNumber V P30 MX T\n"
          "misc/twice V10\n"
          "misc/twice V20\n" +
          std::string(600, 'a') + " V5\n");
    struct Case {
        const char *name;
        float volume, pan, level, hold;
    };
    const Case cases[] = {
        {"MISC/OPEN_NOTE", 50, 100, 30, 2.5f}, {"misc/plain", 100, 0, -1, -1},
        {"MISC/GLUED", 80, -40, -1, -1},       {"misc/nonumber", 100, -40, -1, -1},
        {"misc/twice", 20, 0, -1, -1},
    };
    const Mire::SfxEntry *first = Mire::FindSfx("misc/open_note");
    ASSERT_NE(first, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Mire::SfxEntry *entry = Mire::FindSfx(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->volume, c.volume);
        EXPECT_EQ(entry->pan, c.pan);
        EXPECT_EQ(entry->musicLevel, c.level);
        EXPECT_EQ(entry->musicHold, c.hold);
    }
    // Ids count non-blank lines; a repeated name takes the later line's id.
    EXPECT_EQ(Mire::FindSfx("misc/plain")->sampleId, first->sampleId + 1);
    EXPECT_EQ(Mire::FindSfx("misc/twice")->sampleId, first->sampleId + 5);
    // A line longer than 511 characters goes on as a new line: its name is cut and its tail is a name.
    EXPECT_NE(Mire::FindSfx(std::string(511, 'a')), nullptr);
    EXPECT_NE(Mire::FindSfx(std::string(89, 'a')), nullptr);
}

TEST_F(SfxTableTest, PlayingByNameLowersTheMusic) {
    Effect("misc/open_note.wav", 2000);
    Table("misc/Open_Note v50 p100 m30 t2.5\n");
    app.musicVolume = 80;
    const std::string ogg = EncodeOgg(2, 44100, Sine(2, 30000, 250, 0.5));
    const std::string path = WriteTemp("m.ogg", ogg);
    ASSERT_TRUE(music->LoadStream(0, std::wstring(path.begin(), path.end())));
    music->PlayStream(0, true, 0);
    music->SetStreamVolume(0, 80);

    Mire::PlaySfx("MISC/open_note");
    const int id = Mire::FindSfx("misc/open_note")->sampleId;
    EXPECT_TRUE(Mire::IsSfxPlaying("misc/OPEN_NOTE"));
    EXPECT_EQ(samples->GetCurrentSampleVolume(id), 50);
    EXPECT_EQ(samples->GetSample(id)->getPan(), 100);
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 24);
    Step(249);
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 24);
    Step();
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 80);

    Mire::LoopSfx("misc/open_note", 0); // its lowering is the level itself, restored to 100
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 30);
    Step(250);
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 100);
}

TEST_F(SfxTableTest, HeldEffectsAndPausingAll) {
    Effect("misc/click.ogg", 1); // not Ogg at all: the ".wav" form is tried next
    Effect("misc/click.wav", 40000);
    Effect("misc/loop.wav", 40000);
    Table("misc/click\nmisc/loop\nmisc/gone\n");
    Mire::PlaySfx("misc/click");
    EXPECT_TRUE(Mire::IsSfxPlaying("misc/click"));
    EXPECT_FALSE(Mire::IsSfxPlaying("misc/unknown"));
    Mire::PauseAllSfx(true);
    Mire::PauseAllSfx(false);
    EXPECT_FALSE(Mire::IsSfxPlaying("misc/click")); // one-shot effects are stopped, not paused

    Mire::gVideoPlaying = true;
    EXPECT_TRUE(Mire::IsSfxPlaying("misc/anything"));
    Mire::PlaySfx("misc/loop");
    Mire::gVideoPlaying = false;
    EXPECT_FALSE(Mire::IsSfxPlaying("misc/loop"));

    Mire::PlaySfx("misc/loop");
    EXPECT_TRUE(Mire::StopSfx("misc/loop"));
    EXPECT_FALSE(Mire::StopSfx("misc/loop"));
    Mire::ReleaseIdleSfx();
    EXPECT_FALSE(Mire::FindSfx("misc/loop")->loaded);

    // Loading ahead: every entry is visited once; the missing one shows its box.
    while (Mire::LoadNextSfx()) {
    }
    EXPECT_TRUE(Mire::FindSfx("misc/click")->loaded);
    EXPECT_TRUE(Logged("System: message box 'Error': Can't load MISC/GONE"));
}

TEST_F(SfxTableTest, MoreThan1023EffectsShowTheBoxForEachExtraLine) {
    std::string text;
    for (int i = 0; i < 1030; ++i)
        text += "misc/e" + std::to_string(i) + "\n";
    Table(text);
    // Ids are never handed out twice in a process: count the boxes from the first id.
    const int first = Mire::FindSfx("misc/e0")->sampleId;
    int expected = 0;
    for (int i = 0; i < 1030; ++i)
        expected += first + i + 1 >= 1024;
    const auto lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "System: message box 'error': too many sounds in sounds.ini file(max 1023)"),
              expected);
    EXPECT_NE(Mire::FindSfx("misc/e1029"), nullptr);
}
