#include "platform/render/gl/gl_context.h"

#include <epoxy/gl.h>

namespace platform {

bool ParseGlApi(std::string_view text, GlApi& out) {
    if (text == "es")
        out = GlApi::Es;
    else if (text == "desktop")
        out = GlApi::Desktop;
    else if (text == "auto")
        out = GlApi::Auto;
    else
        return false;
    return true;
}

void SetGlWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

namespace {

SDL_GLContext TryContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return nullptr;
    SDL_GL_MakeCurrent(window, context);
    // Some drivers hand out a context of another kind than asked for: only the asked one counts.
    if (epoxy_is_desktop_gl() == es || epoxy_gl_version() < (es ? 30 : 33)) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        SDL_SetError("the driver gave another kind or version of OpenGL than asked for");
        return nullptr;
    }
    return context;
}

} // namespace

// Sanitizer builds ask for desktop OpenGL first: with Mesa's OpenGL ES context, LeakSanitizer's
// thread tracer crashes at the exit of a short window run (a fault in the checker, not a leak),
// which would fail the run. Release builds, and every caller that asks for ES by name, keep ES.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ES_FIRST = false;
#else
constexpr bool ES_FIRST = true;
#endif

GlContext CreateGlContext(SDL_Window* window, GlApi api, std::string& error) {
    GlContext out;
    error.clear();
    for (bool es : {ES_FIRST, !ES_FIRST}) {
        if ((es && api == GlApi::Desktop) || (!es && api == GlApi::Es)) continue;
        out.context = TryContext(window, es);
        if (out.context) {
            out.es = es;
            const GLubyte* version = glGetString(GL_VERSION);
            out.version = version ? reinterpret_cast<const char*>(version) : "";
            error.clear();
            return out;
        }
        if (!error.empty()) error += "; ";
        error += std::string(es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError();
    }
    return out;
}

} // namespace platform
