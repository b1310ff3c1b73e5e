/*
 * Tests widgets from both sides: through their own setters and through registered fields set from
 * JSON, as a scene would do. The second way runs over a field lookup and the resolver, which finds
 * targets by path in the live world. Listeners, observers and counters then show whether a change
 * was reported, since many rules here are about when a widget must stay silent. A last group
 * covers the loading of sprites and the hold button's events.
 */
#include "platform/core/world_observer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_test_world.h"

#include <fstream>
#include <string>
#include <vector>

namespace platform::test {

namespace {
// A listener target for persistent calls, as a game behaviour would be.
class Counter : public Component {
public:
    int bumps = 0;
    float last = 0;
    void Bump() { ++bumps; }
    // Counts like Bump and also keeps the argument, so a test can tell both that the call came and
    // what it carried.
    void Add(float v) {
        ++bumps;
        last = v;
    }
};

void RegisterCounter(TypeRegistry& registry) {
    // Makes a repeated call on the same registry do nothing.
    if (registry.Find<Counter>()) return;
    // The registered name, not the class name, is what references such as "/Game#UiTestCounter"
    // must use.
    registry.Register<Counter>("UiTestCounter").Method("Bump", &Counter::Bump).Method("Add", &Counter::Add);
}

class TextWatcher : public WorldObserver {
public:
    std::vector<std::string> seen;
    // Makes a string of its own, as the view need not outlive the call.
    void OnTextChanged(Component&, std::string_view value) override { seen.emplace_back(value); }
};

// The result converts to true on an error, so ASSERT_FALSE around this call means the field was
// set.
ValueResult SetField(Component& c, std::string_view field, const Json& value, const RefResolver& r) {
    const FieldInfo* f = c.type()->FindField(field);
    EXPECT_NE(f, nullptr) << field;
    // EXPECT_NE does not end the function, so a missing field has to be caught here before it is
    // dereferenced.
    return f ? f->set(c, value, r) : MakeError("no field");
}
} // namespace

class Widgets : public UiWorld {
protected:
    // The resolver refers to the base fixture's world, which is complete by now. The counter type
    // must be registered before any reference names it.
    Widgets() : resolver(world) { RegisterCounter(world.types); }
    WorldResolver resolver;
};

// An event holds two kinds of listeners: persistent ones set through the field and runtime ones
// added in code. RemoveAllListeners drops only the second kind, so the next click raises bumps to
// 2 while runtime stays at 1.
TEST_F(Widgets, RemoveAllListenersKeepsTheSceneFilesListeners) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& play = MakeWidget("Play", canvas, 0, 0, 100, 100);
    auto& button = play.AddComponent<Button>();
    auto& counter = world.CreateObject("Game").AddComponent<Counter>();

    ASSERT_FALSE(
        SetField(button, "onClick", Json::parse(R"([{"target": "/Game#UiTestCounter", "method": "Bump"}])"), resolver));
    int runtime = 0;
    button.onClick.AddListener([&] { ++runtime; });
    EXPECT_TRUE(ui->Click(play).handled);
    EXPECT_EQ(counter.bumps, 1);
    EXPECT_EQ(runtime, 1);

    button.onClick.RemoveAllListeners();
    EXPECT_TRUE(ui->Click(play).handled);
    EXPECT_EQ(counter.bumps, 2);
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(button.onClick.persistentCount(), 1u);

    // A listener whose target is gone is skipped.
    world.DestroyImmediate(counter.gameObject());
    // The persistent entry now points at nothing, but the button must still handle the click. The
    // counter reference is dead here and is not read again.
    EXPECT_TRUE(ui->Click(play).handled);
}

TEST_F(Widgets, SliderClampsRoundsAndReportsOnlyRealChanges) {
    auto& slider = world.CreateObject("Volume").AddComponent<Slider>();
    auto& counter = world.CreateObject("Game").AddComponent<Counter>();
    ASSERT_FALSE(SetField(slider, "onValueChanged",
                          Json::parse(R"([{"target": "/Game#UiTestCounter", "method": "Add"}])"), resolver));
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Of these five calls three are reported: 0.25, then 5 as 1, then -3 as 0. The repeated 1
    // changes nothing, and the last call sets the value silently.
    slider.SetValue(0.25f);
    slider.SetValue(5);  // clamped to 1
    slider.SetValue(1);  // no change
    slider.SetValue(-3); // clamped to 0
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // The persistent listener without an argument of its own gets the slider's value.
    EXPECT_EQ(counter.bumps, 3);
    // The clamped value is passed on, not the -3 that was asked for.
    EXPECT_FLOAT_EQ(counter.last, 0);

    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 1); // 0.5 rounds to the nearest whole number
    // Setting the field outside a build goes by the same rules as SetValue: 7.6 is rounded to 8
    // and reported.
    ASSERT_FALSE(SetField(slider, "value", 7.6f, resolver));
    EXPECT_FLOAT_EQ(slider.value(), 8);
    EXPECT_FLOAT_EQ(seen.back(), 8);
    slider.SetMaxValue(4); // bounds move under the value: it follows, silently
    EXPECT_FLOAT_EQ(slider.value(), 4);
    EXPECT_FLOAT_EQ(seen.back(), 8);
}

TEST_F(Widgets, FieldsSetDuringABuildArriveInAnyOrder) {
    // Between BeginBuild and EndBuild values are taken as they come, and limits apply only at the
    // end. Otherwise 50 would be cut to the default maximum of 1, and option 2 would be lost while
    // the list is still empty.
    world.BeginBuild();
    GameObject& o = world.CreateObject("Settings");
    auto& slider = o.AddComponent<Slider>();
    auto& dropdown = o.AddComponent<Dropdown>();
    int events = 0;
    slider.onValueChanged.AddListener([&](float) { ++events; });
    dropdown.onValueChanged.AddListener([&](int) { ++events; });
    ASSERT_FALSE(SetField(slider, "value", 50, resolver));
    ASSERT_FALSE(SetField(slider, "maxValue", 100, resolver));
    ASSERT_FALSE(SetField(dropdown, "value", 2, resolver));
    ASSERT_FALSE(SetField(dropdown, "options", Json::parse(R"(["Low", "Medium", "High"])"), resolver));
    world.EndBuild();
    EXPECT_FLOAT_EQ(slider.value(), 50);
    EXPECT_EQ(dropdown.value(), 2);
    // Values that arrive during a build are the starting state, so no listener hears of them.
    EXPECT_EQ(events, 0);

    dropdown.SetValue(9);
    EXPECT_EQ(dropdown.value(), 2); // already the last option: no change
    dropdown.SetValue(0);
    // The one event is from SetValue(0); the call with 9 was clamped to the current 2 and stayed
    // silent.
    EXPECT_EQ(events, 1);
    // With no options left there is no valid index, and the value rests at 0.
    dropdown.SetOptions({});
    EXPECT_EQ(dropdown.value(), 0);
}

TEST_F(Widgets, TextTellsTheObserverOnlyWhenItChanges) {
    TextWatcher watcher;
    world.SetObserver(&watcher);
    auto& text = world.CreateObject("Score").AddComponent<Text>();
    text.SetText("0");
    text.SetText("0");
    ASSERT_FALSE(SetField(text, "text", "10", resolver));
    ASSERT_FALSE(SetField(text, "text", "10", resolver));
    text.SetText("");
    // Five assignments give three reports. The setter and the field share one check against the
    // current text, and clearing the text counts as a change.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"0", "10", ""}));
    EXPECT_EQ(text.type()->FindField("text")->get(text), "");

    // The starting text of a scene being built is not a change.
    world.BeginBuild();
    auto& title = world.CreateObject("Title").AddComponent<Text>();
    ASSERT_FALSE(SetField(title, "text", "Chapter 1", resolver));
    world.EndBuild();
    EXPECT_EQ(watcher.seen.size(), 3u);
    EXPECT_EQ(title.text(), "Chapter 1");
    // The watcher is a local and dies before the fixture's world, so the world must let go of its
    // pointer first.
    world.SetObserver(nullptr);
}

TEST_F(Widgets, RegisteredFieldsReadSpritesEnumsAndClampFill) {
    auto& image = world.CreateObject("Bar").AddComponent<Image>();
    // Asset references are written as kind, colon, name.
    ASSERT_FALSE(SetField(image, "sprite", "sprite:HealthBar", resolver));
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->name, "HealthBar");
    EXPECT_GT(image.sprite->size.x, 0);
    ASSERT_FALSE(SetField(image, "fillMethod", "Horizontal", resolver));
    EXPECT_EQ(image.fillMethod, FillMethod::Horizontal);
    ASSERT_FALSE(SetField(image, "fillAmount", 1.5, resolver));
    // The limits hold for values set through the field as well: 1.5 becomes 1 and -0.5 becomes 0.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    ASSERT_FALSE(SetField(image, "fillAmount", -0.5, resolver));
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);

    // Here an error is expected, and its text must name the sprite that was not found.
    auto err = SetField(image, "sprite", "sprite:NoSuchSprite", resolver);
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("unknown sprite \"NoSuchSprite\""), std::string::npos) << err->message;

    auto& text = world.CreateObject("Label").AddComponent<Text>();
    // Text lets the pointer through by default, unlike an Image, so a label does not cover its
    // button.
    EXPECT_FALSE(text.raycastTarget);
    EXPECT_EQ(text.type()->FindField("alignment")->get(text), "MiddleCenter");
    // True means the field refused the unknown enum name.
    EXPECT_TRUE(SetField(text, "alignment", "Sideways", resolver));
}

TEST_F(Widgets, NestedCanvasGroupAlphasMultiply) {
    GameObject& outer = world.CreateObject("Outer");
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = world.CreateObject("Inner", &outer);
    auto& group = inner.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    auto& image = inner.AddComponent<Image>();
    image.color = Color{1, 0, 0, 0.8f};
    // The image's own alpha is multiplied by each group above it: 0.8 * 0.5 * 0.5 = 0.2. A
    // disabled group drops out, which leaves 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.2f);
    group.SetEnabled(false);
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.4f);
}

TEST(UiAssets, EverySpriteInTheListLoads) {
    World world;
    world.log.SetConsole(false);
    RegisterUiAssets(world.assets);
    std::ifstream in(world.assets.root() / "sprites.json");
    Json all = Json::parse(in);
    // Without a lower bound an empty list would pass, as the loop would check nothing.
    ASSERT_GE(all.size(), 5u);
    for (auto it = all.begin(); it != all.end(); ++it) {
        std::string error;
        EXPECT_NE(world.assets.Find("sprite", it.key(), &error), nullptr) << it.key() << ": " << error;
    }
}

} // namespace platform::test

namespace platform::test {
namespace {

class HoldButtons : public UiWorld {};

TEST_F(HoldButtons, DownAndUpFireTheirEventsAndSwitchingOffWhileHeldLetsGo) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& fire = MakeWidget("FireButton", canvas, 100, 100, 80, 80);
    fire.AddComponent<Button>();
    auto& hold = fire.AddComponent<HoldButton>();
    int downs = 0, ups = 0;
    hold.onPointerDown.AddListener([&] { ++downs; });
    hold.onPointerUp.AddListener([&] { ++ups; });
    ASSERT_TRUE(ui->Press(fire).handled);
    EXPECT_TRUE(hold.isHeld());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(ui->Release(fire).handled);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(hold.isHeld());
    ASSERT_TRUE(ui->Press(fire).handled);
    // Nobody releases the pointer here; switching the object off has to send the missing up event
    // itself. Otherwise a listener that started something on down would never be told to stop.
    fire.SetActive(false);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(hold.isHeld());
}

} // namespace
} // namespace platform::test
