// Drawing a screen of wrapped text on the OpenGL renderer (an offscreen window): a justified box of about
// 1,500 characters in a bitmap font (a "GlyphFont" table with block glyphs on two pages, made here) and
// the same box in DejaVu Sans through the outline face. Each iteration clears the frame, lays out and
// draws the box, and reads the frame back, which waits for the rasteriser; "chars/s" counts the
// characters drawn per second of real (wall-clock) time, which includes the rasteriser's own threads.
#include "media/KTrueText.h"
#include "media/MireFont.h"
#include "media/MireImageCache.h"
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/gl/KWindowGL.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;

// One window for the run, never closed (closing the last OpenGL window unloads the driver).
KWindowGL *Window() {
    static KWindowGL *window = [] {
        auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (created && created->createWindowAndDevice(kWidth, kHeight, 32, true, "text bench"))
            return created;
        delete created;
        return static_cast<KWindowGL *>(nullptr);
    }();
    return window;
}

std::wstring ScreenText() {
    const std::wstring words[] = {L"lantern", L"over", L"the", L"marsh,", L"quiet",      L"bridges", L"and",
                                  L"42",      L"keys", L"of",  L"a",      L"stranger's", L"house."};
    std::wstring text;
    for (int i = 0; text.size() < 1500; ++i)
        text += words[i % 13] + (i % 29 == 28 ? L"\n" : L" ");
    return text;
}

bool WriteFile(const std::string &path, const void *data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char *>(data), std::streamsize(size));
    return bool(out);
}

// A bitmap font of the printable ASCII characters: 7x12 glyphs whose shade follows the code, digits on
// page 1, everything else on page 0, each page 128x128.
std::string WriteBlockFont(const std::string &dir) {
    std::vector<uint32_t> pages[2] = {std::vector<uint32_t>(128 * 128), std::vector<uint32_t>(128 * 128)};
    int slot[2] = {0, 0};
    std::string chars;
    for (int c = 0x21; c <= 0x7E; ++c) {
        const int page = c >= '0' && c <= '9' ? 1 : 0;
        const int x = (slot[page] % 16) * 8, y = (slot[page] / 16) * 13;
        ++slot[page];
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 7; ++col)
                pages[page][size_t((y + row) * 128 + x + col)] =
                    (row + col + c) % 3 ? 0xFFFFFFFFu : 0x40FFFFFFu;
        const std::string code = c == '<'    ? "&lt;"
                                 : c == '>'  ? "&gt;"
                                 : c == '&'  ? "&amp;"
                                 : c == '"'  ? "&quot;"
                                 : c == '\'' ? "&apos;"
                                             : std::string(1, char(c));
        char line[200];
        std::snprintf(line, sizeof line,
                      "<Char code=\"%s\" graphic_id=\"%d\" sx1=\"%d\" sy1=\"%d\" sx2=\"%d\" sy2=\"%d\" "
                      "advance=\"8\"/>\n",
                      code.c_str(), page, x, y, x + 6, y + 11);
        chars += line;
    }
    chars += "<Char code=\"&nbsp;\" graphic_id=\"0\" sx1=\"127\" sy1=\"127\" sx2=\"127\" sy2=\"127\" "
             "advance=\"8\"/>\n";
    for (int page = 0; page < 2; ++page) {
        KImage image;
        image.adopt(128, 128, true, KImage::allocPixels(128, 128));
        std::copy(pages[page].begin(), pages[page].end(), image.pixels);
        unsigned char *data = nullptr;
        size_t size = 0;
        if (!KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image)) return "";
        WriteFile(dir + "/bench_page_" + std::to_string(page) + ".png", data, size);
        delete[] data;
    }
    const std::string xml =
        "<GlyphFont ascent=\"10\" descent=\"2\" height=\"14\"><ImagePlanes>"
        "<Plane id=\"0\" path=\"bench_page_0.png\"/><Plane id=\"1\" path=\"bench_page_1.png\"/>"
        "</ImagePlanes><FontTable>\n" +
        chars + "</FontTable></GlyphFont>\n";
    const std::string path = dir + "/bench_font.xml";
    return WriteFile(path, xml.data(), xml.size()) ? path : "";
}

// Made once and kept to the end of the process: pictures must not outlive the renderer's static lists.
struct Fonts {
    Mire::ImageManager images;
    std::unique_ptr<Mire::MireFont> bitmap, outline;

    Fonts() {
        KText::pageAndOffsetMode = true;
        KText::defaultEncoding = K_TEXT_UTF32;
        std::u16string ascii;
        for (char16_t c = 0x20; c <= 0x7E; ++c)
            ascii += c;
        KTrueText::buildGlyphSet(ascii.c_str());
        Mire::MireFont::SetImageManager(&images);
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("mire-text-bench-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(dir);
        const std::string table = WriteBlockFont(dir);
        bitmap = std::make_unique<Mire::MireFont>(std::wstring(table.begin(), table.end()));
        outline = std::make_unique<Mire::MireFont>(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        outline->SetPixelHeight(11);
        // The page textures are made now, so the files can go.
        bitmap->GetFace();
        outline->GetFace();
        std::filesystem::remove_all(dir);
    }
};

Fonts &TheFonts() {
    static Fonts *fonts = new Fonts();
    return *fonts;
}

void DrawScreen(benchmark::State &state, bool outline) {
    KWindowGL *window = Window();
    if (!window) {
        state.SkipWithError("no OpenGL context with this video driver");
        return;
    }
    Mire::MireFont *font = outline ? TheFonts().outline.get() : TheFonts().bitmap.get();
    KTextFace *face = font->GetFace();
    if (!face) {
        state.SkipWithError("font not made");
        return;
    }
    const std::wstring text = ScreenText();
    std::u16string text16(text.begin(), text.end());
    const void *units = outline ? static_cast<const void *>(text16.c_str()) : text.c_str();
    const float lineHeight = float(font->GetLineHeight());
    std::vector<uint32_t> frame;
    long characters = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        window->setView2D(0, 0, 0, 1, true);
        face->drawMultiline(units, 8, kWidth - 8, 8, 3, 0, lineHeight);
        window->readBackBufferArea(frame);
        characters += long(text.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (seconds > 0) state.counters["chars/s"] = benchmark::Counter(double(characters) / seconds);
}

void BM_BitmapTextScreen(benchmark::State &state) {
    DrawScreen(state, false);
}
void BM_TrueTypeTextScreen(benchmark::State &state) {
    DrawScreen(state, true);
}
BENCHMARK(BM_BitmapTextScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrueTypeTextScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
