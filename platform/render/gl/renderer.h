#pragma once

#include "platform/core/math.h"
#include "platform/render/canvas_scaler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class World;

// What the last Render drew. cpuMs is the time spent in Render on the calling thread (the GPU
// may still be working when it returns).
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int lights = 0;        // lights the 3D pass was shaded with
    int meshes = 0;        // mesh renderers drawn (after culling)
    bool shadows = false;  // a shadow map was drawn this frame
    int shadowMapSize = 0; // its side in texels, 0 without one
    int sceneWidth = 0;    // the off-screen 3D picture, pixels
    int sceneHeight = 0;
    int samples = 0; // its MSAA samples per pixel (0: none)
    float cpuMs = 0;
    float uiMs = 0; // of cpuMs, the canvases' share
};

// Draws a World with OpenGL 3.3 core (or OpenGL ES 3.0): the main camera's view, then every
// Canvas on top.
//
// The front end creates the window and a GL context, makes it current, and calls Initialize
// once; then Render every frame before swapping buffers. Render leaves the picture in the
// default framebuffer's back buffer, where ReadPixels and SavePng find it (call them after
// Render, before the swap). Every GL call happens on the thread that owns the context.
//
// The 3D pass: cleared to the fog colour; every active MeshRenderer with its object's world
// matrix, shaded with the active scene's ambient colour and up to MAX_LIGHTS lights (the
// nearest, see LightSelection) with distance falloff and spot cones, plus emissive colour and
// exponential squared distance fog; spot cones with a wide soft edge; a shadow map for the
// main spot light from quality "High" up; Outlines, LineRenderers and ParticleBursts after the meshes. It is drawn
// off-screen at the quality level's resolution scale, with MSAA from "Medium" up, and then stretched over the window.
// The UI is drawn at the window's full resolution (see CanvasScaler).
//
// A frame runs as passes: collect the components, the scene's environment, the view with its
// lights and draw lists, the shadow map, the lit meshes, outlines, lines and particles, the 3D
// picture onto the window, then the UI. Meshes are drawn instanced, one draw per run of the same
// mesh, texture and winding in the sorted draw list, with the frame's constants in one uniform
// buffer.
//
// Content problems (an unknown texture, a bad sprite recipe) log one line to the world's log
// and draw a fallback; a missing GL feature or a shader that does not build makes Initialize
// fail with one line in error.
class Renderer {
public:
    static constexpr int MAX_LIGHTS = 8;
    // The UI font of the assets ("fonts/DejaVuSans.ttf" under the default asset root; the build
    // copies it there from the system's fonts).
    static std::string DefaultFont();

    Renderer();
    // Frees its GL objects: destroy the renderer while its context is still current.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Before Initialize: the font UI text is drawn with (DEFAULT_FONT otherwise).
    void SetFontFile(std::string path);
    // Compiles the shaders and reads the font. Needs a current context of OpenGL 3.3 core (or
    // ES 3.0). A missing font is not fatal: the first Render logs it and text is not drawn.
    [[nodiscard]] bool Initialize(std::string& error);
    bool initialized() const;
    // The context went away with every GL object in it (a phone may take it while the app is in
    // the background): forgets them without a GL call. Initialize on the new context makes them
    // again (meshes, textures, sprites and glyphs come back as they are drawn); the quality, the
    // safe area and the font stay.
    void ContextLost();

    // Draws one frame into the default framebuffer, widthPx x heightPx (the drawable size in
    // pixels). Sets the main camera's aspect to match.
    void Render(World& world, int widthPx, int heightPx);

    // A graphics quality level, 0 "Very Low" .. 5 "Ultra" (clamped): resolution scale (Ultra
    // supersamples), MSAA, shadows and their softness, and how many lights shade a frame.
    // Takes effect at the next Render.
    void SetQuality(int level);
    // The player's brightness over the 3D picture (Device::brightness): 1 draws it as it is.
    void SetBrightness(float value);
    // The screen's safe area in the pixels Render is given; the UI keeps inside it.
    void SetSafeArea(const ScreenInsets& insets);
    int quality() const;

    // The last rendered picture, top row first, RGBA. False before the first Render.
    [[nodiscard]] bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // ReadPixels written as a PNG file; false (and a line on standard error) on failure.
    [[nodiscard]] bool SavePng(const std::string& path);

    const RenderStats& stats() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace platform
