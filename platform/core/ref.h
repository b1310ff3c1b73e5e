#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Object;
class World;

// Identity of a scene object or component: a slot in its world's object table plus a
// generation, and the world's own slot and generation. Generation 0 is "none".
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::uint16_t world = 0;
    std::uint16_t worldGeneration = 0;
    bool operator==(const ObjectId&) const = default;
};

namespace detail {

// The table of live objects of one world. A slot keeps its generation after the object
// is gone, so an old id never finds a new object.
struct ObjectTable {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;

    Object* Get(std::uint32_t index, std::uint32_t generation) const {
        if (index >= slots.size()) return nullptr;
        const Slot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }
};

// Live worlds, addressed like objects (slot + generation), so a handle kept in a class-wide
// static after its world is gone reads as null instead of dangling.
inline constexpr std::size_t MAX_WORLDS = 1024;
struct WorldSlot {
    const ObjectTable* table = nullptr;
    std::uint16_t generation = 1;
};
extern WorldSlot worldSlots[MAX_WORLDS];

inline Object* Resolve(const ObjectId& id) {
    if (id.generation == 0 || id.world >= MAX_WORLDS) return nullptr;
    const WorldSlot& w = worldSlots[id.world];
    if (w.generation != id.worldGeneration || w.table == nullptr) return nullptr;
    return w.table->Get(id.index, id.generation);
}

ObjectId IdOf(const Object* object);

} // namespace detail

// Weak reference to a scene object or component. After the target is destroyed it reads
// as null (and compares equal to nullptr); it never dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id(object ? detail::IdOf(object) : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id(other.Id()) {}

    T* Get() const { return static_cast<T*>(detail::Resolve(id)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a null Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U> bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { id = {}; }
    const ObjectId& Id() const { return id; }
    // A reference built from an id whose target is known to be a T (used by loaders).
    static Ref FromId(const ObjectId& id) {
        Ref r;
        r.id = id;
        return r;
    }

private:
    ObjectId id;
};

} // namespace platform
