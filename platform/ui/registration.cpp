/*
 * Makes the UI components and the sprite asset kind known by name, leaving each component's field
 * list to its own Describe. Canvas stands for the whole set: finding it registered ends
 * RegisterUiTypes early.
 */
#include "platform/ui/registration.h"

#include "platform/core/assets.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/button_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform {

void RegisterUiTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Canvas>()) return;
    // The check above looks for Canvas alone, so this call has to stay for a second run to be
    // noticed.
    Canvas::Describe(registry);
    RectTransform::Describe(registry);
    Text::Describe(registry);
    Image::Describe(registry);
    Button::Describe(registry);
    ButtonKey::Describe(registry);
    HoldButton::Describe(registry);
    Slider::Describe(registry);
    Toggle::Describe(registry);
    Dropdown::Describe(registry);
    CanvasGroup::Describe(registry);
}

void RegisterUiAssets(AssetCatalog& catalog) {
    // The loader captures nothing and reads from the catalog it is handed; a failed load gives
    // null with the reason in error.
    catalog.RegisterKind(
        "sprite", [](std::string_view name, const AssetCatalog& c, std::string& error) -> std::shared_ptr<const void> {
            return Sprite::Load(c, name, error);
        });
}

} // namespace platform
