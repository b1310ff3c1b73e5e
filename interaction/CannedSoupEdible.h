#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace platform {
class Button;
class Camera;
class Outline;
} // namespace platform

namespace game {

// A can of soup on a shelf. Looked at from within rayDistance metres it lights up and the soup
// pick button shows; pressing it eats the can: it is gone for good (1 under uniqueID in the
// settings store, checked when the can is created) and the task chain is told. All cans of a
// world share one pick button and one current target (InteractionState); the first can to start
// in a loaded scene puts the click handler on the button. When the button that carries the hook
// goes with its scene, the next scene hooks anew.
class CannedSoupEdible : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::Outline> currentOutline;
    std::string uniqueID;
    platform::Ref<platform::Camera> playerCamera;
    float rayDistance = 4; // metres
    std::string targetTag = "Item";
    platform::Ref<platform::Button> pickButton;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnPickButtonClicked();
    void PickItem();
    void ShowPickButton();
    void HidePickButton();
    void ClearOutline();
    void CheckRayHit();

private:
    static void EatCurrentTarget(platform::World& world);
    bool eaten = false;
};

} // namespace game
