#pragma once

#include <string_view>

namespace platform {

class GameObject;
class Component;

// Watches what happens in a world, for the runner's trace. Every method has an empty default.
class WorldObserver {
public:
    virtual ~WorldObserver() = default;
    virtual void OnActiveChanged(GameObject&, bool /*value*/) {}
    virtual void OnSpawned(GameObject&) {}
    virtual void OnDestroyed(GameObject&) {}
    virtual void OnTimeScaleChanged(float) {}
    virtual void OnTextChanged(Component& /*text*/, std::string_view /*value*/) {}
    virtual void OnAudio(Component& /*source*/, std::string_view /*op*/, std::string_view /*clip*/) {}
    virtual void OnSceneActivated(std::string_view /*name*/, int /*index*/) {}
};

} // namespace platform
