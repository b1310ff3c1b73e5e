#pragma once

#include "platform/render/pixel_image.h"

namespace platform {

// The soft round dot the renderer draws particles with: white, its alpha falling off smoothly
// from the centre to nothing at the edge. size x size pixels.
PixelImage ParticleTexture(int size = 256);

} // namespace platform
