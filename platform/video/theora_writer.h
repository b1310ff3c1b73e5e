#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Writes an Ogg Theora file from RGBA pictures (rows top first), for the game's own videos and
// for tests that need one. Sizes are rounded up to the codec's 16-pixel blocks inside, the
// picture keeps its own size. quality 0..63. With sound given, the file also carries it as a
// mono Vorbis track. With sound given, the file also carries it as a
// mono Vorbis track.
class TheoraWriter {
public:
    TheoraWriter();
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    [[nodiscard]] bool Open(const std::filesystem::path& file, int width, int height, int framesPerSecond, int quality,
                            std::string& error);
    // The same with a mono sound track (samples -1..1 at sampleRate), written alongside the
    // pictures as they come.
    [[nodiscard]] bool Open(const std::filesystem::path& file, int width, int height, int framesPerSecond, int quality,
                            std::vector<float> sound, int sampleRate, std::string& error);
    [[nodiscard]] bool AddFrame(const std::vector<std::uint8_t>& rgba, std::string& error);
    // Marks the last frame, flushes and closes; the file is complete only after this.
    [[nodiscard]] bool Close(std::string& error);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform
