#include "platform/video/theora_file.h"

#include "platform/core/asset_files.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr long READ_CHUNK = 16 * 1024;

// What a phone plays. A header past these would have the decoder allocate gigabytes (or fail
// to) before the first picture, or report a length of centuries.
constexpr std::uint32_t MAX_SIDE = 4096;                         // pixels, coded frame
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{4096} * 2304; // coded frame
constexpr double MIN_FRAMES_PER_SECOND = 1, MAX_FRAMES_PER_SECOND = 240;
constexpr double MAX_LENGTH_SECONDS = 4 * 3600;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Why a video's header cannot be played, or empty.
std::string CheckHeader(const th_info& ti) {
    if (ti.frame_width > MAX_SIDE || ti.frame_height > MAX_SIDE ||
        std::uint64_t{ti.frame_width} * ti.frame_height > MAX_PIXELS)
        return "its frame of " + std::to_string(ti.frame_width) + " x " + std::to_string(ti.frame_height) +
               " is larger than a phone plays (at most " + std::to_string(MAX_SIDE) + " on a side and " +
               std::to_string(MAX_PIXELS) + " pixels)";
    if (ti.pic_width == 0 || ti.pic_height == 0) return "its picture is empty";
    const double fps =
        ti.fps_numerator && ti.fps_denominator ? static_cast<double>(ti.fps_numerator) / ti.fps_denominator : 0;
    if (!(fps >= MIN_FRAMES_PER_SECOND && fps <= MAX_FRAMES_PER_SECOND))
        return "its frame rate of " + std::to_string(ti.fps_numerator) + "/" + std::to_string(ti.fps_denominator) +
               " per second is outside " + Number(MIN_FRAMES_PER_SECOND) + ".." + Number(MAX_FRAMES_PER_SECOND);
    return {};
}

std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// The Ogg pages of a file, read a chunk at a time.
class PageReader {
public:
    PageReader() { ogg_sync_init(&sync); }
    ~PageReader() { ogg_sync_clear(&sync); }
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    bool Open(const std::filesystem::path& path) {
        file = AssetFiles::Open(path);
        ogg_sync_reset(&sync);
        damaged = false;
        return file != nullptr;
    }
    void Rewind() {
        if (file) (void)file->Rewind();
        ogg_sync_reset(&sync);
        damaged = false;
    }
    // The next page; false at the end of the file. A damaged stretch sets damaged and is skipped.
    bool Next(ogg_page& page) {
        while (true) {
            const int r = ogg_sync_pageout(&sync, &page);
            if (r > 0) return true;
            if (r < 0) {
                damaged = true;
                continue;
            }
            if (!file) return false;
            char* buffer = ogg_sync_buffer(&sync, READ_CHUNK);
            const std::size_t n = file->Read(buffer, READ_CHUNK);
            if (n == 0) {
                leftover = sync.fill - sync.returned;
                return false;
            }
            ogg_sync_wrote(&sync, static_cast<long>(n));
        }
    }
    bool damaged = false;
    long leftover = 0; // bytes at the end of the file that made no whole page

private:
    std::unique_ptr<AssetFiles::Stream> file;
    ogg_sync_state sync{};
};

} // namespace

void ConvertToRgba(const VideoFrame& f, std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<std::size_t>(f.width) * f.height * 4);
    // Rounded up so an odd width keeps its last chroma column: width 5 with shift 1 gives (5 + 1)
    // >> 1 = 3. NextFrame must size the planes by the same formula or the rows slip.
    const int cw = (f.width + (1 << f.chromaShiftX) - 1) >> f.chromaShiftX;
    for (int row = 0; row < f.height; ++row) {
        const std::uint8_t* yRow = f.y.data() + static_cast<std::size_t>(row) * f.width;
        const std::size_t cRow = static_cast<std::size_t>(row >> f.chromaShiftY) * cw;
        std::uint8_t* out = rgba.data() + static_cast<std::size_t>(row) * f.width * 4;
        for (int x = 0; x < f.width; ++x) {
            // Fixed point with 8 fraction bits; adding 128 before the shift rounds to nearest.
            // With neutral chroma (128), y 16 gives 0, y 235 gives 65390 >> 8 = 255, and y 255
            // gives 278, which is why the results are clamped.
            const int c = 298 * (yRow[x] - 16);
            const int d = f.cb[cRow + (x >> f.chromaShiftX)] - 128;
            const int e = f.cr[cRow + (x >> f.chromaShiftX)] - 128;
            out[0] = Clamp255((c + 409 * e + 128) >> 8);
            out[1] = Clamp255((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = Clamp255((c + 516 * d + 128) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
}

struct TheoraFile::State {
    std::filesystem::path path;
    PageReader pages;
    VideoInfo info;
    th_info ti{};
    th_comment tc{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    ogg_stream_state video{};
    bool haveVideoStream = false;
    int videoSerial = -1;
    bool pendingPacket = false; // the first picture packet, read while finishing the headers
    ogg_packet pending{};
    bool ended = false;
    std::uint64_t framesOut = 0;

    State() {
        th_info_init(&ti);
        th_comment_init(&tc);
    }
    ~State() { Reset(); }
    // Frees the decoder, the headers and the stream, and leaves path, pages and info as they are:
    // Rewind needs the open file, DecodeAudio the path.
    void Reset() {
        if (decoder) th_decode_free(decoder);
        decoder = nullptr;
        if (setup) th_setup_free(setup);
        setup = nullptr;
        if (haveVideoStream) ogg_stream_clear(&video);
        haveVideoStream = false;
        th_info_clear(&ti);
        th_comment_clear(&tc);
        th_info_init(&ti);
        th_comment_init(&tc);
        pendingPacket = false;
        ended = false;
        framesOut = 0;
    }

    // Reads pages until the Theora headers are in; the first picture packet is kept.
    bool ReadHeaders(std::string& error) {
        int headers = 0;
        ogg_page page;
        while (pages.Next(page)) {
            if (ogg_page_bos(&page)) {
                if (haveVideoStream) continue;
                ogg_stream_state test;
                ogg_stream_init(&test, ogg_page_serialno(&page));
                ogg_stream_pagein(&test, &page);
                ogg_packet packet;
                if (ogg_stream_packetout(&test, &packet) == 1 && th_decode_headerin(&ti, &tc, &setup, &packet) > 0) {
                    std::memcpy(&video, &test, sizeof test);
                    haveVideoStream = true;
                    videoSerial = ogg_page_serialno(&page);
                    headers = 1;
                } else {
                    ogg_stream_clear(&test);
                }
                continue;
            }
            if (!haveVideoStream) break; // past the first pages and no picture stream
            if (ogg_page_serialno(&page) != videoSerial) continue;
            ogg_stream_pagein(&video, &page);
            ogg_packet packet;
            while (ogg_stream_packetout(&video, &packet) == 1) {
                const int r = th_decode_headerin(&ti, &tc, &setup, &packet);
                if (r > 0) {
                    ++headers;
                } else if (r == 0 && headers >= 3) {
                    pending = packet;
                    pendingPacket = true;
                    return Finish(error);
                } else {
                    error = "its picture headers are damaged";
                    return false;
                }
            }
            if (headers >= 3 && setup) {
                // Headers complete; the picture packets follow on later pages.
                return Finish(error);
            }
        }
        error = haveVideoStream ? "it ends inside its headers" : "it holds no Ogg Theora video";
        return false;
    }
    bool Finish(std::string& error) {
        if (error = CheckHeader(ti); !error.empty()) return false;
        decoder = th_decode_alloc(&ti, setup);
        if (!decoder) {
            error = "its picture headers are damaged";
            return false;
        }
        info.width = static_cast<int>(ti.pic_width);
        info.height = static_cast<int>(ti.pic_height);
        info.framesPerSecond = ti.fps_denominator ? static_cast<double>(ti.fps_numerator) / ti.fps_denominator : 0;
        return true;
    }

    // The next packet of the picture stream, or false at its end.
    bool NextPacket(ogg_packet& packet) {
        if (pendingPacket) {
            pendingPacket = false;
            packet = pending;
            // The kept packet points into the stream's buffer, still valid until the next pagein.
            return true;
        }
        while (ogg_stream_packetout(&video, &packet) != 1) {
            ogg_page page;
            if (!pages.Next(page)) return false;
            if (ogg_page_serialno(&page) == videoSerial) ogg_stream_pagein(&video, &page);
        }
        return true;
    }
};

TheoraFile::TheoraFile() : state(std::make_unique<State>()) {}
TheoraFile::~TheoraFile() = default;

const VideoInfo& TheoraFile::info() const {
    return state->info;
}

bool TheoraFile::Open(const std::filesystem::path& file, std::string& error) {
    state->Reset();
    state->path = file;
    if (!state->pages.Open(file)) {
        error = "cannot read it";
        return false;
    }
    return state->ReadHeaders(error);
}

bool TheoraFile::Rewind(std::string& error) {
    // Finish overwrites size and rate during the second header read. Putting this copy back keeps
    // the rate and the other fields as they were; only the size is taken anew.
    const VideoInfo keep = state->info;
    state->Reset();
    state->pages.Rewind();
    if (!state->ReadHeaders(error)) return false;
    const VideoInfo now = state->info;
    state->info = keep;
    state->info.width = now.width;
    state->info.height = now.height;
    return true;
}

bool TheoraFile::NextFrame(VideoFrame& frame, std::string& error) {
    State& s = *state;
    if (!s.decoder || s.ended) return false;
    ogg_packet packet;
    while (s.NextPacket(packet)) {
        ogg_int64_t granule = -1;
        const int r = th_decode_packetin(s.decoder, &packet, &granule);
        // TH_DUPFRAME is a success too: the packet repeats the previous picture, and it is still
        // handed out as a frame of its own.
        if (r != 0 && r != TH_DUPFRAME) {
            if (r == TH_EBADPACKET || r == TH_EFAULT) {
                error = "a picture packet is damaged";
                // Stays set until Open or Rewind, so later calls return false without touching
                // error.
                s.ended = true;
                return false;
            }
            continue; // TH_EIMPL and friends: skip the packet
        }
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(s.decoder, planes) != 0) continue;
        // The decoder's planes hold the whole coded frame, whose sides are multiples of 16; only
        // the picture region inside it is copied out.
        const int w = static_cast<int>(s.ti.pic_width), h = static_cast<int>(s.ti.pic_height);
        const int px = static_cast<int>(s.ti.pic_x), py = static_cast<int>(s.ti.pic_y);
        // 4:4:4 gives shifts 0 and 0, 4:2:2 gives 1 and 0, 4:2:0 gives 1 and 1.
        const int sx = s.ti.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int sy = s.ti.pixel_fmt == TH_PF_420 ? 1 : 0;
        frame.width = w;
        frame.height = h;
        frame.chromaShiftX = sx;
        frame.chromaShiftY = sy;
        // Goes row by row because plane rows are stride bytes apart, which can be more than cols;
        // the copy is packed without gaps.
        auto copy = [](const th_img_plane& plane, int x0, int y0, int cols, int rows, std::vector<std::uint8_t>& out) {
            out.resize(static_cast<std::size_t>(cols) * rows);
            for (int r2 = 0; r2 < rows; ++r2)
                std::memcpy(out.data() + static_cast<std::size_t>(r2) * cols,
                            plane.data + static_cast<std::ptrdiff_t>(y0 + r2) * plane.stride + x0,
                            static_cast<std::size_t>(cols));
        };
        copy(planes[0], px, py, w, h, frame.y);
        // The origin rounds down and the size up: px 3 with shift 1 starts at chroma column 1, w 5
        // takes 3 columns.
        const int cx0 = px >> sx, cy0 = py >> sy;
        const int cw = (w + (1 << sx) - 1) >> sx, ch = (h + (1 << sy) - 1) >> sy;
        copy(planes[1], cx0, cy0, cw, ch, frame.cb);
        copy(planes[2], cx0, cy0, cw, ch, frame.cr);
        const double fps = s.info.framesPerSecond > 0 ? s.info.framesPerSecond : 25;
        // The granule position names the frame's place in the stream; without one, the count of
        // frames returned so far stands in. Index 50 at 25 per second gives a time of 2.0 s.
        frame.index = granule >= 0 ? static_cast<std::uint64_t>(th_granule_frame(s.decoder, granule)) : s.framesOut;
        frame.time = static_cast<double>(frame.index) / fps;
        ++s.framesOut;
        return true;
    }
    // Damage between pages is only reported here, after the pictures that could still be read have
    // been given out.
    if (s.pages.damaged) error = "the file is damaged";
    s.ended = true;
    return false;
}

std::vector<float> TheoraFile::DecodeAudio(int& sampleRate) {
    std::vector<float> samples;
    sampleRate = 0;
    PageReader pages;
    if (!pages.Open(state->path)) return samples;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    ogg_stream_state stream{};
    bool found = false;
    int headers = 0, serial = -1;
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool decoding = false;
    ogg_page page;
    while (pages.Next(page)) {
        if (ogg_page_bos(&page) && !found) {
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&test, &packet) == 1 && vorbis_synthesis_headerin(&vi, &vc, &packet) == 0) {
                std::memcpy(&stream, &test, sizeof test);
                found = true;
                serial = ogg_page_serialno(&page);
                headers = 1;
            } else {
                ogg_stream_clear(&test);
            }
            continue;
        }
        if (!found || ogg_page_serialno(&page) != serial) continue;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            if (headers < 3) {
                if (vorbis_synthesis_headerin(&vi, &vc, &packet) != 0) break;
                if (++headers == 3) {
                    // The synthesis state needs all three headers, the last of which carries the
                    // codebooks.
                    vorbis_synthesis_init(&dsp, &vi);
                    vorbis_block_init(&dsp, &block);
                    decoding = true;
                    sampleRate = static_cast<int>(vi.rate);
                }
                continue;
            }
            if (vorbis_synthesis(&block, &packet) == 0) vorbis_synthesis_blockin(&dsp, &block);
            float** pcm = nullptr;
            int n = 0;
            while ((n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
                for (int i = 0; i < n; ++i) {
                    float sum = 0;
                    for (int c = 0; c < vi.channels; ++c)
                        sum += pcm[c][i];
                    // Mono is the average of the channels: 0.5 and -0.1 give 0.2. The floor of 1
                    // avoids dividing by zero.
                    samples.push_back(sum / static_cast<float>(std::max(1, vi.channels)));
                }
                // The pcmout call only shows what is ready; without marking it as read the loop
                // would get the same samples forever.
                vorbis_synthesis_read(&dsp, n);
            }
        }
    }
    // Block and dsp are set up only after the third header. vi is cleared last because dsp points
    // to it.
    if (decoding) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    if (found) ogg_stream_clear(&stream);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return samples;
}

bool ProbeTheoraFile(const std::filesystem::path& file, VideoInfo& info, std::string& error) {
    if (!AssetFiles::Exists(file)) {
        error = "there is no such file";
        return false;
    }
    TheoraFile decoder;
    if (!decoder.Open(file, error)) return false;
    info = decoder.info();
    // Every page of the file: checksums, the last picture granule, the end-of-stream mark, sound.
    PageReader pages;
    if (!pages.Open(file)) {
        error = "cannot read it";
        return false;
    }
    th_info ti;
    th_comment tc;
    th_setup_info* setup = nullptr;
    th_info_init(&ti);
    th_comment_init(&tc);
    int videoSerial = -1;
    ogg_int64_t lastGranule = -1;
    bool videoEnded = false;
    ogg_page page;
    while (pages.Next(page)) {
        if (ogg_page_bos(&page)) {
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&test, &packet) == 1) {
                if (videoSerial < 0 && th_decode_headerin(&ti, &tc, &setup, &packet) > 0) {
                    videoSerial = ogg_page_serialno(&page);
                } else {
                    vorbis_info vi;
                    vorbis_comment vc;
                    vorbis_info_init(&vi);
                    vorbis_comment_init(&vc);
                    if (vorbis_synthesis_headerin(&vi, &vc, &packet) == 0) {
                        info.hasAudio = true;
                        info.audioChannels = vi.channels;
                        info.audioRate = static_cast<int>(vi.rate);
                    }
                    vorbis_comment_clear(&vc);
                    vorbis_info_clear(&vi);
                }
            }
            ogg_stream_clear(&test);
        }
        if (ogg_page_serialno(&page) != videoSerial) continue;
        if (ogg_page_granulepos(&page) >= 0) lastGranule = ogg_page_granulepos(&page);
        if (ogg_page_eos(&page)) videoEnded = true;
    }
    if (setup) th_setup_free(setup);
    th_comment_clear(&tc);
    if (pages.damaged) {
        th_info_clear(&ti);
        error = "the file is damaged";
        return false;
    }
    if (!videoEnded || pages.leftover > 0) {
        th_info_clear(&ti);
        error = "the file is cut short";
        return false;
    }
    // The granule's frame number, counted the way the decoder counts it.
    double frames = 0;
    if (lastGranule >= 0) {
        const int shift = ti.keyframe_granule_shift;
        const ogg_int64_t key = lastGranule >> shift;
        const ogg_int64_t delta = lastGranule - (key << shift);
        // Bitstreams from 3.2.1 on count frames from 1.
        const bool fromOne =
            ti.version_major > 3 ||
            (ti.version_major == 3 && (ti.version_minor > 2 || (ti.version_minor == 2 && ti.version_subminor >= 1)));
        frames = static_cast<double>(key + delta) + (fromOne ? 0 : 1);
    }
    th_info_clear(&ti);
    info.length = info.framesPerSecond > 0 ? frames / info.framesPerSecond : 0;
    if (info.length > MAX_LENGTH_SECONDS) {
        error = "its length of " + Number(info.length) + " s is longer than " + Number(MAX_LENGTH_SECONDS / 3600) +
                " hours";
        return false;
    }
    return true;
}

} // namespace platform
