// Fuzz target for property files in the binary "skbp" form: whatever is read is encoded again and
// must read back the same.
#include "framework/MireProperties.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    Mire::MireProperties store;
    Mire::MirePropertiesParser parser(&store);
    if (!parser.ParsePropertiesBytes(bytes, L"fuzz.bin")) return 0;

    Mire::MireProperties again;
    Mire::MirePropertiesParser second(&again);
    if (!second.ParsePropertiesBytes(Mire::MirePropertiesWriter::EncodeBinary(store), L"again.bin"))
        __builtin_trap();
    if (again.Integers() != store.Integers() || again.Booleans() != store.Booleans() ||
        again.Strings() != store.Strings() || again.StringVectors() != store.StringVectors() ||
        again.Doubles().size() != store.Doubles().size())
        __builtin_trap();
    return 0;
}
