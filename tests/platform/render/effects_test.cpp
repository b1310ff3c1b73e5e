// LineRenderer and ParticleBurst: their registration and the burst templates the game spawns.
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/registration.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Finds nothing: each lookup gives an empty result. That is enough here because the tested fields
// hold plain values, yet their setters still take a resolver.
struct NoRefs : RefResolver {
    using RefResolver::RefResolver;
    ObjectResult ResolveObject(std::string_view) const override { return {}; }
    ComponentResult ResolveComponent(std::string_view, std::string_view, const TypeInfo*) const override { return {}; }
    AssetResult ResolveAsset(std::string_view, std::string_view) const override { return {}; }
};

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes(world.types);
        world.log.SetConsole(false);
        world.log.StartCapture();
        RegisterSceneAssets(world);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a quotient just under a whole number
        // loses none: 0.3 s gives about 15.5, cut to 15 steps.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Step(0.02f);
    }
    World world;
};

TEST_F(Effects, LineRendererFieldsRoundTripThroughTheirRegistration) {
    const TypeInfo* type = world.types.Find("LineRenderer");
    ASSERT_NE(type, nullptr);
    GameObject& o = world.CreateObject("Laser");
    // Built through the registered factory instead of AddComponent, so the registration itself is
    // under test.
    Component& line = type->create(o);
    // The numbers are exact in binary floating point (0.25, 0.5, whole values), so comparing with
    // == still holds after a trip through float fields.
    const std::pair<const char*, Json> cases[] = {
        {"positions",
         Json::array({Json::array({0.0, 1.0, 0.0}), Json::array({0.0, 1.0, 5.0}), Json::array({2.0, 1.0, 5.0})})},
        {"width", 0.25},
        {"color", Json::array({1.0, 0.0, 0.0, 0.5})},
        {"useWorldSpace", false},
        {"enabled", false},
    };
    const NoRefs resolver(world.types);
    for (const auto& [name, value] : cases) {
        const FieldInfo* f = type->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        // A setter's result tests false when the value was accepted.
        EXPECT_FALSE(f->set(line, value, resolver)) << name;
        EXPECT_EQ(f->get(line), value) << name;
    }
    // The first case left three points behind, and the count is derived from them. Raising it to 4
    // adds index 3 as a copy of the last point.
    EXPECT_EQ(type->FindField("positionCount")->get(line), 3);
    EXPECT_FALSE(type->FindField("positionCount")->set(line, 4, resolver));
    EXPECT_EQ(type->FindField("positions")->get(line)[3], Json::array({2.0, 1.0, 5.0})) << "grown with the last point";

    // One point is not a line: padded, with a warning.
    EXPECT_FALSE(type->FindField("positions")->set(line, Json::array({Json::array({1.0, 2.0, 3.0})}), resolver));
    EXPECT_EQ(static_cast<LineRenderer&>(line).positionCount(), 2);
    EXPECT_TRUE(
        world.log.Contains(LogLevel::Warning, "LineRenderer on \"Laser\" needs at least two positions; padded"));
}

TEST_F(Effects, LinePointsInLocalSpaceFollowTheirObject) {
    GameObject& o = world.CreateObject("Wire");
    o.transform().SetPosition({10, 0, 0});
    auto& line = o.AddComponent<LineRenderer>();
    EXPECT_EQ(line.positionCount(), 2);
    line.SetPosition(1, {0, 0, 4});
    // World space is the default, so the object's position of (10, 0, 0) is ignored. Once the flag
    // is cleared, the same stored point is offset by it: (0, 0, 4) becomes (10, 0, 4).
    EXPECT_EQ(line.WorldPosition(1), Vec3(0, 0, 4));
    EXPECT_FLOAT_EQ(line.Length(), 4.0f);
    line.useWorldSpace = false;
    EXPECT_EQ(line.WorldPosition(1), Vec3(10, 0, 4));
    // A count below the minimum is raised to it, not refused.
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), LineRenderer::MIN_POSITIONS);
}

TEST_F(Effects, BurstTemplatesParseAndTheirObjectsDestroyThemselvesAfterTheLifetime) {
    for (const char* name : {"ImpactEffect", "BloodEffect"}) {
        SCOPED_TRACE(name);
        SceneParser parser(world.types, world.assets, world.layers);
        std::vector<SceneProblem> problems;
        const auto file = world.assets.root() / "templates" / (std::string(name) + ".template.json");
        auto tmpl = parser.ParseTemplate(file.string(), name, problems);
        ASSERT_TRUE(tmpl) << (problems.empty() ? "no template" : problems[0].ToString());

        const Vec3 at{1, 2, 3};
        // Forward is turned to +Y. The up hint is +Z because it must not be parallel to forward.
        Ref<GameObject> spawned = Instantiate(world, *tmpl, nullptr, at, LookRotation({0, 1, 0}, {0, 0, 1}));
        ASSERT_TRUE(spawned);
        ParticleBurst* burst = spawned->GetComponent<ParticleBurst>();
        ASSERT_NE(burst, nullptr);
        ASSERT_TRUE(burst->destroyWhenDone);
        // The first step emits the whole burst, so the particles can only be inspected after it.
        world.Step(0.02f);
        ASSERT_EQ(static_cast<int>(burst->particles().size()), burst->count);
        for (const auto& p : burst->particles()) {
            EXPECT_GT(p.velocity.y, -1.0f) << "sprayed along the object's forward (up), before gravity";
            // One 0.02 s step covers about speed * 0.02, and the bound of 0.03 leaves some slack.
            EXPECT_LT(glm::distance(p.position, at), burst->speed * 0.03f);
        }
        // Both values are copied before time moves on: the alpha falls as particles age, and the
        // burst goes away with its object.
        const float lifetime = burst->lifetime;
        const float firstAlpha = burst->ColorOf(burst->particles().front()).a;
        Run(lifetime * 0.5f);
        ASSERT_TRUE(spawned) << "alive halfway through";
        ASSERT_FALSE(burst->particles().empty());
        EXPECT_LT(burst->ColorOf(burst->particles().front()).a, firstAlpha) << "fading";
        // The extra 0.06 s is three steps past the lifetime, room for rounding and for the
        // destruction to happen. From here burst dangles, so only the Ref may be tested.
        Run(lifetime * 0.5f + 0.06f);
        EXPECT_FALSE(spawned) << "destroyed once the last particle died";
    }
}

TEST_F(Effects, ABurstPausesWithTheTimeScaleAndCanOutliveItsParticles) {
    GameObject& o = world.CreateObject("Sparks");
    auto& burst = o.AddComponent<ParticleBurst>();
    burst.destroyWhenDone = false;
    burst.lifetime = 0.2f;
    world.Step(0.02f);
    ASSERT_TRUE(burst.isPlaying());
    world.SetTimeScale(0);
    // Fifty steps, five times the lifetime, yet at time scale 0 the particles do not age.
    Run(1.0f);
    EXPECT_TRUE(burst.isPlaying());
    world.SetTimeScale(1);
    Run(0.3f);
    EXPECT_FALSE(burst.isPlaying());
    // A Ref tests false once its object is destroyed, so it shows that the object outlives its
    // particles when destroyWhenDone is off. The same component can then emit again.
    Ref<GameObject> kept = &o;
    Run(0.1f);
    EXPECT_TRUE(kept);
    burst.Emit();
    EXPECT_TRUE(burst.isPlaying());
}

} // namespace
