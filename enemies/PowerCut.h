#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include "platform/core/math.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
class Light;
class MeshRenderer;
} // namespace platform

namespace game {

class DoorInteractable;
class GameManager;
class PlayerDetection;
class Zadizu;

// The store's power cut, the last stretch of the supermarket's way out. Taking the remote trips
// the power: the lamps go out, Zadizu runs faster (speedFactor) but sees less far in the dark
// (sightFactor), and the front door's receiver is dead (the door is held shut with doorMessage).
// The player throws the breakers back on, one after another in the listed order (the others
// answer with orderMessage). The last one starts the generator, whose noise draws her to it. The
// power comes back once the player has stayed hidden for restoreSeconds in all, the lamps
// returning one by one meanwhile; then her speed, her sight and the door are as before and
// showWhenOn (the receiver's lamp) lights up. Nothing of it is saved: the remote is not either,
// so every launch that takes the remote again cuts the power again.
class PowerCut : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    enum State { PowerOn = 0, PowerOut = 1, Restoring = 2, Restored = 3 };

    platform::Ref<GameManager> gameManager; // whose remote trips the power
    platform::Ref<Zadizu> zadizu;
    platform::Ref<PlayerDetection> player;                 // hidden while the power comes back
    platform::Ref<DoorInteractable> door;                  // the front door, dead while the power is out
    std::vector<platform::Ref<DoorInteractable>> breakers; // thrown in this order
    // One per breaker: the one to throw next glows nextLampGlow while the power is out, so it
    // reads from across the dark store; the others keep their own glow.
    std::vector<platform::Ref<platform::MeshRenderer>> breakerLamps;
    platform::Vec3 nextLampGlow{1.0f, 0.8f, 0.1f};
    std::vector<platform::Ref<platform::Light>> lights;       // out while the power is
    std::vector<platform::Ref<platform::MeshRenderer>> glows; // the lamps' tubes: dark while it is
    std::vector<platform::Ref<platform::GameObject>> showWhenOn;
    // Shown one after another while the power comes back, evenly over restoreSeconds (with three,
    // at a quarter, half and three quarters), so the goal line can say how far it has got.
    std::vector<platform::Ref<platform::GameObject>> progressMarks;
    platform::Ref<platform::AudioSource> generatorSound; // plays when the last breaker is thrown
    float speedFactor = 1.2f;
    float sightFactor = 0.6f;
    float restoreSeconds = 30; // of game time spent hidden
    std::string doorMessage = "Locked: the door has no power";
    std::string orderMessage = "Not yet: throw the breakers in turn";
    std::string idleMessage = "The breaker is on";

    int state = PowerOn;
    int nextBreaker = 0;    // index into breakers while the power is out
    float hiddenFor = 0;    // s, while restoring
    float baseRunSpeed = 0; // hers before the cut
    float baseSight = 0;    // her detection radius before the cut, m

    void Start() override;
    void Update() override;
    void Cut();

private:
    void HoldBreakers();
    void Progress();
    bool PlayerHidden() const;
    void Restore();
    void SetLights(bool on);
    std::vector<platform::Vec3> glowColours; // the tubes' own emissive colours
    std::vector<platform::Vec3> lampColours; // the breaker lamps' own emissive colours
};

} // namespace game
