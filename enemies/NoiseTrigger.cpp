#include "enemies/NoiseTrigger.h"

#include "enemies/Zadizu.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"

namespace game {

void NoiseTrigger::OnTriggerEnter(platform::Collider& other) {
    if ((hasTriggered && triggerOnlyOnce) || !other.gameObject().CompareTag(playerTag)) return;
    if (platform::AudioSource* sound = soundSource.Get()) sound->Play();
    if (Zadizu* zadizu = Zadizu::Instance(world())) zadizu->OnSoundHeard(transform().position());
    hasTriggered = true;
}

void NoiseTrigger::Describe(platform::TypeRegistry& registry) {
    registry.Register<NoiseTrigger>("NoiseTrigger")
        .Field("playerTag", &NoiseTrigger::playerTag)
        .Field("soundSource", &NoiseTrigger::soundSource)
        .Field("triggerOnlyOnce", &NoiseTrigger::triggerOnlyOnce)
        .Field("hasTriggered", &NoiseTrigger::hasTriggered);
}

} // namespace game
