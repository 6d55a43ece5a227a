/*
 * Holds the fixed content of the journal's notes: the elements of each page, the movies some pages
 * play and the voice files that go with movie phrases. The first GetNotePage call runs BuildPages,
 * which assembles one Page per note through chained calls; a page's position in that list is its
 * note id. Movie elements point into a second table, which MovieOf builds on its first use and
 * searches by the same id. Both tables stay unchanged afterwards, so the references and pointers
 * handed out remain valid while the program runs. GetMovieVoice stands apart and looks up a phrase
 * key in its own small table.
 */
#include "gameui/JournalContent.h"

#include <array>
#include <cstring>

namespace Mire {

namespace {

using Element = JournalPageElement;

// Layout shared by the notes that have no tuning of their own: the body text under the picture, or
// under the movie screen.
constexpr float kTitleOffset = 210;
constexpr float kBodyX = 392, kBodyY = 564, kBodyWidth = 428;
// 104 units higher than the body text of a picture note (564), so a movie note has more room for
// text.
constexpr float kMovieBodyY = 460;
constexpr float kPictureX = 395, kPictureY = 313, kPictureWidth = 432, kPictureHeight = 474;
// A movie element's x only chooses the side: it always lands on the page being built.
constexpr float kMovieX = 500;

// Full screen and the band without the bottom 128 pixels.
const float kRectA[4] = {640, 384, 1280, 768};
// Read as centre and size like the rectangle above, a centre y of 344 and a height of 640 cover y
// 24 to 664 at full width.
const float kRectB[4] = {640, 344, 1280, 640};

// Reads four floats from rect, so it must point to a whole rectangle such as kRectA. The phrase
// list comes in by value: a shared list is copied for the call and the copy is then moved into the
// result.
JournalMovieContent Movie(const char *file, const char *track, const float *rect,
                          std::vector<JournalPhrase> phrases) {
    return {file, track, rect[0], rect[1], rect[2], rect[3], std::move(phrases)};
}

// The two lists shared by movies without phrases of their own to show. The movie table copies them
// when it is first built, so the first request for a page must not come from a static initialiser
// in another source file, which could run before these vectors exist.
const std::vector<JournalPhrase> kPauseOnly = {{"", 2, 0}};
const std::vector<JournalPhrase> kLongPause = {{"", 10000, 2.5f}};

// Declared ahead because Page::Movie needs the lookup, while the table itself comes further down
// with the rest of the content.
const JournalMovieContent &MovieOf(int noteId);

// Builder for one note's page. Each call appends one element and returns the page for the next
// call, so the order of the calls is the order of the elements; moving a call in a chain changes
// the page's element order.
class Page {
public:
    // The title goes in here, which makes it the first element of each page whatever is chained
    // after it.
    explicit Page(const char *title) { Add({Element::kTitle, title, kTitleOffset, 50}); }

    // Sets only the key, the position and the width; font, colour, rotation and line spacing keep
    // the defaults of JournalPageElement. A text that needs any of them goes through Styled.
    Page &Text(const char *key, float x = kBodyX, float y = kBodyY, float width = kBodyWidth) {
        return Add({Element::kText, key, x, y, width});
    }
    // The layer stays at -1 unless a page asks for one; the only call that does is the patch of
    // note 21, with 18.
    Page &Picture(const char *image, float x = kPictureX, float y = kPictureY, float width = kPictureWidth,
                  float height = kPictureHeight, int layer = -1) {
        Element e{Element::kPicture, image, x, y, width, height};
        e.layer = layer;
        return Add(e);
    }
    // Stores the address of the entry in the movie table, not a copy, which works because that
    // table is static and never changes after it is built. An id without an entry does not give a
    // null pointer but the address of the empty content.
    Page &Movie(const char *preview, int noteId) {
        Element e{Element::kMovie, preview, kMovieX, 0};
        e.movie = &MovieOf(noteId);
        return Add(e);
    }
    // A text with its own look. It sets hasColor together with the three channels whatever the
    // colour is, so kBlack with its three zeros counts as a chosen colour too. Rotation and line
    // spacing come last and may be left out; a page that wants only the spacing has to pass a
    // rotation of 0 first.
    Page &Styled(const char *key, float x, float y, float width, const char *font, float size,
                 std::array<int, 3> color, float rotation = 0, float lineSpacing = 0) {
        Element e{Element::kText, key, x, y, width};
        e.font = font;
        e.fontSize = size;
        e.hasColor = true;
        e.red = color[0];
        e.green = color[1];
        e.blue = color[2];
        e.rotation = rotation;
        e.lineSpacing = lineSpacing;
        return Add(e);
    }

    // Public because GetNotePage hands this vector out by reference.
    std::vector<Element> elements;

private:
    // Returns the page as an lvalue reference, even when the chain began on a temporary. That is
    // why the chains that make a whole page end up wrapped in std::move: without it the page and
    // its elements would be copied.
    Page &Add(const Element &e) {
        elements.push_back(e);
        return *this;
    }
};

// Channels in the order red, green, blue, as Styled reads them.
constexpr std::array<int, 3> kBrown = {61, 36, 3};
constexpr std::array<int, 3> kBlack = {0, 0, 0};
constexpr const char *kArial = "FONT_Arial18";
constexpr const char *kPrint = "FONT_SEGOE_PRINT20";
constexpr const char *kScript = "FONT_SEGOE_SCRIPT20";

// The usual note: title, body text and picture, all at the shared positions. The chain works on a
// temporary Page that dies at the end of the statement, so the result must be returned by value; a
// reference would dangle.
Page Plain(const char *title, const char *text, const char *picture) {
    return std::move(Page(title).Text(text).Picture(picture));
}

// The note with a movie: the body text starts at kMovieBodyY and the preview takes the place of
// the picture. The id passed here must equal the page's position in BuildPages and have an entry
// in MovieOf, or the page gets another note's movie or the empty one.
Page MovieNote(const char *title, const char *text, const char *preview, int noteId) {
    return std::move(Page(title).Text(text, kBodyX, kMovieBodyY).Movie(preview, noteId));
}

// Finds the movie of a note by a linear search; the first entry with the id wins. The ids have
// gaps because only some notes have a movie, so the position in the table means nothing and
// entries may stand in any order.
const JournalMovieContent &MovieOf(int noteId) {
    // Built once, on the first call. BuildPages makes that call while the page table is still
    // being built, so this table is finished first and destroyed last, and no page outlives the
    // movie it points to.
    static const std::vector<std::pair<int, JournalMovieContent>> movies = {
        {0, Movie("Res/video/video2.ogv", "Res/Sounds/Music/rolick_intro1_1.ogg", kRectA, {})},
        {3, Movie("Res/Scenes/CH1-Compartment/video/spiders_kidnap.ogv",
                  "Res/Sounds/Music/CH1-Compartment_Kidnapping.ogg", kRectA,
                  {{"", 9, -1},
                   {"CH1-Compartment_video_text1", 6, -1},
                   {"", 9.5f, -1},
                   {"CH1-Compartment_video_text2", 4.5f, -1},
                   {"CH1-Compartment_video_text3", 7.5f, -1},
                   {"CH1-Compartment_video_text4", 10, -1},
                   {"", 2000, -1}})},
        {7, Movie("Res/Scenes/Ch1-square-webstreet/video/spiders_movie.ogv",
                  "Res/Sounds/Sfx/Chapter1_WebStreet/spiders_movie.ogg", kRectA,
                  {{"", 14, 0}, {"TT_C1_WEBSTREET_MORGANA_CUTSCENE_1", 1000, 0}})},
        {13, Movie("Res/Scenes/Ch1-square/video/morgana_leave.ogv",
                   "Res/Sounds/Sfx/Chapter1_Square/morgana_leave.ogg", kRectA, {})},
        {15, Movie("Res/Scenes/CH1-Platform/video/peron_web.ogv", "Res/Sounds/Music/CH1-Platform_Santos.ogg",
                   kRectA, {})},
        {16, Movie("Res/Scenes/Chapter1-museum-roof/video/spider_and_lightning.ogv",
                   "Res/Sounds/Music/CH1-museum-roof_SpiderLightning.ogg", kRectA, {})},
        {18, Movie("Res/Scenes/CH2-SantosHouse/video/santos_house_body.ogv",
                   "Res/Sounds/Sfx/CH2-SantosHouse/santos_house_body.ogg", kRectB, kPauseOnly)},
        {19, Movie("Res/Scenes/CH2-Cellar/VIDEO/cellar_flashlight.ogv",
                   "Res/Sounds/Sfx/CH2-Cellar/cellar_flashlight.ogg", kRectA, kPauseOnly)},
        {22, Movie("Res/Scenes/CH2-PrintingOffice/video/print_office_body.ogv",
                   "Res/Sounds/Sfx/CH2-PrintingOffice/print_office_body.ogg", kRectB, kPauseOnly)},
        {24, Movie("Res/Scenes/CH1-Ferry/video/ferry_1.ogv", "Res/Sounds/Sfx/CH1-Ferry/ferry_1.ogg", kRectA,
                   kPauseOnly)},
        {25, Movie("Res/Scenes/CH2-PharmacySecondFloor/video/MorganaJump.ogv",
                   "Res/Sounds/Sfx/CH2-PharmacySecondFloor/MorganaJump.ogg", kRectB, kPauseOnly)},
        {30, Movie("Res/Scenes/Chapter1-roadfork/video/babel_kidnap.ogv",
                   "Res/Sounds/voices/CH1-RoadFork/Niece_Morgana.ogg", kRectA,
                   {{"", 2, 0},
                    {"TT_C1_ROADFORK_BABEL_CUTSCENE_1", 25, 2.5f},
                    {"TT_C1_ROADFORK_BABEL_CUTSCENE_2", 10000, 2.5f}})},
        {36, Movie("Res/Scenes/CH1-StreetBeforeStation/video/Departure_of_the_train.ogv",
                   "Res/Sounds/Sfx/Chapter1_StreetBeforeStation/train_pull_away.ogg", kRectB, kLongPause)},
        {40, Movie("Res/Scenes/CH3-CaveEntrance/video/spider.ogv",
                   "Res/Sounds/Sfx/CH3-CaveEntrance/spider.ogg", kRectA, kLongPause)},
        {42, Movie("Res/Scenes/CH3-CaveEntrance/video/wasp_come.ogv",
                   "Res/Sounds/Sfx/CH3-CaveEntrance/wasp_come.ogg", kRectA, kLongPause)},
        {43, Movie("Res/Scenes/CH3-CaveEntrance/video/spiderwasp.ogv",
                   "Res/Sounds/Sfx/CH3-CaveEntrance/spiderwasp.ogg", kRectA, kLongPause)},
        {58, Movie("Res/Scenes/CE-MorganaRoom/VIDEO/First_Scen_Room_Morgana.ogv",
                   "Res/Sounds/Sfx/CE_morgana_room/stone_street.ogg", kRectA, kLongPause)},
        {61, Movie("Res/Scenes/CE-CaveEntrance/video/Cave_Entrance_vhod_pesheru.ogv",
                   "Res/Sounds/voices/CE_Other/Cave_Entrance_vhod_pesheru.ogg", kRectA, kLongPause)},
        {62, Movie("Res/Scenes/CE-InsideCave-scene/video/IntroVideo.ogv",
                   "Res/Sounds/voices/CE_Other/pauk.ogg", kRectA, kLongPause)},
        {67, Movie("Res/Scenes/CE-Watchmasters-workshop-scene/video/Crashclock.ogv",
                   "Res/Sounds/Sfx/CE_clock_master/clock_crash.ogg", kRectA, kLongPause)},
        {68, Movie("Res/Scenes/CE-ToyStore/video/paw_spider.ogv",
                   "Res/Sounds/Sfx/CE_toy_store/spider_leg.ogg", kRectA, kLongPause)},
    };
    for (const auto &entry : movies)
        if (entry.first == noteId) return entry.second;
    // Static as well, since the caller gets a reference and Page::Movie keeps its address.
    static const JournalMovieContent none{"", "", 0, 0, 0, 0, {}};
    return none;
}

// The position of each push is the note id: the first page is note 0, the fifth (the letter of
// help) is note 4. A page inserted or removed in the middle would shift all later ones, while
// profiles and the movie table keep their old ids. A new note therefore goes at the end, together
// with a higher kNoteCount, because Journal::GetAddedNotes drops ids from that count upward.
std::vector<Page> BuildPages() {
    std::vector<Page> p;
    // Only saves reallocations; the number of pushes below decides how many pages there are.
    p.reserve(JournalContent::kNoteCount);
    // 0
    p.push_back(MovieNote("JOURN_TITLE_KIDDNAPING_GIRLS", "JOURN_TEXT_FIRST_TRAILER",
                          "IMAGE_journal_first-trailer_f", 0));
    // 1: a spread of its own; the body text stands on the right-hand page.
    p.push_back(std::move(Page("JOURN_TITLE_CELL_NO_7")
                              .Text("JOURN_TEXT_CELL_NO_7", 886, 131)
                              .Picture("IMAGE_journal_cell7_f", 396, 376, 418, 528)
                              .Styled("JOURN_MESSAGE_CELL_NO_7", 370, 200, 215, kArial, 18, kBrown, -8)));
    // Note 2, the first in the plain layout: picture above, body text below, no positions of its
    // own.
    p.push_back(Plain("JOURN_TITLE_SANTOS_PHOTO", "JOURN_TEXT_SANTOS_PHOTO", "IMAGE_journal_Santos-photo_f"));
    // Note 3. Its movie carries a list of seven phrases, and the four with a key have a recording
    // in GetMovieVoice.
    p.push_back(
        MovieNote("JOURN_TITLE_KIDDNAPING_GIRLS", "JOURN_TEXT_KIDDNAPING_GIRLS", "IMAGE_journal_cocon_f", 3));
    // Note 4 adds the letter's message as a third element after the picture, in its own font, size
    // and colour; the body text keeps its usual place.
    p.push_back(std::move(Page("JOURN_TITLE_LETTER_OF_HELP")
                              .Text("JOURN_TEXT_LETTER_OF_HELP")
                              .Picture("IMAGE_journal_letter_f")
                              .Styled("JOURN_MESSAGE_LETTER_OF_HELP", 395, 130, 275, kArial, 19, kBrown)));
    p.push_back(
        Plain("JOURN_TITLE_LOCKED_MACHINIST", "JOURN_TEXT_LOCKED_MACHINIST", "IMAGE_journal_machinist_f"));
    // Note 6 is built like note 1: the body text at 886, 131 and the message after the picture,
    // here without rotation.
    p.push_back(std::move(Page("JOURN_TITLE_SANTOS_MISSING")
                              .Text("JOURN_TEXT_SANTOS_MISSING", 886, 131)
                              .Picture("IMAGE_journal_Santos_f", 386, 381, 368, 526)
                              .Styled("JOURN_MESSAGE_SANTOS_MISSING", 355, 190, 220, kArial, 18, kBrown)));
    p.push_back(MovieNote("JOURN_TITLE_STREET_IN_THE_WEB", "JOURN_TEXT_STREET_IN_THE_WEB",
                          "IMAGE_journal_square-web_f", 7));
    // 8: text at the top of the page.
    p.push_back(std::move(Page("JOURN_TITLE_JACOB")
                              .Text("JOURN_TEXT_JACOB", kBodyX, 128)
                              .Picture("IMAGE_journal_Jacob_f", kPictureX, 420, 406, 460)));
    p.push_back(Plain("JOURN_TITLE_JACOBS_TASK", "JOURN_TEXT_JACOBS_TASK", "IMAGE_journal_Jacobs_task_f"));
    // Note 10 passes a rotation of 0 only to reach the line spacing of 2.7 behind it.
    p.push_back(std::move(Page("JOURN_TITLE_RECEPT")
                              .Text("JOURN_TEXT_RECEPT")
                              .Picture("IMAGE_journal_recept_f")
                              .Styled("JOURN_MESSAGE_RECEPT", 400, 150, 428, kArial, 18, kBrown, 0, 2.7f)));
    p.push_back(Plain("JOURN_TITLE_BUTTERFLIES", "JOURN_TEXT_BUTTERFLIES", "IMAGE_journal_butterflies_f"));
    p.push_back(Plain("JOURN_TITLE_SPIDER", "JOURN_TEXT_SPIDER", "IMAGE_journal_spider_f"));
    p.push_back(MovieNote("JOURN_TITLE_MORGANA", "JOURN_TEXT_MORGANA", "IMAGE_journal_morgana_f", 13));
    p.push_back(Plain("JOURN_TITLE_CLOCK", "JOURN_TEXT_CLOCK", "IMAGE_journal_clock_f"));
    p.push_back(MovieNote("JOURN_TITLE_SANTOS_SPIDERS", "JOURN_TEXT_SANTOS_SPIDERS",
                          "IMAGE_journal_peron-web_f", 15));
    p.push_back(
        MovieNote("JOURN_TITLE_SPIDER_ALIVE", "JOURN_TEXT_SPIDER_ALIVE", "IMAGE_journal_spider-roof_f", 16));
    // 17: all texts, then the picture.
    p.push_back(
        std::move(Page("JOURN_TITLE_DIARY_OF_SANTOS")
                      .Text("JOURN_TEXT_DIARY_OF_SANTOS_1")
                      .Styled("JOURN_TEXT_DIARY_OF_SANTOS_2", 484, 152, 180, kPrint, 10, {103, 67, 22})
                      .Picture("IMAGE_journal_diary-of-santos_f")));
    p.push_back(
        MovieNote("JOURN_TITLE_SANTOS_DEAD", "JOURN_TEXT_SANTOS_DEAD_1", "IMAGE_journal_santos2_f", 18));
    p.push_back(
        MovieNote("JOURN_TITLE_PHARMACIST", "JOURN_TEXT_PHARMACIST_1", "IMAGE_journal_pharmacist_f", 19));
    // Note 20.
    p.push_back(Plain("JOURN_TITLE_PHARMACIST_NIECE", "JOURN_TEXT_PHARMACIST_NIECE_1",
                      "IMAGE_journal_pharmacist-niece_f"));
    // 21: all texts, then two pictures, the patch above the dossier.
    p.push_back(
        std::move(Page("JOURN_TITLE_MORGANA_DOSSIER")
                      .Text("JOURN_TEXT_MORGANA_DOSSIER_1", 400, 469, 390)
                      .Styled("JOURN_TEXT_MORGANA_DOSSIER_2", 295, 180, 179, kPrint, 12, kBlack)
                      .Styled("JOURN_TEXT_MORGANA_DOSSIER_3", 475, 285, 169, kPrint, 13, kBlack)
                      .Picture("IMAGE_journal_morgana-dossier_f", 388, 284, 404, 280)
                      .Picture("IMAGE_journal_morgana-dossier-text-patch_f", 386, 290, 370, 258, 18)));
    p.push_back(
        MovieNote("JOURN_TITLE_JOURNALIST", "JOURN_TEXT_JOURNALIST_1", "IMAGE_journal_journalist_f", 22));
    // Note 23.
    p.push_back(Plain("JOURN_TITLE_BROKEN_FERRY_BOAT", "JOURN_TEXT_BROKEN_FERRY_BOAT_1",
                      "IMAGE_journal_broken-ferry-boat_f"));
    p.push_back(MovieNote("JOURN_TITLE_MORGANA_IS_SAILING_AWAY", "JOURN_TEXT_MORGANA_IS_SAILING_AWAY_1",
                          "IMAGE_journal_morgana-is-sailing-away_f", 24));
    p.push_back(MovieNote("JOURN_TITLE_MORGANA_DISAPPEARING", "JOURN_TEXT_MORGANA_DISAPPEARING_1",
                          "IMAGE_journal_morgana-disappearing_f", 25));
    // 26: all texts, then the picture.
    p.push_back(std::move(Page("JOURN_TITLE_MORGANA_DOSSIER2")
                              .Text("JOURN_TEXT_MORGANA_DOSSIER2_1")
                              .Styled("JOURN_TEXT_MORGANA_DOSSIER2_2", 320, 190, 180, kPrint, 11, kBlack)
                              .Styled("JOURN_TEXT_MORGANA_DOSSIER2_3", 470, 300, 170, kPrint, 11, kBlack)
                              .Picture("IMAGE_journal_morgana-dossier-2_f")));
    // 27: the picture, then the texts.
    p.push_back(std::move(Page("JOURN_TITLE_PHARMACIST_DIARY")
                              .Picture("IMAGE_journal_pharmacist-diary_f", kPictureX, 280, 420, 380)
                              .Text("JOURN_TEXT_PHARMACIST_DIARY_1", kBodyX, 520)
                              .Text("JOURN_TEXT_PHARMACIST_DIARY_2", kBodyX, 590)));
    // Note 28: both code texts turn by the same -16 degrees of rotation value and share one
    // colour; they belong together, so a change to one needs the same change to the other.
    p.push_back(std::move(
        Page("JOURN_TITLE_CODE_TO_THE_POST_BOX")
            .Text("JOURN_TEXT_CODE_TO_THE_POST_BOX_1")
            .Picture("IMAGE_journal_code-to-the-post-box_f")
            .Styled("JOURN_TEXT_CODE_TO_THE_POST_BOX_2", 365, 239, 182, kPrint, 14, {86, 48, 3}, -16)
            .Styled("JOURN_TEXT_CODE_TO_THE_POST_BOX_3", 410, 390, 68, kPrint, 24, {86, 48, 3}, -16)));
    p.push_back(
        Plain("JOURN_TITLE_INVISIBLE_INK", "JOURN_TEXT_INVISIBLE_INK_1", "IMAGE_journal_invisible-ink_f"));
    p.push_back(MovieNote("JOURN_TITLE_KIDNAPPING_OF_PHARMACIST_NIECE",
                          "JOURN_TEXT_KIDNAPPING_OF_PHARMACIST_NIECE_1",
                          "IMAGE_journal_nieceRoadForkKidnapp_f", 30));
    // 31: the newspaper's six columns over the picture.
    {
        // Colour and font are named here once because all six columns use them; size, width and
        // rotation differ from column to column, and only the fifth also sets a line spacing.
        const std::array<int, 3> ink = {54, 36, 1};
        const char *font = "FONT_MINION24";
        p.push_back(
            std::move(Page("JOURN_TITLE_NEWSPAPERSTAND")
                          .Text("JOURN_TEXT_NEWSPAPERSTAND_1")
                          .Picture("IMAGE_journal_background-newppaperstand_f")
                          .Styled("TT_CH2_PRINTINGOFFICE_CU_TEXT1", 395, 120, 360, font, 16, ink, -2.5f)
                          .Styled("TT_CH2_PRINTINGOFFICE_CU_TEXT2", 320, 190, 180, font, 13.54f, ink, -2.5f)
                          .Styled("TT_CH2_PRINTINGOFFICE_CU_TEXT3", 480, 200, 160, font, 10.83f, ink, -4)
                          .Styled("TT_CH2_PRINTINGOFFICE_CU_TEXT4", 320, 300, 180, font, 13, ink, -2.9f)
                          .Styled("TT_CH2_PRINTINGOFFICE_CU_TEXT5", 480, 320, 160, font, 9.7f, ink, -4, 0.9f)
                          .Styled("TT_CH2_PRINTINGOFFICE_CU_TEXT6", 400, 420, 300, font, 9.8f, ink, -4)));
    }
    // Note 32.
    p.push_back(Plain("JOURN_TITLE_A_FIRE", "JOURN_TEXT_A_FIRE", "IMAGE_journal_afire"));
    p.push_back(Plain("JOURN_TITLE_FIREMAN", "JOURN_TEXT_FIREMAN", "IMAGE_journal_fireman_f"));
    // Note 34. The picture comes before the two diary texts here, while the second diary, note 41,
    // has it last.
    p.push_back(
        std::move(Page("JOURN_TITLE_ENTOMOLOGISTS_DIARY")
                      .Text("JOURN_TEXT_ENTOMOLOGISTS_DIARY")
                      .Picture("IMAGE_journal_entomologists_diary_f")
                      .Styled("CH3_ENTOMOLOGIST_LOCKER_NOTE_T1", 315, 134, 152, kScript, 11, {57, 45, 7})
                      .Styled("CH3_ENTOMOLOGIST_LOCKER_NOTE_T2", 498, 135, 156, kScript, 11, {57, 45, 7})));
    p.push_back(Plain("JOURN_TITLE_FLAMETHROWER", "JOURN_TEXT_FLAMETHROWER", "IMAGE_journal_flamethrower_f"));
    p.push_back(MovieNote("JOURN_TITLE_THE_TRAIN_HAS_LEFT", "JOURN_TEXT_THE_TRAIN_HAS_LEFT",
                          "IMAGE_journal_TheTrainHasLeft_f", 36));
    // Notes 37 to 39 are plain ones, which brings the next movie note to position 40.
    p.push_back(Plain("JOURN_TITLE_ROADFORK", "JOURN_TEXT_ROADFORK", "IMAGE_journal_Roadfork_f"));
    p.push_back(Plain("JOURN_TITLE_THE_MAP", "JOURN_TEXT_THE_MAP", "IMAGE_journal_TheMap_f"));
    p.push_back(Plain("JOURN_TITLE_RADIOWAVE", "JOURN_TEXT_RADIOWAVE", "IMAGE_journal_Radiowave_f"));
    p.push_back(MovieNote("JOURN_TITLE_SPIDER2", "JOURN_TEXT_SPIDER2", "IMAGE_journal_ch3_Spider_f", 40));
    // 41: all texts, then the picture.
    p.push_back(
        std::move(Page("JOURN_TITLE_ENTOMOLOGISTS_DIARY_2")
                      .Text("JOURN_TEXT_ENTOMOLOGISTS_DIARY_2")
                      .Styled("TT_CH3_MOUNTAINS_TEXT_BOX_1", 315, 150, 152, kScript, 9.5f, kBlack)
                      .Styled("TT_CH3_MOUNTAINS_TEXT_BOX_2", 490, 160, 156, kScript, 11, kBlack, -2.3f)
                      .Picture("IMAGE_journal_EntomologistsDiary2_f")));
    p.push_back(MovieNote("JOURN_TITLE_WASP", "JOURN_TEXT_WASP", "IMAGE_journal_Wasp_f", 42));
    p.push_back(MovieNote("JOURN_TITLE_WASP_VERSUS_SPIDER", "JOURN_TEXT_WASP_VERSUS_SPIDER",
                          "IMAGE_journal_WaspVersusSpider_f", 43));
    // 44: the picture reaches over the neighbouring page.
    p.push_back(std::move(Page("JOURN_TITLE_MORGANAS_CHILDHOOD")
                              .Text("JOURN_TEXT_MORGANAS_CHILDHOOD", 396, 595, 424)
                              .Picture("IMAGE_journal_MorganasChildhood_f", 473, 357, 914, 650)));
    // Note 45 turns the usual layout round: the text starts at y 80 and the picture moves down to
    // y 426, from the shared 313.
    p.push_back(std::move(Page("JOURN_TITLE_MARIA")
                              .Text("JOURN_TEXT_MARIA", 403, 80, 384)
                              .Picture("IMAGE_journal_Maria_f", 392, 426, 406, 460)));
    p.push_back(Plain("JOURN_TITLE_MORGANAS_MACHINE", "JOURN_TEXT_MORGANAS_MACHINE",
                      "IMAGE_journal_MorganasMachine_f"));
    // Note 47 also has its text on top. Its picture uses the same place and size as those of notes
    // 8 and 50 (y 420, 406 by 460), so these three go together when that layout changes.
    p.push_back(std::move(Page("JOURN_TITLE_MORGANAS_HUSBANDS")
                              .Text("JOURN_TEXT_MORGANAS_HUSBANDS", kBodyX, 75)
                              .Picture("IMAGE_journal_MorganasHusbands_f", kPictureX, 420, 406, 460)));
    // Note 48 is the one page whose title and text keys begin with JOURNAL_ instead of JOURN_; the
    // keys are used as they stand, so the prefix must not be evened out here alone.
    p.push_back(Plain("JOURNAL_TITLE_MORSE", "JOURNAL_TEXT_MORSE", "IMAGE_journal_morse-note_f"));
    p.push_back(Plain("JOURN_TITLE_SANTOS_WITH_MORGANA", "JOURN_TEXT_SANTOS_WITH_MORGANA",
                      "IMAGE_journal_santos_with_morgana_foto_f"));
    // Note 50, with the text on top and the picture of notes 8 and 47 below it.
    p.push_back(std::move(Page("JOURN_TITLE_THE_CODE")
                              .Text("JOURN_TEXT_THE_CODE", kBodyX, 127)
                              .Picture("IMAGE_journal_background-thecode", kPictureX, 420, 406, 460)));
    p.push_back(Plain("JOURN_TITLE_THE_BOX", "JOURN_TEXT_THE_BOX", "IMAGE_journal_background-thebox"));
    p.push_back(Plain("JOURN_TITLE_PICTURES", "JOURN_TEXT_PICTURES", "IMAGE_journal_pictures_f"));
    p.push_back(Plain("JOURN_TITLE_LIGHTNINSTRIKE", "JOURN_TEXT_LIGHTNINSTRIKE",
                      "IMAGE_journal_background-lightninstrike_f"));
    // Note 54: the hint's text follows the picture, slightly turned and with a line spacing of
    // 0.8.
    p.push_back(
        std::move(Page("JOURN_TITLE_HINT")
                      .Text("JOURN_TEXT_HINT")
                      .Picture("IMAGE_journal_potion-hint_f")
                      .Styled("TT_CE_PHARMACY_1HINT_TEXT", 400, 260, 300, kPrint, 18, kBlack, -2.5f, 0.8f)));
    p.push_back(Plain("JOURN_TITLE_DIAGNOSIS", "JOURN_TEXT_DIAGNOSIS", "IMAGE_journal_diagnosis_f"));
    // Note 56: two newspaper texts of the same x and width, at y 200 and 340. Both pass a rotation
    // of 0 to reach the line spacing, 1 for the first and 0.9 for the smaller second.
    p.push_back(std::move(Page("JOURN_TITLE_NEWSPAPER")
                              .Text("JOURN_TEXT_NEWSPAPER")
                              .Picture("IMAGE_journal_background-Cityheroes-Newspaper_f")
                              .Styled("TT_CE_MOTHERROOM_NEWSPAPER_TEXT_1", 395, 200, 380, "FONT_GEORGIA18",
                                      15, {48, 36, 15}, 0, 1)
                              .Styled("TT_CE_MOTHERROOM_NEWSPAPER_TEXT_2", 395, 340, 380, "FONT_GEORGIA18",
                                      12.5f, {18, 17, 0}, 0, 0.9f)));
    // Note 57. From here to the end the picture ids begin with IMAGE_Journal- and no longer with
    // IMAGE_journal_; they are passed on exactly as written.
    p.push_back(
        Plain("JOURN_TITLE_POSTCARD", "JOURN_TEXT_POSTCARD", "IMAGE_Journal-Wasp-postcard_wasp-postcard_f"));
    p.push_back(MovieNote("JOURN_TITLE_CHILDHOOD", "JOURN_TEXT_CHILDHOOD",
                          "IMAGE_Journal-Hard-Morgana's-Childhood_background_f", 58));
    p.push_back(Plain("JOURN_TITLE_DIARY_OF_MORGANA", "JOURN_TEXT_DIARY_OF_MORGANA",
                      "IMAGE_Journal-Morgana-diary_background-Morgana-diary_f"));
    p.push_back(Plain("JOURN_TITLE_CLASSMATES", "JOURN_TEXT_CLASSMATES",
                      "IMAGE_Journal-cruel-classmates_background_f"));
    p.push_back(MovieNote("JOURN_TITLE_CAVE_ENTRANCE", "JOURN_TEXT_CAVE_ENTRANCE",
                          "IMAGE_Journal-Cave-Entrance_background-caveentrance_f", 61));
    p.push_back(MovieNote("JOURN_TITLE_SPIDER_FIGHT", "JOURN_TEXT_SPIDER_FIGHT",
                          "IMAGE_Journal-Spider-fight_background-Spiderfight_f", 62));
    // Notes 63 to 66 are plain; the movie note after them has to land on position 67.
    p.push_back(Plain("JOURN_TITLE_WOUNDED_SPIDER", "JOURN_TEXT_WOUNDED_SPIDER",
                      "IMAGE_Journal-Wounded-spider_Wounded-spider-background_f"));
    p.push_back(Plain("JOURN_TITLE_ARTIFICIAL_LIMBS", "JOURN_TEXT_ARTIFICIAL_LIMBS",
                      "IMAGE_Journal-artifical-limbs_background-artifical-limbs_f"));
    p.push_back(Plain("JOURN_TITLE_LOCKED_MUSEUM", "JOURN_TEXT_LOCKED_MUSEUM",
                      "IMAGE_Journal-Locked-in-the-museum_background_f"));
    p.push_back(Plain("JOURN_TITLE_CONVERSATION_SPIDER", "JOURN_TEXT_CONVERSATION_SPIDER",
                      "IMAGE_Journal-Conversation-with-spider_background_f"));
    p.push_back(MovieNote("JOURN_TITLE_BROKEN_CITY_CLOCK", "JOURN_TEXT_BROKEN_CITY_CLOCK",
                          "IMAGE_Journal-Broken-City-Clock_background_f", 67));
    p.push_back(MovieNote("JOURN_TITLE_MECHANICAL_LEG", "JOURN_TEXT_MECHANICAL_LEG",
                          "IMAGE_Journal-MechanicalLeg_background-mechanicalleg_f", 68));
    p.push_back(Plain("JOURN_TITLE_MECHANICAL_INCUBATOR", "JOURN_TEXT_MECHANICAL_INCUBATOR",
                      "IMAGE_Journal-mechanical-incubator_background-mechanical-incubator_f"));
    p.push_back(Plain("JOURN_TITLE_PAPER_WITH_CLUE", "JOURN_TEXT_PAPER_WITH_CLUE",
                      "IMAGE_Journal-Paper-with-clue_background_f"));
    // Note 71, the last page with a styled text.
    p.push_back(std::move(Page("JOURN_TITLE_POTION")
                              .Text("JOURN_TEXT_POTION")
                              .Picture("IMAGE_Journal-Potion_background_f")
                              .Styled("TT_CE_PHARMACY_2HINT_TEXT", 412, 163, 176, kPrint, 11, kBlack, 2.3f)));
    // Note 72, the last page. Further notes are added after it.
    p.push_back(
        Plain("JOURN_TITLE_MORGANA_CE", "JOURN_TEXT_MORGANA_CE", "IMAGE_Journal-Morgana_background_f"));
    return p;
}

} // namespace

// Returns the page's elements in the order in which they were chained. The reference stays valid
// because the table is static and const, so callers may keep it and need not copy.
const std::vector<JournalPageElement> &JournalContent::GetNotePage(int noteId) {
    // The first call builds all pages at once and with them the movie table; later calls only
    // index into it.
    static const std::vector<Page> pages = BuildPages();
    static const std::vector<JournalPageElement> empty;
    // With 73 pages the ids 0 to 72 have one; -1 or 73 gets the empty list, so a caller can loop
    // over the result without a check of its own.
    if (noteId < 0 || noteId >= static_cast<int>(pages.size())) return empty;
    return pages[static_cast<size_t>(noteId)].elements;
}

// Gives the sound file for a movie phrase, or null when the phrase has none. The keys must match
// those in the movie table letter for letter: CH1-Compartment_video_text2 of note 3 finds its
// file, while TT_C1_ROADFORK_BABEL_CUTSCENE_1 of note 30 has no row and gives null.
const char *JournalContent::GetMovieVoice(const char *phraseKey) {
    static const char *const voices[][2] = {
        {"CH1-Compartment_video_text1", "Res/Sounds/voices/CH1-Compartment/train_sister_1.ogg"},
        {"CH1-Compartment_video_text2", "Res/Sounds/voices/CH1-Compartment/train_sister_sigh.ogg"},
        {"CH1-Compartment_video_text3", "Res/Sounds/voices/CH1-Compartment/train_sister_listen.ogg"},
        {"CH1-Compartment_video_text4", "Res/Sounds/voices/CH1-Compartment/train_sister_tellyou.ogg"},
        {"TT_C1_WEBSTREET_MORGANA_CUTSCENE_1", "Res/Sounds/voices/CH1-WebStreet/morgana_voice_webface.ogg"},
    };
    // strcmp must not be given a null pointer, so a missing key is answered before the loop.
    if (!phraseKey) return nullptr;
    // Each row is a key and its file. The text is compared, not the pointer, so a key from another
    // string with the same letters matches too.
    for (const auto &voice : voices)
        if (std::strcmp(voice[0], phraseKey) == 0) return voice[1];
    return nullptr;
}

} // namespace Mire
