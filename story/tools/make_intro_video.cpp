// Draws the video intro (the cat outside the shop at night, the door, the ghosts in the aisle,
// Zadizu's lantern at its end) with a small CPU painter and encodes it as Ogg Theora, 640x360 at
// 24 frames a second, 35 s, with the intro's synthesised music and effects as its Vorbis track.
// Needs no display. Usage: make_intro_video ASSETS_DIR OUTPUT.ogv
#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "platform/core/json_input.h"
#include "platform/video/theora_writer.h"

#include <fstream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int W = 640, H = 360, FPS = 24;
constexpr double SECONDS = 35;

// Channels run from 0 to 1 for display, but glows may push them higher; they are cut back only in
// ToRgba.
struct Rgb {
    float r, g, b;
};
// Does not clamp t, so a value outside 0 to 1 would overshoot both colours; Put clamps its alpha
// before calling this.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Eases from 0 at a to 1 at b, flat at both ends, and holds those values outside the range.
// Smooth(10.5, 12, 11.25) has t = 0.5 and gives 0.25 * 2 = 0.5. a and b must differ, as their
// difference is the divisor.
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A picture of floats with a few blended shapes, y down.
class Painter {
public:
    Painter() : px(static_cast<std::size_t>(W) * H) {}
    void Fill(Rgb c) { std::fill(px.begin(), px.end(), c); }
    // Row y0 is exactly `top` and y1 is excluded, so `bottom` is approached but not reached: from
    // 0 to 230 the last row mixes 229/230.
    void VerticalGradient(Rgb top, Rgb bottom, int y0, int y1) {
        for (int y = std::max(0, y0); y < std::min(H, y1); ++y) {
            const Rgb c = Mix(top, bottom, static_cast<float>(y - y0) / static_cast<float>(std::max(1, y1 - y0)));
            for (int x = 0; x < W; ++x)
                Put(x, y, c, 1);
        }
    }
    // Paints whole pixels with no soft edge: the start is rounded down and the end up. A star from
    // x = 10 to 11.5 fills columns 10 and 11 at full strength.
    void Rect(float x0, float y0, float x1, float y1, Rgb c, float a = 1) {
        for (int y = std::max(0, int(y0)); y < std::min(H, int(std::ceil(y1))); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(W, int(std::ceil(x1))); ++x)
                Put(x, y, c, a);
    }
    // An ellipse with a soft edge of `soft` pixels.
    void Ellipse(float cx, float cy, float rx, float ry, Rgb c, float a = 1, float soft = 1) {
        // The box is widened by the soft edge, which reaches outside the outline, and then clipped
        // to the picture because Put does not check its coordinates.
        for (int y = std::max(0, int(cy - ry - soft)); y < std::min(H, int(cy + ry + soft + 1)); ++y)
            for (int x = std::max(0, int(cx - rx - soft)); x < std::min(W, int(cx + rx + soft + 1)); ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                // Approximate distance in pixels to the outline, negative inside. It is exact for
                // a circle and too small along the longer axis: with radii 10 and 5, a point 2
                // pixels past the long end gets 1, so the edge looks softer there.
                const float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
                // Full cover at `soft` pixels inside the outline, half on it and none at `soft`
                // pixels outside.
                const float cover = 1 - Smooth(-soft, soft, d);
                if (cover > 0) Put(x, y, c, a * cover);
            }
    }
    // A glow: light added, falling off with distance.
    void Glow(float cx, float cy, float radius, Rgb c, float strength) {
        for (int y = std::max(0, int(cy - radius)); y < std::min(H, int(cy + radius)); ++y)
            for (int x = std::max(0, int(cx - radius)); x < std::min(W, int(cx + radius)); ++x) {
                const float d = std::hypot(x - cx, y - cy) / radius;
                if (d >= 1) continue;
                // The light falls with the square of the remaining distance: half way out, a
                // quarter of the strength is left.
                const float k = strength * (1 - d) * (1 - d);
                Rgb& p = px[static_cast<std::size_t>(y) * W + x];
                p = {p.r + c.r * k, p.g + c.g * k, p.b + c.b * k};
            }
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgb c, float a = 1) {
        // Both ends of the box are included in the loops below, hence W - 1 and H - 1.
        const int x0 = std::max(0, int(std::min({ax, bx, cx}))), x1 = std::min(W - 1, int(std::max({ax, bx, cx})));
        const int y0 = std::max(0, int(std::min({ay, by, cy}))), y1 = std::min(H - 1, int(std::max({ay, by, cy})));
        // Twice the signed area. Its sign follows the order of the corners, and dividing by it
        // makes the weights positive inside for either order, so mirrored shapes need no
        // reordering.
        const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // Corners on one line enclose nothing, and the weights would divide by nearly zero.
        if (std::abs(area) < 1e-3f) return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float qx = x + 0.5f, qy = y + 0.5f;
                // Each weight is the share of the area opposite one corner: w0 is 1 at corner a
                // and 0 on the side from b to c. The three add up to 1, so the last comes by
                // subtraction, and a negative one puts the pixel centre outside.
                const float w0 = ((bx - qx) * (cy - qy) - (by - qy) * (cx - qx)) / area;
                const float w1 = ((cx - qx) * (ay - qy) - (cy - qy) * (ax - qx)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) Put(x, y, c, a);
            }
    }
    // Scales what is already painted, so it has to come after the shapes it should dim; 1 changes
    // nothing and 0 gives black.
    void Darken(float k) {
        for (Rgb& p : px)
            p = {p.r * k, p.g * k, p.b * k};
    }
    void ToRgba(std::vector<std::uint8_t>& out) const {
        out.resize(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            // Clamping comes first because added glow can exceed 1 and would not fit a byte. The
            // extra 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
            out[i * 4] = static_cast<std::uint8_t>(std::clamp(px[i].r, 0.0f, 1.0f) * 255 + 0.5f);
            out[i * 4 + 1] = static_cast<std::uint8_t>(std::clamp(px[i].g, 0.0f, 1.0f) * 255 + 0.5f);
            out[i * 4 + 2] = static_cast<std::uint8_t>(std::clamp(px[i].b, 0.0f, 1.0f) * 255 + 0.5f);
            out[i * 4 + 3] = 255;
        }
    }

private:
    // Does no bounds check: callers clip their loops to the picture first. Alpha 1 replaces the
    // pixel and 0 leaves it.
    void Put(int x, int y, Rgb c, float a) {
        Rgb& p = px[static_cast<std::size_t>(y) * W + x];
        p = Mix(p, c, std::clamp(a, 0.0f, 1.0f));
    }
    std::vector<Rgb> px;
};

const Rgb FUR{0.55f, 0.53f, 0.5f}, EYES{0.75f, 0.95f, 0.3f};

// A sitting cat seen from behind-side, `s` pixels tall, its tail swaying with t.
void Cat(Painter& p, float x, float y, float s, float t, bool walking) {
    // y is the ground line and the ears end at y - s, so every part scales with s. The bob swings
    // about twice a second (12 / 2 pi) and applies to body and head, not to the tail.
    const float bob = walking ? std::sin(t * 12) * s * 0.02f : 0;
    p.Ellipse(x, y - s * 0.3f + bob, s * 0.26f, s * 0.3f, FUR);
    p.Ellipse(x + s * 0.05f, y - s * 0.72f + bob, s * 0.19f, s * 0.17f, FUR);
    p.Triangle(x - s * 0.1f, y - s * 0.82f + bob, x - s * 0.02f, y - s * 0.86f + bob, x - s * 0.08f, y - s * 1.0f + bob,
               FUR);
    p.Triangle(x + s * 0.1f, y - s * 0.85f + bob, x + s * 0.2f, y - s * 0.8f + bob, x + s * 0.18f, y - s * 0.98f + bob,
               FUR);
    p.Ellipse(x + s * 0.13f, y - s * 0.74f + bob, s * 0.025f, s * 0.02f, EYES, 1, 0.7f);
    const float sway = std::sin(t * 1.7f) * s * 0.12f;
    for (int k = 0; k < 12; ++k) {
        // Twelve overlapping discs make the tail, with u from 0 at its root to 1 at its tip. The
        // sway is multiplied by u squared, so the root stays on the body while the tip moves the
        // full distance.
        const float u = k / 11.0f;
        p.Ellipse(x - s * 0.25f - u * s * 0.25f + sway * u * u, y - s * 0.08f - u * s * 0.35f, s * 0.045f, s * 0.045f,
                  FUR);
    }
}

void Ghost(Painter& p, float x, float y, float s, float alpha, Rgb tint, float t) {
    if (alpha <= 0) return;
    // Adding x to the phase keeps ghosts at different places from bobbing in step.
    const float bob = std::sin(t * 2.1f + x) * s * 0.05f;
    // The glow goes first so that the half-transparent body blends over it, and the dark eyes and
    // mouth come last to stay on top.
    p.Glow(x, y - s * 0.6f + bob, s * 1.2f, tint, 0.25f * alpha);
    p.Ellipse(x, y - s * 0.75f + bob, s * 0.28f, s * 0.3f, tint, 0.7f * alpha, 2);
    p.Triangle(x - s * 0.3f, y + bob, x + s * 0.3f, y + bob, x, y - s * 0.8f + bob, tint, 0.6f * alpha);
    p.Ellipse(x - s * 0.09f, y - s * 0.78f + bob, s * 0.05f, s * 0.07f, {0.02f, 0.02f, 0.03f}, alpha);
    p.Ellipse(x + s * 0.09f, y - s * 0.78f + bob, s * 0.05f, s * 0.07f, {0.02f, 0.02f, 0.03f}, alpha);
    p.Ellipse(x, y - s * 0.63f + bob, s * 0.07f, s * 0.04f, {0.02f, 0.02f, 0.03f}, alpha);
}

void Stars(Painter& p, float t) {
    // The seed is the same for each frame, so the stars keep their places and only their
    // brightness changes with t. Overflow of the unsigned seed simply wraps.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 70; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed % W);
        seed = seed * 1664525u + 1013904223u;
        const float y = static_cast<float>(seed % 150);
        const float twinkle = 0.5f + 0.5f * std::sin(t * 3 + i);
        // Opacity swings between 0.4 and 0.9, so a star dims but does not vanish.
        p.Rect(x, y, x + 1.5f, y + 1.5f, {0.8f, 0.85f, 1.0f}, 0.4f + 0.5f * twinkle);
    }
}

// Outside: the street, the shop front with its sign and windows, the door open by `open` 0..1.
void Outside(Painter& p, float t, float open) {
    // Painted back to front, as later shapes cover earlier ones: sky, stars and moon, then street,
    // shop, door and lamp.
    p.VerticalGradient({0.01f, 0.01f, 0.05f}, {0.06f, 0.07f, 0.16f}, 0, 230);
    Stars(p, t);
    p.Ellipse(540, 60, 24, 24, {0.92f, 0.92f, 0.8f}, 1, 1.5f);
    p.Glow(540, 60, 90, {0.4f, 0.45f, 0.6f}, 0.35f);
    p.Rect(0, 230, W, H, {0.08f, 0.08f, 0.1f});
    p.Rect(0, 300, W, H, {0.05f, 0.05f, 0.06f});
    // The shop.
    p.Rect(90, 90, 550, 300, {0.2f, 0.17f, 0.16f});
    p.Rect(180, 100, 460, 135, {0.1f, 0.1f, 0.12f});
    // Two sines of different speed multiplied give an uneven flicker between 0.4 and 1, which puts
    // the sign's opacity between 0.74 and 0.95.
    const float flicker = 0.7f + 0.3f * std::sin(t * 23) * std::sin(t * 7);
    p.Rect(190, 106, 450, 129, {0.85f, 0.15f, 0.2f}, 0.6f + 0.35f * flicker);
    p.Glow(320, 118, 160, {0.6f, 0.08f, 0.1f}, 0.25f * flicker);
    for (float wx : {120.0f, 420.0f}) {
        p.Rect(wx, 160, wx + 100, 240, {0.25f, 0.35f, 0.4f});
        p.Rect(wx + 5, 165, wx + 95, 235, {0.14f, 0.2f, 0.24f});
    }
    // The doorway: warm light behind a dark door that swings open.
    p.Rect(290, 170, 350, 300, {0.95f, 0.75f, 0.4f});
    // Strength follows `open`, so a closed door lets out no glow; fully open, the radius is 120 *
    // 1.3 = 156.
    p.Glow(320, 260, 120 * (0.3f + open), {0.8f, 0.55f, 0.25f}, 0.4f * open);
    // The swing is shown by narrowing the door towards its left edge, from 60 pixels closed to 60
    // * 0.15 = 9 open.
    const float doorWidth = 60 * (1 - 0.85f * open);
    p.Rect(290, 170, 290 + doorWidth, 300, {0.22f, 0.14f, 0.08f});
    // Placed from the door's free edge, so the knob travels with it and still fits on the 9 pixels
    // of an open door.
    p.Rect(290 + doorWidth - 8, 234, 290 + doorWidth - 4, 238, {0.8f, 0.7f, 0.3f});
    // The street lamp.
    p.Rect(40, 120, 46, 310, {0.15f, 0.15f, 0.17f});
    p.Ellipse(43, 118, 10, 7, {1.0f, 0.9f, 0.6f});
    p.Glow(43, 140, 140, {0.7f, 0.55f, 0.3f}, 0.35f);
}

// Inside: an aisle going away between two shelves, lit by a failing tube.
void Aisle(Painter& p, float t, float light) {
    p.Fill({0.03f, 0.03f, 0.04f});
    p.VerticalGradient({0.04f, 0.04f, 0.05f}, {0.12f, 0.12f, 0.13f}, 200, H);
    const float vx = 320, vy = 170;
    // Draws the left side with -1 and the right with 1 as mirror images. The near edges lie at x =
    // -10 and 650, just outside the picture, so no gap shows at the border.
    for (int side = -1; side <= 1; side += 2) {
        for (int shelf = 0; shelf < 4; ++shelf) {
            const float y = 70.0f + shelf * 60;
            const Rgb colour = Mix({0.25f, 0.15f, 0.08f}, {0.5f, 0.2f, 0.15f}, shelf / 3.0f);
            // A wedge that narrows to a point near the vanishing point. The far end keeps a fifth
            // of the height difference: the shelf at y = 70 ends at 170 - 100 * 0.2 = 150.
            p.Triangle(vx + side * 40, vy + (y - vy) * 0.2f, vx + side * 330, y, vx + side * 330, y + 18, colour, 0.9f);
        }
        // Half-transparent and painted after the shelves, so it darkens them where they overlap.
        p.Triangle(vx + side * 40, vy - 30, vx + side * 330, 20, vx + side * 330, 340, {0.08f, 0.06f, 0.05f}, 0.5f);
    }
    // The tube drops to three quarters of its light for about a quarter of each cycle, whenever
    // the sine is at or below -0.7.
    const float tube = light * (0.75f + 0.25f * (std::sin(t * 31) > -0.7f ? 1.0f : 0.0f));
    p.Rect(280, 20, 360, 28, {0.9f, 0.9f, 0.8f}, tube);
    p.Glow(320, 60, 260, {0.5f, 0.5f, 0.45f}, 0.35f * tube);
}

void Zadizu(Painter& p, float x, float y, float s, float t, float alpha) {
    if (alpha <= 0) return;
    const Rgb robe{0.08f, 0.05f, 0.06f};
    p.Triangle(x - s * 0.25f, y, x + s * 0.25f, y, x, y - s * 0.85f, robe, alpha);
    p.Ellipse(x, y - s * 0.88f, s * 0.1f, s * 0.11f, {0.3f, 0.25f, 0.22f}, alpha);
    p.Ellipse(x, y - s * 0.96f, s * 0.11f, s * 0.06f, {0.6f, 0.6f, 0.62f}, alpha);
    p.Ellipse(x - s * 0.04f, y - s * 0.88f, s * 0.015f, s * 0.012f, {1.0f, 0.5f, 0.1f}, alpha, 0.5f);
    p.Ellipse(x + s * 0.04f, y - s * 0.88f, s * 0.015f, s * 0.012f, {1.0f, 0.5f, 0.1f}, alpha, 0.5f);
    // The lantern and its glow share this offset, so the light moves with the lamp; y is the hem
    // of the robe.
    const float swing = std::sin(t * 2.4f) * s * 0.05f;
    p.Rect(x + s * 0.2f + swing, y - s * 0.5f, x + s * 0.27f + swing, y - s * 0.4f, {1.0f, 0.7f, 0.3f}, alpha);
    p.Glow(x + s * 0.23f + swing, y - s * 0.45f, s * 0.9f, {0.9f, 0.45f, 0.1f}, 0.6f * alpha);
}

// Depends on the time alone and keeps nothing between frames, so a frame can be drawn by itself.
// The cuts at 15 and 17 s match the sound cues in main and have to move together with them.
void DrawFrame(Painter& p, double time) {
    const float t = static_cast<float>(time);
    if (t < 15) {
        // Outside: the cat sits, walks to the door, the door opens and it goes in.
        const float open = Smooth(10.5f, 12.0f, t);
        Outside(p, t, open);
        // The walk ends at 10 s, before the door starts to open at 10.5 s, and the cat enters from
        // 12.2 s, once the door stands open at 12 s.
        const float walk = Smooth(5.5f, 10.0f, t);
        const float enter = Smooth(12.2f, 14.2f, t);
        // After the walk the cat is at x = 320, y = 300 with size 65, in the middle of the doorway
        // and on its sill. Entering then lifts it to y = 270 and shrinks it to 25, which reads as
        // going deeper.
        const float x = 150 + walk * 170, y = 330 - walk * 30 - enter * 30;
        const float size = 90 - walk * 25 - enter * 40;
        // The cat is left out just before the entry ends, and it bobs only while the walk is under
        // way.
        if (enter < 0.98f) Cat(p, x, y, size, t, walk > 0 && walk < 1);
        if (t > 14.2f) p.Darken(1 - Smooth(14.2f, 15, t));
    } else if (t < 17) {
        // The door slams: a jolt and black.
        p.Fill({0, 0, 0});
        // The pale flash lasts 0.3 s, which is the eight frames 360 to 367.
        if (t < 15.3f) p.Fill({0.5f, 0.45f, 0.4f});
    } else if (t < 32) {
        // The aisle: three ghosts one after another, then her lantern at its end.
        Aisle(p, t, Smooth(17, 18.5f, t));
        // The product of a rising and a falling ease fades a ghost in and out. The three start at
        // 19, 21.5 and 24 s and leave together between 28 and 29.5 s.
        Ghost(p, 200, 300, 150, Smooth(19, 20.5f, t) * (1 - Smooth(28, 29.5f, t)), {0.6f, 0.85f, 1.0f}, t);
        Ghost(p, 320, 280, 170, Smooth(21.5f, 23, t) * (1 - Smooth(28, 29.5f, t)), {0.8f, 0.75f, 1.0f}, t);
        Ghost(p, 450, 305, 120, Smooth(24, 25.5f, t) * (1 - Smooth(28, 29.5f, t)), {0.65f, 1.0f, 0.75f}, t);
        // Coming closer is shown by size and position: she grows from 70 to 160 pixels while her
        // hem sinks from y = 200 to 240.
        const float near = Smooth(27.5f, 31.5f, t);
        Zadizu(p, 320, 200 + near * 40, 70 + near * 90, t, Smooth(27, 28.5f, t));
        if (t > 31) p.Darken(1 - 0.6f * Smooth(31, 32, t));
    } else {
        // Black, and two eyes in it.
        p.Fill({0, 0, 0});
        // The eyes are fully lit from 33.3 to 34.2 s and fade towards the end of the video.
        const float eyes = Smooth(32.3f, 33.3f, t) * (1 - Smooth(34.2f, 35, t));
        p.Ellipse(300, 180, 9, 5, {1.0f, 0.45f, 0.1f}, eyes);
        p.Ellipse(340, 180, 9, 5, {1.0f, 0.45f, 0.1f}, eyes);
    }
}

// The samples of a sound recipe of assets/sounds, or none.
std::vector<float> Sound(const std::string& assets, const char* name) {
    std::ifstream in(assets + "/sounds/" + name + ".sound.json");
    // Exceptions are turned off, so unreadable JSON comes back as a discarded value that is tested
    // below.
    platform::Json recipe = platform::Json::parse(in, nullptr, false);
    std::string error;
    // FromRecipe serves as the check of the recipe; the samples come from Render. A sound that
    // fails is reported and returned empty, and the video is still made without it.
    if (recipe.is_discarded() || !platform::AudioClip::FromRecipe(name, recipe, error)) {
        std::fprintf(stderr, "make_intro_video: no sound %s %s\n", name, error.c_str());
        return {};
    }
    return platform::Synth::Render(recipe);
}

// Adds `clip` into `track` from `at` seconds to `until`, looping it, at `volume`, fading over `fade` s.
void Mix(std::vector<float>& track, const std::vector<float>& clip, double at, double until, float volume,
         double fade = 0.5) {
    // An empty clip would make the modulo below divide by zero.
    if (clip.empty()) return;
    const int rate = platform::Synth::SAMPLE_RATE;
    const auto begin = static_cast<std::size_t>(at * rate);
    // An end beyond the track is cut off; `at` must not be negative, as it becomes an unsigned
    // index.
    const auto end = std::min(track.size(), static_cast<std::size_t>(until * rate));
    for (std::size_t i = begin; i < end; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The smallest of full volume, fade-in and fade-out wins. With a 1 s fade over 0 to 15 s
        // at volume 0.7, the gain is about 0.35 both at 0.5 s and at 14.5 s. fade must not be
        // zero.
        const float gain = volume * static_cast<float>(std::min({1.0, (t - at) / fade + 0.001, (until - t) / fade}));
        track[i] += clip[(i - begin) % clip.size()] * std::max(0.0f, gain);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_intro_video ASSETS_DIR OUTPUT.ogv\n");
        return 2;
    }
    const std::string assets = argv[1];
    // One channel of silence as long as the video; the sounds are added into it.
    std::vector<float> track(static_cast<std::size_t>(SECONDS * platform::Synth::SAMPLE_RATE));
    Mix(track, Sound(assets, "IntroOutside"), 0, 15, 0.7f, 1.0);
    Mix(track, Sound(assets, "DoorSlam"), 15, 16, 1.0f, 0.01);
    Mix(track, Sound(assets, "IntroInside"), 17, 35, 0.8f, 1.5);
    // The laugh lies over the inside music, and the two add up.
    Mix(track, Sound(assets, "GhostLaugh"), 25.5, 28.2, 0.9f, 0.05);
    // Overlapping sounds can sum beyond the range of a sample, so the limit is applied once after
    // the last of them.
    for (float& v : track)
        v = std::clamp(v, -1.0f, 1.0f);
    platform::TheoraWriter writer;
    std::string error;
    // The finished track is moved into the writer before the first frame, so `track` must not be
    // used after this.
    if (!writer.Open(argv[2], W, H, FPS, 40, std::move(track), platform::Synth::SAMPLE_RATE, error)) {
        std::fprintf(stderr, "make_intro_video: %s\n", error.c_str());
        return 1;
    }
    Painter painter;
    std::vector<std::uint8_t> rgba;
    // 35 * 24 = 840 frames. Each time is computed from the index, so no rounding error builds up,
    // and the last frame is at about 34.96 s.
    const int frames = static_cast<int>(SECONDS * FPS);
    for (int i = 0; i < frames; ++i) {
        painter.Fill({0, 0, 0});
        DrawFrame(painter, static_cast<double>(i) / FPS);
        painter.ToRgba(rgba);
        if (!writer.AddFrame(rgba, error)) {
            std::fprintf(stderr, "make_intro_video: %s\n", error.c_str());
            return 1;
        }
    }
    // Closing can fail too, so success is returned only after it.
    if (!writer.Close(error)) {
        std::fprintf(stderr, "make_intro_video: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
