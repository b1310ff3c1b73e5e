#include "interaction/CartHandler.h"

#include "gameplay/GameManager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace game {

void CartHandler::Start() {
    ShowDropButton(false);
}

void CartHandler::OnCollisionEnter(const platform::Collision& collision) {
    if (isHoldingCart || !collision.gameObject || !collision.gameObject->CompareTag("Cart")) return;
    platform::GameObject& cart = *collision.gameObject;
    platform::Rigidbody* body = cart.GetComponent<platform::Rigidbody>();
    // The object that was hit may have no Rigidbody of its own, so the body reported by the
    // collision is used instead.
    if (!body) body = collision.rigidbody;
    cartObject = &cart;
    cartRb = body;
    if (!body) return; // remembered, but nothing to push
    isHoldingCart = true;
    ShowDropButton(true);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
}

void CartHandler::Update() {
    if (!isHoldingCart) return;
    platform::Rigidbody* body = cartRb.Get();
    platform::GameObject* hold = holdPoint.Get();
    if (!body || !hold) return;
    // The speed shrinks with the gap: 0.5 m away gives 5 m/s, 0.1 m away gives 1 m/s.
    body->SetVelocity((hold->transform().position() - body->transform().position()) * FOLLOW_RATE);
}

void CartHandler::DropCart() {
    if (GameManager::PlayerActionsOff(world())) return;
    if (isHoldingCart) isHoldingCart = false;
    if (platform::Rigidbody* body = cartRb.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetUseGravity(true);
        body->SetFreezeRotation(false);
    }
    cartObject.Reset();
    cartRb.Reset();
    ShowDropButton(false);
}

void CartHandler::ShowDropButton(bool shown) {
    if (platform::GameObject* button = throwButton.Get())
        if (button->activeSelf() != shown) button->SetActive(shown);
}

void CartHandler::Describe(platform::TypeRegistry& registry) {
    registry.Register<CartHandler>("CartHandler")
        .Field("holdPoint", &CartHandler::holdPoint)
        .Field("throwButton", &CartHandler::throwButton)
        .Field("cartRb", &CartHandler::cartRb)
        .Field("isHoldingCart", &CartHandler::isHoldingCart)
        .Field("cartObject", &CartHandler::cartObject)
        .Method("DropCart", &CartHandler::DropCart);
}

} // namespace game
