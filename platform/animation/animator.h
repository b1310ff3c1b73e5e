#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- the scene-file description of an Animator ----------------------------------
//
//   { "type": "Animator", "defaultState": "Idle",
//     "parameters": [ { "name": "Speed", "type": "float" },
//                     { "name": "Dead", "type": "bool", "value": false },
//                     { "name": "Attack", "type": "trigger" } ],
//     "states": [ { "name": "Idle", "clip": "idle" },
//                 { "name": "Walk", "clip": "walk" },
//                 { "name": "Attack", "clip": "attack" } ],
//     "transitions": [
//       { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Speed", "mode": "greater", "value": 0.1 } ] },
//       { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "less", "value": 0.1 } ] },
//       { "from": "*", "to": "Attack", "duration": 0.1, "conditions": [ { "parameter": "Attack", "mode": "trigger" } ]
//       }, { "from": "Attack", "to": "Idle", "exitTime": 1 } ] }
//
// "from": "*" (the default) is any state. Every condition of a transition must hold; a transition
// with an exitTime also waits until that much of its source state has played (normalised: 1 = the
// clip's length, or the state's "length" in seconds when it has no clip).

enum class AnimatorParameterType : std::uint8_t { Bool, Float, Trigger };
template <> struct EnumTraits<AnimatorParameterType> {
    static constexpr std::string_view typeName = "AnimatorParameterType";
    static constexpr std::array<std::string_view, 3> names = {"bool", "float", "trigger"};
};

// What a condition tests: a bool parameter's value, a float against a threshold, or a trigger
// that is set (and is used up when its transition fires).
enum class AnimatorConditionMode : std::uint8_t { IsTrue, IsFalse, Greater, Less, Trigger };
template <> struct EnumTraits<AnimatorConditionMode> {
    static constexpr std::string_view typeName = "AnimatorConditionMode";
    static constexpr std::array<std::string_view, 5> names = {"true", "false", "greater", "less", "trigger"};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float value = 0; // starting value: 0 / 1 for bools, the number for floats
};

struct AnimatorState {
    std::string name;
    std::string clip; // clip of the object's Animation component; empty: the state plays nothing
    float length = 1; // seconds; the state's length for exit times when it has no clip
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
    float value = 0; // threshold of greater / less
};

struct AnimatorTransition {
    std::string from = "*"; // a state name, or "*" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;    // normalised time of the source state; below 0: none
    float duration = 0.25f; // seconds of cross-fade into the target's clip
};

template <> struct RecordTraits<AnimatorParameter> {
    static constexpr std::string_view typeName = "AnimatorParameter";
    static void Describe(RecordBuilder<AnimatorParameter>& b) {
        b.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("value", &AnimatorParameter::value);
    }
};
template <> struct RecordTraits<AnimatorState> {
    static constexpr std::string_view typeName = "AnimatorState";
    static void Describe(RecordBuilder<AnimatorState>& b) {
        b.Field("name", &AnimatorState::name)
            .Field("clip", &AnimatorState::clip)
            .Field("length", &AnimatorState::length);
    }
};
template <> struct RecordTraits<AnimatorCondition> {
    static constexpr std::string_view typeName = "AnimatorCondition";
    static void Describe(RecordBuilder<AnimatorCondition>& b) {
        b.Field("parameter", &AnimatorCondition::parameter)
            .Field("mode", &AnimatorCondition::mode)
            .Field("value", &AnimatorCondition::value);
    }
};
template <> struct RecordTraits<AnimatorTransition> {
    static constexpr std::string_view typeName = "AnimatorTransition";
    static void Describe(RecordBuilder<AnimatorTransition>& b) {
        b.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("duration", &AnimatorTransition::duration);
    }
};

// A state machine that picks which clip of its object's Animation component plays (states
// without a clip, or an object without an Animation, play nothing and only keep the state).
// Game code sets bool, float and trigger parameters; once a frame, in LateUpdate on scaled time,
// the first transition whose conditions hold fires (any-state transitions are tried first and never
// re-enter the state they lead to), cross-fading into its target's clip. Unknown state or parameter
// names log one warning per name and are otherwise ignored. Seconds.
class Animator : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    // ---- description (normally from the scene file) ----
    const std::vector<AnimatorParameter>& parameters() const { return parameterList; }
    void SetParameters(std::vector<AnimatorParameter> value);
    const std::vector<AnimatorState>& states() const { return stateList; }
    void SetStates(std::vector<AnimatorState> value);
    const std::vector<AnimatorTransition>& transitions() const { return transitionList; }
    void SetTransitions(std::vector<AnimatorTransition> value);
    // The state entered at start; empty: the first state.
    const std::string& defaultState() const { return defaultStateName; }
    void SetDefaultState(std::string value);

    // ---- parameters ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // ---- states ----
    // Enters a state at once (no cross-fade); an unknown name warns and keeps the current state.
    void Play(std::string_view stateName);
    // Enters a state, cross-fading its clip over seconds.
    void CrossFade(std::string_view stateName, float seconds);
    // Empty before the first state is entered.
    const std::string& currentState() const;
    bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
    // Seconds since the current state was entered.
    float stateTime() const { return timeInState; }
    // stateTime over the state's length (its clip's length, or its own).
    float normalizedTime() const;

    // Scene-file operations (one argument each).
    void PlayState(std::string stateName) { Play(stateName); }
    void Trigger(std::string name) { SetTrigger(name); }

    void Start() override;
    void LateUpdate() override;

private:
    struct Value {
        bool flag = false; // bool value, or a set trigger
        float number = 0;
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = -1;
        float exitTime = -1;
        float duration = 0;
        std::size_t firstCondition = 0;
        std::size_t conditionCount = 0;
    };

    void Compile();
    void EnsureCompiled() {
        if (dirty) Compile();
    }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // The parameter to change, or -1 (with one warning per name) when it is unknown or of another type.
    int Lookup(std::string_view name, AnimatorParameterType type, const char* what);
    void WarnOnce(std::string_view key, const std::string& text);
    void Enter(int state, float fade);
    float StateLength(int state) const;
    bool Holds(const Transition& t) const;

    std::vector<AnimatorParameter> parameterList;
    std::vector<AnimatorState> stateList;
    std::vector<AnimatorTransition> transitionList;
    std::string defaultStateName;

    bool dirty = true;         // transitions need compiling
    std::vector<Value> values; // by parameter index
    std::vector<Transition> compiled;
    std::vector<Condition> conditions;
    std::vector<std::string> warned;
    int current = -1;
    float timeInState = 0;
};

} // namespace platform
