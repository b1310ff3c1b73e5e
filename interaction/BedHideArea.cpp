#include "interaction/BedHideArea.h"

#include "gameplay/GameManager.h"
#include "interaction/InteractionState.h"
#include "interaction/PlayerRootMarker.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool visible) {
    if (platform::GameObject* o = object.Get()) o->SetActive(visible);
}

void SetScaleY(platform::GameObject& object, float y) {
    platform::Vec3 scale = object.transform().localScale();
    scale.y = y;
    object.transform().SetLocalScale(scale);
}

} // namespace

void BedHideArea::Start() {
    Show(hideButton, false);
    Show(unhideButton, false);
}

void BedHideArea::OnTriggerEnter(platform::Collider& other) {
    if (!gameObject().CompareTag(requiredTriggerTag)) return;
    const PlayerRootMarker* marker = other.GetComponentInParent<PlayerRootMarker>();
    if (!marker) return;
    platform::GameObject& root = marker->gameObject();
    currentPlayer = &root;
    if (!firstPersonController) firstPersonController = root.GetComponent<platform::FirstPersonController>();
    if (!playerRb) playerRb = root.GetComponent<platform::Rigidbody>();
    playerInside = true;
    InteractionState::Of(world()).activeBedArea = this;
    if (!isHidden) Show(hideButton, true);
}

void BedHideArea::OnTriggerExit(platform::Collider& other) {
    const PlayerRootMarker* marker = other.GetComponentInParent<PlayerRootMarker>();
    if (!marker || !currentPlayer || &marker->gameObject() != currentPlayer.Get()) return;
    playerInside = false;
    if (isHidden) return;
    Show(hideButton, false);
    Show(unhideButton, false);
}

void BedHideArea::HidePlayer() {
    if (GameManager::PlayerActionsOff(world())) return;
    if (InteractionState::Of(world()).activeBedArea.Get() != this || !playerInside || !currentPlayer || isHidden)
        return;
    platform::GameObject* point = hidePoint.Get();
    if (!point || !exitPoint) {
        // Hiding without a way back out would trap the player under the bed.
        if (!warnedMissingPoints)
            world().log.Warning("BedHideArea \"" + gameObject().name() + "\": hidePoint and exitPoint must be set");
        warnedMissingPoints = true;
        return;
    }
    platform::GameObject& p = *currentPlayer;
    isHidden = true;
    if (platform::Rigidbody* body = playerRb.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetKinematic(true);
    }
    const platform::Quat facing = point->transform().rotation();
    world().Teleport(p, point->transform().position(), &facing);
    SetScaleY(p, hideScaleY);
    if (platform::FirstPersonController* controller = firstPersonController.Get()) {
        controller->playerCanMove = false;
        controller->cameraCanMove = true;
    }
    Show(joystickRoot, false);
    Show(movementControlsRoot, false);
    Show(hideButton, false);
    Show(unhideButton, true);
}

void BedHideArea::UnhidePlayer() {
    if (GameManager::PlayerActionsOff(world())) return;
    if (!isHidden || !currentPlayer) return;
    platform::GameObject& p = *currentPlayer;
    if (platform::GameObject* point = exitPoint.Get()) {
        const platform::Quat facing = point->transform().rotation();
        world().Teleport(p, point->transform().position(), &facing);
    }
    SetScaleY(p, normalScaleY);
    if (platform::Rigidbody* body = playerRb.Get()) {
        body->SetKinematic(false);
        body->SetVelocity({0, 0, 0});
    }
    if (platform::FirstPersonController* controller = firstPersonController.Get()) {
        controller->playerCanMove = true;
        controller->cameraCanMove = true;
    }
    Show(joystickRoot, true);
    Show(movementControlsRoot, true);
    isHidden = false;
    Show(unhideButton, false);
    if (playerInside) Show(hideButton, true);
}

void BedHideArea::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    using B = BedHideArea;
    registry.Register<B>("BedHideArea")
        .Property<Ref<B>>(
            "currentActiveArea", [](const B& b) { return InteractionState::Of(b.world()).activeBedArea; }, nullptr)
        .Field("hidePoint", &B::hidePoint)
        .Field("exitPoint", &B::exitPoint)
        .Field("hideButton", &B::hideButton)
        .Field("unhideButton", &B::unhideButton)
        .Field("joystickRoot", &B::joystickRoot)
        .Field("movementControlsRoot", &B::movementControlsRoot)
        .Field("firstPersonController", &B::firstPersonController)
        .Field("playerRb", &B::playerRb)
        .Field("hideScaleY", &B::hideScaleY)
        .Field("normalScaleY", &B::normalScaleY)
        .Field("requiredTriggerTag", &B::requiredTriggerTag)
        .Field("currentPlayer", &B::currentPlayer)
        .Field("playerInside", &B::playerInside)
        .Field("isHidden", &B::isHidden)
        .Property<bool>(
            "IsPlayerHidden", [](const B& b) { return b.IsPlayerHidden(); }, nullptr)
        .Method("HidePlayer", &B::HidePlayer)
        .Method("UnhidePlayer", &B::UnhidePlayer);
}

} // namespace game
