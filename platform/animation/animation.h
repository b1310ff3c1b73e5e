#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Plays named clips of keyframed local transforms on its object and its descendants. One clip
// plays at a time; CrossFade blends from the current pose into the next clip. Time is scaled
// game time. A name that is not one of its clips logs a warning and plays nothing.
class Animation : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    std::vector<AnimationClip> clips;
    bool playAutomatically = false;
    // The clip Play() without a name plays (default: the first clip).
    std::string clip;

    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing != nullptr; }
    const AnimationClip* GetClip(std::string_view name) const;
    // Length in seconds of the named clip, or nullopt.
    std::optional<float> ClipLength(std::string_view name) const;
    // Seconds into the clip that is playing.
    float time() const { return elapsed; }

    void Start() override;
    void OnDisable() override;

    // Advanced by the animation system.
    void Advance(float dt);

private:
    struct Target {
        Transform* transform = nullptr;
        AnimationCurve::Property property{};
        const AnimationCurve* curve = nullptr;
        Vec3 from{0, 0, 0}; // pose when the cross-fade started
    };
    void Begin(const AnimationClip& c, float fade);
    void Apply(float weight);

    const AnimationClip* playing = nullptr;
    float elapsed = 0;
    float fadeLength = 0;
    std::vector<Target> targets;
};

// Advances every playing Animation each frame (after routines, before LateUpdate).
class AnimationSystem : public WorldService {
public:
    explicit AnimationSystem(World& w) : world(w) {}
    void Add(Animation& a);
    void Remove(Animation& a);
    void Animate(float dt, float unscaledDt) override;

private:
    World& world;
    std::vector<Animation*> active;
    std::vector<Animation*> stepping;
};

} // namespace platform
