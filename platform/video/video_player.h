#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/video/theora_file.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class AudioClip;
class AudioSource;
class Image;

// Plays an Ogg Theora video while enabled. url names the file under the assets folder
// ("videos/Intro.ogv"); code may give any file with SetFile. Time runs on scaled game time, so
// the video stands still at time scale 0, and the clock alone decides what is playing: the
// desktop and the headless runner agree on when a video ends. Pictures are decoded on a worker
// thread a few frames ahead of the clock (no drawing happens headless; the frames are decoded
// all the same). The picture goes into targetImage when set, else over the whole screen. A
// Vorbis track plays through audioOutput when both are there. A file that is missing, cut short,
// damaged or not a video logs one line and the player reports it ended at once.
class VideoPlayer : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;
    Ref<Image> targetImage;
    Ref<AudioSource> audioOutput;

    void SetFile(std::filesystem::path file);
    void Play();
    void Stop();
    void Pause();

    bool isPlaying() const { return playing; }
    // Seconds into the video, and its length (0 until opened or when it cannot be played).
    double time() const { return clock; }
    double length() const { return info.length; }
    // The video reached its end (without looping) or could not be played.
    bool ended() const { return finished; }
    const VideoInfo& videoInfo() const { return info; }

    // The picture for the current time (null before the first), and a count that changes with it.
    const VideoFrame* frame() const { return shown.width > 0 ? &shown : nullptr; }
    std::uint64_t frameVersion() const { return version; }
    // Frames decoded so far (all runs), for tests and benchmarks.
    std::uint64_t framesDecoded() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Worker;
    bool OpenFile();
    void StartWorker();
    void StopWorker();
    void Fail(const std::string& reason);
    std::filesystem::path Resolve() const;

    std::filesystem::path file;
    bool fileFromCode = false;
    VideoInfo info;
    bool opened = false, failed = false;
    bool playing = false, finished = false;
    double clock = 0;
    VideoFrame shown;
    std::uint64_t version = 0;
    std::shared_ptr<const AudioClip> sound;
    std::unique_ptr<Worker> worker;
};

} // namespace platform
