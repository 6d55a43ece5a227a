// Fuzz target for the splash list reader: the input is written as a splashes.xml and read.
#include "objects/SplashShowerWidget.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("mire_splashes_fuzz_" + std::to_string(::getpid()) + ".xml"))
                                        .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    Mire::ReadSplashFile(std::wstring(path.begin(), path.end()));
    std::filesystem::remove(path);
    return 0;
}
