/*
 * Feeds manifests and atlas files to the parser and checks the records, identifiers, groups and
 * failure texts that come out, without loading any media. Most of the tests parse with the
 * fixture's one manager, whose defaults, records and first failure carry over from call to call;
 * table-driven failure tests make a new manager per case for that reason. The frame list, polygon
 * and number list readers are also called directly, to pin down how they treat malformed text.
 * Atlases are covered in both forms, XML and binary, where a global switch decides which file is
 * opened.
 */
#include "framework/BTLWriter.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"

#include "tests/framework/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Mire::ResourceManager;
using ResourceTest::Manifest;

namespace {

// Character by character with no encoding, so it suits the ASCII texts compared here and nothing
// beyond them.
std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

// The destructor clears the global atlas switch that one test turns on. It does so even when an
// assertion leaves that test early, so the XML atlas tests can't end up reading binary files.
class ManifestTest : public ResourceTest::WorkDirTest {
protected:
    ~ManifestTest() override { Mire::gBinaryAtlases = false; }

    // Parses the manifest text written to res/m.xml.
    bool Parse(const std::string &text, const std::string &path = "res/m.xml") {
        // The path is widened byte by byte, so it has to be ASCII. The text goes out unchanged,
        // which lets a test put a byte order mark in front.
        Write(path, text);
        return rm.ParseResourcesFile(std::wstring(path.begin(), path.end()));
    }
    std::string Failure() const { return Narrow(rm.GetFailureText()); }
    // The kind given to FindRes fixes the record's type, which is what makes the unchecked cast
    // valid. An unknown id gives null, and tests use that to show that a record was not
    // registered.
    ResourceManager::ImageRes *Image(const wchar_t *id) {
        return static_cast<ResourceManager::ImageRes *>(rm.FindRes(ResourceManager::ResType_Image, id));
    }
    ResourceManager::AtlasCellRes *Cell(const wchar_t *id) {
        return static_cast<ResourceManager::AtlasCellRes *>(
            rm.FindRes(ResourceManager::ResType_AtlasCell, id));
    }

    // One manager serves all the parses of a test. Path and identifier defaults persist in it, and
    // so does the first failure.
    ResourceManager rm;
};

// One element on line 3 of a manifest, inside the group "g".
std::string OnLine3(const std::string &element) {
    return "<ResourceManifest>\n<Resources id=\"g\">\n" + element + "\n</Resources>\n</ResourceManifest>\n";
}

// The messages leave out the position because it is the same for all the cases of a table and is
// added when the expected text is built.
struct BadCase {
    const char *element; // on line 3
    const char *message; // before " On Line 3 in File 'res/m.xml'."
};

// Each case breaks one rule, and the whole text is compared, with class name, line and file.
// Attribute names are case-sensitive, as 'Path' shows, while the font's file ending is not:
// "f.TTF" still counts as a FreeType font and needs a size.
TEST_F(ManifestTest, EachBadElementFailsWithItsMessageLineAndFile) {
    const std::string rm_ = "Mire::ResourceManager::";
    // Some cases depend on more than one rule. A picture without an id is named after its file, so
    // "a.png" already takes the id "a" and the next element collides with it. A colour with three
    // parts gives the same range message as one with 256 or -1. Rotation 0 is refused like 45: a
    // picture that isn't turned simply leaves the modifier out.
    const BadCase cases[] = {
        {"<Image Path=\"a.png\"/>", "CheckResourceAttributes : ERROR : Unknown image modifier: 'Path'."},
        {"<SetDefaults path=\"x\" prefix=\"y\"/>",
         "CheckResourceAttributes : ERROR : Unknown SetDefaults modifier: 'prefix'."},
        {"<Font path=\"f.fnt\" volume=\"1\"/>",
         "CheckResourceAttributes : ERROR : Unknown font modifier: 'volume'."},
        {"<Sound path=\"s.wav\" size=\"1\"/>",
         "CheckResourceAttributes : ERROR : Unknown sound modifier: 'size'."},
        {"<Music path=\"m.ogg\" preload=\"\"/>",
         "CheckResourceAttributes : ERROR : Unknown music modifier: 'preload'."},
        {"<Movie path=\"v.ogv\" forceload=\"\"/>",
         "CheckResourceAttributes : ERROR : Unknown movie modifier: 'forceload'."},
        {"<Image id=\"a\"/>", "ParseCommonResource : ERROR : No path specified."},
        {"<Sound path=\"\"/>", "ParseCommonResource : ERROR : No path specified."},
        {"<Image path=\"a.png\"/><Image id=\"a\" path=\"b.png\"/>",
         "ParseCommonResource : ERROR : Resource already defined."},
        {"<Image path=\"a.png\" wrapmode=\"Clamp\"/>",
         "ParseImageResource : ERROR : Invalid wrap mode: 'Clamp'"},
        {"<Image path=\"a.png\" anim=\"spin\"/>",
         "ParseImageResource : ERROR : Invalid animation type: 'spin'"},
        {"<Image path=\"a.png\" colorize=\"1,2,3\"/>",
         "ParseImageResource : ERROR : Colorize color out of range."},
        {"<Image path=\"a.png\" colorize=\"1,2,3,256\"/>",
         "ParseImageResource : ERROR : Colorize color out of range."},
        {"<Image path=\"a.png\" colorize=\"-1,2,3,4\"/>",
         "ParseImageResource : ERROR : Colorize color out of range."},
        {"<Image path=\"a.png\" rotation=\"0\"/>", "ParseImageResource : ERROR : Invalid rotation value."},
        {"<Image path=\"a.png\" rotation=\"45\"/>", "ParseImageResource : ERROR : Invalid rotation value."},
        {"<Sound path=\"S.wav\" volume=\"101\"/>",
         "ParseSoundResource : ERROR : Failed to load sound: s.wav, modifier volume must be in range "
         "[MIN_VOLUME..MAX_VOLUME]."},
        {"<Music path=\"m.ogg\" volume=\"-1\"/>",
         "ParseMusicResource : ERROR : Failed to load stream: m.ogg, modifier volume must be in range "
         "[MIN_VOLUME..MAX_VOLUME]"},
        {"<Font path=\"f.TTF\"/>", "ParseFontResource : ERROR : FreeType Font needs modifier 'size'."},
        {"<Font path=\"f.ttf\" size=\"0\"/>",
         "ParseFontResource : ERROR : Free Type Font modifier 'size' out of range."},
        {"<Animation id=\"a\" imgname=\"i\" frames=\"1\"/><Animation id=\"a\" imgname=\"i\" frames=\"1\"/>",
         "ParseAnimationResource : ERROR : Resource already defined."},
        {"<Animation id=\"a\" frames=\"0-2000000000\" imgname=\"i\"/>",
         "ParseAnimationResource : ERROR : Frame list longer than 65536 frames."},
        {"<Image path=\"a.png\"><Sub/></Image>", "ParseResources : ERROR : Unexpected element found 'Sub'."},
        {"<Picture path=\"a.png\"/>", "ParseResources : ERROR : Invalid Section 'Picture'."},
    };
    for (const BadCase &c : cases) {
        // A new manager per case, because a used one would keep the text of the first failure and
        // every later comparison would see that.
        ResourceManager fresh;
        Write("res/m.xml", OnLine3(c.element));
        EXPECT_FALSE(fresh.ParseResourcesFile(L"res/m.xml")) << c.element;
        const std::string expected = rm_ + c.message + " On Line 3 in File 'res/m.xml'.";
        EXPECT_EQ(Narrow(fresh.GetFailureText()), expected) << c.element;
        EXPECT_TRUE(Logged(expected)) << c.element;
    }
}

// Whether a failure reaches the log depends on its text. The first two messages contain
// "ResourceManager" and are logged; the last one, "Unexpected element found.", doesn't and can be
// read from the failure text only.
TEST_F(ManifestTest, MessagesWithoutTheManagerNameAreRecordedButNotLogged) {
    const BadCase cases[] = {
        {"<Animation id=\"a\" frames=\"1\"/>",
         "ResourceManager::ParseAnimationResource : ERROR :No imgname specified."},
        {"<Animation id=\"a\" imgname=\"i\"/>",
         "ResourceManager::ParseAnimationResource : ERROR :No frames specified."},
        {"<Animation id=\"a\" imgname=\"i\" frames=\"1\"><Sub/></Animation>", "Unexpected element found."},
    };
    for (const BadCase &c : cases) {
        ResourceManager fresh;
        Write("res/m.xml", OnLine3(c.element));
        EXPECT_FALSE(fresh.ParseResourcesFile(L"res/m.xml"));
        const std::string expected = std::string(c.message) + " On Line 3 in File 'res/m.xml'.";
        EXPECT_EQ(Narrow(fresh.GetFailureText()), expected);
        // The expectation is computed from the text itself with the same test, so a case added to
        // the table needs no flag of its own.
        EXPECT_EQ(Logged(expected), expected.find("ResourceManager") != std::string::npos);
    }
}

// Covers failures outside the resource elements: wrong sections, a missing id, stray text, a wrong
// root tag and a file that ends too early. The full texts are spelled out because the reported
// lines differ from case to case.
TEST_F(ManifestTest, SectionAndFileErrors) {
    struct FileCase {
        const char *text;
        const char *message;
    };
    const FileCase cases[] = {
        {"<ResourceManifest>\n<Stuff/>\n</ResourceManifest>",
         "Mire::ResourceManager::DoParseResources : ERROR : Invalid Section 'Stuff'. On Line 2 in File "
         "'res/m.xml'."},
        {"<ResourceManifest>\n<Resources>\n</Resources></ResourceManifest>",
         "Mire::ResourceManager::DoParseResources : ERROR : No id specified. On Line 2 in File 'res/m.xml'."},
        {"<ResourceManifest>\nstray\n<Resources id=\"a\"/></ResourceManifest>",
         "Mire::ResourceManager::DoParseResources : ERROR : Element Not Expected 'stray'. On Line 3 in File "
         "'res/m.xml'."},
        {"<?xml version=\"1.0\"?>\n<Manifest>\n</Manifest>",
         "Mire::ResourceManager::ParseResourceFile : ERROR : Expecting ResourceManifest tag. On Line 2 in "
         "File 'res/m.xml'."},
        {"<!-- nothing -->\n",
         "Mire::ResourceManager::ParseResourcesFile : ERROR :  On Line 2 in File 'res/m.xml'."},
        // Text is read up to the next tag: its line is where the reader stands then.
        {"<ResourceManifest>\n<Resources id=\"a\">\nloose text\n</Resources></ResourceManifest>",
         "Mire::ResourceManager::ParseResources : ERROR : Element Not Expected 'loose text'. On Line 4 in "
         "File "
         "'res/m.xml'."},
        {"<ResourceManifest>\n<Resources id=\"a\">\n<Image path=\"a.png\"/>\n",
         "Mire::ResourceManager::ParseResources : ERROR : Unexpected end of file. On Line 4 in File "
         "'res/m.xml'."},
    };
    for (const FileCase &c : cases) {
        ResourceManager fresh;
        Write("res/m.xml", c.text);
        // Asks for the file in mixed case. It is found all the same, and the messages name it in
        // lower case.
        EXPECT_FALSE(fresh.ParseResourcesFile(L"Res/M.xml")) << c.text;
        EXPECT_EQ(Narrow(fresh.GetFailureText()), c.message) << c.text;
    }
    // A file that can't be found has no position, so this message ends with the path instead of a
    // line number.
    EXPECT_FALSE(rm.ParseResourcesFile(L"Res/None.XML"));
    EXPECT_EQ(Failure(),
              "Mire::ResourceManager::ParseResourcesFile : ERROR : Resource file not found: res/none.xml");
}

TEST_F(ManifestTest, TheFirstFailureWinsAndTheParseStopsThere) {
    EXPECT_FALSE(Parse(OnLine3("<Image path=\"a.png\"/>\n<Image path=\"b.png\" rotation=\"1\"/>\n"
                               "<Image path=\"c.png\"/>")));
    EXPECT_EQ(Failure(),
              "Mire::ResourceManager::ParseImageResource : ERROR : Invalid rotation value. On Line 4 in "
              "File 'res/m.xml'.");
    // Records before the failure stay registered and grouped, the failing one too; none after it.
    EXPECT_NE(Image(L"a"), nullptr);
    // The record is registered before its own modifiers are read, so a picture that fails on its
    // rotation can still be found. A caller that ignores the failure would get a half-filled
    // record.
    EXPECT_NE(Image(L"b"), nullptr);
    EXPECT_EQ(Image(L"c"), nullptr);
    EXPECT_EQ(rm.GetGroupList(L"G")->size(), 2u);
    // A later failure adds nothing to the recorded text.
    EXPECT_FALSE(rm.ReportError(L"Mire::ResourceManager::Later : ERROR : second"));
    EXPECT_EQ(Failure(),
              "Mire::ResourceManager::ParseImageResource : ERROR : Invalid rotation value. On Line 4 in "
              "File 'res/m.xml'.");
    // Since a failure is already recorded, the second report is dropped altogether: it isn't even
    // logged.
    EXPECT_FALSE(Logged("Mire::ResourceManager::Later : ERROR : second"));
}

// One manifest goes through the path and identifier rules: defaults are joined in front,
// backslashes become slashes, file paths are lowered in case, and language markers are replaced.
// Paths starting with "!" are exempt from all of this.
TEST_F(ManifestTest, PathsAndIdentifiersResolve) {
    // The text starts with a UTF-8 byte order mark, which the reader has to skip before the first
    // tag. The default path ends in a backslash and the prefix in a slash: the first becomes the
    // single separator in "res/images/foo.png", the second is dropped, giving "IMAGE_A".
    ASSERT_TRUE(Parse("\xEF\xBB\xBF" +
                      Manifest("<Resources id=\"Map\">\n"
                               "<SetDefaults path=\"Res\\\" idprefix=\"IMAGE_/\"/>\n"
                               "<Image id=\"A\" path=\"images/Foo.PNG\"/>\n"
                               "<Image path=\"images/Foo.PNG\" variant=\"v\"/>\n"
                               "<Image id=\"P\" path=\"!program\"/>\n"
                               "<Image id=\"Q\" path=\"!Keep/Case.png\"/>\n"
                               "<Image id=\"L\" path=\"images/($l)/logo.png\"/>\n"
                               "<Image id=\"LG\" path=\"($lg)x($l)/($l).png\"/>\n"
                               "<SetDefaults path=\"Pics\xC4\x80\"/>\n"
                               "<Sound path=\"Click.WAV\"/>\n"
                               "</Resources>\n"
                               "<Resources id=\"map\"><Music id=\"m\" path=\"M.ogg\"/></Resources>")))
        << Failure();
    ASSERT_NE(Image(L"IMAGE_A"), nullptr);
    EXPECT_EQ(Image(L"IMAGE_A")->path, L"res/images/foo.png");
    EXPECT_EQ(Image(L"IMAGE_A")->resGroup, L"Map");
    ASSERT_NE(Image(L"IMAGE_foo"), nullptr); // the file name of the resolved, lower-cased path
    EXPECT_EQ(Image(L"IMAGE_foo")->variant, L"v");
    EXPECT_TRUE(Image(L"IMAGE_P")->fromProgram);
    EXPECT_EQ(Image(L"IMAGE_P")->path, L"!program");
    // Only the exact "!program" marks a record as provided by the program. Another "!" path keeps
    // its case and gets no default path, but it remains an ordinary file.
    EXPECT_FALSE(Image(L"IMAGE_Q")->fromProgram);
    EXPECT_EQ(Image(L"IMAGE_Q")->path, L"!Keep/Case.png");
    // No language is set, so the marker becomes nothing and leaves two slashes in a row; they are
    // not merged.
    EXPECT_EQ(Image(L"IMAGE_L")->path, L"res/images//logo.png");
    EXPECT_EQ(Image(L"IMAGE_LG")->path, L"res/x/($l).png"); // only the first of each marker
    // The raw attributes are kept beside the resolved path, so the spelling used in the manifest
    // is still available.
    EXPECT_EQ(Image(L"IMAGE_A")->attributes->at(L"path"), L"images/Foo.PNG");
    // A default path holding a character above U+00FF is taken as empty.
    auto *sound = rm.FindRes(ResourceManager::ResType_Sound, L"IMAGE_click");
    ASSERT_NE(sound, nullptr);
    // The default path is empty here, yet the separator is still put between it and the file name,
    // hence the leading slash.
    EXPECT_EQ(sound->path, L"/click.wav");
    // Group names fold ASCII case: both sections fill one group.
    ASSERT_NE(rm.GetGroupList(L"MAP"), nullptr);
    // Six pictures and one sound come from the first section and one stream from the second, 8 in
    // all.
    EXPECT_EQ(rm.GetGroupList(L"map")->size(), 8u);
    // Identifiers don't fold.
    EXPECT_EQ(rm.FindRes(ResourceManager::ResType_Music, L"IMAGE_M"), nullptr);
    // The second section sets no defaults of its own, so the prefix from the first still applies:
    // "m" is registered as "IMAGE_m".
    EXPECT_NE(rm.FindRes(ResourceManager::ResType_Music, L"IMAGE_m"), nullptr);
}

// Each kind has its own map, so an id has to be unique within its kind only. The picture "X" next
// to "x" shows that case counts.
TEST_F(ManifestTest, SameIdentifierInAnotherKindIsAccepted) {
    ASSERT_TRUE(
        Parse(Manifest("<Resources id=\"g\"><Image id=\"x\" path=\"a.png\"/><Sound id=\"x\" path=\"a.wav\"/>"
                       "<Font id=\"x\" path=\"a.fnt\"/><Music id=\"x\" path=\"a.ogg\"/>"
                       "<Movie id=\"x\" path=\"a.ogv\"/><Animation id=\"x\" imgname=\"x\" frames=\"0\"/>"
                       "<Image id=\"X\" path=\"b.png\"/></Resources>")))
        << Failure();
    // Runs over kinds 0 to 5 and stops before the atlas cells, which come from atlas files and not
    // from manifest elements. A new kind placed before ResType_AtlasCell would need an element
    // above.
    for (int kind = 0; kind < ResourceManager::ResType_AtlasCell; ++kind)
        EXPECT_NE(rm.FindRes(kind, L"x"), nullptr) << kind;
    EXPECT_NE(Image(L"X"), nullptr);
}

// Three pictures cover the defaults, nearly the full set of modifiers, and the forms that exclude
// or ignore others. Numbers are read leniently, and switches such as nopurge, noblend or mirrorx
// count as set as soon as they are present.
TEST_F(ManifestTest, ImageModifiers) {
    ASSERT_TRUE(Parse(Manifest(
        "<Resources id=\"g\">\n"
        "<Image id=\"plain\" path=\"a.png\"/>\n"
        "<Image id=\"full\" path=\"b.png\" 16bit=\"\" nopurge=\"false\" noblend=\"0\" wrapmode=\"Repeat\" "
        "variant=\"V\" "
        "alphaimage=\"Res/Alpha.PNG\" rows=\" 2x\" cols=\"+3\" poly=\"1.5,2, 3,-4.25\" anim=\"PingPong\" "
        "framedelay=\"5\" begindelay=\"7\" enddelay=\"9\" perframedelay=\"1,2,,3\" framemap=\"\" "
        "colorize=\"0,128,255,7\" rotation=\"270\" mirrorx=\"no\" mirrory=\"\" hue=\"-40\" scalex=\"50%\" "
        "scaley=\"200px\"/>\n"
        "<Image id=\"mirror\" path=\"c.png\" wrapmode=\"MIRROR\" noalpha=\"\" alphagrid=\"g.png\" "
        "total=\"4\" "
        "anim=\"none\" framedelay=\"3\"/>\n"
        "</Resources>")))
        << Failure();
    const auto *plain = Image(L"plain");
    EXPECT_TRUE(plain->lookForAlpha);
    EXPECT_TRUE(plain->purgeBits);
    EXPECT_FALSE(plain->noBlend);
    EXPECT_EQ(plain->wrapMode, 0);
    // Rows, columns and cels all start at 1, so code that divides a picture by them needs no
    // special case for a plain one.
    EXPECT_EQ(plain->rows * plain->cols * plain->numCels, 1);
    EXPECT_EQ(plain->anim.type, 0);
    // -1 in the first part marks a picture without colorizing, which keeps 0 free as a real colour
    // value.
    EXPECT_EQ(plain->colorize[0], -1);
    EXPECT_EQ(plain->rotation, 0);
    EXPECT_TRUE(plain->scaleX.empty());

    const auto *full = Image(L"full");
    EXPECT_TRUE(full->use16Bit);
    EXPECT_FALSE(full->purgeBits); // presence counts, whatever the value
    EXPECT_TRUE(full->noBlend);
    EXPECT_EQ(full->wrapMode, 1);
    EXPECT_EQ(full->variant, L"V");
    EXPECT_EQ(full->alphaImage, L"Res/Alpha.PNG"); // taken as written
    // Naming an alpha picture turns off the search for one. The third picture turns it off as
    // well, with noalpha and an alpha grid.
    EXPECT_FALSE(full->lookForAlpha);
    // The text was " 2x": leading blanks and trailing letters are tolerated, and so is the plus
    // sign in "+3".
    EXPECT_EQ(full->rows, 2);
    EXPECT_EQ(full->cols, 3);
    // The cel count is worked out as 2 rows times 3 columns. The third picture sets its 4 directly
    // with "total".
    EXPECT_EQ(full->numCels, 6);
    ASSERT_EQ(full->polygon.size(), 2u);
    EXPECT_EQ(full->polygon[0], std::make_pair(1.5f, 2.0f));
    EXPECT_EQ(full->polygon[1], std::make_pair(3.0f, -4.25f));
    // Completed with the begin and end delays: a ping-pong of 6 cels plays 10 frames.
    EXPECT_EQ(full->anim.type, 2);
    EXPECT_EQ(full->anim.frameDelay, 5);
    // Six cels forwards and then the four between the ends backwards make 6 + 4 = 10; the first
    // and the last cel aren't shown twice in a row.
    EXPECT_EQ(full->anim.frameCount, 10);
    // The list "1,2,,3" is stretched to one delay per played frame. The begin delay 7 replaces its
    // first entry, 2 stays at index 1, and the end delay 9 goes to the last frame.
    ASSERT_EQ(full->anim.perFrameDelays.size(), 10u);
    EXPECT_EQ(full->anim.perFrameDelays.front(), 7);
    EXPECT_EQ(full->anim.perFrameDelays[1], 2);
    EXPECT_EQ(full->anim.perFrameDelays.back(), 9);
    EXPECT_GT(full->anim.totalTime, 0);
    EXPECT_EQ(std::vector<int>(full->colorize, full->colorize + 4), (std::vector<int>{0, 128, 255, 7}));
    EXPECT_EQ(full->rotation, 270);
    EXPECT_TRUE(full->mirrorX);
    EXPECT_TRUE(full->mirrorY);
    EXPECT_EQ(full->hue, -40);
    EXPECT_EQ(full->scaleX, L"50%");
    EXPECT_EQ(full->scaleY, L"200px");

    const auto *mirror = Image(L"mirror");
    // Wrap modes match in any case, as "MIRROR" and "Repeat" show. An unknown name is a parse
    // failure, not a fallback to 0.
    EXPECT_EQ(mirror->wrapMode, 2);
    EXPECT_EQ(mirror->alphaGrid, L"g.png");
    EXPECT_FALSE(mirror->lookForAlpha);
    EXPECT_EQ(mirror->numCels, 4);
    EXPECT_EQ(mirror->anim.frameDelay, 1); // timing is read only for animated pictures
}

// Checks the records of the other kinds, mainly their defaults: volume 100, no sample or stream
// index before loading, and 15 frames a second.
TEST_F(ManifestTest, SoundMusicFontMovieAndAnimationRecords) {
    ASSERT_TRUE(
        Parse(Manifest("<Resources id=\"g\">"
                       "<Sound id=\"s\" path=\"s.wav\"/><Sound id=\"s100\" path=\"s.wav\" volume=\"100\"/>"
                       "<Sound id=\"s0\" path=\"s.wav\" volume=\"0\"/>"
                       "<Music id=\"m\" path=\"m.ogg\" volume=\"40\" forceload=\"false\"/>"
                       "<Font id=\"bitmap\" path=\"fonts/f.xml\" size=\"-3\" variant=\"b\"/>"
                       "<Font id=\"nodot\" path=\"fonts/plain\"/>"
                       "<Font id=\"tt\" path=\"fonts/f.Ttf\" size=\"12\" 16bit=\"\"/>"
                       "<Movie id=\"v\" path=\"v.ogv\" preload=\"\"/>"
                       "<Animation id=\"a\" imgname=\"IMG\" frames=\"0-3,7^3,2-0\" fps=\"12.5\" looped=\"\" "
                       "randomstart=\"\"/>"
                       "<Animation id=\"b\" imgname=\"IMG\" frames=\"1\" fps=\"fast\"/>"
                       "<Animation imgname=\"IMG\" frames=\"1\"/>"
                       "</Resources>")))
        << Failure();
    auto find = [&](int kind, const wchar_t *id) { return rm.FindRes(kind, id); };
    // The numbers are the resource kinds: 1 sound, 2 music, 3 font, 4 movie and 5 animation. The
    // cast has to agree with the number, since nothing checks it.
    EXPECT_EQ(static_cast<ResourceManager::SoundRes *>(find(1, L"s"))->volume, 100);
    EXPECT_EQ(static_cast<ResourceManager::SoundRes *>(find(1, L"s0"))->volume, 0);
    EXPECT_EQ(static_cast<ResourceManager::SoundRes *>(find(1, L"s"))->sampleNum, -1);
    auto *music = static_cast<ResourceManager::MusicRes *>(find(2, L"m"));
    EXPECT_EQ(music->volume, 40);
    EXPECT_TRUE(music->forceLoad);
    EXPECT_EQ(music->streamNum, -1);
    auto *bitmap = static_cast<ResourceManager::FontRes *>(find(3, L"bitmap"));
    // The ending decides the font type. "f.xml" is a bitmap font, so its size of -3 passes without
    // the range check that a .ttf file would get.
    EXPECT_FALSE(bitmap->trueType);
    EXPECT_EQ(bitmap->variant, L"b");
    EXPECT_FALSE(static_cast<ResourceManager::FontRes *>(find(3, L"nodot"))->trueType);
    auto *tt = static_cast<ResourceManager::FontRes *>(find(3, L"tt"));
    EXPECT_TRUE(tt->trueType);
    EXPECT_EQ(tt->size, 12);
    EXPECT_TRUE(tt->use16Bit);
    EXPECT_TRUE(static_cast<ResourceManager::MovieRes *>(find(4, L"v"))->preload);
    auto *a = static_cast<ResourceManager::AnimationRes *>(find(5, L"a"));
    EXPECT_EQ(a->imageId, L"IMG");
    // "0-3" gives 0 to 3, "7^3" repeats 7 three times, and "2-0" counts down, 10 frames in all.
    EXPECT_EQ(a->frames, (std::vector<int>{0, 1, 2, 3, 7, 7, 7, 2, 1, 0}));
    EXPECT_FLOAT_EQ(a->fps, 12.5f);
    EXPECT_TRUE(a->looped);
    EXPECT_TRUE(a->randomStart);
    EXPECT_TRUE(a->path.empty());
    auto *b = static_cast<ResourceManager::AnimationRes *>(find(5, L"b"));
    // "fast" is no number, so the rate stays at its default instead of failing the parse.
    EXPECT_FLOAT_EQ(b->fps, 15.0f);
    EXPECT_FALSE(b->looped);
    EXPECT_NE(find(5, L""), nullptr); // no id: the identifier prefix alone
}

// Calls the frame list reader directly. Bad text never fails here: the reader makes what it can of
// it, and the flag reports only that the list was cut off.
TEST(ResourceGrammar, FrameLists) {
    struct Case {
        const wchar_t *text;
        std::vector<int> frames;
    };
    // Some results need care. A repeat of 0 still gives one frame, and "3-3" gives two. In "1--3"
    // the empty place between the dashes reads as 0, so the list runs from 1 down to 0 and then up
    // to 3, with the 0 taken once. The comma at the end of "1,2," adds a 0.
    const Case cases[] = {
        {L"5", {5}},
        {L"5^1", {5}},
        {L"5^0", {5}},
        {L"3-3", {3, 3}},
        {L"0-3,7^3,2-0", {0, 1, 2, 3, 7, 7, 7, 2, 1, 0}},
        {L"1,2,", {1, 2, 0}},
        {L"4-1", {4, 3, 2, 1}},
        {L"2^3,9", {2, 2, 2, 9}},
        {L"-2", {0, 1, 2}},         // a leading '-' separates: nothing before the first number
        {L"1,,2", {1, 0, 2}},       // an empty place reads as 0
        {L"1--3", {1, 0, 1, 2, 3}}, // never beyond the numbers written
        {L"", {0}},
    };
    for (const Case &c : cases) {
        // Starts as true to show that the reader clears the flag itself and doesn't just leave it
        // alone.
        bool capped = true;
        EXPECT_EQ(ResourceManager::ParseFrameList(c.text, &capped), c.frames) << Narrow(c.text);
        EXPECT_FALSE(capped);
    }
    // These lists pass the limit in different ways: by a range, by a repeat, by one frame too many
    // after 65536, and by a start of 2 to the power of 32. Wrapped to 32 bits, that last number
    // would be 0 and the list short.
    for (const wchar_t *huge : {L"0-2000000000", L"1^2000000000", L"0-65535,1", L"4294967296-0"}) {
        bool capped = false;
        // The list is cut at the limit and still returned, so two billion frames are never stored.
        // The caller has to look at the flag; the manifest parser turns it into a failure.
        EXPECT_EQ(ResourceManager::ParseFrameList(huge, &capped).size(), ResourceManager::kMaxFrames)
            << Narrow(huge);
        EXPECT_TRUE(capped) << Narrow(huge);
    }
    // The range 0 to 65535 is exactly 65536 frames, which still fits. This pins the limit as
    // inclusive.
    bool capped = true;
    EXPECT_EQ(ResourceManager::ParseFrameList(L"0-65535", &capped).size(), 65536u);
    EXPECT_FALSE(capped);
}

// Covers the two number list readers. Polygons are read in pairs, and a number left without a
// partner is dropped and reported through the flag: "1,2,3" gives the single point (1, 2).
TEST(ResourceGrammar, PolygonsAndIntLists) {
    bool odd = false;
    auto points = ResourceManager::ParsePolygon(L"1,2,3", &odd);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], std::make_pair(1.0f, 2.0f));
    EXPECT_TRUE(odd);
    // Blanks around a number and a missing digit on either side of the point are accepted, while
    // "x" reads as 0. That makes four values and two points, so the flag goes back to false.
    points = ResourceManager::ParsePolygon(L" -0.5 ,x,2.,.25", &odd);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], std::make_pair(-0.5f, 0.0f));
    EXPECT_EQ(points[1], std::make_pair(2.0f, 0.25f));
    EXPECT_FALSE(odd);
    EXPECT_TRUE(ResourceManager::ParsePolygon(L"", &odd).empty());
    EXPECT_FALSE(odd);

    ResourceManager rm;
    // The list starts with old values to show that the call replaces its contents and doesn't
    // append to them.
    std::vector<int> list{9, 9};
    rm.ParseIntList(L"", list);
    EXPECT_EQ(list, (std::vector<int>{0}));
    // Parts are cut at whatever ends the number, so "12abc" gives 12. A value too large for an int
    // is held at its maximum, 2147483647, instead of wrapping round.
    rm.ParseIntList(L" 12abc,-3, +4,99999999999", list);
    EXPECT_EQ(list, (std::vector<int>{12, -3, 4, 2147483647}));
}

// An odd polygon is a warning, unlike the bad modifiers above: a box appears, the complete point
// is kept, and the next picture is still parsed.
TEST_F(ManifestTest, OddPolygonShowsTheBoxAndKeepsParsing) {
    ASSERT_TRUE(Parse(Manifest("<Resources id=\"g\"><Image id=\"p\" path=\"a.png\" poly=\"1,2,3\"/>"
                               "<Image id=\"q\" path=\"b.png\"/></Resources>")));
    EXPECT_EQ(Image(L"p")->polygon.size(), 1u);
    EXPECT_NE(Image(L"q"), nullptr);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"ee|Dizainer Poc!!!Proverb Colisii"}));
}

// A mask file holds its columns and rows and then one byte per cell. A file that doesn't fit its
// own header leaves the mask empty and both sizes at 0, and the manifest still parses.
TEST_F(ManifestTest, CollisionMasks) {
    Write("res/ok.msk", ResourceTest::Mask(2, 3, "abcdef"));
    Write("res/extra.msk", ResourceTest::Mask(1, 2, "xyz")); // bytes beyond the mask are ignored
    // The product of -2 and -3 is 6, which matches the bytes present, so checking the product
    // alone would accept this file.
    Write("res/negative.msk", ResourceTest::Mask(-2, -3, "abcdef"));
    // A 3 by 3 mask needs 9 bytes and the file has 8. It is refused as a whole and not filled up.
    Write("res/short.msk", ResourceTest::Mask(3, 3, "abcdefgh"));
    // 65536 times 65536 is 2 to the power of 32, which becomes 0 in 32 bits. A size check done in
    // that width would take the two bytes as enough.
    Write("res/huge.msk", ResourceTest::Mask(0x10000, 0x10000, "ab"));
    Write("res/header.msk", "abc");
    ASSERT_TRUE(Parse(Manifest("<Resources id=\"g\"><SetDefaults path=\"res\"/>"
                               "<Image id=\"ok\" path=\"a.png\" colisionImage=\"OK.msk\"/>"
                               "<Image id=\"extra\" path=\"a.png\" colisionImage=\"extra.msk\"/>"
                               "<Image id=\"negative\" path=\"a.png\" colisionImage=\"negative.msk\"/>"
                               "<Image id=\"short\" path=\"a.png\" colisionImage=\"short.msk\"/>"
                               "<Image id=\"huge\" path=\"a.png\" colisionImage=\"huge.msk\"/>"
                               "<Image id=\"header\" path=\"a.png\" colisionImage=\"header.msk\"/>"
                               "<Image id=\"missing\" path=\"a.png\" colisionImage=\"missing.msk\"/>"
                               "<Image id=\"empty\" path=\"a.png\" colisionImage=\"\"/></Resources>")))
        << Failure();
    const auto *ok = Image(L"ok");
    EXPECT_EQ(std::string(ok->collisionMask.begin(), ok->collisionMask.end()), "abcdef");
    EXPECT_EQ(ok->maskCols, 2);
    EXPECT_EQ(ok->maskRows, 3);
    EXPECT_EQ(Image(L"extra")->collisionMask.size(), 2u);
    for (const wchar_t *id : {L"negative", L"short", L"huge", L"header", L"missing", L"empty"}) {
        EXPECT_TRUE(Image(id)->collisionMask.empty()) << Narrow(id);
        EXPECT_EQ(Image(id)->maskCols, 0);
        EXPECT_EQ(Image(id)->maskRows, 0);
    }
    // Damaged and missing masks are passed over without a box, so a caller learns of them only
    // from the empty mask.
    EXPECT_TRUE(Boxes().empty());
}

// ---- atlases

const char kAtlasXml[] = "<?xml version=\"1.0\"?>\n<Atlas>\n"
                         "<Cell id=\"c1\" leftTopPos=\"0,25 0,5\" size=\"0.5 0.25\" poly=\"0,0,1,1\"/>\n"
                         "<Other id=\"skipped\"/>\n"
                         "<Cell id=\"c2\" leftTopPos=\"0.25\" size=\"abc 5\" colisionImage=\"cell.msk\"/>\n"
                         "<Cell/>\n"
                         "</Atlas>\n";

// The cells of an atlas become records of their own that point back to the picture by its full,
// prefixed id. They take the picture's group, but no identifier prefix.
TEST_F(ManifestTest, XmlAtlasCellsAreRegistered) {
    Write("res/ui/atlas.xml", kAtlasXml);
    // The mask lies in "res" and not beside the atlas in "res/ui": a cell's mask path is resolved
    // against the manifest's default path.
    Write("res/cell.msk", ResourceTest::Mask(1, 1, "M"));
    ASSERT_TRUE(Parse(Manifest("<Resources id=\"ui\"><SetDefaults path=\"res\" idprefix=\"IMG_\"/>"
                               "<Image id=\"atlas\" path=\"ui/atlas.png\" atlasXml=\"ui/atlas.xml\"/>"
                               "<Image id=\"c1\" path=\"ui/c1.png\"/></Resources>")))
        << Failure();
    EXPECT_EQ(Image(L"IMG_atlas")->atlasPath, L"res/ui/atlas.xml");
    auto *c1 = Cell(L"c1"); // no identifier prefix
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->imageId, L"IMG_atlas");
    EXPECT_EQ(c1->resGroup, L"ui");
    // The file has "0,25 0,5". A decimal comma is read like a point, and the blank separates the
    // two numbers.
    EXPECT_FLOAT_EQ(c1->left, 0.25f);
    EXPECT_FLOAT_EQ(c1->top, 0.5f);
    EXPECT_FLOAT_EQ(c1->width, 0.5f);
    EXPECT_FLOAT_EQ(c1->height, 0.25f);
    EXPECT_EQ(c1->polygon, L"0,0,1,1");
    EXPECT_TRUE(c1->path.empty());
    auto *c2 = Cell(L"c2");
    ASSERT_NE(c2, nullptr);
    EXPECT_FLOAT_EQ(c2->left, 0.0f); // no space: both stay at their defaults
    EXPECT_FLOAT_EQ(c2->top, 0.0f);
    // "abc 5" does have a blank, so both halves are read: the first is no number and gives 0, the
    // second gives 5.
    EXPECT_FLOAT_EQ(c2->width, 0.0f);
    EXPECT_FLOAT_EQ(c2->height, 5.0f);
    EXPECT_EQ(std::string(c2->collisionMask.begin(), c2->collisionMask.end()), "M");
    // A cell without attributes isn't skipped. It gets this stock id and a size of 10 by 10, so
    // two such cells in one manager would share an id.
    auto *unknown = Cell(L"UNKNOWN_ID");
    ASSERT_NE(unknown, nullptr);
    EXPECT_FLOAT_EQ(unknown->width, 10.0f);
    EXPECT_FLOAT_EQ(unknown->height, 10.0f);
    // Three Cell elements make three records; the element named Other adds nothing.
    EXPECT_EQ(rm.GetMap(ResourceManager::ResType_AtlasCell).size(), 3u);
    EXPECT_EQ(rm.GetGroupList(L"ui")->size(), 2u); // cells stand in no group list
    EXPECT_NE(Image(L"IMG_c1"), nullptr);          // cells and images are different maps
    EXPECT_TRUE(Boxes().empty());
}

// Calls the atlas reader without a manager. Its result tells only whether the file could be
// opened: a wrong root tag or damaged XML still returns true and simply adds no cells.
TEST_F(ManifestTest, AtlasReaderEdgeCases) {
    std::vector<Mire::AtlasCell> cells;
    Write("a/notatlas.xml", "<Sheet><Cell id=\"x\"/></Sheet>");
    EXPECT_TRUE(AtlasParser(L"a/notatlas.xml", cells, false));
    Write("a/broken.xml", "<Atlas><Cell id=\"x\"");
    EXPECT_TRUE(AtlasParser(L"a/broken.xml", cells, false));
    EXPECT_TRUE(cells.empty());
    EXPECT_TRUE(Boxes().empty());

    EXPECT_FALSE(AtlasParser(L"a/missing.xml", cells, false));
    Write("a/both.xml", "<Atlas><Cell id=\"b\" poly=\"1\" colisionImage=\"m\"/></Atlas>");
    EXPECT_TRUE(AtlasParser(L"a/both.xml", cells, false));
    // The same vector was passed to all the calls, so its single cell also shows that the earlier
    // files added nothing.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].polygon, L"1");
    EXPECT_EQ(cells[0].maskPath, L"m");
    // A cell with both a polygon and a mask keeps the two and raises a box that names the file and
    // the cell. The missing file has its own box, and the order shows which call came first.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Err|Can't open atlas a/missing.xml",
                                                 "AtlasParser::Error|colizion poly and colizion image same "
                                                 "time using [file=a/both.xml :: Id=b]"}));

    // Only the part after the last dot is replaced, and a name without an ending gets one added.
    // Dots in folder names or earlier in the file name stay: "a.b/c.d.xml" becomes "a.b/c.d.btl".
    EXPECT_EQ(Mire::AtlasBinaryPath(L"images/ui/atlas.xml"), L"images/ui/atlas.btl");
    EXPECT_EQ(Mire::AtlasBinaryPath(L"images/ui/atlas"), L"images/ui/atlas.btl");
    EXPECT_EQ(Mire::AtlasBinaryPath(L"a.b/c.d.xml"), L"a.b/c.d.btl");
}

// TinyXML reads nested elements by recursion: an atlas nested deeper than the XML reader's bound is
// damaged and yields no cells, before it can overflow the stack, also where a declaration hides its
// tags from a plain count; one at the bound is read.
TEST_F(ManifestTest, AnAtlasNestedTooDeeplyIsDamaged) {
    // The Atlas element counts as level 1, so the loop adds one tag fewer than the levels asked
    // for. The tags stay open; a caller that wants a well-formed file has to close them.
    const auto nested = [](const std::string &head, int levels) {
        std::string text = head + "<Atlas><Cell id=\"x\"/>";
        for (int i = 1; i < levels; ++i)
            text += "<g>";
        return text;
    };
    Write("a/deep.xml", nested("", 200000));
    // A counter that took the first ">" as the end of the declaration would next see a tag with an
    // open single quote and skip everything after it, missing the 300 levels.
    Write("a/hidden.xml", nested("<?xml version=\"> <z q='\"?>", 300));
    // 255 open levels and the empty element inside them reach exactly 256, the deepest nesting
    // still accepted. The loop closes the 254 inner tags, and the Atlas tag is closed when the
    // file is written.
    std::string bound = nested("<?xml version=\"1.0\"?>", 255) + "<g/>";
    for (int i = 1; i < 255; ++i)
        bound += "</g>";
    Write("a/bound.xml", bound + "</Atlas>");
    const struct {
        const char *path;
        size_t cells;
        const char *line;
    } cases[] = {
        {"a/deep.xml", 0,
         "AtlasParser : ERROR : elements nested deeper than 256 levels in 'a/deep.xml'; the file is "
         "damaged."},
        {"a/hidden.xml", 0,
         "AtlasParser : ERROR : elements nested deeper than 256 levels in 'a/hidden.xml'; the file is "
         "damaged."},
        {"a/bound.xml", 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<Mire::AtlasCell> cells;
        // The log grows from case to case, so its length is noted first and only the lines added
        // by this call are compared.
        const size_t linesBefore = LogLines().size();
        const std::string path = c.path;
        // Nesting that is too deep counts as damage, not as a file that can't be opened, so the
        // result is still true.
        EXPECT_TRUE(AtlasParser(std::wstring(path.begin(), path.end()), cells, false));
        EXPECT_EQ(cells.size(), c.cells);
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(
            std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end()),
            c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
    EXPECT_TRUE(Boxes().empty());
}

// Builds an atlas of three cells. As the test below reads them back, key 0 is the id, 1 the
// position, 2 the size, 3 the mask path and 4 the polygon. EndNode closes a cell, so the calls in
// front of it belong together.
std::string BinaryAtlas() {
    BTLWriter w;
    w.Text(0, "b1");
    w.Pair(1, 0.25f, 0.5f);
    w.Pair(2, 0.125f, 0.75f);
    w.Text(4, "0,0,1,0,1,1");
    w.EndNode();
    w.Text(0, "b2");
    w.Text(3, "cell.msk");
    w.Text(4, "1,1");
    w.EndNode();
    w.EndNode(); // no keys at all: every default
    const std::vector<uint8_t> bytes = w.Finish();
    // Built from the byte range and not from a C string, so zero bytes inside the data don't cut
    // it short.
    return std::string(bytes.begin(), bytes.end());
}

// The manifest still names "atlas.xml", which is never written here. With the switch on, the
// reader opens the .btl file of the same name instead, and the records come out as they do from
// XML.
TEST_F(ManifestTest, BinaryAtlasCellsAreRegistered) {
    Write("res/ui/atlas.btl", BinaryAtlas());
    Write("res/cell.msk", ResourceTest::Mask(2, 1, "MN"));
    // Has to be set before the parse, because the atlas is read while its picture element is
    // parsed.
    Mire::gBinaryAtlases = true;
    ASSERT_TRUE(
        Parse(Manifest("<Resources id=\"ui\"><SetDefaults path=\"res\"/>"
                       "<Image id=\"atlas\" path=\"ui/atlas.png\" atlasXml=\"ui/atlas.xml\"/></Resources>")))
        << Failure();
    auto *b1 = Cell(L"b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_FLOAT_EQ(b1->left, 0.25f);
    EXPECT_FLOAT_EQ(b1->top, 0.5f);
    EXPECT_FLOAT_EQ(b1->width, 0.125f);
    EXPECT_FLOAT_EQ(b1->height, 0.75f);
    EXPECT_EQ(b1->polygon, L"0,0,1,0,1,1");
    auto *b2 = Cell(L"b2");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(std::string(b2->collisionMask.begin(), b2->collisionMask.end()), "MN");
    EXPECT_EQ(b2->maskCols, 2);
    auto *unknown = Cell(L"UNKNOWN_ID");
    ASSERT_NE(unknown, nullptr);
    EXPECT_FLOAT_EQ(unknown->left, 0.0f);
    EXPECT_FLOAT_EQ(unknown->width, 10.0f);
    // The box names the atlas without an ending, unlike the XML reader's, which gives the full
    // file name. The cell itself is kept with both its polygon and its mask.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{
                  "AtlasParser::Error|colizion poly and colizion image same time using [file=res/ui/atlas :: "
                  "Id=b2]"}));
}

// A duplicate cell makes the parse return false, but unlike a bad modifier it doesn't stop it: the
// rest of the element and the pictures after it are still read.
TEST_F(ManifestTest, AtlasFailuresAreRecordedWhileTheManifestGoesOn) {
    Write("res/dup.xml",
          "<Atlas><Cell id=\"first\"/><Cell id=\"d\" size=\"1 1\"/><Cell id=\"d\" size=\"2 2\"/>"
          "<Cell id=\"last\"/></Atlas>");
    EXPECT_FALSE(Parse(Manifest("<Resources id=\"g\"><SetDefaults path=\"res\"/>\n"
                                "<Image id=\"a\" path=\"a.png\" atlasXml=\"dup.xml\" rows=\"2\"/>\n"
                                "<Image id=\"m\" path=\"m.png\" atlasXml=\"missing.xml\"/>\n"
                                "<Image id=\"b\" path=\"b.png\"/></Resources>")));
    EXPECT_EQ(Failure(),
              "Mire::ResourceManager::ParseAtlasXml : ERROR : Resource already defined. [ d ] On Line 3 "
              "in File 'res/m.xml'.");
    // The later cell of the two wins; cells before it in the file are not registered.
    ASSERT_NE(Cell(L"d"), nullptr);
    // Cells are registered from the end of the file backwards: "last", then the "d" of width 2,
    // then the other "d", which collides and ends the work before "first" is reached.
    EXPECT_FLOAT_EQ(Cell(L"d")->width, 2.0f);
    EXPECT_NE(Cell(L"last"), nullptr);
    EXPECT_EQ(Cell(L"first"), nullptr);
    EXPECT_EQ(Image(L"a")->rows, 2); // the image element was read on
    EXPECT_NE(Image(L"b"), nullptr);
    // The missing atlas is reported by a box alone, while the recorded failure still names the
    // duplicate that came before it.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Err|Can't open atlas res/missing.xml"}));
}

// In a package the ids of the sections are ignored: the picture and the sound, from two different
// sections, both end up in the group named after the package's folder.
TEST_F(ManifestTest, PackagesFormOneGroupNamedAfterTheirFolder) {
    Write("Res/Scenes/Hall/resources.xml",
          Manifest("<Resources id=\"ignored\"><Image id=\"bg\" path=\"BG.png\"/></Resources>"
                   "<Resources id=\"other\"><Sound id=\"s\" path=\"s.wav\"/></Resources>"));
    // Backslashes are turned round in the package folder, but its case is kept. That carries over
    // to the group name, whereas the file paths of the records are lowered.
    rm.SetPackageFolder(L"Res/Scenes\\");
    EXPECT_EQ(rm.GetPackageFolder(), L"Res/Scenes/");
    ASSERT_TRUE(rm.ParsePackage(L"Hall/")) << Failure();
    EXPECT_EQ(Image(L"bg")->path, L"res/scenes/hall/bg.png");
    // The slash at the end of "Hall/" doesn't become part of the group name, so the package can be
    // named either way later on.
    EXPECT_EQ(Image(L"bg")->resGroup, L"Res/Scenes/Hall");
    ASSERT_NE(rm.GetGroupList(L"res/scenes/hall"), nullptr);
    EXPECT_EQ(rm.GetGroupList(L"res/scenes/hall")->size(), 2u);
    EXPECT_EQ(rm.GetGroupList(L"ignored"), nullptr);
    // The default path is the package's only while it is read.
    ASSERT_TRUE(Parse(Manifest("<Resources id=\"g\"><Image id=\"after\" path=\"A.png\"/></Resources>")));
    // The path has no package folder in front. Had the package's default path stayed behind, this
    // picture would have been looked for in the hall's folder.
    EXPECT_EQ(Image(L"after")->path, L"a.png");

    EXPECT_FALSE(rm.ParsePackage(L"Missing"));
    // Unlike ParseResourcesFile, which leaves it at the recorded text, a package that can't be
    // found also shows its failure in a box.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "ResourceManager Error|Mire::ResourceManager::ParseResourcesFile : "
                           "ERROR : Resource file not found: res/scenes/missing/resources.xml"}));
}

// Defaults belong to the manager and not to a file or section, so the second manifest starts with
// the path and prefix of the first. The order in which manifests are parsed can therefore change
// what their records are called.
TEST_F(ManifestTest, DefaultsPersistFromOneManifestToTheNext) {
    ASSERT_TRUE(
        Parse(Manifest("<Resources id=\"a\"><SetDefaults path=\"Data/\" idprefix=\"P_\"/></Resources>")));
    ASSERT_TRUE(Parse(Manifest("<Resources id=\"b\"><Image id=\"x\" path=\"X.png\"/>"
                               "<SetDefaults path=\"\"/><Image id=\"y\" path=\"Y.png\"/></Resources>"),
                      "res/n.xml"));
    EXPECT_EQ(Image(L"P_x")->path, L"data/x.png");
    // The second SetDefaults names only a path, so the prefix "P_" still applies to "y".
    EXPECT_EQ(Image(L"P_y")->path, L"/y.png");
}

} // namespace
