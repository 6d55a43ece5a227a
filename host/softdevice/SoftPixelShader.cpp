// Pixel shader objects of the software device.
#include "host/softdevice/SoftPixelShader.h"

namespace Host {

SoftPixelShader::SoftPixelShader(std::shared_ptr<SoftDeviceShared> shared, const uint32_t *tokens,
                                 size_t count)
    : SoftResource(std::move(shared), SoftPool::Default, 0), tokens_(tokens, tokens + count) {}

} // namespace Host
