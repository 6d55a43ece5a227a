#include "tests/media/PictureFixtures.h"

#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/gl/KWindowGL.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <sstream>

namespace PictureTest {

namespace {
std::wstring Wide(const std::string &path) {
    return std::wstring(path.begin(), path.end());
}
} // namespace

void WritePicture(const std::string &path, int w, int h, const std::vector<uint32_t> &px, int format,
                  bool alpha) {
    KImage image;
    image.adopt(w, h, alpha, KImage::allocPixels(w, h));
    std::copy(px.begin(), px.end(), image.pixels);
    unsigned char *data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(KImage::encodeToMemory(KImageFormat(format), &data, &size, &image)) << path;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    EXPECT_TRUE(MireTest::WriteFileBytes(path, std::string(reinterpret_cast<char *>(data), size)));
    delete[] data;
}

// Never closed: closing the last OpenGL window unloads the driver, whose left-over allocations would then
// show up as leaks that the suppressions can't name. The static pointer keeps it reachable.
KWindowGL *SharedWindow() {
    static KWindowGL *shared = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (created && created->createWindowAndDevice(kWindowWidth, kWindowHeight, 32, true, "pictures"))
            shared = created;
        else
            delete created;
    }
    return shared;
}

PictureFixture::PictureFixture() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(MireTest::MakeTempDir("game"));
}

PictureFixture::~PictureFixture() {
    KLog::close();
    std::filesystem::current_path(previous);
}

void PictureFixture::SetUp() {
    window = SharedWindow();
    // Lines logged so far (the window's) wait for the next open: they go to a file of their own first.
    const std::string dir = MireTest::MakeTempDir("log");
    const std::wstring earlier = Wide(dir + "/earlier.txt");
    KLog::open(earlier.c_str(), "earlier", "");
    logPath = dir + "/log.txt";
    KLog::open(Wide(logPath).c_str(), "pictures", "test");
    if (!window) GTEST_SKIP() << "no OpenGL context with this video driver";
}

std::vector<std::string> PictureFixture::LogLines() const {
    std::vector<std::string> out;
    std::istringstream in(MireTest::ReadFileBytes(logPath));
    for (std::string line; std::getline(in, line);) {
        line = line.size() >= 10 ? line.substr(10) : line;
        if (line.rfind("Start log: ", 0) != 0) out.push_back(line);
    }
    return out;
}

} // namespace PictureTest
