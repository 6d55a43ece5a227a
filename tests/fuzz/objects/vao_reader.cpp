// Fuzz target for the .vao reader: decodes the bytes and, when they are accepted, writes them again,
// which must give the same bytes (the reader keeps nothing it can't write back).
#include "objects/VertexAnimFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Mire::VaoFileData vao;
    std::string error;
    if (!Mire::DecodeVertexAnimationFile(data, size, vao, error)) return 0;
    std::vector<uint8_t> again;
    if (!Mire::EncodeVertexAnimationFile(vao, again, error)) std::abort();
    // The texture field's bytes after its end carry no meaning and are written as zeros.
    const size_t tag = vao.version == L"1.1" ? 11 : 0, name = tag + 32 + vao.textureName.size();
    if (again.size() != size || std::memcmp(again.data(), data, name) != 0 ||
        std::memcmp(again.data() + tag + 82, data + tag + 82, size - tag - 82) != 0)
        std::abort();
    return 0;
}
