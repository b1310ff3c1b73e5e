#pragma once

// Counts the GL calls of whatever draws on the current context (the desktop's F3 overlay, the
// render benchmark): every GL entry point the renderer uses is a libepoxy function pointer, and
// Install points each one at a wrapper that counts the call and forwards it to the driver's
// function, looked up by name with lookup (SDL_GL_GetProcAddress, say). Install once a context is
// current.

#include <epoxy/gl.h>

#include <cstdint>
#include <type_traits>

namespace platform::gl_calls {

struct Counts {
    std::uint64_t calls = 0; // every GL call
    std::uint64_t draws = 0; // glDraw* calls
};
inline Counts counts;

template <auto& Slot, bool Draw, class F = std::remove_reference_t<decltype(Slot)>> struct Hook;
template <auto& Slot, bool Draw, class R, class... A> struct Hook<Slot, Draw, R (*)(A...)> {
    static inline R (*real)(A...) = nullptr;
    static R Call(A... a) {
        ++counts.calls;
        if constexpr (Draw) ++counts.draws;
        return real(a...);
    }
    template <class Lookup> static void Install(const char* name, Lookup lookup) {
        if (real) return;
        real = reinterpret_cast<R (*)(A...)>(lookup(name));
        if (real) Slot = &Call;
    }
};

// Kept as written: the formatter would indent each line of this macro further than the last.
// clang-format off
#define GL_COUNTER_CALLS(X) \
    X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindBufferBase) X(BindBufferRange) X(BindFramebuffer) \
    X(BindRenderbuffer) X(BindTexture) X(BindVertexArray) X(BlendFunc) X(BlendFuncSeparate) X(BlitFramebuffer) \
    X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(ClearStencil) X(ColorMask) \
    X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace) X(DeleteBuffers) X(DeleteFramebuffers) \
    X(DeleteProgram) X(DeleteRenderbuffers) X(DeleteShader) X(DeleteTextures) X(DeleteVertexArrays) X(DepthFunc) \
    X(DepthMask) X(Disable) X(DrawBuffers) X(EnableVertexAttribArray) X(Enable) X(FramebufferRenderbuffer) \
    X(FramebufferTexture2D) X(FrontFace) X(GenBuffers) X(GenFramebuffers) X(GenRenderbuffers) X(GenTextures) \
    X(GenVertexArrays) X(GenerateMipmap) X(GetError) X(GetIntegerv) X(GetUniformLocation) \
    X(GetUniformBlockIndex) X(MapBufferRange) X(UnmapBuffer) X(PixelStorei) X(PolygonOffset) X(ReadBuffer) \
    X(ReadPixels) X(RenderbufferStorage) X(RenderbufferStorageMultisample) X(StencilFunc) X(StencilMask) \
    X(StencilOp) X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f) X(Uniform1i) X(Uniform2f) \
    X(Uniform3f) X(Uniform4f) X(Uniform4fv) X(UniformBlockBinding) X(UniformMatrix3fv) X(UniformMatrix4fv) \
    X(UseProgram) X(VertexAttribDivisor) X(VertexAttribPointer) X(Viewport)
// clang-format on
#define GL_COUNTER_DRAWS(X) X(DrawArrays) X(DrawElements) X(DrawElementsInstanced) X(DrawArraysInstanced)

template <class Lookup> void Install(Lookup lookup) {
#define GL_COUNTER_HOOK(name) Hook<epoxy_gl##name, false>::Install("gl" #name, lookup);
#define GL_COUNTER_DRAW_HOOK(name) Hook<epoxy_gl##name, true>::Install("gl" #name, lookup);
    GL_COUNTER_CALLS(GL_COUNTER_HOOK)
    GL_COUNTER_DRAWS(GL_COUNTER_DRAW_HOOK)
#undef GL_COUNTER_HOOK
#undef GL_COUNTER_DRAW_HOOK
}

} // namespace platform::gl_calls
