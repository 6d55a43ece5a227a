// Fuzz target for player files: the input is loaded as a profile, its check value computed, and the
// profile saved and loaded again; integers, booleans and strings must survive the second trip
// unchanged and the file must match its own check value.
#include "framework/MireProfile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mire-profile-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "User_0.xml").string(), output = (dir / "again.xml").string();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    Mire::Profile *profile = Mire::Profile::GetInstance();
    if (profile->LoadFromFile(std::wstring(input.begin(), input.end()))) {
        profile->StoreChecksum();
        const auto integers = profile->Integers();
        const auto bools = profile->Bools();
        const auto strings = profile->Strings();
        if (!profile->SaveToFile(std::wstring(output.begin(), output.end()))) __builtin_trap();
        if (!profile->LoadFromFile(std::wstring(output.begin(), output.end()))) __builtin_trap();
        if (profile->Integers() != integers || profile->Bools() != bools || profile->Strings() != strings)
            __builtin_trap();
        if (!profile->HasValidChecksum()) __builtin_trap();
    }
    std::filesystem::remove_all(dir);
    return 0;
}
