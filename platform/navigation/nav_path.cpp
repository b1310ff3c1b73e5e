#include "platform/navigation/nav_path.h"

#include <glm/geometric.hpp>

namespace platform {

float NavPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

} // namespace platform
