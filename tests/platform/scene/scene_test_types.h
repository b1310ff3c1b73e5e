/*
 * Declares a component with one field for each kind of value a scene can hold, together with the
 * traits that let its enumeration and record be read from JSON. Its callbacks and methods note
 * what they saw, so tests can check order and arguments afterwards.
 */
#pragma once

// Small components the scene tests load from inline scene files.

#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_description.h"

#include <memory>
#include <string>
#include <vector>

namespace scene_test {

enum class Mood { Calm, Alert, Chase };

struct Entry {
    std::string label;
    int count = 0;
};

class Probe : public platform::Component {
public:
    int number = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label;
    platform::Vec3 offset{0, 0, 0};
    platform::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    platform::Ref<platform::GameObject> target;
    platform::Ref<Probe> partner;
    std::vector<platform::Ref<platform::GameObject>> points;
    platform::Event<> onPoke;
    std::shared_ptr<const platform::Template> spawn;
    int pokes = 0;
    int lastAdd = 0;
    // Field values seen by Awake: every field is set before any callback.
    int numberAtAwake = -1;
    bool partnerAtAwake = false;

    void Awake() override {
        numberAtAwake = number;
        partnerAtAwake = static_cast<bool>(partner);
    }
    void Poke() { ++pokes; }
    // Adds up and does not overwrite, so an event delivered twice with 5 would show as 10.
    void Add(int n) { lastAdd += n; }
};

// A scene component that is kept across scene loads.
class Keeper : public platform::Component {
public:
    void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};

void RegisterSceneTestTypes(platform::TypeRegistry& registry);

} // namespace scene_test

template <> struct platform::EnumTraits<scene_test::Mood> {
    static constexpr std::string_view typeName = "Mood";
    // Must keep the order of the enumerators, because a scene may also give the index: 1 is
    // "Alert".
    static constexpr std::array<std::string_view, 3> names{"Calm", "Alert", "Chase"};
};

template <> struct platform::RecordTraits<scene_test::Entry> {
    static constexpr std::string_view typeName = "Entry";
    static void Describe(platform::RecordBuilder<scene_test::Entry>& b) {
        b.Field("label", &scene_test::Entry::label).Field("count", &scene_test::Entry::count);
    }
};
