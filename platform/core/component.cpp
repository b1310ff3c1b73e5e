#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace platform {

Transform& Component::transform() const { return owner->transform(); }

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    GetWorld().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy() && !destroyRequested; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner->activeInHierarchy()) {
        GetWorld().log.Warning("routine could not be started: object \"" + owner->name() + "\" is inactive");
        return {};
    }
    return GetWorld().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetWorld().scheduler().Stop(handle); }
void Component::StopAllRoutines() { GetWorld().scheduler().StopAll(*this); }

void Component::Invoke(std::string_view name, float seconds, std::function<void()> fn) {
    GetWorld().scheduler().Invoke(*this, name, seconds, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { GetWorld().scheduler().CancelInvoke(*this, name); }
void Component::CancelInvoke() { GetWorld().scheduler().CancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const { return GetWorld().scheduler().IsInvoking(*this, name); }

bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

} // namespace platform
