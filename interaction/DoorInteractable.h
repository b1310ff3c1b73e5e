#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Animation;
class AudioClip;
class AudioSource;
class Collider;
class NavMeshObstacle;
class Text;
} // namespace platform

namespace game {

class PlayerDetection;

// An animated door that the player uses through the detector's door button and that Zadizu
// opens by walking into it. It may be locked until a key or the remote control is collected,
// open only once (openOnlyDoor), or be the escape door whose opening ends the level. While it
// is closed its solid collider and navigation obstacle block the way; both are switched off a
// moment (at most 0.15 s) after it starts to open and on again as soon as it starts to close.
// While one of its clips plays, the door ignores every use. A locked door the player tries also
// says what it needs on the HUD's messageLabel for messageSeconds ("Locked: needs the key").
// Times are seconds of game time.
class DoorInteractable : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::Animation> doorAnimation;
    std::string openClipName = "DoorOpen";
    std::string closeClipName;
    std::string lockedClipName;
    bool openOnlyDoor = false;
    bool isOpen = false;
    bool isLocked = false;
    bool requiresKey = false;
    bool requiresRemote = false;
    bool isEscapeDoor = false;
    platform::Ref<platform::Collider> solidDoorCollider;
    platform::Ref<platform::NavMeshObstacle> navMeshObstacle;
    bool autoControlBlocking = true;
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<const platform::AudioClip> openSound;
    std::shared_ptr<const platform::AudioClip> closeSound;
    std::shared_ptr<const platform::AudioClip> lockedSound;
    platform::Ref<platform::Text> messageLabel;
    // Shown when the player tries the door while it is locked; empty: from what it needs.
    std::string lockedMessage;
    float messageSeconds = 2.5f;
    // Kept shut by something outside the door (the store's power is out): every try only says
    // heldShutMessage, whatever the player carries.
    bool heldShut = false;
    std::string heldShutMessage = "Locked";
    bool isPlaying = false;
    float animationEndTime = 0; // seconds since start

    // Longest wait before an opening door stops blocking.
    static constexpr float BLOCKING_RELEASE_DELAY = 0.15f;
    // Length assumed for a clip the door does not have.
    static constexpr float MISSING_CLIP_LENGTH = 0.2f;

    void Awake() override;
    void Update() override;

    void Interact(platform::Ref<PlayerDetection> playerDetection);
    void OpenByZadizu();
    // Whether OpenByZadizu would open the door now (closed, unlocked, no clip playing, animated).
    bool OpensForZadizu() const;

    void OpenDoor();
    void CloseDoor();
    void PlayLockedFeedback();
    // What the door says when tried while locked.
    std::string LockedMessage() const;
    void StartClip(std::string_view name);
    void PlayClip(const std::shared_ptr<const platform::AudioClip>& clip);
    bool HasClip(std::string_view name) const;
    float GetClipLengthSafe(std::string_view name) const;
    void DisableBlockingForOpen();
    void EnableBlockingForClose();
    void ApplyBlockingStateInstant();

private:
    void SetBlocking(bool blocking);
    void HideMessage();
};

} // namespace game
