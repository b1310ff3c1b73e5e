/*
 * Turns RGBA pictures, and optionally mono sound samples, into an interleaved Ogg file with the
 * Theora and Vorbis encoders. Open sets up the encoders and writes all stream headers. AddFrame
 * then keeps the newest picture and encodes the one before it, and Close encodes the kept one as
 * the end of the stream. Encode converts a picture to YCbCr planes, queues its packets and lets
 * FeedSound bring the sound up to the same moment, so both tracks grow together in the file.
 * Everything hangs off one State object, whose destructor frees the encoders and closes the file.
 */
#include "platform/video/theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace platform {

// The Vorbis structs point at one another (vd at vi, vb at vd), so a State must stay at one
// address once Open has set them up; the writer holds it through a pointer.
struct TheoraWriter::State {
    std::FILE* out = nullptr;
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state stream{};
    th_info info{};
    // The picture's own size. The planes below use the rounded frame size in info instead.
    int width = 0, height = 0;
    std::vector<std::uint8_t> y, cb, cr;
    std::vector<std::uint8_t> held; // the newest frame, written when the next comes or at Close
    bool holding = false;
    std::uint64_t framesIn = 0;
    int fps = 1;
    // The sound track, encoded as far as the pictures have got.
    bool withSound = false;
    std::vector<float> sound;
    // Index of the first sample not yet handed to the encoder. It only grows, up to sound.size().
    std::size_t soundDone = 0;
    int soundRate = 0;
    ogg_stream_state audio{};
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};

    // Each part is freed only if Open got as far as making it: withSound stands for the whole
    // Vorbis group, and out for the video stream, which is initialised right after the file opens.
    ~State() {
        if (encoder) th_encode_free(encoder);
        if (withSound) {
            // Reverse order of setup. The block and the analysis state use vi, so the info is
            // cleared after them.
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
            vorbis_comment_clear(&vc);
            vorbis_info_clear(&vi);
            ogg_stream_clear(&audio);
        }
        if (out) {
            ogg_stream_clear(&stream);
            std::fclose(out);
        }
    }
    // Feeds the sound up to `until` samples (all of it and its end when last) and writes its pages.
    bool FeedSound(std::size_t until, bool last) {
        if (!withSound) return true;
        // Sound shorter than the pictures simply runs out: the limit stays at the last sample and
        // later calls feed nothing more.
        until = std::min(until, sound.size());
        while (soundDone < until) {
            // At most 1024 samples go in per turn, with packets drained after each, so the
            // analysis buffer stays small. 1470 new samples go in as 1024 and then 446.
            const int n = static_cast<int>(std::min<std::size_t>(1024, until - soundDone));
            float** buffer = vorbis_analysis_buffer(&vd, n);
            std::copy(sound.begin() + static_cast<std::ptrdiff_t>(soundDone),
                      sound.begin() + static_cast<std::ptrdiff_t>(soundDone) + n, buffer[0]);
            vorbis_analysis_wrote(&vd, n);
            soundDone += static_cast<std::size_t>(n);
            DrainSound();
        }
        if (last) {
            // Writing zero samples tells Vorbis that the sound is over. It then releases the
            // blocks it was still holding and marks the last packet as the end of the stream.
            vorbis_analysis_wrote(&vd, 0);
            DrainSound();
        }
        return WritePages(audio, last);
    }
    // Moves finished blocks through analysis and bitrate management into the Ogg stream. Vorbis
    // needs samples beyond a block before it can give that block out, so a call may yield no
    // packet or several.
    void DrainSound() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet))
                ogg_stream_packetin(&audio, &packet);
        }
    }
    bool WritePages(bool flush) { return WritePages(stream, flush); }
    // Without flush, libogg hands out a page only once enough data has gathered, which keeps page
    // overhead low. With flush, it also gives out a part-filled page. False means a short write.
    bool WritePages(ogg_stream_state& which, bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&which, &page) : ogg_stream_pageout(&which, &page)) {
            if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) !=
                    static_cast<std::size_t>(page.header_len) ||
                std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) !=
                    static_cast<std::size_t>(page.body_len))
                return false;
        }
        return true;
    }
    bool Encode(const std::vector<std::uint8_t>& rgba, bool last, std::string& error) {
        const int fw = static_cast<int>(info.frame_width), fh = static_cast<int>(info.frame_height);
        // BT.601 studio range, chroma averaged over each 2x2 block.
        for (int row = 0; row < fh; ++row)
            for (int x = 0; x < fw; ++x) {
                // Frame pixels beyond the picture repeat its last column or row, so the padding
                // adds no hard edge to the blocks at the border.
                const int sx = std::min(x, width - 1), sy = std::min(row, height - 1);
                const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(sy) * width + sx) * 4;
                // The weights add up to 220, so white gives (220 * 255 + 128) / 256 + 16 = 235 and
                // black gives 16. The sum cannot leave the byte range.
                y[static_cast<std::size_t>(row) * fw + x] =
                    static_cast<std::uint8_t>((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) / 256 + 16);
            }
        for (int row = 0; row < fh / 2; ++row)
            for (int x = 0; x < fw / 2; ++x) {
                int r = 0, g = 0, b = 0;
                for (int k = 0; k < 4; ++k) {
                    // k walks the block left to right, then down: bit 0 picks the column and bit 1
                    // the row. With a width of 5, chroma column 2 would read columns 4 and 5, and
                    // the 5 is held at 4.
                    const int sx = std::min(2 * x + (k & 1), width - 1), sy = std::min(2 * row + (k >> 1), height - 1);
                    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(sy) * width + sx) * 4;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
                r /= 4;
                g /= 4;
                b /= 4;
                const std::size_t at = static_cast<std::size_t>(row) * (fw / 2) + x;
                // Each row of weights adds up to 0, so grey of any brightness gives 128, the
                // neutral chroma value. Pure blue gives (112 * 255 + 128) / 256 + 128 = 240 in cb.
                cb[at] = static_cast<std::uint8_t>(std::clamp((-38 * r - 74 * g + 112 * b + 128) / 256 + 128, 0, 255));
                cr[at] = static_cast<std::uint8_t>(std::clamp((112 * r - 94 * g - 18 * b + 128) / 256 + 128, 0, 255));
            }
        th_ycbcr_buffer planes;
        // Each plane is width, height, stride and data. Rows are packed without gaps, so the
        // stride equals the width.
        planes[0] = {fw, fh, fw, y.data()};
        planes[1] = {fw / 2, fh / 2, fw / 2, cb.data()};
        planes[2] = {fw / 2, fh / 2, fw / 2, cr.data()};
        if (th_encode_ycbcr_in(encoder, planes) != 0) {
            error = "the encoder refused a frame";
            return false;
        }
        ogg_packet packet;
        // The last flag makes Theora mark the final packet as the end of its stream. Ogg copies
        // the packet's bytes, so one packet variable serves the whole loop.
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        ++framesIn;
        // Sound is fed up to the end of the frame just encoded. At 44100 samples and 30 frames a
        // second that is sample 1470 after the first frame and 2940 after the second. It is
        // counted from the start each time, so rounding does not add up.
        const auto soundUntil = static_cast<std::size_t>(static_cast<double>(framesIn) * soundRate / fps);
        if (!WritePages(false) || !FeedSound(soundUntil, last)) {
            error = "cannot write the file";
            return false;
        }
        return true;
    }
};

// Defined here because destroying the unique_ptr needs the full State, which the header only
// declares.
TheoraWriter::TheoraWriter() = default;
TheoraWriter::~TheoraWriter() = default;

bool TheoraWriter::Open(const std::filesystem::path& file, int width, int height, int framesPerSecond, int quality,
                        std::string& error) {
    return Open(file, width, height, framesPerSecond, quality, {}, 0, error);
}

// Each failure sets error and returns false. Opening again replaces the old State, which closes
// its file without writing a frame still held back.
bool TheoraWriter::Open(const std::filesystem::path& file, int width, int height, int framesPerSecond, int quality,
                        std::vector<float> sound, int sampleRate, std::string& error) {
    state = std::make_unique<State>();
    State& s = *state;
    s.fps = std::max(1, framesPerSecond);
    if (width <= 0 || height <= 0 || framesPerSecond <= 0) {
        error = "a video needs a size and a frame rate";
        return false;
    }
    s.width = width;
    s.height = height;
    th_info_init(&s.info);
    // Rounds up to a multiple of 16, which Theora requires: 1080 becomes 1088 and 1920 stays. The
    // pic_ fields below tell players which part to show.
    s.info.frame_width = static_cast<unsigned>((width + 15) & ~15);
    s.info.frame_height = static_cast<unsigned>((height + 15) & ~15);
    s.info.pic_width = static_cast<unsigned>(width);
    s.info.pic_height = static_cast<unsigned>(height);
    s.info.pic_x = 0;
    s.info.pic_y = 0;
    s.info.fps_numerator = static_cast<unsigned>(framesPerSecond);
    s.info.fps_denominator = 1;
    s.info.aspect_numerator = 1;
    s.info.aspect_denominator = 1;
    s.info.colorspace = TH_CS_UNSPECIFIED;
    s.info.pixel_fmt = TH_PF_420;
    // A zero bitrate selects constant quality, so the quality value below decides the size.
    s.info.target_bitrate = 0;
    s.info.quality = std::clamp(quality, 0, 63);
    s.info.keyframe_granule_shift = 6;
    s.encoder = th_encode_alloc(&s.info);
    if (!s.encoder) {
        error = "the encoder does not take these settings";
        return false;
    }
    s.out = std::fopen(file.c_str(), "wb");
    if (!s.out) {
        error = "cannot write " + file.string();
        return false;
    }
    ogg_stream_init(&s.stream, 0x5a44); // any serial numbers will do, one per stream
    if (!sound.empty() && sampleRate > 0) {
        vorbis_info_init(&s.vi);
        if (vorbis_encode_init_vbr(&s.vi, 1, sampleRate, 0.3f) != 0) {
            // withSound is still false here, so the destructor would not clear this info.
            vorbis_info_clear(&s.vi);
            error = "the sound encoder does not take this rate";
            return false;
        }
        s.withSound = true;
        s.sound = std::move(sound);
        s.soundRate = sampleRate;
        vorbis_comment_init(&s.vc);
        vorbis_analysis_init(&s.vd, &s.vi);
        vorbis_block_init(&s.vd, &s.vb);
        ogg_stream_init(&s.audio, 0x5a45);
    }
    // Each stream's first header alone on the first pages, the rest of the headers after them.
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // Theora gives out its headers one per call, and a result above 0 means one was produced. This
    // first one identifies the stream. Ogg wants the first pages of all streams before any other
    // page, so it is flushed before the remaining headers are asked for.
    bool ok = th_encode_flushheader(s.encoder, &comment, &packet) > 0;
    if (ok) {
        ogg_stream_packetin(&s.stream, &packet);
        ok = s.WritePages(true);
    }
    ogg_packet soundHeaders[3];
    if (ok && s.withSound) {
        vorbis_analysis_headerout(&s.vd, &s.vc, &soundHeaders[0], &soundHeaders[1], &soundHeaders[2]);
        ogg_stream_packetin(&s.audio, &soundHeaders[0]);
        ok = s.WritePages(s.audio, true);
    }
    while (ok && th_encode_flushheader(s.encoder, &comment, &packet) > 0)
        ogg_stream_packetin(&s.stream, &packet);
    th_comment_clear(&comment);
    if (ok && s.withSound) {
        ogg_stream_packetin(&s.audio, &soundHeaders[1]);
        ogg_stream_packetin(&s.audio, &soundHeaders[2]);
        ok = s.WritePages(s.audio, true);
    }
    // Flushing here closes the header pages, so the first frame's data starts on a page of its
    // own.
    if (!ok || !s.WritePages(true)) {
        error = "cannot write " + file.string();
        return false;
    }
    // The planes cover the rounded frame, and chroma is halved both ways: a 1920x1088 frame takes
    // 2088960 luma bytes and 522240 for each chroma plane.
    s.y.resize(static_cast<std::size_t>(s.info.frame_width) * s.info.frame_height);
    s.cb.resize(static_cast<std::size_t>(s.info.frame_width / 2) * (s.info.frame_height / 2));
    s.cr.resize(s.cb.size());
    return true;
}

bool TheoraWriter::AddFrame(const std::vector<std::uint8_t>& rgba, std::string& error) {
    if (!state || !state->encoder) {
        error = "the writer is not open";
        return false;
    }
    State& s = *state;
    // Rows must be packed with four bytes a pixel, since Encode reads by that layout without
    // further checks. A 640x360 picture is 921600 bytes.
    if (rgba.size() != static_cast<std::size_t>(s.width) * s.height * 4) {
        error = "a frame of the wrong size";
        return false;
    }
    // One frame is held back so the last can be marked as the end of the stream.
    if (s.holding && !s.Encode(s.held, false, error)) return false;
    s.held = rgba;
    s.holding = true;
    return true;
}

bool TheoraWriter::Close(std::string& error) {
    if (!state || !state->encoder) {
        error = "the writer is not open";
        return false;
    }
    State& s = *state;
    if (s.holding && !s.Encode(s.held, true, error)) return false;
    // Encode leaves a part-filled video page in the stream, so the rest is forced out here.
    if (!s.WritePages(true)) {
        error = "cannot write the file";
        return false;
    }
    // The destructor ignores the result of fclose, so buffered data is pushed out first, while a
    // full disk can still be reported.
    const bool ok = std::fflush(s.out) == 0;
    state.reset();
    if (!ok) error = "cannot write the file";
    return ok;
}

} // namespace platform
