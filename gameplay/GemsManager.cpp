#include "gameplay/GemsManager.h"

#include "gameplay/GameplayState.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

#include <string>

namespace game {

GemsManager* GemsManager::Instance(platform::World& world) {
    return GameplayState::Of(world).gems.Get();
}

namespace {
// Changing this text makes existing saved totals unreachable, and wallets would start at 0.
constexpr const char* GEMS_KEY = "Gems";
}

void GemsManager::Awake() {
    GameplayState::Of(world()).gems = this;
}

// Reading again after an early AddGems loses nothing when there is a store: with 12 saved,
// AddGems(5) stores 17 and Start reads 17.
void GemsManager::Start() {
    LoadGems();
    UpdateGemsUI();
}

void GemsManager::LoadGems() {
    auto* store = world().Get<platform::SettingsStore>();
    gems = store ? store->GetInt(GEMS_KEY, 0) : 0;
    loaded = true;
}

void GemsManager::AddGems(int amount) {
    // A gem touched before the wallet's first frame must add to the saved total, not replace it.
    if (!loaded) LoadGems();
    if (platform::AudioSource* sound = GemsSound.Get()) sound->Play();
    // A sum beyond the int range stops at the limit instead of overflowing.
    gems = platform::SaturatingAdd(gems, amount);
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(GEMS_KEY, gems);
        (void)store->Save();
    }
    UpdateGemsUI();
}

void GemsManager::UpdateGemsUI() {
    if (platform::Text* label = GemsCounter.Get()) label->SetText("Gems: " + std::to_string(gems));
}

void GemsManager::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<GemsManager>("GemsManager")
        .Property<Ref<GemsManager>>(
            "instance", [](const GemsManager& c) { return GameplayState::Of(c.world()).gems; }, nullptr)
        .Field("gems", &GemsManager::gems)
        .Field("GemsCounter", &GemsManager::GemsCounter)
        .Field("GemsSound", &GemsManager::GemsSound)
        .Method("AddGems", &GemsManager::AddGems)
        .Method("UpdateGemsUI", &GemsManager::UpdateGemsUI);
}

} // namespace game
