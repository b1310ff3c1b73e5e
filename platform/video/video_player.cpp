/*
 * Plays a Theora file against a clock that Update advances by game time. OpenFile probes the file
 * once and decodes its whole sound track into a clip, while pictures come from a Worker thread
 * that keeps a short queue filled. Update takes the due pictures from that queue into shown, and
 * wakes the worker when there is room again. Pausing keeps the worker and its place in the file;
 * stopping or reaching the end joins and drops it, so the next Play starts over. The queue, the
 * spare buffers and the worker's flags are shared under its mutex.
 */
#include "platform/video/video_player.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>

namespace platform {

namespace {
// Upper limit of the ready queue. It bounds the memory in use, as the worker sleeps while this
// many frames wait.
constexpr std::size_t FRAMES_AHEAD = 3;
constexpr int OUTPUT_RATE = 44100;
} // namespace

// Decodes on its own thread into a few frames ahead; the main thread takes them as the clock
// reaches their times. Frame buffers go round between the two, so a steady play allocates nothing.
struct VideoPlayer::Worker {
    // Guards ready, spare, stop, rewind and done. frameSeconds needs no lock because it is set
    // before the thread starts.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<VideoFrame> ready;  // decoded, in order
    std::vector<VideoFrame> spare; // buffers to decode into
    bool stop = false;
    bool rewind = false;
    bool done = false; // the stream has no more frames
    std::atomic<std::uint64_t> decoded{0};
    // The player's clock: a frame whose successor is already due is dropped, so decoding catches
    // up at full speed after a long frame instead of showing every late picture.
    std::atomic<double> clock{0};
    double frameSeconds = 0;
    std::thread thread;

    // The thread's body. The lock is held while flags and queues are looked at and let go around
    // decoder calls, so the main thread does not wait for a frame to decode. The decoder belongs
    // to this thread alone.
    void Run(std::filesystem::path file) {
        TheoraFile decoder;
        std::string error;
        const bool open = decoder.Open(file, error);
        std::unique_lock lock(mutex);
        if (!open) done = true;
        while (!stop) {
            if (rewind) {
                rewind = false;
                lock.unlock();
                const bool again = decoder.Rewind(error);
                lock.lock();
                done = !again;
                continue;
            }
            if (done || ready.size() >= FRAMES_AHEAD) {
                // No condition is passed to the wait because the loop tests every flag again after
                // waking, so a needless wake-up does no harm.
                wake.wait(lock);
                continue;
            }
            VideoFrame frame;
            if (!spare.empty()) {
                frame = std::move(spare.back());
                spare.pop_back();
            }
            lock.unlock();
            const bool got = decoder.NextFrame(frame, error);
            lock.lock();
            if (got) {
                decoded.fetch_add(1, std::memory_order_relaxed);
                // At 25 frames a second, a frame timed 1.00 lasts until 1.04. With the clock at
                // 1.05 it is dropped, and at 1.02 it is kept. An unknown frame rate gives
                // frameSeconds 0 and nothing is dropped.
                const bool stale = ready.empty() && frameSeconds > 0 &&
                                   frame.time + frameSeconds <= clock.load(std::memory_order_relaxed);
                if (stale)
                    spare.push_back(std::move(frame));
                else
                    ready.push_back(std::move(frame));
            } else {
                // The unused buffer goes back, and done puts the thread to sleep until a rewind or
                // a stop.
                spare.push_back(std::move(frame));
                done = true;
            }
        }
    }
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    // The thread uses the Worker through a plain pointer, so it must be joined before the members
    // are destroyed.
    StopWorker();
}

std::uint64_t VideoPlayer::framesDecoded() const {
    // The count lives in the worker, so it reads 0 when there is none and starts afresh with a new
    // one.
    return worker ? worker->decoded.load(std::memory_order_relaxed) : 0;
}

// From here on url is no longer used. Clearing opened and failed lets OpenFile probe the new file.
void VideoPlayer::SetFile(std::filesystem::path value) {
    StopWorker();
    file = std::move(value);
    fileFromCode = true;
    opened = failed = false;
}

// An empty path means the name was refused. Any ".." part is refused, even in "videos/../a.ogv",
// which would end up inside the folder.
std::filesystem::path VideoPlayer::Resolve() const {
    if (fileFromCode) return file;
    // Only files inside the assets folder: no absolute paths, no way up.
    const std::filesystem::path relative(url);
    if (url.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    return world().assets.root() / relative;
}

// Sets finished as well, so code waiting for ended() goes on. failed stays set until SetFile, so
// later Play calls return without logging again.
void VideoPlayer::Fail(const std::string& reason) {
    failed = true;
    playing = false;
    finished = true;
    const std::string name = fileFromCode ? file.string() : url;
    world().log.Warning("video " + name + " cannot be played: " + reason);
}

bool VideoPlayer::OpenFile() {
    if (opened) return true;
    if (failed) return false;
    const std::filesystem::path path = Resolve();
    if (path.empty()) {
        Fail("its name must be a file under the assets folder");
        return false;
    }
    std::string error;
    if (!ProbeTheoraFile(path, info, error)) {
        info = VideoInfo{};
        Fail(error);
        return false;
    }
    file = path;
    opened = true;
    sound.reset();
    // The sound is read only if an output is set when the file is first opened. If decoding it
    // gives nothing, the video still plays, silently.
    if (info.hasAudio && audioOutput) {
        TheoraFile reader;
        int rate = 0;
        std::vector<float> samples;
        if (reader.Open(path, error)) samples = reader.DecodeAudio(rate);
        if (!samples.empty() && rate > 0) {
            // The mixer runs at one rate: resample once, linearly.
            auto clip = std::make_shared<AudioClip>();
            clip->name = path.stem().string();
            clip->sampleRate = OUTPUT_RATE;
            // Source samples per output sample. At 22050 the step is 0.5, so 1000 samples become
            // 2000.
            const double step = static_cast<double>(rate) / OUTPUT_RATE;
            const auto count = static_cast<std::size_t>(static_cast<double>(samples.size()) / step);
            if (rate == OUTPUT_RATE)
                clip->samples = std::move(samples);
            else
                clip->samples.resize(count);
            // With equal rates the samples have been moved into the clip, so the loop must not
            // read them. Otherwise, at step 0.5, i = 3 falls at 1.5, halfway between samples 1 and
            // 2. Past the last sample the index is held, so the final value repeats.
            for (std::size_t i = 0; rate != OUTPUT_RATE && i < count; ++i) {
                const double at = static_cast<double>(i) * step;
                const auto k = static_cast<std::size_t>(at);
                const float frac = static_cast<float>(at - static_cast<double>(k));
                const float a = samples[std::min(k, samples.size() - 1)];
                const float b = samples[std::min(k + 1, samples.size() - 1)];
                clip->samples[i] = a + (b - a) * frac;
            }
            // count was worked out before the move emptied samples, so it holds for equal rates
            // too, where the step is 1.
            clip->length = static_cast<float>(count) / OUTPUT_RATE;
            sound = std::move(clip);
        }
    }
    return true;
}

void VideoPlayer::StartWorker() {
    StopWorker();
    worker = std::make_unique<Worker>();
    worker->frameSeconds = info.framesPerSecond > 0 ? 1.0 / info.framesPerSecond : 0;
    // The path is copied into the thread, so SetFile can change the member freely. The raw worker
    // pointer stays valid because StopWorker joins before it resets.
    worker->thread = std::thread([w = worker.get(), path = file] { w->Run(path); });
}

void VideoPlayer::StopWorker() {
    if (!worker) return;
    {
        std::lock_guard lock(worker->mutex);
        // Set under the lock so the worker cannot test stop, miss the notification and then sleep
        // for good. A frame being decoded is finished before the join returns.
        worker->stop = true;
    }
    worker->wake.notify_all();
    if (worker->thread.joinable()) worker->thread.join();
    worker.reset();
}

void VideoPlayer::Play() {
    if (playing) return;
    if (!OpenFile()) return;
    // A worker that is still there means a pause, so the clock and the queue carry on. Otherwise
    // playback begins again at 0, with frame() null until a picture is due.
    if (!worker || finished) {
        clock = 0;
        shown = VideoFrame{};
        StartWorker();
    }
    finished = false;
    playing = true;
    if (AudioSource* out = audioOutput.Get(); out && sound) {
        out->clip = sound;
        out->loop = isLooping;
        out->Play();
    }
}

void VideoPlayer::Pause() {
    playing = false;
    if (AudioSource* out = audioOutput.Get(); out && sound) out->Pause();
}

// The picture in shown is left in place, so frame() still returns it after a stop. Only a restart
// clears it.
void VideoPlayer::Stop() {
    playing = false;
    clock = 0;
    StopWorker();
    if (AudioSource* out = audioOutput.Get(); out && sound) out->Stop();
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!playing) return;
    clock += world().time().deltaTime();
    if (clock >= info.length) {
        if (isLooping && info.length > 0) {
            // Keeps the overshoot so that loops do not drift: with a length of 10, a clock of
            // 10.03 goes on at 0.03. Queued frames belong to the old round, so their buffers are
            // handed back before the rewind.
            clock = std::fmod(clock, info.length);
            std::lock_guard lock(worker->mutex);
            for (auto& f : worker->ready)
                worker->spare.push_back(std::move(f));
            worker->ready.clear();
            worker->rewind = true;
            worker->done = false;
            worker->wake.notify_all();
        } else {
            clock = info.length;
            playing = false;
            finished = true;
        }
    }
    // The newest decoded frame whose time has come; older ones go back for reuse.
    if (!worker) return;
    worker->clock.store(clock, std::memory_order_relaxed);
    bool took = false;
    {
        std::lock_guard lock(worker->mutex);
        // The small margin absorbs rounding in the summed frame times, so a frame due at 0.04 is
        // not put off when the clock reads 0.0399999.
        while (!worker->ready.empty() && worker->ready.front().time <= clock + 1e-6) {
            if (took) worker->spare.push_back(std::move(shown));
            shown = std::move(worker->ready.front());
            worker->ready.pop_front();
            took = true;
        }
    }
    if (took) {
        // Goes up once per Update, however many frames were passed over, so a user of the picture
        // can compare it to see whether to upload again.
        ++version;
        worker->wake.notify_all();
    }
    // Comes after the queue has been read, since the frames still waiting there are lost with the
    // worker.
    if (finished) StopWorker();
}

// SetFile is not registered, so scene data can name a video only through url and its checks in
// Resolve.
void VideoPlayer::Describe(TypeRegistry& registry) {
    registry.Register<VideoPlayer>("VideoPlayer")
        .Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("targetImage", &VideoPlayer::targetImage)
        .Field("audioOutput", &VideoPlayer::audioOutput)
        .Property<bool>(
            "isPlaying", [](const VideoPlayer& v) { return v.isPlaying(); }, nullptr)
        .Property<float>(
            "time", [](const VideoPlayer& v) { return static_cast<float>(v.time()); }, nullptr)
        .Property<float>(
            "length", [](const VideoPlayer& v) { return static_cast<float>(v.length()); }, nullptr)
        .Method("Play", &VideoPlayer::Play)
        .Method("Stop", &VideoPlayer::Stop)
        .Method("Pause", &VideoPlayer::Pause)
        .EnabledProperty();
}

} // namespace platform
