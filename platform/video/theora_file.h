#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a video file holds, read once when it is opened.
struct VideoInfo {
    int width = 0, height = 0; // the picture shown (the frame's visible region), pixels
    double framesPerSecond = 0;
    double length = 0; // seconds, up to the end of the last frame
    bool hasAudio = false;
    int audioChannels = 0;
    int audioRate = 0;
};

// One decoded picture: its three planes copied out of the decoder (Y full size, Cb and Cr at the
// size the pixel format gives them), and its presentation time in seconds.
struct VideoFrame {
    int width = 0, height = 0;              // visible picture
    int chromaShiftX = 1, chromaShiftY = 1; // 4:2:0 halves both; 4:4:4 neither
    std::vector<std::uint8_t> y, cb, cr;    // rows of width (>> shift) bytes, top row first
    double time = 0;
    std::uint64_t index = 0; // frames since the start of the stream
};

// RGBA (alpha 255) of a frame, BT.601 studio range, rows top first; rgba is resized.
void ConvertToRgba(const VideoFrame& frame, std::vector<std::uint8_t>& rgba);

// Checks a whole Ogg file without decoding pictures: the Theora headers, every page's checksum
// and that the Theora stream ends where the file does. Fills info; false with a one-line reason
// (missing, not a video, truncated, damaged) otherwise.
[[nodiscard]] bool ProbeTheoraFile(const std::filesystem::path& file, VideoInfo& info, std::string& error);

// Decodes the Theora pictures (and the Vorbis sound, when asked) of an Ogg file, reading it a
// few kilobytes at a time: memory stays at one frame plus the decoder's own, whatever the length.
class TheoraFile {
public:
    TheoraFile();
    ~TheoraFile();
    TheoraFile(const TheoraFile&) = delete;
    TheoraFile& operator=(const TheoraFile&) = delete;

    // Opens the file and reads its headers; false with a one-line reason.
    [[nodiscard]] bool Open(const std::filesystem::path& file, std::string& error);
    const VideoInfo& info() const;
    // Decodes the next picture into frame (its buffers are reused); false at the end of the
    // stream or at a fault (then error says which).
    bool NextFrame(VideoFrame& frame, std::string& error);
    // Back to the first frame.
    [[nodiscard]] bool Rewind(std::string& error);
    // The whole Vorbis track as mono samples at its own rate (empty without sound).
    std::vector<float> DecodeAudio(int& sampleRate);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform
