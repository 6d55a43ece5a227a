// Fuzz target for the strategy guide reader: the input is written as a guide.xml and read. Every
// picture it keeps must be a plain name of the screens folder, and every contents entry must sit on
// the contents' first page.
#include "hints/StrategicGuide.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mire_guide_fuzz_" + std::to_string(::getpid()) + ".xml"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    Mire::GetGuideContents() = Mire::GuideChapter();
    Mire::LoadStrategicGuide(std::wstring(path.begin(), path.end()));
    for (const Mire::GuideChapter &chapter : Mire::GetGuideChapters())
        for (const Mire::GuidePage &page : chapter.pages)
            for (const Mire::GuidePicture &picture : page.pictures)
                if (!Mire::IsGuidePictureName(picture.source)) std::abort();
    const Mire::GuideChapter &contents = Mire::GetGuideContents();
    for (size_t i = 1; i < contents.pages.size(); ++i)
        if (!contents.pages[i].steps.empty()) std::abort();
    std::filesystem::remove(path);
    return 0;
}
