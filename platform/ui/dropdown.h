#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

#include <string>
#include <vector>

namespace platform {

// A choice among option labels (quality level, language). value is the chosen index, kept
// within the options (0 when there are none); SetValue reports a change through
// onValueChanged. A click opens or closes the option list (expanded), which a renderer
// shows; choosing goes through SetValue. As with Slider, values set while a scene is being
// built are constrained only once the build is over.
class Dropdown : public Selectable {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return labels; }
    void SetOptions(std::vector<std::string> value);

    int value() const { return Constrain(current); }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);

    bool expanded() const { return open; }
    void Show() { open = true; }
    void Hide() { open = false; }

    void OnPointerClick(const PointerEvent&) override;
    void OnDisable() override { open = false; }

private:
    int Constrain(int v) const;

    std::vector<std::string> labels;
    int current = 0;
    bool open = false;
};

} // namespace platform
