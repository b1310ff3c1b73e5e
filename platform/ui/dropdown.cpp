#include "platform/ui/dropdown.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/button_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace platform {

int Dropdown::Constrain(int v) const {
    // With no labels the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (labels.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(labels.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> value) {
    labels = std::move(value);
    // Going from 5 labels to 2 turns index 4 into 1 without firing onValueChanged.
    if (!world().building()) current = Constrain(current);
}

void Dropdown::SetValue(int v) {
    if (world().building()) {
        current = v;
        return;
    }
    // Compares constrained values: with 3 labels and a stored 7, SetValue(2) sees 2 before and
    // after and stays silent.
    int before = value();
    current = Constrain(v);
    if (current != before) onValueChanged.Invoke(current);
}

void Dropdown::SetValueWithoutNotify(int v) {
    current = world().building() ? v : Constrain(v);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (open)
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    // A list opens only where it can be seen.
    if (open || !gameObject().activeInHierarchy() || world().building()) return;
    std::vector<Dropdown*> all;
    world().FindObjectsOfType(all);
    for (Dropdown* other : all)
        if (other != this) other->Hide();
    open = true;
    BuildList();
}

void Dropdown::Hide() {
    open = false;
    if (GameObject* root = listRoot.Get()) {
        if (UiSystem* ui = world().Get<UiSystem>(); ui && ui->focused() && ui->focused()->IsDescendantOf(*root))
            ui->Focus(&gameObject());
        // Out of the way at once: the next list opened in this frame takes the name, and nothing
        // hits or draws the closed one before it goes at the end of the frame.
        root->SetName(std::string(LIST_NAME) + " (closed)");
        root->SetActive(false);
        world().Destroy(*root);
    }
    listRoot = {};
}

void Dropdown::BuildList() {
    World& w = world();
    GameObject& root = w.CreateObject(LIST_NAME);
    listRoot = Ref<GameObject>(&root);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = LIST_SORTING_ORDER;
    Ref<Dropdown> self(this);
    auto place = [](GameObject& o, Rect r) {
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
        rt.anchoredPosition = Vec2{r.x, r.y};
        rt.sizeDelta = Vec2{r.width, r.height};
    };

    GameObject& blocker = w.CreateObject("Blocker", &root);
    place(blocker, Canvas::ReferenceRect());
    blocker.AddComponent<Image>().color = Color{0, 0, 0, 0.35f};
    auto& close = blocker.AddComponent<Button>();
    close.navigable = false;
    close.onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    UiSystem* ui = w.Get<UiSystem>();
    const bool focused = ui && ui->focused() == &gameObject();
    for (const char* key : {"Escape", "AC Back"}) {
        auto& k = blocker.AddComponent<ButtonKey>();
        k.key = key;
        k.label = "Close the list";
    }

    const Rect head = RectTransform::RectOf(gameObject());
    const float rows = static_cast<float>(labels.size());
    // Below the drop-down when the list fits there, else above it.
    const bool below = head.y - head.height * rows >= 0 || head.y + head.height * (rows + 1) > Canvas::REFERENCE_HEIGHT;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float step = head.height * static_cast<float>(i + 1);
        const Rect row{head.x, below ? head.y - step : head.y + step, head.width, head.height};
        // Named after its label, so a script clicks "/DropdownList/Hard"; path characters go.
        std::string name = labels[i];
        std::replace(name.begin(), name.end(), '/', '-');
        std::replace(name.begin(), name.end(), '#', '-');
        if (!GameObject::NameProblem(name).empty()) name = "Option";
        GameObject& item = w.CreateObject(name, &root);
        place(item, row);
        const bool chosen = static_cast<int>(i) == value();
        item.AddComponent<Image>().color = chosen ? Color{0.32f, 0.32f, 0.38f, 1} : Color{0.12f, 0.12f, 0.14f, 1};
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().onClick.AddListener([self, index] {
            Dropdown* d = self.Get();
            if (!d) return;
            d->Hide();
            d->SetValue(index);
        });
        // The arrows carry on in the list, from the option chosen now.
        if (focused && chosen) ui->Focus(&item);
        GameObject& label = w.CreateObject("Label", &item);
        auto& lrt = label.AddComponent<RectTransform>();
        lrt.anchorMin = Vec2{0, 0};
        lrt.anchorMax = Vec2{1, 1};
        lrt.sizeDelta = Vec2{-20, 0};
        auto& text = label.AddComponent<Text>();
        text.fontSize = static_cast<int>(head.height * 0.5f);
        text.alignment = TextAnchor::MiddleLeft;
        text.richText = false;
        text.SetText(labels[i]);
    }
}

void Dropdown::Describe(TypeRegistry& registry) {
    registry.Register<Dropdown>("Dropdown")
        .Property<std::vector<std::string>>(
            "options", [](const Dropdown& d) { return d.options(); },
            [](Dropdown& d, std::vector<std::string> v) { d.SetOptions(std::move(v)); })
        .Property<int>(
            "value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int v) { d.SetValue(v); })
        .Field("interactable", &Dropdown::interactable)
        .Property<bool>(
            "expanded", [](const Dropdown& d) { return d.expanded(); }, nullptr)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

} // namespace platform
