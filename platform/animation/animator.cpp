/*
 * Runs a state machine that decides which clip the Animation component on the same object plays.
 * The list setters store descriptions that refer to each other by name, and Compile later resolves
 * those names to indices once a change has marked them dirty. Parameter setters write into values,
 * which Holds reads when LateUpdate looks for a transition to take. Each state entry, whether from
 * Start, CrossFade or LateUpdate, goes through Enter, which restarts the state clock and drives
 * the Animation.
 */
#include "platform/animation/animator.h"

#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// currentState returns a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string NO_STATE;
constexpr const char* ANY_STATE = "*";
} // namespace

// Replacing the list discards runtime values: each parameter goes back to its starting value.
// values must stay parallel to parameterList, because compiled conditions use one index for both.
void Animator::SetParameters(std::vector<AnimatorParameter> value) {
    parameterList = std::move(value);
    dirty = true;
    values.assign(parameterList.size(), Value{});
    for (std::size_t i = 0; i < parameterList.size(); ++i) {
        values[i].number = parameterList[i].value;
        // Only bools take their flag from the description; a trigger starts unset even if its
        // value is 1.
        values[i].flag = parameterList[i].type == AnimatorParameterType::Bool && parameterList[i].value != 0;
    }
}

void Animator::SetStates(std::vector<AnimatorState> value) {
    stateList = std::move(value);
    dirty = true;
    // The old index could name a different state or lie past the end of the new list. LateUpdate
    // then idles until a state is entered again.
    current = -1;
}

void Animator::SetTransitions(std::vector<AnimatorTransition> value) {
    transitionList = std::move(value);
    dirty = true;
}

void Animator::SetDefaultState(std::string value) {
    defaultStateName = std::move(value);
}

// Repeats are recognised by key alone, so a later message with the same key is dropped even when
// its text differs.
void Animator::WarnOnce(std::string_view key, const std::string& text) {
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.emplace_back(key);
    world().log.Warning("Animator on \"" + gameObject().name() + "\": " + text);
}

// With duplicate names the first entry wins; -1 means not found.
int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < stateList.size(); ++i)
        if (stateList[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameterList.size(); ++i)
        if (parameterList[i].name == name) return static_cast<int>(i);
    return -1;
}

// Rebuilds both flat arrays from the descriptions. A transition with an unknown state, an unknown
// parameter or an unsuitable condition is left out whole, since dropping just the bad condition
// would let it fire too easily. List order is kept because it decides priority in LateUpdate.
void Animator::Compile() {
    dirty = false;
    compiled.clear();
    conditions.clear();
    for (const AnimatorTransition& t : transitionList) {
        Transition out;
        out.from = t.from == ANY_STATE ? -1 : FindState(t.from);
        out.to = FindState(t.to);
        // -1 stands both for any state and for a failed lookup, so the name must be checked too;
        // otherwise a misspelt source would act as any state.
        if (t.from != ANY_STATE && out.from < 0) {
            WarnOnce("state:" + t.from, "unknown state \"" + t.from + "\" in a transition; the transition is ignored");
            continue;
        }
        if (out.to < 0) {
            WarnOnce("state:" + t.to, "unknown state \"" + t.to + "\" in a transition; the transition is ignored");
            continue;
        }
        out.exitTime = t.exitTime;
        out.duration = std::max(0.0f, t.duration);
        out.firstCondition = conditions.size();
        bool usable = true;
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            if (p < 0) {
                WarnOnce("parameter:" + c.parameter,
                         "unknown parameter \"" + c.parameter + "\" in a transition; the transition is ignored");
                usable = false;
                break;
            }
            const AnimatorParameterType type = parameterList[static_cast<std::size_t>(p)].type;
            // Both equalities must hold: trigger modes pair only with triggers, and greater or
            // less only with floats. IsTrue on a float fails the second one, while IsTrue on a
            // bool passes both.
            const bool fits = (c.mode == AnimatorConditionMode::Trigger) == (type == AnimatorParameterType::Trigger) &&
                              ((c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less) ==
                               (type == AnimatorParameterType::Float));
            if (!fits) {
                WarnOnce("mode:" + c.parameter, "condition on \"" + c.parameter +
                                                    "\" does not suit its parameter type; the transition is ignored");
                usable = false;
                break;
            }
            conditions.push_back(Condition{p, c.mode, c.value});
        }
        if (!usable) {
            // Drops the conditions already added for this rejected transition. If it began at
            // index 4 and added two, the size returns from 6 to 4, so the next transition's range
            // starts cleanly.
            conditions.resize(out.firstCondition);
            continue;
        }
        out.conditionCount = conditions.size() - out.firstCondition;
        compiled.push_back(out);
    }
}

int Animator::Lookup(std::string_view name, AnimatorParameterType type, const char* what) {
    EnsureCompiled();
    const int p = FindParameter(name);
    if (p < 0) {
        WarnOnce(name, "unknown parameter \"" + std::string(name) + "\" (" + what + ")");
        return -1;
    }
    if (parameterList[static_cast<std::size_t>(p)].type != type) {
        WarnOnce(name, "parameter \"" + std::string(name) + "\" is not a " +
                           std::string(EnumTraits<AnimatorParameterType>::names[static_cast<std::size_t>(type)]) +
                           " (" + what + ")");
        return -1;
    }
    return p;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int p = Lookup(name, AnimatorParameterType::Bool, "SetBool"); p >= 0)
        values[static_cast<std::size_t>(p)].flag = value;
}

// Also reports whether a trigger is set. Unknown names and floats give false without a warning,
// unlike the setters.
bool Animator::GetBool(std::string_view name) const {
    const int p = FindParameter(name);
    return p >= 0 && parameterList[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float &&
           values[static_cast<std::size_t>(p)].flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int p = Lookup(name, AnimatorParameterType::Float, "SetFloat"); p >= 0)
        values[static_cast<std::size_t>(p)].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int p = FindParameter(name);
    if (p < 0 || parameterList[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float) return 0;
    return values[static_cast<std::size_t>(p)].number;
}

void Animator::SetTrigger(std::string_view name) {
    if (int p = Lookup(name, AnimatorParameterType::Trigger, "SetTrigger"); p >= 0)
        values[static_cast<std::size_t>(p)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int p = Lookup(name, AnimatorParameterType::Trigger, "ResetTrigger"); p >= 0)
        values[static_cast<std::size_t>(p)].flag = false;
}

// A zero fade makes Enter use the Animation's Play instead of its CrossFade.
void Animator::Play(std::string_view stateName) {
    CrossFade(stateName, 0);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    EnsureCompiled();
    const int s = FindState(stateName);
    if (s < 0) {
        WarnOnce(stateName, "unknown state \"" + std::string(stateName) + "\"");
        return;
    }
    Enter(s, std::max(0.0f, seconds));
}

const std::string& Animator::currentState() const {
    return current >= 0 ? stateList[static_cast<std::size_t>(current)].name : NO_STATE;
}

// The result is always above zero, so normalizedTime can divide by it. A clip that is missing or
// has no length falls back to the state's own length, then to 1.
float Animator::StateLength(int state) const {
    if (state < 0) return 1;
    const AnimatorState& s = stateList[static_cast<std::size_t>(state)];
    if (!s.clip.empty())
        if (const Animation* animation = GetComponent<Animation>())
            if (std::optional<float> length = animation->ClipLength(s.clip); length && *length > 0) return *length;
    return s.length > 0 ? s.length : 1;
}

// Not wrapped or capped: 3 seconds in a state of length 2 gives 1.5, so looping clips keep
// counting upwards.
float Animator::normalizedTime() const {
    return timeInState / StateLength(current);
}

// state must be a valid index. Entering the current state again restarts its clock.
void Animator::Enter(int state, float fade) {
    current = state;
    timeInState = 0;
    const AnimatorState& s = stateList[static_cast<std::size_t>(state)];
    Animation* animation = GetComponent<Animation>();
    if (!animation) return;
    if (s.clip.empty()) {
        // Without this the previous state's clip would carry on into a state that has none.
        animation->Stop();
        return;
    }
    // The Animation warns about a clip it does not have.
    if (fade > 0)
        (void)animation->CrossFade(s.clip, fade);
    else
        (void)animation->Play(s.clip);
}

// The indices are valid only after Compile, which LateUpdate ensures first. With an exitTime of
// 0.5 and a state length of 2, nothing passes before 1 second. A transition with neither exit time
// nor conditions holds at once.
bool Animator::Holds(const Transition& t) const {
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime) return false;
    for (std::size_t i = t.firstCondition; i < t.firstCondition + t.conditionCount; ++i) {
        const Condition& c = conditions[i];
        const Value& v = values[static_cast<std::size_t>(c.parameter)];
        switch (c.mode) {
        case AnimatorConditionMode::IsTrue:
        case AnimatorConditionMode::Trigger:
            if (!v.flag) return false;
            break;
        case AnimatorConditionMode::IsFalse:
            if (v.flag) return false;
            break;
        case AnimatorConditionMode::Greater:
            // Both comparisons are strict, so a value equal to the threshold satisfies neither
            // Greater nor Less.
            if (!(v.number > c.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(v.number < c.threshold)) return false;
            break;
        }
    }
    return true;
}

void Animator::Start() {
    EnsureCompiled();
    // A state entered before Start, for example through Play, is kept rather than replaced by the
    // default.
    if (current >= 0 || stateList.empty()) return;
    int s = defaultStateName.empty() ? 0 : FindState(defaultStateName);
    if (s < 0) {
        WarnOnce(defaultStateName, "unknown default state \"" + defaultStateName + "\"; starting in the first state");
        s = 0;
    }
    Enter(s, 0);
}

void Animator::LateUpdate() {
    EnsureCompiled();
    if (current < 0) return;
    // Advanced before the tests, so exit times already count this frame.
    timeInState += world().time().deltaTime();
    // Any-state transitions first, then the current state's, in the order they are listed.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : compiled) {
            // Skipping the current state keeps an any-state transition from restarting it each
            // frame while its conditions hold. A transition that names the current state as both
            // source and target is still allowed.
            const bool candidate = pass == 0 ? (t.from < 0 && t.to != current) : t.from == current;
            if (!candidate || !Holds(t)) continue;
            // The triggers this transition tested are used up.
            for (std::size_t i = t.firstCondition; i < t.firstCondition + t.conditionCount; ++i)
                if (conditions[i].mode == AnimatorConditionMode::Trigger)
                    values[static_cast<std::size_t>(conditions[i].parameter)].flag = false;
            // At most one transition fires per frame. Triggers it did not test stay set for later
            // frames, until another transition uses them or ResetTrigger clears them.
            Enter(t.to, t.duration);
            return;
        }
    }
}

void Animator::Describe(TypeRegistry& registry) {
    using A = Animator;
    // Writes to the lists go through the setters, so changes made by name also mark the compiled
    // data dirty. currentState is registered without a setter.
    registry.Register<A>("Animator")
        .Property<std::vector<AnimatorParameter>>(
            "parameters", [](const A& a) { return a.parameters(); },
            [](A& a, std::vector<AnimatorParameter> v) { a.SetParameters(std::move(v)); })
        .Property<std::vector<AnimatorState>>(
            "states", [](const A& a) { return a.states(); },
            [](A& a, std::vector<AnimatorState> v) { a.SetStates(std::move(v)); })
        .Property<std::vector<AnimatorTransition>>(
            "transitions", [](const A& a) { return a.transitions(); },
            [](A& a, std::vector<AnimatorTransition> v) { a.SetTransitions(std::move(v)); })
        .Property<std::string>(
            "defaultState", [](const A& a) { return a.defaultState(); },
            [](A& a, std::string v) { a.SetDefaultState(std::move(v)); })
        .Property<std::string>(
            "currentState", [](const A& a) { return a.currentState(); }, nullptr)
        .Property<bool>(
            "enabled", [](const A& a) { return a.enabled(); }, [](A& a, bool v) { a.SetEnabled(v); })
        .Method("Play", &A::PlayState)
        .Method("SetTrigger", &A::Trigger);
}

} // namespace platform
