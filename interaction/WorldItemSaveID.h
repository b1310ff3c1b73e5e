#pragma once

#include "platform/core/component.h"

#include <string>

namespace game {

// A floor item whose removal is remembered across restarts. When it is put on a rack it is
// marked taken under "WorldItemTaken_" + uniqueId; a taken item switches itself off at start.
class WorldItemSaveID : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::string uniqueId;

    void Start() override;

    void MarkTaken();
    std::string TakenKey() const { return "WorldItemTaken_" + uniqueId; }
};

} // namespace game
