/*
 * Builds a small scene from inline text, copies one of its objects in the live world and checks
 * what the copy shares with its source. The text goes through the parser and then the builder, so
 * references are already resolved when the copy is made. A reference that stays inside the copied
 * subtree must point into the copy, while one that leaves it must keep its target.
 */
#include "platform/scene/object_copy.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"
#include "scene_test_types.h"

#include <gtest/gtest.h>

using namespace platform;
using scene_test::Probe;

namespace {

TEST(CopyObject, CopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    World world;
    scene_test::RegisterSceneTestTypes(world.types);
    world.log.SetConsole(false);
    RegisterSceneAssets(world);
    SceneParser parser(world.types, world.assets, world.layers);
    std::vector<SceneProblem> problems;
    auto desc = parser.ParseSceneText(R"({"name": "S", "objects": [
        {"name": "Ghost", "components": [{"type": "Probe", "number": 7, "target": "./Eye", "partner": "/Boss#Probe"}],
         "children": [{"name": "Eye", "active": false}]},
        {"name": "Boss", "components": [{"type": "Probe"}]}]})",
                                      "copy.scene.json", problems);
    ASSERT_TRUE(desc) << (problems.empty() ? "" : problems[0].ToString());
    SceneBuilder(world).Build(desc->roots, nullptr, nullptr);
    GameObject& ghost = *world.Find("/Ghost");
    // Switched off after the build, so the copy can only be disabled by taking over live state,
    // not the scene text.
    ghost.GetComponent<Probe>()->SetEnabled(false);

    GameObject* copy = CopyObject(ghost, {3, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Path(), "/Ghost~2");
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->number, 7);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->target.Get(), copy->FindChild("Eye"));
    EXPECT_FALSE(copy->FindChild("Eye")->activeSelf());
    EXPECT_EQ(probe->partner.Get(), world.Find("/Boss")->GetComponent<Probe>());
    EXPECT_FLOAT_EQ(copy->transform().position().x, 3.0f);
}

} // namespace
