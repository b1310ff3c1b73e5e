#pragma once

#include "platform/core/ref.h"

namespace platform {

class World;

// Base of everything that lives in a world's object table: scene objects and components.
// Its id gives weak references (Ref<T>) something to check.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const ObjectId& Id() const { return id; }
    World& GetWorld() const { return *world; }

private:
    friend class World;
    ObjectId id;
    World* world = nullptr;
};

} // namespace platform
