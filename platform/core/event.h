#pragma once

#include "platform/core/reflection.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

namespace detail {
// The type registry of the component's world.
const TypeRegistry& TypesOf(const Component& component);
} // namespace detail

// A list of listeners fired together (a button's onClick, a slider's onValueChanged).
// Persistent listeners come from the scene file (target component, operation, optional
// argument) and stay; run-time listeners are added by code, and RemoveAllListeners removes
// only those. Args is empty or one value type (float, bool, int): a persistent listener with
// no argument of its own on a one-argument operation receives the event's value.
template <class... Args> class Event {
public:
    static_assert(sizeof...(Args) <= 1);
    struct PersistentCall {
        Ref<Component> target;
        std::string method;
        // Bound with its argument from the file, or taking the event's value.
        std::function<void(Component&)> bound;
        const MethodInfo* dynamic = nullptr;
    };

    void AddListener(std::function<void(Args...)> fn) { runtime.push_back(std::move(fn)); }
    void RemoveAllListeners() { runtime.clear(); }
    std::size_t persistentCount() const { return persistent.size(); }
    std::size_t runtimeCount() const { return runtime.size(); }

    void Invoke(Args... args) const {
        // Copies guard against listeners that change the lists while they run.
        auto calls = persistent;
        for (auto& p : calls) {
            Component* c = p.target.Get();
            if (!c) continue;
            if (p.bound) {
                p.bound(*c);
            } else if (p.dynamic) {
                if constexpr (sizeof...(Args) == 1) {
                    NullResolver none(detail::TypesOf(*c));
                    (void)p.dynamic->call(*c, Json(args...), none);
                }
            }
        }
        auto fns = runtime;
        for (auto& fn : fns)
            if (fn) fn(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    struct NullResolver : RefResolver {
        using RefResolver::RefResolver;
        ObjectResult ResolveObject(std::string_view) const override { return {}; }
        ComponentResult ResolveComponent(std::string_view, std::string_view, const TypeInfo*) const override {
            return {};
        }
        AssetResult ResolveAsset(std::string_view, std::string_view) const override { return {}; }
    };
    std::vector<std::function<void(Args...)>> runtime;
};

namespace detail {
// Reads one persistent call {"target": "/X#Type", "method": "Name", "arg": ...}.
ValueResult ReadPersistentCall(const Json& j, const RefResolver& r, int eventArity, Ref<Component>& target,
                               std::string& method, std::function<void(Component&)>& bound, const MethodInfo*& dynamic);
} // namespace detail

template <class... Args> struct Codec<Event<Args...>> {
    static ValueResult Read(const Json& j, Event<Args...>& v, const RefResolver& r) {
        if (j.is_null()) {
            v.persistent.clear();
            return {};
        }
        if (!j.is_array()) return MakeError("expected an array of listeners, got " + JsonKind(j));
        std::vector<typename Event<Args...>::PersistentCall> calls;
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename Event<Args...>::PersistentCall call;
            if (auto err = detail::ReadPersistentCall(j[i], r, static_cast<int>(sizeof...(Args)), call.target,
                                                      call.method, call.bound, call.dynamic))
                return Nested("/" + std::to_string(i), *err);
            calls.push_back(std::move(call));
        }
        v.persistent = std::move(calls);
        return {};
    }
    static Json Write(const Event<Args...>& v) {
        Json a = Json::array();
        for (const auto& p : v.persistent)
            a.push_back(Json{{"target", detail::WriteComponentRef(p.target.Get())}, {"method", p.method}});
        return a;
    }
    static std::string TypeName() { return "event"; }
};

} // namespace platform
