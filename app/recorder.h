#pragma once

#include "app/session.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Writes what a desktop session fed the simulation as a runner script, so that
// `zadizu headless --script FILE` replays it to the same trace. Every action carries the time of
// the frame it was applied on ("at" = frame * dt), which the runner applies on that same
// frame. Held movement becomes "move" actions whose "for" runs out on the frame of the next
// change; the view is recorded as absolute "look" angles read back from the controller after
// the frame that turned it.
class Recorder {
public:
    explicit Recorder(FrameClock frameClock) : clock(frameClock) {}

    // Position the next action will have in the file (its index in the runner's messages).
    std::size_t nextIndex() const { return actions.size(); }

    // A script action applied as written (from --script); its "at" becomes the frame's time.
    void Add(std::uint64_t frame, nlohmann::ordered_json action);
    void Look(std::uint64_t frame, float pitch, float yaw);
    // Movement from now on; ends the "for" of the movement before.
    void Move(std::uint64_t frame, float strafe, float forward, bool sprint);
    // The movement held so far ends on this frame, without a new one.
    void EndMove(std::uint64_t frame);
    void Jump(std::uint64_t frame);
    void Crouch(std::uint64_t frame, bool value);
    // verb: "click", "press" or "release".
    void Widget(std::uint64_t frame, const char* verb, const std::string& path);
    // word: "pause", "resume" or "quit".
    void App(std::uint64_t frame, const char* word);

    // The script so far; a movement still held lasts until endFrame.
    nlohmann::ordered_json Script(std::uint64_t endFrame) const;
    [[nodiscard]] bool Save(const std::filesystem::path& file, std::uint64_t endFrame, std::string& error) const;

private:
    nlohmann::ordered_json& Push(std::uint64_t frame);
    double HeldFor(std::uint64_t endFrame) const;

    FrameClock clock;
    std::vector<nlohmann::ordered_json> actions;
    std::optional<std::size_t> openMove; // index of the movement still held
    std::uint64_t openMoveFrame = 0;
};

// The raw actions of a script file, in file order, for copying into a recording.
std::optional<std::vector<nlohmann::ordered_json>> LoadRawScript(const std::filesystem::path& file, std::string& error);

} // namespace app
