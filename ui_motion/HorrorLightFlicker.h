#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/light.h"

namespace game {

// A light that flickers without end from scene start: it is switched on or off, then waits a
// random time between minTime and maxTime seconds of game time (standing still while paused),
// and again, until its object is deactivated. Without flickerLight it takes the light on its
// own object.
class HorrorLightFlicker : public platform::Component {
public:
    platform::Ref<platform::Light> flickerLight;
    float minTime = 0.05f; // seconds
    float maxTime = 0.5f;  // seconds

    void Start() override;

    static void Describe(platform::TypeRegistry& registry);

private:
    platform::Routine Flicker();
};

} // namespace game
