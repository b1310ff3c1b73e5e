#pragma once

#include "platform/core/world.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace app {

// Writes the runner's trace: one JSON object per line with "t" (unscaled seconds since the
// run started), "f" (frame number) and "ev", then the event's own keys.
class TraceWriter : public platform::WorldObserver {
public:
    explicit TraceWriter(std::ostream* stream) : out(stream) {}

    void SetClock(double t, std::uint64_t frame) {
        now = t;
        frameNumber = frame;
    }
    // One event; fields are appended after t, f and ev in the order given.
    void Write(const char* ev, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    void OnActiveChanged(platform::GameObject& o, bool value) override;
    void OnSpawned(platform::GameObject& o) override;
    void OnDestroyed(platform::GameObject& o) override;
    void OnTimeScaleChanged(float value) override;
    void OnTextChanged(platform::Component& text, std::string_view value) override;
    void OnAudio(platform::Component& source, std::string_view op, std::string_view clip) override;
    void OnSceneActivated(std::string_view name, int index) override;

private:
    std::ostream* out;
    double now = 0;
    std::uint64_t frameNumber = 0;
};

} // namespace app
