#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace platform {

// Which OpenGL the window asks for: OpenGL ES 3.0, as phones have it, first and desktop
// OpenGL 3.3 core as the fallback (Auto), or only one of them.
enum class GlApi { Auto, Es, Desktop };

// "es", "desktop" or "auto"; false for anything else.
bool ParseGlApi(std::string_view text, GlApi& out);

struct GlContext {
    SDL_GLContext context = nullptr;
    bool es = false;     // an OpenGL ES context (else desktop core)
    std::string version; // the driver's GL_VERSION
};

// Sets the attributes every window of the game wants (double buffer, 24-bit depth). Call before
// SDL_CreateWindow.
void SetGlWindowAttributes();

// Makes a context on an SDL_WINDOW_OPENGL window and makes it current: ES 3.0 first unless only
// desktop is asked for, then desktop 3.3 core unless only ES is. On failure the context is null
// and error says what each attempt answered.
GlContext CreateGlContext(SDL_Window* window, GlApi api, std::string& error);

} // namespace platform
