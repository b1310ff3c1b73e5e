#include "platform/render/gl/particle_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

PixelImage ParticleTexture(int size) {
    PixelImage out;
    out.Resize(size, size);
    const float fn = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / fn * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / fn * 2 - 1;
            float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            float a = (1 - r * r) * (1 - r * r);
            std::uint8_t* p = out.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return out;
}

} // namespace platform
