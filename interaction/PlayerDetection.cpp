#include "interaction/PlayerDetection.h"

#include "gameplay/GameManager.h"
#include "gameplay/TaskManager.h"
#include "interaction/Bomb.h"
#include "interaction/DoorInteractable.h"
#include "interaction/HideSpot.h"
#include "interaction/Item.h"
#include "interaction/RackSequencePlacer.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/outline.h"
#include "platform/ui/image.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr platform::Color WHITE{1, 1, 1, 1};
constexpr platform::Color GREEN{0, 1, 0, 1};
// Room for the hits of a ray down a full aisle before the buffer has to grow.
constexpr std::size_t HIT_CAPACITY = 64;
// Every layer but "Ignore Raycast" (layer 2).
constexpr std::uint32_t RAY_LAYERS = ~(1u << 2);

// Nearest first. One comparison object for the life of the program.
struct ByDistance {
    bool operator()(const platform::RaycastHit& a, const platform::RaycastHit& b) const {
        return a.distance < b.distance;
    }
};
constexpr ByDistance BY_DISTANCE{};

// Tolerates a widget that is not set, and calls SetActive just when the state differs, since
// Update asks for the same state frame after frame.
void Show(const platform::Ref<platform::GameObject>& widget, bool shown) {
    if (platform::GameObject* o = widget.Get())
        if (o->activeSelf() != shown) o->SetActive(shown);
}

// These tags decide what the ray may offer. HeldIsShelvable excludes the last three by name, so a
// tag added here counts as shelvable unless it is added there as well.
bool IsPickableTag(const platform::GameObject& o) {
    return o.CompareTag("Item") || o.CompareTag("Bomb") || o.CompareTag("Key") || o.CompareTag("remotecontrol");
}

void SetColliderEnabled(platform::GameObject& o, bool on) {
    if (platform::Collider* c = o.GetComponent<platform::Collider>()) c->SetEnabled(on);
}

// Picked objects need not carry an Item; those without one are passed over.
void SetHeldFlag(platform::GameObject& o, bool held) {
    if (Item* item = o.GetComponent<Item>()) item->SetHeldState(held);
}

} // namespace

HideSpot* PlayerDetection::CurrentHideSpot() const {
    return currentHideSpot.Get();
}
platform::Rigidbody* PlayerDetection::HeldItem() const {
    return heldItem.Get();
}

void PlayerDetection::Awake() {
    // hits is a member so that its storage is reused from frame to frame; reserving here spares
    // the first casts from growing it.
    hits.reserve(HIT_CAPACITY);
}

void PlayerDetection::Start() {
    controller = GetComponent<platform::FirstPersonController>();
    playerRb = GetComponent<platform::Rigidbody>();
    // Collects all the gaps into one warning: without a camera and a put button the text reads "is
    // missing: cam putButton".
    std::string missing;
    if (!cam) missing += " cam";
    if (!crosshair) missing += " crosshair";
    if (!pickButton) missing += " pickButton";
    if (!throwButton) missing += " throwButton";
    if (!putButton) missing += " putButton";
    if (!missing.empty())
        world().log.Warning("PlayerDetection on \"" + gameObject().Path() + "\" is missing:" + missing +
                            "; those parts are skipped");
    Show(putButton, false);
    Show(pickButton, false);
    Show(throwButton, false);
    Show(doorButton, false);
    Show(hideButton, false);
    Show(unhideButton, false);
    if (platform::Image* c = crosshair.Get()) c->color = WHITE;
}

void PlayerDetection::Update() {
    if (GameManager::PlayerActionsOff(world())) {
        HideActionButtons();
        Show(unhideButton, false);
        return;
    }
    if (isHidden) {
        Show(pickButton, false);
        Show(throwButton, false);
        Show(putButton, false);
        Show(doorButton, false);
        Show(hideButton, false);
        Show(unhideButton, true);
        if (platform::Image* c = crosshair.Get()) c->color = WHITE;
        ClearOutline();
        return;
    }
    DetectInteractables();
    if (heldItem || nearbyRack) {
        RackSequencePlacer* rack = nearbyRack.Get();
        Show(putButton, heldItem && rack && rack->HasEmptySlot() && HeldIsShelvable());
    }
    Show(hideButton, nearbyHideSpot && !isHidden);
}

// Works by exclusion: whatever is held counts as goods unless its tag is one of these three.
// PutItem repeats this test, so the rule holds even if the button was left showing.
bool PlayerDetection::HeldIsShelvable() const {
    const platform::Rigidbody* held = heldItem.Get();
    if (!held) return false;
    const platform::GameObject& o = held->gameObject();
    return !o.CompareTag("Bomb") && !o.CompareTag("Key") && !o.CompareTag("remotecontrol");
}

// Gives a unit vector for throwing. Without a camera it uses the player's own facing, and a
// zero-length direction becomes +Z so that nothing is divided by zero.
platform::Vec3 PlayerDetection::ViewForward() const {
    const platform::Camera* c = cam.Get();
    const platform::Vec3 forward = c ? c->transform().forward() : transform().forward();
    const float length = glm::length(forward);
    return length > 0 ? forward / length : platform::Vec3{0, 0, 1};
}

void PlayerDetection::DetectInteractables() {
    // Results are cleared before the cast, so a missing camera or physics system leaves nothing
    // detected instead of last frame's finds.
    detectedItem.Reset();
    detectedDoor.Reset();
    canPick = false;
    ClearOutline();

    platform::Camera* c = cam.Get();
    platform::Physics* physics = world().Get<platform::Physics>();
    if (c && physics) {
        const platform::Ray ray = c->ViewportPointToRay({0.5f, 0.5f});
        // Trigger volumes are collected too, but only a door's interaction volume counts (so the
        // door under the crosshair is offered through its open doorway); volumes on the
        // "Ignore Raycast" layer are not seen at all.
        const auto found = physics->RaycastAll(ray.origin, ray.direction, detectRange, RAY_LAYERS,
                                               platform::QueryTriggerInteraction::Collide);
        hits.assign(found.begin(), found.end());
        // The loop below stops at the first item it accepts, which is the nearest one only because
        // the hits are sorted.
        std::sort(hits.begin(), hits.end(), BY_DISTANCE);
        // With full hands items are passed over, but doors are still looked for.
        const bool holding = static_cast<bool>(heldItem);
        for (const platform::RaycastHit& hit : hits) {
            platform::Collider* collider = hit.collider;
            if (!collider) continue;
            // Looks up through the parents, so a collider on a child of the door counts as the
            // door. With hits on a door at 1 m, a tin at 1.5 m and a second door at 2 m, the first
            // door and the tin are recorded, and the loop ends before the second door.
            if (DoorInteractable* door = collider->GetComponentInParent<DoorInteractable>()) {
                detectedDoor = door; // a later door along the ray replaces an earlier one
                continue;
            }
            if (collider->isTrigger) continue;
            platform::GameObject& o = collider->gameObject();
            if (holding || !IsPickableTag(o)) continue;
            platform::Rigidbody* body = o.GetComponent<platform::Rigidbody>();
            // Carrying works through the rigidbody, so a tagged object without one is skipped and
            // the search goes on.
            if (!body) continue;
            detectedItem = body;
            canPick = true;
            if (platform::Outline* outline = o.GetComponent<platform::Outline>()) {
                outline->SetEnabled(true);
                // Remembered so that ClearOutline can switch off this same outline at the start of
                // the next detection.
                currentOutline = outline;
            }
            break;
        }
    }
    if (platform::Image* image = crosshair.Get()) image->color = canPick ? GREEN : WHITE;
    Show(pickButton, canPick);
    Show(doorButton, static_cast<bool>(detectedDoor));
}

void PlayerDetection::PickItem() {
    if (GameManager::PlayerActionsOff(world())) return;
    ClearOutline();
    platform::Rigidbody* body = detectedItem.Get();
    if (!canPick || !body) return;
    platform::GameObject& o = body->gameObject();

    const bool key = o.CompareTag("Key");
    if (key || o.CompareTag("remotecontrol")) {
        if (GameManager* gm = GameManager::Instance(world())) {
            if (key)
                gm->CollectKey();
            else
                gm->CollectRemote();
        }
        o.SetActive(false);
        detectedItem.Reset();
        canPick = false;
        Show(pickButton, false);
        return;
    }

    heldItem = body;
    SetColliderEnabled(o, false);
    SetHeldFlag(o, true);
    if (o.CompareTag("Bomb")) {
        if (Bomb* bomb = o.GetComponent<Bomb>()) bomb->PickUp(holdPosition);
    } else {
        if (platform::GameObject* hold = holdPosition.Get()) {
            o.SetParent(hold, true);
            o.transform().SetLocalPosition({0, 0, 0});
            o.transform().SetLocalRotation(platform::Quat{1, 0, 0, 0});
        }
        body->SetKinematic(true);
    }
    Show(pickButton, false);
    Show(throwButton, true);
    if (platform::Image* image = crosshair.Get()) image->color = WHITE;
    detectedItem.Reset();
    canPick = false;
}

void PlayerDetection::ThrowItem() {
    if (GameManager::PlayerActionsOff(world())) return;
    platform::Rigidbody* body = heldItem.Get();
    if (!body) {
        heldItem.Reset();
        return;
    }
    platform::GameObject& o = body->gameObject();
    SetColliderEnabled(o, true);
    if (o.CompareTag("Bomb")) {
        if (Bomb* bomb = o.GetComponent<Bomb>()) bomb->Throw(ViewForward());
    } else {
        o.SetParent(nullptr, true);
        body->SetKinematic(false);
        body->AddForce(ViewForward() * THROW_IMPULSE, platform::ForceMode::Impulse);
        SetHeldFlag(o, false);
    }
    heldItem.Reset();
    Show(throwButton, false);
    ClearOutline();
}

void PlayerDetection::PutItem() {
    if (GameManager::PlayerActionsOff(world())) return;
    platform::Rigidbody* body = heldItem.Get();
    RackSequencePlacer* rack = nearbyRack.Get();
    if (!body || !rack || !HeldIsShelvable() || !rack->PlaceNext(body)) return;
    SetHeldFlag(body->gameObject(), false);
    if (TaskManager* tasks = TaskManager::Instance(world())) tasks->OnItemPutInRack();
    heldItem.Reset();
    Show(throwButton, false);
    Show(putButton, false);
}

void PlayerDetection::InteractDoor() {
    if (GameManager::PlayerActionsOff(world())) return;
    if (DoorInteractable* door = detectedDoor.Get()) door->Interact(this);
}

// Used both for entering and for leaving a spot. Takes on the target's position and its facing.
void PlayerDetection::MovePlayerTo(platform::GameObject& target) {
    const platform::Vec3 position = target.transform().position();
    const platform::Quat rotation = target.transform().rotation();
    world().Teleport(gameObject(), position, &rotation);
    // The controller keeps its own yaw; it must continue from the new facing, not snap back.
    if (platform::FirstPersonController* fpc = controller.Get()) fpc->yaw = platform::QuatToEuler(rotation).y;
}

void PlayerDetection::HideInSpot() {
    if (GameManager::PlayerActionsOff(world())) return;
    HideSpot* spot = nearbyHideSpot.Get();
    if (!spot || isHidden) return;
    isHidden = true;
    currentHideSpot = spot;
    if (heldItem) ThrowItem();
    platform::GameObject* target = spot->hidePoint.Get();
    if (!target) target = &spot->gameObject();
    if (platform::Rigidbody* body = playerRb.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    MovePlayerTo(*target);
    if (platform::FirstPersonController* fpc = controller.Get()) {
        fpc->playerCanMove = false;
        fpc->cameraCanMove = false;
    }
    Show(hideButton, false);
    Show(unhideButton, true);
    Show(doorButton, false);
}

void PlayerDetection::UnhideFromSpot() {
    if (GameManager::PlayerActionsOff(world())) return;
    LeaveHideSpot();
}

void PlayerDetection::LeaveHideSpot() {
    HideSpot* spot = currentHideSpot.Get();
    if (!isHidden || !spot) {
        // A spot removed while the player was in it must not leave the player hidden for good.
        if (isHidden && !spot) {
            isHidden = false;
            currentHideSpot.Reset();
            if (platform::FirstPersonController* fpc = controller.Get()) fpc->playerCanMove = fpc->cameraCanMove = true;
            Show(unhideButton, false);
        }
        return;
    }
    platform::GameObject* target = spot->exitPoint.Get();
    if (!target) target = &spot->gameObject();
    MovePlayerTo(*target);
    if (platform::FirstPersonController* fpc = controller.Get()) {
        fpc->playerCanMove = true;
        fpc->cameraCanMove = true;
    }
    isHidden = false;
    currentHideSpot.Reset();
    Show(unhideButton, false);
}

void PlayerDetection::ForceExitHide() {
    if (isHidden) LeaveHideSpot();
}

void PlayerDetection::ResetInteractionStateForRespawn() {
    ClearOutline();
    detectedItem.Reset();
    detectedDoor.Reset();
    canPick = false;
    nearbyRack.Reset();
    nearbyHideSpot.Reset();
    if (platform::Rigidbody* body = heldItem.Get()) {
        platform::GameObject& o = body->gameObject();
        o.SetParent(nullptr, true);
        body->SetKinematic(false);
        SetColliderEnabled(o, true);
        SetHeldFlag(o, false);
    }
    heldItem.Reset();
    if (isHidden) LeaveHideSpot();
    HideActionButtons();
    Show(unhideButton, false);
}

void PlayerDetection::HideActionButtons() {
    Show(pickButton, false);
    Show(throwButton, false);
    Show(putButton, false);
    Show(doorButton, false);
    Show(hideButton, false);
    if (platform::Image* image = crosshair.Get()) image->color = WHITE;
    ClearOutline();
}

void PlayerDetection::SetNearbyRack(platform::Ref<RackSequencePlacer> rack) {
    nearbyRack = rack;
}

void PlayerDetection::ClearNearbyRack(platform::Ref<RackSequencePlacer> rack) {
    // Clears the rack only if it is still the current one. With overlapping racks a player may
    // enter A, enter B and then leave A; the late call for A must not wipe out B.
    if (nearbyRack == rack) nearbyRack.Reset();
}

void PlayerDetection::SetNearbyHideSpot(platform::Ref<HideSpot> spot) {
    nearbyHideSpot = spot;
}

void PlayerDetection::ClearNearbyHideSpot(platform::Ref<HideSpot> spot) {
    // Same rule as for racks: leaving one spot does not forget another entered since.
    if (nearbyHideSpot == spot) nearbyHideSpot.Reset();
}

// May be called at any time; with no outline remembered it does nothing.
void PlayerDetection::ClearOutline() {
    if (platform::Outline* outline = currentOutline.Get()) outline->SetEnabled(false);
    currentOutline.Reset();
}

void PlayerDetection::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    using P = PlayerDetection;
    // RegisterDetector in InteractionTypes.cpp holds the same list, so the two have to be changed
    // together. The scratch buffer hits is left out of both.
    registry.Register<P>("PlayerDetection")
        .Field("cam", &P::cam)
        .Field("detectRange", &P::detectRange)
        .Field("holdPosition", &P::holdPosition)
        .Field("heldItem", &P::heldItem)
        .Field("pickButton", &P::pickButton)
        .Field("throwButton", &P::throwButton)
        .Field("crosshair", &P::crosshair)
        .Field("canPick", &P::canPick)
        .Field("detectedItem", &P::detectedItem)
        .Field("putButton", &P::putButton)
        .Field("nearbyRack", &P::nearbyRack)
        .Field("doorButton", &P::doorButton)
        .Field("detectedDoor", &P::detectedDoor)
        .Field("hideButton", &P::hideButton)
        .Field("unhideButton", &P::unhideButton)
        .Field("nearbyHideSpot", &P::nearbyHideSpot)
        .Field("currentHideSpot", &P::currentHideSpot)
        .Field("isHidden", &P::isHidden)
        .Field("currentOutline", &P::currentOutline)
        .Field("controller", &P::controller)
        .Field("playerRb", &P::playerRb)
        .Property<bool>(
            "IsHidden", [](const P& p) { return p.IsHidden(); }, nullptr)
        .Property<Ref<HideSpot>>(
            "CurrentHideSpot", [](const P& p) { return Ref<HideSpot>(p.CurrentHideSpot()); }, nullptr)
        .Property<Ref<platform::Rigidbody>>(
            "HeldItem", [](const P& p) { return Ref<platform::Rigidbody>(p.HeldItem()); }, nullptr)
        .Method("PickItem", &P::PickItem)
        .Method("ThrowItem", &P::ThrowItem)
        .Method("PutItem", &P::PutItem)
        .Method("InteractDoor", &P::InteractDoor)
        .Method("HideInSpot", &P::HideInSpot)
        .Method("UnhideFromSpot", &P::UnhideFromSpot)
        .Method("ForceExitHide", &P::ForceExitHide)
        .Method("ResetInteractionStateForRespawn", &P::ResetInteractionStateForRespawn)
        .Method("SetNearbyRack", &P::SetNearbyRack)
        .Method("ClearNearbyRack", &P::ClearNearbyRack)
        .Method("SetNearbyHideSpot", &P::SetNearbyHideSpot)
        .Method("ClearNearbyHideSpot", &P::ClearNearbyHideSpot)
        .Method("ClearOutline", &P::ClearOutline)
        .Method("DetectInteractables", &P::DetectInteractables);
}

} // namespace game
