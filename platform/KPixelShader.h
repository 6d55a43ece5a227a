// A pixel shader of the engine layer: a renderer-specific shader object selected on the window with
// setPixelShader and fed constants with setPixelShaderConstant. Each renderer's shader class keeps its
// live shaders in a class-wide list so that the Direct3D windows can release the device objects before
// a reset and create them again after it. Nothing in the engine makes one; owners create and delete
// them. Main thread only.
#pragma once

#include "platform/KObjectListable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KPixelShader : public KObjectListable {
public:
    // The compiled function (token stream) the device shader is made from.
    KPixelShader(const uint32_t *function, size_t count);
    ~KPixelShader() override = default;

    const std::vector<uint32_t> &getFunction() const { return function_; }

protected:
    std::vector<uint32_t> function_;
};
