// The scene texts of the placeholder tree as a player meets them: what the player acts on lies in the
// view that a 4:3 or 5:4 window shows (the wide window shows all of the scene space) and, in a close-up,
// inside its frame and above the open inventory, every place a hall of doors leads into has its way back
// to a hall, and every hall shows its name above its doors.
#include "gameui/InventoryPanel.h"
#include "host/HostFiles.h"
#include "platform/KImage.h"
#include "scenes/SceneRegistry.h"
#include "scenes/XmlScene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One object of a scene text, placed as the scene's object factory places it.
struct TextNode {
    std::string file, scene, closeUp, type, id, image, sceneId;
    int line = 0;
    float x = 0, y = 0, width = 0, height = 0;
    float Left() const { return x - width / 2; }
    float Right() const { return x + width / 2; }
    float Top() const { return y - height / 2; }
    float Bottom() const { return y + height / 2; }
};

// The text of a line before its comment: a '#' followed by a blank, or ending the line (a colour's '#'
// is no comment).
std::string WithoutComment(const std::string &line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

// Every object of every scene text of data/scenes, and every vertex animation ("vao", placed by its own
// bounds). An object without a size of its own takes its picture's; an object of a vertex animation takes
// the animation's size and, unless the record keeps its own position ("changeDefaultPos"), the
// animation's centre.
std::vector<TextNode> ReadSceneTexts() {
    struct Box {
        float x, y, width, height;
    };
    std::vector<TextNode> nodes;
    for (const auto &entry : std::filesystem::directory_iterator(MireTest::SourceDir() + "/data/scenes")) {
        if (entry.path().extension() != ".txt") continue;
        const std::string file = entry.path().filename().string();
        std::map<std::string, Box> pictures, animations; // pictures by folder and name, animations by scene
        std::vector<std::pair<TextNode, bool>> read;        // with the record's changeDefaultPos
        std::istringstream lines(MireTest::ReadFileBytes(entry.path().string()));
        std::string scene, closeUp, line;
        TextNode node;
        bool inNode = false, ownPosition = false;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::istringstream words(WithoutComment(line));
            std::string word;
            if (!(words >> word)) continue;
            const std::string folder = scene + "/" + closeUp + "/";
            if (inNode) {
                std::string value;
                std::getline(words >> std::ws, value);
                value = Unquoted(value);
                if (word == "end") {
                    inNode = false;
                    read.emplace_back(node, ownPosition);
                } else if (word == "type") {
                    node.type = value;
                } else if (word == "id") {
                    node.id = value;
                } else if (word == "image") {
                    node.image = value;
                } else if (word == "sceneId") {
                    node.sceneId = value;
                } else if (word == "pos.x") {
                    node.x = std::stof(value);
                } else if (word == "pos.y") {
                    node.y = std::stof(value);
                } else if (word == "size.x") {
                    node.width = std::stof(value);
                } else if (word == "size.y") {
                    node.height = std::stof(value);
                } else if (word == "changeDefaultPos") {
                    ownPosition = true;
                }
                continue;
            }
            if (word == "scene") {
                words >> scene;
                closeUp.clear();
            } else if (word == "closeup") {
                words >> closeUp;
            } else if (word == "endcloseup") {
                closeUp.clear();
            } else if (word == "picture") {
                std::string name;
                Box box{0, 0, 0, 0};
                words >> name >> box.width >> box.height;
                pictures[folder + name] = box;
            } else if (word == "vao") {
                std::string name;
                int frames = 0, fps = 0;
                Box box{0, 0, 0, 0};
                words >> name >> frames >> fps >> box.x >> box.y >> box.width >> box.height;
                animations[scene + "/" + name] = box;
                // The animation itself, which a scene may also play where the animation places itself.
                TextNode animation;
                animation.file = file;
                animation.scene = scene;
                animation.type = "vao";
                animation.id = name;
                animation.line = number;
                animation.x = box.x, animation.y = box.y, animation.width = box.width, animation.height = box.height;
                nodes.push_back(animation);
            } else if (word == "node") {
                inNode = true;
                ownPosition = false;
                node = TextNode();
                node.file = file;
                node.scene = scene;
                node.closeUp = closeUp;
                node.line = number;
            }
        }
        for (auto &[found, own] : read) {
            const auto animation = animations.find(found.scene + "/" + found.image);
            if (found.type.rfind("VertexAnimObj", 0) == 0 && animation != animations.end()) {
                found.width = animation->second.width;
                found.height = animation->second.height;
                if (!own) found.x = animation->second.x, found.y = animation->second.y;
            } else if (found.width <= 0 || found.height <= 0) {
                const auto picture = pictures.find(found.scene + "/" + found.closeUp + "/" + found.image);
                if (picture != pictures.end()) found.width = picture->second.width, found.height = picture->second.height;
            }
            nodes.push_back(found);
        }
    }
    return nodes;
}

// The field after the id's last '_'.
std::string LastField(const std::string &id) {
    const size_t underscore = id.rfind('_');
    return underscore == std::string::npos ? std::string() : id.substr(underscore + 1);
}

bool AllDigits(const std::string &text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsHall(const std::string &scene) {
    return scene.rfind("PH_", 0) == 0;
}

// Everything the player must see to click it: catchers (ways on and out, close-ups, remarks), pick-ups,
// hidden objects and their numbered variants ("_o", "_<n>") and carried pieces ("_a"); in a search or a
// mini-game, which is played on the screen as a whole, every object and animation of the board.
bool PlayerActsOn(const TextNode &node, const std::map<std::string, Mire::SceneKind> &kinds) {
    if (node.width <= 0 || node.height <= 0) return false; // placed by the scene's code
    const auto kind = kinds.find(node.scene);
    const bool played = kind != kinds.end() && (kind->second == Mire::kSceneMiniGame || kind->second == Mire::kSceneHiddenObject);
    if (node.type == "vao") return played;
    if (node.type.rfind("Catcher", 0) == 0 || node.type == "PickUpObj") return true;
    const std::string last = LastField(node.id);
    return last == "o" || last == "a" || AllDigits(last) || played;
}

std::string Where(const TextNode &node) {
    std::ostringstream text;
    text << node.file << ":" << node.line << " " << node.id << " (" << node.Left() << ", " << node.Top()
         << ")-(" << node.Right() << ", " << node.Bottom() << ")";
    return text.str();
}

// Everything the player finds, moves or clicks lies inside the view of a 4:3 window (a strip that
// spans the view lies across it), so that every search and mini-game can be finished and every place
// left in any of the game's windows.
TEST(SceneTexts, WhatThePlayerActsOnLiesInTheViewOfA4To3Window) {
    // The view of a scene of the game when the window is not wide.
    Mire::XmlScene narrow(nullptr);
    const Mire::SceneView &view = narrow.GetSceneView();
    const float left = view.centreX - view.halfWidth, right = view.centreX + view.halfWidth;
    const float top = view.centreY - view.halfHeight, bottom = view.centreY + view.halfHeight;
    ASSERT_EQ(right - left, 1024.0f);

    std::map<std::string, Mire::SceneKind> kinds;
    for (const Mire::RegisteredScene &scene : Mire::RegisteredScenes())
        kinds[scene.id] = scene.kind;
    std::vector<std::string> outside;
    int checked = 0;
    for (const TextNode &node : ReadSceneTexts()) {
        if (!PlayerActsOn(node, kinds)) continue;
        ++checked;
        const bool acrossX = node.Left() <= left && node.Right() >= right;
        const bool acrossY = node.Top() <= top && node.Bottom() >= bottom;
        const bool insideX = node.Left() >= left && node.Right() <= right;
        const bool insideY = node.Top() >= top && node.Bottom() <= bottom;
        if (!(insideX || acrossX) || !(insideY || acrossY)) outside.push_back(Where(node));
    }
    EXPECT_GT(checked, 2000);
    std::string report;
    for (const std::string &line : outside)
        report += line + "\n";
    EXPECT_TRUE(outside.empty()) << outside.size() << " objects leave the view x " << left << " to " << right
                                 << ":\n"
                                 << report;
}

// What the player takes or uses in a close-up lies inside the close-up's frame and clear of the
// inventory strip, which may stand open over any close-up (pinned open, handing over an item, under the
// pointer at the bottom edge): a key under the open strip shows a sliver of itself and no label.
TEST(SceneTexts, WhatThePlayerActsOnInACloseUpLiesInItsFrameAboveTheOpenInventory) {
    // The open strip as the in-game interface lays it out (gameui/InventoryPanel.cpp): the bar, 806 x 146
    // at its open place, and its gears, as large, 0.539 of the bar's half-height higher, the strip's top.
    using Panel = Mire::InventoryPanel;
    const float stripLeft = Panel::kPanelX - 806 / 2.0f, stripRight = Panel::kPanelX + 806 / 2.0f;
    const float stripTop = Panel::kOpenY - 0.539f * 146 / 2 - 146 / 2.0f;

    std::map<std::string, Mire::SceneKind> kinds;
    for (const Mire::RegisteredScene &scene : Mire::RegisteredScenes())
        kinds[scene.id] = scene.kind;
    const std::vector<TextNode> nodes = ReadSceneTexts();
    // The frame of a close-up surrounds its widest picture, its back (the tallest of those, the first on
    // ties), as the close-up's loader draws it.
    std::map<std::string, TextNode> frames;
    for (const TextNode &node : nodes) {
        if (node.closeUp.empty() || node.type.rfind("Catcher", 0) == 0) continue;
        const auto [frame, first] = frames.try_emplace(node.file + " " + node.closeUp, node);
        const float width = std::floor(node.width), frameWidth = std::floor(frame->second.width);
        if (!first && (width > frameWidth ||
                       (width == frameWidth && std::floor(node.height) > std::floor(frame->second.height))))
            frame->second = node;
    }
    std::vector<std::string> misplaced;
    int checked = 0;
    for (const TextNode &node : nodes) {
        if (node.closeUp.empty() || !PlayerActsOn(node, kinds)) continue;
        ++checked;
        const auto framed = frames.find(node.file + " " + node.closeUp);
        if (framed == frames.end()) {
            misplaced.push_back(Where(node) + " in a close-up without a picture to frame");
            continue;
        }
        const TextNode &frame = framed->second;
        const bool inFrame = node.Left() >= frame.Left() && node.Right() <= frame.Right() &&
                             node.Top() >= frame.Top() && node.Bottom() <= frame.Bottom();
        // A catcher over the frame's middle (a click anywhere on a page) is reached there.
        const bool overMiddle = node.type.rfind("Catcher", 0) == 0 && node.Left() <= frame.x &&
                                node.Right() >= frame.x && node.Top() <= frame.y && node.Bottom() >= frame.y;
        const bool underStrip =
            node.Bottom() > stripTop && node.Right() > stripLeft && node.Left() < stripRight;
        if (!inFrame || (underStrip && !overMiddle))
            misplaced.push_back(Where(node) + (inFrame ? " under the open inventory" : " out of the frame ") +
                                (inFrame ? "" : Where(frame)));
    }
    EXPECT_GT(checked, 300);
    std::string report;
    for (const std::string &line : misplaced)
        report += line + "\n";
    EXPECT_TRUE(misplaced.empty()) << misplaced.size()
                                   << " objects of close-ups the player cannot fully see, the strip's top at "
                                   << stripTop << ":\n"
                                   << report;
}

// Each place a hall of doors leads into has a door back, to that hall or to the first hall, that shows
// a picture: leaving a search or a mini-game entered from a hall otherwise drops the player into the
// story's place of that scene.
TEST(SceneTexts, EveryPlaceAHallLeadsIntoHasAWayBackToAHall) {
    const std::vector<TextNode> nodes = ReadSceneTexts();
    std::map<std::string, std::vector<const TextNode *>> byScene;
    for (const TextNode &node : nodes)
        if (node.closeUp.empty()) byScene[node.scene].push_back(&node);
    auto shown = [&](const TextNode &door) {
        for (const TextNode *other : byScene[door.scene])
            if (!other->image.empty() && other->type != door.type && other->x == door.x && other->y == door.y)
                return true;
        return false;
    };
    std::vector<std::string> missing;
    std::set<std::string> entered;
    for (const auto &[hall, doors] : byScene) {
        if (!IsHall(hall)) continue;
        for (const TextNode *door : doors) {
            // A hall's door is a teleport, or a click catcher that names the game it leads into.
            const bool isDoor = door->type == "CatcherTeleport" || (door->type == "CatcherClick" && !door->sceneId.empty());
            if (!isDoor || IsHall(door->sceneId) || !entered.insert(door->sceneId + " from " + hall).second)
                continue;
            bool back = false;
            for (const TextNode *node : byScene[door->sceneId])
                back = back || (node->type == "CatcherTeleport" && (node->sceneId == hall || node->sceneId == "PH_Hub") &&
                                shown(*node));
            if (!back) missing.push_back(door->sceneId + " (entered from " + hall + ")");
        }
    }
    EXPECT_GT(entered.size(), 90u);
    std::string report;
    for (const std::string &line : missing)
        report += line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " places without a way back:\n" << report;
}

// A hall's name stands in its top band, above all its doors, where the player finds it in every hall
// (written on the back of the chapter-2 hall, it stood mid-screen between the doors). Read from the
// pictures the build drew: whatever a hall's pictures other than its doors show besides their ground and
// frame, where no door covers it, is the hall's name.
TEST(SceneTexts, EveryHallShowsItsNameAboveItsDoors) {
    const std::vector<TextNode> nodes = ReadSceneTexts();
    // The hall of doors, which every other hall leads back to, has doors along its top and no name.
    const std::set<std::string> named = {"PH_Chapter1", "PH_Chapter2",  "PH_Chapter3",
                                         "PH_Bonus",    "PH_MiniGames", "PH_MiniGames2"};
    std::vector<std::string> misplaced, nameless;
    for (const std::string hall : {"PH_Hub", "PH_Chapter1", "PH_Chapter2", "PH_Chapter3", "PH_Bonus",
                                   "PH_MiniGames", "PH_MiniGames2"}) {
        std::vector<const TextNode *> doors, pictures;
        for (const TextNode &node : nodes)
            if (node.scene == hall && node.closeUp.empty())
                (node.type.rfind("Catcher", 0) == 0 ? doors : pictures).push_back(&node);
        ASSERT_FALSE(doors.empty()) << hall;
        auto onADoor = [&](float x, float y) {
            for (const TextNode *door : doors)
                if (x >= door->Left() && x < door->Right() && y >= door->Top() && y < door->Bottom())
                    return true;
            return false;
        };
        float doorsTop = doors.front()->Top();
        for (const TextNode *door : doors)
            doorsTop = std::min(doorsTop, door->Top());
        int nameDrawn = 0;
        for (const TextNode *picture : pictures) {
            if (picture->image.empty() || onADoor(picture->x, picture->y)) continue;
            const std::string path =
                MireTest::BinaryDir() + "/Res/Scenes/" + hall + "/images/" + picture->image + ".png";
            std::vector<uint8_t> bytes;
            KImage image;
            ASSERT_TRUE(Host::ReadWholeFile(path, bytes) &&
                        KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image))
                << path;
            const auto pixel = [&](int x, int y) {
                return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            };
            // Inside the picture's two-pixel frame; its ground is what lies just inside the frame.
            const uint32_t ground = pixel(3, image.height / 2);
            float lowest = -1;
            for (int y = 3; y < image.height - 3; ++y)
                for (int x = 3; x < image.width - 3; ++x) {
                    if (pixel(x, y) == ground) continue;
                    const float sceneX =
                        picture->Left() + (float(x) + 0.5f) * picture->width / float(image.width);
                    const float sceneY =
                        picture->Top() + (float(y) + 0.5f) * picture->height / float(image.height);
                    if (onADoor(sceneX, sceneY)) continue;
                    ++nameDrawn;
                    if (sceneY >= doorsTop) lowest = std::max(lowest, sceneY);
                }
            if (lowest >= 0)
                misplaced.push_back(hall + " " + picture->image + " down to y " +
                                    std::to_string(int(lowest)) + ", the doors from y " +
                                    std::to_string(int(doorsTop)));
        }
        if (named.count(hall) && nameDrawn == 0) nameless.push_back(hall);
    }
    EXPECT_EQ(misplaced, std::vector<std::string>());
    EXPECT_EQ(nameless, std::vector<std::string>());
}

} // namespace
