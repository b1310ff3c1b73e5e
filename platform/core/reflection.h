#pragma once

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

using Json = nlohmann::json;
class TypeInfo;
class TypeRegistry;
class World;

// A problem with a value: a JSON pointer relative to the value ("" for the value itself,
// "/2/target" inside it) and what is wrong.
struct ValueError {
    std::string pointer;
    std::string message;
};
using ValueResult = std::optional<ValueError>; // empty = fine

inline ValueError MakeError(std::string message) {
    return ValueError{"", std::move(message)};
}
inline ValueError Nested(std::string prefix, ValueError e) {
    e.pointer = prefix + e.pointer;
    return e;
}

// Resolves references while values are read. The scene loader implements it twice: once over
// the file's description (validation: nothing exists yet, results are null but "found"), once
// over the objects it created; the runner implements it over the live world.
class RefResolver {
public:
    explicit RefResolver(const TypeRegistry& types) : registry(types) {}
    virtual ~RefResolver() = default;
    // The component types a reference may name ("path#Type").
    const TypeRegistry& types() const { return registry; }
    struct ObjectResult {
        bool found = false;
        GameObject* object = nullptr;
        std::string error;
    };
    struct ComponentResult {
        bool found = false;
        Component* component = nullptr;
        std::string error;
    };
    struct AssetResult {
        bool found = false;
        std::shared_ptr<const void> asset;
        std::string error;
    };
    // An object path: absolute ("/Canvas/FailPanel") or relative to the holder ("./Hinge", "../X").
    virtual ObjectResult ResolveObject(std::string_view path) const = 0;
    // "path#Type" (typeName given) or a plain path (typeName empty: the first component on that
    // object that is a `wanted`). `wanted` may be null (any component of typeName).
    virtual ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                             const TypeInfo* wanted) const = 0;
    // "clip:Name" -> kind "clip", name "Name"; likewise sprite, texture, mesh, template.
    virtual AssetResult ResolveAsset(std::string_view kind, std::string_view name) const = 0;
    // The world values are read into (null while validating).
    virtual World* world() const { return nullptr; }

private:
    const TypeRegistry& registry;
};

// How a C++ type reads from and writes to JSON. Specialised below for the basic types and by
// each service for its own (assets, events, enumerations, records).
template <class T, class Enable = void> struct Codec;

// A codec names its type for messages with TypeName(), or with TypeName(registry) when the
// name depends on the registered component types (references, lists of them).
template <class T>
concept HasCodec = requires(const Json& j, T& v, const RefResolver& r, const TypeRegistry& types) {
    { Codec<T>::Read(j, v, r) } -> std::same_as<ValueResult>;
    { Codec<T>::Write(v) } -> std::same_as<Json>;
    requires(
        requires {
            { Codec<T>::TypeName() } -> std::convertible_to<std::string>;
        } ||
        requires {
            { Codec<T>::TypeName(types) } -> std::convertible_to<std::string>;
        });
};

namespace detail {
template <class T> std::string TypeNameOf(const TypeRegistry& types) {
    if constexpr (requires { Codec<T>::TypeName(types); })
        return Codec<T>::TypeName(types);
    else
        return Codec<T>::TypeName();
}
} // namespace detail

// ---- basic codecs ------------------------------------------------------------

std::string JsonKind(const Json& j);

template <> struct Codec<bool> {
    static ValueResult Read(const Json& j, bool& v, const RefResolver&) {
        if (!j.is_boolean()) return MakeError("expected a boolean, got " + JsonKind(j));
        v = j.get<bool>();
        return {};
    }
    static Json Write(bool v) { return v; }
    static std::string TypeName() { return "bool"; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
    static ValueResult Read(const Json& j, T& v, const RefResolver&) {
        // Every integer is range-checked here, where it enters: a wrapped value never reaches a
        // counter.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return OutOfRange();
            v = static_cast<T>(u);
            return {};
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (!std::in_range<T>(i)) return OutOfRange();
            v = static_cast<T>(i);
            return {};
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d)) {
                if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      d <= static_cast<double>(std::numeric_limits<T>::max())))
                    return OutOfRange();
                v = static_cast<T>(d);
                return {};
            }
        }
        return MakeError("expected an integer, got " + JsonKind(j));
    }
    static ValueResult OutOfRange() {
        return MakeError("integer out of range " + std::to_string(std::numeric_limits<T>::min()) + ".." +
                         std::to_string(std::numeric_limits<T>::max()));
    }
    static Json Write(T v) { return v; }
    static std::string TypeName() { return "int"; }
};

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> {
    static ValueResult Read(const Json& j, T& v, const RefResolver&) {
        if (!j.is_number()) return MakeError("expected a number, got " + JsonKind(j));
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return MakeError("expected a finite number, got " + j.dump());
        v = static_cast<T>(d);
        return {};
    }
    static Json Write(T v) { return v; }
    static std::string TypeName() { return "float"; }
};

template <> struct Codec<std::string> {
    static ValueResult Read(const Json& j, std::string& v, const RefResolver&) {
        if (!j.is_string()) return MakeError("expected a string, got " + JsonKind(j));
        v = j.get<std::string>();
        return {};
    }
    static Json Write(const std::string& v) { return v; }
    static std::string TypeName() { return "string"; }
};

namespace detail {
ValueResult ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, const char* what);
}

template <> struct Codec<Vec2> {
    static ValueResult Read(const Json& j, Vec2& v, const RefResolver&) {
        return detail::ReadFloats(j, &v.x, 2, 2, "an array of 2 numbers");
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static std::string TypeName() { return "vector2"; }
};
template <> struct Codec<Vec3> {
    static ValueResult Read(const Json& j, Vec3& v, const RefResolver&) {
        return detail::ReadFloats(j, &v.x, 3, 3, "an array of 3 numbers");
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static std::string TypeName() { return "vector3"; }
};
template <> struct Codec<Vec4> {
    static ValueResult Read(const Json& j, Vec4& v, const RefResolver&) {
        return detail::ReadFloats(j, &v.x, 4, 4, "an array of 4 numbers");
    }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static std::string TypeName() { return "vector4"; }
};
// Rotations are written as Euler degrees.
template <> struct Codec<Quat> {
    static ValueResult Read(const Json& j, Quat& v, const RefResolver&) {
        Vec3 e{};
        if (auto err = detail::ReadFloats(j, &e.x, 3, 3, "an array of 3 Euler angles")) return err;
        v = EulerToQuat(e);
        return {};
    }
    static Json Write(const Quat& v) {
        Vec3 e = QuatToEuler(v);
        return Json::array({e.x, e.y, e.z});
    }
    static std::string TypeName() { return "rotation"; }
};
template <> struct Codec<Color> {
    static ValueResult Read(const Json& j, Color& v, const RefResolver&) {
        float c[4] = {1, 1, 1, 1};
        if (auto err = detail::ReadFloats(j, c, 3, 4, "a colour [r, g, b] or [r, g, b, a]")) return err;
        v = Color{c[0], c[1], c[2], c[3]};
        return {};
    }
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static std::string TypeName() { return "color"; }
};

// Enumerations: specialise EnumTraits<E> with `static constexpr std::array names`.
template <class E> struct EnumTraits;
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::names;
};

template <NamedEnum E> struct Codec<E> {
    static ValueResult Read(const Json& j, E& v, const RefResolver&) {
        const auto& names = EnumTraits<E>::names;
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) {
                    v = static_cast<E>(i);
                    return {};
                }
            return MakeError("unknown value \"" + s + "\" of " + std::string(EnumTraits<E>::typeName));
        }
        if (j.is_number_integer()) {
            auto n = j.get<long long>();
            if (n >= 0 && static_cast<std::size_t>(n) < names.size()) {
                v = static_cast<E>(n);
                return {};
            }
            return MakeError("value " + std::to_string(n) + " is out of range for " +
                             std::string(EnumTraits<E>::typeName));
        }
        return MakeError("expected a name or number of " + std::string(EnumTraits<E>::typeName) + ", got " +
                         JsonKind(j));
    }
    static Json Write(E v) {
        auto i = static_cast<std::size_t>(v);
        const auto& names = EnumTraits<E>::names;
        return i < names.size() ? Json(std::string(names[i])) : Json(static_cast<long long>(i));
    }
    static std::string TypeName() { return std::string(EnumTraits<E>::typeName); }
};

// Lists.
template <class T> struct Codec<std::vector<T>> {
    static ValueResult Read(const Json& j, std::vector<T>& v, const RefResolver& r) {
        if (!j.is_array()) return MakeError("expected an array, got " + JsonKind(j));
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            T item{};
            if (auto err = Codec<T>::Read(j[i], item, r)) return Nested("/" + std::to_string(i), *err);
            out.push_back(std::move(item));
        }
        v = std::move(out);
        return {};
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& item : v)
            a.push_back(Codec<T>::Write(item));
        return a;
    }
    static std::string TypeName(const TypeRegistry& types) { return "list of " + detail::TypeNameOf<T>(types); }
};

// ---- type information ------------------------------------------------------

// A field or property of a component type, read and written as JSON.
struct FieldInfo {
    std::string name;
    // What the field holds, for messages ("float", "reference to Door").
    std::string (*typeName)(const TypeRegistry&) = nullptr;
    std::function<ValueResult(Component&, const Json&, const RefResolver&)> set;
    std::function<Json(const Component&)> get;
    // Checks a value without an instance (the loader's validation pass).
    std::function<ValueResult(const Json&, const RefResolver&)> check;
    bool readOnly = false;
};

// A public operation with no argument or one argument.
struct MethodInfo {
    std::string name;
    int arity = 0;
    // What the argument is, for messages ("int", "reference to Door"); empty without one.
    std::string ArgTypeName(const TypeRegistry& types) const { return argType ? argType(types) : std::string(); }
    std::string (*argType)(const TypeRegistry&) = nullptr;
    // Calls with the argument given as JSON (ignored when arity is 0).
    std::function<ValueResult(Component&, const Json&, const RefResolver&)> call;
    std::function<ValueResult(const Json&, const RefResolver&)> checkArg;
    // Decodes the argument once (references and assets resolved now) into a ready call.
    std::function<ValueResult(const Json&, const RefResolver&, std::function<void(Component&)>&)> bind;
};

// What the engine knows of a component type: its name, how to add one to an object, its
// fields and its public operations. Registered once per type, by name.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<Component&(GameObject&)> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<bool(const Component&)> isInstance;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const TypeInfo& other) const;
};

template <class T> class TypeBuilder;

// Registered component types, by name and by C++ type. Each world owns one (World::types),
// filled at set-up by the registration functions of each library; read-only afterwards.
class TypeRegistry {
public:
    template <class T> TypeBuilder<T> Register(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

namespace detail {
template <class T> struct MemberTraits;
template <class C, class M> struct MemberTraits<M C::*> {
    using Class = C;
    using Type = M;
};
template <class F> struct MethodTraits;
template <class C, class R> struct MethodTraits<R (C::*)()> {
    using Class = C;
    static constexpr int arity = 0;
    using Arg = void;
};
template <class C, class R, class A> struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    static constexpr int arity = 1;
    using Arg = std::remove_cvref_t<A>;
};
// Queries (const operations) are called the same way.
template <class C, class R> struct MethodTraits<R (C::*)() const> : MethodTraits<R (C::*)()> {};
template <class C, class R, class A> struct MethodTraits<R (C::*)(A) const> : MethodTraits<R (C::*)(A)> {};
} // namespace detail

template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& types, TypeInfo& type) : registry(types), info(type) {}

    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info.base = registry.Find<B>();
        assert(info.base && "register the base type first");
        return *this;
    }

    // A public data member, read and written directly.
    template <class MemberPtr> TypeBuilder& Field(std::string name, MemberPtr member) {
        using M = typename detail::MemberTraits<MemberPtr>::Type;
        static_assert(HasCodec<M>, "no Codec for this field type");
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &detail::TypeNameOf<M>;
        f.set = [member](Component& c, const Json& j, const RefResolver& r) -> ValueResult {
            M value{};
            if (auto err = Codec<M>::Read(j, value, r)) return err;
            static_cast<T&>(c).*member = std::move(value);
            return {};
        };
        f.get = [member](const Component& c) { return Codec<M>::Write(static_cast<const T&>(c).*member); };
        f.check = [](const Json& j, const RefResolver& r) -> ValueResult {
            M value{};
            return Codec<M>::Read(j, value, r);
        };
        info.fields.push_back(std::move(f));
        return *this;
    }

    // A numeric data member that only takes values in minValue..maxValue (speeds, sizes: a
    // value that is finite but absurd would otherwise break the simulation), or an enumeration
    // member that takes only some of its enumeration's values, by number.
    template <class MemberPtr>
    TypeBuilder& Field(std::string name, MemberPtr member, double minValue, double maxValue) {
        using M = typename detail::MemberTraits<MemberPtr>::Type;
        static_assert(std::is_arithmetic_v<M> || NamedEnum<M>, "a ranged field is a number or an enumeration");
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &detail::TypeNameOf<M>;
        auto read = [minValue, maxValue](const Json& j, M& value, const RefResolver& r) -> ValueResult {
            if (auto err = Codec<M>::Read(j, value, r)) return err;
            if (!(static_cast<double>(value) >= minValue && static_cast<double>(value) <= maxValue)) {
                if constexpr (std::is_enum_v<M>)
                    return MakeError(Codec<M>::Write(value).dump() + " is not one of " +
                                     Codec<M>::Write(static_cast<M>(minValue)).dump() + " to " +
                                     Codec<M>::Write(static_cast<M>(maxValue)).dump() + " here");
                return MakeError("out of range " + Json(minValue).dump() + ".." + Json(maxValue).dump());
            }
            return {};
        };
        f.set = [member, read](Component& c, const Json& j, const RefResolver& r) -> ValueResult {
            M value{};
            if (auto err = read(j, value, r)) return err;
            static_cast<T&>(c).*member = value;
            return {};
        };
        f.get = [member](const Component& c) { return Codec<M>::Write(static_cast<const T&>(c).*member); };
        f.check = [read](const Json& j, const RefResolver& r) -> ValueResult {
            M value{};
            return read(j, value, r);
        };
        info.fields.push_back(std::move(f));
        return *this;
    }

    // A value reached through a getter and a setter (setter may be null: read-only).
    template <class V>
    TypeBuilder& Property(std::string name, std::function<V(const T&)> getter, std::function<void(T&, V)> setter) {
        static_assert(HasCodec<V>, "no Codec for this property type");
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &detail::TypeNameOf<V>;
        f.readOnly = !setter;
        f.set = [setter](Component& c, const Json& j, const RefResolver& r) -> ValueResult {
            if (!setter) return MakeError("is read-only");
            V value{};
            if (auto err = Codec<V>::Read(j, value, r)) return err;
            setter(static_cast<T&>(c), std::move(value));
            return {};
        };
        f.get = [getter](const Component& c) { return Codec<V>::Write(getter(static_cast<const T&>(c))); };
        f.check = [](const Json& j, const RefResolver& r) -> ValueResult {
            V value{};
            return Codec<V>::Read(j, value, r);
        };
        info.fields.push_back(std::move(f));
        return *this;
    }

    // A public operation taking nothing or one argument; its result, if any, is dropped.
    template <class Fn> TypeBuilder& Method(std::string name, Fn fn) {
        using Traits = detail::MethodTraits<Fn>;
        static_assert(std::is_base_of_v<typename Traits::Class, T>);
        MethodInfo m;
        m.name = std::move(name);
        m.arity = Traits::arity;
        if constexpr (Traits::arity == 0) {
            m.call = [fn](Component& c, const Json&, const RefResolver&) -> ValueResult {
                (static_cast<T&>(c).*fn)();
                return {};
            };
            m.checkArg = [](const Json&, const RefResolver&) -> ValueResult { return {}; };
            m.bind = [fn](const Json&, const RefResolver&, std::function<void(Component&)>& out) -> ValueResult {
                out = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
                return {};
            };
        } else {
            using A = typename Traits::Arg;
            static_assert(HasCodec<A>, "no Codec for this argument type");
            m.argType = &detail::TypeNameOf<A>;
            m.call = [fn](Component& c, const Json& j, const RefResolver& r) -> ValueResult {
                A value{};
                if (auto err = Codec<A>::Read(j, value, r)) return err;
                (static_cast<T&>(c).*fn)(std::move(value));
                return {};
            };
            m.checkArg = [](const Json& j, const RefResolver& r) -> ValueResult {
                A value{};
                return Codec<A>::Read(j, value, r);
            };
            m.bind = [fn](const Json& j, const RefResolver& r, std::function<void(Component&)>& out) -> ValueResult {
                A value{};
                if (auto err = Codec<A>::Read(j, value, r)) return err;
                out = [fn, value](Component& c) { (static_cast<T&>(c).*fn)(value); };
                return {};
            };
        }
        info.methods.push_back(std::move(m));
        return *this;
    }

    // The component's enabled switch, as the property "enabled".
    TypeBuilder& EnabledProperty() {
        return Property<bool>(
            "enabled", [](const T& c) { return c.enabled(); }, [](T& c, bool v) { c.SetEnabled(v); });
    }

    // An operation by a lambda taking the component and a JSON argument (for overloads).
    TypeBuilder& MethodJson(std::string name, int arity, std::function<ValueResult(T&, const Json&)> fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = arity;
        if (arity) m.argType = [](const TypeRegistry&) { return std::string("value"); };
        m.call = [fn](Component& c, const Json& j, const RefResolver&) { return fn(static_cast<T&>(c), j); };
        m.checkArg = [](const Json&, const RefResolver&) -> ValueResult { return {}; };
        m.bind = [fn](const Json& j, const RefResolver&, std::function<void(Component&)>& out) -> ValueResult {
            out = [fn, j](Component& c) { (void)fn(static_cast<T&>(c), j); };
            return {};
        };
        info.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeRegistry& registry;
    TypeInfo& info;
};

template <class T> TypeBuilder<T> TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = byName.find(name); it != byName.end()) return TypeBuilder<T>(*this, *it->second);
    auto owned = std::make_unique<TypeInfo>();
    TypeInfo* info = owned.get();
    info->name = name;
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->create = [info](GameObject& o) -> Component& {
            return o.AddComponent(std::make_unique<T>(), info, detail::CallbackMask<T>());
        };
    }
    types.push_back(std::move(owned));
    byName.emplace(std::move(name), info);
    byType.emplace(std::type_index(typeid(T)), info);
    return TypeBuilder<T>(*this, *info);
}

// ---- references ------------------------------------------------------------

// An object (or transform) reference: a path or null.
template <> struct Codec<Ref<GameObject>> {
    static ValueResult Read(const Json& j, Ref<GameObject>& v, const RefResolver& r);
    static Json Write(const Ref<GameObject>& v);
    static std::string TypeName() { return "object"; }
};

namespace detail {
ValueResult ReadComponentRef(const Json& j, ObjectId& out, const TypeInfo* wanted, const RefResolver& r);
Json WriteComponentRef(const Component* c);
} // namespace detail

// A component reference: "path#Type", or a plain path naming an object that has one.
template <class T>
requires(std::is_base_of_v<Component, T>) struct Codec<Ref<T>> {
    static ValueResult Read(const Json& j, Ref<T>& v, const RefResolver& r) {
        ObjectId id;
        const TypeInfo* wanted = r.types().Find<T>();
        if (auto err = detail::ReadComponentRef(j, id, wanted, r)) return err;
        v = Ref<T>::FromId(id);
        return {};
    }
    static Json Write(const Ref<T>& v) { return detail::WriteComponentRef(v.Get()); }
    static std::string TypeName(const TypeRegistry& types) {
        const TypeInfo* t = types.Find<T>();
        return t ? "reference to " + t->name : "component reference";
    }
};

// Records edited in scene files (plain structs): specialise RecordTraits<R> with
// `static void Describe(RecordBuilder<R>&)` listing the fields.
template <class R> class RecordBuilder {
public:
    struct Entry {
        std::string name;
        std::function<ValueResult(R&, const Json&, const RefResolver&)> read;
        std::function<Json(const R&)> write;
    };
    template <class M> RecordBuilder& Field(std::string name, M R::*member) {
        entries.push_back(
            Entry{std::move(name),
                  [member](R& rec, const Json& j, const RefResolver& r) { return Codec<M>::Read(j, rec.*member, r); },
                  [member](const R& rec) { return Codec<M>::Write(rec.*member); }});
        return *this;
    }
    std::vector<Entry> entries;
};
template <class R> struct RecordTraits;
template <class R>
concept Record = requires(RecordBuilder<R>& b) {
    RecordTraits<R>::Describe(b);
};

template <Record R> struct Codec<R> {
    static const RecordBuilder<R>& Fields() {
        static const RecordBuilder<R> b = [] {
            RecordBuilder<R> x;
            RecordTraits<R>::Describe(x);
            return x;
        }();
        return b;
    }
    static ValueResult Read(const Json& j, R& v, const RefResolver& r) {
        if (!j.is_object()) return MakeError("expected an object, got " + JsonKind(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const auto& e : Fields().entries) {
                if (e.name == it.key()) {
                    known = true;
                    if (auto err = e.read(v, it.value(), r)) return Nested("/" + it.key(), *err);
                }
            }
            if (!known) return ValueError{"/" + it.key(), "unknown field \"" + it.key() + "\""};
        }
        return {};
    }
    static Json Write(const R& v) {
        Json o = Json::object();
        for (const auto& e : Fields().entries)
            o[e.name] = e.write(v);
        return o;
    }
    static std::string TypeName() { return std::string(RecordTraits<R>::typeName); }
};

// Assets named in scene files as "<kind>:<Name>": specialise AssetKind<A> with
// `static constexpr const char* kind = "clip";` and fields of type std::shared_ptr<const A>
// read and write through this codec.
template <class A> struct AssetKind;
template <class A>
concept NamedAsset = requires {
    AssetKind<A>::kind;
};

namespace detail {
ValueResult ReadAsset(const Json& j, const char* kind, const RefResolver& r, std::shared_ptr<const void>& out);
Json WriteAsset(const char* kind, const std::string& name);
} // namespace detail

template <NamedAsset A> struct Codec<std::shared_ptr<const A>> {
    static ValueResult Read(const Json& j, std::shared_ptr<const A>& v, const RefResolver& r) {
        std::shared_ptr<const void> p;
        if (auto err = detail::ReadAsset(j, AssetKind<A>::kind, r, p)) return err;
        v = std::static_pointer_cast<const A>(p);
        return {};
    }
    static Json Write(const std::shared_ptr<const A>& v) {
        return v ? detail::WriteAsset(AssetKind<A>::kind, v->name) : Json(nullptr);
    }
    static std::string TypeName() { return std::string(AssetKind<A>::kind) + " asset"; }
};

// Path of an object for traces and inspection ("/Canvas/FailPanel").
std::string PathOf(const GameObject* o);

} // namespace platform
