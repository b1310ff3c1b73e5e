#include "platform/ui/text.h"

#include "platform/core/world.h"

namespace platform {

void Text::SetText(std::string value) {
    if (value == content) return;
    content = std::move(value);
    World& w = world();
    if (!w.building())
        if (WorldObserver* o = w.observer()) o->OnTextChanged(*this, content);
}

} // namespace platform
