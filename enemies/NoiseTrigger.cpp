#include "enemies/NoiseTrigger.h"

#include "enemies/Zadizu.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

void NoiseTrigger::OnTriggerEnter(platform::Collider& other) {
    if ((hasTriggered && triggerOnlyOnce) || !other.gameObject().CompareTag(playerTag)) return;
    if (platform::AudioSource* sound = soundSource.Get()) sound->Play();
    if (Zadizu* zadizu = Zadizu::instance.Get()) zadizu->OnSoundHeard(transform().position());
    hasTriggered = true;
}

} // namespace game
