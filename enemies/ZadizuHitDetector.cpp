#include "enemies/ZadizuHitDetector.h"

#include "enemies/Zadizu.h"
#include "gameplay/LevelManager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

void ZadizuHitDetector::Start() {
    levelManager = world().FindObjectOfType<LevelManager>();
}

void ZadizuHitDetector::Describe(platform::TypeRegistry& registry) {
    registry.Register<ZadizuHitDetector>("ZadizuHitDetector").Field("levelManager", &ZadizuHitDetector::levelManager);
}

} // namespace game
