// Fuzz target for the resource manifest reader: the input is written as a manifest and parsed into a
// fresh manager, then its groups are unloaded and removed. Files the manifest names (atlases, masks)
// are looked up relative to the working folder like any data file.
#include "framework/MireResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("mire_manifest_fuzz_" + std::to_string(::getpid()) + ".xml"))
                                        .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    Mire::ResourceManager manager;
    manager.ParseResourcesFile(std::wstring(path.begin(), path.end()));
    for (const wchar_t *group : {L"g", L"map", L""})
        manager.RemoveGroup(group);
    manager.UnloadGroup(L"");
    std::filesystem::remove(path);
    return 0;
}
