/*
 * Registers the item's type id as a field that scene files can set.
 */
#include "interaction/RackItemID.h"

#include "interaction/Item.h"
#include "platform/core/reflection.h"

namespace game {

void RackItemID::Describe(platform::TypeRegistry& registry) {
    registry.Register<RackItemID>("RackItemID").Field("itemId", &RackItemID::itemId);
}

} // namespace game
