#include "interaction/CannedSoupEdible.h"

#include "gameplay/GameManager.h"
#include "gameplay/TaskManager.h"
#include "interaction/InteractionState.h"
#include "interaction/Item.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/outline.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"

#include <glm/glm.hpp>

namespace game {

void CannedSoupEdible::Awake() {
    if (uniqueID.empty()) {
        world().log.Warning("Soup can \"" + gameObject().Path() + "\" has no uniqueID; eating it is not saved");
        return;
    }
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    // Matches the 1 that PickItem stores. Two cans with the same uniqueID share this entry, so
    // eating one removes both on the next load.
    if (store && store->GetInt(uniqueID, 0) == 1) {
        // Set before Destroy so that Start and Update do nothing if they still run on this can.
        eaten = true;
        world().Destroy(gameObject());
    }
}

void CannedSoupEdible::Start() {
    if (eaten) return;
    if (!playerCamera) playerCamera = platform::Camera::main(world());
    // The hook is per loaded scene: once the hooked button has gone with its scene, it is free.
    InteractionState& shared = InteractionState::Of(world());
    if (shared.soupButtonHooked && !shared.soupHookedButton) shared.soupButtonHooked = false;
    if (platform::Button* button = pickButton.Get(); button && !shared.soupButtonHooked) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&w = world()] { EatCurrentTarget(w); });
        shared.soupButtonHooked = true;
        shared.soupHookedButton = button;
    }
    HidePickButton();
}

void CannedSoupEdible::Update() {
    if (!eaten && playerCamera) CheckRayHit();
}

void CannedSoupEdible::CheckRayHit() {
    platform::Camera* cam = playerCamera.Get();
    platform::Physics* physics = world().Get<platform::Physics>();
    if (!cam || !physics) return;
    platform::RaycastHit hit;
    const platform::Vec3 forward = cam->transform().forward();
    const float length = glm::length(forward);
    if (length > 0 && physics->Raycast(cam->transform().position(), forward / length, hit, rayDistance) &&
        hit.collider) {
        CannedSoupEdible* can = hit.collider->GetComponentInParent<CannedSoupEdible>();
        if (can && !can->eaten && hit.collider->CompareTag(targetTag)) {
            if (platform::Ref<CannedSoupEdible>& target = InteractionState::Of(world()).soupTarget;
                target.Get() != can) {
                ClearOutline();
                target = can;
                if (platform::Outline* outline = hit.collider->GetComponentInParent<platform::Outline>()) {
                    outline->SetEnabled(true);
                    currentOutline = outline;
                }
            }
            ShowPickButton();
            return;
        }
    }
    if (platform::Ref<CannedSoupEdible>& target = InteractionState::Of(world()).soupTarget; target.Get() == this)
        target.Reset();
    ClearOutline();
    HidePickButton();
}

void CannedSoupEdible::OnPickButtonClicked() {
    if (GameManager::PlayerActionsOff(world())) return;
    EatCurrentTarget(world());
}

void CannedSoupEdible::EatCurrentTarget(platform::World& world) {
    if (CannedSoupEdible* target = InteractionState::Of(world).soupTarget.Get()) target->PickItem();
}

void CannedSoupEdible::PickItem() {
    if (eaten) return; // one can is eaten once, however often the button is pressed this frame
    eaten = true;
    if (!uniqueID.empty()) {
        if (platform::SettingsStore* store = world().Get<platform::SettingsStore>()) {
            store->SetInt(uniqueID, 1);
            (void)store->Save(); // a failed save logs and is retried by the next one
        }
    }
    if (TaskManager* tasks = TaskManager::Instance(world())) tasks->OnCannedSoupPicked();
    if (platform::Ref<CannedSoupEdible>& target = InteractionState::Of(world()).soupTarget; target.Get() == this)
        target.Reset();
    HidePickButton();
    world().Destroy(gameObject());
}

// Called every frame while a can is in view, so the active state is tested first and SetActive
// runs only on a change.
void CannedSoupEdible::ShowPickButton() {
    if (platform::Button* b = pickButton.Get())
        if (!b->gameObject().activeSelf()) b->gameObject().SetActive(true);
}

void CannedSoupEdible::HidePickButton() {
    if (platform::Button* b = pickButton.Get())
        if (b->gameObject().activeSelf()) b->gameObject().SetActive(false);
}

void CannedSoupEdible::ClearOutline() {
    if (platform::Outline* outline = currentOutline.Get()) outline->SetEnabled(false);
    currentOutline.Reset();
}

void CannedSoupEdible::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    using C = CannedSoupEdible;
    registry.Register<C>("CannedSoupEdible")
        .Field("currentOutline", &C::currentOutline)
        .Field("uniqueID", &C::uniqueID)
        .Field("playerCamera", &C::playerCamera)
        .Field("rayDistance", &C::rayDistance)
        .Field("targetTag", &C::targetTag)
        .Field("pickButton", &C::pickButton)
        .Property<Ref<C>>(
            "currentTarget", [](const C& c) { return InteractionState::Of(c.world()).soupTarget; }, nullptr)
        .Property<bool>(
            "isButtonHooked", [](const C& c) { return InteractionState::Of(c.world()).soupButtonHooked; }, nullptr)
        .Method("OnPickButtonClicked", &C::OnPickButtonClicked)
        .Method("PickItem", &C::PickItem)
        .Method("ShowPickButton", &C::ShowPickButton)
        .Method("HidePickButton", &C::HidePickButton)
        .Method("ClearOutline", &C::ClearOutline)
        .Method("CheckRayHit", &C::CheckRayHit);
}

} // namespace game
