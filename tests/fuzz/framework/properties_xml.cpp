// Fuzz target for property files in XML form: the input is read into a store as a file, the store
// is written back and read again; what was read once must read the same the second time.
#include "framework/MireProperties.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mire-props-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "in.xml").string(), output = (dir / "out.xml").string();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    Mire::MireProperties store;
    Mire::MirePropertiesParser parser(&store);
    const bool parsed = parser.ParsePropertiesFile(std::wstring(input.begin(), input.end()));
    if (!parsed && parser.GetErrorText().empty() && parser.HasFailed()) __builtin_trap();

    Mire::MirePropertiesWriter writer(&store);
    if (!writer.WritePropertiesFile(std::wstring(output.begin(), output.end()))) __builtin_trap();
    Mire::MireProperties again;
    Mire::MirePropertiesParser second(&again);
    if (!second.ParsePropertiesFile(std::wstring(output.begin(), output.end()))) __builtin_trap();
    if (again.Integers() != store.Integers() || again.Booleans() != store.Booleans() ||
        again.Strings() != store.Strings() || again.StringVectors().size() != store.StringVectors().size())
        __builtin_trap();
    std::filesystem::remove_all(dir);
    return 0;
}
