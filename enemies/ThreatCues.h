#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace platform {
class AudioSource;
class GameObject;
} // namespace platform

namespace game {

class Zadizu;

// What the player hears of Zadizu before she can catch them. Her steps (while she moves) and her
// breath swell as she comes nearer, on top of the fall-off with distance and walls that the audio
// system already gives the two sources on her; a sting marks the moment her chase starts and
// another the moment her attack starts; a heartbeat beats while the player is within her sight
// radius (plus heartbeatMargin), quicker the closer she is, and also whenever the gap between them
// is closing fast enough to shut to her catch distance within warningSeconds (a player running
// into her hears it in time). With captions on, her steps
// and her chase are also captioned with their direction. Sits on the player; follows the level's
// current Zadizu (Zadizu::Instance) unless one is set. Distances in metres.
class ThreatCues : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<Zadizu> zadizu; // unset: the world's current Zadizu
    // Her two looping sources, children of her object by these names (each night's Zadizu has
    // her own).
    std::string stepsChild = "Steps";
    std::string breathChild = "Breath";
    platform::Ref<platform::AudioSource> chaseSting;
    platform::Ref<platform::AudioSource> attackSting;
    platform::Ref<platform::AudioSource> heartbeat; // looping, flat
    float hearingDistance = 18.0f;                  // m: steps and breath silent beyond
    float farVolume = 0.35f;                        // at hearingDistance
    float nearVolume = 1.0f;                        // at her side
    float heartbeatMargin = 4.0f;                   // m beyond her sight radius
    float warningSeconds = 2.5f;                    // s before the gap would close to her catch distance
    float captionInterval = 4.0f;                   // s between two captions of her steps
    // Read by the soak and the tests: the last frame's state.
    float distanceToHer = 0; // m, horizontal
    float closingSpeed = 0;  // m/s the gap shrinks by, smoothed
    bool heartbeatOn = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Zadizu* Target() const;
    void Silence();

    bool wasChasing = false;
    bool wasAttacking = false;
    bool stepsInRange = false;
    float nextStepsCaption = 0; // game time, s
    float heartbeatUntil = 0;   // game time, s: kept on a moment after a fast approach
    bool hadDistance = false;
    platform::Ref<Zadizu> followed;
    platform::Ref<platform::AudioSource> steps;
    platform::Ref<platform::AudioSource> breath;
};

} // namespace game
