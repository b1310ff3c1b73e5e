#pragma once

#include "platform/core/component.h"

#include <string>

namespace game {

// The type id of an item that can be saved on a rack ("soup_tin", "cereal"): the same for all
// items of one kind and for the template a rack rebuilds them from.
class RackItemID : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::string itemId;
};

} // namespace game
