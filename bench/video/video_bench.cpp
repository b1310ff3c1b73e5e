// The intro video (assets/videos/Intro.ogv) decoded frame by frame by our TheoraFile, and by a
// plain libtheora loop over the same file (ogg pages in, packets decoded, the picture asked for),
// side by side in one run; the resident memory a VideoPlayer adds while it plays the whole video;
// and one frame of the scripted intro "CutScene" headless during live play (time scale 1, no
// pause, no ad popup: the intro has none), from its start through its typed lines.
#include <benchmark/benchmark.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/video/theora_file.h"
#include "platform/video/video_player.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

const std::string VIDEO = std::string(ZADIZU_SOURCE_DIR) + "/assets/videos/Intro.ogv";

// Decodes every frame of the file with libtheora directly; returns the frame count (repeats included).
int PlainTheoraLoop() {
    std::FILE* f = std::fopen(VIDEO.c_str(), "rb");
    if (!f) return 0;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream{};
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    th_dec_ctx* decoder = nullptr;
    bool haveStream = false;
    int headers = 0, frames = 0;
    ogg_page page;
    ogg_packet packet;
    while (true) {
        while (ogg_sync_pageout(&sync, &page) > 0) {
            if (!haveStream) {
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                haveStream = true;
            }
            ogg_stream_pagein(&stream, &page);
            while (ogg_stream_packetout(&stream, &packet) > 0) {
                if (headers < 3) {
                    if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++headers;
                    if (headers == 3) decoder = th_decode_alloc(&info, setup);
                    continue;
                }
                ogg_int64_t granule = 0;
                // A repeat (an empty packet: the picture stays) is a frame of the video too, as
                // our decoder hands it out: both sides count the same pictures.
                if (const int r = th_decode_packetin(decoder, &packet, &granule); r == 0 || r == TH_DUPFRAME) {
                    th_ycbcr_buffer planes;
                    th_decode_ycbcr_out(decoder, planes);
                    benchmark::DoNotOptimize(planes[0].data);
                    ++frames;
                }
            }
        }
        char* buffer = ogg_sync_buffer(&sync, 16 * 1024);
        const std::size_t n = std::fread(buffer, 1, 16 * 1024, f);
        if (n == 0) break;
        ogg_sync_wrote(&sync, static_cast<long>(n));
    }
    if (decoder) th_decode_free(decoder);
    if (setup) th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (haveStream) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    std::fclose(f);
    return frames;
}

int OurDecoder() {
    platform::TheoraFile file;
    std::string error;
    if (!file.Open(VIDEO, error)) return 0;
    platform::VideoFrame frame;
    int frames = 0;
    while (file.NextFrame(frame, error))
        ++frames;
    return frames;
}

struct Decoded {
    double bestMs = 1e30; // the fastest whole-file decode
    int frames = 0;
};

template <class F> void DecodeOnce(F decode, Decoded& out) {
    const auto start = std::chrono::steady_clock::now();
    const int frames = decode();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out.frames = frames;
    if (frames > 0) out.bestMs = std::min(out.bestMs, ms);
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The whole video played by a VideoPlayer at 24 steps a second of game time, waiting for each
// frame to be decoded (the pace of a phone that keeps up), its sound track handed to an audio
// source as the scene does; the highest resident size seen above the size before, in MB.
double PeakAddedMb() {
    platform::World world;
    world.log.SetConsole(false);
    const long before = ResidentKb();
    long peak = before;
    {
        platform::GameObject& o = world.CreateObject("Video");
        o.SetActive(false);
        auto& sound = o.AddComponent<platform::AudioSource>();
        auto& player = o.AddComponent<platform::VideoPlayer>();
        player.SetFile(VIDEO);
        player.audioOutput = &sound;
        o.SetActive(true);
        std::uint64_t last = 0;
        while (player.isPlaying()) {
            world.Step(1.0f / 24);
            for (int i = 0; i < 200 && player.frame() && player.frameVersion() == last; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                world.SetTimeScale(0);
                world.Step(0.0f);
                world.SetTimeScale(1);
            }
            last = player.frameVersion();
            peak = std::max(peak, ResidentKb());
        }
    }
    return static_cast<double>(peak - before) / 1024.0;
}

void BM_DecodeOurs(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state)
        frames = OurDecoder();
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodePlainTheora(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state)
        frames = PlainTheoraLoop();
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodePlainTheora)->Unit(benchmark::kMillisecond)->Iterations(3);

// Mean ms of one CutScene frame headless over its first 30 s of live play (the opening: camera
// cuts and typed lines), after the first frame.
double CutSceneFrameMs() {
    test_support::TempDir data;
    std::string error;
    auto world = test_support::OpenQuietWorld(data.Path(), error);
    if (!world || !world->Require<platform::SceneManager>().LoadSceneNow("CutScene")) {
        std::fprintf(stderr, "CutScene did not load: %s\n", error.c_str());
        return -1;
    }
    world->Step(1.0f / 60);
    constexpr int FRAMES = 1800;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i)
        world->Step(1.0f / 60);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (world->timeScale() != 1) {
        std::fprintf(stderr, "the intro was not live at the end of the run\n");
        return -1;
    }
    return ms / FRAMES;
}

} // namespace

int main(int argc, char** argv) {
    // Side by side first: best of five whole-file decodes each, the two sides taking turns (who
    // goes first alternates), each side's time divided by the pictures it handed out.
    Decoded plain, ours;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            DecodeOnce(PlainTheoraLoop, plain);
            DecodeOnce(OurDecoder, ours);
        } else {
            DecodeOnce(OurDecoder, ours);
            DecodeOnce(PlainTheoraLoop, plain);
        }
    }
    if (plain.frames != ours.frames || plain.frames == 0) {
        std::printf("intro video decode: the two sides handed out %d and %d pictures: not the same work\n", ours.frames,
                    plain.frames);
        return 1;
    }
    const double oursMs = ours.bestMs / ours.frames, plainMs = plain.bestMs / plain.frames;
    std::printf("intro video decode (%d pictures each): ours %.3f ms/frame, plain libtheora loop %.3f ms/frame, "
                "ratio %.3f (goal <= 1.1)\n",
                ours.frames, oursMs, plainMs, oursMs / plainMs);
    const double added = PeakAddedMb();
    std::printf("intro video played whole: peak resident memory added %.1f MB (goal < 20)\n", added);
    const double frame = CutSceneFrameMs();
    std::printf("CutScene headless, live play (time scale 1, no pause, no ad popup): %.4f ms per frame (budget 0.25)\n",
                frame);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool ok = oursMs / plainMs <= 1.1 && added < 20 && frame >= 0 && frame <= 0.25;
    return ok ? 0 : 1;
}
