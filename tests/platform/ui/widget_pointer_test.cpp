// Drop-down lists and sliders under the pointer, as a finger or the mouse uses them: the open
// list above everything, choosing an option, closing it, one list at a time, and a slider that
// follows the pointer.
#include "platform/ui/button.h"
#include "platform/ui/button_key.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "ui_test_world.h"

#include <string>
#include <vector>

namespace platform::test {
namespace {

// A settings box (a button that counts what reaches it) holding two drop-downs 300 x 50, and a
// banner canvas sorted above it that covers the top list's rows.
class DropdownPointer : public UiWorld {
protected:
    DropdownPointer()
        : canvas(MakeCanvas("Canvas")), box(MakeWidget("Box", canvas, 0, 0, 1280, 720)),
          difficulty(AddDropdown("Difficulty", 500, {"Easy", "Normal", "Hard"})),
          quality(AddDropdown("Quality", 600, {"Low", "High"})) {
        box.AddComponent<Button>().onClick.AddListener([this] { ++boxClicks; });
        difficulty.onValueChanged.AddListener([this](int v) { chosen.push_back(v); });
        GameObject& banners = MakeCanvas("Banners", 10);
        MakeWidget("Banner", banners, 100, 380, 400, 120);
        world.Step(1.0f / 60);
    }
    Dropdown& AddDropdown(const char* name, float y, std::vector<std::string> options) {
        auto& d = MakeWidget(name, box, 100, y, 300, 50).AddComponent<Dropdown>();
        d.SetOptions(std::move(options));
        return d;
    }
    void Tap(Vec2 p) {
        ui->PointerDown(p);
        ui->PointerUp(p);
        world.Step(1.0f / 60); // the closed list goes at the end of the frame
    }
    GameObject* List() { return world.Find(std::string("/") + Dropdown::LIST_NAME); }

    GameObject& canvas;
    GameObject& box;
    Dropdown& difficulty;
    Dropdown& quality;
    int boxClicks = 0;
    std::vector<int> chosen;
};

TEST_F(DropdownPointer, TheOpenListIsAboveEverythingAndAClickOnAnOptionChoosesItAndClosesTheList) {
    Tap({250, 525});
    ASSERT_TRUE(difficulty.expanded());
    ASSERT_NE(List(), nullptr);
    // "Hard" is the third row under the drop-down, under the banner canvas too: the list wins.
    GameObject* hard = world.Find("/DropdownList/Hard");
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(RectTransform::RectOf(*hard), (Rect{100, 350, 300, 50}));
    EXPECT_EQ(&UiSystem::PointerTarget(*ui->Raycast({250, 375})), hard);
    Tap({250, 375});
    EXPECT_EQ(difficulty.value(), 2);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_FALSE(difficulty.expanded());
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(boxClicks, 0) << "nothing behind the list got the click";

    // The runner's click on an option by its path does the same.
    Tap({250, 525});
    EXPECT_TRUE(ui->Click(*world.Find("/DropdownList/Easy")).handled);
    EXPECT_EQ(difficulty.value(), 0);
}

TEST_F(DropdownPointer, AClickBesideTheListOrItsBackKeyClosesItAndReachesNothingBehind) {
    Tap({250, 525});
    Tap({900, 100});
    EXPECT_FALSE(difficulty.expanded());
    EXPECT_EQ(boxClicks, 0);
    EXPECT_TRUE(chosen.empty());
    // The blocker carries the Back keys, so Escape or a controller's B closes the list first.
    Tap({250, 525});
    GameObject* blocker = world.Find("/DropdownList/Blocker");
    ASSERT_NE(blocker, nullptr);
    std::vector<std::string> keys;
    std::vector<ButtonKey*> bindings;
    blocker->GetComponents(bindings);
    for (ButtonKey* k : bindings)
        keys.push_back(k->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Escape", "AC Back"}));
    // Once the box is switched off (the panel closes), its list goes with it.
    box.SetActive(false);
    world.Step(1.0f / 60);
    EXPECT_FALSE(difficulty.expanded());
    EXPECT_EQ(List(), nullptr);
}

TEST_F(DropdownPointer, OpeningOneListClosesTheOther) {
    difficulty.Show();
    quality.Show();
    world.Step(1.0f / 60);
    EXPECT_FALSE(difficulty.expanded());
    EXPECT_TRUE(quality.expanded());
    std::vector<GameObject*> lists;
    for (GameObject* root : world.roots())
        if (root->name() == Dropdown::LIST_NAME) lists.push_back(root);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_NE(world.Find("/DropdownList/High"), nullptr);
    // With the pointer, the first click beside the open list only closes it.
    Tap({250, 525});
    EXPECT_FALSE(quality.expanded());
    EXPECT_FALSE(difficulty.expanded());
}

TEST_F(DropdownPointer, AListWithNoRoomBelowOpensAboveItsDropDown) {
    auto& low = AddDropdown("Low", 20, {"A", "B"});
    world.Step(1.0f / 60);
    low.Show();
    EXPECT_EQ(RectTransform::RectOf(*world.Find("/DropdownList/B")), (Rect{100, 120, 300, 50}));
}

TEST_F(DropdownPointer, OptionsAreNamedByTheirLabelsWithoutPathCharactersAndAHiddenListDoesNotOpen) {
    auto& odd = AddDropdown("Odd", 300, {"A/B", "#1", ".."});
    world.Step(1.0f / 60);
    odd.Show();
    for (const char* path : {"/DropdownList/A-B", "/DropdownList/-1", "/DropdownList/Option"})
        EXPECT_NE(world.Find(path), nullptr) << path;
    odd.Hide();
    box.SetActive(false);
    world.Step(1.0f / 60);
    difficulty.Show();
    EXPECT_FALSE(difficulty.expanded());
    EXPECT_EQ(List(), nullptr);
}

class SliderPointer : public UiWorld {
protected:
    SliderPointer() : canvas(MakeCanvas("Canvas")) {
        GameObject& o = MakeWidget("Look", canvas, 100, 100, 400, 40);
        slider = &o.AddComponent<Slider>();
        slider->SetMinValue(0.2f);
        slider->SetMaxValue(3);
        slider->SetValue(1);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    GameObject& canvas;
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderPointer, PressingMovesTheHandleToThePointerAndDraggingCarriesItToTheEnds) {
    ui->PointerDown({200, 120}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 0.2f + 0.25f * 2.8f);
    ui->PointerMove({400, 300}); // off the slider, still held: three quarters
    EXPECT_FLOAT_EQ(slider->value(), 0.2f + 0.75f * 2.8f);
    ui->PointerMove({900, 120});
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    ui->PointerUp({900, 120});
    ui->PointerMove({100, 120}); // let go: no more change
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(values.size(), 3u);

    // The runner presses and drags at fractions of the slider.
    EXPECT_TRUE(ui->Press(*world.Find("/Canvas/Look"), Vec2{0, 0.5f}).handled);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_TRUE(ui->Drag(*world.Find("/Canvas/Look"), Vec2{0.5f, 0.5f}).handled);
    EXPECT_FLOAT_EQ(slider->value(), 1.6f);
    EXPECT_TRUE(ui->Release(*world.Find("/Canvas/Look")).handled);
    EXPECT_EQ(ui->Drag(*world.Find("/Canvas/Look"), Vec2{1, 0.5f}).reason, "not pressed");

    // A gauge (no handle) is no control.
    slider->showHandle = false;
    ui->PointerDown({150, 120});
    ui->PointerUp({150, 120});
    EXPECT_FLOAT_EQ(slider->value(), 1.6f);
}

} // namespace
} // namespace platform::test
