/*
 * Describes the UI components to the type registry in one place and adds the sprite loader to an
 * asset catalog. Plain data is listed as Field through a member pointer, while values that need
 * checking or reporting are listed as Property and go through the component's own getter and
 * setter. Names given here are the ones scene files use, so renaming one breaks the scenes that
 * mention it.
 */
#include "platform/ui/ui_registration.h"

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

    // Canvas is what the check above looks for, so it must stay registered here for a repeated
    // call to stop early.
    registry.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);

    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);

    // Writing "text" runs SetText, so outside a scene build a changed value reaches the world's
    // observer. The getter returns a copy of the string.
    registry.Register<Text>("Text")
        .Property<std::string>(
            "text", [](const Text& t) { return t.text(); }, [](Text& t, std::string v) { t.SetText(std::move(v)); })
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget)
        .Method("SetText", &Text::SetText);

    // fillAmount has a getter and setter of its own, so it is listed as a Property beside the
    // plain fields.
    registry.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); })
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget);

    registry.Register<Button>("Button").Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
    registry.Register<ButtonKey>("ButtonKey")
        .Field("key", &ButtonKey::key)
        .Field("label", &ButtonKey::label)
        .Field("hold", &ButtonKey::hold);
    // isHeld is given no setter: it reports the button's state and is not meant to be written from
    // a scene.
    registry.Register<HoldButton>("HoldButton")
        .Field("onPointerDown", &HoldButton::onPointerDown)
        .Field("onPointerUp", &HoldButton::onPointerUp)
        .Property<bool>(
            "isHeld", [](const HoldButton& b) { return b.isHeld(); }, nullptr);

    // Outside a scene build the order of writes matters, because SetValue fits the value to the
    // bounds of that moment. On a fresh 0 to 1 slider, writing value 5 and then maxValue 10 leaves
    // 1; the other order leaves 5. During a build the raw value is kept, so there any order works.
    registry.Register<Slider>("Slider")
        .Property<float>(
            "minValue", [](const Slider& s) { return s.minValue(); }, [](Slider& s, float v) { s.SetMinValue(v); })
        .Property<float>(
            "maxValue", [](const Slider& s) { return s.maxValue(); }, [](Slider& s, float v) { s.SetMaxValue(v); })
        .Property<bool>(
            "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
            [](Slider& s, bool v) { s.SetWholeNumbers(v); })
        .Property<float>(
            "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); })
        .Field("interactable", &Slider::interactable)
        .Field("showHandle", &Slider::showHandle)
        .Field("fillColor", &Slider::fillColor)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);

    // Writing isOn goes through SetIsOn and raises onValueChanged outside a build;
    // SetIsOnWithoutNotify is the silent way.
    registry.Register<Toggle>("Toggle")
        .Property<bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOn(v); })
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);

    // options is read as a copy of the list, so changing what was read does not alter the
    // dropdown; a new list has to be written back through SetOptions.
    registry.Register<Dropdown>("Dropdown")
        .Property<std::vector<std::string>>(
            "options", [](const Dropdown& d) { return d.options(); },
            [](Dropdown& d, std::vector<std::string> v) { d.SetOptions(std::move(v)); })
        .Property<int>(
            "value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int v) { d.SetValue(v); })
        .Field("interactable", &Dropdown::interactable)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);

    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void RegisterUiAssets(AssetCatalog& catalog) {
    // The kind name has to match the one AssetKind gives for Sprite.
    catalog.RegisterKind(
        "sprite", [](std::string_view name, const AssetCatalog& c, std::string& error) -> std::shared_ptr<const void> {
            // The typed pointer turns into a pointer to const void but still destroys a Sprite
            // correctly, as shared_ptr remembers how it was made.
            return Sprite::Load(c, name, error);
        });
}

} // namespace platform
