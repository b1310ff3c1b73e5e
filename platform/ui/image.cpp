#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::SetFillAmount(float value) {
    fill = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace platform
