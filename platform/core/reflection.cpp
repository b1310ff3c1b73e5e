/*
 * Reads and writes the JSON forms of references, assets and event listeners, and looks up
 * component types with their fields and operations. Readers report a problem as a ValueError whose
 * pointer is relative to the value they were given, so callers can prefix their own position.
 * Paths and names go through a RefResolver, which may answer "found" with a null target while a
 * scene is only being validated. Type lookups walk the base chain starting from the most derived
 * type.
 */
#include "platform/core/reflection.h"

#include "platform/core/world.h"

#include <cmath>
#include <limits>

namespace platform {

// The article is part of the text because callers append it directly after "got ".
std::string JsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

namespace detail {

// out must have room for maxCount floats. A shorter array leaves the rest untouched, which is how
// a three-number colour keeps alpha 1. On an error, earlier elements may already be written; [1,
// "x", 3] stores the 1 and reports "/1".
ValueResult ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return MakeError(std::string("expected ") + what + ", got " + JsonKind(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ValueError{"/" + std::to_string(i), "expected a number, got " + JsonKind(j[i])};
        const double d = j[i].get<double>();
        // The range is tested as a double, before the cast: 1e39 is finite here but does not fit
        // in a float.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return ValueError{"/" + std::to_string(i), "expected a finite number, got " + j[i].dump()};
        out[i] = static_cast<float>(d);
    }
    return {};
}

const TypeRegistry& TypesOf(const Component& component) {
    return component.GetWorld().types;
}

const TypeInfo* LookupType(const GameObject& owner, std::type_index type) {
    return owner.GetWorld().types.Find(type);
}

// Accepts null, a plain path or "path#Type". out is cleared first, so null and failed reads leave
// it as "none".
ValueResult ReadComponentRef(const Json& j, ObjectId& out, const TypeInfo* wanted, const RefResolver& r) {
    out = {};
    if (j.is_null()) return {};
    if (!j.is_string()) return MakeError("expected a reference path or null, got " + JsonKind(j));
    std::string s = j.get<std::string>();
    // Both views point into s, which has to stay alive until the resolver has returned.
    std::string_view path = s, typeName;
    if (auto hash = s.find('#'); hash != std::string::npos) {
        path = std::string_view(s).substr(0, hash);
        typeName = std::string_view(s).substr(hash + 1);
    }
    // A named type is checked before resolving, so an unknown or unsuitable type gets its own
    // message rather than "unresolved reference".
    if (!typeName.empty()) {
        const TypeInfo* named = r.types().Find(typeName);
        if (!named) return MakeError("unknown component type \"" + std::string(typeName) + "\" in \"" + s + "\"");
        if (wanted && !named->IsA(*wanted)) return MakeError("\"" + s + "\" is not a " + wanted->name);
    }
    auto res = r.ResolveComponent(path, typeName, wanted);
    if (!res.found) return MakeError(res.error.empty() ? "unresolved reference \"" + s + "\"" : res.error);
    // Found without a component is a valid answer during validation, and out then stays "none".
    if (res.component) out = res.component->Id();
    return {};
}

Json WriteComponentRef(const Component* c) {
    if (!c) return nullptr;
    std::string path = c->gameObject().Path();
    // A component without type information is written as the plain object path.
    if (c->type()) path += "#" + c->type()->name;
    return path;
}

} // namespace detail

ValueResult Codec<Ref<GameObject>>::Read(const Json& j, Ref<GameObject>& v, const RefResolver& r) {
    v = nullptr;
    if (j.is_null()) return {};
    if (!j.is_string()) return MakeError("expected an object path or null, got " + JsonKind(j));
    auto s = j.get<std::string>();
    // A '#' would name a component, which an object field cannot hold, so it is rejected before
    // the resolver sees it.
    if (s.find('#') != std::string::npos)
        return MakeError("expected an object path, got component reference \"" + s + "\"");
    auto res = r.ResolveObject(s);
    if (!res.found) return MakeError(res.error.empty() ? "unresolved reference \"" + s + "\"" : res.error);
    v = res.object;
    return {};
}

Json Codec<Ref<GameObject>>::Write(const Ref<GameObject>& v) {
    // Get gives null once the object has been destroyed, so a stale reference is written as null.
    GameObject* o = v.Get();
    return o ? Json(o->Path()) : Json(nullptr);
}

std::string PathOf(const GameObject* o) {
    return o ? o->Path() : std::string();
}

// ---- type information ------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Starting at the type itself lets a derived field hide a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, not names, so both types must come from the same registry. A type counts
    // as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    // Matches the exact C++ type only; an unregistered subclass of a registered type gives null.
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

} // namespace platform

#include "platform/core/event.h"

namespace platform::detail {

// Decodes a listener into a target and a way to call it. On success either bound holds a ready
// call, or dynamic names the operation and the argument has to come from the event. On an error,
// the outputs may already be partly changed.
ValueResult ReadPersistentCall(const Json& j, const RefResolver& r, int eventArity, Ref<Component>& target,
                               std::string& method, std::function<void(Component&)>& bound,
                               const MethodInfo*& dynamic) {
    if (!j.is_object()) return MakeError("expected a listener {\"target\", \"method\"}, got " + JsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
            return ValueError{"/" + it.key(), "unknown field \"" + it.key() + "\""};
    // contains comes first because operator[] on a const Json object requires the key to exist.
    if (!j.contains("target") || !j["target"].is_string())
        return ValueError{"/target", "expected a component reference \"path#Type\""};
    if (!j.contains("method") || !j["method"].is_string()) return ValueError{"/method", "expected an operation name"};
    std::string ref = j["target"].get<std::string>();
    auto hash = ref.find('#');
    if (hash == std::string::npos)
        return ValueError{"/target", "expected a component reference \"path#Type\", got \"" + ref + "\""};
    std::string typeName = ref.substr(hash + 1);
    // The operation is looked up on the type named in the text, not on a live component, so this
    // also works when the resolver finds a target but returns null for it.
    const TypeInfo* type = r.types().Find(typeName);
    if (!type) return ValueError{"/target", "unknown component type \"" + typeName + "\""};
    method = j["method"].get<std::string>();
    const MethodInfo* m = type->FindMethod(method);
    if (!m) return ValueError{"/method", "unknown operation \"" + method + "\" of " + type->name};
    auto res = r.ResolveComponent(std::string_view(ref).substr(0, hash), typeName, type);
    if (!res.found)
        return ValueError{"/target", res.error.empty() ? "unresolved reference \"" + ref + "\"" : res.error};
    target = res.component;
    bound = nullptr;
    dynamic = nullptr;
    if (j.contains("arg")) {
        if (m->arity == 0) return ValueError{"/arg", "operation \"" + method + "\" takes no argument"};
        // The argument is decoded once, here. Nested puts the position in front of its error, so
        // "/2" becomes "/arg/2".
        if (auto err = m->bind(j["arg"], r, bound)) return Nested("/arg", *err);
    } else if (m->arity == 1) {
        // An event without an argument cannot supply the one the operation needs, so the listener
        // has to state it.
        if (eventArity == 0)
            return ValueError{"/arg",
                              "operation \"" + method + "\" needs an argument (" + m->ArgTypeName(r.types()) + ")"};
        dynamic = m;
    } else {
        // The null Json only fills the parameter: an operation without an argument ignores it when
        // binding.
        if (auto err = m->bind(Json(), r, bound)) return err;
    }
    return {};
}

} // namespace platform::detail

namespace platform::detail {

ValueResult ReadAsset(const Json& j, const char* kind, const RefResolver& r, std::shared_ptr<const void>& out) {
    out = nullptr;
    if (j.is_null()) return {};
    std::string prefix = std::string(kind) + ":";
    if (!j.is_string()) return MakeError("expected \"" + prefix + "Name\" or null, got " + JsonKind(j));
    std::string s = j.get<std::string>();
    // rfind with position 0 matches only at the start of the text. For kind "mesh", "mesh:box"
    // passes and the resolver is asked for "box".
    if (s.rfind(prefix, 0) != 0) return MakeError("expected \"" + prefix + "Name\", got \"" + s + "\"");
    auto res = r.ResolveAsset(kind, std::string_view(s).substr(prefix.size()));
    if (!res.found) return MakeError(res.error.empty() ? "unknown asset \"" + s + "\"" : res.error);
    // The type is erased here, and callers cast back to the asset type that belongs to kind.
    out = res.asset;
    return {};
}

// Produces the form ReadAsset accepts, so name must be the one the resolver knows, without the
// prefix.
Json WriteAsset(const char* kind, const std::string& name) {
    return std::string(kind) + ":" + name;
}

} // namespace platform::detail
