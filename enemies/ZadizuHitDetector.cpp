#include "enemies/ZadizuHitDetector.h"

#include "gameplay/LevelManager.h"
#include "platform/core/world.h"

namespace game {

void ZadizuHitDetector::Start() {
    levelManager = world().FindObjectOfType<LevelManager>();
}

void ZadizuHitDetector::OnCollisionEnter(const platform::Collision&) {}

} // namespace game
