#pragma once

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"

#include <string>
#include <vector>

namespace platform {

// A choice among option labels (quality level, language). value is the chosen index, kept
// within the options (0 when there are none); SetValue reports a change through
// onValueChanged. A click opens or closes the option list (expanded). The open list is a root
// canvas of its own, LIST_NAME, drawn above every other canvas: a screen-wide blocker (which
// takes the pointer and the Back keys, Escape and a controller's B, and closes the list) under
// one button per option, named after its label and laid out under the drop-down (over it when
// there is no room below), so a click on an option chooses it and nothing behind the list ever
// gets the pointer. Opening a list closes any other; the list closes when the drop-down is
// switched off or gone. As with Slider, values set while a scene is being built are
// constrained only once the build is over.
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

    static constexpr const char* LIST_NAME = "DropdownList";
    static constexpr int LIST_SORTING_ORDER = 30000;

    bool expanded() const { return open; }
    void Show();
    void Hide();
    // The open list's root object, or null.
    GameObject* list() const { return listRoot.Get(); }

    void OnPointerClick(const PointerEvent&) override;
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

private:
    int Constrain(int v) const;
    void BuildList();

    std::vector<std::string> labels;
    int current = 0;
    bool open = false;
    Ref<GameObject> listRoot;
};

} // namespace platform
