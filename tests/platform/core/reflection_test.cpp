// Registered fields, properties and operations read and written as JSON, and events with
// persistent listeners read from scene data.

#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {

// The order of the enumerators must match the names in the EnumTraits specialisation below,
// because a number read from JSON selects by position: 1 is Uneasy, and 3 is already out of range.
enum class Mood { Calm, Uneasy, Terrified };
template <> struct EnumTraits<Mood> {
    static constexpr std::array<std::string_view, 3> names{"Calm", "Uneasy", "Terrified"};
    static constexpr std::string_view typeName = "Mood";
};

namespace {

// Component with one member for each kind of value the tests send through JSON: numbers, text,
// vectors, an enum, a list, references and events. The members down to onDimmed are registered as
// fields, charge and hits are reached through properties, and lastLevel is not registered at all,
// so tests read it directly.
struct Lamp : Component {
    float intensity = 1;
    int flickers = 0;
    bool broken = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Quat tilt{1, 0, 0, 0};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> pattern;
    Ref<GameObject> target;
    Ref<Lamp> partner;
    Event<> onBroken;
    Event<float> onDimmed;

    float charge = 0.5f;
    int hits = 0;
    // Starts at a level that no test sends, so a changed value shows that SetLevel really ran.
    float lastLevel = -1;

    void Hit(int amount) { hits += amount; }
    void Break() { broken = true; }
    void SetLevel(float level) { lastLevel = level; }
    std::string Describe() { return label; }
};

// Adds Lamp to one registry and does nothing if it is already there. The strings are the keys that
// JSON, FindField and FindMethod use, so renaming one breaks the tests that look it up. Passing
// nullptr as the setter makes hitCount read-only, while charge clamps whatever it is given to
// 0..1.
void RegisterLamp(TypeRegistry& registry) {
    if (registry.Find<Lamp>()) return;
    registry.Register<Lamp>("Lamp")
        .Field("intensity", &Lamp::intensity)
        .Field("flickers", &Lamp::flickers)
        .Field("broken", &Lamp::broken)
        .Field("label", &Lamp::label)
        .Field("offset", &Lamp::offset)
        .Field("tilt", &Lamp::tilt)
        .Field("tint", &Lamp::tint)
        .Field("mood", &Lamp::mood)
        .Field("pattern", &Lamp::pattern)
        .Field("target", &Lamp::target)
        .Field("partner", &Lamp::partner)
        .Field("onBroken", &Lamp::onBroken)
        .Field("onDimmed", &Lamp::onDimmed)
        .Property<float>(
            "charge", [](const Lamp& l) { return l.charge; },
            [](Lamp& l, float v) { l.charge = std::clamp(v, 0.0f, 1.0f); })
        .Property<int>(
            "hitCount", [](const Lamp& l) { return l.hits; }, nullptr)
        .Method("Hit", &Lamp::Hit)
        .Method("Break", &Lamp::Break)
        .Method("SetLevel", &Lamp::SetLevel)
        .Method("Describe", &Lamp::Describe);
}

// Resolves object paths in a live world ("/Hall/Lamp", "/Hall/Lamp#Lamp").
class WorldResolver : public RefResolver {
public:
    // The base gets the registry of the same world, so type names in a path are looked up among
    // the types of the world that holds the objects.
    explicit WorldResolver(World& w) : RefResolver(w.types), live(w) {}
    ObjectResult ResolveObject(std::string_view path) const override {
        GameObject* o = live.Find(path);
        if (!o) return {false, nullptr, "no object at \"" + std::string(path) + "\""};
        return {true, o, {}};
    }
    // Finds the object first, then the type: the name after '#' if there is one, otherwise the
    // type the caller wants. Components are scanned in order and the first that is of that type,
    // or derived from it, wins. For "/Hall/Spare" read into partner, the name is empty and wanted
    // is Lamp, so Spare's Lamp is returned.
    ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                     const TypeInfo* wanted) const override {
        GameObject* o = live.Find(path);
        if (!o) return {false, nullptr, "no object at \"" + std::string(path) + "\""};
        const TypeInfo* type = typeName.empty() ? wanted : types().Find(typeName);
        // Both null checks matter: type is null when the name is not registered, and a component's
        // own type is null when its class is not registered in this world. Either way nothing
        // matches and the error below is returned.
        for (const auto& c : o->components())
            if (type && c->type() && c->type()->IsA(*type)) return {true, c.get(), {}};
        return {false, nullptr, "no " + std::string(typeName) + " on \"" + std::string(path) + "\""};
    }
    // Lamp has no asset fields, so an empty result is enough here.
    AssetResult ResolveAsset(std::string_view, std::string_view) const override { return {}; }
    World* world() const override { return &live; }

private:
    World& live;
};

// Builds "/Hall/Lamp" and "/Hall/Spare", each with a Lamp component. Tests write JSON into lamp
// and use spare as the target of its references and listeners.
class Reflection : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLamp(world.types);
        world.log.SetConsole(false);
        type = world.types.Find("Lamp");
        // A fatal failure in SetUp keeps the test body from running, so Set and Get can use type
        // without checking it.
        ASSERT_NE(type, nullptr);
        hall = &world.CreateObject("Hall");
        lamp = &world.CreateObject("Lamp", hall).AddComponent<Lamp>();
        spare = &world.CreateObject("Spare", hall).AddComponent<Lamp>();
    }
    // Returns nullopt on success and an error otherwise. An unknown field name also becomes an
    // error, so a mistyped name fails the assertion instead of dereferencing null.
    ValueResult Set(Component& c, std::string_view field, const Json& j) {
        const FieldInfo* f = type->FindField(field);
        if (!f) return MakeError("no field " + std::string(field));
        return f->set(c, j, resolver);
    }
    // The name must belong to a registered field, since the lookup result is used directly.
    Json Get(const Component& c, std::string_view field) { return type->FindField(field)->get(c); }

    World world;
    // Declared after world because it keeps a reference to it, and members are initialised in
    // declaration order.
    WorldResolver resolver{world};
    const TypeInfo* type = nullptr;
    GameObject* hall = nullptr;
    Lamp* lamp = nullptr;
    Lamp* spare = nullptr;
};

TEST_F(Reflection, FieldsReadFromJsonAndWriteBackTheSameJson) {
    // Each value is already in the form the getter writes, such as the enum by name and the
    // component reference with its "#Lamp" suffix, so input and output can be compared directly.
    const std::pair<const char*, Json> values[] = {
        {"intensity", 2.5},
        {"flickers", 7},
        {"broken", true},
        {"label", "Hallway"},
        {"offset", Json::array({1, -2, 0.5})},
        {"tilt", Json::array({30, 90, 0})},
        {"tint", Json::array({1, 0.5, 0.25, 1})},
        {"mood", "Terrified"},
        {"pattern", Json::array({3, 1, 4})},
        {"target", "/Hall/Spare"},
        {"partner", "/Hall/Spare#Lamp"},
    };
    for (const auto& [name, json] : values) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Set(*lamp, name, json), std::nullopt);
        Json back = Get(*lamp, name);
        // tilt is given as three angles but stored as a quaternion, so the conversion there and
        // back leaves rounding errors. The other fractions, such as 2.5 and 0.25, are exact in
        // binary and must come back equal.
        if (std::string(name) == "tilt") {
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(back[i].get<double>(), json[i].get<double>(), 1e-3);
        } else {
            EXPECT_EQ(back, json);
        }
    }
    // Checks the members themselves, since a setter and getter that were wrong in the same way
    // would still pass the round trip above.
    EXPECT_EQ(lamp->mood, Mood::Terrified);
    EXPECT_EQ(lamp->target.Get(), &spare->gameObject());
    EXPECT_EQ(lamp->partner.Get(), spare);
    // JSON null is the way to clear a reference, whereas null for a string is an error in the
    // table of wrong values below.
    ASSERT_EQ(Set(*lamp, "target", nullptr), std::nullopt);
    EXPECT_EQ(lamp->target, nullptr);
    // A plain path to an object names its first component of the field's type.
    ASSERT_EQ(Set(*lamp, "partner", "/Hall/Spare"), std::nullopt);
    EXPECT_EQ(lamp->partner.Get(), spare);
}

// Both forms are accepted on input, but the getter writes the name: setting 1 reads back as
// "Uneasy".
TEST_F(Reflection, EnumsReadByNameOrNumber) {
    ASSERT_EQ(Set(*lamp, "mood", 1), std::nullopt);
    EXPECT_EQ(lamp->mood, Mood::Uneasy);
    EXPECT_EQ(Get(*lamp, "mood"), "Uneasy");
    ASSERT_EQ(Set(*lamp, "mood", "Calm"), std::nullopt);
    EXPECT_EQ(lamp->mood, Mood::Calm);
}

TEST_F(Reflection, WrongValuesAreRejectedWithWhereAndWhatAndLeaveTheFieldAlone) {
    struct Bad {
        // pointer locates the faulty part inside the field's value: empty means the value as a
        // whole, "/1" the second element of an array.
        const char* field;
        Json value;
        const char* pointer;
        const char* message;
    };
    const Bad cases[] = {
        {"intensity", "bright", "", "expected a number, got a string"},
        {"flickers", 1.5, "", "expected an integer, got a number"},
        {"broken", 1, "", "expected a boolean, got a number"},
        {"label", nullptr, "", "expected a string, got null"},
        {"offset", Json::array({1, 2}), "", "expected an array of 3 numbers, got an array"},
        {"offset", Json::array({1, "x", 3}), "/1", "expected a number, got a string"},
        {"pattern", Json::array({1, 2, true}), "/2", "expected an integer, got a boolean"},
        {"mood", "Angry", "", "unknown value \"Angry\" of Mood"},
        {"mood", 3, "", "value 3 is out of range for Mood"},
        {"mood", true, "", "expected a name or number of Mood, got a boolean"},
        {"target", "/Hall/Nowhere", "", "no object at \"/Hall/Nowhere\""},
        {"target", "/Hall/Spare#Lamp", "", "expected an object path, got component reference \"/Hall/Spare#Lamp\""},
        {"partner", "/Hall/Spare#Ghost", "", "unknown component type \"Ghost\" in \"/Hall/Spare#Ghost\""},
        {"hitCount", 3, "", "is read-only"},
    };
    // The value is read before and after each attempt, so a half-applied write would show. The
    // list [1, 2, true] fails only at its third element, yet the two good numbers before it must
    // not end up in pattern.
    for (const Bad& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " = " << c.value.dump());
        Json before = Get(*lamp, c.field);
        ValueResult err = Set(*lamp, c.field, c.value);
        // Fatal on purpose, as the lines below dereference err.
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->pointer, c.pointer);
        EXPECT_EQ(err->message, c.message);
        EXPECT_EQ(Get(*lamp, c.field), before);
    }
}

// Writing 5 to charge stores 1, which shows that the write passes through the clamping setter and
// not straight into the member. For hitCount the member is changed directly and the getter must
// report it.
TEST_F(Reflection, PropertiesGoThroughTheirGetterAndSetter) {
    ASSERT_EQ(Set(*lamp, "charge", 5), std::nullopt);
    EXPECT_EQ(lamp->charge, 1.0f) << "the setter clamps";
    EXPECT_EQ(Get(*lamp, "charge"), 1.0);
    lamp->hits = 4;
    EXPECT_EQ(Get(*lamp, "hitCount"), 4);
    EXPECT_TRUE(type->FindField("hitCount")->readOnly);
    EXPECT_FALSE(type->FindField("charge")->readOnly);
}

TEST_F(Reflection, MethodsAreCalledByNameWithTheirArgumentDecoded) {
    const MethodInfo* hit = type->FindMethod("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->arity, 1);
    EXPECT_EQ(hit->ArgTypeName(world.types), "int");
    // The JSON argument is converted to the parameter type before the call, so 3 arrives as an int
    // and raises hits from 0 to 3.
    ASSERT_EQ(hit->call(*lamp, 3, resolver), std::nullopt);
    EXPECT_EQ(lamp->hits, 3);
    ValueResult err = hit->call(*lamp, "three", resolver);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->message, "expected an integer, got a string");
    // The failed conversion must not reach Hit, so the count is unchanged.
    EXPECT_EQ(lamp->hits, 3);

    const MethodInfo* brk = type->FindMethod("Break");
    ASSERT_NE(brk, nullptr);
    EXPECT_EQ(brk->arity, 0);
    // An operation without parameters is called with a null JSON value in place of the argument.
    ASSERT_EQ(brk->call(*lamp, Json(), resolver), std::nullopt);
    EXPECT_TRUE(lamp->broken);
    // An operation with a result is still callable; the result is dropped.
    EXPECT_EQ(type->FindMethod("Describe")->call(*lamp, Json(), resolver), std::nullopt);
    EXPECT_EQ(type->FindMethod("Missing"), nullptr);
}

// The Hit listener carries its own argument, which is used on each Invoke: two calls of 2 give 4.
// SetLevel has none in the data, so it receives the value passed to onDimmed.Invoke.
TEST_F(Reflection, PersistentListenersCallTheirTargetWithTheFileArgumentOrTheEventValue) {
    ASSERT_EQ(Set(*lamp, "onBroken",
                  Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "Hit"}, {"arg", 2}},
                               {{"target", "/Hall/Spare#Lamp"}, {"method", "Break"}}})),
              std::nullopt);
    ASSERT_EQ(Set(*lamp, "onDimmed", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "SetLevel"}}})),
              std::nullopt);

    lamp->onBroken.Invoke();
    lamp->onBroken.Invoke();
    EXPECT_EQ(spare->hits, 4);
    EXPECT_TRUE(spare->broken);
    lamp->onDimmed.Invoke(0.25f);
    EXPECT_EQ(spare->lastLevel, 0.25f);

    // A listener that had no "arg" is written back without one, so saving does not turn the
    // event's value into a fixed argument.
    EXPECT_EQ(Get(*lamp, "onDimmed"), Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "SetLevel"}}}));
}

// Pointers begin with the listener's index and then name the key, as in "/0/method". A missing
// argument is reported at "/0/arg" even though that key is absent. SetLevel is refused here
// because onBroken carries no value that could fill its parameter.
TEST_F(Reflection, BadListenersAreRejectedWithWhereAndWhat) {
    struct Bad {
        const char* field;
        Json value;
        const char* pointer;
        const char* message;
    };
    const Bad cases[] = {
        {"onBroken", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "SetLevel"}}}), "/0/arg",
         "operation \"SetLevel\" needs an argument (float)"},
        {"onBroken", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "Break"}, {"arg", 1}}}), "/0/arg",
         "operation \"Break\" takes no argument"},
        {"onBroken", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "Hit"}, {"arg", "x"}}}), "/0/arg",
         "expected an integer, got a string"},
        {"onBroken", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "Explode"}}}), "/0/method",
         "unknown operation \"Explode\" of Lamp"},
        {"onBroken", Json::array({{{"target", "/Hall/Spare"}, {"method", "Break"}}}), "/0/target",
         "expected a component reference \"path#Type\", got \"/Hall/Spare\""},
        {"onBroken", Json::array({{{"target", "/Hall/Gone#Lamp"}, {"method", "Break"}}}), "/0/target",
         "no object at \"/Hall/Gone\""},
        {"onBroken", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "Break"}, {"when", 1}}}), "/0/when",
         "unknown field \"when\""},
        {"onBroken", Json::object(), "", "expected an array of listeners, got an object"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.value.dump());
        ValueResult err = Set(*lamp, c.field, c.value);
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->pointer, c.pointer);
        EXPECT_EQ(err->message, c.message);
    }
    // All the cases write to onBroken, so one check after the loop shows that none of the rejected
    // lists left a listener behind.
    EXPECT_EQ(lamp->onBroken.persistentCount(), 0u);
}

// Runtime and persistent listeners are counted separately. After the removal, the second Invoke
// must leave heard at 0.5 while spare still moves on to 0.75.
TEST_F(Reflection, RemoveAllListenersKeepsThePersistentOnes) {
    ASSERT_EQ(Set(*lamp, "onDimmed", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "SetLevel"}}})),
              std::nullopt);
    float heard = -1;
    lamp->onDimmed.AddListener([&heard](float v) { heard = v; });
    lamp->onDimmed.Invoke(0.5f);
    EXPECT_EQ(heard, 0.5f);
    EXPECT_EQ(spare->lastLevel, 0.5f);

    lamp->onDimmed.RemoveAllListeners();
    EXPECT_EQ(lamp->onDimmed.runtimeCount(), 0u);
    EXPECT_EQ(lamp->onDimmed.persistentCount(), 1u);
    lamp->onDimmed.Invoke(0.75f);
    EXPECT_EQ(heard, 0.5f);
    EXPECT_EQ(spare->lastLevel, 0.75f);
}

TEST_F(Reflection, AListenerWhoseTargetWasDestroyedIsSkipped) {
    ASSERT_EQ(Set(*lamp, "onBroken", Json::array({{{"target", "/Hall/Spare#Lamp"}, {"method", "Hit"}, {"arg", 1}}})),
              std::nullopt);
    int runtimeCalls = 0;
    lamp->onBroken.AddListener([&runtimeCalls] { ++runtimeCalls; });
    // spare is not touched after this. The runtime listener must still run, so a dead target skips
    // just its own listener and does not end the Invoke.
    world.DestroyImmediate(spare->gameObject());
    lamp->onBroken.Invoke();
    EXPECT_EQ(runtimeCalls, 1);
}

// Names are checked when Invoke is called, not when the delay ends. Hit exists but needs an
// argument and Explode does not exist; both get the same warning, and Hit is shown not to be
// pending. Capture has to start first or the warnings would be missed.
TEST_F(Reflection, InvokeByNameCallsTheRegisteredOperationAfterTheDelay) {
    world.log.StartCapture();
    lamp->Invoke("Break", 0.1f);
    lamp->Invoke("Hit", 0.1f);
    lamp->Invoke("Explode", 0.1f);
    EXPECT_TRUE(lamp->IsInvoking("Break"));
    EXPECT_FALSE(lamp->IsInvoking("Hit"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Invoke: \"Hit\" is not an operation without argument of Lamp"));
    EXPECT_TRUE(
        world.log.Contains(LogLevel::Warning, "Invoke: \"Explode\" is not an operation without argument of Lamp"));

    // The steps add up to 0.05 and then 0.11 seconds, on either side of the 0.1 delay, so the
    // result does not hang on an exact float comparison.
    world.Step(0.05f);
    EXPECT_FALSE(lamp->broken);
    world.Step(0.06f);
    EXPECT_TRUE(lamp->broken);
    EXPECT_FALSE(lamp->IsInvoking("Break"));
}

struct Plug : Component {};
// Holds a single reference and a list of them, so type names are checked for both shapes.
struct Socket : Component {
    Ref<Plug> plug;
    std::vector<Ref<Plug>> spares;
};

// Types belong to a world: another world knows none of them, and a reference names its type
// even when that type was registered after the field that points at it.
TEST(TypeRegistryTest, EachWorldHasItsOwnTypesAndReferencesNameTypesRegisteredLater) {
    World first, second;
    first.log.SetConsole(false);
    second.log.SetConsole(false);
    // Socket is registered while Plug is still unknown to this registry. That works because
    // typeName takes the registry as an argument and is asked only after Plug has been added.
    first.types.Register<Socket>("Socket").Field("plug", &Socket::plug).Field("spares", &Socket::spares);
    first.types.Register<Plug>("Plug");

    const FieldInfo* plug = first.types.Find("Socket")->FindField("plug");
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->typeName(first.types), "reference to Plug");
    EXPECT_EQ(first.types.Find("Socket")->FindField("spares")->typeName(first.types), "list of reference to Plug");

    EXPECT_EQ(second.types.Find("Socket"), nullptr);
    EXPECT_NE(first.CreateObject("Wall").AddComponent<Socket>().type(), nullptr);
    // A component can be added without its class being registered; its type is then null, the case
    // WorldResolver checks for when it scans components.
    EXPECT_EQ(second.CreateObject("Wall").AddComponent<Socket>().type(), nullptr);
}

} // namespace
} // namespace platform
