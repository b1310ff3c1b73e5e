/*
 * Ties the names used in scene text to the members and methods of the test components, so the
 * parser can set fields and bind events by name. Members not named here, such as the call
 * counters, cannot be set from a scene.
 */
#include "scene_test_types.h"

namespace scene_test {

void RegisterSceneTestTypes(platform::TypeRegistry& reg) {
    // Makes a repeated call harmless. Finding the first type is enough, as both are registered in
    // the same call.
    if (reg.Find<Probe>()) return;
    reg.Register<Probe>("Probe")
        .Field("number", &Probe::number)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("mood", &Probe::mood)
        .Field("numbers", &Probe::numbers)
        .Field("entries", &Probe::entries)
        .Field("target", &Probe::target)
        .Field("partner", &Probe::partner)
        .Field("points", &Probe::points)
        .Field("onPoke", &Probe::onPoke)
        .Field("spawn", &Probe::spawn)
        .Method("Poke", &Probe::Poke)
        .Method("Add", &Probe::Add);
    reg.Register<Keeper>("Keeper");
}

} // namespace scene_test
