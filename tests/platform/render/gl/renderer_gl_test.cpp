// The renderer on a real OpenGL ES 3.0 context and on a desktop OpenGL 3.3 core one (Mesa's
// llvmpipe under Xvfb in CI, where ZADIZU_REQUIRE_GL asks that both contexts be made). Skips when
// there is no display to open a window on.
#include "platform/core/mesh.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_scaler.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/view_projection.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/registration.h"
#include "platform/render/texture_library.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/registration.h"
#include "tests/support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;

// A dark aisle: a tiled floor, a crate 3 m ahead in the flashlight, a laser beam, an outline on
// a second crate to the right, and a title on the canvas. Thick black fog.
constexpr const char* SCENE = R"({
  "name": "Render Smoke",
  "environment": { "ambient": [0.02, 0.02, 0.03], "fog": { "color": [0.02, 0.02, 0.04], "density": 0.06 } },
  "objects": [
    { "name": "Floor", "scale": [4, 1, 4],
      "components": [ { "type": "MeshRenderer", "mesh": "mesh:plane", "color": [0.8, 0.8, 0.8, 1], "texture": "Tiles" } ] },
    { "name": "Crate", "position": [0, 0.5, 3],
      "components": [ { "type": "MeshRenderer", "mesh": "mesh:box", "color": [0.9, 0.6, 0.3, 1], "texture": "Cardboard" } ] },
    { "name": "Tin", "position": [1.3, 0.4, 3.5],
      "components": [ { "type": "MeshRenderer", "mesh": "mesh:cylinder", "color": [0.3, 0.5, 0.9, 1] },
                      { "type": "Outline", "color": [1, 0.85, 0.2, 1], "width": 3, "enabled": true } ],
      "scale": [0.3, 0.2, 0.3] },
    { "name": "Sign", "position": [-1.2, 1.4, 4],
      "components": [ { "type": "MeshRenderer", "mesh": "mesh:sphere", "color": [0, 0, 0, 1], "emissive": [0.1, 0.9, 0.2] } ],
      "scale": [0.3, 0.3, 0.3] },
    { "name": "Player", "position": [0, 1.5, 0], "rotation": [15, 0, 0], "tag": "MainCamera",
      "components": [ { "type": "Camera", "fieldOfView": 60 },
                      { "type": "Light", "intensity": 2.5, "range": 12, "spotAngle": 40 } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Title",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -50],
              "sizeDelta": [600, 60] },
            { "type": "Text", "text": "RENDER TEST", "fontSize": 40 } ] },
        { "name": "Crosshair",
          "components": [ { "type": "RectTransform", "sizeDelta": [32, 32] },
                          { "type": "Image", "sprite": "sprite:Crosshair" } ] },
        { "name": "Health",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [20, 20], "sizeDelta": [256, 24] },
            { "type": "Image", "sprite": "sprite:HealthBar", "fillMethod": "Horizontal" } ] },
        { "name": "Hold",
          "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-90, 90],
              "sizeDelta": [100, 100] },
            { "type": "Image", "sprite": "sprite:Ring", "fillMethod": "Radial360" } ] }
      ] }
  ]
})";

// A size x size grey picture, each pixel's value from value(x, y).
template <class Value> void Paint(PixelImage& out, int size, Value value) {
    out.Resize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = out.At(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(value(x, y));
            p[3] = 255;
        }
}

struct Rgb {
    int r, g, b;
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

const char* ApiName(GlApi api) {
    return api == GlApi::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

} // namespace

namespace platform {
// Test names show the context by name.
void PrintTo(GlApi api, std::ostream* out) {
    *out << ApiName(api);
}
} // namespace platform

namespace {

class RendererGlBase : public ::testing::Test {
protected:
    // A hidden window with a context of the asked kind, current, and a renderer on it.
    void OpenContext(GlApi api) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start video: " << SDL_GetError();
        SetGlWindowAttributes();
        window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH, HEIGHT,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) GTEST_SKIP() << "no GL window: " << SDL_GetError();
        std::string why;
        GlContext made = CreateGlContext(window, api, why);
        context = made.context;
        if (!context && std::getenv("ZADIZU_REQUIRE_GL")) FAIL() << "no " << ApiName(api) << " context: " << why;
        if (!context) GTEST_SKIP() << "no " << ApiName(api) << " context: " << why;
        EXPECT_EQ(made.es, api == GlApi::Es) << made.version;
        renderer = std::make_unique<Renderer>();
        std::string error;
        ASSERT_TRUE(renderer->Initialize(error)) << error;
    }
    void CloseContext() {
        renderer.reset(); // its GL objects go while the context is still current
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        // SDL stays up until the process ends: quitting closes the X display, which unloads
        // the GL driver and leaves the leak checker with its memory but not its name.
    }
    void Open(GlApi api) {
        OpenContext(api);
        if (IsSkipped() || HasFatalFailure()) return;
        LoadScene();
    }
    void TearDown() override { CloseContext(); }

    void LoadScene() {
        RegisterRenderTypes(world.types);
        RegisterUiTypes(world.types);
        world.log.SetConsole(false);
        world.log.StartCapture();
        RegisterSceneAssets(world);
        RegisterMeshAssets(world.assets);
        RegisterUiAssets(world.assets);
        // The scene's two textures: the engine paints none of its own.
        auto& textures = world.Context<TextureLibrary>();
        textures.Add("Tiles", [](PixelImage& out) {
            Paint(out, 64, [](int x, int y) { return (x / 16 + y / 16) % 2 ? 235 : 190; });
        });
        textures.Add("Cardboard",
                     [](PixelImage& out) { Paint(out, 64, [](int x, int) { return x % 8 < 2 ? 150 : 170; }); });
        dir = temp.Path();
        std::ofstream(dir / "Render Smoke.scene.json") << SCENE;
        scenes = &world.AddService<SceneManager>(world);
        std::vector<SceneProblem> problems;
        int index = scenes->AddSceneFile(dir / "Render Smoke.scene.json");
        ASSERT_TRUE(scenes->LoadSceneNow(index, &problems)) << (problems.empty() ? "" : problems[0].ToString());

        // A scene file cannot name a light's type yet ("type" is taken by the component's own
        // type), so the flashlight becomes a spot here.
        world.Find("/Player")->GetComponent<Light>()->type = LightType::Spot;

        // The laser: from under the camera to the crate's left edge.
        GameObject& laser = world.CreateObject("Laser");
        auto& line = laser.AddComponent<LineRenderer>();
        line.SetPositions({Vec3{-0.3f, 1.2f, 0.5f}, Vec3{-0.45f, 0.7f, 3}});
        line.width = 0.03f;
        line.color = Color{1, 0.1f, 0.1f, 1};
    }

    void RenderFrame() {
        renderer->Render(world, WIDTH, HEIGHT);
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, WIDTH);
        ASSERT_EQ(h, HEIGHT);
    }
    // x, y from the top-left, as in the picture.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    }
    // Where a world point lands in the picture (top-left origin), through the same camera maths.
    Vec2 Project(Vec3 point) const {
        GameObject* player = world.Find("/Player");
        Mat4 vp = ViewProjection::Perspective(60, float(WIDTH) / HEIGHT, 0.05f, 100) *
                  ViewProjection::View(player->transform().position(), player->transform().rotation());
        Vec4 clip = vp * Vec4{point, 1};
        Vec2 ndc = Vec2{clip.x, clip.y} / clip.w;
        return Vec2{(ndc.x * 0.5f + 0.5f) * WIDTH, (0.5f - ndc.y * 0.5f) * HEIGHT};
    }
    int AverageLuma(Vec2 centre, int radius) const {
        int sum = 0, n = 0;
        for (int y = int(centre.y) - radius; y <= int(centre.y) + radius; ++y)
            for (int x = int(centre.x) - radius; x <= int(centre.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT) sum += At(x, y).Luma(), ++n;
        return n ? sum / n : 0;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    World world;
    SceneManager* scenes = nullptr;
    std::unique_ptr<Renderer> renderer;
    test_support::TempDir temp{"render"};
    std::filesystem::path dir;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

// Every renderer test runs on both kinds of context.
class RendererGl : public RendererGlBase, public ::testing::WithParamInterface<GlApi> {
protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(RendererGl, SmokeSceneShowsTheLitCrateTextOutlineAndLaser) {
    renderer->SetQuality(3); // High: MSAA and the flashlight's shadow map
    RenderFrame();
    std::filesystem::create_directories(RENDER_ARTIFACT_DIR);
    EXPECT_TRUE(renderer->SavePng(std::string(RENDER_ARTIFACT_DIR) +
                                  (GetParam() == GlApi::Es ? "/render_smoke_es.png" : "/render_smoke.png")));
    EXPECT_TRUE(world.log.Captured().empty()) << world.log.Captured()[0].msg;

    // Not blank: many distinct shades.
    std::vector<bool> seen(1 << 12, false);
    int distinct = 0;
    for (int y = 0; y < HEIGHT; y += 2)
        for (int x = 0; x < WIDTH; x += 2) {
            Rgb c = At(x, y);
            int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
            if (!seen[static_cast<std::size_t>(key)]) seen[static_cast<std::size_t>(key)] = true, ++distinct;
        }
    EXPECT_GT(distinct, 30);

    // The crate in the flashlight is much brighter than the floor far away in the dark.
    Vec2 crate = Project(Vec3{0, 0.5f, 2.5f});
    Vec2 farFloor = Project(Vec3{-14, 0, 18});
    ASSERT_GT(farFloor.x, 0);
    EXPECT_GT(AverageLuma(crate, 4), 60) << "crate at " << crate.x << "," << crate.y;
    EXPECT_LT(AverageLuma(farFloor, 2), 20);
    EXPECT_GT(AverageLuma(crate, 4), AverageLuma(farFloor, 2) * 4);

    // The emissive sign glows green in the dark.
    Rgb sign = At(int(Project(Vec3{-1.2f, 1.4f, 4}).x), int(Project(Vec3{-1.2f, 1.4f, 4}).y));
    EXPECT_GT(sign.g, 100);
    EXPECT_GT(sign.g, sign.r * 2);

    // The title: bright glyph pixels and dark gaps inside its rectangle (top centre, 600 x 60
    // canvas pixels at half scale), nothing bright right below it.
    CanvasScaler scaler = CanvasScaler::Fit(WIDTH, HEIGHT);
    Rect title = scaler.CanvasToWindow(Rect{340, 640, 600, 60});
    int bright = 0, dark = 0;
    for (int y = HEIGHT - int(title.y + title.height); y < HEIGHT - int(title.y); ++y)
        for (int x = int(title.x); x < int(title.x + title.width); ++x)
            (At(x, y).Luma() > 180 ? bright : dark)++;
    EXPECT_GT(bright, 150);
    EXPECT_GT(dark, bright);

    // The outline: yellow pixels around the tin.
    Vec2 tin = Project(Vec3{1.3f, 0.4f, 3.5f});
    int yellow = 0;
    for (int y = int(tin.y) - 30; y < int(tin.y) + 30; ++y)
        for (int x = int(tin.x) - 30; x < int(tin.x) + 30; ++x) {
            Rgb c = At(x, y);
            if (c.r > 200 && c.g > 150 && c.b < 100) ++yellow;
        }
    EXPECT_GT(yellow, 20);

    // The laser: red pixels halfway along the beam.
    Vec2 mid = Project(Vec3{-0.375f, 0.95f, 1.75f});
    int red = 0;
    for (int y = int(mid.y) - 4; y <= int(mid.y) + 4; ++y)
        for (int x = int(mid.x) - 4; x <= int(mid.x) + 4; ++x)
            if (At(x, y).r > 120 && At(x, y).g < 80) ++red;
    EXPECT_GT(red, 0);

    const RenderStats& stats = renderer->stats();
    EXPECT_TRUE(stats.shadows);
    EXPECT_EQ(stats.lights, 1);
    EXPECT_GT(stats.drawCalls, 5);
    EXPECT_GT(stats.triangles, 12);
}

TEST_P(RendererGl, EveryQualityLevelDrawsTheSamePicture) {
    // Ten dim lamps along the aisle, more than any level shades with.
    for (int i = 0; i < 10; ++i) {
        GameObject& lamp = world.CreateObject("Lamp");
        lamp.transform().SetPosition(Vec3{i % 2 ? 2.0f : -2.0f, 3, 1.5f * static_cast<float>(i)});
        Light& l = lamp.AddComponent<Light>();
        l.intensity = 0.05f;
        l.range = 4;
    }
    // The crate stays where it is and stays lit at every resolution scale and sample count;
    // shadows only from High up. Each level up costs more than the one below: more pixels or
    // samples, more lights, or a larger shadow map, and never less of any.
    Vec2 crate = Project(Vec3{0, 0.5f, 2.5f});
    RenderStats below, lowest;
    for (int level = 0; level < 6; ++level) {
        renderer->SetQuality(level);
        RenderFrame();
        EXPECT_GT(AverageLuma(crate, 4), 60) << "quality " << level;
        const RenderStats s = renderer->stats();
        EXPECT_EQ(s.shadows, level >= 3) << "quality " << level;
        const long long fill = static_cast<long long>(s.sceneWidth) * s.sceneHeight * std::max(s.samples, 1);
        if (level > 0) {
            const long long fillBelow =
                static_cast<long long>(below.sceneWidth) * below.sceneHeight * std::max(below.samples, 1);
            EXPECT_GE(fill, fillBelow) << "quality " << level;
            EXPECT_GE(s.lights, below.lights) << "quality " << level;
            EXPECT_GE(s.shadowMapSize, below.shadowMapSize) << "quality " << level;
            EXPECT_TRUE(fill > fillBelow || s.lights > below.lights || s.shadowMapSize > below.shadowMapSize)
                << "quality " << level << " costs no more than the level below";
        }
        below = s;
        if (level == 0) lowest = s;
    }
    EXPECT_LT(lowest.lights, below.lights) << "Very Low shades with as many lights as Ultra";
    EXPECT_GT(below.sceneWidth, WIDTH) << "Ultra supersamples";
    // A window of another size (and aspect) is followed at once.
    renderer->Render(world, 200, 300);
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
}

TEST_P(RendererGl, TexturesArePaintedByTheWorldsLibraryUnderTheirNameWithOrWithoutPrefix) {
    const Vec2 crate = Project(Vec3{0, 0.5f, 2.5f});
    RenderFrame();
    const int lit = AverageLuma(crate, 4);
    world.Context<TextureLibrary>().Add("Soot", [](PixelImage& out) { Paint(out, 8, [](int, int) { return 10; }); });
    for (const char* name : {"Soot", "texture:Soot"}) {
        SCOPED_TRACE(name);
        world.Find("/Crate")->GetComponent<MeshRenderer>()->texture = name;
        RenderFrame();
        EXPECT_LT(AverageLuma(crate, 4), lit / 4) << "the crate shows the dark picture the library paints";
    }
    for (const LogLine& l : world.log.Captured())
        EXPECT_EQ(l.msg.find("unknown texture"), std::string::npos) << l.msg;
}

TEST_P(RendererGl, UnknownTextureIsLoggedOnceAndDrawnInItsColour) {
    world.Find("/Crate")->GetComponent<MeshRenderer>()->texture = "NoSuchTexture";
    RenderFrame();
    RenderFrame();
    int lines = 0;
    for (const LogLine& l : world.log.Captured())
        lines += l.msg.find("NoSuchTexture") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_GT(AverageLuma(Project(Vec3{0, 0.5f, 2.5f}), 4), 60);
}

} // namespace

namespace {

// Every procedural mesh shows its outside and hides its inside (back faces are culled), also
// when its object is mirrored by a negative scale: the winding survives the Z mirror.
TEST_P(RendererGl, MeshesShowTheirOutsideAndCullTheirInside) {
    struct Case {
        const char* mesh;
        Vec3 scale;
        Vec3 eye;   // camera position, the mesh sits at the origin
        Vec3 euler; // camera rotation
        bool visible;
    };
    const Case cases[] = {
        {"box", {1, 1, 1}, {0, 0, -3}, {0, 0, 0}, true},      {"box", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, false},
        {"box", {-1, 1, 1}, {0, 0, -3}, {0, 0, 0}, true},     {"box", {-1, 1, 1}, {0, 0, 0}, {0, 0, 0}, false},
        {"sphere", {1, 1, 1}, {0, 0, -3}, {0, 0, 0}, true},   {"sphere", {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, false},
        {"cylinder", {1, 1, 1}, {0, 0, -3}, {0, 0, 0}, true}, {"cylinder", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, false},
        {"capsule", {1, 1, 1}, {3, 0, 0}, {0, -90, 0}, true}, {"capsule", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, false},
        {"cone", {1, 1, 1}, {0, -0.3f, -3}, {0, 0, 0}, true}, {"plane", {1, 1, 1}, {0, 3, 0}, {90, 0, 0}, true},
        {"plane", {1, 1, 1}, {0, -3, 0}, {-90, 0, 0}, false}, {"quad", {1, 1, 1}, {0, 0, -3}, {0, 0, 0}, true},
        {"quad", {1, 1, 1}, {0, 0, 3}, {0, 180, 0}, false},
    };
    for (const Case& c : cases) {
        World bare;
        bare.log.SetConsole(false);
        GameObject& eye = bare.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        eye.transform().SetPosition(c.eye);
        eye.transform().SetEulerAngles(c.euler);
        GameObject& thing = bare.CreateObject("Thing");
        thing.transform().SetLocalScale(c.scale);
        auto& r = thing.AddComponent<MeshRenderer>();
        r.mesh = MakeProceduralMesh(c.mesh);
        r.color = Color{0, 0, 0, 1};
        r.emissive = Vec3{0, 1, 0};
        renderer->Render(bare, WIDTH, HEIGHT);
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        Rgb centre = At(WIDTH / 2, HEIGHT / 2);
        EXPECT_EQ(centre.g > 200, c.visible)
            << c.mesh << " scale " << c.scale.x << " seen from " << c.eye.x << "," << c.eye.y << "," << c.eye.z;
    }
}

} // namespace

namespace {

// A camera at the origin looking along +Z over a bare world, for the batching cases.
GameObject& BareEye(World& bare) {
    bare.log.SetConsole(false);
    GameObject& eye = bare.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    return eye;
}

MeshRenderer& Glowing(World& bare, const char* mesh, Vec3 at, float scale, Vec3 glow, float alpha) {
    GameObject& thing = bare.CreateObject(mesh);
    thing.transform().SetPosition(at);
    thing.transform().SetLocalScale(Vec3{scale});
    auto& r = thing.AddComponent<MeshRenderer>();
    r.mesh = MakeProceduralMesh(mesh);
    r.color = Color{0, 0, 0, alpha};
    r.emissive = glow;
    return r;
}

// Meshes of one mesh and texture share a draw: opaque ones always, blended ones when batching
// them changes no pixel's back-to-front order (here they stand apart, boxes and spheres taking
// turns in depth).
TEST_P(RendererGl, MeshesOfOneMeshAndTextureShareADraw) {
    World bare;
    BareEye(bare);
    auto box = MakeProceduralMesh("box"), sphere = MakeProceduralMesh("sphere");
    for (int i = 0; i < 40; ++i)
        Glowing(bare, "box", Vec3{-4.0f + 0.2f * float(i), -2, 8}, 0.15f, Vec3{0.5f}, 1).mesh = box;
    for (int i = 0; i < 8; ++i)
        Glowing(bare, i % 2 ? "sphere" : "box", Vec3{-3.85f + 1.1f * float(i), 0, 6 + 0.1f * float(i)}, 0.2f,
                Vec3{0, 1, 0}, 0.5f)
            .mesh = i % 2 ? sphere : box;
    renderer->Render(bare, WIDTH, HEIGHT);
    EXPECT_EQ(renderer->stats().meshes, 48);
    EXPECT_EQ(renderer->stats().drawCalls, 4) << "one opaque draw, two blended, the picture onto the window";
}

// Where blended meshes overlap, they blend back to front even when the nearest could join the
// farthest's draw: green over blue over red leaves green strongest, then blue, then red.
TEST_P(RendererGl, BatchedBlendedMeshesKeepTheirOrderWhereTheyOverlap) {
    World bare;
    BareEye(bare);
    auto box = MakeProceduralMesh("box");
    Glowing(bare, "box", Vec3{0, 0, 6}, 2, Vec3{1, 0, 0}, 0.5f).mesh = box;
    Glowing(bare, "sphere", Vec3{0, 0, 5}, 1, Vec3{0, 0, 1}, 0.5f);
    Glowing(bare, "box", Vec3{0, 0, 4}, 0.5f, Vec3{0, 1, 0}, 0.5f).mesh = box;
    renderer->Render(bare, WIDTH, HEIGHT);
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    const Rgb centre = At(WIDTH / 2, HEIGHT / 2);
    EXPECT_GT(centre.g, centre.b + 20);
    EXPECT_GT(centre.b, centre.r + 10);
    EXPECT_GT(centre.r, 10);
}

// A phone may take the GL context while the app is in the background: the renderer forgets its
// objects, makes them again on the new context and draws the same picture.
TEST_P(RendererGl, AContextLostInTheBackgroundIsMadeAgainAndDrawsTheSamePicture) {
    renderer->SetQuality(3);
    RenderFrame();
    const std::vector<std::uint8_t> before = pixels;
    renderer->ContextLost();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    std::string why;
    context = CreateGlContext(window, GetParam(), why).context;
    ASSERT_NE(context, nullptr) << why;
    std::string error;
    ASSERT_TRUE(renderer->Initialize(error)) << error;
    EXPECT_EQ(renderer->quality(), 3);
    RenderFrame();
    EXPECT_EQ(pixels, before);
}

INSTANTIATE_TEST_SUITE_P(EsAndDesktop, RendererGl, ::testing::Values(GlApi::Es, GlApi::Desktop),
                         [](const auto& param) { return param.param == GlApi::Es ? "Es" : "Desktop"; });

// The same scene on an ES context and on a desktop one, at every quality level: the pictures
// agree but for rounding in the drivers' shader compilers and resolves.
class RendererGlApis : public RendererGlBase {};

TEST_F(RendererGlApis, EsAndDesktopDrawTheSamePictureAtEveryQualityLevel) {
    std::vector<std::uint8_t> es[6];
    Open(GlApi::Es);
    if (IsSkipped() || HasFatalFailure()) return;
    for (int level = 0; level < 6; ++level) {
        renderer->SetQuality(level);
        RenderFrame();
        es[level] = pixels;
    }
    CloseContext();
    OpenContext(GlApi::Desktop);
    if (IsSkipped() || HasFatalFailure()) return;
    for (int level = 0; level < 6; ++level) {
        renderer->SetQuality(level);
        RenderFrame();
        ASSERT_EQ(pixels.size(), es[level].size());
        int largest = 0;
        std::size_t off = 0; // channels more than 8 of 255 apart
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int d = std::abs(int(pixels[i]) - int(es[level][i]));
            largest = std::max(largest, d);
            off += d > 8;
            sum += d;
        }
        const double mean = sum / static_cast<double>(pixels.size());
        std::printf("quality %d: ES and desktop differ by %.4f on average, at most %d of 255; %zu of %zu channels "
                    "more than 8 apart\n",
                    level, mean, largest, off, pixels.size());
        EXPECT_LT(mean, 0.5) << "quality " << level;
        EXPECT_LT(static_cast<double>(off), 0.001 * static_cast<double>(pixels.size())) << "quality " << level;
    }
}

} // namespace
