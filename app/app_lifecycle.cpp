#include "app/app_lifecycle.h"

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"

namespace app {

void AppLifecycle::EnterBackground() {
    if (inBackground) return;
    inBackground = true;
    world.SendApplicationPause(true);
    if (auto* audio = world.Get<platform::AudioSystem>()) audio->SetSuspended(true);
    FlushStore();
}

void AppLifecycle::EnterForeground() {
    if (!inBackground) return;
    inBackground = false;
    if (auto* audio = world.Get<platform::AudioSystem>()) audio->SetSuspended(false);
    world.SendApplicationPause(false);
}

void AppLifecycle::LowMemory() {
    world.log.Warning("the system is low on memory: progress saved");
    FlushStore();
}

void AppLifecycle::FlushStore() {
    // A failed save is logged by the store and fails the run when it ends.
    if (auto* store = world.Get<platform::SettingsStore>()) (void)store->Save();
}

} // namespace app
