#include "platform/render/gl/renderer.h"
#include "platform/ui/image.h"
#include "platform/video/video_player.h"

#include "platform/core/asset_files.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/mesh.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_scaler.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/gl/light_selection.h"
#include "platform/render/gl/particle_texture.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/gl/renderer_shaders.h"
#include "platform/render/gl/sprite_textures.h"
#include "platform/render/gl/ui_draw_list.h"
#include "platform/render/gl/view_projection.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_burst.h"
#include "platform/render/texture_library.h"
#include "platform/scene/scene_manager.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <unordered_map>

namespace platform {

namespace {

// One row per quality level, picked by index. The sample count is a wish: EnsureTargets lowers it
// to what the context supports, and drawing goes on without multisampling if the target cannot be
// made.
struct QualitySettings {
    float resolutionScale; // of the window, for the 3D picture; above 1 it is supersampled
    int msaaSamples;
    int shadowMapSize; // 0: no shadows
    bool softShadows;  // 3 x 3 filtered shadow edges instead of 2 x 2
    int maxLights;     // lights a frame is shaded with, at most MAX_LIGHTS
};

// "Very Low" .. "Ultra": each level up costs more and shows more.
constexpr std::array<QualitySettings, 6> QUALITY{{
    {0.5f, 0, 0, false, 4},
    {0.75f, 0, 0, false, 6},
    {1.0f, 2, 0, false, 8},
    {1.0f, 4, 1024, false, 8},
    {1.0f, 4, 2048, true, 8},
    {1.5f, 8, 4096, true, 8},
}};

// The GPU copy of a mesh. An indexCount of 0 marks a mesh with nothing to draw, which MeshFor
// reports as null.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Triangles wound counter-clockwise around their normals in the engine's numbers (the box
    // and plane are; some procedural meshes are wound the other way).
    bool windsWithNormals = true;
    Vec3 center{0, 0, 0}; // bounding sphere in local space
    float radius = 0;
    std::shared_ptr<const Mesh> source; // keeps the key's address from being reused
};

// Borrows its pointers: the renderer, the cached mesh and the transform's matrix all have to stay
// where they are until the frame's passes are done.
struct DrawItem {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    GLuint texture;
    const Mat4* model;
    float depth; // squared distance to the camera, for sorting blended meshes
};

// One mesh instance of an instanced draw, read by the lit and depth shaders as attributes 3..11.
struct Instance {
    // MeshFor describes these members to GL by offset and float count, so a change of type here
    // needs the same change there and in the shaders' inputs.
    Mat4 model;
    glm::mat3 normalMatrix;
    Vec4 color;
    Vec4 emissive; // w: 1 when textured
};
constexpr GLuint INSTANCE_ATTRIBUTE = 3; // model columns at 3..6, normal matrix 7..9, colour 10, emissive 11

// The lit shaders' "Frame" uniform block, std140.
struct FrameConstants {
    // Matrices and four-component vectors alone make the C++ layout equal to std140, which would
    // pad a lone Vec3 or float array. Keep new members to these types.
    Mat4 viewProj;
    Mat4 shadowMatrix;
    Vec4 ambient;
    Vec4 cameraPos;
    Vec4 fog;             // colour, density in w
    glm::ivec4 lightInfo; // light count, shadow light, soft shadows
    Vec4 shadowTexel;
    std::array<Vec4, Renderer::MAX_LIGHTS> lightPosition, lightDirection, lightColor, lightCone;
};
// Two matrices, five single vectors and four arrays. The assertion stops the build if a member is
// added without updating this sum, or if the compiler inserts padding.
static_assert(sizeof(FrameConstants) == 2 * 64 + 5 * 16 + 4 * Renderer::MAX_LIGHTS * 16);
constexpr GLuint FRAME_BLOCK_BINDING = 0;

// Nine floats in the order Initialize declares them: position, texture coordinates, colour.
struct BillboardVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct Program {
    GLuint id = 0;
    // Gives -1 for a name the linked program does not use, and GL silently ignores writes to that
    // location.
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

// Returns the shader's id, or 0 with the first line of the compiler's log in error. A failed
// shader object is deleted here, so the caller has nothing to clean up.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::string line(log);
        if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + line;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages and links them. The fragment stage is tried only after the vertex stage has
// compiled, so error describes the first failure.
bool Link(Program& p, const std::string& header, const char* vertex, const char* fragment, const char* name,
          std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header + fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Attached shaders are only flagged for deletion here. They go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    // The program id is kept on this path, and Initialize deletes it when it cleans up after a
    // failed Link.
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        std::string line(log);
        if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
        error = std::string(name) + " shaders do not link: " + line;
        return false;
    }
    return true;
}

// Uploads a picture as a new texture and leaves it bound on the active unit. The caller owns the
// returned id.
GLuint MakeTexture(const PixelImage& image, bool repeat, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are handed over tightly packed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

// An empty w x h texture to draw into, sampled linearly and clamped at its edges; left bound.
GLuint MakeTargetTexture(GLint internalFormat, GLenum format, GLenum type, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// A w x h renderbuffer, with that many samples when there are more than one; left bound.
GLuint MakeRenderbuffer(GLenum format, int w, int h, int samples = 1) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}

// What a framebuffer holds at one attachment point: a texture or a renderbuffer.
struct Attachment {
    GLenum point;
    GLuint id;
    bool texture;
};

// A framebuffer of those attachments; left bound.
GLuint MakeFramebuffer(std::initializer_list<Attachment> attachments) {
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    for (const Attachment& a : attachments) {
        if (a.texture)
            glFramebufferTexture2D(GL_FRAMEBUFFER, a.point, GL_TEXTURE_2D, a.id, 0);
        else
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, a.point, GL_RENDERBUFFER, a.id);
    }
    return fb;
}

// The six planes of a view-projection matrix (x, y, z of the normal, w the offset; inside >= 0).
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // Matrices are indexed column first, so each vector here gathers one row. A point is inside
    // when -w <= x <= w, which is r3 + r0 >= 0 and r3 - r0 >= 0, and the same goes for y and z.
    Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<Vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals a plane's value is a distance in world units, which SphereVisible can
    // compare with a radius. The lower bound avoids dividing by zero for a degenerate matrix.
    for (Vec4& p : planes)
        p /= std::max(glm::length(Vec3{p}), 1e-6f);
    return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. Near the frustum's corners a sphere
// outside may still pass, which costs a draw but does not drop anything visible.
bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& c, float r) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3{p}, c) + p.w < -r) return false;
    return true;
}

// Streams this frame's vertices into a buffer. The old storage is orphaned first, so the
// driver never waits for the previous frame to finish reading it.
void Stream(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The capacity grows and does not shrink: after a frame of 4000 bytes, one of 1000 bytes still
    // allocates 4000 and fills the first 1000. Equal sizes make it easy for the driver to recycle
    // storage.
    capacity = std::max(capacity, bytes);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The largest axis scale of a model matrix, for its bounding sphere.
float MaxScale(const Mat4& model) {
    // The columns' lengths are the axis scales: with a scale of (1, 3, 2) a local radius of 0.5
    // becomes 1.5, which still encloses the stretched mesh.
    return std::max({glm::length(Vec3{model[0]}), glm::length(Vec3{model[1]}), glm::length(Vec3{model[2]})});
}

// What the passes of one frame share.
struct Frame {
    // A reference, like the quality row below, so a Frame must not outlive the Render call that
    // made it.
    World& world;
    int widthPx, heightPx;
    const QualitySettings& q;
    SceneEnvironment environment{}; // the active scene's, or the defaults without one
    int sw = 0, sh = 0;             // the off-screen 3D picture
    GLuint drawFbo = 0;             // where the 3D passes draw
    Vec3 eye{0, 0, 0};
    Quat eyeRot{1, 0, 0, 0};
    Mat4 viewProj{1.0f};
    int shadowLight = -1; // index into the frame's lights, -1: no shadow map
    Mat4 shadowMatrix{0.0f};
};

} // namespace

struct Renderer::State {
    bool ready = false;
    bool gles = false;
    std::string fontFile = Renderer::DefaultFont();
    std::string fontProblem;
    int quality = 2;
    ScreenInsets safeArea;
    int maxSamples = 0;

    Program lit, depth, flat, billboard, ui, present;
    GLint depthViewProj = -1;
    GLint flatModel = -1, flatViewProj = -1, flatOffset = -1, flatColor = -1;
    GLint bbViewProj = -1, bbTexture = -1, bbCameraPos = -1, bbFogColor = -1, bbFogDensity = -1;
    GLint uiViewport = -1, uiTexture = -1;
    GLint presentTexture = -1, presentGamma = -1;
    float brightness = 1;

    // Keyed by address. Entries stay until Release, and pointers to them survive later insertions
    // because an unordered_map does not move its elements.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<std::string, GLuint> surfaces; // 0: unknown name, drawn untextured
    GLuint white = 0, particle = 0, fontTexture = 0;
    // The GL texture of a sprite sits at its id minus SpriteTextures::FIRST_ID.
    std::vector<GLuint> spriteGl;
    SpriteTextures sprites;
    GlyphAtlas glyphs;
    UiDrawList uiList;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0, bbVao = 0, bbVbo = 0, bbIbo = 0, emptyVao = 0;
    GLuint frameUbo = 0, instanceVbo = 0; // the lit shaders' frame block; one instanced draw's instances
    std::size_t uiVboBytes = 0, uiIboBytes = 0, bbVboBytes = 0, bbIboBytes = 0;

    // Off-screen 3D targets: a multisampled one (when MSAA is on) resolved into a plain one
    // whose colour is a texture.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // The size and clamped sample count the targets were last built for. The -1 makes the first
    // EnsureTargets call build them.
    int targetW = 0, targetH = 0, targetSamples = -1;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;

    // Per-frame lists, kept to reuse their memory.
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> allLights, lights;
    std::vector<Outline*> outlines;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleBurst*> bursts;
    // Video players with a picture, and the texture each one's picture is uploaded to.
    struct VideoTexture {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool seen = false;
    };
    std::vector<VideoPlayer*> videoPlayers;
    std::unordered_map<const VideoPlayer*, VideoTexture> videoTextures;
    std::vector<std::uint8_t> videoRgba;
    std::vector<GLuint> videoIds; // by video texture id of this frame's draw list
    void UploadVideos();
    std::vector<MeshRenderer*> scratch;
    Camera* camera = nullptr; // the active enabled camera with the highest depth (Camera::Rendering)
    std::vector<DrawItem> opaque, blended, casters;
    std::vector<Instance> instances;
    std::vector<DrawItem> grouped; // GroupBlended's working lists
    std::vector<Vec4> blendedRects;
    std::vector<char> placed;
    std::vector<std::size_t> skipped;
    GLenum frontFace = 0; // as last set, 0: not known
    std::vector<BillboardVertex> bbVerts;
    std::vector<std::uint32_t> bbIdx;
    LightSelection selector;

    RenderStats stats;
    int lastW = 0, lastH = 0;
    bool rendered = false;

    // The passes of a frame, in the order Render runs them.
    void CollectPass(World& world);
    void EnvironmentPass(Frame& f) const;
    void BeginScene(Frame& f);
    void ClearScene(const Frame& f);
    void ViewPass(Frame& f);
    void GroupBlended(const Frame& f);
    void ShadowPass(Frame& f);
    void OpaquePass(const Frame& f);
    void OutlinePass(const Frame& f);
    void LinesAndParticlesPass(const Frame& f);
    void PresentPass(const Frame& f);
    void UiPass(const Frame& f);

    void Collect(GameObject& o);
    const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    // The texture a MeshRenderer names, painted by the world's texture library the first time.
    GLuint TextureFor(const std::string& name, World& world);
    void EnsureTargets(int w, int h, int samples, Log& log);
    void EnsureShadowMap(int size);
    // One mesh with its model matrix at modelLoc, copies times (instances; the outline's ring).
    void DrawMesh(const DrawItem& item, GLint modelLoc, int copies = 1);
    void DrawInstanced(const std::vector<DrawItem>& items, bool shaded);
    GLenum FrontFace(const GpuMesh& mesh, const Mat4& model) const;
    void Release();
};

Renderer::Renderer() : state(std::make_unique<State>()) {}

// Deleting GL objects needs the context to be current, so the renderer has to go before its
// context does. A renderer that did not finish Initialize has nothing left to release.
Renderer::~Renderer() {
    if (state->ready) state->Release();
}

void Renderer::ContextLost() {
    auto fresh = std::make_unique<State>();
    fresh->fontFile = state->fontFile;
    fresh->quality = state->quality;
    fresh->safeArea = state->safeArea;
    state = std::move(fresh); // the old names died with their context: nothing to delete
}

void Renderer::SetSafeArea(const ScreenInsets& insets) {
    state->safeArea = insets;
}

std::string Renderer::DefaultFont() {
    const auto root = DefaultAssetRoot();
    std::string ignored; // an unmounted root fails the font's read, which says so
    (void)AssetFiles::Mount(root, ignored);
    return (root / "fonts" / "DejaVuSans.ttf").string();
}

void Renderer::SetFontFile(std::string path) {
    state->fontFile = std::move(path);
}
bool Renderer::initialized() const {
    return state->ready;
}
void Renderer::SetQuality(int level) {
    state->quality = std::clamp(level, 0, static_cast<int>(QUALITY.size()) - 1);
}
void Renderer::SetBrightness(float value) {
    state->brightness = value;
}
int Renderer::quality() const {
    return state->quality;
}
const RenderStats& Renderer::stats() const {
    return state->stats;
}

bool Renderer::Initialize(std::string& error) {
    State& s = *state;
    if (s.ready) return true;
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        error = "renderer: no current OpenGL context";
        return false;
    }
    s.gles = !epoxy_is_desktop_gl();
    int v = epoxy_gl_version();
    if ((!s.gles && v < 33) || (s.gles && v < 30)) {
        error = std::string("renderer: needs OpenGL 3.3 core or OpenGL ES 3.0, the context has ") +
                reinterpret_cast<const char*>(version);
        return false;
    }
    std::string header =
        s.gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
    if (!Link(s.lit, header + shaders::FRAME_BLOCK, shaders::LIT_VERTEX, shaders::LIT_FRAGMENT, "renderer: lit",
              error) ||
        !Link(s.depth, header, shaders::DEPTH_VERTEX, shaders::DEPTH_FRAGMENT, "renderer: shadow", error) ||
        !Link(s.flat, header, shaders::FLAT_VERTEX, shaders::FLAT_FRAGMENT, "renderer: outline", error) ||
        !Link(s.billboard, header, shaders::BILLBOARD_VERTEX, shaders::BILLBOARD_FRAGMENT, "renderer: billboard",
              error) ||
        !Link(s.ui, header, shaders::UI_VERTEX, shaders::UI_FRAGMENT, "renderer: ui", error) ||
        !Link(s.present, header, shaders::PRESENT_VERTEX, shaders::PRESENT_FRAGMENT, "renderer: present", error)) {
        for (Program* p : {&s.lit, &s.depth, &s.flat, &s.billboard, &s.ui, &s.present})
            if (p->id) glDeleteProgram(p->id), p->id = 0;
        return false;
    }
    // Samplers and the frame block's binding are program state: set once.
    glUseProgram(s.lit.id);
    glUniform1i(s.lit.Uniform("uTexture"), 0);
    glUniform1i(s.lit.Uniform("uShadowMap"), 1);
    glUniformBlockBinding(s.lit.id, glGetUniformBlockIndex(s.lit.id, "Frame"), FRAME_BLOCK_BINDING);
    glUseProgram(0);
    glGenBuffers(1, &s.frameUbo);
    glGenBuffers(1, &s.instanceVbo);
    s.depthViewProj = s.depth.Uniform("uViewProj");
    s.flatModel = s.flat.Uniform("uModel");
    s.flatViewProj = s.flat.Uniform("uViewProj");
    s.flatOffset = s.flat.Uniform("uOffset");
    s.flatColor = s.flat.Uniform("uColor");
    s.bbViewProj = s.billboard.Uniform("uViewProj");
    s.bbTexture = s.billboard.Uniform("uTexture");
    s.bbCameraPos = s.billboard.Uniform("uCameraPos");
    s.bbFogColor = s.billboard.Uniform("uFogColor");
    s.bbFogDensity = s.billboard.Uniform("uFogDensity");
    s.uiViewport = s.ui.Uniform("uViewport");
    s.uiTexture = s.ui.Uniform("uTexture");
    s.presentTexture = s.present.Uniform("uTexture");
    s.presentGamma = s.present.Uniform("uGamma");
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);

    PixelImage one;
    one.Resize(1, 1);
    std::fill(one.rgba.begin(), one.rgba.end(), std::uint8_t{255});
    s.white = MakeTexture(one, true, false);
    s.particle = MakeTexture(ParticleTexture(), false, true);
    s.fontTexture = MakeTexture(s.glyphs.image(), false, false);

    // Vertex layouts of the streamed UI and billboard geometry.
    auto streamed = [](GLuint& vao, GLuint& vbo, GLuint& ibo, bool world) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const GLsizei stride = world ? sizeof(BillboardVertex) : sizeof(UiVertex);
        const GLint posSize = world ? 3 : 2;
        const auto f = [](std::size_t n) { return reinterpret_cast<const void*>(n * sizeof(float)); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, posSize, GL_FLOAT, GL_FALSE, stride, f(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, f(static_cast<std::size_t>(posSize)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, f(static_cast<std::size_t>(posSize) + 2));
        glBindVertexArray(0);
    };
    streamed(s.uiVao, s.uiVbo, s.uiIbo, false);
    streamed(s.bbVao, s.bbVbo, s.bbIbo, true);
    glGenVertexArrays(1, &s.emptyVao);

    std::string fontError;
    if (!s.glyphs.Open(s.fontFile, fontError)) s.fontProblem = fontError + "; UI text is not drawn";
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", e);
        error = std::string("renderer: OpenGL error ") + code + " while setting up";
        s.Release();
        return false;
    }
    s.ready = true;
    return true;
}

// Deletes every GL object held here and zeroes or clears its id, so a second call finds nothing to
// delete. The context has to be current.
void Renderer::State::Release() {
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    for (auto& [name, t] : surfaces)
        if (t) glDeleteTextures(1, &t);
    surfaces.clear();
    for (GLuint t : spriteGl)
        glDeleteTextures(1, &t);
    spriteGl.clear();
    for (auto& [player, t] : videoTextures)
        if (t.texture) glDeleteTextures(1, &t.texture);
    videoTextures.clear();
    for (GLuint* t : {&white, &particle, &fontTexture, &sceneColor, &shadowTexture})
        if (*t) glDeleteTextures(1, t), *t = 0;
    for (GLuint* rb : {&msColor, &msDepth, &sceneDepth})
        if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
    for (GLuint* fb : {&msFbo, &sceneFbo, &shadowFbo})
        if (*fb) glDeleteFramebuffers(1, fb), *fb = 0;
    for (GLuint* b : {&uiVbo, &uiIbo, &bbVbo, &bbIbo, &frameUbo, &instanceVbo})
        if (*b) glDeleteBuffers(1, b), *b = 0;
    for (GLuint* a : {&uiVao, &bbVao, &emptyVao})
        if (*a) glDeleteVertexArrays(1, a), *a = 0;
    for (Program* p : {&lit, &depth, &flat, &billboard, &ui, &present})
        if (p->id) glDeleteProgram(p->id), p->id = 0;
    ready = false;
}

void Renderer::State::Collect(GameObject& o) {
    // Children of an inactive object are inactive too, so the whole subtree can be left out.
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (comp->destroying() || !comp->enabled()) continue;
        // Each component goes into the first list whose type fits. Video players count only once
        // they have a frame, which lets UploadVideos use frame() unchecked, and a camera must have
        // a strictly greater depth to replace an earlier one.
        if (auto* m = dynamic_cast<MeshRenderer*>(comp))
            renderers.push_back(m);
        else if (auto* l = dynamic_cast<Light*>(comp))
            allLights.push_back(l);
        else if (auto* outline = dynamic_cast<Outline*>(comp))
            outlines.push_back(outline);
        else if (auto* line = dynamic_cast<LineRenderer*>(comp))
            lines.push_back(line);
        else if (auto* burst = dynamic_cast<ParticleBurst*>(comp))
            bursts.push_back(burst);
        else if (auto* video = dynamic_cast<VideoPlayer*>(comp); video && video->frame())
            videoPlayers.push_back(video);
        else if (auto* cam = dynamic_cast<Camera*>(comp); cam && (!camera || cam->depth > camera->depth))
            camera = cam; // the same one Camera::Rendering finds, in the same walk
    }
    for (GameObject* child : o.children())
        Collect(*child);
}

// Returns the GPU copy of a mesh, building it on first use, or null when there is nothing to draw.
// The cache goes by address alone, so later changes to a mesh's data do not reach the GPU.
const GpuMesh* Renderer::State::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    if (auto it = meshes.find(mesh.get()); it != meshes.end()) return it->second.indexCount ? &it->second : nullptr;
    GpuMesh g;
    g.source = mesh;
    const Mesh& m = *mesh;
    const std::size_t n = m.positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    // The box starts inside out, so the first vertex sets both corners.
    Vec3 lo{1e30f}, hi{-1e30f};
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p = m.positions[i];
        // Missing normals point up and missing texture coordinates are zero, so every vertex has
        // the same eight floats.
        Vec3 nrm = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{0, 0};
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    float agree = 0;
    // One or two indices left over at the end do not make a triangle and are ignored.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue; // a broken triangle is left out
        indices.insert(indices.end(), {a, b, c});
        // The cross product's length is twice the triangle's area, and its direction follows the
        // winding. Its dot product with the normals is positive when the two agree.
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // Weighted by area, so the degenerate triangles at poles and seams have no say.
        if (std::max({a, b, c}) < m.normals.size()) agree += glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]);
    }
    if (indices.empty() || n == 0) {
        // The empty entry is kept so that a broken mesh is not examined again each frame. It also
        // holds the mesh, so its address cannot pass to another one.
        meshes.emplace(mesh.get(), std::move(g));
        return nullptr;
    }
    // The large triangles decide by their area. A mesh without normals sums to 0 and counts as
    // wound with them.
    g.windsWithNormals = agree >= 0;
    g.center = (lo + hi) * 0.5f;
    // Half the box's diagonal encloses all its corners: a unit cube gets 0.866. The sphere may be
    // larger than needed but not smaller.
    g.radius = glm::length(hi - lo) * 0.5f;
    g.indexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Per instance: four model columns, three normal-matrix columns, colour, emissive.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto column = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offset));
        // Steps once per instance, where the attributes above step once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column, so the model matrix needs four.
    for (GLuint c = 0; c < 4; ++c)
        column(INSTANCE_ATTRIBUTE + c, 4, offsetof(Instance, model) + c * sizeof(Vec4));
    for (GLuint c = 0; c < 3; ++c)
        column(INSTANCE_ATTRIBUTE + 4 + c, 3, offsetof(Instance, normalMatrix) + c * sizeof(Vec3));
    column(INSTANCE_ATTRIBUTE + 7, 4, offsetof(Instance, color));
    column(INSTANCE_ATTRIBUTE + 8, 4, offsetof(Instance, emissive));
    glBindVertexArray(0);
    return &meshes.emplace(mesh.get(), std::move(g)).first->second;
}

GLuint Renderer::State::TextureFor(const std::string& name, World& world) {
    if (name.empty()) return 0;
    if (auto it = surfaces.find(name); it != surfaces.end()) return it->second;
    PixelImage image;
    GLuint t = 0;
    if (const auto* library = world.Get<TextureLibrary>(); library && library->Paint(name, image))
        t = MakeTexture(image, true, true);
    else
        world.log.Warning("renderer: unknown texture \"" + name + "\"; drawn with its colour only");
    surfaces.emplace(name, t);
    return t;
}

void Renderer::State::EnsureTargets(int w, int h, int samples, Log& log) {
    samples = std::min(samples, maxSamples);
    if (w == targetW && h == targetH && samples == targetSamples) return;
    for (GLuint* rb : {&msColor, &msDepth, &sceneDepth})
        if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
    for (GLuint* fb : {&msFbo, &sceneFbo})
        if (*fb) glDeleteFramebuffers(1, fb), *fb = 0;
    if (sceneColor) glDeleteTextures(1, &sceneColor), sceneColor = 0;
    targetW = w;
    targetH = h;
    targetSamples = samples;

    sceneColor = MakeTargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
    sceneDepth = MakeRenderbuffer(GL_DEPTH24_STENCIL8, w, h);
    sceneFbo =
        MakeFramebuffer({{GL_COLOR_ATTACHMENT0, sceneColor, true}, {GL_DEPTH_STENCIL_ATTACHMENT, sceneDepth, false}});
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log.Error("renderer: the off-screen target is incomplete");

    if (samples > 1) {
        msColor = MakeRenderbuffer(GL_RGBA8, w, h, samples);
        msDepth = MakeRenderbuffer(GL_DEPTH24_STENCIL8, w, h, samples);
        msFbo =
            MakeFramebuffer({{GL_COLOR_ATTACHMENT0, msColor, false}, {GL_DEPTH_STENCIL_ATTACHMENT, msDepth, false}});
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log.Warning("renderer: " + std::to_string(samples) + "x MSAA is not available; drawing without it");
            glDeleteFramebuffers(1, &msFbo);
            glDeleteRenderbuffers(1, &msColor);
            glDeleteRenderbuffers(1, &msDepth);
            msFbo = msColor = msDepth = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::State::EnsureShadowMap(int size) {
    if (size == shadowSize) return;
    if (shadowTexture) glDeleteTextures(1, &shadowTexture), shadowTexture = 0;
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo), shadowFbo = 0;
    shadowSize = size;
    if (size <= 0) return;
    shadowTexture = MakeTargetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFbo = MakeFramebuffer({{GL_DEPTH_ATTACHMENT, shadowTexture, true}});
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLenum Renderer::State::FrontFace(const GpuMesh& mesh, const Mat4& model) const {
    // The Z mirror of the view turns the engine's counter-clockwise-around-the-normal triangles
    // clockwise on screen; a mirrored object (negative scale) turns them back.
    bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // A mesh wound with its normals and not mirrored gives GL_CW. Changing one of the two gives
    // GL_CCW, and changing both gives GL_CW again.
    return mesh.windsWithNormals != mirrored ? GL_CW : GL_CCW;
}

// Draws items in their order, one instanced draw per run of the same mesh and, when shaded
// (the lit pass), the same texture and winding; the vertex array, texture and winding are set only when they change.
void Renderer::State::DrawInstanced(const std::vector<DrawItem>& items, bool shaded) {
    // No texture has the id ~0u and no mesh in the lists has vertex array 0, so the first run
    // binds both.
    GLuint boundVao = 0, boundTexture = ~0u;
    // This binding is not part of a vertex array, so it stays in place while the loop switches
    // meshes.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (std::size_t first = 0; first < items.size();) {
        const DrawItem& head = items[first];
        const GLenum face = shaded ? FrontFace(*head.mesh, *head.model) : 0;
        instances.clear();
        // A run ends at the first item that differs: meshes A A B A make three draws. Callers
        // therefore sort or group their lists first.
        std::size_t end = first;
        for (; end < items.size(); ++end) {
            const DrawItem& item = items[end];
            if (item.mesh != head.mesh ||
                (shaded && (item.texture != head.texture || FrontFace(*item.mesh, *item.model) != face)))
                break;
            const Mat4& model = *item.model;
            const MeshRenderer& r = *item.renderer;
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scaling, where the model matrix itself would tilt them.
            instances.push_back({model, glm::transpose(glm::inverse(glm::mat3(model))),
                                 Vec4{r.color.r, r.color.g, r.color.b, r.color.a},
                                 Vec4{r.emissive, item.texture ? 1.0f : 0.0f}});
        }
        // New storage for each run leaves the data of draws already queued untouched. The buffer
        // keeps its id, so the vertex arrays still refer to it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
        if (head.mesh->vao != boundVao) glBindVertexArray(boundVao = head.mesh->vao);
        if (shaded) {
            const GLuint t = head.texture ? head.texture : white;
            if (t != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = t);
            // frontFace outlives the call, so the blended draw after the opaque one can skip a
            // setting that is already right.
            if (face != frontFace) glFrontFace(frontFace = face);
        }
        const auto count = static_cast<GLsizei>(instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, head.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.triangles += head.mesh->indexCount / 3 * count;
        // The next run starts at the item that ended this one, and since a run holds at least its
        // head, the loop moves on each time.
        first = end;
    }
}

// Takes the matrix from a uniform and not from the instance buffer. The program that owns modelLoc
// has to be in use.
void Renderer::State::DrawMesh(const DrawItem& item, GLint modelLoc, int copies) {
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, &(*item.model)[0][0]);
    glBindVertexArray(item.mesh->vao);
    glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr, copies);
    ++stats.drawCalls;
    stats.triangles += item.mesh->indexCount / 3 * copies;
}

void Renderer::Render(World& world, int widthPx, int heightPx) {
    State& s = *state;
    if (!s.ready || widthPx <= 0 || heightPx <= 0) return;
    const auto started = std::chrono::steady_clock::now();
    s.stats = RenderStats{};
    if (!s.fontProblem.empty()) {
        world.log.Warning("renderer: " + s.fontProblem);
        s.fontProblem.clear();
    }
    Frame f{world, widthPx, heightPx, QUALITY[static_cast<std::size_t>(s.quality)]};
    s.CollectPass(world);
    s.EnvironmentPass(f);
    s.BeginScene(f);
    if (s.camera) {
        s.ViewPass(f);
        s.ShadowPass(f);
        s.OpaquePass(f);
        s.OutlinePass(f);
        s.LinesAndParticlesPass(f);
    } else {
        s.ClearScene(f);
    }
    s.PresentPass(f);
    const auto uiStarted = std::chrono::steady_clock::now();
    s.UiPass(f);
    s.stats.uiMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - uiStarted).count();
    s.lastW = widthPx;
    s.lastH = heightPx;
    s.rendered = true;
    s.stats.cpuMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// What to draw: every enabled drawing component on an active object, and the main camera.
void Renderer::State::CollectPass(World& world) {
    // Clearing keeps each list's memory, so a steady scene stops allocating. It also drops
    // pointers from the last frame, whose components may be gone by now.
    renderers.clear();
    allLights.clear();
    outlines.clear();
    lines.clear();
    bursts.clear();
    videoPlayers.clear();
    camera = nullptr;
    for (GameObject* root : world.roots())
        Collect(*root);
}

// The active scene's ambient colour and fog, read from its environment when it was loaded.
void Renderer::State::EnvironmentPass(Frame& f) const {
    if (const SceneManager* scenes = f.world.Get<SceneManager>())
        if (const SceneDescription* scene = scenes->activeScene()) f.environment = scene->environment;
}

// The off-screen 3D target at the quality level's size, and the state every pass starts from.
void Renderer::State::BeginScene(Frame& f) {
    // Rounds to the nearest pixel: 1366 at a scale of 0.75 is 1024.5 and becomes 1025. At least
    // one pixel is kept, because targets cannot be empty.
    f.sw = std::max(1, static_cast<int>(static_cast<float>(f.widthPx) * f.q.resolutionScale + 0.5f));
    f.sh = std::max(1, static_cast<int>(static_cast<float>(f.heightPx) * f.q.resolutionScale + 0.5f));
    EnsureTargets(f.sw, f.sh, f.q.msaaSamples, f.world.log);
    f.drawFbo = msFbo ? msFbo : sceneFbo;
    stats.sceneWidth = f.sw;
    stats.sceneHeight = f.sh;
    // The clamped number actually in use, or 0 when multisampling is off or unavailable.
    stats.samples = msFbo ? targetSamples : 0;

    // Clears obey the scissor box and the write masks, so leftovers from other GL code could leave
    // parts of the targets uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    // Later passes bind to unit 0 without choosing it, and OpaquePass returns to it after binding
    // the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

// Without a main camera the 3D picture is the fog colour alone.
void Renderer::State::ClearScene(const Frame& f) {
    const Vec3& fog = f.environment.fogColor;
    glBindFramebuffer(GL_FRAMEBUFFER, f.drawFbo);
    glViewport(0, 0, f.sw, f.sh);
    glClearColor(fog.x, fog.y, fog.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The camera's view, the lights that shade the frame with the spot that casts shadows, and the
// draw lists: opaque meshes sorted by mesh and texture, blended ones back to front, and the
// shadow casters.
void Renderer::State::ViewPass(Frame& f) {
    camera->aspect = static_cast<float>(f.widthPx) / static_cast<float>(f.heightPx);
    const Transform& ct = camera->transform();
    f.eye = ct.position();
    f.eyeRot = ct.rotation();
    const Mat4 view = ViewProjection::View(f.eye, f.eyeRot);
    const Mat4 proj =
        ViewProjection::Perspective(camera->fieldOfView, camera->aspect, camera->nearClipPlane, camera->farClipPlane);
    f.viewProj = proj * view;
    const auto planes = FrustumPlanes(f.viewProj);

    // The shadow-casting spot: the flashlight (a spot on the camera's object or under it)
    // unless another spot asks for shadows.
    selector.Select(allLights, f.eye, static_cast<std::size_t>(std::min(f.q.maxLights, MAX_LIGHTS)), lights);
    f.shadowLight = -1;
    if (f.q.shadowMapSize > 0) {
        for (std::size_t i = 0; i < lights.size() && f.shadowLight < 0; ++i)
            if (lights[i]->type == LightType::Spot && lights[i]->shadows) f.shadowLight = static_cast<int>(i);
        for (std::size_t i = 0; i < lights.size() && f.shadowLight < 0; ++i)
            if (lights[i]->type == LightType::Spot && (lights[i]->gameObject().IsDescendantOf(camera->gameObject()) ||
                                                       &lights[i]->gameObject() == &camera->gameObject()))
                f.shadowLight = static_cast<int>(i);
    }
    stats.lights = static_cast<int>(lights.size());

    opaque.clear();
    blended.clear();
    casters.clear();
    for (MeshRenderer* r : renderers) {
        const GpuMesh* mesh = MeshFor(r->mesh);
        if (!mesh) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        Vec3 centre = Vec3{model * Vec4{mesh->center, 1}};
        DrawItem item{r, mesh, TextureFor(r->texture, f.world), &model, glm::dot(centre - f.eye, centre - f.eye)};
        if (f.shadowLight >= 0 && r->castShadows) casters.push_back(item);
        if (!SphereVisible(planes, centre, mesh->radius * MaxScale(model))) continue;
        (r->color.a < 0.999f ? blended : opaque).push_back(item);
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
    });
    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    GroupBlended(f);
    stats.meshes = static_cast<int>(opaque.size() + blended.size());
}

namespace {

// Where a bounding sphere can land on screen, in clip units with a margin of a few pixels; the
// whole screen when the sphere reaches behind the camera.
Vec4 ScreenRect(const Mat4& viewProj, const Vec3& centre, float radius, int sw, int sh) {
    Vec4 r{1e30f, 1e30f, -1e30f, -1e30f};
    // The three bits of k choose the corner's signs: k = 5 is (1, -1, 1). The cube holds the
    // sphere, so a rectangle around its corners holds the sphere's image.
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner = centre + radius * Vec3{k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1};
        const Vec4 p = viewProj * Vec4{corner, 1};
        // Dividing by a w at or below zero would flip or blow up the point. The oversized
        // rectangle overlaps everything, so such a mesh is not reordered.
        if (p.w <= 1e-4f) return Vec4{-1e30f, -1e30f, 1e30f, 1e30f};
        r = Vec4{std::min(r.x, p.x / p.w), std::min(r.y, p.y / p.w), std::max(r.z, p.x / p.w),
                 std::max(r.w, p.y / p.w)};
    }
    // The screen is 2 clip units wide, so 8 / sw is 4 pixels on each side.
    const float mx = 8.0f / static_cast<float>(sw), my = 8.0f / static_cast<float>(sh);
    return Vec4{r.x - mx, r.y - my, r.z + mx, r.w + my};
}

// Touching edges count as overlap, which errs towards keeping the order.
bool Overlap(const Vec4& a, const Vec4& b) {
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

} // namespace

// Blended meshes draw back to front. One moves up to join an earlier run of its mesh, texture
// and winding (one instanced draw) only when its screen rectangle overlaps none of the meshes it
// moves past: meshes that share no pixel blend the same in either order, so every pixel's
// blending order stays as it was.
void Renderer::State::GroupBlended(const Frame& f) {
    constexpr std::size_t MAX_SKIPPED = 64; // how far a run looks past meshes it cannot join
    const std::size_t n = blended.size();
    // With two items there is nothing between them to move past.
    if (n < 3) return;
    blendedRects.clear();
    for (const DrawItem& item : blended) {
        const Mat4& model = *item.model;
        const Vec3 centre = Vec3{model * Vec4{item.mesh->center, 1}};
        // The rectangles follow the order of blended, which stays untouched until the swap, so one
        // index serves both lists.
        blendedRects.push_back(ScreenRect(f.viewProj, centre, item.mesh->radius * MaxScale(model), f.sw, f.sh));
    }
    placed.assign(n, 0);
    grouped.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (placed[i]) continue;
        const DrawItem& head = blended[i];
        const GLenum face = FrontFace(*head.mesh, *head.model);
        grouped.push_back(head);
        placed[i] = 1;
        skipped.clear();
        // The limit stops the search for one head after 64 meshes left behind, which keeps the
        // cost down in scenes with many different blended meshes.
        for (std::size_t j = i + 1; j < n && skipped.size() < MAX_SKIPPED; ++j) {
            if (placed[j]) continue;
            const DrawItem& item = blended[j];
            bool joins =
                item.mesh == head.mesh && item.texture == head.texture && FrontFace(*item.mesh, *item.model) == face;
            // For A B A2 from back to front, A2 joins A only if it misses B on screen. If they
            // overlap, the order stays A, B, A2.
            for (std::size_t k = 0; joins && k < skipped.size(); ++k)
                joins = !Overlap(blendedRects[j], blendedRects[skipped[k]]);
            if (joins) {
                grouped.push_back(item);
                placed[j] = 1;
            } else {
                // A mesh of the right kind that overlaps is skipped as well, so later candidates
                // are tested against it too.
                skipped.push_back(j);
            }
        }
    }
    // The old list becomes next frame's working memory.
    blended.swap(grouped);
}

// The shadow-casting spot's depth map, from quality "High" up.
void Renderer::State::ShadowPass(Frame& f) {
    // All zeros when no light casts a shadow. The shader also gets a shadow light of -1 in that
    // case.
    f.shadowMatrix = Mat4{0.0f};
    if (f.shadowLight < 0) return;
    EnsureShadowMap(f.q.shadowMapSize);
    const Light& l = *lights[static_cast<std::size_t>(f.shadowLight)];
    // The map sees 5 degrees more than the cone on each side, so shadow lookups at its edge stay
    // inside. The limit of 170 keeps the projection's tangent usable, and the lower bound on range
    // keeps the far plane beyond the near one.
    const Mat4 lightViewProj =
        ViewProjection::Perspective(std::min(l.spotAngle + 10, 170.0f), 1, 0.05f, std::max(l.range, 0.1f)) *
        ViewProjection::View(l.transform().position(), l.transform().rotation());
    const auto lightPlanes = FrustumPlanes(lightViewProj);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of each triangle are drawn, so winding does not matter here and DrawInstanced
    // need not set it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
    // itself in stripes.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth.id);
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    // Depth alone: the order does not change the map, so casters are grouped by mesh.
    std::erase_if(casters, [&](const DrawItem& item) {
        const Mat4& model = *item.model;
        Vec3 centre = Vec3{model * Vec4{item.mesh->center, 1}};
        return !SphereVisible(lightPlanes, centre, item.mesh->radius * MaxScale(model));
    });
    std::stable_sort(casters.begin(), casters.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    DrawInstanced(casters, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Maps clip coordinates to texture coordinates and depth: -1 becomes 0 and 1 becomes 1 on each
    // axis. The values are listed column by column, so the last four are the shift.
    const Mat4 bias{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    f.shadowMatrix = bias * lightViewProj;
    stats.shadows = true;
    stats.shadowMapSize = shadowSize;
}

// The lit meshes: cleared to the fog colour, opaque ones first, then the blended ones over them.
void Renderer::State::OpaquePass(const Frame& f) {
    const Vec3& fogColor = f.environment.fogColor;
    const Vec3& ambient = f.environment.ambient;
    glBindFramebuffer(GL_FRAMEBUFFER, f.drawFbo);
    glViewport(0, 0, f.sw, f.sh);
    glClearColor(fogColor.x, fogColor.y, fogColor.z, 1);
    glClearStencil(0);
    // The stencil has to start at 0, the one value OutlinePass does not use as a mark.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Stays in force for the later 3D passes, which set no comparison of their own.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    FrameConstants c{};
    c.viewProj = f.viewProj;
    c.shadowMatrix = f.shadowMatrix;
    c.ambient = Vec4{ambient, 0};
    c.cameraPos = Vec4{f.eye, 1};
    c.fog = Vec4{fogColor, f.environment.fogDensity};
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const Light& l = *lights[i];
        // The light's kind travels as a number beside its position: 0 directional, 1 point, 2
        // spot.
        const float type = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
        c.lightPosition[i] = Vec4{l.transform().position(), type};
        // The lower bound keeps a range of zero from reaching the shader.
        c.lightDirection[i] = Vec4{glm::normalize(l.transform().forward()), std::max(l.range, 0.01f)};
        c.lightColor[i] = Vec4{Vec3{l.color.r, l.color.g, l.color.b} * l.intensity, 0};
        // A torch's cone: full within the inner half of its angle, then a wide soft edge.
        float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * DEG2RAD;
        // Cosines, so the shader can compare them with a dot product: a 60 degree spot gives cos
        // 30 = 0.866 for the outer edge and cos 13.5 = 0.972 for the full part.
        c.lightCone[i] = Vec4{std::cos(half), std::cos(half * 0.45f), 0, 0};
    }
    c.lightInfo = glm::ivec4{static_cast<int>(lights.size()), f.shadowLight, f.q.softShadows ? 1 : 0, 0};
    // Three quarters of a texel in map coordinates, about 0.00037 for a 2048 map, and 0 when there
    // is no map to divide by.
    c.shadowTexel = Vec4{shadowSize > 0 ? 0.75f / static_cast<float>(shadowSize) : 0.0f, 0, 0, 0};
    // Binding to the block's slot also binds the general uniform buffer target, which is what the
    // upload on the next line writes to.
    glBindBufferBase(GL_UNIFORM_BUFFER, FRAME_BLOCK_BINDING, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof c, &c, GL_STREAM_DRAW);
    glUseProgram(lit.id);
    if (f.shadowLight >= 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);
    }

    // Other code may have changed the winding since the last frame. Zero equals neither GL value,
    // so the first run sets it.
    frontFace = 0;
    DrawInstanced(opaque, true);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over 1 stays 1,
        // where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes are still hidden by nearer opaque ones, but do not write depth, so they
        // cannot cut away others drawn after them.
        glDepthMask(GL_FALSE);
        DrawInstanced(blended, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Outlines: the silhouette marked in the stencil, then the mesh drawn shifted around it in the
// outline colour wherever the stencil is not marked.
void Renderer::State::OutlinePass(const Frame& f) {
    if (outlines.empty()) return;
    glUseProgram(flat.id);
    glUniformMatrix4fv(flatViewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int mark = 0;
    // Draws the meshes collected in scratch. Both stages use it, so the mark and the ring come
    // from the same set.
    auto drawMarked = [&](int copies) {
        for (const MeshRenderer* r : scratch)
            if (const GpuMesh* mesh = r->enabled() ? MeshFor(r->mesh) : nullptr)
                DrawMesh(DrawItem{r, mesh, 0, &r->transform().localToWorldMatrix(), 0}, flatModel, copies);
    };
    constexpr int RING = 8; // shifted copies around the silhouette, one instance each
    // The first stage draws unshifted, and an array of zeros lets it use the same offset uniform
    // as the ring.
    const Vec2 still[RING]{};
    for (const Outline* outline : outlines) {
        if (outline->width <= 0 || outline->color.a <= 0) continue;
        // Runs from 1 to 255 and then back to 1, skipping the cleared value 0. A new mark for each
        // outline avoids a stencil clear between them.
        mark = mark % 255 + 1;
        scratch.clear();
        outline->gameObject().GetComponentsInChildren(scratch);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The whole silhouette is marked, even where something stands in front. Otherwise the ring
        // could show inside a partly covered object.
        glDisable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, mark, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glUniform2fv(flatOffset, 1, &still[0].x);
        drawMarked(1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        // The ring is kept off this outline's own silhouette only, and the depth test is back on
        // so nearer geometry hides it.
        glStencilFunc(GL_NOTEQUAL, mark, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glUniform4f(flatColor, outline->color.r, outline->color.g, outline->color.b, outline->color.a);
        // Every copy blends the same colour the same way, so drawing each mesh's eight copies
        // together gives the picture the eight rounds over all meshes gave.
        const float px = outline->width * f.q.resolutionScale;
        Vec2 ring[RING];
        for (int k = 0; k < RING; ++k) {
            // Steps of 45 degrees, in radians.
            float a = static_cast<float>(k) * 0.785398f;
            // Pixels become clip units, where the picture is 2 wide: 3 pixels of 1280 are about
            // 0.0047.
            ring[k] =
                Vec2{std::cos(a) * px * 2 / static_cast<float>(f.sw), std::sin(a) * px * 2 / static_cast<float>(f.sh)};
        }
        glUniform2fv(flatOffset, RING, &ring[0].x);
        drawMarked(RING);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Lines and particles: camera-facing quads, blended over the scene.
void Renderer::State::LinesAndParticlesPass(const Frame& f) {
    bbVerts.clear();
    bbIdx.clear();
    // Adds four corners and the two triangles 0 1 2 and 0 2 3. The corners have to go around the
    // quad in order.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Color& col) {
        auto base = static_cast<std::uint32_t>(bbVerts.size());
        bbVerts.push_back({a.x, a.y, a.z, 0, 0, col.r, col.g, col.b, col.a});
        bbVerts.push_back({b.x, b.y, b.z, 1, 0, col.r, col.g, col.b, col.a});
        bbVerts.push_back({c.x, c.y, c.z, 1, 1, col.r, col.g, col.b, col.a});
        bbVerts.push_back({d.x, d.y, d.z, 0, 1, col.r, col.g, col.b, col.a});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            bbIdx.push_back(base + k);
    };
    for (const LineRenderer* line : lines) {
        const int n = line->positionCount();
        Vec3 from = line->WorldPosition(0);
        for (int i = 1; i < n; ++i) {
            Vec3 to = line->WorldPosition(i);
            Vec3 dir = to - from;
            // At right angles to both the segment and the line of sight to its middle, so the
            // strip turns its flat side to the camera.
            Vec3 side = glm::cross(dir, f.eye - (from + to) * 0.5f);
            float len = glm::length(side);
            // The cross product vanishes when the two points coincide or the segment points at the
            // eye. There is no side to widen then, so the piece is left out and the line goes on
            // from its end.
            if (len > 1e-8f) {
                // Normalises the side and scales it to half the width in one step.
                side *= line->width * 0.5f / len;
                quad(from - side, from + side, to + side, to - side, line->color);
            }
            from = to;
        }
    }
    // Lines and particles share the buffers. This marks where the indices change over, since the
    // two parts need different textures.
    const std::size_t lineIndices = bbIdx.size();
    // The camera's own axes serve all particles, so their quads lie parallel to the picture and do
    // not turn towards the eye one by one.
    const Vec3 right = f.eyeRot * Vec3{1, 0, 0}, up = f.eyeRot * Vec3{0, 1, 0};
    for (const ParticleBurst* burst : bursts)
        for (const ParticleBurst::Particle& p : burst->particles()) {
            Vec3 r = right * (p.size * 0.5f), u2 = up * (p.size * 0.5f);
            quad(p.position - r - u2, p.position + r - u2, p.position + r + u2, p.position - r + u2, burst->ColorOf(p));
        }
    if (bbIdx.empty()) return;
    const Vec3& fogColor = f.environment.fogColor;
    glUseProgram(billboard.id);
    glUniformMatrix4fv(bbViewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniform3f(bbCameraPos, f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(bbFogColor, fogColor.x, fogColor.y, fogColor.z);
    glUniform1f(bbFogDensity, f.environment.fogDensity);
    glUniform1i(bbTexture, 0);
    glBindVertexArray(bbVao);
    glBindBuffer(GL_ARRAY_BUFFER, bbVbo);
    std::size_t vb = bbVerts.size() * sizeof(BillboardVertex), ib = bbIdx.size() * sizeof(std::uint32_t);
    Stream(GL_ARRAY_BUFFER, bbVboBytes, bbVerts.data(), vb);
    // The element buffer target refers to the bound vertex array's buffer, so bbVao has to be
    // bound first.
    Stream(GL_ELEMENT_ARRAY_BUFFER, bbIboBytes, bbIdx.data(), ib);
    // The depth test is still on from OpaquePass, so solid geometry hides what lies behind it.
    // Depth is not written, so the quads do not cut into each other.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (lineIndices > 0) {
        glBindTexture(GL_TEXTURE_2D, white);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(lineIndices), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    if (bbIdx.size() > lineIndices) {
        glBindTexture(GL_TEXTURE_2D, particle ? particle : white);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(bbIdx.size() - lineIndices), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(lineIndices * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    stats.triangles += static_cast<int>(bbIdx.size() / 3);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The 3D picture resolved and stretched over the window.
void Renderer::State::PresentPass(const Frame& f) {
    if (msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
        glBlitFramebuffer(0, 0, f.sw, f.sh, 0, 0, f.sw, f.sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.widthPx, f.heightPx);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glUseProgram(present.id);
    glUniform1i(presentTexture, 0);
    glUniform1f(presentGamma, 1.0f / std::max(brightness, 0.01f));
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Every canvas over the picture at the window's full resolution: new sprite pictures and glyphs
// uploaded, then one draw per texture run of the UI draw list.
// The current picture of every playing video, converted and uploaded when it changed; textures of
// players gone since the last frame are freed.
void Renderer::State::UploadVideos() {
    // Mark and sweep: players seen in this frame set the flag again, and the loop at the end drops
    // the rest.
    for (auto& [player, t] : videoTextures)
        t.seen = false;
    uiList.videos.clear();
    std::uint32_t next = UiDrawList::FIRST_VIDEO_TEXTURE;
    videoIds.clear();
    for (VideoPlayer* player : videoPlayers) {
        const VideoFrame* frame = player->frame();
        // Creates an empty entry for a new player. Its texture id of 0 forces the first upload.
        VideoTexture& t = videoTextures[player];
        t.seen = true;
        if (!t.texture || t.version != player->frameVersion() || t.width != frame->width || t.height != frame->height) {
            ConvertToRgba(*frame, videoRgba);
            // A new size needs new storage. With the same size only the pixels are replaced, which
            // spares a texture per video frame.
            if (!t.texture || t.width != frame->width || t.height != frame->height) {
                if (t.texture) glDeleteTextures(1, &t.texture);
                PixelImage image;
                image.width = frame->width;
                image.height = frame->height;
                image.rgba = videoRgba;
                t.texture = MakeTexture(image, false, false);
            } else {
                glBindTexture(GL_TEXTURE_2D, t.texture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame->width, frame->height, GL_RGBA, GL_UNSIGNED_BYTE,
                                videoRgba.data());
            }
            t.version = player->frameVersion();
            t.width = frame->width;
            t.height = frame->height;
        }
        // Pushed in step with next, so the video with id FIRST_VIDEO_TEXTURE + 1 is at index 1,
        // which is how UiPass looks it up.
        videoIds.push_back(t.texture);
        uiList.videos.push_back(UiDrawList::VideoTarget{
            player->targetImage.Get(), next++, static_cast<float>(frame->width) / static_cast<float>(frame->height)});
    }
    for (auto it = videoTextures.begin(); it != videoTextures.end();)
        if (!it->second.seen) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = videoTextures.erase(it);
        } else {
            ++it;
        }
}

void Renderer::State::UiPass(const Frame& f) {
    const CanvasScaler scaler = CanvasScaler::Fit(f.widthPx, f.heightPx, safeArea);
    UploadVideos();
    uiList.Build(f.world, scaler, sprites, &glyphs);
    for (std::uint32_t id : sprites.pending()) {
        const std::size_t slot = id - SpriteTextures::FIRST_ID;
        if (spriteGl.size() <= slot) spriteGl.resize(slot + 1, 0);
        spriteGl[slot] = MakeTexture(sprites.ById(id).picture.image, false, false);
    }
    sprites.MarkUploaded();
    if (glyphs.dirty()) {
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const PixelImage& atlas = glyphs.image();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        atlas.rgba.data());
        glyphs.ClearDirty();
    }
    const auto& verts = uiList.vertices();
    const auto& idx = uiList.indices();
    if (!idx.empty()) {
        glUseProgram(ui.id);
        glUniform2f(uiViewport, static_cast<float>(f.widthPx), static_cast<float>(f.heightPx));
        glUniform1i(uiTexture, 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        std::size_t vb = verts.size() * sizeof(UiVertex), ib = idx.size() * sizeof(std::uint32_t);
        Stream(GL_ARRAY_BUFFER, uiVboBytes, verts.data(), vb);
        Stream(GL_ELEMENT_ARRAY_BUFFER, uiIboBytes, idx.data(), ib);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const UiBatch& b : uiList.batches()) {
            GLuint t = b.texture == UiDrawList::WHITE_TEXTURE  ? white
                       : b.texture == UiDrawList::FONT_TEXTURE ? fontTexture
                       : b.texture >= UiDrawList::FIRST_VIDEO_TEXTURE
                           ? videoIds[b.texture - UiDrawList::FIRST_VIDEO_TEXTURE]
                           : spriteGl[b.texture - SpriteTextures::FIRST_ID];
            glBindTexture(GL_TEXTURE_2D, t);
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(b.indexCount / 3);
        }
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

// Copies the last rendered picture, top row first, and sets the size to match. It reads the
// window's framebuffer, whose contents are undefined after a buffer swap, so it belongs between
// Render and the swap.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    State& s = *state;
    if (!s.ready || !s.rendered) return false;
    width = s.lastW;
    height = s.lastH;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are read tightly packed, matching the size rgba was given.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL reads bottom row first; pictures start at the top.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    return glGetError() == GL_NO_ERROR;
}

// Reads the last frame back and writes it as a PNG. There is no world and so no log here, which is
// why failures are printed to stderr.
bool Renderer::SavePng(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        std::fprintf(stderr, "renderer: nothing rendered to save as %s\n", path.c_str());
        return false;
    }
    std::string error;
    if (!PngWriter::Save(path, rgba, w, h, error)) {
        std::fprintf(stderr, "renderer: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace platform
