// The placeholder data tree that the build generates beside the game: its mixed-case folders answer the
// lower-case names the game asks for, every manifest, table and property file reads without an error,
// every file the manifests and tables name is there and decodes, and the generator is deterministic.
#include "framework/MireProperties.h"
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"
#include "framework/MireStringTable.h"
#include "frontend/MainMenuScene.h"
#include "host/HostFiles.h"
#include "host/HostPathResolver.h"
#include "host/HostUtf8.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/MireXmlParser.h"
#include "scenes/SceneFolders.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

// A string literal of the game's code: its text, where it stands, the call it is an argument of, the
// variable it is the value of (of a list of values too, and the variable of a loop over such a list), and
// whether it is only part of a name (joined to another text with '+').
struct Literal {
    std::string text, file, call, holder;
    bool fragment = false;
};

// The variable whose value the literal starting at `at` is: the name before the '=' of its declaration
// (`name[] = L"…"`, `*const names[] = {…, L"…"}`) or before the ':' of a range loop over a list
// (`for (const wchar_t *name : {…})`); empty when the literal is an argument or a field of a table row.
std::string HolderOf(const std::string &source, size_t at) {
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = at;
    // Back over the prefix (L, u8) and the list's earlier values.
    while (i > 0 && isWord(source[i - 1]))
        --i;
    int braces = 0;
    while (i > 0) {
        const char c = source[--i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') continue;
        if (c == '"') {
            while (i > 0 && (source[--i] != '"' || source[i - 1] == '\\')) {
            }
            while (i > 0 && isWord(source[i - 1]))
                --i;
            continue;
        }
        if (c == '{') {
            if (++braces > 1) return std::string();
            continue;
        }
        if (c != '=' && c != ':') return std::string();
        if (c == ':' && (braces != 1 || (i > 0 && source[i - 1] == ':'))) return std::string();
        // The declared name, after any array bounds.
        size_t end = i;
        while (end > 0 &&
               (std::isspace(static_cast<unsigned char>(source[end - 1])) || source[end - 1] == ']' ||
                source[end - 1] == '[' || std::isdigit(static_cast<unsigned char>(source[end - 1]))))
            --end;
        size_t begin = end;
        while (begin > 0 && isWord(source[begin - 1]))
            --begin;
        return source.substr(begin, end - begin);
    }
    return std::string();
}

// The literals of one source text. Comments and character literals are skipped; the call is the
// identifier before the innermost open parenthesis.
void CollectLiterals(const std::string &source, const std::string &file, std::vector<Literal> &out) {
    std::vector<std::string> calls;
    std::string identifier; // the identifier that ends right before the current character
    char previous = 0;      // the last character that is not a blank
    Literal *pending = nullptr; // a literal still waiting to see what follows it
    bool afterBlank = false;    // a blank or a comment lies between the last character and this one
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            afterBlank = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A word after a blank starts an identifier of its own ("new MagicParticleEffect(").
            afterBlank = true;
            ++i;
            continue;
        }
        const bool blank = afterBlank;
        afterBlank = false;
        if (pending) {
            pending->fragment = pending->fragment || c == '+';
            pending = nullptr;
        }
        if (c == '\'') {
            for (++i; i < source.size() && source[i] != '\''; ++i)
                if (source[i] == '\\') ++i;
            ++i;
            previous = '\'';
            identifier.clear();
            continue;
        }
        if (c == '"') {
            // A prefix (L, u8) was read as an identifier: the call stays the one around it.
            const size_t start = i;
            std::string text;
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\') ++i;
                if (i < source.size()) text += source[i];
            }
            ++i;
            Literal literal;
            literal.text = text;
            literal.file = file;
            literal.call = calls.empty() ? std::string() : calls.back();
            literal.holder = HolderOf(source, start);
            literal.fragment = previous == '+';
            out.push_back(literal);
            pending = &out.back();
            previous = '"';
            identifier.clear();
            continue;
        }
        if (isWord(c)) {
            if (!isWord(previous) || previous == '"' || blank) identifier.clear();
            identifier += c;
        } else {
            if (c == '(') calls.push_back(identifier);
            if (c == ')' && !calls.empty()) calls.pop_back();
            identifier.clear();
        }
        previous = c;
        ++i;
    }
}

// The calls that make a particle effect from its file's name.
const std::set<std::string> kParticleCalls = {"CreateParticleEffect",
                                              "CreateParticleEffectAt",
                                              "CreateParticleEffectExt",
                                              "CreateParticleEffectExtAt",
                                              "MagicParticleEffect",
                                              "MagicParticleEffect_ext",
                                              "MyPartEffect",
                                              "NewEffect"};

// The identifiers among the arguments of the source's particle calls: the variables that carry an
// effect's name there (a loop's variable, a constant, an array).
std::set<std::string> ParticleArguments(const std::string &source) {
    std::set<std::string> names;
    const std::regex call(R"(\b(\w+)\s*\()");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator();
         ++it) {
        if (!kParticleCalls.count((*it)[1].str())) continue;
        int depth = 1;
        std::string arguments;
        for (size_t i = size_t(it->position(0) + it->length(0)); i < source.size() && depth > 0; ++i) {
            depth += source[i] == '(' ? 1 : source[i] == ')' ? -1 : 0;
            if (depth > 0) arguments += source[i];
        }
        const std::regex word(R"(\b[A-Za-z_]\w*\b)");
        for (auto w = std::sregex_iterator(arguments.begin(), arguments.end(), word);
             w != std::sregex_iterator(); ++w)
            names.insert(w->str());
    }
    return names;
}

// Every literal of the game's layers above the framework, the ones that name data; `particles` receives
// those that name a particle effect (an argument of a particle call, or the value of a variable that one
// is given).
std::vector<Literal> GameLiterals(std::vector<Literal> *particles = nullptr) {
    std::vector<Literal> literals;
    for (const char *layer : {"objects", "scenes", "gameui", "hints", "frontend", "content"})
        for (const auto &entry :
             std::filesystem::recursive_directory_iterator(MireTest::SourceDir() + "/" + layer)) {
            const std::string path = entry.path().string();
            if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
                continue;
            const std::string source = MireTest::ReadFileBytes(path);
            const size_t first = literals.size();
            CollectLiterals(source, std::filesystem::relative(entry.path(), MireTest::SourceDir()).string(),
                            literals);
            if (!particles) continue;
            const std::set<std::string> carriers = ParticleArguments(source);
            for (size_t i = first; i < literals.size(); ++i)
                if (!literals[i].fragment &&
                    (kParticleCalls.count(literals[i].call) || carriers.count(literals[i].holder)))
                    particles->push_back(literals[i]);
        }
    return literals;
}

bool StartsWith(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string Upper(std::string text) {
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::wstring Wide(const std::string &text) {
    return std::wstring(text.begin(), text.end());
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
    EXPECT_EQ(files, 365);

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
    EXPECT_EQ(effects, 454);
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

// Every name that the game's code and the placeholder scene texts use is in the tree: pictures,
// animations and fonts of the manifests, string keys, sound effects, files, vertex animations, the
// names and pictures of the inventory items the scenes hand out, and the scenes their doors lead to.
// It reads the sources, so a name that later code or scene texts add is checked too.
TEST_F(DataTreeTest, EveryNameTheCodeAndTheScenesUseIsInTheTree) {
    Mire::ResourceManager manager;
    ASSERT_TRUE(manager.ParseResourcesFile(L"res/resdb/resources.xml"));
    ASSERT_TRUE(manager.ParseResourcesFile(L"Res/resdb/resources2.xml"));
    // The scene folders' own lists, as the game reads them at start-up.
    EXPECT_GT(Mire::ParseScenePackages(&manager), 30);
    Mire::StringTable strings(L"res/resdb/strings.xml", L"en");
    std::set<std::string> sounds, vertexAnimations;
    {
        std::istringstream lines(MireTest::ReadFileBytes(Host::ResolvePath("res/resdb/sounds.ini")));
        for (std::string line, name; std::getline(lines, line);)
            if (std::istringstream(line) >> name) sounds.insert(Upper(name));
    }
    for (const auto &entry : std::filesystem::recursive_directory_iterator(MireTest::BinaryDir() + "/Res")) {
        const std::filesystem::path &path = entry.path();
        const std::string folder = Upper(path.parent_path().parent_path().filename().string());
        if (path.extension() == ".vao" && (folder == "VERTEXANIMATION" || Upper(path.parent_path().filename().string()) == "VAO"))
            vertexAnimations.insert(Upper(path.stem().string()));
    }

    std::vector<std::string> missing;
    std::set<std::string> items;
    auto need = [&](bool present, const std::string &what, const std::string &name, const std::string &where) {
        if (!present) missing.push_back(what + " " + name + " (" + where + ")");
    };
    auto hasImage = [&](const std::string &id) {
        return manager.FindRes(Mire::ResourceManager::ResType_Image, Wide(id)) ||
               manager.FindRes(Mire::ResourceManager::ResType_AtlasCell, Wide(id)) ||
               Exists("Res/images/InvItems/" + id.substr(6) + ".png");
    };
    const char *keyPrefixes[] = {"TT_",          "JOURN_",        "JOURNAL_TEXT_",       "JOURNAL_TITLE_",
                                 "bb_",          "BB_",           "BTN_",                "GAME_MODE_",
                                 "NO_CASUAL_",   "ce-track",      "music_",              "wallpaper_",
                                 "EXTRA_",       "DLG_",          "CUT_SCENE_",          "CHANGE_PLAYER_",
                                 "SMALL_RESOLUTION_", "CORRUPT_PROFILE_", "INV_HINT_", "HIDEN_COMPLETE_WINDOW_TEXT"};
    const std::set<std::string> keyCalls = {"SetTextKey", "GetLocalizedString"};
    const std::set<std::string> soundCalls = {"PlaySfx", "LoopSfx", "IsSfxPlaying", "StopSfx"};
    const std::set<std::string> animationCalls = {"PlayAnimation", "CreateLoopedVertexAnim", "AddVertexAnim",
                                                  "CreateGearAnimation"};
    // Calls that complete the name they are given: the six lamps of the journal's and the map's book.
    const std::map<std::string, std::vector<std::string>> completions = {
        {"AddBookLamps", {"_lm2", "2_lm2", "3_lm2", "4_lm2", "5_lm2", "6_lm2"}}};
    std::vector<Literal> particles;
    for (const Literal &literal : GameLiterals(&particles)) {
        const std::string &name = literal.text;
        // Parts of names and patterns that the code completes are checked where they are completed.
        if (literal.fragment || name.empty() || name.find('%') != std::string::npos || name.back() == '_')
            continue;
        if (const auto completed = completions.find(literal.call); completed != completions.end()) {
            for (const std::string &suffix : completed->second)
                need(hasImage(name + suffix), "picture", name + suffix, literal.file);
        } else if (StartsWith(name, "IMAGE_")) {
            need(hasImage(name), "picture", name, literal.file);
        } else if (StartsWith(name, "ANIM_")) {
            need(manager.FindRes(Mire::ResourceManager::ResType_Animation, Wide(name)), "animation", name, literal.file);
        } else if (StartsWith(name, "FONT_")) {
            need(manager.FindRes(Mire::ResourceManager::ResType_Font, Wide(name)), "font", name, literal.file);
        } else if (soundCalls.count(literal.call)) {
            need(sounds.count(Upper(name)), "sound", name, literal.file);
        } else if (animationCalls.count(literal.call)) {
            need(vertexAnimations.count(Upper(name)), "vertex animation", name, literal.file);
        } else if ((StartsWith(Upper(name), "RES/") || StartsWith(Upper(name), "RES\\")) &&
                   name.find('.', name.find_last_of("/\\")) != std::string::npos) {
            need(Exists(name), "file", name, literal.file);
        } else if (keyCalls.count(literal.call) ||
                   std::any_of(std::begin(keyPrefixes), std::end(keyPrefixes),
                               [&](const char *prefix) { return StartsWith(name, prefix); })) {
            need(strings.HasString(Wide(name)), "string", name, literal.file);
        } else if (literal.call == "AddItem") {
            items.insert(name);
        }
    }

    // The searches' objects are named by the string table; the first of each list is the reward.
    for (const Mire::RegisteredScene &scene : Mire::RegisteredScenes())
        for (const std::vector<std::string> &list : Mire::HiddenObjectListsOf(scene.id))
            for (const std::string &object : list) {
                // "<scene>_<name>_o" names one object; "<scene>_<name>_<n>", the group n of the scene.
                const std::string suffix = object.substr(object.rfind('_') + 1);
                const std::string key =
                    suffix == "o" ? object : object.substr(0, object.find('_')) + "_OBJECT_GROUP_" + suffix;
                need(strings.HasString(Wide(key)), "string", key, scene.id);
                if (StartsWith(object, "inv_") && object.size() > 6) items.insert(object.substr(4, object.size() - 6));
            }

    // The particle effects the code names, by file.
    for (const Literal &literal : particles) {
        std::string path = "Res/particles/" + literal.text + ".ptc";
        std::replace(path.begin(), path.end(), '\\', '/');
        need(Exists(path), "particle effect", literal.text, literal.file);
    }

    // The scene texts: what their objects show (pictures of the folder or of the manifests, vertex
    // animations, movies, particle effects, frame animations), the items their pick-ups hand out and the
    // scenes their doors lead to.
    std::map<std::string, std::set<std::string>> folderImages; // the pictures of a scene or close-up folder
    auto imagesOf = [&](const std::string &folder) -> const std::set<std::string> & {
        auto [it, fresh] = folderImages.try_emplace(folder);
        if (!fresh) return it->second;
        const std::string manifest = MireTest::ReadFileBytes(Host::ResolvePath(folder + "/resources.xml"));
        const std::regex image("<Image id=\"([^\"]+)\"");
        for (auto m = std::sregex_iterator(manifest.begin(), manifest.end(), image);
             m != std::sregex_iterator(); ++m)
            it->second.insert((*m)[1].str());
        return it->second;
    };
    for (const auto &entry : std::filesystem::directory_iterator(MireTest::SourceDir() + "/data/scenes")) {
        std::istringstream lines(MireTest::ReadFileBytes(entry.path().string()));
        const std::string file = "data/scenes/" + entry.path().filename().string();
        std::string type, image, scene, folder;
        bool inNode = false;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word, value;
            words >> word >> value;
            if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
            if (!inNode) {
                if (word == "scene") folder = scene = "Res/Scenes/" + value;
                if (word == "closeup") folder = scene + "/closeups/" + value;
                if (word == "endcloseup") folder = scene;
                if (word == "node") {
                    inNode = true;
                    type.clear();
                    image.clear();
                }
                continue;
            }
            if (word == "type") type = value;
            if (word == "image") image = value;
            if (word == "id" && type == "PickUpObj" && StartsWith(value, "inv_") && value.size() > 6)
                items.insert(value.substr(4, value.size() - 6));
            if (word == "sceneId") need(Host::FolderExists(Host::ResolvePath("Res/Scenes/" + value)), "scene", value, file);
            if (word != "end") continue;
            inNode = false;
            if (image.empty()) continue;
            if (type == "MagicParticleObj") {
                std::string path = "Res/particles/" + image + ".ptc";
                std::replace(path.begin(), path.end(), '\\', '/');
                need(Exists(path), "particle effect", image, file);
            } else if (type == "VertexAnimObj" || type == "VertexAnimObjLm") {
                need(vertexAnimations.count(Upper(image)), "vertex animation", image, file);
            } else if (type == "MovieObj") {
                need(Exists(scene + "/video/" + image + ".ogv"), "movie", image, file);
            } else if (type == "Animation") {
                need(manager.FindRes(Mire::ResourceManager::ResType_Animation, Wide(image)), "animation",
                     image, file);
            } else if (type != "ImageAnim" && type != "TextObj") {
                need(imagesOf(folder).count(image) || imagesOf(scene).count(image) || hasImage(image) ||
                         hasImage("IMAGE_" + image),
                     "picture", image, file);
            }
        }
    }
    for (const std::string &item : items) {
        need(strings.HasString(Wide("INV_HINT_" + item)), "string", "INV_HINT_" + item, "item");
        for (const char *size : {"64", "128"})
            need(Exists("Res/images/InvItems/" + item + size + ".png"), "item picture", item + size, "item");
    }
    std::string report;
    for (const std::string &line : missing)
        report += line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " names the tree lacks:\n" << report;
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// Every character of the string table has a glyph in each outline font of the manifests, and the main
// menu's greeting in the button font that draws it.
TEST_F(DataTreeTest, FontsHaveAGlyphForEveryCharacterTheyDraw) {
    std::set<wchar_t> characters;
    const std::string table = MireTest::ReadFileBytes(Host::ResolvePath("res/resdb/strings.xml"));
    const std::regex text("<Text id=\"[^\"]*\">([^<]*)</Text>");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), text); it != std::sregex_iterator(); ++it)
        for (wchar_t c : Host::Utf8ToWide((*it)[1].str()))
            characters.insert(c);
    ASSERT_GT(characters.size(), 60u);

    Mire::ResourceManager manager;
    ASSERT_TRUE(manager.ParseResourcesFile(L"res/resdb/resources.xml"));
    ASSERT_TRUE(manager.ParseResourcesFile(L"Res/resdb/resources2.xml"));
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // The characters a font file lacks, by file.
    auto lacking = [&](const std::wstring &path, const std::wstring &drawn) {
        std::wstring missing;
        FT_Face face = nullptr;
        if (FT_New_Face(library, Host::ResolvePath(Narrow(path)).c_str(), 0, &face) != 0) return std::wstring(L"?");
        for (wchar_t c : drawn)
            if (c >= 0x20 && FT_Get_Char_Index(face, FT_ULong(c)) == 0) missing += c;
        FT_Done_Face(face);
        return missing;
    };
    const std::wstring all(characters.begin(), characters.end());
    int fonts = 0;
    for (const auto &[id, record] : manager.GetMap(Mire::ResourceManager::ResType_Font)) {
        const std::wstring &path = record->path;
        if (path.size() < 4 || (path.substr(path.size() - 4) != L".ttf" && path.substr(path.size() - 4) != L".ttc"))
            continue;
        ++fonts;
        EXPECT_EQ(Host::WideToUtf8(lacking(path, all)), "") << Narrow(id) << " " << Narrow(path);
    }
    EXPECT_GT(fonts, 20);
    const auto *button = manager.FindRes(Mire::ResourceManager::ResType_Font, L"FONT_BaroccoInitial24");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Host::WideToUtf8(lacking(button->path, Mire::MainMenuScene::kGreeting)), "");
    FT_Done_FreeType(library);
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
    EXPECT_EQ(compared, 846);
}

// The TrueType fonts of the manifests as the font cache shares them: one face for each file and variant,
// which every record of it sets to its size when it loads. Each face is drawn at one size: records of one
// file at two sizes sharing a face would draw every text of the one at the size of whichever loaded last
// (the heroine's remarks grew to the bonus menu's 48 pixels). A text with an outline draws the outline in
// its own colour, then the text over it: the outline font is a face of its own (one face would share its
// colour, and the text would take the outline's black), and it sets its glyphs where the text font does,
// at the same advances (a bold outline ran ahead of the text's letters until the tooltip was a smear).
TEST_F(DataTreeTest, TrueTypeFacesHaveOneSizeAndOutlinesKeepToTheirText) {
    Mire::ResourceManager manager;
    ASSERT_TRUE(manager.ParseResourcesFile(L"res/resdb/resources.xml"));
    ASSERT_TRUE(manager.ParseResourcesFile(L"Res/resdb/resources2.xml"));
    const auto &fonts = manager.GetMap(Mire::ResourceManager::ResType_Font);
    auto faceOf = [](const Mire::ResourceManager::FontRes *font) {
        std::wstring path = font->path;
        std::transform(path.begin(), path.end(), path.begin(),
                       [](wchar_t c) { return wchar_t(std::towlower(c)); });
        return Narrow(path) + "|" + Narrow(font->variant);
    };
    std::map<std::string, std::set<int>> sizes;
    for (const auto &[id, record] : fonts) {
        const auto *font = static_cast<const Mire::ResourceManager::FontRes *>(record.get());
        if (font->trueType) sizes[faceOf(font)].insert(font->size);
    }
    for (const auto &[face, faceSizes] : sizes)
        EXPECT_EQ(faceSizes.size(), 1u) << face;

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // The advances of a line of text in a font, in pixels.
    auto advances = [&](const Mire::ResourceManager::FontRes *font) {
        std::vector<long> widths;
        FT_Face face = nullptr;
        if (FT_New_Face(library, Host::ResolvePath(Narrow(font->path)).c_str(), 0, &face) != 0) return widths;
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(font->size));
        for (char c : std::string("A key. It may open the locked door of the hall, WIMBLE 0123456789."))
            widths.push_back(FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT) == 0 ? face->glyph->advance.x
                                                                                   : -1);
        FT_Done_Face(face);
        return widths;
    };
    int pairs = 0;
    for (const auto &[id, record] : fonts) {
        const std::wstring suffix = L"_OUTLINE";
        if (id.size() <= suffix.size() || id.compare(id.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const auto base = fonts.find(id.substr(0, id.size() - suffix.size()));
        if (base == fonts.end()) continue;
        ++pairs;
        const auto *outline = static_cast<const Mire::ResourceManager::FontRes *>(record.get());
        const auto *text = static_cast<const Mire::ResourceManager::FontRes *>(base->second.get());
        EXPECT_NE(faceOf(outline), faceOf(text)) << Narrow(id);
        const std::vector<long> outlineAdvances = advances(outline);
        EXPECT_FALSE(outlineAdvances.empty()) << Narrow(id);
        EXPECT_EQ(outlineAdvances, advances(text)) << Narrow(id);
    }
    FT_Done_FreeType(library);
    EXPECT_GE(pairs, 1);
}

// A colour's relative luminance, for the contrast ratio of text on its ground (1 to 21).
double Luminance(uint32_t red, uint32_t green, uint32_t blue) {
    // The linear value of each channel, worked out once: the pictures hold many pixels.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> values{};
        for (size_t channel = 0; channel < values.size(); ++channel) {
            const double c = double(channel) / 255.0;
            values[channel] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return 0.2126 * linear[red & 255] + 0.7152 * linear[green & 255] + 0.0722 * linear[blue & 255];
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Every labelled placeholder picture of the scene folders is readable: somewhere in its middle third a
// pixel stands out from the picture's colour at least as large text must (3:1), so a label is never
// light on light or dark on dark. An overlay (a picture of a translucent colour: glass, light, shadow)
// shows no label: it lies over the scene's own pictures, and its label would stand over theirs (the
// sudoku's "Glass" over its "Sudoku").
TEST_F(DataTreeTest, PlaceholderLabelsStandOutFromTheirPictures) {
    const std::regex statement(R"(^(scene|closeup|endcloseup|picture)\s*(\S*)\s*(\d*)\s*(\d*)\s*(#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?)?\s*(.*)$)");
    int checked = 0, overlays = 0;
    std::vector<std::string> unreadable, labelledOverlays;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(MIRE_SOURCE_DIR) + "/data/scenes")) {
        std::istringstream lines(MireTest::ReadFileBytes(entry.path().string()));
        std::string line, folder, scene;
        std::smatch m;
        while (std::getline(lines, line)) {
            if (!std::regex_match(line, m, statement)) continue;
            if (m[1] == "scene") folder = scene = "Res/Scenes/" + m[2].str();
            if (m[1] == "closeup") folder = scene + "/closeups/" + m[2].str();
            if (m[1] == "endcloseup") folder = scene;
            // A picture with a label.
            if (m[1] != "picture" || !m[5].matched || m[7].str().empty()) continue;
            const std::string path = folder + "/images/" + m[2].str() + ".png";
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(Host::ReadWholeFile(Host::ResolvePath(path), bytes)) << path;
            KImage image;
            ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image)) << path;
            if (m[6].matched && m[6].str() != "ff" && m[6].str() != "FF") {
                // An overlay: its middle is its colour alone.
                const uint32_t *middle = image.pixels + size_t(image.height / 2) * size_t(image.width);
                for (int y = image.height / 3; y < image.height * 2 / 3; ++y)
                    for (int x = image.width / 3; x < image.width * 2 / 3; ++x)
                        if (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] !=
                            middle[image.width / 2]) {
                            labelledOverlays.push_back(path + " " + m[7].str());
                            y = image.height;
                            break;
                        }
                ++overlays;
                continue;
            }
            const uint32_t fill = std::stoul(m[5].str().substr(1), nullptr, 16);
            const double ground = Luminance(fill >> 16, (fill >> 8) & 255, fill & 255);
            double best = 1;
            for (int y = image.height / 3; y < image.height * 2 / 3; ++y)
                for (int x = image.width / 3; x < image.width * 2 / 3; ++x) {
                    const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
                    best = std::max(best, Contrast(ground, Luminance(p & 255, (p >> 8) & 255, (p >> 16) & 255)));
                }
            ++checked;
            if (best < 3) unreadable.push_back(path + " " + m[7].str());
        }
    }
    EXPECT_GT(checked, 500);
    EXPECT_EQ(unreadable, std::vector<std::string>());
    EXPECT_GT(overlays, 100);
    EXPECT_EQ(labelledOverlays, std::vector<std::string>());
}

// The texture that an in-game interface's vertex animation draws its quad with (its source names it).
bool InterfaceAnimationTexture(const std::string &animation, KImage &image) {
    const std::string folder = "Res/VertexAnimation/GAMESCENE/";
    std::smatch texture;
    const std::string source = MireTest::ReadFileBytes(Host::ResolvePath(folder + animation + ".xml"));
    std::vector<uint8_t> bytes;
    return std::regex_search(source, texture, std::regex(R"re(texture_name="([^"]+)")re")) &&
           Host::ReadWholeFile(Host::ResolvePath(folder + "textures/" + texture[1].str()), bytes) &&
           KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image);
}

// The tutorial's arrow is drawn as an arrow whose tip is the right end of its picture: the game turns that
// end towards what a step asks for and stops it short of it by the step's gap. Drawn as a ring, it stood a
// ring's width short of its target and circled the object beside it (the compartment search's stick
// instead of its apple), while the step let only the apple be clicked.
TEST_F(DataTreeTest, TutorialArrowPointsWithItsRightEnd) {
    KImage image;
    ASSERT_TRUE(InterfaceAnimationTexture("arrow", image));
    const int width = image.width, height = image.height;
    auto drawn = [&](int x, int y) { return (image.pixels[size_t(y) * size_t(width) + size_t(x)] >> 24) >= 128; };
    // The tallest column of each half: the shaft's on the left, the head's on the right.
    int left = 0, right = 0, lastColumn = -1;
    for (int x = 0; x < width; ++x) {
        int column = 0;
        for (int y = 0; y < height; ++y)
            column += drawn(x, y) ? 1 : 0;
        (x < width / 2 ? left : right) = std::max(x < width / 2 ? left : right, column);
        if (column > 0) lastColumn = x;
    }
    // A shaft through the middle, a head wider than it on the right half, and the tip at the right end,
    // level with the middle.
    EXPECT_TRUE(drawn(width / 2, height / 2));
    EXPECT_GT(right, left * 3 / 2);
    EXPECT_GE(lastColumn, width * 9 / 10);
    int tipTop = height, tipBottom = -1;
    for (int y = 0; lastColumn >= 0 && y < height; ++y)
        if (drawn(lastColumn, y)) tipTop = std::min(tipTop, y), tipBottom = std::max(tipBottom, y);
    EXPECT_LE(tipTop, height / 2);
    EXPECT_GE(tipBottom, height / 2 - 1);
    EXPECT_LT(tipBottom - tipTop, height / 4);
}

// The journal's two screens, where a note's movie shows, and their noise are drawn as a frame along their
// edge and leave their inside clear for the note's picture and caption (drawn as an ellipse, each screen
// crossed the caption's letters).
TEST_F(DataTreeTest, JournalScreensLeaveTheirInsideClear) {
    for (const char *animation : {"EkranL", "EkranR", "EkranLPomehi", "EkranRPomehi"}) {
        KImage image;
        ASSERT_TRUE(InterfaceAnimationTexture(animation, image)) << animation;
        int edge = 0, inside = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if ((image.pixels[size_t(y) * size_t(image.width) + size_t(x)] >> 24) == 0) continue;
                const bool nearEdge = x < image.width / 8 || x >= image.width - image.width / 8 ||
                                      y < image.height / 8 || y >= image.height - image.height / 8;
                (nearEdge ? edge : inside) += 1;
            }
        EXPECT_GT(edge, 0) << animation;
        EXPECT_EQ(inside, 0) << animation;
    }
}

// Each inventory item's picture is labelled with what the player reads for the item: every word of the
// label is a word of the item's name or description, or the start or end of one ("Torch" for a blowtorch),
// never its identifier run together ("Lumpsugar") or a piece of it ("Mg" for the lever that the sudoku
// machine asks for).
TEST_F(DataTreeTest, InventoryPicturesAreLabelledWithTheItemsName) {
    const std::string strings = MireTest::ReadFileBytes(Host::ResolvePath("Res/resdb/strings.xml"));
    std::map<std::string, std::string> known; // item id -> its name and description, lower case
    const std::regex entry(R"re(<Text id="(?:INV_HINT_(.+?)|inv_(.+?)_o)">([^<]*)</Text>)re");
    for (auto it = std::sregex_iterator(strings.begin(), strings.end(), entry); it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[3].str();
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        known[(*it)[1].matched ? (*it)[1].str() : (*it)[2].str()] += " " + text;
    }
    const std::regex picture(R"(^picture images/InvItems/(.+?)(64|128)\.png\b.*)"), label(R"(^\s*text(\s+\S+){6}\s+(.+?)\s*$)");
    const std::regex wordPattern("[a-z0-9]+");
    std::vector<std::string> misnamed;
    int labels = 0;
    for (const char *art : {"/data/art.txt", "/data/art-game.txt"}) {
        std::istringstream lines(MireTest::ReadFileBytes(MireTest::SourceDir() + art));
        std::string line, item;
        std::smatch m;
        while (std::getline(lines, line)) {
            if (std::regex_match(line, m, picture)) {
                item = m[1].str();
            } else if (line.rfind("end", 0) == 0 || line.rfind("picture", 0) == 0) {
                item.clear();
            } else if (!item.empty() && std::regex_match(line, m, label)) {
                ++labels;
                std::vector<std::string> words;
                const std::string text = known[item];
                for (auto w = std::sregex_iterator(text.begin(), text.end(), wordPattern); w != std::sregex_iterator(); ++w)
                    words.push_back(w->str());
                std::istringstream labelWords(m[2].str());
                for (std::string word; labelWords >> word;) {
                    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                    const bool read = std::any_of(words.begin(), words.end(), [&](const std::string &w) {
                        return w == word || (word.size() >= 4 && w.size() > word.size() &&
                                             (w.compare(0, word.size(), word) == 0 ||
                                              w.compare(w.size() - word.size(), word.size(), word) == 0));
                    });
                    if (!read) misnamed.push_back(item + ": \"" + m[2].str() + "\" for \"" + text + "\"");
                }
            }
        }
    }
    EXPECT_GT(labels, 250);
    EXPECT_EQ(misnamed, std::vector<std::string>());
}

// The buttons of the game's interface that carry no caption of their own show what they are: the journal's
// exit, page arrows and movie buttons, the guide's page arrows and the menu button each draw a sign inside
// their frame (a plain panel there was one more empty box of the window, and the journal could be closed
// only by luck), and the two arrows of a window point differently.
TEST_F(DataTreeTest, ButtonsWithoutACaptionShowASign) {
    const std::string manifest = MireTest::ReadFileBytes(Host::ResolvePath("Res/resdb/resources.xml"));
    // The first cell of the picture a record names, as its button shows it at rest.
    auto cellOf = [&](const std::string &id, std::vector<uint32_t> &cell, int &width, int &height) {
        std::smatch m;
        const std::regex record("<Image id=\"" + id + "\" path=\"([^\"]+)\"(?: cols=\"(\\d+)\")?");
        if (!std::regex_search(manifest, m, record)) return false;
        std::vector<uint8_t> bytes;
        KImage image;
        if (!Host::ReadWholeFile(Host::ResolvePath("Res/" + m[1].str()), bytes) ||
            !KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image))
            return false;
        width = image.width / (m[2].matched ? std::stoi(m[2].str()) : 1), height = image.height;
        cell.clear();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                cell.push_back(image.pixels[size_t(y) * size_t(image.width) + size_t(x)]);
        return true;
    };
    std::vector<std::string> blank;
    for (const char *id : {"journal_exit1_f", "journal_exit2_f", "journal_left2_f", "journal_right2_f",
                           "journal_play-left_f", "journal_play-right_f", "Stgategy-Guide_left_f",
                           "Stgategy-Guide_right_f", "GAMEUI_MENUBTN"}) {
        std::vector<uint32_t> cell;
        int width = 0, height = 0;
        ASSERT_TRUE(cellOf(id, cell, width, height)) << id;
        // Inside a margin of an eighth, clear of the frame: more than one colour, a sign.
        std::set<uint32_t> colours;
        for (int y = height / 8; y < height - height / 8; ++y)
            for (int x = width / 8; x < width - width / 8; ++x)
                if (cell[size_t(y) * size_t(width) + size_t(x)] >> 24) colours.insert(cell[size_t(y) * size_t(width) + size_t(x)]);
        if (colours.size() < 2) blank.push_back(id);
    }
    EXPECT_EQ(blank, std::vector<std::string>());
    for (const auto &[left, right] : {std::pair{"journal_left2_f", "journal_right2_f"},
                                      std::pair{"Stgategy-Guide_left_f", "Stgategy-Guide_right_f"}}) {
        std::vector<uint32_t> a, b;
        int width = 0, height = 0, otherWidth = 0, otherHeight = 0;
        ASSERT_TRUE(cellOf(left, a, width, height) && cellOf(right, b, otherWidth, otherHeight)) << left;
        // Beside the panel's own colour, an arrow draws more on the side its head points to (a frame weighs
        // the same on both sides).
        auto heaviestHalf = [](const std::vector<uint32_t> &cell, int w, int h) {
            long leftHalf = 0, rightHalf = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = cell[size_t(y) * size_t(w) + size_t(x)];
                    if ((p >> 24) && (p & 0xffffff) != (cell[size_t(h / 2) * size_t(w) + size_t(w / 8 + 2)] & 0xffffff))
                        (x < w / 2 ? leftHalf : rightHalf) += 1;
                }
            return leftHalf > rightHalf ? -1 : rightHalf > leftHalf ? 1 : 0;
        };
        EXPECT_EQ(heaviestHalf(a, width, height), -1) << left;
        EXPECT_EQ(heaviestHalf(b, otherWidth, otherHeight), 1) << right;
    }
}

} // namespace
