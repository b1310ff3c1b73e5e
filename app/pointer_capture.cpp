#include "app/pointer_capture.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/services/ad_simulation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace app {

bool PlayerSteers(const platform::World& world) {
    const auto* actions = world.Get<platform::InputActions>();
    const auto* controller =
        actions ? dynamic_cast<const platform::FirstPersonController*>(actions->controller()) : nullptr;
    if (!controller || !controller->isActiveAndEnabled() || !controller->cameraCanMove) return false;
    if (world.timeScale() <= 0) return false;
    if (const auto* ads = world.Get<platform::AdSimulation>(); ads && ads->showing()) return false;
    const auto* ui = world.Get<platform::UiSystem>();
    return !ui || ui->Raycast(platform::Canvas::ReferenceRect().center()) == nullptr;
}

} // namespace app
