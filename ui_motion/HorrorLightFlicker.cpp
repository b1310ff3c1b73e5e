/*
 * Toggles a light at random intervals through one endless routine that Start launches after
 * settling which light to use.
 */
#include "ui_motion/HorrorLightFlicker.h"

#include "platform/core/world.h"

#include <algorithm>

namespace game {

void HorrorLightFlicker::Start() {
    if (!flickerLight) flickerLight = GetComponent<platform::Light>();
    StartRoutine(Flicker());
}

platform::Routine HorrorLightFlicker::Flicker() {
    for (;;) {
        // The reference is resolved again on each pass, so without a light the toggle is skipped
        // while the loop keeps waiting.
        if (platform::Light* light = flickerLight.Get()) light->SetEnabled(!light->enabled());
        // A range given the wrong way round still waits inside it.
        const float low = std::min(minTime, maxTime), high = std::max(minTime, maxTime);
        // Both limits are read anew each pass; minTime 0.5 with maxTime 0.05 still draws from 0.05
        // to 0.5.
        co_await platform::WaitSeconds(world().effectsRandom.Range(low, high));
    }
}

void HorrorLightFlicker::Describe(platform::TypeRegistry& registry) {
    using H = HorrorLightFlicker;
    registry.Register<H>("HorrorLightFlicker")
        .Field("flickerLight", &H::flickerLight)
        .Field("minTime", &H::minTime)
        .Field("maxTime", &H::maxTime);
}

} // namespace game
