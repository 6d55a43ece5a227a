// Fuzz target for the texture atlas reader and collision masks. The first byte chooses the form: even
// reads the rest as an XML atlas, odd as a .btl atlas; the same bytes are then read as a mask file.
#include "framework/MireResourceAtlas.h"
#include "framework/MireResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    static const std::string base =
        (std::filesystem::temp_directory_path() / ("mire_atlas_fuzz_" + std::to_string(getpid()))).string();
    const bool binary = data[0] & 1;
    const std::string file = base + (binary ? ".btl" : ".xml");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data + 1), std::streamsize(size - 1));
    }
    std::vector<Mire::AtlasCell> cells;
    AtlasParser(std::wstring(base.begin(), base.end()) + L".xml", cells, binary);
    std::vector<uint8_t> mask;
    int cols = 0, rows = 0;
    const bool read = Mire::ResourceManager::LoadCollisionMask(file, mask, cols, rows);
    std::filesystem::remove(file);
    if (read && mask.size() != size_t(cols) * size_t(rows)) __builtin_trap();
    return 0;
}
