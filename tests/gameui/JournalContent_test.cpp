// The journal's content table: every note 0..72 has a page whose texts are in the placeholder tree's
// string table, the kinds and order of elements follow the note's layout, and the movie notes carry
// their files, rectangles and subtitles.
#include "gameui/JournalContent.h"

#include "framework/MireStringTable.h"
#include "platform/MireString.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using Mire::JournalContent;
using Element = Mire::JournalPageElement;

namespace {

std::wstring W(const char *text) {
    return Mire::WidenString(text);
}

// Writes a page as one letter per element, using the kind as an index into "TXPM": title, text,
// picture, movie. A title, a body and a picture give "TXP". The string must follow the order of
// the kinds, and a new kind needs a letter here.
std::string Kinds(int noteId) {
    std::string kinds;
    for (const Element &e : JournalContent::GetNotePage(noteId))
        kinds += "TXPM"[e.kind];
    return kinds;
}

TEST(JournalContentTest, EveryNoteBuildsWithItsStringsPresent) {
    // The table is loaded from the tree's own string file, so a key missing there fails this test
    // rather than showing up as a blank page.
    Mire::StringTable strings(W((MireTest::SourceDir() + "/data/tree/resdb/strings.xml").c_str()), L"en");
    int movies = 0;
    for (int note = 0; note < JournalContent::kNoteCount; ++note) {
        SCOPED_TRACE(note);
        const auto &page = JournalContent::GetNotePage(note);
        // A page has at least a title and two more elements. The check stops the test here if it
        // fails, because page[0] is read next.
        ASSERT_GE(page.size(), 3u);
        EXPECT_EQ(page[0].kind, Element::kTitle);
        EXPECT_EQ(page[0].x, 210);
        EXPECT_EQ(page[0].y, 50);
        for (const Element &e : page) {
            EXPECT_STRNE(e.id, "");
            if (e.kind == Element::kTitle || e.kind == Element::kText) {
                EXPECT_TRUE(strings.HasString(W(e.id))) << e.id;
            }
            if (e.kind == Element::kMovie) {
                ++movies;
                // This must stop the test on a null movie, since its file and phrases are read
                // through the pointer right below.
                ASSERT_NE(e.movie, nullptr);
                EXPECT_EQ(e.x, 500);
                EXPECT_NE(std::string(e.movie->movieFile).find(".ogv"), std::string::npos);
                for (const Mire::JournalPhrase &phrase : e.movie->phrases) {
                    // A phrase may have an empty key; it names no string and is not looked up.
                    if (*phrase.key) {
                        EXPECT_TRUE(strings.HasString(W(phrase.key))) << phrase.key;
                    }
                }
            }
        }
    }
    EXPECT_EQ(movies, 21); // 0, 3, 7, 13, 15, 16, 18, 19, 22, 24, 25, 30, 36, 40, 42, 43, 58, 61, 62, 67, 68
    // Ids on either side of the range 0 to 72 give an empty page, so callers can ask for one
    // without checking the id first.
    EXPECT_TRUE(JournalContent::GetNotePage(-1).empty());
    EXPECT_TRUE(JournalContent::GetNotePage(73).empty());
}

TEST(JournalContentTest, ElementsFollowEachNotesLayout) {
    struct Case {
        int note;
        const char *kinds;
    };
    // Title, body, picture, styled texts; 17/21/26/41 all texts first; 27 the picture first; movies
    // title, body, movie.
    for (const Case &c : {Case{2, "TXP"},
                          {1, "TXPX"},
                          {0, "TXM"},
                          {3, "TXM"},
                          {17, "TXXP"},
                          {21, "TXXXPP"},
                          {26, "TXXXP"},
                          {27, "TPXX"},
                          {31, "TXPXXXXXX"},
                          {41, "TXXXP"},
                          {56, "TXPXX"}}) {
        SCOPED_TRACE(c.note);
        // The order of the letters matters as much as their number: note 17 is "TXXP", with both
        // texts before the picture, while note 1 is "TXPX".
        EXPECT_EQ(Kinds(c.note), c.kinds);
    }

    const auto &santos = JournalContent::GetNotePage(2);
    EXPECT_STREQ(santos[1].id, "JOURN_TEXT_SANTOS_PHOTO");
    EXPECT_EQ(santos[1].x, 392);
    EXPECT_EQ(santos[1].y, 564);
    EXPECT_EQ(santos[1].width, 428);
    EXPECT_STREQ(santos[2].id, "IMAGE_journal_Santos-photo_f");
    EXPECT_EQ(santos[2].width, 432);
    EXPECT_EQ(santos[2].height, 474);

    // The spread notes put their body on the right-hand page.
    for (int note : {1, 6})
        EXPECT_EQ(JournalContent::GetNotePage(note)[1].x, 886);

    // Note 1 is laid out as "TXPX", so index 3 is the styled text after the picture, with its own
    // font, colour and tilt.
    const Element &message = JournalContent::GetNotePage(1)[3];
    EXPECT_STREQ(message.id, "JOURN_MESSAGE_CELL_NO_7");
    EXPECT_STREQ(message.font, "FONT_Arial18");
    EXPECT_EQ(message.fontSize, 18);
    EXPECT_EQ(message.red, 61);
    EXPECT_EQ(message.rotation, -8);
    EXPECT_EQ(JournalContent::GetNotePage(10)[3].lineSpacing, 2.7f);
    // Note 21 is "TXXXPP", so 4 and 5 are its two pictures. Only the second is given a layer, 18,
    // and the first keeps -1.
    EXPECT_EQ(JournalContent::GetNotePage(21)[5].layer, 18);
    EXPECT_EQ(JournalContent::GetNotePage(21)[4].layer, -1);
}

TEST(JournalContentTest, MovieNotesCarryTheirReplay) {
    // Movie notes are laid out as "TXM", which puts the movie at index 2. The same index is used
    // for notes 18 and 0 below.
    const Mire::JournalMovieContent &compartment = *JournalContent::GetNotePage(3)[2].movie;
    EXPECT_STREQ(compartment.movieFile, "Res/Scenes/CH1-Compartment/video/spiders_kidnap.ogv");
    EXPECT_STREQ(compartment.soundTrack, "Res/Sounds/Music/CH1-Compartment_Kidnapping.ogg");
    // The number of phrases is settled before phrases[1] is read, so a shorter list ends the test
    // instead of reading past its end.
    ASSERT_EQ(compartment.phrases.size(), 7u);
    EXPECT_STREQ(compartment.phrases[1].key, "CH1-Compartment_video_text1");
    EXPECT_EQ(compartment.phrases[1].duration, 6);
    EXPECT_EQ(compartment.phrases[1].cueTime, -1);

    const Mire::JournalMovieContent &body = *JournalContent::GetNotePage(18)[2].movie;
    // The movie's rectangle belongs to the note: note 18 is 640 high, while note 0 is 768.
    EXPECT_EQ(body.y, 344);
    EXPECT_EQ(body.height, 640);
    EXPECT_EQ(JournalContent::GetNotePage(0)[2].movie->height, 768);
    // A movie without phrases is valid, so code that plays one must cope with an empty list.
    EXPECT_TRUE(JournalContent::GetNotePage(0)[2].movie->phrases.empty());

    EXPECT_STREQ(JournalContent::GetMovieVoice("TT_C1_WEBSTREET_MORGANA_CUTSCENE_1"),
                 "Res/Sounds/voices/CH1-WebStreet/morgana_voice_webface.ogg");
    // A subtitle without a recorded voice gives null, not an empty path, so the result has to be
    // checked before use.
    EXPECT_EQ(JournalContent::GetMovieVoice("TT_C1_ROADFORK_BABEL_CUTSCENE_1"), nullptr);
    EXPECT_EQ(JournalContent::GetMovieVoice(""), nullptr);
}

} // namespace
