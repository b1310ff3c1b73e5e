#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class GameObject;
class Rigidbody;
} // namespace platform

namespace game {

// On the player: bumping into a shopping cart (tagged "Cart") makes the player push it. The held
// cart floats without gravity and without turning, and is steered each frame towards holdPoint
// (velocity = gap x 10 per second) until the drop button is pressed. One cart at a time.
class CartHandler : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> holdPoint;
    platform::Ref<platform::GameObject> throwButton;
    platform::Ref<platform::Rigidbody> cartRb;
    bool isHoldingCart = false;
    platform::Ref<platform::GameObject> cartObject;

    // How fast the cart closes the gap to the hold point, 1/s.
    static constexpr float FOLLOW_RATE = 10;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void DropCart();

private:
    void ShowDropButton(bool shown);
};

} // namespace game
