/*
 * Carries out a component's operations by passing them on: tag, transform and activity questions
 * go to the owning object, while enable changes, routines and delayed calls go to the world and
 * its scheduler. Several methods use owner directly, so the component must already be attached
 * through GameObject::AddComponent.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace platform {

namespace {
// Operations called by name take no argument, so there is nothing to resolve.
struct NoReferences : RefResolver {
    using RefResolver::RefResolver;
    ObjectResult ResolveObject(std::string_view) const override { return {}; }
    ComponentResult ResolveComponent(std::string_view, std::string_view, const TypeInfo*) const override { return {}; }
    AssetResult ResolveAsset(std::string_view, std::string_view) const override { return {}; }
};
} // namespace

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    // Setting the value it already has stops here, so the world hears only of real changes, with
    // the flag already updated.
    if (isEnabled == value) return;
    isEnabled = value;
    GetWorld().OnEnabledChanged(*this);
}

// Turns false as soon as destruction is requested, even while both flags are still on.
bool Component::isActiveAndEnabled() const {
    return isEnabled && owner->activeInHierarchy() && !destroyRequested;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts: a disabled component on an active object can still start
    // a routine. A refusal returns a default-made handle.
    if (!owner->activeInHierarchy()) {
        GetWorld().log.Warning("routine could not be started: object \"" + owner->name() + "\" is inactive");
        return {};
    }
    return GetWorld().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().scheduler().Stop(handle);
}
void Component::StopAllRoutines() {
    GetWorld().scheduler().StopAll(*this);
}

void Component::Invoke(std::string_view name, float seconds, std::function<void()> fn) {
    GetWorld().scheduler().Invoke(*this, name, seconds, std::move(fn));
}

void Component::Invoke(std::string_view name, float seconds) {
    // The lookup happens now, not when the delay ends, so a wrong name is logged at the call.
    const MethodInfo* method = typeInfo ? typeInfo->FindMethod(name) : nullptr;
    // The delayed call hands over a null Json as its argument, so an operation with parameters is
    // refused here.
    if (!method || method->arity != 0) {
        GetWorld().log.Warning("Invoke: \"" + std::string(name) + "\" is not an operation without argument of " +
                               (typeInfo ? typeInfo->name : std::string("an unregistered component")));
        return;
    }
    // Delayed calls end with their owner, so `this` outlives the call.
    GetWorld().scheduler().Invoke(
        *this, name, seconds, [this, method] { (void)method->call(*this, Json(), NoReferences(GetWorld().types)); });
}

void Component::CancelInvoke(std::string_view name) {
    GetWorld().scheduler().CancelInvoke(*this, name);
}
void Component::CancelInvoke() {
    GetWorld().scheduler().CancelAllInvokes(*this);
}
bool Component::IsInvoking(std::string_view name) const {
    return GetWorld().scheduler().IsInvoking(*this, name);
}

bool Component::CompareTag(std::string_view tag) const {
    return owner->CompareTag(tag);
}

} // namespace platform
