// A pixel shader object of the software device: it keeps the shader's token stream and is lost with
// the device like every default-pool resource, so renderers can release and recreate shaders around a
// reset. The device draws with its fixed-function stages whichever shader is set. Main thread only.
#pragma once

#include "host/softdevice/SoftResource.h"

#include <vector>

namespace Host {

class SoftPixelShader : public SoftResource {
public:
    SoftPixelShader(std::shared_ptr<SoftDeviceShared> shared, const uint32_t *tokens, size_t count);
    const std::vector<uint32_t> &tokens() const { return tokens_; }

private:
    std::vector<uint32_t> tokens_;
};

} // namespace Host
