// The Animator state machine, configured through its scene-file format and driving a real
// Animation component.
#include "app/engine.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Idle <-> Walk on the float Speed; any state -> Attack on the trigger Attack, back to Idle once the
// attack clip has played; any state -> Dead while the bool Dead is set.
constexpr const char* GUARD_SCENE = R"({"name": "Animators", "objects": [
  { "name": "Guard", "components": [
    { "type": "Animation", "clips": [
        { "name": "idle", "length": 1, "wrapMode": "Loop" },
        { "name": "walk", "length": 1, "wrapMode": "Loop" },
        { "name": "attack", "length": 0.5 } ] },
    { "type": "Animator", "defaultState": "Idle",
      "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Dead", "type": "bool" },
                      { "name": "Attack", "type": "trigger" } ],
      "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Walk", "clip": "walk" },
                  { "name": "Attack", "clip": "attack" }, { "name": "Dead", "length": 2 } ],
      "transitions": [
        { "from": "*", "to": "Dead", "duration": 0, "conditions": [ { "parameter": "Dead", "mode": "true" } ] },
        { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Speed", "mode": "greater", "value": 0.1 } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "less", "value": 0.1 } ] },
        { "to": "Attack", "duration": 0.1, "conditions": [ { "parameter": "Attack", "mode": "trigger" } ] },
        { "from": "Attack", "to": "Idle", "exitTime": 1 } ] } ] } ]})";

// Builds each scene from text, so that the parser, the builder and the Animator are tested
// together. World setup is done by hand here, with only the AnimationSystem added as a service.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The parser is given this type registry, so the component types have to be in it before
        // Load reads a scene.
        app::RegisterAllTypes(world.types);
        world.log.SetConsole(false);
        world.log.StartCapture();
        world.AddService<AnimationSystem>(world);
    }

    // Parses the text, builds its objects and returns the Animator on the root object "Guard",
    // which every scene passed in must contain. It aborts on failure because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    Animator& Load(const std::string& text) {
        SceneParser parser(world.types, world.assets, world.layers);
        std::vector<SceneProblem> problems;
        auto desc = parser.ParseSceneText(text, "animators.scene.json", problems);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].ToString());
        if (!desc) std::abort();
        // The builder gets a pointer into the description's templates, so the fixture keeps the
        // description alive for the rest of the test.
        scene = desc;
        SceneBuilder(world).Build(scene->roots, nullptr, &scene->localTemplates);
        Animator* a = world.Find("/Guard")->GetComponent<Animator>();
        if (!a) std::abort();
        // Tests therefore begin with a machine that has already run one frame, which counts
        // towards the time spent in its first state.
        world.Step(0.02f);
        return *a;
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Step(0.02f);
    }
    // Counts matching lines instead of just finding one, so that a test can prove a warning was
    // given exactly once. The text may stand anywhere in the message.
    int Warnings(std::string_view text) const {
        return static_cast<int>(
            std::count_if(world.log.Captured().begin(), world.log.Captured().end(), [&](const LogLine& l) {
                return l.level == LogLevel::Warning && l.msg.find(text) != std::string::npos;
            }));
    }

    World world;
    std::shared_ptr<SceneDescription> scene;
};

TEST_F(AnimatorTest, TransitionsFollowFloatTriggerExitTimeAndBoolConditions) {
    Animator& animator = Load(GUARD_SCENE);
    Animation& animation = *animator.GetComponent<Animation>();
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(animation.IsPlaying("idle"));

    // Setting a parameter only stores it; the change of state comes with the next step, when
    // conditions are evaluated. Here 2.0 is above the 0.1 that Idle -> Walk asks for.
    animator.SetFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
    world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(animation.IsPlaying("walk"));

    // The transition to Attack has no "from" in the scene, and it fires from Walk here, so leaving
    // the field out means any state, just like "*".
    animator.SetTrigger("Attack");
    world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_TRUE(animation.IsPlaying("attack"));
    Run(0.3f);
    EXPECT_EQ(animator.currentState(), "Attack") << "the trigger was used up and the clip has not ended";
    int frames = 0;
    // The cap of 100 frames, 2 s, keeps a machine stuck in Attack from hanging the test. The
    // counter only advances while the state is still Attack, so it equals the number of frames
    // stepped.
    while (animator.currentState() == "Attack" && frames++ < 100)
        world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Idle") << "left once the attack clip played through";
    // An exit time of 1 on the 0.5 s clip means leaving after 0.5 s: 0.3 s have been run, so about
    // 10 more frames are expected, give or take two.
    EXPECT_NEAR(0.3f + 0.02f * static_cast<float>(frames), 0.5f, 0.05f);
    // Only one transition was taken in the frame that left Attack, so Idle could be seen above
    // although Speed already asked for Walk.
    world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Walk") << "Speed is still above the threshold";

    animator.SetFloat("Speed", 0.0f);
    world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Idle");

    // A trigger reset before the frame ends does nothing.
    animator.SetTrigger("Attack");
    animator.ResetTrigger("Attack");
    world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.SetBool("Dead", true);
    EXPECT_TRUE(animator.GetBool("Dead"));
    world.Step(0.02f);
    EXPECT_EQ(animator.currentState(), "Dead");
    EXPECT_FALSE(animation.isPlaying()) << "a state without a clip stops the animation";
    Run(0.5f);
    EXPECT_EQ(animator.currentState(), "Dead") << "an any-state transition does not re-enter its own target";
    // Re-entering Dead each frame would restart the state's clock and keep it near zero. After the
    // 0.5 s just run it has to have grown past 0.45.
    EXPECT_GT(animator.stateTime(), 0.45f);
}

TEST_F(AnimatorTest, ExitTimesRunOnScaledTime) {
    Animator& animator = Load(GUARD_SCENE);
    animator.SetTrigger("Attack");
    world.Step(0.02f);
    ASSERT_EQ(animator.currentState(), "Attack");
    world.SetTimeScale(0);
    // Four times the attack clip's length in frames, yet at time scale 0 none of it counts towards
    // the exit time.
    Run(2.0f);
    EXPECT_EQ(animator.currentState(), "Attack");
    world.SetTimeScale(1);
    Run(0.6f);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceAndUnknownNamesWarnOnceEach) {
    Animator& animator = Load(GUARD_SCENE);
    animator.Play("Walk");
    // Checked before any step: Play switches state and clip during the call and does not wait for
    // conditions.
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(animator.GetComponent<Animation>()->IsPlaying("walk"));
    // Left unset, Speed would be below the 0.1 limit of Walk -> Idle, and the first step in the
    // loop would leave Walk.
    animator.SetFloat("Speed", 1.0f); // stay in Walk

    // Three rounds of the same mistakes must still give one warning per name. Repeating them each
    // frame is what a faulty script would do, and the log must not fill up.
    for (int i = 0; i < 3; ++i) {
        animator.Play("Flying");
        animator.SetBool("Sleepy", true);
        animator.SetFloat("Dead", 1.0f); // a bool, not a float
        animator.SetTrigger("Nope");
        world.Step(0.02f);
    }
    // Staying in Walk also shows that the mismatched SetFloat on "Dead" did not set the bool,
    // since that would have led to the Dead state.
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_EQ(Warnings("\"Flying\""), 1);
    EXPECT_EQ(Warnings("\"Sleepy\""), 1);
    EXPECT_EQ(Warnings("\"Dead\" is not a float"), 1);
    EXPECT_EQ(Warnings("\"Nope\""), 1);
    // Reading an undeclared parameter gives false or 0, so the earlier SetBool has not created it.
    EXPECT_FALSE(animator.GetBool("Sleepy"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Sleepy"), 0.0f);
}

TEST_F(AnimatorTest, TransitionsNamingUnknownStatesOrParametersAreIgnoredWithAWarning) {
    // The first three transitions are each wrong in one way: an unknown target, an unknown
    // parameter, and a "greater" test on a bool. The fourth is valid, and its condition already
    // holds because Go is never set, so only its exit time delays it.
    Animator& animator = Load(R"({"name": "Bad", "objects": [{ "name": "Guard", "components": [
      { "type": "Animator",
        "parameters": [ { "name": "Go", "type": "bool" } ],
        "states": [ { "name": "A" }, { "name": "B" } ],
        "transitions": [
          { "from": "A", "to": "Nowhere", "conditions": [ { "parameter": "Go", "mode": "true" } ] },
          { "from": "A", "to": "B", "conditions": [ { "parameter": "Missing", "mode": "true" } ] },
          { "from": "A", "to": "B", "conditions": [ { "parameter": "Go", "mode": "greater" } ] },
          { "from": "A", "to": "B", "conditions": [ { "parameter": "Go", "mode": "false" } ], "exitTime": 0.5 } ] } ] }]})");
    EXPECT_EQ(animator.currentState(), "A") << "no default state: the first one, and no Animation needed";
    EXPECT_EQ(Warnings("\"Nowhere\""), 1);
    EXPECT_EQ(Warnings("\"Missing\""), 1);
    EXPECT_EQ(Warnings("does not suit"), 1);
    // With the frame run by Load the state is about 0.32 s old here and 0.62 s after the next run,
    // so the exit time of 0.5 falls between the two checks.
    Run(0.3f);
    EXPECT_EQ(animator.currentState(), "A");
    Run(0.3f);
    EXPECT_EQ(animator.currentState(), "B") << "the valid transition fires after its exit time";
}

} // namespace
