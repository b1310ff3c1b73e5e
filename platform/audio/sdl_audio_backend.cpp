#include "platform/audio/sdl_audio_backend.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {
// Also the size of channelOwner, so a channel number can index it directly.
constexpr int MIXER_CHANNELS = 32;
// Pitches are rounded to this step for the chunk cache.
constexpr float PITCH_STEP = 0.01f;
// Whether there is anything to play to: a sound card or a sound server. Asked before SDL so a
// machine without either (CI, containers) does not fill the console with the sound library's
// complaints. A driver named in SDL_AUDIODRIVER is always tried.
bool SoundOutputLikely() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
    std::error_code ec;
    // The error code keeps an unreadable path from throwing; it counts as absent.
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::filesystem::path dir(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket, ec)) return true;
    }
    return false;
}

} // namespace

// Returns null with a reason when there is no usable output. Each failure closes what was opened
// before it, in reverse order.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (!SoundOutputLikely()) {
        error = "no audio device (no sound card or sound server found)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL can fall back on, or be told to use, a driver that plays nothing; that is treated as
    // having no device.
    if (driver && std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        error = "no audio device (SDL's dummy audio driver)";
        return nullptr;
    }
    if (Mix_OpenAudio(Synth::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may run at another rate, format or channel count than requested, so the real
    // values are read back for ChunkFor to convert to.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        error = std::string("the audio device did not open (") + Mix_GetError() + ")";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

// An owner of 0 marks a channel that no voice holds.
SdlAudioBackend::SdlAudioBackend(int frequency, unsigned short format, int channels)
    : channelOwner(MIXER_CHANNELS, 0), deviceFrequency(frequency), deviceFormat(format), deviceChannels(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (open) {
        Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::DeviceLost() {
    if (!open) return;
    SDL_Log("zadizu: the audio device was lost; playing on without sound");
    Mix_HaltChannel(-1);
    // Chunks are converted for the device they were made for: a new device makes its own.
    for (auto& [key, chunk] : chunks)
        Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    for (auto& [id, v] : voices)
        v.channel = -1;
    std::fill(channelOwner.begin(), channelOwner.end(), VoiceId{0});
    open = false;
    sinceReopenTry = 0;
}

bool SdlAudioBackend::TryReopen() {
    if (open) return true;
    sinceReopenTry = 0;
    if (Mix_OpenAudio(Synth::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) return false;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Mix_CloseAudio();
        return false;
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    deviceFrequency = frequency;
    deviceFormat = format;
    deviceChannels = channels;
    open = true;
    SDL_Log("zadizu: the audio device is back");
    return true;
}

// The pitch's size, without its sign, is rounded to a step: 1.234 becomes 1.23 and is keyed as
// 123, while 0 is raised to 0.01. The recipe is part of the key, so clips that share a name but
// not a recipe get separate chunks.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
    float step = std::max(PITCH_STEP, std::round(std::fabs(pitch) / PITCH_STEP) * PITCH_STEP);
    std::string key = clip.name + '\n' + clip.recipe.dump() + '\n' + std::to_string(std::lround(step / PITCH_STEP));
    // A stored null is a hit too: a clip that failed to convert is not tried again.
    if (auto it = chunks.find(key); it != chunks.end()) return it->second;

    std::vector<float> source = clip.samples.empty() ? Synth::Render(clip.recipe) : clip.samples;
    // Freshly rendered samples are at the synthesiser's rate, whatever the clip says.
    int sourceRate = clip.samples.empty() || clip.sampleRate <= 0 ? Synth::SAMPLE_RATE : clip.sampleRate;
    // Pitch plays the clip faster or slower: resample by linear interpolation.
    std::vector<float> pitched;
    // At normal speed the samples are used as they are; half a step of tolerance absorbs rounding
    // in the float.
    if (std::fabs(step - 1.0f) > PITCH_STEP / 2 && source.size() > 1) {
        // Faster means shorter: 44100 samples at pitch 2 become 22050.
        auto count = static_cast<std::size_t>(static_cast<double>(source.size()) / step);
        pitched.resize(std::max<std::size_t>(1, count));
        for (std::size_t i = 0; i < pitched.size(); ++i) {
            // At step 1.5, output sample 3 reads position 4.5, halfway between source samples 4
            // and 5.
            double at = static_cast<double>(i) * step;
            auto j = static_cast<std::size_t>(at);
            double frac = at - static_cast<double>(j);
            float a = source[std::min(j, source.size() - 1)];
            // At the end there is no next sample, so the last one is used again.
            float b = source[std::min(j + 1, source.size() - 1)];
            pitched[i] = static_cast<float>(a + (b - a) * frac);
        }
    } else {
        pitched = std::move(source);
    }
    std::vector<std::int16_t> pcm = Synth::ToInt16(pitched);

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, deviceFormat, static_cast<Uint8>(deviceChannels),
                          deviceFrequency) < 0) {
        SDL_Log("zadizu: cannot convert clip \"%s\" for the audio device: %s", clip.name.c_str(), SDL_GetError());
        chunks[key] = nullptr;
        return nullptr;
    }
    auto bytes = static_cast<int>(pcm.size() * sizeof(std::int16_t));
    cvt.len = bytes;
    // SDL converts in place and may need len_mult times the input size. The memory comes from
    // SDL's allocator because the chunk will later free it.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult)));
    if (!cvt.buf) {
        chunks[key] = nullptr;
        return nullptr;
    }
    std::memcpy(cvt.buf, pcm.data(), static_cast<std::size_t>(bytes));
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        chunks[key] = nullptr;
        return nullptr;
    }
    // This wraps the buffer without copying it, so the buffer must outlive the chunk. The length
    // is the converted one if a conversion took place.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes));
    if (!chunk) {
        // The chunk does not own the buffer yet, so it is freed here.
        SDL_free(cvt.buf);
        chunks[key] = nullptr;
        return nullptr;
    }
    chunk->allocated = 1; // the chunk owns the buffer from now on
    chunks[key] = chunk;
    return chunk;
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    VoiceId id = timing.Play(clip, params);
    Voice voice;
    voice.params = params;
    if (Mix_Chunk* chunk = open ? ChunkFor(clip, params.pitch) : nullptr) {
        int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
        if (channel >= 0 && channel < static_cast<int>(channelOwner.size())) {
            // A channel that ended by itself may be taken over: its old voice just keeps time.
            if (VoiceId previous = channelOwner[static_cast<std::size_t>(channel)]; previous != 0)
                if (auto it = voices.find(previous); it != voices.end()) it->second.channel = -1;
            channelOwner[static_cast<std::size_t>(channel)] = id;
            voice.channel = channel;
        }
    }
    voices[id] = voice;
    Apply(id);
    return id;
}

void SdlAudioBackend::Halt(VoiceId id) {
    auto it = voices.find(id);
    if (it == voices.end()) return;
    int channel = it->second.channel;
    // The channel may have passed to a newer voice, which must not be cut off.
    if (channel >= 0 && channelOwner[static_cast<std::size_t>(channel)] == id) {
        Mix_HaltChannel(channel);
        channelOwner[static_cast<std::size_t>(channel)] = 0;
    }
    voices.erase(it);
}

void SdlAudioBackend::Apply(VoiceId id) {
    auto it = voices.find(id);
    if (it == voices.end() || it->second.channel < 0) return;
    const Voice& v = it->second;
    VoiceMix mix = timing.Mix(id);
    Mix_Volume(v.channel, static_cast<int>(std::lround(mix.gain * MIX_MAX_VOLUME)));
    Mix_SetPanning(v.channel, static_cast<Uint8>(std::lround(mix.left * 255)),
                   static_cast<Uint8>(std::lround(mix.right * 255)));
    if (listenerPaused || v.paused || suspended)
        Mix_Pause(v.channel);
    else
        Mix_Resume(v.channel);
}

// Both records are ended: timing's first, then the channel and the map entry.
void SdlAudioBackend::Stop(VoiceId voice) {
    timing.Stop(voice);
    Halt(voice);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    timing.SetPaused(voice, paused);
    if (auto it = voices.find(voice); it != voices.end()) {
        it->second.paused = paused;
        Apply(voice);
    }
}

void SdlAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    timing.SetParams(voice, params);
    if (auto it = voices.find(voice); it != voices.end()) {
        it->second.params = params;
        Apply(voice);
    }
}

void SdlAudioBackend::SetRolloff(const AudioRolloff& value) {
    timing.SetRolloff(value);
    for (auto& [id, v] : voices)
        Apply(id);
}

int SdlAudioBackend::ChannelVolume(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() || it->second.channel < 0 ? -1 : Mix_Volume(it->second.channel, -1);
}

bool SdlAudioBackend::ChannelPaused(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.channel >= 0 && Mix_Paused(it->second.channel) == 1;
}

// Answered from timing, as are the next two, so a voice without a channel still counts.
bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    return timing.IsPlaying(voice);
}

bool SdlAudioBackend::IsAlive(VoiceId voice) const {
    return timing.IsAlive(voice);
}

float SdlAudioBackend::Position(VoiceId voice) const {
    return timing.Position(voice);
}

void SdlAudioBackend::SetListener(float volume, bool paused) {
    timing.SetListener(volume, paused);
    listenerPaused = paused;
    for (auto& [id, v] : voices)
        Apply(id);
}

void SdlAudioBackend::SetSuspended(bool value) {
    suspended = value;
    for (auto& [id, v] : voices)
        Apply(id);
}

void SdlAudioBackend::SetListenerPose(const Vec3& position, const Vec3& right) {
    timing.SetListenerPose(position, right);
    for (auto& [id, v] : voices)
        if (v.params.spatialBlend > 0) Apply(id);
}

void SdlAudioBackend::Update(float unscaledDt) {
    timing.Update(unscaledDt);
    if (!open) {
        sinceReopenTry += unscaledDt;
        if (sinceReopenTry >= REOPEN_SECONDS) (void)TryReopen();
    }
    // Voices the timing has ended are silenced here, so the mixer never outlasts the game.
    std::vector<VoiceId> ended;
    for (auto& [id, v] : voices)
        if (!timing.IsAlive(id)) ended.push_back(id);
    for (VoiceId id : ended)
        Halt(id);
}

} // namespace platform
