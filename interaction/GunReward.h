#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace platform {
class Collider;
class GameObject;
} // namespace platform

namespace game {

// A gun given as a reward: the player (a collider tagged playerTag) walking into its volume may
// be shown an ad first (the gun-ad switches), then gets gunToGive (every other gun switched off)
// at once, whatever the ad does. "GunPicked" = 1 is saved, so every later load of the level
// gives the gun at start and removes the reward.
class GunReward : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static constexpr const char* SAVE_KEY = "GunPicked";

    platform::Ref<platform::GameObject> gunToGive;
    std::vector<platform::Ref<platform::GameObject>> allPlayerGuns;
    std::string playerTag = "Player";
    bool isRewardGiven = false;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void GiveGun();
};

} // namespace game
