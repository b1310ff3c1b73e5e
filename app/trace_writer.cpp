/*
 * Turns world events into lines of JSON on one output stream. Each observer callback packs its
 * arguments into an ordered object and hands it to Write, which stamps it with the clock last
 * given to SetClock, so the clock has to be moved before a frame's events arrive. Invalid UTF-8 in
 * a value is replaced instead of making the dump throw.
 */
#include "app/trace_writer.h"

#include <cmath>

namespace app {

using OJson = nlohmann::ordered_json;

void TraceWriter::Write(const char* ev, OJson fields) {
    // With a null stream events are dropped, so callers need no check of their own.
    if (!out) return;
    OJson line = OJson::object();
    // Microsecond resolution keeps lines short and stable.
    line["t"] = std::round(now * 1e6) / 1e6;
    line["f"] = frameNumber;
    line["ev"] = ev;
    // A field named t, f or ev would overwrite the stamp.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    *out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void TraceWriter::OnActiveChanged(platform::GameObject& o, bool value) {
    Write("active", OJson{{"path", o.Path()}, {"value", value}});
}
void TraceWriter::OnSpawned(platform::GameObject& o) {
    Write("spawn", OJson{{"path", o.Path()}});
}
void TraceWriter::OnDestroyed(platform::GameObject& o) {
    Write("destroy", OJson{{"path", o.Path()}});
}
void TraceWriter::OnTimeScaleChanged(float value) {
    Write("timescale", OJson{{"value", value}});
}
void TraceWriter::OnTextChanged(platform::Component& text, std::string_view value) {
    Write("text", OJson{{"path", text.gameObject().Path()}, {"value", std::string(value)}});
}
void TraceWriter::OnAudio(platform::Component& source, std::string_view op, std::string_view clip) {
    Write("audio", OJson{{"path", source.gameObject().Path()}, {"op", std::string(op)}, {"clip", std::string(clip)}});
}
void TraceWriter::OnSceneActivated(std::string_view name, int index) {
    Write("scene", OJson{{"name", std::string(name)}, {"index", index}});
}

} // namespace app
