/*
 * Stores a text's content and passes real changes on to the world's observer, if there is one.
 * Setting the same text again does nothing.
 */
#include "platform/ui/text.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace platform {

void Text::SetText(std::string value) {
    if (value == content) return;
    // Stored before the report, so an observer reading text() sees the new value. The report
    // passes content because value has been moved from.
    content = std::move(value);
    World& w = world();
    if (!w.building())
        if (WorldObserver* o = w.observer()) o->OnTextChanged(*this, content);
}

void Text::Describe(TypeRegistry& registry) {
    registry.Register<Text>("Text")
        .Property<std::string>(
            "text", [](const Text& t) { return t.text(); }, &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("raycastTarget", &Text::raycastTarget)
        .Method("SetText", &Text::SetText);
}

} // namespace platform
