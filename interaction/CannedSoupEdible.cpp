#include "interaction/CannedSoupEdible.h"

#include "gameplay/GameManager.h"
#include "gameplay/TaskManager.h"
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

platform::Ref<CannedSoupEdible> CannedSoupEdible::currentTarget;
bool CannedSoupEdible::isButtonHooked = false;
platform::Ref<platform::Button> CannedSoupEdible::hookedButton;

void CannedSoupEdible::Awake() {
    if (uniqueID.empty()) {
        world().log.Warning("Soup can \"" + gameObject().Path() + "\" has no uniqueID; eating it is not saved");
        return;
    }
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    if (store && store->GetInt(uniqueID, 0) == 1) {
        eaten = true;
        world().Destroy(gameObject());
    }
}

void CannedSoupEdible::Start() {
    if (eaten) return;
    if (!playerCamera) playerCamera = platform::Camera::main(world());
    // The hook is per loaded scene: once the hooked button has gone with its scene, it is free.
    if (isButtonHooked && !hookedButton) isButtonHooked = false;
    if (platform::Button* button = pickButton.Get(); button && !isButtonHooked) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] { EatCurrentTarget(); });
        isButtonHooked = true;
        hookedButton = button;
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
            if (currentTarget.Get() != can) {
                ClearOutline();
                currentTarget = can;
                if (platform::Outline* outline = hit.collider->GetComponentInParent<platform::Outline>()) {
                    outline->SetEnabled(true);
                    currentOutline = outline;
                }
            }
            ShowPickButton();
            return;
        }
    }
    if (currentTarget.Get() == this) currentTarget.Reset();
    ClearOutline();
    HidePickButton();
}

void CannedSoupEdible::OnPickButtonClicked() {
    if (GameManager::PlayerActionsOff()) return;
    EatCurrentTarget();
}

void CannedSoupEdible::EatCurrentTarget() {
    if (CannedSoupEdible* target = currentTarget.Get()) target->PickItem();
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
    if (TaskManager* tasks = TaskManager::Instance.Get()) tasks->OnCannedSoupPicked();
    if (currentTarget.Get() == this) currentTarget.Reset();
    HidePickButton();
    world().Destroy(gameObject());
}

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
            "currentTarget", [](const C&) { return C::currentTarget; }, nullptr)
        .Property<bool>(
            "isButtonHooked", [](const C&) { return C::isButtonHooked; }, nullptr)
        .Method("OnPickButtonClicked", &C::OnPickButtonClicked)
        .Method("PickItem", &C::PickItem)
        .Method("ShowPickButton", &C::ShowPickButton)
        .Method("HidePickButton", &C::HidePickButton)
        .Method("ClearOutline", &C::ClearOutline)
        .Method("CheckRayHit", &C::CheckRayHit);
}

} // namespace game
