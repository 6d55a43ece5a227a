/*
 * Copies the shader's function; a null or empty one leaves function_ empty.
 */
#include "platform/KPixelShader.h"

KPixelShader::KPixelShader(const uint32_t *function, size_t count) {
    if (function && count) function_.assign(function, function + count);
}
