/*
 * Gives resource tests a scratch environment and generated input files. The WorkDirTest
 * constructor moves the process into a temporary folder, where Write puts its files, and opens the
 * engine log in another. LogLines reads that log back, and Boxes and Logged search its lines. The
 * destructor closes the log and restores the old folder. The working folder belongs to the whole
 * process, so two such fixtures must not be alive at once.
 */
#include "tests/framework/ResourceTestSupport.h"

#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/KWindow.h"
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <sstream>

namespace ResourceTest {

namespace {

// Low byte first on whatever machine: 44100 is 0xAC44 and gives 44 AC 00 00.
void Put32(std::string &out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xff);
}

} // namespace

WorkDirTest::WorkDirTest() {
    dir = MireTest::MakeTempDir("res");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    logPath = MireTest::MakeTempDir("log") + "/log.txt";
    KLog::open(std::wstring(logPath.begin(), logPath.end()).c_str(), "resources", "test");
}

WorkDirTest::~WorkDirTest() {
    KLog::close();
    std::filesystem::current_path(previous);
}

void WorkDirTest::Write(const std::string &path, const std::string &bytes) {
    const std::filesystem::path full = std::filesystem::path(dir) / path;
    std::filesystem::create_directories(full.parent_path());
    // A failed assertion ends this function but not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(MireTest::WriteFileBytes(full.string(), bytes)) << path;
}

std::vector<std::string> WorkDirTest::LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(MireTest::ReadFileBytes(logPath));
    std::string line;
    // A stamped line has colons at 2, 5 and 8 and its text from 10: "12:34:56: Loaded" gives
    // "Loaded". Other lines are dropped.
    while (std::getline(in, line))
        if (line.size() >= 10 && line[2] == ':' && line[5] == ':' && line[8] == ':')
            lines.push_back(line.substr(10));
    return lines;
}

std::vector<std::string> WorkDirTest::Boxes() const {
    // Headless boxes are logged as "System: message box '<caption>': <text>".
    const std::string head = "System: message box '";
    std::vector<std::string> boxes;
    for (const std::string &line : LogLines()) {
        if (line.compare(0, head.size(), head) != 0) continue;
        // The caption ends at the first "': ", whose three characters are skipped: caption Error
        // with text No file gives "Error|No file".
        const size_t end = line.find("': ", head.size());
        if (end == std::string::npos) continue;
        boxes.push_back(line.substr(head.size(), end - head.size()) + "|" + line.substr(end + 3));
    }
    return boxes;
}

bool WorkDirTest::Logged(const std::string &line) const {
    for (const std::string &l : LogLines())
        if (l == line) return true;
    return false;
}

std::string Manifest(const std::string &body) {
    return "<ResourceManifest>\n" + body + "\n</ResourceManifest>\n";
}

std::string Wav(int frames) {
    std::string pcm;
    for (int i = 0; i < frames; ++i) {
        // A rising ramp of 50 samples from -10000 to 9600, repeated.
        const int16_t s = int16_t((i % 50) * 400 - 10000);
        pcm += char(s & 0xff);
        pcm += char((s >> 8) & 0xff);
    }
    std::string out = "RIFF";
    // The RIFF size is the file less its first 8 bytes: the default 441 frames make 882 bytes of
    // samples and 918 here.
    Put32(out, uint32_t(36 + pcm.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    // The explicit length keeps the zero bytes, at which a plain literal would be cut.
    out += std::string("\x01\x00\x01\x00", 4); // PCM, mono
    Put32(out, 44100);
    Put32(out, 88200);
    out += std::string("\x02\x00\x10\x00", 4); // block 2, 16 bits
    out += "data";
    Put32(out, uint32_t(pcm.size()));
    return out + pcm;
}

std::string Mask(int cols, int rows, const std::string &bytes) {
    std::string out;
    Put32(out, uint32_t(cols));
    Put32(out, uint32_t(rows));
    return out + bytes;
}

std::string Png(int w, int h, const std::function<uint32_t(int x, int y)> &pixel) {
    KImage image;
    image.adopt(w, h, true, KImage::allocPixels(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[y * w + x] = pixel(x, y);
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image)) return "";
    std::string bytes(reinterpret_cast<char *>(data), size);
    delete[] data;
    return bytes;
}

KWindow *SharedWindow() {
    static KWindow *shared = nullptr;
    static bool tried = false;
    // One attempt for the whole process: after a failure, later calls get null at once. A window
    // that was created is kept until the process ends.
    if (!tried) {
        tried = true;
        KWindow *created = KFactory::createKWindow(K_OPENGL);
        if (created && created->createWindowAndDevice(64, 64, 32, true, "resources"))
            shared = created;
        else
            delete created;
    }
    return shared;
}

} // namespace ResourceTest
