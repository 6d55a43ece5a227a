// Loading and unloading one resource group: a generated tree of 32 pictures (PNG, 128 x 128, some
// sharing a file under other variants, some with an alpha picture) and 16 sounds, named by one
// resources.xml. Each iteration loads the group, unloads it and purges the image cache, so every
// picture is decoded and uploaded again.
#include "framework/MireResourceManager.h"
#include "media/KSound.h"
#include "media/MireImageCache.h"
#include "media/MireSoundManager.h"
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Of the 32 pictures, 24 get a file of their own and 8 reuse a neighbour's; kSide is both width
// and height in pixels.
const int kPictures = 32, kSounds = 16, kSide = 128;

// Makes the parent folders first, since an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return.
void WriteBytes(const std::filesystem::path &path, const void *data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char *>(data), std::streamsize(size));
}

void WritePng(const std::filesystem::path &path, int seed) {
    KImage image;
    image.adopt(kSide, kSide, true, KImage::allocPixels(kSide, kSide));
    // The product wraps modulo 2^32 and scatters the bits, so the picture is noise, and the seed
    // makes each file differ. The OR fills the top byte: i = 1 with seed 0 gives 0x9E3779B1,
    // stored as 0xFF3779B1.
    for (int i = 0; i < kSide * kSide; ++i)
        image.pixels[i] = uint32_t(i * 2654435761u + uint32_t(seed)) | 0xFF000000u;
    unsigned char *data = nullptr;
    size_t size = 0;
    // The encoder allocates the buffer and this function frees it; if encoding fails no file is
    // written, and delete[] on a null pointer does nothing.
    if (KImage::encodeToMemory(KImageFormat(3), &data, &size, &image)) WriteBytes(path, data, size);
    delete[] data;
}

void WriteWav(const std::filesystem::path &path, int frames) {
    std::string out = "RIFF";
    // Writes the low byte first, as RIFF requires, whatever the byte order of the machine.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xff);
    };
    // The RIFF size leaves out the first 8 bytes of the file: 4410 frames make 8820 data bytes, so
    // 8856 is stored for a file of 8864.
    put32(uint32_t(36 + frames * 2));
    out += "WAVEfmt ";
    put32(16);
    // PCM, one channel. The explicit length of 4 keeps the zero bytes, which would otherwise end
    // the string early.
    out += std::string("\x01\x00\x01\x00", 4);
    put32(44100);
    // Bytes per second: 44100 frames of one 16-bit channel, 2 bytes each.
    put32(88200);
    out += std::string("\x02\x00\x10\x00", 4);
    out += "data";
    put32(uint32_t(frames * 2));
    // A rising pattern whose high byte stays at or below 0x3f, so no sample is negative: i = 300
    // gives bytes 44 and 37, the value 9516.
    for (int i = 0; i < frames; ++i) {
        out += char(i & 0xff);
        out += char((i >> 3) & 0x3f);
    }
    WriteBytes(path, out.data(), out.size());
}

// The tree, made once in a temporary folder that becomes the working folder.
std::filesystem::path MakeTree(const std::filesystem::path &root) {
    // The folder must exist before it can become the working folder, and the benchmark later opens
    // its manifest by a relative path.
    std::filesystem::create_directories(root);
    std::filesystem::current_path(root);
    std::string manifest =
        "<ResourceManifest>\n<Resources id=\"Scene\">\n<SetDefaults path=\"Res\" idprefix=\"B_\"/>\n";
    for (int i = 0; i < kPictures; ++i) {
        // Every fourth picture shares the file of the one before it under another variant.
        const int file = (i % 4 == 3) ? i - 1 : i;
        // Picture 3 takes file 2, so no p3.png is written and its entry names p2.png with variant
        // 3.
        if (file == i) WritePng(root / "res" / "pictures" / ("p" + std::to_string(i) + ".png"), i);
        // The variant is the picture's own number, so entries that share a file still differ. Only
        // picture 0 has both the alpha picture and the rotation, as 35 is out of range.
        manifest += "<Image id=\"p" + std::to_string(i) + "\" path=\"pictures/p" + std::to_string(file) +
                    ".png\" variant=\"" + std::to_string(i) + "\"" +
                    (i % 5 == 0 ? " alphaimage=\"res/alpha.png\"" : "") +
                    (i % 7 == 0 ? " rotation=\"90\"" : "") + "/>\n";
    }
    WritePng(root / "res" / "alpha.png", 99);
    for (int i = 0; i < kSounds; ++i) {
        WriteWav(root / "res" / "sounds" / ("s" + std::to_string(i) + ".wav"), 4410);
        manifest +=
            "<Sound id=\"s" + std::to_string(i) + "\" path=\"sounds/s" + std::to_string(i) + ".wav\"/>\n";
    }
    manifest += "</Resources>\n</ResourceManifest>\n";
    WriteBytes(root / "res" / "resources.xml", manifest.data(), manifest.size());
    return root;
}

// The library may call this function several times while it settles the iteration count, so the
// tree and the window are static and made once.
void BM_LoadAndUnloadGroup(benchmark::State &state) {
    // Made at the first run, removed when the program ends.
    static const struct Tree {
        // Members are initialised in the order declared, so the old working folder is read before
        // MakeTree changes it.
        std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::path root = MakeTree(std::filesystem::temp_directory_path() /
                                              ("mire_resource_bench_" + std::to_string(::getpid())));
        // Leaves the tree before deleting it; the error_code overloads keep the destructor from
        // throwing.
        ~Tree() {
            std::error_code error;
            std::filesystem::current_path(previous, error);
            std::filesystem::remove_all(root, error);
        }
    } tree;
    // A failed attempt is remembered as null too, so later calls skip at once instead of trying
    // again.
    static KWindow *window = [] {
        KWindow *w = KFactory::createKWindow(K_OPENGL);
        if (w && w->createWindowAndDevice(64, 64, 32, true, "bench")) return w;
        delete w;
        return static_cast<KWindow *>(nullptr);
    }();
    if (!window) {
        state.SkipWithError("no OpenGL context with this video driver");
        return;
    }
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    setup.refillThread = false;
    KSound::configure(setup);
    {
        // Declared first so that it outlives the resource manager, which is given its address.
        Mire::ImageManager images;
        auto sounds = std::make_unique<Mire::SoundManager>();
        auto manager = std::make_unique<Mire::ResourceManager>();
        manager->SetImageManager(&images);
        manager->SetSoundManager(sounds.get());
        if (!manager->ParseResourcesFile(L"Res/resources.xml")) {
            state.SkipWithError("manifest failed");
            return;
        }
        for (auto _ : state) {
            // SkipWithError does not leave the loop by itself, hence the break.
            if (!manager->LoadGroup(L"scene")) {
                state.SkipWithError("group load failed");
                break;
            }
            manager->UnloadGroup(L"scene");
            images.PurgeImages(false);
        }
        state.counters["items"] = kPictures + kSounds;
        // The manager goes before the sound manager it points to, and both before KSound is shut
        // down.
        manager.reset();
        sounds.reset();
    }
    KSound::shutdown();
    KSound::configure(KSoundSetup());
}
BENCHMARK(BM_LoadAndUnloadGroup)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
