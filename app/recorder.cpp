/*
 * Records a session as a runner script and reads such scripts back as raw JSON. Each event becomes
 * one action, stamped with its frame's time by Push. A movement's length is unknown when it
 * starts, so it stays open until the next Move, or until Script fills in the length for the end of
 * the recording.
 */
#include "app/recorder.h"

#include "platform/core/json_input.h"

#include <fstream>

namespace app {

using OJson = nlohmann::ordered_json;

OJson& Recorder::Push(std::uint64_t frame) {
    OJson a = OJson::object();
    a["at"] = clock.TimeOf(frame);
    actions.push_back(std::move(a));
    return actions.back();
}

// The action's own "at" is dropped, so the time of the given frame stands.
void Recorder::Add(std::uint64_t frame, OJson action) {
    OJson& a = Push(frame);
    for (auto it = action.begin(); it != action.end(); ++it)
        if (it.key() != "at") a[it.key()] = it.value();
}

void Recorder::Look(std::uint64_t frame, float pitch, float yaw) {
    // Floats widen to doubles exactly, and the runner narrows them back to the same floats.
    Push(frame)["look"] = OJson::array({static_cast<double>(pitch), static_cast<double>(yaw)});
}

// With frames 0.02 s apart, a move from frame 10 to 15 gets 0.1 - 0.01 = 0.09 s, which runs out in
// its fifth frame. A move replaced within its own frame gets half a frame, since 0 would mean an
// endless hold.
double Recorder::HeldFor(std::uint64_t endFrame) const {
    // Half a frame short of the next change: the runner counts the time down in float steps,
    // and this way it runs out during the last frame of the movement whatever the rounding.
    if (endFrame <= openMoveFrame) return clock.dt / 2;
    return clock.TimeOf(endFrame) - clock.TimeOf(openMoveFrame) - clock.dt / 2;
}

// openMove is an index, so actions added since the move began do not disturb it.
void Recorder::EndMove(std::uint64_t frame) {
    if (openMove) actions[*openMove]["for"] = HeldFor(frame);
    openMove.reset();
}

// The earlier move is closed first, because its length depends on openMoveFrame, which is
// overwritten below.
void Recorder::Move(std::uint64_t frame, float strafe, float forward, bool sprint) {
    EndMove(frame);
    OJson& a = Push(frame);
    a["move"] = OJson::array({static_cast<double>(strafe), static_cast<double>(forward)});
    a["for"] = 0.0;
    if (sprint) a["sprint"] = true;
    // Standing still needs no end: "for": 0 holds the stop.
    if (strafe != 0 || forward != 0) {
        openMove = actions.size() - 1;
        openMoveFrame = frame;
    }
}

void Recorder::Jump(std::uint64_t frame) {
    Push(frame)["jump"] = true;
}

void Recorder::Crouch(std::uint64_t frame, bool value) {
    Push(frame)["crouch"] = value;
}

void Recorder::Widget(std::uint64_t frame, const char* verb, const std::string& path) {
    Push(frame)[verb] = path;
}

void Recorder::App(std::uint64_t frame, const char* word) {
    Push(frame)["app"] = word;
}

// Only the copy is completed; the recording itself stays open and can go on.
OJson Recorder::Script(std::uint64_t endFrame) const {
    OJson out = OJson::array();
    for (const OJson& a : actions)
        out.push_back(a);
    if (openMove) out[*openMove]["for"] = HeldFor(endFrame);
    return out;
}

bool Recorder::Save(const std::filesystem::path& file, std::uint64_t endFrame, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    OJson script = Script(endFrame);
    out << "[\n";
    for (std::size_t i = 0; i < script.size(); ++i)
        out << "  " << script[i].dump() << (i + 1 < script.size() ? ",\n" : "\n");
    out << "]\n";
    // Flushing brings out write errors still hidden in the buffer before the last check.
    out.flush();
    if (!out) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    return true;
}

std::optional<std::vector<OJson>> LoadRawScript(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (!platform::ReadInputFile(file, text, why)) {
        error = "cannot read the script " + file.string() + " (" + why + ")";
        return std::nullopt;
    }
    // With exceptions off, broken JSON yields a discarded value instead of a throw. The elements
    // themselves are not checked here.
    OJson j = OJson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        error = file.string() + ": a script is a JSON array of actions";
        return std::nullopt;
    }
    std::vector<OJson> out;
    for (auto& a : j)
        out.push_back(a);
    return out;
}

} // namespace app
