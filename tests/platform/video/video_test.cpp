// Ogg Theora files the test writes itself, decoded back (colours, timing), and the player's
// clock, loop and faults (missing, cut short, not a video).
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/video/theora_file.h"
#include "platform/video/theora_writer.h"
#include "platform/video/video_player.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

using namespace platform;

namespace {

// 24 frames at 12 a second make a clip of exactly 2 seconds, the length the tests below count on.
constexpr int W = 70, H = 42, FPS = 12, FRAMES = 24; // not a multiple of the codec's blocks

// The colour of frame i: a cycle of six flat colours.
std::array<std::uint8_t, 3> ColourOf(int i) {
    // Neighbouring colours differ in some channel by far more than the tolerance of the colour
    // check, so a frame that is one too early or too late is noticed.
    static const std::array<std::array<std::uint8_t, 3>, 6> colours{
        {{220, 30, 30}, {30, 200, 40}, {40, 50, 210}, {240, 240, 240}, {20, 20, 20}, {230, 200, 40}}};
    return colours[static_cast<std::size_t>(i % 6)];
}

// With sound given (mono at rate), the file carries it as its Vorbis track.
void WriteVideo(const std::filesystem::path& file, int frames = FRAMES, std::vector<float> sound = {}, int rate = 0) {
    TheoraWriter writer;
    std::string error;
    // An empty sound picks the overload without a track. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    ASSERT_TRUE(sound.empty() ? writer.Open(file, W, H, FPS, 48, error)
                              : writer.Open(file, W, H, FPS, 48, std::move(sound), rate, error))
        << error;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
    for (int i = 0; i < frames; ++i) {
        const auto c = ColourOf(i);
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = c[0];
            rgba[p + 1] = c[1];
            rgba[p + 2] = c[2];
            rgba[p + 3] = 255;
        }
        ASSERT_TRUE(writer.AddFrame(rgba, error)) << error;
    }
    // Closing can fail too, so the file counts as written only after this check.
    ASSERT_TRUE(writer.Close(error)) << error;
}

// The Ogg pages of a file's bytes, rewritten by edit and given their checksums again: a way to
// make files whose headers say what no encoder would write.
std::string EditPages(std::string bytes, const std::function<void(std::string& page, bool last)>& edit) {
    std::string out;
    std::size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const std::size_t segments = static_cast<std::uint8_t>(bytes[at + 26]);
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += static_cast<std::uint8_t>(bytes[at + 27 + i]);
        std::string page = bytes.substr(at, size);
        at += size;
        edit(page, at >= bytes.size());
        // CRC-32 of the page with its checksum field zeroed: polynomial 0x04c11db7, no reflection.
        for (int i = 22; i < 26; ++i)
            page[static_cast<std::size_t>(i)] = 0;
        std::uint32_t crc = 0;
        for (char c : page) {
            crc ^= static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 24;
            for (int b = 0; b < 8; ++b)
                crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
        for (int i = 0; i < 4; ++i)
            page[static_cast<std::size_t>(22 + i)] = static_cast<char>((crc >> (8 * i)) & 0xff);
        out += page;
    }
    return out;
}

// Writes value big-endian into bits bytes of s at offset.
void PutBigEndian(std::string& s, std::size_t offset, int bytes, std::uint64_t value) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        s[offset + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
}

class Video : public ::testing::Test {
protected:
    void SetUp() override {
        world.log.SetConsole(false);
        world.log.StartCapture();
        file = dir.Path() / "clip.ogv";
        WriteVideo(file);
    }
    VideoPlayer& MakePlayer(const std::filesystem::path& path, bool loop = false) {
        GameObject& o = world.CreateObject("Video");
        o.SetActive(false);
        VideoPlayer& v = o.AddComponent<VideoPlayer>();
        v.SetFile(path);
        v.isLooping = loop;
        o.SetActive(true); // plays on enable
        return v;
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i)
            world.Step(0.02f);
    }
    // Gives the decoding thread time to catch up with the clock (steps of no game time let the
    // player take what it decoded) until the frame shown is `index`; false if it never is.
    bool CatchUp(const VideoPlayer& v, std::uint64_t index) {
        world.SetTimeScale(0);
        bool shown = false;
        for (int i = 0; i < 2000 && !shown; ++i) {
            world.Step(0.02f);
            shown = v.frame() && v.frame()->index == index;
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        world.SetTimeScale(1);
        return shown;
    }
    // A player of a file that cannot be played: ended at once, no length, one line with reason.
    VideoPlayer& ExpectRefused(const std::filesystem::path& path, const std::string& reason) {
        world.log.StartCapture();
        VideoPlayer& v = MakePlayer(path);
        EXPECT_FALSE(v.isPlaying());
        EXPECT_TRUE(v.ended());
        EXPECT_EQ(v.length(), 0);
        Run(0.1);
        EXPECT_EQ(Warnings(), 1);
        if (!world.log.Captured().empty()) {
            EXPECT_NE(world.log.Captured().back().msg.find(reason), std::string::npos)
                << world.log.Captured().back().msg;
        }
        return v;
    }
    int Warnings() const {
        int n = 0;
        for (const auto& line : world.log.Captured())
            n += line.msg.find("cannot be played") != std::string::npos;
        return n;
    }

    // Declared before the world and so destroyed after it: the players are gone before their
    // folder is.
    test_support::TempDir dir;
    World world;
    std::filesystem::path file;
};

TEST_F(Video, DecodedFramesReadBackTheirColoursSizeAndTimes) {
    VideoInfo info;
    std::string error;
    ASSERT_TRUE(ProbeTheoraFile(file, info, error)) << error;
    EXPECT_EQ(info.width, W);
    EXPECT_EQ(info.height, H);
    EXPECT_DOUBLE_EQ(info.framesPerSecond, FPS);
    EXPECT_NEAR(info.length, 2.0, 1e-9);
    EXPECT_FALSE(info.hasAudio);

    TheoraFile decoder;
    ASSERT_TRUE(decoder.Open(file, error)) << error;
    VideoFrame frame;
    std::vector<std::uint8_t> rgba;
    // The second pass expects the same indices, times and colours from 0 on, which shows that
    // Rewind resets the whole decoding state.
    for (int pass = 0; pass < 2; ++pass) {
        int n = 0;
        // NextFrame returns false at the end and on a failure alike. The frame count and the empty
        // error after the loop tell the two apart.
        while (decoder.NextFrame(frame, error)) {
            SCOPED_TRACE(n);
            EXPECT_EQ(frame.index, static_cast<std::uint64_t>(n));
            EXPECT_NEAR(frame.time, n / double(FPS), 1e-9);
            ConvertToRgba(frame, rgba);
            ASSERT_EQ(rgba.size(), static_cast<std::size_t>(W) * H * 4);
            const auto want = ColourOf(n);
            // The middle and two opposite corners. As the size is no multiple of the codec's
            // blocks, a mistake in cropping the picture would show at its edges.
            for (auto [x, y] : {std::pair{W / 2, H / 2}, std::pair{0, 0}, std::pair{W - 1, H - 1}}) {
                const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * W + x) * 4;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(p[c], want[static_cast<std::size_t>(c)], 14)
                        << "channel " << c << " at " << x << "," << y;
                EXPECT_EQ(p[3], 255);
            }
            ++n;
        }
        EXPECT_EQ(n, FRAMES) << "pass " << pass;
        EXPECT_TRUE(error.empty()) << error;
        ASSERT_TRUE(decoder.Rewind(error)) << error; // the second pass from the start again
    }
}

TEST_F(Video, ThePlayerFollowsGameTimeStandsStillAtTimeScaleZeroAndEnds) {
    VideoPlayer& v = MakePlayer(file);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(v.length(), 2.0, 1e-9);
    Run(1.0);
    // The tolerance is just over one step of 0.02 seconds.
    EXPECT_NEAR(v.time(), 1.0, 0.021);
    EXPECT_TRUE(CatchUp(v, 12)) << "the frame of second 1 at 12 frames a second";
    // The clip has 24 frames, so staying below 20 at its middle shows that the decoder waits for
    // the clock and does not run through to the end.
    EXPECT_LT(v.framesDecoded(), 20u) << "decoding stays a few frames ahead of the clock";

    // Needed again, because CatchUp has set the scale back to 1.
    world.SetTimeScale(0);
    const std::uint64_t version = v.frameVersion();
    for (int i = 0; i < 50; ++i)
        world.Step(0.02f);
    EXPECT_NEAR(v.time(), 1.0, 0.021) << "frozen with the game";
    // An unchanged version means no new picture was handed out during the 50 stopped steps.
    EXPECT_EQ(v.frameVersion(), version);
    world.SetTimeScale(1);

    // Reaches 1.9 seconds, just before the end. The next run goes to 2.1, past it, yet the time
    // must stop at the clip's length of exactly 2.0.
    Run(0.9);
    EXPECT_TRUE(v.isPlaying());
    Run(0.2);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_TRUE(v.ended());
    EXPECT_DOUBLE_EQ(v.time(), 2.0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(Video, ALoopingVideoStartsAgainFromItsFirstFrame) {
    VideoPlayer& v = MakePlayer(file, true);
    Run(2.5);
    EXPECT_TRUE(v.isPlaying());
    // 2.5 seconds into a 2 second clip is 0.5 of the second round. Frame indices start over as
    // well, so the frame due is 0.5 * 12 = 6, not 30.
    EXPECT_NEAR(v.time(), 0.5, 0.03);
    EXPECT_TRUE(CatchUp(v, 6));
    v.Stop();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.time(), 0);
}

TEST_F(Video, AMissingCutShortOrForeignFileLogsOneLineAndEndsAtOnce) {
    // The first part of the real file, cut at several places.
    std::ifstream in(file, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto cut = [&](double share) {
        const auto path = dir.Path() / ("cut-" + std::to_string(share) + ".ogv");
        std::ofstream(path, std::ios::binary) << whole.substr(0, static_cast<std::size_t>(whole.size() * share));
        return path;
    };
    const auto text = dir.Path() / "notes.ogv";
    std::ofstream(text) << "this is not a video at all, only some words in a file\n";
    std::string damagedBytes = whole;
    damagedBytes[damagedBytes.size() * 2 / 3] ^= 0x5a;
    const auto damaged = dir.Path() / "damaged.ogv";
    std::ofstream(damaged, std::ios::binary) << damagedBytes;

    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {{dir.Path() / "absent.ogv", "no such file"},
                          {cut(0.97), "cut short"},
                          {cut(0.1), "headers"},
                          {text, "no Ogg Theora video"},
                          {damaged, "damaged"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        VideoPlayer& v = ExpectRefused(c.path, c.reason);
        v.Play(); // asked again: no second line
        EXPECT_EQ(Warnings(), 1);
    }
}

TEST_F(Video, AHeaderPastWhatAPhonePlaysLogsOneLineAndEndsBeforeDecoding) {
    std::ifstream in(file, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::uint32_t frameWidth, frameHeight; // 0: as written
        std::uint32_t fpsNumerator, fpsDenominator;
        std::int64_t lastGranule; // -1: as written
        const char* reason;
    };
    const Case cases[] = {
        {"1048560 x 1048560", 1048560, 1048560, FPS, 1, -1, "larger than a phone plays"},
        {"1048560 x 1024", 1048560, 1024, FPS, 1, -1, "larger than a phone plays"},
        {"640 x 1048560", 640, 1048560, FPS, 1, -1, "larger than a phone plays"},
        {"8192 x 8192", 8192, 8192, FPS, 1, -1, "larger than a phone plays"},
        {"4096 x 4096", 4096, 4096, FPS, 1, -1, "larger than a phone plays"},
        {"a frame every 136 years", 0, 0, 1, 4294967295u, -1, "frame rate of 1/4294967295"},
        {"a thousand frames a second", 0, 0, 1000, 1, -1, "frame rate"},
        {"a last frame ten years in", 0, 0, FPS, 1, std::int64_t{1} << 50, "longer than 4 hours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string edited = EditPages(whole, [&](std::string& page, bool last) {
            const std::size_t body = 27 + static_cast<std::uint8_t>(page[26]);
            if (page.compare(body, 7, "\x80theora") == 0) {
                // Sizes in 16-pixel blocks, then the picture inside them, then the frame rate.
                if (c.frameWidth) {
                    PutBigEndian(page, body + 10, 2, c.frameWidth / 16);
                    PutBigEndian(page, body + 12, 2, c.frameHeight / 16);
                    PutBigEndian(page, body + 14, 3, c.frameWidth);
                    PutBigEndian(page, body + 17, 3, c.frameHeight);
                    page[body + 20] = page[body + 21] = 0;
                }
                PutBigEndian(page, body + 22, 4, c.fpsNumerator);
                PutBigEndian(page, body + 26, 4, c.fpsDenominator);
            }
            if (last && c.lastGranule >= 0)
                for (int i = 0; i < 8; ++i)
                    page[static_cast<std::size_t>(6 + i)] = static_cast<char>((c.lastGranule >> (8 * i)) & 0xff);
        });
        const auto path = dir.Path() / "edited.ogv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;
        world.Destroy(ExpectRefused(path, c.reason).gameObject());
        world.Step(0.02f);
    }
    // The same edit with the written values plays: the checks, not the editing, refuse the files.
    const auto same = dir.Path() / "same.ogv";
    std::ofstream(same, std::ios::binary) << EditPages(whole, [](std::string&, bool) {});
    VideoInfo info;
    std::string error;
    EXPECT_TRUE(ProbeTheoraFile(same, info, error)) << error;
}

TEST_F(Video, SceneNamesStayInsideTheAssetsFolder) {
    GameObject& o = world.CreateObject("Video");
    o.SetActive(false);
    VideoPlayer& v = o.AddComponent<VideoPlayer>();
    // A url that climbs out of the assets folder ends like a file that cannot be played: at once,
    // with one warning.
    v.url = "../../etc/passwd";
    o.SetActive(true);
    EXPECT_TRUE(v.ended());
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(Video, AVorbisTrackIsDecodedAndHandedToTheAudioOutput) {
    // Two seconds of a 441 Hz tone at 22050 samples a second beside the pictures.
    constexpr int RATE = 22050;
    // Mono, so 2 * 22050 samples are two seconds, the same as the pictures.
    std::vector<float> tone(2 * RATE);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2 * 3.14159265f * 441 * static_cast<float>(i) / RATE);
    const auto withSound = dir.Path() / "sound.ogv";
    WriteVideo(withSound, FRAMES, tone, RATE);

    VideoInfo info;
    std::string error;
    ASSERT_TRUE(ProbeTheoraFile(withSound, info, error)) << error;
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.audioRate, RATE);
    EXPECT_NEAR(info.length, 2.0, 1e-9) << "the sound does not change the picture's length";

    GameObject& o = world.CreateObject("Video");
    o.SetActive(false);
    AudioSource& out = o.AddComponent<AudioSource>();
    VideoPlayer& v = o.AddComponent<VideoPlayer>();
    v.SetFile(withSound);
    // The output is set while the object is still inactive, because the clip is expected right
    // after enabling, without a step.
    v.audioOutput = &out;
    o.SetActive(true);
    ASSERT_TRUE(out.clip);
    EXPECT_NEAR(out.clip->length, 2.0, 0.05);
    // The track was written at 22050, so the clip has been converted to another rate. The length
    // check above makes sure it did not change speed on the way.
    EXPECT_EQ(out.clip->sampleRate, 44100);
    // The tone survives: about 441 rises through zero a second.
    int rises = 0;
    // Counts each step from below zero to zero or above, once per wave: 441 * 2 = 882. The count
    // does not depend on loudness, and the tolerance leaves room for small errors at the ends.
    for (std::size_t i = 1; i < out.clip->samples.size(); ++i)
        rises += out.clip->samples[i - 1] < 0 && out.clip->samples[i] >= 0;
    EXPECT_NEAR(rises, 882, 20);
    // The pictures still decode as before.
    EXPECT_TRUE(CatchUp(v, 0));
    EXPECT_EQ(Warnings(), 0);
}

} // namespace
