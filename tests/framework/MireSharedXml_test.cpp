/*
 * Checks that replaying a kept XML reading gives a manager or string table the same contents,
 * messages and line numbers as reading the file. PathShare stands in as the installed share: the
 * first parse of a path misses and leaves its reading there, and the next one finds it, which the
 * replay counter proves. Readings that broke off must not be kept, and users of one reading must
 * not change it for each other.
 */
#include "framework/MireResourceManager.h"
#include "framework/MireSharedXml.h"
#include "framework/MireStringTable.h"

#include "platform/KMiscTools.h"
#include "tests/framework/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using Mire::ResourceManager;

namespace {

// A share that keeps every reading by its path; it counts what it was asked.
class PathShare final : public Mire::XmlShare {
public:
    // Null is a miss, after which the caller reads the file itself. Only hits are counted. The
    // file on disk isn't looked at, so a test using this share must not rewrite a file it has
    // already parsed.
    std::shared_ptr<const Mire::XmlReading> Find(const std::wstring &path) override {
        auto it = kept.find(path);
        if (it == kept.end()) return nullptr;
        ++replays;
        return it->second;
    }
    void Keep(const std::wstring &path, std::shared_ptr<const Mire::XmlReading> reading) override {
        kept[path] = std::move(reading);
    }
    // The readings are const and held by shared pointers, so several users can replay the same
    // one.
    std::map<std::wstring, std::shared_ptr<const Mire::XmlReading>> kept;
    int replays = 0;
};

class SharedXmlTest : public ResourceTest::WorkDirTest {
protected:
    SharedXmlTest() { Mire::SetXmlShare(&share); }
    ~SharedXmlTest() override { Mire::SetXmlShare(nullptr); }

    // Parses the file twice into one manager: what the second parse reports.
    static std::wstring SecondParse(const std::wstring &path) {
        ResourceManager manager;
        manager.ParseResourcesFile(path);
        manager.ParseResourcesFile(path);
        return manager.GetFailureText();
    }

    PathShare share;
};

TEST_F(SharedXmlTest, AReplayedManifestGivesTheRecordsAndMessagesOfTheFile) {
    Write("res/m.xml", "<ResourceManifest>\n<Resources id=\"g\">\n<SetDefaults path=\"p\" idprefix=\"x_\"/>\n"
                       "<Image id=\"a\" path=\"a.png\" rows=\"2\"/>\n<Sound id=\"s\" path=\"s.ogg\" volume=\"40\"/>\n"
                       "</Resources>\n</ResourceManifest>\n");
    ResourceManager read, replayed;
    ASSERT_TRUE(read.ParseResourcesFile(L"res/m.xml"));
    ASSERT_EQ(share.kept.size(), 1u);
    ASSERT_TRUE(replayed.ParseResourcesFile(L"res/m.xml"));
    // The first parse missed and the second hit. Without this check the loop below might just
    // compare two readings of the file.
    EXPECT_EQ(share.replays, 1);
    for (ResourceManager *manager : {&read, &replayed}) {
        const auto *image =
            static_cast<const ResourceManager::ImageRes *>(manager->FindRes(ResourceManager::ResType_Image, L"x_a"));
        const auto *sound =
            static_cast<const ResourceManager::SoundRes *>(manager->FindRes(ResourceManager::ResType_Sound, L"x_s"));
        ASSERT_TRUE(image && sound);
        EXPECT_EQ(image->path, L"p/a.png");
        EXPECT_EQ(image->rows, 2);
        EXPECT_EQ(sound->volume, 40);
        ASSERT_NE(manager->GetGroupList(L"g"), nullptr);
        // The image and the sound; SetDefaults changes the ids and paths but adds no record.
        EXPECT_EQ(manager->GetGroupList(L"g")->size(), 2u);
    }
    // A failure found while a kept reading is replayed names the line and file the file itself gives.
    const std::wstring replay = SecondParse(L"res/m.xml");
    Mire::SetXmlShare(nullptr);
    EXPECT_EQ(replay, SecondParse(L"res/m.xml"));
    EXPECT_NE(replay.find(L"already defined. On Line 4 in File 'res/m.xml'."), std::wstring::npos) << replay.c_str();
}

TEST_F(SharedXmlTest, AFileThatFailsToReadIsReadAgainEachTime) {
    // The text breaks off inside a tag, after one complete image; the string list below ends with
    // its second text still open.
    Write("res/bad.xml", "<ResourceManifest>\n<Resources id=\"g\">\n<Image id=\"a\" path=\"a.png\"/>\n<Image\n");
    Write("res/strings.xml", "<Stringlist lang=\"en\">\n<Text id=\"A\">one</Text>\n<Text id=\"B\">two\n");
    // Separate managers, because a second parse into the same one could fail on the image it
    // already holds rather than on the broken tag.
    ResourceManager first, second;
    EXPECT_FALSE(first.ParseResourcesFile(L"res/bad.xml"));
    EXPECT_FALSE(second.ParseResourcesFile(L"res/bad.xml"));
    EXPECT_EQ(first.GetFailureText(), second.GetFailureText());
    Mire::StringTable table(L"res/strings.xml", L"");
    EXPECT_TRUE(share.kept.empty());
    EXPECT_EQ(share.replays, 0);
}

TEST_F(SharedXmlTest, AStringTableReplayedHoldsTheTextsOfTheFile) {
    Write("res/strings.xml", "<Stringlist lang=\"de\">\n<Text id=\"A\">eins</Text>\n<Text id=\"B\">zwei</Text>\n"
                             "</Stringlist>\n");
    const Mire::StringTable read(L"res/strings.xml", L""), replayed(L"res/strings.xml", L"");
    EXPECT_EQ(share.replays, 1);
    for (const Mire::StringTable *table : {&read, &replayed}) {
        EXPECT_EQ(table->GetFileLanguage(), L"de");
        ASSERT_TRUE(table->Find(L"B"));
        EXPECT_EQ(*table->Find(L"B"), L"zwei");
    }
}

TEST_F(SharedXmlTest, TablesReplayingOneReadingShowTheirOwnBoxesAndKeepTheirOwnAdditions) {
    Write("res/strings.xml",
          "<Stringlist lang=\"fr\">\n<Text id=\"A\">un</Text>\n<Text id=\"A\">deux</Text>\n"
          "<Text id=\"B\">trois</Text>\n</Stringlist>\n");
    Write("res/more.xml", "<Stringlist lang=\"it\">\n<Text id=\"C\">quattro</Text>\n</Stringlist>\n");
    // The counter isn't reset for this test, so only the difference counts.
    const unsigned boxes = KMiscTools::messageBoxesShown();
    // Read, replayed, then replayed again: each table tells of the doubled text.
    Mire::StringTable read(L"res/strings.xml", L""), replayed(L"res/strings.xml", L""),
        again(L"res/strings.xml", L"en");
    // One box for each of the three tables; the fourth is built later, after this count.
    EXPECT_EQ(KMiscTools::messageBoxesShown(), boxes + 3);
    // The added text must stay in this table. If it went into the shared reading, the table built
    // next from that reading would hold C as well.
    again.Load(L"res/more.xml", true);
    const Mire::StringTable after(L"res/strings.xml", L"");
    const Mire::StringTable *const tables[] = {&read, &replayed, &again, &after};
    for (const Mire::StringTable *table : tables) {
        ASSERT_TRUE(table->Find(L"A") && table->Find(L"B"));
        EXPECT_EQ(*table->Find(L"A"), L"un");
        EXPECT_EQ(table->HasString(L"C"), table == &again);
        // The language given to the constructor outlasts both loads, while the file language
        // follows the last file: "en" and "it" for this table, "fr" and "fr" for the others.
        EXPECT_EQ(table->GetLanguage(), table == &again ? L"en" : L"fr");
        EXPECT_EQ(table->GetFileLanguage(), table == &again ? L"it" : L"fr");
    }
}

} // namespace
