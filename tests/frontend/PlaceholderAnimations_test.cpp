// The placeholder vertex animations of the scene folders stand in for a door that opens or a wheel that
// turns over the scene's own pieces: each is drawn as a frame with its name in the top left corner and
// nothing inside, so that whatever it lies over (pieces, findable objects) stays in sight.
#include "host/HostFiles.h"
#include "platform/KImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(PlaceholderAnimations, EachIsAFrameClearInside) {
    // Where the frame and the name may draw: this many texture pixels from the sides and the bottom, and
    // from the top (the name's line).
    constexpr int kEdge = 5, kNameLine = 20;
    int checked = 0;
    std::vector<std::string> covering;
    for (const auto &entry : std::filesystem::directory_iterator(MireTest::SourceDir() + "/data/scenes")) {
        std::istringstream lines(MireTest::ReadFileBytes(entry.path().string()));
        std::string scene;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word, name;
            words >> word >> name;
            if (word == "scene") scene = name;
            if (word != "vao") continue;
            const std::string path =
                MireTest::BinaryDir() + "/Res/Scenes/" + scene + "/VAO/textures/" + name + ".png";
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(Host::ReadWholeFile(path, bytes)) << path;
            KImage texture;
            ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &texture)) << path;
            ++checked;
            const auto alpha = [&](int x, int y) {
                return texture.pixels[size_t(y) * size_t(texture.width) + size_t(x)] >> 24;
            };
            // The frame shows where the animation is.
            EXPECT_GT(alpha(1, texture.height / 2), 0u) << scene << "/" << name;
            int opaque = 0;
            for (int y = kNameLine; y < texture.height - kEdge; ++y)
                for (int x = kEdge; x < texture.width - kEdge; ++x)
                    opaque += alpha(x, y) != 0;
            if (opaque) covering.push_back(scene + "/" + name);
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(covering, std::vector<std::string>());
}

} // namespace
