// The placeholder data tree that the build generates beside the game: its mixed-case folders answer the
// lower-case names the game asks for, every manifest, table and property file reads without an error,
// every file the manifests and tables name is there and decodes, and the generator is deterministic.
#include "framework/MireProperties.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"
#include "framework/MireStringTable.h"
#include "host/HostFiles.h"
#include "host/HostPathResolver.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/MireXmlParser.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

// Runs each test in the build folder, where the game's working directory would be, with a log of its own.
class DataTreeTest : public ::testing::Test {
protected:
    DataTreeTest() {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(MireTest::BinaryDir());
        logPath = MireTest::MakeTempDir("log") + "/log.txt";
        KLog::open(std::wstring(logPath.begin(), logPath.end()).c_str(), "datatree", "test");
        // A game run earlier in this process leaves the binary-atlas switch on; the start-up manifest
        // is read with it off, as the game reads it.
        Mire::gBinaryAtlases = false;
    }
    ~DataTreeTest() override {
        KLog::close();
        std::filesystem::current_path(previous);
    }
    // The log's complaints: errors, warnings and the boxes that headless runs log.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> lines;
        std::istringstream in(MireTest::ReadFileBytes(logPath));
        for (std::string line; std::getline(in, line);)
            for (const char *word : {"ERROR", "WARNING", "Warning", "message box"})
                if (line.find(word) != std::string::npos) {
                    lines.push_back(line);
                    break;
                }
        return lines;
    }
    // The file behind a name as the game writes it (any case, '\' or '/').
    static bool Exists(const std::string &path) { return Host::FileExists(Host::ResolvePath(path)); }

    std::filesystem::path previous;
    std::string logPath;
};

TEST_F(DataTreeTest, MixedCaseFoldersAnswerLowerCaseNames) {
    const char *folders[] = {"Res/resdb",          "Res/images/Menu",     "Res/images/InvItems",
                             "Res/images/Cursors", "Res/Sounds/Sfx/misc", "Res/Fonts",
                             "Res/music"};
    for (const char *folder : folders)
        EXPECT_TRUE(Host::FolderExists(folder)) << folder;
    const char *asked[] = {"res/resdb/resources.xml",     "Res/resdb/resources2.xml",
                           "res/resdb/strings.xml",       "res/resdb/sounds.ini",
                           "res/resdb/default.xml",       "res/resdb/settings.xml",
                           "Res/resdb/preEndSymbols.xml", "res\\images\\menu\\background.png",
                           "res/fonts/dejavusans.ttf",    "res/fonts/mire20.xml"};
    for (const char *path : asked)
        EXPECT_TRUE(Exists(path)) << path;
}

// Every record of both manifests is registered without a failure, and each file it names is on disk:
// pictures decode, sounds and music carry their container's signature, fonts are there.
TEST_F(DataTreeTest, ManifestsParseAndNameFilesThatExist) {
    Mire::ResourceManager manager;
    ASSERT_TRUE(manager.ParseResourcesFile(L"res/resdb/resources.xml")) << Narrow(manager.GetFailureText());
    ASSERT_TRUE(manager.ParseResourcesFile(L"Res/resdb/resources2.xml")) << Narrow(manager.GetFailureText());
    for (const char *group : {"map", "MENU", "mainmenu"})
        EXPECT_TRUE(manager.HasGroup(std::wstring(group, group + std::strlen(group)))) << group;

    int files = 0;
    for (int kind : {Mire::ResourceManager::ResType_Image, Mire::ResourceManager::ResType_Sound,
                     Mire::ResourceManager::ResType_Music, Mire::ResourceManager::ResType_Font}) {
        for (const auto &[id, record] : manager.GetMap(kind)) {
            const std::string path = Narrow(record->path);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(Host::ReadWholeFile(Host::ResolvePath(path), bytes)) << Narrow(id) << " " << path;
            ++files;
            const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 4));
            if (kind == Mire::ResourceManager::ResType_Image) {
                KImage image;
                EXPECT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image))
                    << path;
                EXPECT_GT(image.width, 0) << path;
            } else if (path.size() > 4 && path.substr(path.size() - 4) == ".ogg") {
                EXPECT_EQ(head, "OggS") << path;
            } else if (path.size() > 4 && path.substr(path.size() - 4) == ".wav") {
                EXPECT_EQ(head, "RIFF") << path;
            }
        }
    }
    EXPECT_EQ(files, 228);

    const auto *walk = manager.FindRes(Mire::ResourceManager::ResType_Image, L"IMAGE_NOT_CUSTOM_WALK_4");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->path, L"res/images/cursors/walk_4.png");
    const auto *items = static_cast<const Mire::ResourceManager::ImageRes *>(
        manager.FindRes(Mire::ResourceManager::ResType_Image, L"IMAGE_INV_ITEMS"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->maskCols, 88);
    EXPECT_EQ(items->maskRows, 104);
    EXPECT_EQ(items->collisionMask.size(), 88u * 104u);

    // The XML atlas of the start-up manifest and the binary one of resources2.xml.
    const auto *pouch = static_cast<const Mire::ResourceManager::AtlasCellRes *>(
        manager.FindRes(Mire::ResourceManager::ResType_AtlasCell, L"POUCH"));
    ASSERT_NE(pouch, nullptr);
    EXPECT_EQ(pouch->imageId, L"IMAGE_INV_ITEMS");
    EXPECT_FLOAT_EQ(pouch->width, 0.5f);
    EXPECT_EQ(pouch->maskCols, 88);
    for (const wchar_t *cell : {L"CRYSTAL", L"PLATE_OPTIONS", L"PLATE_CREDITS", L"PLATE_QUIT"})
        EXPECT_NE(manager.FindRes(Mire::ResourceManager::ResType_AtlasCell, cell), nullptr) << Narrow(cell);
    const bool binary = Mire::gBinaryAtlases;
    Mire::gBinaryAtlases = true;
    Mire::ResourceManager later;
    EXPECT_TRUE(later.ParseResourcesFile(L"Res/resdb/resources2.xml")) << Narrow(later.GetFailureText());
    Mire::gBinaryAtlases = binary;
    const auto *quit = static_cast<const Mire::ResourceManager::AtlasCellRes *>(
        later.FindRes(Mire::ResourceManager::ResType_AtlasCell, L"PLATE_QUIT"));
    ASSERT_NE(quit, nullptr);
    EXPECT_FLOAT_EQ(quit->top, 0.5f);
    EXPECT_FLOAT_EQ(quit->width, 1.0f);

    const auto *glow = static_cast<const Mire::ResourceManager::AnimationRes *>(
        manager.FindRes(Mire::ResourceManager::ResType_Animation, L"ANIM_BUTTON_GLOW"));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->frames, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(DataTreeTest, StringTablePropertiesAndPreEndSymbolsRead) {
    Mire::StringTable strings(L"res/resdb/strings.xml", L"en");
    EXPECT_EQ(Mire::GetLocalizedString(strings, L"TT_GAME_TITLE"), L"Mirethorne");
    EXPECT_EQ(Mire::GetLocalizedString(strings, L"TT_PLACEHOLDER"),
              L"This is the placeholder data tree.\nIts pictures and sounds are plain shapes and tones.");

    for (const wchar_t *file : {L"res/resdb/default.xml", L"res/resdb/settings.xml"}) {
        Mire::MireProperties properties;
        Mire::MirePropertiesParser parser(&properties);
        EXPECT_TRUE(parser.ParsePropertiesFile(file)) << Narrow(file);
        EXPECT_EQ(properties.GetInteger(L"MusicVolume", -1), 85) << Narrow(file);
        EXPECT_TRUE(properties.GetBoolean(L"IsWindowed", false)) << Narrow(file);
    }

    Mire::XMLParser reader;
    ASSERT_TRUE(reader.OpenFile(std::wstring(L"Res/resdb/preEndSymbols.xml")));
    Mire::XMLElement element;
    std::wstring symbols;
    while (reader.NextElement(&element))
        if (element.type == Mire::XMLElement::TYPE_TEXT && element.section.size() >= 6 &&
            element.section.compare(element.section.size() - 6, 6, L"PreEnd") == 0)
            symbols = element.value;
    EXPECT_FALSE(reader.HasFailed()) << Narrow(reader.GetErrorText());
    EXPECT_EQ(symbols, L".,;:!?)]}%");
    EXPECT_EQ(Complaints(), std::vector<std::string>{}); // no box, no warning
}

// Each effect of sounds.ini has its file where the sample manager looks: Res/Sounds/Sfx/<name>, with
// ".ogg" or ".wav" appended.
TEST_F(DataTreeTest, EverySoundEffectHasItsFile) {
    std::istringstream lines(MireTest::ReadFileBytes(Host::ResolvePath("res/resdb/sounds.ini")));
    std::string line;
    int effects = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        ++effects;
        const std::string base = "Res/Sounds/Sfx/" + name;
        EXPECT_TRUE(Exists(base + ".ogg") || Exists(base + ".wav")) << name;
    }
    EXPECT_EQ(effects, 135);
}

// The bitmap font's table names one glyph per printable ASCII character, each inside its page picture.
TEST_F(DataTreeTest, BitmapFontTableFitsItsPage) {
    Mire::XMLParser reader;
    ASSERT_TRUE(reader.OpenFile(std::wstring(L"res/fonts/mire20.xml")));
    Mire::XMLElement element;
    std::wstring plane;
    std::vector<std::wstring> codes;
    float right = 0, bottom = 0;
    while (reader.NextElement(&element)) {
        if (element.type != Mire::XMLElement::TYPE_START) continue;
        if (element.value == L"Plane") plane = Mire::XMLElement::GetAttribute(&element, L"path");
        if (element.value != L"Char") continue;
        codes.push_back(Mire::XMLElement::GetAttribute(&element, L"code"));
        right = std::max(right, Mire::XMLElement::GetAttributeFloat(&element, L"sx2"));
        bottom = std::max(bottom, Mire::XMLElement::GetAttributeFloat(&element, L"sy2"));
    }
    ASSERT_EQ(codes.size(), 95u);
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], std::wstring(1, wchar_t(32 + i)));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Host::ReadWholeFile(Host::ResolvePath(Narrow(plane)), bytes)) << Narrow(plane);
    KImage page;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &page));
    EXPECT_LT(right, float(page.width));
    EXPECT_LT(bottom, float(page.height));
}

// Two runs of the generator give the same bytes as the tree the build made.
TEST_F(DataTreeTest, GeneratorIsDeterministic) {
    const std::string out = MireTest::MakeTempDir("art");
    const std::string command = "'" + MireTest::BinaryDir() + "/tools/mire-datagen' '" +
                                MireTest::SourceDir() + "/data/art.txt' /usr/share/fonts/truetype/dejavu '" +
                                out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), out).string();
        EXPECT_EQ(MireTest::ReadFileBytes(entry.path().string()),
                  MireTest::ReadFileBytes(MireTest::BinaryDir() + "/Res/" + relative))
            << relative;
        ++compared;
    }
    EXPECT_EQ(compared, 294);
}

} // namespace
