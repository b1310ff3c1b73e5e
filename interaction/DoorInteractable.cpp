#include "interaction/DoorInteractable.h"

#include "gameplay/GameManager.h"
#include "gameplay/SoundCaptions.h"
#include "interaction/PlayerDetection.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <vector>

namespace game {

void DoorInteractable::Awake() {
    if (!doorAnimation) doorAnimation = GetComponentInChildren<platform::Animation>(true);
    if (!audioSource) audioSource = GetComponentInChildren<platform::AudioSource>(true);
    if (!solidDoorCollider) {
        // A trigger collider does not stop anyone, so the first collider that is not a trigger is
        // taken as the solid part of the door. Inactive children are searched too.
        std::vector<platform::Collider*> colliders;
        gameObject().GetComponentsInChildren(colliders, true);
        for (platform::Collider* c : colliders)
            if (!c->isTrigger) {
                solidDoorCollider = c;
                break;
            }
    }
    if (!navMeshObstacle) navMeshObstacle = GetComponentInChildren<platform::NavMeshObstacle>(true);
    // The scene may set the door open from the start, so the blocking is matched to isOpen before
    // anyone uses it.
    ApplyBlockingStateInstant();
}

void DoorInteractable::Update() {
    if (isPlaying && world().time().time() >= animationEndTime) {
        isPlaying = false;
        // The end of any clip settles the blocking from isOpen. After the locked clip on a closed
        // door this just sets it to blocking again.
        ApplyBlockingStateInstant();
    }
}

void DoorInteractable::Interact(platform::Ref<PlayerDetection>) {
    if (!doorAnimation || isPlaying) return;
    if (heldShut) {
        PlayLockedFeedback();
        return;
    }
    if (isLocked) {
        GameManager* gm = GameManager::Instance(world());
        if (!gm) {
            PlayLockedFeedback();
            return;
        }
        const bool qualifies = (requiresKey && gm->hasKey) || (requiresRemote && gm->hasRemote);
        if ((requiresKey || requiresRemote) && !qualifies) {
            PlayLockedFeedback();
            return;
        }
        isLocked = false; // for good: keys and remotes are not used up
    }
    if (openOnlyDoor) {
        if (!isOpen) OpenDoor();
        return;
    }
    if (isOpen)
        CloseDoor();
    else
        OpenDoor();
}

bool DoorInteractable::OpensForZadizu() const {
    return doorAnimation && !isPlaying && !isLocked && !isOpen;
}

void DoorInteractable::OpenByZadizu() {
    if (!OpensForZadizu()) return;
    OpenDoor();
}

void DoorInteractable::OpenDoor() {
    if (!doorAnimation) return;
    isOpen = true;
    StartClip(openClipName);
    PlayClip(openSound);
    SoundCaptions::Report(world(), "A door opening", transform().position());
    if (autoControlBlocking) {
        CancelInvoke("DisableBlockingForOpen");
        Invoke("DisableBlockingForOpen", std::min(GetClipLengthSafe(openClipName), BLOCKING_RELEASE_DELAY),
               [this] { DisableBlockingForOpen(); });
    }
    if (isEscapeDoor)
        if (GameManager* gm = GameManager::Instance(world())) gm->PlayerEscaped();
}

void DoorInteractable::CloseDoor() {
    if (!doorAnimation || closeClipName.empty()) return;
    // A close right after an open must not be undone by the open's pending release.
    CancelInvoke("DisableBlockingForOpen");
    if (autoControlBlocking) EnableBlockingForClose();
    isOpen = false;
    StartClip(closeClipName);
    PlayClip(closeSound);
    SoundCaptions::Report(world(), "A door closing", transform().position());
}

void DoorInteractable::PlayLockedFeedback() {
    if (!lockedClipName.empty() && HasClip(lockedClipName)) StartClip(lockedClipName);
    PlayClip(lockedSound);
    if (platform::Text* label = messageLabel.Get()) {
        label->SetText(LockedMessage());
        label->gameObject().SetActive(true);
        CancelInvoke("HideMessage");
        Invoke("HideMessage", messageSeconds, [this] { HideMessage(); });
    }
}

std::string DoorInteractable::LockedMessage() const {
    if (heldShut) return heldShutMessage;
    if (!lockedMessage.empty()) return lockedMessage;
    if (requiresKey && requiresRemote) return "Locked: needs the key or the remote";
    if (requiresKey) return "Locked: needs the key";
    if (requiresRemote) return "Locked: needs the remote";
    return "Locked";
}

void DoorInteractable::HideMessage() {
    // The label is shared by every door: only this door's message is taken down.
    if (platform::Text* label = messageLabel.Get(); label && label->text() == LockedMessage())
        label->gameObject().SetActive(false);
}

void DoorInteractable::StartClip(std::string_view name) {
    platform::Animation* animation = doorAnimation.Get();
    if (!HasClip(name) || !animation) {
        // The door still changes state, only without animation and without blocking use.
        if (animation && !name.empty())
            world().log.Warning("Door \"" + gameObject().Path() + "\" has no clip named \"" + std::string(name) + "\"");
        isPlaying = false;
        return;
    }
    animation->Stop();
    animation->Play(name);
    isPlaying = true;
    // A 1.5 s clip started at 12 s keeps isPlaying set until the first Update at 13.5 s or later.
    animationEndTime = world().time().time() + GetClipLengthSafe(name);
}

void DoorInteractable::PlayClip(const std::shared_ptr<const platform::AudioClip>& clip) {
    platform::AudioSource* source = audioSource.Get();
    if (source && clip) source->PlayOneShot(clip);
}

bool DoorInteractable::HasClip(std::string_view name) const {
    const platform::Animation* animation = doorAnimation.Get();
    return animation && !name.empty() && animation->GetClip(name) != nullptr;
}

// Gives a usable length in every case, so callers need no check of their own: no animation, an
// empty name and an unknown clip all count as 0.2 s.
float DoorInteractable::GetClipLengthSafe(std::string_view name) const {
    const platform::Animation* animation = doorAnimation.Get();
    if (!animation || name.empty()) return MISSING_CLIP_LENGTH;
    return animation->ClipLength(name).value_or(MISSING_CLIP_LENGTH);
}

void DoorInteractable::DisableBlockingForOpen() {
    if (autoControlBlocking) SetBlocking(false);
}

void DoorInteractable::EnableBlockingForClose() {
    if (autoControlBlocking) SetBlocking(true);
}

void DoorInteractable::ApplyBlockingStateInstant() {
    if (autoControlBlocking) SetBlocking(!isOpen);
}

// The collider and the obstacle are switched together, so that physics and navigation agree on
// whether the way is free. A door may have only one of them, or neither.
void DoorInteractable::SetBlocking(bool blocking) {
    if (platform::Collider* c = solidDoorCollider.Get()) c->SetEnabled(blocking);
    if (platform::NavMeshObstacle* o = navMeshObstacle.Get()) o->SetEnabled(blocking);
}

void DoorInteractable::Describe(platform::TypeRegistry& registry) {
    using D = DoorInteractable;
    registry.Register<D>("DoorInteractable")
        .Field("doorAnimation", &D::doorAnimation)
        .Field("openClipName", &D::openClipName)
        .Field("closeClipName", &D::closeClipName)
        .Field("lockedClipName", &D::lockedClipName)
        .Field("openOnlyDoor", &D::openOnlyDoor)
        .Field("isOpen", &D::isOpen)
        .Field("isLocked", &D::isLocked)
        .Field("requiresKey", &D::requiresKey)
        .Field("requiresRemote", &D::requiresRemote)
        .Field("isEscapeDoor", &D::isEscapeDoor)
        .Field("solidDoorCollider", &D::solidDoorCollider)
        .Field("navMeshObstacle", &D::navMeshObstacle)
        .Field("autoControlBlocking", &D::autoControlBlocking)
        .Field("audioSource", &D::audioSource)
        .Field("openSound", &D::openSound)
        .Field("closeSound", &D::closeSound)
        .Field("lockedSound", &D::lockedSound)
        .Field("messageLabel", &D::messageLabel)
        .Field("lockedMessage", &D::lockedMessage)
        .Field("messageSeconds", &D::messageSeconds)
        .Field("heldShut", &D::heldShut)
        .Field("heldShutMessage", &D::heldShutMessage)
        .Field("isPlaying", &D::isPlaying)
        .Field("animationEndTime", &D::animationEndTime)
        .Method("Interact", &D::Interact)
        .Method("OpenByZadizu", &D::OpenByZadizu)
        .Method("OpenDoor", &D::OpenDoor)
        .Method("CloseDoor", &D::CloseDoor)
        .Method("PlayLockedFeedback", &D::PlayLockedFeedback)
        .MethodJson("StartClip", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        if (!j.is_string()) return platform::MakeError("expected a clip name");
                        d.StartClip(j.get<std::string>());
                        return {};
                    })
        .MethodJson("HasClip", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        if (!j.is_string()) return platform::MakeError("expected a clip name");
                        (void)d.HasClip(j.get<std::string>());
                        return {};
                    })
        .MethodJson("GetClipLengthSafe", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        if (!j.is_string()) return platform::MakeError("expected a clip name");
                        (void)d.GetClipLengthSafe(j.get<std::string>());
                        return {};
                    })
        .MethodJson("PlayClip", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        // The door's own sounds by field name: "openSound", "closeSound", "lockedSound".
                        if (!j.is_string()) return platform::MakeError("expected a sound field name");
                        const std::string which = j.get<std::string>();
                        if (which == "openSound")
                            d.PlayClip(d.openSound);
                        else if (which == "closeSound")
                            d.PlayClip(d.closeSound);
                        else if (which == "lockedSound")
                            d.PlayClip(d.lockedSound);
                        else
                            return platform::MakeError("unknown sound \"" + which + "\"");
                        return {};
                    })
        .Method("DisableBlockingForOpen", &D::DisableBlockingForOpen)
        .Method("EnableBlockingForClose", &D::EnableBlockingForClose)
        .Method("ApplyBlockingStateInstant", &D::ApplyBlockingStateInstant);
}

} // namespace game
