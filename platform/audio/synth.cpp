/*
 * Builds sound from a recipe by adding up layers of enveloped notes. Render sizes the buffer, has
 * RenderLayer add each layer in turn, then joins the loop ends or fades the one-shot, and applies
 * gain and the peak limit last, once the whole mix is known. Fill stores the result in a clip, and
 * ToInt16 converts such samples to integers. Randomness comes from Noise generators seeded from
 * the recipe's seed and the layer's index, so no state carries over between renders.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace platform {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// A note with neither hold nor decay, and every one-shot, ends with this fade so it never
// stops on a click.
constexpr double RELEASE_SECONDS = 0.004;
// Length of the cross-fade that joins a loop's end to its start.
constexpr double LOOP_FADE_SECONDS = 0.05;

// splitmix64: small, fast and the same on every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Signed() { return Unit() * 2.0 - 1.0; }

private:
    std::uint64_t state;
};

// A missing key or a value that isn't a number yields the fallback, so callers need no checks of
// their own.
double Number(const Json& j, const char* key, double fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

struct Layer {
    std::string wave = "sine";
    double freq = 440;
    double freqEnd = 0; // 0: no sweep
    double volume = 1;
    double start = 0;
    double attack = 0;
    double hold = 0;
    double decay = 0;
    long long repeat = 1;
    double interval = 0;
    double vary = 0;
    double lowpass = 0;  // 0: off
    double highpass = 0; // 0: off
    double tremolo = 0;
    double tremoloDepth = 0.5;

    explicit Layer(const Json& j) {
        if (auto it = j.find("wave"); it != j.end() && it->is_string()) wave = it->get<std::string>();
        freq = Number(j, "freq", freq);
        freqEnd = Number(j, "freqEnd", freqEnd);
        volume = Number(j, "volume", volume);
        start = Number(j, "start", start);
        attack = Number(j, "attack", attack);
        hold = Number(j, "hold", hold);
        decay = Number(j, "decay", decay);
        if (auto it = j.find("repeat"); it != j.end() && it->is_number_integer()) repeat = it->get<long long>();
        interval = Number(j, "interval", interval);
        vary = Number(j, "vary", vary);
        lowpass = Number(j, "lowpass", lowpass);
        highpass = Number(j, "highpass", highpass);
        tremolo = Number(j, "tremolo", tremolo);
        tremoloDepth = Number(j, "tremoloDepth", tremoloDepth);
    }

    // Seconds a note lasts, or a negative number when it lasts to the end of the render.
    double NoteLength() const {
        // Decay is looked at before hold: attack 0.01 with decay 0.2 lasts 0.21 seconds, while
        // attack alone returns -1 and the note sustains to the end.
        if (decay > 0) return attack + hold + decay;
        if (hold > 0) return attack + hold + RELEASE_SECONDS;
        return -1;
    }

    // Level of the note envelope at t seconds into a note of the given length.
    double Envelope(double t) const {
        if (t < 0) return 0;
        if (attack > 0 && t < attack) return t / attack;
        double after = t - attack - hold;
        if (after < 0) return 1;
        // The fall is squared, so halfway through the decay the level is already down to 0.25.
        if (decay > 0) {
            double x = after / decay;
            return x >= 1 ? 0 : (1 - x) * (1 - x);
        }
        if (hold > 0) return std::max(0.0, 1 - after / RELEASE_SECONDS);
        return 1;
    }

    // Expects phase in [0, 1), one cycle. Noise ignores it and draws a fresh value per sample; an
    // unrecognised wave name falls through to the sine.
    double Oscillator(double phase, Noise& noise) const {
        if (wave == "noise") return noise.Signed();
        if (wave == "square") return phase < 0.5 ? 1.0 : -1.0;
        if (wave == "saw") return 2.0 * phase - 1.0;
        if (wave == "triangle") return 4.0 * std::fabs(phase - 0.5) - 1.0;
        return std::sin(TWO_PI * phase);
    }
};

// Renders one layer into out (adds, scaled by its volume).
void RenderLayer(const Layer& layer, std::uint64_t seed, std::vector<double>& out) {
    const double rate = Synth::SAMPLE_RATE;
    const auto total = static_cast<long long>(out.size());
    std::vector<double> buffer(out.size(), 0.0);
    Noise noise(seed);
    // A separate stream for vary, so its draws don't shift the sequence the noise oscillator gets.
    Noise variation(seed ^ 0xA5A5A5A5A5A5A5A5ull);
    const double renderSeconds = static_cast<double>(total) / rate;
    const double noteLength = layer.NoteLength();

    for (long long k = 0; k < layer.repeat; ++k) {
        double noteStart = layer.start + static_cast<double>(k) * layer.interval;
        if (noteStart >= renderSeconds) break;
        double length = noteLength > 0 ? noteLength : renderSeconds - noteStart;
        double level = 1, pitch = 1;
        if (layer.vary > 0) {
            // With vary 1 the level lands between 0.5 and 1 and the pitch within 8 percent of the
            // nominal one.
            level = 1 - layer.vary * 0.5 * variation.Unit();
            pitch = 1 + layer.vary * 0.08 * variation.Signed();
        }
        double f0 = layer.freq * pitch;
        // Both ends share the varied pitch, so the sweep keeps its ratio: 200 to 800 passes 400
        // halfway through the note.
        double f1 = layer.freqEnd > 0 ? layer.freqEnd * pitch : f0;
        auto first = static_cast<long long>(std::ceil(noteStart * rate));
        auto last = std::min(total, static_cast<long long>(std::ceil((noteStart + length) * rate)));
        double phase = 0;
        for (long long i = first; i < last; ++i) {
            double t = static_cast<double>(i) / rate - noteStart;
            double env = layer.Envelope(t);
            double sample = layer.Oscillator(phase, noise) * env * level;
            buffer[static_cast<std::size_t>(i)] += sample;
            // Exponential sweep: equal steps in pitch over the note.
            double f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, std::min(1.0, t / length));
            // Phase is accumulated from the current frequency, not computed from t, so a sweep
            // bends without jumps; dropping the whole cycles keeps it in the range Oscillator
            // expects.
            phase += f / rate;
            phase -= std::floor(phase);
        }
    }

    // Time runs from the start of the buffer, not of each note, so the repeats share one tremolo
    // wave. The factor starts at 1 and dips to 1 - tremoloDepth half a cycle in.
    if (layer.tremolo > 0) {
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            buffer[i] *= 1 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(TWO_PI * layer.tremolo * t));
        }
    }
    // The filters run over the summed notes, with their state carried through the whole buffer. At
    // 1000 Hz a is about 0.133, the share of the gap to the input closed per sample.
    if (layer.lowpass > 0) {
        double a = 1 - std::exp(-TWO_PI * layer.lowpass / rate);
        double y = 0;
        for (double& x : buffer) {
            y += a * (x - y);
            x = y;
        }
    }
    if (layer.highpass > 0) {
        double a = 1 - std::exp(-TWO_PI * layer.highpass / rate);
        double low = 0;
        for (double& x : buffer) {
            low += a * (x - low);
            x -= low;
        }
    }
    for (std::size_t i = 0; i < buffer.size(); ++i)
        out[i] += buffer[i] * layer.volume;
}

} // namespace

std::vector<float> Synth::Render(const Json& recipe) {
    const double duration = Number(recipe, "duration", 0);
    const bool loop = recipe.value("loop", false);
    const double gain = Number(recipe, "gain", 1);
    std::uint64_t seed = 1;
    if (auto it = recipe.find("seed"); it != recipe.end() && it->is_number_integer())
        seed = static_cast<std::uint64_t>(it->get<long long>());

    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(duration * SAMPLE_RATE)));
    // A loop renders past its end; that tail is faded into the head below.
    const std::size_t fade = loop ? std::min(length / 4, static_cast<std::size_t>(LOOP_FADE_SECONDS * SAMPLE_RATE)) : 0;
    // A one-second loop has 44100 samples plus 2205 of tail; a 1000-sample one is held to a
    // quarter, 250. One-shots get no tail.
    std::vector<double> mix(length + fade, 0.0);

    if (auto layers = recipe.find("layers"); layers != recipe.end() && layers->is_array()) {
        std::uint64_t index = 0;
        for (const Json& j : *layers) {
            // The index gives layers with equal settings different noise; moving a layer in the
            // list changes its seed.
            RenderLayer(Layer(j), seed * 0x100000001B3ull + index * 0x9E3779B97F4A7C15ull + 1, mix);
            ++index;
        }
    }

    std::vector<double> out(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(length));
    if (fade > 0) {
        // Equal-power cross-fade: sample 0 continues from the last sample as the render did.
        for (std::size_t i = 0; i < fade; ++i) {
            // w runs from 0 towards a quarter turn, so the squared weights sum to 1; midway both
            // are about 0.707.
            double w = static_cast<double>(i) / static_cast<double>(fade) * (std::numbers::pi / 2);
            out[i] = mix[length + i] * std::cos(w) + mix[i] * std::sin(w);
        }
    } else {
        // At most 176 samples: the last is multiplied by 0, the one before by 1/176, and so on
        // back.
        const auto release = std::min(length, static_cast<std::size_t>(RELEASE_SECONDS * SAMPLE_RATE));
        for (std::size_t i = 0; i < release; ++i)
            out[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(release);
    }

    double peak = 0;
    for (double& s : out) {
        s *= gain;
        peak = std::max(peak, std::fabs(s));
    }
    // Never clip: a mix that would is scaled to just under full scale.
    constexpr double CEILING = 0.98;
    // A peak of 1.96 gives a scale of 0.5; quieter mixes are left as they are, not raised.
    double scale = peak > CEILING ? CEILING / peak : 1.0;
    std::vector<float> samples(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        samples[i] = static_cast<float>(out[i] * scale);
    return samples;
}

void Synth::Fill(AudioClip& clip) {
    clip.samples = Render(clip.recipe);
    clip.sampleRate = SAMPLE_RATE;
}

std::vector<std::int16_t> Synth::ToInt16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 on both sides keeps the range symmetric, so -1 becomes -32767 and
        // -32768 never occurs.
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

} // namespace platform
