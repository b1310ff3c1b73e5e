#include "interaction/PlayerGemCollector.h"

#include "gameplay/GemsManager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace game {

void PlayerGemCollector::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Gem")) return;
    platform::GameObject& gem = other.gameObject();
    // Several of the player's colliders may touch the same gem in one step: it counts once.
    if (gem.destroyRequested()) return;
    GemsManager* wallet = GemsManager::Instance(world());
    if (!wallet) {
        // Without a wallet the gem stays where it is, so it is not lost.
        world().log.Warning("No gem wallet in the scene; the gem \"" + gem.Path() + "\" is left in place");
        return;
    }
    wallet->AddGems(1);
    world().Destroy(gem);
}

void PlayerGemCollector::Describe(platform::TypeRegistry& registry) {
    registry.Register<PlayerGemCollector>("PlayerGemCollector");
}

} // namespace game
